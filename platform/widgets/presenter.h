// Every modal question the suite asks, and every hand-over to the desktop, goes
// through one Presenter. A program installs the real one at start (QtPresenter,
// qt_presenter.h, is used when none was installed); a test installs a scripted
// one that answers from a queue and fails on a question it was not told to
// expect. Callers use the free functions at the end of this header, never a
// dialog class, so that no window of the suite blocks a headless test.
#pragma once

#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

class QMenu;

namespace hv::widgets {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
  QString text;
  QString title;
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;
  // The button Enter presses; none: the box's first one (Ok, or Yes).
  std::optional<MessageAnswer> defaultButton = std::nullopt;
};

// The button Enter presses in a box of the request.
MessageAnswer DefaultAnswer(const MessageRequest& request);

struct InputRequest {
  QString prompt;
  QString title;
  QString defaultText;
};

// One entry of a band shown as a popup menu.
struct PopupEntry {
  QString tool;
  QString caption;
  bool enabled = true;
};

// A band of a ToolbarControl shown as a popup menu at `at` (global
// coordinates). `entries` are the band's visible entries in menu order,
// separators left out.
struct PopupRequest {
  QString band;
  std::vector<PopupEntry> entries;
  QPoint at;
};

enum class FileDialogKind { Open, Save };

// An open or save dialog. `filter` keeps the suite's form
// "Text|pattern|Text|pattern" (patterns separated by ";"); `filterIndex` is
// 1-based as in that form. `defaultExtension` may be given as "pdf", ".pdf" or
// "*.pdf".
struct FileRequest {
  FileDialogKind kind = FileDialogKind::Open;
  QString title;
  QString filter;
  int filterIndex = 1;
  QString folder;
  QString fileName;
  QString defaultExtension;
  bool overwritePrompt = false;
  bool mustExist = false;
};

struct FolderRequest {
  QString title;
  QString folder;
};

// A colour as the suite stores it: 0x00BBGGRR.
struct ColourRequest {
  quint32 colour = 0;
};

// A choice among the colours of an indexed palette (the drawing's 255): the
// colour of each index from 1 (0x00BBGGRR), and the index the chooser opens
// on (0 or one outside the palette: none).
struct PaletteRequest {
  std::vector<quint32> colours;
  int index = 0;
};

class Presenter {
 public:
  virtual ~Presenter() = default;

  // The button the user pressed; closing the box answers Cancel where there is
  // one, else the box's only or negative button.
  virtual MessageAnswer Message(const MessageRequest& request) = 0;
  // The text entered, none on Cancel.
  virtual std::optional<QString> Input(const InputRequest& request) = 0;
  // Shows `menu` (the band of the request) and answers the tool chosen, none
  // when the menu was closed without a choice. It must not report the choice
  // any other way: the toolbar control raises the click itself.
  virtual std::optional<QString> PopupChoice(QMenu& menu, const PopupRequest& request) = 0;
  // The chosen path, none on Cancel.
  virtual std::optional<QString> File(const FileRequest& request) = 0;
  // The chosen folder, none on Cancel.
  virtual std::optional<QString> Folder(const FolderRequest& request) = 0;
  // The chosen colour (0x00BBGGRR), none on Cancel.
  virtual std::optional<quint32> Colour(const ColourRequest& request) = 0;
  // The chosen palette index (1 to the palette's size), none on Cancel.
  virtual std::optional<int> PaletteIndex(const PaletteRequest& request) = 0;
  virtual void Beep() = 0;
  // Hands a local file or a web address to the desktop's handler and returns
  // at once: whether the desktop accepted the request.
  virtual bool OpenUrl(const QUrl& address) = 0;
  // Starts the desktop's handler as a child process with the file's path as
  // its one argument and waits until it ends: true when it started and ended,
  // false when nothing could be started.
  virtual bool OpenAndWait(const QString& path) = 0;
};

// The words a question puts before the user: a box's text and title, a file
// dialog's title and each of its file types (the text before its pattern).
struct ShownWords {
  enum class Kind { MessageText, MessageTitle, FileTitle, FileType };
  Kind kind;
  QString text;
};

// From now on `observer` hears the words of every question asked through the
// current presenter, whichever is installed (none: nullptr), so that a check
// can tell whether they are the program's words in its language.
void ObserveShownWords(std::function<void(const ShownWords&)> observer);

// The presenter in use: the installed one, else a QtPresenter (behind the
// observer of ObserveShownWords while there is one).
Presenter& CurrentPresenter();
// Installs `presenter` (not owned; nullptr goes back to the QtPresenter).
// Returns the one installed before.
Presenter* InstallPresenter(Presenter* presenter);

// Installs a presenter for the lifetime of the guard (a test's scripted one).
class ScopedPresenter {
 public:
  explicit ScopedPresenter(Presenter& presenter) : previous_(InstallPresenter(&presenter)) {}
  ~ScopedPresenter() { InstallPresenter(previous_); }
  ScopedPresenter(const ScopedPresenter&) = delete;
  ScopedPresenter& operator=(const ScopedPresenter&) = delete;

 private:
  Presenter* previous_;
};

// The questions, through the current presenter.
MessageAnswer ShowMessage(const QString& text, const QString& title, MessageButtons buttons,
                          MessageIcon icon, std::optional<MessageAnswer> defaultButton = std::nullopt);
std::optional<QString> AskInput(const QString& prompt, const QString& title,
                                const QString& defaultText = QString());
std::optional<QString> AskFile(const FileRequest& request);
std::optional<QString> AskFolder(const QString& title, const QString& folder);
std::optional<quint32> AskColour(quint32 colour);
std::optional<int> AskPaletteIndex(std::vector<quint32> colours, int index);
void Beep();
// A local file, handed over as a local-file address whatever its name holds.
bool OpenLocalFile(const QString& path);
// A web address, handed over as given.
bool OpenWebAddress(const QString& address);
// The file's path, absolute, as the handler's one argument; waits for the end.
bool OpenLocalFileAndWait(const QString& path);

// The Qt name filters of a filter in the suite's form: "Files (*.xlsx)|*.xlsx"
// gives "Files (*.xlsx)", "PDF file|*.pdf" gives "PDF file (*.pdf)",
// "Drawings|*.dwg;*.dxf" gives "Drawings (*.dwg *.dxf)". A text without its
// pattern keeps the text alone.
QStringList QtNameFilters(const QString& filter);

// A stored colour 0x00BBGGRR and Qt's colour; the high byte is ignored.
QColor ColourFromStored(quint32 colour);
quint32 StoredFromColour(const QColor& colour);

}  // namespace hv::widgets
