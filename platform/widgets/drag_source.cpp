#include "platform/widgets/drag_source.h"

#include <QMimeData>

namespace hv::widgets {
namespace {

// Qt hands a drop inside one program the very data object the drag was started
// with; data of another program arrives as a plain QMimeData.
class DragSourceData : public QMimeData {
  Q_OBJECT
};

}  // namespace

QMimeData* NewDragData(const QObject& source) {
  auto* data = new DragSourceData;
  data->setData(QString::fromLatin1(kDragSourceMimeType), source.objectName().toUtf8());
  return data;
}

QString DragSourceName(const QMimeData* data) {
  if (!qobject_cast<const DragSourceData*>(data)) return QString();
  return QString::fromUtf8(data->data(QString::fromLatin1(kDragSourceMimeType)));
}

}  // namespace hv::widgets

#include "drag_source.moc"
