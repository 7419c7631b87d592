// The CAD link as the panes use it: highlighting, the configuration shown,
// redrawing and removing objects, and redrawing a regenerated project. The
// program hands the panes LinkCad over its CADLink; tests record the calls.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

namespace hv {
// Separates the panes from the concrete CAD link. The panes call the abstract TreeCad, and LinkCad
// forwards each call to a CADLink, converting keys to standard strings on the way. After an object
// is added or removed, or the grids are updated, LinkCad also redraws the view if there is one;
// selection and project calls are passed on without that extra redraw. Project objects travel as
// shared pointers, for which the forward declarations here are enough, so including this header
// does not pull in their definitions.
class Camera;
class Configuration;
class FullObserver;
class Grid;
class Grids;
class GroupLuminaires;
class Mask;
class Masks;
class Obstruct;
class Project;
class Shape;
}  // namespace hv

namespace varizove {
// Declared only, since LinkCad holds references to them; the source file that calls the link
// includes its full header.
class CADLink;
class CADLinkHost;
}  // namespace varizove

namespace mdlTree {

// Every operation is pure virtual, so a new one has to be added to each implementation, the
// recording ones of the tests included, before these compile again.
class TreeCad {
 public:
  // Lets an implementation be destroyed through a TreeCad pointer.
  virtual ~TreeCad() = default;
  // The identifier of the configuration shown (-1: none).
  virtual std::int32_t IDCfg() const = 0;
  // Highlights the block of `key`; the empty key removes the highlight only.
  virtual void SelectObject(const QString& key) = 0;
  // Takes a key, whereas IDCfg answers with a number.
  virtual void SelectConfiguration(const QString& key) = 0;
  // The CAD results as values ("V") or iso-curves ("I").
  virtual void RefreshResult(const std::shared_ptr<hv::Project>& project, const QString& mode) = 0;
  // For redrawing on request; LinkCad's add and remove calls already redraw by themselves.
  virtual void Refresh() = 0;

  // Takes the masks as well as the grid, unlike the other single-object calls.
  virtual void AddGrid(const std::shared_ptr<hv::Grid>& grid,
                       const std::shared_ptr<hv::Masks>& masks, bool selected) = 0;
  // A group is named together with its configuration's identifier, here and in RemoveGroup.
  virtual void AddGroup(const std::shared_ptr<hv::GroupLuminaires>& group, std::int32_t idCfg,
                        bool selected) = 0;
  virtual void AddObstruct(const std::shared_ptr<hv::Obstruct>& obstruct, bool selected) = 0;
  virtual void AddMask(const std::shared_ptr<hv::Mask>& mask, bool selected) = 0;
  virtual void AddCamera(const std::shared_ptr<hv::Camera>& camera, bool selected) = 0;
  virtual void AddObserver(const std::shared_ptr<hv::FullObserver>& observer, bool selected) = 0;
  virtual void AddShape(const std::shared_ptr<hv::Shape>& shape, bool selected) = 0;
  // Hands over all grids at once; with LinkCad this costs one redraw instead of one per grid.
  virtual void UpdateGrids(const std::shared_ptr<hv::Grids>& grids,
                           const std::shared_ptr<hv::Masks>& masks) = 0;

  virtual void RemoveGrid(const std::shared_ptr<hv::Grid>& grid) = 0;
  // There is no matching add call for a configuration: its groups are added one at a time through
  // AddGroup.
  virtual void RemoveConfiguration(const std::shared_ptr<hv::Configuration>& configuration) = 0;
  virtual void RemoveGroup(const std::shared_ptr<hv::GroupLuminaires>& group,
                           std::int32_t idCfg) = 0;
  virtual void RemoveMask(const std::shared_ptr<hv::Mask>& mask) = 0;
  virtual void RemoveCamera(const std::shared_ptr<hv::Camera>& camera) = 0;
  virtual void RemoveObstruct(const std::shared_ptr<hv::Obstruct>& obstruct) = 0;
  virtual void RemoveObserver(const std::shared_ptr<hv::FullObserver>& observer) = 0;
  virtual void RemoveShape(const std::shared_ptr<hv::Shape>& shape) = 0;

  // Takes no project, so it can be called when none is at hand.
  virtual void ClearProject() = 0;
  // Two integers surround a bool, so swapped arguments would compile without an error; check the
  // order at each call.
  virtual void UpdateProject(const std::shared_ptr<hv::Project>& project, std::int32_t iCfg,
                             bool all, std::int32_t iGrid) = 0;
  virtual void ZoomAllGridsOrSpacing(const std::shared_ptr<hv::Project>& project) = 0;
};

// The panes' calls on the program's CAD link; RefreshResult reads the
// CAD-result tree's checks through `host`.
class LinkCad final : public TreeCad {
 public:
  // Keeps references and owns neither object: the link and the host must both outlive this one.
  LinkCad(varizove::CADLink& link, const varizove::CADLinkHost& host) : link_(link), host_(host) {}
  std::int32_t IDCfg() const override;
  void SelectObject(const QString& key) override;
  void SelectConfiguration(const QString& key) override;
  void RefreshResult(const std::shared_ptr<hv::Project>& project, const QString& mode) override;
  void Refresh() override;
  void AddGrid(const std::shared_ptr<hv::Grid>& grid, const std::shared_ptr<hv::Masks>& masks,
               bool selected) override;
  void AddGroup(const std::shared_ptr<hv::GroupLuminaires>& group, std::int32_t idCfg,
                bool selected) override;
  void AddObstruct(const std::shared_ptr<hv::Obstruct>& obstruct, bool selected) override;
  void AddMask(const std::shared_ptr<hv::Mask>& mask, bool selected) override;
  void AddCamera(const std::shared_ptr<hv::Camera>& camera, bool selected) override;
  void AddObserver(const std::shared_ptr<hv::FullObserver>& observer, bool selected) override;
  void AddShape(const std::shared_ptr<hv::Shape>& shape, bool selected) override;
  void UpdateGrids(const std::shared_ptr<hv::Grids>& grids,
                   const std::shared_ptr<hv::Masks>& masks) override;
  void RemoveGrid(const std::shared_ptr<hv::Grid>& grid) override;
  void RemoveConfiguration(const std::shared_ptr<hv::Configuration>& configuration) override;
  void RemoveGroup(const std::shared_ptr<hv::GroupLuminaires>& group, std::int32_t idCfg) override;
  void RemoveMask(const std::shared_ptr<hv::Mask>& mask) override;
  void RemoveCamera(const std::shared_ptr<hv::Camera>& camera) override;
  void RemoveObstruct(const std::shared_ptr<hv::Obstruct>& obstruct) override;
  void RemoveObserver(const std::shared_ptr<hv::FullObserver>& observer) override;
  void RemoveShape(const std::shared_ptr<hv::Shape>& shape) override;
  void ClearProject() override;
  void UpdateProject(const std::shared_ptr<hv::Project>& project, std::int32_t iCfg, bool all,
                     std::int32_t iGrid) override;
  void ZoomAllGridsOrSpacing(const std::shared_ptr<hv::Project>& project) override;

 private:
  // The view draws the drawing again, when there is one.
  void Shown();
  // Not const, because drawing calls change the link; the const IDCfg can still read through it.
  varizove::CADLink& link_;
  // Used by RefreshResult alone, which passes it on to the link.
  const varizove::CADLinkHost& host_;
};

}  // namespace mdlTree
