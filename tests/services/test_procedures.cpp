// The shared procedures without windows: labels, fields, format codes, paths,
// point texts, the number texts and the lane lines.
#include <QLocale>

#include <gtest/gtest.h>
#include "support/qt_print.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "support/temp_folder.h"
#include "varizove/services/field_ranges.h"
#include "varizove/services/form_procedures.h"
#include "varizove/services/procedures.h"

namespace {

using namespace mdlGlobal;

// The type name steps in only for an empty description, and the number is added in both cases,
// with its sign when negative.
TEST(Labels, NodeLabelAndDescriptionOrDefault) {
  EXPECT_EQ(NodeLabel("Grid", "Car park", 7), "Car park (7)");
  EXPECT_EQ(NodeLabel("Grid", "", 12), "Grid (12)");
  EXPECT_EQ(NodeLabel("Grid", "", -3), "Grid (-3)");
  EXPECT_EQ(DescriptionOrDefault("Grid", "Car park"), "Car park");
  EXPECT_EQ(DescriptionOrDefault("Grid", ""), "Grid");
  // A blank is a description.
  EXPECT_EQ(DescriptionOrDefault("Grid", " "), " ");
}

TEST(Numbers, MinimaAndLimit) {
  EXPECT_EQ(MinSingle(1.5f, 2.5f), 1.5f);
  EXPECT_EQ(MinSingle(2.5f, 1.5f), 1.5f);
  // A tie answers the second: -0 and +0 compare equal.
  EXPECT_TRUE(std::signbit(MinSingle(0.0f, -0.0f)));
  EXPECT_EQ(MinSingle3(3, 2, 1), 1.0f);
  EXPECT_EQ(MinSingle3(1, 2, 3), 1.0f);
  EXPECT_EQ(MinSingle3(2, 1, 3), 1.0f);
  // A limit of zero or less means no limit: 10 stays 10 with limits 0 and -1, but becomes 3 with
  // limit 3.
  EXPECT_EQ(LimitCount(10, 3), 3);
  EXPECT_EQ(LimitCount(2, 3), 2);
  EXPECT_EQ(LimitCount(10, 0), 10);
  EXPECT_EQ(LimitCount(10, -1), 10);
}

// Fields count from 1, and a field outside the text gives an empty string. With rest set, the
// answer runs from the start of field n to the end of the text, delimiters included: field 2 of
// "a;b;c;" is "b;c;". An empty delimiter leaves the whole text as field 1.
TEST(Texts, TextField) {
  struct Case {
    const char* text;
    const char* delimiter;
    int n;
    bool rest;
    const char* expected;
  };
  const Case cases[] = {
      {"a;b;c", ";", 1, false, "a"},    {"a;b;c", ";", 3, false, "c"},  {"a;b;c", ";", 4, false, ""},
      {"a;b;c;", ";", 3, false, "c"},   {"a;b;c;", ";", 4, false, ""},  {"a;;c", ";", 2, false, ""},
      {"a;;c", ";", 3, false, "c"},     {"", ";", 1, false, ""},        {"a;b;c", ";", 2, true, "b;c"},
      {"a;b;c;", ";", 2, true, "b;c;"}, {"a;b;c", ";", 4, true, ""},    {"ab::cd::ef", "::", 2, false, "cd"},
      {"ab::cd::ef", "::", 2, true, "cd::ef"}, {"a;b", ";", 0, false, ""}, {"a;b", "", 1, false, "a;b"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextField(c.text, c.delimiter, c.n, c.rest), QString::fromUtf8(c.expected))
        << c.text << " field " << c.n << (c.rest ? " rest" : "");
}

TEST(Texts, ReportSafeName) {
  // A blank becomes §, # becomes ° and both parentheses become £, so the original name cannot be
  // rebuilt from the result.
  EXPECT_EQ(ReportSafeName("Grid #1 (main)"), QString::fromUtf8("Grid§°1§£main£"));
  EXPECT_EQ(ReportSafeName("plain"), "plain");
}

TEST(Formats, CodesAndNames) {
  const char* names[] = {"MAT", "INR", "IES", "CEN", "CIB", "EULUM", "PHL", "CIE"};
  for (int code = 1; code <= 8; ++code) {
    EXPECT_EQ(FormatCode(names[code - 1]), code);
    EXPECT_EQ(FormatName(code), names[code - 1]);
  }
  // Only the exact upper-case names of the table convert. The list below shows LDT in sixth place
  // where the table has EULUM, so a text taken from the list does not convert back for code 6; its
  // position does.
  EXPECT_EQ(FormatCode("LDT"), -1);
  EXPECT_EQ(FormatCode("mat"), -1);
  EXPECT_EQ(FormatCode(""), -1);
  EXPECT_EQ(FormatName(0), "");
  EXPECT_EQ(FormatName(9), "");
  EXPECT_EQ(FormatListNames(), QStringList({"MAT", "INR", "IES", "CEN", "CIB", "LDT", "PHL", "CIE"}));
}

// The cut comes after the last slash, backslash or drive colon, and the folder keeps that sign, so
// folder and name joined give the path again. Only a path of blanks differs: both its parts are
// empty.
TEST(Paths, SplitPath) {
  struct Case {
    const char* path;
    const char* name;
    const char* folder;
  };
  const Case cases[] = {
      {"", "", ""},
      {"   ", "", ""},
      {"/home/ann/road.lpf", "road.lpf", "/home/ann/"},
      {"C:\\Projects\\road.lpf", "road.lpf", "C:\\Projects\\"},
      {"C:road.lpf", "road.lpf", "C:"},
      {"road.lpf", "road.lpf", ""},
      {"/home/ann/", "", "/home/ann/"},
      {"a\\b/c", "c", "a\\b/"},
  };
  for (const Case& c : cases) {
    const PathParts parts = SplitPath(c.path);
    EXPECT_EQ(parts.name, c.name) << c.path;
    EXPECT_EQ(parts.folder, c.folder) << c.path;
  }
}

// The answer is the bare name without its folder, and case is ignored in the match: "*.ies" finds
// A.IES, ahead of b.ies although b.ies was written first. Hidden files and folders are found only
// when their attribute is asked for.
TEST(Paths, SafeDirFindsTheFirstMatchByAttributes) {
  hvtest::TempFolder dir;
  dir.Write("b.ies", "x");
  dir.Write("A.IES", "x");
  dir.Write(".hidden.ies", "x");
  std::filesystem::create_directory(dir.Path() / "sub.ies");
  const QString folder = QString::fromStdString(dir.Path().string()) + "/";
  EXPECT_EQ(SafeDir(folder + "*.ies", kNormal), "A.IES");
  EXPECT_EQ(SafeDir(folder + "b.IES", kArchive | kReadOnly), "b.ies");
  EXPECT_EQ(SafeDir(folder + ".h*", kNormal), "");
  EXPECT_EQ(SafeDir(folder + ".h*", kHidden), ".hidden.ies");
  EXPECT_EQ(SafeDir(folder + "sub*", kNormal), "");
  EXPECT_EQ(SafeDir(folder + "sub*", kDirectory), "sub.ies");
  EXPECT_EQ(SafeDir(folder + "none.ies", kNormal), "");
  EXPECT_EQ(SafeDir(folder + "missing/x.ies", kNormal), "");
  EXPECT_EQ(SafeDir("", kNormal), "");
}

TEST(Paths, WindowsUserNameIsTheLoggedOnUser) {
  const QString name = WindowsUserName();
  EXPECT_FALSE(name.isEmpty());
  // A QString can hold a NUL as an ordinary character, so a terminator copied along with the name
  // would go unnoticed in most output.
  EXPECT_FALSE(name.contains(QChar(0)));
}

TEST(Points, ParsePointText) {
  float x = -1, y = -1;
  EXPECT_TRUE(ParsePointText("(1.5;-2.25)", x, y));
  EXPECT_FLOAT_EQ(x, 1.5f);
  EXPECT_FLOAT_EQ(y, -2.25f);
  EXPECT_TRUE(ParsePointText("  ( 3 ; 4 )  ", x, y));
  EXPECT_FLOAT_EQ(x, 3.0f);
  EXPECT_FLOAT_EQ(y, 4.0f);
  // In "(1;)" the first number is good and the second is missing, yet x must stay 7: both numbers
  // have to be read before either is handed out.
  for (const char* bad : {"", "1;2", "(1;2", "(1,2)", "(a;2)", "(1;)", ")1;2("}) {
    x = 7;
    y = 8;
    EXPECT_FALSE(ParsePointText(bad, x, y)) << bad;
    EXPECT_EQ(x, 7.0f);
    EXPECT_EQ(y, 8.0f);
  }
  // The user's decimal comma.
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  EXPECT_TRUE(ParsePointText("(1,5;2,75)", x, y));
  // The default locale belongs to the whole process, so it is put back before the results are
  // checked; otherwise later tests would read and write decimal commas.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_FLOAT_EQ(x, 1.5f);
  EXPECT_FLOAT_EQ(y, 2.75f);
}

// Seven significant digits are kept, without trailing zeros. The fixed form holds from 0.0001 up
// to 9999999; outside that range the exponent form takes over, with at least two exponent digits:
// 12345678 gives 1.234568E+07 and 0.00001 gives 1E-05.
TEST(NumberTexts, SingleTextFixedAndExponentForms) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0.0f, "0"},
      {1.5f, "1.5"},
      {-2.0f, "-2"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {-0.0000123f, "-1.23E-05"},
      {1234567.0f, "1234567"},
      {9999999.0f, "9999999"},
      {12345678.0f, "1.234568E+07"},
      {10000000.0f, "1E+07"},
      {1.0e20f, "1E+20"},
      {3.1415927f, "3.141593"},
      {1234.5678f, "1234.568"},
  };
  for (const Case& c : cases) EXPECT_EQ(SingleText(c.value), c.text) << c.value;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(SingleText(12345678.0f), "1,234568E+07");
  EXPECT_EQ(SingleText(1.5f), "1,5");
  // The pattern fixes the number of decimals: 1.23456 is rounded to 1,235, and 2.0 below keeps its
  // zeros as 2.000.
  EXPECT_EQ(FixedText(1.23456, "0.000"), "1,235");
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(FixedText(2.0, "0.000"), "2.000");
}

