// The batch assistant: the modal window in which the user sets up the
// solution search of the main window's current batch on three tabs (the road
// and its ranges, the luminaires, the constraint), hands the entries to the
// batch and runs the search. It belongs to the open project (one for each,
// held by the project's session, gone with it); the callers open it with Open. Its fields are bound to a SearchAssistantModel, which holds their
// state and rules; the hand-over, panel, queries and run are the models beside
// it (batch_handover.h, constraint_panel.h, class_queries.h, search_run.h).
#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "varizove/search/search_assistant_model.h"
#include "varizove/search/search_run.h"
#include "varizove/services/road_pictures.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace mdlGlobal {
class PictureBox;
}

namespace hv {
class StandardBatch;
namespace selection {
class hvMatrixBrowser;
}
namespace statebutton {
class StateButton;
}
namespace widgets {
class DecimalField;
class WholeNumberField;
}  // namespace widgets
}  // namespace hv

namespace varizove {

class SearchAssistantHost;

class frmSolutionsAssistant : public QDialog, public SearchAssistantView {
  Q_OBJECT

 public:
  // Loads the window over the host's main window (the load steps in order).
  explicit frmSolutionsAssistant(SearchAssistantHost& host);
  // The unload: the categories' collection is released with the window.
  ~frmSolutionsAssistant() override;

  // --- The open project's instance ---
  // The assistant of the host's open project; null when it is not loaded.
  static frmSolutionsAssistant* Loaded(SearchAssistantHost& host);
  // Loads the open project's window when it is not loaded and shows it
  // modally over the main window (through the program's modal run); the
  // run's result.
  static int Open(SearchAssistantHost& host);
  // Unloads the window: it goes at the next turn of the event loop.
  void Unload();

  // --- The state of the fields and their rules ---
  SearchAssistantModel& Model() { return model_; }
  const SearchAssistantModel& Model() const { return model_; }
  // The help page the window's Help opens.
  int HelpContextId() const { return helpContextId_; }

  // --- The user's actions ---
  void cmdShow_Click();
  void cmdCancel_Click();
  // The tab whose key is `key` ("CFG", "FIXTURES", "CONSTRAINTS") is entered.
  void TabChanged(const QString& key);
  // A tool of the view menu.
  void ViewCommand(const QString& tool);
  void cboRTable_Change();
  void cboRTable_Click();
  void cmdSaveConstraint_Click();
  void cmdQueryConstraint_Click();
  void cmdQueryConstraint2_Click();
  void cmdCalculation_Click();
  void cmdCalculate_Click();
  void cmdSave_Click();
  void cmdSaveAs_Click();

  // --- Fields from and to the batch ---
  void ReadBatch(hv::StandardBatch& batch, bool pressButton) { model_.ReadBatch(batch, pressButton); }
  std::shared_ptr<hv::StandardBatch> WriteBatch(hv::StandardBatch& batch) override;
  void HideAssistant() override;
  void UnloadAssistant() override;
  void ShowAssistantAgain() override;

 protected:
  void showEvent(QShowEvent* event) override;
  // Tab follows the fields as they stand at each press: an arrangement or a
  // road's fields may have come or moved since.
  bool focusNextPrevChild(bool next) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // F1 on every tab: the focused field's help, else the assistant's page.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Sizes the window for the largest of its tabs before it first shows.
  void TakeRoomOfEveryTab();
  class BrowserAnswers;
  // --- Controls ---
  QTabWidget* tabAssistant = nullptr;
  QWidget* pnlConfiguration = nullptr;
  QWidget* pnlFixtures = nullptr;
  QWidget* pnlConstrains = nullptr;
  // configuration tab
  mdlGlobal::PictureBox* picStandard = nullptr;
  hv::widgets::DecimalField *txtMinSpacing = nullptr, *txtMaxSpacing = nullptr, *txtStepSpacing = nullptr;
  hv::widgets::DecimalField *txtMinHeight = nullptr, *txtMaxHeight = nullptr, *txtStepHeight = nullptr;
  hv::widgets::DecimalField *txtMinOverhang = nullptr, *txtMaxOverhang = nullptr, *txtStepOverhang = nullptr;
  hv::widgets::DecimalField *txtMinInclination = nullptr, *txtMaxInclination = nullptr,
                            *txtStepInclination = nullptr;
  hv::widgets::WholeNumberField *txtCount = nullptr, *txtFixture = nullptr;
  hv::widgets::DecimalField *txtLane = nullptr, *txtRoad = nullptr, *txtCentral = nullptr,
                            *txtEmergency = nullptr, *txtQo = nullptr;
  QComboBox* cboRTable = nullptr;
  QLabel *lblSpacing = nullptr, *lblHeight = nullptr, *lblOverhang = nullptr, *lblInclination = nullptr,
         *lblFixture = nullptr, *lblIdem = nullptr, *lblRTable = nullptr, *lblQo = nullptr,
         *lblEmergency = nullptr, *lblCount = nullptr, *lblLane = nullptr, *lblRoad = nullptr,
         *lblCentral = nullptr, *lblMult = nullptr, *lblEqual = nullptr;
  QWidget *pnlDriving = nullptr, *pnlWay = nullptr, *pnlArrangement = nullptr;
  std::array<hv::statebutton::StateButton*, 2> optDriving{};
  std::array<hv::statebutton::StateButton*, 2> optWay{};
  std::array<hv::statebutton::StateButton*, 10> optArrangement{};
  QCheckBox* chkHS = nullptr;
  // luminaires tab
  hv::selection::hvMatrixBrowser* hvMatrix = nullptr;
  // constraints tab
  QCheckBox* chkApplicable = nullptr;
  QLabel* lblCategory = nullptr;
  QComboBox* cboCategory = nullptr;
  QLineEdit* txtDescription = nullptr;
  QPushButton *cmdSaveConstraint = nullptr, *cmdQueryConstraint = nullptr, *cmdQueryConstraint2 = nullptr;
  QLabel *lblTolerance = nullptr, *lblPercent = nullptr;
  QGroupBox* pnlHS = nullptr;
  struct ConstraintRow {
    QLabel* label = nullptr;
    hv::widgets::DecimalField* value = nullptr;
    hv::widgets::WholeNumberField* tolerance = nullptr;
  };
  ConstraintRow& Row(Quantity q) { return rows_[static_cast<std::size_t>(q)]; }
  // below the tabs
  QPushButton *cmdSave = nullptr, *cmdSaveAs = nullptr, *cmdCalculation = nullptr, *cmdShow = nullptr,
              *cmdCalculate = nullptr, *cmdCancel = nullptr, *cmdHelp = nullptr;
  QLabel* lblPointsPerLane = nullptr;
  QComboBox* cboPointsPerLane = nullptr;
  QMenu* tlbView = nullptr;  // the band "ID_View"

