// The format question: asks the user the format of a matrix whose file was
// not found. It has no close box and no cancel; only OK ends it, so every
// question yields a format number (CIE cannot be chosen).
#pragma once

#include <QDialog>
#include <QString>

#include <array>

#include "catalog/keeper/keeper_model.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace hv::keeper {

class FrmFormat : public QDialog {
  Q_OBJECT
 public:
  FrmFormat(const KeeperTexts& texts, QWidget* parent = nullptr);

  // The chosen format number: 1 (MAT) when the window opens.
  int Fmt = 1;

  QLineEdit& TxtMatrix() const { return *txtMatrix_; }
  QRadioButton& Option(int index) const { return *optFmt_[static_cast<std::size_t>(index)]; }
  QPushButton& OK() const { return *cmdOK_; }

  // Escape and the window manager's close do not end the question.
  void reject() override {}

 private:
  QLineEdit* txtMatrix_;
  std::array<QRadioButton*, 7> optFmt_{};
  QPushButton* cmdOK_;
};

// Shows the question for `matrix` modally and returns the chosen number.
int AskFormat(const KeeperTexts& texts, const QString& matrix, QWidget* parent);

}  // namespace hv::keeper
