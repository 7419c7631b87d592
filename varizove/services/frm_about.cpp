/*
 * Builds a modal dialog that shows the branding's logo and texts with the program version above an
 * OK button. The constructor makes the widgets as children of the dialog, which deletes them with
 * itself, then arranges them in nested layouts. Activating the address link runs OpenAddress,
 * which reads the address from the branding text again.
 */
#include "varizove/services/frm_about.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/widgets/presenter.h"
#include "varizove/services/app_state.h"

namespace mdlGlobal {

// HV_PROGRAM_VERSION must expand to a string literal, since QStringLiteral builds the string at
// compile time.
QString ProgramVersion() { return QStringLiteral(HV_PROGRAM_VERSION); }

frmAbout::frmAbout(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmAbout"));
  setModal(true);
  const QString brand = BrandText(51);
  // A title bar would show the mnemonic mark, so "&About" becomes "About" before the brand is
  // added.
  setWindowTitle(UIText(1675, QStringLiteral("&About")).remove(QLatin1Char('&')) + QLatin1Char(' ') + brand);
  imgLogo = new QLabel(this);
  imgLogo->setObjectName(QStringLiteral("imgLogo"));
  // Without a branding object or its picture the label stays empty and the dialog still opens.
  if (const hv::texts::TextObject* branding = BrandingCompany()) {
    if (const auto bytes = branding->GetResPicture(51, 0)) {
      QPixmap picture;
      picture.loadFromData(bytes->data(), static_cast<uint>(bytes->size()), "PNG");
      imgLogo->setPixmap(picture);
    }
  }
  lblBrand = new QLabel(brand, this);
  QFont big = lblBrand->font();
  big.setPointSizeF(big.pointSizeF() * 1.5);
  big.setBold(true);
  lblBrand->setFont(big);
  lblCompany = new QLabel(BrandText(52), this);
  // The address is shown as a link; activating it goes to the presenter, not
  // to Qt's own opener.
  lblAddress = new QLabel(this);
  // The "#" only makes the text a link; the address is escaped because the label reads this as
  // HTML.
  lblAddress->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(BrandText(53).toHtmlEscaped()));
  lblAddress->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  lblAddress->setOpenExternalLinks(false);
  connect(lblAddress, &QLabel::linkActivated, this, [this] { OpenAddress(); });
  lblVersion = new QLabel(ProgramVersion(), this);
  cmdOK = new QPushButton(UIText(59, QStringLiteral("Ok")), this);
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

  auto* texts = new QVBoxLayout;
  for (QLabel* label : {lblBrand, lblCompany, lblAddress, lblVersion}) texts->addWidget(label);
  texts->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(imgLogo, 0, Qt::AlignTop);
  top->addLayout(texts, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);
}

void frmAbout::OpenAddress() { hv::widgets::OpenWebAddress(BrandText(53)); }

}  // namespace mdlGlobal
