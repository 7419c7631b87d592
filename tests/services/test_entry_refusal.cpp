// The assistants' refusals in the interface's language: the caption, the
// library's own words for what is wrong, the range the field takes with the
// bounds in the user's format, and the word on the separator; and which
// texts more typing could still make a number.
#include <gtest/gtest.h>
#include "support/qt_print.h"

#include "varizove/services/app_state.h"
#include "varizove/services/entry_refusal.h"

namespace {

using namespace mdlGlobal;

TEST(EntryRefusal, SaysWhatIsWrongAndWhatTheFieldTakesInEachLanguage) {
  struct Case {
    const char* language;
    const char* caption;
    std::int32_t why;
    hv::widgets::NumberRule rule;
    bool whole;
    const char* typed;
    const char* decimal;
    const char* said;
  };
  const hv::widgets::NumberRule lanes{1, 8, 0, false}, mf{0.01, 1, 2, false}, lane{0.001, 1000, 3, true},
      inclination{-360, 360, 1, false};
  const Case cases[] = {
      {"UK", "Lanes", 6838, lanes, true, "0", ".", "Lanes: The count of lanes isn't correct. Type a whole number from 1 to 8."},
      {"DE", "Fahrstreifen", 6838, lanes, true, "0", ".",
       "Fahrstreifen: Die Anzahl der Fahrstreifen ist nicht korrekt. Geben Sie eine ganze Zahl von 1 bis 8 ein."},
      {"Fr", "Voies", 6838, lanes, true, "9", ",",
       "Voies: Le nombre de voies n'est pas correct. Saisissez un nombre entier de 1 \u00E0 8."},
      {"UK", "MF", 6845, mf, false, "1.5", ".", "MF: The MF isn't valid. Type a number from 0.01 to 1 with at most 2 decimals."},
      // The bounds in the user's format, and the word on the separator typed.
      {"DE", "Fahrstreifenbreite", 6839, lane, false, "3.5", ",",
       "Fahrstreifenbreite: Die Fahrstreifenbreite ist ung\u00FCltig. Geben Sie eine Zahl von 0,001 bis 1000 mit "
       "h\u00F6chstens 3 Nachkommastellen ein. Das Dezimaltrennzeichen ist \u201E,\u201C."},
      {"UK", "Lane width", 6839, lane, false, "3,5", ".",
       "Lane width: The width of lane isn't valid. Type a number from 0.001 to 1000 with at most 3 decimals. The "
       "decimal separator is \u201C.\u201D."},
      {"IT", "Inclinazione", 6842, inclination, false, "-400", ".",
       "Inclinazione: L'inclinazione non \u00E8 valida. Digitare un numero da -360 a 360 con al massimo un decimale."},
      // A field without a text of its own takes the library's general one.
      {"UK", "Setback", kValueNotValidText, inclination, false, "", ".",
       "Setback: The value enterred is not valid. Type a number from -360 to 360 with at most one decimal."},
      {"UK", "", 6838, lanes, true, "0", ".", "The count of lanes isn't correct. Type a whole number from 1 to 8."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.said);
    ASSERT_TRUE(CreateUILanguage(c.language, HV_BIN_DIR).ok());
    EXPECT_EQ(EntryRefusal(QString::fromUtf8(c.caption), c.why, c.rule, c.whole, QString::fromUtf8(c.typed),
                           QString::fromLatin1(c.decimal)),
              QString::fromUtf8(c.said));
  }
  ReleaseTextObjects();
}

TEST(EntryRefusal, EveryLanguageHasTheSentences) {
  for (const char* language : {"UK", "DE", "Fr", "HU", "IT", "PT", "SP"}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(CreateUILanguage(language, HV_BIN_DIR).ok());
    const QString range = RangeSentence({0.5, 2, 2, false}, false, QStringLiteral("."));
    EXPECT_TRUE(range.contains(QStringLiteral("0.5")) && range.contains(QLatin1Char('2'))) << range.toStdString();
    EXPECT_FALSE(range.contains(QLatin1Char('%'))) << range.toStdString();
    for (std::int32_t id = 9150; id <= 9160; ++id) {
      const QString text = UIText(id);
      EXPECT_FALSE(text.isEmpty()) << id;
      EXPECT_NE(text, QStringLiteral("NOT FOUND")) << id;
      EXPECT_NE(text, QStringLiteral("PAS TROUVE")) << id;
    }
  }
  ReleaseTextObjects();
}

TEST(CouldBecomeNumber, OnlyTextsMoreKeysCanMend) {
  struct Case {
    const char* typed;
    int decimals;
    bool whole;
    const char* decimal;
    bool could;
  };
  const Case cases[] = {
      {"", 2, false, ".", true},      {"-", 2, false, ".", true},     {"3.", 2, false, ".", true},
      {"3.5", 2, false, ".", true},   {".5", 2, false, ".", true},    {"3,5", 2, false, ".", false},
      {"3,5", 2, false, ",", true},   {"3.5", 2, false, ",", false},  {"3.555", 2, false, ".", false},
      {"1e3", 2, false, ".", false},  {"--1", 2, false, ".", false},  {"1-", 2, false, ".", false},
      {"3.5", 0, true, ".", false},   {"12", 0, true, ".", true},     {"abc", 2, false, ".", false},
      {"3..", 2, false, ".", false},  {"\u0663", 2, false, ".", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CouldBecomeNumber(QString::fromUtf8(c.typed), c.decimals, c.whole, QString::fromLatin1(c.decimal)), c.could)
        << c.typed << " " << c.decimal;
}

}  // namespace
