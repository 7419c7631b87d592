/*
 * Carries an object property dialog from opening to closing, with the differences between object
 * kinds taken from one row of the family table. The constructor builds the shared fields and
 * buttons; a change of the identifiers in `nId` then makes the derived dialog read its object. Ok
 * and Apply both run ApplyObject, which writes the object first and only then refreshes the
 * property sheet, tree label and drawing through the registered host. Cancel and the close box end
 * the dialog without writing. The host pointer and the count of just-added scopes are shared by
 * all the dialogs.
 */
#include "varizove/dialogs/object_dialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <optional>

#include "engine/geometry/camera.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/grids.h"
#include "engine/project/configuration.h"
#include "engine/project/group_luminaires.h"
#include "engine/project/groups_luminaires.h"
#include "engine/project/mask.h"
#include "engine/project/obstruct.h"
#include "engine/project/shape.h"
#include "engine/project/shapes.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/presenter.h"
#include "platform/widgets/text_field.h"
#include "varizove/dialogs/dialog_layout.h"
#include "varizove/services/app_state.h"
#include "varizove/services/design_view.h"
#include "varizove/services/form_procedures.h"
#include "varizove/services/help.h"
#include "varizove/services/procedures.h"

namespace varizove {

namespace {

constexpr int kDescriptionTyping = 50;
// The dynamic property that carries a widget's help number: written by SetControlHelp, read by
// ControlHelp, eventFilter and keyPressEvent.
constexpr char kHelpContext[] = "hvHelpContext";

// clang-format off
constexpr std::array<FamilyRow, 7> kFamily{{
  {ObjectFamily::Grid, "frmGridProperties", 551, "Grid properties", 18000, 585, "Grid", 1651, "Grid",
   PropertySheet::Grid, CadCall::AddGrid, false, false, true, false, true, true, true},
  {ObjectFamily::Group, "frmGroupProperties", 601, "Group properties", 19000, 639, "Group", 1659, "Group",
   PropertySheet::Group, CadCall::AddGroup, true, false, true, true, false, true, true},
  {ObjectFamily::Obstruct, "frmObstructProperties", 951, "Obstruction properties", 31000, 959, "Obstruction", 1662,
   "Obstruction", PropertySheet::Obstruct, CadCall::AddObstruct, false, false, true, true, true, true, true},
  {ObjectFamily::Mask, "frmMaskProperties", 751, "Mask properties", 25000, 755, "Mask", 1664, "Mask",
   PropertySheet::Mask, CadCall::AddMask, false, true, true, true, true, true, true},
  {ObjectFamily::Shape, "frmShapeProperties", 1301, "Shape properties", 37000, 1306, "Shape", 1670, "Shape",
   PropertySheet::Shape, CadCall::AddShape, false, false, true, true, true, true, true},
  {ObjectFamily::Camera, "frmCameraProperties", 301, "Camera properties", 11000, 1666, "Camera", 1666, "Camera",
   PropertySheet::Camera, CadCall::AddCamera, false, false, false, true, true, true, true},
  {ObjectFamily::ObserverArray, "frmObserversArray", 4220, "Array of Observers", 30000, 0, "", 0, "",
   PropertySheet::None, CadCall::AddObserver, false, false, true, false, true, false, false},
}};
// clang-format on

ObjectDialogHost*& Host() {
  // Null until a host is registered, so callers test it before use.
  static ObjectDialogHost* host = nullptr;
  return host;
}

// Looks an item up by identifier and turns a missing collection into E_FAIL, so callers have one
// kind of failure to handle; a failed lookup passes on its own status.
template <class Collection>
auto ById(const std::shared_ptr<Collection>& collection, std::int32_t id) -> decltype(collection->ItemFromID(id)) {
  if (!collection) return hv::Status(hv::Code::E_FAIL);
  return collection->ItemFromID(id);
}

}  // namespace

// The enum value is the index, so the rows must stand in the order of ObjectFamily: Mask is 3 and
// finds the fourth row. The table lasts as long as the program, which lets a dialog keep a
// reference to its row.
const FamilyRow& FamilyOf(ObjectFamily family) { return kFamily[static_cast<std::size_t>(family)]; }

// Only swaps the pointer and deletes nothing; the returned one lets a caller put the earlier host
// back.
ObjectDialogHost* SetObjectDialogHost(ObjectDialogHost* host) {
  ObjectDialogHost* before = Host();
  Host() = host;
  return before;
}

ObjectDialogHost* DialogHost() { return Host(); }

// The last parameter is never read: its type alone picks the overload, and ObjectDialogOf passes a
// null pointer of its class. The second identifier counts only for groups.
hv::Result<std::shared_ptr<hv::Grid>> FindObject(hv::Project& project, std::int32_t first, std::int32_t, hv::Grid*) {
  return ById(project.Grids(), first);
}
hv::Result<std::shared_ptr<hv::GroupLuminaires>> FindObject(hv::Project& project, std::int32_t first, std::int32_t second,
                                                            hv::GroupLuminaires*) {
  // A group is found in two steps: `first` names the configuration and `second` the group within
  // it. A stale configuration returns its own status before any group is looked for.
  auto configuration = ById(project.Configurations(), first);
  if (!configuration) return configuration.status();
  return ById((*configuration)->GroupsLuminaires(), second);
}
hv::Result<std::shared_ptr<hv::Obstruct>> FindObject(hv::Project& project, std::int32_t first, std::int32_t, hv::Obstruct*) {
  return ById(project.Obstructs(), first);
}
hv::Result<std::shared_ptr<hv::Mask>> FindObject(hv::Project& project, std::int32_t first, std::int32_t, hv::Mask*) {
  return ById(project.Masks(), first);
}
hv::Result<std::shared_ptr<hv::Shape>> FindObject(hv::Project& project, std::int32_t first, std::int32_t, hv::Shape*) {
  return ById(project.Shapes(), first);
}
hv::Result<std::shared_ptr<hv::Camera>> FindObject(hv::Project& project, std::int32_t first, std::int32_t, hv::Camera*) {
  return ById(project.Cameras(), first);
}

// Builds the text, moves the focus, then shows the message. Without a field, only the message is
// shown and the focus stays where it was.
void ShowFailure(const mdlGlobal::StatusError& failure, QWidget& dialog, QWidget* field) {
  QString text = mdlGlobal::EngineErrorText(failure.status(), failure.description());
  // A number field finds its caption in its label; a list or a text field
  // that has no label of its own carries it as its accessible name.
  QString caption;
  if (auto* number = qobject_cast<hv::widgets::NumberField*>(field))
    caption = number->Caption();
  else if (field)
    caption = field->accessibleName();
  if (!caption.isEmpty()) text = caption + QStringLiteral(": ") + text;
  // The status bar lies behind the modal dialog: the message goes over it.
  if (field) {
    // Focus and selection are set before the message opens, so that once it is closed the user can
    // type straight over the refused value.
    field->setFocus(Qt::OtherFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(field)) line->selectAll();
  }
  hv::widgets::ShowMessage(text, dialog.windowTitle(), hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Error);
}

// An absent text and an empty one both come out as an empty string; TextAsEdited exists to keep
// that difference on the way back.
QString FromText(const hv::Text& text) {
  return text ? QString::fromStdU16String(*text) : QString();
}
hv::Text ToText(const QString& text) { return text.toStdU16String(); }
// With an absent text held and an empty field, both sides compare as empty and the absent text is
// returned. With "A" held and the field emptied, they differ and an empty text is written.
hv::Text TextAsEdited(const hv::Text& held, const QString& shown) {
  return FromText(held) == shown ? held : ToText(shown);
}

// Whether the object was just added is asked once, here, so a JustAddedObject has to be alive
// while the dialog is constructed; ending it later changes nothing for this dialog.
ObjectDialog::ObjectDialog(ObjectFamily family, QWidget* owner)
    : QDialog(owner), row_(FamilyOf(family)), help_(row_.help), justAdded_(JustAddedObject::Active()) {
  if (ObjectDialogHost* host = DialogHost()) node_ = host->SelectedNodeKey();
  setObjectName(QString::fromLatin1(row_.form));
  auto* layout = new QVBoxLayout(this);
  // The fields scroll where the screen is too small for them; the buttons
  // stay in view below them.
  body_ = ScrolledBody(*this, *layout);

  // An array of observers gets neither field, so txtDescription, txtColor and common_ stay null
  // for it and the methods that use them test for that.
  if (row_.family != ObjectFamily::ObserverArray) {
    auto* common = new QHBoxLayout;
    txtDescription = new hv::widgets::TextField(this);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtDescription->SetMaxLength(kDescriptionTyping);
    txtColor = new hv::widgets::TextField(this);
    txtColor->setObjectName(QStringLiteral("txtColor"));
    txtColor->SetColourMode(true);
    txtColor->SetButton(true);
    connect(txtColor, &hv::widgets::TextField::buttonClicked, this, [this] { ChooseColour(); });
    common_ = common;
    common->addWidget(new QLabel(QStringLiteral("Description"), this));
    common->addWidget(txtDescription, 1);
    common->addWidget(txtColor);
    body_->addLayout(common);
  }

  lblStoredNote_ = NewStoredNote(*this);

  auto* buttons = new QHBoxLayout;
  // The note stands beside the buttons, in the room the row leaves them, so
  // that it takes none from the fields.
  buttons->addWidget(lblStoredNote_, 1);
  buttons->addStretch();
  cmdOk = new QPushButton(Caption(59, "Ok"), this);
  cmdCancel = new QPushButton(Caption(61, "Cancel"), this);
  cmdApply = new QPushButton(Caption(60, "Apply"), this);
  cmdHelp = new QPushButton(Caption(62, "Help"), this);
  for (QPushButton* button : {cmdOk, cmdCancel, cmdApply, cmdHelp}) {
    // An auto-default button would take over Enter whenever it has the focus; with this off, Ok
    // remains the default button.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  cmdOk->setDefault(true);
  // The button is hidden, not left out, so cmdApply can be used in every family.
  cmdApply->setVisible(row_.hasApply);
  connect(cmdOk, &QPushButton::clicked, this, GuardedHandler(this, &ObjectDialog::Ok));
  connect(cmdCancel, &QPushButton::clicked, this, GuardedHandler(this, &ObjectDialog::Cancel));
  connect(cmdApply, &QPushButton::clicked, this, GuardedHandler(this, &ObjectDialog::Apply));
  connect(cmdHelp, &QPushButton::clicked, this, GuardedHandler(this, &ObjectDialog::Help));
  // These calls also install the event filter. Without it on Ok and Apply, eventFilter would not
  // see them lose the focus and ButtonLeft would not run.
  SetControlHelp(cmdOk, 100);
  SetControlHelp(cmdApply, 101);
  SetControlHelp(cmdCancel, 102);
  SetControlHelp(cmdHelp, 103);
  layout->addLayout(buttons);

  mdlGlobal::PlaceForm(this, 1, 1, owner);
  // LoadCaptions: the English design texts where no text object exists.
  setWindowTitle(mdlGlobal::UIText(row_.caption, QString::fromLatin1(row_.captionText)));
  // ReadCurrent is pure virtual here, so the identifiers may be set only once the derived dialog
  // is fully constructed.
  nId = new StateMachine(this);
  connect(nId, &StateMachine::Changed, this, [this] { ReadCurrent(); });
}

ObjectDialog::~ObjectDialog() = default;

void ObjectDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Only a change of height centres the dialog again; a change of width alone does not. The first
  // resize has no valid old size and is passed over.
  if (isVisible() && event->oldSize().isValid() && event->oldSize().height() != event->size().height())
    mdlGlobal::PlaceForm(this, 1, 1, parentWidget() ? parentWidget()->window() : nullptr);
}

namespace {
// A count and not a flag, so that scopes can nest: when an inner one ends, 2 falls to 1 and Active
// still answers true.
int justAddedScopes = 0;
}  // namespace

JustAddedObject::JustAddedObject() { ++justAddedScopes; }
JustAddedObject::~JustAddedObject() { --justAddedScopes; }
bool JustAddedObject::Active() { return justAddedScopes > 0; }

// A project without a file name counts as not stored, as does a missing host or project.
bool ObjectDialog::AsStored() const {
  const ObjectDialogHost* host = DialogHost();
  const bool fromFile = host && host->Session().Project() && host->Session().Project()->Filename() &&
                        !host->Session().Project()->Filename()->empty();
  return fromFile && !justAdded_;
}

QString StoredValuesNote(QWidget& dialog, QStringList kept,
                         const std::function<bool(const hv::widgets::NumberField&)>& meansNone) {
  // The search takes in nested widgets, so fields inside sections of the dialog are judged too.
  for (hv::widgets::NumberField* field : dialog.findChildren<hv::widgets::NumberField*>()) {
    // Only what the program wrote: a typed text is judged at Ok.
    if (!field->isVisibleTo(&dialog) || !field->isEnabled() || !field->Accepted() || (meansNone && meansNone(*field)))
      continue;
    // Stays empty for a field that holds no number or is of neither kind below; such a field is
    // skipped.
    std::optional<double> value;
    if (const auto* decimal = qobject_cast<hv::widgets::DecimalField*>(field)) {
      value = decimal->Value();
    } else if (const auto* whole = qobject_cast<hv::widgets::WholeNumberField*>(field)) {
      if (const auto held = whole->Value()) value = *held;
    }
    if (!value) continue;
    const hv::widgets::NumberRule& rule = field->Rule();
    // Both limits belong to the range: under a rule of 0 to 90, a stored 90 is passed over and
    // 90.5 is noted.
    if (*value >= rule.smallest && *value <= rule.largest) continue;
    // The field shows such a value with the decimals it holds.
    kept << field->Caption() + QStringLiteral(" \u201C") + field->text() + QStringLiteral("\u201D");
  }
  // `kept` may have come in with entries of the caller's, so the note can appear even when no
  // number field is out of range.
  if (kept.isEmpty()) return QString();
  return mdlGlobal::UIText(9642, QStringLiteral("Kept as stored, outside what can be typed today: %1. "
                                                "Retype a value to change it."))
      .arg(kept.join(QStringLiteral(", ")));
}

QLabel* NewStoredNote(QWidget& dialog) {
  auto* note = new QLabel(&dialog);
  note->setObjectName(QStringLiteral("lblStoredNote"));
  note->setWordWrap(true);
  note->hide();
  return note;
}

void ShowNote(QLabel& label, const QString& note) {
  label.setText(note);
  label.setVisible(!note.isEmpty());
}

void ObjectDialog::ShowStoredNote() {
  // Only what a file gave can be kept as stored: not an array of observers,
  // made from what is typed.
  const bool stored = AsStored() && row_.family != ObjectFamily::ObserverArray;
  // An empty note is handed on as well, so that one shown earlier disappears.
  ShowNote(*lblStoredNote_, stored ? StoredValuesNote(*this, StoredOutsideRange(),
                                                      [this](const hv::widgets::NumberField& field) {
                                                        return StoredMeansNone(field);
                                                      })
                                   : QString());
}

void ObjectDialog::showEvent(QShowEvent* event) {
  ShowStoredNote();
  QDialog::showEvent(event);
  OrderTabs();
  // Once what the show set going (the catalogue's parts) has placed itself.
  QMetaObject::invokeMethod(this, &ObjectDialog::OrderTabs, Qt::QueuedConnection);
}

bool ObjectDialog::focusNextPrevChild(bool next) {
  // The order is rebuilt before Qt looks for the neighbour, so this very key press already follows
  // it.
  OrderTabs();
  return QDialog::focusNextPrevChild(next);
}

void ObjectDialog::OrderTabs() {
  if (isVisible()) ReadingTabOrder(*this, {cmdOk, cmdCancel, cmdApply, cmdHelp});
}

// The description and colour accessors here tolerate missing fields: setters then do nothing, and
// getters answer an empty text and 0.
void ObjectDialog::txtDescriptionSet(const QString& text) {
  if (txtDescription) txtDescription->SetText(text);
}
void ObjectDialog::txtColorSet(std::uint32_t colour) {
  if (txtColor) txtColor->SetColour(colour);
}
QString ObjectDialog::DescriptionText() const { return txtDescription ? txtDescription->Text() : QString(); }
std::uint32_t ObjectDialog::ColourValue() const { return txtColor ? txtColor->Colour() : 0; }

// Changes the field alone; the object gets the colour at Ok or Apply.
void ObjectDialog::ChooseColour() {
  if (txtColor) txtColor->SetColour(mdlGlobal::ChooseCadColor(txtColor->Colour()));
}

// Writes the object, then brings everything that displays it up to date. The order matters,
// because the sheet, the label and the drawing are all made from the identifiers of the stored
// object, not from the fields.
bool ObjectDialog::ApplyObject(bool close) {
  // Number fields are checked before anything is written. A failure in either step returns before
  // the refresh, so sheet, tree and drawing stay as they were.
  if (!hv::widgets::CheckNumberFields(*this) || !WriteCurrent(true)) return false;
  ObjectDialogHost* host = DialogHost();
  if (host) {
    const std::int32_t first = nId->First();
    const std::int32_t second = nId->Second();
    if (row_.sheet != PropertySheet::None) host->FillProperties(row_.sheet, first, second, host->Session().Mode());
    if (row_.labelText != 0) {
      // Read back from the project's object after the write. If that fails, the label is made with
      // an empty description.
      const auto description = CurrentDescription();
      const QString kind = mdlGlobal::UIText(row_.labelText, QString::fromLatin1(row_.labelEnglish));
      // With identifiers 2 and 5, a group's label gets 5, its own number within configuration 2;
      // the other labelled families get 2.
      host->RenameNode(node_, mdlGlobal::NodeLabel(kind, description ? *description : QString(),
                                                   row_.labelBySecond ? second : first));
    }
    host->DrawObject(row_.cad, first, second);
    // Only the mask's row asks for this.
    if (row_.redrawsGrids) host->UpdateGrids();
  }
  // The dialog closes before the host refreshes. After this line only the local `host` is used, no
  // member of the dialog.
  if (close) Unload(QDialog::Accepted, true);
  if (host) host->Refresh();
  return true;
}

// The result can be dropped: on a failure the dialog stays open with the message already shown.
void ObjectDialog::Ok() { ApplyObject(true); }

void ObjectDialog::Apply() {
  // Apply is public and can be called without its button, so the row is tested here again.
  if (row_.hasApply) ApplyObject(false);
}

// There is nothing to undo, as fields reach the object only through WriteCurrent; what an earlier
// Apply wrote stays. The row decides the rest: a grid's Cancel leaves the status text alone, and a
// group's runs no events.
void ObjectDialog::Cancel() {
  if (row_.cancelClearsStatus) mdlGlobal::ShowMessage(QString(), mdlGlobal::kClear);
  Unload(QDialog::Rejected, row_.cancelRunsEvents);
}

// Unlike Cancel, this neither clears the status text nor runs pending events, whatever the row
// says.
void ObjectDialog::CloseBox() { Unload(QDialog::Rejected, false); }

void ObjectDialog::Help() { mdlGlobal::ShowHelpContext(help_); }

void ObjectDialog::ButtonLeft() { mdlGlobal::ShowMessage(QString(), mdlGlobal::kClear); }

// `done` hides the dialog and sets its result; running the pending events then lets the windows
// behind it repaint before the caller goes on.
void ObjectDialog::Unload(int result, bool runEvents) {
  done(result);
  if (runEvents && QCoreApplication::instance()) QCoreApplication::processEvents();
}

// Takes the shared row apart but keeps its two fields, which remain children of the dialog and
// wait for the derived class to lay them out. A second call finds common_ null and does nothing.
void ObjectDialog::TakeCommonFields() {
  if (!common_) return;
  // The body must let go of the row before it is deleted below, or it would keep a pointer to a
  // dead layout.
  body_->removeItem(common_);
  while (QLayoutItem* item = common_->takeAt(0)) {
    // The label goes with the row. Deleting a layout item does not delete its widget, which is why
    // the two fields survive the next line.
    if (QWidget* widget = item->widget(); widget && widget != txtDescription && widget != txtColor) delete widget;
    delete item;
  }
  delete common_;
  common_ = nullptr;
}

// The base handler is left out on purpose of behaviour: QDialog's would call reject, which here
// means Cancel and not CloseBox. A close event that finds the dialog already hidden is accepted
// without ending it a second time.
void ObjectDialog::closeEvent(QCloseEvent* event) {
  event->accept();
  if (isVisible()) CloseBox();
}

void ObjectDialog::SetControlHelp(QWidget* control, std::int32_t context) {
  control->setProperty(kHelpContext, context);
  control->installEventFilter(this);
}

// A control that was given no number has an invalid property, which converts to 0.
std::int32_t ObjectDialog::ControlHelp(const QWidget* control) { return control->property(kHelpContext).toInt(); }

// The loss of focus is noted and passed on, while F1 on a control with a number is consumed here,
// so keyPressEvent does not open help a second time.
bool ObjectDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && (watched == cmdOk || watched == cmdApply)) ButtonLeft();
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
    const QVariant context = watched->property(kHelpContext);
    if (context.isValid()) {
      mdlGlobal::ShowFieldHelp(context.toInt(), help_);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool ObjectDialog::MakeRoom(int width) { return NarrowTo(*this, width); }

void ObjectDialog::GiveRoomBack() { WidenAgain(*this); }

void ObjectDialog::keyPressEvent(QKeyEvent* event) {
  // Everything but F1 goes to QDialog, which turns Escape into reject and so into Cancel.
  if (event->key() != Qt::Key_F1) return QDialog::keyPressEvent(event);
  // A field without a number of its own is helped by the nearest part of the
  // window that has one, else by the window's page.
  for (const QWidget* w = focusWidget(); w && w != this; w = w->parentWidget())
    if (const QVariant context = w->property(kHelpContext); context.isValid()) {
      // If the focus is in an unnumbered editor inside a part numbered 100, the search climbs to
      // that part and opens 100 with the window's page beside it.
      mdlGlobal::ShowFieldHelp(context.toInt(), help_);
      return;
    }
  // Reached when nothing has the focus, or when no widget between it and the dialog carries a
  // number.
  mdlGlobal::ShowHelpContext(help_);
}

}  // namespace varizove
