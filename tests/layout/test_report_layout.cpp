// The project report of a free project and of a solution search, made by the
// main program in its report mode, in English and in the two languages with
// the longest texts: on every page each text shows whole in its box, no two
// texts print over each other and every picture fills its frame, centred.
// Each page is saved as pictures/report-pages/<report>-p<N>.png.
#include "program_fixture.h"

#include "platform/report/page_painter.h"
#include "platform/report/report_viewer.h"
#include "support/report_layout_check.h"
#include "varizove/report/frm_report.h"

namespace layoutcheck {
namespace {

class ReportLayoutCheck : public ProgramInLanguage, public ::testing::WithParamInterface<const char*> {
 protected:
  // The report mode's pages, each checked and saved as `<name>-p<N>.png`.
  void CheckReport(const QString& name) {
    W().DispatchTool(QStringLiteral("ID_ReportView"));
    ASSERT_FALSE(W().report.isNull()) << Status().toStdString();
    const auto document = W().report->vwReport().ShownDocument();
    ASSERT_TRUE(document) << Status().toStdString();
    ASSERT_FALSE(document->pages.empty());
    QString folder = QStringLiteral(HV_PICTURE_DIR "/report-pages");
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

TEST_P(ReportLayoutCheck, FreeProject) {
  varizove::vedEdiradur& w = StartIn(QString::fromLatin1(GetParam()), {WriteFreeProject(ProjectFile("car park.lpf"))});
  ASSERT_TRUE(w.masterProject);
  CheckReport(QStringLiteral("free-project"));
}

INSTANTIATE_TEST_SUITE_P(Languages, ReportLayoutCheck, ::testing::Values("UK", "IT", "DE"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace layoutcheck
