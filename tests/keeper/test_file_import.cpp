// The import of one photometric file: the rows written in one transaction and
// the files copied into the main program's folders.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalog/keeper/file_import.h"
#include "catalog/keeper/staged_copies.h"
#include "catalog/keeper/value_checks.h"
#include "keeper_test_util.h"
#include "support/hang_guard.h"
#include "support/no_file_table.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using hv::keeper::ImportFiles;
using hv::keeper::ImportRequest;
using Outcome = hv::keeper::ImportResult::Outcome;
using keeper_test::Query;

// A catalogue made from the import fixture, a source folder holding lum1.ies,
// 123456.mat and a picture, and the main program's folders.
struct ImportFixture {
  hvtest::TempFolder temp;
  fs::path db = temp.Path() / "Fixture.db";
  fs::path source = temp.Path() / "source";
  fs::path ies = temp.Path() / "IES";
  fs::path mat = temp.Path() / "MAT";
  fs::path pictures = temp.Path() / "pictures";
  hv::catalog::Connection connection;

  ImportFixture() {
    keeper_test::MakeCatalogue(db, "catalog/import_catalogue.sql");
    for (const fs::path& f : {source, ies, mat, pictures}) fs::create_directory(f);
    temp.Write("source/lum1.ies", "IES lum1\n");
    temp.Write("source/123456.mat", "MAT 123456\n");
    temp.Write("source/p.jpg", "picture\n");
    EXPECT_TRUE(connection.Open(db).ok());
  }

  // An IES import of lum1 with the existing lamp SON-T 150 W.
  ImportRequest Ies() const {
    ImportRequest r;
    r.format = 3;
    r.extension = "ies";
    r.matNumber = "lum1";
    r.type = "Road";
    r.protector = "Glass";
    r.reflector = "R2";
    r.setting = "S1";
    r.source = "SON-T";
    r.wattage = 150;
    r.flux = 15;
    r.ldf = 0.9f;
    r.clickedFile = source / "lum1.ies";
    r.formatFolder = ies;
    r.picturePath = pictures;
    return r;
  }
  ImportRequest Mat(const std::string& post) const {
    ImportRequest r = Ies();
    r.format = 1;
    r.extension = "mat";
    r.matNumber = "123456";
    r.post = post;
    r.clickedFile = source / "123456.mat";
    r.formatFolder = mat;
    return r;
  }
  std::string Q(const std::string& sql) const { return Query(db, sql); }
};

TEST(KeeperFileImport, RowsAreMatchedByWholeNameAndFormat) {
  ImportFixture f;
  auto result = ImportFiles(f.connection, f.Ies());
  EXPECT_EQ(result.outcome, Outcome::Imported) << result.error;
  EXPECT_TRUE(result.rowAdded);
  EXPECT_EQ(f.Q("SELECT count(*) FROM hvFixture WHERE cMatrix = 'lum1' AND nFmt = 3"), "1");
  EXPECT_EQ(keeper_test::ReadText(f.ies / "lum1.ies"), "IES lum1\n");
  // lum10 and the CEN row lum1 are other luminaires.
  EXPECT_EQ(f.Q("SELECT cReflector || nFmt FROM hvFixture WHERE cMatrix = 'lum10'"), "R13");
  EXPECT_EQ(f.Q("SELECT cReflector FROM hvFixture WHERE cMatrix = 'lum1' AND nFmt = 4"), "R1");

  ImportRequest again = f.Ies();
  again.matNumber = "LUM1";
  again.setting = "S9";
  result = ImportFiles(f.connection, again);
  EXPECT_EQ(result.outcome, Outcome::Imported) << result.error;
  EXPECT_FALSE(result.rowAdded);
  EXPECT_EQ(f.Q("SELECT count(*) FROM hvFixture WHERE cMatrix = 'lum1' COLLATE NOCASE AND nFmt = 3"), "1");
  EXPECT_EQ(f.Q("SELECT cSetting FROM hvFixture WHERE cMatrix = 'LUM1' AND nFmt = 3"), "S9");

  // A row whose lamp is missing is still this file's row.
  ImportRequest orphan = f.Ies();
  orphan.matNumber = "lum7";
  EXPECT_EQ(ImportFiles(f.connection, orphan).outcome, Outcome::Imported);
  EXPECT_EQ(f.Q("SELECT count(*) || cType FROM hvFixture WHERE cMatrix = 'lum7'"), "1Road");
}

