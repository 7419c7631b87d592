// The generation of a standard project's report with every chapter asked
// for: a composer that calls the section builders as a full report needs them
// (about 260 containers, stand-in sections where no section is built yet),
// then the run of the master report on its pages with the real fonts. The
// counters show the containers and the pages.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "base/c_numbers.h"
#include "bench/cadview/bench_support.h"
#include "engine/hvcompute.h"
#include "tests/support/recording_composers.h"
#include "varizove/report/frm_report.h"
#include "varizove/services/app_state.h"

namespace {

using cadview_bench::Added;
using cadview_bench::Require;

// These counts tie the project to the composer: StandardProject adds this many grids and
// configurations, and Compose loops to the same bounds when it passes their indexes to the section
// builders. A composer with bounds of its own could ask for an index the project does not have.
constexpr int kGrids = 6;
constexpr int kConfigurations = 2;
constexpr int kObservers = 4;
constexpr int kFixtures = 3;

std::shared_ptr<hv::Project> StandardProject() {
  auto project = hv::Project::Create();
  Require(project->ShortDescription(u"Ring road"));
  Require(project->Owner(u"Ann"));
  Require(project->IsAStandard(true));
  // The cast has to succeed, since its result is used directly: the project is marked as a
  // standard one on the line before for that reason.
  Require(std::dynamic_pointer_cast<hv::StandardProject>(*project->Standard())->Type(hv::hvCEN2004Standard));
  for (int c = 0; c < kConfigurations; ++c) {
    auto configuration = Added(project->Configurations());
    Require(Added(configuration->GroupsLuminaires())->Type(hv::hvLinearGroup));
    Require(Added(configuration->GroupsLuminaires())->Type(hv::hvSingleGroup));
  }
  for (int g = 0; g < kGrids; ++g) {
    auto grid = Added(project->Grids());
    Require(grid->Type(hv::hvRectangularGrid));
    for (std::int32_t code : {hv::hvIlluminance, hv::hvLuminance, hv::hvHemiSpheric})
      Require(grid->Calculation(code, true));
  }
  for (int o = 0; o < kObservers; ++o) Require(Added(project->Observers())->Calculation(hv::hvTI, true));
  (void)Added(project->Cameras());
  // Values as a calculation leaves them, varying over each grid so that its
  // views have levels to draw.
  for (int g = 0; g < kGrids; ++g) {
    auto grid = *project->Grids()->Item(g);
    // The point count is read back from the grid, so the stored results cover exactly the points
    // it reports, whatever its default size is.
    const std::int32_t points = *grid->Count();
    // The values run from 1 to 13 and repeat: on grid 0, point 0 gets 1, point 1 gets 1 + 7 = 8
    // and point 2 gets 1 + 14 % 13 = 2. Adding g shifts the pattern from grid to grid, while the
    // configurations and the three quantities of one grid share it.
    for (std::int32_t k = 0; k < kConfigurations; ++k)
      for (std::int32_t l = 0; l < points; ++l)
        for (std::int32_t code : {hv::hvIlluminance, hv::hvLuminance, hv::hvHemiSpheric})
          Require(grid->StoreResult_(static_cast<float>(1 + (l * 7 + g) % 13), code, k, l, -1, -1));
  }
  // This stays the last call, after every input and every stored value, so that nothing set here
  // follows the reset.
  project->ResetRecalculate(false);
  return project;
}

// Stands in for the report window's owner. Each node counts as checked, so no chapter is left out
// by choice, and the callbacks for progress and pages do nothing, which keeps their cost out of
// the timing.
class Host : public hv::reports::ReportHost {
 public:
  QWidget* HostWindow() override { return &window; }
  const mdlGlobal::ProjectSession& Session() const override { return session; }
  void ProcessReport(bool) override {}
  void UpdatePages(std::int32_t, std::int32_t, bool) override {}
  bool IsNodeChecked(const QString&) const override { return true; }
  bool ChildNodeChecked(const QString&) const override { return true; }
  void ModeDesign() override {}
  const mdlGlobal::AppSettings& ReportSettings() const override { return settings; }
  const hv::widgets::ImageList* ButtonImages() const override { return nullptr; }

  // A widget needs a living QApplication, so a Host may only be built once main has made one, as
  // the benchmark function does.
  QWidget window;
  mdlGlobal::ProjectSession session{StandardProject()};
  mdlGlobal::AppSettings settings;
};

// Every chapter of a standard project's report, in the order the report
// tree lists them.
class EveryChapter : public hvtest::RecordingComposers {
 public:
  // Keeps a plain reference to the report that is then handed this composer, so the composer must
  // not be used after that report is gone.
  explicit EveryChapter(hv::reports::frmReport& report) : report_(report) {}

  // The one generator overridden here, matching the CEN 2004 type that StandardProject sets.
  void GenerateCEN2004(hv::report::Report& rpt, hv::Project&, hv::reports::ReportHost&, std::int32_t& Top) override {
    try {
      Compose(rpt, Top);
    } catch (const std::exception& e) {
      // The report window keeps the reason to itself: a failing run says it here.
      std::fprintf(stderr, "The report's composition failed: %s\n", e.what());
      // Thrown on so that the caller still meets the failure. Swallowed here, a half composed
      // report would be timed as a whole one.
      throw;
    }
  }

