// Painting the page model: one painter for the screen, images, the printer
// and PDF. Texts stay texts (a PDF keeps them searchable), pictures are scaled
// smoothly into their frames, recorded drawings and rich-text slices replay at
// the device's resolution.
#pragma once

#include <QSizeF>

#include <map>
#include <memory>

class QImage;
class QPainter;
class QPicture;
class QTextDocument;

namespace hv::report {

struct Page;

// What a painter on another thread shows in place of the page model's own
// rich-text documents and recorded drawings: copies of its own, made on the
// model's thread. Neither can be painted from two threads at once (a
// document lays itself out as it is painted, a drawing replays from a buffer
// it reads through).
struct PaintCopies {
  std::map<const QTextDocument*, std::shared_ptr<const QTextDocument>> richText;
  std::map<const QPicture*, std::shared_ptr<const QPicture>> pictures;
};

// Paints `page` with the painter's origin at the paper's top-left corner and
// `scale` device units to the twip (the device's dots per inch / 1,440). The
// painter's state is as before afterwards; nothing is painted behind the items.
// With `copies`, a rich-text slice or recorded drawing shows the copy its
// original maps to.
void PaintPage(QPainter& painter, const Page& page, double scale, const PaintCopies* copies = nullptr);

// `page` (of `paperSize` twips) on a white image of `dotsPerInch`.
QImage PageImage(const Page& page, QSizeF paperSize, double dotsPerInch);

}  // namespace hv::report
