// A project file holding a solution search, written in the steps a window
// uses to write it off its own thread: a save the disk refuses leaves a
// changed search changed, and a save stopped half-way writes nothing.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include "base/storage/fault_injection.h"
#include "engine/hvcompute.h"
#include "engine/standards/solution.h"
#include "engine/standards/standard_batch.h"
#include "settings_fixture.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

hv::Text TextOf(const fs::path& p) { return hv::Text(hv::Utf8ToUtf16(p.string())); }

std::vector<char> Read(const fs::path& p) {
  std::vector<char> bytes(static_cast<std::size_t>(fs::file_size(p)));
  std::FILE* f = std::fopen(p.c_str(), "rb");
  EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
  return bytes;
}

// A project whose search holds `count` solutions (about 126 bytes each).
std::shared_ptr<hv::Project> ProjectWithSearch(int count) {
  hv::InstallBatchMaker();
  auto project = hv::Project::Create();
  EXPECT_TRUE(project->HasABatch(true).ok());
  auto batch = std::dynamic_pointer_cast<hv::StandardBatch>(project->Batch().value());
  EXPECT_TRUE(batch->Type(hv::hvBS3Standard).ok());
  batch->ResetRecalculate(false);
  for (int i = 0; i < count; ++i) {
    auto s = hv::Solution::Create();
    s->Spacing_(static_cast<float>(i));
    EXPECT_TRUE(batch->Solutions_()->Add(s).ok());
  }
  return project;
}

// A project of a search saved in a folder of its own.
class SearchFile : public ::testing::Test {
 protected:
  void Save(int solutions) {
    project = ProjectWithSearch(solutions);
    ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, TextOf(file)).ok());
    saved = Read(file);
  }
  hvtest::SettingsScope settings;
  const hvtest::TempFolder folder;
  const fs::path file = folder.Path() / "road.lpf";
  std::shared_ptr<hv::Project> project;
  std::vector<char> saved;
};

TEST_F(SearchFile, ASaveTheDiskRefusesLeavesAChangedSearchChanged) {
  Save(3);
  auto batch = std::dynamic_pointer_cast<hv::StandardBatch>(project->Batch().value());
  ASSERT_FALSE(batch->Changed());

  // Only the search changed: a disk that refuses the writing leaves it so.
  ASSERT_TRUE(batch->Pole(1.5f).ok());
  ASSERT_TRUE(batch->Changed());
  {
    const hv::storage::testing::ScopedFault full(
        [](hv::storage::testing::Step step) { return step == hv::storage::testing::Step::Write ? ENOSPC : 0; });
    EXPECT_EQ(project->Save(hv::hvCompoundProjectFileFormat), hv::Code::STG_E_MEDIUMFULL);
  }
  EXPECT_TRUE(batch->Changed());
  EXPECT_EQ(Read(file), saved);
  ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat).ok());
  EXPECT_FALSE(batch->Changed());
  EXPECT_FALSE(project->Changed());
  EXPECT_NE(Read(file), saved);
}

// A file of two megabytes and more: the progress hears of each megabyte up
// to the file's size; stopped at its first word, nothing is written, and the
// project keeps its name, its changes and its file.
TEST_F(SearchFile, AWriteStoppedByItsProgressLeavesTheFileAsItWas) {
  Save(20000);
  ASSERT_TRUE(project->Description(hv::Text(u"changed")).ok());

  auto image = project->SaveImage_(hv::hvCompoundProjectFileFormat, TextOf(folder.Path() / "other.lpf"));
  ASSERT_TRUE(image.ok());
  EXPECT_TRUE(project->Changed());
  int heard = 0;
  EXPECT_EQ(hv::Project::WriteImage_(*image, [&](std::uint64_t, std::uint64_t) { return ++heard < 1; }),
            hv::Code::E_ABORT);
  EXPECT_EQ(heard, 1);
  EXPECT_FALSE(fs::exists(folder.Path() / "other.lpf"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);

  image = project->SaveImage_(hv::hvCompoundProjectFileFormat);
  ASSERT_TRUE(image.ok());
  std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
  ASSERT_TRUE(hv::Project::WriteImage_(*image, [&](std::uint64_t written, std::uint64_t total) {
                progress.emplace_back(written, total);
                return true;
              }).ok());
  EXPECT_TRUE(project->Changed());  // until the window says the file is there
  project->Saved_(*image);
  EXPECT_FALSE(project->Changed());
  EXPECT_EQ(project->Filename(), TextOf(file));
  const std::uint64_t size = fs::file_size(file);
  ASSERT_GE(progress.size(), 3u);
  for (std::size_t i = 0; i < progress.size(); ++i) {
    EXPECT_EQ(progress[i].second, size);
    if (i > 0) {
      EXPECT_GT(progress[i].first, progress[i - 1].first);
    }
  }
  EXPECT_EQ(progress.back().first, size);
  EXPECT_NE(Read(file), saved);
}

}  // namespace
