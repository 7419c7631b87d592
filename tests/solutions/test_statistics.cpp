// The search statistics in the property browser: the five rows, the counts
// split by WithoutTolerance, zeros for a batch changed since its search, and
// an emptied browser without a batch.
#include <gtest/gtest.h>

#include <vector>

#include "controls/browser/properties_browser.h"
#include "engine/core/stream.h"
#include "engine/standards/standard_batch.h"
#include "solutions_support.h"
#include "varizove/solutions/batch_statistics.h"

namespace {

using hvtest::Made;

class Statistics : public hvtest::SolutionsTest {
 protected:
  // key=label:value per row, "|" between rows.
  QString Rows() {
    QStringList out;
    for (int i = 0; browser.CheckIndex(i).ok(); ++i)
      out << *browser.Key(i) + "=" + *browser.Label(i) + ":" + browser.Value(i)->toString();
    return out.join('|');
  }
  hv::browser::PropertiesBrowser browser;
};

TEST_F(Statistics, CountsSplitByTheConstraint) {
  auto batch = hvtest::MadeBatch(hv::hvBS3Standard, 0, {{u"A", u"Lamp", 1000}},
                                 {Made{.exact = true}, Made{.exact = false}, Made{.exact = true},
                                  Made{.exact = false}, Made{.exact = false}});
  // 1 luminaire x 5 spacings x 1 height x 1 overhang x 1 inclination.
  ASSERT_TRUE(batch->Spacings()->Set(10, 50, 10).ok());
  batch->ResetRecalculate(false);
  ASSERT_TRUE(browser.Add(-1, 1, "OLD", "Old row", QString(), hv::browser::hvStatic, hv::browser::hvNone).ok());
  ASSERT_TRUE(varizove::ShowBatchStatistics(browser, batch.get()).ok());
  EXPECT_EQ(Rows(), "GEN=General:|ITER=Number of iterations:5|COUNT=Number of solutions:5|"
                    "EXACT=Solutions within constraints:2|NONEXACT=Solutions within tolerance:3");

  // Changed since the search: no solution is read, the iterations still are.
  ASSERT_TRUE(batch->Heights()->Set(8, 10, 1).ok());
  ASSERT_TRUE(batch->Recalculate());
  ASSERT_TRUE(varizove::ShowBatchStatistics(browser, batch.get()).ok());
  EXPECT_EQ(Rows(), "GEN=General:|ITER=Number of iterations:15|COUNT=Number of solutions:0|"
                    "EXACT=Solutions within constraints:0|NONEXACT=Solutions within tolerance:0");
  batch->ResetRecalculate(false);
  ASSERT_TRUE(batch->Revalidate(true).ok());
  ASSERT_TRUE(varizove::ShowBatchStatistics(browser, batch.get()).ok());
  EXPECT_TRUE(Rows().contains("COUNT=Number of solutions:0"));

  ASSERT_TRUE(varizove::ShowBatchStatistics(browser, nullptr).ok());
  EXPECT_EQ(Rows(), "");
}

// A search an earlier version ran over one value fewer: its solutions are
// listed, and a row beside the iterations of the next run says how many
// combinations it searched.
TEST_F(Statistics, ASearchOfEarlierListsSaysWhatTheNextRunSearches) {
  std::vector<Made> made(300, Made{.exact = true});
  for (std::size_t k = 0; k < made.size(); ++k) made[k].spacing = static_cast<float>(20 + k * static_cast<double>(0.1f));
  auto batch = hvtest::MadeBatch(hv::hvBS3Standard, 0, {{u"A", u"Lamp", 1000}}, made);
  ASSERT_TRUE(batch->Spacings()->Set(20, 50, 0.1f).ok());  // 301 values now, 300 then
  batch->ResetRecalculate(false);
  hv::MemoryStream stream;
  ASSERT_TRUE(batch->Save(stream, true).ok());
  stream.Seek(0);
  auto opened = hv::StandardBatch::Create();
  ASSERT_TRUE(opened->Load(stream).ok());
  ASSERT_TRUE(varizove::ShowBatchStatistics(browser, opened.get()).ok());
  EXPECT_EQ(Rows(), "GEN=General:|ITER=Number of iterations:301|COUNT=Number of solutions:300|"
                    "EXACT=Solutions within constraints:300|NONEXACT=Solutions within tolerance:0|"
                    "EARLIER=Searched by an earlier version:300");
  // Changed, it is a search to run like any other.
  ASSERT_TRUE(opened->Heights()->Set(8, 10, 2).ok());
  ASSERT_TRUE(varizove::ShowBatchStatistics(browser, opened.get()).ok());
  EXPECT_FALSE(Rows().contains("EARLIER"));
}

// A search an earlier version ran over 0 to 100 by 0.001 (100,000 values
// then; 100,001 now, more than a range gives): the iterations of a next run
// cannot be counted, but the solutions the file holds are shown, counted
// as stored, and saved back the same.
TEST_F(Statistics, ASearchWhoseRangeNoLongerDerivesShowsItsStoredSolutions) {
  std::vector<Made> made(100000, Made{.exact = false});
  for (std::size_t k = 0; k < made.size(); ++k) {
    made[k].spacing = static_cast<float>(k * static_cast<double>(0.001f));
    made[k].exact = k % 4 == 0;  // 25,000 within the constraints
  }
  auto batch = hvtest::MadeBatch(hv::hvBS3Standard, 0, {{u"A", u"Lamp", 1000}}, made);
  ASSERT_TRUE(batch->Spacings()->Set(0, 100, 0.001f).ok());
  batch->ResetRecalculate(false);
  hv::MemoryStream stream;
  ASSERT_TRUE(batch->Save(stream, true).ok());
  const std::vector<std::uint8_t> bytes = stream.Bytes();
  stream.Seek(0);
  auto opened = hv::StandardBatch::Create();
  ASSERT_TRUE(opened->Load(stream).ok());
  ASSERT_FALSE(opened->CountIterations().ok());
  ASSERT_TRUE(varizove::ShowBatchStatistics(browser, opened.get()).ok());
  EXPECT_EQ(Rows(), "GEN=General:|ITER=Number of iterations:|COUNT=Number of solutions:100000|"
                    "EXACT=Solutions within constraints:25000|NONEXACT=Solutions within tolerance:75000|"
                    "EARLIER=Searched by an earlier version:100000");
  hv::MemoryStream saved;
  ASSERT_TRUE(opened->Save(saved, true).ok());
  EXPECT_EQ(saved.Bytes(), bytes);
}

}  // namespace
