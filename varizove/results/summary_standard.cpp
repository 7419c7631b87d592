// The summaries of the standard road projects: CIE 30.2, BS2, BS3, BS10, CEN,
// CIE 140 and CEN 2004. Each reads the generated grids by their position (the
// standard's generation order) for configuration 0, and the TI of the kept
// glare observers by their position.
#include <cmath>
#include <memory>
#include <optional>

#include "engine/core/setting.h"
#include "engine/core/types.h"
#include "engine/geometry/full_observer.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/grids.h"
#include "engine/project/project.h"
#include "engine/standards/road_layout.h"
#include "engine/standards/standard_project.h"
#include "varizove/results/summary.h"
#include "varizove/services/procedures.h"
#include "varizove/services/project_procedures.h"

namespace varizove {

namespace {

using hv::hvPrecisionCode;

// "No calculated": a value that does not exist.
constexpr std::int32_t kNotComputed = 6872;

// 100 a / b in single precision; 0 where the divisor is too small to divide
// by, as the engine's own ratios are.
float Percent(float a, float b) {
  if (std::fabs(b) <= hv::kChangeTolerance) return 0.0f;
  return 100.0f * a / b;
}

// A road's figure at level 1; SR and the uniformities one decimal finer than
// the requirements they are compared with.
hv::Status RoadFigure(SummaryWriter& out, const QString& label, float value, hvPrecisionCode code,
                      QStringView separator = u" : ") {
  HV_TRY(hv::EngineSetting().PrecisionText(code).status());
  out.Line(1, label, out.Fixed(value, mdlGlobal::ShownPattern(code).toStdString()), separator);
  return {};
}

QString LaneLabel(const QString& ul, const QString& gap, std::int32_t lane) {
  return ul + gap + QString::number(lane) + QStringLiteral(" [%]");
}

class RoadSummary {
 public:
  RoadSummary(const hv::Project& project, SummaryWriter& out) : project_(project), out_(out) {}

  hv::Status Init() {
    HV_ASSIGN(const auto attached, project_.Standard());
    road_ = std::dynamic_pointer_cast<hv::StandardProject>(attached);
    if (!road_) return hv::Code::E_NOINTERFACE;
    return {};
  }
  const hv::StandardProject& Road() const { return *road_; }
  SummaryWriter& Out() { return out_; }
  QString T(std::int32_t id) const { return out_.Text(id); }
  // " (", the orientation text, ")": which way a measuring plane faces.
  QString Facing(std::int32_t text) const { return QStringLiteral(" (") + T(text) + QLatin1Char(')'); }

  // Summary s of quantity q of grid g, configuration 0.
  hv::Result<float> S(std::int32_t g, std::int32_t q, std::int32_t s, std::int32_t ext = -1) const {
    HV_ASSIGN(const auto grid, project_.Grids()->Item(g));
    return grid->Summary(q, s, 0, ext);
  }
  // The TI of observer o: configuration 0, direction 0.
  hv::Result<float> TI(std::int32_t o) const {
    HV_ASSIGN(const auto observer, project_.Observers()->Item(o));
    return observer->Value(hv::hvTI, 0, 0, -1);
  }
  hv::Result<bool> Has(std::int32_t code) const { return road_->Calculation(code); }

