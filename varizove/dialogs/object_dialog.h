// The frame every object property dialog is built on: the family table, how a
// dialog finds and reads its object, the copy-validate-write-back of Ok and
// Apply, the refresh of the property grid, the tree and the CAD view after
// it, Cancel, Help, the close box and the colour field.
#pragma once

#include <QDialog>
#include <QStringList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

#include "base/status.h"
#include "engine/core/stream.h"
#include "engine/core/types.h"
#include "engine/project/project.h"
#include "varizove/services/state_machine.h"
#include "varizove/services/engine_error_text.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/project_session.h"
#include "varizove/services/status_messages.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace hv {
class Camera;
class GroupLuminaires;
class Mask;
class Obstruct;
class Shape;
}  // namespace hv

namespace hv::widgets {
class NumberField;
class TextField;
}

namespace varizove {

enum class ObjectFamily { Grid, Group, Obstruct, Mask, Shape, Camera, ObserverArray };

enum class PropertySheet { None, Grid, Group, Obstruct, Mask, Shape, Camera };
enum class CadCall { AddGrid, AddGroup, AddObstruct, AddMask, AddShape, AddCamera, AddObserver };

// One row of the family: what differs from dialog to dialog.
struct FamilyRow {
  ObjectFamily family;
  const char* form;
  std::int32_t caption;  // text number, and its English text
  const char* captionText;
  std::int32_t help;       // the form's help context number as designed
  std::int32_t labelText;  // the tree label's kind text; 0 for none
  const char* labelEnglish;
  std::int32_t newText;  // the text of a new object; 0 for none
  const char* newEnglish;
  PropertySheet sheet;
  CadCall cad;
  bool labelBySecond;         // the tree label carries Second, not First
  bool redrawsGrids;          // every grid is redrawn after the object
  bool writeBackClearsStatus;
  bool cancelClearsStatus;
  bool cancelRunsEvents;
  bool hasApply;
  bool workingCopy;  // a working copy, validated, is written back
};

const FamilyRow& FamilyOf(ObjectFamily family);

// What the dialogs reach outside themselves: the project, the application
// mode, the property grid, the tree's nodes and the CAD link.
class ObjectDialogHost {
 public:
  virtual ~ObjectDialogHost() = default;
  // The open project and the mode it is shown in, read afresh at every use.
  virtual const mdlGlobal::ProjectSession& Session() const = 0;
  // The family's property-sheet fill with the object of the identifiers.
  virtual void FillProperties(PropertySheet sheet, std::int32_t first, std::int32_t second, std::int32_t mode) = 0;
  // The key of the tree's selected node, which a dialog is opened from.
  virtual QString SelectedNodeKey() = 0;
  // The label of the node of `key`; nothing when the tree no longer has it.
  virtual void RenameNode(const QString& key, const QString& text) = 0;
  // The family's CAD call on the object of the identifiers, highlighted.
  virtual void DrawObject(CadCall call, std::int32_t first, std::int32_t second) = 0;
  // CADLink.UpdateGrids with the project's grids and masks.
  virtual void UpdateGrids() = 0;
  // CADLink.Refresh.
  virtual void Refresh() = 0;
};

// Registers the host (not owned; nullptr unregisters). Returns the one before.
ObjectDialogHost* SetObjectDialogHost(ObjectDialogHost* host);
ObjectDialogHost* DialogHost();

// The project's object of the family and identifiers; a failed status when
// there is none (a stale identifier) or no project.
hv::Result<std::shared_ptr<hv::Grid>> FindObject(hv::Project& project, std::int32_t first, std::int32_t second, hv::Grid*);
hv::Result<std::shared_ptr<hv::GroupLuminaires>> FindObject(hv::Project& project, std::int32_t first, std::int32_t second,
                                                            hv::GroupLuminaires*);
hv::Result<std::shared_ptr<hv::Obstruct>> FindObject(hv::Project& project, std::int32_t first, std::int32_t second, hv::Obstruct*);
hv::Result<std::shared_ptr<hv::Mask>> FindObject(hv::Project& project, std::int32_t first, std::int32_t second, hv::Mask*);
hv::Result<std::shared_ptr<hv::Shape>> FindObject(hv::Project& project, std::int32_t first, std::int32_t second, hv::Shape*);
hv::Result<std::shared_ptr<hv::Camera>> FindObject(hv::Project& project, std::int32_t first, std::int32_t second, hv::Camera*);

// Shows a refused write where the user is looking: EngineErrorText of its
// status and description, through the presenter over `dialog`. `field`, when
// the refusal is one field's, takes the focus and names the refusal by its
// caption.
void ShowFailure(const mdlGlobal::StatusError& failure, QWidget& dialog, QWidget* field = nullptr);

QString FromText(const hv::Text& text);
hv::Text ToText(const QString& text);
// What a write-back writes of a text field: the object's own text while the
// field still shows it, so that an absent text stays absent (the object's
// stream holds it in other bytes than an empty one); else the field's text.
hv::Text TextAsEdited(const hv::Text& held, const QString& shown);

// The note a dialog shows on values read that lie outside what their fields
// take when typed, which stand as stored until the user retypes them: `kept`
// (each "caption “value”") and every visible number field of `dialog`
// showing such a value the program wrote, but those `meansNone` says stand
// for none. Empty when there are none.
QString StoredValuesNote(QWidget& dialog, QStringList kept,
                         const std::function<bool(const hv::widgets::NumberField&)>& meansNone = {});
// The dialog's label of that note, hidden; ShowNote shows a note in it, or
// hides it for none.
QLabel* NewStoredNote(QWidget& dialog);
void ShowNote(QLabel& label, const QString& note);

// While one lives, an object dialog that opens is on an object the user has
// just added: its values are the new object's own, not what a file held, so
// nothing is said to be kept as stored.
class JustAddedObject {
 public:
  JustAddedObject();
  ~JustAddedObject();
  JustAddedObject(const JustAddedObject&) = delete;
  JustAddedObject& operator=(const JustAddedObject&) = delete;
  static bool Active();
};

class ObjectDialog : public QDialog {
  Q_OBJECT

