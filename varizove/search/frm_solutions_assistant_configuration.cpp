// frmSolutionsAssistant: the configuration tab: the arrangement, driving and
// way buttons, the road picture with the fields over it and its lane lines,
// and the calculation options of the search.
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <vector>

#include "controls/statebutton/state_button.h"
#include "engine/standards/standard_batch.h"
#include "platform/widgets/image_list.h"
#include "platform/widgets/number_field.h"
#include "varizove/dialogs/dialog_layout.h"
#include "varizove/dialogs/frm_clc_options.h"
#include "varizove/dialogs/help_context.h"
#include "varizove/dialogs/modal_run.h"
#include "varizove/search/frm_solutions_assistant.h"
#include "varizove/search/search_host.h"
#include "varizove/services/app_state.h"
#include "varizove/services/caption_placement.h"
#include "varizove/services/field_clearance.h"
#include "varizove/services/form_procedures.h"
#include "varizove/services/road_pictures.h"

namespace varizove {

namespace {

// Where a caption over the road picture stands as designed, before it was
// moved clear of the drawing.
constexpr const char* kDesignedTop = "hvDesignedTop";
// Where a field over the road picture stands as the layout puts it, before
// its group was moved to clear its caption.
constexpr const char* kLaidOut = "hvLaidOut";
// The picture on which a caption's group last moved, and by how much.
constexpr const char* kGroupMove = "hvGroupMovePicture";
constexpr const char* kGroupMoveBy = "hvGroupMoveBy";
// "Ditto" stands in place of the other side's heights: centred on the width
// of a height field, on its row.
constexpr int kDittoSlot = 42;
constexpr int kDittoTop = 135;
// How far "Ditto" may move to stand clear: along the other side's height
// line more than across it.
constexpr QSize kDittoReach(40, 60);

using hv::statebutton::StateButton;
using mdlGlobal::UIText;

void SetButtonPicture(StateButton& button, const hv::widgets::ImageList* images, const QString& key) {
  if (!images) return;
  // A key the list does not hold leaves the button's face as it is.
  if (const auto picture = images->Picture(key)) button.Picture(*picture);
}


}  // namespace

// --- The buttons -------------------------------------------------------------------

void frmSolutionsAssistant::ArrangeButtonPanels() {
  const bool driving = model_.optDriving.visible, way = model_.optWay.visible;
  if (driving && way) return;
  if (driving) {
    pnlArrangement->move(pnlArrangement->x(), pnlWay->y());
  } else if (way) {
    pnlArrangement->move(pnlArrangement->x(), pnlWay->y());
    pnlWay->move(pnlWay->x(), pnlDriving->y());
  } else {
    pnlArrangement->move(pnlArrangement->x(), pnlDriving->y());
  }
}

void frmSolutionsAssistant::ShowArrangements(const hv::StandardBatch& batch) {
  const hv::hvStandardType t = batch.Type();
  const auto caption = CaptionOfStandard(t);
  if (!caption) return;
  const hv::widgets::ImageList* images = host_.ButtonImages();
  if (UsesDirections(t)) {
    // The design faces of the buttons whose pictures do not change.
    SetButtonPicture(*optDriving[0], images, QStringLiteral("Left"));
    SetButtonPicture(*optDriving[1], images, QStringLiteral("Right"));
    SetButtonPicture(*optWay[1], images, QStringLiteral("TwoWay"));
    optDriving[0]->setToolTip(UIText(2178));
    optDriving[1]->setToolTip(UIText(2179));
    optWay[0]->setToolTip(UIText(2113));
    optWay[1]->setToolTip(UIText(2112));
  }
  setWindowTitle(UIText(caption->caption) + QLatin1Char(' ') + UIText(caption->name));
  helpContextId_ = caption->helpContext;
  lblPointsPerLane->setVisible(t == hv::hvCIE30_2Standard);
  cboPointsPerLane->setVisible(t == hv::hvCIE30_2Standard);
  const bool calculated = t == hv::hvCENStandard || t == hv::hvCIE140Standard || t == hv::hvCEN2004Standard;
  cmdCalculation->setVisible(calculated);
  cmdQueryConstraint->setVisible(calculated);
  if (t == hv::hvBS3Standard) mdlGlobal::SetHelpContextID(txtLane, 39015);
  const auto buttons = ArrangementButtons(t);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    SetButtonPicture(*optArrangement[i], images, QString::fromLatin1(buttons[i].imageKey));
    optArrangement[i]->setToolTip(UIText(buttons[i].tooltip));
  }
  if (t == hv::hvBS3Standard) lblLane->setText(UIText(1414, QStringLiteral("Road width")));
}

