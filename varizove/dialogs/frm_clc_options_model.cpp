/*
 * Ties the boxes together by letting SetBox and Rules call each other: a real change of a tick
 * runs the rules, and a rule changes other boxes through SetBox again.
 */
#include "varizove/dialogs/frm_clc_options_model.h"

#include <algorithm>

namespace mdlGlobal {

CalculationOptions::CalculationOptions() {
  boxes_[kBoxVertical].enabled = false;
  boxes_[kBoxHemispherical].enabled = false;
  boxes_[kBoxILE].shown = false;
}

void CalculationOptions::SetBox(int index, bool ticked) {
  if (index < 0 || index >= kCalculationBoxes) return;
  OptionBox& box = boxes_[static_cast<std::size_t>(index)];
  // Ends the chain of rules. Ticking TI ticks Luminance, whose own rule acts only on an untick, so
  // the chain stops there.
  if (box.ticked == ticked) return;
  box.ticked = ticked;
  Rules(index);
}

void CalculationOptions::SetBoxEnabled(int index, bool enabled) {
  if (index >= 0 && index < kCalculationBoxes) boxes_[static_cast<std::size_t>(index)].enabled = enabled;
}

void CalculationOptions::SetBoxShown(int index, bool shown) {
  if (index >= 0 && index < kCalculationBoxes) boxes_[static_cast<std::size_t>(index)].shown = shown;
}

// A box changed by a rule runs the rules of its own change in turn.
void CalculationOptions::Rules(int index) {
  const bool ticked = boxes_[static_cast<std::size_t>(index)].ticked;
  if (index == kBoxLuminance && !ticked) SetBox(kBoxTI, false);
  if (index == kBoxHorizontal && !ticked) SetBox(kBoxSR, false);
  if (index == kBoxTI && ticked) SetBox(kBoxLuminance, true);
  // Both directions reset the fields: ticking and unticking each leave height 0 and factor 1.
  if (index == kBoxILE) {
    ileFieldsEnabled_ = ticked;
    Height = 0.0;
    MF = 1.0;
  }
}

bool CalculationOptions::OkEnabled() const {
  return std::any_of(boxes_.begin(), boxes_.end(), [](const OptionBox& box) { return box.ticked; });
}

}  // namespace mdlGlobal
