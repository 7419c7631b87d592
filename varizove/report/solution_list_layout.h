// The layout the solution lists share: each column with its caption, the
// value it prints and how, its place and the condition it is printed under;
// the title, the limit warning and the packing anchor of a list.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/photometry/photometry_types.h"

namespace hv::reports::solution_list {

enum class Cell {
  RowNumber,  // the printed row's number, 1 for the first
  Spacing,
  Height,
  Inclination,
  Overhang,
  LAve,
  Uo,
  Ul,
  LAve2,
  Uo2,
  Ul2,
  EMin,
  EAve,
  EUo,        // the solution's own
  EUoOfMean,  // EMin / EAve x 100 worked out by the list, none for a mean near 0
  VEMin,
  VEAve,
  SEMin,
  SEAve,
  CEMin,
  CEAve,
  CEMin2,
  CEAve2,
  TI,
  TI2,
  SR,
  Matrix,
  Flux,
  MF
};

// What a column is printed under: the road's lanes and directions, the
// solutions window's SR switch, or what the search calculates (luminance,
// TI, SR, the four illuminances) and the hard shoulder of a CEN 2004 road.
enum class When {
  Always,
  Lane,
  TwoDirections,
  ViewSR,
  Luminance,
  LuminanceLane,
  TI,
  ComputedSR,
  HardShoulderLuminance,
  HardShoulderTI,
  Horizontal,
  Vertical,
  Hemispheric,
  Cylindric
};

struct Column {
  QString name;          // lbl<name> and txt<name>
  std::int32_t caption;  // report text, 0 for none
  Cell cell;
  std::optional<hvPrecisionCode> precision;  // else the output format
  QString format;
  int left, width;
  When when = When::Always;
  std::int32_t lane = 0;    // 0-based, for Cell::Ul
  QString ownCaption = {};  // the layout's caption, after the report text
};

struct Box {
  int left, top, width, height;
};

struct Layout {
  Box title, warning;
  std::optional<int> anchor;
  int fieldHeight;
  std::optional<Box> rule;  // a line under every row (x1, y, x2)
  std::vector<Column> columns;
  bool warningShown = false;  // the empty warning stays visible
  QString ruleName = {};
};

// Spacing, height, inclination and overhang, each with its output format
// followed by a blank when `withBlank`.
void AddPlacement(std::vector<Column>& c, bool withBlank, std::int32_t heightText,
                  const int (&lefts)[4], const int (&widths)[4]);
// Lane columns 1 to 6 side by side from `left`.
void AddLanes(std::vector<Column>& c, int left, int width, When when = When::Lane);
// Matrix, flux and maintenance factor of the solution's luminaire.
void AddLuminaire(std::vector<Column>& c, bool withBlank, const int (&lefts)[3],
                  const int (&widths)[3]);

}  // namespace hv::reports::solution_list
