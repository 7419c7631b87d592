// The language dialog: the language of the user interface, of the reports,
// and the branding library, from the libraries beside the program. OK writes
// the three settings; Cancel writes nothing.
#pragma once

#include <QDialog>

#include <filesystem>

#include "varizove/appdialogs/frm_choice_language_model.h"

class QComboBox;
class QPushButton;
class QSettings;

namespace mdlGlobal {

class frmChoiceLanguage : public QDialog {
 public:
  // `settings` is written on OK. With `Msg` (a change from the running
  // program) the dialog sits over `owner`, and OK warns that the change takes
  // effect at the next start.
  frmChoiceLanguage(QSettings& settings, bool Msg, QWidget* owner = nullptr,
                    const std::filesystem::path& folder = {});

  QComboBox* cboLanguage;
  QComboBox* cboReport;
  QComboBox* cboCompany;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

  // The OK button's work (also for tests): writes, warns, closes.
  void OK();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QSettings& settings_;
  bool msg_;
  LanguageChoices choices_;
  QString language_, reportLanguage_, company_;
};

}  // namespace mdlGlobal
