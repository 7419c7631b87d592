// Projects with several luminaires: (1) the project of
// tests/data/calculation/make_calculation_data.py against the values that
// script recomputed from the formulas; (2) a mixed project (every kind of
// group, turned grids, a mobile and a fixed observer, cameras, an obstruction,
// ILE, glare with virtual luminaires) computed by the calculation and by a
// straightforward rendering of the passes written here with point objects and
// the tables' own members, whose results must agree within a relative 1e-6
// (the calculation's own arc tangent and its shared divisions round a few
// values an ulp apart).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "../settings_fixture.h"
#include "test_calc_support.h"

namespace {

using hvtest::AddFreeGrid;
using hvtest::AddFreeGroup;
using hvtest::GridValue;
using hvtest::Near;
using hvtest::ObserverValue;

// The scene starts without any configuration, so each test adds its own and knows their indexes:
// the first one added is 0, the second 1.
class CalcMulti : public hvtest::SettingsFixture {
 protected:
  void SetUp() override { scene = hvtest::FakeProject::Create(); }
  std::shared_ptr<hvtest::FakeProject> scene;
};

// Luminaires, points, directions, camera and observer repeat by hand the project the script
// computed. Changing a figure here without regenerating multi_expected.txt makes the comparison
// fail, since nothing but the text file links the two.
TEST_F(CalcMulti, TheScriptsProjectGivesTheScriptsValues) {
  auto configuration = scene->AddConfiguration();
  AddFreeGroup(*configuration, "asym.mat", 10, 0.8f, {{5, -1, 8, 0, 10, 0}, {25, -1, 8, 0, 10, 0}});
  AddFreeGroup(*configuration, "asym.mat", 20, 0.9f, {{15, 9, 10, 180, 5, 3}}, 30);
  auto grid = AddFreeGrid(*scene, {{0, 0, 0}, {10, 2, 0}, {20, 4, 0}, {30, 1, 0}},
                          hv::hvIlluminance | hv::hvLuminance | hv::hvIntensity |
                              hv::hvRadialIlluminance | hv::hvHemiCylindric | hv::hvHemiSpheric);
  ASSERT_TRUE((*grid->Directions())->Add(90).ok());
  hvtest::SetRoad(*grid, "rtable.typ", 0.084f);
  ASSERT_TRUE((*grid->Observer())->SetPosition(hv::hvGlobalSystem, -60, 3, 1.5f).ok());
  auto camera = *scene->cameras->Add();
  ASSERT_TRUE(camera->SetPosition(10, -20, 1.5f).ok());
  auto eye = *scene->observers->Add();
  ASSERT_TRUE(eye->SetPosition(-40, 2, 1.5f).ok());
  ASSERT_TRUE(eye->Add(10).ok());
  ASSERT_TRUE(eye->Calculation(hv::hvTI, true).ok() && eye->Calculation(hv::hvGR, true).ok());
  ASSERT_TRUE(eye->LAve(1.2f).ok() && eye->ILAve(15).ok() && eye->Rau(0.25f).ok());
  ASSERT_TRUE(scene->Compute().ok());

  std::ifstream file(hvtest::CalcData("multi_expected.txt"));
  ASSERT_TRUE(file.good());
  std::string line;
  int checked = 0;
  // A grid line holds kind, code, point, ext and value, where ext is the index of the direction or
  // camera. Any other line is taken as an observer line, which has no ext. Empty lines and those
  // starting with # are skipped and not counted.
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string kind;
    int code = 0, index = 0, ext = 0;
    double expected = 0;
    fields >> kind >> code >> index >> ext;
    if (kind == "grid") {
      fields >> expected;
      // Luminance passes an arc cosine near 1, where single precision costs more.
      const double tolerance = (code == 2 || code == 4) ? 1e-3 : 2e-5;
      EXPECT_TRUE(Near(GridValue(*grid, code, index, 0, ext), expected, tolerance))
          << line;
    } else {
      // The first read has taken the value of this shorter line for the integer ext, so 3.75 would
      // stop at 3. The line is therefore read again from its start with the value as a double,
      // which replaces this interim one.
      expected = ext;  // observer lines: code direction value
      fields.clear();
      std::istringstream again(line);
      again >> kind >> code >> index >> expected;
      EXPECT_TRUE(Near(ObserverValue(*eye, code, index), expected, 2e-5)) << line;
    }
    ++checked;
  }
  // An empty or shortened file would otherwise pass, since a loop that reads nothing compares
  // nothing. The count has to follow when lines are added to the data.
  EXPECT_EQ(checked, 40);
}

