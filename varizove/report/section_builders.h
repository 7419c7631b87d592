// The section builders of the project report: each appends one section (or,
// for the five chapter builders, a title and a run of sections chosen from the
// project's grids, observers or configurations) to the detail band of the
// master report being composed. A section sits in a container of its own,
// named through ReportSafeName, at left 0 and the running top, as wide as the
// master's print width; the running top then grows by the container's height
// (a page break control excepted). A page-break request starts a new page
// before the first section that takes it, which clears the request.
//
// No builder traps a failure: an engine call or a section that fails throws
// (mdlGlobal::StatusError) to the composer, and the controls already added
// stay.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/report/report.h"
#include "varizove/services/project_session.h"
#include "varizove/services/state_machine.h"
#include "varizove/report/section_factory.h"
#include "varizove/report/section_frame.h"

namespace hv {
class Fixture;
class Project;
namespace widgets {
class ImageList;
}
}  // namespace hv

namespace hv::reports {

// What the report window uses of the main window.
class ReportHost {
 public:
  virtual ~ReportHost() = default;
  // The main window itself (owner of the wait window).
  virtual QWidget* HostWindow() = 0;
  // The open project.
  virtual const mdlGlobal::ProjectSession& Session() const = 0;
  // processReport: true while a report is built or run; the main window does
  // not close then.
  virtual void ProcessReport(bool value) = 0;
  // The report bar's page counter.
  virtual void UpdatePages(std::int32_t Current, std::int32_t Count, bool Progress) = 0;
  // The report tree's checks of a node and of any node below it.
  virtual bool IsNodeChecked(const QString& key) const = 0;
  virtual bool ChildNodeChecked(const QString& key) const = 0;
  // The switch to the design mode.
  virtual void ModeDesign() = 0;
  // The settings the sections read, and the main window's road pictures.
  virtual const mdlGlobal::AppSettings& ReportSettings() const = 0;
  virtual const hv::widgets::ImageList* ButtonImages() const = 0;
  // The design window's view the picture sections borrow; none by default.
  virtual DesignView* ReportDesignView() { return nullptr; }
};

class SectionBuilders {
 public:
  explicit SectionBuilders(const SectionFactory& sections = Sections());
  virtual ~SectionBuilders() = default;

  // The grid-result view being added: a grid-view section copies it when made.
  varizove::SettingView sv;
  // The luminaire whose header, diagrams or document is being added.
  std::shared_ptr<hv::Fixture> fixture;
  // What every section made is given (the project the builders read is its
  // project).
  SectionContext context;
  // The views the composition left out, each "title: reason", because the
  // engine refused what they print; the rest of the report stands.
  QStringList leftOut;

  const SectionFactory& Factory() const { return sections_; }

