// The project report's printed text stays as it was: a small report (the
// generated free project) and a medium one (two grids whose value tables
// run over several pages and column blocks) written to PDF through the main
// window's commands and read back with pdftotext, against the text kept in
// tests/data/varizove/report_text (see its README).
#include "end_to_end_fixture.h"

#include <QFile>
#include <QRegularExpression>

#include "support/shell.h"

namespace endtoend {
namespace {

// Two grids of the isotropic luminaire: 40 x 30 and 17 x 45 points, wide
// enough for three and two column blocks of the value table.
void WriteMediumProject(const QString& file) {
  auto project = hv::Project::Create();
  auto configuration = project->Configurations()->Add().value();
  auto group = configuration->GroupsLuminaires()->Add().value();
  ASSERT_TRUE(group->Type(hv::hvFreeGroup).ok());
  auto fixture = group->Fixture().value();
  ASSERT_TRUE(fixture->Format(hv::hvMATFormat).ok());
  ASSERT_TRUE(fixture->Filename(hv::Utf8ToUtf16((hv::catalog::DefaultMatrixFolder() / "iso250.mat").string())).ok());
  ASSERT_TRUE(fixture->Flux(12).ok());
  ASSERT_TRUE(fixture->MF(0.8f).ok());
  ASSERT_TRUE(group->StartPoint().value()->SetPosition(4, 3, 8).ok());
  for (const float x : {4.0f, 24.0f}) ASSERT_TRUE(group->AddPosition(-1, x, 3, 8).ok());
  const struct {
    int nx, ny;
    float dx, dy, x, y;
  } grids[] = {{40, 30, 0.5f, 0.4f, 0, 0}, {17, 45, 1.25f, 0.25f, -3, 12}};
  for (const auto& g : grids) {
    auto grid = project->Grids()->Add().value();
    ASSERT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
    ASSERT_TRUE(grid->CountX(g.nx).ok());
    ASSERT_TRUE(grid->CountY(g.ny).ok());
    ASSERT_TRUE(grid->SpaceX(g.dx).ok());
    ASSERT_TRUE(grid->SpaceY(g.dy).ok());
    ASSERT_TRUE(grid->StartPoint().value()->SetPosition(g.x, g.y, 0).ok());
    ASSERT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
  }
  ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
}

class ReportText : public EndToEnd {
 protected:
  // The report mode's pages of the project written to a PDF, as pdftotext
  // reads them; the day and hour the report was made and the scratch folder
  // are what change from run to run.
  QString PrintedText(const QString& project, const char* pdfName) {
    Start({project});
    EXPECT_TRUE(W().CurrentProject()) << Status().toStdString();
    const QString pdf = ExportReportPdf(pdfName);
    QString text = QString::fromStdString(hvtest::Shell("pdftotext '" + pdf.toStdString() + "' - 2>/dev/null").out);
    static const QRegularExpression day(QStringLiteral("\\b\\d{1,2}/\\d{1,2}/\\d{2,4}\\b"));
    static const QRegularExpression hour(QStringLiteral("\\b\\d{1,2}:\\d{2}( [AP]M)?\\b"));
    return text.replace(ProjectFile(""), QStringLiteral("<projects>/"))
        .replace(day, QStringLiteral("<day>"))
        .replace(hour, QStringLiteral("<hour>"));
  }
  // The text against the kept one; a text that differs is left in the
  // working folder under the kept one's name, to be compared line by line.
  // pdftotext's reading order of blocks on a page follows their widths, which
  // the hour printed in the footer changes: each page is compared as its set
  // of lines, which still differs for any text added, lost or changed.
  static QString LinesByPage(const QString& text) {
    QStringList pages = text.split(QLatin1Char('\f'));
    for (QString& page : pages) {
      QStringList lines = page.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
      lines.sort();
      page = lines.join(QLatin1Char('\n'));
    }
    return pages.join(QLatin1Char('\f'));
  }
  static void Compare(const QString& printed, const char* name) {
    QFile kept(QStringLiteral(HV_TEST_DATA "/varizove/report_text/%1").arg(QLatin1String(name)));
    ASSERT_FALSE(printed.trimmed().isEmpty());
    if (kept.open(QIODevice::ReadOnly) && LinesByPage(printed) == LinesByPage(QString::fromUtf8(kept.readAll())))
      return;
    QFile left(QString::fromLatin1(name));
    if (left.open(QIODevice::WriteOnly)) left.write(printed.toUtf8());
    ADD_FAILURE() << name << " differs from the kept text; the printed one is " << left.fileName().toStdString()
                  << " in the working folder";
  }
};

TEST_P(ReportText, SmallReport) {
  const QString project = ProjectFile("free.lpf");
  ASSERT_TRUE(QFile::copy(QStringLiteral(HV_TEST_DATA "/projects/free.lpf"), project));
  Compare(PrintedText(project, "free.pdf"), "free.txt");
}

TEST_P(ReportText, MediumReport) {
  const QString project = ProjectFile("medium.lpf");
  WriteMediumProject(project);
  Compare(PrintedText(project, "medium.pdf"), "medium.txt");
}

INSTANTIATE_TEST_SUITE_P(BothWays, ReportText, ::testing::Values(StartPath::Scripted, StartPath::RealStart),
                         StartPathName);

}  // namespace
}  // namespace endtoend
