// The project properties dialog: the project's title, description and
// designer, and in full mode (a free project opened from the design tree)
// the calculation methods and the default extents. Written through the
// engine's partial copy; nothing of a refused edit reaches the project. The
// window binds its widgets to ProjectDialogModel.
#pragma once

#include <array>

#include "varizove/dialogs/project_dialog_model.h"
#include "varizove/dialogs/property_dialogs.h"

class QComboBox;
class QLabel;

namespace hv::widgets {
class TextField;
}

namespace varizove {

class frmProjectProperties : public PropertyDialog {
  Q_OBJECT

 public:
  // ActiveAll is the opener's, set before the load reads the project.
  explicit frmProjectProperties(bool ActiveAll, QWidget* owner = nullptr);

  bool ActiveAll() const { return model_.ActiveAll(); }
  // The methods and the extents are edited: a free project and ActiveAll.
  bool FullMode() const { return model_.FullMode(); }
  ProjectDialogModel& Model() { return model_; }

  // The description's Validate: refused, with a beep and the focus kept,
  // when the user edited it to 256 characters or more.
  bool LeaveDescription();
  void CurrentUser();
  // Pick button 0 (X Min, Y Min) or 1 (X Max, Y Max).
  void PickLimit(int button);

  hv::widgets::TextField* txtShortDescription = nullptr;
  hv::widgets::TextField* txtDescription = nullptr;
  hv::widgets::TextField* txtOwner = nullptr;
  hv::widgets::TextField* txtAttachment = nullptr;
  QLabel* lblAttachment = nullptr;
  QPushButton* cmdOwner = nullptr;
  QComboBox* cboInterpolation = nullptr;
  QComboBox* cboAverage = nullptr;
  QLabel* lblAverage = nullptr;
  std::array<hv::widgets::DecimalField*, 6> txtLimitUser{};
  std::array<hv::widgets::DecimalField*, 6> txtLimitDerived{};
  std::array<QPushButton*, 2> cmdPick{};
  // The two extents sections, shown in full mode only.
  QWidget* extents = nullptr;

 protected:
  bool ApplyChanges(bool closing) override;
  QWidget* RefusedField(const hv::Status& status) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Bind();
  // What the last read shows: the attachment, the lists and the extents.
  void ShowRead();
  bool WriteProject(hv::Project& target);

  ProjectDialogModel model_;
};

}  // namespace varizove