 private:
  // Top goes through each builder in turn as the running position, so the order of the calls is
  // the order of the sections. Moving a call moves its section and those after it.
  void Compose(hv::report::Report& rpt, std::int32_t& Top) {
    hv::reports::frmReport& f = report_;
    bool newPage = false;
    f.SetReportOfTitle(rpt, "GENERAL", "General information", 36, 11, true, true, Top, 43, 10233, newPage);
    f.SetReportOfSchema(rpt, "SCHEMA", Top);
    f.SetReportOfStandard(rpt, "STANDARD", Top);
    f.SetReportOfStandard2(rpt, "STANDARD2", Top);
    newPage = true;
    f.SetReportOfTitle(rpt, "SUMMARY", "Summary", 36, 11, true, true, Top, 43, 10233, newPage);
    f.SetReportOfSummary(hv::hvCEN2004Standard, rpt, "SUMMARYVALUES", Top);
    f.SetReportOfGridsSummary(rpt, "GRIDSSUMMARY", Top);
    f.SetReportOfObserversSummary(rpt, "OBSSUMMARY", Top);
    f.SetReportOfPageBreak(rpt, Top);
    for (std::int32_t c = 0; c < kConfigurations; ++c) {
      f.SetReportOfConfigurationsDetails(rpt, "CFG" + QString::number(c), Top, c, true);
      f.SetReportOfGroupsDetails(rpt, "GROUP DETAILS", Top, c);
    }
    f.SetReportOfCADView(rpt, "PLANVIEW", Top, 0);
    f.SetReportOfCADView(rpt, "VIEW3D", Top, 1);
    for (std::int32_t g = 0; g < kGrids; ++g) f.SetReportOfGridsDetails(rpt, "GRID" + QString::number(g), Top, g);
    newPage = true;
    f.SetReportOfTitle(rpt, "GRIDRESULTS", "Grid results", 0, 11, true, true, Top, 0, 10233, newPage);
    for (std::int32_t c = 0; c < kConfigurations; ++c) {
      f.SetReportOfTitle(rpt, "CFGRESULTS" + QString::number(c), "Configuration", 136, 10, true, true, Top, 136, 10233,
                         newPage);
      // Over both configurations this makes 2 x 6 x 3 x 4 = 144 grid views and 2 x 6 = 12 sheets,
      // the bulk of the containers.
      for (std::int32_t g = 0; g < kGrids; ++g) {
        for (std::int32_t code : {hv::hvIlluminance, hv::hvLuminance, hv::hvHemiSpheric}) {
          // The values, the shading, the iso curves and the values over the CAD view.
          for (std::int32_t mode : {-1, 1, 2, 3}) {
            // The one selection object of the report is filled anew before each view. The
            // section's name carries configuration, grid, quantity and mode, so no two of the
            // views share a name.
            f.sv.Initialize(0, g, c, -1, QStringLiteral("Grid %1").arg(g), code, mode, 1, -1, -1);
            f.SetReportOfGridView(f.sv, rpt,
                                  QStringLiteral("VIEW(%1#%2#%3#%4)").arg(c).arg(g).arg(code).arg(mode), Top,
                                  newPage);
          }
        }
        f.SetReportOfSheet(rpt, QStringLiteral("SHEET%1#%2").arg(c).arg(g), Top, c, g);
      }
    }
    newPage = true;
    f.SetReportOfTitle(rpt, "OBSERVERRESULTS", "Observer results", 36, 11, true, true, Top, 43, 10233, newPage);
    f.SetReportOfObservers(rpt, "OBSERVERS", Top);
    newPage = true;
    for (int i = 0; i < kFixtures; ++i) {
      // The four builders below take no fixture argument, so the report's own fixture has to be
      // set before they are called.
      f.fixture = hv::Fixture::Create();
      const QString index = QString::number(i);
      f.SetReportOfFixtureHeader(rpt, "FIXTURE" + index, Top, newPage);
      f.SetReportOfPolarDiagram(rpt, "POLARDIAG_" + index, Top, true);
      f.SetReportOfKDiagram(rpt, "KDIAG_" + index, Top, true);
      f.SetReportOfFixtureDocument(rpt, "DOCUMENT_" + index, Top);
    }
    f.fixture.reset();
  }

  hv::reports::frmReport& report_;
};

// Gives 0 when the master has no band named Detail, so the counter then shows an empty report.
int Containers(const hv::report::Report& master) {
  const hv::report::Band* detail = master.FindBand(QStringLiteral("Detail"));
  return detail ? static_cast<int>(detail->Controls().size()) : 0;
}

// Host, report and composer are built once, outside the timed loop, so only GenerateReport is
// measured. The host is declared first and so outlives the report that refers to it.
void BM_GenerateStandardProjectReport(benchmark::State& state) {
  Host host;
  hv::reports::frmReport report(host);
  report.SetComposers(std::make_unique<EveryChapter>(report));
  for (auto _ : state) {
    // A failed generation ends the program, as its short time would otherwise pass for a good
    // figure.
    if (!report.GenerateReport(host.Session().Project(), host)) std::abort();
  }
  // Read after the loop, so both counters describe the last generation.
  state.counters["containers"] = Containers(*report.vwReport().ReportSource());
  state.counters["pages"] = report.vwReport().PageCount();
}
BENCHMARK(BM_GenerateStandardProjectReport)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Has to precede the QApplication, which chooses its platform plugin while it is constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  hv::UseCNumbers();
  const auto folder = QCoreApplication::applicationDirPath().toStdString();
  // The texts must be loaded before any benchmark runs. The first load that fails stops the others
  // and ends the program with 1.
  if (!mdlGlobal::CreateUILanguage("UK", folder).ok() || !mdlGlobal::CreateReportLanguage("UK", folder).ok() ||
      !mdlGlobal::CreateBrandingCompany("Orvik", folder).ok())
    return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  mdlGlobal::ReleaseTextObjects();
  return 0;
}
