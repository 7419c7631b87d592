// Shared helpers of the storage tests: a scratch folder per test, test
// patterns and the external tools used as independent checks.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/storage/compound_file.h"
#include "support/shell.h"
#include "support/temp_folder.h"

namespace storage_test {

namespace fs = std::filesystem;
using hvtest::Bytes;
using hvtest::Outcome;
using hvtest::ReadBytes;
using hvtest::Shell;
using hvtest::WriteBytes;

// Deterministic bytes that differ for every seed and show no short period.
inline Bytes Pattern(std::size_t n, std::uint32_t seed) {
  Bytes b(n);
  std::uint32_t x = seed * 2654435761u + 1u;
  for (auto& v : b) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    v = static_cast<std::uint8_t>(x >> 24);
  }
  return b;
}

inline void WriteText(const fs::path& p, const std::string& s) { WriteBytes(p, Bytes(s.begin(), s.end())); }

inline unsigned Mode(const fs::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mode & 07777;
}

inline std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

inline std::string Script(const char* name) {
  return std::string("/usr/bin/python3 '") + HV_TEST_DATA + "/storage/" + name + "'";
}

// olefile's view of a file: sorted "D storage" / "F stream size" lines.
inline Outcome OleList(const fs::path& file) { return Shell(Script("olefile_dump.py") + " " + Quote(file)); }

// A stream as olefile reads it ("IProject/Contents").
inline Bytes OleStream(const fs::path& file, const std::string& stream, const fs::path& scratch) {
  Outcome r = Shell(Script("olefile_dump.py") + " " + Quote(file) + " '" + stream + "' " + Quote(scratch) +
                " >/dev/null");
  EXPECT_EQ(r.status, 0) << "olefile failed on " << file;
  return ReadBytes(scratch);
}

// A fresh folder for each test, removed afterwards.
class TempDirTest : public ::testing::Test {
 protected:
  fs::path Path(const std::string& name) const { return temp_.Path() / name; }
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(temp_.Path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  hvtest::TempFolder temp_;
};

// Writes storage/stream pairs into a new compound file.
struct Element {
  std::u16string storage;
  std::u16string stream;
  Bytes bytes;
};
inline void MakeFile(const fs::path& p, const std::vector<Element>& elements) {
  auto file = hv::storage::CompoundFile::Create(p);
  ASSERT_TRUE(file.ok()) << std::hex << file.status().value();
  for (const auto& e : elements) {
    auto s = file->OpenStorage(e.storage);
    if (!s.ok()) s = file->CreateStorage(e.storage);
    ASSERT_TRUE(s.ok());
    ASSERT_TRUE(s->WriteStream(e.stream, e.bytes).ok());
  }
  ASSERT_TRUE(file->Commit().ok());
}

inline Bytes ReadBack(const fs::path& p, std::u16string_view storage, std::u16string_view stream) {
  auto file = hv::storage::CompoundFile::Open(p);
  EXPECT_TRUE(file.ok()) << std::hex << file.status().value();
  if (!file.ok()) return {};
  auto s = file->OpenStorage(storage);
  EXPECT_TRUE(s.ok());
  if (!s.ok()) return {};
  auto bytes = s->ReadStream(stream);
  EXPECT_TRUE(bytes.ok());
  return bytes.ok() ? *bytes : Bytes{};
}

}  // namespace storage_test
