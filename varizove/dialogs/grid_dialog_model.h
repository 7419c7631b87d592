// The logic of the grid dialog without widgets: its fields and their
// states, the sections each type and calculation shows, the help numbers,
// reading a grid into the fields and writing them back, the preview grid
// that answers the observer position and the ILE detail, the dimension rule
// of count, spacing and size, the calculation check boxes, the lists, the
// observer options and the picks. The window binds to it; tests drive it.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/geometry/grid.h"
#include "varizove/dialogs/field_controller.h"
#include "varizove/services/entry_guard.h"

namespace varizove {

// The reflection tables the road-surface list offers, and their Qo.
class RTableCatalogue {
 public:
  virtual ~RTableCatalogue() = default;
  // The table numbers, and the one chosen at opening (none: nothing chosen).
  virtual QStringList Numbers() = 0;
  virtual std::optional<int> Chosen() = 0;
  // The Qo of table `number`; 0 when neither the catalogue nor a table file
  // knows it.
  virtual float Qo(const QString& number) = 0;
};

// Registers the catalogue (not owned; nullptr unregisters). Returns the one before.
RTableCatalogue* SetRTableCatalogue(RTableCatalogue* catalogue);

// A value rounded to 3 decimals, or to a whole number, a half going to the
// even neighbour.
double RoundEven3(double value);
double RoundEven(double value);

enum class GridEnd { General, Calculation, Road, ILE };

// What shows of the window.
struct GridSections {
  bool geometry = false;
  bool rowY = false;
  bool polarRowY = false;  // the second row's captions and unit are the polar ones
  bool offset = false;
  bool extentOnRowY = false;
  bool facet = false;
  bool vector = false;  // A1 to A3
  bool directions = false;
  bool observer = false;
  bool ile = false;
  GridEnd end = GridEnd::General;
};

struct GridHelp {
  int form = 18000;
  int extentPick = 0;
  std::array<std::array<int, 3>, 2> rows{};  // count, spacing, size of each row; 0: as designed
};

// The counts and spacings of both rows as they stand: taken when the object
// is read, so that a write-back tells whether the user changed any of them.
using PointValues = std::array<hv::widgets::FieldValue, 4>;
PointValues PointsOf(const std::array<NumberFieldState, 2>& count, const std::array<NumberFieldState, 2>& space);
// The field "No points defined" of `points` is about (below, by states).
std::optional<std::pair<int, int>> PointsRefusedAt(const PointValues& points, std::array<bool, 2> shown);

// Whether "No points defined" of the fields `now` is the refusal the object
// was read with: the same field refused, holding what was read. A spacing
// changed beside a count of 0 as stored is then no cause to refuse; a count
// typed beside a spacing of 0 is.
bool PointsRefusalAsRead(const PointValues& read, const PointValues& now, std::array<bool, 2> shown);
// Which rows (X, Y) still hold the count and spacing read, the object's type
// unchanged: a write-back leaves such a row as stored.
std::array<bool, 2> RowsAsRead(const PointValues& read, const PointValues& now, bool sameType);

class GridDialogModel {
 public:
  GridDialogModel();
  GridDialogModel(const GridDialogModel&) = delete;
  GridDialogModel& operator=(const GridDialogModel&) = delete;

  static constexpr std::array<std::int32_t, 7> kCodes{hv::hvIlluminance,      hv::hvLuminance,     hv::hvIntensity,
                                                      hv::hvRadialIlluminance, hv::hvHemiCylindric, hv::hvHemiSpheric,
                                                      hv::hvILE};
  static constexpr int kIle = 6;
  static constexpr int kIleCountX = 5;
  static constexpr int kIleCountY = 3;

  // ---- the fields ----
  int type = -1;  // the type list's index; -1 none (a free grid)
  bool typeEnabled = true;
  CheckState chkEnabled, chkMasksON;
  NumberFieldState txtScaleOfLabel{mdlGlobal::Quantity::Scale};
  std::array<NumberFieldState, 3> txtStart;
  std::optional<int> optLocked;  // the marked option
  int derived = 2;               // 0 count, 1 spacing, 2 size
  std::array<NumberFieldState, 2> txtCount, txtSpace, txtSize;
  NumberFieldState txtOffset{mdlGlobal::Quantity::Offset};
  std::array<NumberFieldState, 3> txtOrientation;
  std::array<CheckState, 7> chkCalculation;
  int facet = -1;  // the facet list's index, the orientation code
  std::array<NumberFieldState, 3> txtA;
  TextFieldState txtDirections;
  // The directions as read from the grid: each entry's text and its stored
  // angle in radians, so that an entry the user leaves as it was goes back
  // bit for bit, even where today's list would no longer take it.
  QStringList storedDirections;
  std::vector<float> storedRadians;
  CheckState chkMobile;
  int position = -1;  // 0 Global, 1 Relative, -1 none marked
  bool globalEnabled = true;
  bool pickObserverEnabled = false;
  bool observerRelativeLabels = false;
  std::array<NumberFieldState, 3> txtObserver;
  QStringList rTables;
  TextFieldState cboRTable;
  NumberFieldState txtQo{mdlGlobal::Quantity::Qo};
  NumberFieldState txtMF{mdlGlobal::Quantity::MaintenanceFactor};
  std::array<NumberFieldState, 3> txtBelow;

