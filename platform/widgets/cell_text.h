// What a pane's row, a list's row or a grid's cell shows of a text, however
// long the text is: only its beginning is ever laid out, so that a text of
// millions of characters (a description pasted from a document) costs a
// paint no more than a word; the editor that opens on it holds the rest.
#pragma once

#include <QFontMetrics>
#include <QString>

namespace hv::widgets {

// The most characters of a text a row or cell lays out: far more than the
// widest of them shows.
constexpr int kCellCharacters = 512;

// The text's beginning on one line: line ends read as spaces, and an
// ellipsis where the text goes on past kCellCharacters.
QString CellLine(const QString& text);

// CellLine of `text` shortened to `width` pixels of `metrics`, ending in an
// ellipsis where it is cut.
QString CellText(const QString& text, const QFontMetrics& metrics, int width);

}  // namespace hv::widgets
