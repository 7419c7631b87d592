// CADLink: removing the drawings of deleted objects. None of these members
// redraws the view; the callers refresh it.
#include "varizove/cadview/cad_link.h"
#include "varizove/cadview/cad_link_support.h"

namespace varizove {

using namespace detail;

// The common step behind the single and the collective removals. The selection is dropped only
// when its label equals the key exactly, so removing "MASK_1" leaves a selected "MASK_12" alone.
void CADLink::RemoveKeyed(const std::string& key, bool layerToo) {
  RemoveDrawing(key);
  if (layerToo) Drawing().RemoveLayer(key);
  if (selected_.id != hv::cad::ObjectId::None && selected_.label == key) selected_ = {};
}

// Matches any part of the label, so the text passed must be specific enough not to hit other
// objects' labels.
void CADLink::ForgetSelectionContaining(std::string_view text) {
  if (selected_.id != hv::cad::ObjectId::None && selected_.label.find(text) != std::string::npos)
    selected_ = {};
}

// keyOf turns each item into the key it was drawn under. The collection itself is not changed. The
// closing selection step also drops a selected object of that kind which the collection no longer
// holds.
template <class Collection, class KeyOf>
void CADLink::RemoveEach(const std::shared_ptr<Collection>& items, KeyOf keyOf, bool layersToo,
                         std::string_view selectionText) {
  if (!view_ || !items) return;
  for (std::int32_t i = 0; i < items->Count(); ++i)
    RemoveKeyed(keyOf(*ValueOrThrow(items->Item(i))), layersToo);
  ForgetSelectionContaining(selectionText);
}

namespace {

// The returned function keeps a view of the prefix, not a copy, so the prefix must outlive it; the
// callers pass string literals.
template <class Object>
auto KeyOfPrefix(std::string_view prefix) {
  return [prefix](const Object& item) { return Key(prefix, item.ID()); };
}

}  // namespace

// A grid has a layer named by its own key, which goes with the drawing; the other kinds removed
// below pass false and leave layers alone.
void CADLink::RemoveGrid(const std::shared_ptr<hv::Grid>& grid) {
  if (view_ && grid) RemoveKeyed(Key("GRID_", grid->ID()), true);
}
void CADLink::RemoveMask(const std::shared_ptr<hv::Mask>& mask) {
  if (view_ && mask) RemoveKeyed(Key("MASK_", mask->ID()), false);
}
void CADLink::RemoveObstruct(const std::shared_ptr<hv::Obstruct>& obstruct) {
  if (view_ && obstruct) RemoveKeyed(Key("OBSTRUCT_", obstruct->ID()), false);
}
void CADLink::RemoveShape(const std::shared_ptr<hv::Shape>& shape) {
  if (view_ && shape) RemoveKeyed(Key("SHAPE_", shape->ID()), false);
}
void CADLink::RemoveObserver(const std::shared_ptr<hv::FullObserver>& observer) {
  if (view_ && observer) RemoveKeyed(Key("OBSERVER_", observer->ID()), false);
}
void CADLink::RemoveCamera(const std::shared_ptr<hv::Camera>& camera) {
  if (view_ && camera) RemoveKeyed(Key("CAMERA_", camera->ID()), false);
}

// The key joins configuration and group ids, so only this configuration's drawing of the group
// goes.
void CADLink::RemoveGroup(const std::shared_ptr<hv::GroupLuminaires>& group, std::int32_t IDCfg) {
  if (view_ && group) RemoveKeyed(GroupKey(IDCfg, group->ID()), false);
}

void CADLink::RemoveAllGroups(const std::shared_ptr<hv::GroupsLuminaires>& groups,
                              std::int32_t IDCfg) {
  // The text ends with "#", so that configuration 1 does not take configuration 12's selection.
  RemoveEach(groups, [IDCfg](const hv::GroupLuminaires& g) { return GroupKey(IDCfg, g.ID()); },
             false, Key("GRP_", IDCfg) + "#");
}

void CADLink::RemoveAllGrids(const std::shared_ptr<hv::Grids>& grids) {
  RemoveEach(grids, KeyOfPrefix<hv::Grid>("GRID_"), true, "GRID_");
}
void CADLink::RemoveAllMasks(const std::shared_ptr<hv::Masks>& masks) {
  RemoveEach(masks, KeyOfPrefix<hv::Mask>("MASK_"), false, "MASK_");
}
void CADLink::RemoveAllObstructs(const std::shared_ptr<hv::Obstructs>& obstructs) {
  RemoveEach(obstructs, KeyOfPrefix<hv::Obstruct>("OBSTRUCT_"), false, "OBSTRUCT_");
}
void CADLink::RemoveAllShapes(const std::shared_ptr<hv::Shapes>& shapes) {
  RemoveEach(shapes, KeyOfPrefix<hv::Shape>("SHAPE_"), false, "SHAPE_");
}
void CADLink::RemoveAllObservers(const std::shared_ptr<hv::FullObservers>& observers) {
  RemoveEach(observers, KeyOfPrefix<hv::FullObserver>("OBSERVER_"), false, "OBSERVER_");
}
void CADLink::RemoveAllCameras(const std::shared_ptr<hv::Cameras>& cameras) {
  RemoveEach(cameras, KeyOfPrefix<hv::Camera>("CAMERA_"), false, "CAMERA_");
}

// Finds its items by layer name instead of by key, so it needs no configuration object. The layer
// itself, the active configuration and the selection stay as they are.
void CADLink::ClearConfiguration(std::int32_t id) {
  if (!view_) return;
  hv::cad::Document& doc = view_->Drawing();
  const std::string layer = Key("CFG_", id);
  // Runs from the last entity down, because removing one shifts those after it: with 3 entities it
  // visits 2, 1, 0 and skips none. An empty model space ends the loop at once.
  for (std::size_t i = doc.ModelSpaceEntities().Count(); i-- > 0;) {
    const hv::cad::EntityView e = doc.ModelSpaceEntities().Item(i);
    if (e->Layer() != layer) continue;
    // The block's name is read from the insert, so the block has to go before the insert is
    // removed below.
    if (const auto* insert = e->As<hv::cad::InsertData>())
      doc.RemoveBlock(std::string(insert->block));
    doc.ModelSpace().RemoveAt(i);
  }
}

}  // namespace varizove
