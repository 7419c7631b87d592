/*
 * Compares stored words with the same text in every interface language, so they are recognised
 * whichever language stored them.
 */
#include "varizove/services/stored_words.h"

#include <QStringList>

#include "varizove/services/app_state.h"

namespace mdlGlobal {

bool IsFreeCategory(const QString& stored) {
  if (stored.isEmpty()) return false;
  for (const QString& word : UITextInEveryLanguage(kFreeCategoryText))
    if (stored == word) return true;
  return false;
}

QString ShownClassDescription(const QString& stored) {
  for (const QString& pattern : UITextInEveryLanguage(kClassDescriptionText)) {
    const qsizetype at = pattern.indexOf(QLatin1String("%1"));
    if (at < 0) continue;
    const QString before = pattern.left(at), after = pattern.mid(at + 2);
    // The "<=" demands at least one character for %1 and keeps prefix and suffix from overlapping:
    // "EN 13201-2 lighting class ME5" has 29 characters against a prefix of 26, leaving "ME5".
    if (stored.size() <= before.size() + after.size() || !stored.startsWith(before) || !stored.endsWith(after))
      continue;
    // The class's name is one word ("ME5", "CE0"), never a phrase.
    const QString name = stored.mid(before.size(), stored.size() - before.size() - after.size());
    if (name.contains(QLatin1Char(' '))) continue;
    return UIText(kClassDescriptionText, pattern).arg(name);
  }
  return stored;
}

}  // namespace mdlGlobal
