// The project reports of a free project, of one with a linear group and an
// observer, and of the generated car park, standard road and solution
// search, made by the main program in its report mode, in English and
// in the two languages with the longest texts: on every page each text shows
// whole in its box, no two texts print over each other or run together, and
// every picture fills its frame, centred. Each page is saved as
// pictures/report-pages/<project>-p<N>.png.
//
// Then the same with the worst content a person brings: a title, a
// description of three lines and a designer's name; luminaires whose
// matrix, description and catalogue are 40 wide letters (the matrix a real
// file of that name); the road of every standard type; a search with a list
// of solutions longer than a page, and its printout. Besides the page checks, no text passes the page's frame and
// every page a list goes on to repeats its column captions. Those pages go
// to pictures/worst/report-pages.
#include "program_fixture.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QPushButton>

#include <variant>
#include <vector>

#include "catalog/catalog_test_util.h"
#include "catalog/keeper/fixture_reports.h"
#include "catalog/paths/data_folder.h"
#include "engine/standards/solution.h"
#include "engine/standards/standard_batch.h"
#include "engine/standards/standard_project.h"
#include "varizove/lifecycle/printouts/solution_printout.h"
#include "varizove/report/section_factory.h"
#include "varizove/solutions/frm_solutions.h"

#include "platform/report/page_model.h"
#include "platform/report/page_painter.h"
#include "platform/report/report_viewer.h"
#include "support/report_layout_check.h"
#include "varizove/report/frm_report.h"
#include "varizove/appdialogs/frm_validate.h"
#include "support/picture_folder.h"

