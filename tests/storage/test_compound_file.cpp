// Reading and writing compound files, checked against files and readers of
// other tools (olefile, gsf).
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/file_codes.h"
#include "base/storage/compound_file.h"
#include "base/storage/compound_format.h"
#include "storage_test_util.h"

using hv::Code;
using hv::storage::CompoundFile;
using namespace storage_test;

namespace {

class ProjectStreamSize : public TempDirTest, public ::testing::WithParamInterface<std::size_t> {};

// Empty, mini-stream, regular, multi-sector and DIFAT-sized (more than 109 FAT
// sectors) streams.
TEST_P(ProjectStreamSize, ReadsBackAndAgreesWithOlefile) {
  const std::size_t size = GetParam();
  const Bytes content = Pattern(size, static_cast<std::uint32_t>(size));
  const fs::path file = Path("project.lpf");
  MakeFile(file, {{u"IProject", u"Contents", content}});

  EXPECT_EQ(ReadBack(file, u"IProject", u"Contents"), content);

  Outcome list = OleList(file);
  ASSERT_EQ(list.status, 0) << list.out;
  EXPECT_EQ(list.out, "D IProject\nF IProject/Contents " + std::to_string(size) + "\n");
  EXPECT_EQ(OleStream(file, "IProject/Contents", Path("olefile.bin")), content);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProjectStreamSize,
                         ::testing::Values(0u, 100u, 5000u, 70000u, 8000000u));

class CompoundFileTest : public TempDirTest {};

// Sizes around the mini-stream cut-off and the sector sizes, many siblings
// (a deep directory tree) and several storages: olefile must find every one.
TEST_F(CompoundFileTest, ManyElementsAtSizeBoundaries) {
  const std::size_t sizes[] = {0, 1, 63, 64, 65, 511, 512, 513, 4095, 4096, 4097, 9000};
  std::vector<Element> elements;
  std::string expected;
  std::vector<std::string> lines;
  for (int s = 0; s < 3; ++s) {
    std::u16string storage = u"Storage" + std::u16string(1, static_cast<char16_t>(u'A' + s));
    lines.push_back("D Storage" + std::string(1, static_cast<char>('A' + s)));
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
      std::string name = "S" + std::to_string(i) + (i % 2 ? "odd" : "");
      elements.push_back({storage, std::u16string(name.begin(), name.end()),
                          Pattern(sizes[i], static_cast<std::uint32_t>(100 * s + i))});
      lines.push_back("F Storage" + std::string(1, static_cast<char>('A' + s)) + "/" + name + " " +
                      std::to_string(sizes[i]));
    }
  }
  const fs::path file = Path("many.cfb");
  MakeFile(file, elements);

  std::sort(lines.begin(), lines.end());
  for (auto& l : lines) expected += l + "\n";
  Outcome list = OleList(file);
  ASSERT_EQ(list.status, 0) << list.out;
  EXPECT_EQ(list.out, expected);
  EXPECT_EQ(OleStream(file, "StorageB/S9odd", Path("x.bin")), elements[12 + 9].bytes);
  EXPECT_EQ(OleStream(file, "StorageC/S8", Path("y.bin")), elements[24 + 8].bytes);

  auto cf = CompoundFile::Open(file);
  ASSERT_TRUE(cf.ok());
  for (const auto& e : elements) {
    auto s = cf->OpenStorage(e.storage);
    ASSERT_TRUE(s.ok());
    auto bytes = s->ReadStream(e.stream);
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(*bytes, e.bytes);
  }
}

