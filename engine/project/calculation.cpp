#include "engine/project/calculation.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <new>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/geometry/camera.h"
#include "engine/geometry/directions.h"
#include "engine/geometry/full_observer.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/grids.h"
#include "engine/geometry/observer.h"
#include "engine/geometry/orientation.h"
#include "engine/geometry/point3d.h"
#include "engine/photometry/fixture.h"
#include "engine/photometry/matrix.h"
#include "engine/photometry/road_matrix.h"
#include "engine/photometry/road_surface.h"
#include "engine/core/setting.h"
#include "engine/core/workers.h"
#include "engine/project/calc_kernels.h"
#include "engine/project/configuration.h"
#include "engine/project/group_luminaires.h"
#include "engine/project/groups_luminaires.h"
#include "engine/project/obstruct.h"

namespace hv {
namespace {

using calc::Turn;

constexpr float kTolerance = 1.1920929e-7f;
// Candela per square metre to candela per square foot, applied to intensities.
constexpr float kFeetFactor = 10.764961f;
// A point closer to a luminaire than this gets nothing from it.
constexpr float kNearest = 0.001f;
// The line of sight of a glare observer: 91 degrees from the upward vertical.
constexpr float kLineOfSight = 1.5882496f;
// The glare angles between which a luminaire veils: 1.5 and 60 degrees.
constexpr float kGlareMin = 0.02617994f;
constexpr float kGlareMax = 1.0471976f;
// Where the virtual continuation of a road's luminaire rows ends.
constexpr float kVirtualEnd = 500.0f;
// A row that never reaches the end (it is not heading along +x) stops after
// this many virtual luminaires at most.
constexpr std::int32_t kMaxVirtualLuminaires = 10000;

// The position a new point object holds after SetPosition from the origin
// (what GetPoint hands out).
Vec3f Fresh(Vec3f p) {
  Vec3f held{};
  calc::StorePosition(held, p);
  return held;
}

// A point expressed in a luminaire's photometric frame: turned about the
// luminaire into its group's axes, put back, then aimed (Point3D's
// GlobalToLocal2_, LocalToGlobal2_ with no turn, ChangeReferenceSystem_).
// The turns by zero angles (x * 1 - y * 0) give back their vector: a group
// that is not turned skips them, to the same values.
[[gnu::always_inline]] inline Vec3f PhotometricPoint(Vec3f point, Vec3f luminaire, bool turned,
                                                     const Turn& groupToLocal, const Matrix3f& aim) {
  Vec3f t = point;
  const Vec3f offset = Sub(t, luminaire);
  calc::StorePosition(t, turned ? calc::ApplyGlobalToLocal(offset, groupToLocal) : offset);
  calc::StorePosition(t, Add(luminaire, t));
  calc::StorePosition(t, aim.Apply(Sub(t, luminaire)));
  return t;
}

// Point3D::GetDotProduct1_: (point - from) . a.
float Dot1(Vec3f from, float a1, float a2, float a3, Vec3f point) {
  const Vec3f d = Sub(point, from);
  return d.x * a1 + d.y * a2 + d.z * a3;
}

// Point3D::GetProjectionXY_.
float ProjectionXY(Vec3f p, Vec3f origin) {
  const float dx = p.x - origin.x;
  const float dy = p.y - origin.y;
  return std::sqrt(dx * dx + dy * dy);
}

// d^3 of a single distance in double: exact before its one rounding (the
// square of a single value is exact in double), the same on every machine.
inline double Cube(double d) { return d * d * d; }

std::int32_t Percent(double done, double total) {
  if (total <= 0) return 0;
  const double p = std::trunc(100.0 * done / total);
  return static_cast<std::int32_t>(std::clamp(p, 0.0, 100.0));
}
std::int32_t Percent(std::int64_t done, std::int64_t total) {
  return Percent(static_cast<double>(done), static_cast<double>(total));
}

// Below these sizes a stage stays on the calling thread: waking the workers
// costs more than the part saves (measured with the lane-grid and road
// benchmarks). A part of the pair loop holds at least kPairsPerPart
// point-luminaire pairs; one of the stages per point at least kPointsPerPart
// points.
constexpr std::size_t kPairsPerPart = 8192;
constexpr std::size_t kPointsPerPart = 4096;
// The pairs of one chunk of a group, between two progress events: well under
// 100 ms on one thread for the costliest pair (luminance with the
// quadratic tables), so that a cancel is answered within that.
constexpr std::size_t kPairsPerChunk = std::size_t{1} << 18;

// The first failure, in item order, of a stage shared out among the
// threads: each part stops at its own first failure, so the lowest index
// noted is the one a single thread would have met first.
class FirstFailure {
 public:
  void Note(std::size_t index, Status status) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index < index_) {
      index_ = index;
      status_ = status;
    }
  }
  Status First() const { return status_; }

 private:
  std::mutex mutex_;
  std::size_t index_ = static_cast<std::size_t>(-1);
  Status status_;
};

// One luminaire of the group being computed.
struct Luminaire {
  Vec3f position;
  Matrix3f aim;
};

// What the luminance of one grid point needs of its observer.
struct ObserverAtPoint {
  Vec3f o1;        // the observer placed about the point without the grid's turn
  float distance;  // horizontal distance observer to point
  bool visible;    // no obstruction between the observer and the point
};

// One results computation: its temporary tables and the buffers the passes
// reuse from grid to grid, so that nothing is allocated per point.
class Computation {
 public:
  Computation(const CalculationScene& scene, bool virtualLuminaires, CalculationProgress* progress)
      : scene_(scene), virtual_(virtualLuminaires), progress_(progress) {}

  Result<ComputeEnd> Run() {
    HV_TRY(MakeTables());
    HV_ASSIGN(const ComputeEnd grids, GridPass());
    if (grids == ComputeEnd::Cancelled) return grids;
    return GlarePass();
  }

 private:
  Status MakeTables() {
    matrix_ = scene_.Intensities ? scene_.Intensities : Matrix::Create();
    road_ = scene_.Reflections ? scene_.Reflections : RoadMatrix::Create();
    HV_TRY(matrix_->AutoRead(true));
    return road_->AutoRead(true);
  }

  // Loads a luminaire's intensity table into the temporary table: read only
  // when its file differs from the one held.
  Status LoadFixture(const Fixture& fixture) {
    sampler_.Unbind();
    HV_TRY(matrix_->Format(fixture.Format()));
    HV_ASSIGN(Text name, fixture.Filename());
    HV_TRY(matrix_->Filename(std::move(name)));
    // A change of format alone drops the table but keeps the name.
    if (!matrix_->Loaded()) HV_TRY(matrix_->Read());
    sampler_.Bind(*matrix_, scene_.InterpolationMethod);
    return Status();
  }

  Result<float> Reflection(float beta, float tgGamma) const {
    float value;
    if (reflection_.Sample(beta, tgGamma, value)) return value;
    return road_->ReflectionFactorByInterpolation_(scene_.InterpolationMethod, beta, tgGamma, false);
  }

  bool Unobstructed(Vec3f point, Vec3f luminaire) const {
    return !obstructs_ ||
           obstructs_->MustBeCalculated1(point.x, point.y, point.z, luminaire.x, luminaire.y,
                                         luminaire.z);
  }

  // --- Grid pass --------------------------------------------------------------------------------

  Result<ComputeEnd> GridPass() {
    obstructs_ = scene_.Obstructs && scene_.Obstructs->Count() > 0 ? scene_.Obstructs.get() : nullptr;
    const std::int32_t grids = scene_.Grids ? scene_.Grids->Count() : 0;
    const std::int32_t configurations = scene_.Configurations ? scene_.Configurations->Count() : 0;
    // The counts of the progress: every group of every configuration, once per grid.
    std::int64_t groupsInAll = 0;
    for (std::int32_t k = 0; k < configurations; ++k) {
      HV_ASSIGN(const std::shared_ptr<Configuration> configuration, scene_.Configurations->Item(k));
      groupsInAll += configuration->GroupsLuminaires()->Count();
    }
    progressTotal_ = groupsInAll * grids;
    progressCount_ = 0;
    for (std::int32_t g = 0; g < grids; ++g) {
      HV_ASSIGN(const std::shared_ptr<Grid> grid, scene_.Grids->Item(g));
      if (!grid->Enabled() || grid->Type() == hvUndefinedGrid) continue;
      HV_ASSIGN(const ComputeEnd end, ComputeGrid(*grid, g, configurations));
      if (end == ComputeEnd::Cancelled) return end;
    }
    return ComputeEnd::Completed;
  }

