// The grids with a solutions list as large as a search gives: 20,000 rows of
// 25 columns filled, their widths fitted and sorted (with a display limit of
// 50 rows), and a data grid opened over a source of 100,000 rows. Runs
// offscreen.
#include <QApplication>

#include <benchmark/benchmark.h>

#include "base/c_numbers.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/spread_grid.h"

namespace {

using namespace hv::widgets;

constexpr int kRows = 20000;
constexpr int kCols = 25;

// Painting stays suspended throughout. The sheet is sized before any cell is written, and cell
// numbering starts at 1, with row 0 taking the headings. The kinds go from the whole sheet to
// single columns, so that columns 21, 24 and 25 override the general two-decimal one.
void Fill(SpreadGrid& grid) {
  grid.SuspendPainting();
  SpreadModel& m = grid.Model();
  m.SetMaxCols(kCols);
  m.SetMaxRows(kRows);
  for (int c = 1; c <= kCols; ++c) (void)m.SetText(c, 0, QStringLiteral("Column %1").arg(c));
  (void)m.SetKind({kAllCells, kAllCells, kAllCells, kAllCells}, CellKind::Float, 2);
  (void)m.SetKind({21, kAllCells, 21, kAllCells}, CellKind::Text);
  (void)m.SetKind({24, kAllCells, 24, kAllCells}, CellKind::Integer);
  (void)m.SetKind({25, kAllCells, 25, kAllCells}, CellKind::Text);
  for (int r = 1; r <= kRows; ++r) {
    (void)m.SetForeColour({kAllCells, r, kAllCells, r}, r % 3 ? 0x000000u : 0x808080u);
    // Spreads the values over 0.00 to 999.99 in no sorted order: row 1, column 1 gives (7919 +
    // 104729) % 100000 = 12648, so 126.48. The largest sum, about 160 million, fits an int.
    for (int c = 1; c <= 20; ++c) (void)m.SetNumber(c, r, (r * 7919 + c * 104729) % 100000 / 100.0);
    (void)m.SetText(21, r, QStringLiteral("M%1").arg(r * 31 % 977));
    (void)m.SetNumber(22, r, 1000.0 + r % 50);
    (void)m.SetNumber(23, r, 0.8);
    (void)m.SetNumber(24, r, r - 1);
    (void)m.SetText(25, r, QStringLiteral("Lantern %1").arg(r % 211));
  }
  grid.ResumePainting();
}

// The grid is made and destroyed inside the loop, so both count in the time along with the
// filling.
void BM_FillSolutions(benchmark::State& state) {
  for (auto _ : state) {
    SpreadGrid grid;
    Fill(grid);
  }
}
BENCHMARK(BM_FillSolutions)->Unit(benchmark::kMillisecond);

void BM_FitWidths(benchmark::State& state) {
  SpreadGrid grid;
  Fill(grid);
  for (auto _ : state) {
    grid.SuspendPainting();
    // The factor leaves a tenth of the widest text as spare room.
    for (int c = 1; c <= kCols; ++c) (void)grid.Model().SetColumnWidth(c, 1.1 * grid.WidestTextWidth(c));
    grid.ResumePainting();
  }
}
BENCHMARK(BM_FitWidths)->Unit(benchmark::kMillisecond);

// The solutions window's sort: all rows shown, sorted, all but the first 50 hidden.
void BM_SortWithDisplayLimit(benchmark::State& state) {
  SpreadGrid grid;
  Fill(grid);
  // Shown at a real size, so that the repaint after each sort is part of the figure.
  grid.resize(800, 600);
  grid.show();
  QApplication::processEvents();
  const int column = static_cast<int>(state.range(0));
  // Flipped after each pass, so that a sort never meets rows already in the order it asks for.
  bool ascending = false;
  for (auto _ : state) {
    SpreadModel& m = grid.Model();
    grid.SuspendPainting();
    // The previous pass left rows 51 to 20,000 hidden, so all are shown again before the sort
    // moves other rows to the top.
    for (int r = 1; r <= kRows; ++r) (void)m.SetRowHidden(r, false);
    (void)m.Sort(column, ascending);
    for (int r = 51; r <= kRows; ++r) (void)m.SetRowHidden(r, true);
    grid.ResumePainting();
    QApplication::processEvents();
    ascending = !ascending;
  }
}
// Column 1 sorts numbers and column 21 sorts texts.
BENCHMARK(BM_SortWithDisplayLimit)->Arg(1)->Arg(21)->Unit(benchmark::kMillisecond);

// Makes each row up from its position and stores none, so the timing holds no cost of a real
// source. The writing methods change nothing.
class Rows : public DataRowSource {
 public:
  int RowCount() const override { return 100000; }
  SourceRows ReadRows(std::optional<int> start, bool forward, int capacity) override {
    SourceRows out;
    for (int p : PositionsToRead(start, forward, capacity, RowCount()))
      out.rows.emplace_back(p, DataRow{p, QStringLiteral("Lantern %1").arg(p), 1000.0f + p});
    return out;
  }
  SourceOutcome WriteRow(int, const DataRow&) override { return {}; }
  SourceOutcome AddRow(DataRow&) override { return {}; }
  SourceOutcome RemoveRows(const std::vector<int>&) override { return {}; }
};

void BM_OpenDataGridOver100000Rows(benchmark::State& state) {
  // Declared outside the loop because each grid is given its address: the source outlives them
  // all.
  Rows rows;
  for (auto _ : state) {
    DataGrid grid;
    // The columns follow the order of the values in the rows that Rows builds: number, text,
    // single.
    grid.Model().SetColumns({{.name = "ID", .kind = DataKind::Long},
                             {.name = "cType"},
                             {.name = "dFlux", .kind = DataKind::Single, .format = "0.000"}});
    grid.Model().SetRowSource(&rows);
    grid.resize(600, 400);
    grid.show();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_OpenDataGridOver100000Rows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // A platform already named in the environment is kept, so the run can also be watched on a
  // screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  hv::UseCNumbers();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