// --- The straightforward rendering ---------------------------------------------------------------

using Key = std::tuple<int, int, int, int, int>;  // item, configuration, point or direction, code, ext

// A key not met before starts at 0. The sum is rounded to single precision after every addition,
// so the order of additions counts in the last digits: 16777216 + 1 stays 16777216. Reordering the
// loops of the reference can therefore shift a result slightly.
void Accumulate(std::map<Key, float>& sums, Key key, float value) {
  float& s = sums[key];
  s = static_cast<float>(static_cast<double>(s) + static_cast<double>(value));
}

// d^3 as the calculation forms it: in double, exact before its one rounding.
double Cube(double d) { return d * d * d; }

// The turns and Move_ change a point in place. Each step that needs a moved point works on its own
// copy, or the next formula would read displaced coordinates.
std::shared_ptr<hv::Point3D> Copy(const std::shared_ptr<hv::Point3D>& p) { return *p->Clone(); }

// The passes as their description reads, one point object per step. Values
// into `sums` (grids: item = grid index, ILE below: point -1) and `glare`.
hv::Status Reference(const hv::CalculationScene& s, bool virtualLuminaires,
                     std::map<Key, float>& sums, std::map<Key, float>& glare) {
  // One matrix and one road table serve the whole function. Each group loads its file into the
  // matrix, and each grid with luminance its file and Q0 into the road table, before anything is
  // looked up; a lookup placed ahead of that would answer from the previous file.
  auto matrix = hv::Matrix::Create();
  auto road = hv::RoadMatrix::Create();
  const auto method = s.InterpolationMethod;
  // The unit enters once, as a factor on the intensity. Every value formed below is proportional
  // to the intensity, so all of them scale together and no formula needs its own conversion.
  const float feet = s.Unit == hv::hvFeet ? 10.764961f : 1.0f;
  auto load = [&](const hv::Fixture& f) -> hv::Status {
    HV_TRY(matrix->Format(f.Format()));
    HV_TRY(matrix->Filename(*f.Filename()));
    return hv::Status();
  };
  for (int g = 0; g < s.Grids->Count(); ++g) {
    auto grid = *s.Grids->Item(g);
    if (!grid->Enabled() || grid->Type() == hv::hvUndefinedGrid) continue;
    // The numbers are the bit codes of the calculation: 1 illuminance, 2 luminance, 8 intensity,
    // 16 radial, 32 semi-cylindrical, 64 hemispherical, 128 ILE. Code 4, luminance without MF, has
    // no flag here because it is filled together with 2.
    const bool c1 = *grid->Calculation(1), c128 = *grid->Calculation(128),
               c2 = *grid->Calculation(2), c16 = *grid->Calculation(16),
               c32 = *grid->Calculation(32), c64 = *grid->Calculation(64),
               c8 = *grid->Calculation(8);
    float ro, rs, rb;
    HV_TRY(grid->GetRevolving_(ro, rs, rb));
    std::shared_ptr<hv::Point3D> observer;
    bool mobile = false;
    // The observer stays null on a grid without luminance; only the luminance branch, under the
    // same flag, may use it.
    if (c2) {
      observer = *(*grid->Observer())->GetPoint(hv::hvGlobalSystem);
      mobile = (*grid->Observer())->Mobile();
      auto surface = *grid->RoadSurface();
      HV_TRY(road->Filename(*surface->Filename()));
      HV_TRY(road->QoUsed(surface->Qo()));
    }
    float a1, a2, a3, magnitude = 0;
    auto facet = *grid->Facet();
    HV_TRY(facet->GetVector(a1, a2, a3));
    // The status is kept, not returned, because a facet without length only matters to the
    // illuminances. It is tried where they divide by the magnitude, so a grid that asks for
    // intensity alone still succeeds.
    const hv::Status magnitudeStatus = facet->GetMagnitude_(magnitude);
    const int n = *grid->Count();
    // ILE adds one index past the grid's own points, which stands for the point below the
    // luminaire. Its sum goes under point -1, and it leaves the loop body before the other codes.
    const int points = n + (c128 ? 1 : 0);
    for (int k = 0; k < s.Configurations->Count(); ++k) {
      auto configuration = *s.Configurations->Item(k);
      if (!configuration->Enabled()) continue;
      auto groups = configuration->GroupsLuminaires();
      for (int j = 0; j < groups->Count(); ++j) {
        auto group = *groups->Item(j);
        if (!group->Enabled() || group->Type() == hv::hvUndefinedGroup) continue;
        float go, gs, gb;
        HV_TRY(group->GetRevolving_(go, gs, gb));
        auto fixture = *group->Fixture();
        HV_TRY(load(*fixture));
        const float flux = fixture->Flux(), mf = fixture->MF();
        for (int b = 0; b < *group->Count(); ++b) {
          for (int l = 0; l < points; ++l) {
            const bool below = c128 && l == n;
            auto P = below ? Copy(*grid->PointBelowLuminaire()) : *grid->GetPoint(hv::hvGlobalSystem, l);
            auto Ploc = below ? Copy(*grid->PointBelowLuminaire()) : *grid->GetPoint(hv::hvLocalSystem, l);
            auto L = *group->GetPoint(hv::hvGlobalSystem, b);
            // A blocked path between point and luminaire drops the pair for every code at once,
            // the point below included.
            if (!s.Obstructs->MustBeCalculated2(*P, *L)) continue;
            const hv::AimingAngles an = *group->GetAngleToCalculate_(b);
            // T becomes the point as the luminaire sees it. The order matters: the turn of the
            // group is undone first, the zero-angle step follows, and the aiming of the single
            // luminaire comes last. Only then do the azimuth and site of T fit the axes of the
            // intensity table.
            auto T = Copy(P);
            HV_TRY(L->GlobalToLocal2_(go, gs, gb, *T));
            HV_TRY(L->LocalToGlobal2_(0, 0, 0, *T));
            HV_TRY(L->ChangeReferenceSystem_(an.Azimuth, an.Inclination, an.Rotation, *T));
            const float d = L->GetDistance_(*P);
            const float r = T->GetProjectionXY_(nullptr);
            // Besides leaving out points that touch the luminaire, this keeps the divisions by d
            // squared and d cubed below away from zero.
            if (d < 0.001f) continue;
            HV_ASSIGN(float I, matrix->IntensityByInterpolation_(method, T->GetAzimuthA_(),
                                                                 T->GetSiteA_(r), false));
            // The limit is applied to the table value, before flux and unit. Neither a weak lamp
            // nor a change to feet can thus alter which pairs count.
            if (I < 1.1920929e-7f) continue;
            // From cd/klm to cd: 250 cd/klm with 12 klm gives 3000 cd. The MF stays out, so
            // intensity (code 8) is stored without it, while the illuminances multiply it in.
            I = I * flux;
            if (feet != 1.0f) I = I * feet;
            const double Id = I, M = mf, dd = d;
            if (below) {
              HV_TRY(magnitudeStatus);
              // The dot product runs from the luminaire to the point and is negative when the
              // luminaire is above; the minus sign turns that into a positive illuminance. With
              // 3000 cd, MF 0.8, a luminaire 8 m above and a magnitude of 1: 0.8 x 8 x 3000 / 512
              // = 37.5 lx. A luminaire underneath gives e below 0 and adds nothing.
              const double e = -(M * L->GetDotProduct1_(0, 0, 1, *P) * Id) /
                               (Cube(L->GetDistance_(*P)) * magnitude);
              if (e > 0) Accumulate(sums, {g, k, -1, 128, -1}, static_cast<float>(e));
              continue;
            }
            if (c8) Accumulate(sums, {g, k, l, 8, -1}, I);
            float gv = 0;
            // gv is the angle at the luminaire between straight down and the point. Q1, one unit
            // below L, serves only to give the downward direction.
            if (c32 || c64) {
              auto Q1 = Copy(L);
              Q1->Move_(0, 0, -1);
              HV_TRY(L->GetAngle_(*Q1, *P, nullptr, nullptr, nullptr, &gv));
            }
            if (c32) {
              auto directions = *grid->Directions();
              for (int m = 0; m < directions->Count(); ++m) {
                auto Q2 = hv::Point3D::Create();
                HV_TRY(Q2->SetPosition(1, 0, 0));
                HV_TRY(P->LocalToGlobal2_(*directions->At_(m), 0, 0, *Q2));
                float a = 0;
                HV_TRY(P->GetAngle_(*L, *Q2, &a, nullptr, nullptr, nullptr));
                // The plan angle a is 0 when the direction faces the luminaire, which makes the
                // first factor 2, and pi when it turns away, which makes it 0. Facing a luminaire
                // 10 m aside and 10 m up, with 3000 cd and MF 0.8: 2 x 0.7071 x 2400 / (200 pi) =
                // 5.40 lx.
                const double e = (std::cos(static_cast<double>(a)) + 1.0) *
                                 std::sin(static_cast<double>(gv)) * Id * M / (dd * dd * 3.1415927);
                Accumulate(sums, {g, k, l, 32, m}, static_cast<float>(e));
              }
            }
            if (c64) {
              const double e = (std::cos(static_cast<double>(gv)) + 1.0) * Id * M / (dd * dd * 4.0);
              Accumulate(sums, {g, k, l, 64, -1}, static_cast<float>(e));
            }
            // These come after codes 8, 32 and 64, so a facet without length fails only once those
            // values of the pair have been added.
            if (c128 || c1) {
              HV_TRY(magnitudeStatus);
              const double rho3 = Cube(L->GetDistance_(*P));
              if (c128) {
                const double e = -(static_cast<double>(*grid->MF()) * L->GetDotProduct1_(0, 0, 1, *P) * Id) /
                                 (rho3 * magnitude);
                // ILE at a grid point uses the MF of the grid instead of the luminaire's and is
                // kept under code 1; the comparison further down reads it from the grid as code
                // 128.
                if (e > 0) Accumulate(sums, {g, k, l, 1, -1}, static_cast<float>(e));
              }
              if (c1) {
                const double e = -(L->GetDotProduct1_(a1, a2, a3, *P) * Id * M) / (rho3 * magnitude);
                if (e > 0) Accumulate(sums, {g, k, l, 1, -1}, static_cast<float>(e));
              }
            }
            if (c2) {
              auto L1 = Copy(L);
              HV_TRY(P->GlobalToLocal2_(ro, rs, rb, *L1));
              HV_TRY(P->LocalToGlobal2_(0, 0, 0, *L1));
              auto O1 = Copy(observer);
              HV_TRY(P->GlobalToLocal2_(ro, rs, rb, *O1));
              // The shift is made while O1 is in the axes of the grid, so the observer keeps its
              // offset along the road even on a turned grid. An observer at local (-60, 0) stands
              // at (-60, 10) for the point at local (0, 10).
              if (mobile) O1->Move_(Ploc->x(), Ploc->y(), 0);
              // Two positions are needed from here on: O1 goes to the same unturned axes as L1,
              // for the angle beta, while O2 is turned back to its real place in the scene, where
              // the obstructions are.
              auto O2 = Copy(O1);
              HV_TRY(P->LocalToGlobal2_(0, 0, 0, *O1));
              HV_TRY(P->LocalToGlobal2_(ro, rs, rb, *O2));
              // This leaves the whole pair, not just the luminance: the radial values further down
              // are skipped too, while the codes already added above stay.
              if (!s.Obstructs->MustBeCalculated2(*P, *O2)) continue;
              float a = L1->GetProjectionXY_(P.get());
              const float bb = O1->GetProjectionXY_(P.get());
              // With the observer on the vertical of the point there is no observer plane to
              // measure beta from, so the computation ends. A luminaire on that vertical is no
              // failure: it is looked up with beta 0 and tangent 0.
              if (bb < 1e-6f) return hv::Code::E_FAIL;
              float beta = 0;
              if (a >= 0.0001f) {
                const float dot = P->GetDotProduct2_(*L1, *O1);
                const double c = static_cast<double>(dot) / (static_cast<double>(bb) * a);
                // Beta is 0 for a luminaire beyond the point and pi for one between observer and
                // point. Observer at x -60, luminaire at x 10, point at 0: dot = -600, c = -600 /
                // (60 x 10) = -1, acos(1) = 0. Rounding can push c just past 1 in size, where acos
                // has no answer, so such values are set to the nearer end.
                beta = std::acos(static_cast<float>(std::fabs(c) > 1.0 ? (dot > 0 ? -1.0 : 1.0) : -c));
              } else {
                a = 0;
              }
              float h = 0;
              L1->GetProjection_(P.get(), nullptr, nullptr, &h);
              // A luminaire level with the point would need an infinite tangent and a division by
              // zero; it adds no luminance.
              if (std::fabs(h) > 1.1920929e-7f) {
                const float t = static_cast<float>(static_cast<double>(a) / std::fabs(static_cast<double>(h)));
                HV_ASSIGN(const float q, road->ReflectionFactorByInterpolation_(method, beta, t, false));
                double lw = static_cast<double>(q) * Id / (static_cast<double>(h) * h);
                // A parabola through table nodes can dip below zero between them, and such a value
                // must not take luminance away from the other luminaires.
                if (lw < 0) lw = 0;
                Accumulate(sums, {g, k, l, 4, -1}, static_cast<float>(lw));
                // Code 2 is code 4 times the MF. With q 0.02, 3000 cd and h 10 m, code 4 gets 0.02
                // x 3000 / 100 = 0.6 cd/m2 and code 2, at MF 0.8, gets 0.48.
                Accumulate(sums, {g, k, l, 2, -1}, static_cast<float>(lw * M));
              }
            }
            if (c16) {
              for (int c = 0; c < s.Cameras->Count(); ++c) {
                auto Cp = *(*s.Cameras->Item(c))->GetPoint();
                // Only this camera loses its value. The key uses the camera's index, so the ones
                // after it keep their numbers.
                if (!s.Obstructs->MustBeCalculated2(*P, *Cp)) continue;
                float ex, ey, ez, fx, fy, fz;
                P->GetProjection_(L.get(), &ex, &ey, &ez);
                P->GetProjection_(Cp.get(), &fx, &fy, &fz);
                const double dot = static_cast<double>(ex) * fx + static_cast<double>(ey) * fy +
                                   static_cast<double>(ez) * fz;
                const double length = std::sqrt(static_cast<double>(fx) * fx +
                                                static_cast<double>(fy) * fy +
                                                static_cast<double>(fz) * fz);
                // The cosine between the directions to luminaire and camera is dot / (d x length),
                // hence d cubed. Point (10, 0, 0), luminaire (0, 0, 10), camera (10, 0, 5): dot
                // 50, length 5, and with 2400 cd after MF 50 x 2400 / (2828.4 x 5) = 8.49 lx.
                const double e = dot * Id * M / (Cube(dd) * length);
                if (e > 0) Accumulate(sums, {g, k, l, 16, c}, static_cast<float>(e));
              }
            }
          }
        }
      }
    }
  }

  const hv::Setting& settings = hv::EngineSetting();
  const float f = settings.VLLimit() * 0.01f, e = settings.ViewingAngle_(), ap = settings.ApertureLimit_();
  for (int o = 0; o < s.Observers->Count(); ++o) {
    auto observer = *s.Observers->Item(o);
    auto O = *observer->GetPoint();
    for (int k = 0; k < s.Configurations->Count(); ++k) {
      auto configuration = *s.Configurations->Item(k);
      if (!configuration->Enabled()) continue;
      auto groups = configuration->GroupsLuminaires();
      for (int d = 0; d < observer->Count(); ++d) {
        const float D = *observer->Direction_(d);
        float vx, vy, vz, w1, w2, w3;
        O->NormalVector_(D, 1.5882496f, 0, vx, vy, vz);
        O->NormalVector_(D, -ap, 0, w1, w2, w3);
        const double vLength = std::sqrt(static_cast<double>(vx) * vx + static_cast<double>(vy) * vy +
                                         static_cast<double>(vz) * vz);
        // Q lies 10 m from the eye along the line of sight, turned by the direction and the
        // viewing angle. It is only the target from which theta is measured.
        auto Q = hv::Point3D::Create();
        HV_TRY(Q->SetPosition(10, 0, 0));
        HV_TRY(O->LocalToGlobal2_(D, e, 0, *Q));
        float ti = 0, gr = 0;
        for (int j = 0; j < groups->Count(); ++j) {
          auto group = *groups->Item(j);
          if (!group->Enabled() || group->Type() == hv::hvUndefinedGroup) continue;
          float go, gs, gb;
          HV_TRY(group->GetRevolving_(go, gs, gb));
          auto fixture = *group->Fixture();
          HV_TRY(load(*fixture));
          const double flux = fixture->Flux();
          const int m = *group->Count();
          // These sums start anew for each group, because the VLLimit test compares a luminaire
          // with what its own group has gathered so far. Only the finished sums are added to the
          // direction's totals.
          float vlTI = 0, vlGR = 0;
          float previousX = 0;
          // Indexes below m are real luminaires, those from m on virtual ones. The loop has no
          // bound of its own and relies on the breaks: no virtual ones wanted, 10000 of them
          // passed, no further point, no progress along x, or x beyond 500.
          for (int b = 0;; ++b) {
            std::shared_ptr<hv::Point3D> Lb;
            hv::AimingAngles an;
            if (b < m) {
              Lb = *group->GetPoint(hv::hvGlobalSystem, b);
              an = *group->GetAngle_(b);
            } else {
              if (!virtualLuminaires || b - m >= 10000) break;
              auto point = group->GetVirtualPoint_(hv::hvGlobalSystem, b);
              if (!point.ok()) break;
              Lb = *point;
              an = *group->GetVirtualAngle_(b);
              // A row that does not advance along x would never reach the 500 limit. The test on b
              // spares a group without real luminaires, whose first point has no predecessor to
              // compare with.
              if (b > 0 && !(Lb->x() > previousX)) break;
            }
            // Set before the obstruction test, so that a blocked luminaire still counts as the
            // predecessor of the next one.
            previousX = Lb->x();
            if (virtualLuminaires && Lb->x() > 500.0f) break;
            if (!s.Obstructs->MustBeCalculated2(*O, *Lb)) continue;
            auto T = Copy(O);
            HV_TRY(Lb->GlobalToLocal2_(go, gs, gb, *T));
            HV_TRY(Lb->LocalToGlobal2_(0, 0, 0, *T));
            HV_TRY(Lb->ChangeReferenceSystem_(an.Azimuth, an.Inclination, an.Rotation, *T));
            const float dist = Lb->GetDistance_(*O);
            const float dv = Lb->GetDotProduct1_(vx, vy, vz, *O);
            const float r = T->GetProjectionXY_(nullptr);
            if (dist < 1.1920929e-7f) continue;
            // An aperture limit of 1e-5 or less switches this test off. The result only affects
            // the sum for TI, so the luminaire is not skipped here.
            const bool inView = !(ap > 1e-5f && O->Side_(*Lb, w1, w2, w3) > 0);
            float theta = 0;
            HV_TRY(O->GetAngle_(*Lb, *Q, nullptr, nullptr, nullptr, &theta));
            // The limits are 1.5 and 60 degrees in radians. The lower one also keeps the division
            // by theta squared below from growing without bound.
            if (theta < 0.02617994f || theta > 1.0471976f) continue;
            HV_ASSIGN(float I, matrix->IntensityByInterpolation_(method, T->GetAzimuthA_(),
                                                                 T->GetSiteA_(r), false));
            if (feet != 1.0f) I = I * feet;
            double E = -(static_cast<double>(I) * dv * flux) /
                       (Cube(dist) * vLength);
            if (!(E > 0)) E = 0;
            const double veil = 0.003 * E / (static_cast<double>(theta) * theta);
            // With a VLLimit of 2, f is 0.02: once the group has gathered 5, a further luminaire
            // must give more than 0.1 to be added. The first positive one always passes, as the
            // sum is still 0. A luminaire that is too weak is left out, but the loop goes on.
            if (inView && static_cast<double>(f) * vlTI < veil) vlTI = static_cast<float>(vlTI + veil);
            // GR takes real luminaires only and applies neither the aperture nor the VLLimit test.
            if (b < m) vlGR = static_cast<float>(vlGR + veil);
          }
          ti = static_cast<float>(static_cast<double>(ti) + vlTI);
          gr = static_cast<float>(static_cast<double>(gr) + vlGR);
        }
        glare[{o, k, d, 1, -1}] = ti;
        glare[{o, k, d, 4, -1}] = gr;
      }
    }
  }
  return hv::Status();
}