  Result<ComputeEnd> ComputeGrid(Grid& grid, std::int32_t gridIndex, std::int32_t configurations) {
    HV_ASSIGN(cIlluminance_, grid.Calculation(hvIlluminance));
    HV_ASSIGN(cILE_, grid.Calculation(hvILE));
    cLuminance_ = grid.Calculation(hvLuminance).value_or(false);
    cRadial_ = grid.Calculation(hvRadialIlluminance).value_or(false);
    cHemiCylindric_ = grid.Calculation(hvHemiCylindric).value_or(false);
    cHemiSpheric_ = grid.Calculation(hvHemiSpheric).value_or(false);
    cIntensity_ = grid.Calculation(hvIntensity).value_or(false);

    float gridO = 0, gridS = 0, gridB = 0;
    HV_TRY(grid.GetRevolving_(gridO, gridS, gridB));
    gridToLocal_ = calc::GlobalToLocalTurn(gridO, gridS, gridB);
    const Turn& gridToLocal = gridToLocal_;
    const Turn gridToGlobal = calc::LocalToGlobalTurn(gridO, gridS, gridB);

    // Luminance: the observer and the road table.
    Vec3f observer{};
    bool mobile = false;
    reflection_.Unbind();
    if (grid.ObserverAndRoadSurfaceMustExist_()) {
      HV_ASSIGN(const std::shared_ptr<Observer> eye, grid.Observer());
      HV_ASSIGN(const std::shared_ptr<RoadSurface> surface, grid.RoadSurface());
      if (!eye || !surface) return Code::E_POINTER;
      eye->GetPosition(hvGlobalSystem, observer.x, observer.y, observer.z);
      observer = Fresh(observer);
      mobile = eye->Mobile();
      HV_ASSIGN(Text table, surface->Filename());
      // The lane grids of a road share one table: read it once. A table kept
      // loaded starts from its own Q0 again, as a fresh read would, so that
      // each grid's Q0 is compared with the table's and not with the last grid's.
      if (!road_->Loaded() || road_->Filename().value_or(Text()) != table) {
        HV_TRY(road_->Filename(std::move(table)));
      } else {
        HV_ASSIGN(const float tableQo, road_->QoByDefault());
        HV_TRY(road_->QoUsed(tableQo));
      }
      HV_TRY(road_->QoUsed(surface->Qo()));
      reflection_.Bind(*road_, scene_.InterpolationMethod);
    }

    // The facet plane.
    HV_ASSIGN(const std::shared_ptr<Orientation> facet, grid.Facet());
    if (!facet) return Code::E_POINTER;
    HV_TRY(facet->GetVector(a1_, a2_, a3_));
    magnitude_ = 0;
    magnitudeStatus_ = facet->GetMagnitude_(magnitude_);

    // The points, with the point below the luminaire last for ILE.
    HV_ASSIGN(const std::int32_t count, grid.Count());
    HV_ASSIGN(gridMF_, grid.MF());
    bool below = false;
    Vec3f belowPoint{};
    if (cILE_) {
      HV_ASSIGN(const std::shared_ptr<Point3D> point, grid.PointBelowLuminaire());
      if (point) {
        below = true;
        belowPoint = point->Position();
      }
    }
    const std::size_t n = static_cast<std::size_t>(count);
    // Local points serve only a mobile observer.
    const bool local = cLuminance_ && mobile;
    points_.resize(n + (below ? 1 : 0));
    localPoints_.resize(local ? n : 0);
    FirstFailure failure;
    ParallelFor(threads_, n, kPointsPerPart, [&](std::size_t begin, std::size_t end) {
      for (std::size_t l = begin; l < end; ++l) {
        const auto i = static_cast<std::int32_t>(l);
        Vec3f& p = points_[l];
        Status read = grid.GetPosition(hvGlobalSystem, i, -1, p.x, p.y, p.z);
        if (read.ok() && local) {
          Vec3f& q = localPoints_[l];
          read = grid.GetPosition(hvLocalSystem, i, -1, q.x, q.y, q.z);
          q = Fresh(q);
        }
        if (read.failed()) return failure.Note(l, read);
        p = Fresh(p);
      }
    });
    HV_TRY(failure.First());
    if (below) points_[n] = belowPoint;
    gridPoints_ = n;
    hasBelow_ = below;

    // Semi-cylindrical directions: the unit vector of each, as a turn about a point gives it.
    directions_.clear();
    if (cHemiCylindric_) {
      HV_ASSIGN(const std::shared_ptr<Directions> list, grid.Directions());
      if (!list) return Code::E_POINTER;
      for (std::int32_t m = 0; m < list->Count(); ++m) {
        HV_ASSIGN(const float angle, list->At_(m));
        directions_.push_back(LocalToGlobalVector({1, 0, 0}, angle, 0, 0));
      }
    }
    // Cameras of the radial illuminance.
    cameras_.clear();
    if (cRadial_ && scene_.Cameras) {
      for (std::int32_t c = 0; c < scene_.Cameras->Count(); ++c) {
        HV_ASSIGN(const std::shared_ptr<Camera> camera, scene_.Cameras->Item(c));
        Vec3f position;
        camera->GetPosition(position.x, position.y, position.z);
        cameras_.push_back(position);
      }
    }
    // What each point's luminance needs of the observer.
    observerAt_.clear();
    if (cLuminance_) {
      observerAt_.resize(n);
      ParallelFor(threads_, n, kPointsPerPart, [&](std::size_t begin, std::size_t end) {
        for (std::size_t l = begin; l < end; ++l) {
          const Vec3f p = points_[l];
          Vec3f o1 = observer;
          calc::StorePosition(o1, calc::ApplyGlobalToLocal(Sub(o1, p), gridToLocal));
          if (mobile) {
            o1.x += localPoints_[l].x;
            o1.y += localPoints_[l].y;
            o1.z += 0.0f;
          }
          Vec3f o2 = o1;
          calc::StorePosition(o1, Add(p, calc::ApplyLocalToGlobal(o1, calc::kZeroTurn)));
          calc::StorePosition(o2, Add(p, calc::ApplyLocalToGlobal(o2, gridToGlobal)));
          observerAt_[l] = {o1, ProjectionXY(o1, p), Unobstructed(p, o2)};
        }
      });
    }

    const bool any = cIntensity_ || cIlluminance_ || cILE_ || cLuminance_ || cRadial_ ||
                     cHemiCylindric_ || cHemiSpheric_;

    for (std::int32_t k = 0; k < configurations; ++k) {
      HV_ASSIGN(const std::shared_ptr<Configuration> configuration, scene_.Configurations->Item(k));
      if (!configuration->Enabled()) continue;
      grid.ResetResult_(k).ignore();  // a grid without this slot takes no values either
      ResetSums();
      const std::shared_ptr<GroupsLuminaires> groups = configuration->GroupsLuminaires();
      const std::int32_t groupCount = groups->Count();
      for (std::int32_t j = 0; j < groupCount; ++j) {
        ++progressCount_;
        HV_ASSIGN(const std::shared_ptr<GroupLuminaires> group, groups->Item(j));
        if (!group->Enabled() || group->Type() == hvUndefinedGroup) continue;
        float groupO = 0, groupS = 0, groupB = 0;
        HV_TRY(group->GetRevolving_(groupO, groupS, groupB));
        HV_ASSIGN(const std::shared_ptr<Fixture> fixture, group->Fixture());
        if (!fixture) return Code::E_POINTER;
        HV_TRY(LoadFixture(*fixture));
        const float flux = fixture->Flux();
        const float mf = fixture->MF();
        HV_ASSIGN(const std::int32_t luminaires, group->Count());
        if (progress_) {
          bool cancel = false;
          progress_->Progress(gridIndex, k, j, Percent(progressCount_, progressTotal_), cancel);
          if (cancel) return ComputeEnd::Cancelled;
        }
        if (!any) continue;
        HV_TRY(GatherLuminaires(*group, luminaires));
        groupToLocal_ = calc::GlobalToLocalTurn(groupO, groupS, groupB);
        // The zero turn leaves every vector as it is: skipped, to the same bits.
        groupTurned_ = groupO != 0 || groupS != 0 || groupB != 0;
        flux_ = flux;
        mf_ = mf;
        // Between the group's chunks: the same event again, its percentage
        // moving on toward the next group's.
        auto between = [&](double done) {
          bool cancel = false;
          if (progress_)
            progress_->Progress(gridIndex, k, j,
                                Percent(static_cast<double>(progressCount_) + done,
                                        static_cast<double>(progressTotal_)),
                                cancel);
          return cancel;
        };
        HV_ASSIGN(const ComputeEnd end, ComputeGroup(grid, k, between));
        if (end == ComputeEnd::Cancelled) return end;
      }
    }
    grid.ResetRecalculate(false);
    return ComputeEnd::Completed;
  }

