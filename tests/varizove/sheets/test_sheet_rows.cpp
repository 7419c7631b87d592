// The routines every sheet shares: conversions, the all-or-nothing writes,
// the directions text, result figures and derived sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/angles.h"
#include "tests/varizove/sheets/recording_host.h"
#include "varizove/sheets/sheet_rows.h"

using namespace mdlSheet;

namespace {

// Members are built in the order they are declared, and grid is built over model, so model has to
// stay first. The two remain linked afterwards: a decimal separator set on model later is the one
// the conversions use when they are given grid.
struct Fixture : ::testing::Test {
  hv::browser::BrowserModel model{QChar('.')};
  GridOf<hv::browser::BrowserModel> grid{model};
};

using Conversions = Fixture;

// A half goes to the even neighbour, so 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Text takes the
// same path as a number: "2.5" also ends at 2. The 2.6f case shows that anything but a half goes
// to the nearest whole number.
TEST_F(Conversions, WholeNumbersRoundHalvesToEvenAndRefuseOutOfRange) {
  const struct {
    QVariant in;
    std::int32_t out;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {QString("2.5"), 2}, {2.6f, 3}};
  for (const auto& c : cases) {
    auto r = AsLong(grid, c.in);
    ASSERT_TRUE(r.ok()) << c.in.toString().toStdString();
    EXPECT_EQ(*r, c.out) << c.in.toString().toStdString();
  }
  // 2147483648 is one more than the largest 32-bit signed value, 2147483647. It must be refused
  // both as a number and as text, not wrapped to a negative.
  EXPECT_FALSE(AsLong(grid, 2147483648.0).ok());
  EXPECT_FALSE(AsLong(grid, QString("2147483648")).ok());
  // Drop-down positions of enumerations that start at 1.
  EXPECT_EQ(*AsEnumeration(grid, 0), 1);
  EXPECT_EQ(*AsEnumeration(grid, 2), 3);
  // The enumeration value is the position plus one, so the largest 32-bit position has no valid
  // result and must be refused before the addition overflows.
  EXPECT_FALSE(AsEnumeration(grid, 2147483647).ok());
}

TEST_F(Conversions, TextThatIsNoNumberIsRefusedAndTheGridSeparatorIsUsed) {
  EXPECT_FALSE(AsSingle(grid, QString("abc")).ok());
  model.SetDecimalSeparator(',');
  auto comma = AsSingle(grid, QString("1,5"));
  // The result is checked before it is dereferenced. 1.5 is exact in binary, so the plain equality
  // below is sound.
  ASSERT_TRUE(comma.ok());
  EXPECT_EQ(*comma, 1.5f);
}

TEST(WriteAll, AFailingWritePutsTheEarlierOnesBackInReverseOrder) {
  std::vector<std::string> log;
  // Builds a Write from a pair of callables, the first doing the step and the second undoing it.
  // Both log their run. name and ok are captured by value because these parameters are gone when
  // WriteAll runs the callables; log is shared by reference.
  auto write = [&](std::string name, bool ok) {
    return Write{[&log, name, ok]() -> hv::Status {
                   log.push_back(name);
                   return ok ? hv::Status() : hv::Status(hv::Code::E_INVALIDARG);
                 },
                 [&log, name]() -> hv::Status {
                   log.push_back("undo " + name);
                   return {};
                 }};
  };
  // The failing "c" is logged because it was attempted, but it gets no undo, since it changed
  // nothing. The undo of "b" comes before that of "a".
  const hv::Status s = WriteAll({write("a", true), write("b", true), write("c", false)});
  EXPECT_TRUE(s.failed());
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "undo b", "undo a"}));

  log.clear();
  EXPECT_TRUE(WriteAll({write("a", true), write("b", true)}).ok());
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(Conversions, ARefusedRowConversionWritesNothing) {
  RecordingHost host;
  ASSERT_TRUE(AddStartRows(grid, host, 1, 2, std::nullopt).ok());
  // A row that reads as no number refuses before any write.
  ASSERT_TRUE(AddRow(grid, 2, "BAD", "bad", QString("abc"), hv::browser::hvText, hv::browser::hvNone).ok());
  int writes = 0;
  // Both rows are read before WritePlanPoint is called. STARTX converts but BAD does not, so edit
  // returns the failure and neither counting lambda runs. Reading a row between the two writes
  // would let x through alone.
  auto edit = [&]() -> hv::Status {
    HV_ASSIGN(const float x, RowSingle(grid, "STARTX"));
    HV_ASSIGN(const float y, RowSingle(grid, "BAD"));
    return WritePlanPoint(0, 0, x, y, [&](float) { ++writes; return hv::Status(); },
                          [&](float) { ++writes; return hv::Status(); });
  };
  EXPECT_TRUE(edit().failed());
  EXPECT_EQ(writes, 0);
}

