// The solutions window: a child of the main window's frame that lists the
// solutions of the current batch in a spreadsheet grid (one row per solution,
// one column per quantity), sorts them, limits how many are shown, copies and
// exports them, and hands one to the conversion into a standard road project.
// What it shows is decided in frm_solutions_model.h; it reaches the main
// window only through SolutionsHost.
#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/widgets/queued_once.h"
#include "base/status.h"
#include "platform/widgets/spread_grid.h"
#include "varizove/solutions/frm_solutions_model.h"
#include "varizove/services/project_session.h"

namespace hv {
class StandardBatch;
}

namespace varizove {

// What the solutions window asks of the main window. A tree node is named by
// its key; an empty key is no node. Failures throw StatusError.
class SolutionsHost {
 public:
  virtual ~SolutionsHost() = default;
  // The sort choice of the solutions bar: entries with their column numbers.
  virtual void ClearSort() = 0;
  virtual void AddSort(const QString& item, std::int32_t col) = 0;
  // Selects the entry of column `col` (none: no change); the choice's change
  // sorts the list by it in the current direction.
  virtual void IndexSort(std::int32_t col) = 0;
  virtual void Ascending(bool value) = 0;
  // The settings: SR shown and offered; the display limit (-1: none).
  virtual bool ViewSR() const = 0;
  virtual std::int32_t MaxIterations() const = 0;
  // The open project; its batch is the one listed (null without one).
  virtual const mdlGlobal::ProjectSession& Session() const = 0;
  virtual void ToolVisible(const QString& tool, bool value) = 0;
  virtual void ToolEnabled(const QString& tool, bool value) = 0;
  virtual void ToolbarPopupMenu(const QString& band) = 0;
  // frmHierarchy: the node of `key`, and its selection (none: the selection
  // stays) with the main window's reaction; `activateForm` also brings up
  // the node's window.
  virtual QString FindNode(const QString& key) = 0;
  virtual void SelectNode(bool activateForm, const QString& node) = 0;
  // Turns the solution of the list's active row into a standard road project.
  virtual void BatchToQuick() = 0;
  // The projects folder, where the export starts unless an export chose another folder before.
  virtual QString PathOfProjects() const { return {}; }
};

// A batch's list made apart from the window (frmSolutions::MakeList), to be
// shown at once: its columns, its rows sorted by "Spacing" descending under
// the display limit, and its texts measured.
struct SolutionsList {
  explicit SolutionsList(const hv::display::NumberSeparators& separators) : table(separators) {}
  const hv::StandardBatch* batch = nullptr;  // the batch it lists
  // None for an undefined standard: the list keeps the columns it shows.
  std::optional<std::vector<solutions::SolutionColumn>> columns;
  hv::widgets::SpreadModel table;
  solutions::DisplayedRows rows;
  hv::widgets::SpreadTextMeasure texts;
  // E_ABORT when the user cancelled the making, an engine refusal: the table
  // then holds the columns without rows.
  hv::Status made;
};

class frmSolutions : public QWidget, private hv::widgets::SpreadEvents {
 public:
  explicit frmSolutions(SolutionsHost& host, QWidget* parent = nullptr);
  ~frmSolutions() override;

  // Columns, then rows, sorted by "Spacing" descending under the display
  // limit (as MakeList makes them, or as `made` holds them when it was made
  // of `batch`). An engine refusal is returned with the list emptied. A
  // making the user cancelled leaves the list without rows, says so on the
  // status bar and answers S_FALSE.
  [[nodiscard]] hv::Status FillAll(const std::shared_ptr<hv::StandardBatch>& batch,
                                   std::shared_ptr<SolutionsList> made = nullptr);
  // The list of `batch` made apart from the list shown, which stays as it is:
  // a long one on a job under a window with its count and Cancel, while the
  // window answers and touches no engine object.
  std::shared_ptr<SolutionsList> MakeList(const std::shared_ptr<hv::StandardBatch>& batch);
  // Sorts every row by column `col`, applies the display limit, sets the
  // caption; the panel describes the row then active. A long list is
  // ordered on a job under a window with Cancel, which leaves the order.
  void Sort(std::int32_t col, bool ascending);
  // What a freshly started program shows: no rows, no selection, no
  // description, the window's own caption.
  void Reset();
  void SelectAll();
  void Copy();
  void ExportSolutionsToExcelFile();
  // The solution index row `row` (from 1) shows; 0 beyond the list.
  std::int32_t RetrieveIndex(std::int32_t row) const;
  // The solution indexes of the rows shown, in order: RetrieveIndex(1..n).
  std::vector<std::int32_t> DisplayedOrder() const;

  // The activation of the window: selects the tree's "SOL" node unless the
  // tree brought the window forward itself. It runs when the user brings the
  // window forward among the main window's child windows (a window of its
  // own: on its own activation), never while a modal window is open.
  void Activate();
  bool UserActivate = true;

  hv::widgets::SpreadGrid& spdSolutions() const { return *grid_; }
  QLabel& pnlDescription() const { return *description_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  hv::widgets::QueuedOnce activation_{this, [this] { Activate(); }};
  // The sort a click on a heading asks for runs once the click has been
  // delivered: a long one shows its window, with a loop of its own.
  hv::widgets::QueuedOnce headingSort_{this, [this] { SortByHeading(); }};
  std::int32_t headingColumn_ = 0;
  void SortByHeading();
  // Shows a list made by MakeList in place of the one shown.
  void ShowList(SolutionsList& list);
  // The panel describes row `row` by the text of column `col`; a row outside
  // the list empties it.
  void ShowRowDescription(int col, int row);
  void SetCaptions();
  void Refresh();  // F5
  void Layout();

  // SpreadEvents.
  void BlockSelected(int col1, int row1, int col2, int row2) override;
  void DoubleClicked(int col, int row) override;
  void ActiveCellMoving(int col, int row, int newCol, int newRow, bool& cancel) override;
  void MouseDown(int button, int shift, int x, int y) override;
  void MouseMove(int button, int shift, int x, int y) override;

  SolutionsHost& host_;
  hv::widgets::SpreadGrid* grid_;
  QLabel* description_;
  std::vector<solutions::SolutionColumn> columns_;
  // While a made list's sort choices are set: it is sorted already.
  bool showing_ = false;
};

}  // namespace varizove
