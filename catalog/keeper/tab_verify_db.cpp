/*
 * Lets the user check a catalogue against a folder of matrix files and lists the files reported
 * missing. Availability keeps the Verify button disabled until the inputs are complete, and it
 * runs on every change of the three inputs. Verify passes the inputs to VerifyCatalogue, which
 * reports progress through a callback while it works and returns its messages and missing files
 * together. The check runs inside the button's click handler, so the display has to be repainted
 * from that callback.
 */
#include "catalog/keeper/tab_verify_db.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalog/keeper/verify_db.h"
#include "catalog/paths/data_folder.h"
#include "platform/widgets/presenter.h"
#include "platform/widgets/small_controls.h"
#include "platform/widgets/text_field.h"

namespace hv::keeper {

TabVerifyDB::TabVerifyDB(TabContext context, QWidget* parent) : QWidget(parent), context_(context) {
  setObjectName(QStringLiteral("pnlVerifyDB"));
  auto named = [this](auto* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
  };
  auto* caption = named(new QLabel(this), "lblVerifyDB");
  caption->setWordWrap(true);
  chkMainDB_ = named(new QCheckBox(this), "chkMainDB");
  chkMainDB_->setChecked(true);
  txtDBNameVerify_ = named(new hv::widgets::TextField(this), "txtDBNameVerify");
  txtMatrixPathVerify_ = named(new hv::widgets::TextField(this), "txtMatrixPathVerify");
  txtDBNameVerify_->SetButton(true);
  txtMatrixPathVerify_->SetButton(true);
  cmdVerify_ = named(new QPushButton(this), "cmdVerify");
  lstMatrixNotFound_ = named(new QListWidget(this), "lstMatrixNotFound");
  // Never shown: nothing fills the list of files the catalogue does not name.
  lstFixtureNotFound_ = named(new QListWidget(this), "lstFixtureNotFound");
  auto* notInDb = named(new QLabel(this), "lblMatNotDB");
  lstFixtureNotFound_->hide();
  notInDb->hide();
  lblVerify_ = named(new QLabel(this), "lblVerify");
  lblVerify_->setAlignment(Qt::AlignCenter);
  QFont bold = lblVerify_->font();
  bold.setBold(true);
  lblVerify_->setFont(bold);
  prgVerify_ = named(new hv::widgets::ProgressBar(this), "prgVerify");
  // The progress label and bar stay hidden until the first progress report of a run shows them.
  lblVerify_->hide();
  prgVerify_->hide();

  auto* form = new QFormLayout;
  form->addRow(chkMainDB_);
  form->addRow(named(new QLabel(this), "lblDBNameVerify"), txtDBNameVerify_);
  form->addRow(named(new QLabel(this), "lblMatrixPathVerify"), txtMatrixPathVerify_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(caption);
  layout->addLayout(form);
  layout->addWidget(cmdVerify_, 0, Qt::AlignRight);
  layout->addWidget(named(new QLabel(this), "lblMatNotPath"));
  layout->addWidget(lstMatrixNotFound_, 1);
  layout->addWidget(lblVerify_);
  layout->addWidget(prgVerify_);

  connect(chkMainDB_, &QCheckBox::toggled, this, &TabVerifyDB::Availability);
  connect(txtDBNameVerify_, &hv::widgets::TextField::changed, this, &TabVerifyDB::Availability);
  connect(txtMatrixPathVerify_, &hv::widgets::TextField::changed, this, &TabVerifyDB::Availability);
  connect(txtDBNameVerify_, &hv::widgets::TextField::buttonClicked, this, [this] {
    // A cancelled chooser returns nothing, and the name already in the field is kept.
    if (auto chosen = ChooseOtherCatalogue(context_.databaseName)) txtDBNameVerify_->SetText(*chosen);
  });
  connect(txtMatrixPathVerify_, &hv::widgets::TextField::buttonClicked, this, [this] {
    // RetrievePath works on a copy of the field's text, which is written back only when the call
    // returns true.
    QString path = txtMatrixPathVerify_->Text();
    if (RetrievePath(path, context_.texts.Text(1301),
                     WithFinalSlash(QString::fromStdString(hv::catalog::DataFolder().string()))))
      txtMatrixPathVerify_->SetText(path);
  });
  connect(cmdVerify_, &QPushButton::clicked, this, &TabVerifyDB::Verify);
  // Sets the initial state, since no signal has fired yet. It must follow the creation of
  // lblDBNameVerify, which Availability looks up by name.
  Availability();
}

// The matrix path is needed in every case, the database name only when the main catalogue is not
// chosen. With the main box ticked and a path entered the button is enabled even if the name is
// empty.
void TabVerifyDB::Availability() {
  const bool main = chkMainDB_->isChecked();
  txtDBNameVerify_->setEnabled(!main);
  // The label is not kept as a member, and the result of findChild is used without a test, so this
  // object name must match the one given in the constructor.
  findChild<QLabel*>(QStringLiteral("lblDBNameVerify"))->setEnabled(!main);
  cmdVerify_->setEnabled(!txtMatrixPathVerify_->Text().isEmpty() && (main || !txtDBNameVerify_->Text().isEmpty()));
}

void TabVerifyDB::Verify() {
  lstFixtureNotFound_->clear();
  lstMatrixNotFound_->clear();
  const VerifyRequest request{chkMainDB_->isChecked(), txtDBNameVerify_->Text().toStdString(),
                              txtMatrixPathVerify_->Text().toStdString()};
  // The display repaints a few times a second at most.
  QElapsedTimer shown;
  // The callback captures locals of this method by reference, so it may be called only while
  // VerifyCatalogue is running.
  const VerifyResult result = VerifyCatalogue(context_.db, request, [&](int value, int maximum) {
    // A report of 0 marks the start of a count: it sets the range and makes the label and bar
    // visible. Without such a report they would stay hidden.
    if (value == 0) {
      prgVerify_->SetRange(0, maximum);
      lblVerify_->show();
      prgVerify_->show();
    }
    prgVerify_->SetValue(value);
    // The timer is invalid until its first start, so the first report paints at once. With later
    // reports 100 ms and 260 ms after that, only the second one paints, and it restarts the
    // interval.
    if (!shown.isValid() || shown.elapsed() > 250) {
      // repaint() draws immediately, whereas update() would wait for the event loop, which does
      // not run until this method returns.
      repaint();
      shown.start();
    }
  });
  // Messages are shown after the whole check has ended, one dialog after another, and the list of
  // missing files is filled once they are closed.
  for (const BulkMessage& m : result.messages)
    hv::widgets::ShowMessage(QString::fromStdString(m.text), QString::fromStdString(m.title),
                             hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Warning);
  for (const std::string& file : result.missing) lstMatrixNotFound_->addItem(QString::fromStdString(file));
  lblVerify_->hide();
  prgVerify_->hide();
}

}  // namespace hv::keeper
