// libFuzzer target of every file reader of the engine, through its public
// members: the first byte picks the reader (fuzz_inputs.h), the other bytes
// are the file. A reader must refuse the file or hand over a sound table, never
// crash, leak, hang or allocate beyond what the bytes can describe; a refused
// file leaves the object unloaded. Built by HV_FUZZ=ON, run by scripts/fuzz.sh.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_inputs.h"

namespace {

namespace fs = std::filesystem;

// A private folder for the file under test, removed when the fuzzer ends.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "hvfuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    folder_ = pattern;
    file_ = (folder_ / "input").string();
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  const std::string& Write(const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out.flush()) std::abort();
    return file_;
  }

 private:
  fs::path folder_;
  std::string file_;
};

void Require(bool condition) {
  if (!condition) std::abort();
}

bool StrictlyAscending(const std::vector<float>& values) {
  for (std::size_t i = 1; i < values.size(); ++i)
    if (!(values[i - 1] < values[i])) return false;
  return true;
}

bool AllFinite(const std::vector<float>& values) {
  for (float v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

constexpr float kPi = 3.14159265f;
constexpr hv::hvInterpolationMethod kMethods[] = {hv::hvLinearInterpolation,
                                                   hv::hvQuadraticAndLinearInterpolation};

// What a loaded matrix promises its users, and the interpolation over it. The
// readers of the eight text formats hand over ascending lists of finite
// numbers; an LMT file's lists and a MAT file are taken in the order they come.
void CheckMatrix(hvfuzz::FileKind kind, const hv::Matrix& m, hv::Status read) {
  if (read.failed()) return Require(!m.Loaded());
  Require(m.Loaded());
  const hv::MatrixTable& t = m.Table_();
  Require(!t.azimuths.empty() && !t.sites.empty());
  Require(t.intensities.size() == t.azimuths.size() * t.sites.size());
  if (kind != hvfuzz::kMAT && kind != hvfuzz::kLMT)
    Require(StrictlyAscending(t.azimuths) && StrictlyAscending(t.sites));
  if (kind != hvfuzz::kMAT) Require(AllFinite(t.azimuths) && AllFinite(t.sites) && AllFinite(t.intensities));
  (void)m.MaxIntensity();
  for (auto method : kMethods)
    for (int a = 0; a <= 8; ++a)
      for (int s = 0; s <= 6; ++s)
        (void)m.IntensityByInterpolation_(method, kPi * static_cast<float>(a) / 4,
                                          kPi * static_cast<float>(s) / 6, false);
}

// Every reader hands over two or more values on each axis; the text import
// takes only finite numbers, the binary tables are taken as they are.
void CheckRoad(hvfuzz::FileKind kind, const hv::RoadMatrix& r, hv::Status read) {
  if (read.failed()) return Require(!r.Loaded());
  Require(r.Loaded());
  const hv::RoadTable& t = r.Table_();
  Require(t.Usable());
  if (kind == hvfuzz::kRoadText)
    Require(AllFinite(t.betas) && AllFinite(t.tgGammas) && AllFinite(t.values) && std::isfinite(t.Qo));
  for (auto method : kMethods)
    for (int b = 0; b <= 8; ++b)
      for (int g = 0; g <= 6; ++g)
        (void)r.ReflectionFactorByInterpolation_(method, kPi * static_cast<float>(b) / 8,
                                                 static_cast<float>(g) * 2, false);
}

void ReadMatrix(hvfuzz::FileKind kind, const hv::Text& name) {
  auto m = hv::Matrix::Create();
  Require(m && m->AutoRead(false).ok());
  if (kind == hvfuzz::kLMT) {
    CheckMatrix(kind, *m, m->ImportFromLMT(name));
    return;
  }
  Require(m->Format(hvfuzz::MatrixFormat(kind)).ok() && m->Filename(name).ok());
  CheckMatrix(kind, *m, m->Read());
}

void ReadRoad(hvfuzz::FileKind kind, const hv::Text& name) {
  auto r = hv::RoadMatrix::Create();
  Require(r && r->AutoRead(false).ok());
  if (kind == hvfuzz::kRoadMat) {
    CheckRoad(kind, *r, r->ImportMat(name));
  } else if (kind == hvfuzz::kRoadText) {
    CheckRoad(kind, *r, r->ImportFromASCII(name));
  } else {
    Require(r->Filename(name).ok());
    CheckRoad(kind, *r, r->Read());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Scratch scratch;
  if (size < 1) return 0;
  const auto kind = static_cast<hvfuzz::FileKind>(data[0] % hvfuzz::kFileKinds);
  const hv::Text name(hv::Utf8ToUtf16(scratch.Write(data + 1, size - 1)));
  // Constraint and project files change the process-wide layout version.
  hv::SetModuleVersion(hv::kCurrentVersion);
  if (kind <= hvfuzz::kLMT) {
    ReadMatrix(kind, name);
  } else if (kind <= hvfuzz::kRoadText) {
    ReadRoad(kind, name);
  } else if (kind == hvfuzz::kConstraints) {
    auto c = hv::Constraints::Create();
    Require(c != nullptr);
    c->Load(name).ignore();
  } else {
    auto p = hv::Project::Create();
    Require(p != nullptr);
    p->Load(hv::hvCompoundProjectFileFormat, name).ignore();
  }
  return 0;
}
