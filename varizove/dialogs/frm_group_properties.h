// The luminaire-group dialog's window: its sections over the group dialog
// model, the embedded luminaire browser with its Show button and view menu,
// the frame's write-back, and the picks through the frame's pick step.
#pragma once

#include <array>
#include <cstdint>

#include "engine/project/group_luminaires.h"
#include "varizove/dialogs/group_dialog_model.h"
#include "varizove/dialogs/matrix_selection.h"
#include "varizove/dialogs/object_dialog.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;

namespace hv::selection {
class hvMatrixBrowser;
}

namespace varizove {

class FrmGroupProperties : public ObjectDialogOf<hv::GroupLuminaires> {
  Q_OBJECT

 public:
  // `browser` is what the embedded browser takes from the main window.
  explicit FrmGroupProperties(mdlGlobal::MatrixSelectionContext browser, QWidget* owner = nullptr);
  ~FrmGroupProperties() override;

  GroupDialogModel& Model() { return model_; }

  // The buttons beside the fields: each steps aside for its pick.
  void PickStart();
  void PickOffset();
  void PickAngle();
  void PickFAngle();
  void PickTarget();
  // cmdShow: the view menu of the browser's current luminaire.
  void ShowViewMenu();

  // Shows the model's sections, captions, lists and help numbers.
  void Sync();

  // The help context and what's-this numbers a control carries.
  static FieldHelp HelpOf(const QWidget& control);

  QComboBox* cboType = nullptr;
  QComboBox* cboTargetPlan = nullptr;
  QCheckBox* chkEnabled = nullptr;
  QWidget* secGeometry = nullptr;
  QWidget* secSize = nullptr;
  std::array<QWidget*, 2> rows{};  // the two size rows
  QWidget* secOffset = nullptr;
  QWidget* secOrientation = nullptr;
  QWidget* secLuminaire = nullptr;
  std::array<QLabel*, 3> lblRowY{};  // count, spacing, size of the second row
  std::array<QLabel*, 2> lblUnitY{};  // its spacing and size units
  std::array<std::array<QWidget*, 3>, 2> rowFields{};
  QPushButton* cmdPickStart = nullptr;
  QPushButton* cmdPickOffset = nullptr;
  QPushButton* cmdPickAngle = nullptr;
  QPushButton* cmdPickFAngle = nullptr;
  QPushButton* cmdPickTarget = nullptr;
  QPushButton* cmdShow = nullptr;
  hv::selection::hvMatrixBrowser* hvMatrix = nullptr;
  QMenu* tlbView = nullptr;

 protected:
  // nId_Changed: the group read, then the browser initialised.
  bool ReadCurrent() override;
  void ReadFields(const hv::GroupLuminaires& group) override { model_.ReadObject(group); }
  void WriteFields(hv::GroupLuminaires& copy) override { model_.WriteFields(copy); }
  // A count of 0 or a spacing of 0 between several luminaires: that field;
  // no luminaire chosen: the browser.
  QWidget* RefusedField(const hv::Status& status) override;
  // A group stored without luminaires or with a symbol of no size, the
  // fields concerned left as read.
  bool RefusalOfStored(const hv::Status& status) const override {
    return (status.code() == hv::Code::NoPointsDefined && model_.PointsAsRead()) ||
           (status.code() == hv::Code::ScaleInvalid && model_.ScaleAsRead());
  }
  // Enter in the luminaire's file row takes the file or the flux typed there
  // and leaves the dialog open, so that the flux and MF it proposes are seen
  // before Ok.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The browser's current luminaire or catalogue document changed.
  void CurrentChanged();
  void CatalogChanged();

  mdlGlobal::MatrixSelectionContext browser_;
  GroupDialogModel model_;
  // The geometry and luminaire sections: side by side, or stacked on a narrow screen.
  QBoxLayout* columns_ = nullptr;
  bool syncing_ = false;
};

// "ID_PropertiesGroup", "ID_AddGroup2" and the group node's double click: the
// dialog on group `group` of configuration `configuration`, its browser
// working with `browser`, shown modally over `owner`.
int ShowGroupProperties(std::int32_t configuration, std::int32_t group, const mdlGlobal::MatrixSelectionContext& browser,
                        QWidget* owner = nullptr);

}  // namespace varizove
