// The whole-file replacement that every writer of the suite uses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/storage/atomic_file.h"
#include "storage_test_util.h"

using hv::Code;
using hv::storage::WriteFileAtomically;
using namespace storage_test;

namespace {

class AtomicFile : public TempDirTest {};

TEST_F(AtomicFile, CreatesAndReplaces) {
  const fs::path p = Path("palette.lrf");
  ASSERT_TRUE(WriteFileAtomically(p, Pattern(68, 1)).ok());
  EXPECT_EQ(ReadBytes(p), Pattern(68, 1));
  // A new file gets the permissions the process's umask leaves.
  mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(Mode(p), 0666u & ~mask);

  ::chmod(p.c_str(), 0604);
  ASSERT_TRUE(WriteFileAtomically(p, Bytes{}).ok());
  EXPECT_EQ(ReadBytes(p), Bytes{});
  EXPECT_EQ(Mode(p), 0604u);
  EXPECT_EQ(Listing(), std::vector<std::string>{"palette.lrf"});
}

TEST_F(AtomicFile, SymbolicLinkKeepsPointingAtTheFile) {
  fs::create_directory(Path("real"));
  const fs::path real = Path("real") / "templates.ltf";
  WriteText(real, "old");
  fs::create_symlink(real, Path("link.ltf"));
  ASSERT_TRUE(WriteFileAtomically(Path("link.ltf"), Bytes{'n', 'e', 'w'}).ok());
  EXPECT_TRUE(fs::is_symlink(Path("link.ltf")));
  EXPECT_EQ(ReadBytes(real), (Bytes{'n', 'e', 'w'}));
}

TEST_F(AtomicFile, Refusals) {
  fs::create_directory(Path("folder"));
  EXPECT_EQ(WriteFileAtomically(Path("missing/file"), Bytes{1}), Code::STG_E_PATHNOTFOUND);
  EXPECT_EQ(WriteFileAtomically(Path("folder"), Bytes{1}), Code::STG_E_ACCESSDENIED);
  EXPECT_TRUE(fs::is_directory(Path("folder")));
}

}  // namespace
