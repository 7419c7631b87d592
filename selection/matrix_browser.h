// The luminaire browser control: the catalogue list with its find field and
// "All" / "Selected" switch, the lamp list, the row of the user's own
// photometric file, the count of selected luminaires, the maintenance frame,
// and the current luminaire's picture and polar preview. The decisions live in
// MatrixBrowserModel; this window shows them and passes the user's acts on.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

#include "base/status.h"
#include "selection/matrix_browser_model.h"

class QButtonGroup;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;
class QStandardItemModel;

namespace hv::commdlg {
class CommDlgExt;
}
namespace hv::photometric {
class DiagramWidget;
class PolarDiagram;
}  // namespace hv::photometric
namespace hv::widgets {
class DecimalField;
}

namespace hv::selection {

class CatalogueTable;
class CatalogueFilter;

// The option bits of the file dialog: hide read-only, file must exist,
// explorer style, long names.
constexpr std::int32_t kFileDialogFlags = 2625540;

class hvMatrixBrowser : public QWidget {
 public:
  explicit hvMatrixBrowser(QWidget* parent = nullptr);
  ~hvMatrixBrowser() override;

  // The host connects its sink here.
  EventSource<hvMatrixBrowserEvents>& Events() { return model_.Events(); }

  QString Catalog() const { return QString::fromStdString(model_.Catalog()); }
  std::shared_ptr<hvFixture> Current() const { return model_.Current(); }
  hvFixtures& Fixtures() { return model_.Fixtures(); }
  // A caption by its hvIDRes number; other numbers are ignored.
  void Ressource(std::int32_t id, const QString& text);
  void PathOfPictures(const QString& folder);
  void MultiSelection(bool value);
  void FixtureManager(std::shared_ptr<hvFixtureManager> manager);
  void SetPollutionCategory(std::int32_t code, const QString& text);
  void SetCleaningCycle(std::int32_t code, const QString& text);
  void Initialization();

  MatrixBrowserModel& Model() { return model_; }
  photometric::PolarDiagram& Preview() { return *preview_; }

  // The user's acts, as the window's controls make them.
  void FindMatrix(const QString& text);
  void ShowSelectedOnly(bool selectedOnly);
  void SelectRow(int row);
  // Takes the name in the file row, of the format there; a flux the user
  // typed in the row counts first (see MatrixBrowserModel::ChooseFile).
  bool ChooseFileOfRow();
  // Lets the user pick a file of the format in the file row; false when no
  // file was chosen or the host refused it.
  bool BrowseFile();
  // The step that shows the dialog; tests put their own answer in its place.
  void FileDialogRunner(std::function<Status(commdlg::CommDlgExt&)> runner) {
    runFileDialog_ = std::move(runner);
  }
  // The dialog as last set up, nothing before the first use.
  commdlg::CommDlgExt* FileDialog() const { return fileDialog_.get(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  class Refresher;

  void Build();
  void FillLamps();
  void FillMaintenanceLists();
  void RefreshSelection();
  void RefreshCurrent();
  void RefreshFactors();
  void GiveColumnsRoom();
  std::int32_t FileFormat() const;
  // Hands a flux the user typed in the file row, and not yet handed, to the model.
  void CommitTypedFlux();

  MatrixBrowserModel model_;
  std::shared_ptr<Refresher> refresher_;
  std::shared_ptr<photometric::PolarDiagram> preview_;
  std::unique_ptr<commdlg::CommDlgExt> fileDialog_;
  std::function<Status(commdlg::CommDlgExt&)> runFileDialog_;
  QString pathOfPictures_;
  bool syncing_ = false;       // the window follows the model: no act of the user
  bool initializing_ = false;
  std::map<std::int32_t, std::function<void(const QString&)>> captions_;

  CatalogueTable* table_ = nullptr;
  CatalogueFilter* filter_ = nullptr;
  QStandardItemModel* lampItems_ = nullptr;
  QTableView* fixtureList_ = nullptr;
  QTableView* lampList_ = nullptr;
  QLineEdit* findMatrix_ = nullptr;
  QRadioButton* showAll_ = nullptr;
  QRadioButton* showSelected_ = nullptr;
  QLabel* count_ = nullptr;
  QLineEdit* fileName_ = nullptr;
  QComboBox* fileFormat_ = nullptr;
  QLineEdit* fileFlux_ = nullptr;
  QButtonGroup* modes_ = nullptr;
  QComboBox* pollution_ = nullptr;
  QComboBox* cleaning_ = nullptr;
  QComboBox* hours_ = nullptr;
  widgets::DecimalField* lmf_ = nullptr;
  QString noLMFRow_;
  QString fluxToTypeTip_, ownFluxTip_, typeFlux_;
  QLineEdit* ldf_ = nullptr;
  widgets::DecimalField* mf_ = nullptr;
  // While the window writes the factors it shows: not the user's typing.
  bool showingFactors_ = false;
  // The factor field whose typed value the luminaires are taking.
  widgets::DecimalField* typing_ = nullptr;
  QLabel* picture_ = nullptr;
  QLabel* description_ = nullptr;
  photometric::DiagramWidget* diagram_ = nullptr;
};

}  // namespace hv::selection
