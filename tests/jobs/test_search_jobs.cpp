// The engine work the window hands to a job while it answers: a search's
// file opened into a project made for it, a project's image made and
// written, and a search filed again by a changed constraint, each on a job
// while the starting thread only reads the progress; then what the work
// made is the starting thread's. Run under ThreadSanitizer by
// scripts/tsan.sh, which finds any access the hand-over leaves unordered.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "engine/hvcompute.h"
#include "engine/standards/constraint.h"
#include "engine/standards/solution.h"
#include "engine/standards/standard_batch.h"
#include "platform/jobs/job.h"
#include "support/temp_folder.h"

namespace {

// 30,000 solutions, one for each of 300 spacings (10 to 39.9 m by 0.1) and
// 100 heights (5 to 14.9 m by 0.1), enough for several progress reports
// (each solution is 126 bytes of the file): solution i has an average
// luminance of (i mod 200) / 100 cd/m2, and the first list holds every third.
constexpr int kCount = 30000;
float LAveOf(int i) { return static_cast<float>(i % 200) / 100.0f; }

std::shared_ptr<hv::StandardBatch> BatchOf(const hv::Project& project) {
  return std::dynamic_pointer_cast<hv::StandardBatch>(project.Batch().value());
}

std::shared_ptr<hv::Project> SearchProject() {
  auto project = hv::Project::Create();
  EXPECT_TRUE(project->HasABatch(true).ok());
  const auto batch = BatchOf(*project);
  EXPECT_TRUE(batch->Type(hv::hvCEN2004Standard).ok());
  EXPECT_TRUE(batch->CountLanes(2).ok());
  EXPECT_TRUE(batch->Calculation_(hv::hvSTDLuminance | hv::hvSTDTI).ok());
  EXPECT_TRUE(batch->Fixtures()->Add().ok());
  EXPECT_TRUE(batch->Constraint()->Applicable(true).ok());
  EXPECT_TRUE(batch->Constraint()->LAve(hv::Variant(0.5f)).ok());
  EXPECT_TRUE(batch->Spacings()->Set(10, 39.9f, 0.1f).ok());
  EXPECT_TRUE(batch->Heights()->Set(5, 14.9f, 0.1f).ok());
  EXPECT_EQ(batch->CountIterations().value_or(0), kCount);
  batch->ResetRecalculate(false);
  for (int i = 0; i < kCount; ++i) {
    auto s = hv::Solution::Create();
    s->IndexOfFixture_(0);
    s->LAve_(LAveOf(i));
    s->Uo_(static_cast<float>(i % 70));
    EXPECT_TRUE((i % 3 == 0 ? *batch->Solutions() : batch->Solutions_())->Add(s).ok());
  }
  return project;
}

// Waits for the job as the window does: reading its progress meanwhile.
std::int64_t WaitReading(hv::jobs::Job& job) {
  std::int64_t reports = 0, last = -1;
  while (!job.Ended()) {
    const hv::jobs::Progress now = job.Current();
    if (now.done != last) ++reports;
    last = now.done;
    std::this_thread::yield();
  }
  return reports;
}

class SearchJobs : public ::testing::Test {
 protected:
  hv::Text File() const { return hv::Text((folder_.Path() / "search.lpf").u16string()); }
  hvtest::TempFolder folder_;
};

TEST_F(SearchJobs, AFileOpenedOnAJobIsTheStartingThreadsOnceItEnded) {
  ASSERT_TRUE(SearchProject()->Save(hv::hvCompoundProjectFileFormat, File()).ok());
  const auto project = hv::Project::Create();
  hv::Status read = hv::Code::E_UNEXPECTED;
  std::uint64_t lastTotal = 0;
  hv::jobs::Job job([&](hv::jobs::JobContext& context) {
    read = project->Load(hv::hvCompoundProjectFileFormat, File(), [&](std::uint64_t done, std::uint64_t total) {
      context.Report(static_cast<std::int64_t>(done), static_cast<std::int64_t>(total));
      lastTotal = total;
      return !context.StopRequested();
    });
    return true;
  });
  WaitReading(job);
  ASSERT_TRUE(read.ok()) << std::hex << read.value();
  // Each solution takes 126 bytes of the contents: more than 3.6 MB.
  EXPECT_GT(lastTotal, 126u * kCount);
  EXPECT_EQ(job.Current().done, job.Current().total);
  const auto batch = BatchOf(*project);
  ASSERT_EQ((*batch->Solutions())->Count(), kCount / 3);
  ASSERT_EQ(batch->Solutions_()->Count(), kCount - kCount / 3);
  EXPECT_EQ((*batch->Solutions())->Item(1).value()->LAve(), LAveOf(3));
  EXPECT_EQ(batch->Solutions_()->Item(1).value()->LAve(), LAveOf(2));
}

TEST_F(SearchJobs, AnOpenStoppedAtItsFirstReportEndsAborted) {
  ASSERT_TRUE(SearchProject()->Save(hv::hvCompoundProjectFileFormat, File()).ok());
  const auto project = hv::Project::Create();
  hv::Status read;
  hv::jobs::Job job([&](hv::jobs::JobContext& context) {
    read = project->Load(hv::hvCompoundProjectFileFormat, File(), [&](std::uint64_t, std::uint64_t) {
      context.Report(1, 2);
      return !context.StopRequested();
    });
    return !context.StopRequested();
  });
  while (job.Current().done == 0 && !job.Ended()) std::this_thread::yield();
  job.Stop();
  job.Wait();
  // Stopped at a report: before or at the last, never a completed load.
  EXPECT_EQ(job.State(), hv::jobs::JobState::Stopped);
  EXPECT_EQ(read, hv::Code::E_ABORT);
}

TEST_F(SearchJobs, ASaveAndAFilingOnJobsLeaveWhatTheStartingThreadReads) {
  const auto project = SearchProject();
  const auto batch = BatchOf(*project);
  // The required average raised to 1 cd/m2: the filing keeps the 100 values
  // of 1.00 to 1.99 out of each 200 in the first list.
  ASSERT_TRUE(batch->Constraint()->LAve(hv::Variant(1.0f)).ok());
  ASSERT_TRUE(batch->Revalidate());
  hv::Status saved = hv::Code::E_UNEXPECTED, filed = hv::Code::E_UNEXPECTED;
  std::optional<hv::Project::FileImage> image;
  {
    hv::jobs::Job save([&](hv::jobs::JobContext& context) {
      auto made = project->SaveImage_(hv::hvCompoundProjectFileFormat, File());
      if (!made.ok()) return saved = made.status(), true;
      image = std::move(*made);
      saved = hv::Project::WriteImage_(*image, [&](std::uint64_t done, std::uint64_t total) {
        context.Report(static_cast<std::int64_t>(done), static_cast<std::int64_t>(total));
        return true;
      });
      return true;
    });
    WaitReading(save);
  }
  ASSERT_TRUE(saved.ok());
  project->Saved_(*image);
  {
    hv::jobs::Job filing([&](hv::jobs::JobContext&) {
      filed = batch->Calculate();
      return true;
    });
    WaitReading(filing);
  }
  ASSERT_TRUE(filed.ok());
  EXPECT_FALSE(batch->Revalidate());
  EXPECT_EQ((*batch->Solutions())->Count(), kCount / 2);
  for (const auto& s : (*batch->Solutions())->NewEnum_()) EXPECT_GE(s->LAve(), 1.0f);
  // The file holds what the filing made.
  const auto reopened = hv::Project::Create();
  ASSERT_TRUE(reopened->Load(hv::hvCompoundProjectFileFormat, File()).ok());
  EXPECT_EQ((*BatchOf(*reopened)->Solutions())->Count(), kCount / 2);
}

}  // namespace

