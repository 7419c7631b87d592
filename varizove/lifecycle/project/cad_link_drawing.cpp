#include "varizove/lifecycle/project/cad_link_drawing.h"

#include <filesystem>

#include "platform/cad/dxf.h"
#include "varizove/cadview/cad_link.h"
#include "varizove/services/entry_guard.h"

namespace varizove {
namespace {

bool IsDwgName(const QString& fileName) {
  return fileName.endsWith(QLatin1String(".dwg"), Qt::CaseInsensitive);
}

std::filesystem::path LocalPath(const QString& fileName) {
  return std::filesystem::path(fileName.toStdString());
}

}  // namespace

void CADLinkDrawing::Reset() { link_.Reset(); }
void CADLinkDrawing::start() { link_.start(); }
void CADLinkDrawing::ResetOpenLoops() { link_.ResetOpenLoops(); }
void CADLinkDrawing::ClearProject() { link_.ClearProject(); }

void CADLinkDrawing::UpdateProject(const std::shared_ptr<hv::Project>& project, std::int32_t iCfg,
                                   bool all, std::int32_t iGrid) {
  link_.UpdateProject(project, iCfg, all, iGrid);
}

void CADLinkDrawing::Limits(float xo, float yo, float xe, float ye) { link_.Limits(xo, yo, xe, ye); }
void CADLinkDrawing::ZoomAll() { link_.ZoomAll(); }
void CADLinkDrawing::ZoomExtend() { link_.ZoomExtend(); }

void CADLinkDrawing::ZoomAllGridsOrSpacing(const std::shared_ptr<hv::Project>& project) {
  link_.ZoomAllGridsOrSpacing(project);
}

void CADLinkDrawing::GenerateResult(const std::shared_ptr<hv::Project>& project) {
  link_.GenerateResult(project);
}

void CADLinkDrawing::RefreshResult(const std::shared_ptr<hv::Project>& project, std::string_view prefix) {
  if (!link_.Host()) throw mdlGlobal::StatusError(hv::Code::E_POINTER);
  link_.RefreshResult(*link_.Host(), project, prefix);
}

std::int32_t CADLinkDrawing::OpenDrawing(const QString& fileName) {
  hv::cad::Control* control = link_.View();
  if (!control || IsDwgName(fileName)) return 0;
  return hv::cad::ImportDxf(LocalPath(fileName), control->Drawing()) ? 1 : 0;
}

hv::Status CADLinkDrawing::SaveDrawing(const QString& fileName) {
  const hv::cad::Control* control = link_.View();
  if (!control) return hv::Code::E_POINTER;
  return hv::cad::WriteDxf(control->Drawing(), LocalPath(fileName));
}

}  // namespace varizove
