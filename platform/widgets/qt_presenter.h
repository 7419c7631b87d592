// The real presenter: Qt's dialogs, the system beep and the desktop's handler.
#pragma once

#include "platform/widgets/presenter.h"

namespace hv::widgets {

class QtPresenter : public Presenter {
 public:
  // `desktopHandler` is the program OpenAndWait starts on a file (found on the
  // PATH when given without a folder).
  explicit QtPresenter(QString desktopHandler = QStringLiteral("xdg-open"));

  MessageAnswer Message(const MessageRequest& request) override;
  std::optional<QString> Input(const InputRequest& request) override;
  std::optional<QString> PopupChoice(QMenu& menu, const PopupRequest& request) override;
  std::optional<QString> File(const FileRequest& request) override;
  std::optional<QString> Folder(const FolderRequest& request) override;
  std::optional<quint32> Colour(const ColourRequest& request) override;
  // The palette chooser (palette_chooser.h).
  std::optional<int> PaletteIndex(const PaletteRequest& request) override;
  void Beep() override;
  // Through QDesktopServices.
  bool OpenUrl(const QUrl& address) override;
  // The handler runs as a child process with the path as its one argument (no
  // shell, no command string); the call blocks until it ends. Where the
  // handler passes the file on to a program and returns at once, so does the
  // wait.
  bool OpenAndWait(const QString& path) override;

 private:
  QString handler_;
};

}  // namespace hv::widgets