void frmSolutionsAssistant::ShowWayPicture(int rightDriving) {
  SetButtonPicture(*optWay[0], host_.ButtonImages(),
                   rightDriving != 0 ? QStringLiteral("OneWayRight") : QStringLiteral("OneWayLeft"));
}

// --- The fields over the road picture --------------------------------------------------

void frmSolutionsAssistant::ShowLayout() {
  const FieldLayout& l = model_.Layout;
  // The fields' tops as designed, not where an earlier layout or placing of
  // the captions moved a group.
  for (QWidget* field : picStandard->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (qobject_cast<QLabel*>(field)) continue;
    if (const QVariant top = field->property(kDesignedTop); top.isValid()) field->move(field->x(), top.toInt());
    else field->setProperty(kDesignedTop, field->y());
  }
  const auto show = [](bool shown, std::initializer_list<QWidget*> widgets) {
    for (QWidget* w : widgets) w->setVisible(shown);
  };
  // The layout's lefts are the scene's; the picture shows it with room on each side.
  const auto left = [](int x, std::initializer_list<QWidget*> widgets) {
    for (QWidget* w : widgets) w->move(x + hv::roadpictures::kRoadPictureRoom, w->y());
  };
  // A range's three fields take the width its longest value needs, keeping
  // their gaps; a group that would then run past the picture moves left.
  const auto designed = [](QWidget* field) {
    constexpr const char* kDesignWidth = "hvDesignWidth";
    if (!field->property(kDesignWidth).isValid()) field->setProperty(kDesignWidth, field->width());
    return field->property(kDesignWidth).toInt();
  };
  const auto longest = [](const hv::widgets::NumberField* f) {
    return mdlGlobal::WidthForLongestValue(*f, f->Rule().smallest, f->Rule().largest, f->Rule().decimals);
  };
  // The scene's right end a group may reach: the picture's edge, or the first
  // of the road-surface fields where they stand on the group's row.
  const auto rightEnd = [&](const RangeLefts& r, const QWidget* field) {
    int end = hv::roadpictures::kRoadPictureShownWidth - 2 - hv::roadpictures::kRoadPictureRoom;
    if (!l.roadSurface) return end;
    const int top = field->y(), bottom = field->y() + field->height();
    const int x = cboRTable->x() - hv::roadpictures::kRoadPictureRoom;
    if (x > r.min && cboRTable->y() < bottom && cboRTable->y() + cboRTable->height() > top) end = std::min(end, x - 7);
    return end;
  };
  const auto range = [&](const RangeLefts& r, QWidget* label, hv::widgets::NumberField* min,
                         hv::widgets::NumberField* max, hv::widgets::NumberField* step) {
    const int design = designed(min);
    int width = design;
    for (hv::widgets::NumberField* f : {min, max, step}) width = std::max(width, longest(f));
    const int grow = width - design;
    const int shift = std::max(0, r.step + 2 * grow + width - rightEnd(r, step));
    for (QWidget* f : {min, max, step}) f->resize(width, f->height());
    left(r.label - shift, {label});
    left(r.min - shift, {min});
    left(r.max + grow - shift, {max});
    left(r.step + 2 * grow - shift, {step});
  };
  show(l.fixture, {lblFixture, txtFixture});
  show(l.ranges, {lblInclination, txtMinInclination, txtMaxInclination, txtStepInclination, lblHeight, txtMinHeight,
                  txtMaxHeight, txtStepHeight, lblOverhang, txtMinOverhang, txtMaxOverhang, txtStepOverhang});
  show(l.spacing, {lblSpacing, txtMinSpacing, txtMaxSpacing, txtStepSpacing});
  show(l.lane, {lblLane, txtLane});
  show(l.laneCount, {txtCount, lblCount, txtRoad, lblRoad, lblMult, lblEqual});
  show(l.roadSurface, {cboRTable, lblRTable, txtQo, lblQo});
  show(l.hardShoulder, {txtEmergency, lblEmergency});
  show(l.central, {lblCentral, txtCentral});
  show(l.ditto, {lblIdem});
  chkHS->setVisible(l.hardShoulderBox);

  left(l.fixtureLeft, {lblFixture, txtFixture});
  range(l.inclination, lblInclination, txtMinInclination, txtMaxInclination, txtStepInclination);
  range(l.height, lblHeight, txtMinHeight, txtMaxHeight, txtStepHeight);
  range(l.overhang, lblOverhang, txtMinOverhang, txtMaxOverhang, txtStepOverhang);
  range(l.spacingLefts, lblSpacing, txtMinSpacing, txtMaxSpacing, txtStepSpacing);
  left(l.laneRow, {txtCount, lblCount});
  left(l.laneRow + 41, {lblMult});
  left(l.laneRow + 58, {txtLane, lblLane});
  // The single fields show their longest value whole too; the lane row's
  // sign and road width follow a wider lane width.
  for (hv::widgets::NumberField* f : {txtLane, txtRoad, txtCentral, txtEmergency, txtQo})
    f->resize(std::max(designed(f), longest(f)), f->height());
  const int laneGrows = txtLane->width() - designed(txtLane);
  left(l.laneRow + 106 + laneGrows, {lblEqual});
  left(l.laneRow + 120 + laneGrows, {txtRoad, lblRoad});
  left(l.hardShoulderLabel, {lblEmergency});
  left(l.hardShoulderField, {txtEmergency});
  left(l.centralLabel, {lblCentral});
  left(l.centralField, {txtCentral});
  left(l.dittoLeft, {lblIdem});
  if (mdlGlobal::UILanguage()) lblLane->setText(UIText(l.laneLabelText));
  for (QLabel* label : picStandard->findChildren<QLabel*>())
    if (label != lblIdem) {
      label->setFont(QFont());  // the picture's own, should an earlier layout have made it smaller
      mdlGlobal::UnwrapCaption(*label);
      // On its one line at its designed height, wherever an earlier layout
      // moved it clear of the drawing.
      label->setWordWrap(false);
      const QVariant top = label->property(kDesignedTop);
      if (top.isValid()) label->move(label->x(), top.toInt());
      else label->setProperty(kDesignedTop, label->y());
      label->adjustSize();
    }
  chkHS->resize(std::max(chkHS->width(), chkHS->sizeHint().width()), chkHS->height());
  KeepFieldsOffTheDrawing();
  for (QWidget* field : picStandard->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!qobject_cast<QLabel*>(field)) field->setProperty(kLaidOut, field->pos());


  if (l.picture != 0 && l.picture != shownPicture_) {
    if (const auto picture = hv::roadpictures::RoadPicture(l.picture)) {
      picStandard->SetPicture(QPixmap::fromImage(*picture));
      picStandard->resize(picture->size() + QSize(0, picStandard->RoomBelow()));
      shownPicture_ = l.picture;
    }
  }
  // Where a caption finds no clear place beside its field it keeps this
  // fitting: inside the picture, on two lines or smaller rather than over
  // the caption next to it.
  mdlGlobal::KeepCaptionsInside(*picStandard, mdlGlobal::CaptionFit::WrapUpwardsOrShrink);
  DrawLaneLines();
  // Tab walks the road's fields as they now stand on the picture.
  ReadingTabOrder(*this);
}

