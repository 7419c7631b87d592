// Solution printouts on stand-in sections of known heights: which sections
// are stacked where, the PDF output checked with poppler's pdfinfo, the
// printer path through a stubbed print dialog, and every message of a failure.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/standards/constraint.h"
#include "engine/standards/standard_batch.h"
#include "platform/report/layout.h"
#include "platform/report/page_painter.h"
#include "report/report_support.h"
#include "support/file_size_limit.h"
#include "support/qt_print.h"
#include "support/recording_sink.h"
#include "support/printout_stand_ins.h"
#include "support/shell.h"
#include "support/temp_folder.h"
#include "tests/support/scripted_presenter.h"
#include "varizove/lifecycle/printouts/solution_printout.h"
#include "varizove/services/app_state.h"
#include "varizove/services/status_messages.h"
#include "tests/support/picture_check.h"
#include "support/picture_folder.h"

namespace hv::lifecycle {
namespace {

namespace fs = std::filesystem;
using hv::testing::ScriptedPresenter;
using hvtest::Messages;
using hvtest::RecordingSink;

// Builds the batch through its own setters and checks each answer with EXPECT, not ASSERT, since a
// function that returns a value can't use ASSERT. A refused setting is therefore reported, but the
// batch still comes back and the calling test goes on with it.
std::shared_ptr<StandardBatch> Batch(hvStandardType type, std::vector<std::int32_t> calculations = {},
                                     bool constraint = false) {
  auto batch = StandardBatch::Create();
  // An undefined standard is not set at all: the batch keeps the type Create gave it.
  if (type != hvUndefinedStandard) {
    EXPECT_TRUE(batch->Type(type).ok());
  }
  for (std::int32_t code : calculations) EXPECT_TRUE(batch->Calculation(code, true).ok()) << code;
  EXPECT_TRUE(batch->Constraint()->Applicable(constraint).ok());
  return batch;
}

// Asks pdfinfo for the page count. The path stands in single quotes, so it may hold spaces but no
// single quote.
int PdfPages(const std::string& file) {
  const auto info = hvtest::Shell("pdfinfo '" + file + "' 2>/dev/null");
  const auto at = info.out.find("Pages:");
  // "Pages:" is 6 characters long; stoi skips the blanks after it and stops at the first character
  // that is no digit. Without such a line, as for a missing or unreadable file, the answer is -1,
  // which fails every comparison with a real count.
  return at == std::string::npos ? -1 : std::stoi(info.out.substr(at + 6));
}

// Gives each test a context for PrintSolutions that points to the fixture's own sections_, so a
// section registered later in a test still takes effect. By default there is no printer, and
// reaching the print dialog is a failure; a test of paper output has to replace both
// printerInstalled and askPrintSettings.
class PrintoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.sections = &sections_;
    // A failed ASSERT here makes gtest skip the test's body, while TearDown still runs and
    // releases the text objects.
    ASSERT_TRUE(mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR).ok());
    ASSERT_TRUE(mdlGlobal::CreateBrandingCompany("Orvik", HV_BIN_DIR).ok());
    context_.printerInstalled = [] { return false; };
    // Answers as Cancel does after recording the failure, so a test that gets here by mistake ends
    // instead of waiting for a user.
    context_.askPrintSettings = [](QPrinter&, int) -> bool {
      ADD_FAILURE() << "no print dialog expected";
      return false;
    };
  }
  void TearDown() override { mdlGlobal::ReleaseTextObjects(); }

  // The printout's sections with a Format event that fails in `failing`.
  void FailFormatOf(const std::vector<QString>& failing) {
    for (const QString& name : failing) {
      sections_.Register(name, [this, name](const reports::SectionContext& values) {
        auto section = standIns_.Make(name, values);
        // The section itself is made without trouble; the error comes only when its Detail band is
        // formatted during the run. That separates this case from a maker that throws, which
        // yields no report at all.
        section->FindBand(QStringLiteral("Detail"))->events.format = [] { throw std::runtime_error("lost"); };
        return section;
      });
    }
  }

  hvtest::TempFolder folder_;
  // Never changed by a test, so it can still supply the untouched sections after FailFormatOf has
  // replaced entries in sections_.
  SectionFactory standIns_ = hvtest::PrintoutStandIns();
  SectionFactory sections_ = hvtest::PrintoutStandIns();
  PrintoutContext context_;
  RecordingSink sink_;
};

