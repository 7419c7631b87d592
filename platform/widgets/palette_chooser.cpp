/*
 * Lays out palette swatches in a grid, paints them and turns a click into an index for the dialog.
 * Painting and hit-testing share SwatchRect, so a click lands on what is drawn. A hit goes through
 * the area's callback to the dialog, which stores the index and accepts.
 */
#include "platform/widgets/palette_chooser.h"

#include <QDialogButtonBox>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>

namespace hv::widgets {

namespace {

// The gap between swatches.
constexpr int kGap = 2;

class SwatchArea final : public QWidget {
 public:
  SwatchArea(std::vector<QColor> colours, int current, std::function<void(int)> chosen, QWidget* parent)
      : QWidget(parent), colours_(std::move(colours)), current_(current), chosen_(std::move(chosen)) {
    const int count = static_cast<int>(colours_.size());
    // Rows are rounded up: 255 colours give (255 + 16) / 17 = 15 rows, so 306 by 270 pixels.
    setFixedSize(kSwatchColumns * kSwatchCell, (count + kSwatchColumns - 1) / kSwatchColumns * kSwatchCell);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    for (std::size_t i = 0; i < colours_.size(); ++i)
      painter.fillRect(SwatchRect(static_cast<int>(i) + 1), colours_[i]);
    // Framed after all the fills, so that no neighbouring swatch paints over the frame.
    if (current_ >= 1 && current_ <= static_cast<int>(colours_.size())) {
      painter.setPen(QPen(palette().highlight().color(), 2));
      painter.drawRect(SwatchRect(current_).adjusted(-1, -1, 0, 0));
    }
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    if (const auto index = SwatchAt(event->position().toPoint(), static_cast<int>(colours_.size())))
      chosen_(*index);
  }

 private:
  std::vector<QColor> colours_;
  int current_;
  std::function<void(int)> chosen_;
};

}  // namespace

QRect SwatchRect(int index) {
  const int i = index - 1;
  return {(i % kSwatchColumns) * kSwatchCell + kGap / 2, (i / kSwatchColumns) * kSwatchCell + kGap / 2,
          kSwatchCell - kGap, kSwatchCell - kGap};
}

// The cell under the point gives a candidate, whose rectangle then rules out the gaps: (20, 19)
// gives 1 + 1 * 17 + 1 = 19, and (18, 19) gives 19 too but is refused, as that swatch starts at x
// 19.
std::optional<int> SwatchAt(QPoint point, int count) {
  if (point.x() < 0 || point.y() < 0) return std::nullopt;
  const int index = 1 + (point.y() / kSwatchCell) * kSwatchColumns + point.x() / kSwatchCell;
  if (point.x() >= kSwatchColumns * kSwatchCell || index > count || !SwatchRect(index).contains(point))
    return std::nullopt;
  return index;
}

PaletteChooser::PaletteChooser(std::vector<QColor> colours, int index, QWidget* parent) : QDialog(parent) {
  auto* layout = new QVBoxLayout(this);
  swatches_ = new SwatchArea(
      std::move(colours), index,
      [this](int chosen) {
        // Stored before accept(), so that code reacting to the acceptance already finds it in
        // Chosen().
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

}  // namespace hv::widgets
