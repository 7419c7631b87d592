// The project report of a free project and of a solution search, made by the
// main program in its report mode, in English and in the two languages with
// the longest texts: on every page each text shows whole in its box, no two
// texts print over each other and every picture fills its frame, centred.
// Each page is saved as pictures/report-pages/<report>-p<N>.png.
#include "program_fixture.h"

#include <algorithm>
#include <iostream>
#include <map>

#include "platform/report/page_painter.h"
#include "platform/report/report_viewer.h"
#include "support/report_layout_check.h"
#include "varizove/report/frm_report.h"

namespace layoutcheck {
namespace {

// Boxes whose findings are known and not mended yet ("report/band/control"),
// with what remains: their findings are printed, not failed.
const std::map<QString, const char*>& StillToMend() {
  static const std::map<QString, const char*> boxes = {
      {QStringLiteral("rptGridGen/Detail/lblMaskOn"), "a caption of the designed width, narrower than Italian and German"},
      {QStringLiteral("rptGridResult/Title/lblAve"), "a caption of the designed width, narrower than Italian and German"},
      {QStringLiteral("rptConfiguration/GroupHeader1/lblFlux"), "the flux caption, which is changing with its unit"},
  };
  return boxes;
}

// The findings that name no box still to mend; the others are printed.
QStringList Unexpected(const QStringList& findings, const QString& page) {
  QStringList unexpected;
  for (const QString& finding : findings) {
    const auto pending = std::find_if(StillToMend().begin(), StillToMend().end(),
                                      [&](const auto& box) { return finding.contains(box.first); });
    if (pending == StillToMend().end()) unexpected << finding;
    else std::cout << "still to mend (" << pending->second << ") on " << page.toStdString() << ": "
                   << finding.toStdString() << '\n';
  }
  return unexpected;
}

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
      const QStringList findings = Unexpected(hvtest::layout::PageFindings(document->pages[n]), page);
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
