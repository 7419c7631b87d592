// The report window and the wait window: the generation (title, composer by
// the project's kind, processReport, page counter, the one failure path), the
// viewer's keys and view states, DeleteReport and Regen, the warning of a run
// that lost events, and a picture of the window.
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/report/report_output.h"
#include "report/report_support.h"
#include "support/shell.h"
#include "support/temp_folder.h"
#include "tests/support/recording_composers.h"
#include "tests/support/scripted_presenter.h"
#include "tests/varizove/report/report_fixture.h"
#include "varizove/report/frm_generate_report.h"
#include "varizove/report/frm_report.h"
#include "tests/support/picture_check.h"
#include "support/picture_folder.h"

namespace hv::reports::test {
namespace {

// The recording composers, with a step of the test's after any of them.
class ScriptedComposers : public hvtest::RecordingComposers {
 public:
  // Runs after the call has been recorded and gets the same report and top by reference, so a test
  // can add its own sections to the report being composed or throw from inside the composition.
  // Left empty, the composer just records.
  std::function<void(report::Report&, std::int32_t&)> then;
// The base class records first, so a call still counts in calls when the test's step throws. The
// wait window's failure case relies on this when it expects a second recorded call.
#define HV_THEN(name)                                                                   \
  void name(report::Report& r, hv::Project& p, ReportHost& h, std::int32_t& top) override { \
    RecordingComposers::name(r, p, h, top);                                              \
    if (then) then(r, top);                                                             \
  }
  HV_THEN(GenerateSuper)
  HV_THEN(GenerateBS2)
#undef HV_THEN
};

// Gives each test a fresh window over a project that is not a standard, so a plain GenerateReport
// ends in GenerateSuper. The composers are recorders: unless a test sets then, the report holds
// the master's bands alone and comes to one page.
class ReportWindow : public TextLibraries {
 protected:
  void SetUp() override {
    TextLibraries::SetUp();
    host_.project = hv::Project::Create();
    ASSERT_TRUE(host_.project->ShortDescription(u"Ring road").ok());
    ASSERT_TRUE(host_.project->Owner(u"Ann").ok());
    window_ = std::make_unique<frmReport>(host_);
    // The picture and PDF tests reset this measurer before they generate; the others keep it for
    // the whole run.
    window_->runOptions.measurer = std::make_shared<report::test::FixedMeasurer>();
    auto composers = std::make_unique<ScriptedComposers>();
    // The pointer has to be taken before the move, which leaves the local unique_ptr empty. The
    // window owns the composers from then on.
    composers_ = composers.get();
    window_->SetComposers(std::move(composers));
  }
  void TearDown() override {
    // The window goes before the base class tears down what its SetUp prepared, so no window
    // outlives it.
    window_.reset();
    TextLibraries::TearDown();
  }
  // Delivers what is waiting in the event queue. The document-complete notification arrives this
  // way, so a test that checks the final counter must call this after GenerateReport has returned.
  void Settle() { QApplication::processEvents(); }
  // Makes a project that is a standard of the given type. The standard flag is set before the road
  // is fetched, and the cast gives access to the type.
  std::shared_ptr<hv::Project> Standard(hvStandardType type) {
    auto project = hv::Project::Create();
    EXPECT_TRUE(project->IsAStandard(true).ok());
    auto road = std::dynamic_pointer_cast<hv::StandardProject>(*project->Standard());
    EXPECT_EQ(road->Type(), hvUndefinedStandard);  // a new standard's
    // A new standard is already undefined, as the check above shows, so the setter is left out for
    // that type and the undefined case tests an untouched road.
    if (type != hvUndefinedStandard) {
      EXPECT_TRUE(road->Type(type).ok());
    }
    return project;
  }