  // --- Sums of the grid pass ----------------------------------------------------------------

  // Each computed configuration sums in these buffers, point by point, with
  // the grid's own rounding (a single addition), and the grid takes the sums
  // after every group: the same values, in the same order, as adding each
  // contribution to the grid, without a call per contribution.
  struct Sums {
    std::vector<float> intensity, illuminance, luminanceWithoutMF, luminance, hemiSpheric;
    std::vector<float> radial, hemiCylindric;  // point by point, cameras or directions within
    float below = 0;
    // An overflow (a flux near the largest real) gives infinities no grid may keep.
    bool Finite() const {
      for (const std::vector<float>* v : {&intensity, &illuminance, &luminanceWithoutMF, &luminance, &hemiSpheric,
                                          &radial, &hemiCylindric})
        for (float x : *v)
          if (!std::isfinite(x)) return false;
      return std::isfinite(below);
    }
  };

  // The sums of one point, held in registers while its luminaires are added.
  struct PointSink {
    PointSink(Sums& sums, std::size_t l, std::size_t cameras, std::size_t directions)
        : sums_(sums), l_(l),
          radial_(cameras ? sums.radial.data() + l * cameras : nullptr),
          hemiCylindric_(directions ? sums.hemiCylindric.data() + l * directions : nullptr) {
      Take(sums.intensity, intensity_);
      Take(sums.illuminance, illuminance_);
      Take(sums.luminanceWithoutMF, luminanceWithoutMF_);
      Take(sums.luminance, luminance_);
      Take(sums.hemiSpheric, hemiSpheric_);
    }
    void Store() {
      Give(sums_.intensity, intensity_);
      Give(sums_.illuminance, illuminance_);
      Give(sums_.luminanceWithoutMF, luminanceWithoutMF_);
      Give(sums_.luminance, luminance_);
      Give(sums_.hemiSpheric, hemiSpheric_);
    }
    void Intensity(float v) { intensity_ += v; }
    void HemiCylindric(std::size_t m, float v) { hemiCylindric_[m] += v; }
    void HemiSpheric(float v) { hemiSpheric_ += v; }
    void Illuminance(float v) { illuminance_ += v; }
    void Luminance(float withoutMF, float withMF) {
      luminanceWithoutMF_ += withoutMF;
      luminance_ += withMF;
    }
    void Radial(std::size_t c, float v) { radial_[c] += v; }
    void Below(float) {}

   private:
    void Take(const std::vector<float>& from, float& to) const {
      if (!from.empty()) to = from[l_];
    }
    void Give(std::vector<float>& to, float from) const {
      if (!to.empty()) to[l_] = from;
    }
    Sums& sums_;
    std::size_t l_;
    float* radial_;
    float* hemiCylindric_;
    float intensity_ = 0, illuminance_ = 0, luminanceWithoutMF_ = 0, luminance_ = 0,
          hemiSpheric_ = 0;
  };

  // The ILE value of the point below the luminaire.
  struct BelowSink {
    float& below;
    void Intensity(float) {}
    void HemiCylindric(std::size_t, float) {}
    void HemiSpheric(float) {}
    void Illuminance(float) {}
    void Luminance(float, float) {}
    void Radial(std::size_t, float) {}
    void Below(float v) { below += v; }
  };

  // Straight into the grid, one contribution at a time.
  struct GridSink {
    Grid& grid;
    std::int32_t k;
    std::int32_t i;
    void Intensity(float v) { grid.IncreaseResult_(v, hvIntensity, k, i, -1, -1).ignore(); }
    void HemiCylindric(std::size_t m, float v) {
      grid.IncreaseResult_(v, hvHemiCylindric, k, i, -1, static_cast<std::int32_t>(m)).ignore();
    }
    void HemiSpheric(float v) { grid.IncreaseResult_(v, hvHemiSpheric, k, i, -1, -1).ignore(); }
    void Illuminance(float v) { grid.IncreaseResult_(v, hvIlluminance, k, i, -1, -1).ignore(); }
    void Luminance(float withoutMF, float withMF) {
      grid.IncreaseResult_(withoutMF, hvLuminanceWithoutMF, k, i, -1, -1).ignore();
      grid.IncreaseResult_(withMF, hvLuminance, k, i, -1, -1).ignore();
    }
    void Radial(std::size_t c, float v) {
      grid.IncreaseResult_(v, hvRadialIlluminance, k, i, -1, static_cast<std::int32_t>(c)).ignore();
    }
    void Below(float v) { grid.IncreaseBelow_(v, k).ignore(); }
  };

  void ResetSums() {
    const std::size_t n = gridPoints_;
    std::vector<float>* const buffers[] = {&sums_.intensity, &sums_.illuminance,
                                           &sums_.luminanceWithoutMF, &sums_.luminance,
                                           &sums_.hemiSpheric, &sums_.radial,
                                           &sums_.hemiCylindric};
    const std::size_t sizes[] = {cIntensity_ ? n : 0,
                                 cIlluminance_ || cILE_ ? n : 0,
                                 cLuminance_ ? n : 0,
                                 cLuminance_ ? n : 0,
                                 cHemiSpheric_ ? n : 0,
                                 cRadial_ ? n * cameras_.size() : 0,
                                 cHemiCylindric_ ? n * directions_.size() : 0};
    for (std::size_t b = 0; b < std::size(buffers); ++b) buffers[b]->resize(sizes[b]);
    ParallelFor(threads_, n, kPointsPerPart, [&](std::size_t begin, std::size_t end) {
      for (std::size_t b = 0; b < std::size(buffers); ++b) {
        std::vector<float>& v = *buffers[b];
        if (v.empty()) continue;
        const std::size_t width = v.size() / n;
        std::fill(v.begin() + static_cast<std::ptrdiff_t>(begin * width),
                  v.begin() + static_cast<std::ptrdiff_t>(end * width), 0.0f);
      }
    });
    sums_.below = 0;
  }

  // The grid takes the sums (refusing them where it would refuse the additions).
  void StoreSums(Grid& grid, std::int32_t k) const {
    const std::size_t cameras = cameras_.size(), directions = directions_.size();
    ParallelFor(threads_, gridPoints_, kPointsPerPart, [&](std::size_t begin, std::size_t end) {
      for (std::size_t l = begin; l < end; ++l) {
        const auto i = static_cast<std::int32_t>(l);
        auto store = [&](const std::vector<float>& sums, std::int32_t code) {
          if (!sums.empty()) grid.StoreResult_(sums[l], code, k, i, -1, -1).ignore();
        };
        store(sums_.intensity, hvIntensity);
        store(sums_.illuminance, hvIlluminance);
        store(sums_.luminanceWithoutMF, hvLuminanceWithoutMF);
        store(sums_.luminance, hvLuminance);
        store(sums_.hemiSpheric, hvHemiSpheric);
        if (!sums_.radial.empty())
          for (std::size_t c = 0; c < cameras; ++c)
            grid.StoreResult_(sums_.radial[l * cameras + c], hvRadialIlluminance, k, i, -1,
                              static_cast<std::int32_t>(c)).ignore();
        if (!sums_.hemiCylindric.empty())
          for (std::size_t m = 0; m < directions; ++m)
            grid.StoreResult_(sums_.hemiCylindric[l * directions + m], hvHemiCylindric, k, i, -1,
                              static_cast<std::int32_t>(m)).ignore();
      }
    });
    if (hasBelow_) grid.StoreBelow_(sums_.below, k).ignore();
  }

