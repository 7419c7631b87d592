// The standard-project sheet: its rows per family of standards and the
// luminaire blocks.
#include "varizove/sheets/standard_sheet.h"

#include <utility>
#include <vector>

#include "engine/photometry/fixture.h"
#include "varizove/services/catalogue_procedures.h"
#include "varizove/services/field_ranges.h"
#include "varizove/services/form_procedures.h"
#include "varizove/sheets/standard_sheet_parts.h"

namespace mdlStandard {

using namespace mdlSheet;
using namespace hv::browser;

namespace {

// The order is part of the meaning: ArrangementPosition returns an index into this table, and that
// index is the value of the "ARR" row. Moving an entry changes what a given list position stands
// for.
constexpr ArrangementItem kBS2[] = {{hv::hvUndefined, 84},
                                    {hv::hvSingleSidedRight, 2179},
                                    {hv::hvStaggeredRightWithoutCentral, 2146},
                                    {hv::hvSingleSidedLeft, 2178},
                                    {hv::hvStaggeredLeftWithoutCentral, 2109},
                                    {hv::hvOppositeWithoutCentral, 2107},
                                    {hv::hvTwin, 2108}};
// The same arrangement may carry a different text per table: hvSingleSidedRight is 2138 here and
// 2179 in the BS2 list.
constexpr ArrangementItem kBS3[] = {{hv::hvUndefined, 84},
                                    {hv::hvStaggeredRightWithoutCentral, 2146},
                                    {hv::hvSingleSidedRight, 2138},
                                    {hv::hvOppositeWithoutCentral, 2107}};
constexpr ArrangementItem kBS10[] = {{hv::hvUndefined, 84}, {hv::hvOppositeWithCentral, 2107}, {hv::hvTwin, 2108}};
// With two driving directions only the first kTwoDirectionItems entries are offered, so an entry
// must stay on its side of that limit when the table is changed.
constexpr ArrangementItem kCIECEN[] = {{hv::hvUndefined, 84},
                                       {hv::hvSingleSidedLeft, 2137},
                                       {hv::hvOppositeWithoutCentral, 2107},
                                       {hv::hvSingleSidedRight, 2138},
                                       {hv::hvStaggeredLeftWithoutCentral, 2109},
                                       {hv::hvStaggeredRightWithoutCentral, 2146},
                                       {hv::hvFreeWithoutCentral, 2190},
                                       {hv::hvTwin, 2108},
                                       {hv::hvOppositeWithCentral, 2114},
                                       {hv::hvTwinAndOpposite, 2116},
                                       {hv::hvFreeWithCentral, 2117}};

// One row of a luminaire block. `label` 0 is the fixed text "Category".
struct LuminaireRow {
  // The row's key without the luminaire suffix; AddRecordRows appends "", "2", "3" or "4".
  const char* stem;
  std::int32_t label;
  hvStyle style;
  hvExtStyle ext;
  int format;
  // The starting value in the coding of Initial: -2 stands for an empty text, other values are
  // taken as numbers.
  int value;
  // Whether the cell can be edited. For the rows in kSeen, `visible` is overridden by
  // AddRecordRows, so their own flag has no effect there.
  bool enabled;
  bool visible;
};

// Rows 7 to 18 of a block: the catalogue store, never shown.
constexpr LuminaireRow kStore[] = {
    {"FCATALOG", 2155, hvStatic, hvNone, 0, -2, false, false},
    {"FCOMMENT", 2162, hvStatic, hvNone, 0, -2, false, false},
    {"FPICTURE", 2156, hvStatic, hvNone, 0, -2, false, false},
    {"FIP", 2157, hvLong, hvNone, 0, 0, false, false},
    {"FPC", 2158, hvLong, hvNone, 0, 0, false, false},
    {"FCC", 2159, hvLong, hvNone, 0, 0, false, false},
    {"FLDF", 2164, hvSingle, hvNone, 2, 0, false, false},
    {"FLMF", 2165, hvSingle, hvNone, 2, 0, false, false},
    {"FSOURCE", 2169, hvText, hvNone, 0, -2, false, false},
    {"FWATTAGE", 2160, hvLong, hvNone, 0, 0, false, false},
    // A laboratory inclination such as 2.5 must come back whole through the
    // chooser and the "F" edit.
    {"FINCLABO", 2161, hvSingle, hvNone, 2, 0, false, false},
    {"FCATEGORY", 0, hvLong, hvNone, 0, 0, false, false},
};
// Rows 19 to 24: what a user sees of a luminaire.
constexpr LuminaireRow kSeen[] = {
    {"FMAT", 2167, hvText, hvButton, 0, -2, true, true},  {"FFILE", 2198, hvStatic, hvNone, 0, -2, true, true},
    {"FDES", 53, hvText, hvNone, 0, -2, true, true},      {"FFMT", 2168, hvStatic, hvCombo, 0, -1, true, true},
    {"FFLU", 2163, hvSingle, hvNone, 2, 0, true, true},   {"FMF", 2166, hvSingle, hvNone, 2, 0, true, true},
};

// The labels of the central block's luminaires where they differ.
std::int32_t CentralLabel(const QString& stem, std::int32_t label) {
  // Looked up by the bare stem, before the suffix is added; a full key such as "FMAT3" would find
  // nothing.
  static const std::pair<const char*, std::int32_t> kCentral[] = {
      {"FLDF", 2191}, {"FLMF", 2192}, {"FSOURCE", 2193}, {"FMAT", 2195},
      {"FFMT", 2196}, {"FFLU", 2194}, {"FMF", 2197}};
  for (const auto& [key, text] : kCentral)
    if (stem == key) return text;
  // Stems without an entry, such as "FFILE" and "FDES", keep the label they have in the first
  // block.
  return label;
}

// -2 is the only special value. The -1 of "FFMT" stays a number, as does 0.
QVariant Initial(int value) { return value == -2 ? QVariant(QString()) : QVariant(static_cast<qint16>(value)); }

// The record rows of one luminaire (its ID row first), with the FFMT list.
hv::Status AddRecordRows(const StandardSheet& s, const QString& suffix, bool central, bool second) {
  // Adds one luminaire under keys made of stem and suffix. The suffix must differ for each of the
  // four luminaires, or their keys would coincide. `central` changes labels and one style;
  // `second` changes the ID label, the visibility and one starting value.
  SheetGrid& grid = s.grid;
  const QString label = second ? s.host.Text(2102) : s.host.Text(2154);
  HV_TRY(AddRow(grid, 4, "FID" + suffix, label, qint16(0), hvLong, hvNone, 0, false, false).status());
  // Visibility and value are passed beside the row because the second luminaire overrides what the
  // constant tables say.
  auto add = [&](const LuminaireRow& row, bool visible, int value) -> hv::Status {
    const QString stem = QString::fromLatin1(row.stem);
    const std::int32_t text = central ? CentralLabel(stem, row.label) : row.label;
    // The light source of a central luminaire is plain static text, while in the first block it is
    // a text cell.
    const hvStyle style = central && stem == "FSOURCE" ? hvStatic : row.style;
    // A label of 0 is not looked up in the host's texts but replaced by the fixed word.
    HV_ASSIGN(const int index, AddRow(grid, 4, stem + suffix, text ? s.host.Text(text) : QStringLiteral("Category"),
                                      Initial(value), style, row.ext, row.format, row.enabled, visible));
    // The format list is attached by row index, so it can only be filled once AddRow has returned
    // that index.
    if (stem == "FFMT") HV_TRY(mdlGlobal::FillFormats(grid, index));
    return {};
  };
  for (const LuminaireRow& row : kStore) HV_TRY(add(row, row.visible, row.value));
  // The second luminaire's rows start hidden. Its "FMF" starts at 1 and not at the 0 of the table,
  // so an untouched second luminaire has a neutral factor.
  for (const LuminaireRow& row : kSeen)
    HV_TRY(add(row, !second, second && QString::fromLatin1(row.stem) == "FMF" ? 1 : row.value));
  return {};
}

// One block: heading, geometry, inclination, first luminaire, doubled flag,
// second luminaire.
hv::Status AddBlock(const StandardSheet& s, bool central) {
  // Two numbering schemes meet in a block. Geometry, inclination and the doubled flag take the
  // block's suffix, "" or "2"; the luminaires take "" and "2" in the first block, "3" and "4" in
  // the central one. So "FHEIGHT2" belongs to the central block, but "FFLU2" is the second
  // luminaire of the first block.
  SheetGrid& grid = s.grid;
  SheetHost& host = s.host;
  const QString p = central ? "2" : "";
  HV_TRY(AddRow(grid, 3, "FIXTURE" + p, host.Text(central ? 2118 : 2149), QString(), hvStatic, hvNone, 0, true,
                false)
             .status());
  const std::pair<const char*, std::int32_t> geometry[] = {{"FHEIGHT", 2151}, {"FOVER", 2153}, {"FPOLE", 2152}};
  for (const auto& [stem, label] : geometry)
    HV_TRY(AddRow(grid, 4, stem + p, host.Text(label), qint16(0), hvSingle, hvNone, 2).status());
  // The format argument differs between the blocks, 0 for the central one and 1 for the first.
  HV_TRY(AddRow(grid, 4, "FINC" + p, host.Text(2150), qint16(0), hvSingle, hvNone, central ? 0 : 1).status());
  HV_TRY(AddRecordRows(s, central ? "3" : "", central, false));
  // Stands between the two luminaires, so the second one's rows come directly after the flag.
  HV_TRY(AddRow(grid, 4, "FDOUBLED" + p, host.Text(2101), false, hvChecked, hvCombo).status());
  return AddRecordRows(s, central ? "4" : "2", central, true);
}

// A pick list row with its items.
hv::Status AddListRow(const StandardSheet& s, const char* key, std::int32_t label, int value,
                      const std::vector<QString>& items, bool enabled = true, bool visible = true) {
  // The value is the zero-based position in the list, not the item's text: "COUNTLANES" at 0 means
  // the item "1". The row has to exist before its items, since they are added by its index.
  HV_ASSIGN(const int index,
            AddRow(s.grid, 2, key, s.host.Text(label), qint16(value), hvStatic, hvCombo, 0, enabled, visible));
  for (const QString& item : items) HV_TRY(s.grid.AddItemList(index, item));
  return {};
}

// Both ends are included, so Numbers(1, 6) gives six items; a `last` below `first` gives an empty
// list.
std::vector<QString> Numbers(int first, int last) {
  std::vector<QString> items;
  for (int n = first; n <= last; ++n) items.push_back(QString::number(n));
  return items;
}

// The "ARR" row, when the arrangement has a place in the family's list.
hv::Status AddArrangementRow(const StandardSheet& s, const hv::StandardProject& standard, bool twoDirections) {
  // The position is looked up in the family's full table. An arrangement that is not in it gets no
  // row at all, so code that uses "ARR" cannot count on its being there.
  const int position = ArrangementPosition(standard.Type(), standard.Arrangement());
  if (position < 0) return {};
  auto items = ArrangementItems(standard.Type());
  // Only narrows the view; the table is untouched. Because the cut takes items from the end, the
  // remaining ones keep their positions.
  if (IsCIECENFamily(standard.Type()) && twoDirections) items = items.first(kTwoDirectionItems);
  std::vector<QString> texts;
  for (const ArrangementItem& item : items) texts.push_back(s.host.Text(item.text));
  return AddListRow(s, "ARR", 2106, position, texts);
}

hv::Status AddRoadSurfaceRows(const StandardSheet& s) {
  HV_TRY(AddRow(s.grid, 1, "ROADSURFACE", s.host.Text(2175), QString(), hvStatic, hvNone, 0, true, false).status());
  // The index is kept because the table names are attached to this row in the next step.
  HV_ASSIGN(const int rtable, AddRow(s.grid, 2, "RTABLE", s.host.Text(2176), QString(), hvText, hvCombo));
  mdlGlobal::FillRTableItems(s.grid, rtable, s.host.FixtureManager());
  return AddRow(s.grid, 2, "QO", s.host.Text(2177), qint16(0), hvSingle, hvNone, 3).status();
}

// The pointer returned does not own the standard: the local handle is released on return, so the
// pointer may be used only while the project keeps its standard. A missing standard and one of
// another kind both end in E_POINTER.
hv::Result<hv::StandardProject*> StandardOf(hv::Project& project) {
  HV_ASSIGN(const auto attached, project.Standard());
  auto* standard = dynamic_cast<hv::StandardProject*>(attached.get());
  if (!standard) return hv::Code::E_POINTER;
  return standard;
}

// The sheets of BS2, BS10 and BS3.
hv::Status FillBSProperties(const StandardSheet& s, hv::Project& project, int mode) {
  // Builds three sheets from one sequence, steered by the type read from the project. BS3 has no
  // lane, central, emergency or road surface rows; BS10 alone has "EMERGENCY". Rows go in with
  // placeholder values.
  HV_ASSIGN(hv::StandardProject* const standard, StandardOf(project));
  const hv::hvStandardType type = standard->Type();
  const bool bs3 = type == hv::hvBS3Standard, bs10 = type == hv::hvBS10Standard;
  const bool design = Design(mode);
  SheetGrid& grid = s.grid;
  SheetHost& host = s.host;
  HV_TRY(AddRow(grid, 1, "ROAD", host.Text(2103), QString(), hvStatic, hvNone, 0, true, false).status());
  if (!bs3) {
    // -1 lies outside the list, so no lane count is chosen when the row is made.
    // FillCIECENProperties starts the same row at 0.
    HV_TRY(AddListRow(s, "COUNTLANES", 2104, -1, Numbers(1, 6)));
    HV_TRY(AddRow(grid, 2, "LANEWIDTH", host.Text(2171), qint16(0), hvSingle, hvNone, 2).status());
  }
  // Editable only for BS3, whose sheet has no lane count and lane width.
  HV_TRY(AddRow(grid, 2, "ROADWIDTH", host.Text(2172), qint16(0), hvSingle, hvNone, 2, bs3).status());
  // The row is made for BS2 as well but stays hidden unless the arrangement is twin; BS10 shows it
  // whatever the arrangement.
  if (!bs3)
    HV_TRY(AddRow(grid, 2, "CENTRAL", host.Text(2105), qint16(0), hvSingle, hvNone, 2, design,
                  bs10 || standard->Arrangement() == hv::hvTwin)
               .status());
  if (bs10)
    HV_TRY(AddRow(grid, 2, "EMERGENCY", host.Text(2170), qint16(0), hvSingle, hvNone, 2, design).status());
  HV_TRY(AddRow(grid, 1, "CFG", host.Text(2173), QString(), hvStatic, hvNone).status());
  HV_TRY(AddArrangementRow(s, *standard, false));
  HV_TRY(AddRow(grid, 2, "SPACING", host.Text(2174), qint16(0), hvSingle, hvNone, 3, true, false).status());
  HV_TRY(AddLuminaireRows(s));
  if (!bs3) HV_TRY(AddRoadSurfaceRows(s));
  // The refresh comes last, when the type's rows are in the grid; its status becomes the result of
  // the whole fill.
  if (bs3) return RefreshBS3Properties(s, *standard, false);
  if (bs10) return RefreshBS10Properties(s, *standard, false);
  return RefreshBS2Properties(s, *standard, false);
}

}  // namespace

// The spans view constant tables that last as long as the program, so callers may keep them. A
// type without a table gets an empty span, which makes ArrangementPosition return -1 and leaves
// out the "ARR" row.
std::span<const ArrangementItem> ArrangementItems(hv::hvStandardType type) {
  switch (type) {
    case hv::hvBS2Standard: return kBS2;
    case hv::hvBS3Standard: return kBS3;
    case hv::hvBS10Standard: return kBS10;
    default: return IsCIECENFamily(type) ? std::span<const ArrangementItem>(kCIECEN) : std::span<const ArrangementItem>();
  }
}

// These four types share the kCIECEN table, and the cut for two driving directions applies to them
// alone.
bool IsCIECENFamily(hv::hvStandardType type) {
  return type == hv::hvCIE30_2Standard || type == hv::hvCENStandard || type == hv::hvCIE140Standard ||
         type == hv::hvCEN2004Standard;
}

// Positions count from 0 and depend on the type: hvTwin is 6 for BS2, 2 for BS10 and 7 in the CIE
// and CEN list. A position stored for one type must not be used with another.
int ArrangementPosition(hv::hvStandardType type, hv::hvArrangement arrangement) {
  const auto items = ArrangementItems(type);
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].arrangement == arrangement) return static_cast<int>(i);
  return -1;
}

