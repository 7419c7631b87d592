#include "controls/photometric/scales.h"

#include <algorithm>
#include <cmath>

namespace hv::photometric {

namespace {
// Digits of the integer part of v (v >= 1).
int IntegerDigits(double v) {
  int digits = 1;
  for (double t = std::floor(v); t >= 10.0; t = std::floor(t / 10.0)) ++digits;
  return digits;
}
}  // namespace

int PolarScaleMax(double v) {
  if (!(v >= 10.0)) return 10;  // below 10, or not a number
  v = std::min(v, 1e9);
  if (v < 100.0) return 100;
  if (v < 1000.0) return static_cast<int>(std::ceil(v / 100.0) * 100.0);
  const double k = std::pow(10.0, IntegerDigits(v) - 2);
  return static_cast<int>(std::ceil(v / k) * k);
}

int KScaleMax(double v) {
  if (!(v >= 10.0)) return 10;
  v = std::min(v, 1e4);
  const double k = std::pow(10.0, IntegerDigits(v) - 1);
  return static_cast<int>(std::ceil(v / k) * k);
}

int KFactorStep(int m, int ch, int d) { return (m / 5) * ch < d ? 5 : 10; }

int KFactorLines(int m, int step) { return step > 0 && m >= 0 ? m / step + 1 : 0; }

double LegendRowHeight(int ch) { return ch * 1.1; }

int LegendHeight(int n, int ch) {
  const double rh = LegendRowHeight(ch);
  return Trunc(n * rh + rh) + 3;
}

std::pair<int, int> LegendRow(int gb, double rh, int k) {
  return {Trunc(gb - (k + 1) * rh), Trunc(gb - k * rh)};
}

std::pair<int, int> LegendColumn(int gl, int gr, int columns, int c) {
  const int gw = gr - gl;
  const int left = gl + (c * gw) / columns;
  const int right = c == columns - 1 ? gr : gl + ((c + 1) * gw) / columns;
  return {left, right};
}

std::pair<int, int> LegendColumn(int gl, int gr, const std::vector<int>& shares, int c) {
  const int gw = gr - gl;
  int total = 0, before = 0;
  for (std::size_t i = 0; i < shares.size(); ++i) {
    if (static_cast<int>(i) < c) before += shares[i];
    total += shares[i];
  }
  const int columns = static_cast<int>(shares.size());
  if (total <= 0 || c < 0 || c >= columns) return LegendColumn(gl, gr, std::max(columns, 1), c);
  const int left = gl + (before * gw) / total;
  const int right = c == columns - 1 ? gr : gl + ((before + shares[static_cast<std::size_t>(c)]) * gw) / total;
  return {left, right};
}

int LabelStep(int intervals, int cell, int length) {
  int d = 1;
  while (intervals / d * cell >= length && intervals / d >= 2) {
    int next = d + 1;
    while (next < intervals && intervals % next != 0) ++next;
    d = next;
  }
  return d;
}

}  // namespace hv::photometric
