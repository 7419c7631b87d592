/*
 * Turns a program language code into the toolkit's name for it through one table, from which both
 * the number locale and the installed translation are derived, so the two follow the same mapping.
 */
#include "platform/widgets/toolkit_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace hv::widgets {

QString ToolkitLanguage(const QString& code) {
  // An explicit table: the programs' codes are not locale names ("UK" is
  // English here, where the toolkit would read Ukrainian).
  struct Row {
    const char* code;
    const char* toolkit;
  };
  static constexpr Row kRows[] = {{"UK", ""},   {"FR", "fr"}, {"DE", "de"},   {"HU", "hu"},
                                  {"IT", "it"}, {"SP", "es"}, {"PT", "pt_BR"}};
  for (const Row& row : kRows)
    if (code.compare(QLatin1String(row.code), Qt::CaseInsensitive) == 0) return QString::fromLatin1(row.toolkit);
  return {};
}

QLocale LanguageLocale(const QString& code) {
  const QString language = ToolkitLanguage(code);
  return language.isEmpty() ? QLocale(QLocale::English, QLocale::UnitedKingdom) : QLocale(language);
}

bool InstallToolkitLanguage(const QString& code) {
  // The application keeps a bare pointer to an installed translator and takes no ownership, so
  // this static holds it until a later call replaces it.
  static std::unique_ptr<QTranslator> installed;
  if (installed) {
    // Taken out before the new one is looked up, so English, an unknown code and a failed load all
    // end with no translation installed here.
    QCoreApplication::removeTranslator(installed.get());
    installed.reset();
  }
  const QString language = ToolkitLanguage(code);
  if (language.isEmpty()) return false;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  QCoreApplication::installTranslator(translator.get());
  installed = std::move(translator);
  return true;
}

}  // namespace hv::widgets
