// One lane, one number: a road searched by the engine, its solution handed
// over as a standard road and calculated, then lane k's figures read from
// every place that names a lane: the result window's summary, the properties
// pane, the report's summary, the solutions list, its .xlsx and its printout.
// Lane k is the lane whose centre line lies k-th from y = 0; the expected
// figures are read here from the lane-centre grid found by its position
// across the road (and, for the report's lane table, the luminance field
// whose observer walks that lane), never by the order the views read them in.
#include <QRegularExpression>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "controls/browser/browser_model.h"
#include "engine/standards/solution.h"
#include "engine/standards/standard_batch.h"
#include "support/fake_session.h"
#include "support/temp_folder.h"
#include "support/workbook.h"
#include "tests/support/scripted_presenter.h"
#include "tests/varizove/report/standard_report_fixture.h"
#include "tests/varizove/sheets/recording_host.h"
#include "varizove/results/summary.h"
#include "varizove/sheets/project_sheet.h"
#include "varizove/sheets/sheet_grid.h"
#include "varizove/solutions/frm_solutions.h"

namespace hv::reports::test {
namespace {

using report::test::TextsOf;

struct Links : mdlProject::ProjectLinks {
  void UpdateInternalAverage() override {}
  void Limits(float, float, float, float) override {}
  void FillDesignHierarchy(hv::Project&, bool, bool) override {}
  void UpdateProject(hv::Project&, std::int32_t, bool, std::int32_t) override {}
  bool ViewSR() override { return false; }
};

// The main window as the solutions list asks it: nothing to sort by, no limit.
struct ListHost : varizove::SolutionsHost {
  void ClearSort() override {}
  void AddSort(const QString&, std::int32_t) override {}
  void IndexSort(std::int32_t) override {}
  void Ascending(bool) override {}
  bool ViewSR() const override { return false; }
  std::int32_t MaxIterations() const override { return -1; }
  const mdlGlobal::ProjectSession& Session() const override { return session.Of(nullptr, batch); }
  void ToolVisible(const QString&, bool) override {}
  void ToolEnabled(const QString&, bool) override {}
  void ToolbarPopupMenu(const QString&) override {}
  QString FindNode(const QString& key) override { return key; }
  void SelectNode(bool, const QString&) override {}
  void BatchToQuick() override {}
  std::shared_ptr<hv::StandardBatch> batch;
  hvtest::FakeSession session;
};

struct Case {
  hvStandardType type;
  hvDriving driving;
  std::int32_t lanes;
  bool shoulder;  // CEN 2004 only
};

std::string Name(const Case& c) {
  static const char* const kTypes[] = {"", "CIE 30.2", "", "", "BS10", "CEN", "CIE 140", "CEN 2004"};
  return std::string(kTypes[c.type]) + (c.driving == hvLeftDriving ? ", left-hand" : ", right-hand") + ", " +
         std::to_string(c.lanes) + " lanes" + (c.shoulder ? ", hard shoulder" : "");
}

constexpr float kLaneWidth = 3.5f;
constexpr float kShoulder = 2.5f;

// A number the views print, read back; NaN when there is none.
double Number(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  return ok ? value : std::nan("");
}

class LaneNumbering : public StandardReport {
 protected:
  // The engine's search over one combination (spacing 30, height 10,
  // overhang 1) on the isotropic table: one solution, with no requirement.
  void Search(const Case& c) {
    batch = hv::StandardBatch::Create();
    ASSERT_TRUE(batch->Type(c.type).ok());
    if (!British(c.type)) {
      ASSERT_TRUE(batch->Driving(c.driving).ok());
    }
    ASSERT_TRUE(batch->CountLanes(c.lanes).ok());
    ASSERT_TRUE(batch->LaneWidth(kLaneWidth).ok());
    if (c.type == hvBS10Standard) {
      ASSERT_TRUE(batch->Arrangement(hvOppositeWithCentral).ok());
      ASSERT_TRUE(batch->CentralReserve(4.0f).ok());
      ASSERT_TRUE(batch->Emergency(kShoulder).ok());
    } else {
      ASSERT_TRUE(batch->Arrangement(hvSingleSidedRight).ok());
    }
    if (c.type != hvCIE30_2Standard && c.type != hvBS10Standard) {
      ASSERT_TRUE(batch->Calculation_(hvSTDLuminance).ok());
    }
    if (c.shoulder) {
      ASSERT_TRUE(batch->HasAEmergency(true).ok());
      ASSERT_TRUE(batch->Emergency(kShoulder).ok());
    }
    auto surface = *batch->RoadSurface();
    ASSERT_TRUE(surface->Number(hv::Text(u"rtable")).ok());
    ASSERT_TRUE(surface->Qo(0.07f).ok());
    auto fixture = hv::Fixture::Create();
    const std::string table = std::string(HV_TEST_DATA) + "/calculation/isotropic.mat";
    ASSERT_TRUE(fixture->Format(hvMATFormat).ok());
    ASSERT_TRUE(fixture->Filename(hv::Text(std::u16string(table.begin(), table.end()))).ok());
    ASSERT_TRUE(fixture->Flux(10.0f).ok());
    ASSERT_TRUE(batch->Fixtures()->Append_(false, fixture.get()).ok());
    ASSERT_TRUE(batch->Spacings()->Set(30, 30, 0).ok());
    ASSERT_TRUE(batch->Heights()->Set(10, 10, 0).ok());
    ASSERT_TRUE(batch->Overhangs()->Set(1, 1, 0).ok());
    const hv::Status valid = batch->Validate();
    ASSERT_TRUE(valid.ok()) << std::hex << valid.value();
    const hv::Status searched = batch->Calculate();
    ASSERT_TRUE(searched.ok()) << std::hex << searched.value();
    ASSERT_EQ((*batch->Solutions())->Count(), 1);
  }

