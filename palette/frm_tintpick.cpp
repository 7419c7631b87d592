/*
 * Builds the fixed-size palette window and joins its boxes and buttons to colour picking, ramp
 * generation and palette files. The box backgrounds hold the palette itself: Colours() reads it
 * back from them and SetColours() writes it, so the generation commands read the boxes, change a
 * copy and write it back. Box clicks arrive through eventFilter(), button clicks through signals.
 * Loading and saving both ask for a path through AskPaletteFile(), which remembers the folder of
 * the last chosen file for the next dialog of either kind.
 */
#include "palette/frm_tintpick.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

#include "catalog/paths/data_folder.h"
#include "palette/frm_tintpick_model.h"
#include "platform/widgets/desktop.h"
#include "platform/widgets/workbook_export.h"

namespace hv::palette {
namespace {

const QString kTitle = QStringLiteral("Tintpick");
constexpr Colour kWhite = 0xFFFFFF;

std::filesystem::path LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The program's 32 x 32 icon: a ramp of palette boxes from a dark blue.
QIcon TintpickIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  // Stored colours keep blue in the third byte, so 0x600000 is blue 96 without red or green; the
  // other 16 entries are zero until GenerateA() works on the palette.
  Palette ramp{0x600000};
  GenerateA(ramp);
  painter.setPen(Qt::black);
  for (int i = 0; i < 4; ++i) {
    // The boxes start at x = 1, 9, 17 and 25; the last one ends at pixel 30, inside the 32.
    const QRect box(1 + 8 * i, 4, 6, 24);
    // Four boxes sample the 17 colours at indexes 0, 5, 10 and 15.
    painter.fillRect(box, widgets::ColourFromStored(ramp[5 * i]));
    // An outline drawn with a one-pixel pen comes out one pixel larger than its rectangle, so the
    // rectangle shrinks by one to keep the outline on the filled area.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
  }
  return QIcon(pixmap);
}

}  // namespace

frmTintpick::frmTintpick(QWidget* parent) : QWidget(parent) {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setObjectName(QStringLiteral("frmTintpick"));
  setWindowTitle(kTitle);
  setWindowIcon(TintpickIcon());
  setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

  const TintpickLayout layout =
      LayOutTintpick(widgets::ScreenTwipsPerPixelX(), widgets::ScreenTwipsPerPixelY());
  // The controls get absolute places and no Qt layout moves them, so the window must not be
  // resized.
  setFixedSize(layout.client);

  for (std::size_t i = 0; i < kPaletteSize; ++i) {
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("pctColor%1").arg(i));
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A child widget does not paint its Window colour unless told to; without this the box would
    // show the parent's background instead of its palette colour.
    box->setAutoFillBackground(true);
    box->setFocusPolicy(Qt::StrongFocus);
    box->setGeometry(layout.boxes[i]);
    box->installEventFilter(this);
    // SetBoxColour() reaches the box through this array, so the pointer must be stored before the
    // call.
    pctColor_[i] = box;
    SetBoxColour(i, kWhite);
  }

  const auto label = [this](const QString& name, const QString& caption, QPoint at) {
    auto* l = new QLabel(caption, this);
    l->setObjectName(name);
    l->move(at);
    // No layout sizes the label, so it must take the size of its text here.
    l->adjustSize();
    return l;
  };
  lblmin_ = label(QStringLiteral("lblmin"), QStringLiteral("Min"), layout.minLabel);
  lblMax_ = label(QStringLiteral("lblMax"), QStringLiteral("Max"), layout.maxLabel);

  const auto button = [this](const QString& name, const QString& caption, const QRect& place,
                             void (frmTintpick::*action)()) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setGeometry(place);
    connect(b, &QPushButton::clicked, this, action);
    return b;
  };
  cmdGenerate_ = button(QStringLiteral("cmdGenerate"), QStringLiteral("Generate A"), layout.generate,
                        &frmTintpick::GenerateTowardLight);
  cmdGenerate_->setToolTip(QStringLiteral("Min Color to White"));
  cmdBicolor_ = button(QStringLiteral("cmdBicolor"), QStringLiteral("Generate B"), layout.bicolor,
                       &frmTintpick::GenerateBetweenColors);
  cmdBicolor_->setToolTip(QStringLiteral("Min Color to Max Color"));
  cmdLoad_ = button(QStringLiteral("cmdLoad"), QStringLiteral("Load Palette"), layout.load,
                    &frmTintpick::LoadPalette);
  cmdSave_ = button(QStringLiteral("cmdSave"), QStringLiteral("Save As ..."), layout.save,
                    &frmTintpick::SavePalette);

  // Focus order: Generate A, Save As, Load Palette, the boxes, Generate B.
  std::vector<QWidget*> order{cmdGenerate_, cmdSave_, cmdLoad_};
  order.insert(order.end(), pctColor_.begin(), pctColor_.end());
  order.push_back(cmdBicolor_);
  // setTabOrder() links two widgets at a time, so the 21 widgets are chained by 20 calls, made
  // from first to last.
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

  if (const QScreen* screen = this->screen())
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