// A refused edit names its row; a row of a quantity says what it takes,
// the range it got when it was added.
TEST_F(Conversions, ARefusedEditNamesItsRowAndItsRange) {
  RecordingHost host;  // with the English library
  // The last argument, 3, is the number of decimals. It shows up in the message as the smallest
  // step, 0.001, and as "at most 3 decimals".
  ASSERT_TRUE(AddRow(grid, 4, "SPACEX", "Spacing X", 4.0f, hv::browser::hvSingle, hv::browser::hvNone, 3).ok());
  ASSERT_TRUE(AddRow(grid, 4, "COUNTX", "Count X", 3, hv::browser::hvLong, hv::browser::hvNone).ok());
  ASSERT_TRUE(AddRow(grid, 2, "DESCRIPTION", "Description", QString(), hv::browser::hvText, hv::browser::hvNone).ok());
  EXPECT_TRUE(SetQuantityRange(grid, "NOSUCHROW", "SPACEX").failed());
  const struct {
    const char* key;
    const char* said;
  } cases[] = {
      {"SPACEX", "Spacing X : The value enterred is not valid. Type a number from 0.001 to 1000 with at most 3 decimals."},
      {"COUNTX", "Count X : The value enterred is not valid. Type a whole number from 1 to 1000."},
      {"DESCRIPTION", "Description : The value enterred is not valid"},
      {"NOSUCHROW", "The value enterred is not valid"},
  };
  for (const auto& c : cases) {
    bool cancel = false;
    Conclude(grid, host, QString::fromLatin1(c.key), hv::Status(hv::Code::E_INVALIDARG), cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(host.Last().text, QString::fromLatin1(c.said));
    EXPECT_EQ(host.Last().kind, kMessageError);
  }
  // A successful status leaves cancel as it was and replaces the last error text with an empty
  // one.
  bool cancel = false;
  Conclude(grid, host, QStringLiteral("SPACEX"), hv::Status(), cancel);
  EXPECT_FALSE(cancel);
  EXPECT_EQ(host.Last().text, QString());
}

// The radians the engine holds for a direction typed in degrees.
float Radians(float degrees) { return degrees * hv::kDegreesToRadians; }
std::vector<float> Radians(std::initializer_list<float> degrees) {
  std::vector<float> radians;
  for (const float d : degrees) radians.push_back(Radians(d));
  return radians;
}

// Each direction as typed, never rounded to a whole degree that the list
// would then write back in its place, nor to a 9.999999 of its radians.
TEST(Directions, StoredDirectionsAsTypedEachFollowedBySemicolon) {
  EXPECT_EQ(DirectionsText(Radians({0, 90, 180})), "0; 90; 180; ");
  // The second argument puts a space before each number, hence " 0;" and then " 90;" after the
  // usual separating space. The reading test below takes this same text back.
  EXPECT_EQ(DirectionsText(Radians({0, 90}), true), " 0;  90; ");
  EXPECT_EQ(DirectionsText(Radians({12.6f})), "12.6; ");
  EXPECT_EQ(DirectionsText(Radians({22.5f, 23.5f, -0.4f})), "22.5; 23.5; -0.4; ");
  EXPECT_EQ(DirectionsText(Radians({10, 70, 100, 33.3333f})), "10; 70; 100; 33.3333; ");
  EXPECT_EQ(DirectionsText({}), "");
}

TEST(Directions, ReadingTakesEachPieceBetweenTheSemicolons) {
  const struct {
    const char* text;
    std::vector<float> want;  // degrees
  } cases[] = {{"10; 20; 30;", {10, 20, 30}},
               // A last entry without its ";" counts too.
               {"10; 20; 30", {10, 20, 30}},
               {"", {}},
               {"  ", {}},
               {"10", {10}},
               {" 0;  90; ", {0, 90}},
               {"1.5;", {1.5f}}};
  for (const auto& c : cases) {
    auto r = ParseDirections(c.text, '.');
    ASSERT_TRUE(r.ok()) << c.text;
    std::vector<float> want;
    for (const float d : c.want) want.push_back(Radians(d));
    EXPECT_EQ(*r, want) << c.text;
  }
  // Blank text after the last semicolon is no entry, but an empty piece closed by a semicolon is
  // an error, as in "10;;" and ";".
  EXPECT_FALSE(ParseDirections("10; x; 30;", '.').ok());
  EXPECT_FALSE(ParseDirections("10;;", '.').ok());
  EXPECT_FALSE(ParseDirections("10; x", '.').ok());
  EXPECT_FALSE(ParseDirections(";", '.').ok());
  auto comma = ParseDirections("1,5;", ',');
  ASSERT_TRUE(comma.ok());
  EXPECT_EQ(*comma, std::vector<float>{Radians(1.5f)});
}

TEST(Figures, FollowTheDisplayRuleWithTheGivenSeparator) {
  EXPECT_EQ(FigureText(12.3, "0.00", '.'), "12.30");
  EXPECT_EQ(FigureText(12.3, "0.00", ','), "12,30");
  EXPECT_EQ(FigureText(12.3, "0", '.'), "12");
  // 0.125 is an exact half and goes up to 0.13, unlike the halves to even of AsLong. The floats
  // 2.675f and 1.005f are stored slightly below their decimals, yet must round as 2.675 and 1.005
  // do.
  EXPECT_EQ(FigureText(0.125, "0.00", '.'), "0.13");
  EXPECT_EQ(FigureText(2.675f, "0.00", '.'), "2.68");
  EXPECT_EQ(FigureText(1.005f, "0.00", '.'), "1.01");
}

// Five points have four intervals, so 2.5 times 4 is 10. One point has no interval, and zero
// points must give 0 rather than -2.5.
TEST(DerivedSize, SpacingTimesIntervalsAndZeroBelowOnePoint) {
  EXPECT_EQ(DerivedSize(2.5f, 5), 10.0f);
  EXPECT_EQ(DerivedSize(2.5f, 1), 0.0f);
  EXPECT_EQ(DerivedSize(2.5f, 0), 0.0f);
  EXPECT_EQ(DerivedSize(0.1f, 11), static_cast<float>(static_cast<double>(0.1f) * 10));
}

}  // namespace
