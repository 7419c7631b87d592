// The toolkit's own texts follow the program's language setting.
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include "platform/widgets/toolkit_language.h"

namespace {

using hv::widgets::InstallToolkitLanguage;
using hv::widgets::ToolkitLanguage;

TEST(ToolkitLanguage, TheProgramsCodesNameTheToolkitsLanguages) {
  struct Case {
    const char* code;
    const char* toolkit;
  };
  // "UK" is the programs' English, never the toolkit's Ukrainian; Spanish and
  // Portuguese have codes of their own; an unknown code is English.
  for (const Case& c : {Case{"UK", ""}, Case{"uk", ""}, Case{"Fr", "fr"}, Case{"FR", "fr"}, Case{"DE", "de"},
                        Case{"HU", "hu"}, Case{"IT", "it"}, Case{"SP", "es"}, Case{"PT", "pt_BR"},
                        Case{"XX", ""}, Case{"", ""}})
    EXPECT_EQ(ToolkitLanguage(QString::fromLatin1(c.code)), QString::fromLatin1(c.toolkit)) << c.code;
}

// The buttons of a question the program asks with Yes, No and Cancel.
QStringList QuestionButtons() {
  QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  return {box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text(),
          box.button(QMessageBox::Cancel)->text()};
}

TEST(ToolkitLanguage, AQuestionsButtonsSpeakTheChosenLanguageAndBackToEnglish) {
  struct Case {
    const char* code;
    QStringList buttons;
  };
  const Case cases[] = {
      {"Fr", {QStringLiteral("&Oui"), QStringLiteral("&Non"), QStringLiteral("Annuler")}},
      {"DE", {QStringLiteral("&Ja"), QStringLiteral("&Nein"), QStringLiteral("Abbrechen")}},
      {"HU", {QStringLiteral("&Igen"), QStringLiteral("&Nem"), QStringLiteral("Mégse")}},
      // The second language replaces the first; English removes it.
      {"UK", {QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("Cancel")}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InstallToolkitLanguage(QString::fromLatin1(c.code)), QLatin1String(c.code) != QLatin1String("UK"))
        << c.code;
    EXPECT_EQ(QuestionButtons(), c.buttons) << c.code;
  }
  // A language the toolkit has no translation for leaves English.
  EXPECT_TRUE(InstallToolkitLanguage(QStringLiteral("DE")));
  EXPECT_FALSE(InstallToolkitLanguage(QStringLiteral("XX")));
  EXPECT_EQ(QuestionButtons().last(), QStringLiteral("Cancel"));
}

}  // namespace