// A file made by gsf from plain files: its tree, mini stream, regular
// streams and DIFAT as another writer lays them out.
TEST_F(CompoundFileTest, ReadsFileWrittenByGsf) {
  const fs::path src = Path("src");
  fs::create_directories(src / "IConstraints");
  fs::create_directories(src / "IProject");
  fs::create_directories(src / "Big");
  const Bytes constraints = Pattern(300, 1), project = Pattern(70000, 2), big = Pattern(8000000, 3);
  WriteBytes(src / "IConstraints" / "Contents", constraints);
  WriteBytes(src / "IProject" / "Contents", project);
  WriteBytes(src / "Big" / "Data", big);
  std::string roots;
  for (int i = 1; i <= 20; ++i) {
    std::string name = "r" + std::to_string(i);
    WriteBytes(src / name, Pattern(static_cast<std::size_t>(i) * 37, 100 + i));
    roots += " " + name;
  }
  const fs::path file = Path("gsf.lcf");
  Outcome made = Shell("cd " + Quote(src) + " && gsf createole " + Quote(file) +
                   " IConstraints IProject Big" + roots + " >/dev/null 2>&1");
  ASSERT_EQ(made.status, 0);

  EXPECT_TRUE(hv::storage::IsCompoundFile(file));
  // Names compare without regard to case, as the format requires.
  EXPECT_EQ(ReadBack(file, u"iconstraints", u"CONTENTS"), constraints);
  EXPECT_EQ(ReadBack(file, u"IProject", u"Contents"), project);
  EXPECT_EQ(ReadBack(file, u"Big", u"Data"), big);

  // Saving the project into it keeps every other element, byte for byte.
  const Bytes newProject = Pattern(5000, 4);
  {
    auto cf = CompoundFile::Open(file);
    ASSERT_TRUE(cf.ok());
    auto s = cf->CreateStorage(u"IProject");
    ASSERT_TRUE(s.ok());
    ASSERT_TRUE(s->WriteStream(u"Contents", newProject).ok());
    ASSERT_TRUE(cf->Commit().ok());
  }
  EXPECT_EQ(ReadBack(file, u"IConstraints", u"Contents"), constraints);
  EXPECT_EQ(ReadBack(file, u"IProject", u"Contents"), newProject);
  EXPECT_EQ(OleStream(file, "IConstraints/Contents", Path("c.bin")), constraints);
  EXPECT_EQ(OleStream(file, "r13", Path("r.bin")), Pattern(13 * 37, 113));
  EXPECT_EQ(OleStream(file, "Big/Data", Path("b.bin")), big);
  Outcome list = OleList(file);
  EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 3 + 3 + 20);
}

// A version-4 file (4096-byte sectors) made by hand, see make_v4.py.
TEST_F(CompoundFileTest, ReadsVersion4File) {
  const fs::path file = Path("v4.lcf");
  ASSERT_EQ(Shell(Script("make_v4.py") + " " + Quote(file)).status, 0);
  Bytes contents(100), big(5000);
  for (std::size_t i = 0; i < contents.size(); ++i) contents[i] = static_cast<std::uint8_t>((7 * i + 3) % 256);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>((13 * i + 5) % 251);

  EXPECT_TRUE(hv::storage::IsCompoundFile(file));
  EXPECT_EQ(ReadBack(file, u"IConstraints", u"Contents"), contents);
  EXPECT_EQ(ReadBack(file, u"IConstraints", u"Big"), big);

  // Saved again (as version 3), its elements survive.
  {
    auto cf = CompoundFile::Open(file);
    ASSERT_TRUE(cf.ok());
    ASSERT_TRUE(cf->CreateStorage(u"IProject").ok());
    ASSERT_TRUE(cf->Commit().ok());
  }
  EXPECT_EQ(OleList(file).out, "D IConstraints\nD IProject\nF IConstraints/Big 5000\nF IConstraints/Contents 100\n");
  EXPECT_EQ(ReadBack(file, u"IConstraints", u"Big"), big);
}

// Project and constraints share one file; rewriting one keeps the other.
TEST_F(CompoundFileTest, RewritingOneStorageKeepsTheOther) {
  const fs::path file = Path("shared.lpf");
  const Bytes constraints = Pattern(777, 5), oldProject = Pattern(6000, 6), newProject = Pattern(120, 7);
  MakeFile(file, {{u"IConstraints", u"Contents", constraints},
                  {u"IProject", u"Contents", oldProject},
                  {u"IProject", u"Stale", Pattern(10, 8)}});
  {
    auto cf = CompoundFile::Open(file);
    ASSERT_TRUE(cf.ok());
    // Replacing under another spelling replaces the same element.
    auto s = cf->CreateStorage(u"iproject");
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s->ReadStream(u"Contents").status(), Code::STG_E_PATHNOTFOUND);
    ASSERT_TRUE(s->WriteStream(u"Contents", Pattern(50, 9)).ok());
    ASSERT_TRUE(s->WriteStream(u"CONTENTS", newProject).ok());
    ASSERT_TRUE(cf->Commit().ok());
  }
  EXPECT_EQ(ReadBack(file, u"IConstraints", u"Contents"), constraints);
  EXPECT_EQ(ReadBack(file, u"IProject", u"Contents"), newProject);
  EXPECT_EQ(OleList(file).out,
            "D IConstraints\nD iproject\nF IConstraints/Contents 777\nF iproject/CONTENTS 120\n");

  // And the other way round.
  {
    auto cf = CompoundFile::Open(file);
    ASSERT_TRUE(cf.ok());
    auto s = cf->CreateStorage(u"IConstraints");
    ASSERT_TRUE(s.ok());
    ASSERT_TRUE(s->WriteStream(u"Contents", Bytes{1, 2, 3}).ok());
    ASSERT_TRUE(cf->Commit().ok());
  }
  EXPECT_EQ(ReadBack(file, u"IProject", u"Contents"), newProject);
  EXPECT_EQ(ReadBack(file, u"IConstraints", u"Contents"), (Bytes{1, 2, 3}));
}

