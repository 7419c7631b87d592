// OK (or Save) of a road assistant against every text its number fields
// refuse: each written number field (enabled, shown, editable) is typed into
// with real key events, and OK must refuse the text in the assistant's own
// words, by the field's caption, with what is wrong and what it takes, keep
// the text, give the field the focus and write nothing.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QSignalSpy>

#include <functional>

#include "tests/varizove/dialogs/refused_texts.h"

namespace hvtest {

inline QStringList ExpectOkRefusesEveryEntry(QDialog& dialog, QAbstractButton& ok,
                                             hv::testing::ScriptedPresenter& presenter,
                                             const std::function<void()>& unchanged) {
  QStringList tried;
  for (auto* field : dialog.findChildren<hv::widgets::NumberField*>()) {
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
      presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
      QSignalSpy finished(&dialog, &QDialog::finished);
      ok.click();
      EXPECT_EQ(finished.count(), 0);
      EXPECT_EQ(presenter.Pending(), 0u);
      const QString told = presenter.Last<hv::widgets::MessageRequest>().text;
      // "<caption>: <what is wrong>. Type a ... from <smallest> to <largest>..."
      EXPECT_TRUE(told.startsWith(caption + QStringLiteral(": "))) << told.toStdString();
      EXPECT_TRUE(told.contains(QStringLiteral(". Type a "))) << told.toStdString();
      EXPECT_TRUE(told.contains(QStringLiteral(" from "))) << told.toStdString();
      if (typed.contains(QLatin1Char(',')) && field->Rule().decimals > 0) {
        EXPECT_TRUE(told.endsWith(QStringLiteral(" The decimal separator is \u201C.\u201D."))) << told.toStdString();
      }
      EXPECT_EQ(dialog.focusWidget(), field);
      EXPECT_EQ(field->Text(), typed);
      unchanged();
    }
    TypeOver(field, original);
  }
  return tried;
}

}  // namespace hvtest
