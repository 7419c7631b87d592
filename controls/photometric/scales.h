// Pure arithmetic of the diagrams' scales and legends, shared by the drawing
// and open to tests.
#pragma once

#include <utility>
#include <vector>

namespace hv::photometric {

// Truncation toward zero, the rounding of every device coordinate. Values
// beyond any device (wild data, a division by a tiny scale) are held at a
// bound far outside every page instead of overflowing; NaN goes to 0.
inline int Trunc(double v) {
  constexpr double kBound = 1 << 24;
  if (!(v == v)) return 0;
  if (v > kBound) return static_cast<int>(kBound);
  if (v < -kBound) return static_cast<int>(-kBound);
  return static_cast<int>(v);
}

// Scale maximum of the polar diagram for the largest intensity v: 10, 100,
// the next multiple of 100, or v rounded up to two significant digits.
// Intensities beyond 10^9 are taken as 10^9.
int PolarScaleMax(double v);
// Scale maximum of the K diagram for the largest factor v (per cent): 10, or
// v rounded up to one significant digit. Factors beyond 10000 % are taken as
// 10000 %, so that the grid's line count stays bounded.
int KScaleMax(double v);
// Step of the K diagram's factor grid: 5 when (m / 5) lines of height ch fit
// into the plot height d, else 10.
int KFactorStep(int m, int ch, int d);
// Number of lines of the factor grid: k = 0, 1, ... while k * step <= m.
int KFactorLines(int m, int step);

// Legends of the polar and K diagrams: rows of height ch * 1.1 stacked up from
// the legend's bottom gb; the header sits on row n above n curve rows.
double LegendRowHeight(int ch);
int LegendHeight(int n, int ch);
// Top and bottom of row k (k = 0 is the lowest).
std::pair<int, int> LegendRow(int gb, double rh, int k);
// Left and right of column c of `columns` equal columns between gl and gr.
std::pair<int, int> LegendColumn(int gl, int gr, int columns, int c);
// Left and right of column c between gl and gr, each column as wide as its
// share of the sum of `shares`.
std::pair<int, int> LegendColumn(int gl, int gr, const std::vector<int>& shares, int c);

// Label step of an axis with `intervals` intervals whose labels need `cell`
// pixels each along `length`: 1, or the smallest divisor above it whose labels
// fit (the intervals themselves when nothing smaller fits).
int LabelStep(int intervals, int cell, int length);

}  // namespace hv::photometric
