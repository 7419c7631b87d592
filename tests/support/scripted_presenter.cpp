/*
 * Plays the user's part in tests. The Answer... methods append to one queue, each entry tagged
 * with the kind of request it is for, and every presenter call except Beep goes through Take,
 * which records the request and uses up the front entry. The queue is shared by all kinds, so a
 * test must script its answers in the exact order the code under test will ask.
 */
#include "tests/support/scripted_presenter.h"

#include <gtest/gtest.h>

namespace hv::testing {
namespace {

// The kind is the position of T in the Request variant, found by wrapping a default-made T: 0 for
// a message box, 9 for a palette chooser. T must be default-constructible and occur in the variant
// once.
template <class T>
std::size_t KindOf() {
  return Request(T{}).index();
}

// Indexed by kind, so the order must be that of the types in Request; a type added there needs its
// name at the same place here.
constexpr const char* kKindNames[] = {"message box", "input box", "popup menu", "file dialog", "folder chooser",
                                      "colour dialog", "beep", "desktop opener", "waiting opener", "palette chooser"};

}  // namespace

// `installed_` is declared last, so the queue exists before the presenter is installed and
// outlives its removal.
ScriptedPresenter::ScriptedPresenter() : installed_(*this) {}

ScriptedPresenter::~ScriptedPresenter() {
  for (const Answer& a : answers_) ADD_FAILURE() << "a scripted answer to a " << kKindNames[a.kind] << " was never asked for";
}

// Returns the new entry for the caller to fill in the one value its kind uses; the others keep
// their defaults.
template <class T>
ScriptedPresenter::Answer& ScriptedPresenter::Queue() {
  answers_.emplace_back();
  answers_.back().kind = KindOf<T>();
  return answers_.back();
}

void ScriptedPresenter::AnswerMessage(widgets::MessageAnswer answer) {
  Queue<widgets::MessageRequest>().message = answer;
}
// Only a flag is stored, because the default button is known only once the request arrives;
// Message works it out then.
void ScriptedPresenter::AnswerMessageEnter() { Queue<widgets::MessageRequest>().enter = true; }
// No text scripts a cancelled box. Popups, files and folders share this `text` value, and only the
// kind tells them apart.
void ScriptedPresenter::AnswerInput(std::optional<QString> text) {
  Queue<widgets::InputRequest>().text = std::move(text);
}
void ScriptedPresenter::AnswerPopup(std::optional<QString> tool) {
  Queue<widgets::PopupRequest>().text = std::move(tool);
}
void ScriptedPresenter::AnswerFile(std::optional<QString> path) {
  Queue<widgets::FileRequest>().text = std::move(path);
}
void ScriptedPresenter::AnswerFolder(std::optional<QString> folder) {
  Queue<widgets::FolderRequest>().text = std::move(folder);
}
void ScriptedPresenter::AnswerColour(std::optional<quint32> colour) {
  Queue<widgets::ColourRequest>().colour = colour;
}
void ScriptedPresenter::AnswerPaletteIndex(std::optional<int> index) {
  Queue<widgets::PaletteRequest>().index = index;
}
void ScriptedPresenter::AnswerOpenUrl(bool accepted) { Queue<OpenUrlRequest>().accepted = accepted; }
void ScriptedPresenter::AnswerOpenAndWait(bool ended) { Queue<OpenAndWaitRequest>().accepted = ended; }

// Records the request before looking for an answer, so Requests() also shows the unexpected ones.
// `what` serves only the failure text.
std::optional<ScriptedPresenter::Answer> ScriptedPresenter::Take(Request request, const std::string& what) {
  const std::size_t kind = request.index();
  requests_.push_back(std::move(request));
  if (answers_.empty()) {
    ADD_FAILURE() << "unexpected " << kKindNames[kind] << ": " << what;
    return std::nullopt;
  }
  // Taken off before the kinds are compared. With a file answer and then a message answer queued,
  // a message box drops the file answer and gets none; the next message box gets its own.
  Answer a = std::move(answers_.front());
  answers_.pop_front();
  if (a.kind != kind) {
    // The script is out of step: the answer goes with the failure.
    ADD_FAILURE() << "unexpected " << kKindNames[kind] << " (" << what << "): the next answer is for a "
                  << kKindNames[a.kind];
    return std::nullopt;
  }
  return a;
}

widgets::MessageAnswer ScriptedPresenter::Message(const widgets::MessageRequest& request) {
  const auto a = Take(request, request.text.toStdString());
  if (!a) return widgets::MessageAnswer::Cancel;
  return a->enter ? widgets::DefaultAnswer(request) : a->message;
}

// No answer from Take and a scripted cancel look the same to the caller; only the recorded test
// failure sets them apart. The choosers below work alike.
std::optional<QString> ScriptedPresenter::Input(const widgets::InputRequest& request) {
  const auto a = Take(request, request.prompt.toStdString());
  return a ? a->text : std::nullopt;
}

// The menu is not consulted: the scripted tool is returned as it stands.
std::optional<QString> ScriptedPresenter::PopupChoice(QMenu&, const widgets::PopupRequest& request) {
  const auto a = Take(request, request.band.toStdString());
  return a ? a->text : std::nullopt;
}

std::optional<QString> ScriptedPresenter::File(const widgets::FileRequest& request) {
  const auto a = Take(request, request.title.toStdString());
  return a ? a->text : std::nullopt;
}

std::optional<QString> ScriptedPresenter::Folder(const widgets::FolderRequest& request) {
  const auto a = Take(request, request.title.toStdString());
  return a ? a->text : std::nullopt;
}

std::optional<quint32> ScriptedPresenter::Colour(const widgets::ColourRequest& request) {
  const auto a = Take(request, std::to_string(request.colour));
  return a ? a->colour : std::nullopt;
}

std::optional<int> ScriptedPresenter::PaletteIndex(const widgets::PaletteRequest& request) {
  const auto a = Take(request, "opened on " + std::to_string(request.index));
  return a ? a->index : std::nullopt;
}

// Skips Take, so a beep never uses up an answer, but it does become the request that Last() looks
// at.
void ScriptedPresenter::Beep() { requests_.emplace_back(BeepRequest{}); }

bool ScriptedPresenter::OpenUrl(const QUrl& address) {
  const auto a = Take(OpenUrlRequest{address}, address.toString().toStdString());
  return a && a->accepted;
}

// Returns at once with the scripted result; no program is started or waited for.
bool ScriptedPresenter::OpenAndWait(const QString& path) {
  const auto a = Take(OpenAndWaitRequest{path}, path.toStdString());
  return a && a->accepted;
}

}  // namespace hv::testing
