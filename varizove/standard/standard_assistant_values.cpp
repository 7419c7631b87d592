// StandardAssistant: the luminaire choice, the R-table's Qo, the road width
// and the lane lines.
#include <QSizeF>

#include <algorithm>
#include <cmath>

#include "platform/widgets/presenter.h"
#include "selection/fixture_manager.h"
#include "varizove/services/app_state.h"
#include "varizove/services/catalogue_procedures.h"
#include "varizove/services/form_procedures.h"
#include "varizove/services/luminaire_record.h"
#include "varizove/services/road_pictures.h"
#include "varizove/standard/standard_assistant.h"

namespace varizove::standard {

void StandardAssistant::ConnectReactions() {
  fields[kRTable].text.onChange = [this] { RTableChanged(); };
  fields[kCount].number.onChange = [this] {
    UpdateRoadWidth();
    DrawLaneLines();
  };
  fields[kLane].number.onChange = [this] { UpdateRoadWidth(); };
}

// --- The luminaire choice -----------------------------------------------------------

void StandardAssistant::ChooseFixture(int slot) {
  const auto s = static_cast<std::size_t>(slot);
  FixtureSlot& f = fixtureSlots[s];
  hv::selection::hvFixture current;
  if (f.ID != 0) {
    current = SlotRecord(slot, static_cast<float>(fields[Flux(slot)].number.ValueOrZero()),
                         static_cast<float>(fields[MF(slot)].number.ValueOrZero()));
  }
  const auto chosen = host_.ChooseMatrix(current);
  if (!chosen) return;
  if (const QString why = mdlGlobal::PhotometryRefusal(*chosen); !why.isEmpty()) {
    // The slot keeps its luminaire; the user chooses again from its field.
    if (focusField) focusField(Fixture(slot));
    (void)hv::widgets::ShowMessage(why, mdlGlobal::BrandText(51), hv::widgets::MessageButtons::Ok,
                                   hv::widgets::MessageIcon::Error);
    return;
  }
  const auto text = [](const std::string& value) { return QString::fromStdString(value); };
  f.ID = chosen->ID;
  if (f.ID < 1) {
    f.Matrix.clear();
    f.Filename = text(chosen->Filename);
  } else {
    f.Matrix = text(chosen->Number);
    f.Filename.clear();
  }
  f.IP = chosen->IP;
  f.PC = chosen->PC;
  f.CC = chosen->CC;
  f.LMF = chosen->LMF;
  f.LDF = chosen->LDF;
  f.Source = text(chosen->Source);
  f.Wattage = chosen->Wattage;
  f.Catalog = text(chosen->Catalog);
  f.Comment = text(chosen->Comment);
  f.Picture = text(chosen->PictureName);
  f.Format = chosen->Fmt;
  f.InclinationInLab = chosen->InclinationInLab;
  f.Category = chosen->Category;
  fields[Fixture(slot)].text.Write(text(chosen->Description));
  Put(Flux(slot), chosen->Flux);
  Put(MF(slot), chosen->MF);
  Notify();
}

// --- Qo of the R-table ---------------------------------------------------------------

void StandardAssistant::RTableChanged() {
  // Without a catalogue the look-up fails, and Qo stays 0.
  float qo = 0;
  if (const auto manager = host_.FixtureManager()) mdlGlobal::RTableQo(*manager, fields[kRTable].text.Text(), qo);
  Put(kQo, qo);
}

void StandardAssistant::RTableEntryClicked(int index) {
  if (index < 0 || index >= rTables.size()) return;
  // The entry's Qo, whether or not the click changes the list's text.
  if (fields[kRTable].text.Text() != rTables[index]) fields[kRTable].text.Write(rTables[index]);
  else RTableChanged();
}

// --- The lane row --------------------------------------------------------------------

void StandardAssistant::UpdateRoadWidth() {
  const auto& lane = fields[kLane].number.Value();
  const auto& count = fields[kCount].number.Value();
  // A field without a number leaves the road width as it was.
  if (!lane || !count) return;
  fields[kRoad].number.Write(*lane * *count);
}

void StandardAssistant::DrawLaneLines() {
  const auto& count = fields[kCount].number.Value();
  // Without a lane count the lines stay as they were drawn; the engine's
  // range of lanes bounds the drawing.
  if (!count) return;
  const int lanes = static_cast<int>(std::clamp(std::round(*count), 0.0, 8.0));
  laneLines = mdlGlobal::LaneLines(
      QSizeF(hv::roadpictures::kRoadPictureWidth, hv::roadpictures::kRoadPictureHeight), lanes,
      sketch.hardShoulder, sketch.secondCarriageway, sketch.leftHandTraffic);
  Notify();
}

}  // namespace varizove::standard