  // Adds the gathered luminaires of one group to every point, in chunks of
  // points of a fixed number of pairs; between two chunks `between(share
  // done)` raises the progress event on this thread, and a cancel there
  // leaves the grid with the sums so far (the points of the chunks done
  // with this group, the others without it). Within a chunk the points are
  // shared out among the threads; each point sums its luminaires in their
  // order, so neither its values nor the events depend on the threads. When
  // a pair fails, the group is done again on this thread luminaire by
  // luminaire, straight into the grid, so that the failure reported and the
  // values left are those of the order luminaires, then points.
  template <typename Between>
  Result<ComputeEnd> ComputeGroup(Grid& grid, std::int32_t k, Between&& between) {
    const std::size_t n = gridPoints_;
    const std::size_t cameras = cameras_.size(), directions = directions_.size();
    // The work of one point in pairs: every camera, direction and
    // obstruction costs about another pair.
    const std::size_t obstructions = obstructs_ ? static_cast<std::size_t>(obstructs_->Count()) : 0;
    const std::size_t perPoint = std::max<std::size_t>(
        1, luminaires_.size() * (1 + cameras + directions) * (1 + obstructions));
    const std::size_t chunk = std::max<std::size_t>(1, kPairsPerChunk / perPoint);
    const std::size_t minPart = std::max<std::size_t>(1, kPairsPerPart / perPoint);
    std::atomic<bool> failed{false};
    for (std::size_t first = 0; first < n && !failed; first += chunk) {
      if (first > 0 && between(static_cast<double>(first) / static_cast<double>(n))) {
        StoreSums(grid, k);
        return ComputeEnd::Cancelled;
      }
      const std::size_t last = std::min(n, first + chunk);
      ParallelFor(threads_, last - first, minPart, [&](std::size_t begin, std::size_t end) {
        const PairTerms terms = Terms();
        const Luminaire* const luminaires = luminaires_.data();
        const std::size_t count = luminaires_.size();
        auto points = [&](auto plain) {
          for (std::size_t l = first + begin; l < first + end && !failed.load(std::memory_order_relaxed); ++l) {
            PointSink sink(sums_, l, cameras, directions);
            for (const Luminaire& luminaire : std::span(luminaires, count)) {
              if (AddPair<decltype(plain)::value>(terms, l, false, luminaire, sink).failed()) {
                failed.store(true);
                return;
              }
            }
            sink.Store();
          }
        };
        if (terms.Plain())
          points(std::true_type());
        else
          points(std::false_type());
      });
    }
    float below = sums_.below;
    if (!failed && hasBelow_) {
      BelowSink sink{below};
      for (const Luminaire& luminaire : luminaires_) {
        if (AddPair(Terms(), n, true, luminaire, sink).failed()) {
          failed = true;
          break;
        }
      }
    }
    if (failed) {
      // The grid holds the sums of the groups before this one.
      const std::size_t count = n + (hasBelow_ ? 1 : 0);
      for (const Luminaire& luminaire : luminaires_) {
        for (std::size_t l = 0; l < count; ++l) {
          GridSink sink{grid, k, static_cast<std::int32_t>(l)};
          HV_TRY(AddPair(Terms(), l, l == n, luminaire, sink));
        }
      }
      // Not reached: the same pair fails again.
      return Code::E_UNEXPECTED;
    }
    sums_.below = below;
    if (!sums_.Finite()) return Raise(Code::OutOfRange, grid.ProgID());
    StoreSums(grid, k);
    return ComputeEnd::Completed;
  }

  // The luminaires of a group with the aiming the light quantities use: the
  // stored angles with the laboratory inclination taken off.
  Status GatherLuminaires(const GroupLuminaires& group, std::int32_t count) {
    luminaires_.clear();
    for (std::int32_t b = 0; b < count; ++b) {
      Vec3f position;
      HV_TRY(group.GetPosition(hvGlobalSystem, b, -1, position.x, position.y, position.z));
      HV_ASSIGN(const AimingAngles a, group.GetAngleToCalculate_(b, -1));
      luminaires_.push_back({Fresh(position), PhotometricBase(a.Azimuth, a.Inclination, a.Rotation)});
    }
    return Status();
  }

  // What every pair of a group reads and none changes. Each part of the pair
  // loop works on its own copy, which the compiler keeps in registers instead
  // of reading the computation again after every call it cannot see into.
  struct PairTerms {
    calc::IntensitySampler sampler;
    const Vec3f* points;
    const Obstructs* obstructs;
    Turn groupToLocal, gridToLocal;
    float flux, mf, gridMF, a1, a2, a3, magnitude;
    bool magnitudeFailed, turned, feet;
    bool cIntensity, cHemiCylindric, cHemiSpheric, cILE, cIlluminance, cLuminance, cRadial;
    // Illuminance alone, in metres, with nothing in the way: the most common
    // pass, whose pair loop the compiler builds without the other terms.
    bool Plain() const {
      return cIlluminance && !cILE && !cIntensity && !cHemiCylindric && !cHemiSpheric && !cLuminance &&
             !cRadial && !obstructs && !magnitudeFailed && !feet;
    }
  };
  PairTerms Terms() const {
    return {sampler_, points_.data(), obstructs_, groupToLocal_, gridToLocal_, flux_, mf_, gridMF_,
            a1_, a2_, a3_, magnitude_, magnitudeStatus_.failed(), groupTurned_, scene_.Unit == hvFeet,
            cIntensity_, cHemiCylindric_, cHemiSpheric_, cILE_, cIlluminance_, cLuminance_, cRadial_};
  }

