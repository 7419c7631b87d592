// The point list of the outline dialogs without a window: the selection after
// Remove, the Closed rule, rounding into the entry and the user's decimal
// sign, an entry that cannot be read.
#include <gtest/gtest.h>

#include <QLocale>

#include <functional>
#include <vector>

#include "dialog_fixture.h"
#include "varizove/dialogs/point_list.h"

namespace {

using varizove::NumberFieldState;
using varizove::PointList;

struct ListFixture {
  explicit ListFixture(int count, bool closedRule = true) : list(x, y, closedRule) {
    for (int i = 0; i < count; ++i) {
      x.Write(i + 1);
      y.Write(10 * (i + 1));
      list.Add();
    }
  }
  NumberFieldState x{{-1000000, 1000000, 3, true}};
  NumberFieldState y{{-1000000, 1000000, 3, true}};
  PointList list;
};

TEST(PointListTest, RemovingTheOnlyEntryLeavesNothingToEdit) {
  ListFixture f(1);
  EXPECT_TRUE(f.list.CanEdit());
  f.list.Remove();
  EXPECT_TRUE(f.list.Entries().isEmpty());
  EXPECT_FALSE(f.list.Selected());
  EXPECT_FALSE(f.list.CanEdit());
  EXPECT_FALSE(f.list.Closed());
  EXPECT_FALSE(f.list.ClosedEnabled());
  // Update and Remove without a selection change nothing.
  f.list.Update();
  f.list.Remove();
  EXPECT_TRUE(f.list.Entries().isEmpty());
}

TEST(PointListTest, RemoveSelectsTheEntryInThePlaceOrTheNewLastAndFillsTheFields) {
  struct Case {
    int removed;
    int selected;
    const char* entry;
  };
  for (const Case c : {Case{4, 3, "(4.000;40.000)"}, Case{1, 1, "(3.000;30.000)"}, Case{0, 0, "(2.000;20.000)"}}) {
    ListFixture f(5);
    f.list.Select(c.removed);
    f.list.Remove();
    ASSERT_EQ(f.list.Entries().size(), 4) << c.removed;
    EXPECT_EQ(f.list.Selected(), c.selected) << c.removed;
    EXPECT_EQ(f.list.Entries()[c.selected], c.entry) << c.removed;
    EXPECT_EQ(f.x.Value(), c.selected == 3 ? 4.0 : c.removed + 2.0) << c.removed;
    EXPECT_EQ(f.y.Value(), 10 * *f.x.Value()) << c.removed;
  }
}

TEST(PointListTest, ClosedNeedsMoreThanTwoEntries) {
  ListFixture f(3);
  EXPECT_TRUE(f.list.ClosedEnabled());
  f.list.SetClosed(true);
  EXPECT_TRUE(f.list.Closed());
  f.list.Remove();  // the third, selected by Add
  EXPECT_FALSE(f.list.Closed());
  EXPECT_FALSE(f.list.ClosedEnabled());
  f.list.SetClosed(true);  // a disabled box takes no check
  EXPECT_FALSE(f.list.Closed());
  f.list.Add();
  EXPECT_TRUE(f.list.ClosedEnabled());
  EXPECT_FALSE(f.list.Closed());

  // Update keeps the selection and leaves the box alone.
  f.list.SetClosed(true);
  f.x.Write(-7.5);
  f.list.Update();
  EXPECT_EQ(f.list.Entries()[2], "(-7.500;20.000)");  // Add took the fields Remove filled
  EXPECT_EQ(f.list.Selected(), 2);
  EXPECT_TRUE(f.list.Closed());

  // A two-point pick replaces the list and unchecks the box.
  f.list.Replace({{1, 2, 9}, {3, 4, 9}});
  EXPECT_EQ(f.list.Entries(), QStringList({"(1.000;2.000)", "(3.000;4.000)"}));
  EXPECT_FALSE(f.list.Selected());
  EXPECT_FALSE(f.list.Closed());
  EXPECT_FALSE(f.list.ClosedEnabled());
}

TEST(PointListTest, AnEntryRoundsToThreeDecimalsInTheUsersDecimalSign) {
  ListFixture f(0);
  f.list.Replace({{1.23456, 7.8889, 0}, {2, 2, 0}});
  EXPECT_EQ(f.list.Entries()[0], "(1.235;7.889)");
  EXPECT_EQ(f.list.Points()[0], std::make_pair(1.235f, 7.889f));

  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  f.x.Write(1.5);
  f.y.Write(-2.25);
  f.list.Add();
  const QString entry = f.list.Entries().back();
  const auto points = f.list.Points();
  QLocale::setDefault(saved);
  EXPECT_EQ(entry, "(1,500;-2,250)");
  EXPECT_EQ(points.back(), std::make_pair(1.5f, -2.25f));
}

TEST(PointListTest, AnEntryThatCannotBeReadFailsAsATypeMismatch) {
  ListFixture f(0);
  f.list.SetEntries({"(1.000;2.000)", "(a;2)"});
  try {
    (void)f.list.Points();
    ADD_FAILURE() << "read";
  } catch (const mdlGlobal::StatusError& failure) {
    EXPECT_EQ(failure.status().code(), hv::Code::DISP_E_TYPEMISMATCH);
  }
}

// An object's points as the list reads them; Write gives each entry left as
// it was its stored coordinates, not the three decimals it shows, and an
// entry added or updated its rounded numbers.
struct Outline {
  std::vector<float> xs, ys;
  hv::Result<float> x(std::int32_t i) const { return xs[std::size_t(i)]; }
  hv::Result<float> y(std::int32_t i) const { return ys[std::size_t(i)]; }
  hv::Status RemoveAllPositions() {
    xs.clear();
    ys.clear();
    return {};
  }
  hv::Status AddPosition(std::int32_t, float x, float y) {
    xs.push_back(x);
    ys.push_back(y);
    return {};
  }
};

TEST(PointListTest, PointsReadKeepTheirStoredCoordinatesWhileTheirEntriesStand) {
  const float third = 1.0f / 3.0f;
  const Outline stored{{third, 34.641016f, 5.0f}, {2.0f / 3.0f, 20.000029f, -5.0f}};
  struct Case {
    const char* what;
    std::function<void(ListFixture&)> edit;
    Outline written;
  };
  const Case cases[] = {
      {"nothing changed", [](ListFixture&) {}, stored},
      {"the middle removed",
       [](ListFixture& f) {
         f.list.Select(1);
         f.list.Remove();
       },
       {{third, 5.0f}, {2.0f / 3.0f, -5.0f}}},
      {"the first updated",
       [](ListFixture& f) {
         f.list.Select(0);
         f.x.Write(1.0);
         f.y.Write(1.0);
         f.list.Update();
       },
       {{1.0f, 34.641016f, 5.0f}, {1.0f, 20.000029f, -5.0f}}},
      {"one added",
       [](ListFixture& f) {
         f.x.Write(2.0 / 3.0);
         f.y.Write(0.5);
         f.list.Add();
       },
       {{third, 34.641016f, 5.0f, 0.667f}, {2.0f / 3.0f, 20.000029f, -5.0f, 0.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListFixture f(0);
    f.list.Show(stored, 3);
    c.edit(f);
    Outline written;
    f.list.Write(written);
    EXPECT_EQ(written.xs, c.written.xs);
    EXPECT_EQ(written.ys, c.written.ys);
  }
}

}  // namespace
