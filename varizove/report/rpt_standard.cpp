/*
 * Prints the road and its luminaires as two report sections. Each constructor places named
 * controls with sample texts, the report start handler puts in the texts of the report, and the
 * format handlers read the project and fill, move or hide the controls. The handlers find controls
 * by name and type, so a name changed where it is added must change where it is looked up.
 * rptStandard has one detail band whose rows depend on the standard; rptStandard2 prints in a
 * group header and a group footer, each with room for two luminaires filled by the same helpers.
 */
#include "varizove/report/standard_section_support.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <functional>

#include "base/ordinary_file.h"
#include "varizove/report/standard_sections.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/procedures.h"

namespace hv::reports {
namespace {

using namespace standard;
using mdlGlobal::ValueOrThrow;
using report::CheckBox;
using report::Image;

// The protector's room, and the description's where it takes the whole line.
constexpr int kProtectorWidth = 2670;
// From the description's left at 1380 this reaches 6820, across the place of the protector's
// caption at 5010, so it is usable only once the protector is hidden.
constexpr int kWholeDescriptionWidth = 5440;
// The room the matrix name keeps from the text before it.
constexpr int kNameGap = 60;

// The width a text prints in a font (the report's own measure).
using TextMeasure = std::function<double(const QString&, const report::TextFont&)>;

}  // namespace

// Builds the road section. The page bands and their zero height only complete the section; all
// that prints stands in the detail band. The event handlers below keep a reference to that band,
// so it has to live as long as they do.
rptStandard::rptStandard(SectionContext context) : Section(QStringLiteral("rptStandard"), std::move(context)) {
  AddBand(report::BandKind::PageHeader, QStringLiteral("PageHeader"), 0);
  AddBand(report::BandKind::PageFooter, QStringLiteral("PageFooter"), 0);
  report::Band& detail = AddBand(report::BandKind::Detail, QStringLiteral("Detail"), 2385);

  // The first column of captions ends at 1790 and the third's at 6490, room
  // for the longest Italian and German captions; their values follow. The
  // central reserve and hard shoulder end their captions at 9060, the
  // French ones whole, the hard shoulder's reaching back over the empty
  // middle of its row.

  AddLabel(detail, "lblArrangement", {0, 680, 1790, 270}, "Arrangement :", true, kRight);
  // The pictures set here are those of the design. The format handler replaces this one only when
  // it knows a picture for the road's arrangement.
  AddImage(detail, "imgArrangement", {1875, 510, 425, 397}, DesignPicture(RoadDesign::Arrangement));
  AddLabel(detail, "lblDriving", {2296, 652, 1573, 269}, "Driving :", true, kRight);
  AddImage(detail, "imgDriving", {3940, 510, 397, 397}, DesignPicture(RoadDesign::Driving));
  AddLabel(detail, "lblWay", {4800, 652, 1690, 269}, "Way :", true, kRight);
  AddImage(detail, "imgWay", {6550, 510, 397, 397}, DesignPicture(RoadDesign::Way));
  // The false after the text builds a control hidden. The lane row, the calculation caption and
  // txtModel start that way, and the format handler shows the first two for the standards that
  // print them.
  AddLabel(detail, "lblCountLanes", {0, 1006, 1790, 284}, "Count lanes :", false, kRight);
  AddField(detail, "txtCountLanes", {1875, 1006, 312, 284}, "0", false, kRight).SetOutputFormat("#,##0 ");
  AddLabel(detail, "lblLaneWidth", {2257, 1006, 1612, 284}, "Lane width  :", false, kRight);
  AddField(detail, "txtLaneWidth", {3940, 1006, 652, 284}, "0.0", false, kRight).SetOutputFormat("0.000 ");
  AddLabel(detail, "lblRoadWidth", {4800, 1006, 1690, 284}, "Road width  :", true, kRight);
  AddField(detail, "txtRoadWidth", {6550, 1006, 638, 284}, "0.0", true, kRight).SetOutputFormat("0.000 ");
  AddField(detail, "lblUnit2", {9830, 1006, 355, 284}, "m");
  AddLabel(detail, "lblRTable", {0, 1375, 1790, 269}, "RTable :", true, kRight);
  AddField(detail, "txtRTable", {1875, 1375, 638, 269}, "Rxxxx");
  AddLabel(detail, "lblQo", {2679, 1375, 1190, 269}, "Qo :", true, kRight);
  AddField(detail, "txtQo", {3940, 1375, 652, 269}, "0", true, kRight).SetOutputFormat("0.000 ");
  AddLabel(detail, "lblCentral", {7480, 1006, 1580, 284}, "Central reserve :", true, kRight);
  AddField(detail, "txtCentral", {9130, 1006, 652, 284}, "0.0", true, kRight).SetOutputFormat("0.000 ");
  AddLabel(detail, "lblTitle", {99, 85, 8121, 269}, "Road detail", true, Qt::AlignLeft, 8.5, true);
  detail.Add<report::Line>(QStringLiteral("Line1")).SetPoints(85, 369, 10233, 369);
  AddField(detail, "lblUnit0", {4620, 1006, 397, 284}, "m", false);
  AddField(detail, "lblUnit1", {7230, 1006, 240, 284}, "m");
  AddField(detail, "lblUnit3", {9830, 1375, 355, 269}, "m");
  AddLabel(detail, "lblHardShoulder", {4700, 1375, 4360, 269}, "Hard shoulder :", true, kRight);
  AddField(detail, "txtHardShoulder", {9130, 1375, 652, 269}, "0.0", true, kRight).SetOutputFormat("0.000 ");
  AddField(detail, "txtModel", {1875, 2055, 885, 270}, "", false);
  AddCheck(detail, "chkHIlluminance", {3940, 1729, 2423, 269});
  AddCheck(detail, "chkSIlluminance", {6392, 1729, 2296, 269});
  AddCheck(detail, "chkLuminance", {1875, 1729, 2000, 269});
  // This box stands in the second line, under chkSIlluminance. Where the hemispherical box is not
  // used, the format handler lifts it to the first line.
  AddCheck(detail, "chkCIlluminance", {6392, 2055, 2310, 269});
  AddCheck(detail, "chkVIlluminance", {3940, 2055, 2423, 269});
  AddCheck(detail, "chkTI", {8830, 1729, 1319, 269});
  AddCheck(detail, "chkSR", {8830, 2055, 1333, 269});
  AddLabel(detail, "lblCalculation", {0, 1729, 1790, 269}, "Calculation :", false, kRight, 8.5);

  events.reportStart = [&detail] {
    const auto caption = [&detail](const char* name, const QString& text) { SetCaption(detail, name, text); };
    caption("lblTitle", ReportText(266));
    caption("lblArrangement", CaptionText(155));
    caption("lblDriving", CaptionText(157));
    caption("lblWay", CaptionText(160));
    caption("lblCountLanes", CaptionText(156));
    caption("lblLaneWidth", CaptionText(158));
    caption("lblRoadWidth", CaptionText(161));
    caption("lblCentral", CaptionText(162));
    caption("lblRTable", CaptionText(97));
    caption("lblQo", CaptionText(98));
    caption("lblHardShoulder", CaptionText(163));
    caption("lblCalculation", CaptionText(82));
    // The units are added as fields in spite of their lbl names, so they are looked up as Field
    // and given a text, where the captions above go through SetCaption.
    for (const char* unit : {"lblUnit0", "lblUnit1", "lblUnit2", "lblUnit3"})
      Control<Field>(detail, QString::fromLatin1(unit)).SetText(ReportText(159));
    SetCalculationCaptions(detail);
  };

  // Works in two steps: the switch over the standard settles which rows print and fills what only
  // that standard has, then the common part below fills the rows from the three flags. A new
  // standard needs its case in the switch; the common part can stay as it is.
  detail.events.format = [this, &detail] {
    const auto field = [&detail](const char* name) -> Field& {
      return Control<Field>(detail, QString::fromLatin1(name));
    };
    const auto image = [&detail](const char* name) -> Image& {
      return Control<Image>(detail, QString::fromLatin1(name));
    };
    const std::shared_ptr<hv::StandardProject> road = StandardOf(*this);

    // The directions are handed over as a function, so they are read only if the helper asks for
    // them, and a road that cannot give them fails only then.
    const auto pictures = [&] {
      SetDrivingPictures(detail, Context(), road->Driving(),
                         [&road] { return ValueOrThrow(road->DrivingDirections()); });
    };
    // Shows the calculation caption and a box for each quantity, marked by whether the road
    // calculates it. Without cen the vertical and hemispherical boxes are not touched and keep the
    // state they were built with.
    const auto calculationRows = [&](bool cen) {
      Show(detail, {"lblCalculation"});
      const auto box = [&](const char* name, std::int32_t code) { ShowCheck(detail, name, Calculates(*road, code)); };
      box("chkLuminance", hvSTDLuminance);
      box("chkHIlluminance", hvSTDHorizontalIlluminance);
      if (cen) {
        box("chkVIlluminance", hvSTDVerticalIlluminance);
        box("chkSIlluminance", hvSTDHemiSpheric);
      }
      box("chkCIlluminance", hvSTDHemiCylindric);
      if (!cen) {
        // With no hemispherical box in the first line, its place is free: this box goes up from
        // 2055 to 1729, the top of the horizontal illuminance box, and stays at its own left.
        auto& cylindric = Control<CheckBox>(detail, QStringLiteral("chkCIlluminance"));
        cylindric.SetTop(Control<CheckBox>(detail, QStringLiteral("chkHIlluminance")).Top());
      }
      box("chkTI", hvSTDTI);
      // The setting decides whether SR is mentioned at all; the road's own choice only decides the
      // mark in the box.
      if (Context().settings.ViewSR) box("chkSR", hvSTDSR);
      Show(detail, {"txtModel"}, false);
    };
    const auto hideDrivingAndWay = [&] { Show(detail, {"lblDriving", "imgDriving", "lblWay", "imgWay"}, false); };

    // The defaults are a road with lanes and a surface but no hard shoulder, which is what CIE
    // 30.2 prints. The cases below change only what differs.
    bool lanes = true, surface = true, hardShoulder = false;
    switch (road->Type()) {
      case hvCIE30_2Standard:
        pictures();
        break;
      case hvBS2Standard:
        hideDrivingAndWay();
        break;
      case hvBS3Standard: {
        hideDrivingAndWay();
        // The road width takes the place of the lane row's first items.
        auto& value = field("txtRoadWidth");
        auto& caption = Control<Label>(detail, QStringLiteral("lblRoadWidth"));
        const auto& lanesCaption = Control<Label>(detail, QStringLiteral("lblCountLanes"));
        // With the designed places the caption goes to 0, 1790 wide, the value to 1875, and the
        // unit to 1875 + 638 + 20 = 2533. The lane items sharing this place stay hidden because
        // lanes is set to false. Every place is read from another control, so formatting again
        // gives the same result.
        caption.SetLeft(lanesCaption.Left());
        caption.SetWidth(lanesCaption.Width());
        value.SetLeft(field("txtCountLanes").Left());
        field("lblUnit1").SetLeft(value.Left() + value.Width() + 20);
        lanes = surface = false;
        break;
      }
      case hvBS10Standard:
        hideDrivingAndWay();
        hardShoulder = true;
        break;
      case hvCENStandard:
      case hvCEN2004Standard: {
        pictures();
        const bool luminance = Calculates(*road, hvSTDLuminance);
        // Without a luminance calculation neither the lanes nor the surface print. The CIE 140
        // case below differs: there only the surface depends on luminance and the lane row prints
        // in any case.
        lanes = surface = luminance;
        // Only a CEN 2004 road is asked whether it has a hard shoulder; for the older CEN standard
        // the row stays hidden.
        if (road->Type() == hvCEN2004Standard) hardShoulder = ValueOrThrow(road->HasAEmergency());
        calculationRows(true);
        // The calculation mode is written, not printed.
        if (luminance) field("txtModel").SetText(ReportText(ValueOrThrow(road->Mode()) == hvModeA ? 271 : 272));
        break;
      }
      case hvCIE140Standard:
        pictures();
        surface = Calculates(*road, hvSTDLuminance);
        calculationRows(false);
        break;
      default:
        // Not an error: a road of no standard yet. The engine holds a
        // surface only for the standards that use one.
        surface = road->RoadSurface().ok();
        break;
    }

    // An arrangement without a row in the picture table gives null: the designed picture then
    // stays and the central reserve is hidden with its caption and unit.
    bool central = false;
    if (const ArrangementPicture* row = ArrangementPictureOf(road->Arrangement())) {
      SetButtonPicture(image("imgArrangement"), Context(), QString::fromLatin1(row->key));
      central = row->central;
    }
    // The lane row was built hidden, so there is nothing to undo when lanes is false. The count
    // and the width are read only here, which keeps a standard without lanes from failing on them.
    if (lanes) {
      field("txtCountLanes").SetValue(ValueOrThrow(road->CountLanes()));
      field("txtLaneWidth").SetValue(ValueOrThrow(road->LaneWidth()));
      Show(detail, {"lblCountLanes", "txtCountLanes", "lblLaneWidth", "txtLaneWidth", "lblUnit0"});
    }
    field("txtRoadWidth").SetValue(road->RoadWidth());
    Show(detail, {"lblCentral", "txtCentral", "lblUnit2"}, central);
    // Read only for an arrangement that has a reserve, since ValueOrThrow turns a refused value
    // into an exception that would end the formatting. The hard shoulder and the surface below are
    // guarded the same way.
    if (central) field("txtCentral").SetValue(ValueOrThrow(road->CentralReserve()));
    Show(detail, {"lblHardShoulder", "txtHardShoulder", "lblUnit3"}, hardShoulder);
    if (hardShoulder) field("txtHardShoulder").SetValue(ValueOrThrow(road->Emergency()));
    if (surface) {
      field("txtRTable").SetText(PlainText(ValueOrThrow(road->RoadSurface())->Number()));
      field("txtQo").SetValue(ValueOrThrow(road->RoadSurface())->Qo());
    } else {
      Show(detail, {"lblRTable", "txtRTable", "lblQo", "txtQo"}, false);
    }
    // The height is fixed whatever rows are hidden. The lowest controls end at 2055 + 270 = 2325,
    // so 555 twips stay blank before the next section.
    detail.SetHeight(2880);
  };
}

namespace {

// One luminaire block: the elements of luminaire `n` with the tops of its
// lines A, B and C and the places of its matrix name and picture.
struct Block {
  // The number goes into the name of each text control of the block, which is how FillBlock and
  // FillSecond find them again. It has to be unique in the section, because the report start
  // handler searches both bands by these names.
  int n;
  int a, b, c;
  // All four blocks give this frame the same right edge, 9312 + 978 = 10290. FillBlock keeps that
  // edge and moves only the left one.
  Frame matrix;
  // The picture's full control name, passed unchanged to the fill helpers rather than built from
  // the number.
  QString image;
  Frame picture;
};

// Places the block's controls without any project data. Line A holds description, protector and
// matrix name, line B reflector and setting, line C source, wattage, flux and maintenance factor.
// The setting and the flux share the same caption left, 5010, which lets the flux take the
// setting's place when a luminaire has no separate parts.
void AddBlock(report::Band& band, const Block& block) {
  const auto name = [&block](const char* stem) { return Numbered(stem, block.n); };
  AddLabel(band, name("lblDescription"), {113, block.a, 1177, 270}, "Description :", true, kRight);
  AddField(band, name("txtDescription"), {1380, block.a, 3000, 270}, "");
  AddLabel(band, name("lblProtector"), {5010, block.a, 1110, 270}, "Protector :", true, kRight);
  AddField(band, name("txtProtector"), {6195, block.a, kProtectorWidth, 270}, "");
  AddField(band, name("txtMatrix"), block.matrix, "");
  AddLabel(band, name("lblReflector"), {128, block.b, 1176, 270}, "Reflector :", true, kRight);
  AddField(band, name("txtReflector"), {1380, block.b, 3000, 270}, "");
  AddLabel(band, name("lblSetting"), {5010, block.b, 1110, 270}, "Setting :", true, kRight);
  AddField(band, name("txtSetting"), {6195, block.b, 2670, 270}, "");
  auto& picture = band.Add<Image>(block.image);
  picture.SetFrame(block.picture.left, block.picture.top, block.picture.width, block.picture.height);
  AddLabel(band, name("lblSource"), {113, block.c, 1177, 270}, "Source :", true, kRight);
  AddField(band, name("txtSource"), {1375, block.c, 1304, 270}, "");
  AddLabel(band, name("lblWattage"), {2792, block.c, 879, 270}, "Wattage :", true, kRight);
  AddField(band, name("txtWattage"), {3742, block.c, 638, 270}, "", true, kRight);
  AddLabel(band, name("lblUnitWattage"), {4436, block.c, 355, 270}, "W");
  AddLabel(band, name("lblFlux"), {5010, block.c, 1110, 270}, "Flux :", true, kRight);
  AddField(band, name("txtFlux"), {6194, block.c, 609, 270}, "", true, kRight).SetOutputFormat("0.0");
  AddLabel(band, name("lblUnitFlux"), {6874, block.c, 369, 270}, "klm");
  AddLabel(band, name("lblMF"), {7540, block.c, 610, 270}, "MF :", true, kRight);
  AddField(band, name("txtMF"), {8220, block.c, 638, 270}, "", true, kRight).SetOutputFormat("0.00");
  // A name longer than its field is shortened, never run past the page or
  // into the thumbnail.
  for (const char* stem : {"txtDescription", "txtProtector", "txtMatrix", "txtReflector", "txtSetting", "txtSource"})
    Control<Field>(band, name(stem)).SetElides(true);
}

// The geometry columns of a group: height, overhang and setback, then the
// inclination line.
void AddGeometry(report::Band& band, int top, int inclinationTop, const QString& suffix, int firstUnit) {
  const auto name = [&suffix](const char* stem) { return QString::fromLatin1(stem) + suffix; };
  // The units are numbered through the whole section and do not take the suffix. Spacing has
  // txtUnit1, the header's group starts at 2 and the footer's at 5, three each, so the names run
  // from 1 to 7 without a gap. The report start handler counts on that.
  const auto unit = [firstUnit](int i) { return QStringLiteral("txtUnit%1").arg(firstUnit + i); };
  // Each caption as wide as its longest Italian or German text, each value
  // close after it, the unit a little after the value.
  AddLabel(band, name("lblHeight"), {2530, top, 1770, 270}, "Height :", true, kRight);
  AddField(band, name("txtHeight"), {4350, top, 652, 270}, "", true, kRight).SetOutputFormat("0.000");
  AddField(band, unit(0), {5030, top, 300, 270}, "m");
  AddLabel(band, name("lblOverhang"), {5330, top, 1000, 270}, "Overhang :", true, kRight);
  AddField(band, name("txtOverhang"), {6380, top, 652, 270}, "", true, kRight).SetOutputFormat("0.000");
  AddField(band, unit(1), {7060, top, 300, 270}, "m");
  AddLabel(band, name("lblSetBack"), {7360, top, 1880, 270}, "Setback :", true, kRight);
  AddField(band, name("txtSetBack"), {9290, top, 640, 270}, "", true, kRight).SetOutputFormat("0.000");
  AddField(band, unit(2), {9960, top, 273, 270}, "m");
  AddLabel(band, name("lblInclination"), {0, inclinationTop, 1450, 270}, "Inclination :", true, kRight);
  // A caption longer than its room is shortened rather than run into its value.
  for (const char* stem : {"lblHeight", "lblOverhang", "lblSetBack", "lblInclination"})
    Control<Label>(band, name(stem)).SetElides(true);
  AddField(band, name("txtInclination"), {1500, inclinationTop, 382, 270}, "", true, kRight).SetOutputFormat("0.0");
  AddLabel(band, name("lblDegree"), {1968, inclinationTop, 212, 270}, "\u00B0");
}

// Fills luminaire block `n` of `band` with `fixture`.
void FillBlock(const report::Band& band, int n, const QString& image, const hv::Fixture& fixture,
               const QString& pictures, const TextMeasure& measure) {
  const auto name = [n](const char* stem) { return Numbered(stem, n); };
  const auto field = [&](const char* stem) -> Field& { return Control<Field>(band, name(stem)); };
  const QString description = PlainText(fixture.Description());
  // An ID of 1 or more means that the description holds its parts separated by slashes:
  // description, protector, reflector, source, wattage and setting, in that order. The setting is
  // the sixth part although it prints on line B. Any other fixture has one free text, printed
  // whole.
  if (fixture.ID() >= 1) {
    // Replaces caption 56, given to each block at report start, which remains for a fixture with a
    // free description.
    Control<Label>(band, name("lblDescription")).SetCaption(CaptionText(69));
    const QString slash = QStringLiteral("/");
    field("txtDescription").SetText(mdlGlobal::TextField(description, slash, 1, false));
    field("txtProtector").SetText(mdlGlobal::TextField(description, slash, 2, false));
    field("txtReflector").SetText(mdlGlobal::TextField(description, slash, 3, false));
    field("txtSource").SetText(mdlGlobal::TextField(description, slash, 4, false));
    field("txtWattage").SetText(mdlGlobal::TextField(description, slash, 5, false));
    field("txtSetting").SetText(mdlGlobal::TextField(description, slash, 6, true));
  } else {
    auto& whole = field("txtDescription");
    whole.SetWidth(kWholeDescriptionWidth);
    whole.SetText(description);
    // The lookup uses the base type because the list mixes labels and fields. These controls must
    // go, as the widened description runs over the places of the protector and setting captions.
    for (const char* stem : {"lblProtector", "lblReflector", "lblSource", "lblWattage", "lblUnitWattage",
                             "lblSetting", "txtProtector", "txtReflector", "txtSource", "txtWattage", "txtSetting"})
      Control<report::Control>(band, name(stem)).SetVisible(false);
    // Flux and maintenance factor go up to line B.
    const int labels = Control<Label>(band, name("lblSetting")).Top();
    const int fields = field("txtSetting").Top();
    // The tops come from the hidden setting controls, not from fixed numbers, so the move is right
    // for any block. In block 1 the flux and maintenance factor rise from 1899 to 1560.
    for (const char* stem : {"lblFlux", "lblUnitFlux", "lblMF"}) Control<Label>(band, name(stem)).SetTop(labels);
    field("txtFlux").SetTop(fields);
    field("txtMF").SetTop(fields);
  }
  // The matrix name ends over the thumbnail. Past the room its line leaves
  // it takes what the text before it does not fill, so that a name is cut
  // only where the line has no room left for it.
  auto& matrix = field("txtMatrix");
  const QString matrixName = PlainText(fixture.Matrix());
  // The field to the left of the matrix name on line A: the protector when the parts print
  // separately, otherwise the widened description.
  auto& before = field(fixture.ID() >= 1 ? "txtProtector" : "txtDescription");
  // This edge stays the same when the band is formatted again, since the left and width set below
  // always add up to it. The designed split is taken from the constants for the same reason: the
  // width of the field before may already have been changed by an earlier pass.
  const int right = matrix.Left() + matrix.Width();
  const int designed = before.Left() + (fixture.ID() >= 1 ? kProtectorWidth : kWholeDescriptionWidth);
  // Rounded up, so that a fraction of a twip does not leave a text just short of its room and have
  // it shortened.
  const auto needs = [&measure](const Field& f, const QString& text) {
    return static_cast<int>(std::ceil(measure(text, f.Font())));
  };
  // With a protector the split is 6195 + 2670 = 8865, leaving the name 10290 - 8865 - 60 = 1365. A
  // name of 2000 after a protector text of 1500 moves the split to the larger of 7695 and 8230, so
  // 8230, and both fit. After a text of 2500 the split is 8695: the protector stays whole and the
  // name is shortened to 1535. The split never passes the designed one.
  int split = designed;
  if (right - split - kNameGap < needs(matrix, matrixName))
    split = std::min(designed, std::max(before.Left() + needs(before, before.Text()),
                                        right - kNameGap - needs(matrix, matrixName)));
  before.SetWidth(split - before.Left());
  matrix.SetLeft(split + kNameGap);
  matrix.SetWidth(right - split - kNameGap);
  // Against the right edge a short name stays over the picture, even though its field now begins
  // far to the left.
  matrix.SetAlignment(Qt::AlignRight);
  matrix.SetText(matrixName);
  field("txtFlux").SetValue(fixture.Flux());
  field("txtMF").SetValue(fixture.MF());
  // A picture that cannot be found or read leaves the image as it was.
  try {
    // The picture comes last and inside the try, so a failure here costs none of the texts already
    // set and does not stop the report.
    auto& picture = Control<Image>(band, image);
    const QString file = PlainText(fixture.Picture());
    if (file.isEmpty()) {
      // A fixture that names no picture clears the image, unlike one whose picture fails to load,
      // where the image keeps what it had.
      picture.ClearPicture();
    } else {
      QImage loaded;
      // The conditions below run in order: a path must be found, then the file must read as an
      // ordinary file within kMaxPictureBytes, and only then are its bytes decoded. SetPicture is
      // reached only with a decoded image.
      const QString path = PictureFile(pictures, file);
      std::string bytes;
      if (!path.isEmpty() &&
          hv::ReadOrdinaryFile(QFile::encodeName(path).toStdString(), hv::kMaxPictureBytes,
                               bytes) == hv::FileRefusal::None &&
          loaded.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                              static_cast<int>(bytes.size())))
        picture.SetPicture(loaded);
    }
  } catch (...) {
  }
}

// The second luminaire of a group, or every element of its block hidden.
void FillSecond(const report::Band& band, const hv::StandardProject& road, hvGroupPosition position, int n,
                const QString& image, const QString& pictures, const TextMeasure& measure) {
  // Decides whether the group's second block prints. The eight controls listed next belong to both
  // forms of a block, so they and the image simply follow this answer; the other eleven are hidden
  // here for a single luminaire and otherwise left to FillBlock, which hides them for a free
  // description.
  const bool doubled = ValueOrThrow(road.Doubled(position));
  const auto name = [n](const char* stem) { return Numbered(stem, n); };
  for (const char* stem : {"txtDescription", "txtMatrix", "txtFlux", "txtMF", "lblDescription", "lblFlux",
                           "lblUnitFlux", "lblMF"})
    Control<report::Control>(band, name(stem)).SetVisible(doubled);
  Control<Image>(band, image).SetVisible(doubled);
  if (!doubled) {
    for (const char* stem : {"lblProtector", "lblReflector", "lblSource", "lblWattage", "lblUnitWattage",
                             "lblSetting", "txtProtector", "txtReflector", "txtSource", "txtWattage", "txtSetting"})
      Control<report::Control>(band, name(stem)).SetVisible(false);
    return;
  }
  // The second fixture is asked for only once the group is known to be doubled; for a single one
  // the function has already returned.
  FillBlock(band, n, image, *ValueOrThrow(road.Fixture(position, hvSecond)), pictures, measure);
}

}  // namespace

