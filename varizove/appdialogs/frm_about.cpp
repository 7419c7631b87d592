#include "varizove/appdialogs/frm_about.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/widgets/presenter.h"
#include "varizove/services/app_state.h"
#include "varizove/appdialogs/frm_about_model.h"

namespace mdlGlobal {

QString ProgramVersion() { return QStringLiteral(HV_PROGRAM_VERSION); }

frmAbout::frmAbout(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmAbout"));
  setModal(true);
  const QString brand = BrandText(51);
  setWindowTitle(UIText(1675, QStringLiteral("&About")).remove(QLatin1Char('&')) + QLatin1Char(' ') + brand);
  imgLogo = new QLabel(this);
  imgLogo->setObjectName(QStringLiteral("imgLogo"));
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
  lblAddress->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(BrandText(53).toHtmlEscaped()));
  lblAddress->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  lblAddress->setOpenExternalLinks(false);
  connect(lblAddress, &QLabel::linkActivated, this, [this] { OpenAddress(); });
  lblVersion = new QLabel(ProgramVersion(), this);
  cmdOK = new QPushButton(UIText(59, QStringLiteral("Ok")), this);
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  cmdSysInfo = new QPushButton(UIText(2253, QStringLiteral("System Info...")), this);
  cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
  connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::ShowSystemInfo);
  txtSysInfo = new QPlainTextEdit(this);
  txtSysInfo->setObjectName(QStringLiteral("txtSysInfo"));
  txtSysInfo->setReadOnly(true);
  txtSysInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtSysInfo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  txtSysInfo->setMinimumSize(560, 260);
  txtSysInfo->hide();
  cmdCopy = new QPushButton(UIText(1719, QStringLiteral("Copy to clipboard")), this);
  cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
  cmdCopy->hide();
  connect(cmdCopy, &QPushButton::clicked, this, &frmAbout::CopySystemInfo);

  auto* texts = new QVBoxLayout;
  for (QLabel* label : {lblBrand, lblCompany, lblAddress, lblVersion}) texts->addWidget(label);
  texts->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(imgLogo, 0, Qt::AlignTop);
  top->addLayout(texts, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdSysInfo);
  buttons->addWidget(cmdCopy);
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(txtSysInfo, 1);
  layout->addLayout(buttons);
}

void frmAbout::ShowSystemInfo() {
  txtSysInfo->setPlainText(SystemInformation(CurrentSystemFacts()));
  txtSysInfo->show();
  cmdCopy->show();
  adjustSize();
}

void frmAbout::CopySystemInfo() {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(txtSysInfo->toPlainText());
}

void frmAbout::OpenAddress() { hv::widgets::OpenWebAddress(BrandText(53)); }

}  // namespace mdlGlobal