  // --- The window ---
  void SetCaptions();
  void SetTabCaption(int tab, const QString& caption);
  // Names the number fields for their refusals.
  void NameFields();
  void Form_Activate();
  bool AssistantBSAvailable() const;
  void cmdHelp_Click();
  void cmdCalculate_LostFocus();
  QString TabKey() const;
  // The widget of a field a write refused (`place`: which of a range's
  // three) and the caption that names it.
  std::pair<QWidget*, QString> FieldOf(BatchField field, int place) const;

  // --- The luminaires tab ---
  void ShowSelectedCount();
  void EnableShow();

  // --- The constraints tab ---
  void PlaceConstraintFields();
  void FitConstraintsTab();

  // --- The configuration tab ---
  void ShowArrangements(const hv::StandardBatch& batch);
  void ArrangeButtonPanels();
  void ShowWayPicture(int rightDriving);
  // The lane lines of the count, for the layout's three flags; the captions
  // then stand clear of the drawing where their fields leave room.
  void DrawLaneLines();
  // Each caption over the road picture with the fields it names (a range's
  // three as one group), the dimension they give, and whether they move on
  // their own (the lane row, whose signs stand between its fields, does not).
  struct NamedGroup {
    QLabel* caption;
    std::vector<QWidget*> fields;
    std::optional<hv::roadpictures::DimensionGroup> gives;
    bool moves;
  };
  std::vector<NamedGroup> NamedGroups() const;
  // A field laid out over a pole, a lamp or the dimension line it gives
  // moves, with its group and caption, the least way that leaves them in sight.
  void KeepFieldsOffTheDrawing();
  void PlaceCaptionsClear();
  // "Ditto" beside the other side's height line, clear of the drawing and
  // of the captions placed.
  void PlaceDitto(const hv::roadpictures::PictureObstacles& obstacles, const QImage& shown);
  // The captions' own colour on the road picture, light yellow: each prints
  // in it where that reads on what lies under it (mdlGlobal::ShowCaptionLook).
  static QColor CaptionInk() { return QColor(255, 255, 128); }
  static QString CaptionStyle() {
    return QStringLiteral("color: %1; background: transparent;").arg(CaptionInk().name());
  }
  // The fields over the road picture as the layout has them.
  void ShowLayout();

  void BuildConfiguration();
  void BuildFixtures();
  void BuildConstraints();
  void BuildButtons();
  void BindFields();
  // The fields' refusals in the interface's language, told at once where no
  // key can mend a text; the lanes' fields keep the road width true.
  void WatchEntries();
  // The enabled and shown flags, the lists' entries and the button rows as
  // the model has them.
  void SyncFlags();
  // The search whose entries the fields show: the entries the session holds
  // for it (a search that did not take them), else the search itself.
  std::shared_ptr<hv::StandardBatch> Batch() const;

  SearchAssistantHost& host_;
  SearchAssistantModel model_;
  std::shared_ptr<BrowserAnswers> answers_;
  std::array<ConstraintRow, kQuantities> rows_{};
  bool firstActivation_ = true;
  int helpContextId_ = 0;
  bool unloading_ = false;
  int shownPicture_ = 0;  // the road picture in picStandard
  bool inModalRun_ = false;  // shown by Open
  bool showAgain_ = false;   // Open shows the window once more when its run ends
  QHBoxLayout* buttonRow_ = nullptr;
};

}  // namespace varizove
