// The whole-file replacement that every writer of the suite uses: refusals,
// failures at each step of a save, a content written in pieces, saves killed
// half way; and the scratch files of a writer's parts.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <thread>

#include "base/file_codes.h"
#include "base/storage/atomic_file.h"
#include "base/storage/fault_injection.h"
#include "base/storage/scratch_file.h"
#include "storage_test_util.h"

using hv::Code;
using hv::storage::Existing;
using hv::storage::ScratchFile;
using hv::storage::WriteFileAtomically;
using hv::storage::testing::ScopedFault;
using hv::storage::testing::Step;
using namespace storage_test;

namespace {

class AtomicFile : public TempDirTest {
 protected:
  // Whether this folder's file system creates files without a name.
  bool UnnamedFiles() const {
    int fd = ::open(temp_.Path().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
  }
};

// How a save makes its temporary file: without a name where the file system
// allows it, else under a temporary name (forced by refusing unnamed files).
enum class Temp { Unnamed, Named };
const char* ToString(Temp t) { return t == Temp::Unnamed ? "unnamed" : "named"; }

// A hook that makes `at` fail with `error` and keeps saves to `temp` files.
hv::storage::testing::FaultHook FailAt(Temp temp, Step at, int error) {
  return [=](Step step) {
    if (temp == Temp::Named && step == Step::UnnamedTemp) return EOPNOTSUPP;
    return step == at ? error : 0;
  };
}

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
  EXPECT_EQ(hv::storage::CheckWritable(Path("missing/file")), Code::STG_E_PATHNOTFOUND);
  EXPECT_EQ(hv::storage::CheckWritable(Path("new")), Code::S_OK);
  EXPECT_EQ(Listing(), std::vector<std::string>{"folder"});
}

TEST_F(AtomicFile, KeepNeverReplacesAFile) {
  const fs::path p = Path("table.typ");
  ASSERT_TRUE(WriteFileAtomically(p, Bytes{1, 2}, Existing::Keep).ok());
  EXPECT_EQ(ReadBytes(p), (Bytes{1, 2}));
  EXPECT_EQ(WriteFileAtomically(p, Bytes{3}, Existing::Keep), Code::STG_E_FILEALREADYEXISTS);
  EXPECT_EQ(hv::storage::CheckWritable(p, Existing::Keep), Code::STG_E_FILEALREADYEXISTS);
  EXPECT_EQ(ReadBytes(p), (Bytes{1, 2}));
  // A name taken by a symbolic link counts, even when it points nowhere.
  fs::create_symlink(Path("nowhere"), Path("dangling.typ"));
  EXPECT_EQ(WriteFileAtomically(Path("dangling.typ"), Bytes{3}, Existing::Keep), Code::STG_E_FILEALREADYEXISTS);
  EXPECT_FALSE(fs::exists(Path("nowhere")));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"dangling.typ", "table.typ"}));
}