  // One luminaire's contributions to one point of the grid, handed to the sink
  // in the order the grid takes them. Reads only what stays fixed during a
  // group, so that points may be computed on several threads at once.
  // kPlain: the terms are plain (PairTerms::Plain), known to the compiler.
  template <bool kPlain = false, typename Sink>
  Status AddPair(const PairTerms& c, std::size_t index, bool isBelow, const Luminaire& luminaire,
                 Sink& sink) const {
    const Turn& groupToLocal = c.groupToLocal;
    const Turn& gridToLocal = c.gridToLocal;
    const float flux = c.flux, mf = c.mf, gridMF = c.gridMF, a1 = c.a1, a2 = c.a2, a3 = c.a3;
    const float magnitude = c.magnitude;
    const Vec3f p = c.points[index];
    const Vec3f lp = luminaire.position;
    if (!kPlain && c.obstructs &&
        !c.obstructs->MustBeCalculated1(p.x, p.y, p.z, lp.x, lp.y, lp.z))
      return Status();
    const Vec3f t = PhotometricPoint(p, lp, c.turned, groupToLocal, luminaire.aim);
    // p - lp: its length and its products are those of lp - p, bit for bit.
    const Vec3f offset = Sub(p, lp);
    const float d = calc::Length3(offset);
    const float r = std::sqrt((t.x - 0.0f) * (t.x - 0.0f) + (t.y - 0.0f) * (t.y - 0.0f));
    if (d < kNearest) return Status();
    const float azimuth = calc::AzimuthA(t), site = calc::SiteA(t, r);
    float intensity;
    if (!c.sampler.Sample(azimuth, site, intensity)) {
      HV_ASSIGN(intensity, matrix_->IntensityByInterpolation_(scene_.InterpolationMethod, azimuth, site, false));
    }
    if (intensity < kTolerance) return Status();
    intensity = intensity * flux;
    if (!kPlain && c.feet) intensity = intensity * kFeetFactor;

    const double I = intensity, M = mf, dd = d;
    if (isBelow) {
      // The grid keeps only the ILE value below the luminaire.
      if (c.magnitudeFailed) return magnitudeStatus_;
      const float dz = Dot1(lp, 0, 0, 1, p);
      const double e = -(M * dz * I) / (Cube(dd) * magnitude);
      if (e > 0) sink.Below(static_cast<float>(e));
      return Status();
    }
    if (kPlain) {
      const float dn = offset.x * a1 + offset.y * a2 + offset.z * a3;
      const double e = -(dn * M) * (I / (Cube(dd) * magnitude));
      if (e > 0) sink.Illuminance(static_cast<float>(e));
      return Status();
    }
    if (c.cIntensity) sink.Intensity(intensity);
    if (c.cHemiCylindric || c.cHemiSpheric) {
      const Vec3f q1{lp.x + 0.0f, lp.y + 0.0f, lp.z + -1.0f};
      const double gv = calc::AngleXYZ(lp, q1, p);
      if (c.cHemiCylindric) {
        const double perDirection = std::sin(gv) * I * M / (dd * dd * 3.1415927);
        for (std::size_t m = 0; m < directions_.size(); ++m) {
          Vec3f q2{1, 0, 0};
          calc::StorePosition(q2, Add(p, directions_[m]));
          const double a = calc::AngleXY(p, lp, q2);
          const double e = (std::cos(a) + 1.0) * perDirection;
          sink.HemiCylindric(m, static_cast<float>(e));
        }
      }
      if (c.cHemiSpheric) {
        const double e = (std::cos(gv) + 1.0) * I * M / (dd * dd * 4.0);
        sink.HemiSpheric(static_cast<float>(e));
      }
    }
    if (c.cILE || c.cIlluminance) {
      if (c.magnitudeFailed) return magnitudeStatus_;
      // One division serves both: the intensity over rho^3 and the facet.
      const double perArea = I / (Cube(dd) * magnitude);
      if (c.cILE) {
        const float dz = Dot1(lp, 0, 0, 1, p);
        const double e = -(static_cast<double>(gridMF) * dz) * perArea;
        if (e > 0) sink.Illuminance(static_cast<float>(e));
      }
      if (c.cIlluminance) {
        const float dn = offset.x * a1 + offset.y * a2 + offset.z * a3;
        const double e = -(dn * M) * perArea;
        if (e > 0) sink.Illuminance(static_cast<float>(e));
      }
    }
    if (c.cLuminance) {
      const ObserverAtPoint& eye = observerAt_[index];
      // An observer who cannot see the point sees no luminance; nor does the
      // point light the cameras.
      if (!eye.visible) return Status();
      Vec3f l1 = lp;
      calc::StorePosition(l1, calc::ApplyGlobalToLocal(Sub(l1, p), gridToLocal));
      calc::StorePosition(l1, Add(p, l1));  // the zero turn leaves l1 as it is
      float a = ProjectionXY(l1, p);
      const float b = eye.distance;
      if (b < 1e-6f) return Code::E_FAIL;
      float beta = 0;
      if (a >= 0.0001f) {
        const Vec3f d1 = Sub(l1, p), d2 = Sub(eye.o1, p);
        const float dot = d1.x * d2.x + d1.y * d2.y;
        const double c = static_cast<double>(dot) / (static_cast<double>(b) * a);
        const double argument = std::fabs(c) > 1.0 ? (dot > 0 ? -1.0 : 1.0) : -c;
        // The cosine rests on single values: a single arc cosine loses nothing more.
        beta = std::acos(static_cast<float>(argument));
      } else {
        a = 0;
      }
      const float h = l1.z - p.z;
      if (std::fabs(h) > kTolerance) {
        const float tg = static_cast<float>(static_cast<double>(a) / std::fabs(static_cast<double>(h)));
        HV_ASSIGN(const float q, Reflection(beta, tg));
        double lw = static_cast<double>(q) * I / (static_cast<double>(h) * h);
        if (lw < 0) lw = 0;
        sink.Luminance(static_cast<float>(lw), static_cast<float>(lw * M));
      }
    }
    if (c.cRadial) {
      const Vec3f toLuminaire = Sub(p, lp);
      const double d3 = Cube(dd);
      for (std::size_t c = 0; c < cameras_.size(); ++c) {
        const Vec3f camera = cameras_[c];
        if (!Unobstructed(p, camera)) continue;
        const Vec3f toCamera = Sub(p, camera);
        const double dot = static_cast<double>(toLuminaire.x) * toCamera.x +
                           static_cast<double>(toLuminaire.y) * toCamera.y +
                           static_cast<double>(toLuminaire.z) * toCamera.z;
        const double length = std::sqrt(static_cast<double>(toCamera.x) * toCamera.x +
                                        static_cast<double>(toCamera.y) * toCamera.y +
                                        static_cast<double>(toCamera.z) * toCamera.z);
        const double e = dot * I * M / (d3 * length);
        if (e > 0)
          sink.Radial(c, static_cast<float>(e));
      }
    }
    return Status();
  }

  // --- Glare pass ---------------------------------------------------------------------------------

  // The glare pass computes the veiling luminances of several observers at
  // once, each on its own thread, into lists of what each group adds; this
  // thread then walks the observers in order as the pass always did, raising
  // the events, writing the values and reporting the first failure where it
  // arises, and takes each group's sums from those lists.

  // A luminaire table of the glare pass, loaded before the observers are
  // shared out, with its sampler.
  struct GlareTable {
    std::shared_ptr<Matrix> matrix;
    calc::IntensitySampler sampler;
    hvMatrixFormat format = hvMATFormat;
    Text name;
  };
  // One luminaire of a row seen by the glare observers: where it stands, its
  // photometric frame, and whether it is one of the group's own (not a
  // virtual one).
  struct GlareLuminaire {
    Vec3f position;
    Matrix3f aim;
    bool own;
  };
  // What the glare pass needs of one group of one configuration: its table
  // (or why it has none), its flux and its row.
  struct GlareGroup {
    Status status;
    const GlareTable* table = nullptr;
    double flux = 0;
    // The row as every observer sees it, walked once for the pass, up to a
    // luminaire that could not be read (`unread`).
    std::vector<GlareLuminaire> row;
    Status unread;
  };
  // What one group adds to one direction: the two sums, or the failure that
  // ends the pass there.
  struct GroupVeil {
    Status status;
    float ti = 0, gr = 0;
  };

