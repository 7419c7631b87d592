// The logic of the result window without widgets: which of its panels shows,
// what the values table holds, the iso drawing of one calculated quantity
// with the levels it keeps as text, the default levels and the extremes of
// the result drawn, and the levels stored back in the grid. The window binds
// its panels, grid and diagram to it; tests drive it without a window.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "palette/palette_file.h"
#include "platform/widgets/spread_model.h"
#include "varizove/results/values_table.h"

namespace hv {
class Contouring;
class Project;
namespace photometric {
class IsoDiagram;
}
}  // namespace hv

namespace varizove {

// The window's panels; the tree selection asks for them by number (1 to 3).
enum class ResultPanel { None = 0, Iso = 1, Values = 2, Summary = 3 };

// One result of a calculated project: the grid, configuration and extension
// (-1: none) by index and the quantity by its code.
struct ResultSelection {
  std::int32_t grid = 0;
  std::int32_t configuration = 0;
  std::int32_t extension = -1;
  std::int32_t calculation = 0;
};

// What the main window's settings and tools ask of the iso drawing.
struct IsoLook {
  std::optional<hv::palette::Palette> palette;  // none: the contouring's own colours
  bool smoothing = true;
  bool isotropic = false;
  bool isoCurves = false;  // false: shading
};

class ResultViewModel {
 public:
  // `values` is the table the window's grid shows.
  explicit ResultViewModel(hv::widgets::SpreadModel& values);
  ~ResultViewModel();
  ResultViewModel(const ResultViewModel&) = delete;
  ResultViewModel& operator=(const ResultViewModel&) = delete;

  // The panel of number `what`; any other number is none.
  static ResultPanel PanelOf(std::int32_t what);
  void SelectView(std::int32_t what) { panel_ = PanelOf(what); }
  ResultPanel Panel() const { return panel_; }

  // ---- the values table
  // Fills the table afresh; a refusal of the engine leaves it empty and is
  // thrown as a StatusError.
  void FillValues(const hv::Project& project, const ResultSelection& which, bool showLongitudinal,
                  bool showTransversal, const hv::widgets::SpreadModel::Measure& measure);
  void ResetValues();

  // ---- the iso drawing
  // The drawing's decimals become those of the quantity `Clc` (illuminance
  // for ILE); any other code leaves them.
  void UpdateDecimals(std::int32_t Clc);
  // Draws `which` with the levels stored in its grid, else the default ones,
  // and makes it the current result (`justDecimals`: the decimals alone
  // change). False when the drawing failed: its levels, ranges and shading
  // are emptied, its regions kept. A free grid is not drawn (its view is
  // emptied the same way), which is no failure. The project is never held
  // afterwards.
  bool FillIso(bool justDecimals, const hv::Project& project, const ResultSelection& which, const IsoLook& look);
  // What the iso view says in place of a drawing, in the user's language: a
  // free grid's points span no rectangle to draw curves over. Empty while
  // the view draws.
  const QString& IsoNote() const { return isoNote_; }
  // The result of the last drawing, whether it succeeded or not.
  const ResultSelection& Current() const { return current_; }
  // The levels of the last drawing as text (those refused by the contouring
  // included); empty before any.
  const QString& LevelsOfView() const { return levelsText_; }

  // The default levels of the current result, over all configurations; none
  // when the project refuses them.
  std::optional<QString> DefaultLevels(const hv::Project& project);
  // The extremes of the current result. Throws a StatusError on a refusal.
  void GetMinMaxValues(const hv::Project& project, float& Min, float& Max) const;
  // Stores `levels` as the current result's levels in its grid (the caller
  // redraws). Throws a StatusError on a refusal.
  void StoreLevels(const hv::Project& project, const std::vector<float>& levels) const;

  hv::photometric::IsoDiagram& Iso() const { return *iso_; }
  const std::shared_ptr<hv::photometric::IsoDiagram>& IsoShared() const { return iso_; }
  const std::shared_ptr<hv::Contouring>& Contouring() const { return contouring_; }

 private:
  hv::Status DrawIso(const hv::Project& project, const ResultSelection& which, const IsoLook& look);
  hv::Status SelectResult(const hv::Project& project);

  hv::widgets::SpreadModel& values_;
  ResultPanel panel_ = ResultPanel::None;
  ResultSelection current_;
  QString levelsText_;
  QString isoNote_;
  std::shared_ptr<hv::photometric::IsoDiagram> iso_;
  std::shared_ptr<hv::Contouring> contouring_;
};

}  // namespace varizove
