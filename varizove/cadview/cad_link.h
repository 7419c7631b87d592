// The CAD link: the one object through which the main program draws a
// project into the drawing of the design window's CAD control.
//
// Every object kind is drawn the same way: one block named by the object's
// tree key, shown by one insert of that block labelled with the key, on a
// layer chosen by the kind ("PRJ"; "GRID_" + id for a grid; "CFG_" + id for
// the groups of a configuration). Configurations are layers: only the active
// one is shown. The link keeps no copy of the project; it reads the engine's
// objects when asked to draw them and finds its own items again by name.
//
// Failures: a member that cannot go on (a failing engine call, a missing view
// where the member does not allow for one) throws mdlGlobal::StatusError and
// leaves what it had drawn. Members that allow for a missing view or object
// return quietly. Only items the link made (owned) are removed by a name
// pattern; items found by their exact name are the link's whatever made them.
//
// The selection and the active configuration layer are held by id and by
// name, so a removed insert or layer is never touched through them.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/cad/control.h"

namespace hv {
class Camera;
class Cameras;
class Configuration;
class Configurations;
class FullObserver;
class FullObservers;
class Grid;
class Grids;
class GroupLuminaires;
class GroupsLuminaires;
class Mask;
class Masks;
class Obstruct;
class Obstructs;
class Project;
class Shape;
class Shapes;
class StandardProject;
}  // namespace hv

namespace varizove {

class CADLinkHost;

class CADLink : public QObject {
  Q_OBJECT

 public:
  // The host may be null until the main window hands itself over.
  explicit CADLink(CADLinkHost* host = nullptr, QObject* parent = nullptr);
  ~CADLink() override;

  CADLinkHost* Host() const { return host_; }
  void Host(CADLinkHost* host) { host_ = host; }

  // The control drawn into (not owned); null for none.
  hv::cad::Control* View() const { return view_; }
  void View(hv::cad::Control* control) { view_ = control; }
  // The active configuration's identifier; -1 when none is active.
  std::int32_t IDCfg() const { return idCfg_; }
  // The highlighted insert (ObjectId::None when none), with the label it had
  // when it was selected; it may since have been removed.
  hv::cad::ObjectId SelectedObject() const { return selected_.id; }
  // The active configuration's layer name; empty when none.
  const std::string& CfgLayer() const { return cfgLayer_; }

  // --- Drawing and project redraw --------------------------------------------------------
  // Makes sure the project layer and the text style exist, writes the
  // document defaults and makes the style current.
  void start();
  // Empties the drawing and the link's state; every step is attempted and a
  // failing one is passed over.
  void Reset();
  // Removes what the link drew of a project (never a foreign item) and its
  // layers, keeps result drawings, and leaves no configuration active.
  void ClearProject();
  // Draws the whole project: iCfg is the index of the configuration to make
  // active, all False draws that configuration only, iGrid is the index of
  // the one grid to draw (-1: all).
  void UpdateProject(const std::shared_ptr<hv::Project>& project, std::int32_t iCfg, bool all,
                     std::int32_t iGrid);
  // The same, drawing the grids of index iGridStart to iGridEnd.
  void UpdateProject2(const std::shared_ptr<hv::Project>& project, std::int32_t iCfg, bool all,
                      std::int32_t iGridStart, std::int32_t iGridEnd);
  // The first model-space entity labelled exactly `label`; invalid when none
  // or without a view.
  hv::cad::EntityRef RetrieveObject(std::string_view label) const;
  // Unhighlights the selection and highlights the insert of `key` (none for
  // an unknown or empty key).
  void SelectObject(std::string_view key);
  void Refresh();
  void Regen();
  void Limits(float xo, float yo, float xe, float ye);

  // --- Configuration layers --------------------------------------------------------------
  // Makes the layer (hidden) when missing; Selected makes it the active one.
  void AddConfiguration(const std::shared_ptr<hv::Configuration>& configuration, bool Selected);
  // Activates the layer named `key` ("CFG_" + id), announcing the change.
  void SelectConfiguration(std::string_view key);
  // Activates the layer of `id` silently; answers the identifier that was
  // active (-1 when none).
  std::int32_t ChangeConfiguration(std::int32_t id);
  void RemoveConfiguration(const std::shared_ptr<hv::Configuration>& configuration);
  void RemoveAllConfigurations(const std::shared_ptr<hv::Configurations>& configurations);

