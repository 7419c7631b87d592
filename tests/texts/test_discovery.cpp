// Finding the libraries in the program folder and creating their classes by
// name: only the suite's own libraries, only from the one folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "support/temp_folder.h"
#include "texts/textlib.h"

namespace {

namespace fs = std::filesystem;
using hv::texts::Family;
using hv::texts::TextObject;

const fs::path kBin = HV_BIN_DIR;

// A scratch folder, removed with the test, that takes copies of the built libraries.
class Scratch : public hvtest::TempFolder {
 public:
  // Copies the built library `name` into the folder under `fileName`.
  void Copy(const std::string& name, const std::string& fileName) const {
    fs::copy_file(kBin / hv::texts::LibraryFileName(name), Path() / fileName);
  }
};

std::set<std::string> Names(const std::vector<hv::texts::FoundLibrary>& found) {
  std::set<std::string> names;
  for (const auto& f : found) names.insert(std::string(f.library->name));
  return names;
}

TEST(KnownLibraries, TheNineteenLibrariesOfTheSuite) {
  const auto known = hv::texts::KnownLibraries();
  ASSERT_EQ(known.size(), 19u);
  std::set<std::string> names;
  for (const auto& l : known) {
    names.insert(std::string(l.name));
    // name = family prefix + code, class = name + ".Language" or ".Company"
    EXPECT_EQ(std::string(l.name),
              std::string(hv::texts::FamilyPrefix(l.family)) + std::string(l.code));
    EXPECT_EQ(std::string(l.className),
              std::string(l.name) + (l.family == Family::Branding ? ".Company" : ".Language"));
  }
  EXPECT_EQ(names.size(), 19u);
  EXPECT_TRUE(names.count("ZuririraRevaFr") && names.count("ReportTextFR") &&
              names.count("FixtureTextFr") && names.count("CompanyOrvik"));
}

TEST(KnownLibraries, NamesAndCodesAreMatchedWithoutRegardToCase) {
  ASSERT_NE(hv::texts::FindLibrary("zuririrarevafr"), nullptr);
  EXPECT_EQ(hv::texts::FindLibrary("zuririrarevafr")->name, "ZuririraRevaFr");
  EXPECT_EQ(hv::texts::FindLibrary(Family::Report, "fr")->name, "ReportTextFR");
  EXPECT_EQ(hv::texts::FindLibrary(Family::Report, "Fr")->name, "ReportTextFR");
  EXPECT_EQ(hv::texts::FindLibrary(Family::UserInterface, "FR")->name, "ZuririraRevaFr");
  EXPECT_EQ(hv::texts::FindLibrary(Family::Catalogue, "uk")->name, "FixtureTextUK");
  EXPECT_EQ(hv::texts::FindLibraryByClassName("fixturetextuk.LANGUAGE")->name, "FixtureTextUK");
  EXPECT_EQ(hv::texts::FindLibrary(Family::UserInterface, "NL"), nullptr);  // reports only
}

TEST(KnownLibraries, AnythingButAKnownNameIsRefused) {
  for (const char* name :
       {"", "ZuririraReva", "ZuririraRevaXX", "ZuririraRevaUK.dll", "libZuririraRevaUK.so",
        "../ZuririraRevaUK", "/tmp/ZuririraRevaUK", "bin/ZuririraRevaUK", "ZuririraRevaUK ",
        "..", "ZuririraRevaUK\\..", "Company", "CompanyOther"}) {
    EXPECT_EQ(hv::texts::FindLibrary(name), nullptr) << name;
  }
  for (const char* code : {"", "../UK", "UK/..", "X", "UK.so"}) {
    EXPECT_EQ(hv::texts::FindLibrary(Family::Report, code), nullptr) << code;
  }
  for (const char* cls :
       {"ZuririraRevaUK", "ZuririraRevaUK.Company", "CompanyOrvik.Language",
        "../bin/ZuririraRevaUK.Language", "/tmp/ZuririraRevaUK.Language",
        "ZuririraRevaUK.Language.Language", "ZuririraRevaXX.Language", ".Language"}) {
    EXPECT_EQ(hv::texts::FindLibraryByClassName(cls), nullptr) << cls;
  }
}

// The libraries the build makes, by name ("ZuririraRevaUK,ZuririraRevaFr,...").
std::set<std::string> Built(Family family) {
  std::set<std::string> names;
  std::string list = HV_TEXT_BUILT;
  for (std::size_t start = 0; start <= list.size();) {
    std::size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    const auto* library = hv::texts::FindLibrary(list.substr(start, comma - start));
    if (library != nullptr && library->family == family) names.insert(std::string(library->name));
    start = comma + 1;
  }
  return names;
}

TEST(Discovery, EveryBuiltLibraryIsFoundAndAnswers) {
  EXPECT_EQ(Built(Family::UserInterface).count("ZuririraRevaFr"), 1u);
  EXPECT_EQ(Built(Family::Report).count("ReportTextFR"), 1u);
  EXPECT_EQ(Built(Family::Catalogue).count("FixtureTextFr"), 1u);
  EXPECT_EQ(Built(Family::Branding), (std::set<std::string>{"CompanyOrvik"}));
  // The build makes every library of the suite, each language included.
  for (const auto& l : hv::texts::KnownLibraries()) {
    EXPECT_EQ(Built(l.family).count(std::string(l.name)), 1u) << l.name;
  }
  // Every library the build makes is one of the suite's.
  const std::string list = HV_TEXT_BUILT;
  const std::size_t built = static_cast<std::size_t>(std::count(list.begin(), list.end(), ',')) + 1;
  EXPECT_EQ(built, Built(Family::UserInterface).size() + Built(Family::Report).size() +
                       Built(Family::Catalogue).size() + Built(Family::Branding).size());
  for (Family family : {Family::UserInterface, Family::Report, Family::Catalogue, Family::Branding}) {
    EXPECT_EQ(Names(hv::texts::Discover(kBin, family)), Built(family));
    for (const auto& found : hv::texts::Discover(kBin, family)) {
      auto object = TextObject::Create(kBin, found.library->className);
      ASSERT_TRUE(object.ok()) << found.library->name;
      // A text every library of the family holds.
      const std::int32_t id = family == Family::Catalogue ? 101 : 51;
      auto text = object->GetResString(id);
      ASSERT_TRUE(text.ok()) << found.library->name;
      EXPECT_FALSE(text->empty());
    }
  }
}

TEST(Discovery, EnglishComesFirstInEachFamily) {
  const auto ui = hv::texts::Discover(kBin, Family::UserInterface);
  ASSERT_FALSE(ui.empty());
  EXPECT_EQ(ui.front().library->name, "ZuririraRevaUK");
}

TEST(Discovery, FileNamesAreMatchedWithoutRegardToCase) {
  Scratch dir;
  dir.Copy("ZuririraRevaUK", "libzuririrarevauk.so");
  dir.Copy("ReportTextFR", "LIBREPORTTEXTFR.SO");
  dir.Copy("ReportTextUK", "libReportTextUK.so.bak");  // not a library file name
  EXPECT_EQ(Names(hv::texts::Discover(dir.Path(), Family::UserInterface)),
            (std::set<std::string>{"ZuririraRevaUK"}));
  const auto reports = hv::texts::Discover(dir.Path(), Family::Report);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].library->name, "ReportTextFR");
  EXPECT_EQ(reports[0].file.filename(), "LIBREPORTTEXTFR.SO");

  auto ui = TextObject::Create(dir.Path(), "ZuririraRevaUK.Language");
  ASSERT_TRUE(ui.ok());
  EXPECT_EQ(*ui->GetResString(61), "Cancel");
  auto report = TextObject::Create(dir.Path(), "reporttextfr.language");
  ASSERT_TRUE(report.ok());
  EXPECT_EQ(*report->GetResString(316), "Point sous le luminaire");
  EXPECT_EQ(*report->GetResString(9999), "PAS TROUVE");
  EXPECT_EQ(TextObject::Create(dir.Path(), "ReportTextUK.Language").status(),
            hv::texts::kCannotCreate);
}

