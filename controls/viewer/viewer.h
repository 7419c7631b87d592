// The standard-arrangement viewer: a fixed-size, display-only control that
// shows one standard road project as a picture of its arrangement with the
// project's dimensions, luminaire names and road surface printed over it.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QVariantMap>
#include <QWidget>

#include <memory>

#include "controls/viewer/arrangement.h"
#include "controls/viewer/standard_view_source.h"

class QPainter;

namespace hv::standardviewer {

class Viewer : public QWidget {
  Q_OBJECT

 public:
  // The control's fixed size: 7255 x 4270 twips, a drawing surface of
  // 482 x 283 pixels without a frame.
  static constexpr int kWidthTwips = 7255;
  static constexpr int kHeightTwips = 4270;

  explicit Viewer(QWidget* parent = nullptr);
  ~Viewer() override;

  // The standard road to show; not persisted. Handing one over draws
  // nothing: the picture follows at the next Refresh.
  std::shared_ptr<const StandardViewSource> Standard() const { return standard_; }
  void Standard(std::shared_ptr<const StandardViewSource> New_Standard);

  QColor BackColor() const { return backColor_; }
  void BackColor(const QColor& New_BackColor);

  QFont Font() const { return font(); }
  void Font(const QFont& New_Font);

  // Chooses the picture of the held standard, fills the layout and repaints.
  // Fails with E_POINTER without a standard; a refusal of the engine while
  // the picture is chosen is answered unchanged.
  [[nodiscard]] Status Refresh();

  // Paints the whole surface (background, picture, lane lines and texts) in
  // surface pixels, on any device: the window's paint and a report's print
  // both come here. Answers the refusal that stopped the overlay, if any.
  [[nodiscard]] Status Paint(QPainter& painter) const;

  // The host's property bag: "BackColor" and "Font".
  void WriteProperties(QVariantMap& bag) const;
  void ReadProperties(const QVariantMap& bag);

  // State the paint reads: the chosen picture (0 for none) and the layout.
  int PictureNumber() const { return pictureNumber_; }
  const QImage& SurfacePicture() const { return picture_; }
  const ArrangementLayout& Layout() const { return layout_; }

 signals:
  // A property changed, so that the host saves it again.
  void PropertyChanged(const QString& name);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor AmbientBackColor() const;
  QFont AmbientFont() const;

  std::shared_ptr<const StandardViewSource> standard_;
  QColor backColor_;
  QImage picture_;
  int pictureNumber_ = 0;
  ArrangementLayout layout_;
};

}  // namespace hv::standardviewer
