// What goes wrong with compound files: missing and foreign files, locked,
// read-only and damaged files, and saves that fail half way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "base/storage/atomic_file.h"
#include "base/storage/compound_file.h"
#include "storage_test_util.h"
#include "tests/support/file_size_limit.h"

using hv::Code;
using hv::storage::CompoundFile;
using hv::storage::IsCompoundFile;
using hv::testing::FileSizeLimit;
using namespace storage_test;

namespace {

// Puts compound files into bad situations inside a temporary folder and checks both the status
// that comes back and the bytes left on disk. The tests on this fixture begin with a small good
// file or with foreign ones, while those on the second fixture patch single fields of a good
// file's bytes and expect the open itself to fail. An open CompoundFile keeps its file locked
// until it is destroyed, so the inner blocks must end before a test opens the same path again.
// Changes stay in the object until Commit, which replaces the file as a whole.
class StorageFailure : public TempDirTest {
 protected:
  fs::path Project() {
    fs::path p = Path("project.lpf");
    MakeFile(p, {{u"IProject", u"Contents", Pattern(100, 1)}});
    return p;
  }
};

TEST_F(StorageFailure, ProbeAndOpenOfFilesThatAreNoCompoundFiles) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "This is a plain text file, line " + std::to_string(i) + "\r\n";
  WriteText(Path("text.lpf"), text);
  WriteText(Path("empty.lpf"), "");
  // The call also leaves project.lpf in the folder, which the last row of the table needs as its
  // good file.
  Bytes header = ReadBytes(Project());
  header.resize(511);  // a signature, but no whole header
  WriteBytes(Path("short.lpf"), header);
  fs::create_directory(Path("folder.lpf"));

  struct Case {
    const char* name;
    bool probe;
    Code open;
  } cases[] = {
      {"missing.lpf", false, Code::STG_E_FILENOTFOUND},
      {"nofolder/missing.lpf", false, Code::STG_E_FILENOTFOUND},
      {"text.lpf", false, Code::STG_E_INVALIDHEADER},
      {"empty.lpf", false, Code::STG_E_INVALIDHEADER},
      // The signature decides the probe: a save then opens the file and
      // fails instead of replacing something it cannot read.
      {"short.lpf", true, Code::STG_E_INVALIDHEADER},
      {"folder.lpf", false, Code::STG_E_ACCESSDENIED},
      {"project.lpf", true, Code::S_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsCompoundFile(Path(c.name)), c.probe);
    EXPECT_EQ(CompoundFile::Open(Path(c.name)).status(), c.open);
  }
  // A missing parent folder is STG_E_PATHNOTFOUND when creating, though opening below the same
  // folder gave STG_E_FILENOTFOUND above.
  EXPECT_EQ(CompoundFile::Create(Path("nofolder/new.lpf")).status(), Code::STG_E_PATHNOTFOUND);
  EXPECT_EQ(CompoundFile::Create(Path("folder.lpf")).status(), Code::STG_E_ACCESSDENIED);
}

TEST_F(StorageFailure, MissingStorageOrStream) {
  // A file of another writer with a stream in the root and a storage inside
  // "IProject", neither of which this layer writes itself.
  const fs::path src = Path("src");
  fs::create_directories(src / "IProject" / "Nested");
  WriteBytes(src / "IProject" / "Contents", Pattern(10, 1));
  // 5000 bytes reach the format's limit of 4096, so this stream has sectors of its own, while the
  // 10 byte streams share the mini stream.
  WriteBytes(src / "IProject" / "Nested" / "X", Pattern(5000, 2));
  WriteBytes(src / "Plain", Pattern(10, 3));
  const fs::path p = Path("other.lpf");
  // The names after the output path are relative, so the command has to run inside src.
  ASSERT_EQ(Shell("cd " + Quote(src) + " && gsf createole " + Quote(p) + " IProject Plain >/dev/null 2>&1").status, 0);

  auto cf = CompoundFile::Open(p);
  ASSERT_TRUE(cf.ok());
  // An element of the wrong kind answers exactly like one that is absent, in a storage as well as
  // in the root.
  EXPECT_EQ(cf->OpenStorage(u"IConstraints").status(), Code::STG_E_PATHNOTFOUND);
  EXPECT_EQ(cf->OpenStorage(u"Plain").status(), Code::STG_E_PATHNOTFOUND);  // a stream
  auto s = cf->OpenStorage(u"IProject");
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(s->ReadStream(u"Other").status(), Code::STG_E_PATHNOTFOUND);
  EXPECT_EQ(s->ReadStream(u"Nested").status(), Code::STG_E_PATHNOTFOUND);  // a storage
  // Creating replaces an element of either kind, with all it held.
  ASSERT_TRUE(s->WriteStream(u"nested", Bytes{1, 2}).ok());
  // Written as "nested" and read as "Nested": names match without regard to case.
  EXPECT_EQ(*s->ReadStream(u"Nested"), (Bytes{1, 2}));
  ASSERT_TRUE(cf->Commit().ok());
  // The new spelling is the one stored, X has gone with the storage that held it, and the root
  // stream Plain survives the commit.
  EXPECT_EQ(OleList(p).out, "D IProject\nF IProject/Contents 10\nF IProject/nested 2\nF Plain 10\n");
}

