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
class QTextDocument;

namespace hv::report {

struct Page;

// Paints `page` with the painter's origin at the paper's top-left corner and
// `scale` device units to the twip (the device's dots per inch / 1,440). The
// painter's state is as before afterwards; nothing is painted behind the items.
// With `richText`, a rich-text slice shows the copy its document maps to.
using RichTextCopies = std::map<const QTextDocument*, std::shared_ptr<const QTextDocument>>;
void PaintPage(QPainter& painter, const Page& page, double scale, const RichTextCopies* richText = nullptr);

// `page` (of `paperSize` twips) on a white image of `dotsPerInch`.
QImage PageImage(const Page& page, QSizeF paperSize, double dotsPerInch);

}  // namespace hv::report
