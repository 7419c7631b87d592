// The one-value editor of the groups list: one of a check box, a whole
// number, a decimal number and a text, prepared and read by the list.
#pragma once

#include "varizove/dialogs/answered_dialog.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace hv::widgets {
class DecimalField;
class TextField;
class WholeNumberField;
}  // namespace hv::widgets

namespace varizove {

class frmGroupsChange : public AnsweredDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 20000;

  // Placed centred over `owner` (the groups list); every input hidden.
  explicit frmGroupsChange(QWidget* owner = nullptr);

  QLabel* lblColumn = nullptr;
  QCheckBox* chkBoolean = nullptr;
  hv::widgets::WholeNumberField* txtLong = nullptr;
  hv::widgets::DecimalField* txtSingle = nullptr;
  hv::widgets::TextField* txtText = nullptr;
  QPushButton* cmdOk = nullptr;
  QPushButton* cmdCancel = nullptr;
};

}  // namespace varizove