  // The solution handed over to a standard road, as the solutions list's
  // "copy to quick" does, then calculated.
  void HandOver() {
    project = hv::Project::Create();
    ASSERT_TRUE(project->IsAStandard(true).ok());
    road = std::dynamic_pointer_cast<hv::StandardProject>(*project->Standard());
    ASSERT_TRUE(road);
    ASSERT_TRUE(batch->CopyTo2(0, road.get()).ok());
    context.project = project;
    Calculate();
  }

  float S(int g, std::int32_t q, std::int32_t s) const {
    return (*project->Grids()->Item(g))->Summary(q, s, 0, -1).value_or(-1);
  }
  float FirstY(int g) const { return *(*project->Grids()->Item(g))->y(hvGlobalSystem, 0); }
  float ObserverY(int g) const { return (*(*project->Grids()->Item(g))->Observer())->y(hvGlobalSystem); }

  // y of lane k's centre line: the carriageway starts after a hard shoulder
  // that lies before it (right-hand driving).
  static float LaneCentre(const Case& c, int k) {
    const float start = c.shoulder && c.driving == hvRightDriving ? kShoulder : 0.0f;
    return start + (static_cast<float>(k) - 0.5f) * kLaneWidth;
  }
  // The grid of the given type that computes luminance and starts on line y.
  int GridAlong(hvGridType type, float y) const {
    int found = -1;
    for (int g = 0; g < project->Grids()->Count(); ++g) {
      const auto grid = *project->Grids()->Item(g);
      if (grid->Type() != type || !grid->Calculation(hvLuminance).value_or(false)) continue;
      const float line = type == hvLinearGrid ? FirstY(g) : ObserverY(g);
      if (std::fabs(line - y) < 0.01f) {
        EXPECT_EQ(found, -1) << "two grids along y " << y;
        found = g;
      }
    }
    EXPECT_GE(found, 0) << "no grid along y " << y;
    return found;
  }
  // Lane k's Ul: the lane-centre grid along the lane's centre line; BS10,
  // whose lanes go by grid order whatever its driving side, its k-th lane
  // grid (after the main field), as 100 LMin / LMax.
  float ExpectedUl(const Case& c, int k) const {
    if (c.type == hvBS10Standard) return S(k, hvLuminance, hvMin) / S(k, hvLuminance, hvMax) * 100.0f;
    const int g = GridAlong(hvLinearGrid, LaneCentre(c, k));
    return g < 0 ? -1 : S(g, hvLuminance, hvMinOnMax);
  }

  // The views' readings of lane k's Ul.
  QString MemoUl(const QString& memo, int k) const {
    const QRegularExpression line(QStringLiteral("\\tUl ?%1 \\[%\\] : ([-0-9.]+)").arg(k));
    const QRegularExpressionMatch match = line.match(memo);
    EXPECT_TRUE(match.hasMatch()) << "no Ul " << k << " in\n" << memo.toStdString();
    return match.captured(1);
  }
  QString PaneRow(const QString& key) {
    for (int i = 0; i < model.RowCount(); ++i)
      if (model.Row(i).Key == key) return model.Row(i).Value.toString();
    ADD_FAILURE() << "no row " << key.toStdString();
    return {};
  }
  static const char* SummarySection(hvStandardType type) {
    switch (type) {
      case hvCIE30_2Standard: return "rptSummaryCIE";
      case hvBS10Standard: return "rptSummaryBS10";
      case hvCENStandard: return "rptSummaryCEN";
      case hvCIE140Standard: return "rptSummaryCIE140";
      default: return "rptSummaryCEN2004";
    }
  }
  static const char* ListSection(hvStandardType type) {
    switch (type) {
      case hvCIE30_2Standard: return "rptSolutionsCIE";
      case hvBS10Standard: return "rptSolutionsBS10";
      default: return "rptSolutionsCEN1";
    }
  }
  int ListColumn(const QString& header) {
    const auto& grid = list->spdSolutions().Model();
    for (int c = 1; c <= grid.MaxCols(); ++c)
      if (grid.Text(c, 0) == header) return c;
    ADD_FAILURE() << "no column " << header.toStdString();
    return 0;
  }

