#include "controls/photometric/picture.h"

#include <QBuffer>
#include <QDataStream>
#include <QIODevice>

namespace hv::photometric {

namespace {
// "lt\0\0": the tag that opens a persisted picture.
constexpr quint32 kPictureMagic = 0x0000746C;
}  // namespace

int PixelsToHimetric(int pixels, int dpi) {
  if (dpi <= 0) return 0;
  return static_cast<int>((static_cast<long long>(pixels) * 2540 + dpi / 2) / dpi);
}

int HimetricToPixels(int himetric, int dpi) {
  return static_cast<int>((static_cast<long long>(dpi) * himetric + 1270) / 2540);
}

std::shared_ptr<Picture> Picture::FromImage(const QImage& image) {
  auto dpiX = image.dotsPerMeterX() > 0 ? qRound(image.dotsPerMeterX() * 0.0254) : 96;
  auto dpiY = image.dotsPerMeterY() > 0 ? qRound(image.dotsPerMeterY() * 0.0254) : 96;
  return FromImage(image, QSize(PixelsToHimetric(image.width(), dpiX),
                                PixelsToHimetric(image.height(), dpiY)));
}

std::shared_ptr<Picture> Picture::FromImage(const QImage& image, QSize himetric) {
  auto p = std::make_shared<Picture>();
  p->bitmap_ = image;
  p->himetric_ = himetric;
  return p;
}

QSize Picture::PixelSize(int dpiX, int dpiY) const {
  return QSize(HimetricToPixels(himetric_.width(), dpiX), HimetricToPixels(himetric_.height(), dpiY));
}

bool Picture::Save(QIODevice& out) const {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!bitmap_.isNull() && !bitmap_.save(&buffer, "PNG")) return false;
  QDataStream s(&out);
  s.setByteOrder(QDataStream::LittleEndian);
  s << kPictureMagic << qint32(himetric_.width()) << qint32(himetric_.height())
    << quint32(png.size());
  if (s.writeRawData(png.constData(), png.size()) != png.size()) return false;
  return s.status() == QDataStream::Ok;
}

std::shared_ptr<Picture> Picture::Load(QIODevice& in) {
  QDataStream s(&in);
  s.setByteOrder(QDataStream::LittleEndian);
  quint32 magic = 0, size = 0;
  qint32 w = 0, h = 0;
  s >> magic >> w >> h >> size;
  if (s.status() != QDataStream::Ok || magic != kPictureMagic) return nullptr;
  // The count comes from outside: never allocate more than is there.
  if (in.isSequential() ? size > (1u << 30) : size > quint64(in.size() - in.pos())) return nullptr;
  QByteArray png = in.read(size);
  if (png.size() != static_cast<qsizetype>(size)) return nullptr;
  QImage image;
  if (size > 0 && !image.loadFromData(png, "PNG")) return nullptr;
  return FromImage(image, QSize(w, h));
}

std::shared_ptr<Picture> Picture::Clone() const {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  if (!Save(buffer)) return nullptr;
  buffer.close();
  buffer.open(QIODevice::ReadOnly);
  return Load(buffer);
}

}  // namespace hv::photometric
