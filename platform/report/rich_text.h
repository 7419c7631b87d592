// Rich-text documents as the report layer lays them out: on a device of
// 1,440 dots per inch, so document coordinates are twips and a document
// breaks into the same lines on the screen, the printer and in a PDF.
#pragma once

#include <QTextDocument>

#include <memory>
#include <utility>
#include <vector>

#include "platform/report/report_types.h"

namespace hv::report {

// Lays `document` out `width` twips wide, without margin, on the 1,440-dpi
// device. Fonts given in points keep their size in points.
void LayOutDocument(QTextDocument& document, double width);

// The width `document` was last laid out at (LayOutDocument), or a negative
// value when it never was.
double LaidOutWidth(const QTextDocument& document);

// A document holding `text` as plain text in `font`.
std::unique_ptr<QTextDocument> PlainTextDocument(const QString& text, const TextFont& font);

// The top and bottom of every line of a laid-out document, in document
// coordinates, in document order.
std::vector<std::pair<double, double>> DocumentLines(const QTextDocument& document);

}  // namespace hv::report
