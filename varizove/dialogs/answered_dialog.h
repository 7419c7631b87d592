// A small modal question whose caller reads the answer after the show.
// `Cancelled` is false only after Confirm (its Ok button); Cancel, Escape and
// the close box answer true, so that nothing the user did not confirm is
// applied. F1 opens the form's help.
#pragma once

#include <QDialog>
#include <QKeyEvent>

#include "platform/widgets/number_field.h"
#include "varizove/services/help.h"

namespace varizove {

class AnsweredDialog : public QDialog {
 public:
  AnsweredDialog(QWidget* owner, int helpContext) : QDialog(owner), helpContext_(helpContext) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  }

  bool Cancelled = true;

  void reject() override {
    Cancelled = true;
    QDialog::reject();
  }

 protected:
  // Nothing is confirmed while a number field holds a text it does not accept.
  void Confirm() {
    if (!hv::widgets::CheckNumberFields(*this)) return;
    Cancelled = false;
    hide();
    done(QDialog::Accepted);
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() != Qt::Key_F1) return QDialog::keyPressEvent(event);
    (void)mdlGlobal::ShowHelpContext(helpContext_);
  }

 private:
  int helpContext_;
};

}  // namespace varizove
