// Small helpers the tree fills share: a keyed node with its picture, a node
// with a check mark, and identifiers written into keys.
#pragma once

#include <QString>
#include <cstdint>

#include "platform/widgets/tree_model.h"
#include "varizove/services/entry_guard.h"

namespace hv {
class Grid;
}

namespace mdlTree {

// " ( <- x; y; z)": the global position of the grid's observer, "0.000" each.
QString LuminanceSuffix(const hv::Grid& grid);

// Adds `text` as the last child of `parent` with `key` and, unless empty, the
// picture `picture` (a picture the image list lacks is a failure).
inline hv::widgets::NodeRef AddNode(hv::widgets::TreeModel& tree, hv::widgets::NodeRef parent,
                                    const QString& text, const QString& key,
                                    const QString& picture = QString()) {
  const hv::widgets::NodeRef node = tree.AddChild(parent, text);
  tree.SetKey(node, key);
  if (!picture.isEmpty()) mdlGlobal::ThrowIfFailed(tree.SetPicture(node, picture));
  return node;
}

// A node with a check box, checked when `checked`.
inline hv::widgets::NodeRef AddCheckNode(hv::widgets::TreeModel& tree,
                                         hv::widgets::NodeRef parent, const QString& text,
                                         const QString& key, const QString& picture,
                                         bool checked) {
  const hv::widgets::NodeRef node = AddNode(tree, parent, text, key, picture);
  tree.SetCheckStyle(node, hv::widgets::MarkStyle::CheckBox);
  if (checked) tree.SetCheckState(node, 1);
  return node;
}

inline QString Number(std::int32_t id) { return QString::number(id); }

}  // namespace mdlTree
