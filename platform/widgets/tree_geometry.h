// Where the tree control draws each row it shows: the expander, the check
// mark, the picture and the text of every node from the first row shown
// down, and which part of which node lies under a point. Pixel coordinates of
// the window's inside, the first row shown at the top.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <vector>

#include "platform/widgets/tree_model.h"

namespace hv::widgets {

struct TreeMetrics {
  int rowHeight = 18;
  int margin = 2;       // left of the top-level nodes
  int indent = 19;      // per level, also the width of the expander's column
  int markSize = 13;
  int pictureSize = 16;
  int gap = 3;          // after the mark and the picture; around the text
};

struct TreeRowBox {
  NodeRef node;
  QRect row;       // the whole line
  QRect expander;  // the box that opens and closes the node's branch; empty without children
  QRect mark;      // empty without a check mark
  QRect picture;   // empty without a picture
  QRect text;      // the text with a gap on each side
};

struct TreeGeometry {
  std::vector<TreeRowBox> rows;
};

// The rows that fit in `viewport` from the model's first row shown;
// `textWidth` gives a node's text width in its font.
TreeGeometry LayoutTree(const TreeModel& model, const TreeMetrics& metrics, QSize viewport,
                        const std::function<int(NodeRef)>& textWidth);

enum class TreePart { Nowhere, Expander, Mark, Row };

struct TreeHit {
  NodeRef node;  // not valid where no row lies
  TreePart part = TreePart::Nowhere;
};

// A point anywhere on a row's line hits its node.
TreeHit HitTest(const TreeGeometry& geometry, QPoint point);

}  // namespace hv::widgets
