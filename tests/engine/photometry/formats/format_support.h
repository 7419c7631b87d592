// Helpers of the photometric format tests: reading a file through the matrix,
// finding planes by angle, a host that answers the exporters' header
// requests, and the lines of a written file.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/hvcompute.h"

namespace hvtest {

inline std::string FormatData(const std::string& name) {
  return std::string(HV_TEST_DATA) + "/photometry/formats/" + name;
}
// A file or folder of the photometric files written by other programs; one
// that is missing fails the test that asks for it, naming it.
inline std::string ThirdParty(const std::string& name) {
  const std::string path = std::string(HV_TEST_DATA) + "/third-party/photometry/" + name;
  EXPECT_TRUE(std::filesystem::exists(path)) << "missing test file " << path;
  return path;
}
inline hv::Text U16(const std::string& utf8) { return hv::Text(hv::Utf8ToUtf16(utf8)); }

// Reads `file` in `format` into a new matrix; the status goes to `status`.
inline std::shared_ptr<hv::Matrix> ReadAs(hv::hvMatrixFormat format, const std::string& file,
                                          hv::Status& status) {
  auto m = hv::Matrix::Create();
  EXPECT_TRUE(m->AutoRead(false).ok());
  EXPECT_TRUE(m->Format(format).ok());
  EXPECT_TRUE(m->Filename(U16(file)).ok());
  status = m->Read();
  return m;
}
inline std::shared_ptr<hv::Matrix> ReadOk(hv::hvMatrixFormat format, const std::string& file) {
  hv::Status s;
  auto m = ReadAs(format, file, s);
  EXPECT_TRUE(s.ok()) << file << ": 0x" << std::hex << s.value();
  return m;
}

// The table's azimuths in degrees.
inline std::vector<float> AzimuthDegrees(const hv::Matrix& m) {
  std::vector<float> out;
  for (float a : m.Table_().azimuths) out.push_back(a * 57.295776f);
  return out;
}
inline std::vector<float> SiteDegrees(const hv::Matrix& m) {
  std::vector<float> out;
  for (float a : m.Table_().sites) out.push_back(a * 57.295776f);
  return out;
}

// The index of the plane at `degrees` (within 0.01 degree), or -1.
inline int PlaneAt(const hv::Matrix& m, float degrees) {
  const auto& a = m.Table_().azimuths;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::fabs(a[i] * 57.295776f - degrees) < 0.01f) return static_cast<int>(i);
  return -1;
}

// The intensities of the plane at `degrees` (empty when there is none).
inline std::vector<float> PlaneValues(const hv::Matrix& m, float degrees) {
  const int p = PlaneAt(m, degrees);
  std::vector<float> out;
  if (p < 0) return out;
  for (int s = 0; s < m.Table_().NumberOfSites(); ++s) out.push_back(m.Table_().at(p, s));
  return out;
}

// Angles from `from` to `to` by `step`, in degrees.
inline std::vector<float> DegreeSteps(float from, float to, float step) {
  std::vector<float> v;
  for (int i = 0; from + static_cast<float>(i) * step <= to + 1e-3f; ++i)
    v.push_back(from + static_cast<float>(i) * step);
  return v;
}

inline void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected,
                       float tolerance, const std::string& what = "") {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t i = 0; i < actual.size(); ++i)
    EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " [" << i << "]";
}

// A host of the exporters: answers by "KEY" or "KEY#INDEX" (the latter first)
// and records every request as "KEY#INDEX" with the value it was offered.
class Host : public hv::IMatrixEvent_ {
 public:
  std::map<std::string, hv::Variant> answers;
  std::vector<std::string> asked;
  std::vector<hv::Variant> offered;
  std::vector<std::int32_t> versions;

  void DefineToExportIES(const hv::Text& k, std::int32_t i, hv::hvIESVersion v, hv::Variant& x) override {
    versions.push_back(v);
    Answer(k, i, x);
  }
  void DefineToExportLDT(const hv::Text& k, std::int32_t i, hv::hvLDTVersion v, hv::Variant& x) override {
    versions.push_back(v);
    Answer(k, i, x);
  }
  void DefineToExportCEN(const hv::Text& k, std::int32_t i, hv::Variant& x) override { Answer(k, i, x); }
  void DefineToExportCIB(const hv::Text& k, std::int32_t i, hv::Variant& x) override { Answer(k, i, x); }
  void DefineToExportINR(const hv::Text& k, std::int32_t i, hv::Variant& x) override { Answer(k, i, x); }
  void DefineToExportPHL(const hv::Text& k, std::int32_t i, hv::Variant& x) override { Answer(k, i, x); }
  void DefineToExportCIE(const hv::Text& k, std::int32_t i, hv::Variant& x) override { Answer(k, i, x); }
  void DefineToExportCDF(const hv::Text& k, std::int32_t i, hv::Variant& x) override { Answer(k, i, x); }

 private:
  void Answer(const hv::Text& key, std::int32_t index, hv::Variant& value) {
    const std::string k = hv::Utf16ToUtf8(key.value_or(std::u16string()));
    const std::string ki = k + "#" + std::to_string(index);
    asked.push_back(ki);
    offered.push_back(value);
    auto it = answers.find(ki);
    if (it == answers.end()) it = answers.find(k);
    if (it != answers.end()) value = it->second;
  }
};

inline hv::Variant Floats(std::vector<float> v) { return hv::Variant(hv::FloatArray::OneDimension(std::move(v))); }

inline std::string FileText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The lines of a file split at CR LF (a file ending in CR LF has no empty last line).
inline std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      if (start < text.size()) lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
}

}  // namespace hvtest