  // A figure line at level 1.
  hv::Status Figure(const QString& label, float value, hvPrecisionCode code) {
    return RoadFigure(out_, label, value, code);
  }
  // A figure line of summary s of grid g.
  hv::Status GridFigure(const QString& label, std::int32_t g, std::int32_t q, std::int32_t s,
                        hvPrecisionCode code, std::int32_t ext = -1) {
    HV_ASSIGN(const float value, S(g, q, s, ext));
    return Figure(label, value, code);
  }
  hv::Status TILine(std::int32_t label, std::int32_t observer) {
    HV_ASSIGN(const float value, TI(observer));
    return Figure(T(label), value, hv::hvPrecisionTI);
  }
  // The SR line; an SR the engine did not compute does not exist, and the
  // line says it is not computed.
  hv::Status SRLine(const std::optional<float>& sr) {
    if (sr) return Figure(T(1361), *sr, hv::hvPrecisionSR);
    out_.Line(1, T(1361), T(kNotComputed));
    return {};
  }
  hv::Status SRLine() {
    HV_ASSIGN(const auto sr, road_->SR());
    return SRLine(sr);
  }
  // "LAve [cd/m²]" and "Uo [%]".
  hv::Status AverageAndUo(float average, float uo) {
    HV_TRY(Figure(T(1257), average, hv::hvPrecisionLU));
    return Figure(T(1258), uo, hv::hvPrecisionPE);
  }
  // "Main carriageway" with its LAve, Uo and TI, as CIE 30.2, BS2 and BS10 open.
  hv::Status MainCarriageway(float average, float uo, float ti) {
    out_.Heading(0, T(1256));
    HV_TRY(AverageAndUo(average, uo));
    return Figure(T(1259), ti, hv::hvPrecisionTI);
  }
  // The "Ti(2) [%]" line when the project has exactly two observers.
  hv::Status SecondTILine(bool present, float ti) {
    return present ? Figure(T(1278), ti, hv::hvPrecisionTI) : hv::Status();
  }

  // The horizontal and hemispherical illuminance of grid g, and the vertical
  // and semi-cylindrical illuminance of the grid after them, as CEN, CEN 2004
  // and CIE 140 write them; each block present moves g on.
  hv::Status Illuminances(std::int32_t& g, bool hemispheric, bool vertical) {
    HV_ASSIGN(const bool horizontal, Has(hv::hvSTDHorizontalIlluminance));
    HV_ASSIGN(const bool hemiCylindric, Has(hv::hvSTDHemiCylindric));
    const QString zPositive = Facing(1803), xNegative = Facing(1808);
    if (horizontal) {
      HV_TRY(GridFigure(T(1270) + zPositive, g, hv::hvIlluminance, hv::hvMin, hv::hvPrecisionIL));
      HV_TRY(GridFigure(T(1269) + zPositive, g, hv::hvIlluminance, hv::hvAAve, hv::hvPrecisionIL));
    }
    if (hemispheric) {
      HV_TRY(GridFigure(T(1473), g, hv::hvHemiSpheric, hv::hvMin, hv::hvPrecisionHS));
      HV_TRY(GridFigure(T(1474), g, hv::hvHemiSpheric, hv::hvAAve, hv::hvPrecisionHS));
    }
    if (horizontal || hemispheric) ++g;
    if (vertical) {
      HV_TRY(GridFigure(T(1471) + xNegative, g, hv::hvIlluminance, hv::hvMin, hv::hvPrecisionIL));
      HV_TRY(GridFigure(T(1472) + xNegative, g, hv::hvIlluminance, hv::hvAAve, hv::hvPrecisionIL));
    }
    if (hemiCylindric) {
      const QString at0 = QStringLiteral(" 0\u00B0"), at180 = QStringLiteral(" 180\u00B0");
      HV_TRY(GridFigure(T(1475) + at0, g, hv::hvHemiCylindric, hv::hvMin, hv::hvPrecisionHC, 0));
      HV_TRY(GridFigure(T(1476) + at0, g, hv::hvHemiCylindric, hv::hvAAve, hv::hvPrecisionHC, 0));
      HV_TRY(GridFigure(T(1475) + at180, g, hv::hvHemiCylindric, hv::hvMin, hv::hvPrecisionHC, 1));
      HV_TRY(GridFigure(T(1476) + at180, g, hv::hvHemiCylindric, hv::hvAAve, hv::hvPrecisionHC, 1));
    }
    if (vertical || hemiCylindric) ++g;
    return {};
  }

  // The smallest average luminance and the smallest Uo of the n lane grids
  // from position 0, each minimised on its own.
  hv::Status LaneMinima(std::int32_t n) {
    float average = 0, uo = 0;
    for (std::int32_t g = 0; g < n; ++g) {
      HV_ASSIGN(const float a, S(g, hv::hvLuminance, hv::hvAAve));
      HV_ASSIGN(const float u, S(g, hv::hvLuminance, hv::hvMinOnAAve));
      average = g == 0 ? a : mdlGlobal::MinSingle(average, a);
      uo = g == 0 ? u : mdlGlobal::MinSingle(uo, u);
    }
    return AverageAndUo(average, uo);
  }

