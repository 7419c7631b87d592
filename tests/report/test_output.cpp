// Painting, PDF output and printing of the three-page fixture, checked with
// poppler's pdfinfo and pdftotext, and the failures of a PDF target.
#include <QDir>
#include <QPrinter>
#include <QPainter>
#include <QPicture>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "output_fixture.h"
#include "platform/jobs/job.h"
#include "platform/report/layout.h"
#include "platform/report/page_painter.h"
#include "platform/report/report_output.h"
#include "base/storage/fault_injection.h"
#include "platform/widgets/desktop.h"
#include "support/env_scope.h"
#include "support/file_size_limit.h"
#include "support/shell.h"
#include "support/temp_folder.h"
#include "tests/support/picture_check.h"

namespace hv::report {
namespace {

namespace fs = std::filesystem;
using test::MakeOutputFixture;
using test::PdfInfo;
using test::PdfText;

std::shared_ptr<const Document> RunFixture(int pages = 3) {
  auto report = MakeOutputFixture(pages);
  return RunReport(*report);
}

std::vector<fs::path> Entries(const fs::path& folder) {
  std::vector<fs::path> entries;
  for (const auto& entry : fs::directory_iterator(folder)) entries.push_back(entry.path().filename());
  return entries;
}

TEST(ReportOutput, TheFixtureRunsToThreePages) {
  const auto document = RunFixture();
  ASSERT_TRUE(document->Complete());
  EXPECT_EQ(document->PageCount(), 3);
}

TEST(ReportOutput, APdfHoldsEveryPageOnA4WithTheTitleAndSearchableTexts) {
  hvtest::TempFolder folder;
  const std::string file = folder.File("fixture.pdf");
  const auto document = RunFixture();
  const OutputResult written = WritePdf(*document, QString::fromStdString(file));
  ASSERT_TRUE(written.ok) << written.message.toStdString();

  EXPECT_EQ(PdfInfo(file, QStringLiteral("Pages")), QStringLiteral("3"));
  EXPECT_EQ(PdfInfo(file, QStringLiteral("Title")), QString::fromLatin1(test::kFixtureTitle));
  // A4 is 210 x 297 mm: 595.3 x 841.9 points.
  const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("([\\d.]+) x ([\\d.]+) pts"))
                                           .match(PdfInfo(file, QStringLiteral("Page size")));
  ASSERT_TRUE(size.hasMatch());
  EXPECT_NEAR(size.captured(1).toDouble(), 595.3, 0.5);
  EXPECT_NEAR(size.captured(2).toDouble(), 841.9, 0.5);

  const struct {
    int page;
    QStringList texts;  // in reading order
  } pages[] = {
      {1, {"Fixture report", "Luminaire", "Flux", "Streetlight A1", "12000 lm", "Maintained luminaire", "Page 1 of 3"}},
      {2, {"Fixture report", "Picture of the luminaire", "Page 2 of 3"}},
      {3, {"Fixture report", "Rich text on the third page", "Second paragraph", "Page 3 of 3"}},
  };
  for (const auto& p : pages) {
    const QString text = PdfText(file, p.page);
    qsizetype at = 0;
    for (const QString& expected : p.texts) {
      const qsizetype found = text.indexOf(expected, at);
      EXPECT_GE(found, 0) << "page " << p.page << ": \"" << expected.toStdString() << "\" after position " << at
                          << " in: " << text.toStdString();
      if (found >= 0) at = found + expected.size();
    }
  }
  EXPECT_FALSE(PdfText(file, 1).contains(QStringLiteral("Picture of the luminaire")));

