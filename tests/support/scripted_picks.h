// A design view for tests of the pick services: registers itself as their
// host while it lives, answers each pick from a scripted source, and counts
// the main window's lock.
#pragma once

#include <QString>

#include <vector>

#include "platform/cad/interaction.h"
#include "varizove/services/picking.h"

namespace hvtest {

struct ScriptedPicks : mdlGlobal::PickHost {
  ScriptedPicks() {
    previous = mdlGlobal::SetPickHost(this);
    view.Source(&script);
  }
  ~ScriptedPicks() override {
    view.Source(nullptr);
    mdlGlobal::SetPickHost(previous);
  }
  ScriptedPicks(const ScriptedPicks&) = delete;
  ScriptedPicks& operator=(const ScriptedPicks&) = delete;
  void Locked(bool value) override { lockDepth += value ? 1 : -1; }
  void PickMode(bool value) override {
    pickMode = value;
    polyline.clear();
  }
  std::vector<hv::cad::Vec3>& vTempPolyline() override { return polyline; }
  hv::cad::Interaction& DesignView() override { return view; }
  void ToolEditText(const QString&, const QString&, const QString&) override {}

  hv::cad::Control control;
  hv::cad::Interaction view{control};
  hv::cad::ScriptedPickSource script{view.GetView()};
  std::vector<hv::cad::Vec3> polyline;
  int lockDepth = 0;
  bool pickMode = false;
  mdlGlobal::PickHost* previous = nullptr;
};

}  // namespace hvtest