  bool EventsEnabled = true;
  GridSections sections;
  GridHelp help;
  QString pickPlusTip;
  // Runs after a reaction that changed flags, sections or help numbers.
  std::function<void()> changed;
  // Tells the user a refused write of the preview; the window shows it over itself.
  std::function<void(const mdlGlobal::StatusError&)> refused;

  // ---- the user's choices ----
  void ClickType(int index);
  void ClickFacet(int index);
  void MarkLocked(int option);
  void ClickPosition(int option);
  void ClickRTable(const QString& number);

  // ---- reading and writing ----
  // `justAdded`: the grid the user has just added, whose counts and
  // spacings of 0 are no values of its own but the ones still to be typed:
  // they show empty, not as a 0 the fields would refuse.
  void ReadObject(const hv::Grid& grid, bool justAdded = false);
  void ReadObserver(const hv::Grid& grid);
  void ReadILE(const hv::Grid& grid);
  // Every field but the description and colour, the frame's; throws a
  // StatusError. The observer's coordinates only when `validate`.
  void WriteFields(hv::Grid& copy, bool validate) const;
  // Why the directions typed cannot be written; empty when they can or are
  // not written.
  QString DirectionsRefusal() const;
  // The stored entries that today's list would refuse if typed (22.5, 360),
  // joined for a note; empty when there are none.
  QString StoredDirectionsOutOfRange() const;
  // Whether the grid's refusal for want of points is the one it was read
  // with (PointsRefusalAsRead): a grid an earlier version stored without
  // points is then refused for nothing the user typed.
  bool PointsAsRead() const {
    return PointsRefusalAsRead(pointsRead_, PointsOf(txtCount, txtSpace), {sections.geometry, sections.rowY});
  }
  std::array<bool, 2> RowsAsRead(bool sameType) const {
    return varizove::RowsAsRead(pointsRead_, PointsOf(txtCount, txtSpace), sameType);
  }
  // Whether the road surface's table and Qo hold what was read: a surface
  // stored without its table (Qo 0) is then refused for nothing typed.
  bool RoadAsRead() const { return RoadTableAsRead() && txtQo.Value() == roadRead_.qo; }
  // The preview: a clone of the grid, made when the grid is set.
  void SetPreview(std::shared_ptr<hv::Grid> preview) { preview_ = std::move(preview); }
  const std::shared_ptr<hv::Grid>& Preview() const { return preview_; }
  void UpdateObserver2();
  void UpdateILE2();
  int CountDirections() const;

  // ---- the layout ----
  void SetHelpContexts(int gridType);
  void ArrangeSections(int gridType);

  // ---- the picks: each writes its fields only when the pick succeeded ----
  bool PickStart();
  // Marks the spacing option first, whatever the pick answers.
  bool PickPlus();
  bool PickOffset();
  bool PickAngle();
  bool PickObserver();

 private:
  void SetCalculation(int box, bool checked) { chkCalculation[box].Set(checked); }
  void SetPosition(int option);
  void CalculationClicked(int box);
  void MobileClicked();
  void CountChanged(int row);
  void SpaceChanged(int row);
  void SizeChanged(int row);
  void ShowGeometrySection(bool visible, int gridType);
  // Whether the ILE box may be ticked: on a rectangular grid, no other box ticked.
  bool IleMayBeTicked(int gridType) const;
  void ShowFacetSection(bool visible);
  void ShowDirectionsSection(bool visible);
  void UpdateDerived();
  // A derived value, or the empty state when the field cannot hold it.
  static void WriteDerived(NumberFieldState& field, double value);
  void Changed() const;

  std::shared_ptr<hv::Grid> preview_;
  int ruleDepth_ = 0;
  PointValues pointsRead_;
  // The road surface's table as it was read (an empty one is not an absent
  // one in the file) and its Qo.
  struct RoadRead {
    hv::Text number;
    hv::widgets::FieldValue qo;
  } roadRead_;
  bool RoadTableAsRead() const;
};

// The arrangement picks the grid and group dialogs share, each writing its
// field only when the pick succeeded: the distance from the start point into
// `offset`, and the orientation of a linear (1), rectangular (2) or polar (3)
// arrangement of size `size` into `orientation` (another kind picks nothing).
bool PickOffsetFrom(const std::array<NumberFieldState, 3>& start, NumberFieldState& offset);
bool PickOrientationOf(int kind, const std::array<NumberFieldState, 3>& start,
                       const std::array<NumberFieldState, 2>& size, NumberFieldState& orientation);

// The field the engine's "No points defined" of a grid or a group is about,
// in the engine's order: the count, then the spacing, of the first row and
// then of the second, each row only where `shown`. {row, 0} is a count,
// {row, 1} a spacing; none when every row shown makes points.
std::optional<std::pair<int, int>> PointsRefusedAt(const std::array<NumberFieldState, 2>& count,
                                                   const std::array<NumberFieldState, 2>& space,
                                                   std::array<bool, 2> shown);

}  // namespace varizove