  // "Longitudinal uniformity" and the engine's Ul of the lane-centre grids
  // from position `first`, lanes numbered from 1 as the report numbers them
  // (by their luminance grids from y = 0, whatever the driving side).
  hv::Status LaneUniformities(std::int32_t first, std::int32_t n) {
    out_.Heading(0, T(1260));
    for (std::int32_t lane = 1; lane <= n; ++lane)
      HV_TRY(GridFigure(LaneLabel(T(1261), QStringLiteral(" "), lane),
                        first + hv::LaneRowOfLane(road_->Type(), road_->Driving(), n, lane), hv::hvLuminance,
                        hv::hvMinOnMax, hv::hvPrecisionPE));
    return {};
  }

  // Own ratios of BS2 and BS10: 100 LMin / LAve and 100 LMin / LMax.
  hv::Result<float> OwnUo(std::int32_t g) const {
    HV_ASSIGN(const float minimum, S(g, hv::hvLuminance, hv::hvMin));
    HV_ASSIGN(const float average, S(g, hv::hvLuminance, hv::hvAAve));
    return Percent(minimum, average);
  }
  hv::Result<float> OwnUl(std::int32_t g) const {
    HV_ASSIGN(const float minimum, S(g, hv::hvLuminance, hv::hvMin));
    HV_ASSIGN(const float maximum, S(g, hv::hvLuminance, hv::hvMax));
    return Percent(minimum, maximum);
  }