  // Declared before window_, so it is destroyed after it: the window is built on this host.
  RecordingHost host_;
  // Collects the messages in order as pairs of text and kind. The kind matters because the failure
  // and the warning share one text and differ in kError against kWarning.
  RecordingSink sink_;
  std::unique_ptr<frmReport> window_;
  // Not owned. It dangles once window_ is reset or gets other composers.
  ScriptedComposers* composers_ = nullptr;
};

// Only the description has a default. The owner's brackets are printed even around an empty name,
// which gives "Ring road ()".
TEST(ReportTitle, ShortDescriptionOrTheDefaultAndTheOwner) {
  EXPECT_EQ(ReportTitle("Ring road", "Ann"), "Ring road (Ann)");
  EXPECT_EQ(ReportTitle("", "Ann"), "Diririve project (Ann)");
  EXPECT_EQ(ReportTitle("Ring road", ""), "Ring road ()");
}

TEST_F(ReportWindow, TheComposerFollowsTheKindOfProject) {
  // A null composer stands for a standard whose type is undefined: no composer runs, yet the
  // generation succeeds with the master's bands.
  const struct {
    hvStandardType type;
    const char* composer;
  } cases[] = {{hvCIE30_2Standard, "GenerateCIE30_2"}, {hvBS2Standard, "GenerateBS2"},
               {hvBS3Standard, "GenerateBS3"},         {hvBS10Standard, "GenerateBS10"},
               {hvCENStandard, "GenerateCEN"},         {hvCIE140Standard, "GenerateCIE140"},
               {hvCEN2004Standard, "GenerateCEN2004"}, {hvUndefinedStandard, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // One recorder serves all the cases, so the calls of the previous case must go before the
    // exact comparison below.
    composers_->calls.clear();
    ASSERT_TRUE(window_->GenerateReport(Standard(c.type), host_));
    const std::vector<hvtest::RecordingComposers::Call> expected =
        c.composer ? std::vector<hvtest::RecordingComposers::Call>{{c.composer, 0}} : std::vector<hvtest::RecordingComposers::Call>{};
    EXPECT_EQ(composers_->calls, expected);
    // Only the master's bands: one page.
    EXPECT_EQ(window_->vwReport().PageCount(), 1);
  }
  composers_->calls.clear();
  // This project is no standard at all, which differs from a standard of undefined type: it goes
  // to GenerateSuper instead of to no composer.
  ASSERT_TRUE(window_->GenerateReport(host_.project, host_));
  EXPECT_EQ(composers_->calls, (std::vector<hvtest::RecordingComposers::Call>{{"GenerateSuper", 0}}));
}

TEST_F(ReportWindow, GenerationMarksProcessReportAndShowsTheCounter) {
  // Three titles with two page breaks between them give three pages. The same top is passed
  // through all five calls, so each section is placed where the one before it left off.
  composers_->then = [this](report::Report& rpt, std::int32_t& top) {
    bool newPage = false;
    window_->SetReportOfTitle(rpt, "GENERAL", "General information", 36, 11, true, true, top, 43, 10233, newPage);
    window_->SetReportOfPageBreak(rpt, top);
    window_->SetReportOfTitle(rpt, "SUMMARY", "Summary", 36, 11, true, true, top, 43, 10233, newPage);
    window_->SetReportOfPageBreak(rpt, top);
    window_->SetReportOfTitle(rpt, "RESULTS", "Results", 36, 11, true, true, top, 43, 10233, newPage);
  };
  ASSERT_TRUE(window_->GenerateReport(host_.project, host_));
  EXPECT_EQ(sink_.shown, (Messages{{"Generation of report in progress ...", mdlGlobal::kProgress}}));
  // Marked before the master is made and at the run's start; cleared at its end.
  EXPECT_EQ(host_.processReportHistory, (std::vector<bool>{true, true, false}));
  ASSERT_TRUE(window_->vwReport().ReportSource());
  EXPECT_EQ(window_->vwReport().ReportSource()->Title(), "Ring road (Ann)");
  EXPECT_EQ(window_->vwReport().ReportSource()->Page().paperSize, 9);
  // While the run is in progress both numbers grow together, one entry for each finished page.
  // After the notification the entry becomes {1, 3, false}: first page shown, three in all, no
  // longer running.
  EXPECT_EQ(host_.pages, (std::vector<Pages>{{1, 1, true}, {2, 2, true}, {3, 3, true}}));
  host_.pages.clear();
  Settle();  // the document-complete notification
  EXPECT_EQ(host_.pages, (std::vector<Pages>{{1, 3, false}}));
  EXPECT_EQ(sink_.shown.size(), 1u);  // no warning
}

TEST_F(ReportWindow, AnyFailureLeavesTheViewerEmptyAndProcessReportFalse) {
  // A good report comes first, so that there is something in the viewer for the failing run to
  // remove.
  ASSERT_TRUE(window_->GenerateReport(host_.project, host_));
  ASSERT_TRUE(window_->vwReport().ReportSource());
  bool emptiedFirst = false;
  // The check runs inside the composition, before the throw. Looking after GenerateReport has
  // returned could not tell whether the viewer was emptied at the start or by the failure path.
  composers_->then = [&](report::Report&, std::int32_t&) {
    // The old report's pages went before the new master was composed.
    emptiedFirst = !window_->vwReport().ReportSource() && window_->vwReport().PageCount() == 0;
    throw std::runtime_error("index out of range");
  };
  EXPECT_FALSE(window_->GenerateReport(host_.project, host_));
  EXPECT_TRUE(emptiedFirst);
  EXPECT_FALSE(window_->vwReport().ReportSource());
  EXPECT_FALSE(window_->vwReport().ShownDocument());
  EXPECT_FALSE(host_.processReport);

  // Regen reports it itself, once: back to the design mode with text 6105.
  sink_.shown.clear();
  hv::testing::ScriptedPresenter presenter;  // the error's beep
  // The composer still throws here. Regen gives the caller no result to test, so the failure is
  // read from the host's state and from the messages.
  window_->Regen();
  EXPECT_EQ(host_.modeDesign, 1);
  EXPECT_FALSE(host_.processReport);
  // Exactly one message after the progress text: 6105 as an error.
  ASSERT_EQ(sink_.shown.size(), 2u);
  EXPECT_EQ(sink_.shown.back(), (std::pair<QString, int>{"Error in generation of report …", mdlGlobal::kError}));

  // No project is a failure too.
  host_.project.reset();
  composers_->then = nullptr;
  // The throwing step was removed just before, so this failure can only come from the missing
  // project.
  EXPECT_FALSE(window_->GenerateReport(nullptr, host_));
}

TEST_F(ReportWindow, EventsLostInsideSectionsGiveThePagesAndOneWarning) {
  SectionFactory sections;
  for (const char* failing : {"rptGridGen", "rptGridCal"}) {
    const QString name = QString::fromLatin1(failing);
    // The name is captured by value because the factory calls this function later, when the loop
    // variable is gone.
    sections.Register(name, [name](const SectionContext& context) {
      auto section = report::CreateReport<Section>(name, context);
      // The exception comes from the band's format event, so it strikes while the pages are laid
      // out and not while the report is composed. It ends up in the document's errors instead of
      // failing the generation.
      section->AddBand(report::BandKind::Detail, "Detail", 300).events.format = [] {
        throw std::runtime_error("The data isn't computed");
      };
      return section;
    });
  }
  // The sections are given at construction, so this test needs a window of its own beside the
  // fixture's.
  frmReport window(host_, sections);
  auto composers = std::make_unique<ScriptedComposers>();
  composers->then = [&window](report::Report& rpt, std::int32_t& top) {
    window.SetReportOfGridsDetails(rpt, "GRD", top, 0);
  };
  window.SetComposers(std::move(composers));
  // The details below are asked for grid index 0, so the project must have one grid before the
  // generation starts.
  ASSERT_TRUE((*host_.project->Grids()->Add())->Type(hv::hvRectangularGrid).ok());
  hv::testing::ScriptedPresenter presenter;  // the warning's beep
  // True in spite of the two failing sections: lost events do not count as a failed generation.
  ASSERT_TRUE(window.GenerateReport(host_.project, host_));
  Settle();
  EXPECT_EQ(window.vwReport().PageCount(), 1);
  const auto& document = *window.vwReport().ShownDocument();
  EXPECT_EQ(document.errors.size(), 2u);
  // The sections around the two that failed print.
  EXPECT_EQ(report::test::TextsOf(document, "lblGeometry", "rptGridGeo"), QStringList{"Geometry"});
  EXPECT_EQ(report::test::TextsOf(document, "lblTitle", "rptTitle2").size(), 1);
  EXPECT_EQ(sink_.shown.back(), (std::pair<QString, int>{"Error in generation of report …", mdlGlobal::kWarning}));
  // Two errors, one from each failing section, still give a single warning for the whole run.
  EXPECT_EQ(std::count(sink_.shown.begin(), sink_.shown.end(),
                       std::pair<QString, int>{"Error in generation of report …", mdlGlobal::kWarning}),
            1);
}

TEST_F(ReportWindow, PagingKeysAndViewStatesRefreshTheCounter) {
  // The break comes before the title, so the master's bands fill page one and the title opens page
  // two. Paging needs that second page.
  composers_->then = [this](report::Report& rpt, std::int32_t& top) {
    window_->SetReportOfPageBreak(rpt, top);
    bool newPage = false;
    window_->SetReportOfTitle(rpt, "T", "Title", 36, 11, true, true, top, 43, 10233, newPage);
  };
  ASSERT_TRUE(window_->GenerateReport(host_.project, host_));
  Settle();
  // Codes 33 to 36 each refresh the counter once. 32 and 37 are the neighbours on either side and
  // must leave it alone.
  for (int code = 32; code <= 37; ++code) {
    SCOPED_TRACE(code);
    host_.pages.clear();
    // A copy, so that no handler can change the loop's own counter.
    int key = code;
    emit window_->vwReport().keyDown(key, 0);
    Settle();
    EXPECT_EQ(host_.pages.size(), code >= 33 && code <= 36 ? 1u : 0u);
  }
  // The viewer counts pages from zero and the host's counter from one: page 1 here is reported
  // below as {2, 2, false}.
  ASSERT_TRUE(window_->vwReport().SetCurrentPage(1));
  host_.pages.clear();
  // State 1 is just stored in MPage. The return to state 0 refreshes the counter, and does so
  // directly, without waiting for the event queue.
  emit window_->vwReport().viewState(1);
  EXPECT_EQ(window_->MPage, 1);
  EXPECT_TRUE(host_.pages.empty());
  emit window_->vwReport().viewState(0);
  EXPECT_EQ(window_->MPage, 0);
  EXPECT_EQ(host_.pages, (std::vector<Pages>{{2, 2, false}}));
}

TEST_F(ReportWindow, DeleteReportForgetsTheLuminaireAndEmptiesTheViewer) {
  window_->fixture = hv::Fixture::Create();
  // Must work with an empty viewer too: the luminaire is dropped even when there is no report to
  // remove.
  window_->DeleteReport();  // no report shown
  EXPECT_FALSE(window_->fixture);
  ASSERT_TRUE(window_->GenerateReport(host_.project, host_));
  window_->fixture = hv::Fixture::Create();
  window_->DeleteReport();
  EXPECT_FALSE(window_->fixture);
  EXPECT_FALSE(window_->vwReport().ReportSource());
  EXPECT_EQ(window_->vwReport().PageCount(), 0);
  // Nothing of the report keeps the project: a closed project goes.
  const std::weak_ptr<hv::Project> project = host_.project;
  host_.project.reset();
  // The weak pointer expires only when the last owner is gone, so a report source or section still
  // holding the project would show up here.
  EXPECT_TRUE(project.expired());
}

TEST_F(ReportWindow, LoadCaptionCloseAndResize) {
  EXPECT_EQ(window_->windowTitle(), "Report");
  EXPECT_EQ(window_->MPage, 0);
  window_->show();
  EXPECT_FALSE(window_->close());  // the user cannot close it
  EXPECT_TRUE(window_->isVisible());
  window_->resize(400, 300);
  Settle();
  EXPECT_EQ(window_->vwReport().geometry(), QRect(0, 0, 400, 300));
  // Minimized, the window leaves the viewer's geometry as it was: the resize to 200 by 100 must
  // not replace the 400 by 300 set before.
  window_->showMinimized();
  window_->resize(200, 100);
  Settle();
  EXPECT_EQ(window_->vwReport().geometry(), QRect(0, 0, 400, 300));
}

TEST_F(ReportWindow, WaitWindowRunsTheGenerationOnceAndLeavesOnEveryPath) {
  {
    SCOPED_TRACE("the box and its keys");
    frmGenerateReport box(*window_, host_);
    EXPECT_EQ(box.windowTitle(), "Quelvon");
    EXPECT_EQ(box.lblMessage().text(), "Generation of report in progress ...");
    EXPECT_EQ(box.lblMessage().alignment(), Qt::AlignCenter);
    EXPECT_FALSE(box.windowFlags() & Qt::WindowCloseButtonHint);
    box.setModal(false);
    // The qualified call goes straight to QDialog and shows the box without starting a generation.
    // The single composer call counted after Run further down depends on that.
    box.QDialog::setVisible(true);
    // A plain QDialog closes on Escape, so the box has to swallow the key to stay until the
    // generation ends.
    for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      QApplication::sendEvent(&box, &press);
      EXPECT_TRUE(box.isVisible());
    }
    box.done(0);
  }
  {
    SCOPED_TRACE("the message follows the user-interface language, not the report's");
    ASSERT_TRUE(mdlGlobal::CreateUILanguage("Fr", HV_BIN_DIR).ok());
    frmGenerateReport box(*window_, host_);
    EXPECT_EQ(box.lblMessage().text(), QStringLiteral("Génération du rapport en cours ..."));
    EXPECT_EQ(ReportText(228), "Project");
    // The interface language is global, so it is set back for the cases and tests that follow.
    ASSERT_TRUE(mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR).ok());
  }
  {
    SCOPED_TRACE("a report: closed by the viewer's notification");
    EXPECT_TRUE(frmGenerateReport::Run(*window_, host_));
    EXPECT_EQ(composers_->calls.size(), 1u);
    EXPECT_EQ(window_->vwReport().PageCount(), 1);
    EXPECT_FALSE(host_.pages.empty());
    // No Settle is needed before this check: Run returns after the viewer's notification has
    // arrived, so the final counter is already there.
    EXPECT_EQ(host_.pages.back(), (Pages{1, 1, false}));
  }
  {
    SCOPED_TRACE("a failure before the hand-over: closed at once");
    composers_->then = [](report::Report&, std::int32_t&) { throw std::runtime_error("no"); };
    EXPECT_FALSE(frmGenerateReport::Run(*window_, host_));
    EXPECT_EQ(composers_->calls.size(), 2u);
    EXPECT_FALSE(host_.processReport);
  }
  // Covers all the paths above at once: no dialog may still be on the screen, whichever way it
  // ended.
  for (QWidget* top : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<QDialog*>(top) && top->isVisible());
}

// A report whose run gives no pages is told in the interface's language,
// its cause too, under the interface's word for a report.
TEST_F(ReportWindow, ARunThatGivesNoPagesIsToldInTheInterfacesLanguage) {
  ASSERT_TRUE(mdlGlobal::CreateUILanguage("DE", HV_BIN_DIR).ok());
  // The limit of 0 stops the run before its first page, and the same 0 appears in the message's
  // cause.
  window_->runOptions.maxPages = 0;
  hv::testing::ScriptedPresenter presenter;
  // The answer is queued before the run, so the message box raised during it finds its reply
  // waiting.
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  // The result is true because the composition succeeded. That there are no pages is told by the
  // message box instead.
  EXPECT_TRUE(window_->GenerateReport(host_.project, host_));
  Settle();
  ASSERT_EQ(presenter.Requests().size(), 1u);
  const auto& box = presenter.Last<hv::widgets::MessageRequest>();
  EXPECT_EQ(box.text, QString::fromUtf8("Der Bericht konnte nicht ausgeführt werden: Der Bericht wurde nach 0 Seiten "
                                        "angehalten"));
  EXPECT_EQ(box.title, QStringLiteral("Bericht"));
  EXPECT_EQ(box.icon, hv::widgets::MessageIcon::Error);
  ASSERT_TRUE(mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR).ok());
}

