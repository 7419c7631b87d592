// The tab View Database: one of four catalogue tables in a read-only grid,
// the legend of the codes with the maintenance factors, the categories of a
// luminaire's flags as the tooltip, and over the luminaire view a pop-up menu
// with the two printouts and the luminaire's catalogue document.
#pragma once

#include <QWidget>

#include <memory>
#include <optional>

#include "catalog/keeper/catalog_grids.h"
#include "catalog/keeper/fixture_reports.h"

class QGroupBox;
class QRadioButton;

namespace hv::widgets {
class DataGrid;
}

namespace hv::keeper {

// What the tab reads of the main window.
struct ViewContext {
  const hv::catalog::Connection& db;
  const KeeperTexts& texts;
  const QString& picturePath;
  const QString& catalogPath;
};

class TabViewDatabase : public QWidget {
  Q_OBJECT
 public:
  TabViewDatabase(ViewContext context, QWidget* parent = nullptr);
  ~TabViewDatabase() override;

  // The handlers of the four options: select it and show its table.
  std::optional<QString> ShowFixture();
  std::optional<QString> ShowLamp();
  std::optional<QString> ShowLMF();
  std::optional<QString> ShowLDF();
  // Runs the shown table's query again (the tab being selected).
  void Requery();

  bool FixtureShown() const;
  // The tooltip for the cell (row, column) of the view.
  QString TooltipAt(int row, int column);
  // The right button over the grid: the menu, over the luminaire view only.
  void RightClick(const QPoint& global);

  // The menu's commands on the current row.
  void ViewReport();
  void ViewSummary();
  void ViewCatalog();
  // The printouts without their preview window.
  ReportOrError FixtureReport();
  ReportOrError SummaryReport();

  hv::widgets::DataGrid& Grid() const { return *grid_; }
  QGroupBox& LegendLMF() const { return *legend_; }

 private:
  class Events;
  std::optional<QString> Show(QRadioButton* option, const GridLayout& layout);
  const hv::widgets::DataRow* CurrentRow() const;
  // The report in its preview window, titled with the menu's words for it
  // (text `caption` of the catalogue texts).
  void Preview(ReportOrError report, int caption);

  ViewContext context_;
  QRadioButton* fixture_;
  QRadioButton* lamp_;
  QRadioButton* lmf_;
  QRadioButton* ldf_;
  hv::widgets::DataGrid* grid_;
  QGroupBox* legend_;
  std::unique_ptr<CatalogRows> rows_;
  std::unique_ptr<Events> events_;
};

}  // namespace hv::keeper
