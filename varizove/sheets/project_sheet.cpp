// The project sheet, EmptyProject and QuickToSuper.
#include "varizove/sheets/project_sheet.h"

#include "engine/project/extras.h"
#include "engine/project/project_attachments.h"
#include "varizove/services/engine_error_text.h"
#include "varizove/sheets/standard_result_rows.h"

namespace mdlProject {

using namespace mdlSheet;
using namespace hv::browser;

namespace {

// Both key tables are indexed by the limit type from hv::xMin to hv::zMax. Their order must follow
// that enumeration, the three minima before the three maxima, or a value would land in another
// limit's row.
const char* const kDefaultKeys[] = {"DXMIN", "DYMIN", "DZMIN", "DXMAX", "DYMAX", "DZMAX"};
const char* const kDerivedKeys[] = {"XMIN", "YMIN", "ZMIN", "XMAX", "YMAX", "ZMAX"};

// The attached drawing as the sheet shows it.
QVariant AttachmentValue(const hv::ExtraValue& value) {
  // Text, floating-point and date values keep their kind, and empty and null both become an empty
  // string. Any other type is read as an integer.
  switch (value.Type()) {
    case hv::ValueType::String: return FromText(value.AsText());
    case hv::ValueType::R4: return value.AsFloat();
    case hv::ValueType::R8:
    case hv::ValueType::Date: return value.AsDouble();
    case hv::ValueType::Empty:
    case hv::ValueType::Null: return QString();
    default: return static_cast<qlonglong>(value.AsInteger());
  }
}

// Adds the attachment, the default limits and the derived limits of a free project.
// FillProjectProperties calls it only when the project is not a standard.
hv::Status AddExtents(SheetGrid& grid, SheetHost& host, hv::Project& project, int mode) {
  const bool design = Design(mode);
  const auto extras = project.Extras();
  // Only the first extra is shown. Without a collection, or with an empty one, the row is left out
  // altogether.
  if (extras && extras->Count() > 0) {
    HV_ASSIGN(const hv::ExtraValue drawing, extras->At(0));
    HV_TRY(AddRow(grid, 2, "ATTACHMENT", host.Text(2025), AttachmentValue(drawing), hvStatic, hvNone, 0,
                  design)
               .status());
  }
  HV_TRY(AddRow(grid, 1, "LIMIT", host.Text(2018), QString(), hvStatic, hvNone, 0, design).status());
  HV_TRY(AddRow(grid, 3, "DEFAULT", host.Text(2019), QString(), hvStatic, hvNone, 0, design).status());
  // The type selects the value, the key and the label together: type 2 gives the key DZMIN and
  // text 2028. The label texts must therefore stay consecutive from 2026.
  for (std::int32_t type = hv::xMin; type <= hv::zMax; ++type) {
    HV_ASSIGN(const float value, project.LimitByDefault(type));
    HV_TRY(AddRow(grid, 4, kDefaultKeys[type], host.Text(2026 + type), value, hvSingle, hvNone, 3, design)
               .status());
  }
  HV_TRY(AddRow(grid, 3, "DERIVED", host.Text(2020), QString(), hvStatic, hvNone, 0, design).status());
  for (std::int32_t type = hv::xMin; type <= hv::zMax; ++type) {
    // A derived limit may be absent, and it is then shown as 0. These rows get false where the
    // default limits get the design flag, and Apply has no branch for their keys.
    HV_ASSIGN(const hv::Extent extent, project.Limit(type));
    HV_TRY(AddRow(grid, 4, kDerivedKeys[type], host.Text(2026 + type), extent.value_or(0.0f), hvSingle,
                  hvNone, 3, false)
               .status());
  }
  return {};
}

// Writes one edited row to the project and tells the main window where it depends on the value.
// Keys without a branch change nothing and count as success.
hv::Status Apply(SheetGrid& grid, ProjectLinks& links, hv::Project& project, const QString& Key,
                 const QVariant& NewValue) {
  if (Key == "SHORT" || Key == "DESCRIPTION" || Key == "OWNER") {
    HV_ASSIGN(const QString text, AsText(grid, NewValue));
    if (Key == "SHORT") return project.ShortDescription(ToEngineText(text));
    if (Key == "DESCRIPTION") return project.Description(ToEngineText(text));
    return project.Owner(ToEngineText(text));
  }
  if (Key == "INTERPOLATION") {
    HV_ASSIGN(const std::int32_t method, AsEnumeration(grid, NewValue));
    return project.InterpolationMethod(static_cast<hv::hvInterpolationMethod>(method));
  }
  if (Key == "AVERAGE") {
    HV_ASSIGN(const std::int32_t method, AsEnumeration(grid, NewValue));
    HV_TRY(project.AverageMethod(static_cast<hv::hvAverageMethod>(method)));
    // The toolbar is updated only after the project has accepted the method, so a refused edit
    // leaves it alone.
    links.UpdateInternalAverage();
    return {};
  }
  for (std::int32_t type = hv::xMin; type <= hv::zMax; ++type) {
    if (Key != kDefaultKeys[type]) continue;
    HV_ASSIGN(const float value, AsSingle(grid, NewValue));
    HV_TRY(project.LimitByDefault(type, value));
    // The edit brings a single limit, but the drawing needs all four plan limits, so they are read
    // back after the write. Changing DXMAX sends the new xMax with the three others as they stand;
    // a z limit sends the four unchanged.
    HV_ASSIGN(const float xMin, project.LimitByDefault(hv::xMin));
    HV_ASSIGN(const float yMin, project.LimitByDefault(hv::yMin));
    HV_ASSIGN(const float xMax, project.LimitByDefault(hv::xMax));
    HV_ASSIGN(const float yMax, project.LimitByDefault(hv::yMax));
    links.Limits(xMin, yMin, xMax, yMax);
    return {};
  }
  return {};
}

}  // namespace

hv::Status FillProjectProperties(SheetGrid& grid, SheetHost& host, ProjectLinks& links,
                                 hv::Project* project, int mode) {
  grid.Clear();
  // The grid has been cleared by now, so a missing project or mode 3 gives an empty sheet and no
  // failure.
  if (!project || mode == 3) return {};
  const bool design = Design(mode);
  // The three text rows follow the mode through their style, text in design mode and static
  // otherwise, and not through the design flag used further down.
  const hvStyle edit = design ? hvText : hvStatic;
  const bool free = !project->IsAStandard();
  HV_TRY(AddGeneralRow(grid, host));
  HV_TRY(AddObjectRow(grid, "Project"));
  HV_TRY(AddRow(grid, 2, "SHORT", host.Text(2017), FromText(project->ShortDescription()), edit, hvNone, 50)
             .status());
  HV_TRY(AddRow(grid, 2, "DESCRIPTION", host.Text(53), FromText(project->Description()), edit, hvNone, 256)
             .status());
  HV_TRY(AddRow(grid, 2, "OWNER", host.Text(2023), FromText(project->Owner()), edit, hvNone, 256).status());
  HV_TRY(AddRow(grid, 1, "CALCULATION", host.Text(2024), QString(), hvStatic, hvNone, 0, design).status());
  // The methods count from 1 and the list from 0, hence the subtraction: method 1 selects the
  // first item, text 85. The items must stay in the order of the enumeration.
  HV_ASSIGN(const int interpolation,
            AddRow(grid, 2, "INTERPOLATION", host.Text(2032),
                   static_cast<int>(project->InterpolationMethod()) - 1, hvStatic, hvCombo, 0,
                   design && free));
  HV_TRY(grid.AddItemList(interpolation, host.Text(85)));
  HV_TRY(grid.AddItemList(interpolation, host.Text(2033)));
  // The last argument is the row's visibility, so the average method is hidden for projects of
  // version 1.0.0. The row still exists and its items are still added.
  HV_ASSIGN(const int average,
            AddRow(grid, 2, "AVERAGE", host.Text(1168), static_cast<int>(project->AverageMethod()) - 1,
                   hvStatic, hvCombo, 0, design && free, FromText(project->Version()) != "1.0.0"));
  HV_TRY(grid.AddItemList(average, host.Text(1169)));
  HV_TRY(grid.AddItemList(average, host.Text(1170)));
  // A free project gets its extents in any mode that reaches this point. A standard one gets its
  // summary in mode 2 only, and nothing further in other modes.
  if (free) {
    HV_TRY(AddExtents(grid, host, *project, mode));
  } else if (mode == 2) {
    HV_TRY(AddRow(grid, 1, "SUMMARY", host.Text(2034), QString(), hvStatic, hvNone).status());
    HV_TRY(mdlStandard::FillStandardResults(grid, host, links.ViewSR(), *project, 2));
  }
  grid.Update();
  return {};
}

void ModifyProjectProperty(SheetGrid& grid, SheetHost& host, ProjectLinks& links, hv::Project& project,
                           const QString& Key, const QVariant& NewValue, bool& Cancel) {
  Conclude(grid, host, Key, Apply(grid, links, project, Key, NewValue), Cancel);
}

hv::Status EmptyProject(ProjectLinks& links, hv::Project& project) {
  // A failed Clear returns here, before the design tree is rebuilt.
  HV_TRY(project.Clear());
  links.FillDesignHierarchy(project, false, false);
  return {};
}

// Does nothing for a project that is already free, so a repeated call is harmless to the tree and
// the drawing.
void QuickToSuper(SheetHost& host, ProjectLinks& links, hv::Project& project) {
  if (!project.IsAStandard()) return;
  auto report = [&host](const hv::Status& status) {
    if (status.failed()) host.ShowMessage(mdlGlobal::EngineErrorText(status), kMessageError);
  };
  // Generate runs while the project still counts as a standard; the flag is dropped afterwards.
  // Swapping the two would have Generate work on a free project.
  report(project.Generate());
  report(project.IsAStandard(false));
  // The tree and the drawing are refreshed even when a step above failed, so they show whatever
  // state the project has reached.
  links.FillDesignHierarchy(project, false, true);
  links.UpdateProject(project, 0, true, -1);
}

}  // namespace mdlProject
