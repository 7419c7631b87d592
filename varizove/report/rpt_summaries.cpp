// The one-band summaries: CIE 30.2, BS2, BS10, BS3 and CEN.
#include <algorithm>

#include "varizove/report/standard_section_support.h"
#include "varizove/report/standard_sections.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/project_procedures.h"

namespace hv::reports {
namespace {

using namespace standard;
using mdlGlobal::ValueOrThrow;
using report::Band;

// Gives the section an empty page header and footer and returns the detail band. The constructors'
// event handlers keep a reference to that band and run long after the constructor has returned, so
// the band must stay at the same address for the section's lifetime.
Band& SummaryBand(Section& section, int height) {
  section.AddBand(report::BandKind::PageHeader, QStringLiteral("PageHeader"), 0);
  section.AddBand(report::BandKind::PageFooter, QStringLiteral("PageFooter"), 0);
  return section.AddBand(report::BandKind::Detail, QStringLiteral("Detail"), height);
}

// A caption, its value field and (unless its width is 0) its unit.
struct Triple {
  const char* label;
  Frame labelFrame;
  const char* field;
  Frame fieldFrame;
  const char* unit;
  Frame unitFrame;
  // The three texts are neighbours of the same type and the struct is filled by position, so
  // swapping two of them in a call still compiles and puts the wrong text on the page.
  const char* text;
  const char* fieldText;
  const char* unitText;
  // Applies to the whole triple. One created hidden stays so until a format handler shows its
  // controls by name.
  bool visible;
};

// Caption and value are right-aligned, so they line up against the field and the unit whatever
// their length; the unit is added without an alignment of its own.
void AddTriple(Band& band, const Triple& t) {
  AddLabel(band, t.label, t.labelFrame, t.text, t.visible, kRight);
  AddField(band, t.field, t.fieldFrame, t.fieldText, t.visible, kRight);
  // The name decides, not the width: a null name leaves the unit out and its frame unused. The SR
  // rows do this, as do the CEN rows without a unit, whose frame is still 480 wide.
  if (t.unit) AddLabel(band, t.unit, t.unitFrame, t.unitText, t.visible);
}

// A title stands on a line of its own: its frame reaches to the third of
// the page, and a longer title is shortened.
void AddGroupTitle(Band& band, const char* name, Frame frame, const char* text, bool visible = true) {
  // The frame is a copy, so the caller's is untouched. A title at left 288 with width 1692 is
  // widened to 2900 and ends at 3188 instead of 1980; a wider one would keep its width.
  frame.width = std::max(frame.width, 2900);
  AddLabel(band, name, frame, text, visible, Qt::AlignLeft, 8, true).SetElides(true);
}

// The lane columns "lblUL" k, "txtUL" k and "lblUnitUL" k: left / width of
// each, at the given tops.
struct LaneColumn {
  // Filled by position from the tables below, in pairs of left and width: {684, 576, 1332, 432,
  // 1800, 324} puts the label at 684, the field at 1332 and the unit at 1800.
  int label, labelWidth, field, fieldWidth, unit, unitWidth;
};

// Creates every column hidden, since the number of lanes is not known until the band is formatted;
// LaneUniformities then shows those in use. Fields and units share one top, while the labels have
// their own. The array reference accepts only a table of exactly kLaneColumns entries.
void AddLaneColumns(Band& band, const LaneColumn (&columns)[kLaneColumns], int labelTop, int fieldTop, int height) {
  for (int k = 1; k <= kLaneColumns; ++k) {
    const LaneColumn& c = columns[k - 1];
    // A stand-by caption, "Ul (3) :" for k = 3, which LaneCaptions replaces at report start.
    AddLabel(band, Numbered("lblUL", k), {c.label, labelTop, c.labelWidth, height},
             QStringLiteral("Ul (%1) :").arg(k), false, kRight);
    AddField(band, Numbered("txtUL", k), {c.field, fieldTop, c.fieldWidth, height}, "0", false, kRight);
    AddLabel(band, Numbered("lblUnitUL", k), {c.unit, fieldTop, c.unitWidth, height}, "%", false);
  }
}

// Looks the control up as a Field, so the name must be that of a value field already added to this
// band; captions go through SetCaption instead.
void SetText(const Band& band, const QString& name, const QString& text) {
  Control<report::Field>(band, name).SetText(text);
}

// The main carriageway's row: LAve and Uo of grid 0, the TI of observer 0.
void MainRow(const Band& band, const Reads& reads) {
  // The band must already hold txtLAve, txtUo and txtTI. The CIE, BS2 and BS10 summaries create
  // them visible, which is why nothing is shown here; CEN fills its own row because each figure
  // there is conditional.
  SetText(band, "txtLAve", Figure(reads.Summary(0, hvLuminance, hvAAve), hvPrecisionLU));
  SetText(band, "txtUo", ComparedFigure(reads.Summary(0, hvLuminance, hvMinOnAAve), hvPrecisionPE));
  SetText(band, "txtTI", Figure(reads.TI(0), hvPrecisionTI));
}

// The TI of a second observer, shown only with exactly two observers.
void SecondTI(const Band& band, const Section& section) {
  float ti = 0;
  // Without a second observer's figure the three controls stay hidden, as they were created. A
  // band without the TI2 triple, such as that of BS10, must not call this.
  if (!mdlGlobal::ObserverTI(*section.Project(), ti)) return;
  SetText(band, "txtTI2", Figure(ti, hvPrecisionTI));
  Show(band, {"lblTI2", "txtTI2", "lblUnitTI2"});
}

// The Ul of the lane centre lines, grids first .. first + n - 1, column k
// for lane k; lanes beyond the sixth have no column.
void LaneUniformities(const Band& band, const Reads& reads, std::int32_t first, std::int32_t lanes) {
  const hv::StandardProject& road = reads.Standard();
  // Only the loop is capped: with 8 lanes, columns 1 to 6 are filled, but the full count of 8
  // still goes to LaneRowOfLane, which needs the real road to find the row.
  for (std::int32_t k = 1; k <= std::min(lanes, kLaneColumns); ++k) {
    for (const char* stem : {"lblUL", "lblUnitUL", "txtUL"}) Control<report::Control>(band, Numbered(stem, k)).SetVisible(true);
    // Column k need not read the k-th grid, because the road type and the driving side also decide
    // the row. With first = 1, an offset of 2 reads grid 3.
    const std::int32_t row = first + hv::LaneRowOfLane(road.Type(), road.Driving(), lanes, k);
    SetText(band, Numbered("txtUL", k), ComparedFigure(reads.Summary(row, hvLuminance, hvMinOnMax), hvPrecisionPE));
  }
}

// The captions the three one-band summaries share.
void CommonCaptions(const Band& band) {
  // Each name set here must exist in the band, so only a summary with the LAve, Uo and TI triples
  // and their units can call this. It runs at report start and replaces the English texts given at
  // construction.
  SetCaption(band, "lblSummary", ReportText(177));
  SetCaption(band, "lblMain", ReportText(178));
  SetCaption(band, "lblLAve", CaptionText(128));
  SetCaption(band, "lblUnitLAve", ReportText(179));
  SetCaption(band, "lblUo", CaptionText(148));
  SetCaption(band, "lblTI", CaptionText(125));
  for (const char* unit : {"lblUnitUo", "lblUnitTI"}) SetCaption(band, unit, ReportText(103));
}
// Sets the captions of all the columns, hidden ones included, because report start comes before
// the lanes are counted.
void LaneCaptions(const Band& band) {
  SetCaption(band, "lblLongitudinal", ReportText(180));
  for (int k = 1; k <= kLaneColumns; ++k) {
    // The caption numbers follow the columns: column 1 takes text 181 and column 6 takes text 186.
    SetCaption(band, Numbered("lblUL", k), CaptionText(180 + k));
    SetCaption(band, Numbered("lblUnitUL", k), ReportText(103));
  }
}
// The block of the second group has the same controls in CIE and BS10 and differs in its heading,
// so the caller passes the number of that text: 195 for the second carriageway, 163 for the hard
// shoulder.
void SecondCaptions(const Band& band, int title) {
  SetCaption(band, "lblSecond", ReportText(title));
  SetCaption(band, "lblLAve2", CaptionText(128));
  SetCaption(band, "lblUnitLAve2", ReportText(179));
  SetCaption(band, "lblUo2", CaptionText(148));
  SetCaption(band, "lblUnitUo2", ReportText(103));
}

}  // namespace

// Creates every control up front, the optional ones hidden, and lets the format handler show what
// the road and the settings call for. Grid 0 is the main carriageway, the lanes follow from grid
// 1, and the second carriageway comes after them: with 3 lanes, the lanes are grids 1 to 3 and the
// second carriageway is grid 4.
rptSummaryCIE::rptSummaryCIE(SectionContext context) : Section(QStringLiteral("rptSummaryCIE"), std::move(context)) {
  Band& detail = SummaryBand(*this, 2715);
  AddTitle(detail, {0, 28, 4847, 284}, "Summary", 43, 10233, 324);
  AddMarker(detail, "Shape1", {150, 540, 75, 75});
  AddGroupTitle(detail, "lblMain", {288, 432, 1692, 288}, "Main carriageway");
  AddTriple(detail, {"lblLAve", {684, 792, 576, 288}, "txtLAve", {1332, 792, 576, 270}, "lblUnitLAve",
                     {1944, 792, 468, 288}, "LAve :", "0.00", "cd/m\u00B2", true});
  AddTriple(detail, {"lblUo", {2520, 792, 576, 288}, "txtUo", {3168, 792, 432, 270}, "lblUnitUo",
                     {3636, 792, 288, 288}, "Uo :", "0", "%", true});
  AddTriple(detail, {"lblTI", {4356, 792, 432, 288}, "txtTI", {4860, 792, 432, 270}, "lblUnitTI",
                     {5325, 795, 300, 285}, "TI :", "0", "%", true});
  AddTriple(detail, {"lblTI2", {5967, 794, 439, 283}, "txtTI2", {6477, 794, 425, 269}, "lblUnitTI2",
                     {6945, 794, 298, 283}, "TI2 :", "0", "%", false});
  // Hidden until the format handler finds ViewSR set; the ratio has no unit, hence the null name.
  AddTriple(detail, {"lblSR", {7512, 808, 439, 283}, "txtSR", {8022, 808, 439, 269}, nullptr, {}, "SR :", "0", "",
                     false});
  AddMarker(detail, "Shape2", {144, 1296, 72, 72});
  AddGroupTitle(detail, "lblLongitudinal", {288, 1188, 2232, 288}, "Longitudinal uniformities");
  static constexpr LaneColumn kColumns[kLaneColumns] = {{684, 576, 1332, 432, 1800, 324},
                                                        {2520, 576, 3168, 432, 3636, 324},
                                                        {4212, 576, 4860, 432, 5328, 288},
                                                        {5832, 576, 6480, 396, 6912, 288},
                                                        {7398, 567, 8028, 396, 8460, 288},
                                                        {8892, 576, 9576, 396, 10044, 288}};
  AddLaneColumns(detail, kColumns, 1548, 1548, 270);
  // Lane 5's label gets a frame of its own, slightly higher than the row at 1548. This has to
  // follow AddLaneColumns, which creates the label.
  Control<report::Label>(detail, "lblUL5").SetFrame(7398, 1531, 567, 283);
  // From here down the block is for roads with two driving directions and starts hidden, marker
  // and heading included.
  AddMarker(detail, "shpSecond", {144, 2052, 72, 72}, false);
  AddGroupTitle(detail, "lblSecond", {288, 1944, 1692, 288}, "Second carriageway", false);
  AddTriple(detail, {"lblLAve2", {684, 2304, 576, 288}, "txtLAve2", {1332, 2304, 576, 270}, "lblUnitLAve2",
                     {1950, 2310, 510, 285}, "LAve :", "0.00", "cd/m\u00B2", false});
  AddTriple(detail, {"lblUo2", {2520, 2304, 576, 288}, "txtUo2", {3168, 2304, 432, 270}, "lblUnitUo2",
                     {3630, 2310, 300, 285}, "Uo :", "0", "%", false});

  events.reportStart = [&detail] {
    CommonCaptions(detail);
    // Joined by hand so that the 2 stands before the colon, as in "TI2 :".
    SetCaption(detail, "lblTI2", ReportText(125) + QStringLiteral("2 :"));
    SetCaption(detail, "lblUnitTI2", ReportText(103));
    SetCaption(detail, "lblSR", CaptionText(150));
    LaneCaptions(detail);
    SecondCaptions(detail, 195);
  };
  detail.events.format = [this, &detail] {
    const Reads reads(*this);
    MainRow(detail, reads);
    SecondTI(detail, *this);
    // The ratio is read only when it is to be shown, unlike in the BS2 summary.
    if (Context().settings.ViewSR) {
      Show(detail, {"lblSR", "txtSR"});
      SetText(detail, "txtSR", ComparedFigure(reads.SR(), hvPrecisionSR));
    }
    const std::int32_t lanes = reads.CountLanes();
    LaneUniformities(detail, reads, 1, lanes);
    // An unreadable driving direction ends the formatting with an exception rather than being
    // taken for a one-way road.
    if (ValueOrThrow(reads.Standard().DrivingDirections()) != hvTwoDirections) {
      // The second carriageway below takes no room.
      detail.SetHeight(1965);
      return;
    }
    Show(detail, {"shpSecond", "lblSecond", "lblLAve2", "txtLAve2", "lblUnitLAve2"});
    // Uses the real lane count, not the number of columns shown: with 8 lanes this reads grid 9,
    // although only six lanes are printed.
    SetText(detail, "txtLAve2", Figure(reads.Summary(lanes + 1, hvLuminance, hvAAve), hvPrecisionLU));
    Show(detail, {"lblUo2", "txtUo2"});
    SetText(detail, "txtUo2", ComparedFigure(reads.Summary(lanes + 1, hvLuminance, hvMinOnAAve), hvPrecisionPE));
    Show(detail, {"lblUnitUo2"});
  };
}

// Prints a single longitudinal uniformity instead of one for each lane, so it needs neither the
// lane columns nor a lane count. Grid 0 supplies the main row and grid 1 the observer's lane.
rptSummaryBS2::rptSummaryBS2(SectionContext context) : Section(QStringLiteral("rptSummaryBS2"), std::move(context)) {
  Band& detail = SummaryBand(*this, 2040);
  AddTitle(detail, {0, 28, 4578, 284}, "Summary", 43, 10233, 324);
  AddMarker(detail, "Shape1", {156, 539, 75, 75});
  AddGroupTitle(detail, "lblMain", {288, 432, 1692, 288}, "Main carriageway");
  AddTriple(detail, {"lblLAve", {684, 792, 576, 270}, "txtLAve", {1304, 794, 666, 270}, "lblUnitLAve",
                     {2027, 794, 524, 270}, "LAve :", "0.00", "cd/m\u00B2", true});
  AddTriple(detail, {"lblUo", {2750, 794, 581, 270}, "txtUo", {3373, 794, 510, 270}, "lblUnitUo",
                     {3926, 794, 354, 270}, "Uo :", "0", "%", true});
  AddTriple(detail, {"lblTI", {4465, 794, 439, 270}, "txtTI", {4950, 795, 600, 270}, "lblUnitTI",
                     {5580, 795, 420, 270}, "TI :", "0", "%", true});
  AddTriple(detail, {"lblTI2", {6080, 794, 440, 269}, "txtTI2", {6562, 794, 610, 269}, "lblUnitTI2",
                     {7200, 794, 411, 269}, "TI2 :", "0", "%", false});
  AddTriple(detail, {"lblSR", {7781, 794, 439, 269}, "txtSR", {8291, 794, 539, 269}, nullptr, {}, "SR :", "0", "",
                     true});
  AddMarker(detail, "Shape2", {144, 1296, 75, 75});
  AddGroupTitle(detail, "lblObserverLane", {288, 1188, 2232, 288}, "Observer's lane");
  // These names carry no number, which keeps them apart from the numbered lane columns of the
  // other summaries.
  AddTriple(detail, {"lblUL", {684, 1548, 576, 270}, "txtUL", {1335, 1545, 525, 270}, "lblUnitUL",
                     {1890, 1545, 345, 270}, "Ul :", "0", "%", true});

  events.reportStart = [&detail] {
    CommonCaptions(detail);
    SetCaption(detail, "lblObserverLane", ReportText(187));
    SetCaption(detail, "lblUL", CaptionText(149));
    SetCaption(detail, "lblUnitUL", ReportText(103));
  };
  detail.events.format = [this, &detail] {
    const Reads reads(*this);
    MainRow(detail, reads);
    SecondTI(detail, *this);
    // The ratio is read whether shown or not.
    Show(detail, {"lblSR", "txtSR"}, Context().settings.ViewSR);
    SetText(detail, "txtSR", ComparedFigure(reads.SR(), hvPrecisionSR));
    // Grid 1 is fixed here, with no mapping by road type or driving side as in LaneUniformities.
    SetText(detail, "txtUL", ComparedFigure(reads.Summary(1, hvLuminance, hvMinOnMax), hvPrecisionPE));
  };
}

// Like the CIE summary, but the lower block is the hard shoulder and is visible from the start,
// and there is no second TI and no SR. The shoulder takes two grids after the lanes: with 3 lanes,
// grid 4 gives its LAve and Uo and grid 5 its Ul.
rptSummaryBS10::rptSummaryBS10(SectionContext context)
    : Section(QStringLiteral("rptSummaryBS10"), std::move(context)) {
  Band& detail = SummaryBand(*this, 2715);
  AddTitle(detail, {0, 28, 4620, 300}, "Summary", 43, 10233, 324);
  AddMarker(detail, "Shape1", {150, 540, 75, 75});
  AddGroupTitle(detail, "lblMain", {288, 432, 1692, 270}, "Main carriageway");
  AddTriple(detail, {"lblLAve", {684, 792, 576, 270}, "txtLAve", {1335, 795, 600, 270}, "lblUnitLAve",
                     {1965, 795, 510, 270}, "LAve :", "0.00", "cd/m\u00B2", true});
  AddTriple(detail, {"lblUo", {2520, 792, 576, 270}, "txtUo", {3165, 795, 555, 270}, "lblUnitUo",
                     {3756, 794, 283, 270}, "Uo :", "0", "%", true});
  AddTriple(detail, {"lblTI", {4356, 792, 432, 270}, "txtTI", {4860, 795, 525, 270}, "lblUnitTI",
                     {5414, 794, 298, 270}, "TI :", "0", "%", true});
  AddMarker(detail, "Shape2", {144, 1296, 72, 72});
  AddGroupTitle(detail, "lblLongitudinal", {288, 1188, 2232, 270}, "Longitudinal uniformities");
  static constexpr LaneColumn kColumns[kLaneColumns] = {{684, 576, 1335, 555, 1913, 326},
                                                        {2520, 576, 3165, 555, 3756, 326},
                                                        {4212, 576, 4860, 555, 5443, 283},
                                                        {5832, 576, 6480, 510, 7030, 283},
                                                        {7380, 576, 8025, 480, 8546, 284},
                                                        {8892, 576, 9555, 465, 10044, 288}};
  // Labels sit at 1548, fields and units 3 higher at 1545.
  AddLaneColumns(detail, kColumns, 1548, 1545, 270);
  // Puts the sixth unit back at the label's top; it must come after AddLaneColumns has created it.
  Control<report::Label>(detail, "lblUnitUL6").SetTop(1548);
  // The hard shoulder's block has no marker.
  AddGroupTitle(detail, "lblSecond", {288, 1944, 1692, 270}, "Hard Shoulder");
  AddTriple(detail, {"lblLAve2", {684, 2304, 576, 270}, "txtLAve2", {1332, 2304, 576, 270}, "lblUnitLAve2",
                     {1950, 2310, 510, 270}, "LAve :", "0.00", "cd/m\u00B2", true});
  AddTriple(detail, {"lblUo2", {2520, 2304, 576, 270}, "txtUo2", {3165, 2310, 525, 270}, "lblUnitUo2",
                     {3713, 2310, 298, 270}, "Uo :", "0", "%", true});
  // The label and unit are spelt "Ul" and the field "UL"; the handlers below look them up by these
  // exact names, so a change here must be made there too.
  AddTriple(detail, {"lblUl", {4224, 2310, 567, 270}, "txtUL", {4861, 2310, 525, 270}, "lblUnitUl",
                     {5414, 2310, 298, 270}, "Ul :", "0", "%", true});

  events.reportStart = [&detail] {
    CommonCaptions(detail);
    LaneCaptions(detail);
    SecondCaptions(detail, 163);
    SetCaption(detail, "lblUl", CaptionText(149));
    SetCaption(detail, "lblUnitUl", ReportText(103));
  };
  detail.events.format = [this, &detail] {
    const Reads reads(*this);
    MainRow(detail, reads);
    const std::int32_t lanes = reads.CountLanes();
    LaneUniformities(detail, reads, 1, lanes);
    // The hard shoulder is printed whether the road has one or not.
    SetText(detail, "txtLAve2", Figure(reads.Summary(lanes + 1, hvLuminance, hvAAve), hvPrecisionLU));
    SetText(detail, "txtUo2", ComparedFigure(reads.Summary(lanes + 1, hvLuminance, hvMinOnAAve), hvPrecisionPE));
    // The longitudinal figure comes from the grid after the one that gives the shoulder's average,
    // hence lanes + 2 and not lanes + 1.
    SetText(detail, "txtUL", ComparedFigure(reads.Summary(lanes + 2, hvLuminance, hvMinOnMax), hvPrecisionPE));
  };
}

// The simplest of the summaries: two illuminance figures from grid 0, always visible, with no
// lanes, observers or settings to consider. The fields start empty and are filled when the band is
// formatted.
rptSummaryBS3::rptSummaryBS3(SectionContext context) : Section(QStringLiteral("rptSummaryBS3"), std::move(context)) {
  Band& detail = SummaryBand(*this, 1200);
  AddTitle(detail, {0, 28, 3685, 284}, "Summary", 43, 10233, 324);
  AddMarker(detail, "Shape1", {150, 540, 75, 75}, true, true);
  AddGroupTitle(detail, "lblMain", {288, 432, 1692, 288}, "Area to be illuminated");
  AddTriple(detail, {"lblEAve", {684, 792, 576, 270}, "txtEAve", {1335, 795, 720, 270}, "lblUnitEAve",
                     {2085, 795, 555, 270}, "EAve :", "", "lux", true});
  AddTriple(detail, {"lblEMin", {2863, 794, 581, 270}, "txtEMin", {3510, 795, 585, 270}, "lblUnitEMin",
                     {4125, 795, 450, 270}, "EMin :", "", "lux", true});

  events.reportStart = [&detail] {
    SetCaption(detail, "lblSummary", ReportText(177));
    SetCaption(detail, "lblMain", ReportText(188));
    SetCaption(detail, "lblEAve", CaptionText(129));
    SetCaption(detail, "lblEMin", CaptionText(151));
    for (const char* unit : {"lblUnitEAve", "lblUnitEMin"}) SetCaption(detail, unit, ReportText(189));
  };
  detail.events.format = [this, &detail] {
    const Reads reads(*this);
    // The average read here is hvWAve, whereas the CEN summary reads hvAAve for its illuminances;
    // the two are separate figures and not interchangeable.
    SetText(detail, "txtEAve", Figure(reads.Summary(0, hvIlluminance, hvWAve), hvPrecisionIL));
    SetText(detail, "txtEMin", Figure(reads.Summary(0, hvIlluminance, hvMin), hvPrecisionIL));
  };
}

// Creates all its figures hidden, since a project may calculate any mix of quantities, and shows
// just those that were calculated. The grids are numbered by what was calculated, so the format
// handler has to count its way through them in a fixed order.
rptSummaryCEN::rptSummaryCEN(SectionContext context) : Section(QStringLiteral("rptSummaryCEN"), std::move(context)) {
  Band& detail = SummaryBand(*this, 2985);
  AddTitle(detail, {0, 28, 4847, 284}, "Summary", 43, 10233, 310);
  AddMarker(detail, "Shape1", {150, 495, 75, 75}, true, true);
  AddGroupTitle(detail, "lblMain", {288, 387, 1692, 270}, "Main carriageway");
  // Adds one hidden triple from left edges alone. The label fills the gap up to 60 before its
  // field: from 600 to a field at 1332 it is 1332 - 600 - 60 = 672 wide and ends at 1272.
  const auto row = [&detail](const char* label, int labelLeft, const char* field, int fieldLeft, const char* unit,
                             int unitLeft, int top, const char* text, const char* unitText, int width = 580) {
    AddTriple(detail, {label, {labelLeft, top, fieldLeft - labelLeft - 60, 270}, field, {fieldLeft, top, width, 270},
                       unit, {unitLeft, top, 480, 270}, text, "", unitText, false});
  };
  row("lblLAve", 600, "txtLAve", 1332, "lblUnitLAve", 1944, 750, "LAve :", "cd/m\u00B2");
  row("lblUo", 3125, "txtUo", 3780, "lblUnitUo", 4386, 750, "Uo :", "%");
  row("lblTI", 5768, "txtTI", 6285, "lblUnitTI", 6874, 750, "TI :", "%");
  row("lblSR", 8467, "txtSR", 8985, nullptr, 0, 750, "SR :", "");
  row("lblEMin", 600, "txtEMin", 1332, "lblUnitEMin", 1942, 1146, "EMin :", "Lux");
  row("lblEAve", 3125, "txtEAve", 3777, "lblUnitEAve", 4386, 1146, "EAve :", "Lux");
  // The labels of some rows end in "Emin" and their fields in "EMin"; Show and the caption code
  // repeat each spelling exactly as given here.
  row("lblVEmin", 4920, "txtVEMin", 6264, nullptr, 0, 1146, "EMin (Vertical) :", "");
  row("lblVEAve", 7395, "txtVEAve", 8992, nullptr, 0, 1146, "EAve (Vertical) :", "");
  row("lblSEmin", 105, "txtSEmin", 1332, nullptr, 0, 1515, "EMin (HS) :", "");
  row("lblSEAve", 2595, "txtSEAve", 3777, nullptr, 0, 1515, "EAve (HS) :", "");
  row("lblC1EMin", 105, "txtC1EMin", 1332, nullptr, 0, 1890, "EMin (SC1) :", "");
  row("lblC1EAve", 2595, "txtC1EAve", 3777, nullptr, 0, 1890, "EAve (SC1) :", "");
  row("lblC2EMin", 4935, "txtC2EMin", 6264, nullptr, 0, 1890, "EMin (SC2) :", "");
  row("lblC2EAve", 7410, "txtC2EAve", 8992, nullptr, 0, 1890, "EAve (SC2) :", "");
  // The marker, heading and lane columns depend on luminance being calculated, so they start
  // hidden as well.
  AddMarker(detail, "Shape2", {142, 2364, 71, 71}, false, true);
  AddGroupTitle(detail, "lblLongitudinal", {283, 2251, 2232, 270}, "Longitudinal uniformities", false);
  static constexpr LaneColumn kColumns[kLaneColumns] = {{680, 600, 1332, 425, 1800, 300},
                                                        {2523, 600, 3175, 425, 3643, 300},
                                                        {4209, 600, 4861, 425, 5329, 300},
                                                        {5825, 600, 6477, 397, 6917, 300},
                                                        {7398, 600, 8022, 397, 8461, 300},
                                                        {8887, 600, 9581, 397, 10049, 300}};
  AddLaneColumns(detail, kColumns, 2605, 2605, 270);

  events.reportStart = [&detail] {
    SetCaption(detail, "lblSummary", ReportText(177));
    SetCaption(detail, "lblMain", ReportText(178));
    SetCaption(detail, "lblLAve", CaptionText(128));
    SetCaption(detail, "lblUo", CaptionText(148));
    SetCaption(detail, "lblTI", CaptionText(125));
    SetCaption(detail, "lblUnitLAve", ReportText(179));
    for (const char* unit : {"lblUnitUo", "lblUnitTI"}) SetCaption(detail, unit, ReportText(103));
    SetCaption(detail, "lblEMin", CaptionText(151));
    SetCaption(detail, "lblEAve", CaptionText(129));
    // Builds a caption from two texts, with the closing part passed in so that a number can stand
    // inside the bracket. With "EMin" and "SC", the ending "1) :" gives "EMin (SC1) :", and a
    // plain ") :" gives no number.
    const auto qualified = [&detail](const char* name, int quantity, int qualifier, const char* end) {
      SetCaption(detail, name,
                 ReportText(quantity) + QStringLiteral(" (") + ReportText(qualifier) + QString::fromLatin1(end));
    };
    qualified("lblVEmin", 151, 298, ") :");
    qualified("lblVEAve", 129, 298, ") :");
    qualified("lblSEmin", 151, 299, ") :");
    qualified("lblSEAve", 129, 299, ") :");
    qualified("lblC1EMin", 151, 300, "1) :");
    qualified("lblC1EAve", 129, 300, "1) :");
    qualified("lblC2EMin", 151, 300, "2) :");
    qualified("lblC2EAve", 129, 300, "2) :");
    LaneCaptions(detail);
  };
  detail.events.format = [this, &detail] {
    const Reads reads(*this);
    const hv::StandardProject& road = reads.Standard();
    // The number of the next grid, raised after each group that was calculated. With luminance,
    // horizontal and vertical illuminance these are grids 0, 1 and 2 and the lanes start at 3;
    // without luminance, horizontal is grid 0 and vertical grid 1.
    std::int32_t k = 0;
    const bool luminance = Calculates(road, hvSTDLuminance);
    if (luminance) {
      Show(detail, {"lblLAve", "txtLAve", "lblUnitLAve", "lblUo", "lblUnitUo", "txtUo"});
      SetText(detail, "txtLAve", Figure(reads.Summary(0, hvLuminance, hvAAve), hvPrecisionLU));
      SetText(detail, "txtUo", ComparedFigure(reads.Summary(0, hvLuminance, hvMinOnAAve), hvPrecisionPE));
      k = 1;
    }
    // TI and SR are not read from a grid by number, so neither moves k.
    if (Calculates(road, hvSTDTI)) {
      Show(detail, {"lblTI", "txtTI", "lblUnitTI"});
      SetText(detail, "txtTI", Figure(reads.TI(0), hvPrecisionTI));
    }
    // Both conditions must hold: the setting asks for the ratio and the project calculates it.
    if (Context().settings.ViewSR && Calculates(road, hvSTDSR)) {
      Show(detail, {"lblSR", "txtSR"});
      SetText(detail, "txtSR", ComparedFigure(reads.SR(), hvPrecisionSR));
    }
    const bool horizontal = Calculates(road, hvSTDHorizontalIlluminance);
    const bool hemispheric = Calculates(road, hvSTDHemiSpheric);
    // Horizontal and hemispheric figures are read from the same grid, told apart by the quantity
    // asked for. Either one alone is enough for the grid to exist.
    if (horizontal || hemispheric) {
      if (horizontal) {
        Show(detail, {"lblEMin", "txtEMin", "lblUnitEMin", "lblEAve", "txtEAve", "lblUnitEAve"});
        SetText(detail, "txtEMin", Figure(reads.Summary(k, hvIlluminance, hvMin), hvPrecisionIL));
        SetText(detail, "txtEAve", Figure(reads.Summary(k, hvIlluminance, hvAAve), hvPrecisionIL));
      }
      if (hemispheric) {
        Show(detail, {"lblSEmin", "txtSEmin", "lblSEAve", "txtSEAve"});
        SetText(detail, "txtSEmin", Figure(reads.Summary(k, hvHemiSpheric, hvMin), hvPrecisionHS));
        SetText(detail, "txtSEAve", Figure(reads.Summary(k, hvHemiSpheric, hvAAve), hvPrecisionHS));
      }
      // Raised once for the pair and after both reads; raising it for each would send every later
      // read to the wrong grid when both are calculated.
      ++k;
    }
    const bool vertical = Calculates(road, hvSTDVerticalIlluminance);
    const bool cylindric = Calculates(road, hvSTDHemiCylindric);
    // The second shared grid, handled like the first: vertical and hemicylindric figures both come
    // from grid k, and k then moves on by one.
    if (vertical || cylindric) {
      if (vertical) {
        Show(detail, {"lblVEmin", "txtVEMin", "lblVEAve", "txtVEAve"});
        SetText(detail, "txtVEMin", Figure(reads.Summary(k, hvIlluminance, hvMin), hvPrecisionIL));
        SetText(detail, "txtVEAve", Figure(reads.Summary(k, hvIlluminance, hvAAve), hvPrecisionIL));
      }
      if (cylindric) {
        Show(detail, {"lblC1EMin", "txtC1EMin", "lblC1EAve", "txtC1EAve", "lblC2EMin", "txtC2EMin", "lblC2EAve",
                      "txtC2EAve"});
        // The extra index picks one of two sets of figures in the same grid, and the control names
        // count from 1: ext 0 fills txtC1EMin and txtC1EAve, ext 1 fills txtC2EMin and txtC2EAve.
        for (std::int32_t ext : {0, 1}) {
          const QString stem = QStringLiteral("txtC%1").arg(ext + 1);
          SetText(detail, stem + "EMin", Figure(reads.Summary(k, hvHemiCylindric, hvMin, ext), hvPrecisionHC));
          SetText(detail, stem + "EAve", Figure(reads.Summary(k, hvHemiCylindric, hvAAve, ext), hvPrecisionHC));
        }
      }
      ++k;
    }
    // The lane uniformities are luminance figures, so without luminance their block stays hidden.
    // The band keeps its full height either way.
    if (!luminance) return;
    Show(detail, {"Shape2", "lblLongitudinal"});
    const std::int32_t lanes = reads.CountLanes();
    // By now k has passed the illuminance grids, so it is the first lane's grid: 1 with luminance
    // alone, 2 with one further group and 3 with both. This call must therefore stay last.
    LaneUniformities(detail, reads, k, lanes);
  };
}

}  // namespace hv::reports
