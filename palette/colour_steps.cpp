#include "palette/colour_steps.h"

#include <algorithm>

namespace hv::palette {
namespace {

// numerator / denominator (denominator > 0) rounded to the nearest integer, a
// half to the even one; exact, whatever the floating-point rounding mode.
int RoundedQuotient(int numerator, int denominator) {
  int q = numerator / denominator;
  int r = numerator % denominator;
  if (r < 0) {
    --q;
    r += denominator;
  }
  if (2 * r > denominator || (2 * r == denominator && q % 2 != 0)) ++q;
  return q;
}

bool IsChannel(std::int16_t channel) { return channel >= 0 && channel <= 2; }

// The bit position of a channel in a stored colour (red lowest).
int Shift(int channel) { return 8 * (2 - channel); }

}  // namespace

std::string PadHex(std::string& text, bool shortForm) {
  const std::size_t length = shortForm ? 2 : 6;
  if (text.size() < length) text.insert(0, length - text.size(), '0');
  return text;
}

int ChannelValue(Colour colour, std::int16_t channel) {
  return IsChannel(channel) ? static_cast<int>((colour >> Shift(channel)) & 0xFF) : 0;
}

std::int16_t StepTowardLight(Colour colour, std::int16_t channel) {
  if (!IsChannel(channel)) return 0;
  const int value = ChannelValue(colour, channel);
  return static_cast<std::int16_t>(value < LightLimit ? RoundedQuotient(LightLimit - value, 17) : 0);
}

std::int16_t StepBetweenColors(Colour first, Colour second, std::int16_t channel) {
  if (!IsChannel(channel)) return 0;
  return static_cast<std::int16_t>(
      RoundedQuotient(ChannelValue(second, channel) - ChannelValue(first, channel), 16));
}

Colour AddColorSteps(Colour colour, const ColorSteps& steps) {
  const std::int16_t step[3] = {steps.StepBlue, steps.StepGreen, steps.StepRed};
  Colour result = 0;
  for (std::int16_t channel = 0; channel < 3; ++channel) {
    const int value = std::clamp(ChannelValue(colour, channel) + step[channel], 0, 255);
    result |= static_cast<Colour>(value) << Shift(channel);
  }
  return result;
}

ColorSteps GenerateA(Palette& boxes) {
  const ColorSteps steps{StepTowardLight(boxes[0], 0), StepTowardLight(boxes[0], 1),
                         StepTowardLight(boxes[0], 2)};
  for (std::size_t i = 1; i < kPaletteSize; ++i) boxes[i] = AddColorSteps(boxes[i - 1], steps);
  return steps;
}

ColorSteps GenerateB(Palette& boxes) {
  const Colour last = boxes[kPaletteSize - 1];
  const ColorSteps steps{StepBetweenColors(boxes[0], last, 0), StepBetweenColors(boxes[0], last, 1),
                         StepBetweenColors(boxes[0], last, 2)};
  for (std::size_t i = 1; i + 1 < kPaletteSize; ++i) boxes[i] = AddColorSteps(boxes[i - 1], steps);
  return steps;
}

}  // namespace hv::palette
