// What the focus mark costs a view as it scrolls: the area the viewport
// repaints for each step of one row down, and the time of a step, for a
// list and a table with the keys and no current row (the mark over the
// first row in sight), the same without the keys (no mark), and a grid
// like the solutions list with and without the keys (its active cell
// marked). "Sheet" runs each again with a see-through widget laid over the
// viewport, as the mark once was: the view then repaints its whole viewport
// at each step. The counters "repainted" (pixels per step) and "share"
// (of the viewport) are the figures to compare. Runs offscreen.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

#include "base/c_numbers.h"
#include "platform/widgets/list_keys.h"
#include "platform/widgets/spread_grid.h"

namespace {

using namespace hv::widgets;

constexpr int kRows = 2000;

// Sums the area of the viewport's paint events.
class PaintedArea : public QObject {
 public:
  explicit PaintedArea(QWidget& viewport) : QObject(&viewport) { viewport.installEventFilter(this); }
  // The mark paints over the view by sending the viewport's paint event
  // again to it: this filter, put on after the mark, sees that event twice,
  // one right after the other, and counts it once.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    const QRegion& region = static_cast<QPaintEvent*>(event)->region();
    if (event == last && region == lastRegion) return false;
    last = event;
    lastRegion = region;
    for (const QRect& r : region) pixels += double(r.width()) * r.height();
    return false;
  }
  // A new step: an event at the address of the last one is another event.
  void NextStep() { last = nullptr; }
  double pixels = 0;
  const QEvent* last = nullptr;
  QRegion lastRegion;
};

// The see-through sheet the mark once was: a widget over the viewport.
void LaySheet(QAbstractItemView& view) {
  auto* sheet = new QWidget(&view);
  sheet->setAttribute(Qt::WA_TransparentForMouseEvents);
  sheet->show();
  // Over the viewport wherever the layout puts it.
  struct Follow : QObject {
    QWidget* sheet;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        sheet->setGeometry(static_cast<QWidget*>(watched)->geometry());
      return false;
    }
  };
  auto* follow = new Follow;
  follow->setParent(sheet);
  follow->sheet = sheet;
  view.viewport()->installEventFilter(follow);
}

std::unique_ptr<QAbstractItemView> MakeList() {
  auto list = std::make_unique<QListWidget>();
  for (int i = 1; i <= kRows; ++i) list->addItem(QStringLiteral("Lantern %1").arg(i));
  TabPassesList(*list);
  return list;
}

std::unique_ptr<QAbstractItemView> MakeTable() {
  auto table = std::make_unique<QTableWidget>(kRows, 6);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < 6; ++c) table->setItem(r, c, new QTableWidgetItem(QString::number(r * 0.25 + c, 'f', 2)));
  TabPassesList(*table);
  return table;
}

std::unique_ptr<QAbstractItemView> MakeGrid() {
  auto grid = std::make_unique<SpreadGrid>();
  SpreadModel& m = grid->Model();
  grid->SuspendPainting();
  m.SetMaxCols(6);
  m.SetMaxRows(kRows);
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= 6; ++c) (void)m.SetNumber(c, r, r * 0.25 + c);
  grid->ResumePainting();
  return grid;
}

enum Kind { kList, kTable, kGrid };
enum Mark { kNoFocus, kFocus, kNoFocusSheet, kFocusSheet };

void BM_ScrollStep(benchmark::State& state) {
  const auto kind = static_cast<Kind>(state.range(0));
  const auto mark = static_cast<Mark>(state.range(1));
  QWidget window;
  window.resize(500, 400);
  std::unique_ptr<QAbstractItemView> owned = kind == kList ? MakeList() : kind == kTable ? MakeTable() : MakeGrid();
  QAbstractItemView& view = *owned.release();
  auto* field = new QLineEdit(&window);  // where the keys are when the view has none
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(field);
  layout->addWidget(&view);
  if (mark == kNoFocusSheet || mark == kFocusSheet) LaySheet(view);
  window.show();
  window.activateWindow();
  QApplication::processEvents();
  if (mark == kFocus || mark == kFocusSheet)
    view.setFocus(Qt::TabFocusReason);
  else
    field->setFocus(Qt::TabFocusReason);
  if (kind != kGrid) view.selectionModel()->clearCurrentIndex();
  QApplication::processEvents();
  auto* counter = new PaintedArea(*view.viewport());
  QScrollBar& bar = *view.verticalScrollBar();
  const double viewport = double(view.viewport()->width()) * view.viewport()->height();
  std::int64_t steps = 0;
  for (auto _ : state) {
    counter->NextStep();
    bar.setValue(bar.value() < bar.maximum() ? bar.value() + 1 : 0);
    QApplication::processEvents();
    ++steps;
  }
  // 1 where the view had the keys with no current row: its rows' mark showing.
  state.counters["marked"] = view.hasFocus() && !view.currentIndex().isValid();
  state.counters["repainted"] = counter->pixels / double(steps);
  state.counters["share"] = counter->pixels / double(steps) / viewport;
}

// Row kind: list, table, grid; column: no focus, focus, and both with a sheet.
BENCHMARK(BM_ScrollStep)->ArgsProduct({{kList, kTable, kGrid}, {kNoFocus, kFocus, kNoFocusSheet, kFocusSheet}})
    ->ArgNames({"kind", "mark"})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  hv::UseCNumbers();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
