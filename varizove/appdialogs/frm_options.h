// frmOptions: the options of the main program, the stored settings that no
// other window writes. OK writes them, updates the main window's members and
// the engine's settings, reads the palette file again, checks
// "ID_SplineResult" by Smoothing and reselects the tree's node without
// activating a window; Cancel changes nothing. Two switches, "Show SR" and
// the I 70-80-90 tool, last for the running program only.
#pragma once

#include <QDialog>

#include <array>

#include "varizove/services/app_settings.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QSettings;
class QSpinBox;

namespace mdlGlobal {

class OptionsHost;

class frmOptions : public QDialog {
 public:
  frmOptions(OptionsHost& host, QSettings& settings, QWidget* owner = nullptr);

  // Files and folders.
  QLineEdit* txtDatabase;
  QLineEdit* txtTemplates;
  QLineEdit* txtConstraints;
  QLineEdit* txtPalette;
  QLineEdit* txtProjects;
  QLineEdit* txtPictures;
  QLineEdit* txtCatalog;
  QLineEdit* txtDocument;
  // ROAD, MAT ... CIE.
  std::array<QLineEdit*, kMatrixFolders> txtMatrix{};
  QCheckBox* chkSameForAll;
  // Display.
  QCheckBox* chkCADMode;
  QCheckBox* chkSmoothing;
  QCheckBox* chkShowLongitudinal;
  QCheckBox* chkShowTransversal;
  QSpinBox* txtMaxIterations;
  QCheckBox* chkShowSR;
  QCheckBox* chkShowI708090;
  // IL ... PE.
  std::array<QSpinBox*, kDecimalPlaces> txtDecimals{};
  // Standards.
  QCheckBox* chkShowLocal;
  QCheckBox* chkLocalByDefault;
  QCheckBox* chkShowDraft;
  QComboBox* cboRTable;
  // Report.
  QLineEdit* txtLogo;
  QLineEdit* txtAddress;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

  // The OK button's work (also for tests).
  void OK();

 protected:
  // F1: the options' help page.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QLineEdit* FileRow(QFormLayout& form, int label, const QString& text, bool folder);

  OptionsHost& host_;
  QSettings& settings_;
};

}  // namespace mdlGlobal
