// Whether the texts a run of the main program asked for are there in every
// interface language: the program shows the text of one language, so a text
// missing from another shows up only for the users of that one.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "tests/texts/table_reader.h"

namespace hvtest {

// The interface languages of the main program.
inline const char* const kInterfaceLanguages[] = {"UK", "DE", "Fr", "HU", "IT", "PT", "SP"};

// The numbers of `asked` that the table ZuririraReva<code>.txt of `folder`
// lacks, as "<number> <code>", language by language in the order above.
inline std::vector<std::string> MissingInterfaceTexts(const std::set<std::int32_t>& asked,
                                                      const std::filesystem::path& folder) {
  std::vector<std::string> missing;
  for (const char* code : kInterfaceLanguages) {
    const auto table = ReadTable((folder / (std::string("ZuririraReva") + code + ".txt")).string());
    for (std::int32_t id : asked)
      if (!table.contains(id)) missing.push_back(std::to_string(id) + " " + code);
  }
  return missing;
}

// The tables the programs are built from.
inline std::filesystem::path InterfaceTables() {
  return std::filesystem::path(HV_TEST_DATA).parent_path().parent_path() / "texts" / "tables";
}

// Gathers every number a test program asks of the user-interface texts, by
// whatever path (a caption, a refusal, a count, a window of the real start),
// and fails the program at its end when one is missing in any interface
// language. `observe` installs the gathering (the program's own hook).
class InterfaceTextCheck : public ::testing::Environment {
 public:
  using Observe = std::function<void(std::function<void(std::int32_t)>)>;
  explicit InterfaceTextCheck(Observe observe) : observe_(std::move(observe)) {}
  void SetUp() override {
    observe_([this](std::int32_t id) {
      const std::lock_guard<std::mutex> lock(mutex_);
      asked_.insert(id);
    });
  }
  void TearDown() override {
    observe_(nullptr);
    const std::lock_guard<std::mutex> lock(mutex_);
    std::string list;
    for (const std::string& m : MissingInterfaceTexts(asked_, InterfaceTables())) list += " " + m;
    EXPECT_EQ(list, "") << "texts the program asked for that an interface library lacks (of "
                        << asked_.size() << " asked)";
  }

 private:
  Observe observe_;
  std::mutex mutex_;
  std::set<std::int32_t> asked_;
};

}  // namespace hvtest
