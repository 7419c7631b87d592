// A small dialog showing the 255 colours of the drawing's palette as swatches:
// opened on an index, a click on a swatch chooses it and closes the dialog;
// Cancel (or Esc) chooses nothing.
#pragma once

#include <QDialog>
#include <QRect>

#include <optional>

namespace hv::cad {

// Where the swatch of a palette index 1 to 255 lies in the swatch area, and
// the index under a point of it (none between or outside the swatches).
inline constexpr int kSwatchColumns = 17;
inline constexpr int kSwatchCell = 18;
QRect SwatchRect(int index);
std::optional<int> SwatchAt(QPoint point);

class PaletteChooser : public QDialog {
  Q_OBJECT

 public:
  // Opened on `index`, shown framed (an index outside 1 to 255 frames none).
  explicit PaletteChooser(int index, QWidget* parent = nullptr);

  // The chosen index once the dialog was accepted; none otherwise.
  std::optional<int> Chosen() const { return chosen_; }
  // The swatch area, for clicks.
  QWidget* Swatches() const { return swatches_; }

  // Shows the dialog modally.
  static std::optional<int> Choose(int index, QWidget* parent = nullptr);

 private:
  QWidget* swatches_ = nullptr;
  std::optional<int> chosen_;
};

}  // namespace hv::cad
