// The groups list without its window: the 39 cells of a group row, the
// position-to-group lookups of a type, the row source the data grid reads,
// the new-row defaults, the row check, the write-back of a committed row,
// adding from the new-row line and deleting rows, and Ok/Apply's write-back
// with its refreshes through a host.
//
// A cell with no value is an invalid QVariant; numbers are doubles, whole
// numbers ints, "Active" a bool and texts QStrings.
#pragma once

#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/status.h"
#include "engine/project/configuration.h"
#include "engine/project/group_luminaires.h"
#include "varizove/services/project_session.h"

namespace hv {
class Project;
}
namespace mdlGlobal {
struct MatrixSelectionContext;
}

namespace frmGroupsListRows {

inline constexpr int kColumnCount = 39;
enum Column : int {
  kID = 0, kActive = 1, kMatrix = 2, kFmt = 3, kFlux = 4, kMF = 5, kAzimuth = 6, kIncl = 7, kFRotation = 8,
  kFilename = 9, kIncLab = 10, kFDescription = 11, kFID = 12, kIP = 13, kPC = 14, kCC = 15, kLDF = 16,
  kLMF = 17, kSource = 18, kWattage = 19, kCatalog = 20, kPicture = 21, kComment = 22, kCategory = 23,
  kStartX = 24, kStartY = 25, kStartZ = 26, kSetBack = 27, kCountX = 28, kSpacingX = 29, kOffset = 30,
  kCountY = 31, kSpacingY = 32, kRotation = 33, kSlope = 34, kBanking = 35, kColor = 36,
  kDescription = 37, kScale = 38
};

using GroupRow = std::array<QVariant, kColumnCount>;

// The column groups in their order.
enum ColumnGroupIndex : int {
  kGroupFirst, kGroupFixture, kGroupStart, kGroupSizeX, kGroupSizeY, kGroupOrientation, kGroupGeneral
};

// Entries of the type choice: 0 "Single", 1 "Linear", 2 "Rectangular", 3 "Circular".
inline constexpr int kSingle = 0, kLinear = 1, kRectangular = 2, kCircular = 3;

// The group type an entry stands for; undefined outside 0 to 3.
hv::hvGroupType TypeOfIndex(int typeIndex);
// The first entry, in the choice's order, whose groups the configuration holds; else "Single".
int FirstTypeIndexPresent(const hv::Configuration& configuration);

std::int32_t CountOfType(int typeIndex, const hv::Configuration& configuration);
// The collection index of the position-th group (0-based) of the type; -1 when none.
std::int32_t IndexOfGroup(int typeIndex, std::int32_t position, const hv::Configuration& configuration);

// The cells of a group: the type-dependent ones only for the types that have them.
GroupRow ReadGroupRow(hv::GroupLuminaires& group);

// Blank: no value, an empty text, zero or false.
bool IsBlank(const QVariant& cell);
// Fills every blank cell of the new-row defaults except `editedColumn`.
void ApplyNewRowDefaults(GroupRow& row, int typeIndex, int editedColumn);
// The first column whose cell makes the row invalid; none for a valid row.
std::optional<int> CheckGroupRow(const GroupRow& row, int typeIndex);

// Runs the writes in order and stops at the first refusal.
[[nodiscard]] hv::Status WriteInOrder(std::initializer_list<std::function<hv::Status()>> writes);

// Runs `write` on a clone of the group and copies the clone over the group
// only when it succeeded: a refusal leaves the group as it was.
[[nodiscard]] hv::Status WriteGroup(hv::GroupLuminaires& group,
                                    const std::function<hv::Status(hv::GroupLuminaires&)>& write);
// Writes the row into the group through WriteGroup.
[[nodiscard]] hv::Status StoreGroupRow(const GroupRow& row, hv::GroupLuminaires& group);

// Rows by position among the groups of one type of a configuration. The map
// from position to collection index is built again by Rebind, after each change
// of the configuration, so reading a row walks nothing.
class GroupRowSource {
 public:
  GroupRowSource(std::shared_ptr<hv::Configuration> configuration, int typeIndex);
  // Another configuration (none: no rows), then Rebind.
  void SetConfiguration(std::shared_ptr<hv::Configuration> configuration);
  void Rebind();
  void SetTypeIndex(int typeIndex);
  int TypeIndex() const { return typeIndex_; }
  const std::shared_ptr<hv::Configuration>& Configuration() const { return configuration_; }
  std::int32_t RowCount() const { return static_cast<std::int32_t>(map_.size()); }
  std::shared_ptr<hv::GroupLuminaires> GroupAt(std::int32_t bookmark) const;

  // Up to `capacity` rows from after `start` (none: from the first row
  // forward, from the last backward), each with its bookmark.
  std::vector<std::pair<std::int32_t, GroupRow>> ReadRows(std::optional<std::int32_t> start, bool forward,
                                                          int capacity) const;
  // The grid's position request: start (none as 0) plus the rows to move, unclamped.
  static std::int32_t Position(std::optional<std::int32_t> start, std::int32_t rows) {
    return start.value_or(0) + rows;
  }

  // Adds a group of the entry's type from the new-row line, its identifier
  // into the row's column 0. On a refusal the added group is removed again.
  [[nodiscard]] hv::Status AddGroup(GroupRow& row);
  [[nodiscard]] hv::Status StoreRow(std::int32_t bookmark, const GroupRow& row);
  // Removes the groups of the bookmarks, from the highest position down.
  [[nodiscard]] hv::Status DeleteRows(std::vector<std::int32_t> bookmarks);

 private:
  std::shared_ptr<hv::Configuration> configuration_;
  int typeIndex_;
  std::vector<std::int32_t> map_;
};

// What the list reaches outside itself: the project, the status bar, the
// photometry chooser's context, and what Ok and Apply refresh once the working
// copy is written back.
class GroupsListHost {
 public:
  virtual ~GroupsListHost() = default;
  // The open project, read afresh at every use.
  virtual const mdlGlobal::ProjectSession& Session() const = 0;
  // The catalogue and the folders the photometry chooser works with.
  virtual mdlGlobal::MatrixSelectionContext MatrixContext() = 0;
  virtual void ShowMessage(const QString& text, int kind) = 0;
  virtual void FillGroupsHierarchy(hv::Configuration& target) = 0;
  virtual void FillCollectionProperties(hv::GroupsLuminaires& groups) = 0;
  virtual void ClearConfiguration(std::int32_t configurationId) = 0;
  virtual void AddGroup(hv::GroupLuminaires& group, std::int32_t configurationId, bool selected) = 0;
  virtual void Refresh() = 0;
};

// The grid's commit of a row, an existing one (its bookmark) or the new-row
// line (none): a row the check refuses shows 6112 as an error and changes
// nothing; an engine refusal shows its text and leaves the group as it was; a
// stored row clears the status bar. True when the row was stored.
bool CommitRow(GroupRowSource& source, std::optional<std::int32_t> bookmark, GroupRow& row,
               GroupsListHost& host);

// Copies the working copy onto the target; a failure is returned and nothing
// is refreshed. On success the tree, the property grid and the drawing of the
// configuration are refreshed.
hv::Status WriteBack(hv::Configuration& workingCopy, hv::Configuration& target, GroupsListHost& host);

}  // namespace frmGroupsListRows
