// The Import Files tab: the widgets over ImportFilesModel. Every user input
// runs the model's handler and the widgets then show the model again; what
// the program writes into the widgets raises no handler of its own, since the
// model already ran it.
#pragma once

#include <QWidget>

#include "catalog/keeper/import_files.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace hv::widgets {
class CheckList;
class TextField;
}  // namespace hv::widgets

namespace hv::keeper {

class TabImportFiles : public QWidget {
  Q_OBJECT
 public:
  TabImportFiles(hv::catalog::Connection& db, const KeeperTexts& texts, QWidget* parent = nullptr);
  ~TabImportFiles() override;

  // What start-up read: the mode and the folders.
  void Start(bool maintainer, ImportPlaces places);
  // The folder field's text set by the program (raising its change).
  void SetFolder(const QString& folder);
  // The format list from hvFmt, the first format chosen; the error, if any.
  std::optional<QString> FillFormats();
  // The hook of start-up and Connect.
  void EnableImportFiles(bool state);

  ImportFilesModel& Model() { return model_; }
  // Shows the model again (after the tests drive it directly).
  void Sync();

  QComboBox& FormatList() const { return *cbMatrixExtension_; }
  QComboBox& Source() const { return *txtSource_; }
  QComboBox& Post() const { return *cbMatPost_; }
  QLineEdit& Wattage() const { return *txtWattage_; }
  QCheckBox& Competitor() const { return *chkCompetitor_; }
  QTabWidget& InnerTabs() const { return *tabImpFiles_; }
  hv::widgets::TextField& Folder() const { return *txtMatPathImpFiles_; }
  QPushButton& ImportButton() const { return *cmdImpFiles_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Runs a handler of the model for a user's input, then shows the model.
  template <typename F>
  void Run(F&& handler);
  QComboBox* MakeCombo(const char* name, ModelField& field, void (ImportFields::*set)(const QString&));
  void BrowseFolder();

  ImportFilesModel model_;
  const KeeperTexts& texts_;
  bool syncing_ = false;
  QComboBox* cbMatrixExtension_;
  hv::widgets::TextField* txtMatPathImpFiles_;
  hv::widgets::TextField* txtFilter_;
  QListWidget* flbMatPathImpFiles_;
  QLineEdit* txtMatNumber_;
  QComboBox* cbMatPost_;
  QListWidget* lbDescription_;
  QTabWidget* tabImpFiles_;
  QComboBox* txtType_;
  QComboBox* txtProtector_;
  QComboBox* txtReflector_;
  QComboBox* txtSetting_;
  QComboBox* txtSource_;
  QLineEdit* txtWattage_;
  QLineEdit* txtFlux_;
  QLineEdit* txtLDF_;
  QCheckBox* chkCompetitor_;
  QLineEdit* txtIncLabo_;
  QLineEdit* txtFlashedArea_;
  QComboBox* cboIP_;
  hv::widgets::TextField* txtLongSetting_;
  QLineEdit* txtLength_;
  QLineEdit* txtWidth_;
  QLineEdit* txtHeight_;
  hv::widgets::TextField* txtDefPicture_;
  hv::widgets::TextField* txtPicture_;
  hv::widgets::TextField* txtCatalog_;
  hv::widgets::TextField* txtComment_;
  hv::widgets::CheckList* lstCatImport_;
  QLabel* pnlErrMessage_;
  QPushButton* cmdImpFiles_;
  QPushButton* cmdClear_;
  QList<QWidget*> mandatoryLabels_;  // type to source, with the competitor box
  QList<QWidget*> numberLabels_;     // wattage, flux, LDF and inclination
  QList<QWidget*> optional_;         // shown only with a file chosen
};

}  // namespace hv::keeper
