// The one-value editor of the groups list: one of a check box, a whole
// number, a decimal number and a text, prepared and read by the list.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace hv::widgets {
class DecimalField;
class TextField;
class WholeNumberField;
}  // namespace hv::widgets

namespace varizove {

class frmGroupsChange : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 20000;

  // Placed centred over `owner` (the groups list); every input hidden.
  explicit frmGroupsChange(QWidget* owner = nullptr);

  // False after Ok; true after Cancel, Escape or the close box, so that
  // nothing the user did not confirm is applied.
  bool Cancelled = true;

  QLabel* lblColumn = nullptr;
  QCheckBox* chkBoolean = nullptr;
  hv::widgets::WholeNumberField* txtLong = nullptr;
  hv::widgets::DecimalField* txtSingle = nullptr;
  hv::widgets::TextField* txtText = nullptr;
  QPushButton* cmdOk = nullptr;
  QPushButton* cmdCancel = nullptr;

  // Escape and the close box answer as Cancel.
  void reject() override;

 protected:
  // F1 opens the form's help.
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace varizove
