// Shared helpers of the storage tests: a scratch folder under /tmp, file
// bytes, test patterns and the external tools used as independent checks.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/storage/compound_file.h"

namespace storage_test {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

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

inline Bytes ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const fs::path& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

inline void WriteText(const fs::path& p, const std::string& s) { WriteFile(p, Bytes(s.begin(), s.end())); }

inline unsigned Mode(const fs::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mode & 07777;
}

inline std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// Runs a shell command; its standard output and exit status.
struct Outcome {
  int status = -1;
  std::string out;
};
inline Outcome Shell(const std::string& cmd) {
  Outcome r;
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
  r.status = ::pclose(pipe);
  return r;
}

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
  return ReadFile(scratch);
}

// A fresh folder under /tmp, removed afterwards.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/hvstorage-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto& e : fs::recursive_directory_iterator(dir_, ec))
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  fs::path Path(const std::string& name) const { return dir_ / name; }
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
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
