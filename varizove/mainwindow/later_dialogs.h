// The dialogs the dispatcher opens over the main window: the CAD layers
// dialog and the solution-search assistant. Each is a replaceable member so
// that a test may record the call instead.
#pragma once

#include <functional>

namespace varizove {

class vedEdiradur;

// frmLayers on the design window's drawing, modal without owner.
void ShowLayersOfDrawing(vedEdiradur& window);
// frmSolutionsAssistant, modal over the main window.
void ShowSearchAssistant(vedEdiradur& window);

struct LaterDialogs {
  std::function<void(vedEdiradur&)> ShowLayers = ShowLayersOfDrawing;
  std::function<void(vedEdiradur&)> ShowSolutionsAssistant = ShowSearchAssistant;

  LaterDialogs() = default;
  LaterDialogs(const LaterDialogs&) = delete;
  LaterDialogs& operator=(const LaterDialogs&) = delete;
};

}  // namespace varizove