Palette frmTintpick::Colours() const {
  Palette colours{};
  for (std::size_t i = 0; i < kPaletteSize; ++i)
    colours[i] = widgets::StoredFromColour(pctColor_[i]->palette().color(QPalette::Window));
  return colours;
}

// Handles the releases of the 17 boxes, which as plain frames have no clicked signal. Other
// events, and releases that are no click, go on to the base class.
bool frmTintpick::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // A watched object that is not a box gives end(), which is tested before the iterator is used.
    const auto box = std::find(pctColor_.begin(), pctColor_.end(), watched);
    // A click is a left press and release over the same box.
    if (box != pctColor_.end() && mouse->button() == Qt::LeftButton &&
        (*box)->rect().contains(mouse->position().toPoint())) {
      PickColour(static_cast<std::size_t>(box - pctColor_.begin()));
      // True ends the event here, so the box itself does not see the release.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// One starting colour serves all boxes: the dialog opens at the colour last chosen for any of
// them, not at the clicked box's own. Cancelling changes neither the box nor that starting colour.
void frmTintpick::PickColour(std::size_t index) {
  const std::optional<quint32> chosen = widgets::AskColour(dialogColour_);
  if (!chosen) return;
  dialogColour_ = *chosen;
  SetBoxColour(index, *chosen);
}

void frmTintpick::GenerateTowardLight() {
  Palette colours = Colours();
  steps_ = GenerateA(colours);
  SetColours(colours);
}

void frmTintpick::GenerateBetweenColors() {
  Palette colours = Colours();
  steps_ = GenerateB(colours);
  SetColours(colours);
}

void frmTintpick::LoadPalette() {
  const std::optional<QString> path = AskPaletteFile(widgets::FileDialogKind::Open, QStringLiteral("Choose Palette"));
  if (!path) return;
  // Only a whole palette of colours reaches the boxes: a value with a top
  // byte is no colour, and half a palette would pass for a loaded one.
  std::string why;
  const std::optional<Palette> colours = ReadColourPalette(LocalPath(*path), &why);
  if (!colours) {
    widgets::ShowMessage(QStringLiteral("The palette \"%1\" cannot be read: %2.\n\nThe colours are as they were.")
                             .arg(QDir::toNativeSeparators(*path), QString::fromStdString(why)),
                         kTitle, widgets::MessageButtons::Ok, widgets::MessageIcon::Warning);
    return;
  }
  SetColours(*colours);
}

void frmTintpick::SavePalette() {
  const std::optional<QString> path =
      AskPaletteFile(widgets::FileDialogKind::Save, QStringLiteral("Save Palette As ..."));
  if (!path) return;
  // The boxes are read after the dialog has closed, and the write happens in the condition, so a
  // message appears only for a failed status.
  if (const Status written = WritePalette(LocalPath(*path), Colours()); written.failed())
    widgets::ShowMessage(QStringLiteral("The palette \"%1\" cannot be written: %2.\n\nA palette already there is as it was.")
                             .arg(QDir::toNativeSeparators(*path), widgets::StorageReason(written)),
                         kTitle, widgets::MessageButtons::Ok, widgets::MessageIcon::Error);
}

void frmTintpick::SetBoxColour(std::size_t index, Colour colour) {
  // Starting from the box's own palette keeps its other colour roles, which the sunken frame is
  // drawn with.
  QPalette palette = pctColor_[index]->palette();
  // A set top byte makes the number larger than white, so one comparison finds it: 0x01000000 is
  // above 0xFFFFFF.
  palette.setColor(QPalette::Window, widgets::ColourFromStored(colour > kWhite ? kWhite : colour));
  pctColor_[index]->setPalette(palette);
}

void frmTintpick::SetColours(const Palette& colours) {
  for (std::size_t i = 0; i < kPaletteSize; ++i) SetBoxColour(i, colours[i]);
}

std::optional<QString> frmTintpick::AskPaletteFile(widgets::FileDialogKind kind, const QString& title) {
  if (lastFolder_.isEmpty()) {
    lastFolder_ = QString::fromStdString(catalog::DataFolder().string());
    // A new user has no data folder yet; the dialogs should still open there.
    QDir().mkpath(lastFolder_);
  }
  widgets::FileRequest request;
  request.kind = kind;
  request.title = title;
  request.filter = QStringLiteral("Palette File (*.lrf)|*.lrf");
  request.filterIndex = 1;
  request.folder = lastFolder_;
  request.defaultExtension = QStringLiteral("*.lrf");
  // Saving asks before replacing a file, opening insists on an existing one; the kind decides both
  // flags.
  request.overwritePrompt = kind == widgets::FileDialogKind::Save;
  request.mustExist = kind == widgets::FileDialogKind::Open;
  const std::optional<QString> path = widgets::AskFile(request);
  if (!path || path->isEmpty()) return std::nullopt;
  // Remembered as soon as a file is chosen, so the next dialog opens there even when reading or
  // writing this file fails.
  lastFolder_ = QFileInfo(*path).absolutePath();
  return path;
}

}  // namespace hv::palette