  // pdffonts: two header lines, then one line per font ending "emb sub uni object ID".
  const QStringList fonts = QString::fromUtf8(hvtest::Shell("pdffonts '" + file + "' 2>/dev/null").out)
                                .split(u'\n', Qt::SkipEmptyParts)
                                .mid(2);
  EXPECT_FALSE(fonts.isEmpty());
  for (const QString& font : fonts) {
    const QStringList columns = font.split(u' ', Qt::SkipEmptyParts);
    ASSERT_GE(columns.size(), 5);
    EXPECT_EQ(columns[columns.size() - 5], QStringLiteral("yes")) << font.toStdString();
  }
}

TEST(ReportOutput, APdfNeedsNoPrinter) {
  if (widgets::IsPrinterInstalled()) GTEST_SKIP() << "this machine has a printer";
  hvtest::TempFolder folder;
  const auto document = RunFixture();
  EXPECT_TRUE(WritePdf(*document, QString::fromStdString(folder.File("no-printer.pdf"))).ok);
  EXPECT_TRUE(fs::exists(folder.File("no-printer.pdf")));
}

TEST(ReportOutput, AnUnwritablePdfTargetFailsWithAMessageAndNoFile) {
  hvtest::TempFolder folder;
  const auto document = RunFixture();
  const std::string plain = folder.Write("plain.txt", std::string("not a folder"));
  const std::string readOnly = folder.Write("old.pdf", std::string("%PDF old"));
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const struct {
    const char* name;
    std::string target;
  } cases[] = {
      {"folder missing", folder.File("missing/report.pdf")},
      {"below a plain file", plain + "/report.pdf"},
      {"read-only file", readOnly},
  };
  for (const auto& c : cases) {
    const OutputResult written = WritePdf(*document, QString::fromStdString(c.target));
    EXPECT_FALSE(written.ok) << c.name;
    EXPECT_FALSE(written.message.isEmpty()) << c.name;
  }
  EXPECT_EQ(hvtest::ReadBytes(readOnly), hvtest::Bytes({'%', 'P', 'D', 'F', ' ', 'o', 'l', 'd'}));
  EXPECT_EQ(Entries(folder.Path()).size(), 2u);
}

TEST(ReportOutput, AWriteThatFailsMidwayLeavesTheOldFileAndNoTemporaryFile) {
  hvtest::TempFolder folder;
  const auto document = RunFixture();
  const std::string target = folder.Write("report.pdf", std::string("%PDF previous version"));
  const hvtest::Bytes before = hvtest::ReadBytes(target);
  OutputResult written;
  {
    // The fixture's PDF is far larger than 2 KB.
    hv::testing::FileSizeLimit limit(2048);
    written = WritePdf(*document, QString::fromStdString(target));
  }
  EXPECT_FALSE(written.ok);
  EXPECT_FALSE(written.message.isEmpty());
  EXPECT_EQ(hvtest::ReadBytes(target), before);
  EXPECT_EQ(Entries(folder.Path()), std::vector<fs::path>{"report.pdf"});
}

// The export runs on a job of its own: what it writes there is the PDF the
// window's thread writes, page for page.
TEST(ReportOutput, APdfWrittenOnAnotherThreadHoldsTheSameTexts) {
  hvtest::TempFolder folder;
  const std::string here = folder.File("here.pdf");
  const std::string there = folder.File("there.pdf");
  const auto document = RunFixture();
  ASSERT_TRUE(WritePdf(*document, QString::fromStdString(here)).ok);

  const HandedDocument handed = ForAnotherThread(document);
  ASSERT_EQ(handed.document, document);  // the pages shared, not copied
  ASSERT_EQ(handed.shares.size(), 1u);
  OutputResult written{false, QStringLiteral("never ran")};
  std::vector<int> painted;
  jobs::Job job([&](jobs::JobContext& context) {
    written = WritePdf(handed, QString::fromStdString(there), [&](int page, int count) {
      painted.push_back(page);
      context.Report(page, count);
      return !context.StopRequested();
    });
    return written.ok;
  });
  job.Wait();
  ASSERT_EQ(job.State(), jobs::JobState::Finished);
  ASSERT_TRUE(written.ok) << written.message.toStdString();
  EXPECT_EQ(painted, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(job.Current().done, 3);
  EXPECT_EQ(job.Current().total, 3);
  EXPECT_EQ(PdfInfo(there, QStringLiteral("Pages")), QStringLiteral("3"));
  for (int page = 1; page <= 3; ++page) {
    EXPECT_FALSE(PdfText(here, page).trimmed().isEmpty()) << page;
    EXPECT_EQ(PdfText(there, page), PdfText(here, page)) << page;
  }
  // The rich text is painted from copies: the report's own documents stay
  // the window's.
  ASSERT_EQ(handed.shares[0].copies.richText.size(), 1u);
  for (const auto& [original, copy] : handed.shares[0].copies.richText) {
    EXPECT_NE(copy.get(), original);
    EXPECT_EQ(copy->toPlainText(), original->toPlainText());
    EXPECT_EQ(copy->textWidth(), original->textWidth());
  }
}

// Cancel while the PDF is written: the job stops after the page it paints,
// no file appears, an older one stays as it was, and the report writes whole
// afterwards.
TEST(ReportOutput, StoppingAPdfMidwayLeavesNoFileAndTheReportUsable) {
  hvtest::TempFolder folder;
  const std::string target = folder.Write("report.pdf", std::string("%PDF previous version"));
  const hvtest::Bytes before = hvtest::ReadBytes(target);
  const HandedDocument document = ForAnotherThread(RunFixture());
  std::mutex mutex;
  std::condition_variable changed;
  bool firstPage = false, asked = false;
  OutputResult written;
  int lastPainted = 0;
  jobs::Job job([&](jobs::JobContext& context) {
    written = WritePdf(document, QString::fromStdString(target), [&](int page, int count) {
      lastPainted = page;
      context.Report(page, count);
      if (page == 1) {
        std::unique_lock lock(mutex);
        firstPage = true;
        changed.notify_all();
        changed.wait(lock, [&] { return asked; });
      }
      return !context.StopRequested();
    });
    return written.ok;
  });
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return firstPage; });
    job.Stop();
    asked = true;
    changed.notify_all();
  }
  job.Wait();
  EXPECT_EQ(job.State(), jobs::JobState::Stopped);
  EXPECT_FALSE(written.ok);
  EXPECT_TRUE(written.stopped);
  EXPECT_TRUE(written.message.isEmpty());
  EXPECT_EQ(lastPainted, 1);
  EXPECT_EQ(hvtest::ReadBytes(target), before);
  EXPECT_EQ(Entries(folder.Path()), std::vector<fs::path>{"report.pdf"});

  const OutputResult again = WritePdf(*document.document, QString::fromStdString(target));
  ASSERT_TRUE(again.ok) << again.message.toStdString();
  EXPECT_EQ(PdfInfo(target, QStringLiteral("Pages")), QStringLiteral("3"));
  EXPECT_TRUE(PdfText(target, 3).contains(QStringLiteral("Page 3 of 3")));
}

