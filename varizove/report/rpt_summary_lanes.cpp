// The summaries with a table of lanes: CIE 140 and CEN 2004.
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "platform/widgets/desktop.h"
#include "varizove/report/standard_section_support.h"
#include "varizove/report/standard_sections.h"
#include "varizove/services/entry_guard.h"

namespace hv::reports {
namespace {

using namespace standard;
using mdlGlobal::ValueOrThrow;
using report::Band;

// Lefts in twips, one per printed lane, starting at 1389 and 765 or 766 apart. The array takes its
// size from kLaneColumns but has six initialisers, so a larger constant would still compile and
// put the extra columns at left 0. Extend both together.
constexpr int kColumnLefts[kLaneColumns] = {1389, 2154, 2920, 3685, 4450, 5216};
// Leaves a gap of 184 or 185 twips between columns: the first ends at 1389 + 581 = 1970 and the
// second starts at 2154.
constexpr int kColumnWidth = 581;

// The tops of the lane table's rows: column heads, observer y, LAve, Uo, Ul.
struct LaneRows {
  // Both callers fill this by position, so a change of order here silently swaps rows in the two
  // layouts.
  int heads, obsY, lave, uo, ul;
};

// Creates the cells for the full number of columns, whatever the road has. LaneLuminances and
// LaneRowUniformities later find them by the same numbered names and show those of existing lanes,
// so a renamed stem must change in all three places.
void AddLaneCells(Band& band, const LaneRows& rows) {
  for (int k = 1; k <= kLaneColumns; ++k) {
    // Control names count from 1, like the lanes, while the array counts from 0.
    const int left = kColumnLefts[k - 1];
    AddLabel(band, Numbered("lblLane", k), {left, rows.heads, kColumnWidth, 213}, QString::number(k), false,
             Qt::AlignHCenter);
    AddField(band, Numbered("txtObsY", k), {left, rows.obsY, kColumnWidth, 241}, "0.00", false, kRight);
    AddField(band, Numbered("txtLAve", k), {left, rows.lave, kColumnWidth, 241}, "0.00", false, kRight);
    AddField(band, Numbered("txtUo", k), {left, rows.uo, kColumnWidth, 241}, "0", false, kRight);
    AddField(band, Numbered("txtUL", k), {left, rows.ul, kColumnWidth, 241}, "0", false, kRight);
  }
}

// The luminance fields of lanes 1 to n, grids k on: each printed column's
// observer y, LAve and Uo, the lowest LAve in bold (the first of equal ones;
// none when it is a lane beyond the columns). Answers the column edge: 40
// twips right of the last printed column.
int LaneLuminances(const Band& band, const Reads& reads, std::int32_t& k, std::int32_t lanes) {
  // Lane numbers start at 1, so 0 means that no lane was seen and the bold step at the end is
  // skipped.
  int lowest = 0;
  float lowestAverage = 0;
  int edge = 0;
  for (std::int32_t lane = 1; lane <= lanes; ++lane, ++k) {
    const float uo = reads.Summary(k, hvLuminance, hvMinOnAAve);
    const float average = reads.Summary(k, hvLuminance, hvAAve);
    // The first lane seeds the minimum, so the initial 0 of lowestAverage is not compared. The
    // strict comparison keeps the earlier of equal lanes: averages 1.2, 0.9, 0.9 give lane 2.
    if (lane == 1 || average < lowestAverage) {
      lowest = lane;
      lowestAverage = average;
    }
    // This comes after the minimum test, so a lane without a column still competes for the lowest
    // average. The continue also still runs ++k, which leaves k on the grid after the last lane
    // even when there are more lanes than columns.
    if (lane > kLaneColumns) continue;
    Control<report::Label>(band, Numbered("lblLane", lane)).SetVisible(true);
    auto& obsY = Control<report::Field>(band, Numbered("txtObsY", lane));
    obsY.SetText(hv::widgets::FormatNumber(reads.ObserverY(k), QStringLiteral("0.000")));
    obsY.SetVisible(true);
    // Overwritten by each printed lane, so the last one decides. With three lanes it ends as 2920
    // + 581 + 40 = 3541, with six as 5216 + 581 + 40 = 5837.
    edge = obsY.Left() + obsY.Width() + 40;
    auto& lave = Control<report::Field>(band, Numbered("txtLAve", lane));
    lave.SetText(Figure(average, hvPrecisionLU));
    lave.SetVisible(true);
    auto& uniformity = Control<report::Field>(band, Numbered("txtUo", lane));
    uniformity.SetText(ComparedFigure(uo, hvPrecisionPE));
    uniformity.SetVisible(true);
  }
  // The upper bound matters because Numbered would otherwise name a field that AddLaneCells did
  // not create.
  if (lowest >= 1 && lowest <= kLaneColumns) {
    auto& field = Control<report::Field>(band, Numbered("txtLAve", lowest));
    // Works on a copy of the field's font, so family and size stay as they are and just the weight
    // changes.
    report::TextFont font = field.Font();
    font.bold = true;
    field.SetFont(font);
  }
  return edge;
}

// The lane rows, grids k on: column c takes the row on the line of its
// luminance field's observer.
void LaneRowUniformities(const Band& band, const Reads& reads, std::int32_t& k, std::int32_t lanes) {
  const hv::StandardProject& road = reads.Standard();
  for (std::int32_t column = 1; column <= std::min(lanes, kLaneColumns); ++column) {
    auto& field = Control<report::Field>(band, Numbered("txtUL", column));
    // The row is an offset from k and need not follow the column order, as it depends on the road
    // type and the driving side. That is why k stays fixed during the loop.
    const std::int32_t row = hv::LaneRowOfLane(road.Type(), road.Driving(), lanes, column);
    field.SetText(ComparedFigure(reads.Summary(k + row, hvLuminance, hvMinOnMax), hvPrecisionPE));
    field.SetVisible(true);
  }
  // Advances by all lanes and not by the printed columns: with eight lanes and six columns the
  // loop reads six rows, but k still has to pass eight.
  k += lanes;
}

// The captions both lane summaries give the same controls.
void LaneTableCaptions(const Band& band) {
  SetCaption(band, "lblLuminance", ReportText(84));
  SetCaption(band, "lblObsY", ReportText(280));
  SetCaption(band, "lblLAve", CaptionText(128));
  SetCaption(band, "lblUnitLAve", ReportText(179));
  SetCaption(band, "lblUo", CaptionText(148));
  SetCaption(band, "lblUL", CaptionText(149));
  SetCaption(band, "lblTI", CaptionText(125));
  for (const char* unit : {"lblUnitObsY", "lblUnitBadObserver"}) SetCaption(band, unit, ReportText(159));
  for (const char* unit : {"lblUnitUo", "lblUnitUL", "lblUnitTI"}) SetCaption(band, unit, ReportText(103));
}

// The TI of glare observer `observer` and its position, into the row of
// the given suffix.
void TIRow(const Band& band, const Reads& reads, std::int32_t observer, const QString& suffix) {
  const auto name = [&suffix](const char* stem) { return QString::fromLatin1(stem) + suffix; };
  // Looked up as the base type Control because the list mixes labels and fields, and visibility is
  // common to both.
  for (const char* stem : {"lblTI", "txtTI", "lblUnitTI"}) Control<report::Control>(band, name(stem)).SetVisible(true);
  Control<report::Field>(band, name("txtTI")).SetText(Figure(reads.TI(observer), hvPrecisionTI));
  for (const char* stem : {"lblBadObserver", "txtBadObserver", "lblUnitBadObserver"})
    Control<report::Control>(band, name(stem)).SetVisible(true);
  Control<report::Field>(band, name("txtBadObserver")).SetText(reads.Position(observer));
}

// Only the leading label has a frame and text of its own, as its width differs between rows. Its
// frame carries its own top, so callers pass the same value there and in top; the other five
// controls sit at fixed lefts.
void AddTIRow(Band& band, int top, const QString& suffix, Frame label, const char* labelText) {
  const auto name = [&suffix](const char* stem) { return QString::fromLatin1(stem) + suffix; };
  AddLabel(band, name("lblTI"), label, labelText, false, kRight);
  AddField(band, name("txtTI"), {1389, top, 581, 241}, "0", false, kRight);
  AddLabel(band, name("lblUnitTI"), {2041, top, 298, 283}, "%", false);
  AddLabel(band, name("lblBadObserver"), {2400, top, 1965, 241}, "Position of observer :", false, kRight);
  AddField(band, name("txtBadObserver"), {4436, top, 2041, 241}, "", false, kRight);
  AddLabel(band, name("lblUnitBadObserver"), {6548, top, 454, 283}, "m", false);
}

// Index 0 gives imgDirection0 and any other index imgDirection180. The picture is drawn once here,
// and the image stays hidden until the semi cylindric block is shown by its control name.
report::Image& AddDirection(Band& band, int index, Frame frame) {
  auto& image = band.Add<report::Image>(index == 0 ? QStringLiteral("imgDirection0") : QStringLiteral("imgDirection180"));
  image.SetFrame(frame.left, frame.top, frame.width, frame.height);
  image.SetPicture(DirectionPicture(index));
  image.SetVisible(false);
  return image;
}

// Sets the text and reveals the field in one step, so a figure that is not calculated leaves its
// placeholder text hidden. The labels beside it are revealed separately through Show.
void SetField(const Band& band, const char* name, const QString& text) {
  auto& field = Control<report::Field>(band, QString::fromLatin1(name));
  field.SetText(text);
  field.SetVisible(true);
}

}  // namespace

QImage DirectionPicture(int indexDirection) {
  QImage image(15, 17, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so without this fill the area around the shape would show
  // random content.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // The flat side at x 11 (index 0) or 3 (index 1), the curve 8 pixels out.
  const bool curvedLeft = indexDirection == 0;
  // The half-pixel offsets put the one-pixel pen on whole pixels, as antialiasing is off. For
  // index 0 the disc spans x 3.5 to 19.5 with its centre at 11.5; for index 1 it spans -4.5 to
  // 11.5 with its centre at 3.5. The unused half lies partly outside the 15-pixel image but is not
  // part of the path.
  const QRectF disc(curvedLeft ? 3.5 : -4.5, 0.5, 16, 16);
  QPainterPath path;
  // Starts at the top of the disc, where the arc begins. Without this, arcTo would first draw a
  // line from the origin to that point.
  path.moveTo(disc.center().x(), disc.top());
  // Qt measures angles counterclockwise from three o'clock, so 90 is the top. A sweep of +180 runs
  // down the left side and -180 down the right side; both end at the bottom, and closing the path
  // draws the flat side through the centre.
  path.arcTo(disc, 90, curvedLeft ? 180 : -180);
  path.closeSubpath();
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(QColor(160, 160, 160));
  painter.drawPath(path);
  return image;
}

// Lays out every block at its full position on a single Detail band. The format handler then shows
// the blocks the standard calculates and shifts them up over the ones that are absent. The context
// is moved into the base class, so the handlers read it through Context().
rptSummaryCIE140::rptSummaryCIE140(SectionContext context)
    : Section(QStringLiteral("rptSummaryCIE140"), std::move(context)) {
  AddBand(report::BandKind::PageHeader, QStringLiteral("PageHeader"), 0);
  AddBand(report::BandKind::PageFooter, QStringLiteral("PageFooter"), 0);
  // High enough for the complete layout, whose lowest control ends at 4337 + 283 = 4620. The
  // format handler moves controls but leaves this height alone.
  Band& detail = AddBand(report::BandKind::Detail, QStringLiteral("Detail"), 4665);
  AddTitle(detail, {0, 28, 4847, 284}, "Summary", 43, 10233, 324);
  AddLabel(detail, "lblLuminance", {283, 369, 3104, 255}, "Luminance", false, Qt::AlignLeft, 8, true);
  AddMarker(detail, "shpLuminance", {156, 482, 71, 71}, false, true);
  AddLaneCells(detail, {652, 921, 1233, 1531, 1828});
  AddLabel(detail, "lblObsY", {652, 921, 652, 227}, "ObsY", false, kRight);
  AddLabel(detail, "lblUnitObsY", {5854, 921, 453, 227}, "m", false);
  AddLabel(detail, "lblLAve", {652, 1233, 652, 241}, "LAve :", false, kRight);
  AddLabel(detail, "lblUnitLAve", {5854, 1219, 453, 241}, "cd/m\u00B2", false);
  AddLabel(detail, "lblUo", {737, 1531, 581, 241}, "Uo :", false, kRight);
  AddLabel(detail, "lblUnitUo", {5854, 1531, 311, 241}, "%", false);
  AddLabel(detail, "lblUL", {737, 1828, 581, 241}, "Ul :", false, kRight);
  AddLabel(detail, "lblUnitUL", {5854, 1814, 326, 241}, "%", false);
  // The top of this row, 2169, is also where the illuminance block goes when no TI is calculated.
  AddTIRow(detail, 2169, QString(), {879, 2169, 439, 240}, "TI :");
  AddLabel(detail, "lblIlluminance", {283, 2509, 3104, 255}, "Illuminance", false, Qt::AlignLeft, 8, true);
  AddMarker(detail, "shpIlluminance", {142, 2622, 71, 71}, false, true);
  AddLabel(detail, "lblEMin", {645, 2820, 675, 240}, "EMin :", false, kRight);
  AddField(detail, "txtEMin", {1389, 2820, 581, 241}, "0.00", false, kRight);
  AddLabel(detail, "lblUnitEMin", {2040, 2820, 450, 240}, "lux", false);
  AddLabel(detail, "lblSR", {3105, 2835, 435, 240}, "SR :", false, kRight);
  AddField(detail, "txtSR", {3628, 2835, 581, 241}, "0", false, kRight);
  AddLabel(detail, "lblEAve", {737, 3118, 581, 241}, "EAve :", false, kRight);
  AddField(detail, "txtEAve", {1389, 3118, 581, 241}, "0.00", false, kRight);
  AddLabel(detail, "lblUnitEAve", {2041, 3118, 482, 241}, "lux", false);
  AddLabel(detail, "lblCylindric", {283, 3430, 3104, 255}, "Semi cylindric illuminance", false, Qt::AlignLeft, 8,
           true);
  AddMarker(detail, "shpCylindric", {142, 3543, 71, 71}, false, true);
  // The two pictures head the two figure columns below: index 0 stands above the txtC1 fields and
  // index 1 above the txtC2 fields. The format handler fills those with directions 0 and 1 in the
  // same order.
  AddDirection(detail, 0, {1375, 3713, 581, 284});
  AddDirection(detail, 1, {2098, 3728, 581, 283});
  AddLabel(detail, "lblCEMin", {345, 4035, 960, 240}, "EMin :", false, kRight);
  AddField(detail, "txtC1EMin", {1380, 4035, 570, 240}, "0.00", false, kRight);
  AddField(detail, "txtC2EMin", {2098, 4039, 581, 241}, "0.00", false, kRight);
  AddLabel(detail, "lblUnitCEMin", {2778, 4039, 468, 284}, "lux", false);
  AddLabel(detail, "lblCEAve", {397, 4337, 907, 241}, "EAve :", false, kRight);
  AddField(detail, "txtC1EAve", {1375, 4337, 581, 241}, "0.00", false, kRight);
  AddField(detail, "txtC2EAve", {2098, 4337, 581, 241}, "0.00", false, kRight);
  AddLabel(detail, "lblUnitCEAve", {2778, 4337, 468, 283}, "lux", false);

  // Replaces the English design texts with the report's own before any figure is filled in. The
  // handler holds the band by reference, so the band has to live as long as the handler can be
  // called.
  events.reportStart = [&detail] {
    SetCaption(detail, "lblSummary", ReportText(177));
    LaneTableCaptions(detail);
    SetCaption(detail, "lblBadObserver", ReportText(94));
    SetCaption(detail, "lblIlluminance", ReportText(83));
    for (const char* name : {"lblEMin", "lblCEMin"}) SetCaption(detail, name, CaptionText(151));
    for (const char* name : {"lblEAve", "lblCEAve"}) SetCaption(detail, name, CaptionText(129));
    for (const char* unit : {"lblUnitEMin", "lblUnitEAve", "lblUnitCEMin", "lblUnitCEAve"})
      SetCaption(detail, unit, ReportText(189));
    SetCaption(detail, "lblSR", CaptionText(150));
    SetCaption(detail, "lblCylindric", ReportText(225));
  };

  detail.events.format = [this, &detail] {
    const Reads reads(*this);
    const hv::StandardProject& road = reads.Standard();
    const auto top = [&detail](const char* name) { return Control<report::Control>(detail, name).Top(); };
    // Index of the next grid in calculation order: lane luminances, illuminance, semi cylindric,
    // TI, lane rows. A block that is not calculated has no grid and must not advance it. With
    // three lanes and everything calculated the grids are 0 to 2, 3, 4, 5 and 6 to 8. It restarts
    // at 0 on every Format, so a repeated call reads the same grids.
    std::int32_t k = 0;
    int illuminanceTop = 0, cylindricTop = 0;
    const bool luminance = Calculates(road, hvSTDLuminance);
    const bool ti = Calculates(road, hvSTDTI);
    const std::int32_t lanes = luminance ? reads.CountLanes() : 0;
    if (luminance) {
      // Without the TI row the blocks below take its place.
      illuminanceTop = ti ? top("lblIlluminance") : top("lblTI");
      // Stands if there is no horizontal illuminance, so that the semi cylindric block takes the
      // illuminance block's place; otherwise it is replaced below.
      cylindricTop = illuminanceTop;
      Show(detail, {"shpLuminance", "lblLuminance", "lblObsY", "lblLAve", "lblUo", "lblUL"});
      const int edge = LaneLuminances(detail, reads, k, lanes);
      for (const char* unit : {"lblUnitObsY", "lblUnitLAve", "lblUnitUo", "lblUnitUL"}) {
        auto& label = Control<report::Label>(detail, unit);
        label.SetVisible(true);
        // Brings the units up beside the last printed lane instead of leaving them at 5854, to the
        // right of empty columns.
        label.SetLeft(edge);
      }
    } else {
      illuminanceTop = cylindricTop = top("lblLuminance");
    }
    if (ti) TIRow(detail, reads, 0, QString());
    const bool horizontal = Calculates(road, hvSTDHorizontalIlluminance);
    if (Context().settings.ViewSR && horizontal && Calculates(road, hvSTDSR)) {
      // Has to run before the illuminance block resets the top of lblIlluminance, as the offset is
      // measured from it. Without a TI row the first Format gives 2169 - 2509 = -340 and takes
      // lblSR from 2835 to 2495; the next Format gives 0.
      MoveTop(detail, {"lblSR", "txtSR"}, illuminanceTop - top("lblIlluminance"));
      Show(detail, {"lblSR"});
      SetField(detail, "txtSR", ComparedFigure(reads.SR(), hvPrecisionSR));
    }
    // Every move is relative to the heading's current place and the heading
    // is set last, so a second Format leaves everything where it is.
    if (horizontal) {
      // Keeps the designed distance of 3430 - 2509 = 921 between the two headings. With the
      // illuminance block at 2169 this gives 3090. It must be worked out before lblIlluminance
      // moves, or the distance would come out too large and leave a gap.
      cylindricTop = top("lblCylindric") - top("lblIlluminance") + illuminanceTop;
      MoveTop(detail,
              {"lblUnitEAve", "txtEAve", "lblEAve", "lblUnitEMin", "txtEMin", "lblEMin", "shpIlluminance"},
              illuminanceTop - top("lblIlluminance"));
      Control<report::Label>(detail, "lblIlluminance").SetTop(illuminanceTop);
      Show(detail, {"shpIlluminance", "lblIlluminance", "lblEMin", "lblUnitEMin", "lblEAve", "lblUnitEAve"});
      SetField(detail, "txtEMin", Figure(reads.Summary(k, hvIlluminance, hvMin), hvPrecisionIL));
      SetField(detail, "txtEAve", Figure(reads.Summary(k, hvIlluminance, hvAAve), hvPrecisionIL));
      // Minimum and average come from the same grid, so k moves on once, after both reads.
      ++k;
    }
    if (Calculates(road, hvSTDHemiCylindric)) {
      // The offset follows the blocks above. With no TI row it is 3090 - 3430 = -340 below an
      // illuminance block, and 2169 - 3430 = -1261 when that block is missing as well.
      MoveTop(detail,
              {"lblUnitCEAve", "lblUnitCEMin", "txtC1EAve", "txtC2EAve", "txtC1EMin", "txtC2EMin", "lblCEAve",
               "lblCEMin", "imgDirection0", "imgDirection180", "shpCylindric"},
              cylindricTop - top("lblCylindric"));
      Control<report::Label>(detail, "lblCylindric").SetTop(cylindricTop);
      Show(detail, {"shpCylindric", "lblCylindric", "imgDirection0", "imgDirection180", "lblCEMin", "lblCEAve",
                    "lblUnitCEMin", "lblUnitCEAve"});
      // Both directions are held in one grid; the last argument picks the direction. Hence four
      // reads and a single step of k.
      SetField(detail, "txtC1EMin", Figure(reads.Summary(k, hvHemiCylindric, hvMin, 0), hvPrecisionHC));
      SetField(detail, "txtC1EAve", Figure(reads.Summary(k, hvHemiCylindric, hvAAve, 0), hvPrecisionHC));
      SetField(detail, "txtC2EMin", Figure(reads.Summary(k, hvHemiCylindric, hvMin, 1), hvPrecisionHC));
      SetField(detail, "txtC2EAve", Figure(reads.Summary(k, hvHemiCylindric, hvAAve, 1), hvPrecisionHC));
      ++k;
    }
    // The TI figures were read by observer number through reads.TI, but the grid still takes up an
    // index. Without this step each lane would get the Ul of the wrong row.
    if (ti) ++k;  // the TI grid is not printed
    if (luminance) LaneRowUniformities(detail, reads, k, lanes);
  };
}

// Spreads the blocks over separate bands that are hidden at first. The dataInitialize handler
// switches on the bands that have something to print, so nothing has to be moved vertically as in
// rptSummaryCIE140; a few controls only change their left.
rptSummaryCEN2004::rptSummaryCEN2004(SectionContext context)
    : Section(QStringLiteral("rptSummaryCEN2004"), std::move(context)) {
  AddBand(report::BandKind::PageHeader, QStringLiteral("PageHeader"), 0);
  AddBand(report::BandKind::PageFooter, QStringLiteral("PageFooter"), 0);
  Band& title = AddBand(report::BandKind::GroupHeader, QStringLiteral("grpTitle"), 360);
  Band& lu = AddBand(report::BandKind::GroupHeader, QStringLiteral("grpLU"), 2670);
  AddBand(report::BandKind::Detail, QStringLiteral("Detail"), 0);
  Band& il = AddBand(report::BandKind::GroupFooter, QStringLiteral("grpIL"), 1185);
  Band& vil = AddBand(report::BandKind::GroupFooter, QStringLiteral("grpVIL"), 1500);
  // Hiding the whole band also covers those of its controls that dataInitialize does not show one
  // by one, such as the luminance heading.
  lu.SetVisible(false);
  il.SetVisible(false);
  vil.SetVisible(false);

  AddTitle(title, {0, 28, 4847, 284}, "Summary", 43, 10233, 324);

  AddMarker(lu, "shpLuminance", {156, 170, 71, 71}, true, true);
  AddLabel(lu, "lblLuminance", {283, 57, 3104, 255}, "Luminance", true, Qt::AlignLeft, 8, true);
  AddLaneCells(lu, {340, 609, 921, 1219, 1517});
  // The hard shoulder has a column of its own at 6180, clear of the sixth lane column, which ends
  // at 5216 + 581 = 5797. The units start at 6860, just past its right edge at 6761.
  AddLabel(lu, "lblHS", {6180, 340, 581, 213}, "HS", false, Qt::AlignHCenter);
  AddField(lu, "txtObsYHS", {6180, 609, 581, 241}, "0.00", false, kRight);
  AddField(lu, "txtLAveHS", {6180, 921, 581, 241}, "0.00", false, kRight);
  AddField(lu, "txtUoHS", {6180, 1219, 581, 241}, "0", false, kRight);
  AddField(lu, "txtULHS", {6180, 1517, 581, 240}, "0", false, kRight);
  AddLabel(lu, "lblObsY", {283, 609, 1007, 227}, "ObsY :", true, kRight);
  AddLabel(lu, "lblUnitObsY", {6860, 609, 453, 227}, "m");
  AddLabel(lu, "lblLAve", {652, 921, 652, 241}, "LAve :", true, kRight);
  AddLabel(lu, "lblUnitLAve", {6860, 907, 453, 241}, "cd/m\u00B2");
  AddLabel(lu, "lblUo", {737, 1219, 581, 241}, "Uo :", true, kRight);
  AddLabel(lu, "lblUnitUo", {6860, 1219, 312, 241}, "%");
  AddLabel(lu, "lblUL", {737, 1517, 581, 240}, "Ul :", true, kRight);
  AddLabel(lu, "lblUnitUL", {6860, 1502, 326, 241}, "%");
  AddTIRow(lu, 1956, QString(), {879, 1956, 439, 241}, "TI :");
  // Creates the second TI row with names such as txtTIHS. It is filled from glare observer 1, and
  // only if the road has a hard shoulder.
  AddTIRow(lu, 2268, QStringLiteral("HS"), {510, 2268, 808, 241}, "TI (HS) :");

  // The two blocks of a footer band side by side; the right one takes the
  // lefts of the left one when it is alone.
  AddMarker(il, "shpIlluminance", {142, 170, 71, 71}, false, true);
  AddLabel(il, "lblIlluminance", {283, 57, 3104, 255}, "Illuminance", false, Qt::AlignLeft, 8, true);
  AddLabel(il, "lblEMin", {652, 369, 666, 240}, "EMin :", false, kRight);
  AddField(il, "txtEMin", {1389, 369, 581, 240}, "0.00", false, kRight);
  AddLabel(il, "lblUnitEMin", {2041, 369, 453, 240}, "Lux", false);
  AddLabel(il, "lblEAve", {737, 666, 581, 241}, "EAve :", false, kRight);
  AddField(il, "txtEAve", {1389, 666, 581, 241}, "0.00", false, kRight);
  AddLabel(il, "lblUnitEAve", {2041, 666, 482, 241}, "Lux", false);
  AddMarker(il, "shpSpheric", {5953, 170, 71, 71}, false, true);
  AddLabel(il, "lblSpheric", {6094, 57, 3104, 255}, "Hemi spheric illuminance", false, Qt::AlignLeft, 8, true);
  AddLabel(il, "lblSEMin", {6449, 369, 680, 240}, "EMin :", false, kRight);
  AddField(il, "txtSEMin", {7200, 369, 581, 240}, "0.00", false, kRight);
  AddLabel(il, "lblUnitSEMin", {7852, 369, 439, 240}, "Lux", false);
  AddLabel(il, "lblSEAve", {6548, 666, 581, 241}, "EAve :", false, kRight);
  AddField(il, "txtSEAve", {7200, 666, 581, 241}, "0.00", false, kRight);
  AddLabel(il, "lblUnitSEAve", {7852, 666, 482, 241}, "Lux", false);
  AddLabel(il, "lblSR", {3104, 383, 439, 241}, "SR :", false, kRight);
  AddField(il, "txtSR", {3628, 383, 581, 241}, "0", false, kRight);

  AddMarker(vil, "shpCylindric", {142, 170, 71, 71}, false, true);
  AddLabel(vil, "lblCylindric", {283, 57, 3104, 255}, "Semi cylindric illuminance", false, Qt::AlignLeft, 8, true);
  AddDirection(vil, 0, {1375, 340, 581, 284});
  AddDirection(vil, 1, {2098, 354, 581, 284});
  AddLabel(vil, "lblCEMin", {340, 666, 964, 241}, "EMin :", false, kRight);
  AddField(vil, "txtC1EMin", {1375, 666, 581, 241}, "0.00", false, kRight);
  AddField(vil, "txtC2EMin", {2098, 666, 581, 241}, "0.00", false, kRight);
  AddLabel(vil, "lblUnitCEMin", {2778, 666, 468, 284}, "Lux", false);
  AddLabel(vil, "lblCEAve", {397, 964, 907, 241}, "EAve :", false, kRight);
  AddField(vil, "txtC1EAve", {1375, 964, 581, 241}, "0.00", false, kRight);
  AddField(vil, "txtC2EAve", {2098, 964, 581, 241}, "0.00", false, kRight);
  AddLabel(vil, "lblUnitCEAve", {2778, 964, 468, 283}, "Lux", false);
  AddMarker(vil, "shpVertical", {5953, 198, 71, 71}, false, true);
  AddLabel(vil, "lblVertical", {6094, 85, 3104, 255}, "Vertical illuminance", false, Qt::AlignLeft, 8, true);
  AddLabel(vil, "lblVEMin", {6449, 680, 680, 241}, "EMin :", false, kRight);
  AddField(vil, "txtVEMin", {7200, 680, 581, 241}, "0.00", false, kRight);
  AddLabel(vil, "lblUnitVEMin", {7852, 680, 439, 241}, "Lux", false);
  AddLabel(vil, "lblVEAve", {6548, 978, 581, 241}, "EAve :", false, kRight);
  AddField(vil, "txtVEAve", {7200, 978, 581, 241}, "0.00", false, kRight);
  AddLabel(vil, "lblUnitVEAve", {7852, 978, 482, 241}, "Lux", false);

  events.reportStart = [&title, &lu, &il, &vil] {
    SetCaption(title, "lblSummary", ReportText(177));
    LaneTableCaptions(lu);
    SetCaption(lu, "lblHS", ReportText(310));
    // The controls with the suffix HS exist only in this summary, so they are captioned here and
    // not in LaneTableCaptions.
    SetCaption(lu, "lblUnitBadObserverHS", ReportText(159));
    SetCaption(lu, "lblUnitTIHS", ReportText(103));
    SetCaption(lu, "lblTIHS", CaptionText(311));
    for (const char* name : {"lblBadObserver", "lblBadObserverHS"}) SetCaption(lu, name, CaptionText(94));
    SetCaption(il, "lblIlluminance", ReportText(83));
    SetCaption(il, "lblSpheric", ReportText(224));
    SetCaption(vil, "lblCylindric", ReportText(225));
    // Joins two texts, since this heading is the plain illuminance heading followed by a qualifier
    // in brackets.
    SetCaption(vil, "lblVertical", ReportText(83) + QStringLiteral(" (") + ReportText(298) + QLatin1Char(')'));
    for (const char* name : {"lblEMin", "lblSEMin"}) SetCaption(il, name, CaptionText(151));
    for (const char* name : {"lblEAve", "lblSEAve"}) SetCaption(il, name, CaptionText(129));
    for (const char* name : {"lblCEMin", "lblVEMin"}) SetCaption(vil, name, CaptionText(151));
    for (const char* name : {"lblCEAve", "lblVEAve"}) SetCaption(vil, name, CaptionText(129));
    for (const char* unit : {"lblUnitEMin", "lblUnitEAve", "lblUnitSEMin", "lblUnitSEAve"})
      SetCaption(il, unit, ReportText(189));
    for (const char* unit : {"lblUnitCEMin", "lblUnitCEAve", "lblUnitVEMin", "lblUnitVEAve"})
      SetCaption(vil, unit, ReportText(189));
    SetCaption(il, "lblSR", CaptionText(150));
  };

  events.dataInitialize = [this, &lu, &il, &vil] {
    const Reads reads(*this);
    const hv::StandardProject& road = reads.Standard();
    // Index of the next grid, in the order lane luminances, the il band's grid, the vil band's
    // grid, lane rows, then the hard shoulder's grids. With three lanes, horizontal and vertical
    // illuminance and a hard shoulder, the lanes take 0 to 2, the two bands 3 and 4, the lane rows
    // 5 to 7 and the hard shoulder 8 to 10.
    std::int32_t i = 0;
    const bool luminance = Calculates(road, hvSTDLuminance);
    // Needed outside the luminance block too, as it also decides on the second TI row.
    // ValueOrThrow turns a failed answer into an exception, which leaves the handler before any
    // band is shown.
    const bool hardShoulder = ValueOrThrow(road.HasAEmergency());
    const std::int32_t lanes = luminance ? reads.CountLanes() : 0;
    if (luminance) {
      lu.SetVisible(true);
      const int edge = LaneLuminances(lu, reads, i, lanes);
      // With a hard shoulder the units keep their designed place to the right of its column; moved
      // to the edge of the lanes they could land on it.
      if (!hardShoulder) {
        for (const char* unit : {"lblUnitObsY", "lblUnitUL", "lblUnitLAve", "lblUnitUo"})
          Control<report::Label>(lu, unit).SetLeft(edge);
      }
    }
    const bool horizontal = Calculates(road, hvSTDHorizontalIlluminance);
    if (Calculates(road, hvSTDTI)) {
      TIRow(lu, reads, 0, QString());
      if (hardShoulder) TIRow(lu, reads, 1, QStringLiteral("HS"));
    }
    if (Context().settings.ViewSR && horizontal && Calculates(road, hvSTDSR)) {
      Show(il, {"lblSR"});
      SetField(il, "txtSR", ComparedFigure(reads.SR(), hvPrecisionSR));
    }
    const bool hemispheric = Calculates(road, hvSTDHemiSpheric);
    if (horizontal || hemispheric) {
      il.SetVisible(true);
      if (horizontal) {
        Show(il, {"shpIlluminance", "lblIlluminance", "lblEMin", "lblUnitEMin", "lblEAve", "lblUnitEAve"});
        SetField(il, "txtEMin", Figure(reads.Summary(i, hvIlluminance, hvMin), hvPrecisionIL));
        SetField(il, "txtEAve", Figure(reads.Summary(i, hvIlluminance, hvAAve), hvPrecisionIL));
      }
      if (hemispheric) {
        Show(il, {"shpSpheric", "lblSpheric", "lblSEMin", "lblUnitSEMin", "lblSEAve", "lblUnitSEAve"});
        SetField(il, "txtSEMin", Figure(reads.Summary(i, hvHemiSpheric, hvMin), hvPrecisionHS));
        SetField(il, "txtSEAve", Figure(reads.Summary(i, hvHemiSpheric, hvAAve), hvPrecisionHS));
        // Alone in the band, the right-hand block slides to the left margin: the marker goes from
        // 5953 to 142 and the figures from 7200 to 1389. The controls that lend their lefts stay
        // hidden in this case, so nothing overlaps.
        if (!horizontal) {
          const std::pair<const char*, const char*> pairs[] = {
              {"shpSpheric", "shpIlluminance"}, {"lblSpheric", "lblIlluminance"}, {"lblSEMin", "lblEMin"},
              {"txtSEMin", "txtEMin"},          {"lblUnitSEMin", "lblUnitEMin"},  {"lblSEAve", "lblEAve"},
              {"txtSEAve", "txtEAve"},          {"lblUnitSEAve", "lblUnitEAve"}};
          for (const auto& [moved, place] : pairs)
            Control<report::Control>(il, moved).SetLeft(Control<report::Control>(il, place).Left());
        }
      }
      // Horizontal and hemispheric figures are read from one shared grid, so the index moves once
      // whether one or both are calculated.
      ++i;
    }
    const bool cylindric = Calculates(road, hvSTDHemiCylindric);
    const bool vertical = Calculates(road, hvSTDVerticalIlluminance);
    if (cylindric || vertical) {
      vil.SetVisible(true);
      if (cylindric) {
        Show(vil, {"shpCylindric", "lblCylindric", "imgDirection0", "imgDirection180", "lblCEMin", "lblCEAve",
                   "lblUnitCEMin", "lblUnitCEAve"});
        SetField(vil, "txtC1EMin", Figure(reads.Summary(i, hvHemiCylindric, hvMin, 0), hvPrecisionHC));
        SetField(vil, "txtC1EAve", Figure(reads.Summary(i, hvHemiCylindric, hvAAve, 0), hvPrecisionHC));
        SetField(vil, "txtC2EMin", Figure(reads.Summary(i, hvHemiCylindric, hvMin, 1), hvPrecisionHC));
        SetField(vil, "txtC2EAve", Figure(reads.Summary(i, hvHemiCylindric, hvAAve, 1), hvPrecisionHC));
      }
      if (vertical) {
        Show(vil, {"shpVertical", "lblVertical", "lblVEMin", "lblVEAve", "lblUnitVEMin", "lblUnitVEAve"});
        // Vertical figures are stored under hvIlluminance like the horizontal ones; it is the grid
        // index that tells them apart.
        SetField(vil, "txtVEMin", Figure(reads.Summary(i, hvIlluminance, hvMin), hvPrecisionIL));
        SetField(vil, "txtVEAve", Figure(reads.Summary(i, hvIlluminance, hvAAve), hvPrecisionIL));
        if (!cylindric) {
          // The same shift for the vertical block. Its figures take the left of the first
          // direction's column, 1375, and the second column stays empty. Tops are not copied, so
          // the block keeps its own slightly lower rows, for example 680 instead of 666.
          const std::pair<const char*, const char*> pairs[] = {
              {"shpVertical", "shpCylindric"}, {"lblVertical", "lblCylindric"}, {"lblVEMin", "lblCEMin"},
              {"lblVEAve", "lblCEAve"},        {"lblUnitVEMin", "lblUnitCEMin"}, {"lblUnitVEAve", "lblUnitCEAve"},
              {"txtVEMin", "txtC1EMin"},       {"txtVEAve", "txtC1EAve"}};
          for (const auto& [moved, place] : pairs)
            Control<report::Control>(vil, moved).SetLeft(Control<report::Control>(vil, place).Left());
        }
      }
      // One shared grid again, for the semi cylindric and the vertical figures.
      ++i;
    }
    // What follows needs luminance grids. Without luminance lanes is 0 and there are no lane rows
    // to read.
    if (!luminance) return;
    LaneRowUniformities(lu, reads, i, lanes);
    if (!hardShoulder) return;
    Show(lu, {"lblHS"});
    // LaneRowUniformities has left i on the hard shoulder's luminance grid, so Uo, LAve and the
    // observer position have to be read before i moves on.
    const float uo = reads.Summary(i, hvLuminance, hvMinOnAAve);
    const float average = reads.Summary(i, hvLuminance, hvAAve);
    SetField(lu, "txtObsYHS", hv::widgets::FormatNumber(reads.ObserverY(i), QStringLiteral("0.000")));
    SetField(lu, "txtLAveHS", Figure(average, hvPrecisionLU));
    SetField(lu, "txtUoHS", ComparedFigure(uo, hvPrecisionPE));
    // The hard shoulder's illuminance grid lies between its luminance grid
    // and its centre line.
    i += horizontal ? 2 : 1;
    SetField(lu, "txtULHS", ComparedFigure(reads.Summary(i, hvLuminance, hvMinOnMax), hvPrecisionPE));
  };
}

}  // namespace hv::reports

namespace hv::reports {

// Ties the name of each report to a function that builds it from a context. A new summary class
// needs a line here before the factory can create it by name.
void RegisterStandardSections(SectionFactory& sections) {
  // The type cannot be deduced from the argument, which is why the calls below spell out
  // operator() with an explicit template argument.
  const auto add = [&sections]<class T>(const char* name) {
    sections.Register(QString::fromLatin1(name),
                      [](const SectionContext& context) { return report::CreateReport<T>(context); });
  };
  add.operator()<rptStandard>("rptStandard");
  add.operator()<rptStandard2>("rptStandard2");
  add.operator()<rptSummaryCIE>("rptSummaryCIE");
  add.operator()<rptSummaryBS2>("rptSummaryBS2");
  add.operator()<rptSummaryBS3>("rptSummaryBS3");
  add.operator()<rptSummaryBS10>("rptSummaryBS10");
  add.operator()<rptSummaryCEN>("rptSummaryCEN");
  add.operator()<rptSummaryCIE140>("rptSummaryCIE140");
  add.operator()<rptSummaryCEN2004>("rptSummaryCEN2004");
}

}  // namespace hv::reports