namespace {

// Runs `work` on a job and presses its Cancel at the work's second look
// whether it is still wanted: that look waits for the stop, so the stop lies
// between the looks the test counts, whatever the machine's speed.
struct StoppedRun {
  hv::Status status = hv::Code::E_UNEXPECTED;
  int looks = 0;  // every look, the one that saw the stop included
};
StoppedRun StopAtSecondLook(const std::function<hv::Status(const std::function<bool()>&)>& work) {
  StoppedRun run;
  std::atomic<bool> secondLook{false};
  hv::jobs::Job job([&](hv::jobs::JobContext& context) {
    run.status = work([&] {
      if (++run.looks == 2) {
        secondLook = true;
        while (!context.StopRequested()) std::this_thread::yield();
      }
      return context.StopRequested();
    });
    return run.status != hv::Code::E_ABORT;
  });
  while (!secondLook && !job.Ended()) std::this_thread::yield();
  job.Stop();
  job.Wait();
  return run;
}

}  // namespace

// The Cancel of a save's image and of a filing is honoured at the first look
// after it: no work is done towards a next look (the image is a few
// megabytes, looked at every megabyte; the filing of 30,000 solutions looks
// every 4,096), and what the starting thread reads afterwards is as before.
TEST_F(SearchJobs, ASaveImageAndAFilingStopAtTheirFirstLookAfterTheCancel) {
  struct Case {
    const char* name;
    bool filing;
  };
  for (const Case& c : {Case{"image", false}, Case{"filing", true}}) {
    SCOPED_TRACE(c.name);
    const auto project = SearchProject();
    const auto batch = BatchOf(*project);
    ASSERT_TRUE(batch->Constraint()->LAve(hv::Variant(1.0f)).ok());
    ASSERT_TRUE(batch->Revalidate());
    const auto work = [&](const std::function<bool()>& stopped) -> hv::Status {
      if (c.filing) return batch->Calculate(stopped);
      return project->SaveImage_(hv::hvCompoundProjectFileFormat, File(), stopped).status();
    };
    // A run that nobody stops looks several times: the control.
    int looksOfAWholeRun = 0;
    {
      const auto twin = SearchProject();
      const auto twinBatch = BatchOf(*twin);
      ASSERT_TRUE(twinBatch->Constraint()->LAve(hv::Variant(1.0f)).ok());
      const auto counted = [&] { return ++looksOfAWholeRun, false; };
      const hv::Status whole = c.filing ? twinBatch->Calculate(counted)
                                        : twin->SaveImage_(hv::hvCompoundProjectFileFormat, File(), counted).status();
      ASSERT_TRUE(whole.ok());
    }
    ASSERT_GE(looksOfAWholeRun, 4);

    const StoppedRun run = StopAtSecondLook(work);
    EXPECT_EQ(run.status, hv::Code::E_ABORT);
    EXPECT_EQ(run.looks, 2);
    // As it was: the lists unfiled, the flags set, no file.
    EXPECT_TRUE(batch->Revalidate());
    EXPECT_TRUE(batch->Changed());
    EXPECT_EQ((*batch->Solutions())->Count(), kCount / 3);
    EXPECT_EQ(batch->Solutions_()->Count(), kCount - kCount / 3);
    EXPECT_EQ((*batch->Solutions())->Item(1).value()->LAve(), LAveOf(3));
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "search.lpf"));
  }
}