// 0: the lock was free; 1: another process holds it.
int LockedByOtherProcess(const fs::path& p) {
  // LOCK_NB makes flock raise an error instead of waiting, which ends the interpreter with a
  // nonzero status. A lock it does get ends with its process, so probing leaves nothing locked.
  Outcome r = Shell("/usr/bin/python3 -c \"import fcntl,sys; f=open(sys.argv[1],'rb'); "
                "fcntl.flock(f, fcntl.LOCK_EX|fcntl.LOCK_NB)\" " + Quote(p) + " 2>/dev/null");
  // Any failure of the command counts as held, so a test should also expect 0 once, as the one
  // below does after its block, to show that the probe can succeed.
  return r.status == 0 ? 0 : 1;
}

TEST_F(StorageFailure, SecondOpenerGetsShareViolation) {
  const fs::path p = Project();
  {
    auto first = CompoundFile::Open(p);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(CompoundFile::Open(p).status(), Code::STG_E_SHAREVIOLATION);
    EXPECT_EQ(CompoundFile::Create(p).status(), Code::STG_E_SHAREVIOLATION);
    EXPECT_EQ(LockedByOtherProcess(p), 1);
    // The lock moves to the file that replaces the old one.
    ASSERT_TRUE(first->CreateStorage(u"IProject")->WriteStream(u"Contents", Bytes{7}).ok());
    ASSERT_TRUE(first->Commit().ok());
    // The path now leads to the new file, so a lock left on the old one would no longer stop a
    // second opener.
    EXPECT_EQ(CompoundFile::Open(p).status(), Code::STG_E_SHAREVIOLATION);
    EXPECT_EQ(LockedByOtherProcess(p), 1);
  }
  EXPECT_EQ(LockedByOtherProcess(p), 0);
  EXPECT_EQ(ReadBack(p, u"IProject", u"Contents"), Bytes{7});
}

TEST_F(StorageFailure, ReadOnlyFileLoadsButRefusesChanges) {
  const fs::path p = Project();
  const Bytes before = ReadBytes(p);
  fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  {
    auto cf = CompoundFile::Open(p);
    ASSERT_TRUE(cf.ok());
    auto s = cf->OpenStorage(u"IProject");
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(*s->ReadStream(u"Contents"), Pattern(100, 1));
    // The refusal comes with the change itself, not only when it is committed.
    EXPECT_EQ(s->WriteStream(u"Contents", Bytes{1}), Code::STG_E_ACCESSDENIED);
    EXPECT_EQ(cf->CreateStorage(u"IProject").status(), Code::STG_E_ACCESSDENIED);
    EXPECT_EQ(cf->Commit(), Code::STG_E_ACCESSDENIED);
  }
  // The block above has ended, so no lock of this test can answer in place of the missing
  // permission.
  EXPECT_EQ(CompoundFile::Create(p).status(), Code::STG_E_ACCESSDENIED);
  // Renaming over a file needs write permission on its folder only, so the file's own mode has to
  // be looked at for this to be refused.
  EXPECT_EQ(hv::storage::WriteFileAtomically(p, Bytes{1, 2}), Code::STG_E_ACCESSDENIED);
  EXPECT_EQ(ReadBytes(p), before);
  EXPECT_EQ(Mode(p), 0444u);
}

TEST_F(StorageFailure, ReadOnlyFolderRefusesSaving) {
  if (::geteuid() == 0) GTEST_SKIP() << "the administrator may write into any folder";
  const fs::path p = Project();
  const Bytes before = ReadBytes(p);
  // Only the folder loses its write bit. The file itself stays writable, so opening and changing
  // succeed and the failure first shows in Commit.
  fs::permissions(temp_.Path(), fs::perms::owner_write, fs::perm_options::remove);
  auto cf = CompoundFile::Open(p);
  ASSERT_TRUE(cf.ok());
  ASSERT_TRUE(cf->CreateStorage(u"IConstraints").ok());
  EXPECT_EQ(cf->Commit(), Code::STG_E_ACCESSDENIED);
  EXPECT_EQ(ReadBytes(p), before);
}

