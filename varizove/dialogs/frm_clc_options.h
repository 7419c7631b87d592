// The calculation-options dialog: which quantities the standard calculation
// of a road computes. A caller loads it, centres it, sets the boxes, shows it
// modally and, when Cancel is false, reads the boxes back; every decision is
// CalculationOptions'.
#pragma once

#include <QDialog>

#include <array>

#include "varizove/dialogs/frm_clc_options_model.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace hv::widgets {
class DecimalField;
class OptionArray;
}  // namespace hv::widgets

namespace mdlGlobal {

class frmCLCOptions : public QDialog {
  Q_OBJECT

 public:
  explicit frmCLCOptions(QWidget* parent = nullptr);

  static constexpr int kHelpContext = 13000;

  // True when the dialog ended with Cancel, Escape or the close command
  // (QDialog's close runs reject).
  bool Cancel = false;

  // The caller's side: each write runs the box rules and shows the result.
  void SetBox(int index, bool ticked);
  void SetBoxEnabled(int index, bool enabled);
  void SetBoxShown(int index, bool shown);
  void SetIleFieldsShown(bool shown);
  void SetHeight(double height);
  void SetMF(double mf);
  void SetMode(int mode);
  const CalculationOptions& Options() const { return options_; }

  QCheckBox& chkCalculation(int index) { return *boxes_[static_cast<std::size_t>(index)]; }
  hv::widgets::DecimalField& txtHeight() { return *height_; }
  hv::widgets::DecimalField& txtMF() { return *mf_; }
  QLabel& lblHeight() { return *lblHeight_; }
  QPushButton& cmdOk() { return *ok_; }
  QPushButton& cmdCancel() { return *cancel_; }

 public slots:
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Show();

  CalculationOptions options_;
  std::array<QCheckBox*, kCalculationBoxes> boxes_{};
  hv::widgets::OptionArray* mode_;
  hv::widgets::DecimalField* height_;
  hv::widgets::DecimalField* mf_;
  QLabel* lblHeight_;
  QLabel* lblUnit_;
  QLabel* lblMF_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QPushButton* help_;
  bool showing_ = false;
};

}  // namespace mdlGlobal
