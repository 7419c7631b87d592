// The dialogs the dispatcher opens that are built later: the CAD layers
// dialog and the solution-search assistant. Each member records its call in
// `calls` until the real dialog is plugged in.
#pragma once

#include <QStringList>

#include <functional>

namespace varizove {

class vedEdiradur;

struct LaterDialogs {
  // frmLayers, modal without owner.
  std::function<void(vedEdiradur&)> ShowLayers = [this](vedEdiradur&) { calls << "ShowLayers"; };
  // frmSolutionsAssistant, modal over the main window.
  std::function<void(vedEdiradur&)> ShowSolutionsAssistant = [this](vedEdiradur&) {
    calls << "ShowSolutionsAssistant";
  };
  QStringList calls;

  LaterDialogs() = default;
  LaterDialogs(const LaterDialogs&) = delete;
  LaterDialogs& operator=(const LaterDialogs&) = delete;
};

}  // namespace varizove
