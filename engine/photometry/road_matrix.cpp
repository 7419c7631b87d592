/*
 * Holds a reflection table in memory and answers coefficient lookups over beta and tan gamma.
 * Setting a number or a file name drops the old table and, with automatic reading on, reads the
 * new one at once; every reader's result passes through Commit, which alone marks the table as
 * loaded. Angles are kept in radians and converted only at the public calls, while the lookups for
 * the calculation take radians directly. Stored coefficients are never rescaled: the ratio of the
 * Q0 in use to the table's own Q0 is applied each time a value is handed out.
 */
#include "engine/photometry/road_matrix.h"

#include <cmath>
#include <new>

#include "engine/geometry/rotation.h"
#include "engine/photometry/interpolation.h"
#include "engine/core/setting.h"

namespace hv {
namespace {

constexpr float kNodeTolerance = 0.0001f;

bool InDegrees() { return EngineSetting().AngleUnit() == hvDegrees; }

// The lower end of the interval of an ascending axis that holds x; values near
// or beyond an end take the end interval. -1 only for a value that compares
// with nothing (NaN).
std::int32_t IntervalIndex(const std::vector<float>& a, float x, bool* notJustOnPlan) {
  const auto n = static_cast<std::int32_t>(a.size());
  if (n < 2) return -1;
  // Both end returns leave notJustOnPlan as the caller set it, which is false, so a value beyond
  // an end also counts as on a node.
  if (x <= a[0] + kNodeTolerance) return 0;
  if (x >= a[static_cast<std::size_t>(n - 1)] - kNodeTolerance) return n - 2;
  if (notJustOnPlan) *notJustOnPlan = true;
  std::int32_t index = -1;
  for (std::int32_t k = 0; k < n; ++k) {
    const float node = a[static_cast<std::size_t>(k)];
    // Tested before the break below, so that a node just above x still counts as hit: on the axis
    // 0, 1, 2, 3 the value 1.99995 gives index 1 with the flag false, while 1.5 gives index 1 with
    // the flag true.
    if (std::fabs(node - x) < kNodeTolerance && notJustOnPlan) *notJustOnPlan = false;
    if (!(node <= x)) break;
    index = k;
  }
  return index;
}

}  // namespace

std::shared_ptr<RoadMatrix> RoadMatrix::Create() { return MakeObject<RoadMatrix>(); }

// --- Naming and loading --------------------------------------------------------

void RoadMatrix::Unload() {
  loaded_ = false;
  // The index searches do not look at loaded_; with the axes emptied they answer -1 instead of an
  // interval of the old table.
  table_ = RoadTable();
  qoUsed_ = 0;
}

Status RoadMatrix::Commit(Result<RoadTable> read) {
  if (!read.ok()) {
    Unload();
    return read.status();
  }
  // Taken over before the check, so an unusable table has to be cleared again by Unload.
  table_ = std::move(read).value();
  if (!table_.Usable()) {
    Unload();
    return Error(Code::InvalidFileFormat);
  }
  // Each load starts at a scale of 1; a QoUsed set for the previous table does not survive.
  qoUsed_ = table_.Qo;
  loaded_ = true;
  return Status();
}

Text RoadMatrix::Number() const { return EngineSetting().GetMatrix_(hvROADFormat, number_, filename_); }

Status RoadMatrix::Number(Text value) {
  number_ = std::move(value);
  // Number and file name exclude each other. This one must be cleared before Read, which asks the
  // settings for a path from both.
  filename_.reset();
  Unload();
  return autoRead_ ? Read() : Status();
}

Result<Text> RoadMatrix::Filename() const {
  return EngineSetting().GetFilename_(hvROADFormat, number_, filename_);
}

Status RoadMatrix::Filename(Text value) {
  filename_ = std::move(value);
  number_.reset();
  Unload();
  return autoRead_ ? Read() : Status();
}

Status RoadMatrix::AutoRead(bool value) {
  autoRead_ = value;
  return Status();
}

// --- The table ---------------------------------------------------------------------

Result<float> RoadMatrix::QoByDefault() const {
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  return table_.Qo;
}

Result<float> RoadMatrix::QoUsed() const {
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  return qoUsed_;
}

// Takes effect at the next lookup, with no reload. For a table Q0 of 0.1 and a value of 0.07, a
// stored 0.05 is answered as 0.035.
Status RoadMatrix::QoUsed(float value) {
  HV_TRY(RequireFinite(value));
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  if (RealChanged(qoUsed_, value)) qoUsed_ = value;
  return Status();
}

Result<std::int32_t> RoadMatrix::NumberOfBetas() const {
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  return table_.NB();
}

Result<std::int32_t> RoadMatrix::NumberOfTgGammas() const {
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  return table_.NT();
}

Result<float> RoadMatrix::Beta(std::int32_t index) const {
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  if (index < 0 || index >= table_.NB()) return Code::E_INVALIDARG;
  const float beta = table_.betas[static_cast<std::size_t>(index)];
  return InDegrees() ? beta * kRadiansToDegrees : beta;
}

Result<float> RoadMatrix::TgGamma(std::int32_t index) const {
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  if (index < 0 || index >= table_.NT()) return Code::E_INVALIDARG;
  return table_.tgGammas[static_cast<std::size_t>(index)];
}

Result<float> RoadMatrix::ReflectionFactor(std::int32_t indexOfBeta,
                                           std::int32_t indexOfTgGamma) const {
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  if (indexOfBeta < 0 || indexOfBeta >= table_.NB() || indexOfTgGamma < 0 ||
      indexOfTgGamma >= table_.NT())
    return Code::E_INVALIDARG;
  if (!Scalable()) return Error(Code::InterpolationError);
  // Rows run along tan gamma: with 20 tan gammas, beta 2 and tan gamma 3 give element 43.
  const auto at = static_cast<std::size_t>(indexOfBeta) * table_.tgGammas.size() +
                  static_cast<std::size_t>(indexOfTgGamma);
  return Scaled(table_.values[at]);
}

Result<float> RoadMatrix::ReflectionFactorByInterpolation(hvInterpolationMethod typeOfInterpolation,
                                                          float beta, float tgGamma) const {
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  if (typeOfInterpolation == hvDefaultInterpolation)
    typeOfInterpolation = EngineSetting().InterpolationMethod();
  // The table's betas are in radians, so the conversion must come before the search. Tan gamma is
  // a ratio and has no unit.
  if (InDegrees()) beta *= kDegreesToRadians;
  return ReflectionFactorByInterpolation_(typeOfInterpolation, beta, tgGamma, true);
}

// --- Lookups of the calculation --------------------------------------------------------

std::int32_t RoadMatrix::FindBestBetaIndex_(float beta, bool* notJustOnPlan) const {
  if (notJustOnPlan) *notJustOnPlan = false;
  return IntervalIndex(table_.betas, beta, notJustOnPlan);
}

std::int32_t RoadMatrix::FindBestTgGammaIndex_(float tgGamma, bool* notJustOnPlan) const {
  if (notJustOnPlan) *notJustOnPlan = false;
  const std::vector<float>& a = table_.tgGammas;
  if (a.empty()) return -1;
  // Compared without the node tolerance: a value outside by even less than 0.0001 is refused. With
  // ExtendRTable set it falls into the end interval instead.
  if (!EngineSetting().ExtendRTable() && (tgGamma < a.front() || tgGamma > a.back())) return -1;
  return IntervalIndex(a, tgGamma, notJustOnPlan);
}

Result<float> RoadMatrix::ReflectionFactorByInterpolation_(hvInterpolationMethod method,
                                                           float beta, float tgGamma,
                                                           bool errorWhenOut) const {
  // Only a loaded table is known to have two nodes per axis and every coefficient.
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  // Resolved here too, because the calculation can call this method without the public one.
  if (method == hvDefaultInterpolation) method = EngineSetting().InterpolationMethod();
  const std::int32_t ib = FindBestBetaIndex_(beta);
  const std::int32_t it = FindBestTgGammaIndex_(tgGamma);
  // Comes before the scale check, so with errorWhenOut false a point off the axis gives 0 even for
  // a table whose Q0 is 0.
  if (it < 0) return errorWhenOut ? Error(Code::TgGammaOutOfLimits) : Result<float>(0.0f);
  if (ib < 0) return Error(Code::BetaOutOfLimits);  // a beta that is not a number
  if (!Scalable()) return Error(Code::InterpolationError);

  const std::int32_t nb = table_.NB(), nt = table_.NT();
  const float* B = table_.betas.data();
  const float* G = table_.tgGammas.data();
  const float* V = table_.values.data();
  // Offsets count from the lower corner of the interval found. Values are scaled here, so the
  // interpolation works on final coefficients.
  auto z = [&](std::int32_t i, std::int32_t j) { return Scaled(V[(ib + i) * nt + it + j]); };

  float value = 0;
  bool ok;
  // A quadratic step reads nodes ib to ib + 2, which would run past the axis at ib = nb - 2. The
  // first interval is linear as well: with 5 betas, intervals 0 and 3 are linear, 1 and 2
  // quadratic. An axis of 2 or 3 nodes is therefore always linear.
  const bool betaEdge = ib == 0 || ib == nb - 2;
  const bool tgEdge = it == 0 || it == nt - 2;
  if (method == hvLinearInterpolation || (betaEdge && tgEdge)) {
    ok = BilinearInterpolation(beta, B[ib], B[ib + 1], tgGamma, G[it], G[it + 1], z(0, 0), z(0, 1),
                               z(1, 0), z(1, 1), value);
  } else if (betaEdge) {
    // Linear over two betas, quadratic over three tan gammas; the next branch is the reverse.
    ok = LinearQuadraticInterpolation(beta, B[ib], B[ib + 1], tgGamma, G[it], G[it + 1], G[it + 2],
                                      z(0, 0), z(0, 1), z(0, 2), z(1, 0), z(1, 1), z(1, 2), value);
  } else if (tgEdge) {
    ok = QuadraticLinearInterpolation(beta, B[ib], B[ib + 1], B[ib + 2], tgGamma, G[it], G[it + 1],
                                      z(0, 0), z(0, 1), z(1, 0), z(1, 1), z(2, 0), z(2, 1), value);
  } else {
    ok = BiquadraticInterpolation(beta, B[ib], B[ib + 1], B[ib + 2], tgGamma, G[it], G[it + 1],
                                  G[it + 2], z(0, 0), z(0, 1), z(0, 2), z(1, 0), z(1, 1), z(1, 2),
                                  z(2, 0), z(2, 1), z(2, 2), value);
  }
  if (!ok) return Error(Code::InterpolationError);
  return value;
}

}  // namespace hv
