// OK (or Save) of a road assistant against every text its number fields
// refuse: each written number field (enabled, shown, editable) is typed into
// with real key events, and OK must refuse the text in the assistant's own
// words, by the field's caption, with what is wrong and what it takes, keep
// the text, give the field the focus and write nothing.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>

#include <functional>

#include "tests/varizove/dialogs/refused_texts.h"

namespace hvtest {

inline QStringList ExpectOkRefusesEveryEntry(QDialog& dialog, QAbstractButton& ok,
                                             hv::testing::ScriptedPresenter& presenter,
                                             const std::function<void()>& unchanged) {
  return ExpectOkRefusesEachField(
      dialog, ok, presenter, unchanged, nullptr,
      [](const QString& told, const QString& caption, const RefusedCase& c, const hv::widgets::NumberField& field) {
        // "<caption>: <what is wrong>. Type a ... from <smallest> to <largest>..."
        EXPECT_TRUE(told.startsWith(caption + QStringLiteral(": "))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral(". Type a "))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral(" from "))) << told.toStdString();
        if (QString::fromStdString(c.typed).contains(QLatin1Char(',')) && field.Rule().decimals > 0) {
          EXPECT_TRUE(told.endsWith(QStringLiteral(" The decimal separator is \u201C.\u201D."))) << told.toStdString();
        }
      });
}

}  // namespace hvtest