  void SetReportOfTitle(report::Report& rpt, const QString& Name, const QString& Title, std::int32_t Left,
                        std::int16_t SizeFont, bool IsBold, bool LineVisible, std::int32_t& Top, std::int32_t LineX1,
                        std::int32_t LineX2, bool& NewPage);
  void SetReportOfTitle3(report::Report& rpt, const QString& Name, const QString& Title, std::int32_t Left,
                         std::int16_t SizeFont, bool IsBold, bool LineVisible, std::int32_t& Top, std::int32_t LineX1,
                         std::int32_t LineX2, bool& NewPage);
  void SetReportOfTitle2(report::Report& rpt, const QString& Name, const QString& Title, std::int32_t Left,
                         std::int16_t SizeFont, bool IsBold, bool LineVisible, std::int32_t& Top, std::int32_t LineX1,
                         std::int32_t LineX2);
  // By the view's Mode: -1 the values table, 3 and 4 the CAD pictures, any
  // other the iso and shading views.
  void SetReportOfGridView(const varizove::SettingView& view, report::Report& rpt, const QString& Name,
                           std::int32_t& Top, bool& NewPage);
  // A page break at Top; the running top stays.
  void SetReportOfPageBreak(report::Report& rpt, std::int32_t Top);
  void SetReportOfSchema(report::Report& rpt, const QString& Name, std::int32_t& Top);
  void SetReportOfStandard(report::Report& rpt, const QString& Name, std::int32_t& Top);
  void SetReportOfStandard2(report::Report& rpt, const QString& Name, std::int32_t& Top);
  // The summary of standard type t (1 to 7); any other type leaves the
  // container empty.
  void SetReportOfSummary(std::int32_t t, report::Report& rpt, const QString& Name, std::int32_t& Top);
  void SetReportOfGridSummary(report::Report& rpt, const QString& Name, std::int32_t iGrid, std::int32_t iExt,
                              std::int32_t eCode, std::int32_t& Top);
  void SetReportOfGridSummary2(report::Report& rpt, const QString& Name, std::int32_t iGrid, std::int32_t& Top);
  void SetReportOfObserver(report::Report& rpt, const QString& Name, std::int32_t iObs, std::int32_t iDir,
                           std::int32_t& Top);
  void SetReportOfObserver2(report::Report& rpt, const QString& Name, std::int32_t iObs, std::int32_t& Top);
  void SetReportOfObserverSummary(report::Report& rpt, const QString& Name, std::int32_t iCfg, std::int32_t& Top);
  void SetReportOfSheet(report::Report& rpt, const QString& Name, std::int32_t& Top, std::int32_t iCfg,
                        std::int32_t iGrid);
  void SetReportOfConfigurationsDetails(report::Report& rpt, const QString& Name, std::int32_t& Top,
                                        std::int32_t iCfg, bool IsStandard);
  // One design-view picture per enabled configuration, named Name & index.
  void SetReportOfCADView(report::Report& rpt, const QString& Name, std::int32_t& Top, std::int32_t View3D);
  // The luminaire builders read `fixture`.
  void SetReportOfFixtureHeader(report::Report& rpt, const QString& Name, std::int32_t& Top, bool& NewPage);
  void SetReportOfPolarDiagram(report::Report& rpt, const QString& Name, std::int32_t& Top, bool IsStandard);
  void SetReportOfKDiagram(report::Report& rpt, const QString& Name, std::int32_t& Top, bool IsStandard);
  void SetReportOfFixtureDocument(report::Report& rpt, const QString& Name, std::int32_t& Top);

  // The chapters.
  void SetReportOfGridsDetails(report::Report& rpt, const QString& Name, std::int32_t& Top, std::int32_t iGrid);
  void SetReportOfGroupsDetails(report::Report& rpt, const QString& Name, std::int32_t& Top, std::int32_t iCfg);
  void SetReportOfGridsSummary(report::Report& rpt, const QString& Name, std::int32_t& Top);
  void SetReportOfObserversSummary(report::Report& rpt, const QString& Name, std::int32_t& Top);
  void SetReportOfObservers(report::Report& rpt, const QString& Name, std::int32_t& Top);

 private:
  using Members = std::vector<std::pair<QString, QVariant>>;
  // Appends the section `section` (none: an empty container) named `name`.
  // The second layout option is off for the table sections (`canShrink`).
  Section* Append(report::Report& rpt, const QString& name, const QString& section, std::int32_t& Top,
                  bool canShrink, bool* NewPage, const Members& members,
                  const std::function<void(Section&)>& beforeAttach = {}, const varizove::SettingView* view = nullptr);
  void AppendTitle(const QString& section, report::Report& rpt, const QString& Name, const QString& Title,
                   std::int32_t Left, std::int16_t SizeFont, bool IsBold, bool LineVisible, std::int32_t& Top,
                   std::int32_t LineX1, std::int32_t LineX2, bool& NewPage);
  void AppendDiagram(const QString& section, report::Report& rpt, const QString& Name, std::int32_t& Top,
                     bool IsStandard);
  const hv::Project& CurrentProject() const;
  const hv::Fixture& CurrentFixture() const;

  const SectionFactory& sections_;
};

// The heading text and look a title builder writes into a heading band.
void SetHeading(Section& section, const QString& Title, std::int32_t Left, std::int16_t SizeFont, bool IsBold,
                bool LineVisible, std::int32_t LineX1, std::int32_t LineX2);

}  // namespace hv::reports