std::vector<frmSolutionsAssistant::NamedGroup> frmSolutionsAssistant::NamedGroups() const {
  using hv::roadpictures::DimensionGroup;
  return {{lblFixture, {txtFixture}, std::nullopt, true},
          {lblInclination, {txtMinInclination, txtMaxInclination, txtStepInclination}, DimensionGroup::Inclination, true},
          {lblHeight, {txtMinHeight, txtMaxHeight, txtStepHeight}, DimensionGroup::Height, true},
          {lblOverhang, {txtMinOverhang, txtMaxOverhang, txtStepOverhang}, DimensionGroup::Overhang, true},
          {lblSpacing, {txtMinSpacing, txtMaxSpacing, txtStepSpacing}, DimensionGroup::Spacing, true},
          {lblRTable, {cboRTable}, std::nullopt, true},
          {lblQo, {txtQo}, std::nullopt, true},
          {lblCount, {txtCount}, DimensionGroup::Lanes, false},
          {lblLane, {txtLane}, DimensionGroup::Lanes, false},
          {lblRoad, {txtRoad}, DimensionGroup::Lanes, false},
          {lblEmergency, {txtEmergency}, DimensionGroup::HardShoulder, true},
          {lblCentral, {txtCentral}, DimensionGroup::CentralReserve, true}};
}

