/*
 * Builds the project report by asking the host which tree nodes are checked and calling the
 * section builders in a fixed order. The seven standard composers describe their differences in a
 * small record and share one routine, while a free project has a composer that walks its
 * configurations and grids. Both send grid results through common view procedures, which fill the
 * builders' shared `sv` before adding anything. `Top` passes by reference through the section
 * calls, and a page-break request travels beside it, raised after a section and handed to later
 * titles and views.
 */
#include "varizove/report/report_composition.h"

#include "engine/hvcompute.h"
#include "platform/widgets/desktop.h"
#include "varizove/report/grid_section_parts.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/procedures.h"

namespace hv::reports {

using mdlGlobal::ValueOrThrow;

namespace {

QString Number(std::int32_t value) { return QString::number(value); }

// A position as the tree, the sheets and the report write it.
QString Coordinate(float value) {
  return hv::widgets::FormatNumber(value, QStringLiteral("0.000"));
}

// Throws when the project has no grid at `index`, so callers use the result directly. The
// composers address grids by position, while the tree's node keys use the grid's ID.
std::shared_ptr<hv::Grid> GridAt(const hv::Project& p, std::int32_t index) {
  return ValueOrThrow(p.Grids()->Item(index));
}

// " ( <- x; y; z)" of the grid's observer, in global coordinates.
QString ObserverPart(const hv::Project& p, std::int32_t iGrid) {
  // The grid must have an observer, or the read throws. Callers therefore use this only for grids
  // that are viewed from an observer.
  const auto observer = ValueOrThrow(GridAt(p, iGrid)->Observer());
  // With a point as decimal separator, an observer at 60, 1.75 and 1.5 gives " ( <- 60.000; 1.750;
  // 1.500)".
  return QStringLiteral(" ( <- ") + Coordinate(observer->x(hvGlobalSystem)) + QStringLiteral("; ") +
         Coordinate(observer->y(hvGlobalSystem)) + QStringLiteral("; ") +
         Coordinate(observer->z(hvGlobalSystem)) + QStringLiteral(")");
}

// The report's own word for a grid, like every word of its pages.
QString GridTitle(const hv::Project& p, std::int32_t iGrid) {
  // The title ends in " : " so that a caller can append the quantity's label directly.
  return mdlGlobal::NodeLabel(ReportText(197), grid::GridName(p, iGrid), GridAt(p, iGrid)->ID()) +
         QStringLiteral(" : ");
}

// Fails in two ways: the read of the standard itself may throw, and a standard that is not a
// StandardProject leaves the cast null, which is turned into a StatusError. The result is
// therefore never null.
std::shared_ptr<hv::StandardProject> StandardOf(const hv::Project& p) {
  auto standard = std::dynamic_pointer_cast<hv::StandardProject>(ValueOrThrow(p.Standard()));
  if (!standard)
    throw mdlGlobal::StatusError(Code::E_POINTER,
                                 QStringLiteral("The project has no standard road."));
  return standard;
}

}  // namespace

// What distinguishes the seven standard composers.
struct ReportComposition::Standard {
  // Selects the order of the grid results in GenerateStandard and is passed on to the summary
  // builder.
  hvStandardType type;
  QString title;      // after report text 63 and " : "
  bool freeBranch;    // configuration and group details for free arrangements
  bool sheets;        // the ILE sheets of the first configuration
  bool headersBreak;  // luminaire headers take and set the page-break request
};

// Only a reference is kept, so the builders must outlive the composition. Their `sv`, `fixture`
// and `leftOut` are changed while a report is composed.
ReportComposition::ReportComposition(SectionBuilders& builders) : builders_(builders) {}

void ReportComposition::GenerateCIE30_2(report::Report& rpt, hv::Project& p, ReportHost& frm,
                                        std::int32_t& Top) {
  // The record is filled by position: type, title, freeBranch, sheets, headersBreak. A field added
  // to or moved within Standard must be followed in all seven composers, since the three booleans
  // would swap silently.
  GenerateStandard({hvCIE30_2Standard, ReportText(154), true, false, true}, rpt, p, frm, Top);
}
void ReportComposition::GenerateBS2(report::Report& rpt, hv::Project& p, ReportHost& frm,
                                    std::int32_t& Top) {
  // With freeBranch false the luminaire section comes from SetReportOfStandard2 whatever the
  // road's arrangement is.
  GenerateStandard({hvBS2Standard, ReportText(221), false, false, true}, rpt, p, frm, Top);
}
void ReportComposition::GenerateBS3(report::Report& rpt, hv::Project& p, ReportHost& frm,
                                    std::int32_t& Top) {
  GenerateStandard({hvBS3Standard, ReportText(220), false, false, true}, rpt, p, frm, Top);
}
void ReportComposition::GenerateBS10(report::Report& rpt, hv::Project& p, ReportHost& frm,
                                     std::int32_t& Top) {
  GenerateStandard({hvBS10Standard, ReportText(222), false, false, true}, rpt, p, frm, Top);
}
void ReportComposition::GenerateCEN(report::Report& rpt, hv::Project& p, ReportHost& frm,
                                    std::int32_t& Top) {
  // Shares report text 270 with GenerateCEN2004; the suffix tells the two titles apart.
  GenerateStandard({hvCENStandard, ReportText(270) + QStringLiteral(" (Draft)"), true, false, true},
                   rpt, p, frm, Top);
}
void ReportComposition::GenerateCIE140(report::Report& rpt, hv::Project& p, ReportHost& frm,
                                       std::int32_t& Top) {
  // The one standard whose luminaire headers leave the page-break request alone.
  GenerateStandard({hvCIE140Standard, ReportText(279), true, false, false}, rpt, p, frm, Top);
}
void ReportComposition::GenerateCEN2004(report::Report& rpt, hv::Project& p, ReportHost& frm,
                                        std::int32_t& Top) {
  // The one standard that adds the ILE sheets of step 9.
  GenerateStandard({hvCEN2004Standard, ReportText(270), true, true, true}, rpt, p, frm, Top);
}

// Runs the numbered steps in report order. Each step tests its own node, so an unchecked one adds
// nothing and leaves `request` as it was.
void ReportComposition::GenerateStandard(const Standard& standard, report::Report& rpt,
                                         hv::Project& p, ReportHost& frm, std::int32_t& Top) {
  SectionBuilders& b = builders_;
  // Resolved before the first section is added, so a project without a standard road throws while
  // the report is still untouched.
  const auto road = StandardOf(p);
  // The pending page-break request. The optional sections raise it, and later titles and grid
  // views receive it by reference, so they can both read and change it.
  bool request = false;
  // A separate flag for the report title, which keeps that call from touching `request`.
  bool own = false;

  // 1. The report title never breaks.
  b.SetReportOfTitle(rpt, QStringLiteral("GENERALINFORMATION"),
                     ReportText(63) + QStringLiteral(" : ") + standard.title, 0, 11, true, true,
                     Top, 43, 10233, own);
  // 2 - 7.
  if (frm.IsNodeChecked(QStringLiteral("GRIDSORROADDETAIL"))) {
    b.SetReportOfStandard(rpt, QStringLiteral("GRIDSORROADDETAIL"), Top);
    request = true;
  }
  if (frm.IsNodeChecked(QStringLiteral("LUMINAIRESDETAIL"))) {
    const hvArrangement arrangement = road->Arrangement();
    const bool free = arrangement == hvFreeWithoutCentral || arrangement == hvFreeWithCentral;
    if (standard.freeBranch && free) {
      // Configuration 0 is read below, so at least one must exist.
      if (p.Configurations()->Count() >= 1) {
        b.SetReportOfConfigurationsDetails(rpt, QStringLiteral("DETAILSCONFIGURATIONS#0"), Top, 0,
                                           true);
        // A flag of its own keeps the group title with the configuration details above it and
        // leaves `request` unchanged.
        bool fresh = false;
        b.SetReportOfTitle(rpt, QStringLiteral("GROUP DETAILS0"), ReportText(194), 336, 8, true,
                           false, Top, 0, 0, fresh);
        b.SetReportOfGroupsDetails(rpt, QStringLiteral("DETAILSGROUPS"), Top, 0);
      }
    } else {
      b.SetReportOfStandard2(rpt, QStringLiteral("LUMINAIRESDETAIL"), Top);
    }
    request = true;
  }
  if (frm.IsNodeChecked(QStringLiteral("SUMMARYVALUES"))) {
    b.SetReportOfSummary(standard.type, rpt, QStringLiteral("SUMMARYVALUES"), Top);
    request = true;
  }
  if (frm.IsNodeChecked(QStringLiteral("SCHEMA"))) {
    b.SetReportOfSchema(rpt, QStringLiteral("SCHEMA"), Top);
    request = true;
  }
  if (frm.IsNodeChecked(QStringLiteral("PLANVIEW"))) {
    b.SetReportOfCADView(rpt, QStringLiteral("PLANVIEW"), Top, 0);
    request = true;
  }
  if (frm.IsNodeChecked(QStringLiteral("CUTVIEW"))) {
    b.SetReportOfCADView(rpt, QStringLiteral("CUTVIEW"), Top, 1);
    request = true;
  }

  // 8. Grid results, in the order the standard's generator makes the grids.
  if (frm.ChildNodeChecked(QStringLiteral("GRDS"))) {
    b.SetReportOfTitle(rpt, QStringLiteral("GRIDRESULT"), ReportText(268), 0, 11, true, true, Top,
                       0, 10233, request);
    // These helpers fix configuration 0 and, except for the directions of semiCylindric, extension
    // -1. SettingReportOfGridView returns at once when the grid does not calculate the quantity,
    // so a call for such a grid adds nothing.
    const auto illuminance = [&](std::int32_t g, const QString& label) {
      SettingReportOfGridView(rpt, frm, p, 0, g, -1, {}, hvIlluminance, label, QStringLiteral("IL"),
                              Top, request);
    };
    const auto luminance = [&](std::int32_t g, const QString& label) {
      SettingReportOfGridView(rpt, frm, p, 0, g, -1, {}, hvLuminance, label, QStringLiteral("LU"),
                              Top, request);
    };
    // The observer is read before the call, also when the view then adds nothing.
    const auto observed = [&](std::int32_t g) {
      luminance(g, ReportText(84) + ObserverPart(p, g));
    };
    const auto hemispheric = [&](std::int32_t g) {
      SettingReportOfGridView(rpt, frm, p, 0, g, -1, {}, hvHemiSpheric, ReportText(87),
                              QStringLiteral("HS"), Top, request);
    };
    // Prints directions 0 and 1 of the grid. The direction is both the extension and the end of
    // the node key, "#0" or "#1".
    const auto semiCylindric = [&](std::int32_t g) {
      for (std::int32_t d = 0; d < 2; ++d)
        SettingReportOfGridView(rpt, frm, p, 0, g, d, QStringLiteral("#") + Number(d),
                                hvHemiCylindric, ReportText(88), QStringLiteral("HC"), Top,
                                request);
    };
    // `reference` is the grid handed to the CAD view over the whole run, while `first` to `last`
    // are the lane grids. `suffix` separates the nodes of a second run from those of the first.
    const auto lanes = [&](std::int32_t first, std::int32_t last, std::int32_t reference,
                           const QString& suffix) {
      SettingReportOfUniformityGridsView(rpt, frm, p, 0, reference, first, last, -1, {},
                                         hvLuminance, ReportText(180), QStringLiteral("UL"), suffix,
                                         Top, request);
    };
    const auto chosen = [&](std::int32_t code) { return ValueOrThrow(road->Calculation(code)); };
    const QString il = ReportText(83);

    // Grids are found by position alone, so each case must follow the order in which the
    // standard's generator creates them. A change there needs the same change here.
    switch (standard.type) {
      case hvBS3Standard:
        illuminance(0, il);
        break;
      case hvBS2Standard:
        illuminance(0, il);
        observed(0);
        lanes(1, 1, 0, {});
        break;
      // With 3 lanes, grid 0 carries illuminance and luminance, grids 1 to 3 are the lanes, and
      // grid 4 is read only when traffic runs in two directions.
      case hvCIE30_2Standard: {
        const std::int32_t n = ValueOrThrow(road->CountLanes());
        illuminance(0, il);
        observed(0);
        lanes(1, n, 0, {});
        if (ValueOrThrow(road->DrivingDirections()) == hvTwoDirections) observed(n + 1);
        break;
      }
      // The second area is addressed from the end of the list. With 2 lanes and 5 grids, grid 0 is
      // the first area, 1 and 2 its lanes, 3 the second area and 4 its lane grid.
      case hvBS10Standard: {
        const std::int32_t n = ValueOrThrow(road->CountLanes());
        const std::int32_t count = p.Grids()->Count();
        illuminance(0, il);
        observed(0);
        lanes(1, n, 0, {});
        illuminance(count - 2, il);
        observed(count - 2);
        lanes(count - 1, count - 1, count - 2, QStringLiteral("2"));
        break;
      }
      case hvCENStandard:
      case hvCIE140Standard:
      case hvCEN2004Standard: {
        const std::int32_t n = ValueOrThrow(road->CountLanes());
        const bool lu = chosen(hvSTDLuminance);
        // The index of the next grid to print. It must advance once for each grid that the chosen
        // calculations created, printed or not, or all later results would be taken from the wrong
        // grid.
        std::int32_t g = 0;
        // This standard has a single luminance grid; the other two have one for each lane, which
        // leaves `g` at `n`.
        if (standard.type == hvCENStandard) {
          if (lu) {
            observed(0);
            g = 1;
          }
        } else if (lu) {
          for (std::int32_t lane = 0; lane < n; ++lane) observed(g++);
        }
        // With 2 lanes and everything chosen, luminance takes grids 0 and 1, horizontal
        // illuminance 2, semi-cylindrical 3, TI 4 and the lanes 5 and 6.
        if (standard.type == hvCIE140Standard) {
          if (chosen(hvSTDHorizontalIlluminance)) illuminance(g++, il);
          if (chosen(hvSTDHemiCylindric)) semiCylindric(g++);
          if (chosen(hvSTDTI)) {
            // `g` is used twice in this call, so it is advanced on a line of its own; a `g++`
            // among the arguments would make the observer's grid depend on their order of
            // evaluation.
            luminance(g, ReportText(84) + QStringLiteral(" (TI) ") + ObserverPart(p, g));
            ++g;
          }
          if (lu) lanes(g, g + n - 1, 0, {});
          break;
        }
        const bool horizontal = chosen(hvSTDHorizontalIlluminance);
        const bool hemispherical = chosen(hvSTDHemiSpheric);
        // Both quantities lie on one grid, so `g` advances once whether one or both are chosen.
        if (horizontal || hemispherical) {
          if (horizontal) illuminance(g, il);
          if (hemispherical) hemispheric(g);
          ++g;
        }
        const bool vertical = chosen(hvSTDVerticalIlluminance);
        const bool cylindrical = chosen(hvSTDHemiCylindric);
        // Vertical and semi-cylindrical illuminance share a grid in the same way.
        if (vertical || cylindrical) {
          if (vertical) {
            illuminance(g, standard.type == hvCENStandard
                               ? il + QStringLiteral(" (Vertical)")
                               : il + QLatin1Char(' ') + ReportText(313));
          }
          if (cylindrical) semiCylindric(g);
          ++g;
        }
        if (standard.type == hvCENStandard) {
          if (lu) lanes(g, g + n - 1, 0, {});
          break;
        }
        // With 2 lanes and luminance, horizontal and vertical illuminance chosen, the lanes are
        // grids 4 and 5, which leaves `g` at 6 for whatever follows.
        if (lu) {
          lanes(g, g + n - 1, 0, {});
          g += n;
        }
        // The emergency area has up to three grids of its own. Continuing the example, luminance
        // is grid 6, illuminance 7 and the lane grid 8, and an ILE grid would then be 9.
        if (ValueOrThrow(road->HasAEmergency())) {
          if (lu) observed(g++);
          if (horizontal) illuminance(g++, il);
          if (lu) {
            lanes(g, g, g - 1, QStringLiteral("2"));
            ++g;
          }
        }
        if (chosen(hvSTDILE)) {
          SettingReportOfGridView(rpt, frm, p, 0, g, -1, {}, hvILE, il, QStringLiteral("ILE"), Top,
                                  request);
        }
        break;
      }
      default:
        break;
    }
  }

  // 9. The ILE sheets of the first configuration.
  if (standard.sheets && frm.ChildNodeChecked(QStringLiteral("SHEET"))) {
    // Read only when a sheet node is checked; a project without configurations throws here.
    const QString cfgID = Number(ValueOrThrow(p.Configurations()->Item(0))->ID());
    for (std::int32_t i = 0; i < p.Grids()->Count(); ++i) {
      const auto grid = GridAt(p, i);
      if (grid->Type() == hvUndefinedGrid) continue;
      // Node keys are made of IDs, while the section name and the builder's arguments are indexes.
      // For configuration ID 1 and grid ID 5 at index 3, the node "SHEET_1#5" gives the section
      // "SHEET3".
      if (frm.IsNodeChecked(QStringLiteral("SHEET_") + cfgID + QLatin1Char('#') +
                            Number(grid->ID())))
        b.SetReportOfSheet(rpt, QStringLiteral("SHEET") + Number(i), Top, 0, i);
    }
  }

  // 10. Photometric documents, over the luminaires of the diagrams.
  if (frm.ChildNodeChecked(QStringLiteral("PHOTODOC"))) {
    b.SetReportOfTitle(rpt, QStringLiteral("PHOTOMETRICDOC"), ReportText(269), 0, 11, true, true,
                       Top, 43, 10233, request);
    const auto fixtures = ValueOrThrow(p.FixturesUsedAndEnabled2());
    // The index in the node keys is the position in this list, so the tree and the list must keep
    // the same order.
    for (std::int32_t i = 0; i < fixtures->Count(); ++i) {
      // The header and diagram builders take no luminaire argument, so `fixture` must be set
      // before they are called.
      b.fixture = ValueOrThrow(fixtures->Item(i));
      const QString index = Number(i);
      const bool polar = frm.IsNodeChecked(QStringLiteral("POLARDIAG_") + index);
      const bool k = frm.IsNodeChecked(QStringLiteral("KDIAG_") + index);
      // One header serves both diagrams and is left out when neither is checked.
      if (polar || k) {
        if (standard.headersBreak) {
          b.SetReportOfFixtureHeader(rpt, QStringLiteral("FIXTUREHEADER_") + index, Top, request);
          request = true;
        } else {
          // The header gets a fresh flag instead of the pending request, which stays as it was for
          // the next section.
          bool fresh = false;
          b.SetReportOfFixtureHeader(rpt, QStringLiteral("FIXTUREHEADER_") + index, Top, fresh);
        }
      }
      if (polar) b.SetReportOfPolarDiagram(rpt, QStringLiteral("POLARDIAG_") + index, Top, true);
      if (k) b.SetReportOfKDiagram(rpt, QStringLiteral("KDIAG_") + index, Top, true);
    }
  }

  // 11. The appendix, over the luminaires used and enabled.
  if (frm.ChildNodeChecked(QStringLiteral("APPENDIX"))) {
    b.SetReportOfTitle(rpt, QStringLiteral("FIXTUREDOC"), ReportText(278), 0, 11, true, true, Top,
                       43, 10233, request);
    const auto fixtures = ValueOrThrow(p.FixturesUsedAndEnabled());
    for (std::int32_t i = 0; i < fixtures->Count(); ++i) {
      b.fixture = ValueOrThrow(fixtures->Item(i));
      // The node is keyed "DOCUMENT_" but the section is named "APPENDIX_", both with the
      // luminaire's index.
      if (frm.IsNodeChecked(QStringLiteral("DOCUMENT_") + Number(i)))
        b.SetReportOfFixtureDocument(rpt, QStringLiteral("APPENDIX_") + Number(i), Top);
    }
  }
}

// Composes the report of a free project. Unlike the standard composers it takes nothing from a
// fixed grid order: it visits every configuration and grid and lets the checked nodes and the
// grids' calculations decide.
void ReportComposition::GenerateSuper(report::Report& rpt, hv::Project& p, ReportHost& frm,
                                      std::int32_t& Top) {
  SectionBuilders& b = builders_;
  bool request = false;
  const auto title = [&](const QString& name, std::int32_t text, std::int32_t left,
                         std::int16_t size, bool line, std::int32_t x1, std::int32_t x2) {
    // Titles made through this helper neither see nor change `request`; those that should honour
    // it call the builder directly.
    bool fresh = false;
    b.SetReportOfTitle(rpt, name, ReportText(text), left, size, true, line, Top, x1, x2, fresh);
  };
  const auto configurations = p.Configurations();
  const auto grids = p.Grids();

  // 1. General information: the details of every grid of a defined type.
  if (frm.IsNodeChecked(QStringLiteral("GRIDSORROADDETAIL"))) {
    title(QStringLiteral("GENERAL"), 63, 36, 11, true, 43, 10233);
    title(QStringLiteral("GRID DETAILS"), 68, 136, 10, false, 0, 0);
    for (std::int32_t i = 0; i < grids->Count(); ++i) {
      // A grid of undefined type is passed over, but the section name keeps the grid's own index,
      // so the numbers may have gaps.
      if (GridAt(p, i)->Type() != hvUndefinedGrid)
        b.SetReportOfGridsDetails(rpt, QStringLiteral("DETAILSGRIDS") + Number(i), Top, i);
    }
    request = true;
  }
  // 2. Summary.
  if (frm.IsNodeChecked(QStringLiteral("SUMMARYVALUES"))) {
    title(QStringLiteral("SUMMARY"), 177, 36, 11, true, 43, 10233);
    if (grids->Count() > 0) b.SetReportOfGridsSummary(rpt, QStringLiteral("SUMGRIDS"), Top);
    if (p.Observers()->Count() > 0)
      b.SetReportOfObserversSummary(rpt, QStringLiteral("SUMOBSERVERS"), Top);
    request = true;
  }
  // 3. Whatever follows starts on a page of its own.
  b.SetReportOfPageBreak(rpt, Top);
  // The break has just been made, so the request raised by the sections above is dropped;
  // otherwise the next title would still carry it.
  request = false;
  // 4 - 6. The design views.
  const struct {
    // The tree node that switches the view on.
    const char* key;
    // The section's name in the report, which differs from the node for the second view only.
    const char* name;
    std::int32_t view3D;
  } views[] = {
      {"PLANVIEW", "PLANVIEW", 0}, {"CUTVIEW", "VIEW3D", 1}, {"CURRENTVIEW", "CURRENTVIEW", 2}};
  for (const auto& view : views) {
    if (frm.IsNodeChecked(QString::fromLatin1(view.key)) && configurations->Count() > 0) {
      b.SetReportOfCADView(rpt, QString::fromLatin1(view.name), Top, view.view3D);
      request = true;
    }
  }

  // 7. Grid results per enabled configuration with a checked node.
  if (frm.ChildNodeChecked(QStringLiteral("CFGS"))) {
    b.SetReportOfTitle3(rpt, QStringLiteral("GRIDRESULT"), ReportText(268), 36, 11, true, true, Top,
                        43, 10233, request);
    for (std::int32_t c = 0; c < configurations->Count(); ++c) {
      const auto configuration = ValueOrThrow(configurations->Item(c));
      // A disabled configuration is skipped even when its nodes are checked.
      if (!configuration->Enabled()) continue;
      const QString cfgID = Number(configuration->ID());
      if (!frm.ChildNodeChecked(QStringLiteral("CFG_") + cfgID)) continue;
      // With a single configuration its heading is left out, and the grid results follow the
      // general title directly.
      if (configurations->Count() > 1) {
        b.SetReportOfTitle(
            rpt, QStringLiteral("RESULT") + Number(c),
            mdlGlobal::NodeLabel(ReportText(191), PlainText(configuration->Description()),
                                 configuration->ID()),
            136, 10, true, true, Top, 136, 10233, request);
      }
      for (std::int32_t g = 0; g < grids->Count(); ++g) {
        const auto grid = GridAt(p, g);
        // A grid of no type has no results; the engine refuses to read its
        // calculations, which would end the whole report.
        if (!grid->Enabled() || grid->Type() == hvUndefinedGrid) continue;
        // Binds the current configuration and grid. The view procedure tests the calculation
        // itself, so quantities without an extension are simply tried one after another.
        const auto view = [&](std::int32_t code, std::int32_t text, const char* prefix,
                              std::int32_t ext, const QString& idExt) {
          SettingReportOfGridView(rpt, frm, p, c, g, ext, idExt, code, ReportText(text),
                                  QString::fromLatin1(prefix), Top, request);
        };
        view(hvIlluminance, 83, "IL", -1, {});
        view(hvLuminance, 84, "LU", -1, {});
        view(hvIntensity, 85, "IT", -1, {});
        view(hvHemiSpheric, 87, "HS", -1, {});
        // Tested here as well, so that the directions are read only for a grid that calculates
        // this quantity.
        if (ValueOrThrow(grid->Calculation(hvHemiCylindric))) {
          const std::int32_t directions = ValueOrThrow(grid->Directions())->Count();
          for (std::int32_t d = 0; d < directions; ++d)
            view(hvHemiCylindric, 88, "HC", d, "#" + Number(d));
        }
        if (ValueOrThrow(grid->Calculation(hvRadialIlluminance))) {
          const auto cameras = p.Cameras();
          // The extension is the camera's index but the node key holds its ID: camera 0 with ID 7
          // gives extension 0 and the key ending "#7".
          for (std::int32_t k = 0; k < cameras->Count(); ++k)
            view(hvRadialIlluminance, 86, "RI", k,
                 "#" + Number(ValueOrThrow(cameras->Item(k))->ID()));
        }
        // Prints under the same report text as illuminance; the prefix keeps its nodes and section
        // names apart.
        view(hvILE, 83, "ILE", -1, {});
      }
      // The sheets of this configuration; each container is named after its
      // configuration and grid so that every name in the report is unique.
      if (frm.ChildNodeChecked(QStringLiteral("SHEET_") + cfgID)) {
        for (std::int32_t g = 0; g < grids->Count(); ++g) {
          const auto grid = GridAt(p, g);
          if (grid->Type() == hvUndefinedGrid) continue;
          if (frm.IsNodeChecked(QStringLiteral("SHEET_") + cfgID + QLatin1Char('#') +
                                Number(grid->ID())))
            b.SetReportOfSheet(
                rpt, QStringLiteral("SHEET") + Number(c) + QLatin1Char('#') + Number(g), Top, c, g);
        }
      }
    }
  }

  // 8. Observers.
  if (frm.IsNodeChecked(QStringLiteral("VALUES2")) && p.Observers()->Count() > 0) {
    // The observers start on a new page only if something was added since the last break. The
    // request is then cleared, because it has been met.
    if (request) {
      b.SetReportOfPageBreak(rpt, Top);
      request = false;
    }
    b.SetReportOfObservers(rpt, QStringLiteral("OBSERVERTITLE"), Top);
  }

  // 9. Luminaire details of the enabled configurations that hold groups.
  if (frm.IsNodeChecked(QStringLiteral("LUMINAIRESDETAIL"))) {
    b.SetReportOfTitle(rpt, QStringLiteral("GENERAL2"), ReportText(276), 36, 11, true, true, Top,
                       43, 10233, request);
    title(QStringLiteral("CONFIGDETAIL"), 62, 136, 10, false, 0, 0);
    for (std::int32_t c = 0; c < configurations->Count(); ++c) {
      const auto configuration = ValueOrThrow(configurations->Item(c));
      // Configurations without groups are passed over, so no group title stands above an empty
      // list.
      if (!configuration->Enabled() || configuration->GroupsLuminaires()->Count() <= 0) continue;
      b.SetReportOfConfigurationsDetails(rpt, QStringLiteral("DETAILSCONFIGURATIONS#") + Number(c),
                                         Top, c, false);
      title(QStringLiteral("GROUP DETAILS") + Number(c), 194, 336, 8, false, 0, 0);
      b.SetReportOfGroupsDetails(rpt, QStringLiteral("DETAILSGROUPS"), Top, c);
    }
    request = true;
  }

  // 10 - 11. Photometric documents and appendix, both over the luminaires
  // used and enabled.
  const auto fixtures = [&] { return ValueOrThrow(p.FixturesUsedAndEnabled()); };
  if (frm.ChildNodeChecked(QStringLiteral("PHOTODOC"))) {
    b.SetReportOfTitle(rpt, QStringLiteral("PHOTOMETRICDOC"), ReportText(269), 0, 11, true, true,
                       Top, 43, 10233, request);
    const auto list = fixtures();
    for (std::int32_t i = 0; i < list->Count(); ++i) {
      b.fixture = ValueOrThrow(list->Item(i));
      const QString index = Number(i);
      const bool polar = frm.IsNodeChecked(QStringLiteral("POLARDIAG_") + index);
      const bool k = frm.IsNodeChecked(QStringLiteral("KDIAG_") + index);
      if (polar || k) {
        // The first header meets whatever request is pending; from then on each header finds one
        // raised by the luminaire before it.
        b.SetReportOfFixtureHeader(rpt, QStringLiteral("FIXTUREHEADER_") + index, Top, request);
        request = true;
      }
      if (polar) b.SetReportOfPolarDiagram(rpt, QStringLiteral("POLARDIAG_") + index, Top, false);
      if (k) b.SetReportOfKDiagram(rpt, QStringLiteral("KDIAG_") + index, Top, false);
    }
  }
  if (frm.ChildNodeChecked(QStringLiteral("APPENDIX"))) {
    b.SetReportOfTitle(rpt, QStringLiteral("FIXTUREDOC"), ReportText(278), 0, 11, true, true, Top,
                       43, 10233, request);
    const auto list = fixtures();
    for (std::int32_t i = 0; i < list->Count(); ++i) {
      b.fixture = ValueOrThrow(list->Item(i));
      if (frm.IsNodeChecked(QStringLiteral("DOCUMENT_") + Number(i)))
        b.SetReportOfFixtureDocument(rpt, QStringLiteral("APPENDIX_") + Number(i), Top);
    }
  }
}

// Splits a wide grid into several blocks, starting at the column `sv.Offset` holds. `sv` must
// already be initialized for this grid and quantity, as both callers do just before.
void ReportComposition::AppendValueBlocks(report::Report& rpt, const hv::Project& p,
                                          std::int32_t iGrid, const QString& name,
                                          std::int32_t& Top, bool& bBreak) {
  SectionBuilders& b = builders_;
  const auto grid = GridAt(p, iGrid);
  // A free grid lists its positions in one block, one a row.
  if (grid->Type() == hvFreeGrid) {
    b.SetReportOfGridView(b.sv, rpt, name + QStringLiteral("#1"), Top, bBreak);
    return;
  }
  const std::int32_t countX = ValueOrThrow(grid->CountX());
  // The values section prints 15 columns, 14 beside the longitudinal column.
  const std::int32_t step =
      grid->Type() == hvRectangularGrid && b.context.settings.ShowLongitudinal ? 14 : 15;
  // Starting from offset 0, a grid of 40 columns at 15 a block gives blocks at 0, 15 and 30, named
  // #1 to #3, and stops at 45. At 14 a block the offsets are 0, 14 and 28. The builder must see
  // the old offset, so it is advanced after the call.
  for (std::int32_t n = 1; b.sv.Offset < countX; ++n) {
    b.SetReportOfGridView(b.sv, rpt, name + QLatin1Char('#') + Number(n), Top, bBreak);
    b.sv.Offset += step;
  }
}

// Confines a failure to one view. Blocks that `add` appended before it threw stay in the report,
// and an exception not derived from StatusError or std::exception passes through to the caller.
bool ReportComposition::LeftOutOnFailure(const QString& title, const std::function<void()>& add) {
  try {
    add();
    return true;
  } catch (const mdlGlobal::StatusError& error) {
    // A StatusError has its own text and is handled separately; other exceptions give only the
    // bytes of `what()`, read as UTF-8.
    builders_.leftOut << title + QStringLiteral(" : ") + error.Text();
  } catch (const std::exception& error) {
    builders_.leftOut << title + QStringLiteral(" : ") + QString::fromUtf8(error.what());
  }
  return false;
}

void ReportComposition::SettingReportOfGridView(report::Report& rpt, ReportHost& frm,
                                                hv::Project& p, std::int32_t iCfg,
                                                std::int32_t iGrid, std::int32_t iExt,
                                                const QString& IDExt, std::int32_t Code,
                                                const QString& Label, const QString& Prefix,
                                                std::int32_t& Top, bool& bBreak) {
  SectionBuilders& b = builders_;
  const auto grid = GridAt(p, iGrid);
  if (!ValueOrThrow(grid->Calculation(Code))) return;
  // Must precede the views below, which all read `sv`. The loop over the remaining views then
  // changes only its mode.
  b.sv.Initialize(0, iGrid, iCfg, iExt, GridTitle(p, iGrid) + Label, Code, -1, 1, -1, -1);
  // Makes the node key, which also names the section. Prefix "HC", word "VALUES_", configuration
  // ID 1, grid ID 5 and extension "#0" give "HCVALUES_1#5#0".
  const auto key = [&](const char* word) {
    return Prefix + QLatin1String(word) +
           Number(ValueOrThrow(p.Configurations()->Item(iCfg))->ID()) + QLatin1Char('#') +
           Number(grid->ID()) + IDExt;
  };
  // One grid's view the engine refuses is left out, not the whole report.
  const QString title = b.sv.Title;
  bool added = false;
  const QString values = key("VALUES_");
  // The `|=` on its own does not short-circuit, so each checked view is attempted even after an
  // earlier one has succeeded or failed.
  if (frm.IsNodeChecked(values))
    added |= LeftOutOnFailure(title, [&] { AppendValueBlocks(rpt, p, iGrid, values, Top, bBreak); });
  const struct {
    const char* word;
    // The mode the view builder reads from `sv`. The order of the table, not the number, is the
    // order in the report.
    std::int32_t mode;
  } views[] = {{"CADVALUES_", 3}, {"ISO_", 2}, {"CADISO_", 4}, {"SHADING_", 1}};
  for (const auto& view : views) {
    const QString name = key(view.word);
    if (!frm.IsNodeChecked(name)) continue;
    b.sv.Mode = view.mode;
    added |= LeftOutOnFailure(title, [&] { b.SetReportOfGridView(b.sv, rpt, name, Top, bBreak); });
  }
  // Raised once, after the last view, so this method asks for no break between the views of one
  // grid. A view that failed does not count: if all of them failed, the flag stays as the builders
  // left it.
  if (added) bBreak = true;
}

void ReportComposition::SettingReportOfUniformityGridsView(
    report::Report& rpt, ReportHost& frm, hv::Project& p, std::int32_t iCfg, std::int32_t iGrid,
    std::int32_t iGridStart, std::int32_t iGridEnd, std::int32_t iExt, const QString& /*IDExt*/,
    std::int32_t Code, const QString& Label, const QString& Prefix, const QString& Suffix,
    std::int32_t& Top, bool& bBreak) {
  SectionBuilders& b = builders_;
  const QString cfgID = Number(ValueOrThrow(p.Configurations()->Item(iCfg))->ID());
  bool added = false;
  // One node switches the blocks of the whole run. Prefix "UL", suffix "2" and configuration ID 1
  // give "ULVALUES2_1".
  const QString values = Prefix + QStringLiteral("VALUES") + Suffix + QLatin1Char('_') + cfgID;
  if (frm.IsNodeChecked(values)) {
    // Both ends are included, and a run whose end lies before its start adds no blocks.
    for (std::int32_t gi = iGridStart; gi <= iGridEnd; ++gi) {
      const auto grid = GridAt(p, gi);
      if (!ValueOrThrow(grid->Calculation(Code))) continue;
      // The title is put together outside the guarded call, so a lane grid without an observer
      // ends the report instead of being left out.
      b.sv.Initialize(0, gi, iCfg, iExt, GridTitle(p, gi) + Label + ObserverPart(p, gi), Code, -1,
                      1, -1, -1);
      added |= LeftOutOnFailure(b.sv.Title, [&] {
        // The grid's ID is appended to the shared key so that block names differ between lanes, as
        // in "ULVALUES_1#5#1" for the first block of grid ID 5.
        AppendValueBlocks(rpt, p, gi, values + QLatin1Char('#') + Number(grid->ID()), Top, bBreak);
      });
    }
  }
  if (frm.IsNodeChecked(Prefix + QStringLiteral("CADVALUES") + Suffix + QLatin1Char('_') + cfgID)) {
    // Starts `sv` afresh after the value blocks, which moved its offset and grid. The last two
    // arguments carry the run, and the title is the label alone because the view spans several
    // grids.
    b.sv.Initialize(0, iGrid, iCfg, iExt, Label, Code, -1, 1, iGridStart, iGridEnd);
    b.sv.Mode = 3;
    // The section name leaves out the suffix; the ID of the run's first grid is what tells two
    // runs apart.
    b.SetReportOfGridView(b.sv, rpt,
                          Prefix + QStringLiteral("CADVALUES_") + cfgID + QLatin1Char('#') +
                              Number(GridAt(p, iGridStart)->ID()),
                          Top, bBreak);
    added = true;
  }
  if (added) bBreak = true;
}

}  // namespace hv::reports
