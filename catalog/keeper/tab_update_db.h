// The tabs Update BD (lamps, lamp depreciation and maintenance factors, one
// table at a time, always editable) and Update RTable (the road reflection
// tables, editable in maintainer mode only). Rows are written when the user
// leaves them; the apostrophe key is dropped.
#pragma once

#include <QWidget>

#include <memory>
#include <optional>

#include "catalog/keeper/catalog_grids.h"

class QGroupBox;
class QRadioButton;

namespace hv::widgets {
class DataGrid;
}

namespace hv::keeper {

// Points a grid at a new row source over `layout`, re-reading the rows;
// the error text when the query failed. `events`, when given, become the
// grid's and refuse typed numbers by the layout's ranges.
std::optional<QString> BindGrid(hv::widgets::DataGrid& grid, std::unique_ptr<CatalogRows>& rows,
                                const hv::catalog::Connection& db, const GridLayout& layout, bool writable,
                                const KeeperTexts& texts, RangeEvents* events = nullptr);

class TabUpdateDB : public QWidget {
  Q_OBJECT
 public:
  TabUpdateDB(const hv::catalog::Connection& db, const KeeperTexts& texts, QWidget* parent = nullptr);
  ~TabUpdateDB() override;

  // Selects the option and shows its table (the handlers of the options);
  // the query's error, if any, goes to the caller.
  std::optional<QString> ChooseLamp();
  std::optional<QString> ChooseLMF();
  std::optional<QString> ChooseLDF();
  // Reads the rows of the table shown again.
  void Requery();

  hv::widgets::DataGrid& Grid() const { return *grid_; }
  CatalogRows* Rows() const { return rows_.get(); }

 private:
  std::optional<QString> Choose(QRadioButton* option, const GridLayout& layout);
  // Before another table is shown: stores the row being typed, or asks
  // whether to discard it; false when it is kept (the table stays).
  bool KeepOrDropPending(QRadioButton* chosen);

  const hv::catalog::Connection& db_;
  const KeeperTexts& texts_;
  QRadioButton* lamp_;
  QRadioButton* lmf_;
  QRadioButton* ldf_;
  QRadioButton* shown_ = nullptr;  // the option of the table the grid shows
  hv::widgets::DataGrid* grid_;
  std::unique_ptr<CatalogRows> rows_;
  std::unique_ptr<RangeEvents> events_;
};

// The legend of the codes: IP, cleaning cycle and pollution category frames
// in a frame named `name`; the labels are named `<prefix>IP<i>` and so on.
QGroupBox* MakeLegend(const QString& name, const QString& ipFrame, const QString& ccFrame, const QString& pcFrame,
                      const QString& labelPrefix, const QString& labelSuffix, QWidget* parent);

class TabRTable : public QWidget {
  Q_OBJECT
 public:
  TabRTable(const hv::catalog::Connection& db, const KeeperTexts& texts, QWidget* parent = nullptr);
  ~TabRTable() override;

  // FillDbgRTable: the rows again; add, change and delete only for a maintainer.
  std::optional<QString> Fill(bool maintainer);

  hv::widgets::DataGrid& Grid() const { return *grid_; }
  CatalogRows* Rows() const { return rows_.get(); }

 private:
  const hv::catalog::Connection& db_;
  const KeeperTexts& texts_;
  hv::widgets::DataGrid* grid_;
  std::unique_ptr<CatalogRows> rows_;
  std::unique_ptr<RangeEvents> events_;
};

}  // namespace hv::keeper