// Builds the luminaire section. The group header prints the road's main group and the group footer
// the central group of a road that has both; the detail band between them is empty. Both bands are
// made by the same two helpers, so their control names differ only by suffix and number.
rptStandard2::rptStandard2(SectionContext context) : Section(QStringLiteral("rptStandard2"), std::move(context)) {
  AddBand(report::BandKind::PageHeader, QStringLiteral("PageHeader"), 0);
  AddBand(report::BandKind::PageFooter, QStringLiteral("PageFooter"), 0);
  report::Band& header = AddBand(report::BandKind::GroupHeader, QStringLiteral("GroupFixture"), 3420);
  AddBand(report::BandKind::Detail, QStringLiteral("Detail"), 0);
  report::Band& footer = AddBand(report::BandKind::GroupFooter, QStringLiteral("GroupFixtureCentral"), 3495);

  AddLabel(header, "lblFixture", {113, 71, 8887, 270}, "Luminaires details", true, Qt::AlignLeft, 8.5, true);
  header.Add<report::Line>(QStringLiteral("Line1")).SetPoints(85, 397, 10233, 397);
  AddLabel(header, "lblSpacing", {0, 510, 1450, 270}, "Spacing :", true, kRight);
  AddField(header, "txtSpacing", {1500, 510, 700, 270}, "", true, kRight).SetOutputFormat("0.000");
  AddField(header, "txtUnit1", {2230, 510, 300, 270}, "m");
  AddGeometry(header, 510, 865, QString(), 2);
  // The numbers after the block's own are the tops of lines A, B and C, followed by the matrix
  // name's frame, the image's name and its frame.
  AddBlock(header, {1, 1215, 1560, 1899, {9312, 1215, 978, 270}, "imgFixture", {9340, 1474, 921, 666}});
  AddBlock(header, {2, 2381, 2735, 3090, {9312, 2395, 978, 270}, "imgFixture2", {9345, 2670, 915, 675}});

  AddLabel(footer, "lblFixture2", {85, 85, 8872, 270}, "Central luminaires", true, Qt::AlignLeft, 8.5, true);
  footer.Add<report::Line>(QStringLiteral("Line2")).SetPoints(85, 454, 10233, 454);
  AddGeometry(footer, 567, 921, QStringLiteral("2"), 5);
  AddBlock(footer, {3, 1276, 1616, 1991, {9312, 1261, 978, 270}, "imgFixture3", {9340, 1531, 921, 680}});
  AddBlock(footer, {4, 2480, 2820, 3161, {9312, 2494, 978, 270}, "imgFixture4", {9340, 2764, 921, 680}});

  // Sets the texts that do not depend on the luminaires. The caption helper skips a name it does
  // not find as a label, while the units below are used without such a check and must all exist.
  events.reportStart = [this] {
    const auto caption = [this](const QString& name, const QString& text) {
      if (auto* label = Find<Label>(name)) label->SetCaption(text);
    };
    caption("lblFixture", ReportText(273));
    caption("lblFixture2", ReportText(245));
    caption("lblSpacing", CaptionText(165));
    // The empty suffix reaches the header's geometry and "2" the footer's, the same two suffixes
    // AddGeometry was given.
    for (const QString& suffix : {QString(), QStringLiteral("2")}) {
      caption("lblHeight" + suffix, CaptionText(147));
      caption("lblOverhang" + suffix, CaptionText(166));
      caption("lblSetBack" + suffix, CaptionText(167));
      caption("lblInclination" + suffix, CaptionText(107));
      caption("lblDegree" + suffix, ReportText(169));
    }
    for (int unit = 1; unit <= 7; ++unit) Find<Field>(QStringLiteral("txtUnit%1").arg(unit))->SetText(ReportText(159));
    for (int n = 1; n <= 4; ++n) {
      caption(Numbered("lblDescription", n), CaptionText(56));
      caption(Numbered("lblProtector", n), CaptionText(281));
      caption(Numbered("lblReflector", n), CaptionText(282));
      caption(Numbered("lblSetting", n), CaptionText(283));
      caption(Numbered("lblSource", n), CaptionText(284));
      caption(Numbered("lblWattage", n), CaptionText(285));
      caption(Numbered("lblFlux", n), CaptionText(113));
      caption(Numbered("lblMF", n), CaptionText(114));
    }
  };

  // The measure calls this section's MeasureText. The format handlers take a copy of it, because
  // they run after the constructor has returned and this local is gone.
  const TextMeasure measure = [this](const QString& text, const report::TextFont& font) {
    return MeasureText(text, font);
  };
  header.events.format = [this, &header, measure] {
    const std::shared_ptr<hv::StandardProject> road = StandardOf(*this);
    // A twin arrangement has its luminaires in the central group, so the header prints that one;
    // every other arrangement prints its lateral group here. For twin and opposite the central
    // group follows in the footer.
    const hvGroupPosition position = road->Arrangement() == hvTwin ? hvCentral : hvLateral;
    const auto field = [&header](const char* name) -> Field& { return Control<Field>(header, name); };
    // Both the inclination and the first block come from this fixture. It is fetched before any
    // field is written, so a refusal leaves the band unfilled rather than half filled.
    const auto first = ValueOrThrow(road->Fixture(position, hvFirst));
    field("txtSpacing").SetValue(road->Spacing());
    field("txtHeight").SetValue(ValueOrThrow(road->Height(position)));
    field("txtOverhang").SetValue(ValueOrThrow(road->Overhang(position)));
    // The setback printed is the road's Pole value for the group.
    field("txtSetBack").SetValue(ValueOrThrow(road->Pole(position)));
    field("txtInclination").SetValue(first->Inclination());
    const QString& pictures = Context().settings.PathOfPictures;
    FillBlock(header, 1, QStringLiteral("imgFixture"), *first, pictures, measure);
    FillSecond(header, *road, position, 2, QStringLiteral("imgFixture2"), pictures, measure);
  };

  footer.events.format = [this, &footer, measure] {
    const std::shared_ptr<hv::StandardProject> road = StandardOf(*this);
    // Only twin and opposite has a second group left to print. For the others the band is hidden
    // before the central group is asked for anything; a plain twin has already printed it in the
    // header.
    if (road->Arrangement() != hvTwinAndOpposite) {
      footer.SetVisible(false);
      return;
    }
    const auto field = [&footer](const char* name) -> Field& { return Control<Field>(footer, name); };
    const auto first = ValueOrThrow(road->Fixture(hvCentral, hvFirst));
    // The footer repeats the height, overhang, setback and inclination for the central group but
    // not the spacing, which is read without a group and stands once in the header.
    field("txtHeight2").SetValue(ValueOrThrow(road->Height(hvCentral)));
    field("txtOverhang2").SetValue(ValueOrThrow(road->Overhang(hvCentral)));
    field("txtSetBack2").SetValue(ValueOrThrow(road->Pole(hvCentral)));
    field("txtInclination2").SetValue(first->Inclination());
    const QString& pictures = Context().settings.PathOfPictures;
    FillBlock(footer, 3, QStringLiteral("imgFixture3"), *first, pictures, measure);
    FillSecond(footer, *road, hvCentral, 4, QStringLiteral("imgFixture4"), pictures, measure);
  };
}

}  // namespace hv::reports
