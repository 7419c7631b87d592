// Whether the texts a run of a program asked for are there in every language
// of their library (the interface, the report, the catalogue manager): the
// program shows the text of one language, so a text missing from another
// shows up only for the users of that one.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/texts/table_reader.h"
#include "texts/text_requests.h"
#include "texts/textlib.h"

namespace hvtest {

// The interface languages of the main program.
inline const char* const kInterfaceLanguages[] = {"UK", "DE", "Fr", "HU", "IT", "PT", "SP"};

// The numbers of `asked` that the table <prefix><code>.txt of `folder` lacks,
// as "<number> <code>", language by language in the order of `codes`.
inline std::vector<std::string> MissingTexts(std::string_view prefix, const std::vector<std::string>& codes,
                                             const std::set<std::int32_t>& asked,
                                             const std::filesystem::path& folder) {
  std::vector<std::string> missing;
  for (const std::string& code : codes) {
    const auto table = ReadTable((folder / (std::string(prefix) + code + ".txt")).string());
    for (std::int32_t id : asked)
      if (!table.contains(id)) missing.push_back(std::to_string(id) + " " + code);
  }
  return missing;
}

// The numbers of `asked` that the table ZuririraReva<code>.txt of `folder`
// lacks, as "<number> <code>", language by language in the order above.
inline std::vector<std::string> MissingInterfaceTexts(const std::set<std::int32_t>& asked,
                                                      const std::filesystem::path& folder) {
  return MissingTexts("ZuririraReva", {std::begin(kInterfaceLanguages), std::end(kInterfaceLanguages)}, asked,
                      folder);
}

// The language codes of a family's libraries, as the suite knows them.
inline std::vector<std::string> FamilyLanguages(hv::texts::Family family) {
  std::vector<std::string> codes;
  for (const hv::texts::LibraryName& library : hv::texts::KnownLibraries())
    if (library.family == family) codes.emplace_back(library.code);
  return codes;
}

// The numbers of `asked` that a library of `family` lacks in `folder`, as
// "<library> <number>" ("ReportTextHU 316"), library by library.
inline std::vector<std::string> MissingFamilyTexts(hv::texts::Family family, const std::set<std::int32_t>& asked,
                                                   const std::filesystem::path& folder) {
  const std::string prefix(hv::texts::FamilyPrefix(family));
  std::vector<std::string> named;
  for (const std::string& m : MissingTexts(prefix, FamilyLanguages(family), asked, folder)) {
    const std::size_t blank = m.find(' ');
    named.push_back(prefix + m.substr(blank + 1) + " " + m.substr(0, blank));
  }
  return named;
}

// The tables the programs are built from.
inline std::filesystem::path InterfaceTables() {
  return std::filesystem::path(HV_TEST_DATA).parent_path().parent_path() / "texts" / "tables";
}

// While one lives, what is asked of the libraries is not gathered: a test that
// asks a number no library holds, to see a library's answer to it, says so.
class AskingMissingOnPurpose {
 public:
  AskingMissingOnPurpose() { ++Depth(); }
  ~AskingMissingOnPurpose() { --Depth(); }
  AskingMissingOnPurpose(const AskingMissingOnPurpose&) = delete;
  AskingMissingOnPurpose& operator=(const AskingMissingOnPurpose&) = delete;
  static bool Active() { return Depth() > 0; }

 private:
  static std::atomic<int>& Depth() {
    static std::atomic<int> depth{0};
    return depth;
  }
};

// Gathers every number a test program asks of the text libraries, by
// whatever path (a caption, a refusal, a count, a window of the real start, a
// report's page, the catalogue manager's windows), and fails the program at
// its end when one is missing in any language of its family: the interface,
// the report and the catalogue manager's libraries. `observe`, when given,
// installs the program's own gathering of interface texts (it also counts the
// numbers asked before any library is loaded).
class InterfaceTextCheck : public ::testing::Environment {
 public:
  using Observe = std::function<void(std::function<void(std::int32_t)>)>;
  // `tables`: the folder of the tables checked (the ones the libraries are
  // built from when empty).
  explicit InterfaceTextCheck(Observe observe = {}, std::filesystem::path tables = {})
      : observe_(std::move(observe)), tables_(tables.empty() ? InterfaceTables() : std::move(tables)) {}
  void SetUp() override {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      asked_.clear();
    }
    if (observe_)
      observe_([this](std::int32_t id) { Asked(hv::texts::Family::UserInterface, id); });
    hv::texts::ObserveTextRequests([this](hv::texts::Family family, std::int32_t id) { Asked(family, id); });
  }
  void TearDown() override {
    if (observe_) observe_(nullptr);
    hv::texts::ObserveTextRequests(nullptr);
    const std::lock_guard<std::mutex> lock(mutex_);
    EXPECT_EQ(Missing(hv::texts::Family::UserInterface), "")
        << "texts the program asked for that an interface library lacks (of "
        << asked_[hv::texts::Family::UserInterface].size() << " asked)";
    EXPECT_EQ(Missing(hv::texts::Family::Report), "")
        << "texts the program asked for that a report library lacks (of " << asked_[hv::texts::Family::Report].size()
        << " asked)";
    EXPECT_EQ(Missing(hv::texts::Family::Catalogue), "")
        << "texts the program asked for that a catalogue manager's library lacks (of "
        << asked_[hv::texts::Family::Catalogue].size() << " asked)";
  }

 private:
  void Asked(hv::texts::Family family, std::int32_t id) {
    if (AskingMissingOnPurpose::Active()) return;
    const std::lock_guard<std::mutex> lock(mutex_);
    asked_[family].insert(id);
  }
  std::string Missing(hv::texts::Family family) {
    std::string list;
    if (asked_[family].empty()) return list;
    for (const std::string& m : MissingFamilyTexts(family, asked_[family], tables_)) list += " " + m;
    return list;
  }

  Observe observe_;
  std::filesystem::path tables_;
  std::mutex mutex_;
  std::map<hv::texts::Family, std::set<std::int32_t>> asked_;
};

}  // namespace hvtest
