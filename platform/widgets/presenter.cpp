/*
 * Routes each question to the user through one replaceable presenter, and converts the filter and
 * colour forms the questions use. The free functions pack their arguments into a request and hand
 * it to CurrentPresenter, which gives the presenter in use or, while an observer is set, a wrapper
 * that reports words first and then forwards. The installed presenter and the observer are shared
 * by the whole process.
 */
#include "platform/widgets/presenter.h"

#include <QFileInfo>

#include "platform/widgets/qt_presenter.h"

namespace hv::widgets {
namespace {

// Not owned: whoever installs a presenter keeps it alive until another one, or null, replaces it.
Presenter* g_installed = nullptr;
std::function<void(const ShownWords&)> g_observer;

// Null means the Qt presenter, which is built on the first call and then kept.
Presenter& Installed() {
  static QtPresenter fallback;
  return g_installed ? *g_installed : fallback;
}

// Tells the observer what each question shows, then asks the presenter in use.
class ObservingPresenter final : public Presenter {
 public:
  // The words are reported before the question is forwarded, so the observer has them while the
  // answer is still pending.
  MessageAnswer Message(const MessageRequest& request) override {
    Tell(ShownWords::Kind::MessageText, request.text);
    Tell(ShownWords::Kind::MessageTitle, request.title);
    return Installed().Message(request);
  }
  std::optional<QString> Input(const InputRequest& request) override { return Installed().Input(request); }
  std::optional<QString> PopupChoice(QMenu& menu, const PopupRequest& request) override {
    return Installed().PopupChoice(menu, request);
  }
  std::optional<QString> File(const FileRequest& request) override {
    Tell(ShownWords::Kind::FileTitle, request.title);
    const QStringList parts = request.filter.split(u'|');
    // Descriptions and patterns alternate, so a step of two visits the descriptions alone: "Text
    // (*.txt)|*.txt|All|*.*" reports "Text" and "All".
    for (qsizetype i = 0; i < parts.size(); i += 2) {
      QString type = parts.at(i).trimmed();
      // The patterns the type repeats in brackets are no words.
      if (const qsizetype open = type.lastIndexOf(u'('); open > 0 && type.endsWith(u')'))
        type = type.left(open).trimmed();
      Tell(ShownWords::Kind::FileType, type);
    }
    return Installed().File(request);
  }
  std::optional<QString> Folder(const FolderRequest& request) override {
    Tell(ShownWords::Kind::FileTitle, request.title);
    return Installed().Folder(request);
  }
  std::optional<quint32> Colour(const ColourRequest& request) override { return Installed().Colour(request); }
  std::optional<int> PaletteIndex(const PaletteRequest& request) override {
    return Installed().PaletteIndex(request);
  }
  void Beep() override { Installed().Beep(); }
  bool OpenUrl(const QUrl& address) override { return Installed().OpenUrl(address); }
  bool OpenAndWait(const QString& path) override { return Installed().OpenAndWait(path); }

 private:
  static void Tell(ShownWords::Kind kind, const QString& text) {
    if (g_observer && !text.trimmed().isEmpty()) g_observer({kind, text});
  }
};

}  // namespace

// An empty function ends the observing, since CurrentPresenter tests for it on each call.
void ObserveShownWords(std::function<void(const ShownWords&)> observer) { g_observer = std::move(observer); }

// The wrapper looks up the installed presenter at each question, so a presenter may be exchanged
// while an observer is set.
Presenter& CurrentPresenter() {
  static ObservingPresenter observing;
  return g_observer ? observing : Installed();
}

// The previous presenter is returned so that a caller can put it back; null means the fallback was
// in use.
Presenter* InstallPresenter(Presenter* presenter) {
  Presenter* previous = g_installed;
  g_installed = presenter;
  return previous;
}

// A default given in the request wins, unchecked against the buttons; otherwise sets other than Ok
// and OkCancel answer Yes.
MessageAnswer DefaultAnswer(const MessageRequest& request) {
  if (request.defaultButton) return *request.defaultButton;
  return request.buttons == MessageButtons::Ok || request.buttons == MessageButtons::OkCancel ? MessageAnswer::Ok
                                                                                              : MessageAnswer::Yes;
}

MessageAnswer ShowMessage(const QString& text, const QString& title, MessageButtons buttons,
                          MessageIcon icon, std::optional<MessageAnswer> defaultButton) {
  return CurrentPresenter().Message({text, title, buttons, icon, defaultButton});
}

std::optional<QString> AskInput(const QString& prompt, const QString& title, const QString& defaultText) {
  return CurrentPresenter().Input({prompt, title, defaultText});
}

std::optional<QString> AskFile(const FileRequest& request) { return CurrentPresenter().File(request); }

std::optional<QString> AskFolder(const QString& title, const QString& folder) {
  return CurrentPresenter().Folder({title, folder});
}

std::optional<quint32> AskColour(quint32 colour) { return CurrentPresenter().Colour({colour}); }
std::optional<int> AskPaletteIndex(std::vector<quint32> colours, int index) {
  return CurrentPresenter().PaletteIndex({std::move(colours), index});
}

void Beep() { CurrentPresenter().Beep(); }

bool OpenLocalFile(const QString& path) { return CurrentPresenter().OpenUrl(QUrl::fromLocalFile(path)); }

bool OpenWebAddress(const QString& address) { return CurrentPresenter().OpenUrl(QUrl(address)); }

bool OpenLocalFileAndWait(const QString& path) {
  // Absolute, so that a name starting with "-" cannot read as an option.
  return CurrentPresenter().OpenAndWait(QFileInfo(path).absoluteFilePath());
}

QStringList QtNameFilters(const QString& filter) {
  QStringList out;
  const QStringList parts = filter.split(u'|');
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    const QString text = parts.at(i).trimmed();
    // A last description without patterns is kept as it stands; the empty rest after a closing "|"
    // is dropped.
    if (i + 1 >= parts.size()) {
      if (!text.isEmpty()) out << text;
      break;
    }
    const QString patterns = parts.at(i + 1).split(u';', Qt::SkipEmptyParts).join(u' ');
    const QString tail = QStringLiteral("(") + patterns + QStringLiteral(")");
    // A description that already ends with its patterns is not given them twice.
    out << (text.endsWith(tail) || patterns.isEmpty() ? text : text + QStringLiteral(" ") + tail);
  }
  return out;
}

// Red is in the lowest byte: 0xFF8040 gives red 64, green 128 and blue 255. Bits above the lowest
// 24 are ignored.
QColor ColourFromStored(quint32 colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

// The inverse of ColourFromStored for the three channels; alpha is lost and the top byte is zero.
quint32 StoredFromColour(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return static_cast<quint32>(rgb.red()) | static_cast<quint32>(rgb.green()) << 8 |
         static_cast<quint32>(rgb.blue()) << 16;
}

}  // namespace hv::widgets
