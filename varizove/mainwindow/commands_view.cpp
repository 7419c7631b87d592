// The main window's CAD view navigation and view commands, and the window
// menu's and help menu's commands.
#include <vector>

#include "varizove/mainwindow/command_support.h"
#include "varizove/appdialogs/app_commands.h"

namespace varizove {

using namespace commands;
using mdlGlobal::ThrowIfFailed;

void vedEdiradur::RegisterViewCommands() {
  Table t(*this);
  t.Simple("ID_Pan", [](W& w) {
    frmDesign& design = Design(w);
    const bool kept = design.PickMode();
    // A copy, not a reference: the member itself is emptied when the pick mode is set below.
    const std::vector<hv::cad::Vec3> polyline = design.vTempPolyline;
    // Restored on every path; the pick's polyline with it, which setting the mode empties.
    struct Restore {
      frmDesign& d;
      bool mode;
      const std::vector<hv::cad::Vec3>& points;
      ~Restore() {
        d.PickMode(mode);
        // Must follow the mode: in the other order, setting the mode would empty the points just
        // put back.
        d.vTempPolyline = points;
      }
    } restore{design, kept, polyline};
    // The guard already exists at this point, so an exception from here or from Pan still restores
    // the mode and the points.
    design.PickMode(true);
    Cad(w).Pan();
  });
  t.Simple("ID_ZoomAllGrids", [](W& w) { Cad(w).ZoomAllGridsOrSpacing(w.session_->Project()); });
  t.Simple("ID_ZoomAll", [](W& w) { Cad(w).ZoomAll(); });
  t.Simple("ID_ZoomExtend", [](W& w) { Cad(w).ZoomExtend(); });
  t.Simple("ID_ZoomWindow", [](W& w) { Cad(w).ZoomWindow(); });
  t.Simple("ID_ZoomIn", [](W& w) { Cad(w).ZoomIn(); });
  t.Simple("ID_ZoomOut", [](W& w) { Cad(w).ZoomOut(); });
  t.Simple("ID_ZoomPrevious", [](W& w) { Cad(w).ZoomPrevious(); });
  t.Simple("ID_Near", [](W& w) {
    // ID_Near and ID_InsertBlock name each other as partner, and the state that comes back is
    // handed straight to the CAD view.
    Cad(w).Near(ExclusiveSwitch(w, QStringLiteral("ID_Near"), QStringLiteral("ID_InsertBlock")));
  });
  t.Simple("ID_InsertBlock", [](W& w) {
    Cad(w).InsertBlock(ExclusiveSwitch(w, QStringLiteral("ID_InsertBlock"), QStringLiteral("ID_Near")));
  });
  for (const auto& entry : ViewCommands()) {
    // Points to a literal in the static table, so it stays valid for as long as the handler is
    // registered.
    const char* view = entry.second;
    // The command's answer is discarded, so a view command that fails raises no error from this
    // handler.
    t.Simple(entry.first, [view](W& w) { (void)Design(w).Control().Commands().RunViewCommand(view); });
  }
}

// Pairs each view tool with the name of the CAD command it runs. The table is built on the first
// call and lives until the program ends, so callers may keep the reference. A new pair is enough
// to add a view command, since RegisterViewCommands loops over the table.
const std::vector<std::pair<const char*, const char*>>& vedEdiradur::ViewCommands() {
  static const std::vector<std::pair<const char*, const char*>> table = {
      {"ID_TopView", "VTOP"},         {"ID_LeftView", "VLEFT"},
      {"ID_RightView", "VRIGHT"},     {"ID_BackView", "VBACK"},
      {"ID_BottomView", "VBOTTOM"},   {"ID_FrontView", "VFRONT"},
      {"ID_NordEstView", "VINE"},     {"ID_NordWestView", "VINW"},
      {"ID_SudWestView", "VISW"},     {"ID_SudEstView", "VISE"},
      {"ID_RotationView", "VROT"},    {"ID_WireView", "WIRE"},
      {"ID_HideView", "HIDE"},        {"ID_WireAndShadingView", "SHADEON"},
      {"ID_ShadingView", "SHADE"}};
  return table;
}

void vedEdiradur::RegisterWindowCommands() {
  Table t(*this);
  t.Simple("ID_ViewStatusBar", [](W& w) {
    // The bar follows the state Toggle returns, so the menu's check mark and the bar change
    // together.
    w.ToolbarVisible(QStringLiteral("ID_StatusBar"), Toggle(w, QStringLiteral("ID_ViewStatusBar")));
    w.RefreshToolbar();
  });
  t.Simple("ID_ViewObjectBrowser", [](W& w) {
    // Toggled once and kept, because two bars follow the same state; a second Toggle call would
    // flip it back.
    const bool shown = Toggle(w, QStringLiteral("ID_ViewObjectBrowser"));
    w.ToolbarVisible(QStringLiteral("ID_Hierarchy"), shown);
    w.ToolbarVisible(QStringLiteral("ID_Properties"), shown);
    w.RefreshToolbar();
  });
  // The argument selects the arrangement: 1 tiles horizontally, 2 tiles vertically and 0 cascades.
  t.Simple("ID_TileHorizontally", [](W& w) { w.Arrange(1); });
  t.Simple("ID_TileVertically", [](W& w) { w.Arrange(2); });
  t.Simple("ID_Cascade", [](W& w) { w.Arrange(0); });
  t.Simple("ID_About", [](W& w) { mdlGlobal::ShowAbout(&w); });
}

}  // namespace varizove