TEST(KeeperFileImport, MatPostsAndCompetitorFlag) {
  ImportFixture f;
  ImportRequest user = f.Mat("AB");
  user.competitor = false;  // ignored outside maintainer mode
  const auto result = ImportFiles(f.connection, user);
  EXPECT_EQ(result.outcome, Outcome::Imported) << result.error;
  EXPECT_TRUE(result.rowAdded);
  EXPECT_EQ(f.Q("SELECT nCompetitor FROM hvFixture WHERE cMatrix = '123456AB' AND nFmt = 1"), "1");
  EXPECT_EQ(keeper_test::ReadText(f.mat / "123456.mat"), "MAT 123456\n");

  ImportRequest maker = f.Mat("XY");
  maker.maintainer = true;
  maker.competitor = false;
  maker.type = "Street";
  EXPECT_FALSE(ImportFiles(f.connection, maker).rowAdded);
  EXPECT_EQ(f.Q("SELECT nCompetitor || cType FROM hvFixture WHERE cMatrix = '123456XY'"), "0Street");
  EXPECT_EQ(f.Q("SELECT count(*) FROM hvFixture WHERE cMatrix LIKE '123456%'"), "2");
}

TEST(KeeperFileImport, NewLampsAreAddedTrimmedAndExistingOnesKept) {
  ImportFixture f;
  ImportRequest changed = f.Ies();
  changed.flux = 1;
  changed.ldf = 0.5f;
  EXPECT_EQ(ImportFiles(f.connection, changed).outcome, Outcome::Imported);
  EXPECT_EQ(f.Q("SELECT count(*) || ' ' || dFlux FROM hvLamp WHERE cSource = 'SON-T'"), "1 15.0");

  ImportRequest fresh = f.Ies();
  fresh.source = "  HPI ";
  fresh.wattage = 40000;
  fresh.flux = 2500;
  fresh.ldf = 0.75f;
  EXPECT_EQ(ImportFiles(f.connection, fresh).outcome, Outcome::Imported);
  EXPECT_EQ(f.Q("SELECT cSource || '|' || nWattage || '|' || dFlux || '|' || dLDF FROM hvLamp "
                "WHERE nWattage = 40000"),
            "HPI|40000|2500.0|0.75");
  EXPECT_EQ(f.Q("SELECT cSource FROM hvFixture WHERE cMatrix = 'lum1' AND nFmt = 3"), "HPI");
  // The next import of the same lamp finds it.
  EXPECT_EQ(ImportFiles(f.connection, fresh).outcome, Outcome::Imported);
  EXPECT_EQ(f.Q("SELECT count(*) FROM hvLamp WHERE cSource = 'HPI'"), "1");
}

TEST(KeeperFileImport, CopiesSkipTheirOwnTargetsAndMissingFolders) {
  ImportFixture f;
  // Files already in place are read-only: a copy over them would fail.
  f.temp.Write("IES/lum1.ies", "in place\n");
  f.temp.Write("pictures/p.jpg", "in place\n");
  fs::permissions(f.ies / "lum1.ies", fs::perms::owner_read);
  fs::permissions(f.pictures / "p.jpg", fs::perms::owner_read);
  ImportRequest own = f.Ies();
  own.clickedFile = f.ies / "lum1.ies";
  own.picture = {"p.jpg", f.pictures / "p.jpg"};
  auto result = ImportFiles(f.connection, own);
  EXPECT_EQ(result.outcome, Outcome::Imported) << result.error;

  // A default picture chosen while the picture was empty is copied once.
  ImportRequest def = f.Ies();
  def.picture = {"d.jpg", {}};
  def.defPicture = {"d.jpg", f.source / "p.jpg"};
  def.clickedFile = f.ies / "lum1.ies";
  result = ImportFiles(f.connection, def);
  EXPECT_EQ(result.outcome, Outcome::Imported) << result.error;
  EXPECT_EQ(keeper_test::ReadText(f.pictures / "d.jpg"), "picture\n");

  // A picture folder not made yet (a fresh install) is made on this first use.
  ImportRequest noPictures = def;
  noPictures.picturePath = f.temp.Path() / "absent" / "Thumbnails";
  EXPECT_EQ(ImportFiles(f.connection, noPictures).outcome, Outcome::Imported);
  EXPECT_EQ(keeper_test::ReadText(noPictures.picturePath / "d.jpg"), "picture\n");
}

