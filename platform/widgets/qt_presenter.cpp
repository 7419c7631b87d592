/*
 * Puts the suite's questions to the user through Qt's modal dialogs and brings the answers back in
 * the suite's own types. A question translates its request, runs its dialog over the active window
 * and, where the answer is optional, returns none when the user backs out. Stored colours and
 * filter strings are converted by the helpers declared in presenter.h. The calls share no state
 * but the handler's name, set at construction and read by OpenAndWait.
 */
#include "platform/widgets/qt_presenter.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>

#include "platform/widgets/palette_chooser.h"

namespace hv::widgets {
namespace {

// Asked anew for each dialog, so that it opens over the window in use; null when no window of the
// program is active, which leaves the dialog without a parent.
QWidget* Owner() { return QApplication::activeWindow(); }

QMessageBox::StandardButtons Buttons(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon Icon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

// Strips stars and dots from the front in any mix: "*.pdf" loses "*", then ".", and gives "pdf";
// "pdf" and an empty text come back unchanged.
QString Suffix(QString extension) {
  while (extension.startsWith(u'*') || extension.startsWith(u'.')) extension.remove(0, 1);
  return extension;
}

}  // namespace

QtPresenter::QtPresenter(QString desktopHandler) : handler_(std::move(desktopHandler)) {}

MessageAnswer QtPresenter::Message(const MessageRequest& request) {
  QMessageBox box(Icon(request.icon), request.title, request.text, Buttons(request.buttons), Owner());
  // Closing the box by its frame answers the way out it offers.
  switch (request.buttons) {
    case MessageButtons::Ok: box.setEscapeButton(QMessageBox::Ok); break;
    case MessageButtons::YesNo: box.setEscapeButton(QMessageBox::No); break;
    default: box.setEscapeButton(QMessageBox::Cancel); break;
  }
  switch (DefaultAnswer(request)) {
    case MessageAnswer::Ok: box.setDefaultButton(QMessageBox::Ok); break;
    case MessageAnswer::Cancel: box.setDefaultButton(QMessageBox::Cancel); break;
    case MessageAnswer::Yes: box.setDefaultButton(QMessageBox::Yes); break;
    case MessageAnswer::No: box.setDefaultButton(QMessageBox::No); break;
  }
  switch (box.exec()) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Ok: return MessageAnswer::Ok;
    default: return MessageAnswer::Cancel;
  }
}

std::optional<QString> QtPresenter::Input(const InputRequest& request) {
  // Tells a confirmed empty text from Cancel; getText returns an empty string for both.
  bool ok = false;
  const QString text =
      QInputDialog::getText(Owner(), request.title, request.prompt, QLineEdit::Normal, request.defaultText, &ok);
  if (!ok) return std::nullopt;
  return text;
}

std::optional<QString> QtPresenter::PopupChoice(QMenu& menu, const PopupRequest& request) {
  const QAction* chosen = menu.exec(request.at);
  if (!chosen) return std::nullopt;
  // The tool is read from the action's object name, so whoever fills the menu must set it; an
  // action without one answers an empty text, not none.
  return chosen->objectName();
}

std::optional<QString> QtPresenter::File(const FileRequest& request) {
  QFileDialog dialog(Owner(), request.title, request.folder);
  const bool save = request.kind == FileDialogKind::Save;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Only an open with mustExist is held to existing files: a save has to take a new name, so
  // mustExist does not count there.
  dialog.setFileMode(save || !request.mustExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!request.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  const QStringList filters = QtNameFilters(request.filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // From 1-based to 0-based: of three filters, 2 selects the second; 0 or 4 selects none and
    // Qt's own choice stays.
    const int index = request.filterIndex - 1;
    if (index >= 0 && index < filters.size()) dialog.selectNameFilter(filters.at(index));
  }
  dialog.setDefaultSuffix(Suffix(request.defaultExtension));
  if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtPresenter::Folder(const FolderRequest& request) {
  const QString folder = QFileDialog::getExistingDirectory(Owner(), request.title, request.folder);
  if (folder.isEmpty()) return std::nullopt;
  return folder;
}

std::optional<quint32> QtPresenter::Colour(const ColourRequest& request) {
  const QColor chosen = QColorDialog::getColor(ColourFromStored(request.colour), Owner());
  if (!chosen.isValid()) return std::nullopt;
  return StoredFromColour(chosen);
}

std::optional<int> QtPresenter::PaletteIndex(const PaletteRequest& request) {
  std::vector<QColor> colours;
  colours.reserve(request.colours.size());
  for (const quint32 colour : request.colours) colours.push_back(ColourFromStored(colour));
  PaletteChooser dialog(std::move(colours), request.index, Owner());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Chosen();
}

void QtPresenter::Beep() { QApplication::beep(); }

bool QtPresenter::OpenUrl(const QUrl& address) { return QDesktopServices::openUrl(address); }

bool QtPresenter::OpenAndWait(const QString& path) {
  QProcess process;
  process.setProgram(handler_);
  process.setArguments({path});
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start();
  // -1 waits without a time limit; false means the program could not be started, for example
  // because it was not found.
  if (!process.waitForStarted(-1)) return false;
  // Blocks the calling thread, so it handles no events meanwhile. The exit code is not looked at:
  // a handler that ended with an error still answers true.
  process.waitForFinished(-1);
  return true;
}

}  // namespace hv::widgets
