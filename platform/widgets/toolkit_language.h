// The toolkit's own texts (the buttons of its message boxes, its file
// dialogs, the context menus of its fields) in the program's language: the
// program chooses its language itself, so the toolkit follows that choice,
// not the system's locale.
#pragma once

#include <QLocale>
#include <QString>

namespace hv::widgets {

// The toolkit's name for one of the programs' language codes ("UK", "Fr",
// "DE", "HU", "IT", "SP", "PT", in any case); empty for English, which the
// toolkit speaks without a translation, and for a code it does not know.
QString ToolkitLanguage(const QString& code);

// The locale whose numbers a person reading the language of `code` expects
// (its grouping and decimal marks), apart from the process's locale: the
// program chooses its language itself. English for a code it does not know.
QLocale LanguageLocale(const QString& code);

// Installs the toolkit's translation for `code` in place of the one
// installed before (none for English). False when it has none: its texts
// then stay English.
bool InstallToolkitLanguage(const QString& code);

}  // namespace hv::widgets
