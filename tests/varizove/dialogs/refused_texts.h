// Ok of a dialog against every text its number fields refuse: each written
// number field (enabled, shown, editable) is typed into
// with real key events, and Ok must refuse the text by the field's caption,
// keep the text and give the field the focus, and write nothing.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/widgets/number_field.h"
#include "tests/support/scripted_presenter.h"

namespace hvtest {

// The texts no number field takes (with "." as the decimal separator) and
// how a refusal begins for each, after the field's caption.
struct RefusedText {
  const char* typed;
  const char* told;
};
inline constexpr RefusedText kRefusedTexts[] = {
    {"nan", "\u201Cnan\u201D is not accepted. Type "},
    {"inf", "\u201Cinf\u201D is not accepted. Type "},
    {"-inf", "\u201C-inf\u201D is not accepted. Type "},
    {"1e308", "\u201C1e308\u201D is not accepted. Type "},
    {"999999999999", "\u201C999999999999\u201D is not accepted. Type "},
    {"", "An empty field is not accepted. Type "},
    {"1,5", "\u201C1,5\u201D is not accepted. Type "},
};

// The texts every field refuses, then those its own range refuses: just
// below its smallest value and just above its largest (where the range is
// the field's own, not the widest a field takes), 0 and -0 where it starts
// above 0, and a word. Each with the start of its refusal after the caption.
struct RefusedCase {
  std::string typed, told;
};
inline std::vector<RefusedCase> RefusedTextsOf(const hv::widgets::NumberRule& rule) {
  std::vector<RefusedCase> out;
  for (const RefusedText& c : kRefusedTexts) out.push_back({c.typed, c.told});
  std::vector<std::string> outside;
  if (rule.smallest > -999999999.0) outside.push_back(QString::number(std::floor(rule.smallest) - 1, 'f', 0).toStdString());
  if (rule.largest < 999999999.0) outside.push_back(QString::number(std::floor(rule.largest) + 1, 'f', 0).toStdString());
  if (rule.smallest > 0) outside.insert(outside.end(), {"0", "-0"});
  outside.push_back("abc");
  for (const std::string& typed : outside)
    out.push_back({typed, "\u201C" + typed + "\u201D is not accepted. Type "});
  return out;
}

// What the user types over a field's whole text, with real key events; an
// empty text is the text deleted.
inline void TypeOver(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  if (text.isEmpty())
    QTest::keyClick(field, Qt::Key_Delete);
  else
    QTest::keyClicks(field, text);
}

// Runs every case on every written number field of `dialog` (of `part` of
// it, when given: a part that other fields' values hide): OK must refuse the
// text, keep it, give the field the focus and write nothing (`unchanged`
// checks that); `checkTold` checks the message told for case `c` of the field
// captioned `caption`. Returns the captions of the fields tried.
inline QStringList ExpectOkRefusesEachField(
    QDialog& dialog, QAbstractButton& ok, hv::testing::ScriptedPresenter& presenter,
    const std::function<void()>& unchanged, const QWidget* part,
    const std::function<void(const QString& told, const QString& caption, const RefusedCase& c,
                             const hv::widgets::NumberField& field)>& checkTold) {
  QStringList tried;
  for (auto* field : (part ? *part : dialog).findChildren<hv::widgets::NumberField*>()) {
    if (!field->isVisibleTo(&dialog) || !field->isEnabled() || field->isReadOnly()) continue;
    const QString caption = field->Caption();
    EXPECT_FALSE(caption.isEmpty()) << field->objectName().toStdString();
    tried << caption;
    const QString original = field->Text();
    for (const RefusedCase& c : RefusedTextsOf(field->Rule())) {
      if (c.typed.empty() && field->Rule().mayBeEmpty) continue;  // an empty field is taken there
      const QString typed = QString::fromStdString(c.typed);
      SCOPED_TRACE(caption.toStdString() + " \"" + c.typed + "\"");
      TypeOver(field, typed);
      EXPECT_EQ(field->Text(), typed);
      presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
      QSignalSpy finished(&dialog, &QDialog::finished);
      ok.click();
      EXPECT_EQ(finished.count(), 0);
      EXPECT_EQ(presenter.Pending(), 0u);
      checkTold(presenter.Last<hv::widgets::MessageRequest>().text, caption, c, *field);
      EXPECT_EQ(dialog.focusWidget(), field);
      EXPECT_EQ(field->Text(), typed);
      unchanged();
    }
    // Back to what the field held, so that the next field is the only one refused.
    TypeOver(field, original);
  }
  return tried;
}

// The sweep above, each message told in the library's words for its case.
inline QStringList ExpectOkRefusesEveryText(QDialog& dialog, QAbstractButton& ok,
                                            hv::testing::ScriptedPresenter& presenter,
                                            const std::function<void()>& unchanged,
                                            const QWidget* part = nullptr) {
  return ExpectOkRefusesEachField(
      dialog, ok, presenter, unchanged, part,
      [](const QString& told, const QString& caption, const RefusedCase& c, const hv::widgets::NumberField&) {
        EXPECT_TRUE(told.startsWith(caption + QStringLiteral(": ") + QString::fromStdString(c.told)))
            << told.toStdString();
      });
}

// Every message a dialog shows, each answered Ok, for a sweep that cannot
// know beforehand which of its writes the engine refuses.
class MessageCollector : public hv::testing::ScriptedPresenter {
 public:
  hv::widgets::MessageAnswer Message(const hv::widgets::MessageRequest& request) override {
    told << request.text;
    return hv::widgets::MessageAnswer::Ok;
  }
  QStringList told;
};

// The texts a field's own rule takes at its ends: its smallest and largest
// values with all its decimals, and the emptied field where it may be empty.
inline QStringList TakenEndsOf(const hv::widgets::NumberRule& rule) {
  QStringList texts{QString::number(rule.smallest, 'f', rule.decimals),
                    QString::number(rule.largest, 'f', rule.decimals)};
  if (rule.mayBeEmpty) texts << QString();
  return texts;
}

// Applies the dialog with each written number field of it (of `part`, when
// given) at each end of what the field takes (TakenEndsOf): a text the field
// takes is written, or refused with a reason the user can act on, never with
// the bare "(Internal error)" of an engine refusal nobody explained. Returns
// the captions of the fields tried.
inline QStringList ExpectEveryTakenTextIsWrittenOrExplained(QDialog& dialog, QAbstractButton& apply,
                                                           const QWidget* part = nullptr) {
  MessageCollector collector;
  QStringList tried;
  for (auto* field : (part ? *part : dialog).findChildren<hv::widgets::NumberField*>()) {
    if (!field->isVisibleTo(&dialog) || !field->isEnabled() || field->isReadOnly()) continue;
    const QString caption = field->Caption();
    tried << caption;
    const QString original = field->Text();
    for (const QString& typed : TakenEndsOf(field->Rule())) {
      SCOPED_TRACE(caption.toStdString() + " \"" + typed.toStdString() + "\"");
      TypeOver(field, typed);
      collector.told.clear();
      apply.click();
      for (const QString& told : collector.told)
        EXPECT_FALSE(told.contains(QStringLiteral("(Internal error)"))) << told.toStdString();
    }
    TypeOver(field, original);
  }
  return tried;
}

}  // namespace hvtest
