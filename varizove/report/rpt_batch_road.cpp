/*
 * Prints the standard and the road of a search: pictures of arrangement and traffic, the lane,
 * road and surface figures, and the calculations asked for. The constructor puts the controls at
 * their design positions and the report-start handler sets the captions. The format handler
 * branches on the batch's standard, which may replace the title, hide or move controls and set the
 * flags for lanes, surface and hard shoulder. The code after the switch obeys those flags, so
 * these values are read from the engine just where they apply; a failing read throws.
 */
#include "engine/hvcompute.h"
#include "engine/standards/standard_batch.h"
#include "varizove/report/rpt_batch_sections.h"
#include "varizove/report/rpt_search_sections.h"
#include "varizove/report/standard_section_support.h"
#include "varizove/services/entry_guard.h"

namespace hv::reports {

using namespace standard;
using mdlGlobal::ValueOrThrow;

// Rectangles are left, top, width and height. Items of a row depend on each other's edges, so a
// change to one means checking its neighbours: the road width field ends at 6407 + 648 = 7055, and
// lblUnit1 follows 36 units later at 7091.
rptStandardBatch::rptStandardBatch(SectionContext context)
    : Section(QStringLiteral("rptStandardBatch"), std::move(context)) {
  AddBand(report::BandKind::PageHeader, QStringLiteral("PageHeader"), 0);
  AddBand(report::BandKind::PageFooter, QStringLiteral("PageFooter"), 0);
  report::Band& detail = AddBand(report::BandKind::Detail, QStringLiteral("Detail"), 2895);

  AddField(detail, "txtStandard", {0, 72, 4320, 288}, {}).SetFont(report::TextFont(QStringLiteral("Arial"), 10, true));
  AddLabel(detail, "lblInformation", {36, 435, 3825, 285}, {}, true, Qt::AlignLeft, 8.5, true);
  detail.Add<report::Line>(QStringLiteral("Line1")).SetPoints(72, 720, 10260, 720);
  AddLabel(detail, "lblArrangement", {72, 1044, 1188, 252}, {}, true, kRight);
  // Doubles as the default: the format handler replaces it only when it finds a picture for an
  // arrangement that is not free.
  AddImage(detail, "imgArrangement", {1332, 864, 432, 396}, DesignPicture(RoadDesign::Arrangement));
  AddLabel(detail, "lblDriving", {2100, 1005, 1590, 285}, {}, true, kRight);
  AddImage(detail, "imgDriving", {3759, 864, 396, 396}, DesignPicture(RoadDesign::Driving));
  // Right-aligned captions reach left as far as the row leaves them room,
  // and the road width's group stands a little right, for Italian and German.
  AddLabel(detail, "lblWay", {4300, 1008, 1835, 288}, {}, true, kRight);
  AddImage(detail, "imgWay", {6207, 864, 396, 396}, DesignPicture(RoadDesign::Way));

  AddLabel(detail, "lblCountLanes", {0, 1365, 1800, 285}, {}, true, kRight);
  AddField(detail, "txtCountLanes", {1872, 1368, 324, 270}, {}, true, kRight).SetOutputFormat("0 ");
  AddLabel(detail, "lblLaneWidth", {1740, 1365, 1950, 285}, {}, true, kRight);
  AddField(detail, "txtLaneWidth", {3759, 1368, 648, 270}, {}, true, kRight).SetOutputFormat("0.000 ");
  AddLabel(detail, "lblUnit0", {4443, 1368, 396, 288}, {});
  AddLabel(detail, "lblRoadWidth", {4640, 1368, 1695, 288}, {}, true, kRight);
  AddField(detail, "txtRoadWidth", {6407, 1368, 648, 270}, {}, true, kRight).SetOutputFormat("0.000 ");
  AddLabel(detail, "lblUnit1", {7091, 1368, 396, 288}, {});
  AddLabel(detail, "lblCentral", {7251, 1368, 1332, 288}, {}, true, kRight);
  AddField(detail, "txtCentral", {8655, 1368, 648, 270}, {}, true, kRight).SetOutputFormat("0.000 ");
  AddLabel(detail, "lblUnit2", {9339, 1368, 360, 288}, {});

  AddLabel(detail, "lblRTable", {72, 1728, 1188, 288}, {}, true, kRight);
  AddField(detail, "txtRTable", {1332, 1728, 648, 270}, {});
  AddLabel(detail, "lblQo", {2499, 1728, 1188, 288}, {}, true, kRight);
  AddField(detail, "txtQo", {3759, 1728, 648, 270}, {}, true, kRight).SetOutputFormat("0.000 ");
  // The row is empty after Qo: the caption reaches left for Italian.
  AddLabel(detail, "lblHardShoulder", {6500, 1728, 2083, 288}, {}, true, kRight);
  AddField(detail, "txtHardShoulder", {8655, 1728, 648, 270}, {}, true, kRight).SetOutputFormat("0.000 ");
  AddLabel(detail, "lblUnit3", {9339, 1728, 360, 288}, {});

  AddLabel(detail, "lblCalculation", {135, 2070, 1125, 285}, {}, false, kRight);
  // The boxes stand in two rows sharing columns near 3750, 6331 and 8641, with luminance to the
  // left in the first row. SetCalculationCaptions gives them their captions, calculationBoxes
  // their states.
  AddCheck(detail, "chkLuminance", {1317, 2089, 1488, 269});
  AddCheck(detail, "chkHIlluminance", {3750, 2085, 2550, 270});
  AddCheck(detail, "chkSIlluminance", {6331, 2089, 2280, 269});
  AddCheck(detail, "chkTI", {8641, 2089, 1630, 269});
  AddCheck(detail, "chkVIlluminance", {3750, 2415, 2550, 270});
  AddCheck(detail, "chkCIlluminance", {6331, 2415, 2280, 269});
  AddCheck(detail, "chkSR", {8641, 2415, 1630, 269});

  events.reportStart = [&detail] {
    // This title stays for hvCIE30_2Standard and for an unlisted standard; the other cases of the
    // format handler overwrite it.
    Control<report::Field>(detail, QStringLiteral("txtStandard")).SetText(ReportText(154));
    SetCaption(detail, QStringLiteral("lblInformation"), ReportText(63));
    SetCaption(detail, QStringLiteral("lblCalculation"), ReportText(82));
    const struct {
      const char* name;
      std::int32_t text;
    } captions[] = {{"lblArrangement", 155}, {"lblDriving", 157},   {"lblWay", 160},     {"lblCountLanes", 156},
                    {"lblLaneWidth", 158},   {"lblRoadWidth", 161}, {"lblCentral", 162}, {"lblRTable", 97},
                    {"lblQo", 98},           {"lblHardShoulder", 163}};
    for (const auto& caption : captions) SetCaption(detail, QString::fromLatin1(caption.name), CaptionText(caption.text));
    for (const char* unit : {"lblUnit0", "lblUnit1", "lblUnit2", "lblUnit3"})
      SetCaption(detail, QString::fromLatin1(unit), ReportText(159));
    SetCalculationCaptions(detail);
  };

  detail.events.format = [this, &detail] {
    // The explicit return type matters: without it the lambda would deduce a Field by value
    // instead of handing back the control on the band.
    const auto field = [&detail](const char* name) -> report::Field& {
      return Control<report::Field>(detail, QString::fromLatin1(name));
    };
    const hv::StandardBatch& batch = BatchOf(*this);
    // A failed query throws, so it cannot pass for a calculation that is switched off.
    const auto calculates = [&batch](std::int32_t code) { return ValueOrThrow(batch.Calculation(code)); };
    // The driving directions go in as a callable, so the engine is asked for them when
    // SetDrivingPictures calls it, not before.
    const auto pictures = [&] {
      SetDrivingPictures(detail, Context(), batch.Driving(),
                         [&batch] { return ValueOrThrow(batch.DrivingDirections()); });
    };
    const auto hideDrivingAndWay = [&] { Show(detail, {"lblDriving", "imgDriving", "lblWay", "imgWay"}, false); };
    // Luminance, the two illuminances and TI, with the vertical and the
    // hemispherical illuminance for the CEN types; SR only on display.
    const auto calculationBoxes = [&](bool cen) {
      Show(detail, {"lblCalculation"});
      ShowCheck(detail, "chkLuminance", calculates(hvSTDLuminance));
      ShowCheck(detail, "chkHIlluminance", calculates(hvSTDHorizontalIlluminance));
      if (cen) {
        ShowCheck(detail, "chkVIlluminance", calculates(hvSTDVerticalIlluminance));
        ShowCheck(detail, "chkSIlluminance", calculates(hvSTDHemiSpheric));
      }
      // Stands outside the cen branch, so this box also appears for hvCIE140Standard, unlike the
      // two above.
      ShowCheck(detail, "chkCIlluminance", calculates(hvSTDHemiCylindric));
      ShowCheck(detail, "chkTI", calculates(hvSTDTI));
      // With the setting off, the engine is not asked about SR at all.
      if (Context().settings.ViewSR) ShowCheck(detail, "chkSR", calculates(hvSTDSR));
    };

    const hvStandardType type = batch.Type();
    // The starting values fit the standards that leave them alone: hvCIE30_2Standard and
    // hvBS2Standard print lanes and surface but no hard shoulder.
    bool lanes = true, surface = true, hardShoulder = false;
    switch (type) {
      case hvCIE30_2Standard:
        pictures();
        break;
      case hvBS2Standard:
        field("txtStandard").SetText(ReportText(221));
        hideDrivingAndWay();
        break;
      case hvBS3Standard: {
        field("txtStandard").SetText(ReportText(220));
        hideDrivingAndWay();
        Show(detail, {"lblCountLanes", "txtCountLanes", "lblLaneWidth", "txtLaneWidth", "lblUnit0"}, false);
        // The road width takes the place of the lane row's first items.
        auto& value = field("txtRoadWidth");
        Control<report::Label>(detail, QStringLiteral("lblRoadWidth"))
            .SetLeft(Control<report::Label>(detail, QStringLiteral("lblCountLanes")).Left());
        value.SetLeft(field("txtCountLanes").Left());
        // The field must be moved before this line, which reads its new left edge: at 1872 with a
        // width of 648, the unit lands at 1872 + 648 + 20 = 2540.
        Control<report::Label>(detail, QStringLiteral("lblUnit1")).SetLeft(value.Left() + value.Width() + 20);
        // Keeps the code after the switch from reading lane and surface values. The lane controls
        // were hidden above; the surface controls are hidden by the last branch of this handler.
        lanes = surface = false;
        break;
      }
      case hvBS10Standard:
        field("txtStandard").SetText(ReportText(222));
        hideDrivingAndWay();
        // Set without asking HasAEmergency, so Emergency() has to succeed for this standard or
        // formatting throws.
        hardShoulder = true;
        break;
      case hvCENStandard:
      case hvCEN2004Standard:
        field("txtStandard").SetText(ReportText(270));
        pictures();
        // The surface row depends on luminance: without that calculation the row is hidden and
        // RoadSurface() is not read.
        surface = calculates(hvSTDLuminance);
        // hvCENStandard shares this case but keeps hardShoulder false, and HasAEmergency is not
        // asked of it.
        if (type == hvCEN2004Standard) hardShoulder = ValueOrThrow(batch.HasAEmergency());
        calculationBoxes(true);
        break;
      case hvCIE140Standard:
        field("txtStandard").SetText(ReportText(279));
        pictures();
        surface = calculates(hvSTDLuminance);
        calculationBoxes(false);
        break;
      default:
        // A search of no standard yet: the engine holds a surface only for
        // the standards that use one, and a missing one is no error.
        surface = batch.RoadSurface().ok();
        break;
    }

    // The free arrangements keep the design picture and no central reserve.
    bool central = false;
    // A null result is allowed and handled like a free arrangement: the picture stays as it is and
    // central stays false.
    const ArrangementPicture* arrangement = ArrangementPictureOf(batch.Arrangement());
    if (arrangement && arrangement->arrangement != hvFreeWithoutCentral &&
        arrangement->arrangement != hvFreeWithCentral) {
      SetButtonPicture(Control<report::Image>(detail, QStringLiteral("imgArrangement")), Context(),
                       QString::fromLatin1(arrangement->key));
      central = arrangement->central;
    }

    if (lanes) {
      field("txtCountLanes").SetValue(ValueOrThrow(batch.CountLanes()));
      field("txtLaneWidth").SetValue(ValueOrThrow(batch.LaneWidth()));
    }
    // Outside the lanes test, because hvBS3Standard prints a road width without any lane figures.
    field("txtRoadWidth").SetValue(batch.RoadWidth());
    Show(detail, {"lblCentral", "txtCentral", "lblUnit2"}, central);
    // Read only for an arrangement with a central reserve; for others the engine is not asked, so
    // a failing answer there cannot stop the section.
    if (central) field("txtCentral").SetValue(ValueOrThrow(batch.CentralReserve()));
    Show(detail, {"lblHardShoulder", "txtHardShoulder", "lblUnit3"}, hardShoulder);
    if (hardShoulder) field("txtHardShoulder").SetValue(ValueOrThrow(batch.Emergency()));
    if (surface) {
      // Throws if the surface is missing. The default case has tested for that with ok(); the
      // standards named in the switch count on having one.
      const auto road = ValueOrThrow(batch.RoadSurface());
      field("txtRTable").SetText(PlainText(road->Number()));
      field("txtQo").SetValue(road->Qo());
    } else {
      // Reached by hvBS3Standard, by the CEN types and CIE 140 without luminance, and by an
      // unlisted standard whose surface is missing.
      Show(detail, {"lblRTable", "txtRTable", "lblQo", "txtQo"}, false);
    }
  };
}

}  // namespace hv::reports