// Pins the rules of the plan. An applicable constraint goes between Batch2 and Fixtures. For the
// CEN, CIE 140 and CEN 2004 standards, luminance, SR or TI ask for the CEN1 section, and the
// illuminances for CEN2. If both groups occur, the second part is called "Solutions2"; if only
// CEN2 is needed, it takes the name "Solutions". With neither group, or no standard, "Solutions"
// stays in the plan with an empty section name.
TEST(PrintoutPlan, SectionsFollowTheStandardTheCalculationsAndTheConstraint) {
  using P = PrintoutPart;
  const P batch{"Batch", kStandardBatch}, batch2{"Batch2", kStandardBatch2}, fixtures{"Fixtures", kFixtures};
  const P constraint{"Constraint", kStandardBatch3};
  const std::vector<P> plain{batch, batch2, fixtures};
  // The calculation is a set of bits, so one case can ask for several at once; before and after
  // are the parts on either side of the page break, in printing order.
  const struct {
    const char* what;
    hvStandardType type;
    std::int32_t calculation;
    bool applicable;
    std::vector<P> before;
    std::vector<P> after;
  } cases[] = {
      {"BS3", hvBS3Standard, 0, false, plain, {{"Solutions", kSolutionsBS3}}},
      {"BS3 with a constraint", hvBS3Standard, 0, true, {batch, batch2, constraint, fixtures},
       {{"Solutions", kSolutionsBS3}}},
      {"CIE 30.2", hvCIE30_2Standard, 0, false, plain, {{"Solutions", kSolutionsCIE}}},
      {"BS2", hvBS2Standard, 0, false, plain, {{"Solutions", kSolutionsBS2}}},
      {"BS10", hvBS10Standard, 0, false, plain, {{"Solutions", kSolutionsBS10}}},
      {"CEN 2004, luminance and horizontal illuminance", hvCEN2004Standard,
       hvSTDLuminance | hvSTDHorizontalIlluminance, false, plain,
       {{"Solutions", kSolutionsCEN1}, {"Solutions2", kSolutionsCEN2}}},
      {"CEN, SR and hemispherical illuminance", hvCENStandard, hvSTDSR | hvSTDHemiSpheric, false, plain,
       {{"Solutions", kSolutionsCEN1}, {"Solutions2", kSolutionsCEN2}}},
      {"CEN, illuminance only", hvCENStandard, hvSTDVerticalIlluminance | hvSTDHemiCylindric, false, plain,
       {{"Solutions", kSolutionsCEN2}}},
      {"CIE 140, TI only", hvCIE140Standard, hvSTDTI, false, plain, {{"Solutions", kSolutionsCEN1}}},
      {"CEN 2004, no calculation", hvCEN2004Standard, 0, false, plain, {{"Solutions", ""}}},
      {"CEN, only a calculation of neither group", hvCENStandard, hvSTDILE, false, plain, {{"Solutions", ""}}},
      {"undefined standard", hvUndefinedStandard, hvSTDLuminance, false, plain, {{"Solutions", ""}}},
      {"BS2 ignores calculation bits", hvBS2Standard, hvSTDLuminance, false, plain, {{"Solutions", kSolutionsBS2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PrintoutPlan plan = PlanSolutionPrintout(c.type, c.calculation, c.applicable);
    EXPECT_EQ(plan.beforeBreak, c.before);
    EXPECT_EQ(plan.afterBreak, c.after);
  }
}

// One control of the master's detail section: its name, the section it holds,
// its frame.
struct Placed {
  QString name;
  QString section;
  int left, top, width, height;
  // Compares every field, which lets EXPECT_EQ check a whole list of controls at once.
  bool operator==(const Placed&) const = default;
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Placed. A
// failure then reads like "Batch(rptStandardBatch) 0,0 10460x1560" instead of a dump of bytes.
void PrintTo(const Placed& p, std::ostream* out) {
  *out << p.name.toStdString() << "(" << p.section.toStdString() << ") " << p.left << "," << p.top << " "
       << p.width << "x" << p.height;
}

// Lists the Detail controls in the order the band holds them. A control that is no sub-report,
// such as the page break, and a sub-report without a section both get an empty section name.
std::vector<Placed> Layout(const report::Report& master) {
  std::vector<Placed> placed;
  for (const auto& control : master.FindBand(QStringLiteral("Detail"))->Controls()) {
    const auto* sub = dynamic_cast<const report::SubReport*>(control.get());
    const QString section = sub && sub->SectionReport() ? sub->SectionReport()->Name() : QString();
    placed.push_back({control->Name(), section, control->Left(), control->Top(), control->Width(), control->Height()});
  }
  return placed;
}

TEST(PrintoutFrame, SubReportsStackByHeightAcrossThePrintWidthOnA4) {
  // Stand-in heights: a 400-twip title, 260 twips a line and 120 below:
  // four lines 1560, two lines 1040, one line 780.
  const auto bs3 = Batch(hvBS3Standard, {}, true);
  const auto master = BuildSolutionPrintout(*bs3, hvtest::PrintoutStandIns());
  EXPECT_EQ(master->Page().paperSize, 9);
  EXPECT_EQ(master->PrintWidth(), 10460);
  // Each top is the sum of the heights above it: 1560, then 1560 + 1040 = 2600, + 780 = 3380, +
  // 1040 = 4420. The page break has no height, so the solutions start at the same 4420 as the
  // break.
  const std::vector<Placed> expected{
      {"Batch", "rptStandardBatch", 0, 0, 10460, 1560},
      {"Batch2", "rptStandardBatch2", 0, 1560, 10460, 1040},
      {"Constraint", "rptStandardBatch3", 0, 2600, 10460, 780},
      {"Fixtures", "rptFixtures", 0, 3380, 10460, 1040},
      {"PageBreak", "", 0, 4420, 0, 0},
      {"Solutions", "rptSolutionsBS3", 0, 4420, 10460, 1560},
  };
  EXPECT_EQ(Layout(*master), expected);

  const auto cen = Batch(hvCEN2004Standard, {hvSTDLuminance, hvSTDHorizontalIlluminance});
  const auto both = Layout(*BuildSolutionPrintout(*cen, hvtest::PrintoutStandIns()));
  // Stops the test before the indexes below could run past the end. Without a constraint the
  // solutions start at 1560 + 1040 + 1040 = 3640, after the page break at index 3, and the second
  // part follows at 3640 + 1560 = 5200.
  ASSERT_EQ(both.size(), 6u);
  EXPECT_EQ(both[4], (Placed{"Solutions", "rptSolutionsCEN1", 0, 3640, 10460, 1560}));
  EXPECT_EQ(both[5], (Placed{"Solutions2", "rptSolutionsCEN2", 0, 5200, 10460, 1560}));

  // An empty "Solutions" holds no section and takes no height.
  const auto none = Layout(*BuildSolutionPrintout(*Batch(hvUndefinedStandard), hvtest::PrintoutStandIns()));
  EXPECT_EQ(none.back(), (Placed{"Solutions", "", 0, 3640, 10460, 0}));
}

TEST(PrintoutFrame, StackingStartsBelowWhatTheMasterAlreadyHolds) {
  SectionFactory sections = hvtest::PrintoutStandIns();
  // The master comes from the factory like any other section, so the test can swap in one whose
  // Detail band is already 500 high and whose print width is 9000. The first sub-report must then
  // start at 500 and take its width from the master.
  sections.Register(kProjectReport, [](const reports::SectionContext&) {
    auto master = report::CreateReport<report::Report>(kProjectReport);
    master->AddBand(report::BandKind::Detail, QStringLiteral("Detail"), 500);
    master->SetPrintWidth(9000);
    return master;
  });
  const auto placed = Layout(*BuildSolutionPrintout(*Batch(hvBS2Standard), sections));
  EXPECT_EQ(placed.front(), (Placed{"Batch", "rptStandardBatch", 0, 500, 9000, 1560}));
}

TEST_F(PrintoutTest, PdfOutputAsksForAFileAndWritesEveryPageWithoutAPrinter) {
  QPrinter printer;
  // These settings would show if the PDF path used the printer: another file would appear, or only
  // page 2 would be written. The file checked below must hold both pages all the same.
  printer.setOutputFileName(QString::fromStdString(folder_.File("other.pdf")));
  printer.setFromTo(2, 2);
  printer.setCopyCount(3);
  context_.printer = &printer;

  ScriptedPresenter presenter;
  const std::string file = folder_.File("solutions.pdf");
  // The answer has to be queued before PrintSolutions, which asks for the file while it runs.
  presenter.AnswerFile(QString::fromStdString(file));
  PrintSolutions(kToPdf, *Batch(hvBS3Standard), context_);

  const auto& request = presenter.Last<widgets::FileRequest>();
  EXPECT_EQ(request.kind, widgets::FileDialogKind::Save);
  EXPECT_EQ(request.title, QStringLiteral("Export to PDF File"));
  EXPECT_EQ(widgets::QtNameFilters(request.filter), QStringList{QStringLiteral("PDF file (*.pdf)")});
  EXPECT_EQ(request.defaultExtension, QStringLiteral("pdf"));
  EXPECT_TRUE(request.overwritePrompt);
  EXPECT_TRUE(request.fileName.isEmpty());
  // The file dialog is the only request: no message and no print dialog, although the context
  // reports no printer.
  EXPECT_EQ(presenter.Requests().size(), 1u);
  EXPECT_TRUE(sink_.shown.empty());

  // The batch part on page 1, the solutions after the page break on page 2.
  EXPECT_EQ(PdfPages(file), 2);
  // The printer settings are not touched.
  EXPECT_EQ(printer.outputFileName(), QString::fromStdString(folder_.File("other.pdf")));
  EXPECT_EQ(printer.fromPage(), 2);
  EXPECT_EQ(printer.toPage(), 2);
  EXPECT_EQ(printer.copyCount(), 3);
  EXPECT_FALSE(fs::exists(folder_.File("other.pdf")));
}

// The context's default print dialog records a failure when called, so this also proves that the
// missing printer is noticed before the dialog would open.
TEST_F(PrintoutTest, WithoutAPrinterPaperOutputShowsOnlyTheMessageBox) {
  ScriptedPresenter presenter;
  presenter.AnswerMessage(widgets::MessageAnswer::Ok);
  PrintSolutions(kToPrinter, *Batch(hvBS3Standard), context_);
  ASSERT_EQ(presenter.Requests().size(), 1u);
  const auto& box = presenter.Last<widgets::MessageRequest>();
  EXPECT_EQ(box.text, QStringLiteral("No printer installed"));
  EXPECT_EQ(box.title, QStringLiteral("Quelvon"));
  EXPECT_EQ(box.icon, widgets::MessageIcon::Information);
  EXPECT_EQ(box.buttons, widgets::MessageButtons::Ok);
  EXPECT_TRUE(sink_.shown.empty());
}

TEST_F(PrintoutTest, PaperOutputPrintsThePagesTheDialogChose) {
  QPrinter printer(QPrinter::HighResolution);
  // The printer writes a PDF file in place of paper, so that the printed pages can be counted.
  printer.setOutputFormat(QPrinter::PdfFormat);
  const std::string file = folder_.File("printed.pdf");
  printer.setOutputFileName(QString::fromStdString(file));
  context_.printer = &printer;
  context_.printerInstalled = [] { return true; };
  int offered = 0;
  bool accept = false;
  // Captures by reference: the test reads the page count offered and switches the answer between
  // the two runs. The document must be laid out by then, as its page count is passed in.
  context_.askPrintSettings = [&](QPrinter&, int pageCount) {
    offered = pageCount;
    return accept;
  };

  ScriptedPresenter presenter;
  const auto batch = Batch(hvCENStandard, {hvSTDLuminance, hvSTDHorizontalIlluminance});
  // The cancelled run has to come first; after an accepted one the file would exist and its
  // absence could not be checked.
  PrintSolutions(kToPrinter, *batch, context_);  // Cancel in the print dialog
  EXPECT_EQ(offered, 2);
  EXPECT_FALSE(fs::exists(file));

  accept = true;
  PrintSolutions(kToPrinter, *batch, context_);
  EXPECT_EQ(PdfPages(file), 2);
  EXPECT_TRUE(sink_.shown.empty());
  EXPECT_TRUE(presenter.Requests().empty());
}

TEST_F(PrintoutTest, FailuresAndCancelShowTheirMessagesAndWriteNothing) {
  const auto batch = Batch(hvBS2Standard);
  QPrinter printer;
  printer.setFromTo(1, 1);
  context_.printer = &printer;
  {
    SCOPED_TRACE("Cancel in the file dialog");
    ScriptedPresenter presenter;
    presenter.AnswerFile(std::nullopt);
    PrintSolutions(kToPdf, *batch, context_);
    EXPECT_TRUE(sink_.shown.empty());
    // Holds only while nothing else has been put into the folder, so this case must stay ahead of
    // the one that writes "plain".
    EXPECT_TRUE(fs::is_empty(folder_.Path()));
  }
  {
    SCOPED_TRACE("a target that cannot be written");
    ScriptedPresenter presenter;
    // An ordinary file takes the place of the target's folder, so the path cannot be written
    // whatever rights the test runs with.
    hvtest::WriteBytes(folder_.File("plain"), {1});
    const QString target = QString::fromStdString(folder_.File("plain") + "/solutions.pdf");
    presenter.AnswerFile(target);
    PrintSolutions(kToPdf, *batch, context_);
    EXPECT_EQ(sink_.shown,
              (Messages{{PdfFailedText() + " : The folder of \"" + target + "\" does not exist.", mdlGlobal::kError}}));
    // The one entry is "plain" itself: no PDF and no partial file were left.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()), 1);
    EXPECT_EQ(printer.fromPage(), 1);
    EXPECT_EQ(printer.toPage(), 1);
  }
  // The sink collects messages over all the cases; emptied here so that the next comparison sees
  // only its own.
  sink_.shown.clear();
  {
    SCOPED_TRACE("a section that cannot be made");
    ScriptedPresenter presenter;
    // The maker itself throws, so there is no document and the message is an error, not a warning.
    // No file answer is queued, because the failure comes before the file dialog is asked for.
    sections_.Register(kFixtures, [](const reports::SectionContext&) -> report::ReportPtr<> {
      throw std::runtime_error("no fixtures");
    });
    PrintSolutions(kToPdf, *batch, context_);
    EXPECT_EQ(sink_.shown, (Messages{{SolutionsFailedText(), mdlGlobal::kError}}));
    EXPECT_TRUE(presenter.Requests().size() == 1u);  // the error's beep, no dialog
  }
}

TEST_F(PrintoutTest, SectionEventsThatFailGiveThePagesAndOneWarning) {
  // Registrations stay in sections_, so the second round runs with three failing sections: Batch2
  // from the first round as well as Fixtures and the BS10 solutions. There is still one warning in
  // all, not one for each section, and both pages are written.
  for (const auto& failing : {std::vector<QString>{kStandardBatch2}, std::vector<QString>{kFixtures, kSolutionsBS10}}) {
    SCOPED_TRACE(failing.size());
    FailFormatOf(failing);
    sink_.shown.clear();
    ScriptedPresenter presenter;
    const std::string file = folder_.File("warned.pdf");
    presenter.AnswerFile(QString::fromStdString(file));
    PrintSolutions(kToPdf, *Batch(hvBS10Standard), context_);
    EXPECT_EQ(PdfPages(file), 2);
    EXPECT_EQ(sink_.shown, (Messages{{SolutionsFailedText(), mdlGlobal::kWarning}}));
  }
}

// The writing runs off the window's thread under an application-modal
// window counting its pages, which goes away by itself once the file is
// written; the file holds every page.
TEST(PrintReportToPdf, AProgressWindowCountsThePagesWhileTheFileIsWritten) {
  // Installed on the application, this sees the events of the objects in its thread and copies
  // what it needs when the progress window is shown. The copies are needed because the window is
  // gone by the time PrintReportToPdf returns.
  class Shown : public QObject {
   public:
    bool eventFilter(QObject* watched, QEvent* event) override {
      // Show events also go to QWindow objects, which are no widgets; the test of the object name
      // is what makes the cast below valid.
      if (event->type() == QEvent::Show && watched->objectName() == QStringLiteral("frmPdfProgress")) {
        auto& window = static_cast<QWidget&>(*watched);
        modality = window.windowModality();
        if (const auto* label = window.findChild<QLabel*>(QStringLiteral("lblCount"))) text = label->text();
        cancel = window.findChild<QPushButton*>(QStringLiteral("cmdCancel")) != nullptr;
        picture = window.grab().toImage();
        ++shows;
      }
      // Lets the event go on to its receiver; true would swallow it, and with it every other event
      // passing through here.
      return false;
    }
    int shows = 0;
    Qt::WindowModality modality = Qt::NonModal;
    QString text;
    bool cancel = false;
    QImage picture;
  };
  RecordingSink sink;
  ScriptedPresenter presenter;
  hvtest::TempFolder folder;
  const auto master = BuildSolutionPrintout(*Batch(hvCIE30_2Standard), hvtest::PrintoutStandIns());
  const auto document = report::RunReport(*master);
  ASSERT_EQ(document->PageCount(), 2);
  Shown shown;
  qApp->installEventFilter(&shown);
  const bool written = PrintReportToPdf(document, QString::fromStdString(folder.File("b.pdf")));
  qApp->removeEventFilter(&shown);
  EXPECT_TRUE(written);
  EXPECT_EQ(PdfPages(folder.File("b.pdf")), 2);
  EXPECT_EQ(shown.shows, 1);
  EXPECT_EQ(shown.modality, Qt::ApplicationModal);
  // Only the start and the end of the text are checked, as the page number between them depends on
  // how far the writing has come.
  EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Page "))) << shown.text.toStdString();
  EXPECT_TRUE(shown.text.endsWith(QStringLiteral(" of 2"))) << shown.text.toStdString();
  EXPECT_TRUE(shown.cancel);
  hvtest::PictureNeeds needs;
  needs.minDrawn = 0.02;
  EXPECT_TRUE(hvtest::SavePicture(shown.picture, "pdf_progress", needs));
  // A hidden window may still be in the list; only a visible one means that the progress window
  // stayed open.
  for (QWidget* top : QApplication::topLevelWidgets())
    EXPECT_FALSE(top->objectName() == QStringLiteral("frmPdfProgress") && top->isVisible());
  EXPECT_TRUE(sink.shown.empty());
}

TEST(PrintReportToPdf, WritesPagesOneToTheLastAndLeavesNoFileOnFailure) {
  RecordingSink sink;
  ScriptedPresenter presenter;
  hvtest::TempFolder folder;
  const auto master = BuildSolutionPrintout(*Batch(hvCIE30_2Standard), hvtest::PrintoutStandIns());
  const auto document = report::RunReport(*master);
  ASSERT_EQ(document->PageCount(), 2);
  EXPECT_TRUE(PrintReportToPdf(document, QString::fromStdString(folder.File("a.pdf"))));
  EXPECT_EQ(PdfPages(folder.File("a.pdf")), 2);

  // Two folders of this path are missing; the check for "no" further down proves that neither is
  // created on the way to the failure.
  const QString gone = QString::fromStdString(folder.File("no/such/folder.pdf"));
  EXPECT_FALSE(PrintReportToPdf(document, gone));
  EXPECT_EQ(sink.shown,
            (Messages{{PdfFailedText() + " : The folder of \"" + gone + "\" does not exist.", mdlGlobal::kError}}));
  EXPECT_FALSE(fs::exists(folder.File("no")));

  // A full disk: said with its reason, the PDF there before intact, no partial file beside it.
  const std::string kept = folder.Write("kept.pdf", "an older report");
  {
    // Limits the size of files for this block only, so the limit is lifted before the old PDF is
    // read back and the folder listed.
    const hv::testing::FileSizeLimit full(1024);
    EXPECT_FALSE(PrintReportToPdf(document, QString::fromStdString(kept)));
  }
  // Looks at the last message, since the sink still holds the one about the missing folder.
  EXPECT_EQ(sink.shown.back(), std::make_pair(PdfFailedText() + " : \"" + QString::fromStdString(kept) +
                                                  "\" cannot be written: the disk is full.",
                                              int(mdlGlobal::kError)));
  const auto left = hvtest::ReadBytes(kept);
  EXPECT_EQ(std::string(left.begin(), left.end()), "an older report");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.Path())) names.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted before the comparison. Any
  // temporary file left by the failed writing would show up as an extra name.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.pdf", "kept.pdf"}));
}

TEST(PrintoutPicture, PageOneOfASolutionPrintout) {
  const auto batch = Batch(hvCEN2004Standard, {hvSTDLuminance, hvSTDHorizontalIlluminance}, true);
  ASSERT_TRUE(batch->CountLanes(2).ok());
  ASSERT_TRUE(batch->LaneWidth(3.5f).ok());
  const auto master = BuildSolutionPrintout(*batch, hvtest::PrintoutStandIns());
  const auto document = report::RunReport(*master);
  ASSERT_TRUE(document->Complete());
  ASSERT_EQ(document->PageCount(), 2);
  // The master project report: its header (ended by its rule) on page 1 only,
  // its footer on every page.
  const auto headerRule = report::test::ItemsOf<report::LineItem>(*document, "Line5", "rptProject");
  ASSERT_EQ(headerRule.size(), 1u);
  // Pages are counted from 0 in the items but from 1 in the printed text, so page 0 here is the
  // one whose txtPage reads "1".
  EXPECT_EQ(headerRule[0].page, 0);
  EXPECT_EQ(report::test::TextsOf(*document, "txtPage", "rptProject"), (QStringList{"1", "2"}));
  EXPECT_EQ(report::test::TextsOf(*document, "txtPageCount", "rptProject"), (QStringList{"2", "2"}));
  const QImage page = report::PageImage(document->pages[0], document->pageSize, 96);
  EXPECT_FALSE(page.isNull());
  hvtest::SavePicture(page, "solution_printout_page1.png");
  RecordingSink sink;
  // Written to the picture folder, not to a TempFolder as in the other tests.
  EXPECT_TRUE(PrintReportToPdf(document, QString::fromStdString(hvtest::PictureFile("solution_printout.pdf"))));
}

}  // namespace
}  // namespace hv::lifecycle