// With an expected 0 the tolerance is 0 as well, so only an exact 0 agrees: a value that one side
// blocks and the other lights is always caught.
bool Agree(float actual, float expected) {
  return actual == expected || std::fabs(actual - expected) <= 1e-6 * std::fabs(expected);
}

TEST_F(CalcMulti, TheFastPassesAgreeWithTheStraightforwardOnesWithinAMillionth) {
  auto c0 = scene->AddConfiguration();
  auto c1 = scene->AddConfiguration();
  // Free luminaires aimed their own ways, in a turned group.
  AddFreeGroup(*c0, "asym.mat", 10, 0.8f, {{5, -1, 8, 10, 10, 0}, {25, -1.5f, 8.5f, 350, 15, 2}}, 12);
  // A turned rectangular array whose luminaire was measured tilted.
  auto array = *c0->GroupsLuminaires()->Add();
  ASSERT_TRUE(array->Type(hv::hvRectangularGroup).ok());
  auto fixture = *array->Fixture();
  ASSERT_TRUE(fixture->Filename(hv::T(hvtest::CalcData("asym.mat"))).ok());
  ASSERT_TRUE(fixture->Flux(15).ok() && fixture->MF(0.7f).ok());
  ASSERT_TRUE(fixture->SetAngle(90, 12, 0).ok());
  ASSERT_TRUE(fixture->InclinationInLab(4).ok());
  ASSERT_TRUE((*array->StartPoint())->SetPosition(2, 12, 9).ok());
  ASSERT_TRUE(array->CountX(2).ok() && array->CountY(2).ok());
  ASSERT_TRUE(array->SpaceX(18).ok() && array->SpaceY(6).ok());
  ASSERT_TRUE(array->SetRevolving(20, 3, -2).ok());
  // A road row, continued by virtual luminaires in the glare pass.
  auto row = *c0->GroupsLuminaires()->Add();
  ASSERT_TRUE(row->Type(hv::hvLinearGroup).ok());
  ASSERT_TRUE((*row->Fixture())->Filename(hv::T(hvtest::CalcData("isotropic.mat"))).ok());
  ASSERT_TRUE((*row->Fixture())->Flux(8).ok());
  ASSERT_TRUE((*row->StartPoint())->SetPosition(0, -3, 10).ok());
  ASSERT_TRUE(row->Count(3).ok() && row->SpaceX(25).ok());
  // The second configuration: one turned single luminaire.
  auto single = *c1->GroupsLuminaires()->Add();
  ASSERT_TRUE(single->Type(hv::hvSingleGroup).ok());
  ASSERT_TRUE((*single->Fixture())->Filename(hv::T(hvtest::CalcData("asym.mat"))).ok());
  ASSERT_TRUE((*single->Fixture())->Flux(25).ok());
  ASSERT_TRUE((*single->Fixture())->SetAngle(200, 20, 5).ok());
  ASSERT_TRUE((*single->StartPoint())->SetPosition(12, 4, 11).ok());

  // A turned rectangular grid with everything but ILE, a mobile observer.
  auto road = *scene->grids->Add();
  ASSERT_TRUE(road->Type(hv::hvRectangularGrid).ok());
  ASSERT_TRUE((*road->StartPoint())->SetPosition(-2, -4, 0.2f).ok());
  ASSERT_TRUE(road->CountX(6).ok() && road->CountY(3).ok());
  ASSERT_TRUE(road->SpaceX(5).ok() && road->SpaceY(3.5f).ok());
  ASSERT_TRUE(road->SetRevolving(8, 2, 1).ok());
  for (std::int32_t code : {hv::hvIlluminance, hv::hvLuminance, hv::hvIntensity,
                            hv::hvRadialIlluminance, hv::hvHemiCylindric, hv::hvHemiSpheric})
    ASSERT_TRUE(road->Calculation(code, true).ok());
  ASSERT_TRUE((*road->Directions())->Add(135).ok());
  hvtest::SetRoad(*road, "rtable.typ", 0.09f);
  ASSERT_TRUE((*road->Observer())->Mobile(true).ok());
  // An ILE grid.
  auto ile = *scene->grids->Add();
  ASSERT_TRUE(ile->Type(hv::hvRectangularGrid).ok());
  ASSERT_TRUE(ile->CountX(3).ok() && ile->CountY(2).ok() && ile->SpaceX(7).ok() && ile->SpaceY(4).ok());
  ASSERT_TRUE(ile->Calculation(hv::hvILE, true).ok() && ile->MF(0.6f).ok());
  ASSERT_TRUE((*ile->PointBelowLuminaire())->SetPosition(5, -1, 0).ok());
  // A free grid on a free facet, with a fixed observer.
  auto free = AddFreeGrid(*scene, {{3, 1, 1}, {14, 6, 0}, {22, -2, 0.5f}},
                          hv::hvIlluminance | hv::hvLuminance);
  auto facet = *free->Facet();
  // The vector is deliberately not of unit length (about 0.97), so the division by the magnitude
  // shows in the results.
  ASSERT_TRUE(facet->Code(hv::hvFreeOrientation).ok() && facet->SetVector(0.3f, 0.2f, 0.9f).ok());
  hvtest::SetRoad(*free, "rtable.typ", 0.07f);
  ASSERT_TRUE((*free->Observer())->SetPosition(hv::hvGlobalSystem, -50, 2, 1.5f).ok());
  for (hv::Vec3f at : {hv::Vec3f{10, -15, 2}, hv::Vec3f{30, 20, 6}})
    ASSERT_TRUE((*scene->cameras->Add())->SetPosition(at.x, at.y, at.z).ok());
  auto box = *scene->obstructs->Add();
  ASSERT_TRUE(box->Type(hv::hvBoxObstruct).ok());
  ASSERT_TRUE((*box->StartPoint())->SetPosition(12, -6, 0).ok());
  ASSERT_TRUE(box->SizeX(2).ok() && box->SizeY(3).ok() && box->SizeZ(4).ok());
  // Two glare observers.
  for (hv::Vec3f at : {hv::Vec3f{-60, -1.5f, 1.5f}, hv::Vec3f{-45, 2, 1.5f}}) {
    auto eye = *scene->observers->Add();
    ASSERT_TRUE(eye->SetPosition(at.x, at.y, at.z).ok());
    ASSERT_TRUE(eye->Add(5).ok());
    ASSERT_TRUE(eye->Calculation(hv::hvVLForTI, true).ok() && eye->Calculation(hv::hvVLForGR, true).ok());
  }

  // Each of the four runs compares at least 354 grid values: 18 road points x 9 values, 6 ILE
  // points and 3 free points x 3 values, all for two configurations. That makes 1416 before the
  // glare values.
  int compared = 0;
  for (auto method : {hv::hvQuadraticAndLinearInterpolation, hv::hvLinearInterpolation}) {
    for (auto unit : {hv::hvMeter, hv::hvFeet}) {
      scene->interpolation = method;
      scene->unit = unit;
      // The argument must match the one given to Reference below: both sides have to continue the
      // rows with virtual luminaires, or the glare sums differ.
      ASSERT_TRUE(scene->Compute(true).ok());
      std::map<Key, float> sums, glare;
      ASSERT_TRUE(Reference(scene->Scene(), true, sums, glare).ok());
      for (int g = 0; g < scene->grids->Count(); ++g) {
        auto grid = *scene->grids->Item(g);
        for (int k = 0; k < 2; ++k) {
          for (int l = 0; l < *grid->Count(); ++l) {
            for (int code : {1, 2, 4, 8, 64}) {
              // Code 4 is present whenever 2 was asked, and an ILE grid is checked through code 1,
              // the key under which the reference keeps its sums.
              if (!*grid->Calculation(code == 4 ? 2 : code) && !(code == 1 && *grid->Calculation(128)))
                continue;
              // A pair that is blocked or gives no light leaves no key, so a missing key means 0.
              const float expected = sums.count({g, k, l, code, -1}) ? sums[{g, k, l, code, -1}] : 0.0f;
              const bool ile = code == 1 && *grid->Calculation(128);
              const float actual = *grid->Value(ile ? 128 : code, k, l, -1, -1);
              ASSERT_TRUE(Agree(actual, expected)) << g << " " << k << " " << l << " " << code
                                                      << ": " << actual << " vs " << expected;
              ++compared;
            }
            for (int code : {16, 32}) {
              if (!*grid->Calculation(code)) continue;
              for (int ext = 0; ext < 2; ++ext) {  // two cameras, two directions
                const float expected = sums.count({g, k, l, code, ext}) ? sums[{g, k, l, code, ext}] : 0.0f;
                ASSERT_TRUE(Agree(*grid->Value(code, k, l, -1, ext), expected)) << g << " " << code;
                ++compared;
              }
            }
          }
          if (*grid->Calculation(hv::hvILE)) {
            const float expected = sums.count({g, k, -1, 128, -1}) ? sums[{g, k, -1, 128, -1}] : 0.0f;
            ASSERT_TRUE(Agree(*grid->ValueBelow(k), expected));
            // Two zeros would agree as well; this makes sure that each configuration really lights
            // the point below.
            EXPECT_GT(expected, 0.0f);
          }
        }
      }
      for (int o = 0; o < scene->observers->Count(); ++o) {
        auto eye = *scene->observers->Item(o);
        for (int k = 0; k < 2; ++k)
          for (int d = 0; d < eye->Count(); ++d)
            for (int code : {1, 4}) {
              ASSERT_TRUE(Agree(*eye->Value(code, k, d), glare[{o, k, d, code, -1}]))
                  << o << " " << k << " " << d << " " << code;
              ++compared;
            }
      }
    }
  }
  // Something was lit, obstructed and computed everywhere.
  EXPECT_GT(compared, 1000);
  // These read the values left by the last run, to show that the agreement was not one of zeros
  // only.
  EXPECT_GT(*road->Value(hv::hvLuminance, 0, 0), 0.0f);
  EXPECT_GT(*(*scene->observers->Item(0))->Value(hv::hvVLForTI, 0, 0), 0.0f);
}

}  // namespace