 private:
  const hv::Project& project_;
  SummaryWriter& out_;
  std::shared_ptr<hv::StandardProject> road_;
};

}  // namespace

hv::Status FillSummaryBS2(const hv::Project& project, SummaryWriter& out) {
  RoadSummary r(project, out);
  HV_TRY(r.Init());
  // Every figure is read before the first line.
  HV_ASSIGN(const float average, r.S(0, hv::hvLuminance, hv::hvAAve));
  HV_ASSIGN(const float uo, r.OwnUo(0));
  HV_ASSIGN(const float ti, r.TI(0));
  float ti2 = 0;
  const bool second = mdlGlobal::ObserverTI(project, ti2);
  HV_ASSIGN(const auto sr, r.Road().SR());
  HV_ASSIGN(const float ul, r.OwnUl(1));
  HV_TRY(r.MainCarriageway(average, uo, ti));
  HV_TRY(r.SecondTILine(second, ti2));
  if (out.ViewSR()) HV_TRY(r.SRLine(sr));
  out.Heading(0, r.T(1260));
  return r.Figure(r.T(1261), ul, hv::hvPrecisionPE);
}

hv::Status FillSummaryBS3(const hv::Project& project, SummaryWriter& out) {
  RoadSummary r(project, out);
  HV_TRY(r.Init());
  HV_ASSIGN(const float average, r.S(0, hv::hvIlluminance, hv::hvWAve));
  HV_ASSIGN(const float minimum, r.S(0, hv::hvIlluminance, hv::hvMin));
  out.Heading(0, r.T(1268));
  HV_TRY(r.Figure(r.T(1269), average, hv::hvPrecisionIL));
  return r.Figure(r.T(1270), minimum, hv::hvPrecisionIL);
}

hv::Status FillSummaryBS10(const hv::Project& project, SummaryWriter& out) {
  RoadSummary r(project, out);
  HV_TRY(r.Init());
  HV_ASSIGN(const float average, r.S(0, hv::hvLuminance, hv::hvAAve));
  HV_ASSIGN(const float uo, r.OwnUo(0));
  HV_ASSIGN(const float ti, r.TI(0));
  HV_TRY(r.MainCarriageway(average, uo, ti));
  out.Heading(0, r.T(1260));
  HV_ASSIGN(const std::int32_t n, r.Road().CountLanes());
  for (std::int32_t lane = 1; lane <= n; ++lane) {
    HV_ASSIGN(const float ul, r.OwnUl(lane));
    HV_TRY(r.Figure(LaneLabel(r.T(1261), QString(), lane), ul, hv::hvPrecisionPE));
  }
  HV_ASSIGN(const float shoulderAverage, r.S(n + 1, hv::hvLuminance, hv::hvAAve));
  HV_ASSIGN(const float shoulderUo, r.OwnUo(n + 1));
  HV_ASSIGN(const float shoulderUl, r.OwnUl(n + 2));
  out.Heading(0, r.T(1411));
  HV_TRY(r.AverageAndUo(shoulderAverage, shoulderUo));
  return RoadFigure(out, r.T(1261), shoulderUl, hv::hvPrecisionPE, u" [%] : ");
}

hv::Status FillSummaryCIE30_2(const hv::Project& project, SummaryWriter& out) {
  RoadSummary r(project, out);
  HV_TRY(r.Init());
  HV_ASSIGN(const float average, r.S(0, hv::hvLuminance, hv::hvAAve));
  HV_ASSIGN(const float uo, r.S(0, hv::hvLuminance, hv::hvMinOnAAve));
  HV_ASSIGN(const float ti, r.TI(0));
  float ti2 = 0;
  const bool second = mdlGlobal::ObserverTI(project, ti2);
  HV_TRY(r.MainCarriageway(average, uo, ti));
  HV_TRY(r.SecondTILine(second, ti2));
  if (out.ViewSR()) HV_TRY(r.SRLine());
  HV_ASSIGN(const std::int32_t n, r.Road().CountLanes());
  HV_TRY(r.LaneUniformities(1, n));
  HV_ASSIGN(const hv::hvDrivingDirections directions, r.Road().DrivingDirections());
  if (directions != hv::hvTwoDirections) return {};
  HV_ASSIGN(const float secondAverage, r.S(n + 1, hv::hvLuminance, hv::hvAAve));
  HV_ASSIGN(const float secondUo, r.S(n + 1, hv::hvLuminance, hv::hvMinOnAAve));
  out.Heading(0, r.T(1271));
  return r.AverageAndUo(secondAverage, secondUo);
}

hv::Status FillSummaryCEN(const hv::Project& project, SummaryWriter& out) {
  RoadSummary r(project, out);
  HV_TRY(r.Init());
  out.Heading(0, r.T(1256));
  std::int32_t k = 0;
  HV_ASSIGN(const bool luminance, r.Has(hv::hvSTDLuminance));
  if (luminance) {
    HV_TRY(r.GridFigure(r.T(1257), 0, hv::hvLuminance, hv::hvAAve, hv::hvPrecisionLU));
    HV_TRY(r.GridFigure(r.T(1258), 0, hv::hvLuminance, hv::hvMinOnAAve, hv::hvPrecisionPE));
    k = 1;
  }
  HV_ASSIGN(const bool hemispheric, r.Has(hv::hvSTDHemiSpheric));
  HV_ASSIGN(const bool vertical, r.Has(hv::hvSTDVerticalIlluminance));
  HV_TRY(r.Illuminances(k, hemispheric, vertical));
  HV_ASSIGN(const bool ti, r.Has(hv::hvSTDTI));
  if (ti) HV_TRY(r.TILine(1259, 0));
  HV_ASSIGN(const bool sr, r.Has(hv::hvSTDSR));
  if (out.ViewSR() && sr) HV_TRY(r.SRLine());
  if (!luminance) return {};
  HV_ASSIGN(const std::int32_t n, r.Road().CountLanes());
  return r.LaneUniformities(k, n);
}

namespace {

// The main carriageway of CEN 2004 and CIE 140 (heading, lane minima,
// illuminances, TI, SR and the lanes' Ul), with `p` moved past the grids it
// owns. CIE 140 writes no hemispherical or vertical illuminance and passes
// over its TI grid before the lane centres.
hv::Status LaneRoad(RoadSummary& r, bool cie140, std::int32_t& p, bool& ti) {
  r.Out().Heading(0, r.T(1256));
  std::int32_t n = 0;
  HV_ASSIGN(const bool luminance, r.Has(hv::hvSTDLuminance));
  if (luminance) {
    HV_ASSIGN(n, r.Road().CountLanes());
    HV_TRY(r.LaneMinima(n));
    p = n;
  }
  bool hemispheric = false, vertical = false;
  if (!cie140) {
    HV_ASSIGN(hemispheric, r.Has(hv::hvSTDHemiSpheric));
    HV_ASSIGN(vertical, r.Has(hv::hvSTDVerticalIlluminance));
  }
  HV_TRY(r.Illuminances(p, hemispheric, vertical));
  HV_ASSIGN(ti, r.Has(hv::hvSTDTI));
  if (ti) HV_TRY(r.TILine(1259, 0));
  HV_ASSIGN(const bool sr, r.Has(hv::hvSTDSR));
  if (r.Out().ViewSR() && sr) HV_TRY(r.SRLine());
  if (cie140 && ti) ++p;
  if (!luminance) return {};
  HV_TRY(r.LaneUniformities(p, n));
  p += n;
  return {};
}

}  // namespace

hv::Status FillSummaryCEN2004(const hv::Project& project, SummaryWriter& out) {
  RoadSummary r(project, out);
  HV_TRY(r.Init());
  std::int32_t p = 0;
  bool ti = false;
  HV_TRY(LaneRoad(r, false, p, ti));
  HV_ASSIGN(const bool shoulder, r.Road().HasAEmergency());
  if (shoulder) {
    HV_ASSIGN(const bool luminance, r.Has(hv::hvSTDLuminance));
    HV_ASSIGN(const bool horizontal, r.Has(hv::hvSTDHorizontalIlluminance));
    if (luminance) {
      // The shoulder's luminance grid, its illuminance grid when there is
      // one, then its centre line; every figure is read before the heading.
      HV_ASSIGN(const float average, r.S(p, hv::hvLuminance, hv::hvAAve));
      HV_ASSIGN(const float minimum, r.S(p, hv::hvLuminance, hv::hvMin));
      const std::int32_t centre = p + (horizontal ? 2 : 1);
      HV_ASSIGN(const float ul, r.S(centre, hv::hvLuminance, hv::hvMinOnMax));
      out.Heading(0, r.T(1411));
      HV_TRY(r.AverageAndUo(average, Percent(minimum, average)));
      HV_TRY(RoadFigure(out, r.T(1261), ul, hv::hvPrecisionPE, u" [%] : "));
      p = centre + 1;
    } else {
      // Without luminance the shoulder has no luminance grid and no centre
      // line: only its illuminance grid, which the ILE grid follows.
      out.Heading(0, r.T(1411));
      if (horizontal) ++p;
    }
    if (ti) HV_TRY(r.TILine(1259, 1));
  }
  HV_ASSIGN(const bool ile, r.Has(hv::hvSTDILE));
  if (!ile) return {};
  HV_ASSIGN(const auto grid, project.Grids()->Item(p));
  HV_ASSIGN(const float mf, grid->MF());
  out.Heading(0, r.T(1484) + QStringLiteral(" (") + r.T(587) + QStringLiteral(" = ") + out.Fixed(mf, "0.00") +
                     QLatin1Char(')'));
  const QString zPositive = r.Facing(1803);
  HV_TRY(r.GridFigure(r.T(1270) + zPositive, p, hv::hvILE, hv::hvMin, hv::hvPrecisionIL));
  return r.GridFigure(r.T(1269) + zPositive, p, hv::hvILE, hv::hvAAve, hv::hvPrecisionIL);
}

hv::Status FillSummaryCIE140(const hv::Project& project, SummaryWriter& out) {
  RoadSummary r(project, out);
  HV_TRY(r.Init());
  std::int32_t p = 0;
  bool ti = false;
  return LaneRoad(r, true, p, ti);
}

}  // namespace varizove
