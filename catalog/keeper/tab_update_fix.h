// The Update Fixture Table tab: the luminaire rows chosen by type and
// protector in an editable grid, and the values written into every selected
// row at once.
#pragma once

#include <QWidget>

#include <array>
#include <memory>

#include "catalog/keeper/catalog_grids.h"
#include "catalog/keeper/tab_import_db.h"

class QComboBox;
class QLineEdit;

namespace hv::widgets {
class CheckList;
class DataGrid;
}  // namespace hv::widgets

namespace hv::keeper {

class TabUpdateFix : public QWidget {
  Q_OBJECT
 public:
  // The ten boxes in the order of the values they write.
  enum Box { Pic, DefPic, Cat, Len, Wid, Hei, Category, Com, Fla, IP };

  TabUpdateFix(TabContext context, QWidget* parent = nullptr);
  ~TabUpdateFix() override;

  void FillTypeSel();
  void FillProtectorSel();
  void FillFlagSel();
  void FillDbgFixture();
  void SelectAll();
  void UnselectAll();
  void Reset();
  void Apply();
  // The browse button of a file box (Pic, DefPic, Cat or Com).
  void Browse(Box box);

  QComboBox& TypeSel() const { return *cbTypeSel_; }
  QComboBox& ProtectorSel() const { return *cbProtectorSel_; }
  hv::widgets::DataGrid& Grid() const { return *dbgHvFixture_; }
  QCheckBox& Check(Box box) const { return *checks_[box]; }
  QWidget& Field(Box box) const { return *fields_[box]; }
  hv::widgets::CheckList& Categories() const { return *cbFlagSel_; }
  QPushButton& ApplyButton() const { return *cmdApply_; }
  const QString& RememberedFolder() const { return folder_; }

 private:
  class Events;
  void ValidApply();
  void Ticked(Box box, bool on);
  QString FieldText(Box box) const;
  bool LampAllowed();

  TabContext context_;
  std::unique_ptr<Events> events_;
  QComboBox* cbTypeSel_;
  QComboBox* cbProtectorSel_;
  hv::widgets::DataGrid* dbgHvFixture_;
  std::unique_ptr<CatalogRows> rows_;
  std::array<QCheckBox*, 10> checks_{};
  std::array<QWidget*, 10> fields_{};
  std::array<QWidget*, 10> labels_{};
  QComboBox* cbIP_;
  hv::widgets::CheckList* cbFlagSel_;
  QPushButton* cmdApply_;
  QString folder_;  // the folder of the last file chosen in any of the four choosers
};

}  // namespace hv::keeper