TEST(KeeperFileImport, AFolderThatCannotTakeTheFilesFailsBeforeAnythingIsWritten) {
  const struct {
    const char* name;
    const char* formatFolder;  // under the scratch folder; "" for none set
    Outcome outcome;
    const char* error;  // what the message names
    const char* rows;
  } cases[] = {
      {"fresh install", "data/Matrices", Outcome::Imported, "", "1"},
      {"no folder set", "", Outcome::CopyFailed, "No photometry folder is set", "0"},
      {"under a plain file", "plain/IES", Outcome::CopyFailed, "Cannot make the photometry folder", "0"},
  };
  for (const auto& c : cases) {
    ImportFixture f;
    f.temp.Write("plain", "x");
    ImportRequest r = f.Ies();
    r.formatFolder = *c.formatFolder ? f.temp.Path() / c.formatFolder : fs::path();
    const auto result = ImportFiles(f.connection, r);
    EXPECT_EQ(result.outcome, c.outcome) << c.name << ": " << result.error;
    EXPECT_NE(result.error.find(c.error), std::string::npos) << c.name << ": " << result.error;
    if (*c.formatFolder && c.outcome == Outcome::CopyFailed) {
      EXPECT_NE(result.error.find(c.formatFolder), std::string::npos) << c.name << ": " << result.error;
    }
    if (c.outcome == Outcome::Imported) {
      EXPECT_EQ(keeper_test::ReadText(r.formatFolder / "lum1.ies"), "IES lum1\n") << c.name;
    }
    EXPECT_EQ(f.Q("SELECT count(*) FROM hvFixture WHERE nFmt = 3 AND cMatrix = 'lum1'"), c.rows) << c.name;
  }
}

TEST(KeeperFileImport, FailuresOfTheDatabaseAndOfTheCopies) {
  ImportFixture f;
  ImportRequest bad = f.Ies();
  bad.type = std::string(26, 'T');
  bad.source = "NEW";
  auto result = ImportFiles(f.connection, bad);
  EXPECT_EQ(result.outcome, Outcome::DatabaseFailed);
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(f.Q("SELECT count(*) FROM hvLamp WHERE cSource = 'NEW'"), "0");
  EXPECT_EQ(f.Q("SELECT count(*) FROM hvFixture WHERE nFmt = 3 AND cMatrix = 'lum1'"), "0");
  EXPECT_FALSE(fs::exists(f.ies / "lum1.ies"));

  // The format's folder is a plain file: the copy fails and nothing is written.
  f.temp.Write("plain", "x");
  ImportRequest blocked = f.Ies();
  blocked.formatFolder = f.temp.Path() / "plain";
  result = ImportFiles(f.connection, blocked);
  EXPECT_EQ(result.outcome, Outcome::CopyFailed);
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(f.Q("SELECT count(*) FROM hvFixture WHERE nFmt = 3 AND cMatrix = 'lum1'"), "0");
}

