/*
 * Asks which of seven formats a matrix is in and returns the answer as a number. The constructor
 * builds the window and ties each radio button to Fmt; AskFormat puts in the matrix, runs the
 * window modally and reads Fmt once it has closed.
 */
#include "catalog/keeper/frm_format.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/widgets/modal_run.h"

namespace hv::keeper {

FrmFormat::FrmFormat(const KeeperTexts& texts, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmFormat"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(texts.Text(1001));
  auto* layout = new QVBoxLayout(this);
  auto* lblMat = new QLabel(texts.Text(1002), this);
  lblMat->setAlignment(Qt::AlignCenter);
  lblMat->setWordWrap(true);
  layout->addWidget(lblMat);
  txtMatrix_ = new QLineEdit(this);
  txtMatrix_->setReadOnly(true);
  txtMatrix_->setStyleSheet(QStringLiteral("background: palette(window)"));
  layout->addWidget(txtMatrix_);
  auto* ssFormat = new QGroupBox(texts.Text(1003), this);
  auto* options = new QVBoxLayout(ssFormat);
  static constexpr std::array<const char*, 7> kCaptions = {"MAT",      "INR",     "IES", "CEN",
                                                           "CIBSE",    "EULUMDAT", "PHILLUM"};
  for (std::size_t i = 0; i < kCaptions.size(); ++i) {
    optFmt_[i] = new QRadioButton(QString::fromLatin1(kCaptions[i]), ssFormat);
    options->addWidget(optFmt_[i]);
    connect(optFmt_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      // The button losing its tick fires too and is ignored. Numbers follow the caption order:
      // EULUMDAT, at index 5, gives 6, so reordering kCaptions changes what callers receive.
      if (on) Fmt = static_cast<int>(i) + 1;
    });
  }
  // Ticked after the connections, so this very toggle runs the handler and sets Fmt to 1.
  optFmt_[0]->setChecked(true);
  layout->addWidget(ssFormat);
  cmdOK_ = new QPushButton(texts.Text(1004), this);
  cmdOK_->setDefault(true);
  layout->addWidget(cmdOK_, 0, Qt::AlignHCenter);
  connect(cmdOK_, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
}

int AskFormat(const KeeperTexts& texts, const QString& matrix, QWidget* parent) {
  FrmFormat form(texts, parent);
  form.TxtMatrix().setText(matrix);
  (void)hv::widgets::ShowModal(form, parent);
  return form.Fmt;
}

}  // namespace hv::keeper
