#include "varizove/appdialogs/frm_choice_language.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "platform/widgets/presenter.h"
#include "varizove/services/app_settings.h"
#include "varizove/services/app_state.h"
#include "varizove/services/form_procedures.h"

namespace mdlGlobal {

QString CodeChoice::Chosen(const QString& fallback) const {
  return chosen >= 0 && chosen < codes.size() ? codes[chosen] : fallback;
}

LanguageChoices ListLanguageChoices(const std::filesystem::path& folder, const QString& language,
                                    const QString& reportLanguage, const QString& company) {
  LanguageChoices choices;
  const auto fill = [&folder](CodeChoice& choice, hv::texts::Family family, const QString& current) {
    choice.codes = LibraryCodes(family, folder);
    choice.chosen = CodePosition(choice.codes, current);
  };
  fill(choices.ui, hv::texts::Family::UserInterface, language);
  fill(choices.report, hv::texts::Family::Report, reportLanguage);
  fill(choices.branding, hv::texts::Family::Branding, company);
  return choices;
}

namespace {
QComboBox* ChoiceList(const CodeChoice& choice, QWidget* parent) {
  auto* list = new QComboBox(parent);
  list->addItems(choice.codes);
  list->setCurrentIndex(choice.chosen);
  return list;
}
}  // namespace

frmChoiceLanguage::frmChoiceLanguage(QSettings& settings, bool Msg, QWidget* owner,
                                     const std::filesystem::path& folder)
    : QDialog(owner), settings_(settings), msg_(Msg) {
  setObjectName(QStringLiteral("frmChoiceLanguage"));
  setModal(true);
  const AppSettings stored = ReadSettings(settings);
  language_ = stored.Language;
  reportLanguage_ = stored.ReportLanguage;
  company_ = stored.Company;
  choices_ = ListLanguageChoices(folder, language_, reportLanguage_, company_);

  setWindowTitle(UIText(1784, QStringLiteral("Language option")));
  cboLanguage = ChoiceList(choices_.ui, this);
  cboReport = ChoiceList(choices_.report, this);
  cboCompany = ChoiceList(choices_.branding, this);
  cboLanguage->setObjectName(QStringLiteral("cboLanguage"));
  cboReport->setObjectName(QStringLiteral("cboReport"));
  cboCompany->setObjectName(QStringLiteral("cboCompany"));
  auto* form = new QFormLayout;
  form->addRow(UIText(1738, QStringLiteral("Language")), cboLanguage);
  form->addRow(UIText(1047, QStringLiteral("Report")), cboReport);
  form->addRow(UIText(9660, QStringLiteral("Company")), cboCompany);

  auto* buttons = new QDialogButtonBox(this);
  cmdOK = buttons->addButton(UIText(59, QStringLiteral("Ok")), QDialogButtonBox::AcceptRole);
  cmdCancel = buttons->addButton(UIText(61, QStringLiteral("Cancel")), QDialogButtonBox::RejectRole);
  connect(cmdOK, &QPushButton::clicked, this, [this] { OK(); });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  adjustSize();
}

void frmChoiceLanguage::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  PlaceForm(this, 1, 1, msg_ ? parentWidget() : nullptr);
  // At the first start no window of the program's own comes before: the
  // keys start on the language, shown as the keyboard shows it at once.
  setAttribute(Qt::WA_KeyboardFocusChange);
  cboLanguage->setFocus(Qt::OtherFocusReason);
}

void frmChoiceLanguage::OK() {
  CodeChoice ui = choices_.ui, report = choices_.report, branding = choices_.branding;
  ui.chosen = cboLanguage->currentIndex();
  report.chosen = cboReport->currentIndex();
  branding.chosen = cboCompany->currentIndex();
  WriteLanguageSettings(settings_, ui.Chosen(language_), report.Chosen(reportLanguage_),
                        branding.Chosen(company_));
  settings_.sync();
  if (msg_)
    hv::widgets::ShowMessage(UIText(6121, QStringLiteral("You must restart the program to apply the changes")),
                             UIText(6587, QStringLiteral("Warning")), hv::widgets::MessageButtons::Ok,
                             hv::widgets::MessageIcon::Warning);
  accept();
}

}  // namespace mdlGlobal
