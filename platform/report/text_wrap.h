// Breaking a text into the lines a frame shows.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/report/fonts.h"

namespace hv::report {

// The lines of `text` in a frame `width` twips wide. Carriage return, line
// feed and both together break lines; one break at the very end makes no
// empty last line. With `wordWrap` a line breaks before the word that would
// pass the width (a word wider than the frame breaks between characters) and
// loses the blanks at its break; blanks at the end of the text stay, so a
// number's trailing blank keeps it off a right border. An empty text has no
// line.
QStringList WrapText(const QString& text, const TextFont& font, double width, bool wordWrap,
                     const TextMeasurer& measurer);

}  // namespace hv::report
