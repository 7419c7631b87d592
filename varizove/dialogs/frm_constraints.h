// frmConstraints: the constraints manager's window over
// ConstraintsManagerModel. It shows the constraints of one standard type at
// a time in a data grid, writes the rows back through the model when the
// type changes and has the model save the whole collection on OK. Cancel and
// the close box drop every change.
#pragma once

#include <QDialog>

#include <memory>

#include "engine/standards/constraints.h"
#include "platform/widgets/data_grid.h"
#include "varizove/dialogs/constraints_manager_model.h"
#include "varizove/services/project_session.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace hv {
class Project;
}

namespace frmConstraintsForm {

// What the dialog reads of the main window.
class ConstraintsHost {
 public:
  virtual ~ConstraintsHost() = default;
  virtual QString ConstraintsFilename() const = 0;
  // The open project (its standard, for the categories offered).
  virtual const mdlGlobal::ProjectSession& Session() const = 0;
};

class frmConstraints : public QDialog, private hv::widgets::DataGridEvents {
 public:
  static constexpr int kHelpContext = 15000;
  static constexpr int kStandardHelpContext = 15001;

  explicit frmConstraints(const ConstraintsHost& host, QWidget* owner = nullptr);
  ~frmConstraints() override;

  QLabel* lblStandard;
  QComboBox* cboStandard;
  QFrame* pnlConstraints;
  hv::widgets::DataGrid* grdConstraints;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;
  QPushButton* cmdHelp;

  hv::Constraints& ManagedConstraints() { return model_.Managed(); }
  ConstraintsManagerModel& Model() { return model_; }
  // The rows of the shown type into the collection, all or nothing (6106 on a failure).
  bool WriteBackRows();
  // The buttons' work (also for tests).
  void cmdOk_Click();
  void cmdCancel_Click();
  void cmdHelp_Click();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void LoadManagerCaptions();
  // A cell's name in refusals: its column's caption (a tolerance's after its value's).
  QString CellCaption(int col) const;
  void RefuseCell(int col, int why, const QString& typed);
  void FillStandardList();
  void LoadConstraintsFile(const QString& FileName);
  void FillConstraintRows();
  void cboStandard_Changed(int index);
  void Form_Resize();
  // Sized to show the standard's columns whole.
  void FitToColumns();
  bool CurrentRowLocked();
  QStringList CurrentFields();
  bool RowIsInvalid();

  // DataGridEvents
  void CellUpdating(int col, const QVariant& oldValue, bool& cancel) override;
  void RowUpdating(bool& cancel) override;
  void EditNotStored(int col, const QString& text, bool& handled) override;
  void CurrentCellMoved(std::optional<int> previousRow, int previousCol) override;
  void RowLoaded(int bookmark) override;
  void RowsDeleting(bool& cancel, bool& prompt) override;
  void SelectionChanging(bool& cancel) override;
  void FocusLeaving(bool& cancel) override;
  void FocusGained() override;

  const ConstraintsHost& host_;
  ConstraintsManagerModel model_;
  int shownEntry_ = -1;
};

// Shows the dialog modally over `owner` and returns when it closes.
void ShowConstraintsManager(const ConstraintsHost& host, QWidget* owner);

}  // namespace frmConstraintsForm
