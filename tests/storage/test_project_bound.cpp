// The project bound against the compound files written under it: every file
// a commit writes opens again, one that would not is refused before a byte
// is written, and a save over an existing file reads only what it keeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "base/ordinary_file.h"
#include "base/storage/compound_file.h"
#include "storage_test_util.h"

using hv::Code;
using hv::storage::CompoundFile;
using namespace storage_test;

namespace {

class ProjectBound : public TempDirTest {};

// A file of the root, one storage and one stream of `n` bytes (4096 or more,
// so in sectors of its own): the header, one FAT sector (it covers 128
// sectors), one directory sector (four entries) and the stream's sectors.
std::uint64_t OneStreamFileBytes(std::uint64_t n) { return 512 + 512 * (1 + 1 + (n + 511) / 512); }

// The directory entry named `name`, found by its name.
std::size_t EntryOf(const Bytes& b, const std::u16string& name) {
  for (std::size_t at = 512; at + 128 <= b.size(); at += 128) {
    bool same = b[at + 64] == 2 * (name.size() + 1);
    for (std::size_t k = 0; same && k < name.size(); ++k)
      same = b[at + 2 * k] == (name[k] & 0xFF) && b[at + 2 * k + 1] == (name[k] >> 8);
    if (same) return at;
  }
  ADD_FAILURE() << "no entry";
  return 0;
}

Bytes ProjectOf(const fs::path& file) { return ReadBack(file, u"IProject", u"Contents"); }

// The bound set to the size of a file with a stream of 20000 bytes: 40
// sectors (as many as 20480 bytes fill), 22016 bytes. That file and a smaller one commit and open; one
// sector more is refused before the file is touched, new or existing, and
// FileSize names the size it would have had.
TEST_F(ProjectBound, AFileJustAboveTheBoundIsRefusedBeforeWritingAndOneAtItOpens) {
  ASSERT_EQ(OneStreamFileBytes(20000), 22016u);
  const hv::ScopedProjectBound bound(22016);
  struct Case {
    const char* name;
    std::size_t streamBytes;
    bool existing;  // a file of the name is there before the commit
    bool written;
  };
  const Case cases[] = {
      {"below, new", 19000, false, true},   {"at the bound, new", 20000, false, true},
      {"at the bound, over a file", 20000, true, true}, {"a sector above, new", 20481, false, false},
      {"a sector above, over a file", 20992, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = Path(std::string(c.name) + ".lpf");
    Bytes before;
    if (c.existing) {
      MakeFile(file, {{u"IProject", u"Contents", Pattern(5000, 1)}});
      before = ReadBytes(file);
    }
    const Bytes contents = Pattern(c.streamBytes, 2);
    {
      auto cf = c.existing ? CompoundFile::OpenToReplace(file, u"IProject") : CompoundFile::Create(file);
      ASSERT_TRUE(cf.ok()) << std::hex << cf.status().value();
      auto s = cf->CreateStorage(u"IProject");
      ASSERT_TRUE(s.ok());
      ASSERT_TRUE(s->WriteStream(u"Contents", contents).ok());
      EXPECT_EQ(cf->FileSize().value_or(0), OneStreamFileBytes(c.streamBytes));
      EXPECT_EQ(cf->Commit(), c.written ? Code::S_OK : Code::E_OUTOFMEMORY);
    }
    if (c.written) {
      EXPECT_EQ(fs::file_size(file), OneStreamFileBytes(c.streamBytes));
      EXPECT_EQ(ProjectOf(file), contents);
    } else if (c.existing) {
      EXPECT_EQ(ReadBytes(file), before);
    } else {
      EXPECT_FALSE(fs::exists(file));
    }
  }
  // Nothing beside the files: no temporary file left by a refusal.
  EXPECT_EQ(Listing().size(), 4u);
}

// A file over the bound (saved before the bound was lowered, as a search
// written by an older build): it does not open, but a save over it reads
// only what it keeps, so it is saved again smaller, and every other part
// stays; the old project's storage is never read, so even a broken chain
// there does not stop the save.
TEST_F(ProjectBound, ASaveOverAFileReadsOnlyTheStoragesItKeeps) {
  const fs::path file = Path("large.lpf");
  const Bytes kept = Pattern(6000, 3), keptSmall = Pattern(100, 4), oldProject = Pattern(60000, 5);
  MakeFile(file, {{u"IConstraints", u"Kept", kept},
                  {u"IConstraints", u"Small", keptSmall},
                  {u"IProject", u"Contents", oldProject},
                  {u"IProject", u"Other", Pattern(10, 6)}});
  for (const bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "the old project's chain broken" : "whole");
    if (broken) {
      Bytes b = ReadBytes(file);
      const std::size_t e = EntryOf(b, u"Contents");
      for (int k = 0; k < 4; ++k) b[e + 116 + k] = 0xF0;  // a start sector beyond the file
      WriteBytes(file, b);
      EXPECT_EQ(CompoundFile::Open(file).status(), Code::STG_E_DOCFILECORRUPT);
    }
    std::optional<hv::ScopedProjectBound> bound(20000);
    EXPECT_EQ(CompoundFile::Open(file).status(), Code::E_OUTOFMEMORY);
    const Bytes newProject = Pattern(5000, broken ? 8 : 7);
    {
      auto cf = CompoundFile::OpenToReplace(file, u"IProject");
      ASSERT_TRUE(cf.ok()) << std::hex << cf.status().value();
      // The storage to replace is there, empty.
      auto s = cf->OpenStorage(u"IProject");
      ASSERT_TRUE(s.ok());
      EXPECT_EQ(s->ReadStream(u"Contents").status(), Code::STG_E_PATHNOTFOUND);
      ASSERT_TRUE(s->WriteStream(u"Contents", newProject).ok());
      ASSERT_TRUE(cf->Commit().ok());
    }
    EXPECT_EQ(ProjectOf(file), newProject);
    EXPECT_EQ(ReadBack(file, u"IConstraints", u"Kept"), kept);
    EXPECT_EQ(ReadBack(file, u"IConstraints", u"Small"), keptSmall);
    EXPECT_EQ(OleList(file).out,
              "D IConstraints\nD IProject\nF IConstraints/Kept 6000\nF IConstraints/Small 100\n"
              "F IProject/Contents 5000\n");
    // The file over its own self once more (as a second save does): the same.
    {
      auto cf = CompoundFile::OpenToReplace(file, u"IProject");
      ASSERT_TRUE(cf.ok());
      ASSERT_TRUE(cf->OpenStorage(u"IProject")->WriteStream(u"Contents", newProject).ok());
      ASSERT_TRUE(cf->Commit().ok());
    }
    EXPECT_EQ(ProjectOf(file), newProject);
    EXPECT_EQ(ReadBack(file, u"IConstraints", u"Kept"), kept);
    // Back to a large old project for the second round.
    bound.reset();
    {
      auto cf = CompoundFile::Open(file);
      ASSERT_TRUE(cf.ok());
      ASSERT_TRUE(cf->CreateStorage(u"IProject")->WriteStream(u"Contents", oldProject).ok());
      ASSERT_TRUE(cf->Commit().ok());
    }
  }
}

// What is kept is read within the bound: kept parts beyond it refuse the
// save (a file that would not open again) before a byte is written.
TEST_F(ProjectBound, KeptPartsBeyondTheBoundRefuseTheSave) {
  const fs::path file = Path("kept.lpf");
  MakeFile(file, {{u"IConstraints", u"Kept", Pattern(30000, 1)}, {u"IProject", u"Contents", Pattern(10, 2)}});
  const Bytes before = ReadBytes(file);
  const hv::ScopedProjectBound bound(20000);
  EXPECT_EQ(CompoundFile::OpenToReplace(file, u"IProject").status(), Code::E_OUTOFMEMORY);
  EXPECT_EQ(CompoundFile::OpenToReplace(file, u"IConstraints").status(), Code::S_OK);
  EXPECT_EQ(ReadBytes(file), before);
}

}  // namespace