// Every direction a person types, kept by the engine in single radians (the
// typed degrees as a single times the engine's factor, taken by its bits),
// reads back as typed and gives back the same radians to the bit: every
// thousandth of a degree, every seventh ten-thousandth, and the field's top.
// The reference is the typed digits written out, trailing zeros dropped.
TEST(NumberTexts, ADirectionReadsAsTypedThroughRadians) {
  const float toRadians = std::bit_cast<float>(0x3C8EFA35u);
  // The fraction is padded on the left before its trailing zeros go. For 12050 thousandths the
  // remainder 50 becomes "050", then "05", which gives 12.05; without the padding it would read
  // 12.5.
  const auto typed = [](long long units, int decimals, const QString& decimal) {
    long long unit = 1;
    for (int d = 0; d < decimals; ++d) unit *= 10;
    QString fraction = QStringLiteral("%1").arg(units % unit, decimals, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    return QString::number(units / unit) + (fraction.isEmpty() ? QString() : decimal + fraction);
  };
  int wrong = 0;
  const auto check = [&](long long units, int decimals) {
    const QString text = typed(units, decimals, QStringLiteral("."));
    const float radians = static_cast<float>(text.toDouble()) * toRadians;
    const QString shown = mdlGlobal::DirectionText(radians);
    const auto back = mdlGlobal::DirectionRadians(shown);
    // Testing back first keeps the dereference valid when the text was not accepted. The bits are
    // compared because the promise is the same single, not a close one.
    if (shown != text || !back || std::bit_cast<std::uint32_t>(*back) != std::bit_cast<std::uint32_t>(radians)) {
      ADD_FAILURE() << text.toStdString() << " shows " << shown.toStdString();
      ++wrong;
    }
  };
  // Five failures end the loops, so a general mistake does not print hundreds of thousands of
  // messages.
  for (long long k = 0; k < 360000 && wrong < 5; ++k) check(k, 3);
  // Seven shares no factor with ten, so the steps still pass through all the last digits. They
  // miss 3599999, which is why 359.9999 is checked on its own below.
  for (long long k = 0; k < 3600000 && wrong < 5; k += 7) check(k, 4);
  check(3599999, 4);
  // The cases, in the user's separator.
  EXPECT_EQ(mdlGlobal::DirectionText(10.0f * toRadians), "10");
  EXPECT_EQ(mdlGlobal::DirectionText(33.3333f * toRadians), "33.3333");
  EXPECT_EQ(mdlGlobal::DirectionText(359.9f * toRadians, QStringLiteral(",")), "359,9");
  EXPECT_EQ(mdlGlobal::DirectionRadians(QStringLiteral("359,9"), QStringLiteral(",")), 359.9f * toRadians);
  // Radians no typed text of four decimals gives (a file's own) show longer,
  // and still come back to the bit; the field does not take that text.
  const float own = 12.345678f * toRadians;
  const QString longer = mdlGlobal::DirectionText(own);
  EXPECT_EQ(longer, QStringLiteral("12.345678"));
  EXPECT_EQ(mdlGlobal::DirectionRadians(longer), own) << longer.toStdString();
  // A text can be valid for DirectionRadians and still not be one a person may type: six decimals
  // are too many here, and 360 is already outside the range.
  EXPECT_FALSE(mdlGlobal::DirectionTypable(longer)) << longer.toStdString();
  EXPECT_TRUE(mdlGlobal::DirectionTypable(QStringLiteral("359.9999")));
  EXPECT_FALSE(mdlGlobal::DirectionTypable(QStringLiteral("360")));
}

TEST(LaneLines, WorkedPositions) {
  // A 400 by 300 picture: vanishing point (198, 163), bottom at 255.
  const QSizeF size(400, 300);
  std::vector<QLineF> lines = LaneLines(size, 2, false, false, false);
  // Two lanes have one boundary between them, so n lanes give n - 1 lines per carriageway.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].p1(), QPointF(198, 163));
  EXPECT_EQ(lines[0].p2(), QPointF(254.0 / 2 + 114, 255));

  // Three lanes with a hard shoulder on the left, second carriageway.
  lines = LaneLines(size, 3, true, true, true);
  ASSERT_EQ(lines.size(), 4u);
  // The shoulder takes 50 of the 254 wide road, which leaves 204 for three lanes and moves the
  // start from 114 to 164. The first line ends at 68 + 164 = 232, and the second carriageway
  // repeats the pattern from 390.
  EXPECT_DOUBLE_EQ(lines[0].x2(), 204.0 / 3 + 164);
  EXPECT_DOUBLE_EQ(lines[1].x2(), 408.0 / 3 + 164);
  EXPECT_DOUBLE_EQ(lines[2].x2(), 204.0 / 3 + 390);
  EXPECT_DOUBLE_EQ(lines[3].x2(), 408.0 / 3 + 390);

  // Right-hand driving: the shoulder does not move the start; the second
  // carriageway lies to the left.
  lines = LaneLines(size, 2, true, true, false);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_DOUBLE_EQ(lines[0].x2(), 102.0 + 114);
  // Half of 204 is 102, and the second carriageway starts at -163, so this line ends at -61,
  // outside the picture. Positions are not clipped.
  EXPECT_DOUBLE_EQ(lines[1].x2(), 102.0 - 163);

  // A single lane has nothing to divide, even with a second carriageway.
  EXPECT_TRUE(LaneLines(size, 1, false, true, false).empty());
  EXPECT_TRUE(LaneLines(size, 0, false, false, false).empty());
}

}  // namespace