TEST(Discovery, OnlyTheGivenFolderIsSearched) {
  Scratch dir;
  fs::create_directories(dir.Path() / "sub");
  dir.Copy("ZuririraRevaUK", "sub/libZuririraRevaUK.so");
  EXPECT_TRUE(hv::texts::Discover(dir.Path(), Family::UserInterface).empty());
  EXPECT_EQ(TextObject::Create(dir.Path(), "ZuririraRevaUK.Language").status(),
            hv::texts::kCannotCreate);
  EXPECT_TRUE(hv::texts::Discover(dir.Path() / "missing", Family::UserInterface).empty());
  EXPECT_TRUE(hv::texts::Discover(fs::path(), Family::UserInterface).empty());
}

TEST(Creation, ClassNamesThatAreNotTheSuitesAreRefused) {
  Scratch dir;
  dir.Copy("ZuririraRevaUK", "libZuririraRevaUK.so");
  dir.Copy("ZuririraRevaUK", "libEvil.so");  // a loadable library under a name not in the suite
  const std::string absolute = (dir.Path() / "ZuririraRevaUK.Language").string();
  for (const char* cls :
       {"Evil.Language", "libEvil.Language", "ZuririraRevaUK", "ZuririraRevaUK.Company",
        "./ZuririraRevaUK.Language", "../ZuririraRevaUK.Language", absolute.c_str(),
        "ZuririraRevaUK.dll.Language", ""}) {
    EXPECT_EQ(TextObject::Create(dir.Path(), cls).status(), hv::texts::kCannotCreate) << cls;
  }
  EXPECT_TRUE(TextObject::Create(dir.Path(), "ZuririraRevaUK.Language").ok());
}

TEST(Creation, AFileMustHoldTheLibraryItIsNamedAfter) {
  Scratch dir;
  dir.Copy("ReportTextUK", "libReportTextFR.so");  // the English library under the French name
  {
    std::ofstream junk(dir.Path() / "libFixtureTextUK.so");
    junk << "not a shared library";
  }
  EXPECT_EQ(Names(hv::texts::Discover(dir.Path(), Family::Report)),
            (std::set<std::string>{"ReportTextFR"}));  // present, but not the right library
  EXPECT_EQ(TextObject::Create(dir.Path(), "ReportTextFR.Language").status(),
            hv::texts::kCannotCreate);
  EXPECT_EQ(TextObject::Create(dir.Path(), "ReportTextUK.Language").status(),
            hv::texts::kCannotCreate);
  EXPECT_EQ(TextObject::Create(dir.Path(), "FixtureTextUK.Language").status(),
            hv::texts::kCannotCreate);
}

TEST(Creation, ObjectsKeepTheirLibraryLoaded) {
  std::optional<TextObject> kept;
  {
    auto object = TextObject::Create(kBin, "ZuririraRevaFr.Language");
    ASSERT_TRUE(object.ok());
    kept = *object;
  }
  auto text = kept->GetResString(61);
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(*text, "Annuler");
}

TEST(Creation, FromTheProgramFolder) {
  // The test binary sits in the program folder with the libraries.
  EXPECT_EQ(fs::canonical(hv::texts::ProgramFolder()), fs::canonical(kBin));
  auto company = TextObject::Create("CompanyOrvik.Company");
  ASSERT_TRUE(company.ok());
  EXPECT_EQ(*company->GetResString(51), "Quelvon");
}

}  // namespace
