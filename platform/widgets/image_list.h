// A keyed image list: pictures looked up by key, as the main window's lists of
// tree-node pictures, status-message icons and road arrangements, and the
// project-type pictures of the New/Open dialog keep them. The list is only the
// mechanism: the window that owns a list adds its pictures.
#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include "base/status.h"

namespace hv::widgets {

class ImageList {
 public:
  // Adds a picture under a new key; a key already held is refused (kWrongKind).
  [[nodiscard]] hv::Status Add(const QString& key, const QPixmap& picture);
  // The picture of `key`; a key the list does not hold is kUnknownName.
  [[nodiscard]] hv::Result<QPixmap> Picture(const QString& key) const;
  bool Contains(const QString& key) const { return pictures_.contains(key); }
  // The keys in the order they were added.
  const QStringList& Keys() const { return keys_; }

 private:
  QHash<QString, QPixmap> pictures_;
  QStringList keys_;
};

}  // namespace hv::widgets
