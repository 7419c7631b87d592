/*
 * Shows the luminaires held by a MatrixBrowserModel as a table and narrows that table by number
 * prefix and by selection. The table copies no rows: cells are read from the model when a view
 * asks, and only the captions are its own. The filter looks up source rows in the same model by
 * row number, so both objects must be built on one model that outlives them. A tick goes through
 * setData to the model's ToggleRow; after a change of selection, SelectionChanged is due on table
 * and filter alike.
 */
#include "selection/catalogue_list.h"

#include <QLocale>

#include "selection/matrix_browser_model.h"

namespace hv::selection {

namespace {

QString Text(const std::optional<std::string>& text) {
  return QString::fromStdString(text.value_or(std::string()));
}

// Null for a row outside the list, such as the -1 of an invalid index. The pointer leads into the
// model's own list, so it is for use at once, not to be kept across a new read.
const LuminaireRow* RowAt(const MatrixBrowserModel& model, int row) {
  if (row < 0 || row >= static_cast<int>(model.Luminaires().size())) return nullptr;
  return &model.Luminaires()[static_cast<std::size_t>(row)];
}

}  // namespace

CatalogueTable::CatalogueTable(MatrixBrowserModel& model, QObject* parent)
    : QAbstractTableModel(parent), model_(model) {}

int CatalogueTable::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(model_.Luminaires().size());
}

int CatalogueTable::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant CatalogueTable::data(const QModelIndex& index, int role) const {
  const LuminaireRow* row = RowAt(model_, index.row());
  if (!row) return {};
  const catalog::FixtureRow& f = row->fixture;
  // A luminaire without an ID is looked up as 0 here, in setData and in the filter, so the three
  // agree. Without multiple selection the role falls through to an empty value and no box is
  // drawn.
  if (role == Qt::CheckStateRole && index.column() == 0 && model_.MultiSelection())
    return model_.IsSelectedID(f.nID.value_or(0)) ? Qt::Checked : Qt::Unchecked;
  if (role == Qt::TextAlignmentRole && (index.column() == 5 || index.column() == 7))
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case 0: return Text(f.cMatrix);
    case 1: return Text(f.cType);
    case 2: return Text(f.cProtector);
    case 3: return Text(f.cReflector);
    case 4: return Text(f.cSource);
    // A missing wattage leaves the cell blank instead of showing 0.
    case 5: return f.nWattage ? QVariant(*f.nWattage) : QVariant();
    case 6: return Text(f.cSetting);
    case 7: {  // klm
      const auto flux = model_.ListedFlux(index.row());
      return flux ? QLocale().toString(*flux, 'f', 3) : QString();
    }
    default: return {};
  }
}

QVariant CatalogueTable::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns)
    return QAbstractTableModel::headerData(section, orientation, role);
  return headers_[static_cast<std::size_t>(section)];
}

Qt::ItemFlags CatalogueTable::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.column() == 0 && model_.MultiSelection()) f |= Qt::ItemIsUserCheckable;
  return f;
}

bool CatalogueTable::setData(const QModelIndex& index, const QVariant& value, int role) {
  const LuminaireRow* row = RowAt(model_, index.row());
  if (!row || role != Qt::CheckStateRole || index.column() != 0 || !model_.MultiSelection())
    return false;
  const bool wanted = value.toInt() == Qt::Checked;
  // The model is only asked to toggle, so the states are compared first: ticking a luminaire
  // already selected must not deselect it.
  if (wanted != model_.IsSelectedID(row->fixture.nID.value_or(0))) model_.ToggleRow(index.row());
  return true;
}

void CatalogueTable::SetHeader(int column, const QString& caption) {
  if (column < 0 || column >= kColumns) return;
  headers_[static_cast<std::size_t>(column)] = caption;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

void CatalogueTable::Reload() {
  beginResetModel();
  endResetModel();
}

void CatalogueTable::SelectionChanged() {
  // An empty table has no valid corner indexes to report.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
}

CatalogueFilter::CatalogueFilter(MatrixBrowserModel& model, QObject* parent)
    : QSortFilterProxyModel(parent), model_(model) {}

void CatalogueFilter::SetFind(const QString& text) {
  if (text == find_) return;
  find_ = text;
  invalidateFilter();
}

void CatalogueFilter::SetSelectedOnly(bool selectedOnly) {
  if (selectedOnly == selectedOnly_) return;
  selectedOnly_ = selectedOnly;
  invalidateFilter();
}

void CatalogueFilter::SelectionChanged() {
  // The find text does not depend on the selection, so the "All" view needs no new pass.
  if (selectedOnly_) invalidateFilter();
}

bool CatalogueFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
  const LuminaireRow* row = RowAt(model_, sourceRow);
  if (!row) return false;
  if (selectedOnly_ && !model_.IsSelectedID(row->fixture.nID.value_or(0))) return false;
  // Finding "ab" keeps "AB-10" but drops "1AB"; a row without a matrix number passes only while
  // the find text is empty.
  return find_.isEmpty() || Text(row->fixture.cMatrix).startsWith(find_, Qt::CaseInsensitive);
}

}  // namespace hv::selection