  Result<ComputeEnd> GlarePass() {
    const std::int32_t observers = scene_.Observers ? scene_.Observers->Count() : 0;
    const std::int32_t configurations = scene_.Configurations ? scene_.Configurations->Count() : 0;
    const Setting& settings = EngineSetting();
    limit_ = settings.VLLimit() * 0.01f;
    viewingAngle_ = settings.ViewingAngle_();
    aperture_ = settings.ApertureLimit_();

    // The counts of the progress: one unit per group (at least one per
    // direction) of every direction of every configuration of every observer.
    progressTotal_ = 0;
    for (std::int32_t o = 0; o < observers; ++o) {
      HV_ASSIGN(const std::shared_ptr<FullObserver> observer, scene_.Observers->Item(o));
      for (std::int32_t k = 0; k < configurations; ++k) {
        HV_ASSIGN(const std::shared_ptr<Configuration> configuration, scene_.Configurations->Item(k));
        progressTotal_ += static_cast<std::int64_t>(observer->Count()) *
                          std::max(1, configuration->GroupsLuminaires()->Count());
      }
    }
    progressCount_ = 0;
    if (observers > 0) LoadGlareTables(configurations);
    // The pairs of one observer, as far as the luminaires are counted before
    // the walk (virtual ones left out): observers whose pairs are few stay
    // together in one part.
    std::int64_t pairs = 0;
    for (std::int32_t k = 0; k < configurations; ++k) {
      HV_ASSIGN(const std::shared_ptr<Configuration> configuration, scene_.Configurations->Item(k));
      if (!configuration->Enabled()) continue;
      const std::shared_ptr<GroupsLuminaires> groups = configuration->GroupsLuminaires();
      for (std::int32_t j = 0; j < groups->Count(); ++j)
        if (auto group = groups->Item(j); group.ok()) pairs += (*group)->Count().value_or(0);
    }
    std::int64_t directions = 0;
    for (std::int32_t o = 0; o < observers; ++o) {
      HV_ASSIGN(const std::shared_ptr<FullObserver> observer, scene_.Observers->Item(o));
      directions += observer->Count();
    }
    const std::int64_t perObserver = std::max<std::int64_t>(1, pairs * directions / std::max(1, observers));
    const auto minObservers = static_cast<std::size_t>(
        std::max<std::int64_t>(1, static_cast<std::int64_t>(kPairsPerPart) / perObserver));
    // Observers in batches of one per thread: a cancel wastes one batch at most.
    const auto batch = static_cast<std::int32_t>(std::max(1, threads_));
    std::vector<std::shared_ptr<FullObserver>> eyes;
    std::vector<std::vector<GroupVeil>> veils;
    for (std::int32_t first = 0; first < observers; first += batch) {
      const std::int32_t last = std::min(observers, first + batch);
      eyes.assign(static_cast<std::size_t>(last - first), nullptr);
      veils.assign(eyes.size(), {});
      for (std::int32_t o = first; o < last; ++o)
        eyes[static_cast<std::size_t>(o - first)] = scene_.Observers->Item(o).value_or(nullptr);
      ParallelFor(threads_, eyes.size(), minObservers, [&](std::size_t begin, std::size_t end) {
        for (std::size_t e = begin; e < end; ++e)
          if (eyes[e]) ObserverVeils(*eyes[e], configurations, veils[e]);
      });
      for (std::int32_t o = first; o < last; ++o) {
        HV_ASSIGN(const std::shared_ptr<FullObserver> observer, scene_.Observers->Item(o));
        HV_ASSIGN(const ComputeEnd end,
                  ComputeObserver(*observer, o, configurations, veils[static_cast<std::size_t>(o - first)]));
        if (end == ComputeEnd::Cancelled) return end;
      }
    }
    return ComputeEnd::Completed;
  }

  // Loads the table of every group the glare pass computes, each distinct
  // table once; the one table of most projects stays the computation's own.
  void LoadGlareTables(std::int32_t configurations) {
    glareTables_.clear();
    glareGroups_.assign(static_cast<std::size_t>(configurations), {});
    for (std::int32_t k = 0; k < configurations; ++k) {
      auto configuration = scene_.Configurations->Item(k);
      if (!configuration.ok() || !(*configuration)->Enabled()) continue;
      const std::shared_ptr<GroupsLuminaires> groups = (*configuration)->GroupsLuminaires();
      std::vector<GlareGroup>& slots = glareGroups_[static_cast<std::size_t>(k)];
      slots.resize(static_cast<std::size_t>(groups->Count()));
      for (std::int32_t j = 0; j < groups->Count(); ++j) {
        auto group = groups->Item(j);
        if (!group.ok() || !(*group)->Enabled() || (*group)->Type() == hvUndefinedGroup) continue;
        GlareGroup& slot = slots[static_cast<std::size_t>(j)];
        auto fixture = (*group)->Fixture();
        if (!fixture.ok()) {
          slot.status = fixture.status();
          continue;
        }
        if (!*fixture) {
          slot.status = Code::E_POINTER;
          continue;
        }
        auto table = GlareTableOf(**fixture);
        if (!table.ok()) {
          slot.status = table.status();
          continue;
        }
        slot.table = *table;
        slot.flux = (*fixture)->Flux();
        slot.unread = WalkRow(**group, slot.row);
      }
    }
  }

  Result<const GlareTable*> GlareTableOf(const Fixture& fixture) {
    HV_ASSIGN(const Text name, fixture.Filename());
    for (const auto& table : glareTables_)
      if (table->format == fixture.Format() && table->name == name) return table.get();
    auto table = std::make_unique<GlareTable>();
    // The first table is the computation's own, which may be loaded already.
    table->matrix = glareTables_.empty() ? matrix_ : Matrix::Create();
    if (!glareTables_.empty()) HV_TRY(table->matrix->AutoRead(true));
    const std::shared_ptr<Matrix> held = matrix_;
    matrix_ = table->matrix;
    const Status loaded = LoadFixture(fixture);
    matrix_ = held;
    HV_TRY(loaded);
    table->sampler = sampler_;
    table->format = fixture.Format();
    table->name = name;
    glareTables_.push_back(std::move(table));
    return glareTables_.back().get();
  }

  // One group seen in one direction by one observer: what GroupVeils needs.
  struct GlareUnit {
    std::shared_ptr<GroupLuminaires> group;
    const GlareGroup* slot = nullptr;
    float vx = 0, vy = 0, vz = 0;
    double vLength = 0;
    float w1 = 0, w2 = 0, w3 = 0;
    Vec3f sight{};
  };

  // The sums of every group of every direction of every computed
  // configuration of one observer, in the pass's order, up to the first
  // failure. Writes nothing but `veils`; a read that fails here fails again
  // when the observer is walked, before its sums are wanted. The groups and
  // directions are listed first, on this thread; each one's sums are then
  // computed on its own, shared out among the threads (on this thread alone
  // when the observers are shared out already), so the values are those of
  // one thread.
  void ObserverVeils(const FullObserver& observer, std::int32_t configurations,
                     std::vector<GroupVeil>& veils) const {
    const bool cGR = observer.Calculation(hvGR);
    const bool cTI = observer.Calculation(hvTI);
    const bool cVLForTI = observer.Calculation(hvVLForTI);
    const bool cVLForGR = observer.Calculation(hvVLForGR);
    const bool any = cGR || cTI || cVLForTI || cVLForGR;
    const bool forTI = cVLForTI || cTI;
    const bool forGR = cVLForGR || cGR;
    const std::int32_t directions = observer.Count();
    const Point3D& eye = observer.EyePoint();
    const Vec3f o = eye.Position();

    std::vector<GlareUnit> units;
    std::size_t luminaires = 0;
    [&] {
      for (std::int32_t k = 0; k < configurations; ++k) {
        auto configuration = scene_.Configurations->Item(k);
        if (!configuration.ok()) return;
        if (!(*configuration)->Enabled()) continue;
        const std::shared_ptr<GroupsLuminaires> groups = (*configuration)->GroupsLuminaires();
        const std::int32_t groupCount = groups->Count();
        const std::vector<GlareGroup>& slots = glareGroups_[static_cast<std::size_t>(k)];
        for (std::int32_t d = 0; d < directions; ++d) {
          auto direction = observer.Direction_(d);
          if (!direction.ok()) return;
          GlareUnit unit;
          eye.NormalVector_(*direction, kLineOfSight, 0, unit.vx, unit.vy, unit.vz);
          unit.vLength = std::sqrt(static_cast<double>(unit.vx) * unit.vx +
                                   static_cast<double>(unit.vy) * unit.vy +
                                   static_cast<double>(unit.vz) * unit.vz);
          // The screening plane through the eye, tilted up by the aperture limit.
          eye.NormalVector_(*direction, -aperture_, 0, unit.w1, unit.w2, unit.w3);
          // A point along the viewing direction lowered by the viewing angle.
          unit.sight = {10, 0, 0};
          calc::StorePosition(unit.sight,
                              Add(o, LocalToGlobalVector(unit.sight, *direction, viewingAngle_, 0)));
          for (std::int32_t j = 0; j < groupCount; ++j) {
            auto item = groups->Item(j);
            if (!item.ok()) return;
            if (!(*item)->Enabled() || (*item)->Type() == hvUndefinedGroup) continue;
            unit.group = *item;
            unit.slot = &slots[static_cast<std::size_t>(j)];
            luminaires += static_cast<std::size_t>(std::max(0, unit.group->Count().value_or(0)));
            units.push_back(unit);
          }
        }
      }
    }();

    veils.assign(units.size(), {});
    const std::size_t perUnit = std::max<std::size_t>(1, luminaires / std::max<std::size_t>(1, units.size()));
    ParallelFor(threads_, units.size(), std::max<std::size_t>(1, kPairsPerPart / perUnit),
                [&](std::size_t begin, std::size_t end) {
                  for (std::size_t u = begin; u < end; ++u) {
                    const GlareUnit& unit = units[u];
                    veils[u].status = GroupVeils(*unit.group, *unit.slot, o, unit.vx, unit.vy, unit.vz,
                                                 unit.vLength, unit.w1, unit.w2, unit.w3, unit.sight, any,
                                                 forTI, forGR, veils[u]);
                  }
                });
    // The list ends with the first failure, where the walk stops.
    for (std::size_t u = 0; u < veils.size(); ++u)
      if (veils[u].status.failed()) {
        veils.resize(u + 1);
        break;
      }
  }

