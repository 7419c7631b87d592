/*
 * Carries a camera's scale and position into the dialog's fields and back into a camera copy,
 * throwing at the first write the engine refuses.
 */
#include "varizove/dialogs/camera_dialog_model.h"

#include "engine/geometry/camera.h"
#include "varizove/dialogs/outline_picks.h"
#include "varizove/services/entry_guard.h"

namespace varizove {

void CameraDialogModel::Read(const hv::Camera& camera) {
  txtScaleOfObject.Write(SingleValue(camera.ScaleOfObject()));
  txtStart[0].Write(SingleValue(camera.x()));
  txtStart[1].Write(SingleValue(camera.y()));
  txtStart[2].Write(SingleValue(camera.z()));
}

void CameraDialogModel::WriteFields(hv::Camera& copy) const {
  // The scale is written only when HoldsStored denies that the field still matches the copy's
  // scale; the coordinates are written each time.
  if (!HoldsStored(txtScaleOfObject, copy.ScaleOfObject())) mdlGlobal::ThrowIfFailed(copy.ScaleOfObject(Single(txtScaleOfObject)));
  mdlGlobal::ThrowIfFailed(copy.x(Single(txtStart[0])));
  mdlGlobal::ThrowIfFailed(copy.y(Single(txtStart[1])));
  mdlGlobal::ThrowIfFailed(copy.z(Single(txtStart[2])));
}

bool CameraDialogModel::PickStart() { return PickStartInto(txtStart[0], txtStart[1]); }

}  // namespace varizove
