/*
 * Keeps each picture in a hash for lookup and its key in a list for order; Add writes both
 * together or, for a duplicate key, neither.
 */
#include "platform/widgets/image_list.h"

#include "platform/widgets/widgets_status.h"

namespace hv::widgets {

hv::Status ImageList::Add(const QString& key, const QPixmap& picture) {
  if (pictures_.contains(key)) return kWrongKind;
  pictures_.insert(key, picture);
  keys_ << key;
  return hv::Code::S_OK;
}

hv::Result<QPixmap> ImageList::Picture(const QString& key) const {
  const auto it = pictures_.constFind(key);
  if (it == pictures_.constEnd()) return kUnknownName;
  return *it;
}

}  // namespace hv::widgets