void frmSolutionsAssistant::KeepFieldsOffTheDrawing() {
  using namespace hv::roadpictures;
  const auto contents = RoadPictureRecord(model_.Layout.picture);
  if (!contents.ok()) return;
  const DrawnShapes shapes = ShapesOfRoadPicture(*contents);
  FieldObstacles obstacles{QRect(0, 0, kRoadPictureShownWidth, kRoadPictureHeight), shapes.poles, shapes.boxes,
                           shapes.lines, {}};
  std::vector<FieldGroup> groups;
  std::vector<NamedGroup> moving;
  for (const NamedGroup& named : NamedGroups()) {
    FieldGroup group{{}, named.gives ? DimensionLines(*contents, *named.gives) : std::vector<QLineF>{}};
    for (const QWidget* w : named.fields)
      if (!w->isHidden()) group.fields.push_back(w->geometry());
    if (!named.moves) {
      obstacles.fixed.insert(obstacles.fixed.end(), group.fields.begin(), group.fields.end());
    } else if (!group.fields.empty()) {
      groups.push_back(std::move(group));
      moving.push_back(named);
    }
  }
  const std::vector<QPoint> moves = KeepFieldsClear(groups, obstacles);
  // A range's caption goes with its fields.
  for (std::size_t i = 0; i < moving.size(); ++i) {
    for (QWidget* w : moving[i].fields) w->move(w->pos() + moves[i]);
    moving[i].caption->move(moving[i].caption->pos() + moves[i]);
  }
}

// --- Lane lines and road width ---------------------------------------------------------

void frmSolutionsAssistant::DrawLaneLines() {
  const FieldLayout& l = model_.Layout;
  if (const auto lanes = model_.LanesToDraw())
    mdlGlobal::DrawLaneLines(*picStandard, *lanes, l.HardShoulderShown, l.DualCarriageway, l.LeftHandLayout);
  PlaceCaptionsClear();
}