hv::hvGroupPosition FirstPosition(hv::hvArrangement arrangement) {
  // Any arrangement other than twin counts as lateral, including those that combine central and
  // other positions, such as hvTwinAndOpposite.
  return arrangement == hv::hvTwin ? hv::hvCentral : hv::hvLateral;
}

bool NewestVersion(const mdlSheet::SheetHost& host) {
  const auto& master = host.Session().Project();
  // An exact comparison of text, not of order: any version other than "1.0.4", even a higher one,
  // gives false. A session without a project gives false too.
  return master && FromText(master->Version()) == QStringLiteral("1.0.4");
}

// Adds the first block only; FillCIECENProperties adds the central one itself.
hv::Status AddLuminaireRows(const StandardSheet& s) { return AddBlock(s, false); }

hv::Status FillStandardProperties(const StandardSheet& s, hv::Project* project, int mode) {
  // Cleared before any test, so a missing project, a non-standard one or a mode other than design
  // leaves an empty sheet and not the previous project's rows.
  s.grid.Clear();
  // The order matters: the pointer is tested before IsAStandard is called through it.
  if (!Design(mode) || !project || !project->IsAStandard()) return {};
  HV_ASSIGN(hv::StandardProject* const standard, StandardOf(*project));
  switch (standard->Type()) {
    case hv::hvBS2Standard: HV_TRY(FillBS2Properties(s, *project, mode)); break;
    case hv::hvBS3Standard: HV_TRY(FillBS3Properties(s, *project, mode)); break;
    case hv::hvBS10Standard: HV_TRY(FillBS10Properties(s, *project, mode)); break;
    case hv::hvCIE30_2Standard:
    case hv::hvCENStandard:
    case hv::hvCIE140Standard:
    case hv::hvCEN2004Standard: HV_TRY(FillCIECENProperties(s, *project, mode)); break;
    default: break;
  }
  // What the standard-road assistant's fields take; a row the type lacks is
  // passed over.
  using mdlGlobal::Quantity;
  // Keys follow the suffixes of AddBlock: geometry and inclination have two entries, one per
  // block, while flux and maintenance factor have four, one per luminaire. A new suffix needs its
  // entries here, or its cells get no range from this table.
  const std::pair<const char*, Quantity> ranges[] = {
      {"LANEWIDTH", Quantity::RoadLength},  {"ROADWIDTH", Quantity::RoadWidth},  {"CENTRAL", Quantity::RoadLength},
      {"EMERGENCY", Quantity::RoadLength},  {"SPACING", Quantity::SearchSpacing}, {"QO", Quantity::Qo},
      {"FHEIGHT", Quantity::RoadLength},    {"FHEIGHT2", Quantity::RoadLength},  {"FOVER", Quantity::RoadOffset},
      {"FOVER2", Quantity::RoadOffset},     {"FPOLE", Quantity::RoadOffset},     {"FPOLE2", Quantity::RoadOffset},
      {"FINC", Quantity::RoadInclination}, {"FINC2", Quantity::RoadInclination},          {"FFLU", Quantity::Flux},
      {"FFLU2", Quantity::Flux},            {"FFLU3", Quantity::Flux},           {"FFLU4", Quantity::Flux},
      {"FMF", Quantity::MaintenanceFactor}, {"FMF2", Quantity::MaintenanceFactor},
      {"FMF3", Quantity::MaintenanceFactor}, {"FMF4", Quantity::MaintenanceFactor}};
  // Runs after the rows are made, since the ranges are attached to them by key. Results are
  // dropped on purpose: a BS3 sheet, for example, has no "LANEWIDTH".
  for (const auto& [key, quantity] : ranges) {
    const mdlGlobal::QuantityRange& range = mdlGlobal::RangeOf(quantity);
    (void)s.grid.SetRange(QString::fromLatin1(key), range.smallest, range.largest);
  }
  // Reached only when the fill succeeded; an error returns earlier, without this update.
  s.grid.Update();
  return {};
}

