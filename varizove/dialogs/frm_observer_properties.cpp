/*
 * Builds the window that edits one observer and keeps its widgets in step with model_, which holds
 * the values being edited. A new id in nId makes the window look the observer up and read it into
 * the model. Changes come back to the widgets through the callbacks set in Bind, while typing,
 * clicks and picks go into the model through bound fields and button handlers. ApplyChanges writes
 * the model into the observer first and updates the tree and drawing afterwards. The project is
 * looked up through the property host each time it is needed, so the window holds no project
 * pointer of its own.
 */
#include "varizove/dialogs/frm_observer_properties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/geometry/full_observer.h"
#include "engine/geometry/grids.h"
#include "engine/project/project.h"
#include "platform/widgets/key_codes.h"
#include "platform/widgets/list_keys.h"
#include "platform/widgets/field_rules.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/text_field.h"
#include "varizove/dialogs/modal_run.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/services/app_state.h"
#include "varizove/services/design_view.h"
#include "varizove/services/field_ranges.h"
#include "varizove/services/procedures.h"
#include "varizove/services/status_messages.h"

namespace varizove {

namespace {

constexpr int kDescriptionTyping = 50;

// Null without a property host, and also when the session has no project, so callers have to test
// the result before using it.
std::shared_ptr<hv::Project> Project() {
  PropertyDialogsHost* host = PropertyHost();
  return host ? host->Session().Project() : nullptr;
}

// A missing host, project or observer collection gives E_FAIL, and otherwise the answer is that of
// the id lookup. Callers can therefore report each of these cases from the one status.
hv::Result<std::shared_ptr<hv::FullObserver>> FindObserver(std::int32_t id) {
  std::shared_ptr<hv::Project> project = Project();
  if (!project || !project->Observers()) return hv::Status(hv::Code::E_FAIL);
  return project->Observers()->ItemFromID(id);
}

}  // namespace

// The order of the steps counts. The widgets must exist before Bind connects them, and the
// reference grids must be in the model before Bind copies them into the two combo boxes. nId comes
// last, so an id can be set only once the whole window is ready to show an observer.
frmObserverProperties::frmObserverProperties(QWidget* owner)
    : PropertyDialog("frmObserverProperties", 901, "Observer properties", 29000, owner) {
  auto* grid = new QGridLayout;
  // The counter moves on with the last widget placed in a grid row. Widgets that share a row use
  // it unchanged, so a widget added at the end of a row has to take over the increment.
  int row = 0;
  grid->addWidget(SectionHeading(this, 51, "General information"), row++, 0, 1, 4);
  txtColor = new hv::widgets::TextField(this);
  txtColor->setObjectName(QStringLiteral("txtColor"));
  txtColor->SetColourMode(true);
  txtColor->SetButton(true);
  connect(txtColor, &hv::widgets::TextField::buttonClicked, this, [this] { ChooseColour(); });
  // Alt+Down opens the same chooser as the field's button. The key code arrives by reference and
  // is set to 0 before the chooser opens, which marks the key as used.
  connect(txtColor, &hv::widgets::TextField::keyDown, this, [this](int& keyCode, int shift) {
    if (keyCode == hv::widgets::key::Down && (shift & hv::widgets::shift::Alt)) {
      keyCode = 0;
      ChooseColour();
    }
  });
  txtDescription = new hv::widgets::TextField(this);
  txtDescription->SetMaxLength(kDescriptionTyping);
  grid->addWidget(new QLabel(LabelText(52, "Colour"), this), row, 0);
  grid->addWidget(txtColor, row++, 1);
  grid->addWidget(new QLabel(LabelText(53, "Description"), this), row, 0);
  grid->addWidget(txtDescription, row++, 1, 1, 3);

  grid->addWidget(SectionHeading(this, 79, "Geometry"), row++, 0, 1, 4);
  // Above 0: the engine draws no observer of size 0.
  txtScaleOfObject = MakeNumberField(this, mdlGlobal::Quantity::Scale);
  grid->addWidget(new QLabel(LabelText(912, "Scale of object"), this), row, 0);
  grid->addWidget(txtScaleOfObject, row++, 1);
  grid->addWidget(SectionHeading(this, 54, "Position"), row, 0);
  cmdPickStart = new QPushButton(mdlGlobal::UIText(58, QStringLiteral("Pick")), this);
  grid->addWidget(cmdPickStart, row++, 3);
  const std::array<std::pair<std::int32_t, const char*>, 3> axes{{{55, "X"}, {56, "Y"}, {57, "Z"}}};
  for (std::size_t i = 0; i < 3; ++i) {
    txtStart[i] = MakeNumberField(this, mdlGlobal::Quantity::Position);
    grid->addWidget(new QLabel(LabelText(axes[i].first, axes[i].second), this), row, 0);
    grid->addWidget(txtStart[i], row, 1);
    grid->addWidget(new QLabel(mdlGlobal::UIText(64, QStringLiteral("m")), this), row++, 2);
  }

  grid->addWidget(SectionHeading(this, 902, "Calculation"), row++, 0, 1, 4);
  // The order of the boxes is relied on elsewhere: box 1 is laid out beside the TI reference, box
  // 2 beside the GR reference, and RefusedField sends a missing calculation code to box 0. Bind
  // also pairs them with the model's boxes by index.
  const std::array<std::pair<std::int32_t, const char*>, 3> codes{{{903, "VL"}, {904, "TI"}, {907, "GR"}}};
  for (std::size_t i = 0; i < 3; ++i) {
    chkCalculation[i] = new QCheckBox(mdlGlobal::UIText(codes[i].first, QString::fromLatin1(codes[i].second)), this);
  }
  cboGridTI = new QComboBox(this);
  cboGridGR = new QComboBox(this);
  lblGridTI = new QLabel(LabelText(905, "Reference grid"), this);
  lblGridGR = new QLabel(LabelText(905, "Reference grid"), this);
  txtLAve = MakeNumberField(this, mdlGlobal::Quantity::Luminance);
  txtEAve = MakeNumberField(this, mdlGlobal::Quantity::Illuminance);
  txtRau = MakeNumberField(this, mdlGlobal::Quantity::Rho);
  lblLAve = new QLabel(LabelText(906, "LAve"), this);
  lblEAve = new QLabel(LabelText(908, "EAve"), this);
  lblRau = new QLabel(LabelText(913, "Rho"), this);
  grid->addWidget(chkCalculation[0], row++, 0);
  grid->addWidget(chkCalculation[1], row, 0);
  grid->addWidget(lblGridTI, row, 1);
  grid->addWidget(cboGridTI, row++, 2, 1, 2);
  grid->addWidget(lblLAve, row, 1);
  grid->addWidget(txtLAve, row++, 2);
  grid->addWidget(chkCalculation[2], row, 0);
  grid->addWidget(lblGridGR, row, 1);
  grid->addWidget(cboGridGR, row++, 2, 1, 2);
  grid->addWidget(lblEAve, row, 1);
  grid->addWidget(txtEAve, row++, 2);
  grid->addWidget(lblRau, row, 1);
  grid->addWidget(txtRau, row++, 2);
  // The ten reference widgets start hidden, and ShowReferences sets each of them again from the
  // model's sections. A widget added to this list needs a line there too, or it stays hidden.
  for (QWidget* hidden : std::initializer_list<QWidget*>{cboGridTI, cboGridGR, lblGridTI, lblGridGR, txtLAve,
                                                         txtEAve, txtRau, lblLAve, lblEAve, lblRau}) {
    hidden->setVisible(false);
  }

  grid->addWidget(SectionHeading(this, 909, "Directions"), row++, 0, 1, 4);
  lstDirections = new QListWidget(this);
  hv::widgets::TabPassesList(*lstDirections);
  lstDirections->setMaximumHeight(110);
  txtDirection = MakeNumberField(this, mdlGlobal::Quantity::Direction);
  // No label stands before the field: its refusals are named by its section.
  txtDirection->SetCaption(mdlGlobal::UIText(909, QStringLiteral("Directions")));
  cmdAdd = new QPushButton(QStringLiteral("+"), this);
  cmdUpdate = new QPushButton(QStringLiteral("="), this);
  cmdRemove = new QPushButton(QStringLiteral("-"), this);
  cmdPickDirection = new QPushButton(mdlGlobal::UIText(58, QStringLiteral("Pick")), this);
  cmdPickDirections = new QPushButton(mdlGlobal::UIText(58, QStringLiteral("Pick")) + QStringLiteral(" +"), this);
  auto* edit = new QHBoxLayout;
  edit->addWidget(txtDirection);
  edit->addWidget(new QLabel(mdlGlobal::UIText(80, QStringLiteral("°")), this));
  for (QPushButton* button : {cmdAdd, cmdUpdate, cmdRemove, cmdPickDirection, cmdPickDirections}) {
    edit->addWidget(button);
  }
  grid->addWidget(lstDirections, row++, 0, 1, 4);
  grid->addLayout(edit, row++, 0, 1, 4);
  Body()->addLayout(grid);

  connect(cmdPickStart, &QPushButton::clicked, this, [this] { PickStart(); });
  connect(cmdAdd, &QPushButton::clicked, this, [this] { AddDirection(); });
  connect(cmdUpdate, &QPushButton::clicked, this, [this] { UpdateDirection(); });
  connect(cmdRemove, &QPushButton::clicked, this, [this] { RemoveDirection(); });
  connect(cmdPickDirection, &QPushButton::clicked, this, [this] { PickDirection(); });
  connect(cmdPickDirections, &QPushButton::clicked, this, [this] { PickDirections(); });
  // Rows set by ShowDirections raise this signal as well. The showing_ flag keeps them from being
  // sent back to the model as if the user had clicked.
  connect(lstDirections, &QListWidget::currentRowChanged, this, [this](int index) {
    if (!showing_) SelectDirection(index);
  });

  // Without a project the model is given a null grid collection, and the window is still built.
  std::shared_ptr<hv::Project> project = Project();
  model_.FillReferenceGrids(project ? project->Grids().get() : nullptr);
  Bind();
  nId = new StateMachine(this);
  // Loads the observer whenever the id changes. If the lookup fails, the refusal is shown and the
  // model keeps the values it had.
  connect(nId, &StateMachine::Changed, this, [this] {
    auto observer = FindObserver(nId->First());
    if (!observer) return Refuse(mdlGlobal::StatusError(observer.status()));
    model_.Read(**observer);
  });
}

// Setting a callback shows nothing by itself, so the colour, the directions and the reference
// sections are each shown once here as well. The colour has no general binding: colourView takes
// it to the field and the changed signal brings it back.
void frmObserverProperties::Bind() {
  ObserverDialogModel& m = model_;
  m.colourView = [this] { txtColor->SetColour(model_.colour); };
  m.colourView();
  connect(txtColor, &hv::widgets::TextField::changed, this, [this] { model_.SetColour(txtColor->Colour()); });
  // The namespace has to be written out, because a plain Bind would find this class's own method,
  // which takes no arguments.
  varizove::Bind(m.txtDescription, *txtDescription);
  varizove::Bind(m.txtScaleOfObject, *txtScaleOfObject);
  for (std::size_t i = 0; i < 3; ++i) varizove::Bind(m.txtStart[i], *txtStart[i]);
  varizove::Bind(m.txtLAve, *txtLAve);
  varizove::Bind(m.txtEAve, *txtEAve);
  varizove::Bind(m.txtRau, *txtRau);
  for (std::size_t i = 0; i < 3; ++i) varizove::Bind(m.chkCalculation[i], *chkCalculation[i]);
  // The rows are added before the list is bound, so the index change Qt signals when the first row
  // enters an empty list does not reach the binding. Each row carries its grid's id as item data
  // and stands in the order of choice.grids.
  const auto bindList = [](ReferenceChoice& choice, QComboBox* list) {
    list->clear();
    for (const ReferenceGrid& grid : choice.grids) list->addItem(grid.label, grid.id);
    varizove::Bind(choice.list, *list);
  };
  bindList(m.cboGridTI, cboGridTI);
  bindList(m.cboGridGR, cboGridGR);
  m.directions.onChange = [this] { ShowDirections(); };
  m.changed = [this] { ShowReferences(); };
  ShowDirections();
  ShowReferences();
}

// The visibility set here also steers RefusedField, which looks at whether txtLAve and txtEAve are
// shown to choose the control for a missing average.
void frmObserverProperties::ShowReferences() {
  const ObserverSections& shown = model_.sections;
  lblGridTI->setVisible(shown.gridTI);
  cboGridTI->setVisible(shown.gridTI);
  lblLAve->setVisible(shown.lave);
  txtLAve->setVisible(shown.lave);
  lblGridGR->setVisible(shown.gridGR);
  cboGridGR->setVisible(shown.gridGR);
  lblEAve->setVisible(shown.eave);
  txtEAve->setVisible(shown.eave);
  lblRau->setVisible(shown.rau);
  txtRau->setVisible(shown.rau);
}

// A click in the list already shows itself: the list is filled again only
// when its entries changed.
void frmObserverProperties::ShowDirections() {
  const DirectionsList& list = model_.directions;
  QStringList shown;
  for (int i = 0; i < lstDirections->count(); ++i) shown << lstDirections->item(i)->text();
  // The flag covers both the refill and the row change, since clear, addItems and setCurrentRow
  // can each signal a new current row.
  showing_ = true;
  if (shown != list.Entries()) {
    lstDirections->clear();
    lstDirections->addItems(list.Entries());
  }
  // No selection becomes -1, which Qt takes as no current row. The row is set even when the
  // entries are unchanged, so that a selection made in the model shows in the list.
  lstDirections->setCurrentRow(list.Selected().value_or(-1));
  showing_ = false;
  // Called directly because the list's own signal was held back above, and the field and buttons
  // would otherwise keep the state of the former selection.
  ShowSelection();
}

// With no entry selected the field is left as it is, so a number typed there stays available for
// Add. Only the state of the two buttons is then brought up to date.
void frmObserverProperties::ShowSelection() {
  const DirectionsList& list = model_.directions;
  if (auto selected = list.Selected()) {
    // The angle is recovered from the text of the entry. The test and the reading use the same
    // decimal point, so they judge the text alike, and a failed reading becomes an empty value.
    const QString entry = list.Entries().at(*selected);
    const QString decimal = QLocale().decimalPoint();
    // A stored angle the field cannot hold stays in the list only.
    if (mdlGlobal::DirectionTypable(entry, decimal))
      (void)txtDirection->SetValue(hv::widgets::ReadNumber(entry.trimmed(), decimal).value_or(std::nullopt));
  }
  cmdUpdate->setEnabled(list.CanEdit());
  cmdRemove->setEnabled(list.CanEdit());
}

// Qt reports -1 when no row is current, for instance in an empty list, and the model expects an
// empty optional for that. Row 0 is a real entry, hence the test for below zero.
void frmObserverProperties::SelectDirection(int row) {
  model_.directions.Select(row < 0 ? std::nullopt : std::optional<int>(row));
}

// The field's number only once its text is taken: a text it refuses (360,
// 45.5) is said by name, never added as the number the field held before.
void frmObserverProperties::AddDirection() {
  if (!txtDirection->CheckNumberGiven()) return;
  if (const auto value = txtDirection->Value()) model_.directions.Add(*value);
}

// CanEdit is asked here as well as in ShowSelection, because this method is public and can be
// called without passing through the button that ShowSelection disables.
void frmObserverProperties::UpdateDirection() {
  if (!txtDirection->CheckNumberGiven()) return;
  const auto value = txtDirection->Value();
  if (value && model_.directions.CanEdit()) model_.directions.Update(*value);
}

void frmObserverProperties::RemoveDirection() { model_.directions.Remove(); }

// The chooser gets the model's present colour, and its answer goes to the model, the same way as a
// colour changed in the field.
void frmObserverProperties::ChooseColour() { model_.SetColour(mdlGlobal::ChooseCadColor(model_.colour)); }

// The three picks hand the model's step to PickStep as a function. PickStep decides when it runs
// and receives its result, so a failed pick is not dropped here.
void frmObserverProperties::PickStart() { PickStep(*this, [this] { return model_.PickStart(); }, [] {}); }

void frmObserverProperties::PickDirection() { PickStep(*this, [this] { return model_.PickDirection(); }, [] {}); }

void frmObserverProperties::PickDirections() { PickStep(*this, [this] { return model_.PickDirections(); }, [] {}); }

// Picks the widget a refusal belongs to, or null when the status points to no particular field.
QWidget* frmObserverProperties::RefusedField(const hv::Status& status) {
  // A missing average goes to its field where the user types it, else to the
  // grid it would be read from.
  switch (static_cast<hv::Code>(status.value())) {
    case hv::Code::NoCalculationCode:
      return chkCalculation[0];
    case hv::Code::DirectionsNotDefined:
      return txtDirection;
    // This code is too general to blame a field by itself. The directions are checked again, and
    // the field is named only if that check has something to refuse.
    case hv::Code::E_INVALIDARG:
      return DirectionsList::Refusal(model_.directions.Entries(), model_.storedDirections).isEmpty() ? nullptr
                                                                                                     : txtDirection;
    case hv::Code::NoLAveReference:
      // isVisibleTo asks whether the field would show within this dialog, so the answer holds even
      // while the dialog itself is hidden. The cast gives both branches a common type, as the two
      // widget classes do not convert to each other.
      return txtLAve->isVisibleTo(this) ? static_cast<QWidget*>(txtLAve) : cboGridTI;
    case hv::Code::NoILAveReference:
      return txtEAve->isVisibleTo(this) ? static_cast<QWidget*>(txtEAve) : cboGridGR;
    default:
      return nullptr;
  }
}

// Looks at the directions as stored, not at the edited list. If OutsideRange gives 400 and the
// caption is Directions, the single entry returned reads Directions “400”.
QStringList frmObserverProperties::StoredOutsideRange() const {
  const QString outside = DirectionsList::OutsideRange(model_.storedDirections);
  if (outside.isEmpty()) return {};
  return {mdlGlobal::UIText(909, QStringLiteral("Directions")) + QStringLiteral(" \u201C") + outside +
          QStringLiteral("\u201D")};
}

// Both ways of failing are shown through Refuse and return false before the tree or the drawing is
// touched, so these do not show values that were not written.
bool frmObserverProperties::ApplyChanges(bool closing) {
  auto observer = FindObserver(nId->First());
  if (!observer) {
    Refuse(mdlGlobal::StatusError(observer.status()));
    return false;
  }
  // WriteFields fills the copy it is handed, not the observer directly, so a refused set of values
  // does not leave the observer half changed.
  if (!WriteBack(
          **observer, true, true, [this](hv::FullObserver& copy) { model_.WriteFields(copy); },
          [this](const mdlGlobal::StatusError& failure) { Refuse(failure); }, NoStoredRefusal{}, AsStored()))
    return false;
  PropertyDialogsHost* host = PropertyHost();
  if (host) {
    std::shared_ptr<hv::Project> project = host->Session().Project();
    if (project && project->Grids()) {
      host->FillObserverProperties(**observer, *project->Grids(), host->Session().Mode());
    }
    // The label is built from the observer after the write, not from the dialog's fields, so the
    // tree shows what was really stored.
    host->RenameNode(OpenedFrom(), mdlGlobal::NodeLabel(mdlGlobal::UIText(914, QStringLiteral("Observer")),
                                                        FromText((*observer)->Description()),
                                                        (*observer)->ID()));
    host->AddObserver(*observer, true);
  }
  // The dialog is unloaded before the redraw. With closing false it stays open and the same redraw
  // follows. host is a local, so the last step needs no member of the window.
  if (closing) Unload(QDialog::Accepted);
  if (host) host->Refresh();
  return true;
}

}  // namespace varizove