TEST_F(StorageFailure, FailedSaveLeavesOldFileIntact) {
  const fs::path p = Project();
  const Bytes before = ReadBytes(p);
  const Bytes big = Pattern(8000000, 2);
  {
    auto cf = CompoundFile::Open(p);
    ASSERT_TRUE(cf.ok());
    // This changes only what cf holds; the file on disk must still equal `before` after the failed
    // commits.
    ASSERT_TRUE(cf->CreateStorage(u"IProject")->WriteStream(u"Contents", big).ok());
    {
      // 1 << 20 is 1048576 bytes, far less than the 8000000 of the stream, so the write breaks off
      // part way. The limit must end with this block, or the commit further down would fail too.
      FileSizeLimit limit(1 << 20);
      EXPECT_EQ(cf->Commit(), Code::STG_E_MEDIUMFULL);
      EXPECT_EQ(hv::storage::WriteFileAtomically(p, big), Code::STG_E_MEDIUMFULL);
    }
    EXPECT_EQ(ReadBytes(p), before);
    EXPECT_EQ(Listing(), std::vector<std::string>{"project.lpf"});  // no temporary file left
    // A failed commit must not give up the lock on the old file.
    EXPECT_EQ(CompoundFile::Open(p).status(), Code::STG_E_SHAREVIOLATION);
    // The changes are still held: with room on the disk the save succeeds.
    ASSERT_TRUE(cf->Commit().ok());
  }
  EXPECT_EQ(ReadBack(p, u"IProject", u"Contents"), big);
}

TEST_F(StorageFailure, SavingKeepsPermissions) {
  const fs::path p = Project();
  ::chmod(p.c_str(), 0640);
  auto cf = CompoundFile::Open(p);
  ASSERT_TRUE(cf.ok());
  ASSERT_TRUE(cf->CreateStorage(u"IConstraints").ok());
  ASSERT_TRUE(cf->Commit().ok());
  // Commit puts a new file in place of the old one, so the mode has to be carried over to it.
  EXPECT_EQ(Mode(p), 0640u);
}

// Damaged files, each altered at one place the format defines. Every one must
// give a clear status without a crash, a hang or a huge allocation.
class Damage : public TempDirTest {
 protected:
  static std::uint32_t Get32(const Bytes& b, std::size_t at) {
    // The format stores numbers with the low byte first: FE FF FF FF reads as 0xFFFFFFFE. The top
    // byte is widened before the shift because 0x80 and above would not fit a signed int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
  }
  static void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  // The sector that the header or a chain names.
  static std::size_t SectorAt(std::uint32_t s) { return (std::size_t{s} + 1) * 512; }
  // The directory entry of `name` (all entries of these files fit one sector).
  static std::size_t Entry(const Bytes& b, const std::u16string& name) {
    std::size_t dir = SectorAt(Get32(b, 0x30));
    for (std::size_t e = dir; e < dir + 512; e += 128) {
      // The name's length is a 16 bit count of bytes with the closing zero, so "Big" has 8. The
      // remainder drops the two bytes behind it, which hold the element's kind and colour.
      bool same = Get32(b, e + 64) % 0x10000 == 2 * (name.size() + 1);
      // Only the low byte of each UTF-16 unit is compared, which is enough for the plain ASCII
      // names used here.
      for (std::size_t i = 0; same && i < name.size(); ++i) same = b[e + 2 * i] == name[i];
      if (same) return e;
    }
    // This marks the test as failed but does not leave it, so an offset inside the file is still
    // returned for the caller to write to.
    ADD_FAILURE() << "no entry";
    return dir;
  }
  static std::uint32_t EntryId(const Bytes& b, const std::u16string& name) {
    // Entries link to each other by index, not by offset: one that starts 256 bytes into the
    // directory has the id 2.
    return static_cast<std::uint32_t>((Entry(b, name) - SectorAt(Get32(b, 0x30))) / 128);
  }
};

