// The report window: an MDI child of the main window filled by the report
// viewer `vwReport`, and the generation of the project report. The
// generation makes a new master report, lets the composer of the project's
// kind fill it through the section builders, and hands it to the viewer,
// which runs it and shows its pages.
//
// Every failure of a generation ends the same way: processReport false, the
// viewer empty, the failure handed back to the caller. Errors raised inside a
// running section only end their event; the window shows the report and warns
// once (user-interface text 6105) when the run lost any.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/report/layout.h"
#include "platform/report/report_viewer.h"
#include "varizove/report/section_builders.h"

namespace hv::reports {

// The composers of the project report, one per standard type (1 to 7) and
// one for a free project.
class ReportComposers {
 public:
  virtual ~ReportComposers() = default;
  virtual void GenerateCIE30_2(report::Report& rptProject, hv::Project& p, ReportHost& frm, std::int32_t& Top) = 0;
  virtual void GenerateBS2(report::Report& rptProject, hv::Project& p, ReportHost& frm, std::int32_t& Top) = 0;
  virtual void GenerateBS3(report::Report& rptProject, hv::Project& p, ReportHost& frm, std::int32_t& Top) = 0;
  virtual void GenerateBS10(report::Report& rptProject, hv::Project& p, ReportHost& frm, std::int32_t& Top) = 0;
  virtual void GenerateCEN(report::Report& rptProject, hv::Project& p, ReportHost& frm, std::int32_t& Top) = 0;
  virtual void GenerateCIE140(report::Report& rptProject, hv::Project& p, ReportHost& frm, std::int32_t& Top) = 0;
  virtual void GenerateCEN2004(report::Report& rptProject, hv::Project& p, ReportHost& frm, std::int32_t& Top) = 0;
  virtual void GenerateSuper(report::Report& rptProject, hv::Project& p, ReportHost& frm, std::int32_t& Top) = 0;
};

// The title of a project's report: "Desc (Owner)", or "Diririve project
// (Owner)" without a short description.
QString ReportTitle(const QString& shortDescription, const QString& owner);

class frmReport : public QWidget, public SectionBuilders {
  Q_OBJECT

 public:
  explicit frmReport(ReportHost& host, const SectionFactory& sections = Sections(), QWidget* parent = nullptr);
  ~frmReport() override;

  report::ReportViewer& vwReport() const { return *viewer_; }
  // The view state the viewer reported last (0 after load).
  std::int16_t MPage = 0;

  // Builds the report of `p` and shows it. False when the generation failed
  // (the viewer is then empty and processReport false).
  [[nodiscard]] bool GenerateReport(const std::shared_ptr<hv::Project>& p, ReportHost& frm);
  // Forgets the current luminaire and empties the viewer.
  void DeleteReport();
  // The report of the main window's project again, without the wait window;
  // a failure returns to the design mode with user-interface text 6105.
  void Regen();

  ReportComposers& Composers() const { return *composers_; }
  void SetComposers(std::unique_ptr<ReportComposers> composers) { composers_ = std::move(composers); }

  // The wait window the viewer's next notification closes.
  void SetWaitWindow(QDialog* window) { wait_ = window; }
  // False when no printer was installed at load: printing is refused then
  // (PDF needs no printer).
  bool PrintingEnabled() const { return printing_; }
  // How the viewer runs the reports (tests inject a text measurer).
  report::RunOptions runOptions;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void RefreshPages();
  void CloseWaitWindow();
  void DocumentComplete();

  ReportHost& host_;
  report::ReportViewer* viewer_;
  std::unique_ptr<ReportComposers> composers_;
  report::ReportPtr<> rpt_;
  QPointer<QDialog> wait_;
  bool printing_ = true;
};

}  // namespace hv::reports