// Each way a copy fails, told in the words of the manager's library: a
// source that cannot be read, one that is a link, a folder that cannot be
// made (a file is in its place) and a target that may not be replaced.
TEST(KeeperStagedCopies, EachFailureIsToldInTheLibrarysLanguage) {
  struct Case {
    const char* what;
    const char* from;  // relative to the temporary folder
    const char* to;
    const char* uk;  // %1 the file or folder named, %2 its cause
    const char* fr;
    const char* named;  // the path %1 stands for
  };
  const Case cases[] = {
      {"no source", "none.ies", "to/a.ies", "Cannot read the file %1: the file does not exist",
       "Impossible de lire le fichier %1 : le fichier n'existe pas", "none.ies"},
      {"a link", "link.ies", "to/a.ies", "The file %1 is a symbolic link: only files themselves are copied",
       "Le fichier %1 est un lien symbolique : seuls les fichiers eux-m\u00eames sont copi\u00e9s", "link.ies"},
      {"a file where the folder goes", "a.ies", "plain/a.ies", "Cannot make the folder %1 (", "Impossible de cr\u00e9er "
       "le dossier %1 (", "plain"},
      {"a read-only target", "a.ies", "to/ro.ies", "Cannot write the file %1 (", "Impossible d'\u00e9crire le fichier %1 (",
       "to/ro.ies"},
  };
  auto object = hv::texts::TextObject::Create(HV_BIN_DIR, "FixtureTextFr.Language");
  ASSERT_TRUE(object);
  const hv::keeper::KeeperTexts french(std::move(*object));
  for (const Case& c : cases) {
    for (const bool inFrench : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (inFrench ? " fr" : " uk"));
      hvtest::TempFolder temp;
      temp.Write("a.ies", "a");
      temp.Write("plain", "x");
      fs::create_directories(temp.Path() / "to");
      temp.Write("to/ro.ies", "old");
      fs::permissions(temp.Path() / "to/ro.ies", fs::perms::owner_read);
      fs::create_symlink(temp.Path() / "a.ies", temp.Path() / "link.ies");
      hv::keeper::StagedCopies copies(hv::keeper::CopyTextsOf(inFrench ? &french : nullptr));
      const auto failure = copies.Stage(temp.Path() / c.from, temp.Path() / c.to, hv::kMaxPhotometryBytes);
      ASSERT_TRUE(failure);
      const std::string says =
          QString::fromUtf8(inFrench ? c.fr : c.uk).arg(QString::fromStdString((temp.Path() / c.named).string()))
              .toStdString();
      EXPECT_EQ(failure->substr(0, says.size()), says);
      EXPECT_EQ(keeper_test::ReadText(temp.Path() / "to/ro.ies"), "old");
      EXPECT_FALSE(fs::exists(temp.Path() / "to/a.ies"));
    }
  }
}

