// The text of a result block's value labels: hv::display::FormatNumber's
// text for the block's pattern and the user's separators, written straight
// after the characters of the labels before it. The precision patterns the
// blocks use ("0", "0.00"...) are written from the value's shortest digits
// without a string of their own; any other pattern goes through FormatNumber.
#pragma once

#include <string>

#include "platform/widgets/number_display.h"

namespace varizove {

class ValueText {
 public:
  ValueText(std::string pattern, hv::display::NumberSeparators separators);
  // Appends the text of `value` to `out`.
  void Append(double value, std::string& out) const;
  std::string operator()(double value) const {
    std::string text;
    Append(value, text);
    return text;
  }

 private:
  std::string pattern_;
  hv::display::NumberSeparators separators_;
  int decimals_ = -1;  // of a pattern of zeros: "0" or "0." and zeros; -1 for any other
};

}  // namespace varizove
