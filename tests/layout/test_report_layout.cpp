// The project reports of a free project, of one with a linear group and an
// observer, and of the generated car park, standard road and solution
// search, made by the main program in its report mode, in English and
// in the two languages with the longest texts: on every page each text shows
// whole in its box, no two texts print over each other or run together, and
// every picture fills its frame, centred. Each page is saved as
// pictures/report-pages/<project>-p<N>.png.
#include "program_fixture.h"

#include <QFile>
#include <QPushButton>

#include <vector>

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
  // The report mode's pages, each checked and saved as `<name>-p<N>.png`.
  void CheckReport(const QString& name) {
    W().DispatchTool(QStringLiteral("ID_ReportView"));
    ASSERT_TRUE(W().Children().report) << Status().toStdString();
    const auto document = W().Children().report->vwReport().ShownDocument();
    ASSERT_TRUE(document) << Status().toStdString();
    ASSERT_FALSE(document->pages.empty());
    QString folder = QString::fromStdString(hvtest::PictureFile("report-pages"));
    if (QLatin1String(GetParam()) != QLatin1String("UK")) folder += QLatin1Char('/') + QLatin1String(GetParam());
    QDir().mkpath(folder);
    for (std::size_t n = 0; n < document->pages.size(); ++n) {
      const QString page = QStringLiteral("%1-p%2").arg(name).arg(n + 1);
      EXPECT_TRUE(hv::report::PageImage(document->pages[n], document->pageSize, 96)
                      .save(folder + QLatin1Char('/') + page + QStringLiteral(".png")));
      const QStringList findings = hvtest::layout::PageFindings(document->pages[n]);
      EXPECT_TRUE(findings.isEmpty()) << page.toStdString() << " in " << GetParam() << ":\n"
                                      << findings.join(QLatin1Char('\n')).toStdString();
    }
  }
};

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
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, ReportLayoutCheck, ::testing::Values("UK", "IT", "DE"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace layoutcheck
