// frmTintpick, the palette program's one window: 17 colour boxes, the two
// generation commands, and loading and saving palette files. The boxes are the
// palette: the window keeps no other copy. Every dialog and message goes
// through the widget layer's presenter.
#pragma once

#include <QFrame>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>

#include "palette/colour_steps.h"
#include "platform/widgets/presenter.h"

class QLabel;
class QPushButton;

namespace hv::palette {

class frmTintpick : public QWidget {
  Q_OBJECT

 public:
  explicit frmTintpick(QWidget* parent = nullptr);

  // The colours the boxes show, box 0 first.
  Palette Colours() const;
  // pctColor(index), index 0 to 16.
  QWidget* Box(std::size_t index) const { return pctColor_[index]; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PickColour(std::size_t index);
  void GenerateTowardLight();
  void GenerateBetweenColors();
  void LoadPalette();
  void SavePalette();

  // A colour with a top byte makes the box white: it is no colour.
  void SetBoxColour(std::size_t index, Colour colour);
  void SetColours(const Palette& colours);
  // The chosen file, none when the dialog was cancelled or gave no name.
  std::optional<QString> AskPaletteFile(widgets::FileDialogKind kind, const QString& title);

  std::array<QFrame*, kPaletteSize> pctColor_{};
  QLabel* lblmin_ = nullptr;
  QLabel* lblMax_ = nullptr;
  QPushButton* cmdGenerate_ = nullptr;
  QPushButton* cmdBicolor_ = nullptr;
  QPushButton* cmdLoad_ = nullptr;
  QPushButton* cmdSave_ = nullptr;

  ColorSteps steps_;
  // The colour dialog starts from the colour it last gave, as one shared
  // dialog component does; the window never sets it.
  Colour dialogColour_ = 0;
  // Where the file dialogs open: the data folder until a file was chosen.
  QString lastFolder_;
};

}  // namespace hv::palette
