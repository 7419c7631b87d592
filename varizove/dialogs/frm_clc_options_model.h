// The calculation-options dialog without its widgets: the eight boxes with
// their enabled and shown states, the rules that tie them together, the ILE
// test grid's fields, the CEN mode and the state of OK. A caller sets the boxes
// through SetBox, so the rules run in the order the caller sets them.
#pragma once

#include <array>

namespace mdlGlobal {

// The boxes in their order on the form.
enum CalculationBox : int {
  kBoxLuminance = 0,
  kBoxHorizontal = 1,  // Illuminance (Z positive)
  kBoxVertical = 2,    // Illuminance (Y positive)
  kBoxHemispherical = 3,
  kBoxSemiCylindrical = 4,
  kBoxTI = 5,
  kBoxSR = 6,
  kBoxILE = 7,
};
inline constexpr int kCalculationBoxes = 8;

struct OptionBox {
  bool ticked = false;
  bool enabled = true;
  bool shown = true;
};

class CalculationOptions {
 public:
  CalculationOptions();

  const OptionBox& Box(int index) const { return boxes_[static_cast<std::size_t>(index)]; }
  // A change of a box's tick runs the box rules; setting the tick it has
  // already changes nothing. An index outside 0 to 7 is ignored.
  void SetBox(int index, bool ticked);
  void SetBoxEnabled(int index, bool enabled);
  void SetBoxShown(int index, bool shown);

  // The ILE test grid: its height (m) and maintenance factor, the fields'
  // shown state (with their labels) and their enabled state, which follows
  // the ILE box.
  double Height = 0.0;
  double MF = 0.0;
  bool IleFieldsShown = false;
  bool IleFieldsEnabled() const { return ileFieldsEnabled_; }

  // The CEN mode: 0 Model A, 1 Model B (the options themselves stay hidden).
  int Mode = 1;

  // OK: any box ticked, hidden and disabled ones included.
  bool OkEnabled() const;

 private:
  void Rules(int index);
  std::array<OptionBox, kCalculationBoxes> boxes_;
  bool ileFieldsEnabled_ = false;
};

}  // namespace mdlGlobal
