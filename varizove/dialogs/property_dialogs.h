// What the configuration, observer and project property dialogs share: the
// host they reach the main window through (the project, the mode, the
// property grid, the tree and the CAD link), the button row with Ok, Apply,
// Cancel and Help, and the number fields.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

#include "base/status.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/field_ranges.h"
#include "varizove/services/project_session.h"

namespace hv {
class Configuration;
class FullObserver;
class Grids;
class Project;
}  // namespace hv

namespace hv::widgets {
class DecimalField;
}

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace varizove {

class PropertyDialogsHost {
 public:
  virtual ~PropertyDialogsHost() = default;
  // The open project and the mode it is shown in, read afresh at every use.
  virtual const mdlGlobal::ProjectSession& Session() const = 0;
  // The property sheets' fills into frmProperties.lstProperties.
  virtual void FillConfigurationProperties(hv::Configuration& configuration, std::int32_t mode) = 0;
  virtual void FillObserverProperties(hv::FullObserver& observer, hv::Grids& grids, std::int32_t mode) = 0;
  virtual void FillProjectProperties(hv::Project& project, std::int32_t mode) = 0;
  // vedEdiradur.FillDesignHierarchy; the project node is selected afterwards.
  virtual void FillDesignHierarchy(const std::shared_ptr<hv::Project>& project, bool SelectBatch,
                                   bool SelectSTD) = 0;
  // The key of the tree's selected node, which a dialog is opened from.
  virtual QString SelectedNodeKey() = 0;
  // The label of the node of `key`; nothing when the tree no longer has it.
  virtual void RenameNode(const QString& key, const QString& text) = 0;
  // CADLink.AddObserver, CADLink.Refresh and CADLink.Limits.
  virtual void AddObserver(const std::shared_ptr<hv::FullObserver>& observer, bool selected) = 0;
  virtual void Refresh() = 0;
  virtual void Limits(float xo, float yo, float xe, float ye) = 0;
};

// Registers the host (not owned; nullptr unregisters). Returns the one before.
PropertyDialogsHost* SetPropertyDialogsHost(PropertyDialogsHost* host);
PropertyDialogsHost* PropertyHost();

// The dialogs as their openers call them: loaded, handed the identifier (or
// ActiveAll), shown modally over `owner` through the modal run.
int ShowConfigurationProperties(std::int32_t first, QWidget* owner);
int ShowObserverProperties(std::int32_t first, QWidget* owner);
int ShowProjectProperties(bool ActiveAll, QWidget* owner);

// The number a field holds; an empty field fails as a value conversion.
float FieldNumber(const hv::widgets::DecimalField& field);
// A number field of the range and decimals of `quantity` (the one table).
hv::widgets::DecimalField* MakeNumberField(QWidget* parent, mdlGlobal::Quantity quantity);
// A label's caption: the text of `id` followed by " :".
QString LabelText(std::int32_t id, const char* english);
// A section's heading: the text of `id`, bold.
QLabel* SectionHeading(QWidget* parent, std::int32_t id, const char* english);

// The frame of the three dialogs: caption, placement over the owner, the
// dialog's own fields above one row of Ok, Apply, Cancel and Help.
class PropertyDialog : public QDialog {
  Q_OBJECT

 public:
  PropertyDialog(const char* form, std::int32_t caption, const char* captionText, std::int32_t help,
                 QWidget* owner);

  // Neither writes while a number field holds a text it does not accept.
  void Ok() { (void)(CheckFields() && ApplyChanges(true)); }
  void Apply() { (void)(CheckFields() && ApplyChanges(false)); }
  // Clears the status bar and unloads; what Apply wrote stays.
  void Cancel();
  void Help();
  std::int32_t HelpContextId() const { return help_; }

  QPushButton* cmdOk = nullptr;
  QPushButton* cmdApply = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdHelp = nullptr;

 protected:
  // Write-back and refresh; false, the dialog open, when the write failed.
  virtual bool ApplyChanges(bool closing) = 0;
  bool CheckFields();
  QVBoxLayout* Body() const { return body_; }
  // The node the dialog was opened from: a pick's click in the design view
  // moves the tree's selection, and the write-back relabels this node.
  const QString& OpenedFrom() const { return node_; }
  // Whether the dialog's object holds what a file gave (not one just added):
  // Ok with nothing changed then writes nothing.
  bool AsStored() const;
  // Unloads and lets the pending window messages run.
  void Unload(int result);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // The field a refusal of the engine is about, where one is; none by default.
  virtual QWidget* RefusedField(const hv::Status&) { return nullptr; }
  // Shows a refused read or write over this dialog, the field (when known)
  // with the focus.
  void Refuse(const mdlGlobal::StatusError& failure);
  // Values read that lie outside what their fields take when typed, beyond
  // the number fields' own (each "caption “value”"): they stand as stored
  // until the user retypes them, and the dialog says so beside its buttons.
  virtual QStringList StoredOutsideRange() const { return {}; }

 private:
  QLabel* lblStoredNote_ = nullptr;
  std::int32_t help_;
  QVBoxLayout* body_ = nullptr;
  QString node_;
  bool justAdded_ = false;
};

}  // namespace varizove
