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
struct PictureItem;
}

namespace hvtest::layout {

// Every finding on `page`, each one line naming the band and control;
// besides the rules above, a value shortened to its box while its line
// leaves room for it beside the box or before the frame's right edge.
// With `captions`, a caption before a value on its row shortened while its
// box has room beside it is a finding too.
QStringList PageFindings(const hv::report::Page& page, bool captions = false);

// Every text of `document` that could be more than one of `names` (all
// different): each printed whole, or shortened around one "…" to a
// beginning and an end of it. Two names must never print alike.
QStringList AmbiguousNames(const hv::report::Document& document, const QStringList& names);

// The texts a drawing printed on a page (a diagram's labels) paints, in the
// order it paints them.
QStringList DrawnTexts(const hv::report::PictureItem& picture);

// The printable frame of an A4 page with the report's default margins.
QRectF DefaultFrame();

// Every finding on every page of `document` (each line starting with its
// page's number), besides: a text whose ink passes `frame`, a block (a
// text, a rule, a shape, a picture) that ends past the content's width from
// the frame's left, or, in a luminaire group's table, past the page header's
// rule (the page footer aside, which frames the page),
// and a list whose rows go on to a page without the column captions (the
// group headers) they printed under on the page before.
QStringList DocumentFindings(const hv::report::Document& document, const QRectF& frame = DefaultFrame(),
                             bool captions = false);

}  // namespace hvtest::layout