  // What one luminaire adds to the veiling luminance, or why it cannot.
  struct GlareShare {
    Status status;
    bool counts = false, inView = false;
    double lv = 0;
  };

  // Walks a group's row as the glare pass sees it: its own luminaires, then
  // (road projects) its virtual continuation, which ends where a position
  // says so. Answers the failure of a luminaire that could not be read,
  // where the walk stopped.
  Status WalkRow(const GroupLuminaires& group, std::vector<GlareLuminaire>& row) const {
    row.clear();
    HV_ASSIGN(const std::int32_t m, group.Count());
    row.reserve(static_cast<std::size_t>(std::max(0, m)));
    float previousX = 0;
    for (std::int32_t b = 0;; ++b) {
      Vec3f lb;
      AimingAngles angles;
      if (b < m) {
        HV_TRY(group.GetPosition(hvGlobalSystem, b, -1, lb.x, lb.y, lb.z));
        lb = Fresh(lb);
        HV_ASSIGN(angles, group.GetAngle_(b, -1));
      } else {
        if (!virtual_ || b - m >= kMaxVirtualLuminaires) break;
        // A row that cannot be continued, or that does not head along
        // +x, never reaches the end: it stops here.
        auto point = group.VirtualPosition_(b);
        if (!point.ok()) break;
        auto virtualAngles = group.GetVirtualAngle_(b, -1);
        if (!virtualAngles.ok()) break;
        lb = Fresh(*point);
        angles = *virtualAngles;
        if (b > 0 && !(lb.x > previousX)) break;
      }
      previousX = lb.x;
      if (virtual_ && lb.x > kVirtualEnd) break;
      row.push_back({lb, PhotometricBase(angles.Azimuth, angles.Inclination, angles.Rotation), b < m});
    }
    return Status();
  }

  // The veiling luminances of one group seen in one direction. Each
  // luminaire's share is computed on its own, the shares of a large row
  // spread over the threads; the shares are summed on this thread in the
  // row's order, since whether a share counts for TI depends on the sum
  // before it. So the sums are those of one thread.
  Status GroupVeils(const GroupLuminaires& group, const GlareGroup& slot, Vec3f o, float vx,
                    float vy, float vz, double vLength, float w1, float w2, float w3, Vec3f sight,
                    bool any, bool forTI, bool forGR, GroupVeil& veil) const {
    float groupO = 0, groupS = 0, groupB = 0;
    HV_TRY(group.GetRevolving_(groupO, groupS, groupB));
    HV_TRY(slot.status);
    const GlareTable& table = *slot.table;
    const double flux = slot.flux;
    HV_TRY(group.Count().status());
    const Turn groupToLocal = calc::GlobalToLocalTurn(groupO, groupS, groupB);
    float vlTI = 0, vlGR = 0;
    if (any) {
      const std::vector<GlareLuminaire>& row = slot.row;
      std::vector<GlareShare> shares(row.size());
      auto share = [&](const GlareLuminaire& luminaire, GlareShare& out) -> Status {
        const Vec3f lb = luminaire.position;
        if (!Unobstructed(o, lb)) return Status();
        const Vec3f t = PhotometricPoint(o, lb, true, groupToLocal, luminaire.aim);
        const float dist = calc::Length3(Sub(lb, o));
        const float dv = Dot1(lb, vx, vy, vz, o);
        const float r = std::sqrt((t.x - 0.0f) * (t.x - 0.0f) + (t.y - 0.0f) * (t.y - 0.0f));
        if (dist < kTolerance) return Status();
        const bool inView = !(aperture_ > 1e-5f && Dot1(o, w1, w2, w3, lb) > 0);
        const float theta = calc::AngleXYZ(o, lb, sight);
        if (theta < kGlareMin || theta > kGlareMax) return Status();
        const float azimuth = calc::AzimuthA(t), site = calc::SiteA(t, r);
        float intensity;
        if (!table.sampler.Sample(azimuth, site, intensity)) {
          HV_ASSIGN(intensity, table.matrix->IntensityByInterpolation_(scene_.InterpolationMethod,
                                                                       azimuth, site, false));
        }
        if (scene_.Unit == hvFeet) intensity = intensity * kFeetFactor;
        double e = -(static_cast<double>(intensity) * dv * flux) / (Cube(dist) * vLength);
        if (!(e > 0)) e = 0;
        out.counts = true;
        out.inView = inView;
        out.lv = 0.003 * e / (static_cast<double>(theta) * theta);
        return Status();
      };
      auto shareOut = [&](std::size_t begin, std::size_t end) {
        for (std::size_t b = begin; b < end; ++b) {
          shares[b].status = share(row[b], shares[b]);
          // The walk stops at its first failure: nothing after it is wanted.
          if (shares[b].status.failed()) return;
        }
      };
      // A short row, the common one, stays here without the pool's overhead.
      constexpr std::size_t kLuminairesPerPart = kPairsPerPart / 2;
      if (row.size() < 2 * kLuminairesPerPart)
        shareOut(0, row.size());
      else
        ParallelFor(threads_, row.size(), kLuminairesPerPart, shareOut);
      for (std::size_t b = 0; b < row.size(); ++b) {
        const GlareShare& s = shares[b];
        HV_TRY(s.status);
        if (!s.counts) continue;
        if (s.inView && forTI && static_cast<double>(limit_) * vlTI < s.lv)
          vlTI = static_cast<float>(vlTI + s.lv);
        if (row[b].own && forGR) vlGR = static_cast<float>(vlGR + s.lv);
      }
      HV_TRY(slot.unread);
    }
    veil.ti = vlTI;
    veil.gr = vlGR;
    return Status();
  }

  // Walks one observer in the pass's order: resets, events, the groups' sums
  // as computed, TI and GR.
  Result<ComputeEnd> ComputeObserver(FullObserver& observer, std::int32_t observerIndex,
                                     std::int32_t configurations,
                                     const std::vector<GroupVeil>& veils) {
    const bool cGR = observer.Calculation(hvGR);
    const bool cTI = observer.Calculation(hvTI);
    const std::int32_t directions = observer.Count();
    std::size_t next = 0;

    for (std::int32_t k = 0; k < configurations; ++k) {
      HV_ASSIGN(const std::shared_ptr<Configuration> configuration, scene_.Configurations->Item(k));
      const std::shared_ptr<GroupsLuminaires> groups = configuration->GroupsLuminaires();
      const std::int32_t groupCount = groups->Count();
      const std::int64_t units = std::max(1, groupCount);
      if (!configuration->Enabled()) {
        progressCount_ += units * directions;
        continue;
      }
      observer.ResetResult_(k).ignore();  // an observer without this slot takes no values either
      for (std::int32_t d = 0; d < directions; ++d) {
        HV_ASSIGN(const float direction, observer.Direction_(d));
        (void)direction;
        progressCount_ += units;
        if (progress_) {
          bool cancel = false;
          progress_->Progress2(observerIndex, k, d, Percent(progressCount_, progressTotal_), cancel);
          if (cancel) return ComputeEnd::Cancelled;
        }
        for (std::int32_t j = 0; j < groupCount; ++j) {
          HV_ASSIGN(const std::shared_ptr<GroupLuminaires> group, groups->Item(j));
          if (!group->Enabled() || group->Type() == hvUndefinedGroup) continue;
          // Every failure before this group's sums made the walk stop already.
          if (next >= veils.size()) return Code::E_UNEXPECTED;
          const GroupVeil& veil = veils[next++];
          HV_TRY(veil.status);
          if (!std::isfinite(veil.ti) || !std::isfinite(veil.gr)) return Raise(Code::OutOfRange, observer.ProgID());
          // Refused only for a slot the observer lacks, as ResetResult_ above.
          observer.IncreaseResult_(veil.ti, hvVLForTI, k, d, -1).ignore();
          observer.IncreaseResult_(veil.gr, hvVLForGR, k, d, -1).ignore();
        }
        if (cTI) HV_TRY(SetTI(observer, k, d, ReferenceAverage(observer, k, hvTI)));
        if (cGR) HV_TRY(SetGR(observer, k, d, ReferenceAverage(observer, k, hvGR)));
      }
    }
    observer.ResetRecalculate(false);
    return ComputeEnd::Completed;
  }

