// A small dialog showing the colours of an indexed palette (the drawing's 255
// colours) as swatches: opened on an index, a click on a swatch chooses it and
// closes the dialog; Cancel (or Esc) chooses nothing. The presenter opens it
// (PaletteIndex); nothing else shows it.
#pragma once

#include <QColor>
#include <QDialog>
#include <QRect>

#include <optional>
#include <vector>

namespace hv::widgets {

// Where the swatch of a palette index 1 to `count` lies in the swatch area,
// and the index under a point of it (none between or outside the swatches).
inline constexpr int kSwatchColumns = 17;
inline constexpr int kSwatchCell = 18;
QRect SwatchRect(int index);
std::optional<int> SwatchAt(QPoint point, int count);

class PaletteChooser : public QDialog {
  Q_OBJECT

 public:
  // `colours` are those of indexes 1, 2...; opened on `index`, shown framed
  // (an index outside the palette frames none).
  PaletteChooser(std::vector<QColor> colours, int index, QWidget* parent = nullptr);

  // The chosen index once the dialog was accepted; none otherwise.
  std::optional<int> Chosen() const { return chosen_; }
  // The swatch area, for clicks.
  QWidget* Swatches() const { return swatches_; }

 private:
  QWidget* swatches_ = nullptr;
  std::optional<int> chosen_;
};

}  // namespace hv::widgets
