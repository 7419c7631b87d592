// Whether a report page is laid out for a reader: every text shows whole in
// its box (measured with the report's own fonts), no two texts of different
// boxes print over each other, and every picture fills its frame, centred.
#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>

namespace hv::report {
struct Document;
struct Page;
}

namespace hvtest::layout {

// Every finding on `page`, each one line naming the band and control;
// besides the rules above, a value shortened to its box while its line
// leaves room for it beside the box or before the frame's right edge.
QStringList PageFindings(const hv::report::Page& page);

// The printable frame of an A4 page with the report's default margins.
QRectF DefaultFrame();

// Every finding on every page of `document` (each line starting with its
// page's number), besides: a text whose ink passes `frame`, and a list
// whose rows go on to a page without the column captions (the group
// headers) they printed under on the page before.
QStringList DocumentFindings(const hv::report::Document& document, const QRectF& frame = DefaultFrame());

}  // namespace hvtest::layout