namespace layoutcheck {
namespace {

class ReportLayoutCheck : public ProgramInLanguage, public ::testing::WithParamInterface<const char*> {
 protected:
  // The folder of this language's pages under `root`.
  QString Folder(const QString& root) const {
    QString folder = QString::fromStdString(hvtest::PictureFile(root.toStdString()));
    if (QLatin1String(GetParam()) != QLatin1String("UK")) folder += QLatin1Char('/') + QLatin1String(GetParam());
    QDir().mkpath(folder);
    return folder;
  }
  // The pages of `document`, each checked and saved as `<name>-p<N>.png`.
  // The pages of a project report, whose captions take their rows' room
  // (`captions`), or of another report.
  void CheckDocument(const hv::report::Document& document, const QString& name, const QString& root,
                     bool whole, bool captions = true) {
    ASSERT_FALSE(document.pages.empty()) << name.toStdString();
    const QString folder = Folder(root);
    for (std::size_t n = 0; n < document.pages.size(); ++n) {
      const QString page = QStringLiteral("%1-p%2").arg(name).arg(n + 1);
      EXPECT_TRUE(hv::report::PageImage(document.pages[n], document.pageSize, 96)
                      .save(folder + QLatin1Char('/') + page + QStringLiteral(".png")));
      if (whole) continue;
      const QStringList findings = hvtest::layout::PageFindings(document.pages[n], captions);
      EXPECT_TRUE(findings.isEmpty()) << page.toStdString() << " in " << GetParam() << ":\n"
                                      << findings.join(QLatin1Char('\n')).toStdString();
    }
    if (!whole) return;
    const QStringList findings = hvtest::layout::DocumentFindings(document, hvtest::layout::DefaultFrame(), captions);
    EXPECT_TRUE(findings.isEmpty()) << name.toStdString() << " in " << GetParam() << ":\n"
                                    << findings.join(QLatin1Char('\n')).toStdString();
  }
  // The report mode's pages.
  void CheckReport(const QString& name, const QString& root = QStringLiteral("report-pages"), bool whole = false) {
    W().DispatchTool(QStringLiteral("ID_ReportView"));
    ASSERT_TRUE(W().Children().report) << Status().toStdString();
    const auto document = W().Children().report->vwReport().ShownDocument();
    ASSERT_TRUE(document) << Status().toStdString();
    CheckDocument(*document, name, root, whole);
  }
};

// Two of the catalogue's road luminaires, as the chooser puts them into a
// project (their photometry in the matrix folder).
void SetDelivered(hv::Fixture& fixture, const char16_t* matrix) {
  const std::filesystem::path folder = hv::catalog::DefaultMatrixFolder();
  std::filesystem::create_directories(folder);
  const std::string file = hv::Utf16ToUtf8(matrix) + ".ldt";
  std::filesystem::copy_file(std::filesystem::path(HV_BIN_DIR) / "Matrices" / file, folder / file,
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_TRUE(fixture.ID(1).ok());
  EXPECT_TRUE(fixture.Format(hv::hvEULUMDATFormat).ok());
  EXPECT_TRUE(fixture.Matrix(hv::Text(matrix)).ok());
  EXPECT_TRUE(fixture.Description(hv::Text(u"Generic road//Medium throw/HPS/70/")).ok());
  EXPECT_TRUE(fixture.Flux(6.6f).ok());
  EXPECT_TRUE(fixture.MF(0.8f).ok());
}

// The car park with two single luminaires of the catalogue beside its free group.
QString WriteSingleGroups(const QString& file) {
  WriteFreeProject(file);
  auto project = hv::Project::Create();
  EXPECT_TRUE(project->Load(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  auto groups = project->Configurations()->Item(0).value()->GroupsLuminaires();
  float x = 0;
  for (const char16_t* matrix : {u"GenericRoadWide", u"GenericRoadNarrow"}) {
    auto group = groups->Add().value();
    EXPECT_TRUE(group->Type(hv::hvSingleGroup).ok());
    SetDelivered(*group->Fixture().value(), matrix);
    EXPECT_TRUE(group->StartPoint().value()->SetPosition(x, 10, 8).ok());
    x += 25;
  }
  EXPECT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  return file;
}

// A dual carriageway lit from both sides and from its central reserve, each
// position of a catalogue luminaire.
QString WriteTwinRoad(const QString& file) {
  auto project = hv::Project::Create();
  EXPECT_TRUE(project->IsAStandard(true).ok());
  const auto road = std::dynamic_pointer_cast<hv::StandardProject>(project->Standard().value());
  EXPECT_TRUE(road->Type(hv::hvCEN2004Standard).ok());
  EXPECT_TRUE(road->Arrangement(hv::hvTwinAndOpposite).ok());
  EXPECT_TRUE(road->CountLanes(2).ok());
  EXPECT_TRUE(road->LaneWidth(3.5f).ok());
  EXPECT_TRUE(road->CentralReserve(3).ok());
  EXPECT_TRUE(road->Spacing(30).ok());
  for (const auto position : {hv::hvLateral, hv::hvCentral}) EXPECT_TRUE(road->Height(position, 10).ok());
  EXPECT_TRUE((*road->RoadSurface())->Number(hv::Text(u"RT7")).ok());
  EXPECT_TRUE((*road->RoadSurface())->Qo(0.07f).ok());
  (void)road->Calculation_(hv::hvSTDLuminance | hv::hvSTDTI | hv::hvSTDHorizontalIlluminance);
  SetDelivered(*road->Fixture(hv::hvLateral, hv::hvFirst).value(), u"GenericRoadWide");
  SetDelivered(*road->Fixture(hv::hvCentral, hv::hvFirst).value(), u"GenericRoadNarrow");
  EXPECT_TRUE(road->Validate().ok());
  EXPECT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  return file;
}

// The project reports the checks read, each written by the test or copied
// from the generated projects of tests/data/projects, with whether the
// report mode warns before it calculates (then the user goes on).
struct ReportedProject {
  const char* name;
  QString (*write)(const QString& file);  // none: tests/data/projects/<name>.lpf
  bool warns;
};

const std::vector<ReportedProject>& Projects() {
  static const std::vector<ReportedProject> projects = {
      // A free group: the general, grid, plan and configuration sections.
      {"free-project", WriteFreeProject, false},
      // Single luminaires and a central reserve's of the catalogue: their
      // names print whole.
      {"single-groups", WriteSingleGroups, false},
      {"twin-road", WriteTwinRoad, false},
      // A linear group and an observer without calculation: the group tables.
      {"street", WriteProjectWithLinearGroup, true},
      // The generated car park, standard road and solution search, as a
      // user opens them from the command line.
      {"free", nullptr, false},
      {"road", nullptr, false},
      {"search", nullptr, false},
  };
  return projects;
}

TEST_P(ReportLayoutCheck, ProjectReports) {
  for (const ReportedProject& project : Projects()) {
    SCOPED_TRACE(project.name);
    const QString file = ProjectFile((std::string(project.name) + ".lpf").c_str());
    if (project.write) {
      project.write(file);
    } else {
      QFile::remove(file);
      ASSERT_TRUE(QFile::copy(QStringLiteral(HV_TEST_DATA "/projects/%1.lpf").arg(QLatin1String(project.name)), file));
    }
    // The program started on each project as a user starts it on a file.
    window_.reset();
    if (project.warns)
      modal_.Answer(QStringLiteral("frmValidate"),
                    {[](QDialog& d) { static_cast<mdlGlobal::frmValidate&>(d).cmdContinue->click(); }});
    varizove::vedEdiradur& w = StartIn(QString::fromLatin1(GetParam()), {file});
    ASSERT_TRUE(w.CurrentProject());
    CheckReport(QString::fromLatin1(project.name));
    if (project.write != WriteSingleGroups && project.write != WriteTwinRoad) continue;
    // Read back: each catalogue name prints whole somewhere.
    const auto document = W().Children().report->vwReport().ShownDocument();
    ASSERT_TRUE(document);
    for (const char* name : {"GenericRoadWide", "GenericRoadNarrow"}) {
      bool whole = false;
      for (const hv::report::Page& page : document->pages)
        for (const hv::report::PageItem& item : page.items)
          if (const auto* text = std::get_if<hv::report::TextItem>(&item))
            whole = whole || text->text.trimmed() == QLatin1String(name);
      EXPECT_TRUE(whole) << name << " is printed shortened in " << project.name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, ReportLayoutCheck, ::testing::Values("UK", "IT", "DE"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The worst content: see the head of this file.
class WorstReportLayoutCheck : public ReportLayoutCheck {
 protected:
  static constexpr const char* kRoot = "worst/report-pages";

  // The reflection table the projects calculate with, and a delivered road
  // luminaire's EULUMDAT file under a matrix name of 40 letters, which a
  // project finds its photometry by.
  WorstReportLayoutCheck() {
    const std::filesystem::path matrices = hv::catalog::DefaultMatrixFolder();
    std::filesystem::create_directories(matrices);
    std::filesystem::copy_file(endtoend::Data("calculation/rtable.typ"), matrices / "RT7.typ",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(std::filesystem::path(HV_BIN_DIR) / "Matrices" / "GenericRoadWide.ldt",
                               matrices / (hv::Utf16ToUtf8(kLongest) + ".ldt"),
                               std::filesystem::copy_options::overwrite_existing);
  }

  // The luminaire of 40-letter names, its photometry found by its matrix name.
  static void SetLongestLuminaire(hv::Fixture& fixture) {
    EXPECT_TRUE(fixture.Format(hv::hvEULUMDATFormat).ok());
    EXPECT_TRUE(fixture.Matrix(hv::Text(kLongest)).ok());
    EXPECT_TRUE(fixture.Description(hv::Text(kLongest)).ok());
    EXPECT_TRUE(fixture.Catalog(hv::Text(kLongest)).ok());
    EXPECT_TRUE(fixture.Flux(125.5f).ok());
    EXPECT_TRUE(fixture.MF(0.85f).ok());
  }
  static void SetLongestTitle(hv::Project& project) {
    EXPECT_TRUE(project.ShortDescription(hv::Text(kLongest)).ok());
    EXPECT_TRUE(project.Description(hv::Text(u"Main road of the northern district, both carriageways\r\n"
                                             u"from the roundabout to the bridge over the canal\r\n"
                                             u"third revision after the council's meeting")).ok());
    EXPECT_TRUE(project.Owner(hv::Text(u"Wilhelmina Wolkenstein-Wappenhausen")).ok());
  }

  // The car park with its linear group and observer, titled and named as
  // long as a person types, both groups of the longest luminaire.
  QString WriteWorstFree() {
    const QString file = WriteProjectWithLinearGroup(ProjectFile("worst-free.lpf"));
    auto project = hv::Project::Create();
    EXPECT_TRUE(project->Load(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
    SetLongestTitle(*project);
    auto groups = project->Configurations()->Item(0).value()->GroupsLuminaires();
    // Besides its free and linear groups, a single luminaire of its own table.
    auto single = groups->Add().value();
    EXPECT_TRUE(single->Type(hv::hvSingleGroup).ok());
    EXPECT_TRUE(single->StartPoint().value()->SetPosition(10, 10, 8).ok());
    for (std::int32_t i = 0; i < groups->Count(); ++i) {
      auto group = groups->Item(i).value();
      EXPECT_TRUE(group->Description(hv::Text(kLongest)).ok());
      SetLongestLuminaire(*group->Fixture().value());
    }
    EXPECT_TRUE(project->Grids()->Item(0).value()->Description(hv::Text(kLongest)).ok());
    EXPECT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
    return file;
  }

  // Three lanes lit from both sides, every quantity of the type calculated;
  // each road as its standard takes it: BS 5489 part 10 a dual carriageway
  // with its central reserve and hard shoulder, part 3 a road given by its
  // width alone.
  static void SetRoad(hv::StandardProject& road, hv::hvStandardType type) {
    EXPECT_TRUE(road.Type(type).ok());
    if (type == hv::hvBS10Standard) {
      EXPECT_TRUE(road.Arrangement(hv::hvOppositeWithCentral).ok());
      EXPECT_TRUE(road.CentralReserve(3.5f).ok());
      EXPECT_TRUE(road.Emergency(2.5f).ok());
    } else {
      EXPECT_TRUE(road.Arrangement(hv::hvOppositeWithoutCentral).ok());
    }
    if (type == hv::hvBS3Standard) {
      EXPECT_TRUE(road.RoadWidth(7.5f).ok());
    } else {
      EXPECT_TRUE(road.CountLanes(3).ok());
      EXPECT_TRUE(road.LaneWidth(3.75f).ok());
    }
    // BS 5489 part 3 has no road surface either.
    if (auto surface = road.RoadSurface(); surface.ok()) {
      EXPECT_TRUE((*surface)->Number(hv::Text(u"RT7")).ok());
      EXPECT_TRUE((*surface)->Qo(0.07f).ok());
    }
    (void)road.Calculation_(hv::hvSTDLuminance | hv::hvSTDTI | hv::hvSTDSR | hv::hvSTDHorizontalIlluminance);
    EXPECT_TRUE(road.Spacing(37.5f).ok());
    (void)road.Height(hv::hvLateral, 12.5f);
    for (const auto index : {hv::hvFirst, hv::hvSecond})
      if (auto fixture = road.Fixture(hv::hvLateral, index); fixture.ok()) SetLongestLuminaire(**fixture);
  }

  QString WriteWorstRoad(hv::hvStandardType type) {
    const QString file = ProjectFile(QStringLiteral("worst-road-%1.lpf").arg(int{type}).toUtf8().constData());
    auto project = hv::Project::Create();
    SetLongestTitle(*project);
    EXPECT_TRUE(project->IsAStandard(true).ok());
    const auto road = std::dynamic_pointer_cast<hv::StandardProject>(project->Standard().value());
    SetRoad(*road, type);
    // A road its own standard takes, as the report mode checks it.
    EXPECT_TRUE(road->Validate().ok()) << "type " << int{type};
    EXPECT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
    return file;
  }

  // A search of the type with 70 solutions, more than a page holds, of
  // figures as wide as a search gives.
  QString WriteWorstSearch(hv::hvStandardType type) {
    const QString file = ProjectFile(QStringLiteral("worst-search-%1.lpf").arg(int{type}).toUtf8().constData());
    auto project = hv::Project::Create();
    SetLongestTitle(*project);
    EXPECT_TRUE(project->IsAStandard(true).ok());
    SetRoad(*std::dynamic_pointer_cast<hv::StandardProject>(project->Standard().value()), type);
    EXPECT_TRUE(project->HasABatch(true).ok());
    auto batch = std::dynamic_pointer_cast<hv::StandardBatch>(project->Batch().value());
    EXPECT_TRUE(batch->Type(type).ok());
    (void)batch->Arrangement(hv::hvOppositeWithoutCentral);
    (void)batch->CountLanes(3);
    (void)batch->LaneWidth(3.75f);
    if (auto surface = batch->RoadSurface(); surface.ok()) {
      EXPECT_TRUE((*surface)->Number(hv::Text(u"RT7")).ok());
      EXPECT_TRUE((*surface)->Qo(0.07f).ok());
    }
    (void)batch->Calculation_(hv::hvSTDLuminance | hv::hvSTDTI | hv::hvSTDSR | hv::hvSTDHorizontalIlluminance);
    auto fixture = hv::Fixture::Create();
    SetLongestLuminaire(*fixture);
    EXPECT_TRUE(batch->Fixtures()->Add(fixture).ok());
    EXPECT_TRUE(batch->Spacings()->Set(30, 99, 1).ok());
    EXPECT_TRUE(batch->Heights()->Set(12.5f, 12.5f, 0).ok());
    EXPECT_TRUE(batch->Overhangs()->Set(-2.5f, -2.5f, 0).ok());
    EXPECT_TRUE(batch->Inclinations()->Set(15, 15, 0).ok());
    batch->ResetRecalculate(false);
    (void)batch->Revalidate(false);
    for (int i = 0; i < 70; ++i) {
      auto solution = hv::Solution::Create();
      solution->Spacing_(30.0f + i);
      solution->Height_(12.5f);
      solution->Overhang_(-2.5f);
      solution->Inclination_(15);
      solution->LAve_(12.345f);
      solution->Uo_(99.95f);
      solution->LAve2_(12.345f);
      solution->Uo2_(99.95f);
      solution->Ul2_(99.95f);
      for (int lane = 0; lane < 3; ++lane) (void)solution->Ul_(lane, 99.95f);
      solution->TI_(14.95f);
      solution->TI2_(14.95f);
      solution->SR_(0.737f);
      // Illuminances of three digits, as the brightest lit road has.
      solution->EMin_(99.95f);
      solution->EAve_(123.45f);
      solution->VEMin_(99.95f);
      solution->VEAve_(123.45f);
      solution->SEMin_(99.95f);
      solution->SEAve_(123.45f);
      solution->CEMin_(99.95f);
      solution->CEAve_(123.45f);
      solution->CEMin2_(99.95f);
      solution->CEAve2_(123.45f);
      solution->WithoutTolerance_(i % 2 == 0);
      solution->IndexOfFixture_(0);
      EXPECT_TRUE((*batch->Solutions())->Add(solution).ok());
    }
    EXPECT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
    return file;
  }

  // The program started on `file` as a user starts it; a validation warning
  // is answered with Continue.
  varizove::vedEdiradur& Open(const QString& file) {
    window_.reset();
    // A road of the draft CEN standard is kept as it is.
    if (file.contains(QStringLiteral("-%1.").arg(int{hv::hvCENStandard})))
      presenter_.AnswerMessage(hv::widgets::MessageAnswer::No);
    varizove::vedEdiradur& w = StartIn(QString::fromLatin1(GetParam()), {file});
    EXPECT_TRUE(w.CurrentProject());
    return w;
  }

  // The solutions printout as the solutions window's Print makes it.
  void CheckPrintout(const QString& name, const QString& root = QLatin1String(kRoot)) {
    ASSERT_TRUE(W().CurrentBatch());
    ASSERT_TRUE(W().Children().solutions);
    hv::lifecycle::PrintoutContext context;
    context.values.project = W().CurrentProject();
    context.values.settings = W().ReportSettings();
    context.values.ilsButton = W().ButtonImages();
    const QPointer<varizove::frmSolutions> list = W().Children().solutions;
    context.values.RetrieveIndex = [list](std::int32_t row) { return list ? list->RetrieveIndex(row) : 0; };
    auto master = hv::lifecycle::BuildSolutionPrintout(*W().CurrentBatch(), hv::reports::Sections(), context.values);
    const auto document = hv::report::RunReport(*master, {});
    for (const hv::report::RunError& error : document->errors)
      ADD_FAILURE() << name.toStdString() << ": " << error.report.toStdString() << "/" << error.band.toStdString()
                    << " " << error.event.toStdString() << ": " << error.description.toStdString();
    CheckDocument(*document, name, root, true);
  }
};

TEST_P(WorstReportLayoutCheck, FreeProject) {
  // Any validation warning is answered with Continue.
  modal_.Answer(QStringLiteral("frmValidate"),
                {[](QDialog& d) { static_cast<mdlGlobal::frmValidate&>(d).cmdContinue->click(); }});
  Open(WriteWorstFree());
  CheckReport(QStringLiteral("free"), QLatin1String(kRoot), true);
}

const hv::hvStandardType kTypes[] = {hv::hvCIE30_2Standard, hv::hvBS2Standard,      hv::hvBS3Standard,
                                     hv::hvBS10Standard,    hv::hvCENStandard,      hv::hvCIE140Standard,
                                     hv::hvCEN2004Standard};

TEST_P(WorstReportLayoutCheck, StandardRoads) {
  for (const hv::hvStandardType type : kTypes) {
    SCOPED_TRACE(int{type});
    Open(WriteWorstRoad(type));
    CheckReport(QStringLiteral("road-%1").arg(int{type}), QLatin1String(kRoot), true);
  }
  // A central reserve's luminaires too, of the longest names.
  const QString file = WriteTwinRoad(ProjectFile("worst-twin-road.lpf"));
  {
    auto project = hv::Project::Create();
    ASSERT_TRUE(project->Load(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
    const auto road = std::dynamic_pointer_cast<hv::StandardProject>(project->Standard().value());
    // Luminaires of no catalogue: the description takes its whole line.
    for (const auto position : {hv::hvLateral, hv::hvCentral}) {
      SetLongestLuminaire(*road->Fixture(position, hv::hvFirst).value());
      EXPECT_TRUE(road->Fixture(position, hv::hvFirst).value()->ID(0).ok());
    }
    ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  }
  Open(file);
  CheckReport(QStringLiteral("road-twin"), QLatin1String(kRoot), true);
}

TEST_P(WorstReportLayoutCheck, SolutionSearches) {
  for (const hv::hvStandardType type : kTypes) {
    SCOPED_TRACE(int{type});
    Open(WriteWorstSearch(type));
    CheckPrintout(QStringLiteral("solutions-%1").arg(int{type}));
  }
}

// The catalogue manager's printouts of the delivered catalogue with the
// longest luminaire added: the whole catalogue, and the longest one's type.
// They print in English whatever the language, so they run once.
TEST_P(WorstReportLayoutCheck, CataloguePrintouts) {
  if (QLatin1String(GetParam()) != QLatin1String("UK")) GTEST_SKIP() << "the catalogue printouts are English only";
  Open(WriteWorstFree());
  const std::filesystem::path file = hv::catalog::DataFolder() / "Fixture.db";
  ASSERT_EQ(catalog_test::Exec(file, catalog_test::ReadText(endtoend::Data("layout/longest_luminaire.sql"))), "");
  hv::catalog::Connection catalogue;
  ASSERT_TRUE(catalogue.Open(file).ok());
  const QString pictures = QString::fromStdString(folder_.Path().string()) + QLatin1Char('/');
  const auto run = [](hv::keeper::ReportOrError made) -> std::shared_ptr<const hv::report::Document> {
    auto* report = std::get_if<hv::report::ReportPtr<>>(&made);
    if (!report) {
      ADD_FAILURE() << std::get<QString>(made).toStdString();
      return nullptr;
    }
    return hv::report::RunReport(**report, {});
  };
  if (const auto all = run(hv::keeper::MakeArFixtureAll(catalogue, pictures)))
    CheckDocument(*all, QStringLiteral("catalogue-all"), QLatin1String(kRoot), true, false);
  const hv::keeper::FixtureKey longest{QStringLiteral("Wwwwwwwwwwwwwwwwwwwwwwwww"),
                                       QStringLiteral("Wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww"), QString()};
  if (const auto one = run(hv::keeper::MakeArFixture(catalogue, longest, pictures)))
    CheckDocument(*one, QStringLiteral("catalogue-type"), QLatin1String(kRoot), true, false);
}

INSTANTIATE_TEST_SUITE_P(Languages, WorstReportLayoutCheck, ::testing::Values("UK", "Fr", "DE", "HU", "IT"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Two luminaires whose 40-letter names differ only at their end.
const char16_t* const kFirstOfTwo = u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW1";
const char16_t* const kSecondOfTwo = u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW2";

// Every report language, the program worked in another one (German, or
// French for the German report): the words the pages print on their own
// (a luminaire without picture, the site record sheet, the standard road's
// grid names, which the road made in the working language) in the
// report's language; two luminaires whose names differ only at their end
// never printed alike; and the checks of the whole document. The pages go
// to pictures/languages/report-pages/<code>.
class ReportLanguageCheck : public WorstReportLayoutCheck {
 protected:
  static constexpr const char* kLanguagesRoot = "languages/report-pages";

  ReportLanguageCheck() {
    const std::filesystem::path matrices = hv::catalog::DefaultMatrixFolder();
    for (const char16_t* name : {kFirstOfTwo, kSecondOfTwo})
      std::filesystem::copy_file(std::filesystem::path(HV_BIN_DIR) / "Matrices" / "GenericRoadWide.ldt",
                                 matrices / (hv::Utf16ToUtf8(name) + ".ldt"),
                                 std::filesystem::copy_options::overwrite_existing);
  }

  QString Working() const { return QLatin1String(GetParam()) == QLatin1String("DE") ? QStringLiteral("Fr") : QStringLiteral("DE"); }
  bool English() const { return QLatin1String(GetParam()) == QLatin1String("UK"); }

  // The program started on `file`; a validation warning it gives (`warns`)
  // is answered with Continue.
  varizove::vedEdiradur& OpenIn(const QString& file, bool warns) {
    window_.reset();
    if (warns)
      modal_.Answer(QStringLiteral("frmValidate"),
                    {[](QDialog& d) { static_cast<mdlGlobal::frmValidate&>(d).cmdContinue->click(); }});
    varizove::vedEdiradur& w = StartIn(Working(), QString::fromLatin1(GetParam()), {file});
    EXPECT_TRUE(w.CurrentProject());
    return w;
  }

  // The report mode's pages with the appendix's documents and the record
  // sheets ticked, as a user ticks them in the report tree and refreshes.
  std::shared_ptr<const hv::report::Document> PrintWithEveryNode() {
    W().DispatchTool(QStringLiteral("ID_ReportView"));
    hv::widgets::TreeModel& tree = W().Panes()->Tree();
    for (hv::widgets::NodeRef node = tree.FirstChild(tree.Root()); tree.Valid(node); node = tree.NextInTree(node)) {
      const QString key = tree.Key(node);
      const bool sheet = key.startsWith(QStringLiteral("SHEET_")) && key.contains(QLatin1Char('#'));
      if (sheet || key.startsWith(QStringLiteral("DOCUMENT_")) || key.startsWith(QStringLiteral("ISO_")) ||
          key.startsWith(QStringLiteral("SHADING_")))
        tree.SetCheckState(node, 1);
    }
    W().DispatchTool(QStringLiteral("ID_Refresh"));
    EXPECT_TRUE(W().Children().report) << Status().toStdString();
    if (!W().Children().report) return nullptr;
    return W().Children().report->vwReport().ShownDocument();
  }

  // Every text of the pages, in page order, joined by blanks: a caption
  // wrapped over two lines reads as one.
  static QString AllText(const hv::report::Document& document) {
    QStringList texts;
    for (const hv::report::Page& page : document.pages)
      for (const hv::report::PageItem& item : page.items)
        if (const auto* text = std::get_if<hv::report::TextItem>(&item)) texts << text->text.trimmed();
    return texts.join(QLatin1Char(' '));
  }

  void CheckNames(const hv::report::Document& document, const char* name) {
    const QStringList findings = hvtest::layout::AmbiguousNames(
        document, {QString::fromUtf16(kFirstOfTwo), QString::fromUtf16(kSecondOfTwo)});
    EXPECT_TRUE(findings.isEmpty()) << name << " in " << GetParam() << ":\n" << findings.join(QLatin1Char('\n')).toStdString();
  }
};

TEST_P(ReportLanguageCheck, FreeProject) {
  // The user's number format writes a decimal comma.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  struct Restore {
    QLocale locale;
    ~Restore() { QLocale::setDefault(locale); }
  } restore{before};
  const QString file = WriteProjectWithLinearGroup(ProjectFile("two-luminaires.lpf"));
  {
    auto project = hv::Project::Create();
    ASSERT_TRUE(project->Load(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
    auto groups = project->Configurations()->Item(0).value()->GroupsLuminaires();
    auto single = groups->Add().value();
    ASSERT_TRUE(single->Type(hv::hvSingleGroup).ok());
    ASSERT_TRUE(single->StartPoint().value()->SetPosition(10, 10, 8).ok());
    // The free group and the single one of the first name, the linear one of
    // the second: each table of one kind holds one of them.
    const char16_t* names[] = {kFirstOfTwo, kSecondOfTwo, kFirstOfTwo};
    for (std::int32_t i = 0; i < groups->Count(); ++i) {
      auto fixture = groups->Item(i).value()->Fixture().value();
      SetLongestLuminaire(*fixture);
      ASSERT_TRUE(fixture->Matrix(hv::Text(names[i])).ok());
      // A document the documents folder does not hold.
      ASSERT_TRUE(fixture->Comment(hv::Text(u"missing-document.rtf")).ok());
    }
    ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  }
  OpenIn(file, true);
  const auto document = PrintWithEveryNode();
  ASSERT_TRUE(document);
  CheckDocument(*document, QStringLiteral("free"), QLatin1String(kLanguagesRoot), true);
  CheckNames(*document, "free");
  const QString printed = AllText(*document);
  // A luminaire without picture says so in the report's language.
  EXPECT_TRUE(printed.contains(mdlGlobal::ReportText(320))) << GetParam();
  if (!English()) {
    EXPECT_FALSE(printed.contains(QStringLiteral("Picture"))) << GetParam();
  }
  // The iso-line and shading charts write their axes, lines and legends in
  // the tables' format: "5,000", never "5.000".
  QStringList numbers;
  static const QRegularExpression decimal(QStringLiteral("^-?\\d+[.,]\\d+$"));
  for (const hv::report::Page& page : document->pages)
    for (const hv::report::PageItem& item : page.items)
      if (const auto* picture = std::get_if<hv::report::PictureItem>(&item);
          picture && picture->style->source.report == QLatin1String("rptGridView"))
        for (const QString& text : hvtest::layout::DrawnTexts(*picture))
          for (const QString& word : text.split(QRegularExpression(QStringLiteral("[\\s-]+")), Qt::SkipEmptyParts))
            if (decimal.match(word).hasMatch()) numbers << word;
  EXPECT_FALSE(numbers.isEmpty()) << GetParam() << ": no chart printed a decimal";
  for (const QString& number : numbers) EXPECT_FALSE(number.contains(QLatin1Char('.'))) << number.toStdString();
  // The configuration's two luminaires, each of its own name.
  EXPECT_TRUE(printed.contains(QStringLiteral("\u2026") + QLatin1Char('1')) || printed.contains(QString::fromUtf16(kFirstOfTwo)));
  EXPECT_TRUE(printed.contains(QStringLiteral("\u2026") + QLatin1Char('2')) || printed.contains(QString::fromUtf16(kSecondOfTwo)));
}

TEST_P(ReportLanguageCheck, StandardRoad) {
  const QString file = ProjectFile("road-with-sheet.lpf");
  {
    auto project = hv::Project::Create();
    ASSERT_TRUE(project->IsAStandard(true).ok());
    const auto road = std::dynamic_pointer_cast<hv::StandardProject>(project->Standard().value());
    SetRoad(*road, hv::hvCEN2004Standard);
    // The site test grid and its record sheet too.
    (void)road->Calculation_(hv::hvSTDLuminance | hv::hvSTDTI | hv::hvSTDSR | hv::hvSTDHorizontalIlluminance |
                             hv::hvSTDILE);
    EXPECT_TRUE(road->Validate().ok());
    ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  }
  OpenIn(file, false);
  const auto document = PrintWithEveryNode();
  ASSERT_TRUE(document);
  CheckDocument(*document, QStringLiteral("road"), QLatin1String(kLanguagesRoot), true);
  const QString printed = AllText(*document);
  // The grid names the road got in the working language print in the
  // report's: the master grid, and the site record sheet's test grid.
  EXPECT_TRUE(printed.contains(mdlGlobal::ReportText(341))) << GetParam();
  EXPECT_TRUE(printed.contains(mdlGlobal::ReportText(345))) << GetParam();
  const QString made = Working() == QLatin1String("DE") ? QStringLiteral("Hauptraster") : QStringLiteral("Grille principale");
  EXPECT_FALSE(printed.contains(made)) << GetParam();
  // The record sheet in the report's language.
  for (const std::int32_t text : {322, 327, 328, 329, 330})
    EXPECT_TRUE(printed.contains(mdlGlobal::ReportText(text))) << GetParam() << " text " << text;
  if (!English()) {
    for (const char* english : {"Site Photometry Record Sheet", "Calculated value", "Measured value", "delete as necessary"})
      EXPECT_FALSE(printed.contains(QLatin1String(english))) << GetParam() << ": " << english;
  }
}

TEST_P(ReportLanguageCheck, SearchReport) {
  // A search of the longest luminaire with more solutions than a page holds:
  // the report mode's pages and the solutions' printout.
  OpenIn(WriteWorstSearch(hv::hvCEN2004Standard), false);
  const auto document = PrintWithEveryNode();
  ASSERT_TRUE(document);
  CheckDocument(*document, QStringLiteral("search"), QLatin1String(kLanguagesRoot), true);
  CheckPrintout(QStringLiteral("solutions"), QLatin1String(kLanguagesRoot));
}

// The directions of an observer read back from the printed report as they
// were typed, in the observer's values and in the observers' summary: the
// engine keeps them in radians, and a direction of 10 degrees comes back as
// 9.999999. One project per direction, its observer looking that way alone,
// so that every row of the summary names it; English with the decimal
// point, German with the decimal comma.
class ObserverDirectionReadBack : public ReportLanguageCheck {};

TEST_P(ObserverDirectionReadBack, EveryDirectionPrintsAsTyped) {
  const bool german = QLatin1String(GetParam()) == QLatin1String("DE");
  const QLocale before;
  QLocale::setDefault(german ? QLocale(QLocale::German, QLocale::Germany) : QLocale(QLocale::English, QLocale::UnitedKingdom));
  struct Restore {
    QLocale locale;
    ~Restore() { QLocale::setDefault(locale); }
  } restore{before};
  struct Case {
    float typed;
    const char* printed;  // with the decimal point
  };
  for (const Case& c : {Case{0, "0"}, Case{10, "10"}, Case{22.5f, "22.5"}, Case{33.3333f, "33.3333"}, Case{359.9f, "359.9"},
                      Case{359.999f, "359.999"}}) {
    SCOPED_TRACE(c.printed);
    const QString file = WriteFreeProject(ProjectFile("observer-direction.lpf"));
    {
      auto project = hv::Project::Create();
      ASSERT_TRUE(project->Load(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
      auto observer = project->Observers()->Add().value();
      ASSERT_TRUE(observer->SetPosition(10, -20, 1.5f).ok());
      ASSERT_TRUE(observer->Calculation(hv::hvVLForTI | hv::hvTI | hv::hvGR, true).ok());
      ASSERT_TRUE(observer->Direction(0, c.typed).ok());
      // The averages the threshold increment and the glare rating are taken over.
      ASSERT_TRUE(observer->LAve(1.5f).ok());
      ASSERT_TRUE(observer->ILAve(20).ok());
      ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
    }
    OpenIn(file, false);
    W().DispatchTool(QStringLiteral("ID_ReportView"));
    // The observers' values ticked, as a user ticks them.
    hv::widgets::TreeModel& tree = W().Panes()->Tree();
    tree.SetCheckState(tree.FindKey(QStringLiteral("VALUES2")), 1);
    W().DispatchTool(QStringLiteral("ID_Refresh"));
    ASSERT_TRUE(W().Children().report) << Status().toStdString();
    const auto document = W().Children().report->vwReport().ShownDocument();
    ASSERT_TRUE(document);
    const QString expected = QString::fromLatin1(c.printed).replace(QLatin1Char('.'), german ? QStringLiteral(",") : QStringLiteral("."));
    const QString line = mdlGlobal::ReportText(226) + QLatin1Char(' ');
    int summary = 0, values = 0;
    for (const hv::report::Page& page : document->pages)
      for (const hv::report::PageItem& item : page.items) {
        const auto* text = std::get_if<hv::report::TextItem>(&item);
        if (!text) continue;
        const hv::report::ItemSource& source = text->style->source;
        if (source.report == QLatin1String("rptSummaryObserverClc") && source.control.startsWith(QLatin1String("txt")) &&
            source.control.contains(QLatin1String("Direction"))) {
          EXPECT_EQ(text->text.trimmed(), expected) << source.control.toStdString();
          ++summary;
        } else if (source.report == QLatin1String("rptObserverMonoCfg") && text->text.startsWith(line)) {
          EXPECT_EQ(text->text.mid(line.size()).trimmed(), expected);
          ++values;
        }
      }
    EXPECT_EQ(summary, 6) << "the summary's six rows";
    EXPECT_EQ(values, 1) << "the observer's one direction";
    CheckDocument(*document, QStringLiteral("observer-%1").arg(QString::number(c.typed)), QLatin1String(kLanguagesRoot), true);
  }
}

INSTANTIATE_TEST_SUITE_P(TwoDecimalMarks, ObserverDirectionReadBack, ::testing::Values("UK", "DE"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

INSTANTIATE_TEST_SUITE_P(ReportLanguages, ReportLanguageCheck,
                         ::testing::Values("UK", "DE", "FR", "HU", "IT", "NL", "NO", "PT", "SP"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace layoutcheck
