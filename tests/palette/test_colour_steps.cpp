// Tintpick's colour routines: hexadecimal padding, the per-channel steps with
// their rounding, and the two generation commands over 17 boxes. Expected
// colours are written as red + 256 x green + 65536 x blue of channels worked
// out by hand.
#include <gtest/gtest.h>

#include <string>

#include "palette/colour_steps.h"

using namespace hv::palette;

namespace {

// Each argument must lie in 0 to 255: nothing is masked, so a larger or negative value would carry
// into the next channel. Red sits in the low byte, so Rgb(1, 2, 3) is 1 + 512 + 196608 = 0x030201.
constexpr Colour Rgb(int red, int green, int blue) {
  return static_cast<Colour>(red + 256 * green + 65536 * blue);
}

Palette Filled(Colour colour) {
  Palette p;
  p.fill(colour);
  return p;
}

TEST(ColourSteps, PadHexPadsToSixOrTwoDigitsInPlace) {
  struct Case {
    std::string text;
    bool shortForm;
    std::string expected;
  } cases[] = {
      {"A", false, "00000A"}, {"ABC", true, "ABC"},         {"", true, "00"},
      {"F", true, "0F"},      {"FFFFFF", false, "FFFFFF"}, {"1234567", false, "1234567"},
  };
  // Each case is copied because PadHex rewrites the text it is given; the second check reads that
  // copy to see the padding done in place as well as returned.
  for (Case c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PadHex(c.text, c.shortForm), c.expected);
    EXPECT_EQ(c.text, c.expected);
  }
}

TEST(ColourSteps, ChannelsFollowTheHexTextBlueGreenRed) {
  const Colour c = Rgb(0x56, 0x34, 0x12);  // hex text 123456
  EXPECT_EQ(ChannelValue(c, 0), 0x12);
  EXPECT_EQ(ChannelValue(c, 1), 0x34);
  EXPECT_EQ(ChannelValue(c, 2), 0x56);
  // For a valid channel these colours would give steps of 13 and 16, so a 0 can only mean that the
  // channel number was turned away.
  for (std::int16_t channel : {-1, 3, 200}) {
    SCOPED_TRACE(channel);
    EXPECT_EQ(ChannelValue(c, channel), 0);
    EXPECT_EQ(StepTowardLight(Rgb(0, 0, 0), channel), 0);
    EXPECT_EQ(StepBetweenColors(Rgb(0, 0, 0), Rgb(255, 255, 255), channel), 0);
  }
}

