/*
 * Runs a modal open or save dialog built on Qt's own QFileDialog, places it, and can add a pane
 * showing the start of the selected file. The setters copy position and preview choices into a
 * per-thread state, which InitDialog reads when a dialog opens. Show configures the dialog first,
 * then calls InitDialog, runs the modal loop and ends with DestroyDialog. While the loop runs,
 * selection changes go through SelectionChanged to PreviewText, and the decoded text lands in the
 * shared pane. PaneLayout waits for the first show event to divide the splitter, because widths
 * are not final before that.
 */
#include "controls/commdlg/comm_dlg_ext.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <cmath>

#include "base/ordinary_file.h"
#include "platform/widgets/modal_run.h"

namespace hv::commdlg {
namespace {

// The folder that holds this library.
QString LibraryFolder() {
  // dladdr finds the loaded module that contains the code of Shared, so the folder follows where
  // the library was loaded from, not the working directory.
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&CdlgMoule::Shared), &info) && info.dli_fname)
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
  return QString();
}

// Lays the pane out once the dialog has its final size: the file list ends
// under the right end of the first combo box and the pane takes the rest, up
// to 10 pixels inside the dialog's right edge.
class PaneLayout : public QObject {
 public:
  PaneLayout(QFileDialog& dialog, QSplitter* splitter, QComboBox* combo)
      : QObject(&dialog), dialog_(dialog), splitter_(splitter), combo_(combo) {
    // The dialog is also the QObject parent, so the filter lives exactly as long as the dialog it
    // watches and needs no separate delete.
    dialog.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // A widget can receive several show events. Acting on the first one alone keeps a splitter
    // position the user has since dragged.
    if (watched == &dialog_ && event->type() == QEvent::Show && !done_) {
      done_ = true;
      Apply();
    }
    return false;
  }

 private:
  void Apply() {
    // The splitter pointer is null when the pane went into the grid layout instead, and then there
    // is nothing to divide.
    if (!splitter_ || splitter_->count() < 2) return;
    QList<int> sizes = splitter_->sizes();
    int total = 0;
    for (int s : sizes) total += s;
    const int splitterRight = splitter_->mapTo(&dialog_, QPoint(splitter_->width(), 0)).x();
    const int limit = combo_ ? combo_->mapTo(&dialog_, QPoint(combo_->width(), 0)).x() - 1 : splitterRight - 200;
    const int paneLeft = limit + 3;
    const int paneRight = std::min(splitterRight, dialog_.width() - 10);
    // With the combo box ending at 400 and both the splitter and the dialog at 640, limit is 399,
    // the pane spans 402 to 630 and gets 228 pixels. The floor of 60 keeps it visible in a narrow
    // dialog.
    int pane = std::max(paneRight - paneLeft, 60);
    int before = 0;
    for (int i = 0; i + 2 < sizes.size(); ++i) before += sizes[i];
    sizes.last() = pane;
    // Widgets left of the file list keep their widths and the list takes the remainder: sizes 100,
    // 400, 120 with a pane of 228 leave it 620 - 100 - 228 = 292. If a floor of 60 makes the sum
    // differ from the total, QSplitter redistributes the difference.
    sizes[sizes.size() - 2] = std::max(total - before - pane, 60);
    splitter_->setSizes(sizes);
  }

  QFileDialog& dialog_;
  QPointer<QSplitter> splitter_;
  QPointer<QComboBox> combo_;
  bool done_ = false;
};

}  // namespace

// ---------------------------------------------------------------- CommDlgExt

CommDlgExt::CommDlgExt() = default;
CommDlgExt::~CommDlgExt() = default;

// Constructing an object writes nothing to the shared state. Until a setter runs, a dialog uses
// the values left by an earlier object of the thread, even though this object's getters return its
// own defaults.
void CommDlgExt::ShowPreview(bool value) {
  showPreview_ = value;
  CdlgMoule::Shared().ShowPreview = value;
}