// The box is on the screen before the composition holds the window's
// thread: its first paint comes before the composition begins.
TEST_F(ReportWindow, TheWaitWindowPaintsBeforeTheCompositionBegins) {
  class PaintLog : public QObject {
   public:
    explicit PaintLog(QStringList& log) : log_(log) {}
    // Installed on the application, the filter sees the events of all its widgets. It returns
    // false on both paths, so the paints it logs still reach their widgets.
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() != QEvent::Paint) return false;
      if (watched->objectName() == QStringLiteral("frmGenerateReport")) log_ << QStringLiteral("paint");
      // The message as it shows while the pages are laid out.
      if (const auto* label = qobject_cast<QLabel*>(watched); label && label->objectName() == "lblMessage")
        log_ << label->text();
      // Returning true here would stop the very paint the test waits for.
      return false;
    }

   private:
    QStringList& log_;
  };
  QStringList log;
  PaintLog paints(log);
  qApp->installEventFilter(&paints);
  composers_->then = [&log](report::Report&, std::int32_t&) { log << QStringLiteral("compose"); };
  EXPECT_TRUE(frmGenerateReport::Run(*window_, host_));
  qApp->removeEventFilter(&paints);
  ASSERT_TRUE(log.contains(QStringLiteral("compose"))) << log.join(' ').toStdString();
  EXPECT_EQ(log.front(), QStringLiteral("paint")) << log.join(' ').toStdString();
  EXPECT_EQ(log.count(QStringLiteral("compose")), 1) << log.join(' ').toStdString();
  // The report's one page is counted in the message while the window's
  // thread composes it.
  const qsizetype counted = log.indexOf(QStringLiteral("Generation of report in progress ... 1"));
  // If the counted message was never painted, indexOf gives -1, which is below any position of
  // "compose", so the check fails as it should.
  EXPECT_GT(counted, log.indexOf(QStringLiteral("compose"))) << log.join('|').toStdString();
}

