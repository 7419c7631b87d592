// A presenter for tests: every request is recorded, and answered from a queue
// of scripted answers. A request that comes when the queue is empty, or whose
// kind does not match the next answer (which is then dropped), fails the
// running test and is answered Cancel, none or false; so do answers still
// queued when the presenter goes.
//
//   hv::testing::ScriptedPresenter presenter;          // installs itself
//   presenter.AnswerMessage(hv::widgets::MessageAnswer::No);
//   RunTheCommand();
//   auto& box = presenter.Last<hv::widgets::MessageRequest>();
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/widgets/presenter.h"

namespace hv::testing {

struct BeepRequest {};
struct OpenUrlRequest {
  QUrl address;
};
struct OpenAndWaitRequest {
  QString path;
};

using Request = std::variant<widgets::MessageRequest, widgets::InputRequest, widgets::PopupRequest,
                             widgets::FileRequest, widgets::FolderRequest, widgets::ColourRequest, BeepRequest,
                             OpenUrlRequest, OpenAndWaitRequest, widgets::PaletteRequest>;

class ScriptedPresenter : public widgets::Presenter {
 public:
  // Installs itself as the current presenter until it is destroyed.
  ScriptedPresenter();
  ~ScriptedPresenter() override;

  void AnswerMessage(widgets::MessageAnswer answer);
  // Answers the next message box as Enter would: with its default button.
  void AnswerMessageEnter();
  void AnswerInput(std::optional<QString> text);
  void AnswerPopup(std::optional<QString> tool);
  void AnswerFile(std::optional<QString> path);
  void AnswerFolder(std::optional<QString> folder);
  void AnswerColour(std::optional<quint32> colour);
  void AnswerPaletteIndex(std::optional<int> index);
  void AnswerOpenUrl(bool accepted);
  void AnswerOpenAndWait(bool ended);

  // Every request so far, in order (beeps included: they need no answer).
  const std::vector<Request>& Requests() const { return requests_; }
  // The last request, which must be of kind T.
  template <class T>
  const T& Last() const {
    return std::get<T>(requests_.back());
  }
  // Scripted answers not used yet.
  std::size_t Pending() const { return answers_.size(); }

  widgets::MessageAnswer Message(const widgets::MessageRequest& request) override;
  std::optional<QString> Input(const widgets::InputRequest& request) override;
  std::optional<QString> PopupChoice(QMenu& menu, const widgets::PopupRequest& request) override;
  std::optional<QString> File(const widgets::FileRequest& request) override;
  std::optional<QString> Folder(const widgets::FolderRequest& request) override;
  std::optional<quint32> Colour(const widgets::ColourRequest& request) override;
  std::optional<int> PaletteIndex(const widgets::PaletteRequest& request) override;
  void Beep() override;
  bool OpenUrl(const QUrl& address) override;
  bool OpenAndWait(const QString& path) override;

 private:
  struct Answer {
    std::size_t kind = 0;  // the index of the request kind in Request
    widgets::MessageAnswer message = widgets::MessageAnswer::Cancel;
    bool enter = false;  // a message box answered by its default button
    std::optional<QString> text;
    std::optional<quint32> colour;
    std::optional<int> index;
    bool accepted = false;
  };
  // A new answer at the end of the queue, for a request of kind T.
  template <class T>
  Answer& Queue();
  // Records the request and takes the next answer, which must be for it.
  std::optional<Answer> Take(Request request, const std::string& what);

  std::vector<Request> requests_;
  std::deque<Answer> answers_;
  widgets::ScopedPresenter installed_;
};

}  // namespace hv::testing