void CommDlgExt::NoPreviewRes(const QString& value) {
  noPreviewRes_ = value;
  CdlgMoule::Shared().NoPreviewRes = value;
}

void CommDlgExt::Left(std::int32_t value) {
  left_ = value;
  CdlgMoule::Shared().Left = value;
}

void CommDlgExt::Top(std::int32_t value) {
  top_ = value;
  CdlgMoule::Shared().Top = value;
}

Status CommDlgExt::ShowOpen() { return Show(false); }
Status CommDlgExt::ShowSave() { return Show(true); }

Status CommDlgExt::Show(bool save) {
  if (fileName_.size() > kMaxFileName) return kInvalidProcedureCall;

  QFileDialog dialog(owner_ ? owner_->window() : nullptr);
  const CdlgMoule::DialogSetup setup = CdlgMoule::MapFlags(flags_ | OFNexplorer | OFNEnableHook, save);
  dialog.setOptions(setup.options);
  dialog.setAcceptMode(setup.acceptMode);
  dialog.setFileMode(setup.fileMode);
  if (dialogTitle_) dialog.setWindowTitle(*dialogTitle_);
  const QStringList filters = CdlgMoule::NameFilters(filter_);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // Zero, a negative number or an index past the last filter selects the first entry; 2 selects
    // filters[1].
    const int index = filterIndex_ >= 1 && filterIndex_ <= filters.size() ? filterIndex_ - 1 : 0;
    dialog.selectNameFilter(filters[index]);
  }
  const QString suffix = CdlgMoule::DefaultSuffix(defaultExt_);
  if (!suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
  // The directory must be set before selectFile: a relative name is looked up in the current
  // directory, and an absolute one switches the dialog to its own folder.
  dialog.setDirectory(initDir_.isEmpty() ? LibraryFolder() : initDir_);
  if (!fileName_.isEmpty()) dialog.selectFile(fileName_);

  QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog,
                   [](const QString& path) { CdlgMoule::SelectionChanged(path); });
  CdlgMoule::InitDialog(dialog, owner_);
  const int result = hv::widgets::ShowModal(dialog);
  // Runs for both outcomes while the dialog still exists, since the pane is a child of the dialog.
  CdlgMoule::DestroyDialog();

  if (result == QDialog::Accepted) {
    const QStringList files = dialog.selectedFiles();
    // An accepted dialog with an empty list falls through to the cancel result below.
    if (!files.isEmpty()) {
      // Several files chosen: the dialog answers their folder.
      fileName_ = files.size() == 1 ? files.front() : QFileInfo(files.front()).absolutePath();
      return {};
    }
  }
  return cancelError_ ? Status(kInvalidProcedureCall) : Status();
}

// ---------------------------------------------------------------- CdlgMoule

