// What the language dialog offers and writes back, without the window.
#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>

namespace mdlGlobal {

// One list of the dialog: the codes of the libraries present, and the entry
// chosen (-1 when the current code is not among them).
struct CodeChoice {
  QStringList codes;
  int chosen = -1;
  // The chosen code; `fallback` (the stored one) when nothing is chosen.
  QString Chosen(const QString& fallback) const;
};

struct LanguageChoices {
  CodeChoice ui, report, branding;
};

// The three lists from the libraries present in `folder`, each chosen at the
// current code (letter case aside).
LanguageChoices ListLanguageChoices(const std::filesystem::path& folder, const QString& language,
                                    const QString& reportLanguage, const QString& company);

}  // namespace mdlGlobal