  // The average luminance (TI) or illuminance (GR) an observer's result
  // rests on. Observers that refer to one grid share it: the grids' results
  // stay as they are during the glare pass, so each grid is summarised once
  // per configuration, not once per observer and direction.
  Result<float> ReferenceAverage(const FullObserver& observer, std::int32_t k, std::int32_t code) {
    const Result<std::int32_t> reference =
        code == hvTI ? observer.IDOfReferenceGridForTI() : observer.IDOfReferenceGridForGR();
    auto compute = [&] { return code == hvTI ? observer.LAve_(k) : observer.ILAve_(k); };
    // An observer without a grid holds its own value.
    if (!reference.ok() || *reference < 0) return compute();
    for (const ReferenceSummary& held : averages_)
      if (held.code == code && held.grid == *reference && held.configuration == k) return held.value;
    averages_.push_back({code, *reference, k, compute()});
    return averages_.back().value;
  }

  static Status SetTI(FullObserver& observer, std::int32_t k, std::int32_t d,
                      const Result<float>& lAve) {
    HV_ASSIGN(const float veil, observer.Value(hvVLForTI, k, d, -1));
    HV_ASSIGN(const float average, lAve);
    if (average <= kTolerance) return Status();
    double p, ti;
    if (average < 5.0f) {
      p = std::pow(static_cast<double>(average), 0.8);
      ti = 65.0 * veil / p;
    } else {
      p = std::pow(static_cast<double>(average), 1.05);
      ti = 95.0 * veil / p;
    }
    if (std::fabs(p) <= kTolerance) ti = 0;
    if (!std::isfinite(static_cast<float>(ti))) return Raise(Code::OutOfRange, observer.ProgID());
    return observer.SetResult_(static_cast<float>(ti), hvTI, k, d, -1);
  }

  static Status SetGR(FullObserver& observer, std::int32_t k, std::int32_t d,
                      const Result<float>& iLAve) {
    HV_ASSIGN(const float veil, observer.Value(hvVLForGR, k, d, -1));
    HV_ASSIGN(const float illuminance, iLAve);
    HV_ASSIGN(const float reflectance, observer.Rau());
    const double environment =
        static_cast<double>(reflectance) * illuminance * 0.011140846029162947;
    if (environment <= kTolerance || veil <= kTolerance) return Status();
    double gr = 27.0 + 24.0 * std::log10(veil / std::pow(environment, 0.9));
    if (gr < 0) gr = 0;
    return observer.SetResult_(static_cast<float>(gr), hvGR, k, d, -1);
  }

  const CalculationScene& scene_;
  const bool virtual_;
  CalculationProgress* const progress_;

  std::shared_ptr<Matrix> matrix_;
  std::shared_ptr<RoadMatrix> road_;
  calc::IntensitySampler sampler_;
  calc::ReflectionSampler reflection_;
  const Obstructs* obstructs_ = nullptr;

  std::int64_t progressCount_ = 0;
  std::int64_t progressTotal_ = 0;

  // The grid being computed.
  bool cIlluminance_ = false, cILE_ = false, cLuminance_ = false, cRadial_ = false;
  bool cHemiCylindric_ = false, cHemiSpheric_ = false, cIntensity_ = false;
  std::vector<Vec3f> points_, localPoints_;
  std::vector<Vec3f> directions_;
  std::vector<Vec3f> cameras_;
  std::vector<ObserverAtPoint> observerAt_;
  std::vector<Luminaire> luminaires_;
  std::size_t gridPoints_ = 0;  // the grid's points, without the one below the luminaire
  bool hasBelow_ = false;
  Turn gridToLocal_, groupToLocal_;
  bool groupTurned_ = true;
  float gridMF_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, magnitude_ = 0;
  Status magnitudeStatus_;
  float flux_ = 0, mf_ = 0;
  Sums sums_;
  const std::int32_t threads_ = WorkerThreads();

  // Settings of the glare pass.
  float limit_ = 0.02f, viewingAngle_ = 0, aperture_ = 0;
  std::vector<std::unique_ptr<GlareTable>> glareTables_;
  std::vector<std::vector<GlareGroup>> glareGroups_;  // by configuration, then group
  struct ReferenceSummary {
    std::int32_t code, grid, configuration;
    Result<float> value;
  };
  std::vector<ReferenceSummary> averages_;
};

// ComputeResults as the driver runs it: only when out of date or asked for
// all, and with the project's flags cleared after a complete run.
Result<ComputeEnd> ComputeForHost(CalculationHost& host, bool all, bool virtualLuminaires) {
  if (!host.Recalculate() && !all) return ComputeEnd::Completed;
  HV_ASSIGN(const ComputeEnd end, ComputeResults(host.Scene(), virtualLuminaires, &host));
  if (end == ComputeEnd::Completed) host.ResetRecalculate(false);
  return end;
}

Status Drive(CalculationHost& host, bool all) {
  if (!all && !host.Recalculate()) return Status();
  const bool standard = host.IsAStandard();
  bool virtualLuminaires = false;
  if (standard) {
    HV_ASSIGN(const std::int32_t arrangement, host.StandardArrangement());
    virtualLuminaires = arrangement != kArrangementFreeWithoutCentral &&
                        arrangement != kArrangementFreeWithCentral;
    HV_TRY(host.ValidateStandard());
    bool valide = true;
    host.ValidateBeforeGenerate(valide);
    if (!valide) return Status();
    HV_TRY(host.GenerateStandard(true));
    valide = true;
    host.ValidateAfterGenerate(valide);
    if (!valide) return Status();
  } else {
    bool valide = true;
    host.ValidateBeforeCalculate(valide);
    if (!valide) return Status();
  }
  const Result<ComputeEnd> end = ComputeForHost(host, all, virtualLuminaires);
  // Partial sums of a cancelled or failed run are no results: every flag is
  // set, the standard's too, whose SR is restored from those sums.
  const bool complete = end.ok() && *end == ComputeEnd::Completed;
  if (standard) HV_TRY(host.RestoreStandard());
  host.ResetRecalculate(!complete);
  host.Terminate();
  return end.status();
}

}  // namespace

Result<ComputeEnd> ComputeResults(const CalculationScene& scene, bool virtualLuminaires,
                                  CalculationProgress* progress) {
  try {
    Computation computation(scene, virtualLuminaires, progress);
    return computation.Run();
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
}

Status Calculate(CalculationHost& host) { return Drive(host, false); }

Status CalculateAll(CalculationHost& host) { return Drive(host, true); }

Status Generate(CalculationHost& host) {
  if (!host.Recalculate()) return Status();
  HV_TRY(host.ValidateStandard());
  bool valide = true;
  host.ValidateBeforeGenerate(valide);
  if (!valide) return Status();
  HV_TRY(host.GenerateStandard(false));
  valide = true;
  host.ValidateAfterGenerate(valide);
  return Status();
}

}  // namespace hv