// Whatever a copy's source leads to, the copy answers at once and says why
// in the manager's words, and stages nothing: a pipe nobody writes, a
// device, a folder, a socket, a file over the bound of its kind, no file; a
// file that reads for ever or one another program keeps writing is read to
// the bound and no further.
TEST(KeeperStagedCopies, EveryRowOfTheTableIsRefusedNamingWhy) {
  hvtest::TempFolder temp;
  fs::create_directories(temp.Path() / "rows");
  hvtest::NoFileTable table(temp.Path() / "rows", hv::kMaxPictureBytes);
  auto object = hv::texts::TextObject::Create(HV_BIN_DIR, "FixtureTextFr.Language");
  ASSERT_TRUE(object);
  const hv::keeper::KeeperTexts french(std::move(*object));
  // Why, as each language says it.
  const auto why = [](hv::FileRefusal refusal, bool inFrench) -> std::string {
    switch (refusal) {
      case hv::FileRefusal::Pipe:
        return inFrench ? "c'est un tube nomm\u00e9, pas un fichier" : "it is a named pipe, not a file";
      case hv::FileRefusal::Device:
        return inFrench ? "c'est un p\u00e9riph\u00e9rique, pas un fichier" : "it is a device, not a file";
      case hv::FileRefusal::Folder: return inFrench ? "c'est un dossier, pas un fichier" : "it is a folder, not a file";
      case hv::FileRefusal::Socket: return inFrench ? "c'est une socket, pas un fichier" : "it is a socket, not a file";
      case hv::FileRefusal::Missing: return inFrench ? "le fichier n'existe pas" : "the file does not exist";
      case hv::FileRefusal::TooLarge:
        return inFrench ? "le fichier d\u00e9passe 64 Mo, plus qu'un fichier de ce type ne contient"
                        : "the file is larger than 64 MB, more than a file of its kind holds";
      default: return "?";
    }
  };
  for (const bool inFrench : {false, true}) {
    for (const hvtest::NoFileRow& row : table.Rows()) {
      SCOPED_TRACE(row.what + (inFrench ? " fr" : " uk"));
      fs::create_directories(temp.Path() / "to");
      std::optional<std::string> failure;
      const std::uint64_t before = hvtest::BytesReadSoFar();
      {
        hv::keeper::StagedCopies copies(hv::keeper::CopyTextsOf(inFrench ? &french : nullptr));
        const hvtest::HangGuard guard("copying a " + row.what, std::chrono::seconds(30));
        failure = copies.Stage(row.path, temp.Path() / "to" / "p.jpg", hv::kMaxPictureBytes,
                               hv::keeper::StagedCopies::Links::Followed);
      }
      EXPECT_LT(hvtest::BytesReadSoFar() - before, (row.endless ? hv::kMaxPictureBytes : 0) + 256u * 1024u);
      // A copy that outran the writer took what was there, which nothing placed.
      if (row.growing && !failure) continue;
      ASSERT_TRUE(failure);
      const std::string path = row.path.string();
      EXPECT_EQ(*failure, (inFrench ? "Impossible de lire le fichier " + path + " : "
                                    : "Cannot read the file " + path + ": ") +
                              why(row.refusal, inFrench));
      // Nothing is left in the target's folder: the staging folder went with the copies.
      EXPECT_TRUE(fs::is_empty(temp.Path() / "to"));
    }
  }
}

// A picture of 3 GB (sparse: it takes no disk space) is refused before a
// byte is read; one just within the bound of a picture is copied a piece
// at a time: the program's memory grows by no more than a few pieces.
TEST(KeeperStagedCopies, AHugePictureIsRefusedAndALargeOneCopiedInBoundedMemory) {
  hvtest::TempFolder temp;
  const fs::path huge = temp.Path() / "huge.jpg", large = temp.Path() / "large.jpg";
  for (const auto& [file, size] : {std::pair{huge, std::uint64_t{3} << 30}, {large, hv::kMaxPictureBytes - 1}}) {
    std::ofstream{file};
    fs::resize_file(file, size);
  }
  fs::create_directories(temp.Path() / "to");
  hv::keeper::StagedCopies copies;
  const std::uint64_t before = hvtest::BytesReadSoFar();
  const auto refused = copies.Stage(huge, temp.Path() / "to" / "huge.jpg", hv::kMaxPictureBytes);
  ASSERT_TRUE(refused);
  EXPECT_EQ(*refused, "Cannot read the file " + huge.string() +
                          ": the file is larger than 64 MB, more than a file of its kind holds");
  EXPECT_LT(hvtest::BytesReadSoFar() - before, 64u * 1024u);

  // The peak of the resident memory, from now.
  std::ofstream("/proc/self/clear_refs") << "5";
  const auto peakKiB = [] {
    std::ifstream status("/proc/self/status");
    std::string key;
    std::uint64_t value = 0;
    while (status >> key) {
      if (key == "VmHWM:") {
        status >> value;
        return value;
      }
      status.ignore(1 << 10, '\n');
    }
    return value;
  };
  const std::uint64_t start = peakKiB();
  EXPECT_EQ(copies.Stage(large, temp.Path() / "to" / "large.jpg", hv::kMaxPictureBytes), std::nullopt);
  EXPECT_LT(peakKiB() - start, 8u * 1024u) << "KiB more at the peak of a 64 MB copy";
  ASSERT_EQ(copies.Place(), std::nullopt);
  EXPECT_EQ(fs::file_size(temp.Path() / "to" / "large.jpg"), hv::kMaxPictureBytes - 1);
}

}  // namespace
