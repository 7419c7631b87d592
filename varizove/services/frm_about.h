// frmAbout: the brand's logo, name, firm and web address, and the program's
// version. The address is a link the presenter hands to the desktop.
#pragma once

#include <QDialog>

class QLabel;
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

  // The address's link: hands it to the desktop and returns at once.
  void OpenAddress();
};

// The program's version as the About box shows it.
QString ProgramVersion();

}  // namespace mdlGlobal
