/*
 * Lays text documents out against one shared image that reports 1,440 dots per inch, which makes
 * document coordinates twips. That device also marks a document as laid out here: LaidOutWidth
 * knows it by its pointer. DocumentLines reads the finished layout, so LayOutDocument comes before
 * it.
 */
#include "platform/report/rich_text.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QImage>
#include <QTextBlock>
#include <QTextLayout>

#include "platform/report/fonts.h"

namespace hv::report {
namespace {

// Dots per metre of 1,440 dots per inch.
constexpr int kTwipsPerMetre = 56693;

QPaintDevice* TwipsDevice() {
  // Never deleted: laid-out documents refer to it for as long as they live.
  static QImage* device = [] {
    auto* image = new QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    // 1,440 dots in 0.0254 metres are 56,692.9 to the metre, rounded to 56,693.
    image->setDotsPerMeterX(kTwipsPerMetre);
    image->setDotsPerMeterY(kTwipsPerMetre);
    return image;
  }();
  return device;
}

}  // namespace

void LayOutDocument(QTextDocument& document, double width) {
  // The device comes before the width, since setting the width lays the text out with the device's
  // measures. A document already at that width is spared another layout.
  if (document.documentLayout()->paintDevice() != TwipsDevice()) {
    document.documentLayout()->setPaintDevice(TwipsDevice());
  }
  document.setDocumentMargin(0);
  if (document.textWidth() != width) document.setTextWidth(width);
}

double LaidOutWidth(const QTextDocument& document) {
  if (document.documentLayout()->paintDevice() != TwipsDevice()) return -1;
  return document.textWidth();
}

std::unique_ptr<QTextDocument> PlainTextDocument(const QString& text, const TextFont& font) {
  auto document = std::make_unique<QTextDocument>();
  // Points, not twips: the document's device is the 1,440-dpi one.
  QFont qfont = ReportFont(font);
  qfont.setPointSizeF(font.points);
  document->setDefaultFont(qfont);
  document->setPlainText(text);
  return document;
}

std::vector<std::pair<double, double>> DocumentLines(const QTextDocument& document) {
  std::vector<std::pair<double, double>> lines;
  QAbstractTextDocumentLayout* layout = document.documentLayout();
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QTextLayout* text = block.layout();
    if (!text) continue;
    const QRectF bounds = layout->blockBoundingRect(block);
    // Lines are placed within their block. With the block at 500 and its text starting at 0, a
    // line at 240 that is 230 high gives 740 to 970.
    const double origin = bounds.top() - text->boundingRect().top();
    for (int i = 0; i < text->lineCount(); ++i) {
      const QTextLine line = text->lineAt(i);
      lines.emplace_back(origin + line.y(), origin + line.y() + line.height());
    }
  }
  return lines;
}

}  // namespace hv::report
