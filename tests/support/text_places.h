// What a window or a page draws, read as texts and their boxes.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <vector>

namespace hvtest {

// A paint device that keeps each text drawn on it with the box it takes,
// and draws nothing.
class TextPlaces final : public QPaintDevice {
 public:
  struct Drawn {
    QString text;
    QRectF box;
  };
  // Filled in drawing order; painting again on the same object appends to it.
  std::vector<Drawn> drawn;
  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
      case PdmHeight:
        return 10000;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmDepth:
        return 32;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        // Qt divides this by the same scale factor, so it reads back as a ratio of 1.
        return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
      default:
        return 1000;
    }
  }

 private:
  class Engine final : public QPaintEngine {
   public:
    // Claiming every feature leaves transforms to the engine instead of QPainter's emulation, so
    // text positions arrive unmapped.
    explicit Engine(std::vector<Drawn>& drawn) : QPaintEngine(QPaintEngine::AllFeatures), drawn_(drawn) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
      // Only a changed transform is flagged, so the last one is kept for the texts that follow.
      if (state.state() & QPaintEngine::DirtyTransform) transform_ = state.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
      // The point is the baseline's left end: a baseline at y 50 with ascent 12 and descent 3
      // gives a top of 38 and a height of 15.
      const QRectF box(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
      drawn_.push_back({item.text(), transform_.mapRect(box)});
    }
    Type type() const override { return QPaintEngine::User; }

   private:
    std::vector<Drawn>& drawn_;
    QTransform transform_;
  };
  // Mutable because paintEngine() is const yet hands out a writable engine.
  mutable Engine engine_{drawn};
};

}  // namespace hvtest
