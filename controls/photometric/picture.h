// Picture objects of the diagram controls: a bitmap together with its size in
// HIMETRIC units (0.01 mm), which decides how large the controls draw it.
#pragma once

#include <QImage>
#include <QSize>

#include <memory>

class QIODevice;

namespace hv::photometric {

class Picture {
 public:
  // The HIMETRIC size comes from the image's own resolution.
  static std::shared_ptr<Picture> FromImage(const QImage& image);
  static std::shared_ptr<Picture> FromImage(const QImage& image, QSize himetric);

  const QImage& Bitmap() const { return bitmap_; }
  void Bitmap(const QImage& image) { bitmap_ = image; }
  QSize Himetric() const { return himetric_; }
  // Size in pixels at the given resolution, rounded as the platform rounds it.
  QSize PixelSize(int dpiX, int dpiY) const;

  // The object's persisted form; Load answers null for data it cannot read.
  bool Save(QIODevice& out) const;
  static std::shared_ptr<Picture> Load(QIODevice& in);
  // A copy made through the persisted form, so it shares nothing with this one.
  std::shared_ptr<Picture> Clone() const;

 private:
  QImage bitmap_;
  QSize himetric_;
};

// HIMETRIC length of `pixels` at `dpi` and back (integer, rounded to nearest).
int PixelsToHimetric(int pixels, int dpi);
int HimetricToPixels(int himetric, int dpi);

}  // namespace hv::photometric
