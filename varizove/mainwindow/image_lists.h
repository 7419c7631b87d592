// The main window's keyed image lists, drawn by the program: the project
// tree's node pictures, the status-message icons and the road arrangements.
#pragma once

#include <QStringList>

#include "platform/widgets/image_list.h"

namespace varizove {

// The keys of each list, in the order they are added.
const QStringList& HierarchyKeys();
const QStringList& MessageKeys();  // by message kind: information, error, warning, progress
const QStringList& ButtonKeys();

hv::widgets::ImageList MakeHierarchyList();
hv::widgets::ImageList MakeMessageList();
hv::widgets::ImageList MakeButtonList();

// The key in the message pictures (MakeMessageList) for a message kind of
// mdlGlobal; empty for none (kClear).
QString MessageKey(int kind);

}  // namespace varizove