namespace CdlgMoule {

SharedDialogState& Shared() {
  thread_local SharedDialogState state;
  return state;
}

int RoundHalfEven(double value) {
  const double floor = std::floor(value);
  const double rest = value - floor;
  double r = floor;
  if (rest > 0.5) r = floor + 1;
  else if (rest == 0.5) r = std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
  return static_cast<int>(r);
}

QRect PlaceDialog(const QRect& dialog, const std::optional<QRect>& owner, const QRect& screen,
                  bool showPreview, std::int32_t left, std::int32_t top) {
  const int width = dialog.width();
  const int height = dialog.height();
  QPoint position;
  // Zero means "not set" for either coordinate, so left 0 with top 200 still centres the dialog.
  if (left != 0 && top != 0) {
    position = QPoint(left, top);
  } else {
    // Centred with the width before widening: a widened dialog sits 50 pixels right.
    const QRect over = owner ? *owner : screen;
    // An owner at x 100 that is 801 wide and a dialog 600 wide give 100 + 100.5 = 200.5, rounded
    // to 200.
    position = QPoint(RoundHalfEven(over.left() + (over.width() - width) / 2.0),
                      RoundHalfEven(over.top() + (over.height() - height) / 2.0));
  }
  return QRect(position, QSize(showPreview ? width + 100 : width, height));
}

QStringList NameFilters(const QString& filter) {
  QStringList result;
  if (filter.isEmpty()) return result;
  const QStringList items = filter.split(QLatin1Char('|'));
  // Stepping by two with i + 1 in range drops a trailing text without a pattern.
  // "Logs|*.txt;*.log|All|*.*" becomes "Logs (*.txt *.log)" and "All (*)".
  for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
    QStringList patterns;
    for (const QString& p : items[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const QString pattern = p.trimmed();
      if (pattern.isEmpty()) continue;
      // Qt takes "*.*" literally and would hide names without a dot.
      patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
    }
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    // The patterns go in parentheses at the end, where the dialog reads them;
    // the dialog hides that part, so the list shows the callers' text.
    result << items[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return result;
}

QString DefaultSuffix(const QString& defaultExt) {
  QString suffix = defaultExt.trimmed();
  while (suffix.startsWith(QLatin1Char('*')) || suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
  // Only leading stars and dots are stripped, so "*.tar.gz" gives "tar.gz". A wildcard that
  // remains, as in "ht?", cannot be part of a real file name, so no suffix is set.
  if (suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?'))) return QString();
  return suffix;
}

DialogSetup MapFlags(std::int32_t flags, bool save) {
  // InitDialog looks up the splitter and combo box as child widgets, which exist only in Qt's own
  // dialog, hence DontUseNativeDialog. AnyFile stays in force for saving, so a new name can be
  // typed.
  DialogSetup s{save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen, QFileDialog::AnyFile,
                QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails};
  if (flags & OFNNoDereferenceLinks) s.options |= QFileDialog::DontResolveSymlinks;
  if (save) {
    // Qt asks before overwriting by default, so the option is set when the caller's bit is absent.
    if (!(flags & OFNOverwritePrompt)) s.options |= QFileDialog::DontConfirmOverwrite;
  } else if (flags & OFNAllowMultiselect) {
    // Multiple selection is tested first and wins when both bits are set; ExistingFiles also
    // requires the files to exist.
    s.fileMode = QFileDialog::ExistingFiles;
  } else if (flags & OFNFileMustExist) {
    s.fileMode = QFileDialog::ExistingFile;
  }
  return s;
}

QString DecodeCp1252(const QByteArray& bytes) {
  // Bytes 0x80..0x9F; 0 marks the five CP1252 leaves undefined, which pass
  // through as the control character of the same number.
  static constexpr std::array<char16_t, 32> kHigh = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  QString text;
  text.reserve(bytes.size());
  for (char c : bytes) {
    // Plain char may be signed; without the cast, bytes from 0x80 up would be negative and miss
    // the range test.
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0) text.append(QChar(kHigh[b - 0x80]));
    else text.append(QChar(static_cast<char16_t>(b)));
  }
  return text;
}

std::optional<QString> PreviewText(const QString& path, const QString& noPreviewRes) {
  if (path.isEmpty()) return std::nullopt;
  if (path.size() > kMaxFileName - 1) return QString();
  const QFileInfo info(path);
  // Folders, missing paths and anything but a plain file (a pipe would block
  // the dialog) show an empty pane.
  if (!info.exists() || !info.isFile()) return QString();
  const qint64 size = info.size();
  if (size <= 0) return QString();

  // Yields exactly count bytes or nothing. A short read, for instance of a file that shrank after
  // its size was taken, counts as a failure.
  auto attempt = [&](qint64 count) -> std::optional<QByteArray> {
    // Opened without waiting: a pipe put in the file's place since it was
    // looked at would hold the dialog.
    const hv::OrdinaryFile file = hv::OrdinaryFile::Open(QFile::encodeName(path).toStdString(), hv::kAnySize);
    if (!file.ok()) return std::nullopt;
    QByteArray bytes(count, '\0');
    const ssize_t got = ::pread(file.fd(), bytes.data(), static_cast<std::size_t>(count), 0);
    bytes.resize(got < 0 ? 0 : static_cast<qsizetype>(got));
    // Read as text, an end-of-file mark ends the file early.
    if (bytes.size() < count || bytes.contains('\x1A')) return std::nullopt;
    return bytes;
  };
  const qint64 want = std::min<qint64>(size, kPreviewLimit);
  std::optional<QByteArray> bytes = attempt(want);
  // Dropping one byte rescues a file whose last byte is the mark: 500 bytes ending in 26 fail,
  // then 499 succeed. A mark further in fails both times. A one-byte file holding just the mark is
  // retried with count 0 and shows an empty pane.
  if (!bytes) bytes = attempt(want - 1);
  if (!bytes) return noPreviewRes.isEmpty() ? QStringLiteral("No preview") : noPreviewRes;
  const qsizetype nul = bytes->indexOf('\0');
  if (nul >= 0) bytes->truncate(nul);
  return DecodeCp1252(*bytes);
}

void InitDialog(QFileDialog& dialog, QWidget* owner) {
  SharedDialogState& st = Shared();
  dialog.ensurePolished();
  // A dialog without an explicit size is given its size hint now, because the centring below needs
  // a real width and height.
  if (!dialog.testAttribute(Qt::WA_Resized)) dialog.resize(dialog.sizeHint());

  const QRect frame = dialog.frameGeometry();
  std::optional<QRect> ownerFrame;
  if (owner) ownerFrame = owner->window()->frameGeometry();
  QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  const QRect screenRect = screen ? screen->geometry() : QRect();
  const QRect placed = PlaceDialog(frame, ownerFrame, screenRect, st.ShowPreview, st.Left, st.Top);
  dialog.move(placed.topLeft());
  // PlaceDialog works on the outer frame but resize takes the inner size, so the decoration is
  // subtracted: frame 610, inner 600, placed 710 gives 700.
  dialog.resize(placed.size() - (frame.size() - dialog.size()));

  if (!st.ShowPreview) return;
  auto* pane = new QPlainTextEdit(&dialog);
  pane->setObjectName(QStringLiteral("preview"));
  pane->setReadOnly(true);
  pane->setLineWrapMode(QPlainTextEdit::NoWrap);
  pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  pane->setFrameShape(QFrame::StyledPanel);
  pane->setFrameShadow(QFrame::Sunken);
  QComboBox* combo = dialog.findChild<QComboBox*>();
  if (combo) pane->setFont(combo->font());
  // Beside the file list, so that the buttons stay at the widened right edge.
  auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
  if (splitter) {
    // The pane has to be the last widget, with the file list just before it, because PaneLayout
    // addresses both by counting from the end.
    splitter->addWidget(pane);
    splitter->setCollapsible(splitter->indexOf(pane), false);
  } else if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    // Without the splitter, the pane takes a new column after the last one and spans all rows.
    grid->addWidget(pane, 0, grid->columnCount(), grid->rowCount(), 1);
  }
  new PaneLayout(dialog, splitter, combo);
  st.Pane = pane;
}

void SelectionChanged(const QString& path) {
  SharedDialogState& st = Shared();
  // Without a preview, or before InitDialog has stored the pane, selection changes end here and no
  // file is read.
  if (!st.Pane) return;
  const std::optional<QString> text = PreviewText(path, st.NoPreviewRes);
  if (!text) return;
  if (path.size() <= kMaxFileName - 1) st.LastPath = path;
  QString shown = *text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  st.Pane->setPlainText(shown);
}

void DestroyDialog() {
  SharedDialogState& st = Shared();
  if (!st.ShowPreview) return;
  delete st.Pane.data();
  st.Pane = nullptr;
}

}  // namespace CdlgMoule

}  // namespace hv::commdlg
