// The luminaire records and their list: the values kept, the number taken
// from a file name, look-up by position and by identifier, count notices.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/setting.h"
#include "selection/fixture.h"

namespace {

using hv::selection::hvFixture;
using hv::selection::hvFixtures;

// Counts the notices. It is handed to the list's event source as a shared pointer, so the test
// keeps its own hold on the counter and can read it after each call.
struct CountSink : hv::selection::hvFixturesEvents {
  int count = 0;
  void countChanged() override { ++count; }
};

TEST(Fixtures, AddKeepsTheNineteenValuesInOrder) {
  hvFixtures list;
  // The arguments are positional. Neighbouring numbers differ (3, 2, 1, then 0.8, 0.9, 0.72, then
  // 5), so two swapped neighbours fail a check below.
  const auto r = list.Add("123456AB", "/m/mat/123456.mat", 17500.5f, 3, 2, 1, 0.8f, 0.9f, 0.72f, 5,
                          "Road A/Glass/Alu/SON-T/150/Pos 1", "SON-T", 150, 5.5f, 1, "roada.pdf",
                          "roada.rtf", "roada.jpg", 513);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Number, "123456AB");
  EXPECT_EQ(r->Filename, "/m/mat/123456.mat");
  EXPECT_EQ(r->Flux, 17500.5f);
  EXPECT_EQ(r->IP, 3);
  EXPECT_EQ(r->PC, 2);
  EXPECT_EQ(r->CC, 1);
  EXPECT_EQ(r->LMF, 0.8f);
  EXPECT_EQ(r->LDF, 0.9f);
  EXPECT_EQ(r->MF, 0.72f);
  EXPECT_EQ(r->ID, 5);
  EXPECT_EQ(r->Description, "Road A/Glass/Alu/SON-T/150/Pos 1");
  EXPECT_EQ(r->Source, "SON-T");
  EXPECT_EQ(r->Wattage, 150);
  EXPECT_EQ(r->InclinationInLab, 5.5f);
  EXPECT_EQ(r->Fmt, 1);
  EXPECT_EQ(r->Catalog, "roada.pdf");
  EXPECT_EQ(r->Comment, "roada.rtf");
  EXPECT_EQ(r->PictureName, "roada.jpg");
  EXPECT_EQ(r->Category, 513);
  // Positions start at 1. Add hands back the entry that the list itself then gives out.
  EXPECT_EQ(list.Item(1), r);
}

TEST(Fixtures, AnEmptyNumberIsTheFileNameAsTheEngineDerivesIt) {
  struct Case {
    const char* filename;
    const char* number;
  };
  const Case cases[] = {
      {"C:\\dir\\lum1.old.ies", "lum1"}, {"/home/u/lum2.ies", "lum2"}, {"x:lum3", "lum3"},
      {"lum4", "lum4"}, {"", ""}, {"/a.b/c", "c"}, {"d:\\x/y\\z.ldt", "z"},
  };
  const hv::Setting& engine = hv::EngineSetting();
  for (const Case& c : cases) {
    hvFixtures list;
    // The empty first argument asks for the derived number. The folder goes up to the last slash,
    // backslash or colon, then the rest is cut at its first dot: "lum1.old.ies" gives "lum1",
    // while the dot in "/a.b/c" belongs to the folder and "c" remains.
    const auto r = list.Add("", c.filename, 0, 0, 0, 0, 0, 0, 0, -1, "", "", 0, 0, 3, "", "", "", 0);
    EXPECT_EQ(r->Number, c.number) << c.filename;
    // Widening char by char is right only for ASCII, so new cases must stay within it.
    std::u16string wide(c.filename, c.filename + std::char_traits<char>::length(c.filename));
    const hv::Text derived = engine.GetMatrix_(hv::hvIESFormat, hv::Text(u""), hv::Text(wide));
    EXPECT_EQ(std::string(derived->begin(), derived->end()), c.number) << c.filename;
  }
}

TEST(Fixtures, ItemByPositionAndByIdentifierText) {
  hvFixtures list;
  hvFixture a, b, c;
  a.ID = 12;
  b.ID = -1;
  c.ID = 12;  // a double stays
  a.Number = "first";
  c.Number = "double";
  list.Add(a);
  list.Add(b);
  list.Add(c);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Item(1)->Number, "first");
  EXPECT_EQ(list.Item(3)->Number, "double");
  // Text is trimmed and compared as an identifier, so " 12 " finds the first of the two doubles
  // while "012" finds nothing.
  EXPECT_EQ(list.Item(" 12 ")->Number, "first");
  EXPECT_EQ(list.Item("-1"), list.Item(2));
  EXPECT_EQ(list.Item("99"), nullptr);
  EXPECT_EQ(list.Item("012"), nullptr);
  EXPECT_EQ(list.Item(0), nullptr);
  EXPECT_EQ(list.Item(list.Count() + 1), nullptr);
  // The integer -1 is a position and out of range, although the text "-1" finds a record by its
  // identifier.
  EXPECT_EQ(list.Item(-1), nullptr);
}

TEST(Fixtures, CountChangedOncePerAddAndPerRemoveAll) {
  hvFixtures list;
  auto sink = std::make_shared<CountSink>();
  (void)list.Events().Advise(sink);
  list.Add(hvFixture{});
  list.Add(hvFixture{});
  EXPECT_EQ(sink->count, 2);
  list.RemoveAll();
  EXPECT_EQ(sink->count, 3);
  EXPECT_EQ(list.Count(), 0);
  list.RemoveAll();  // an empty list still tells
  EXPECT_EQ(sink->count, 4);
}

}  // namespace
