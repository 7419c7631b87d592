// The life cycle's drawing over the real CAD link and its control's document.
// Drawing files are DXF: a DWG name, or a file the DXF reader refuses, is a
// drawing that cannot be read, and nothing is written under a DWG name.
#pragma once

#include "varizove/lifecycle/project/life_cycle_host.h"

namespace varizove {

class CADLink;

class CADLinkDrawing : public LifeCycleDrawing {
 public:
  explicit CADLinkDrawing(CADLink& link) : link_(link) {}

  void Reset() override;
  void start() override;
  void ResetOpenLoops() override;
  void ClearProject() override;
  void UpdateProject(const std::shared_ptr<hv::Project>& project, std::int32_t iCfg, bool all,
                     std::int32_t iGrid) override;
  void Limits(float xo, float yo, float xe, float ye) override;
  void ZoomAll() override;
  void ZoomExtend() override;
  void ZoomAllGridsOrSpacing(const std::shared_ptr<hv::Project>& project) override;
  void GenerateResult(const std::shared_ptr<hv::Project>& project) override;
  // Reads the CAD-result tree through the link's host; without one it fails.
  void RefreshResult(const std::shared_ptr<hv::Project>& project, std::string_view prefix) override;
  // Without a view: 0. A file of kLargeDrawingBytes or more, or a smaller one
  // whose reading the scan measures at kLargeDrawingWork or more, is read on
  // a job of its own while a window counts its entities and offers Cancel.
  std::int32_t OpenDrawing(const QString& fileName, hv::cad::DxfImport& read) override;
  // Without a view: E_POINTER.
  hv::Status SaveDrawing(const QString& fileName) override;

 private:
  CADLink& link_;
};

}  // namespace varizove
