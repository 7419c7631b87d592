// The standard sheet's edits: the step of each family of standards, then the
// rows every family shares.
#include <algorithm>
#include <iterator>

#include "engine/photometry/fixture.h"
#include "engine/photometry/road_surface.h"
#include "varizove/services/catalogue_procedures.h"
#include "varizove/services/luminaire_record.h"
#include "varizove/sheets/standard_sheet.h"
#include "varizove/sheets/standard_sheet_parts.h"

namespace mdlStandard {

using namespace mdlSheet;

namespace {

// Takes one edited row of the standard sheet, writes its value into the standard project and
// brings the rows that depend on it up to date. ModifyStandardProperty hands the key to Modify,
// which runs the step of the standard's family and then tries the group geometry, the luminaire
// rows and the road rows. A family step that succeeds does not end the chain, so its key still
// passes through the shared steps. A failed conversion or setter ends the edit and its status goes
// to Conclude. Several steps read a value back from the project before showing it.
const hv::Text kEmpty(std::u16string{});

// An "ARR" index to the arrangement of the family's list; outside the list,
// single sided left.
hv::hvArrangement ArrangementOfIndex(hv::hvStandardType type, std::int32_t index) {
  const auto items = ArrangementItems(type);
  // The size is cast to a signed type so that a negative index, such as -1, is caught by the first
  // test and not turned into a huge unsigned one.
  if (index < 0 || index >= static_cast<std::int32_t>(items.size())) return hv::hvSingleSidedLeft;
  return items[static_cast<std::size_t>(index)].arrangement;
}

hv::Status ModifyArrangement(const StandardSheet& s, hv::StandardProject& standard, const QVariant& NewValue) {
  HV_ASSIGN(const std::int32_t index, AsLong(s.grid, NewValue));
  const hv::hvArrangement chosen = ArrangementOfIndex(standard.Type(), index);
  // Picking the arrangement already in force ends here, without a write or a rebuild. An index
  // outside the list has become single sided left by now and is compared as that.
  if (chosen == standard.Arrangement()) return {};
  HV_TRY(standard.Arrangement(chosen));
  switch (standard.Type()) {
    case hv::hvBS2Standard: return RefreshBS2Properties(s, standard, true);
    case hv::hvBS3Standard: return RefreshBS3Properties(s, standard, true);
    case hv::hvBS10Standard: return RefreshBS10Properties(s, standard, true);
    default:
      // The CIE and CEN family lands here. The tools are told only after the new arrangement is
      // stored and the sections are rebuilt, so a failed rebuild leaves them as they were.
      HV_TRY(RefreshCIECENProperties(s, standard, true));
      s.links.ActivateFullControl();
      return {};
  }
}

// A failed read of the value stands for a missing row; the value itself is not looked at.
bool HasRow(const SheetGrid& grid, const char* key) { return grid.Value(key).ok(); }

hv::Status ModifyWay(const StandardSheet& s, hv::StandardProject& standard, const QVariant& NewValue) {
  HV_ASSIGN(const std::int32_t index, AsLong(s.grid, NewValue));
  HV_TRY(standard.DrivingDirections(index == 0 ? hv::hvOneDirection : hv::hvTwoDirections));
  // The directions are read back from the standard, and the list below follows that answer and not
  // the picked index.
  HV_ASSIGN(const hv::hvDrivingDirections directions, standard.DrivingDirections());
  // Arrangements 8 and 9 have no place in the list, so their sheet has no row.
  if (HasRow(s.grid, "ARR")) {
    HV_TRY(s.grid.RemoveAllItemList("ARR"));
    // These seven texts are the entries both kinds of road share, kTwoDirectionItems in number.
    // Their order has to match ArrangementItems, because ModifyArrangement turns the picked index
    // back into an arrangement through that list.
    for (const std::int32_t text : {84, 2178, 2107, 2179, 2109, 2146, 2190})
      HV_TRY(s.grid.AddItemList("ARR", s.host.Text(text)));
    if (directions != hv::hvTwoDirections) {
      // A road with one direction gets four more entries, eleven in all. They come last so that
      // positions 0 to 6 mean the same arrangement for both kinds of road.
      for (const std::int32_t text : {2108, 2114, 2116, 2117}) HV_TRY(s.grid.AddItemList("ARR", s.host.Text(text)));
      return {};
    }
    // Emptying the list means the row must be pointed at the current arrangement again.
    // ArrangementPosition gives -1 for an arrangement without a place in the list.
    const int position = ArrangementPosition(standard.Type(), standard.Arrangement());
    HV_TRY(s.grid.SetValue(true, "ARR", qint16(position)));
  }
  return RefreshCIECENProperties(s, standard, true);
}

// The calculation flags and the rows that follow them.
hv::Status ModifyCalculation(const StandardSheet& s, hv::StandardProject& standard, const QString& Key,
                             std::int32_t code, bool b) {
  SheetGrid& grid = s.grid;
  const bool cen2004 = standard.Type() == hv::hvCEN2004Standard;
  // Ticking TI also ticks the luminance row and opens the road surface section, so the section's
  // table number and Qo are loaded here, before the flag itself is stored.
  if (Key == "TI" && b) {
    HV_TRY(grid.SetValue(true, "LUMINANCE", true));
    HV_TRY(grid.SetShowed(true, "ROADSURFACE", true));
    HV_ASSIGN(const auto surface, standard.RoadSurface());
    HV_TRY(grid.SetValue(true, "RTABLE", FromText(surface->Number())));
    HV_TRY(grid.SetValue(true, "QO", surface->Qo()));
  }
  HV_TRY(standard.Calculation(code, b));
  if (Key == "LUMINANCE") {
    // The counterpart of the TI block above: TI cannot stay ticked on the sheet once luminance is
    // off.
    if (!b) HV_TRY(grid.SetValue(true, "TI", false));
    HV_TRY(grid.SetShowed(true, "ROADSURFACE", b));
    // Only CEN 2004 has a hard shoulder.
    if (cen2004) {
      // A change of luminance in either direction drops the hard shoulder, in the row and in the
      // standard. The row can be edited only while luminance is on, and the shoulder's width is
      // shown according to what the standard then reports.
      HV_TRY(grid.SetValue(true, "HS", false));
      HV_TRY(standard.HasAEmergency(false));
      HV_TRY(grid.SetActived(true, "HS", b));
      HV_ASSIGN(const bool emergency, standard.HasAEmergency());
      HV_TRY(grid.SetShowed(true, "EMERGENCY", emergency));
    }
  } else if (Key == "HILLUMINANCE" || Key == "SR") {
    // The SR is worked out from the horizontal illuminance, and both rows show
    // what the standard holds.
    if (Key == "HILLUMINANCE" && !b) HV_TRY(standard.Calculation(hv::hvSTDSR, false));
    // Switching SR on switches the horizontal illuminance on, while switching SR off leaves it
    // alone. For example, clearing HILLUMINANCE with both flags set clears SR first, and both rows
    // are then reloaded from the standard.
    if (Key == "SR" && b) HV_TRY(standard.Calculation(hv::hvSTDHorizontalIlluminance, true));
    HV_ASSIGN(const bool sr, standard.Calculation(hv::hvSTDSR));
    HV_ASSIGN(const bool horizontal, standard.Calculation(hv::hvSTDHorizontalIlluminance));
    HV_TRY(grid.SetValue(true, "SR", sr));
    HV_TRY(grid.SetValue(true, "HILLUMINANCE", horizontal));
  } else if (Key == "ILE") {
    // The detail rows follow the flag as the standard holds it. Height and MF are loaded when the
    // box is ticked, since CalculationRows skips them while ILE is off.
    HV_ASSIGN(const bool ile, standard.Calculation(hv::hvSTDILE));
    HV_TRY(grid.SetShowed(true, "ILEDETAIL", ile));
    if (b) {
      HV_ASSIGN(const float height, standard.ILEHeight());
      HV_ASSIGN(const float mf, standard.ILEMF());
      HV_TRY(grid.SetValue(true, "ILEHEIGHT", height));
      HV_TRY(grid.SetValue(true, "ILEMF", mf));
    }
  }
  return {};
}

// The 19 record rows of the luminaire with row suffix `s`, written into it.
hv::Status CopyRows(const SheetGrid& grid, const QString& s, hv::Fixture& f) {
  // The three readers below add the luminaire's suffix to a stem, so the stem "FMAT" with suffix
  // "3" reads the row "FMAT3".
  auto value = [&](const char* stem) { return grid.Value(stem + s); };
  auto text = [&](const char* stem) -> hv::Result<std::string> {
    HV_ASSIGN(const QVariant v, value(stem));
    HV_ASSIGN(const QString t, AsText(grid, v));
    return t.toStdString();
  };
  auto whole = [&](const char* stem) -> hv::Result<std::int32_t> {
    HV_ASSIGN(const QVariant v, value(stem));
    return AsLong(grid, v);
  };
  auto single = [&](const char* stem) { return RowSingle(grid, stem + s); };
  // All the rows are gathered in this record before the luminaire is touched. A row that cannot be
  // read or converted therefore ends the copy with the luminaire unchanged.
  hv::selection::hvFixture r;
  HV_ASSIGN(r.Number, text("FMAT"));
  HV_ASSIGN(r.Filename, text("FFILE"));
  HV_ASSIGN(r.ID, whole("FID"));
  HV_ASSIGN(r.IP, whole("FIP"));
  HV_ASSIGN(r.PC, whole("FPC"));
  HV_ASSIGN(r.CC, whole("FCC"));
  HV_ASSIGN(r.LDF, single("FLDF"));
  HV_ASSIGN(r.LMF, single("FLMF"));
  HV_ASSIGN(r.Source, text("FSOURCE"));
  HV_ASSIGN(r.Wattage, whole("FWATTAGE"));
  HV_ASSIGN(r.InclinationInLab, single("FINCLABO"));
  HV_ASSIGN(r.Description, text("FDES"));
  HV_ASSIGN(const QVariant format, value("FFMT"));
  // The row holds a list position, which ShowLuminaire writes as the format less one, so it is
  // read through AsEnumeration and not as a plain number.
  HV_ASSIGN(r.Fmt, AsEnumeration(grid, format));
  HV_ASSIGN(r.Flux, single("FFLU"));
  HV_ASSIGN(r.MF, single("FMF"));
  HV_ASSIGN(r.Catalog, text("FCATALOG"));
  HV_ASSIGN(r.Comment, text("FCOMMENT"));
  HV_ASSIGN(r.PictureName, text("FPICTURE"));
  HV_ASSIGN(r.Category, whole("FCATEGORY"));
  return mdlGlobal::TakeLuminaireRecord(f, r);
}

// A matrix typed by hand: the luminaire leaves the catalogue; its format,
// flux, MF and file stay.
hv::Status TypedMatrix(SheetGrid& grid, const QString& s, hv::Fixture& f, const QVariant& NewValue) {
  HV_ASSIGN(const QString matrix, AsText(grid, NewValue));
  // The matrix goes in first, and the file name shown below is read from the luminaire after that.
  HV_TRY(f.Matrix(ToEngineText(matrix)));
  HV_ASSIGN(const hv::Text filename, f.Filename());
  HV_TRY(grid.SetValue(true, "FFILE" + s, FromText(filename)));
  // A negative ID marks a luminaire that is not from the catalogue; ShowLuminaire tests for it
  // when it decides whether to write the file row.
  HV_TRY(grid.SetValue(true, "FID" + s, qint16(-1)));
  for (const char* stem : {"FIP", "FPC", "FCC", "FLDF", "FLMF"}) HV_TRY(grid.SetValue(true, stem + s, qint16(0)));
  HV_TRY(grid.SetValue(true, "FSOURCE" + s, QString()));
  HV_TRY(grid.SetValue(true, "FWATTAGE" + s, qint16(0)));
  for (const char* stem : {"FCATALOG", "FCOMMENT", "FPICTURE", "FDES"})
    HV_TRY(grid.SetValue(true, stem + s, QString()));
  HV_TRY(grid.SetValue(true, "FINCLABO" + s, qint16(0)));
  // The luminaire gets the same empty record as the rows. Both sides need it: CopyRows builds a
  // record from the rows, while ShowLuminaire fills the rows from the luminaire.
  HV_TRY(f.ID(-1));
  HV_TRY(f.IP(0));
  HV_TRY(f.PC(0));
  HV_TRY(f.CC(0));
  HV_TRY(f.LDF(0));
  HV_TRY(f.LMF(0));
  HV_TRY(f.Source(kEmpty));
  HV_TRY(f.Wattage(0));
  HV_TRY(f.Catalog(kEmpty));
  HV_TRY(f.Comment(kEmpty));
  HV_TRY(f.Picture(kEmpty));
  HV_TRY(f.InclinationInLab(0));
  HV_TRY(f.Description(kEmpty));
  return f.Category(0);
}

// The luminaire rows: "F", "FMAT", "FFMT", "FDES", "FFLU", "FMF", each with
// the suffix of a luminaire. False when the key is none of them.
hv::Result<bool> ModifyLuminaire(SheetGrid& grid, hv::StandardProject& standard, hv::hvGroupPosition p,
                                 const QString& Key, const QVariant& NewValue) {
  // Keys are compared whole, stem plus suffix, so the short stem "F" does not catch the longer
  // ones and the order of the stems does not matter.
  static const char* const kStems[] = {"FMAT", "FFMT", "FDES", "FFLU", "FMF", "F"};
  struct Suffix {
    const char* text;
    hv::hvGroupPosition position;
    hv::hvGroupIndex index;
  };
  // Suffixes "" and "2" are the two luminaires of the first group, "3" and "4" those of the
  // central one. "FFLU3" thus sets the flux of the first central luminaire.
  const Suffix suffixes[] = {
      {"", p, hv::hvFirst}, {"2", p, hv::hvSecond}, {"3", hv::hvCentral, hv::hvFirst}, {"4", hv::hvCentral, hv::hvSecond}};
  for (const Suffix& suffix : suffixes) {
    for (const char* stem : kStems) {
      if (Key != stem + QString::fromLatin1(suffix.text)) continue;
      HV_ASSIGN(const auto fixture, standard.Fixture(suffix.position, suffix.index));
      hv::Fixture& f = *fixture;
      const QString s = QString::fromLatin1(suffix.text);
      const QString which = QString::fromLatin1(stem);
      if (which == "F") {
        // The new value of an "F" row is not used: the record rows with the same suffix are the
        // source, so they must already hold the chosen luminaire when this edit arrives.
        HV_TRY(CopyRows(grid, s, f));
      } else if (which == "FMAT") {
        HV_TRY(TypedMatrix(grid, s, f, NewValue));
      } else if (which == "FFMT") {
        HV_ASSIGN(const std::int32_t format, AsEnumeration(grid, NewValue));
        HV_TRY(f.Format(static_cast<hv::hvMatrixFormat>(format)));
      } else if (which == "FDES") {
        HV_ASSIGN(const QString description, AsText(grid, NewValue));
        HV_TRY(f.Description(ToEngineText(description)));
      } else {
        // Only FFLU and FMF are left at this point, and both are single numbers.
        HV_ASSIGN(const float value, AsSingle(grid, NewValue));
        HV_TRY(which == "FFLU" ? f.Flux(value) : f.MF(value));
      }
      return true;
    }
  }
  return false;
}

// The group geometry: plain keys for the first group, "2" for the central one.
hv::Result<bool> ModifyGroup(SheetGrid& grid, hv::StandardProject& standard, hv::hvGroupPosition p,
                             const QString& Key, const QVariant& NewValue) {
  // The final "2" means the central group here but the second luminaire in ModifyLuminaire.
  // "FMAT2" is cut to "FMAT", matches no geometry stem and returns false, which lets Modify pass
  // the whole key on.
  const bool central = Key.endsWith('2');
  const QString stem = central ? Key.chopped(1) : Key;
  const hv::hvGroupPosition position = central ? hv::hvCentral : p;
  if (stem == "FDOUBLED") {
    HV_ASSIGN(const bool doubled, AsBoolean(grid, NewValue));
    HV_TRY(standard.Doubled(position, doubled));
    // The second luminaire of the central group has the row suffix "4", that of the first group
    // "2".
    const QString t = central ? "4" : "2";
    HV_TRY(ShowSecondLuminaireRows(grid, t, true, doubled));
    if (doubled) {
      // The second luminaire is fetched only after the group has been doubled, and its file row is
      // written whether or not it comes from the catalogue.
      HV_ASSIGN(const auto second, standard.Fixture(position, hv::hvSecond));
      HV_TRY(ShowLuminaire(grid, *second, t, true, true));
    }
    return true;
  }
  if (stem != "FHEIGHT" && stem != "FOVER" && stem != "FPOLE" && stem != "FINC") return false;
  HV_ASSIGN(const float value, AsSingle(grid, NewValue));
  if (stem == "FHEIGHT") HV_TRY(standard.Height(position, value));
  if (stem == "FOVER") HV_TRY(standard.Overhang(position, value));
  if (stem == "FPOLE") HV_TRY(standard.Pole(position, value));
  if (stem == "FINC") {
    // A group has one inclination row for both of its luminaires, so the value goes to the second
    // one too while the group is doubled.
    HV_ASSIGN(const auto first, standard.Fixture(position, hv::hvFirst));
    HV_TRY(first->Inclination(value));
    HV_ASSIGN(const bool doubled, standard.Doubled(position));
    if (doubled) {
      HV_ASSIGN(const auto second, standard.Fixture(position, hv::hvSecond));
      HV_TRY(second->Inclination(value));
    }
  }
  return true;
}

// The road, configuration and road-surface rows.
hv::Status ModifyRoad(const StandardSheet& s, hv::StandardProject& standard, const QString& Key,
                      const QVariant& NewValue) {
  SheetGrid& grid = s.grid;
  if (Key == "DRIVING" || Key == "WAY" || Key == "COUNTLANES") {
    HV_ASSIGN(const std::int32_t index, AsLong(grid, NewValue));
    if (Key == "DRIVING") return standard.Driving(index == 0 ? hv::hvLeftDriving : hv::hvRightDriving);
    if (Key == "WAY") return standard.DrivingDirections(index == 0 ? hv::hvOneDirection : hv::hvTwoDirections);
    // The list starts at one lane, so index 2 means 3 lanes; LaneValues takes the one off again.
    // The road width is then shown as the standard now gives it.
    HV_TRY(standard.CountLanes(index + 1));
    return grid.SetValue(true, "ROADWIDTH", standard.RoadWidth());
  }
  if (Key == "HS") {
    HV_ASSIGN(const bool value, AsBoolean(grid, NewValue));
    HV_TRY(standard.HasAEmergency(value));
    HV_ASSIGN(const bool h, standard.HasAEmergency());
    HV_TRY(grid.SetShowed(true, "EMERGENCY", h));
    HV_TRY(grid.SetActived(true, "EMERGENCY", h));
    HV_ASSIGN(const bool sr, standard.Calculation(hv::hvSTDSR));
    HV_TRY(grid.SetValue(true, "SR", sr));
    // Without a hard shoulder the SR row can be edited again; CalculationRows closes it while
    // there is one.
    if (!h) HV_TRY(grid.SetActived(true, "SR", true));
    HV_ASSIGN(const float emergency, standard.Emergency());
    return grid.SetValue(true, "EMERGENCY", emergency);
  }
  if (Key == "RTABLE") {
    HV_ASSIGN(const QString number, AsText(grid, NewValue));
    HV_ASSIGN(const auto surface, standard.RoadSurface());
    HV_TRY(surface->Number(ToEngineText(number)));
    // A new table brings its own Qo, which replaces a value typed earlier in the QO row. A Qo
    // typed afterwards stays until the table is changed again.
    float qo = 0;
    mdlGlobal::RTableQo(s.host.FixtureManager(), number, qo);
    HV_TRY(grid.SetValue(true, "QO", qo));
    return surface->Qo(qo);
  }
  static const char* const kLengths[] = {"LANEWIDTH", "ROADWIDTH", "CENTRAL", "EMERGENCY", "QO", "SPACING"};
  // Keys outside this list leave as a success before the conversion to a number. "LUMINANCE", for
  // one, still arrives here with its boolean after the family step has stored it.
  if (std::find_if(std::begin(kLengths), std::end(kLengths), [&](const char* k) { return Key == k; }) ==
      std::end(kLengths))
    return {};
  HV_ASSIGN(const float value, AsSingle(grid, NewValue));
  if (Key == "LANEWIDTH") {
    HV_TRY(standard.LaneWidth(value));
    return grid.SetValue(true, "ROADWIDTH", standard.RoadWidth());
  }
  if (Key == "ROADWIDTH") return standard.RoadWidth(value);
  if (Key == "CENTRAL") return standard.CentralReserve(value);
  if (Key == "EMERGENCY") return standard.Emergency(value);
  if (Key == "SPACING") return standard.Spacing(value);
  // QO is the one key left. It belongs to the road surface, while the others are set on the
  // standard itself.
  HV_ASSIGN(const auto surface, standard.RoadSurface());
  return surface->Qo(value);
}

hv::Status Modify(const StandardSheet& s, hv::StandardProject& standard, const QString& Key,
                  const QVariant& NewValue) {
  switch (standard.Type()) {
    case hv::hvBS2Standard: HV_TRY(ModifyBS2Property(s, standard, Key, NewValue)); break;
    case hv::hvBS3Standard: HV_TRY(ModifyBS3Property(s, standard, Key, NewValue)); break;
    case hv::hvBS10Standard: HV_TRY(ModifyBS10Property(s, standard, Key, NewValue)); break;
    case hv::hvCIE30_2Standard:
    case hv::hvCENStandard:
    case hv::hvCIE140Standard:
    case hv::hvCEN2004Standard: HV_TRY(ModifyCIECENProperty(s, standard, Key, NewValue)); break;
    default: break;
  }
  // The position is taken after the family's step, so it fits the arrangement now in force.
  const hv::hvGroupPosition p = FirstPosition(standard.Arrangement());
  HV_ASSIGN(const bool group, ModifyGroup(s.grid, standard, p, Key, NewValue));
  if (group) return {};
  HV_ASSIGN(const bool luminaire, ModifyLuminaire(s.grid, standard, p, Key, NewValue));
  if (luminaire) return {};
  return ModifyRoad(s, standard, Key, NewValue);
}

}  // namespace

void ModifyStandardProperty(const StandardSheet& s, hv::StandardProject& standard, const QString& Key,
                            const QVariant& NewValue, bool& Cancel) {
  const hv::Status status = Modify(s, standard, Key, NewValue);
  Conclude(s.grid, s.host, Key, status, Cancel);
  if (status.failed()) s.links.Beep();
}

// Only the arrangement needs work particular to this family. Any other key returns success, which
// lets Modify go on to the shared rows.
hv::Status ModifyBS2Property(const StandardSheet& s, hv::StandardProject& standard, const QString& Key,
                             const QVariant& NewValue) {
  return Key == "ARR" ? ModifyArrangement(s, standard, NewValue) : hv::Status();
}
hv::Status ModifyBS3Property(const StandardSheet& s, hv::StandardProject& standard, const QString& Key,
                             const QVariant& NewValue) {
  return Key == "ARR" ? ModifyArrangement(s, standard, NewValue) : hv::Status();
}
hv::Status ModifyBS10Property(const StandardSheet& s, hv::StandardProject& standard, const QString& Key,
                              const QVariant& NewValue) {
  return Key == "ARR" ? ModifyArrangement(s, standard, NewValue) : hv::Status();
}

hv::Status ModifyCIECENProperty(const StandardSheet& s, hv::StandardProject& standard, const QString& Key,
                                const QVariant& NewValue) {
  SheetGrid& grid = s.grid;
  if (Key == "ARR") return ModifyArrangement(s, standard, NewValue);
  if (Key == "DRIVING") {
    HV_ASSIGN(const std::int32_t index, AsLong(grid, NewValue));
    return standard.Driving(index == 0 ? hv::hvLeftDriving : hv::hvRightDriving);
  }
  if (Key == "WAY") return ModifyWay(s, standard, NewValue);
  if (Key == "POINTSPERLANE") {
    HV_ASSIGN(const std::int32_t index, AsLong(grid, NewValue));
    // Index 0 is three points and 1 is five, the same coding RefreshCIECENProperties writes. Any
    // other index leaves the setting as it is and counts as a success.
    if (index == 0) return standard.PointsPerLane(hv::hvThree);
    if (index == 1) return standard.PointsPerLane(hv::hvFive);
    return {};
  }
  if (Key == "ILEHEIGHT" || Key == "ILEMF") {
    HV_ASSIGN(const float value, AsSingle(grid, NewValue));
    return Key == "ILEHEIGHT" ? standard.ILEHeight(value) : standard.ILEMF(value);
  }
  // Each calculation row is tied here to the flag it switches; what else the row changes is left
  // to ModifyCalculation.
  static const std::pair<const char*, std::int32_t> kFlags[] = {
      {"LUMINANCE", hv::hvSTDLuminance},       {"HILLUMINANCE", hv::hvSTDHorizontalIlluminance},
      {"VILLUMINANCE", hv::hvSTDVerticalIlluminance}, {"HEMISPHERIC", hv::hvSTDHemiSpheric},
      {"HEMICYLINDRIC", hv::hvSTDHemiCylindric}, {"TI", hv::hvSTDTI},
      {"SR", hv::hvSTDSR},                     {"ILE", hv::hvSTDILE}};
  for (const auto& [key, code] : kFlags) {
    if (Key != key) continue;
    HV_ASSIGN(const bool b, AsBoolean(grid, NewValue));
    return ModifyCalculation(s, standard, Key, code, b);
  }
  return {};
}

}  // namespace mdlStandard
