// Tintpick's colour routines over the 17 colours of a palette. A colour's
// channels are numbered in the order of its six-digit hexadecimal text
// BBGGRR: channel 0 blue, 1 green, 2 red. Plain C++.
#pragma once

#include <cstdint>
#include <string>

#include "palette/palette_file.h"

namespace hv::palette {

// The channel value towards which Generate A ramps (a light grey, not white).
inline constexpr std::int16_t LightLimit = 220;

// The per-channel steps the last generation computed; the window keeps them.
struct ColorSteps {
  std::int16_t StepBlue = 0;
  std::int16_t StepGreen = 0;
  std::int16_t StepRed = 0;
};

// Puts "0" in front of `text` until it is 6 characters long (2 with
// `shortForm`); a text that is long enough stays as it is. The argument is
// changed too, and the result is the text it holds afterwards.
std::string PadHex(std::string& text, bool shortForm);

// The value 0 to 255 of `channel` (0 blue, 1 green, 2 red) in the colour's
// low three bytes; 0 for any other channel.
int ChannelValue(Colour colour, std::int16_t channel);

// Generate A's step for one channel: (LightLimit - value) / 17 rounded to the
// nearest integer (a half to even) while the value is below LightLimit, else
// 0. The divisor is 17 for 16 boxes, so from black box 16 stops at 208.
// A channel other than 0, 1 or 2 gives 0.
std::int16_t StepTowardLight(Colour colour, std::int16_t channel);

// Generate B's step for one channel: (second's value - first's value) / 16
// rounded to the nearest integer, a half to even (8 gives 0, 24 gives 2).
// A channel other than 0, 1 or 2 gives 0.
std::int16_t StepBetweenColors(Colour first, Colour second, std::int16_t channel);

// The colour with each channel moved by its step. A channel the step carries
// outside 0 to 255 is held at the nearer end, so the result is always a
// colour (only Generate B can get there).
Colour AddColorSteps(Colour colour, const ColorSteps& steps);

// Generate A: the steps from box 0 towards LightLimit; boxes 1 to 16 in turn
// each take the colour before them moved by the steps. Box 0 is kept.
ColorSteps GenerateA(Palette& boxes);

// Generate B: the steps from box 0 to box 16; boxes 1 to 15 in turn each take
// the colour before them moved by the steps. Boxes 0 and 16 are kept, and box
// 15 need not lie one step before box 16.
ColorSteps GenerateB(Palette& boxes);

}  // namespace hv::palette
