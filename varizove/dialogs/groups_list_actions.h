// The groups list's actions on its selected rows, without the window: how a
// column's value is asked and written into a group, the luminaire record of a
// row and of a chosen catalogue luminaire, duplicating, mirroring and moving
// start points in the working copy.
//
// Each action visits the selected rows' groups in the order given and stops
// at the first refusal; every group is written whole or not at all
// (WriteGroup), and the groups written before a refusal keep their values.
#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "base/status.h"
#include "selection/fixture.h"
#include "varizove/dialogs/groups_list_rows.h"

namespace frmGroupsListRows {

// How a column's value is asked for the selection.
enum class Ask { Nothing, Luminaire, Colour, Check, Whole, Decimal, Text };

struct ColumnAsk {
  Ask ask = Ask::Nothing;
  double smallest = 0.0;
  double largest = 0.0;
  int decimals = 0;
};

// Nothing for "#", "Fmt" and the hidden luminaire columns.
ColumnAsk AskOfColumn(int column);

// Writes `value` (a bool, a number or a text) into the group's member of
// `column`, through WriteGroup.
[[nodiscard]] hv::Status WriteColumn(hv::GroupLuminaires& group, int column, const QVariant& value);

// The record the photometry chooser opens on: the row's luminaire cells in
// the chooser's terms (an ID of 0 opens it without one).
hv::selection::hvFixture RecordOfRow(const GroupRow& row);
// Copies a chosen record into the row's luminaire cells; the aiming angles
// stay.
void CopyRecordIntoRow(const hv::selection::hvFixture& record, GroupRow& row);
// The luminaire cells after the user changed the "Matrix" text: the record
// no longer belongs to it.
void ResetLuminaire(GroupRow& row);
// Writes a chosen record into the group's luminaire: the matrix of a
// catalogue luminaire (ID above 0) or else the file, then the record's data;
// the aiming angles stay.
[[nodiscard]] hv::Status WriteRecord(hv::GroupLuminaires& group, const hv::selection::hvFixture& record);

// The groups of `bookmarks`, in that order; a bookmark without a group is left out.
std::vector<std::shared_ptr<hv::GroupLuminaires>> GroupsOf(const GroupRowSource& source,
                                                           const std::vector<int>& bookmarks);

// Runs `write` on each group of `bookmarks`, in that order, through
// WriteGroup; stops at the first refusal.
[[nodiscard]] hv::Status WriteEach(const GroupRowSource& source, const std::vector<int>& bookmarks,
                                   const std::function<hv::Status(hv::GroupLuminaires&)>& write);

// Appends a clone of each group, in order; the source is rebound.
[[nodiscard]] hv::Status DuplicateGroups(GroupRowSource& source, const std::vector<int>& bookmarks);

// The mirror axes asked: x = X and y = Y, each may be absent (never both).
struct MirrorAxes {
  std::optional<double> x;
  std::optional<double> y;
  bool multiple = false;  // only with both axes
};
// Appends mirrored clones: one pass about the given axes, or with `multiple`
// three passes over all the groups (about x = X, about y = Y, about both).
[[nodiscard]] hv::Status MirrorGroups(GroupRowSource& source, const std::vector<int>& bookmarks,
                                      const MirrorAxes& axes);

// Sets x and y of each group's start point; z stays.
[[nodiscard]] hv::Status MoveStartPoints(const GroupRowSource& source, const std::vector<int>& bookmarks, float x,
                                         float y);

}  // namespace frmGroupsListRows