void frmSolutionsAssistant::PlaceCaptionsClear() {
  using namespace hv::roadpictures;
  if (model_.Layout.picture == 0) return;
  const auto contents = RoadPictureRecord(model_.Layout.picture);
  if (!contents.ok()) return;
  // Each field where the layout put it, whatever an earlier placing moved.
  for (QWidget* field : picStandard->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (const QVariant at = field->property(kLaidOut); at.isValid()) field->move(at.toPoint());
  PictureObstacles obstacles;
  obstacles.area = picStandard->rect();
  DrawnShapes shapes = ShapesOfRoadPicture(*contents);
  obstacles.lines = std::move(shapes.lines);
  obstacles.boxes = std::move(shapes.boxes);
  obstacles.poles = std::move(shapes.poles);
  obstacles.lines.insert(obstacles.lines.end(), picStandard->DrawnLines().begin(), picStandard->DrawnLines().end());
  const QImage shown = picStandard->Rendered();
  obstacles.drawing = DrawnPixels(shown, RoadPictureGrounds());
  // Each caption names the fields under it: a range caption its three
  // fields as one; the road row's "X" and "=" keep their places.
  const std::vector<NamedGroup> named = NamedGroups();
  // The range groups may move a little, fields and caption together, where
  // their caption finds no clear place.
  const std::vector<QLabel*> ranges = {lblInclination, lblHeight, lblOverhang, lblSpacing};
  std::vector<const QWidget*> grouped;
  std::vector<QLabel*> labels;
  std::vector<std::vector<QWidget*>> fieldsOf;
  std::vector<std::optional<std::size_t>> movable;
  std::vector<CaptionToPlace> captions;
  // Each named caption's prints, and how the row's fitting left it.
  struct Fitted {
    QFont font;
    bool wrapped;
    QRect geometry;
  };
  std::vector<std::vector<mdlGlobal::CaptionPrint>> prints;
  std::vector<Fitted> fitted;
  for (const auto& [label, fields, gives, moves] : named) {
    QRect area;
    std::vector<QRect> parts;
    for (const QWidget* field : fields)
      if (!field->isHidden()) {
        area = area.united(field->geometry());
        parts.push_back(field->geometry());
      }
    grouped.insert(grouped.end(), fields.begin(), fields.end());
    if (area.isNull()) continue;
    obstacles.fields.push_back(area);
    obstacles.fieldParts.push_back(std::move(parts));
    obstacles.fieldLines.push_back(gives ? DimensionLines(*contents, *gives) : std::vector<QLineF>{});
    if (label->isHidden() || label->text().isEmpty()) continue;
    // At its own print on one line, on two and three lines, then smaller, where the
    // larger finds no clear place.
    fitted.push_back({label->font(), label->wordWrap(), label->geometry()});
    prints.push_back(mdlGlobal::CaptionPrints(*label));
    CaptionToPlace caption{{}, fitted.back().geometry.topLeft(), area, {}};
    for (const mdlGlobal::CaptionPrint& print : prints.back()) {
      caption.sizes.push_back(print.size);
      caption.inks.push_back(print.ink);
    }
    labels.push_back(label);
    fieldsOf.push_back(fields);
    movable.push_back(std::find(ranges.begin(), ranges.end(), label) != ranges.end()
                          ? std::optional<std::size_t>(obstacles.fields.size() - 1)
                          : std::nullopt);
    captions.push_back(std::move(caption));
  }
  // The other fields, and the signs of the road row, keep their places.
  for (QWidget* child : picStandard->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isHidden() || std::find(grouped.begin(), grouped.end(), child) != grouped.end()) continue;
    auto* label = qobject_cast<QLabel*>(child);
    if (!label) {
      obstacles.fields.push_back(child->geometry());
    } else if (label != lblIdem &&
               std::none_of(named.begin(), named.end(), [label](const NamedGroup& n) { return n.caption == label; }) &&
               !label->text().isEmpty()) {
      labels.push_back(label);
      captions.push_back({{label->size()}, label->pos(), std::nullopt, {}});
    }
  }
  // The move a group made last on this picture is tried first: typing in the
  // road's fields places the captions again, mostly as before.
  std::vector<QPoint> lastMoves;
  for (QLabel* label : labels)
    lastMoves.push_back(label->property(kGroupMove).toInt() == model_.Layout.picture
                            ? label->property(kGroupMoveBy).toPoint()
                            : QPoint());
  const ClearedCaptions cleared = PlaceCaptionsMovingGroups(captions, obstacles, movable, lastMoves);
  const std::vector<PlacedCaption>& places = cleared.places;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (!captions[i].field) continue;
    const QPoint move = cleared.moves[i];
    labels[i]->setProperty(kGroupMove, model_.Layout.picture);
    labels[i]->setProperty(kGroupMoveBy, move);
    if (!move.isNull()) {
      for (QWidget* field : fieldsOf[i]) field->move(field->pos() + move);
      obstacles.fields[*movable[i]].translate(move);
    }
  }
  // A caption whose field leaves it no place inside the picture and clear of
  // every field keeps the place the fitting gave it.
  // Each caption reads against what lies under it; one over a line of the
  // drawing stands on a patch of the picture's own colour there, so that the
  // line passes under its text.
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const QRect box(places[i].at, captions[i].sizes[places[i].size]);
    if (!captions[i].field) {
      mdlGlobal::ShowCaptionLook(*labels[i], shown, CaptionInk(), false);
    } else if (!obstacles.area.contains(box) ||
               std::any_of(obstacles.fields.begin(), obstacles.fields.end(),
                           [&](const QRect& f) { return f.intersects(box); })) {
      labels[i]->setFont(fitted[i].font);
      labels[i]->setWordWrap(fitted[i].wrapped);
      labels[i]->setGeometry(fitted[i].geometry.translated(cleared.moves[i]));
      mdlGlobal::ShowCaptionLook(*labels[i], shown, CaptionInk(), false);
    } else {
      mdlGlobal::PrintCaption(*labels[i], prints[i][places[i].size], places[i].at);
      mdlGlobal::ShowCaptionLook(*labels[i], shown, CaptionInk(), places[i].overDrawing);
    }
  }
  PlaceDitto(obstacles, shown);
}