 public:
  // Form_Load: centred over `owner`, captions, `nId` created.
  ObjectDialog(ObjectFamily family, QWidget* owner);
  ~ObjectDialog() override;

  const FamilyRow& Row() const { return row_; }
  StateMachine* nId = nullptr;

  // The form's current help context number.
  std::int32_t HelpContextId() const { return help_; }
  void SetHelpContextId(std::int32_t help) { help_ = help; }

  // What the buttons do; the widgets only call them.
  virtual void Ok();
  void Apply();
  void Cancel();
  void CloseBox();
  void Help();
  // Escape answers as Cancel.
  void reject() override { Cancel(); }
  // F1: the help of the focused field, on the page of the object shown.
  void keyPressEvent(QKeyEvent* event) override;
  // The Ok or the Apply button lost the focus.
  void ButtonLeft();
  // F1 on `control` opens help page `context`.
  void SetControlHelp(QWidget* control, std::int32_t context);
  // The number F1 opens on `control`; 0 for none.
  static std::int32_t ControlHelp(const QWidget* control);
  // The colour field's button, or Alt+Down in it.
  void ChooseColour();
  // Asked by the help to stand beside a dialog too wide for it: the dialog
  // made at most `width` wide, frame included (NarrowTo).
  Q_INVOKABLE bool MakeRoom(int width);
  // Asked by the help as it closes: the room it took given back (WidenAgain).
  Q_INVOKABLE void GiveRoomBack();

  // Write-back, refresh, and on `close` the unload. False when the write-back
  // failed (the dialog stays open).
  bool ApplyObject(bool close);

  hv::widgets::TextField* txtDescription = nullptr;
  hv::widgets::TextField* txtColor = nullptr;
  QPushButton* cmdOk = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdApply = nullptr;
  QPushButton* cmdHelp = nullptr;

