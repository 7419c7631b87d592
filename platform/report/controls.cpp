/*
 * Keeps the members of the report controls in step when one of them is set. A field holds either a
 * text or a value, and each setter clears the other, so the last one set prints. A line stores no
 * frame: its edges are worked out from its two end points, and setting an edge or a size moves the
 * points. Pictures and rich-text documents are held by shared pointer, so replacing one in a
 * control leaves it intact for others that hold it.
 */
#include "platform/report/controls.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "base/ordinary_file.h"
#include "platform/report/report.h"
#include "platform/report/rich_text.h"

namespace hv::report {

void Control::SetFrame(int left, int top, int width, int height) {
  SetLeft(left);
  SetTop(top);
  SetWidth(width);
  SetHeight(height);
}

void Field::SetText(const QString& text) {
  text_ = text;
  value_ = std::monostate{};
  holdsValue_ = false;
}

void Field::SetValue(double value) {
  text_.clear();
  value_ = value;
  holdsValue_ = true;
}

void Field::SetValue(float value) {
  text_.clear();
  value_ = value;
  holdsValue_ = true;
}

// Counts as holding a value, which tells an empty value apart from an empty text.
void Field::ClearValue() {
  text_.clear();
  value_ = std::monostate{};
  holdsValue_ = true;
}

void Image::SetPicture(std::shared_ptr<const QImage> picture) {
  // A null image is stored as no picture, so a held picture is never a null one.
  if (picture && picture->isNull()) picture.reset();
  picture_ = std::move(picture);
}

void Image::SetPicture(const QImage& picture) {
  // The same picture set again (an image-list picture on every row) is kept once.
  if (picture_ && picture_->cacheKey() == picture.cacheKey()) return;
  SetPicture(std::make_shared<const QImage>(picture));
}

bool Image::SetPictureFromFile(const QString& path) {
  static constexpr std::array<const char*, 4> kFormats{"bmp", "jpeg", "gif", "png"};
  picture_.reset();
  // The name comes from a project or a catalogue: only an ordinary file of a
  // picture's size is read.
  std::string bytes;
  if (ReadOrdinaryFile(QFile::encodeName(path).toStdString(), kMaxPictureBytes, bytes) !=
      FileRefusal::None)
    return false;
  // Borrows the bytes without copying them, so they must outlive the reader.
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  // The format comes from the content, not the file's extension, and one outside the list is
  // refused before the picture is decoded.
  const QByteArray format = reader.format();
  if (std::none_of(kFormats.begin(), kFormats.end(), [&](const char* f) { return format == f; })) return false;
  QImage picture;
  if (!reader.read(&picture) || picture.isNull()) return false;
  SetPicture(std::make_shared<const QImage>(std::move(picture)));
  return true;
}

void Line::SetPoints(int x1, int y1, int x2, int y2) {
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
}

int Line::Left() const { return std::min(x1_, x2_); }
int Line::Top() const { return std::min(y1_, y2_); }
int Line::Width() const { return std::abs(x2_ - x1_); }
int Line::Height() const { return std::abs(y2_ - y1_); }

void Line::SetLeft(int left) {
  const int shift = left - Left();
  x1_ += shift;
  x2_ += shift;
}

void Line::SetTop(int top) {
  const int shift = top - Top();
  y1_ += shift;
  y2_ += shift;
}

void Line::SetWidth(int width) {
  // The left end stays and the other moves: with x1 = 100 and x2 = 40, a width of 90 keeps x2 and
  // sets x1 to 130.
  if (x2_ >= x1_) {
    x2_ = x1_ + width;
  } else {
    x1_ = x2_ + width;
  }
}

void Line::SetHeight(int height) {
  if (y2_ >= y1_) {
    y2_ = y1_ + height;
  } else {
    y1_ = y2_ + height;
  }
}

void RichTextBox::SetText(const QString& plainText) { document_ = PlainTextDocument(plainText, font_); }

void RichTextBox::SetDocument(std::shared_ptr<QTextDocument> document) { document_ = std::move(document); }

std::shared_ptr<const QTextDocument> RichTextBox::LaidOut(double width) {
  if (!document_) return nullptr;
  // Laying out again would move the lines under everyone who holds the document. With no other
  // holder, or at the same width, no copy is needed.
  if (LaidOutWidth(*document_) >= 0 && LaidOutWidth(*document_) != width && document_.use_count() > 1) {
    document_.reset(document_->clone(nullptr));
  }
  LayOutDocument(*document_, width);
  return document_;
}

SubReport::SubReport(QString name) : Control(std::move(name)) {}
SubReport::~SubReport() = default;

void SubReport::SetReport(ReportPtr<> report) {
  report_ = std::move(report);
  SetHeight(report_ ? report_->DesignedHeight() : 0);
}

}  // namespace hv::report
