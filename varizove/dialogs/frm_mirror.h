// The mirror dialog: the position of an axis parallel to Y (its X), of an
// axis parallel to X (its Y), or both, and with both whether the symmetry is
// multiple. Its callers read the answer and mirror the groups themselves.
#pragma once

#include <optional>

#include "varizove/dialogs/answered_dialog.h"
#include "varizove/dialogs/groups_list_actions.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace hv::widgets {
class DecimalField;
}

namespace varizove {

// What the dialog shows for the positions given.
struct MirrorView {
  bool multiEnabled = false;
  bool multiChecked = false;
  bool sidePictures = true;  // Image1 and Image2
  bool image3 = false;       // both axes
  bool image4 = false;       // multiple
  bool okEnabled = false;

  bool operator==(const MirrorView&) const = default;
};

// After a change of either position: "Multiple" offered (and taken back)
// only with both, Ok only with at least one.
MirrorView UpdateAxes(bool hasX, bool hasY);
// After a click of the enabled "Multiple" box.
MirrorView MultiClicked(MirrorView view, bool checked);

class frmMirror : public AnsweredDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 28000;

  // Placed centred over the main window, the top window of `owner`; both
  // positions empty.
  explicit frmMirror(QWidget* owner = nullptr);

  hv::widgets::DecimalField* txtX = nullptr;
  hv::widgets::DecimalField* txtY = nullptr;
  QCheckBox* chkMulti = nullptr;
  QLabel* lblStart[2] = {nullptr, nullptr};
  QLabel *Image1 = nullptr, *Image2 = nullptr, *Image3 = nullptr, *Image4 = nullptr;
  QPushButton *cmdOk = nullptr, *cmdCancel = nullptr, *cmdHelp = nullptr;

  // The axes confirmed with Ok; none after Cancel.
  std::optional<frmGroupsListRows::MirrorAxes> Axes() const;

 private:
  void ShowView(const MirrorView& view);
};

// The dialog shown modally over `owner` through the modal run: the axes
// confirmed, none after Cancel.
std::optional<frmGroupsListRows::MirrorAxes> AskMirrorAxes(QWidget* owner);

}  // namespace varizove
