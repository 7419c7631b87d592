/*
 * Lists the drawing's layers in a grid and writes the visibility boxes back to them. The
 * constructor fills the grid once; from then on the grid holds the user's choices until
 * ApplyLayers finds each layer again by its name. IsProjectLayer fills a hidden column, from which
 * Events takes both the locked look of a row and whether it may be edited. The events object must
 * be attached before the rows are added and detached before it is deleted.
 */
#include "varizove/dialogs/frm_layers.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

#include "platform/cad/document.h"
#include "platform/widgets/data_grid.h"
#include "varizove/dialogs/dialog_layout.h"
#include "varizove/dialogs/help_context.h"
#include "varizove/dialogs/modal_run.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/form_procedures.h"
#include "varizove/services/help.h"

namespace varizove {

namespace {

constexpr int kFormHelp = 23000;
// These positions must match the column order given to SetColumns and the order of the
// tab-separated fields built in FillLayers.
constexpr int kName = 0;
constexpr int kVisible = 1;
constexpr int kProject = 2;
const QString kLocked = QStringLiteral("Locked");

}  // namespace

// "0" has to match as a whole name, the others as a beginning: "GRID_1" is a project layer,
// "grid_1" is not, and "PRJ", which has no underscore, also takes in a name such as "PRJX".
bool IsProjectLayer(const QString& name) {
  static const std::array<const char*, 15> prefixes{"PRJ",  "CFG_", "GRID_", "VIL_", "IIL_", "VLU_", "ILU_", "VIT_",
                                                    "IIT_", "VHS_", "IHS_",  "VHC_", "IHC_", "VRI_", "IRI_"};
  if (name == QLatin1String("0")) return true;
  for (const char* prefix : prefixes) {
    if (name.startsWith(QLatin1String(prefix), Qt::CaseSensitive)) return true;
  }
  return false;
}

// The grid's notifications: project rows drawn locked, editing only on a
// user layer's row.
class FrmLayers::Events : public hv::widgets::DataGridEvents {
 public:
  explicit Events(hv::widgets::DataGridModel& model) : model_(model) {}
  void RowLoaded(int bookmark) override {
    if (!model_.CellValue(bookmark, kProject).toBool()) return;
    (void)model_.SetLoadingCellStyle(kName, kLocked);
    (void)model_.SetLoadingCellStyle(kVisible, kLocked);
  }
  // Both arguments are ignored and the current row is read from the model, which is why FillLayers
  // can call this directly. A row without a name leaves the editing state as it was.
  void CurrentCellMoved(std::optional<int>, int) override {
    const int row = model_.CurrentRow();
    if (model_.CellText(row, kName).isEmpty()) return;
    model_.SetAllowUpdate(!model_.CellValue(row, kProject).toBool());
  }

