// The standard-road assistant over a real engine project: a recording main
// window (its calls in order, scripted answers of the chooser and of the
// generation), a scripted calculation-options dialog, a small catalogue of
// reflection tables (tests/data/services/catalogue.sql: R2 0.07, C1 0.1, N'7
// 0.09, R3 without Qo) and the engine's reflection table W9 (Qo 0.07).
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "catalog/catalog_test_util.h"
#include "catalog/db/catalog_db.h"
#include "engine/core/setting.h"
#include "engine/hvcompute.h"
#include "engine/settings_fixture.h"
#include "selection/fixture_manager.h"
#include "support/recording_sink.h"
#include "support/fake_session.h"
#include "support/temp_folder.h"
#include "varizove/standard/standard_assistant.h"

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace standardtest {

namespace fs = std::filesystem;
using namespace varizove::standard;

class RecordingHost : public StandardAssistantHost {
 public:
  const mdlGlobal::ProjectSession& Session() const override { return session_.Of(project); }
  bool ViewSR() const override { return viewSR; }
  QPixmap ButtonPicture(const QString& key) const override {
    QPixmap picture(48, 32);
    picture.fill(QColor::fromHsv(static_cast<int>(qHash(key) % 360), 120, 220));
    return picture;
  }
  std::shared_ptr<hv::selection::hvFixtureManager> FixtureManager() const override { return manager; }
  QString RTableByDefault() const override { return QString(); }
  void ActivateFullControl() override { calls << "ActivateFullControl"; }
  std::optional<hv::selection::hvFixture> ChooseMatrix(const hv::selection::hvFixture& current) override {
    calls << "ChooseMatrix";
    chooserCurrent = current;
    return chosen;
  }
  void ShowHelpContext(int context) override { calls << QStringLiteral("ShowHelpContext %1").arg(context); }
  void ProcessPendingEvents() override { calls << "ProcessPendingEvents"; }
  hv::Status FillStandardProperties(hv::Project&, int mode) override {
    calls << QStringLiteral("FillStandardProperties %1").arg(mode);
    return {};
  }
  void FillConfigurationHierarchy(hv::Project&, bool active) override {
    calls << QStringLiteral("FillConfigurationHierarchy %1").arg(active);
  }
  hv::Status GenerateProject(hv::Project& p) override {
    calls << "GenerateProject";
    if (generateAnswer.failed()) return generateAnswer;
    return p.Generate();
  }
  void ClearProject() override { calls << "ClearProject"; }
  void UpdateProject(hv::Project&, std::int32_t configuration, bool all, std::int32_t grid) override {
    calls << QStringLiteral("UpdateProject %1 %2 %3").arg(configuration).arg(all).arg(grid);
  }
  void ZoomAllGridsOrSpacing(hv::Project&) override { calls << "ZoomAllGridsOrSpacing"; }
  void Refresh() override { calls << "Refresh"; }

  std::shared_ptr<hv::Project> project;
  std::shared_ptr<hv::selection::hvFixtureManager> manager;
  bool viewSR = true;
  QStringList calls;
  hv::Status generateAnswer;
  std::optional<hv::selection::hvFixture> chosen;
  std::optional<hv::selection::hvFixture> chooserCurrent;

 private:
  hvtest::FakeSession session_;
};

// The options dialog's model, answered by a script (Cancel without one).
class ScriptedOptions : public OptionsDialog {
 public:
  explicit ScriptedOptions(std::function<bool(mdlGlobal::CalculationOptions&)> script) : script_(std::move(script)) {}
  void SetBox(int index, bool ticked) override { options_.SetBox(index, ticked); }
  void SetBoxEnabled(int index, bool enabled) override { options_.SetBoxEnabled(index, enabled); }
  void SetBoxShown(int index, bool shown) override { options_.SetBoxShown(index, shown); }
  void SetIleFieldsShown(bool shown) override { options_.IleFieldsShown = shown; }
  void SetHeight(double height) override { options_.Height = height; }
  void SetMF(double mf) override { options_.MF = mf; }
  void SetMode(int mode) override { options_.Mode = mode; }
  bool Run() override {
    if (opened) *opened = options_;
    return script_ ? script_(options_) : false;
  }
  const mdlGlobal::CalculationOptions& Options() const override { return options_; }

  // The dialog as it was shown.
  std::optional<mdlGlobal::CalculationOptions>* opened = nullptr;

 private:
  std::function<bool(mdlGlobal::CalculationOptions&)> script_;
  mdlGlobal::CalculationOptions options_;
};

class AssistantTest : public ::testing::Test {
 protected:
  AssistantTest() {
    const std::string catalogue = (folder_.Path() / "Fixture.db").string();
    EXPECT_TRUE(hv::catalog::CreateCatalogue(catalogue).ok());
    EXPECT_EQ(catalog_test::Exec(catalogue, catalog_test::ReadText(fs::path(HV_TEST_DATA) / "services" /
                                                                   "catalogue.sql")),
              "");
    host.manager = std::make_shared<hv::selection::hvFixtureManager>();
    EXPECT_TRUE(host.manager->OpenDatabase(catalogue));
    const fs::path road = folder_.Path() / "road";
    fs::create_directory(road);
    fs::copy_file(fs::path(HV_TEST_DATA) / "calculation" / "rtable.typ", road / "W9.typ");
    const std::string folder = road.string() + "/";
    EXPECT_TRUE(hv::EngineSetting().MatrixPath(hv::hvROADFormat, hv::Text(std::u16string(folder.begin(), folder.end()))).ok());
  }

  // A project whose standard road of `type` passes its validation with
  // `arrangement`: two lanes of 3.5 (BS3: a road of 7), spacing 30, the
  // surface C1 with Qo 0.08, a central reserve of 2, hard shoulders of 2.5,
  // mounting height 10, overhang 1, setback 0.5, and on every slot a
  // catalogue luminaire (ID 10 + slot, matrix "M" + slot, flux 1000 + slot,
  // MF 0.8, description "Lum" + slot).
  std::shared_ptr<hv::StandardProject> NewProject(hv::hvStandardType type, hv::hvArrangement arrangement,
                                                  hv::hvDrivingDirections directions = hv::hvOneDirection,
                                                  std::shared_ptr<hv::Project> project = nullptr) {
    host.project = project ? project : hv::Project::Create();
    EXPECT_TRUE(host.project->IsAStandard(true).ok());
    auto road = Road();
    EXPECT_TRUE(road->Type(type).ok());
    if (road->DrivingDirections().ok()) {
      EXPECT_TRUE(road->DrivingDirections(directions).ok());
    }
    EXPECT_TRUE(road->Arrangement(arrangement).ok());
    if (type == hv::hvBS3Standard) {
      EXPECT_TRUE(road->RoadWidth(7.0f).ok());
    } else {
      EXPECT_TRUE(road->CountLanes(2).ok());
      EXPECT_TRUE(road->LaneWidth(3.5f).ok());
    }
    EXPECT_TRUE(road->Spacing(30.0f).ok());
    if (auto surface = road->RoadSurface(); surface.ok()) {
      EXPECT_TRUE((*surface)->Number(hv::Text(u"C1")).ok());
      EXPECT_TRUE((*surface)->Qo(0.08f).ok());
    }
    // Refused where the type or arrangement has none.
    road->CentralReserve(2.0f).ignore();
    road->Emergency(2.5f).ignore();
    for (int slot = 0; slot < 4; ++slot) {
      hv::Fixture& f = *road->Slot_(slot);
      EXPECT_TRUE(f.ID(10 + slot).ok());
      EXPECT_TRUE(f.Matrix(hv::Text(u"M" + std::u16string(1, static_cast<char16_t>(u'0' + slot)))).ok());
      EXPECT_TRUE(f.Flux(1000.0f + static_cast<float>(slot)).ok());
      EXPECT_TRUE(f.MF(0.8f).ok());
      EXPECT_TRUE(f.Description(hv::Text(u"Lum" + std::u16string(1, static_cast<char16_t>(u'0' + slot)))).ok());
    }
    for (hv::hvGroupPosition p : {hv::hvLateral, hv::hvCentral}) {
      if (road->Height(p).ok()) {
        EXPECT_TRUE(road->Height(p, 10.0f).ok());
        EXPECT_TRUE(road->Overhang(p, 1.0f).ok());
        EXPECT_TRUE(road->Pole(p, 0.5f).ok());
      }
    }
    EXPECT_TRUE(road->Validate().ok()) << road->Validate().text();
    return road;
  }

  std::shared_ptr<hv::StandardProject> Road() const {
    return std::dynamic_pointer_cast<hv::StandardProject>(*host.project->Standard());
  }

  // A freshly loaded assistant, activated as its first showing does.
  std::unique_ptr<StandardAssistant> Open(bool activate = true) {
    auto form = std::make_unique<StandardAssistant>(host);
    form->unload = [this] { host.calls << "unload"; };
    form->makeOptionsDialog = [this] {
      auto dialog = std::make_unique<ScriptedOptions>(optionsScript);
      dialog->opened = &optionsOpened;
      return dialog;
    };
    form->Load();
    if (activate) form->Activate();
    return form;
  }

  // A project read from a stream of the "1.0.3" layout.
  static std::shared_ptr<hv::Project> OlderProject() {
    auto project = hv::Project::Create();
    hv::MemoryStream stream(hvtest::ReadBytes(fs::path(HV_TEST_DATA) / "project" / "files" / "contents_1_0_3.bin"));
    EXPECT_TRUE(project->Load(stream).ok());
    EXPECT_EQ(project->Version(), hv::Text(u"1.0.3"));
    return project;
  }

  // The stream of the standard road, to see that nothing changed.
  std::vector<std::uint8_t> Stream() const {
    hv::MemoryStream stream;
    EXPECT_TRUE(Road()->Save(stream, false).ok());
    return stream.Bytes();
  }

  hvtest::SettingsScope engine_;
  hvtest::TempFolder folder_;
  hvtest::RecordingSink status;
  RecordingHost host;
  std::function<bool(mdlGlobal::CalculationOptions&)> optionsScript;
  std::optional<mdlGlobal::CalculationOptions> optionsOpened;
};

// The value a field shows, as text with 7 significant digits; its text for
// text fields and the R-table list.
inline QString Shown(const StandardAssistant& form, Ctl c) {
  const Control& control = form.fields[c];
  if (control.kind == Kind::Text || control.kind == Kind::Combo) return control.text.Text();
  const auto& value = control.number.Value();
  return value ? QString::number(*value, 'g', 7) : QString();
}

}  // namespace standardtest