// A file that appears while the new one is written is not replaced either:
// the new file is linked to a free name, never renamed over one.
TEST_F(AtomicFile, KeepRefusesAFileThatAppearsDuringTheSave) {
  const fs::path p = Path("table.typ");
  for (Temp temp : {Temp::Unnamed, Temp::Named}) {
    SCOPED_TRACE(ToString(temp));
    fs::remove(p);
    ScopedFault fault([&](Step step) {
      if (temp == Temp::Named && step == Step::UnnamedTemp) return EOPNOTSUPP;
      if (step == Step::Place) WriteText(p, "other");
      return 0;
    });
    EXPECT_EQ(WriteFileAtomically(p, Bytes{1, 2}, Existing::Keep), Code::STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(ReadBytes(p), (Bytes{'o', 't', 'h', 'e', 'r'}));
    EXPECT_EQ(Listing(), std::vector<std::string>{"table.typ"});
  }
}

TEST_F(AtomicFile, FailureAtAnyStepLeavesThePreviousFile) {
  struct Case {
    Step step;
    int error;
    Code expected;
  } cases[] = {
      {Step::Write, ENOSPC, Code::STG_E_MEDIUMFULL},  {Step::Write, EIO, Code::STG_E_WRITEFAULT},
      {Step::Sync, EIO, Code::STG_E_WRITEFAULT},      {Step::Close, EIO, Code::STG_E_WRITEFAULT},
      {Step::Close, EDQUOT, Code::STG_E_MEDIUMFULL},  {Step::Link, ENOSPC, Code::STG_E_MEDIUMFULL},
      {Step::Place, EIO, Code::STG_E_WRITEFAULT},     {Step::NamedTemp, EACCES, Code::STG_E_ACCESSDENIED},
      // A read-only disk is told apart from a refused permission.
      {Step::UnnamedTemp, EROFS, hv::kDiskWriteProtected},
      {Step::NamedTemp, EROFS, hv::kDiskWriteProtected},
  };
  const fs::path p = Path("project.lpf");
  const bool unnamed = UnnamedFiles();
  for (Temp temp : {Temp::Unnamed, Temp::Named}) {
    if (temp == Temp::Unnamed && !unnamed) continue;  // this file system names every file
    for (const Case& c : cases) {
      // Only one way of making the temporary file meets each of these steps.
      if ((c.step == Step::Link || c.step == Step::UnnamedTemp) && temp == Temp::Named) continue;
      if (c.step == Step::NamedTemp && temp == Temp::Unnamed) continue;
      SCOPED_TRACE(std::string(ToString(temp)) + " step " + std::to_string(static_cast<int>(c.step)));
      WriteBytes(p, Pattern(100, 1));
      for (Existing existing : {Existing::Replace, Existing::Keep}) {
        const fs::path target = existing == Existing::Replace ? p : Path("new.typ");
        ScopedFault fault(FailAt(temp, c.step, c.error));
        EXPECT_EQ(WriteFileAtomically(target, Pattern(5000, 2), existing), c.expected);
      }
      EXPECT_EQ(ReadBytes(p), Pattern(100, 1));
      EXPECT_EQ(Listing(), std::vector<std::string>{"project.lpf"});
    }
  }
  // Without a fault both ways succeed.
  for (Temp temp : {Temp::Unnamed, Temp::Named}) {
    ScopedFault fault(FailAt(temp, Step::Write, 0));
    ASSERT_TRUE(WriteFileAtomically(p, Pattern(5000, static_cast<std::uint32_t>(temp))).ok());
    EXPECT_EQ(ReadBytes(p), Pattern(5000, static_cast<std::uint32_t>(temp)));
  }
  EXPECT_EQ(Listing(), std::vector<std::string>{"project.lpf"});
}

// A content too large to hold whole is written in pieces as it is made; a
// failure its writer answers ends the save as any other, whatever it wrote.
TEST_F(AtomicFile, AContentWrittenInPiecesIsPlacedOnlyWhenWhole) {
  const fs::path p = Path("report.pdf");
  const Bytes whole = Pattern(300000, 3);
  const auto pieces = [&](std::size_t upTo) {
    return [&whole, upTo](int fd) {
      const std::span<const std::uint8_t> bytes(whole);
      for (std::size_t at = 0; at < upTo; at += 4096)
        HV_TRY(hv::storage::WriteAll(fd, bytes.subspan(at, std::min<std::size_t>(4096, upTo - at))));
      return hv::Status();
    };
  };
  WriteBytes(p, Pattern(100, 1));
  for (Temp temp : {Temp::Unnamed, Temp::Named}) {
    if (temp == Temp::Unnamed && !UnnamedFiles()) continue;
    SCOPED_TRACE(ToString(temp));
    ScopedFault fault(FailAt(temp, Step::Write, 0));
    for (const Code failure : {Code::E_ABORT, Code::STG_E_MEDIUMFULL}) {
      const auto fill = pieces(whole.size() / 2);
      EXPECT_EQ(WriteFileAtomically(p, [&](int fd) {
                  HV_TRY(fill(fd));
                  return hv::Status(failure);
                }),
                failure);
      EXPECT_EQ(ReadBytes(p), Pattern(100, 1));
      EXPECT_EQ(Listing(), std::vector<std::string>{"report.pdf"});
    }
  }
  ASSERT_TRUE(WriteFileAtomically(p, pieces(whole.size())).ok());
  EXPECT_EQ(ReadBytes(p), whole);
  EXPECT_EQ(Listing(), std::vector<std::string>{"report.pdf"});
}

// Room for the parts a writer joins at the end: read and written at will,
// never seen in its folder, and gone with its descriptor.
TEST_F(AtomicFile, AScratchFileIsNeverSeenInItsFolder) {
  const Bytes bytes = Pattern(10000, 4);
  for (Temp temp : {Temp::Unnamed, Temp::Named}) {
    if (temp == Temp::Unnamed && !UnnamedFiles()) continue;
    SCOPED_TRACE(ToString(temp));
    ScopedFault fault(FailAt(temp, Step::Write, 0));
    auto scratch = ScratchFile::Create(temp_.Path());
    ASSERT_TRUE(scratch.ok()) << std::hex << scratch.status().value();
    EXPECT_TRUE(Listing().empty());
    ASSERT_TRUE(hv::storage::WriteAll(scratch->Descriptor(), bytes).ok());
    Bytes back(bytes.size());
    ASSERT_EQ(::pread(scratch->Descriptor(), back.data(), back.size(), 0), static_cast<ssize_t>(back.size()));
    EXPECT_EQ(back, bytes);
  }
  EXPECT_TRUE(Listing().empty());
  EXPECT_EQ(ScratchFile::Create(Path("missing")).status(), Code::STG_E_PATHNOTFOUND);
  ScopedFault full(FailAt(Temp::Named, Step::NamedTemp, ENOSPC));
  EXPECT_EQ(ScratchFile::Create(temp_.Path()).status(), Code::STG_E_MEDIUMFULL);
  EXPECT_TRUE(Listing().empty());
}

// --- Saves killed half way --------------------------------------------------------

// Waits for a child process and tells how it ended.
int Reap(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// The names in the folder that are not `keep`.
std::vector<std::string> Others(const std::vector<std::string>& listing, const std::string& keep) {
  std::vector<std::string> others;
  for (const auto& n : listing)
    if (n != keep) others.push_back(n);
  return others;
}

enum class Saver { WholeFile, Project };

// Saves `bytes` to `p` in a child process that is killed when it reaches
// `at`; the child's exit status.
int KilledSave(Saver saver, const fs::path& p, Temp temp, Step at, const Bytes& bytes) {
  ScopedFault fault([=](Step step) {
    if (temp == Temp::Named && step == Step::UnnamedTemp) return EOPNOTSUPP;
    if (step == at) ::kill(::getpid(), SIGKILL);
    return 0;
  });
  const pid_t child = ::fork();
  if (child == 0) {
    if (saver == Saver::WholeFile) {
      (void)WriteFileAtomically(p, bytes);
    } else {
      auto file = hv::storage::CompoundFile::Open(p);
      if (file.ok() && file->CreateStorage(u"IProject")->WriteStream(u"Contents", bytes).ok())
        (void)file->Commit();
    }
    ::_exit(0);  // the kill did not come
  }
  return Reap(child);
}

TEST_F(AtomicFile, KilledSaveLeavesNoTemporaryFileAfterTheNextSave) {
  struct Case {
    Saver saver;
    Temp temp;
    Step killedAt;
    bool tempRemains;  // until the next save into the folder
  } cases[] = {
      // Killed while it writes: an unnamed file vanishes with the process.
      {Saver::WholeFile, Temp::Unnamed, Step::Write, false},
      {Saver::WholeFile, Temp::Unnamed, Step::Link, false},
      {Saver::WholeFile, Temp::Named, Step::Write, true},
      {Saver::Project, Temp::Unnamed, Step::Write, false},
      {Saver::Project, Temp::Named, Step::Write, true},
      // Killed in the moment between naming the complete file and placing it.
      {Saver::WholeFile, Temp::Unnamed, Step::Place, true},
      {Saver::Project, Temp::Unnamed, Step::Place, true},
      {Saver::Project, Temp::Named, Step::Place, true},
  };
  const bool unnamed = UnnamedFiles();
  const fs::path p = Path("project.lpf");
  const Bytes big = Pattern(3000000, 7);
  for (const Case& c : cases) {
    if (c.temp == Temp::Unnamed && !unnamed) continue;  // this file system names every file
    SCOPED_TRACE(std::string(c.saver == Saver::Project ? "project " : "whole file ") + ToString(c.temp) +
                 " killed at step " + std::to_string(static_cast<int>(c.killedAt)));
    MakeFile(p, {{u"IProject", u"Contents", Pattern(100, 1)}});
    const Bytes before = ReadBytes(p);
    const int status = KilledSave(c.saver, p, c.temp, c.killedAt, big);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(ReadBytes(p), before);
    EXPECT_EQ(Others(Listing(), "project.lpf").size(), c.tempRemains ? 1u : 0u);

    // The next save into the folder removes what the killed one left.
    if (c.saver == Saver::WholeFile) {
      ASSERT_TRUE(WriteFileAtomically(Path("other.txt"), Bytes{1}).ok());
      fs::remove(Path("other.txt"));
    } else {
      auto file = hv::storage::CompoundFile::Open(p);
      ASSERT_TRUE(file.ok());
      ASSERT_TRUE(file->CreateStorage(u"IProject")->WriteStream(u"Contents", Bytes{5}).ok());
      ASSERT_TRUE(file->Commit().ok());
    }
    EXPECT_EQ(Listing(), std::vector<std::string>{"project.lpf"});
  }
}

TEST_F(AtomicFile, TemporaryFileOfARunningSaveStays) {
  const fs::path p = Path("project.lpf");
  WriteBytes(p, Pattern(100, 1));
  // A child that stops before it places its file, until it is killed.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child;
  {
    ScopedFault fault([&](Step step) {
      if (step == Step::Place) {
        (void)::write(ready[1], "x", 1);
        ::pause();
      }
      return 0;
    });
    child = ::fork();
    if (child == 0) {
      (void)WriteFileAtomically(p, Pattern(100, 2));
      ::_exit(0);
    }
  }
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::close(ready[0]);
  ::close(ready[1]);
  const auto others = Others(Listing(), "project.lpf");
  ASSERT_EQ(others.size(), 1u);

  // Look-alikes that are not temporary files of a save stay too, as does one
  // of this process and one of the first process of the system.
  const std::string self = std::to_string(::getpid());
  const std::vector<std::string> strangers = {
      "notes.tmp", ".project.lpf.12-3.tmp", ".project.lpf.x-1-2.tmp", ".project.lpf." + self + "-1-0.tmp",
      ".project.lpf.1-1-0.tmp", ".1-1-0.tmp"};
  for (const auto& name : strangers) WriteText(Path(name), "keep");

  ASSERT_TRUE(WriteFileAtomically(Path("other.txt"), Bytes{1}).ok());
  fs::remove(Path("other.txt"));
  EXPECT_TRUE(fs::exists(Path(others[0])));
  for (const auto& name : strangers) EXPECT_TRUE(fs::exists(Path(name))) << name;

  ::kill(child, SIGKILL);
  Reap(child);
  ASSERT_TRUE(WriteFileAtomically(Path("other.txt"), Bytes{1}).ok());
  EXPECT_FALSE(fs::exists(Path(others[0])));
  EXPECT_EQ(ReadBytes(p), Pattern(100, 1));
  for (const auto& name : strangers) EXPECT_TRUE(fs::exists(Path(name))) << name;
}

}  // namespace
