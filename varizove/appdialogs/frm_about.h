// frmAbout: the brand's logo, name, firm and web address, and the program's
// version. The address is a link the presenter hands to the desktop. "System
// Info..." opens, inside the box, the facts a support request needs, with a
// button that copies them.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace mdlGlobal {

class frmAbout : public QDialog {
 public:
  explicit frmAbout(QWidget* owner = nullptr);

  QLabel* imgLogo;
  QLabel* lblBrand;
  QLabel* lblCompany;
  QLabel* lblAddress;
  QLabel* lblVersion;
  QPushButton* cmdOK;
  QPushButton* cmdSysInfo;
  // The system information, hidden until asked for, and its copy button.
  QPlainTextEdit* txtSysInfo;
  QPushButton* cmdCopy;

  // The address's link: hands it to the desktop and returns at once.
  void OpenAddress();
  // Fills the system information afresh and shows it.
  void ShowSystemInfo();
  // Puts the system information on the clipboard.
  void CopySystemInfo();
};

// The program's version as the About box shows it.
QString ProgramVersion();

}  // namespace mdlGlobal