TEST_F(ReportWindow, PictureOfTheWindowWithAReport) {
  composers_->then = [this](report::Report& rpt, std::int32_t& top) {
    bool newPage = false;
    window_->SetReportOfTitle(rpt, "GENERAL", "General information", 36, 11, true, true, top, 43, 10233, newPage);
    window_->SetReportOfTitle2(rpt, "GRID(0)", "Grid (1)", 336, 9, true, true, top, 336, 10233);
    window_->SetReportOfGridSummary2(rpt, "GRIDSUM0", 0, top);
  };
  window_->runOptions.measurer.reset();
  ASSERT_TRUE(window_->GenerateReport(host_.project, host_));
  window_->resize(900, 700);
  window_->show();
  Settle();
  hvtest::SavePicture(*window_, "report_window.png");
}

TEST_F(ReportWindow, PdfOfATwoPageReportWithoutAPrinter) {
  composers_->then = [this](report::Report& rpt, std::int32_t& top) {
    bool newPage = false;
    window_->SetReportOfTitle(rpt, "GENERAL", "General information", 36, 11, true, true, top, 43, 10233, newPage);
    // Asks the second heading to open a new page, which gives two pages without a call of
    // SetReportOfPageBreak.
    newPage = true;
    window_->SetReportOfTitle3(rpt, "GRIDSSUMMARY", "Grid summary", 136, 10, true, false, top, 0, 0, newPage);
  };
  window_->runOptions.measurer.reset();
  ASSERT_TRUE(host_.project->Description(u"The ring road of the town").ok());
  ASSERT_TRUE(window_->GenerateReport(host_.project, host_));
  Settle();
  const auto document = window_->vwReport().ShownDocument();
  ASSERT_TRUE(document);
  ASSERT_EQ(document->PageCount(), 2);

  hvtest::TempFolder folder;
  const std::string pdf = folder.File("report.pdf");
  ASSERT_TRUE(report::WritePdf(*document, QString::fromStdString(pdf)));
  const auto text = [&](int page) {
    const std::string n = std::to_string(page);
    // Equal first and last page numbers limit pdftotext to one page, and the lone dash sends the
    // text to standard output, where Shell collects it.
    return QString::fromStdString(hvtest::Shell("pdftotext -f " + n + " -l " + n + " '" + pdf + "' - 2>/dev/null").out);
  };
  const QString first = text(1);
  const QString second = text(2);
  // The master's header on page 1, a heading on each page, the footer on both.
  EXPECT_TRUE(first.contains("The ring road of the town"));
  EXPECT_TRUE(first.contains("General information"));
  EXPECT_TRUE(second.contains("Grid summary"));
  // The description belongs to the master's header, which prints on the first page alone, while
  // the footer checked below repeats on both.
  EXPECT_FALSE(second.contains("The ring road of the town"));
  for (const QString& page : {first, second}) {
    EXPECT_TRUE(page.contains("Project :"));
    EXPECT_TRUE(page.contains("User : Ann"));
  }

  const std::string prefix = hvtest::PictureFile("project_report_pdf");
  // pdftoppm adds the page number and the extension to the prefix, hence the "-1.png" and "-2.png"
  // looked for below.
  ASSERT_EQ(hvtest::Shell("pdftoppm -png -r 50 '" + pdf + "' '" + prefix + "'").status, 0);
  for (const char* page : {"-1.png", "-2.png"}) {
    // A QImage is null when its file is missing or cannot be decoded, so one check covers both.
    const QImage picture(QString::fromStdString(prefix + page));
    EXPECT_FALSE(picture.isNull()) << page;
  }
}

}  // namespace
}  // namespace hv::reports::test