  // --- Object blocks -----------------------------------------------------------------------
  // Each replaces the object's block and insert; Selected makes the new
  // insert the highlighted selection.
  void AddGrid(const std::shared_ptr<hv::Grid>& grid, const std::shared_ptr<hv::Masks>& masks,
               bool Selected);
  void UpdateGrids(const std::shared_ptr<hv::Grids>& grids, const std::shared_ptr<hv::Masks>& masks);
  // Shows or hides every layer whose name contains "GRID_".
  void ShowGrids(bool Visible);
  // Shows or hides the layer of the grid `id`.
  void ShowGrid(std::int32_t id, bool Visible);
  void AddGroup(const std::shared_ptr<hv::GroupLuminaires>& group, std::int32_t IDCfg,
                bool Selected);
  void AddObserver(const std::shared_ptr<hv::FullObserver>& observer, bool Selected);
  void AddCamera(const std::shared_ptr<hv::Camera>& camera, bool Selected);
  void AddMask(const std::shared_ptr<hv::Mask>& mask, bool Selected);
  void AddObstruct(const std::shared_ptr<hv::Obstruct>& obstruct, bool Selected);
  void AddShape(const std::shared_ptr<hv::Shape>& shape, bool Selected);

  // --- Removals (no redraw) ----------------------------------------------------------------
  void RemoveGroup(const std::shared_ptr<hv::GroupLuminaires>& group, std::int32_t IDCfg);
  void RemoveAllGroups(const std::shared_ptr<hv::GroupsLuminaires>& groups, std::int32_t IDCfg);
  void RemoveGrid(const std::shared_ptr<hv::Grid>& grid);
  void RemoveAllGrids(const std::shared_ptr<hv::Grids>& grids);
  void RemoveMask(const std::shared_ptr<hv::Mask>& mask);
  void RemoveAllMasks(const std::shared_ptr<hv::Masks>& masks);
  void RemoveObstruct(const std::shared_ptr<hv::Obstruct>& obstruct);
  void RemoveAllObstructs(const std::shared_ptr<hv::Obstructs>& obstructs);
  void RemoveShape(const std::shared_ptr<hv::Shape>& shape);
  void RemoveAllShapes(const std::shared_ptr<hv::Shapes>& shapes);
  void RemoveObserver(const std::shared_ptr<hv::FullObserver>& observer);
  void RemoveAllObservers(const std::shared_ptr<hv::FullObservers>& observers);
  void RemoveCamera(const std::shared_ptr<hv::Camera>& camera);
  void RemoveAllCameras(const std::shared_ptr<hv::Cameras>& cameras);
  // Removes every insert on the layer "CFG_" + id with its block; keeps the layer.
  void ClearConfiguration(std::int32_t id);

  // Zooms
  // Each zoom and Pan first cancel the innermost pending command unless the
  // design window waits for picks; the window zooms convert their corners
  // from world to user coordinates, ZoomByPoints takes them as they are.
  void ZoomAll();
  void ZoomExtend();
  void ZoomIn();
  void ZoomOut();
  void ZoomPrevious();
  void ZoomWindow();
  // The window of all grids (GridsExtents); nothing when it is too small.
  void ZoomAllGridsOrSpacing(const std::shared_ptr<hv::Project>& project);
  // The window of the grid `index` (0-based), see GridZoomWindow.
  void ZoomGridOrSpacing(const std::shared_ptr<hv::Project>& project, std::int32_t index);
  // Nothing when either side is below 1.
  void ZoomByPoints(float x1, float y1, float x2, float y2);
  void Pan();
  // Snap mode 1 (nearest point) or 8 (insertion point) when Actived, else 0.
  void Near(bool Actived);
  void InsertBlock(bool Actived);
  bool OpenLoopsExist();
  // Cancels every pending command, then what follows a cancel.
  void ResetOpenLoops();

