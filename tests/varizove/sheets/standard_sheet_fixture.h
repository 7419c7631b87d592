// Standard road projects of the real engine shown in the headless property
// grid, with a grid that records its Update calls and the Refresh flags it is
// given, and recording main-window links.
#pragma once

#include <QStringList>

#include <memory>
#include <set>

#include "engine/hvcompute.h"
#include "engine/settings_fixture.h"
#include "tests/varizove/sheets/recording_host.h"
#include "varizove/sheets/standard_sheet.h"

struct RecordingLinks : mdlStandard::StandardLinks {
  bool ViewSR() override { return viewSR; }
  void ActivateFullControl() override { calls << "ActivateFullControl"; }
  void Beep() override { calls << "Beep"; }
  bool viewSR = false;
  QStringList calls;
};

// The headless grid, counting Update and noting every Refresh flag.
class RecordingGrid final : public mdlSheet::SheetGrid {
 public:
  explicit RecordingGrid(hv::browser::BrowserModel& model) : inner_(model) {}
  QChar DecimalSeparator() const override { return inner_.DecimalSeparator(); }
  void Clear() override { inner_.Clear(); }
  hv::Result<int> Add(int Index, int Level, const QString& Key, const QString& Label, const QVariant& Value,
                      hv::browser::hvStyle Style, hv::browser::hvExtStyle ExtStyle, int Format, bool Enabled,
                      bool Visible) override {
    return inner_.Add(Index, Level, Key, Label, Value, Style, ExtStyle, Format, Enabled, Visible);
  }
  hv::Status AddItemList(const QVariant& Index, const QVariant& Item) override {
    return inner_.AddItemList(Index, Item);
  }
  hv::Status RemoveAllItemList(const QVariant& Index) override { return inner_.RemoveAllItemList(Index); }
  hv::Result<QVariant> Value(const QVariant& Index) const override { return inner_.Value(Index); }
  hv::Status SetValue(bool Refresh, const QVariant& Index, const QVariant& newValue) override {
    Note(Refresh, Index);
    return inner_.SetValue(Refresh, Index, newValue);
  }
  hv::Status SetLabel(bool Refresh, const QVariant& Index, const QString& newValue) override {
    return inner_.SetLabel(Refresh, Index, newValue);
  }
  hv::Status SetShowed(bool Refresh, const QVariant& Index, bool newValue) override {
    Note(Refresh, Index);
    return inner_.SetShowed(Refresh, Index, newValue);
  }
  hv::Status SetActived(bool Refresh, const QVariant& Index, bool newValue) override {
    Note(Refresh, Index);
    return inner_.SetActived(Refresh, Index, newValue);
  }
  hv::Status SetRange(const QVariant& Index, double smallest, double largest) override {
    return inner_.SetRange(Index, smallest, largest);
  }
  hv::Result<hv::browser::PropertyRow> Row(const QVariant& Index) const override { return inner_.Row(Index); }
  void Update() override {
    ++updates;
    inner_.Update();
  }
  void Forget() {
    updates = 0;
    refreshes.clear();
    touched.clear();
  }

  int updates = 0;
  std::set<bool> refreshes;
  QStringList touched;  // the rows set, shown or activated, in order

 private:
  void Note(bool refresh, const QVariant& index) {
    refreshes.insert(refresh);
    touched << index.toString();
  }
  mdlSheet::GridOf<hv::browser::BrowserModel> inner_;
};

class StandardSheetTest : public hvtest::SettingsFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(settings().AngleUnit(hv::hvDegrees).ok()); }

  // A road of `type` with `arrangement`: two lanes of 3.5 m (a BS3 road 7 m
  // wide), spacing 30, each group position of the arrangement 10 m high with
  // an overhang of 1 and a setback of 0.5, luminaires of 10000 lm, MF 0.8.
  void Make(hv::hvStandardType type, hv::hvArrangement arrangement,
            hv::hvDrivingDirections directions = hv::hvOneDirection) {
    project = hv::Project::Create();
    ASSERT_TRUE(project->IsAStandard(true).ok());
    road = std::dynamic_pointer_cast<hv::StandardProject>(*project->Standard());
    ASSERT_TRUE(road);
    ASSERT_TRUE(road->Type(type).ok());
    if (directions == hv::hvTwoDirections) {
      ASSERT_TRUE(road->DrivingDirections(directions).ok());
    }
    ASSERT_TRUE(road->Arrangement(arrangement).ok());
    if (type == hv::hvBS3Standard) {
      ASSERT_TRUE(road->RoadWidth(7.0f).ok());
    } else {
      ASSERT_TRUE(road->CountLanes(2).ok());
      ASSERT_TRUE(road->LaneWidth(3.5f).ok());
    }
    ASSERT_TRUE(road->Spacing(30).ok());
    for (const hv::hvGroupPosition position : {hv::hvLateral, hv::hvCentral}) {
      if (!road->Height(position).ok()) continue;  // not a position of this arrangement
      ASSERT_TRUE(road->Height(position, 10).ok());
      ASSERT_TRUE(road->Overhang(position, 1).ok());
      ASSERT_TRUE(road->Pole(position, 0.5f).ok());
    }
    for (int slot = 0; slot < 4; ++slot) {
      ASSERT_TRUE(road->Slot_(slot)->Flux(10000).ok());
      ASSERT_TRUE(road->Slot_(slot)->MF(0.8f).ok());
    }
    if (const auto surface = road->RoadSurface(); surface.ok()) {
      ASSERT_TRUE((*surface)->Number(hv::T("R3")).ok());
      ASSERT_TRUE((*surface)->Qo(0.07f).ok());
    }
    host.project = project;
  }

  hv::Status Build(int mode = 1) {
    grid.Forget();
    return mdlStandard::FillStandardProperties(sheet, project.get(), mode);
  }
  // Builds and forgets what the build did to the grid.
  void Built() {
    ASSERT_TRUE(Build().ok());
    grid.Forget();
  }
  // An edit as the grid's event hands it, the row taking the value when it
  // is not refused; true when it was refused.
  bool Edit(const QString& key, const QVariant& value) {
    bool cancel = false;
    mdlStandard::ModifyStandardProperty(sheet, *road, key, value, cancel);
    if (!cancel && Has(key)) {
      EXPECT_TRUE(model.Value(key, value).ok());
    }
    return cancel;
  }

  QVariant V(const QString& key) const { return model.Value(key).value_or(QVariant()); }
  const hv::browser::PropertyRow& R(const QString& key) const { return model.Row(*model.SearchIndex(key)); }
  bool Has(const QString& key) const { return model.SearchIndex(key).ok(); }
  bool Shown(const QString& key) const { return R(key).Showed; }
  bool Active(const QString& key) const { return R(key).Actived; }
  QStringList Items(const QString& key) const {
    QStringList items;
    for (const QVariant& item : R(key).Items) items << item.toString();
    return items;
  }
  QStringList Keys() const {
    QStringList keys;
    for (int i = 0; i < model.RowCount(); ++i) keys << model.Row(i).Key;
    return keys;
  }
  // The keys from `first` up to and including `last`.
  QStringList Keys(const QString& first, const QString& last) const {
    const QStringList all = Keys();
    const auto from = all.indexOf(first), to = all.indexOf(last);
    return from < 0 || to < from ? QStringList() : all.mid(from, to - from + 1);
  }

  RecordingHost host;
  hv::browser::BrowserModel model{QChar('.')};
  RecordingGrid grid{model};
  RecordingLinks links;
  mdlStandard::StandardSheet sheet{grid, host, links};
  std::shared_ptr<hv::Project> project;
  std::shared_ptr<hv::StandardProject> road;
};
