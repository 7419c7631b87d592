/*
 * Shows the palette as a grid of swatches in a dialog and hands back the index clicked. SwatchRect
 * and SwatchAt share one cell layout, so painting and hit testing agree. A left release on a
 * swatch runs the callback, which stores the index and accepts the dialog; Choose waits for that
 * and answers none on any other ending.
 */
#include "platform/cad/palette_chooser.h"

#include <QDialogButtonBox>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>

#include "platform/cad/palette.h"

namespace hv::cad {

namespace {

// Rounds up so that a partly filled last row still gets its height.
constexpr int kRows = (Palette::kLast + kSwatchColumns - 1) / kSwatchColumns;
// The gap between swatches.
constexpr int kGap = 2;

class SwatchArea final : public QWidget {
 public:
  SwatchArea(int current, std::function<void(int)> chosen, QWidget* parent)
      : QWidget(parent), current_(current), chosen_(std::move(chosen)) {
    setFixedSize(kSwatchColumns * kSwatchCell, kRows * kSwatchCell);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    for (int i = Palette::kFirst; i <= Palette::kLast; ++i) {
      const RgbColor c = Palette::Rgb(i);
      painter.fillRect(SwatchRect(i), QColor(c.r, c.g, c.b));
    }
    // Values outside the palette, such as kColorByBlock or kColorByLayer, get no frame.
    if (current_ >= Palette::kFirst && current_ <= Palette::kLast) {
      painter.setPen(QPen(palette().highlight().color(), 2));
      painter.drawRect(SwatchRect(current_).adjusted(-1, -1, 0, 0));
    }
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    if (const auto index = SwatchAt(event->position().toPoint())) chosen_(*index);
  }

 private:
  int current_;
  std::function<void(int)> chosen_;
};

}  // namespace

QRect SwatchRect(int index) {
  // Half the gap lies on each side, so index 1 starts at pixel (1, 1) and neighbours stand kGap
  // apart.
  const int i = index - Palette::kFirst;
  return {(i % kSwatchColumns) * kSwatchCell + kGap / 2, (i / kSwatchColumns) * kSwatchCell + kGap / 2,
          kSwatchCell - kGap, kSwatchCell - kGap};
}

std::optional<int> SwatchAt(QPoint point) {
  if (point.x() < 0 || point.y() < 0) return std::nullopt;
  const int index = Palette::kFirst + (point.y() / kSwatchCell) * kSwatchColumns +
                    point.x() / kSwatchCell;
  // A point in a gap, or in a cell past the last index, picks nothing.
  if (point.x() >= kSwatchColumns * kSwatchCell || index > Palette::kLast ||
      !SwatchRect(index).contains(point))
    return std::nullopt;
  return index;
}

PaletteChooser::PaletteChooser(int index, QWidget* parent) : QDialog(parent) {
  auto* layout = new QVBoxLayout(this);
  swatches_ = new SwatchArea(
      index,
      [this](int chosen) {
        // Stored before accept() ends the dialog, because Choose reads it right after exec()
        // returns.
        chosen_ = chosen;
        accept();
      },
      this);
  layout->addWidget(swatches_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

std::optional<int> PaletteChooser::Choose(int index, QWidget* parent) {
  PaletteChooser dialog(index, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Chosen();
}

}  // namespace hv::cad