 private:
  hv::widgets::DataGridModel& model_;
};

FrmLayers::FrmLayers(hv::cad::Document& drawing, std::function<void()> regen, QWidget* owner)
    : QDialog(owner), drawing_(drawing), regen_(std::move(regen)) {
  setObjectName(QStringLiteral("frmLayers"));
  setWindowTitle(Caption(2401, "Layers"));
  mdlGlobal::SetHelpContextID(this, kFormHelp);

  grdLayers = new hv::widgets::DataGrid(this);
  hv::widgets::DataGridModel& model = grdLayers->Model();
  model.SetColumns({
      {.name = QStringLiteral("Name"), .caption = Caption(110, "Name"), .width = 3000},
      {.name = QStringLiteral("Visible"), .caption = Caption(2403, "Visible"), .kind = hv::widgets::DataKind::Boolean,
       .width = 900, .style = hv::widgets::DataCellStyle::CheckBox},
      {.name = QStringLiteral("Project"), .caption = QStringLiteral("Project"),
       .kind = hv::widgets::DataKind::Boolean, .visible = false, .style = hv::widgets::DataCellStyle::CheckBox},
  });
  model.AddStyleSet(kLocked, {.back = hv::widgets::StyleSet::kNoColour, .fore = 0x808080});
  // Attached before FillLayers, since RowLoaded has to be in place when the rows arrive.
  events_ = new Events(model);
  model.SetEvents(events_);

  cmdOk = new QPushButton(Caption(59, "Ok"), this);
  cmdApply = new QPushButton(Caption(60, "Apply"), this);
  cmdCancel = new QPushButton(Caption(61, "Cancel"), this);
  cmdHelp = new QPushButton(Caption(62, "Help"), this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grdLayers);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {cmdOk, cmdApply, cmdCancel, cmdHelp}) {
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in the grid
    // could then click one of them.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);

  connect(cmdOk, &QPushButton::clicked, this, GuardedHandler(this, &FrmLayers::Ok));
  connect(cmdApply, &QPushButton::clicked, this, GuardedHandler(this, &FrmLayers::Apply));
  connect(cmdCancel, &QPushButton::clicked, this, GuardedHandler(this, &FrmLayers::Cancel));
  connect(cmdHelp, &QPushButton::clicked, this, GuardedHandler(this, &FrmLayers::Help));

  FillLayers();
  resize(420, 360);
  mdlGlobal::PlaceForm(this, 1, 1, owner);
}

FrmLayers::~FrmLayers() {
  // The grid is a child widget and is destroyed later, by the base class. It must let go of the
  // events object before that is deleted, or it would keep a dangling pointer.
  grdLayers->Model().SetEvents(nullptr);
  delete events_;
}

void FrmLayers::FillLayers() {
  hv::widgets::DataGridModel& model = grdLayers->Model();
  for (std::size_t i = 0; i < drawing_.LayerCount(); ++i) {
    const hv::cad::LayerRef layer = drawing_.LayerAt(i);
    const QString name = QString::fromStdString(layer.Name());
    // Booleans are written as "-1" for true and "0" for false. A visible user layer "Road" becomes
    // "Road", "-1", "0", and a hidden "GRID_1" becomes "GRID_1", "0", "-1", with tabs between
    // them.
    const QString row = name + QLatin1Char('\t') + (layer.Hidden() ? QStringLiteral("0") : QStringLiteral("-1")) +
                        QLatin1Char('\t') + (IsProjectLayer(name) ? QStringLiteral("-1") : QStringLiteral("0"));
    (void)model.AddItem(row);
  }
  // The first row is current from the start: its editing follows its kind.
  if (model.RowCount() > 0) events_->CurrentCellMoved(std::nullopt, 0);
}

// Validate and Update come first because the loop reads the model, and a box still being edited
// would otherwise count with its old state.
void FrmLayers::ApplyLayers(bool close) {
  hv::widgets::DataGridModel& model = grdLayers->Model();
  (void)grdLayers->Validate();
  (void)model.Update();
  for (int row = 0; row < model.RowCount(); ++row) {
    // The rows are a snapshot, so each layer is looked up again by name; one that is no longer
    // found is skipped. Locked rows go through the same path, with the value they were loaded
    // with.
    const hv::cad::LayerRef layer = drawing_.FindLayer(model.CellText(row, kName).toStdString());
    if (layer.IsValid()) layer.Hidden(!model.CellValue(row, kVisible).toBool());
  }
  // The dialog is closed and the pending events are run before the regeneration, so the window can
  // leave the screen before that work begins. The object itself is still alive here, as done()
  // does not destroy it, and regen_ may be empty.
  if (close) {
    done(QDialog::Accepted);
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
  }
  if (regen_) regen_();
}

void FrmLayers::Cancel() { done(QDialog::Rejected); }

void FrmLayers::Help() { mdlGlobal::ShowHelpContext(kFormHelp); }

void FrmLayers::keyPressEvent(QKeyEvent* event) {
  // A key that HelpOnF1 does not take goes on to QDialog, which keeps Escape working.
  if (!mdlGlobal::HelpOnF1(*event, *this, kFormHelp)) QDialog::keyPressEvent(event);
}

void ShowLayers(hv::cad::Document& drawing, const std::function<void()>& regen) {
  FrmLayers dialog(drawing, regen);
  ShowModal(dialog);
}

}  // namespace varizove
