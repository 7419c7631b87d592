// The tool and band states of the application modes, the project-kind tools,
// the result-view tools and the solutions tool set, as plain tables of
// (what, name, value) that the main window applies in order.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace varizove {

// The application modes.
enum AppMode : std::int32_t { kModeNone = 0, kModeDesign = 1, kModeResult = 2, kModeReport = 3, kModeCADResult = 4 };

// What a state sets: a tool's enabled, checked or visible state, or a band's visibility.
enum class ToolProp { Enabled, Checked, Visible, Band };

struct ToolState {
  ToolProp what;
  QString name;
  bool value;
  friend bool operator==(const ToolState&, const ToolState&) = default;
};

// What the tables read of the project.
struct ProjectKind {
  bool standard = false;
  // The standard road's arrangement (10 and 11 are the free ones).
  std::int32_t arrangement = -1;
  // Attached CAD drawings (Extras.Count).
  std::int32_t drawings = 0;
  std::int32_t configurations = 0;
  // The tree's node "STD" is the selected one.
  bool stdSelected = false;
};

bool FreeArrangement(std::int32_t arrangement);

// The states a switch into `mode` sets, in order; the mode's "ActivateFullControl"
// rows follow the band "ID_Design" in the design mode. Tools the mode leaves
// as they were have no row. The result tools of modes 2 and 4 are
// ResultTools(false, ...).
std::vector<ToolState> ModeTools(std::int32_t mode, const ProjectKind& kind);

// The add tools, object bars and project-kind tools by project kind.
std::vector<ToolState> FullControlTools(const ProjectKind& kind);

// The view tools of band "ID_Result" by `enabled` and the checked view.
enum class ResultView { Grid, Shading, IsoCurves, None };
std::vector<ToolState> ResultTools(bool enabled, ResultView checked);

// The solutions tool set (`active`), or back to the design tools; the design
// rows only when the CAD view is the active document window.
// `batchUpToDate`: the search needs no new run.
std::vector<ToolState> SolutionsTools(bool active, bool designActive, bool batchUpToDate, const ProjectKind& kind);

}  // namespace varizove