 protected:
  // The dialog's own fields go above the button row.
  QVBoxLayout* Body() const { return body_; }
  // nId_Changed: finds and reads the object; false, after the message, when
  // there is none.
  virtual bool ReadCurrent() = 0;
  // WriteObject on the project's object; false after showing the error.
  virtual bool WriteCurrent(bool validate) = 0;
  // The project object's description, for the tree label.
  virtual hv::Result<QString> CurrentDescription() = 0;
  // Values read from the object that lie outside what their fields take when
  // typed, beyond the number fields' own (each "caption value"): they stand
  // as stored until the user retypes them.
  virtual QStringList StoredOutsideRange() const { return {}; }
  // A number field whose stored value stands for "none" rather than a value
  // the field refuses (a grid's Qo of 0 while no road table is chosen).
  virtual bool StoredMeansNone(const hv::widgets::NumberField&) const { return false; }
  // Says which values read stand as stored outside today's ranges, under the
  // fields; nothing when there are none.
  void ShowStoredNote();
  // Whether the object holds what a file gave: not an object just added, nor
  // one of a project not yet read from or written to a file.
  bool AsStored() const;
  // Whether the object is the one the user has just added (JustAddedObject).
  bool JustAdded() const { return justAdded_; }
  // The field a refusal of the engine is about, where one is; none by default.
  virtual QWidget* RefusedField(const hv::Status&) { return nullptr; }
  // Whether every field a refusal of `Validate` is about still holds what
  // was read (WriteBack's `storedRefusal`); none is by default.
  virtual bool RefusalOfStored(const hv::Status&) const { return false; }
  // Shows a refused read or write over this dialog (ShowFailure).
  void Refuse(const mdlGlobal::StatusError& failure) { ShowFailure(failure, *this, RefusedField(failure.status())); }

  // The common part of ReadObject and WriteObject: the description and colour.
  template <class T>
  void ReadCommon(const T& object) {
    txtDescriptionSet(FromText(object.Description()));
    txtColorSet(static_cast<std::uint32_t>(object.Color()));
  }
  template <class T>
  void WriteCommon(T& copy) {
    mdlGlobal::ThrowIfFailed(copy.Description(TextAsEdited(copy.Description(), DescriptionText())));
    mdlGlobal::ThrowIfFailed(copy.Color(static_cast<std::int32_t>(ColourValue())));
  }