// The three BS procedures are the same call: the type is read again from the project, so the name
// of the one called does not decide which sheet is built.
hv::Status FillBS2Properties(const StandardSheet& s, hv::Project& project, int mode) {
  return FillBSProperties(s, project, mode);
}
hv::Status FillBS3Properties(const StandardSheet& s, hv::Project& project, int mode) {
  return FillBSProperties(s, project, mode);
}
hv::Status FillBS10Properties(const StandardSheet& s, hv::Project& project, int mode) {
  return FillBSProperties(s, project, mode);
}

hv::Status FillCIECENProperties(const StandardSheet& s, hv::Project& project, int mode) {
  HV_ASSIGN(hv::StandardProject* const standard, StandardOf(project));
  const hv::hvStandardType type = standard->Type();
  const bool cen2004 = type == hv::hvCEN2004Standard;
  // The ILE rows need both the CEN2004 type and a project version of exactly "1.0.4". This looks
  // at the project being shown, while NewestVersion looks at the session's project.
  const bool ile = cen2004 && FromText(project.Version()) == QStringLiteral("1.0.4");
  const bool design = Design(mode);
  SheetGrid& grid = s.grid;
  SheetHost& host = s.host;
  HV_TRY(AddRow(grid, 1, "GENERAL", host.Text(82), QString(), hvStatic, hvNone).status());
  HV_TRY(AddListRow(s, "DRIVING", 2110, 0, {host.Text(2178), host.Text(2179)}));
  HV_TRY(AddListRow(s, "WAY", 2111, 0, {host.Text(2112), host.Text(2113)}));
  HV_TRY(AddRow(grid, 1, "CALCULATION", host.Text(2180), QString(), hvStatic, hvNone, 0, true, false).status());
  // Made hidden, with position 1, which is the item "5".
  HV_TRY(AddListRow(s, "POINTSPERLANE", 2148, 1, {"3", "5"}, design, false));
  const QString illuminance = host.Text(2181) + " (";
  // The labels are put together first because the two illuminance rows share a prefix and differ
  // in the text in brackets.
  const std::pair<const char*, QString> checks[] = {
      {"LUMINANCE", host.Text(2182)},
      {"HILLUMINANCE", illuminance + host.Text(1803) + ")"},
      {"VILLUMINANCE", illuminance + host.Text(1808) + ")"},
      {"HEMISPHERIC", host.Text(2184)},
      {"HEMICYLINDRIC", host.Text(2183)},
      {"TI", host.Text(2188)},
      {"SR", host.Text(2189)}};
  for (const auto& [key, label] : checks)
    HV_TRY(AddRow(grid, 2, key, label, false, hvChecked, hvCombo, 0, design, false).status());
  if (ile) HV_TRY(AddRow(grid, 2, "ILE", host.Text(2199), false, hvChecked, hvCombo, 0, design, false).status());
  HV_TRY(AddRow(grid, 1, "ROAD", host.Text(2103), QString(), hvStatic, hvNone, 0, true, false).status());
  HV_TRY(AddListRow(s, "COUNTLANES", 2104, 0, Numbers(1, 6)));
  HV_TRY(AddRow(grid, 2, "LANEWIDTH", host.Text(2171), qint16(0), hvSingle, hvNone, 2).status());
  // Never editable here, unlike in BS3: this sheet has the lane count and lane width rows.
  HV_TRY(AddRow(grid, 2, "ROADWIDTH", host.Text(2172), qint16(0), hvSingle, hvNone, 2, false).status());
  // Added for every arrangement and hidden unless it is twin, so later code finds the key whatever
  // the arrangement.
  HV_TRY(AddRow(grid, 2, "CENTRAL", host.Text(2105), qint16(0), hvSingle, hvNone, 2, true,
                standard->Arrangement() == hv::hvTwin)
             .status());
  if (cen2004) {
    // "HS" can be ticked only when luminance is computed, and "EMERGENCY" can be edited only when
    // the standard already has an emergency lane. Both rows are present in either case.
    HV_ASSIGN(const bool luminance, standard->Calculation(hv::hvSTDLuminance));
    HV_ASSIGN(const bool emergency, standard->HasAEmergency());
    HV_TRY(AddRow(grid, 2, "HS", host.Text(9001), false, hvChecked, hvCombo, 0, luminance).status());
    HV_TRY(AddRow(grid, 2, "EMERGENCY", host.Text(2170), qint16(0), hvSingle, hvNone, 2, emergency).status());
  }
  if (ile) {
    HV_TRY(AddRow(grid, 1, "ILEDETAIL", host.Text(2202), QString(), hvStatic, hvNone, 0, true, false).status());
    HV_TRY(AddRow(grid, 2, "ILEHEIGHT", host.Text(2200), qint16(0), hvSingle, hvNone, 3, design).status());
    // Starts at 1, where the other numeric cells of this procedure start at 0.
    HV_TRY(AddRow(grid, 2, "ILEMF", host.Text(2201), qint16(1), hvSingle, hvNone, 2, design).status());
  }
  HV_TRY(AddRow(grid, 1, "CFG", host.Text(2173), QString(), hvStatic, hvNone).status());
  HV_ASSIGN(const hv::hvDrivingDirections directions, standard->DrivingDirections());
  // The driving directions must be read first, because with two directions the list is shortened.
  HV_TRY(AddArrangementRow(s, *standard, directions == hv::hvTwoDirections));
  HV_TRY(AddRow(grid, 2, "SPACING", host.Text(2174), qint16(0), hvSingle, hvNone, 3, true, false).status());
  HV_TRY(AddLuminaireRows(s));
  // The central block is added for every arrangement, not just those with central luminaires, so
  // its keys "FIXTURE2", "FHEIGHT2" and the luminaires "3" and "4" exist on each of these sheets.
  HV_TRY(AddBlock(s, true));
  HV_TRY(AddRoadSurfaceRows(s));
  // Called once the rows are complete, as at the end of the BS sheets.
  return RefreshCIECENProperties(s, *standard, false);
}

}  // namespace mdlStandard