// Commit may be called again on the same open file; the file stays locked.
TEST_F(CompoundFileTest, CommitTwice) {
  const fs::path file = Path("twice.lpf");
  {
    auto cf = CompoundFile::Create(file);
    ASSERT_TRUE(cf.ok());
    auto s = cf->CreateStorage(u"IProject");
    ASSERT_TRUE(s.ok());
    ASSERT_TRUE(s->WriteStream(u"Contents", Pattern(10, 1)).ok());
    ASSERT_TRUE(cf->Commit().ok());
    ASSERT_TRUE(s->WriteStream(u"Contents", Pattern(20000, 2)).ok());
    ASSERT_TRUE(cf->Commit().ok());
    EXPECT_EQ(CompoundFile::Open(file).status(), Code::STG_E_SHAREVIOLATION);
  }
  EXPECT_EQ(ReadBack(file, u"IProject", u"Contents"), Pattern(20000, 2));
  EXPECT_EQ(Listing(), std::vector<std::string>{"twice.lpf"});
}

TEST(CompoundNames, RulesOfTheFormat) {
  using hv::storage::detail::CompareNames;
  using hv::storage::detail::ValidName;
  EXPECT_EQ(CompareNames(u"Contents", u"CONTENTS"), 0);
  EXPECT_EQ(CompareNames(u"\u00e5ngstr\u00f6m", u"\u00c5NGSTR\u00d6M"), 0);
  EXPECT_EQ(CompareNames(u"\u0434\u0430", u"\u0414\u0410"), 0);
  EXPECT_LT(CompareNames(u"Zz", u"aaa"), 0);  // shorter first
  EXPECT_LT(CompareNames(u"abc", u"ABD"), 0);
  EXPECT_NE(CompareNames(u"a", u"b"), 0);
  EXPECT_TRUE(ValidName(std::u16string(31, u'x')));
  for (std::u16string bad : {std::u16string(), std::u16string(32, u'x'), std::u16string(u"a/b"),
                             std::u16string(u"a\\b"), std::u16string(u"a:b"), std::u16string(u"a!b")})
    EXPECT_FALSE(ValidName(bad));
}

TEST_F(CompoundFileTest, InvalidNamesRefused) {
  auto cf = CompoundFile::Create(Path("names.lpf"));
  ASSERT_TRUE(cf.ok());
  EXPECT_EQ(cf->CreateStorage(u"").status(), Code::E_INVALIDARG);
  EXPECT_EQ(cf->CreateStorage(u"IProject/Contents").status(), Code::E_INVALIDARG);
  auto s = cf->CreateStorage(std::u16string(31, u'n'));
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(s->WriteStream(std::u16string(32, u'n'), Bytes{1}), Code::E_INVALIDARG);
}

}  // namespace

namespace {

// A file opened from a disk mounted read-only: every write to it is refused
// as the disk's, as a new file on that disk is, not as a matter of
// permissions the user could change. The disk is a memory disk of a child
// process's own mount namespace (the administrator's right; elsewhere the
// test is skipped).
TEST(CompoundFileOnAReadOnlyDisk, WritesAreRefusedAsTheDisksNotAsPermissions) {
  const hvtest::TempFolder scratch;
  const fs::path disk = scratch.Path() / "disk";
  fs::create_directory(disk);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Exit codes: 0 right, 77 cannot make the disk, 1.. what went wrong.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("none", disk.c_str(), "tmpfs", 0, nullptr) != 0)
      std::_Exit(77);
    const fs::path file = disk / "project.lpf";
    {
      auto made = hv::storage::CompoundFile::Create(file);
      if (!made.ok() || !made->CreateStorage(u"IProject").ok() || !made->Commit().ok())
        std::_Exit(1);
    }
    if (::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      std::_Exit(77);
    auto opened = hv::storage::CompoundFile::Open(file);
    if (!opened.ok()) std::_Exit(2);
    if (opened->CreateStorage(u"IProject").status() != hv::kDiskWriteProtected) std::_Exit(3);
    if (opened->Commit() != hv::kDiskWriteProtected) std::_Exit(4);
    if (hv::storage::CompoundFile::Create(disk / "other.lpf").status() != hv::kDiskWriteProtected)
      std::_Exit(5);
    std::_Exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace for a read-only disk here";
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "1: not made, 2: not opened, 3: storage, 4: commit, 5: new file";
}

}  // namespace