  // Result blocks
  // Each result is a layer, a block and its insert, all named by the result
  // key: "V" (value labels) or "I" (iso-curves), the quantity's node key.
  // Makes the value and iso-curve blocks of every configuration, grid and
  // computed quantity on hidden layers; a failing value block stops it.
  void GenerateResult(const std::shared_ptr<hv::Project>& project);
  // Shows the grids and results checked in the host's CAD-result tree, of the
  // kind `prefix` ("V" or "I"), and regenerates the drawing.
  void RefreshResult(const CADLinkHost& host, const std::shared_ptr<hv::Project>& project,
                     std::string_view prefix);
  // Removes the result items the link made, and redraws.
  void RemoveResult();
  // The value labels of one grid's result; visible False hides its layer.
  void AddResult(std::int32_t iGrid, const std::shared_ptr<hv::Grids>& grids,
                 const std::shared_ptr<hv::Masks>& masks, const std::string& key, std::int32_t iCfg,
                 std::int32_t iExt, std::int32_t code, const QString& pattern, bool visible);
  // The iso-curves of the same result; never fails towards its caller.
  void AddResult2(std::int32_t iGrid, const std::shared_ptr<hv::Grids>& grids,
                  const std::shared_ptr<hv::Masks>& masks, const std::string& key,
                  std::int32_t iCfg, std::int32_t iExt, std::int32_t code, const QString& pattern,
                  bool visible) noexcept;
  // The label height at which `Value` takes about 0.6 of SpaceX, at most SpaceY / 2.5.
  float GetBestSizeOfLabel(const QString& Value, float SpaceX, float SpaceY) const;

 signals:
  // The active configuration changes; delivered before the member goes on.
  void CfgChanged(std::int32_t NewID, std::int32_t OldID);

 private:
  struct Selection {
    hv::cad::ObjectId id = hv::cad::ObjectId::None;
    std::string label;
  };
  // What the block replacement steps need of one object.
  struct BlockPlan {
    std::string key;
    std::string layer;
    hv::cad::Vec3 base;
    hv::cad::Vec3 insertion;
    int order = 0;
    std::int32_t kindText = 0;  // the user-interface text naming the kind
    QString description;
    std::int32_t id = 0;
    std::int32_t color = 0;  // the object's RGB colour
  };
  using BlockContent = std::function<void(const hv::cad::EntityListRef&, int color)>;

  // The view's control and drawing; a missing view throws.
  hv::cad::Control& Control() const;
  hv::cad::Document& Drawing() const;
  hv::cad::LayerRef RetrieveLayer(std::string_view name) const;
  const hv::cad::TextStyle* RetrieveTextStyle(std::string_view name) const;
  void WriteDocumentDefaults();
  void WriteRedrawDefaults();
  void RemoveStandardCotation();
  void DrawStandardCotation(const std::shared_ptr<hv::StandardProject>& standard);
  void DrawProject(const std::shared_ptr<hv::Project>& project, std::int32_t iCfg, bool all,
                   const std::function<bool(std::int32_t)>& drawGrid);
  void RaiseCfgChanged(std::int32_t newId);
  // Hides the active configuration layer and makes the layer `name` the
  // active one, shown, when it exists.
  struct LayerSwitch {
    std::int32_t previous = -1;  // the identifier that was active
    bool found = false;
  };
  LayerSwitch SwitchConfigurationLayer(std::string_view name);

  // Replacement steps 2 and 3: the insert labelled `key` and the block `key` go.
  void RemoveDrawing(const std::string& key);
  // Replacement steps 5 to 11: a fresh block filled by `content`, and its insert.
  void DrawBlock(const BlockPlan& plan, bool selected, const BlockContent& content);
  // The insert, the block and (for grids) the layer of `key`; the selection
  // is forgotten when its label equals the key.
  void RemoveKeyed(const std::string& key, bool layerToo);
  void ForgetSelectionContaining(std::string_view text);
  template <class Collection, class KeyOf>
  void RemoveEach(const std::shared_ptr<Collection>& items, KeyOf keyOf, bool layersToo,
                  std::string_view selectionText);

  CADLinkHost* host_ = nullptr;
  hv::cad::Control* view_ = nullptr;
  Selection selected_;
  std::string cfgLayer_;
  std::int32_t idCfg_ = -1;
};

}  // namespace varizove