TEST_F(Damage, GivesAStatusNotACrash) {
  const fs::path good = Path("good.lpf");
  // One stream on each side of the 4096 byte limit, so that both the FAT and the mini FAT have a
  // chain to damage.
  MakeFile(good, {{u"S", u"Big", Pattern(5000, 1)}, {u"S", u"Small", Pattern(100, 2)}});
  const Bytes original = ReadBytes(good);
  // Shows that the undamaged file opens, so a failure below comes from the damage alone.
  ASSERT_TRUE(CompoundFile::Open(good).ok());

  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    Code expected;
  } cases[] = {
      {"signature", [](Bytes& b) { b[0] = 0; }, Code::STG_E_INVALIDHEADER},
      {"sector size", [](Bytes& b) { b[0x1E] = 10; }, Code::STG_E_INVALIDHEADER},
      {"header alone", [](Bytes& b) { b.resize(512); }, Code::STG_E_DOCFILECORRUPT},
      {"file cut inside the last stream", [](Bytes& b) { b.resize(b.size() - 700); },
       Code::STG_E_DOCFILECORRUPT},
      {"FAT sector count", [](Bytes& b) { Set32(b, 0x2C, 0xFFFFFFFF); }, Code::STG_E_DOCFILECORRUPT},
      {"FAT sector outside the file", [](Bytes& b) { Set32(b, 0x4C, 5000000); },
       Code::STG_E_DOCFILECORRUPT},
      {"no directory", [](Bytes& b) { Set32(b, 0x30, 0xFFFFFFFE); }, Code::STG_E_DOCFILECORRUPT},
      {"directory chain into itself",
       [](Bytes& b) {
         std::uint32_t d = Get32(b, 0x30);
         // 0x4C names the first FAT sector, where the 4 byte entry of sector d holds its
         // successor. Naming d itself gives a chain without end.
         Set32(b, SectorAt(Get32(b, 0x4C)) + 4 * d, d);
       },
       Code::STG_E_DOCFILECORRUPT},
      {"root is no root", [](Bytes& b) { b[Entry(b, u"Root Entry") + 66] = 1; }, Code::STG_E_DOCFILECORRUPT},
      {"huge stream size", [](Bytes& b) { Set32(b, Entry(b, u"Big") + 120, 0xFFFFFF00); },
       Code::STG_E_DOCFILECORRUPT},
      {"stream longer than its chain", [](Bytes& b) { Set32(b, Entry(b, u"Big") + 120, 6000); },
       Code::STG_E_DOCFILECORRUPT},
      {"stream chain into itself",
       [](Bytes& b) {
         std::uint32_t s = Get32(b, Entry(b, u"Big") + 116);
         // The 5000 bytes need ten sectors, but the chain now returns to its first one for ever.
         Set32(b, SectorAt(Get32(b, 0x4C)) + 4 * s, s);
       },
       Code::STG_E_DOCFILECORRUPT},
      {"stream outside the file", [](Bytes& b) { Set32(b, Entry(b, u"Big") + 116, 100000); },
       Code::STG_E_DOCFILECORRUPT},
      {"mini chain into itself",
       [](Bytes& b) {
         std::uint32_t s = Get32(b, Entry(b, u"Small") + 116);
         // A small stream's start counts mini sectors of 64 bytes, so its link is in the mini FAT,
         // found through 0x3C. 100 bytes take two of them, and the first now leads to itself.
         Set32(b, SectorAt(Get32(b, 0x3C)) + 4 * s, s);
       },
       Code::STG_E_DOCFILECORRUPT},
      {"mini stream past the mini stream", [](Bytes& b) { Set32(b, Entry(b, u"Small") + 116, 4000); },
       Code::STG_E_DOCFILECORRUPT},
      {"storage containing itself",
       [](Bytes& b) { Set32(b, Entry(b, u"S") + 76, EntryId(b, u"S")); }, Code::STG_E_DOCFILECORRUPT},
      {"sibling outside the directory", [](Bytes& b) { Set32(b, Entry(b, u"Big") + 68, 5000); },
       Code::STG_E_DOCFILECORRUPT},
      {"name without end", [](Bytes& b) { b[Entry(b, u"Big") + 64] = 66; }, Code::STG_E_DOCFILECORRUPT},
      {"unknown element kind", [](Bytes& b) { b[Entry(b, u"Big") + 66] = 7; }, Code::STG_E_DOCFILECORRUPT},
      {"two elements named alike",
       [](Bytes& b) {
         // The entry has to be found before the renaming, since the search goes by the old name.
         std::size_t e = Entry(b, u"Small");
         std::memcpy(&b[e], "b\0i\0g\0\0\0", 8);
         // Three letters and the closing zero make 8 bytes, so the rest of "Small" no longer
         // counts. "big" then clashes with "Big", as case does not tell names apart.
         b[e + 64] = 8;
       },
       Code::STG_E_DOCFILECORRUPT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each row keeps the damages from adding up.
    Bytes b = original;
    c.damage(b);
    const fs::path p = Path("damaged.lpf");
    WriteBytes(p, b);
    // No stream is read here, so Open alone has to find the damage, in the chains of the streams
    // too. Its result dies with this statement, leaving the path free for the next row.
    EXPECT_EQ(CompoundFile::Open(p).status(), c.expected);
  }
}

}  // namespace