// pdftotext's text of every page, in their order.
QStringList PageTexts(const std::string& file) {
  QStringList pages = QString::fromUtf8(hvtest::Shell("pdftotext -layout '" + file + "' - 2>/dev/null").out)
                          .split(u'\f');
  if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
  for (QString& page : pages) page = page.simplified();
  return pages;
}

// Each page's size as pdfinfo says it.
QStringList PageSizes(const std::string& file, int pages) {
  QStringList sizes;
  const QString info = QString::fromUtf8(
      hvtest::Shell("pdfinfo -f 1 -l " + std::to_string(pages) + " '" + file + "' 2>/dev/null").out);
  static const QRegularExpression size(QStringLiteral("Page +\\d+ size: +([^\\n]*)"));
  for (auto it = size.globalMatch(info); it.hasNext();) sizes << it.next().captured(1);
  return sizes;
}

// A report of many pages is painted by several writers at once, each its own
// run of pages, joined into one file: it reads as the one painter of the
// printer writes it, page for page, and each page is the one its number says.
TEST(ReportOutput, APdfPaintedByManyWritersReadsAsOnePainterWritesIt) {
  constexpr int kPages = 120;
  if (PdfWriters(kPages) < 2) GTEST_SKIP() << "one core: one writer";
  hvtest::TempFolder folder;
  const std::string joined = folder.File("joined.pdf");
  const std::string printed = folder.File("printed.pdf");
  const auto document = RunFixture(kPages);
  ASSERT_EQ(document->PageCount(), kPages);
  const HandedDocument handed = ForAnotherThread(document);
  ASSERT_EQ(static_cast<int>(handed.shares.size()), PdfWriters(kPages));
  std::vector<int> told;
  const OutputResult written = WritePdf(handed, QString::fromStdString(joined), [&](int page, int count) {
    EXPECT_EQ(count, kPages);
    told.push_back(page);
    return true;
  });
  ASSERT_TRUE(written.ok) << written.message.toStdString();
  ASSERT_FALSE(told.empty());
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
  EXPECT_EQ(told.back(), kPages);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(printed));
  ASSERT_TRUE(PrintDocument(*document, printer).ok);

  EXPECT_EQ(PdfInfo(joined, QStringLiteral("Pages")), QString::number(kPages));
  EXPECT_EQ(PdfInfo(joined, QStringLiteral("Title")), QString::fromLatin1(test::kFixtureTitle));
  const QStringList sizes = PageSizes(joined, kPages);
  ASSERT_EQ(sizes.size(), kPages);
  EXPECT_EQ(sizes, PageSizes(printed, kPages));
  // A4: 595.3 x 841.9 points.
  for (const QString& size : sizes) EXPECT_EQ(size, QStringLiteral("595 x 842 pts (A4)"));
  const QStringList texts = PageTexts(joined);
  ASSERT_EQ(texts.size(), kPages);
  EXPECT_EQ(texts, PageTexts(printed));
  const char* kinds[] = {"Streetlight A1", "Picture of the luminaire", "Rich text on the third page"};
  for (int page = 1; page <= kPages; ++page) {
    const QString& text = texts[page - 1];
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(page).arg(kPages))) << page;
    EXPECT_TRUE(text.contains(QLatin1String(kinds[(page - 1) % 3]))) << page << ": " << text.toStdString();
  }
  // Every part's fonts are embedded ("emb sub uni object ID").
  const QStringList fonts = QString::fromUtf8(hvtest::Shell("pdffonts '" + joined + "' 2>/dev/null").out)
                                .split(u'\n', Qt::SkipEmptyParts)
                                .mid(2);
  EXPECT_GE(fonts.size(), PdfWriters(kPages));
  for (const QString& font : fonts) {
    const QStringList columns = font.split(u' ', Qt::SkipEmptyParts);
    ASSERT_GE(columns.size(), 5);
    EXPECT_EQ(columns[columns.size() - 5], QStringLiteral("yes")) << font.toStdString();
  }
}

