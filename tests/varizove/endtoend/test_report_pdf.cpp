// The reports a user writes to PDF, read back with poppler as another
// program reads them: the project report of a free project and of a
// standard road (report mode, Export to PDF), and a solution search's
// printout (its solutions list, Export to PDF). The figures are in the file
// as text, no two words print over each other, and the luminaires' names
// print whole or shortened, never broken, each its own.
#include "end_to_end_fixture.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>

#include <vector>

#include "engine/standards/solution.h"
#include "engine/standards/standard_batch.h"
#include "engine/standards/standard_project.h"
#include "platform/report/report_output.h"
#include "support/picture_folder.h"
#include "support/shell.h"
#include "varizove/report/frm_report.h"
#include "varizove/solutions/frm_solutions.h"

namespace endtoend {
namespace {

// A word of the PDF, its box in points, on its page (from 1).
struct Word {
  int page;
  QRectF box;
  QString text;
};

QString Unescaped(QString text) {
  return text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
      .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
      .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
      .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
      .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// Every word pdftotext finds, with its box.
std::vector<Word> WordsOf(const QString& pdf) {
  const QString xml = QString::fromStdString(
      hvtest::Shell("pdftotext -bbox-layout '" + pdf.toStdString() + "' - 2>/dev/null").out);
  static const QRegularExpression token(
      QStringLiteral("<page |<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
  std::vector<Word> words;
  int page = 0;
  for (auto it = token.globalMatch(xml); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(0).startsWith(QLatin1String("<page"))) {
      ++page;
      continue;
    }
    const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                     QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
    words.push_back({page, box, Unescaped(m.captured(5))});
  }
  return words;
}

// The pairs of words whose boxes share more than a sliver: a third of the
// lower one's height (lines set close touch at their ascent and descent)
// and half a point across.
QStringList Overprinted(const std::vector<Word>& words) {
  QStringList found;
  for (std::size_t i = 0; i < words.size(); ++i)
    for (std::size_t j = i + 1; j < words.size(); ++j) {
      if (words[i].page != words[j].page) continue;
      const QRectF common = words[i].box.intersected(words[j].box);
      const double lower = std::min(words[i].box.height(), words[j].box.height());
      if (common.width() > 0.5 && common.height() > lower / 3)
        found << QStringLiteral("page %1: \"%2\" and \"%3\"").arg(words[i].page).arg(words[i].text, words[j].text);
    }
  return found;
}

// Whether a word of `name` begins at `i`: after a blank or a joining mark, at
// a capital after a small letter, where letters and digits meet.
bool WordBeginsAt(const QString& name, qsizetype i) {
  if (i <= 0 || i >= name.size()) return true;
  const QChar before = name.at(i - 1), c = name.at(i);
  if (before.isSpace() || c.isSpace() || QStringLiteral("-_/.,(").contains(before)) return true;
  if (c.isUpper() && before.isLower()) return true;
  return c.isDigit() != before.isDigit();
}

// The names of `names` printed broken over two lines or cut inside a word:
// a word that is the beginning of a name up to the middle of one of its
// words, or a word with the word printed under it that together make the
// name.
QStringList SplitNames(const std::vector<Word>& words, const QStringList& names) {
  QStringList found;
  for (const Word& w : words) {
    if (w.text.contains(QChar(0x2026))) continue;  // shortened on purpose
    for (const QString& name : names) {
      if (w.text.size() < 3 || w.text.size() >= name.size() || !name.startsWith(w.text)) continue;
      if (!WordBeginsAt(name, w.text.size())) {
        found << QStringLiteral("page %1: \"%2\" of %3").arg(w.page).arg(w.text, name);
        continue;
      }
      for (const Word& under : words)
        if (under.page == w.page && w.text + under.text == name && under.box.top() > w.box.top() &&
            under.box.top() - w.box.bottom() < w.box.height() && under.box.left() < w.box.right() &&
            under.box.right() > w.box.left())
          found << QStringLiteral("page %1: \"%2\" over \"%3\"").arg(w.page).arg(w.text, under.text);
    }
  }
  return found;
}

// Whether `printed`, a name shortened with "…" at its end or in its middle,
// may stand for `name`.
bool MayStandFor(const QString& printed, const QString& name) {
  const qsizetype mark = printed.indexOf(QChar(0x2026));
  if (mark < 0) return printed == name;
  const QString head = printed.left(mark), tail = printed.mid(mark + 1).remove(QChar(0x2026));
  return name.startsWith(head) && name.size() > head.size() + tail.size() &&
         (tail.isEmpty() || printed.endsWith(QChar(0x2026)) ? name.indexOf(tail, head.size()) >= 0
                                                             : name.endsWith(tail));
}

// Equal shortened names in one column of a page (their left edges within a
// point) that may stand for more than one of `names`: a reader cannot tell
// which luminaire each row is.
QStringList AlikeShortenedNames(const std::vector<Word>& words, const QStringList& names) {
  QStringList found;
  for (std::size_t i = 0; i < words.size(); ++i)
    for (std::size_t j = i + 1; j < words.size(); ++j) {
      const Word &a = words[i], &b = words[j];
      if (a.page != b.page || a.text != b.text || !a.text.contains(QChar(0x2026)) ||
          std::abs(a.box.left() - b.box.left()) > 1)
        continue;
      const auto stands = std::count_if(names.begin(), names.end(),
                                        [&a](const QString& name) { return MayStandFor(a.text, name); });
      if (stands > 1) found << QStringLiteral("page %1: \"%2\" twice").arg(a.page).arg(a.text);
    }
  return found;
}

// Figures whose boxes touch at all: the iso-curves' labels, which stand
// anywhere on the plot, must not print into each other even by a sliver.
QStringList TouchingFigures(const std::vector<Word>& words) {
  static const QRegularExpression figure(QStringLiteral("^-?[0-9]+([.,][0-9]+)?$"));
  QStringList found;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (!figure.match(words[i].text).hasMatch()) continue;
    for (std::size_t j = i + 1; j < words.size(); ++j) {
      if (words[i].page != words[j].page || !figure.match(words[j].text).hasMatch()) continue;
      const QRectF common = words[i].box.intersected(words[j].box);
      if (common.width() > 0.3 && common.height() > 0.3)
        found << QStringLiteral("page %1: \"%2\" and \"%3\"").arg(words[i].page).arg(words[i].text, words[j].text);
    }
  }
  return found;
}

// The pages of a PDF as pictures in the picture folder, for a person to
// look at: <name>-1.png and on.
void SavePages(const QString& pdf, const char* name) {
  hvtest::Shell("pdftoppm -png -r 100 '" + pdf.toStdString() + "' '" + hvtest::PictureFile(name) + "' 2>/dev/null");
}

bool Holds(const std::vector<Word>& words, const QString& text) {
  return std::any_of(words.begin(), words.end(), [&text](const Word& w) { return w.text == text; });
}

class ReportPdf : public EndToEnd {
 protected:
  // The report mode's pages written to `name` through Export to PDF and read back.
  std::vector<Word> ReportWords(const char* name) { return WordsOf(ExportReportPdf(name)); }
  // A generated project of tests/data/projects opened from the command line.
  void OpenGenerated(const char* name) {
    const QString file = ProjectFile(name);
    ASSERT_TRUE(QFile::copy(QStringLiteral(HV_TEST_DATA "/projects/%1").arg(QLatin1String(name)), file));
    Start({file});
    ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();
  }
  static QString Figure(float value, int decimals) { return QString::number(double{value}, 'f', decimals); }
};

TEST_P(ReportPdf, FreeProjectReport) {
  OpenGenerated("free.lpf");
  const std::vector<Word> words = ReportWords("free.pdf");
  ASSERT_FALSE(words.empty());
  // The corner point (0, 0) under four luminaires of 2,500 cd at 8 m, at
  // 8, sqrt(80), sqrt(128) and 12 m: E = 2500 x 8 x (1/512 + 1/715.54 +
  // 1/1448.15 + 1/1728) = 92.40 lx, the grid's least.
  EXPECT_TRUE(Holds(words, QStringLiteral("92.4")));
  // The grid's average and smallest illuminance as calculated, at the report's one decimal.
  const auto grid = W().CurrentProject()->Grids()->Item(0).value();
  const float average = grid->Summary(hv::hvIlluminance, hv::hvAAve, 0).value();
  const float least = grid->Summary(hv::hvIlluminance, hv::hvMin, 0).value();
  EXPECT_GT(average, 0);
  EXPECT_TRUE(Holds(words, Figure(average, 1))) << Figure(average, 1).toStdString();
  EXPECT_TRUE(Holds(words, Figure(least, 1))) << Figure(least, 1).toStdString();
  const QStringList overprinted = Overprinted(words) + TouchingFigures(words);
  EXPECT_TRUE(overprinted.isEmpty()) << overprinted.join(QLatin1Char('\n')).toStdString();
}

TEST_P(ReportPdf, StandardRoadReport) {
  OpenGenerated("road.lpf");
  const std::vector<Word> words = ReportWords("road.pdf");
  ASSERT_FALSE(words.empty());
  // The road's average luminance, at the report's two decimals.
  const hv::Project& project = *W().CurrentProject();
  float luminance = -1;
  for (std::int32_t i = 0; i < project.Grids()->Count() && luminance < 0; ++i) {
    const auto grid = project.Grids()->Item(i).value();
    if (grid->Calculation(hv::hvLuminance).value_or(false))
      luminance = grid->Summary(hv::hvLuminance, hv::hvAAve, 0).value();
  }
  ASSERT_GT(luminance, 0);
  EXPECT_TRUE(Holds(words, Figure(luminance, 2))) << Figure(luminance, 2).toStdString();
  const QStringList overprinted = Overprinted(words) + TouchingFigures(words);
  EXPECT_TRUE(overprinted.isEmpty()) << overprinted.join(QLatin1Char('\n')).toStdString();
}

TEST_P(ReportPdf, SolutionSearchPrintout) {
  // The generated search with two solutions of known figures, as a search
  // leaves them, and its luminaire named as long as a catalogue allows.
  const QString file = ProjectFile("search.lpf");
  {
    auto project = hv::Project::Create();
    ASSERT_TRUE(project->Load(hv::hvCompoundProjectFileFormat,
                              hv::Text(QStringLiteral(HV_TEST_DATA "/projects/search.lpf").toStdU16String()))
                    .ok());
    auto batch = std::dynamic_pointer_cast<hv::StandardBatch>(project->Batch().value());
    ASSERT_TRUE(batch);
    ASSERT_TRUE(batch->Fixtures()->Item(0).value()->Matrix(hv::Text(u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW")).ok());
    // Two more of the catalogue's names, and two alike to their last word.
    for (const char16_t* name : {u"GenericRoadWide", u"GenericRoadNarrow",
                                 u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWide"}) {
      auto fixture = hv::Fixture::Create();
      ASSERT_TRUE(fixture->Format(hv::hvMATFormat).ok());
      ASSERT_TRUE(fixture->Matrix(hv::Text(name)).ok());
      ASSERT_TRUE(fixture->Description(hv::Text(u"Generic road luminaire of the catalogue, medium throw")).ok());
      ASSERT_TRUE(fixture->Flux(10.0f).ok());
      ASSERT_TRUE(fixture->MF(0.8f).ok());
      ASSERT_TRUE(batch->Fixtures()->Append_(false, fixture.get()).ok());
    }
    batch->ResetRecalculate(false);
    // The search's own variations: each luminaire, 30 m spacing, heights of 8 and 10 m.
    for (std::int32_t luminaire = 0; luminaire < batch->Fixtures()->Count(); ++luminaire) {
      for (const float height : {8.0f, 10.0f}) {
        auto solution = hv::Solution::Create();
        solution->Spacing_(30);
        solution->Height_(height);
        solution->LAve_(1.234f);
        solution->Uo_(45.6f);
        solution->TI_(8.5f);
        for (int lane = 0; lane < 2; ++lane) ASSERT_TRUE(solution->Ul_(lane, 71.2f).ok());
        solution->WithoutTolerance_(true);
        solution->IndexOfFixture_(luminaire);
        ASSERT_TRUE((*batch->Solutions())->Add(solution).ok());
      }
    }
    ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  }
  Start({file});
  ASSERT_TRUE(W().CurrentBatch()) << Status().toStdString();
  ASSERT_TRUE(W().Children().solutions);
  const QString pdf = ProjectFile("solutions.pdf");
  presenter_.AnswerFile(pdf);
  Click("ID_ExportSolutionsPDF");
  ASSERT_TRUE(QFile::exists(pdf)) << Status().toStdString();
  SavePages(pdf, "report_pdf_search_printout");
  const std::vector<Word> words = WordsOf(pdf);
  for (const char* figure : {"30.000", "8.000", "10.000", "1.23", "8.5"})
    EXPECT_TRUE(Holds(words, QLatin1String(figure))) << figure;
  // The description of the luminaires: the catalogue's names whole, the
  // long ones shortened, each its own.
  const QStringList names{QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"), QStringLiteral("GenericRoadWide"),
                          QStringLiteral("GenericRoadNarrow"),
                          QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWide")};
  EXPECT_TRUE(Holds(words, QStringLiteral("GenericRoadWide")));
  EXPECT_TRUE(Holds(words, QStringLiteral("GenericRoadNarrow")));
  const QStringList split = SplitNames(words, names);
  EXPECT_TRUE(split.isEmpty()) << split.join(QLatin1Char('\n')).toStdString();
  const QStringList alike = AlikeShortenedNames(words, names);
  EXPECT_TRUE(alike.isEmpty()) << alike.join(QLatin1Char('\n')).toStdString();
  const QStringList overprinted = Overprinted(words);
  EXPECT_TRUE(overprinted.isEmpty()) << overprinted.join(QLatin1Char('\n')).toStdString();
}

// The delivered luminaires' photometry in a project a designer makes: a
// car park lit by two road luminaires and a post-top, then its report as a
// user writes it to PDF. Each name prints whole where its line has room
// (the photometric documents' heading, the polar diagrams' legends), none is
// broken inside a word, and no two of the luminaires print alike.
TEST_P(ReportPdf, DeliveredLuminairesReadWholeAndApart) {
  const QStringList names{"GenericRoadWide", "GenericRoadNarrow", "GenericAreaRound"};
  const QString file = ProjectFile("car-park.lpf");
  {
    auto project = hv::Project::Create();
    ASSERT_TRUE(project->Load(hv::hvCompoundProjectFileFormat,
                              hv::Text(QStringLiteral(HV_TEST_DATA "/projects/free.lpf").toStdU16String()))
                    .ok());
    auto groups = project->Configurations()->Item(0).value()->GroupsLuminaires();
    for (qsizetype i = 0; i < names.size(); ++i) {
      auto group = i == 0 ? groups->Item(0).value() : groups->Add().value();
      if (i > 0) {
        ASSERT_TRUE(group->Type(hv::hvFreeGroup).ok());
        ASSERT_TRUE(group->AddPosition(-1, 4.0f * float(i), 8, 8).ok());
        ASSERT_TRUE(group->StartPoint().value()->SetPosition(4.0f * float(i), 8, 8).ok());
      }
      auto fixture = group->Fixture().value();
      // The post-top's photometry is delivered as an IES file, the others as EULUMDAT.
      ASSERT_TRUE(fixture->Format(names[i].startsWith(QLatin1String("GenericArea")) ? hv::hvIESFormat
                                                                                   : hv::hvEULUMDATFormat)
                      .ok());
      ASSERT_TRUE(fixture->Matrix(hv::Text(names[i].toStdU16String())).ok());
      ASSERT_TRUE(fixture->Description(hv::Text(u"Generic luminaire")).ok());
      // The catalogue's thumbnail, which the photometric documents show under the name.
      ASSERT_TRUE(fixture->Picture(hv::Text((names[i] + QStringLiteral(".jpg")).toStdU16String())).ok());
      ASSERT_TRUE(fixture->Flux(6.6f).ok());
      ASSERT_TRUE(fixture->MF(0.8f).ok());
    }
    ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  }
  Start({file});
  ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();
  const QString pdf = ExportReportPdf("car-park.pdf");
  SavePages(pdf, "report_pdf_delivered_luminaires");
  const std::vector<Word> words = WordsOf(pdf);
  ASSERT_FALSE(words.empty());
  for (const QString& name : names) {
    // The heading of its photometric documents and its polar diagram's
    // legend at the least.
    const auto whole = std::count_if(words.begin(), words.end(), [&name](const Word& w) { return w.text == name; });
    EXPECT_GE(whole, 2) << name.toStdString();
  }
  const QStringList split = SplitNames(words, names);
  EXPECT_TRUE(split.isEmpty()) << split.join(QLatin1Char('\n')).toStdString();
  const QStringList alike = AlikeShortenedNames(words, names);
  EXPECT_TRUE(alike.isEmpty()) << alike.join(QLatin1Char('\n')).toStdString();
  const QStringList overprinted = Overprinted(words) + TouchingFigures(words);
  EXPECT_TRUE(overprinted.isEmpty()) << overprinted.join(QLatin1Char('\n')).toStdString();
}

// The standard road of a delivered luminaire: its iso-curves' labels stand
// apart, and the luminaire's name is whole.
TEST_P(ReportPdf, StandardRoadOfADeliveredLuminaire) {
  const QString file = ProjectFile("delivered-road.lpf");
  {
    auto project = hv::Project::Create();
    ASSERT_TRUE(project->Load(hv::hvCompoundProjectFileFormat,
                              hv::Text(QStringLiteral(HV_TEST_DATA "/projects/road.lpf").toStdU16String()))
                    .ok());
    auto road = std::dynamic_pointer_cast<hv::StandardProject>(project->Standard().value());
    ASSERT_TRUE(road);
    hv::Fixture& fixture = *road->Fixture(hv::hvLateral, hv::hvFirst).value();
    ASSERT_TRUE(fixture.Format(hv::hvEULUMDATFormat).ok());
    ASSERT_TRUE(fixture.Matrix(hv::Text(u"GenericRoadWide")).ok());
    ASSERT_TRUE(fixture.Flux(10.7f).ok());
    ASSERT_TRUE(fixture.MF(0.8f).ok());
    ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  }
  Start({file});
  ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();
  const QString pdf = ExportReportPdf("delivered-road.pdf");
  SavePages(pdf, "report_pdf_delivered_road");
  const std::vector<Word> words = WordsOf(pdf);
  ASSERT_FALSE(words.empty());
  EXPECT_TRUE(Holds(words, QStringLiteral("GenericRoadWide")));
  const QStringList split = SplitNames(words, {QStringLiteral("GenericRoadWide")});
  EXPECT_TRUE(split.isEmpty()) << split.join(QLatin1Char('\n')).toStdString();
  const QStringList overprinted = Overprinted(words) + TouchingFigures(words);
  EXPECT_TRUE(overprinted.isEmpty()) << overprinted.join(QLatin1Char('\n')).toStdString();
}

// pdftotext's text of every page of a PDF, in their order.
QStringList PageTexts(const QString& pdf) {
  QStringList pages =
      QString::fromUtf8(hvtest::Shell("pdftotext -layout '" + pdf.toStdString() + "' - 2>/dev/null").out).split(u'\f');
  if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
  for (QString& page : pages) page = page.simplified();
  return pages;
}

// A report long enough to be painted by several writers at once (a free
// project of one isotropic luminaire 10 m above the middle of four grids of
// 100 x 100 points, 0.1 m apart, that tile a 20 m square):
// Export to PDF gives the pages the printer's one painter gives, page for
// page, and the page numbers in their order.
TEST_P(ReportPdf, ALongReportReadsPageForPageAsOnePainterWritesIt) {
  const QString file = ProjectFile("long.lpf");
  {
    auto project = hv::Project::Create();
    auto configuration = project->Configurations()->Add().value();
    auto group = configuration->GroupsLuminaires()->Add().value();
    ASSERT_TRUE(group->Type(hv::hvFreeGroup).ok());
    auto fixture = group->Fixture().value();
    ASSERT_TRUE(fixture->Format(hv::hvMATFormat).ok());
    ASSERT_TRUE(
        fixture->Filename(hv::Utf8ToUtf16((hv::catalog::DefaultMatrixFolder() / "iso250.mat").string())).ok());
    ASSERT_TRUE(fixture->Flux(12).ok());
    ASSERT_TRUE(fixture->MF(0.8f).ok());
    ASSERT_TRUE(group->AddPosition(-1, 10, 10, 10).ok());
    ASSERT_TRUE(group->StartPoint().value()->SetPosition(10, 10, 10).ok());
    for (int i = 0; i < 4; ++i) {
      auto grid = project->Grids()->Add().value();
      ASSERT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
      ASSERT_TRUE(grid->CountX(100).ok());
      ASSERT_TRUE(grid->CountY(100).ok());
      ASSERT_TRUE(grid->SpaceX(0.1f).ok());
      ASSERT_TRUE(grid->SpaceY(0.1f).ok());
      ASSERT_TRUE(grid->StartPoint().value()->SetPosition(10.0f * (i % 2), 10.0f * (i / 2), 0).ok());
      ASSERT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
    }
    ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  }
  Start({file});
  ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();
  Click("ID_ReportView");
  ASSERT_EQ(W().Mode(), 3) << Status().toStdString();
  const std::shared_ptr<const hv::report::Document> document =
      W().Children().report->vwReport().ShownDocument();
  ASSERT_TRUE(document);
  const int pages = document->PageCount();
  ASSERT_GE(pages, 40);
  if (hv::report::PdfWriters(pages) < 2) GTEST_SKIP() << "one core: one writer";

  const QString pdf = ProjectFile("long.pdf");
  presenter_.AnswerFile(pdf);
  Click("ID_ExportPDF");
  ASSERT_TRUE(QFile::exists(pdf)) << Status().toStdString();
  const QString printed = ProjectFile("printed.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(printed);
  ASSERT_TRUE(hv::report::PrintDocument(*document, printer).ok);

  const QStringList texts = PageTexts(pdf);
  ASSERT_EQ(texts.size(), pages);
  EXPECT_EQ(texts, PageTexts(printed));
  // The figures as another program reads them: at the square's corner (0, 0),
  // 10 sqrt(3) m from the luminaire (cos = 1 / sqrt(3)), the least:
  // E = 250 x 12 x 0.8 x cos / 300 = 4.619 lx.
  const std::vector<Word> words = WordsOf(pdf);
  EXPECT_TRUE(Holds(words, QStringLiteral("4.6")));
}

INSTANTIATE_TEST_SUITE_P(BothWays, ReportPdf, ::testing::Values(StartPath::Scripted, StartPath::RealStart),
                         StartPathName);

}  // namespace
}  // namespace endtoend