  RecordingHost host;
  Links links;
  hv::browser::BrowserModel model{QChar('.')};
  mdlSheet::GridOf<hv::browser::BrowserModel> pane{model};
  ListHost listHost;
  std::unique_ptr<varizove::frmSolutions> list;
  hv::testing::ScriptedPresenter presenter;
  hvtest::TempFolder folder;
  std::shared_ptr<hv::StandardBatch> batch;
};

TEST_F(LaneNumbering, LaneKReadsTheSameLaneInEveryViewFileAndHandOver) {
  std::vector<Case> cases;
  for (hvStandardType type : {hvCIE30_2Standard, hvCENStandard, hvCIE140Standard, hvCEN2004Standard, hvBS10Standard})
    for (hvDriving driving : {hvLeftDriving, hvRightDriving})
      for (std::int32_t lanes : {2, 3})
        for (bool shoulder : {false, true})
          if (!shoulder || type == hvCEN2004Standard)
            // BS10 keeps left-hand traffic: one driving side.
            if (type != hvBS10Standard || driving == hvLeftDriving) cases.push_back({type, driving, lanes, shoulder});

  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c));
    Search(c);
    HandOver();
    if (HasFatalFailure()) return;

    std::vector<float> expected;
    for (int k = 1; k <= c.lanes; ++k) expected.push_back(ExpectedUl(c, k));
    // Lanes 1 and N lie on either side of the luminaires' row: were they
    // swapped, every view below would show it.
    if (c.type != hvBS10Standard) {
      ASSERT_GT(std::fabs(expected.front() - expected.back()), 0.5f) << "the lanes cannot be told apart";
    }

    const varizove::SummarySource source{[](std::int32_t id) { return mdlGlobal::UIText(id); }, QStringLiteral("."),
                                         false};
    const auto memo = varizove::WriteSummary(*project, source);
    ASSERT_TRUE(memo.status.ok());
    ASSERT_TRUE(mdlProject::FillProjectProperties(pane, host, links, project.get(), 2).ok());
    const auto summary = Run(SummarySection(c.type));
    EXPECT_EQ(Errors(*summary), "");

    listHost.batch = batch;
    list = std::make_unique<varizove::frmSolutions>(listHost);
    ASSERT_TRUE(list->FillAll(batch).ok());
    const std::string path = folder.File("solutions" + std::to_string(&c - cases.data()) + ".xlsx");
    presenter.AnswerFile(QString::fromStdString(path));
    list->ExportSolutionsToExcelFile();
    const hvtest::Workbook book = hvtest::ReadWorkbook(path);

    context.batch = batch.get();
    context.RetrieveIndex = [](std::int32_t row) { return row == 1 ? 0 : -1; };
    const auto printout = Run(ListSection(c.type));
    EXPECT_EQ(Errors(*printout), "");

    for (int k = 1; k <= c.lanes; ++k) {
      SCOPED_TRACE("lane " + std::to_string(k));
      const double want = expected[static_cast<std::size_t>(k - 1)];
      const QString n = QString::number(k);
      EXPECT_NEAR(Number(MemoUl(memo.text, k)), want, 0.002) << "memo";
      EXPECT_NEAR(Number(PaneRow("UL" + n)), want, 0.002) << "pane";
      EXPECT_NEAR(Number(TextsOf(*summary, "txtUL" + n).value(0)), want, 0.002) << "report";
      const int column = ListColumn("Ul" + n);
      EXPECT_NEAR(Number(list->spdSolutions().Model().Text(column, 1)), want, 0.002) << "solutions list";
      const auto cell = book.cells.find({2, column});
      ASSERT_NE(cell, book.cells.end()) << ".xlsx";
      EXPECT_NEAR(std::stod(cell->second.value), want, 0.002) << ".xlsx";
      EXPECT_NEAR(Number(TextsOf(*printout, "txtUl" + n).value(0)), want, 0.002) << "printout";
    }

    // The report's lane table: column k's observer walks lane k, and its
    // LAve and Uo are those of the luminance field seen from there.
    if (c.type == hvCIE140Standard || c.type == hvCEN2004Standard) {
      const auto lanes = Run(SummarySection(c.type));
      for (int k = 1; k <= c.lanes; ++k) {
        SCOPED_TRACE("lane table, lane " + std::to_string(k));
        const int field = GridAlong(hvRectangularGrid, LaneCentre(c, k));
        if (field < 0) continue;
        const QString n = QString::number(k);
        EXPECT_NEAR(Number(TextsOf(*lanes, "txtObsY" + n).value(0)), LaneCentre(c, k), 0.002);
        EXPECT_NEAR(Number(TextsOf(*lanes, "txtLAve" + n).value(0)), S(field, hvLuminance, hvAAve), 0.002);
        EXPECT_NEAR(Number(TextsOf(*lanes, "txtUo" + n).value(0)), S(field, hvLuminance, hvMinOnAAve), 0.002);
      }
    }
  }
}

}  // namespace
}  // namespace hv::reports::test