// The writers share the pages out in their order, each run whole; each has
// its own copies of the rich text and recorded drawings it paints, none
// shared with another writer or the window's thread.
TEST(ReportOutput, EachWriterPaintsItsOwnCopies) {
  constexpr int kPages = 100;
  auto document = std::make_shared<Document>();
  document->title = QStringLiteral("Drawings");
  document->pageSize = QSizeF(11906, 16838);
  auto picture = std::make_shared<QPicture>();
  {
    QPainter painter(picture.get());
    painter.drawText(QPointF(10, 40), QStringLiteral("Recorded drawing"));
  }
  ItemStyle look;
  look.picture = picture;
  look.pictureSize = QSizeF(2000, 600);
  const StyleRef drawing = StyleRef::Make(std::move(look));
  const auto fixture = RunFixture(3);
  const RichTextItem slice = std::get<RichTextItem>(*std::find_if(
      fixture->pages[2].items.begin(), fixture->pages[2].items.end(),
      [](const PageItem& item) { return std::holds_alternative<RichTextItem>(item); }));
  for (int i = 0; i < kPages; ++i) {
    Page& page = document->pages.emplace_back();
    page.items.emplace_back(PictureItem{drawing, QRectF(1000, 1000, 4000, 1200), {}});
    page.items.emplace_back(slice);
  }
  const HandedDocument handed = ForAnotherThread(document);
  ASSERT_EQ(static_cast<int>(handed.shares.size()), PdfWriters(kPages));
  int next = 0;
  std::set<const void*> copies;
  for (const HandedDocument::Share& share : handed.shares) {
    EXPECT_EQ(share.first, next);
    EXPECT_LE(share.first, share.last);
    next = share.last + 1;
    ASSERT_EQ(share.copies.pictures.size(), 1u);
    ASSERT_EQ(share.copies.richText.size(), 1u);
    const auto& [pictureOriginal, pictureCopy] = *share.copies.pictures.begin();
    const auto& [textOriginal, textCopy] = *share.copies.richText.begin();
    EXPECT_EQ(pictureOriginal, picture.get());
    EXPECT_EQ(textOriginal, slice.style->document.get());
    EXPECT_EQ(QByteArray(pictureCopy->data(), pictureCopy->size()), QByteArray(picture->data(), picture->size()));
    EXPECT_EQ(textCopy->toPlainText(), textOriginal->toPlainText());
    EXPECT_TRUE(copies.insert(pictureCopy.get()).second);
    EXPECT_TRUE(copies.insert(textCopy.get()).second);
    EXPECT_NE(pictureCopy->data(), picture->data());
  }
  EXPECT_EQ(next, kPages);

  hvtest::TempFolder folder;
  const std::string file = folder.File("drawings.pdf");
  const OutputResult written = WritePdf(handed, QString::fromStdString(file));
  ASSERT_TRUE(written.ok) << written.message.toStdString();
  const QStringList texts = PageTexts(file);
  ASSERT_EQ(texts.size(), kPages);
  for (const QString& text : texts) {
    EXPECT_TRUE(text.contains(QStringLiteral("Recorded drawing"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Second paragraph"))) << text.toStdString();
  }
}

// Cancel while several writers paint: they all stop, no file appears, an
// older one stays as it was, and the report writes whole afterwards.
TEST(ReportOutput, StoppingAPdfWhileItsWritersPaintLeavesNoFileAndTheReportUsable) {
  constexpr int kPages = 120;
  hvtest::TempFolder folder;
  const std::string target = folder.Write("report.pdf", std::string("%PDF previous version"));
  const hvtest::Bytes before = hvtest::ReadBytes(target);
  const HandedDocument document = ForAnotherThread(RunFixture(kPages));
  OutputResult written;
  std::vector<int> told;
  jobs::Job job([&](jobs::JobContext& context) {
    written = WritePdf(document, QString::fromStdString(target), [&](int page, int count) {
      told.push_back(page);
      context.Report(page, count);
      return page == 0;  // Cancel once a page is painted
    });
    return written.ok;
  });
  job.Wait();
  EXPECT_EQ(job.State(), jobs::JobState::Stopped);
  EXPECT_FALSE(written.ok);
  EXPECT_TRUE(written.stopped);
  EXPECT_TRUE(written.message.isEmpty());
  ASSERT_FALSE(told.empty());
  // Nothing is told once the stop was answered.
  EXPECT_EQ(std::count_if(told.begin(), told.end(), [](int page) { return page > 0; }), 1);
  EXPECT_EQ(hvtest::ReadBytes(target), before);
  EXPECT_EQ(Entries(folder.Path()), std::vector<fs::path>{"report.pdf"});

  const OutputResult again = WritePdf(*document.document, QString::fromStdString(target));
  ASSERT_TRUE(again.ok) << again.message.toStdString();
  EXPECT_EQ(PdfInfo(target, QStringLiteral("Pages")), QString::number(kPages));
  EXPECT_TRUE(PdfText(target, kPages).contains(QStringLiteral("Page %1 of %1").arg(kPages)));
}

// The writers of a long report paint their parts into scratch files beside
// the PDF: whatever ends the writing (success, Cancel, a disk that takes no
// more, a folder that refuses the parts), nothing of them is left there, and
// an older file stays as it was unless a new one took its place. Both with
// files that never have a name and with files named a moment (what a file
// system without unnamed files makes).
TEST(ReportOutput, NoPartOfAPdfIsLeftBesideItWhateverEndsTheWriting) {
  constexpr int kPages = 120;
  if (PdfWriters(kPages) < 2) GTEST_SKIP() << "one core: one writer";
  using storage::testing::ScopedFault;
  using storage::testing::Step;
  const HandedDocument document = ForAnotherThread(RunFixture(kPages));
  const std::string previous = "%PDF previous version";
  hvtest::TempFolder folder;
  const std::string target = folder.File("report.pdf");

  // How large the whole is, so that a file size limit can let the parts
  // (each about its writer's share of it) be written and stop the whole.
  ASSERT_TRUE(WritePdf(document, QString::fromStdString(target)).ok);
  const auto whole = static_cast<rlim_t>(fs::file_size(target));
  const rlim_t belowWhole = whole / 4 * 3;

  enum class Names { Never, AMoment };
  for (const Names names : {Names::Never, Names::AMoment}) {
    // Which temporary files the hook lets the file layer make: with
    // AMoment none without a name; `namedUpTo` with a name, then EACCES.
    const auto hook = [names](int namedUpTo, std::shared_ptr<std::atomic<int>> named) {
      return [=](Step step) {
        if (names == Names::AMoment && step == Step::UnnamedTemp) return EOPNOTSUPP;
        if (step == Step::NamedTemp && ++*named > namedUpTo) return EACCES;
        return 0;
      };
    };
    const struct {
      const char* name;
      int namedUpTo = 1000;           // temporary files made with a name
      rlim_t sizeLimit = 0;           // no file grows past it
      bool cancel = false;            // Cancel once a page is painted
      const char* message = nullptr;  // the failure's message holds it
    } cases[] = {
        {"written"},
        {"cancelled", 1000, 0, true},
        {"the parts do not fit on the disk", 1000, 2048, false, "the disk is full"},
        {"the whole does not fit on the disk", 1000, belowWhole, false, "the disk is full"},
        {"the folder refuses the parts", 1, 0, false, "access denied"},
    };
    for (const auto& c : cases) {
      // A folder without unnamed files names the PDF's own temporary file first.
      if (names == Names::Never && c.namedUpTo < 1000) continue;
      SCOPED_TRACE(std::string(c.name) + (names == Names::Never ? ", never named" : ", named a moment"));
      folder.Write("report.pdf", previous);
      OutputResult written;
      {
        ScopedFault fault(hook(c.namedUpTo, std::make_shared<std::atomic<int>>(0)));
        std::optional<hv::testing::FileSizeLimit> limit;
        if (c.sizeLimit > 0) limit.emplace(c.sizeLimit);
        written = WritePdf(document, QString::fromStdString(target), [&](int page, int) {
          return !c.cancel || page == 0;
        });
      }
      EXPECT_EQ(Entries(folder.Path()), std::vector<fs::path>{"report.pdf"});
      if (c.message) {
        EXPECT_FALSE(written.ok);
        EXPECT_FALSE(written.stopped);
        EXPECT_TRUE(written.message.contains(QString::fromStdString(target))) << written.message.toStdString();
        EXPECT_TRUE(written.message.contains(QLatin1String(c.message))) << written.message.toStdString();
      } else {
        EXPECT_EQ(written.ok, !c.cancel) << written.message.toStdString();
        EXPECT_EQ(written.stopped, c.cancel);
      }
      if (written.ok) {
        EXPECT_EQ(PdfInfo(target, QStringLiteral("Pages")), QString::number(kPages));
        EXPECT_TRUE(PdfText(target, kPages).contains(QStringLiteral("Page %1 of %1").arg(kPages)));
      } else {
        EXPECT_EQ(hvtest::ReadBytes(target), hvtest::Bytes(previous.begin(), previous.end()));
      }
    }
  }
}

// A long report's bytes in memory: its writers paint their parts into the
// temporary folder, and nothing of them stays there, even where files are
// named a moment.
TEST(ReportOutput, ALongReportsBytesLeaveNothingInTheTemporaryFolder) {
  constexpr int kPages = 120;
  if (PdfWriters(kPages) < 2) GTEST_SKIP() << "one core: one writer";
  using storage::testing::Step;
  hvtest::TempFolder temporary;
  const auto document = RunFixture(kPages);
  QByteArray bytes;
  {
    hvtest::EnvScope tmpdir("TMPDIR", temporary.Path().c_str());
    storage::testing::ScopedFault named([](Step step) { return step == Step::UnnamedTemp ? EOPNOTSUPP : 0; });
    bytes = PdfBytes(*document);
  }
  EXPECT_TRUE(Entries(temporary.Path()).empty());
  hvtest::TempFolder folder;
  const std::string file =
      folder.Write("bytes.pdf", std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  EXPECT_EQ(PdfInfo(file, QStringLiteral("Pages")), QString::number(kPages));
  EXPECT_TRUE(PdfText(file, kPages).contains(QStringLiteral("Page %1 of %1").arg(kPages)));
}

TEST(ReportOutput, PrintingARangeGivesThosePagesUnderTheReportTitle) {
  hvtest::TempFolder folder;
  const std::string file = folder.File("printed.pdf");
  const auto document = RunFixture();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(file));
  const OutputResult printed = PrintDocument(*document, printer, {2, 3});
  ASSERT_TRUE(printed.ok) << printed.message.toStdString();
  EXPECT_EQ(PdfInfo(file, QStringLiteral("Pages")), QStringLiteral("2"));
  EXPECT_EQ(PdfInfo(file, QStringLiteral("Title")), QString::fromLatin1(test::kFixtureTitle));
  EXPECT_TRUE(PdfText(file, 1).contains(QStringLiteral("Page 2 of 3")));
  EXPECT_TRUE(PdfText(file, 2).contains(QStringLiteral("Page 3 of 3")));
}

TEST(ReportOutput, ARangeWithoutPagesIsRefused) {
  const auto document = RunFixture();
  QPrinter printer;
  printer.setOutputFileName(QStringLiteral("/nonexistent/never.pdf"));
  EXPECT_FALSE(PrintDocument(*document, printer, {4, 5}).ok);
  EXPECT_TRUE(PdfBytes(*document, {3, 2}).isEmpty());
  EXPECT_FALSE(PdfBytes(*document, {3, 0}).isEmpty());
}

// Pictures for a person to look at: the fixture's pages at 150 dots per inch.
TEST(ReportOutput, PagesPaintedAt150DpiAreSaved) {
  const auto document = RunFixture();
  for (int p = 0; p < document->PageCount(); ++p) {
    const QImage image = PageImage(document->pages[static_cast<std::size_t>(p)], document->pageSize, 150);
    // A4 at 150 dpi: 8.27 x 11.69 inches.
    EXPECT_EQ(image.size(), QSize(1240, 1754));
    hvtest::SavePicture(image, QStringLiteral("report_fixture_page%1.png").arg(p + 1));
  }
}

}  // namespace
}  // namespace hv::report
