// Files that other people's files name: only an ordinary file within its
// bound is read, and nothing else makes the opener wait or read.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>

#include "base/ordinary_file.h"
#include "storage_test_util.h"
#include "support/hang_guard.h"
#include "support/no_file_table.h"

namespace storage_test {
namespace {

using hv::FileRefusal;
using namespace std::chrono_literals;

class OrdinaryFiles : public ::testing::Test {
 protected:
  fs::path Dir() const { return dir_.Path(); }
  fs::path Named(const char* name) const { return dir_.Path() / name; }

 private:
  hvtest::TempFolder dir_;
};

TEST_F(OrdinaryFiles, OnlyAnOrdinaryFileWithinItsBoundIsOpened) {
  constexpr std::uint64_t kBound = 1000;
  WriteText(Named("at_bound.txt"), std::string(kBound, 'a'));
  WriteText(Named("over_bound.txt"), std::string(kBound + 1, 'a'));
  WriteText(Named("empty.txt"), "");
  fs::create_directory(Named("folder"));
  ASSERT_EQ(::mkfifo(Named("pipe").c_str(), 0600), 0);
  const hvtest::BoundSocket socket(Named("socket"));
  fs::create_symlink(Named("at_bound.txt"), Named("link_to_file"));
  fs::create_symlink(Named("pipe"), Named("link_to_pipe"));
  fs::create_symlink(Named("gone"), Named("dangling_link"));
  struct Case {
    fs::path path;
    FileRefusal expected;
    std::uint64_t size;
  };
  const Case cases[] = {
      {Named("at_bound.txt"), FileRefusal::None, kBound},
      {Named("empty.txt"), FileRefusal::None, 0},
      {Named("link_to_file"), FileRefusal::None, kBound},
      {Named("over_bound.txt"), FileRefusal::TooLarge, kBound + 1},
      {Named("missing.txt"), FileRefusal::Missing, 0},
      {Named("at_bound.txt") / "below", FileRefusal::Missing, 0},
      {Named("dangling_link"), FileRefusal::Missing, 0},
      {fs::path(), FileRefusal::Missing, 0},
      {Named("folder"), FileRefusal::Folder, 0},
      {Named("pipe"), FileRefusal::Pipe, 0},
      {Named("link_to_pipe"), FileRefusal::Pipe, 0},
      {Named("socket"), FileRefusal::Socket, 0},
      {"/dev/zero", FileRefusal::Device, 0},
      {"/dev/null", FileRefusal::Device, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const hvtest::HangGuard guard("opening " + c.path.string(), 20s);
    const std::uint64_t before = hvtest::BytesReadSoFar();
    const hv::OrdinaryFile file = hv::OrdinaryFile::Open(c.path, kBound);
    EXPECT_EQ(file.refusal(), c.expected);
    EXPECT_EQ(file.ok(), c.expected == FileRefusal::None);
    EXPECT_EQ(file.ok(), file.fd() >= 0);
    if (c.expected == FileRefusal::None || c.expected == FileRefusal::TooLarge) {
      EXPECT_EQ(file.size(), c.size);
    }
    // Opening reads nothing: what reading /proc/self/io itself counts, at most.
    EXPECT_LT(hvtest::BytesReadSoFar() - before, 4096u);
  }
}

TEST_F(OrdinaryFiles, AWholeReadGivesTheBytesAndStopsAtTheBound) {
  const Bytes content = Pattern(70000, 7);  // more than one read's buffer
  WriteBytes(Named("content.bin"), content);
  std::string bytes = "left over";
  EXPECT_EQ(hv::ReadOrdinaryFile(Named("content.bin"), content.size(), bytes), FileRefusal::None);
  EXPECT_EQ(bytes, std::string(content.begin(), content.end()));

  EXPECT_EQ(hv::ReadOrdinaryFile(Named("content.bin"), content.size() - 1, bytes),
            FileRefusal::TooLarge);
  EXPECT_TRUE(bytes.empty());

  bytes = "left over";
  EXPECT_EQ(hv::ReadOrdinaryFile(Named("missing.bin"), 10, bytes), FileRefusal::Missing);
  EXPECT_TRUE(bytes.empty());
  {
    const hvtest::HangGuard guard("reading the zero device", 20s);
    EXPECT_EQ(hv::ReadOrdinaryFile("/dev/zero", 1u << 30, bytes), FileRefusal::Device);
  }
}

// A file that grows while it is read (a log, a file being copied in) is read
// no further than the bound.
TEST_F(OrdinaryFiles, AFileThatGrowsPastTheBoundWhileReadIsRefused) {
  // /proc/self/status reports size 0 and has a few hundred bytes: the kind
  // of file whose size says nothing about its length.
  std::string bytes;
  EXPECT_EQ(hv::ReadOrdinaryFile("/proc/self/status", 16, bytes), FileRefusal::TooLarge);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(hv::ReadOrdinaryFile("/proc/self/status", 1u << 20, bytes), FileRefusal::None);
  EXPECT_NE(bytes.find("Name:"), std::string::npos);
}

// A file that reads for ever though its size says 0 (/proc/self/pagemap,
// about 256 GB), and one another program keeps writing, are read to the
// bound and no further.
TEST_F(OrdinaryFiles, EndlessFilesAreReadToTheBoundAndNoFurther) {
  constexpr std::uint64_t kBound = 4 * hv::kMiB;
  hvtest::NoFileTable table(Dir(), kBound);
  for (const hvtest::NoFileRow& row : table.Rows()) {
    SCOPED_TRACE(row.what);
    std::string bytes = "left over";
    const std::uint64_t before = hvtest::BytesReadSoFar();
    FileRefusal refusal;
    {
      const hvtest::HangGuard guard("reading a " + row.what, 20s);
      refusal = hv::ReadOrdinaryFile(row.path, kBound, bytes);
    }
    EXPECT_TRUE(row.Refused(refusal)) << int(refusal);
    if (refusal != FileRefusal::None) {
      EXPECT_TRUE(bytes.empty());
    }
    EXPECT_LE(hvtest::BytesReadSoFar() - before, (row.endless ? kBound : 0) + 65536 + 4096);
  }
}

// Where only a file itself is taken, a link is refused as what it is, and a
// file opened in a folder opened before is that folder's, whatever took the
// folder's name meanwhile.
TEST_F(OrdinaryFiles, ALinkIsRefusedWhereOnlyAFileItselfIsTaken) {
  WriteText(Named("file.txt"), "content");
  fs::create_symlink(Named("file.txt"), Named("link"));
  ASSERT_EQ(::mkfifo(Named("pipe").c_str(), 0600), 0);
  const hvtest::BoundSocket socket(Named("socket"));
  EXPECT_EQ(hv::OrdinaryFile::Open(Named("link"), 100).refusal(), FileRefusal::None);
  EXPECT_EQ(hv::OrdinaryFile::Open(Named("link"), 100, hv::OrdinaryFile::Links::Refused).refusal(),
            FileRefusal::Link);
  EXPECT_EQ(hv::OrdinaryFile::Open(Named("file.txt"), 100, hv::OrdinaryFile::Links::Refused).refusal(),
            FileRefusal::None);

  const int folder = ::open(Dir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  const std::pair<const char*, FileRefusal> cases[] = {{"file.txt", FileRefusal::None},
                                                       {"link", FileRefusal::Link},
                                                       {"pipe", FileRefusal::Pipe},
                                                       {"socket", FileRefusal::Socket},
                                                       {"missing", FileRefusal::Missing}};
  for (const auto& [name, refusal] : cases) {
    SCOPED_TRACE(name);
    const hvtest::HangGuard guard(std::string("opening ") + name + " in its folder", 20s);
    EXPECT_EQ(hv::OrdinaryFile::OpenInFolder(folder, name, 100).refusal(), refusal);
  }
  // The folder's name now leads elsewhere: the file is still the first folder's.
  fs::rename(Dir(), Dir().string() + "-moved");
  fs::create_directory(Dir());
  WriteText(Named("file.txt"), "other");
  std::string bytes;
  EXPECT_EQ(hv::ReadWhole(hv::OrdinaryFile::OpenInFolder(folder, "file.txt", 100), 100, bytes), FileRefusal::None);
  EXPECT_EQ(bytes, "content");
  ::close(folder);
  fs::remove_all(Dir().string() + "-moved");
}

// A file that says far more than its bound (a sparse file of 64 GB, as one
// another program keeps growing says by the time it is opened) is refused
// without room being made for what it says: an allocator that cannot give
// 64 GB ends the program rather than fail the request.
TEST_F(OrdinaryFiles, AFileRefusedForItsSizeIsGivenNoRoom) {
  const fs::path huge = Named("huge.mdb");
  WriteText(huge, "");
  fs::resize_file(huge, std::uintmax_t{64} << 30);
  std::string bytes;
  const hv::OrdinaryFile opened = hv::OrdinaryFile::Open(huge, 1000);
  EXPECT_EQ(opened.refusal(), FileRefusal::TooLarge);
  EXPECT_EQ(hv::ReadWhole(opened, 1000, bytes), FileRefusal::TooLarge);
  EXPECT_LT(bytes.capacity(), 1000000u);
  // Opened within a larger bound than the read's, the read's bound holds.
  fs::resize_file(huge, 5000);
  EXPECT_EQ(hv::ReadWhole(hv::OrdinaryFile::Open(huge, 10000), 1000, bytes), FileRefusal::TooLarge);
  EXPECT_TRUE(bytes.empty());
}

// A copy takes the file a piece at a time, in order, and stops at the bound
// or when the taker cannot take more.
TEST_F(OrdinaryFiles, PiecesComeInOrderAndStopAtTheBoundOrTheTaker) {
  const Bytes content = Pattern(200000, 3);
  WriteBytes(Named("content.bin"), content);
  std::string joined;
  std::size_t largest = 0;
  const auto take = [&](std::string_view piece) {
    joined.append(piece);
    largest = std::max(largest, piece.size());
    return true;
  };
  EXPECT_EQ(hv::ReadPieces(hv::OrdinaryFile::Open(Named("content.bin"), content.size()), content.size(), take),
            FileRefusal::None);
  EXPECT_EQ(joined, std::string(content.begin(), content.end()));
  EXPECT_LE(largest, 65536u);

  joined.clear();
  EXPECT_EQ(hv::ReadPieces(hv::OrdinaryFile::Open(Named("content.bin"), 300000), 100000, take),
            FileRefusal::TooLarge);
  EXPECT_LE(joined.size(), 100000u);

  int taken = 0;
  EXPECT_EQ(hv::ReadPieces(hv::OrdinaryFile::Open(Named("content.bin"), 300000), 300000,
                           [&](std::string_view) { return ++taken < 2; }),
            FileRefusal::Unreadable);
  EXPECT_EQ(taken, 2);
  EXPECT_EQ(hv::ReadPieces(hv::OrdinaryFile::Open(Named("missing.bin"), 10), 10, take), FileRefusal::Missing);
}

TEST_F(OrdinaryFiles, AFileWithoutReadPermissionIsDenied) {
  WriteText(Named("secret.txt"), "x");
  fs::permissions(Named("secret.txt"), fs::perms::none);
  std::string bytes;
  const FileRefusal refusal = hv::ReadOrdinaryFile(Named("secret.txt"), 10, bytes);
  // The administrator reads every file.
  EXPECT_EQ(refusal, ::geteuid() == 0 ? FileRefusal::None : FileRefusal::Denied);
}

}  // namespace
}  // namespace storage_test