  // Takes the description and colour fields out of the frame's own row, so
  // that the dialog places them in its own layout.
  void TakeCommonFields();

  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A dialog whose height follows its object's type centres itself again over
  // its owner, so that its buttons stay on the screen.
  void resizeEvent(QResizeEvent* event) override;
  // Tab follows the fields as they stand once the window shows, and as they
  // stand at each press: a section or a part of the catalogue may have come.
  void showEvent(QShowEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void txtDescriptionSet(const QString& text);
  void txtColorSet(std::uint32_t colour);
  QString DescriptionText() const;
  std::uint32_t ColourValue() const;
  void Unload(int result, bool runEvents);
  void OrderTabs();

  const FamilyRow& row_;
  std::int32_t help_;
  // The node the dialog was opened from: a pick's click in the design view
  // moves the tree's selection, and Ok relabels this node, not the selected one.
  QString node_;
  QVBoxLayout* body_ = nullptr;
  QLayout* common_ = nullptr;
  QLabel* lblStoredNote_ = nullptr;
  bool justAdded_ = false;
};

// The write-back of one engine class: a working copy made by `Create`, the
// project's object copied into it, the fields written by `writeFields`,
// `Validate` when asked, the copy written back. Any failure goes to `refuse`
// and leaves the project's object untouched.
template <class T>
hv::Status CopyObject(T& from, T& to) {
  if constexpr (requires { from.CopyTo(&to); }) {
    return from.CopyTo(&to);
  } else {
    return from.CopyTo(to);
  }
}

// `storedRefusal`, given a refusal of `Validate`, tells whether the fields
// it is about still hold what was read: a refusal the object as stored
// already has is then the file's, not the user's, and the other fields are
// written with the stored values kept.
struct NoStoredRefusal {
  bool operator()(const hv::Status&) const { return false; }
};

// `asStored`: the object holds what a file gave (not the defaults of an
// object just added), so that Ok with nothing changed writes nothing and a
// refusal of what was stored is not the user's.
template <class T, class WriteFields, class Refuse, class StoredRefusal = NoStoredRefusal>
bool WriteBack(T& object, bool validate, bool clearStatus, WriteFields&& writeFields, Refuse&& refuse,
               StoredRefusal&& storedRefusal = {}, bool asStored = false) {
  try {
    std::shared_ptr<T> copy = T::Create();
    mdlGlobal::ThrowIfFailed(CopyObject(object, *copy));
    writeFields(*copy);
    // Ok with nothing changed leaves the object as stored: one an earlier
    // version kept (a grid of no point) is not refused for what the user
    // did not touch.
    bool unchanged = false;
    if constexpr (requires(hv::MemoryStream& out) { copy->Save(out, false); }) {
      if (asStored) {
        // Against a copy of its own: a copy may differ from the object in
        // what the copying itself leaves out.
        std::shared_ptr<T> untouched = T::Create();
        hv::MemoryStream held, written;
        unchanged = CopyObject(object, *untouched).ok() && untouched->Save(held, false).ok() &&
                    copy->Save(written, false).ok() && held.Bytes() == written.Bytes();
      }
    }
    if (!unchanged) {
      if (validate) {
        const hv::Status judged = copy->Validate();
        if (!judged.ok() && !(asStored && storedRefusal(judged) && object.Validate().code() == judged.code()))
          mdlGlobal::ThrowIfFailed(judged);
      }
      mdlGlobal::ThrowIfFailed(CopyObject(*copy, object));
    }
  } catch (const mdlGlobal::StatusError& failure) {
    refuse(failure);
    return false;
  }
  if (clearStatus) mdlGlobal::ShowMessage(QString(), mdlGlobal::kClear);
  return true;
}

// The frame over one engine class: finds the object from the project and the
// identifiers every time it needs it, and leaves the dialog its own fields.
template <class T>
class ObjectDialogOf : public ObjectDialog {
 public:
  using ObjectDialog::ObjectDialog;

 protected:
  // ReadObject and WriteObject of the dialog's own fields; the description
  // and the colour are the frame's.
  virtual void ReadFields(const T& object) = 0;
  // Throws a StatusError on a failed engine write or conversion.
  virtual void WriteFields(T& copy) = 0;

  hv::Result<std::shared_ptr<T>> Current() {
    ObjectDialogHost* host = DialogHost();
    std::shared_ptr<hv::Project> project = host ? host->Session().Project() : nullptr;
    if (!project) return hv::Status(hv::Code::E_FAIL);
    return FindObject(*project, nId->First(), nId->Second(), static_cast<T*>(nullptr));
  }

  bool ReadCurrent() override {
    auto object = Current();
    if (!object) {
      Refuse(mdlGlobal::StatusError(object.status()));
      return false;
    }
    ReadCommon(**object);
    ReadFields(**object);
    return true;
  }

  bool WriteCurrent(bool validate) override {
    auto object = Current();
    if (!object) {
      Refuse(mdlGlobal::StatusError(object.status()));
      return false;
    }
    return WriteBack(
        **object, validate, Row().writeBackClearsStatus,
        [this](T& copy) {
          WriteCommon(copy);
          WriteFields(copy);
        },
        [this](const mdlGlobal::StatusError& failure) { Refuse(failure); },
        [this](const hv::Status& refusal) { return RefusalOfStored(refusal); }, AsStored());
  }

  hv::Result<QString> CurrentDescription() override {
    auto object = Current();
    if (!object) return object.status();
    return FromText((*object)->Description());
  }
};

}  // namespace varizove