void frmSolutionsAssistant::PlaceDitto(const hv::roadpictures::PictureObstacles& obstacles, const QImage& shown) {
  if (lblIdem->isHidden() || lblIdem->text().isEmpty()) return;
  std::vector<QRect> taken;
  for (const QLabel* label : picStandard->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    if (label != lblIdem && !label->isHidden() && !label->text().isEmpty()) taken.push_back(label->geometry());
  const std::vector<mdlGlobal::CaptionPrint> prints = mdlGlobal::CaptionPrints(*lblIdem);
  const mdlGlobal::CaptionPrint& print = prints.front();
  const int slot = model_.Layout.dittoLeft + hv::roadpictures::kRoadPictureRoom;
  const QPoint designed(slot + (kDittoSlot - print.size.width()) / 2, kDittoTop);
  const auto at = ClearPlaceNear(designed, print.size, print.ink, kDittoReach, obstacles, taken);
  mdlGlobal::PrintCaption(*lblIdem, print, at.value_or(designed));
  mdlGlobal::ShowCaptionLook(*lblIdem, shown, CaptionInk(), false);
}

// --- The calculation options ------------------------------------------------------------

void frmSolutionsAssistant::cmdCalculation_Click() {
  using namespace mdlGlobal;
  const SearchAssistantModel& m = model_;
  frmCLCOptions dialog(this);
  dialog.setObjectName(QStringLiteral("frmCLCOptions"));
  dialog.setEnabled(true);
  PlaceForm(&dialog, 1, 1, this);
  const auto on = [&](CalcSwitch s) { return m.Calc[s]; };
  dialog.SetBox(kBoxLuminance, on(CalcSwitch::Luminance));
  dialog.SetBox(kBoxHorizontal, on(CalcSwitch::HorizontalIlluminance));
  const bool cen = m.BatchType == hv::hvCENStandard || m.BatchType == hv::hvCEN2004Standard;
  if (cen) {
    dialog.SetBox(kBoxVertical, on(CalcSwitch::VerticalIlluminance));
    dialog.SetBoxEnabled(kBoxVertical, !m.HoldsAValue({Quantity::VEAve, Quantity::VEMin}));
    dialog.SetBox(kBoxHemispherical, on(CalcSwitch::HemiSpheric));
    dialog.SetBoxEnabled(kBoxHemispherical, !m.HoldsAValue({Quantity::SEAve, Quantity::SEMin}));
  }
  dialog.SetBox(kBoxSemiCylindrical, on(CalcSwitch::HemiCylindric));
  dialog.SetBox(kBoxTI, on(CalcSwitch::TI));
  dialog.SetBoxShown(kBoxSR, host_.ViewSR());
  dialog.SetBox(kBoxSR, on(CalcSwitch::SR));
  const std::pair<int, std::vector<Quantity>> locks[] = {
      {kBoxHorizontal, {Quantity::EAve, Quantity::EMin, Quantity::EUo}},
      {kBoxLuminance, {Quantity::Uo, Quantity::LMin, Quantity::LAve, Quantity::Ul}},
      {kBoxSemiCylindrical, {Quantity::CEAve, Quantity::CEMin}},
      {kBoxTI, {Quantity::TI}},
      {kBoxSR, {Quantity::SR}}};
  for (const auto& [box, fields] : locks) dialog.SetBoxEnabled(box, !m.HoldsAValue(fields));
  if (m.BatchType == hv::hvCEN2004Standard && m.chkHS.value) {
    dialog.SetBox(kBoxSR, false);
    dialog.SetBoxEnabled(kBoxSR, false);
  }
  dialog.SetMode(m.Calc.cenMode != 0 ? 1 : 0);
  ShowModal(dialog, this);
  if (dialog.Cancel) return;
  CalcOptions options = m.Calc;
  const CalcSwitch switches[] = {CalcSwitch::Luminance, CalcSwitch::HorizontalIlluminance,
                                 CalcSwitch::VerticalIlluminance, CalcSwitch::HemiSpheric,
                                 CalcSwitch::HemiCylindric, CalcSwitch::TI, CalcSwitch::SR};
  for (int box = 0; box < kCalcSwitches; ++box) options[switches[box]] = dialog.Options().Box(box).ticked;
  options.cenMode = dialog.Options().Mode == 0 ? hv::hvModeA : hv::hvModeB;
  model_.ApplyCalcOptions(options);
}

}  // namespace varizove