// The step is (220 - value) / 17, rounded, and 0 from 220 upward. For 255 the plain formula would
// give -35 / 17, about -2, so the expected 0 shows that a light channel is left alone and not
// darkened.
TEST(ColourSteps, StepTowardLightIsASeventeenthOfTheWayTo220) {
  struct Case {
    int value;
    std::int16_t step;
  } cases[] = {
      {0, 13},    // 220 / 17 = 12.94
      {128, 5},   // 92 / 17 = 5.41
      {211, 1},   // 9 / 17 = 0.53
      {219, 0},   // 1 / 17
      {220, 0}, {255, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(StepTowardLight(Rgb(0, 0, c.value), 0), c.step);
    EXPECT_EQ(StepTowardLight(Rgb(0, c.value, 0), 1), c.step);
    EXPECT_EQ(StepTowardLight(Rgb(c.value, 0, 0), 2), c.step);
  }
}

// The differences are picked to land on halves: 8 / 16 = 0.5 gives 0, 24 / 16 = 1.5 gives 2, 40 /
// 16 = 2.5 gives 2 and 56 / 16 = 3.5 gives 4. Rounding halves upward would give 1 and 3 for the
// first and third.
TEST(ColourSteps, StepBetweenColorsRoundsSixteenthsHalfToEven) {
  struct Case {
    int first, second;
    std::int16_t step;
  } cases[] = {
      {100, 108, 0}, {100, 124, 2}, {100, 140, 2}, {100, 156, 4}, {124, 100, -2},
      {0, 255, 16},  {255, 0, -16}, {246, 255, 1}, {9, 0, -1},     {50, 50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " to " << c.second);
    EXPECT_EQ(StepBetweenColors(Rgb(0, 0, c.first), Rgb(0, 0, c.second), 0), c.step);
    EXPECT_EQ(StepBetweenColors(Rgb(0, c.first, 0), Rgb(0, c.second, 0), 1), c.step);
    EXPECT_EQ(StepBetweenColors(Rgb(c.first, 0, 0), Rgb(c.second, 0, 0), 2), c.step);
  }
}

TEST(ColourSteps, AddColorStepsMovesEachChannelAndHoldsItInRange) {
  // The steps are listed blue, green, red, the reverse of Rgb's arguments: the 1 goes to the top
  // byte, 0x10 to 0x11, and the 3 to the low byte, 0x30 to 0x33.
  EXPECT_EQ(AddColorSteps(0x102030, {1, 2, 3}), 0x112233u);
  EXPECT_EQ(AddColorSteps(0x102030, {-1, -2, -3}), 0x0F1E2Du);
  // Red 250 + 8 = 258 is held at 255, and below, red 2 - 3 = -1 is held at 0; without the limits
  // either would spill into a neighbouring channel.
  EXPECT_EQ(AddColorSteps(Rgb(250, 3, 128), {-5, 10, 8}), Rgb(255, 13, 123));
  EXPECT_EQ(AddColorSteps(Rgb(2, 250, 128), {0, -5, -3}), Rgb(0, 245, 128));
}

TEST(ColourSteps, GenerateAFromBlackRampsEveryChannelBy13) {
  Palette boxes = Filled(Rgb(0, 0, 0));
  boxes[16] = Rgb(1, 2, 3);  // overwritten all the same
  const ColorSteps steps = GenerateA(boxes);
  EXPECT_EQ(steps.StepBlue, 13);
  EXPECT_EQ(steps.StepGreen, 13);
  EXPECT_EQ(steps.StepRed, 13);
  for (int i = 0; i < 17; ++i) EXPECT_EQ(boxes[i], Rgb(13 * i, 13 * i, 13 * i)) << "box " << i;
  EXPECT_EQ(boxes[16], 0xD0D0D0u);
}

TEST(ColourSteps, GenerateAKeepsBox0AndChannelsAtTheLimit) {
  struct Case {
    Colour box0;
    Colour box1;
    Colour box16;
  } cases[] = {
      {Rgb(255, 0, 0), Rgb(255, 13, 13), Rgb(255, 208, 208)},
      {Rgb(0, 211, 0), Rgb(13, 212, 13), Rgb(208, 227, 208)},
      {Rgb(219, 220, 250), Rgb(219, 220, 250), Rgb(219, 220, 250)},
      {Rgb(0, 0, 128), Rgb(13, 13, 133), Rgb(208, 208, 208)},  // a dark blue: step 5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.box0);
    // White filler makes a box that Generate A failed to write stand out from the ramp.
    Palette boxes = Filled(0xFFFFFF);
    boxes[0] = c.box0;
    (void)GenerateA(boxes);
    EXPECT_EQ(boxes[0], c.box0);
    EXPECT_EQ(boxes[1], c.box1);
    EXPECT_EQ(boxes[16], c.box16);
  }
}

TEST(ColourSteps, GenerateBRampsFromBox0TowardBox16) {
  Palette boxes = Filled(0x123456);
  boxes[0] = Rgb(0, 0, 0);
  boxes[16] = Rgb(255, 255, 255);
  const ColorSteps steps = GenerateB(boxes);
  EXPECT_EQ(steps.StepRed, 16);
  // Box 16 is left out because it keeps its own colour: the rounded step of 16 would take it to
  // 256, while box 15 ends at 240.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(boxes[i], Rgb(16 * i, 16 * i, 16 * i)) << "box " << i;
  EXPECT_EQ(boxes[16], Rgb(255, 255, 255));

  Palette equal = Filled(0xFFFFFF);
  equal[0] = equal[16] = Rgb(51, 102, 153);
  (void)GenerateB(equal);
  EXPECT_EQ(equal, Filled(Rgb(51, 102, 153)));
}

TEST(ColourSteps, GenerateBHoldsChannelsTheStepCarriesOutOfRange) {
  // Red 246 to 255 (step 1) reaches 255 in box 9 and stays; blue 9 to 0
  // (step -1) reaches 0 in box 9 and stays; green 100 to 40 has step -4.
  Palette boxes = Filled(0xFFFFFF);
  boxes[0] = Rgb(246, 100, 9);
  boxes[16] = Rgb(255, 40, 0);
  (void)GenerateB(boxes);
  // Green's step is -60 / 16 = -3.75, rounded to -4, so box 15 already reaches 100 - 60 = 40, the
  // same green as box 16.
  for (int i = 0; i < 16; ++i) {
    const int red = i < 9 ? 246 + i : 255;
    const int blue = i < 9 ? 9 - i : 0;
    EXPECT_EQ(boxes[i], Rgb(red, 100 - 4 * i, blue)) << "box " << i;
  }
  EXPECT_EQ(boxes[16], Rgb(255, 40, 0));
}

}  // namespace
