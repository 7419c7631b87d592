/*
 * Stacks report sections one below another in the Detail band of a master report. The builders
 * choose a section name and its member values and pass them to Append, which makes the section,
 * puts it in a container at Top and moves Top down by the container's height, so the order of
 * calls is the order on paper. Larger builders loop over grids, configurations or observers and
 * call the smaller ones. The project, the settings and the current luminaire are shared state that
 * must be set before a builder that reads them is called. A pending page break travels by
 * reference in NewPage and is used up by the first section that accepts it.
 */
#include "varizove/report/section_builders.h"

#include "engine/hvcompute.h"
#include "varizove/report/grid_section_parts.h"
#include "varizove/report/rpt_observers.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/procedures.h"

namespace hv::reports {
namespace {

using mdlGlobal::ValueOrThrow;

// Looks up a control by name and type and throws instead of returning null, so callers can use the
// reference at once. The message carries both the section's and the control's name, since the
// names are plain strings that the compiler cannot check against the section's constructor.
template <class T>
T& ControlOf(Section& section, const char* name) {
  T* control = section.Find<T>(QString::fromLatin1(name));
  if (!control) {
    throw mdlGlobal::StatusError(Code::DISP_E_UNKNOWNNAME,
                                 QStringLiteral("%1 has no control %2.").arg(section.Name(), QLatin1String(name)));
  }
  return *control;
}

// The band a page-break request breaks before: the values table's group
// header "Title", else the detail band.
report::Band* FirstBand(report::Report& section) {
  if (report::Band* title = section.FindBand(QStringLiteral("Title"))) return title;
  return section.FindBand(QStringLiteral("Detail"));
}

QString Number(std::int32_t value) { return QString::number(value); }

}  // namespace

// Overwrites the caption, place, font and rule that the heading's constructor set. The section
// must have a label lblTitle and a line Line1, else ControlOf throws. Only horizontal places
// change: the heights of text and rule stay as constructed. Callers that hide the rule pass 0 for
// both its ends.
void SetHeading(Section& section, const QString& Title, std::int32_t Left, std::int16_t SizeFont, bool IsBold,
                bool LineVisible, std::int32_t LineX1, std::int32_t LineX2) {
  auto& title = ControlOf<report::Label>(section, "lblTitle");
  title.SetCaption(Title);
  title.SetLeft(Left);
  // The current font is copied and changed, so attributes other than family, weight and size are
  // kept.
  report::TextFont font = title.Font();
  font.family = QStringLiteral("Arial");
  font.bold = IsBold;
  font.points = SizeFont;
  title.SetFont(font);
  auto& line = ControlOf<report::Line>(section, "Line1");
  line.SetVisible(LineVisible);
  line.SetX1(LineX1);
  line.SetX2(LineX2);
}

SectionBuilders::SectionBuilders(const SectionFactory& sections) : sections_(sections) {}

// Throws when no project is set, so builders can use the result without a null check.
const hv::Project& SectionBuilders::CurrentProject() const {
  if (!context.project) throw mdlGlobal::StatusError(Code::E_POINTER, QStringLiteral("No project is reported."));
  return *context.project;
}

// Same guard for the current luminaire. Builders call it before Append, so a missing luminaire
// throws before a container has been added.
const hv::Fixture& SectionBuilders::CurrentFixture() const {
  if (!fixture) throw mdlGlobal::StatusError(Code::E_POINTER, QStringLiteral("No luminaire is reported."));
  return *fixture;
}

// Adds a container at Top, fills it with the named section and returns that section, or null when
// the section name is empty. The container takes over ownership, so the returned pointer is only
// for further setup while the report lives. beforeAttach runs before the section is put into the
// container, members are set after it. A null NewPage leaves a pending break for a later section.
// Top moves only at the end: if something throws, the container already added stays and Top is
// unchanged.
Section* SectionBuilders::Append(report::Report& rpt, const QString& name, const QString& section, std::int32_t& Top,
                                 bool canShrink, bool* NewPage, const Members& members,
                                 const std::function<void(Section&)>& beforeAttach,
                                 const varizove::SettingView* view) {
  report::Band* detail = rpt.FindBand(QStringLiteral("Detail"));
  if (!detail) throw mdlGlobal::StatusError(Code::E_FAIL, QStringLiteral("The master report has no Detail band."));
  auto& container = detail->Add<report::SubReport>(mdlGlobal::ReportSafeName(name));
  // The name goes through ReportSafeName first, as callers build names such as GRID(3) or
  // OBSERVER0#1.
  container.SetLeft(0);
  container.SetTop(Top);
  container.SetWidth(rpt.PrintWidth());
  container.SetCanShrink(canShrink);

  Section* made = nullptr;
  // An empty name still leaves an empty container in place, and its height still counts towards
  // Top.
  if (!section.isEmpty()) {
    // The context is copied so that the view reaches this one section and does not stay behind in
    // the shared context.
    SectionContext values = context;
    values.sv = view;
    report::ReportPtr<> report = sections_.Make(section, values);
    // The raw pointer is taken before the report is moved into the container; afterwards the local
    // owner is empty.
    made = dynamic_cast<Section*>(report.get());
    if (!made) throw mdlGlobal::StatusError(Code::E_FAIL, QStringLiteral("%1 is no report section.").arg(section));
    if (beforeAttach) beforeAttach(*made);
    container.SetReport(std::move(report));
    // The request is cleared once served, so that only one section of a run starts a new page.
    // With NewPage true, the first heading breaks and the next one, given the same variable,
    // follows directly below it.
    if (NewPage && *NewPage) {
      if (report::Band* first = FirstBand(*made)) first->SetNewPage(report::NewPage::Before);
      *NewPage = false;
    }
    for (const auto& [member, value] : members) made->SetMember(member, value);
  }
  // The height is read after the section is attached. With Top at 1000 and a container 300 high,
  // the next section starts at 1300.
  Top += container.Height();
  return made;
}

void SectionBuilders::AppendTitle(const QString& section, report::Report& rpt, const QString& Name,
                                  const QString& Title, std::int32_t Left, std::int16_t SizeFont, bool IsBold,
                                  bool LineVisible, std::int32_t& Top, std::int32_t LineX1, std::int32_t LineX2,
                                  bool& NewPage) {
  // The heading's controls are set once the section is in place, so that a
  // failure leaves the container as the other builders do.
  Section* title = Append(rpt, Name, section, Top, true, &NewPage, {});
  // The pointer needs no check here: Append returns null only for an empty section name, and the
  // callers pass fixed ones.
  SetHeading(*title, Title, Left, SizeFont, IsBold, LineVisible, LineX1, LineX2);
}

void SectionBuilders::SetReportOfTitle(report::Report& rpt, const QString& Name, const QString& Title,
                                       std::int32_t Left, std::int16_t SizeFont, bool IsBold, bool LineVisible,
                                       std::int32_t& Top, std::int32_t LineX1, std::int32_t LineX2, bool& NewPage) {
  AppendTitle(QStringLiteral("rptTitle"), rpt, Name, Title, Left, SizeFont, IsBold, LineVisible, Top, LineX1, LineX2,
              NewPage);
}

void SectionBuilders::SetReportOfTitle3(report::Report& rpt, const QString& Name, const QString& Title,
                                        std::int32_t Left, std::int16_t SizeFont, bool IsBold, bool LineVisible,
                                        std::int32_t& Top, std::int32_t LineX1, std::int32_t LineX2, bool& NewPage) {
  AppendTitle(QStringLiteral("rptTitle3"), rpt, Name, Title, Left, SizeFont, IsBold, LineVisible, Top, LineX1,
              LineX2, NewPage);
}

// Sets a bulleted sub-heading. It takes no NewPage and passes null, so it never uses up a pending
// page break. Text and bullet are both placed from Left: with Left 336 the bullet, 75 wide, covers
// 299 to 374 and the text starts at 427. Here the controls are set before the section is attached,
// unlike in AppendTitle.
void SectionBuilders::SetReportOfTitle2(report::Report& rpt, const QString& Name, const QString& Title,
                                        std::int32_t Left, std::int16_t SizeFont, bool IsBold, bool LineVisible,
                                        std::int32_t& Top, std::int32_t LineX1, std::int32_t LineX2) {
  Append(rpt, Name, QStringLiteral("rptTitle2"), Top, true, nullptr, {}, [&](Section& title) {
    SetHeading(title, Title, Left + 91, SizeFont, IsBold, LineVisible, LineX1, LineX2);
    ControlOf<report::Shape>(title, "Shape1").SetLeft(Left - 37);
  });
}

// Picks the section by the view's mode: -1 gives rptGridResult, 3 and 4 give rptGridView2, and
// other values give rptGridView. The section's context receives the address of the view, not a
// copy, so the view must outlive any reading of it by the section.
void SectionBuilders::SetReportOfGridView(const varizove::SettingView& view, report::Report& rpt,
                                          const QString& Name, std::int32_t& Top, bool& NewPage) {
  const QString section = view.Mode == -1                     ? QStringLiteral("rptGridResult")
                          : (view.Mode == 3 || view.Mode == 4) ? QStringLiteral("rptGridView2")
                                                               : QStringLiteral("rptGridView");
  // Asked before Append, so that a missing project throws before anything has been added to the
  // report.
  const bool standard = CurrentProject().IsAStandard();
  Section* made = Append(rpt, Name, section, Top, true, &NewPage, {}, {}, &view);
  if (!standard) {
    // The field is looked up with Find rather than ControlOf because a section without it is
    // accepted and simply left as it is.
    if (auto* caption = made->Find<report::Field>(QStringLiteral("txtCalculation"))) caption->SetLeft(336);
  }
}

// Top is taken by value and the break has no height, so the next section starts at the same Top as
// the break itself.
void SectionBuilders::SetReportOfPageBreak(report::Report& rpt, std::int32_t Top) {
  report::Band* detail = rpt.FindBand(QStringLiteral("Detail"));
  if (!detail) throw mdlGlobal::StatusError(Code::E_FAIL, QStringLiteral("The master report has no Detail band."));
  detail->Add<report::PageBreak>(QStringLiteral("PageBreak"), 0, Top, 0, 0);
}

void SectionBuilders::SetReportOfSchema(report::Report& rpt, const QString& Name, std::int32_t& Top) {
  Append(rpt, Name, QStringLiteral("rptStandardView"), Top, true, nullptr, {});
}

void SectionBuilders::SetReportOfStandard(report::Report& rpt, const QString& Name, std::int32_t& Top) {
  Append(rpt, Name, QStringLiteral("rptStandard"), Top, true, nullptr, {});
}

void SectionBuilders::SetReportOfStandard2(report::Report& rpt, const QString& Name, std::int32_t& Top) {
  Append(rpt, Name, QStringLiteral("rptStandard2"), Top, true, nullptr, {});
}

void SectionBuilders::SetReportOfSummary(std::int32_t t, report::Report& rpt, const QString& Name,
                                         std::int32_t& Top) {
  static const char* const kSummaries[] = {"rptSummaryCIE", "rptSummaryBS2", "rptSummaryBS3", "rptSummaryBS10",
                                           "rptSummaryCEN", "rptSummaryCIE140", "rptSummaryCEN2004"};
  // The table counts from 1: t = 5 reads entry 4, rptSummaryCEN. Outside 1 to 7 the name stays
  // empty, which keeps the index in range and makes Append add an empty container instead of
  // throwing.
  const QString section = t >= 1 && t <= 7 ? QString::fromLatin1(kSummaries[t - 1]) : QString();
  Append(rpt, Name, section, Top, true, nullptr, {});
}

// Passes grid, extra index and calculation code on as members. iExt is the index of a direction or
// camera where the calculation has several, and -1 where it has none. Unlike the headings, this
// container may not shrink.
void SectionBuilders::SetReportOfGridSummary(report::Report& rpt, const QString& Name, std::int32_t iGrid,
                                             std::int32_t iExt, std::int32_t eCode, std::int32_t& Top) {
  Append(rpt, Name, QStringLiteral("rptSummaryGridClc"), Top, false, nullptr,
         {{QStringLiteral("eCode"), eCode}, {QStringLiteral("iGrid"), iGrid}, {QStringLiteral("iExt"), iExt}});
}

void SectionBuilders::SetReportOfGridSummary2(report::Report& rpt, const QString& Name, std::int32_t iGrid,
                                              std::int32_t& Top) {
  Append(rpt, Name, QStringLiteral("rptSummaryGridMonoClc"), Top, false, nullptr, {{QStringLiteral("iGrid"), iGrid}});
}

void SectionBuilders::SetReportOfObserver(report::Report& rpt, const QString& Name, std::int32_t iObs,
                                          std::int32_t iDir, std::int32_t& Top) {
  Append(rpt, Name, QStringLiteral("rptObserverCfg"), Top, false, nullptr,
         {{QStringLiteral("iObs"), iObs}, {QStringLiteral("iDir"), iDir}});
}

void SectionBuilders::SetReportOfObserver2(report::Report& rpt, const QString& Name, std::int32_t iObs,
                                           std::int32_t& Top) {
  Append(rpt, Name, QStringLiteral("rptObserverMonoCfg"), Top, false, nullptr, {{QStringLiteral("iObs"), iObs}});
}

void SectionBuilders::SetReportOfObserverSummary(report::Report& rpt, const QString& Name, std::int32_t iCfg,
                                                 std::int32_t& Top) {
  Append(rpt, Name, QStringLiteral("rptSummaryObserverClc"), Top, false, nullptr, {{QStringLiteral("iCfg"), iCfg}});
}

void SectionBuilders::SetReportOfSheet(report::Report& rpt, const QString& Name, std::int32_t& Top, std::int32_t iCfg,
                                       std::int32_t iGrid) {
  Append(rpt, Name, QStringLiteral("rptSheet"), Top, true, nullptr,
         {{QStringLiteral("iGrid"), iGrid}, {QStringLiteral("iCfg"), iCfg}});
}

void SectionBuilders::SetReportOfConfigurationsDetails(report::Report& rpt, const QString& Name, std::int32_t& Top,
                                                       std::int32_t iCfg, bool IsStandard) {
  Append(rpt, Name, QStringLiteral("rptConfiguration"), Top, true, nullptr,
         {{QStringLiteral("IsStandard"), IsStandard}, {QStringLiteral("iCfg"), iCfg}});
}

// Adds one view for each enabled configuration. The name and the iCfg member use the index in the
// full list, so disabled ones leave gaps: with 0 and 2 enabled the containers are Name0 and Name2.
// Both members are set before the view is attached.
void SectionBuilders::SetReportOfCADView(report::Report& rpt, const QString& Name, std::int32_t& Top,
                                         std::int32_t View3D) {
  const auto configurations = CurrentProject().Configurations();
  for (std::int32_t i = 0; i < configurations->Count(); ++i) {
    if (!ValueOrThrow(configurations->Item(i))->Enabled()) continue;
    Append(rpt, Name + Number(i), QStringLiteral("rptCADView"), Top, true, nullptr, {}, [&](Section& view) {
      view.SetMember(QStringLiteral("iCfg"), i);
      view.SetMember(QStringLiteral("View3D"), View3D);
    });
  }
}

// Supplies the three members that rptFixtureHeader reads when its detail band is formatted. The
// names must match exactly, as they are looked up as strings. An empty picture name hides the
// picture there.
void SectionBuilders::SetReportOfFixtureHeader(report::Report& rpt, const QString& Name, std::int32_t& Top,
                                               bool& NewPage) {
  const hv::Fixture& current = CurrentFixture();
  Append(rpt, Name, QStringLiteral("rptFixtureHeader"), Top, true, &NewPage,
         {{QStringLiteral("Number"), PlainText(current.Matrix())},
          {QStringLiteral("Description"), PlainText(current.Description())},
          {QStringLiteral("Image"), PlainText(current.Picture())}});
}

// Shared by the polar and the K diagram, which differ only in the section name. File name and
// luminaire are read first, so a failure there leaves the report untouched. Without IsStandard
// both inclinations are passed as 0, whatever the luminaire holds.
void SectionBuilders::AppendDiagram(const QString& section, report::Report& rpt, const QString& Name,
                                    std::int32_t& Top, bool IsStandard) {
  const hv::Fixture& current = CurrentFixture();
  const QString file = PlainText(ValueOrThrow(current.Filename()));
  Append(rpt, Name, section, Top, true, nullptr,
         {{QStringLiteral("Filename"), file},
          {QStringLiteral("Fmt"), static_cast<std::int32_t>(current.Format())},
          {QStringLiteral("Category"), current.Category()},
          {QStringLiteral("InclinationInLab"), IsStandard ? current.InclinationInLab() : 0.0f},
          {QStringLiteral("InclinationInUse"), IsStandard ? current.Inclination() : 0.0f}});
}

void SectionBuilders::SetReportOfPolarDiagram(report::Report& rpt, const QString& Name, std::int32_t& Top,
                                              bool IsStandard) {
  AppendDiagram(QStringLiteral("rptPolarDiagram"), rpt, Name, Top, IsStandard);
}

void SectionBuilders::SetReportOfKDiagram(report::Report& rpt, const QString& Name, std::int32_t& Top,
                                          bool IsStandard) {
  AppendDiagram(QStringLiteral("rptKDiagram"), rpt, Name, Top, IsStandard);
}

// The document name is taken from the luminaire's comment and handed over separately from the
// folder; the two are not joined here.
void SectionBuilders::SetReportOfFixtureDocument(report::Report& rpt, const QString& Name, std::int32_t& Top) {
  const hv::Fixture& current = CurrentFixture();
  Append(rpt, Name, QStringLiteral("rptFixtDoc"), Top, true, nullptr,
         {{QStringLiteral("MatrixNumber"), PlainText(current.Matrix())},
          {QStringLiteral("PathOfDocument"), context.settings.PathOfDocument},
          {QStringLiteral("DocName"), PlainText(current.Comment())}});
}

// Adds a sub-heading and then the grid's parts in a fixed order. The heading's container is named
// from the grid index alone, the parts from Name and a suffix, so for grid 2 the heading is
// GRID(2) and the general part is Name followed by Gen.
void SectionBuilders::SetReportOfGridsDetails(report::Report& rpt, const QString& Name, std::int32_t& Top,
                                              std::int32_t iGrid) {
  const auto grid = ValueOrThrow(CurrentProject().Grids()->Item(iGrid));
  SetReportOfTitle2(rpt, QStringLiteral("GRID(") + Number(iGrid) + QStringLiteral(")"),
                    mdlGlobal::NodeLabel(ReportText(197), grid::GridName(CurrentProject(), iGrid), grid->ID()), 336, 9, true,
                    true, Top, 336, 10233);
  const Members members{{QStringLiteral("iGrid"), iGrid}};
  Append(rpt, Name + QStringLiteral("Gen"), QStringLiteral("rptGridGen"), Top, true, nullptr, members);
  Append(rpt, Name + QStringLiteral("Geo"), QStringLiteral("rptGridGeo"), Top, true, nullptr, members);
  Append(rpt, Name + QStringLiteral("Cal"), QStringLiteral("rptGridCal"), Top, true, nullptr, members);
  // The luminance part is added only for a grid that calculates luminance; the other three are
  // unconditional.
  if (ValueOrThrow(grid->Calculation(hvLuminance)))
    Append(rpt, Name + QStringLiteral("Lum"), QStringLiteral("rptGridLum"), Top, true, nullptr, members);
}

void SectionBuilders::SetReportOfGroupsDetails(report::Report& rpt, const QString& Name, std::int32_t& Top,
                                               std::int32_t iCfg) {
  const auto groups = ValueOrThrow(CurrentProject().Configurations()->Item(iCfg))->GroupsLuminaires();
  const struct {
    std::int32_t type;
    const char* suffix;
    const char* section;
  } kinds[] = {{4, "_SINGLE_", "rptGroupSingle"},
               {1, "_LINEAR_", "rptGroupLinear"},
               {2, "_RECTANGULAR_", "rptGroupRectangular"},
               {3, "_POLAR_", "rptGroupCircular"},
               // A free project's luminaires would otherwise appear nowhere
               // under the chapter's title.
               {5, "_FREE_", "rptGroupFree"}};
  // The order of the table, not the type number, decides the order on paper: single groups of type
  // 4 come first. One section covers all groups of its type in the configuration, so a type with
  // no groups is skipped to avoid an empty section.
  for (const auto& kind : kinds) {
    if (groups->CountTyped(kind.type) <= 0) continue;
    Append(rpt, Name + QLatin1String(kind.suffix) + Number(iCfg), QString::fromLatin1(kind.section), Top, true,
           nullptr, {{QStringLiteral("iCfg"), iCfg}});
  }
}

// Adds a heading with the average legend, then the results of each enabled grid. With a single
// configuration a grid gets one compact section and no sub-heading. With several it gets a
// sub-heading followed by one section per calculation it performs, in the order of the tests
// below.
void SectionBuilders::SetReportOfGridsSummary(report::Report& rpt, const QString& Name, std::int32_t& Top) {
  // The heading builder needs a variable to refer to; false means that no page break is requested.
  bool noBreak = false;
  SetReportOfTitle3(rpt, Name, ReportText(275), 136, 10, true, false, Top, 0, 0, noBreak);
  const hv::Project& project = CurrentProject();
  const auto grids = project.Grids();
  // Counts all configurations, disabled ones included, so two configurations with one disabled
  // still give the long form.
  const bool single = project.Configurations()->Count() == 1;
  for (std::int32_t i = 0; i < grids->Count(); ++i) {
    const auto grid = ValueOrThrow(grids->Item(i));
    // A grid of no type has no results, and the engine refuses to read its
    // calculations: it is passed over as the free report passes over it.
    if (!grid->Enabled() || grid->Type() == hvUndefinedGrid) continue;
    const QString index = Number(i);
    if (single) {
      SetReportOfGridSummary2(rpt, QStringLiteral("GRIDSUM") + index, i, Top);
      continue;
    }
    SetReportOfTitle2(rpt, QStringLiteral("GRIDSUM") + index,
                      mdlGlobal::NodeLabel(ReportText(197), grid::GridName(CurrentProject(), i), grid->ID()), 227, 9, true,
                      true, Top, 236, 10233);
    // Asks the engine for one calculation flag and throws if the call fails. The number passed to
    // each section below is the code it receives as eCode, so test and number must be kept in
    // step.
    const auto calculates = [&](std::int32_t code) { return ValueOrThrow(grid->Calculation(code)); };
    if (calculates(hvIlluminance)) SetReportOfGridSummary(rpt, QStringLiteral("ILGRIDSUM") + index, i, -1, 1, Top);
    if (calculates(hvLuminance)) SetReportOfGridSummary(rpt, QStringLiteral("LUGRIDSUM2") + index, i, -1, 2, Top);
    if (calculates(hvIntensity)) SetReportOfGridSummary(rpt, QStringLiteral("ITGRIDSUM") + index, i, -1, 8, Top);
    if (calculates(hvHemiSpheric)) SetReportOfGridSummary(rpt, QStringLiteral("HSGRIDSUM") + index, i, -1, 64, Top);
    // This result depends on a direction, so each direction gets its own section with its index as
    // iExt. Grid 2 with two directions yields HCGRIDSUM2#0 and HCGRIDSUM2#1; with no directions
    // nothing is added.
    if (calculates(hvHemiCylindric)) {
      const std::int32_t directions = ValueOrThrow(grid->Directions())->Count();
      for (std::int32_t j = 0; j < directions; ++j)
        SetReportOfGridSummary(rpt, QStringLiteral("HCGRIDSUM") + index + QLatin1Char('#') + Number(j), i, j, 32, Top);
    }
    // Here iExt runs over the cameras of the project, not over something the grid owns, so each
    // such grid gets as many sections as the project has cameras.
    if (calculates(hvRadialIlluminance)) {
      for (std::int32_t j = 0; j < project.Cameras()->Count(); ++j)
        SetReportOfGridSummary(rpt, QStringLiteral("RAGRIDSUM") + index + QLatin1Char('#') + Number(j), i, j, 16, Top);
    }
  }
}

// With one configuration the summary follows the heading directly, for index 0. With several, each
// enabled one gets a sub-heading carrying its description and ID, then its summary. The two
// containers need different names, hence the CLC prefix on the second.
void SectionBuilders::SetReportOfObserversSummary(report::Report& rpt, const QString& Name, std::int32_t& Top) {
  bool noBreak = false;
  SetReportOfTitle(rpt, Name, ReportText(289), 136, 10, true, false, Top, 0, 0, noBreak);
  const auto configurations = CurrentProject().Configurations();
  if (configurations->Count() == 1) {
    SetReportOfObserverSummary(rpt, QStringLiteral("OBSERVERSUM"), 0, Top);
    return;
  }
  for (std::int32_t i = 0; i < configurations->Count(); ++i) {
    const auto configuration = ValueOrThrow(configurations->Item(i));
    if (!configuration->Enabled()) continue;
    SetReportOfTitle2(rpt, QStringLiteral("OBSERVERSUM") + Number(i),
                      mdlGlobal::NodeLabel(ReportText(191), PlainText(configuration->Description()), configuration->ID()),
                      227, 9, true, true, Top, 236, 10233);
    SetReportOfObserverSummary(rpt, QStringLiteral("CLCOBSERVERSUM") + Number(i), i, Top);
  }
}

// Adds a heading with a rule and below it a second line in 7 point without one, named with the
// suffix Bis to keep the two containers apart. The observers follow, in compact form when the
// project has a single configuration.
void SectionBuilders::SetReportOfObservers(report::Report& rpt, const QString& Name, std::int32_t& Top) {
  bool noBreak = false;
  SetReportOfTitle(rpt, Name, ReportText(288), 36, 11, true, true, Top, 43, 10233, noBreak);
  SetReportOfTitle(rpt, Name + QStringLiteral("Bis"), ReportText(287), 50, 7, false, false, Top, 0, 0, noBreak);
  const hv::Project& project = CurrentProject();
  const auto observers = project.Observers();
  const bool single = project.Configurations()->Count() == 1;
  for (std::int32_t i = 0; i < observers->Count(); ++i) {
    const auto observer = ValueOrThrow(observers->Item(i));
    // An observer that calculates none of the three quantities has nothing to show here and gets
    // no heading either.
    if (!observer->Calculation(hvVLForTI) && !observer->Calculation(hvTI) && !observer->Calculation(hvGR)) continue;
    if (single) {
      SetReportOfObserver2(rpt, QStringLiteral("OBSERVER") + Number(i), i, Top);
      continue;
    }
    SetReportOfTitle2(rpt, QStringLiteral("TITLEOBSERVER") + Number(i), ObserverLabel(*observer), 200, 8, true, true,
                      Top, 210, 10233);
    // Adds one section per entry of the observer, with j passed as iDir. Observer 1 with two
    // entries gives OBSERVER1#0 and OBSERVER1#1 under its sub-heading TITLEOBSERVER1.
    for (std::int32_t j = 0; j < observer->Count(); ++j)
      SetReportOfObserver(rpt, QStringLiteral("OBSERVER") + Number(i) + QLatin1Char('#') + Number(j), i, j, Top);
  }
}

}  // namespace hv::reports
