// The browser's catalogue list: a table over the luminaires the model read
// with one query, and the filter of the find field and of the "All" /
// "Selected" switch, which works on that table without asking the catalogue
// again.
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QString>

#include <array>

namespace hv::selection {

class MatrixBrowserModel;

class CatalogueTable : public QAbstractTableModel {
 public:
  // Matrix, luminaire, protector, reflector, source, W, setting, flux.
  static constexpr int kColumns = 8;

  explicit CatalogueTable(MatrixBrowserModel& model, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // A check in the first column selects or leaves the luminaire (multiple selection).
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  void SetHeader(int column, const QString& caption);
  // After the model read the catalogue again.
  void Reload();
  // After the selection changed: the checks of every row.
  void SelectionChanged();

 private:
  MatrixBrowserModel& model_;
  std::array<QString, kColumns> headers_;
};

class CatalogueFilter : public QSortFilterProxyModel {
 public:
  explicit CatalogueFilter(MatrixBrowserModel& model, QObject* parent = nullptr);

  // Rows whose matrix number begins with `text`, letter case ignored.
  void SetFind(const QString& text);
  // Only the selected luminaires.
  void SetSelectedOnly(bool selectedOnly);
  bool SelectedOnly() const { return selectedOnly_; }
  // After the selection changed, for the "Selected" view.
  void SelectionChanged();

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  MatrixBrowserModel& model_;
  QString find_;
  bool selectedOnly_ = false;
};

}  // namespace hv::selection
