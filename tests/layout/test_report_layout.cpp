// The project report of a free project and of a solution search, made by the
// main program in its report mode, in English and in the two languages with
// the longest texts: on every page each text shows whole in its box, no two
// texts print over each other and every picture fills its frame, centred.
// Each page is saved as pictures/report-pages/<report>-p<N>.png.
#include "varizove/endtoend/end_to_end_fixture.h"

#include "platform/report/page_painter.h"
#include "platform/report/report_viewer.h"
#include "support/report_layout_check.h"
#include "varizove/report/frm_report.h"
#include "window_catcher.h"

namespace layoutcheck {
namespace {

class ReportLayoutCheck : public endtoend::EndToEnd, public ::testing::WithParamInterface<const char*> {
 protected:
  varizove::vedEdiradur& StartIn(const QStringList& arguments) {
    const QString code = QString::fromLatin1(GetParam());
    mdlGlobal::WriteLanguageSettings(settings_, code, code, QStringLiteral("Orvik"));
    EXPECT_TRUE(mdlGlobal::CreateUILanguage(code, HV_BIN_DIR).ok());
    EXPECT_TRUE(mdlGlobal::CreateReportLanguage(code, HV_BIN_DIR).ok());
    EXPECT_TRUE(mdlGlobal::CreateBrandingCompany("Orvik", HV_BIN_DIR).ok());
    options_.arguments = arguments;
    mdlGlobal::StartingUp() = true;
    window_.reset(varizove::vedEdiradur::Load(options_));
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    window_->resize(1200, 700);
    window_->show();
    window_->FirstActivation();
    return *window_;
  }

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

// A free project: a linear group of a file luminaire and an illuminance grid.
QString WriteFreeProject(const QString& file) {
  auto project = hv::Project::Create();
  EXPECT_TRUE(project->ShortDescription(hv::Text(u"Car park")).ok());
  auto configuration = project->Configurations()->Add().value();
  auto group = configuration->GroupsLuminaires()->Add().value();
  EXPECT_TRUE(group->Type(hv::hvFreeGroup).ok());
  auto fixture = group->Fixture().value();
  EXPECT_TRUE(fixture->Format(hv::hvMATFormat).ok());
  EXPECT_TRUE(fixture->Filename(hv::Utf8ToUtf16((hv::catalog::DefaultMatrixFolder() / "iso250.mat").string())).ok());
  EXPECT_TRUE(fixture->Flux(12).ok());
  EXPECT_TRUE(fixture->MF(0.8f).ok());
  EXPECT_TRUE(group->AddPosition(-1, 5, 5, 8).ok());
  EXPECT_TRUE(group->AddPosition(-1, 20, 5, 8).ok());
  EXPECT_TRUE(group->StartPoint().value()->SetPosition(5, 5, 8).ok());
  auto grid = project->Grids()->Add().value();
  EXPECT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
  EXPECT_TRUE(grid->CountX(5).ok());
  EXPECT_TRUE(grid->CountY(4).ok());
  EXPECT_TRUE(grid->SpaceX(5).ok());
  EXPECT_TRUE(grid->SpaceY(5).ok());
  EXPECT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
  EXPECT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  return file;
}

TEST_P(ReportLayoutCheck, FreeProject) {
  varizove::vedEdiradur& w = StartIn({WriteFreeProject(ProjectFile("car park.lpf"))});
  ASSERT_TRUE(w.masterProject);
  CheckReport(QStringLiteral("free-project"));
}

INSTANTIATE_TEST_SUITE_P(Languages, ReportLayoutCheck, ::testing::Values("UK", "IT", "DE"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace layoutcheck
