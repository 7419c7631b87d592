#include "platform/report/table_fit.h"

#include <algorithm>
#include <numeric>

namespace hv::report {

std::vector<double> FitColumns(const std::vector<FitColumn>& columns, double width) {
  const std::size_t n = columns.size();
  std::vector<double> widths(n);
  for (std::size_t i = 0; i < n; ++i) widths[i] = std::max(columns[i].least, 0.0);
  double room = width - std::accumulate(widths.begin(), widths.end(), 0.0);
  // Each column towards its target as far as the room goes, a shortfall
  // shared in proportion to what each lacks.
  const auto raise = [&](double FitColumn::*target) {
    if (room <= 0) return;
    double asked = 0;
    for (std::size_t i = 0; i < n; ++i) asked += std::max(0.0, columns[i].*target - widths[i]);
    if (asked <= 0) return;
    const double share = std::min(1.0, room / asked);
    for (std::size_t i = 0; i < n; ++i) {
      const double more = std::max(0.0, columns[i].*target - widths[i]) * share;
      widths[i] += more;
      room -= more;
    }
  };
  raise(&FitColumn::design);

  std::vector<std::size_t> names;
  for (std::size_t i = 0; i < n; ++i)
    if (columns[i].wanted > widths[i]) names.push_back(i);
  std::sort(names.begin(), names.end(), [&](std::size_t a, std::size_t b) {
    return columns[a].wanted - widths[a] < columns[b].wanted - widths[b];
  });
  std::vector<bool> whole(n, false);
  for (const std::size_t i : names) {
    double lacking = columns[i].wanted - widths[i];
    double slack = 0;
    for (std::size_t j = 0; j < n; ++j)
      if (j != i && !whole[j]) slack += widths[j] - columns[j].least;
    if (lacking > std::max(room, 0.0) + slack) continue;
    const double free = std::clamp(room, 0.0, lacking);
    widths[i] += free;
    room -= free;
    lacking -= free;
    if (lacking > 0) {
      for (std::size_t j = 0; j < n; ++j) {
        if (j == i || whole[j]) continue;
        const double cut = (widths[j] - columns[j].least) / slack * lacking;
        widths[j] -= cut;
        widths[i] += cut;
      }
    }
    whole[i] = true;
  }
  raise(&FitColumn::wanted);
  return widths;
}

}  // namespace hv::report
