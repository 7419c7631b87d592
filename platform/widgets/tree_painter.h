// Draws the rows of a tree control's geometry on any QPainter: expander boxes,
// check boxes and radio marks, node pictures from the image list, plain and
// bold texts, the selected node highlighted and, while the tree has the keys,
// the focus mark round it (round the first row when none is selected).
#pragma once

#include <QFont>
#include <QPalette>

#include "platform/widgets/tree_geometry.h"

class QPainter;

namespace hv::widgets {

struct TreeLook {
  QFont font;  // the tree's font; bold nodes draw it bold
  QPalette palette;
  bool enabled = true;
  bool focused = false;
};

void PaintTree(QPainter& painter, const TreeGeometry& geometry, const TreeModel& model, const TreeLook& look);

}  // namespace hv::widgets
