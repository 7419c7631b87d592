// The engine's own binary intensity file: a header of five little-endian
// single reals (symmetry, plane count, site count, two reserved), the azimuth
// and site lists, then only the planes the symmetry needs.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/geometry/rotation.h"
#include "engine/photometry/matrix.h"
#include "engine/photometry/photometric_file.h"

namespace hv {
namespace {

constexpr std::string_view kSource = "Matrix.Matrix.1";
Status Fail(Code code) { return Raise(code, kSource); }

// A NaN or an infinity is no angle and no intensity: a file holding one is damaged.
bool Finite(const std::vector<float>& values) {
  return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// How a symmetry stores its planes: the stored range, and for each plane
// outside it the plane it copies, in the order the copies are made.
struct PlanePlan {
  std::int32_t firstStored = 0, lastStored = -1;
  std::vector<std::pair<std::int32_t, std::int32_t>> copies;  // (target, source)
};

Status PlanPlanes(const MatrixTable& t, std::int32_t symmetry, PlanePlan& plan) {
  const std::int32_t nA = t.NumberOfAzimuths();
  plan = PlanePlan();
  auto copy = [&](std::int32_t target, std::int32_t source) {
    if (source < 0 || source >= nA) return false;
    plan.copies.emplace_back(target, source);
    return true;
  };
  switch (symmetry) {
    case hvOneSymmetry90_270: {
      const std::int32_t i90 = t.FindPlane(kHalfPi), i180 = t.FindPlane(kPi),
                         i270 = t.FindPlane(kThreeHalfPi);
      if (i90 < 0 || i180 < 0 || i270 < 0 || i270 < i90) return Fail(Code::AzimuthDataCorrupted);
      plan.firstStored = i90, plan.lastStored = i270;
      for (std::int32_t j = 0; j < i90; ++j)
        if (!copy(j, i180 - j)) return Fail(Code::AzimuthDataCorrupted);
      for (std::int32_t j = i270 + 1; j < nA; ++j)
        if (!copy(j, 2 * i270 - j)) return Fail(Code::AzimuthDataCorrupted);
      return Status();
    }
    case hvTwoSymmetry: {
      const std::int32_t i90 = t.FindPlane(kHalfPi), i180 = t.FindPlane(kPi);
      if (i90 < 0 || i180 < 0 || i180 < i90) return Fail(Code::AzimuthDataCorrupted);
      plan.firstStored = 0, plan.lastStored = i90;
      for (std::int32_t j = i90 + 1; j <= i180; ++j)
        if (!copy(j, 2 * i90 - j)) return Fail(Code::AzimuthDataCorrupted);
      for (std::int32_t j = i180 + 1; j < nA; ++j)
        if (!copy(j, 2 * i180 - j)) return Fail(Code::AzimuthDataCorrupted);
      return Status();
    }
    case hvOneSymmetry0_180: {
      const std::int32_t i180 = t.FindPlane(kPi);
      if (i180 < 0) return Fail(Code::AzimuthDataCorrupted);
      plan.firstStored = 0, plan.lastStored = i180;
      for (std::int32_t j = i180 + 1; j < nA; ++j)
        if (!copy(j, 2 * i180 - j)) return Fail(Code::AzimuthDataCorrupted);
      return Status();
    }
    default:  // no symmetry, circular: every plane
      plan.firstStored = 0, plan.lastStored = nA - 1;
      return Status();
  }
}

}  // namespace

Status Matrix::ReadMAT(const std::string& filename, MatrixTable& scratch) {
  PhotometricFile file;
  if (!file.Open(filename, PhotometricFile::Access::Read,
                 PhotometricFile::Disposition::OpenExisting))
    return Fail(Code::CantOpenFile);
  const std::int32_t size = file.Seek(0, PhotometricFile::FromEnd);
  if (size < 0 || file.Seek(0, PhotometricFile::FromStart) != 0) return Fail(Code::CantReadFile);

  float header[5];
  if (!ReadFloatsLE(file, header, 5)) return Fail(Code::CantReadFile);
  const float symmetry = header[0], npla = header[1], ncon = header[2];
  if (!(symmetry >= 0 && symmetry <= 9) || !(npla >= 2) || !(ncon >= 2))
    return Fail(Code::InvalidFileFormat);
  // Codes 4 to 8 name no layout: such a file carries no planes to read.
  const auto code = static_cast<std::int32_t>(symmetry);
  if (code >= 4 && code <= 8) return Fail(Code::InvalidFileFormat);
  // Counts that the file cannot hold are refused before anything is allocated.
  const float room = static_cast<float>(size - 20) / 4;
  if (npla > room || ncon > room || npla + ncon > room) return Fail(Code::InvalidFileFormat);
  const auto nA = static_cast<std::int32_t>(npla), nS = static_cast<std::int32_t>(ncon);

  scratch = MatrixTable();
  scratch.Symmetry = code;
  scratch.azimuths.resize(static_cast<std::size_t>(nA));
  scratch.sites.resize(static_cast<std::size_t>(nS));
  if (!ReadFloatsLE(file, scratch.azimuths.data(), scratch.azimuths.size()) ||
      !ReadFloatsLE(file, scratch.sites.data(), scratch.sites.size()) ||
      !Finite(scratch.azimuths) || !Finite(scratch.sites))
    return Fail(Code::InvalidFileFormat);

  PlanePlan plan;
  HV_TRY(PlanPlanes(scratch, code, plan));
  const auto stored = static_cast<std::size_t>(plan.lastStored - plan.firstStored + 1);
  if (static_cast<double>(stored) * nS > static_cast<double>(size - 20) / 4)
    return Fail(Code::InvalidFileFormat);
  scratch.intensities.assign(static_cast<std::size_t>(nA) * static_cast<std::size_t>(nS), 0.0f);
  if (!ReadFloatsLE(file, &scratch.intensities[static_cast<std::size_t>(plan.firstStored) * nS],
                  stored * static_cast<std::size_t>(nS)) ||
      !Finite(scratch.intensities))
    return Fail(Code::InvalidFileFormat);
  for (const auto& [target, source] : plan.copies)
    for (std::int32_t s = 0; s < nS; ++s) scratch.at(target, s) = scratch.at(source, s);

  // Every plane shares the value of the first site direction (the nadir).
  for (std::int32_t p = 1; p < nA; ++p) scratch.at(p, 0) = scratch.at(0, 0);
  return Status();
}

Status Matrix::WriteMAT(const std::string& filename) const try {
  const MatrixTable& t = table_;
  // A table whose symmetry names no layout is written whole, as unsymmetric.
  std::int32_t code = t.Symmetry;
  if (code != hvOneSymmetry90_270 && code != hvTwoSymmetry && code != hvOneSymmetry0_180 &&
      code != hvCircularSymmetry)
    code = hvNoSymmetry;
  PlanePlan plan;
  HV_TRY(PlanPlanes(t, code, plan));  // before the file exists

  std::string bytes;
  const std::int32_t nA = t.NumberOfAzimuths(), nS = t.NumberOfSites();
  bytes.reserve(20 + 4 * (t.azimuths.size() + t.sites.size() + t.intensities.size()));
  AppendFloatLE(bytes, static_cast<float>(code));
  AppendFloatLE(bytes, static_cast<float>(nA));
  AppendFloatLE(bytes, static_cast<float>(nS));
  AppendFloatLE(bytes, 0.0f);
  AppendFloatLE(bytes, 0.0f);
  for (float a : t.azimuths) AppendFloatLE(bytes, a);
  for (float s : t.sites) AppendFloatLE(bytes, s);
  for (std::int32_t p = plan.firstStored; p <= plan.lastStored; ++p)
    for (std::int32_t s = 0; s < nS; ++s) AppendFloatLE(bytes, t.at(p, s));

  // An existing file is never replaced.
  return SaveWholeFile(filename, bytes, storage::Existing::Keep, kSource);
} catch (const std::bad_alloc&) {
  return Code::E_OUTOFMEMORY;
}

}  // namespace hv
