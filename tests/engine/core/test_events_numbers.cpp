#include <gtest/gtest.h>

#include <string>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/hvcompute.h"

namespace {
class Sink {
 public:
  virtual ~Sink() = default;
  virtual void Veto(bool& cancel) = 0;
};

class Recorder : public Sink {
 public:
  Recorder(std::vector<int>& log, int id, bool veto) : log_(log), id_(id), veto_(veto) {}
  std::function<void()> onFire;
  void Veto(bool& cancel) override {
    log_.push_back(id_ * 10 + (cancel ? 1 : 0));
    if (veto_) cancel = true;
    if (onFire) onFire();
  }

 private:
  std::vector<int>& log_;
  int id_;
  bool veto_;
};
}  // namespace

TEST(EventSource, SinksShareOneByReferenceValueInConnectionOrder) {
  hv::EventSource<Sink> source;
  std::vector<int> log;
  source.Advise(std::make_shared<Recorder>(log, 1, true));
  source.Advise(std::make_shared<Recorder>(log, 2, false));
  bool cancel = false;
  source.Raise([&](Sink& s) { s.Veto(cancel); });
  EXPECT_TRUE(cancel);
  EXPECT_EQ(log, (std::vector<int>{10, 21}));  // the second sees the first's answer
}

TEST(EventSource, SinkDisconnectedInsideAHandlerIsSkipped) {
  hv::EventSource<Sink> source;
  std::vector<int> log;
  auto first = std::make_shared<Recorder>(log, 1, false);
  std::uint32_t cookie1 = source.Advise(first);
  std::uint32_t cookie2 = source.Advise(std::make_shared<Recorder>(log, 2, false));
  first->onFire = [&] { (void)source.Unadvise(cookie2); };
  bool cancel = false;
  source.Raise([&](Sink& s) { s.Veto(cancel); });
  EXPECT_EQ(log, (std::vector<int>{10}));
  EXPECT_EQ(source.Count(), 1u);
  EXPECT_EQ(source.Unadvise(cookie2), hv::Code::E_INVALIDARG);
  EXPECT_TRUE(source.Unadvise(cookie1).ok());
}

// Numbers must not depend on the process locale (a Qt program runs with the
// user's, often with a decimal comma).
class NumbersUnderDecimalComma : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE"})
      if (std::setlocale(LC_ALL, name)) break;
    ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "no decimal-comma locale installed";
  }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(NumbersUnderDecimalComma, ParsingFollowsTheRunTimeOnLeadingText) {
  struct Case { const char* text; double value; std::size_t used; };
  const Case cases[] = {
      {"  12", 12, 4},       {"-3.25abc", -3.25, 5}, {"+.5", 0.5, 3},    {"1.", 1, 2},
      {"1e3x", 1000, 3},     {"1e", 1, 1},           {"1e+", 1, 1},      {"abc", 0, 0},
      {"", 0, 0},            {"-", 0, 0},            {".", 0, 0},        {"inf", 0, 0},
      {"nan", 0, 0},         {"0x1A", 0, 1},         {"\t\r\n 7,5", 7, 5}, {"2.5E-1", 0.25, 6},
  };
  for (const auto& c : cases) {
    std::size_t used = 99;
    EXPECT_DOUBLE_EQ(hv::ParseDouble(c.text, &used), c.value) << c.text;
    EXPECT_EQ(used, c.used) << c.text;
  }
  // Out of range: the first significant digit decides overflow or underflow,
  // leading zeros before or after the point notwithstanding.
  const std::string tiny = "0." + std::string(330, '0') + "1";
  const std::string zeros = std::string(400, '0');
  const struct { std::string text; bool overflow; } ranges[] = {
      {"1e999", true},           {"1e-999", false},         {tiny, false},
      {zeros + "1e-330", false}, {zeros + "1e330", true},   {"0.001e400", true},
      {"1" + zeros + ".5", true}, {"0.00e-999", false},
  };
  for (const auto& c : ranges) {
    std::size_t used = 0;
    const double v = hv::ParseDouble(c.text, &used);
    EXPECT_EQ(std::isinf(v), c.overflow) << c.text.substr(0, 12);
    if (!c.overflow) {
      EXPECT_EQ(v, 0.0) << c.text.substr(0, 12);
    }
    EXPECT_EQ(used, c.text.size()) << c.text.substr(0, 12);
  }
  EXPECT_EQ(hv::ParseInt("  -42.9"), -42);
  EXPECT_EQ(hv::ParseInt("x1"), 0);
  EXPECT_EQ(hv::ParseInt("99999999999"), 2147483647);
}

TEST_F(NumbersUnderDecimalComma, FormattingUsesThePoint) {
  EXPECT_EQ(hv::FormatFixed(0.5, 2), "0.50");
  EXPECT_EQ(hv::FormatFixed(2.675, 0), "3");
  EXPECT_EQ(hv::FormatFixed(-0.001, 2), "-0.00");
  EXPECT_EQ(hv::FormatFixed(1234.5678, 1), "1234.6");
  EXPECT_EQ(hv::FormatExponent(1500, 2), "1.50e+03");
  EXPECT_EQ(hv::FormatGeneral(0.0001), "0.0001");
  EXPECT_EQ(hv::FormatGeneral(1e-5), "1e-05");
  EXPECT_EQ(hv::FormatGeneral(123456789.0), "1.23457e+08");
  EXPECT_EQ(hv::FormatInt(-17), "-17");
}

// Rounding as shown reads back what the shown text says, over values of
// every magnitude and sign, halves included, for every precision of the
// settings; a value that is no finite number rounds to 0, as its text reads.
TEST_F(NumbersUnderDecimalComma, RoundingAsShownReadsTheShownText) {
  std::vector<double> values = {0.0, -0.0, 0.5, 0.125, 2.675, -2.675, 1e-7, 0.005, 0.015, 123456.789, 1e300, -1e300,
                                std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max()};
  std::uint64_t bits = 0x3FF0000000000001u;
  for (int i = 0; i < 20000; ++i) {
    bits = bits * 6364136223846793005u + 1442695040888963407u;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) values.push_back(v);
    values.push_back(static_cast<double>(static_cast<float>(i) * 0.0137f - 100.0f));
  }
  for (const double v : values)
    for (int decimals : {0, 1, 2, 3, 4, 5, 31, 40})
      ASSERT_EQ(hv::RoundFixed(v, decimals), hv::ParseDouble(hv::FormatFixed(v, decimals))) << v << " " << decimals;
  for (const double v : {std::nan(""), HUGE_VAL, -HUGE_VAL}) EXPECT_EQ(hv::RoundFixed(v, 2), 0.0);
}

TEST(TextCodec, Cp1252AndUtf8) {
  const std::string bytes = "\x80\xE9\x9F\x81 A";
  const std::u16string text = hv::Cp1252ToUtf16(bytes);
  EXPECT_EQ(text, (std::u16string{0x20AC, 0xE9, 0x178, 0x81, ' ', 'A'}));
  EXPECT_EQ(hv::Utf16ToCp1252(text), bytes);
  EXPECT_EQ(hv::Utf16ToCp1252(u"\u4E2D"), "?");
  const std::string utf8 = "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80";
  EXPECT_EQ(hv::Utf16ToUtf8(hv::Utf8ToUtf16(utf8)), utf8);
  EXPECT_EQ(hv::Utf8ToUtf16("\xFF"), std::u16string(1, 0xFFFD));
}
