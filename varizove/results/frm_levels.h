// frmLevels, the levels dialog: the user types the iso levels of the view the
// result window shows, or takes its default levels, and stores them in the
// grid. The field and buttons bind to a LevelsDialogModel over the result
// window's model; storing goes through the result window, which redraws.
#pragma once

#include <QDialog>
#include <QString>

#include "varizove/results/levels_dialog_model.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace hv {
class Project;
}

namespace varizove {

class frmResult;

class frmLevels : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 24000;

  frmLevels(frmResult& result, const hv::Project& project, QWidget* parent = nullptr);

  // The opening without the modal loop: placed over the owner, the captions,
  // the view's levels and its default levels fetched.
  void Open();
  // Open, then shown modally; returns when the dialog has closed.
  void ShowModal();

  QLabel* lblLevels = nullptr;
  QLineEdit* txtLevels = nullptr;
  QPushButton* cmdDefault = nullptr;
  QPushButton* cmdOk = nullptr;
  QPushButton* cmdApply = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdHelp = nullptr;

  LevelsDialogModel& Model() { return model_; }

 protected:
  void done(int result) override;

 private:
  void LoadCaptions();
  // Checks the text: valid, its levels are kept and written back in order;
  // not valid, the error is shown and the focus stays in the text.
  bool CheckLevels();
  // Stores the levels in the grid and redraws the view; false when the grid
  // refused them (the reason is in the status bar).
  bool Store();

  frmResult& result_;
  const hv::Project& project_;
  LevelsDialogModel model_;
};

}  // namespace varizove
