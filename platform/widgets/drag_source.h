// The source of a drag: a drag that a control of the suite starts carries the
// name of the source control (its objectName, such as "spdSolutions"), and the
// drag-over and drop handlers of the tree, the grids and the CAD view read it
// back to decide what the drag is.
#pragma once

#include <QString>

class QMimeData;
class QObject;

namespace hv::widgets {

// The MIME type that carries the source's name.
inline constexpr char kDragSourceMimeType[] = "application/x-velluce-drag-source";

// New drag data naming `source`, for QDrag::setMimeData (which takes it over).
QMimeData* NewDragData(const QObject& source);

// The name of the control that started the drag; empty for data that did not
// come from NewDragData in this program (a drag from another program, even one
// that offers the same MIME type).
QString DragSourceName(const QMimeData* data);

}  // namespace hv::widgets
