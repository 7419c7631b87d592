// The standard sheet's section rebuilds and the loading of its luminaire rows.
#include <QStringList>

#include "engine/photometry/fixture.h"
#include "engine/photometry/road_surface.h"
#include "varizove/sheets/standard_sheet.h"
#include "varizove/sheets/standard_sheet_parts.h"

namespace mdlStandard {

using namespace mdlSheet;

// Loads the rows of the standard sheet from the standard project and shows or hides sections to
// suit the arrangement and the calculation flags. Each family's rebuild first asks HideUndefined
// whether there is an arrangement at all, then shows its sections, loads the road values and ends
// with the luminaire blocks. FillBlock does one block, taking the geometry from the group position
// and the record rows from ShowLuminaire. The edits use the same functions after a change, so the
// row coding here, such as zero-based list positions, has to agree with what they read back.
hv::Status ShowLuminaire(SheetGrid& grid, const hv::Fixture& f, const QString& suffix, bool refresh,
                         bool fileAlways) {
  const std::pair<const char*, QVariant> store[] = {
      {"FID", f.ID()},
      {"FCATALOG", FromText(f.Catalog())},
      {"FCOMMENT", FromText(f.Comment())},
      {"FPICTURE", FromText(f.Picture())},
      {"FIP", f.IP()},
      {"FPC", f.PC()},
      {"FCC", f.CC()},
      {"FLDF", f.LDF()},
      {"FLMF", f.LMF()},
      {"FSOURCE", FromText(f.Source())},
      {"FWATTAGE", f.Wattage()},
      {"FINCLABO", f.InclinationInLab()},
      {"FCATEGORY", f.Category()},
      {"FMAT", FromText(f.Matrix())}};
  for (const auto& [stem, value] : store) HV_TRY(grid.SetValue(refresh, stem + suffix, value));
  // A catalogue luminaire names no file of its own: the row keeps what it showed.
  if (fileAlways || f.ID() < 0) {
    HV_ASSIGN(const hv::Text filename, f.Filename());
    HV_TRY(grid.SetValue(refresh, "FFILE" + suffix, FromText(filename)));
  }
  // The format row is a list counted from 0, so format 1 is shown as position 0.
  const std::pair<const char*, QVariant> seen[] = {{"FDES", FromText(f.Description())},
                                                   {"FFMT", static_cast<std::int32_t>(f.Format()) - 1},
                                                   {"FFLU", f.Flux()},
                                                   {"FMF", f.MF()}};
  for (const auto& [stem, value] : seen) HV_TRY(grid.SetValue(refresh, stem + suffix, value));
  return {};
}

hv::Status ShowSecondLuminaireRows(SheetGrid& grid, const QString& suffix, bool refresh, bool shown) {
  // Only the visibility changes here; the values of the rows are left as they are.
  for (const char* stem : {"FMAT", "FFILE", "FDES", "FFMT", "FFLU", "FMF"})
    HV_TRY(grid.SetShowed(refresh, stem + suffix, shown));
  return {};
}

namespace {

// One block: the geometry of `position`, its luminaires under `first` and
// `second`, the second one only while the position is doubled.
hv::Status FillBlock(SheetGrid& grid, const hv::StandardProject& standard, hv::hvGroupPosition position,
                     bool refresh, const QString& p, const QString& first, const QString& second) {
  // Geometry and luminaires have separate suffixes, because a "2" means different things in them:
  // "FHEIGHT2" is the height of the central group, while "FMAT2" is the second luminaire of block
  // 1.
  HV_ASSIGN(const float height, standard.Height(position));
  HV_ASSIGN(const float overhang, standard.Overhang(position));
  HV_ASSIGN(const float pole, standard.Pole(position));
  HV_TRY(grid.SetValue(refresh, "FHEIGHT" + p, height));
  HV_TRY(grid.SetValue(refresh, "FOVER" + p, overhang));
  HV_TRY(grid.SetValue(refresh, "FPOLE" + p, pole));
  HV_ASSIGN(const auto one, standard.Fixture(position, hv::hvFirst));
  // The one inclination row shows the first luminaire's value; ModifyGroup writes it to both when
  // the group is doubled.
  HV_TRY(grid.SetValue(refresh, "FINC" + p, one->Inclination()));
  HV_TRY(ShowLuminaire(grid, *one, first, refresh, false));
  HV_ASSIGN(const bool doubled, standard.Doubled(position));
  HV_TRY(grid.SetValue(refresh, "FDOUBLED" + p, doubled));
  // The rows are switched before the early return below, so they are also hidden when the position
  // is no longer doubled.
  HV_TRY(ShowSecondLuminaireRows(grid, second, refresh, doubled));
  if (!doubled) return {};
  HV_ASSIGN(const auto two, standard.Fixture(position, hv::hvSecond));
  return ShowLuminaire(grid, *two, second, refresh, false);
}

// An undefined arrangement: the family's sections go and nothing is loaded.
bool HideUndefined(const StandardSheet& s, const hv::StandardProject& standard, bool refresh,
                   std::initializer_list<const char*> sections, hv::Status& status) {
  // True means the case is closed and the caller must return `status`, which may be a failure. The
  // grid is updated only when the sections were hidden without one.
  if (standard.Arrangement() != hv::hvUndefined) return false;
  status = ShowRows(s.grid, refresh, sections, false);
  if (status.ok()) s.grid.Update();
  return true;
}

hv::Status RoadSurfaceValues(SheetGrid& grid, const hv::StandardProject& standard, bool refresh) {
  HV_ASSIGN(const auto surface, standard.RoadSurface());
  HV_TRY(grid.SetValue(refresh, "RTABLE", FromText(surface->Number())));
  return grid.SetValue(refresh, "QO", surface->Qo());
}

// COUNTLANES, LANEWIDTH and ROADWIDTH.
hv::Status LaneValues(SheetGrid& grid, const hv::StandardProject& standard, bool refresh) {
  HV_ASSIGN(const std::int32_t lanes, standard.CountLanes());
  HV_ASSIGN(const float laneWidth, standard.LaneWidth());
  // The lane row is a list that starts at one lane, so 2 lanes are position 1; ModifyRoad adds the
  // one back.
  HV_TRY(grid.SetValue(refresh, "COUNTLANES", lanes - 1));
  HV_TRY(grid.SetValue(refresh, "LANEWIDTH", laneWidth));
  return grid.SetValue(refresh, "ROADWIDTH", standard.RoadWidth());
}

// The BS2 and BS10 rebuilds.
hv::Status RefreshBS(const StandardSheet& s, const hv::StandardProject& standard, bool refresh, bool bs10) {
  hv::Status status;
  if (HideUndefined(s, standard, refresh, {"ROAD", "ROADSURFACE", "SPACING", "FIXTURE"}, status)) return status;
  SheetGrid& grid = s.grid;
  const hv::hvArrangement arrangement = standard.Arrangement();
  HV_TRY(grid.SetShowed(refresh, "ROAD", true));
  // The central reserve row of BS2 comes and goes with Twin. For BS10 its visibility is not
  // touched, and the value is loaded for every defined arrangement.
  if (!bs10) HV_TRY(grid.SetShowed(refresh, "CENTRAL", arrangement == hv::hvTwin));
  if (bs10 || arrangement == hv::hvTwin) {
    HV_ASSIGN(const float central, standard.CentralReserve());
    HV_TRY(grid.SetValue(refresh, "CENTRAL", central));
  }
  HV_TRY(ShowRows(grid, refresh, {"ROADSURFACE", "SPACING", "FIXTURE"}, true));
  HV_TRY(LaneValues(grid, standard, refresh));
  if (bs10) {
    HV_ASSIGN(const float emergency, standard.Emergency());
    HV_TRY(grid.SetValue(refresh, "EMERGENCY", emergency));
  }
  HV_TRY(RoadSurfaceValues(grid, standard, refresh));
  HV_TRY(grid.SetValue(refresh, "SPACING", standard.Spacing()));
  // Twin loads its luminaires from the central position, the other arrangements from the lateral
  // one. Modify picks the position the same way, so an edit reaches the group that is shown.
  return FillLuminaireRows(grid, standard, FirstPosition(arrangement), refresh);
}

// The calculation section of CEN, CIE 140 and CEN 2004.
hv::Status CalculationRows(const StandardSheet& s, const hv::StandardProject& standard, bool refresh) {
  SheetGrid& grid = s.grid;
  const hv::hvStandardType type = standard.Type();
  HV_ASSIGN(const bool luminance, standard.Calculation(hv::hvSTDLuminance));
  // The road surface section is tied to luminance, the same rule ModifyCalculation applies when
  // the flag is edited.
  HV_TRY(grid.SetShowed(refresh, "ROADSURFACE", luminance));
  HV_TRY(grid.SetShowed(refresh, "CALCULATION", true));
  std::vector<std::pair<const char*, std::int32_t>> flags = {{"LUMINANCE", hv::hvSTDLuminance},
                                                             {"HILLUMINANCE", hv::hvSTDHorizontalIlluminance}};
  // CIE 140 goes without vertical and hemispheric illuminance, which leaves it four flag rows
  // against six for CEN and CEN 2004.
  if (type != hv::hvCIE140Standard) {
    flags.push_back({"VILLUMINANCE", hv::hvSTDVerticalIlluminance});
    flags.push_back({"HEMISPHERIC", hv::hvSTDHemiSpheric});
  }
  flags.push_back({"HEMICYLINDRIC", hv::hvSTDHemiCylindric});
  flags.push_back({"TI", hv::hvSTDTI});
  for (const auto& [key, code] : flags) {
    HV_ASSIGN(const bool on, standard.Calculation(code));
    HV_TRY(grid.SetShowed(refresh, key, true));
    HV_TRY(grid.SetValue(refresh, key, on));
  }
  // Whether the SR row is seen is up to the main window, but its value is loaded either way.
  HV_TRY(grid.SetShowed(refresh, "SR", s.links.ViewSR()));
  HV_ASSIGN(const bool sr, standard.Calculation(hv::hvSTDSR));
  HV_TRY(grid.SetValue(refresh, "SR", sr));
  if (type != hv::hvCEN2004Standard) return {};
  HV_ASSIGN(const bool emergency, standard.HasAEmergency());
  // With a hard shoulder the SR row cannot be edited. ModifyRoad opens it again when the shoulder
  // is taken away.
  if (emergency) HV_TRY(grid.SetActived(refresh, "SR", false));
  // The ILE rows are for CEN 2004 in a project of the newest version; in an older one they are
  // neither shown nor loaded here.
  if (!NewestVersion(s.host)) return {};
  HV_ASSIGN(const bool ile, standard.Calculation(hv::hvSTDILE));
  HV_TRY(grid.SetShowed(refresh, "ILE", true));
  HV_TRY(grid.SetValue(refresh, "ILE", ile));
  HV_TRY(grid.SetShowed(refresh, "ILEDETAIL", ile));
  // Height and MF are read only while ILE is on. ModifyCalculation loads them when the box is
  // ticked later.
  if (!ile) return {};
  HV_ASSIGN(const float height, standard.ILEHeight());
  HV_ASSIGN(const float mf, standard.ILEMF());
  HV_TRY(grid.SetValue(refresh, "ILEHEIGHT", height));
  return grid.SetValue(refresh, "ILEMF", mf);
}

}  // namespace

hv::Status FillLuminaireRows(SheetGrid& grid, const hv::StandardProject& standard, hv::hvGroupPosition position,
                             bool refresh) {
  // Block 1 has plain geometry keys, plain keys for its first luminaire and the suffix "2" for its
  // second.
  return FillBlock(grid, standard, position, refresh, "", "", "2");
}

hv::Status RefreshBS2Properties(const StandardSheet& s, const hv::StandardProject& standard, bool refresh) {
  return RefreshBS(s, standard, refresh, false);
}

hv::Status RefreshBS10Properties(const StandardSheet& s, const hv::StandardProject& standard, bool refresh) {
  return RefreshBS(s, standard, refresh, true);
}

hv::Status RefreshBS3Properties(const StandardSheet& s, const hv::StandardProject& standard, bool refresh) {
  hv::Status status;
  if (HideUndefined(s, standard, refresh, {"ROAD", "SPACING", "FIXTURE"}, status)) return status;
  HV_TRY(ShowRows(s.grid, refresh, {"ROAD", "SPACING", "FIXTURE"}, true));
  HV_TRY(s.grid.SetValue(refresh, "ROADWIDTH", standard.RoadWidth()));
  HV_TRY(s.grid.SetValue(refresh, "SPACING", standard.Spacing()));
  // The block is loaded from the lateral position whatever the arrangement. This sheet also takes
  // only the road width, with no lanes and no road surface.
  return FillLuminaireRows(s.grid, standard, hv::hvLateral, refresh);
}

hv::Status RefreshCIECENProperties(const StandardSheet& s, const hv::StandardProject& standard, bool refresh) {
  hv::Status status;
  if (HideUndefined(s, standard, refresh,
                    {"CALCULATION", "ROAD", "ROADSURFACE", "SPACING", "FIXTURE", "FIXTURE2"}, status))
    return status;
  SheetGrid& grid = s.grid;
  const hv::hvStandardType type = standard.Type();
  const hv::hvArrangement arrangement = standard.Arrangement();
  HV_ASSIGN(const hv::hvDrivingDirections directions, standard.DrivingDirections());
  // Position 0 stands for left driving here and for one direction in the next row, the coding the
  // edits turn back.
  HV_TRY(grid.SetValue(refresh, "DRIVING", qint16(standard.Driving() == hv::hvLeftDriving ? 0 : 1)));
  HV_TRY(grid.SetValue(refresh, "WAY", qint16(directions == hv::hvOneDirection ? 0 : 1)));
  HV_TRY(grid.SetShowed(refresh, "ROAD", true));
  const bool central = hv::HasCentralReserve(arrangement);
  HV_TRY(grid.SetShowed(refresh, "CENTRAL", central));
  if (central) {
    HV_ASSIGN(const float reserve, standard.CentralReserve());
    HV_TRY(grid.SetValue(refresh, "CENTRAL", reserve));
  }
  if (type == hv::hvCIE30_2Standard) {
    HV_TRY(ShowRows(grid, refresh, {"ROADSURFACE", "CALCULATION", "POINTSPERLANE"}, true));
    HV_ASSIGN(const hv::hvPointsPerLane points, standard.PointsPerLane());
    // A setting other than three or five points has no place in this list, so the row keeps what
    // it showed.
    if (points == hv::hvThree || points == hv::hvFive)
      HV_TRY(grid.SetValue(refresh, "POINTSPERLANE", points == hv::hvThree ? 0 : 1));
  } else {
    HV_TRY(CalculationRows(s, standard, refresh));
  }
  HV_TRY(grid.SetShowed(refresh, "SPACING", true));
  // A free arrangement has no group to describe: the luminaire sections are hidden, and the return
  // further down skips loading them.
  const bool free = hv::IsFreeArrangement(arrangement);
  HV_TRY(grid.SetShowed(refresh, "FIXTURE", !free));
  HV_TRY(grid.SetShowed(refresh, "FIXTURE2", arrangement == hv::hvTwinAndOpposite));
  HV_TRY(LaneValues(grid, standard, refresh));
  if (type == hv::hvCEN2004Standard) {
    HV_ASSIGN(const bool emergency, standard.HasAEmergency());
    HV_TRY(grid.SetValue(refresh, "HS", emergency));
    HV_TRY(grid.SetShowed(refresh, "EMERGENCY", emergency));
    // The width of the hard shoulder is read only when there is one; the edit of the HS row loads
    // it otherwise.
    if (emergency) {
      HV_ASSIGN(const float width, standard.Emergency());
      HV_TRY(grid.SetValue(refresh, "EMERGENCY", width));
    }
  }
  // These values are loaded even while the section is hidden for want of luminance, because
  // ticking LUMINANCE later only shows the section and does not fill it.
  HV_TRY(RoadSurfaceValues(grid, standard, refresh));
  HV_TRY(grid.SetValue(refresh, "SPACING", standard.Spacing()));
  if (free) return {};
  HV_TRY(FillLuminaireRows(grid, standard, FirstPosition(arrangement), refresh));
  // Only twin-and-opposite has two groups. Block 1 then holds the lateral one, and block 2 the
  // central one with geometry suffix "2" and luminaires "3" and "4".
  if (arrangement != hv::hvTwinAndOpposite) return {};
  return FillBlock(grid, standard, hv::hvCentral, refresh, "2", "3", "4");
}

}  // namespace mdlStandard
