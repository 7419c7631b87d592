// The presenter: the scripted one tests install, and the real desktop openers.
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/widgets/presenter.h"
#include "platform/widgets/qt_presenter.h"
#include "tests/support/scripted_presenter.h"

namespace {

using namespace hv::widgets;
using hv::testing::ScriptedPresenter;

// Constructing the ScriptedPresenter is enough for the free functions to reach it. The answer has
// to be queued before the question, since ShowMessage returns it at once.
TEST(Presenter, AScriptedWarningBoxAnswersAndRecords) {
  ScriptedPresenter presenter;
  presenter.AnswerMessage(MessageAnswer::No);
  EXPECT_EQ(ShowMessage("Clear the project ?", "Warning", MessageButtons::YesNo, MessageIcon::Warning),
            MessageAnswer::No);
  const auto& box = presenter.Last<MessageRequest>();
  EXPECT_EQ(box.text, "Clear the project ?");
  EXPECT_EQ(box.title, "Warning");
  EXPECT_EQ(box.buttons, MessageButtons::YesNo);
  EXPECT_EQ(box.icon, MessageIcon::Warning);
  // Nothing pending means that the one question used up the one answer.
  EXPECT_EQ(presenter.Pending(), 0u);
}

// The words of every question reach the observer, whichever presenter
// answers, asked through the free functions or the presenter itself: a box's
// text and title, a file dialog's title and each file type without its
// patterns, a folder dialog's title. The answers are the presenter's.
TEST(Presenter, AnObserverHearsTheWordsOfEveryQuestion) {
  ScriptedPresenter presenter;
  std::vector<std::pair<ShownWords::Kind, QString>> heard;
  // The lambda refers to the local list, and the observer is set by a free function and not on the
  // presenter, so it has to be taken off before the list goes out of scope.
  ObserveShownWords([&heard](const ShownWords& words) { heard.emplace_back(words.kind, words.text); });
  presenter.AnswerMessage(MessageAnswer::No);
  presenter.AnswerFile(QStringLiteral("/tmp/a.pdf"));
  presenter.AnswerFolder(std::nullopt);
  EXPECT_EQ(ShowMessage("Clear the project ?", "Warning", MessageButtons::YesNo, MessageIcon::Warning),
            MessageAnswer::No);
  FileRequest request;
  request.title = "Export";
  // Descriptions and patterns alternate between the bars. The second description repeats its
  // patterns in brackets, and those are cut too, so the observer hears only HTML.
  request.filter = "Fichier PDF|*.pdf|HTML (*.htm;*.html)|*.htm;*.html";
  EXPECT_EQ(CurrentPresenter().File(request), QStringLiteral("/tmp/a.pdf"));
  // The folder title is reported as a FileTitle, and the starting folder /data is not reported.
  EXPECT_EQ(AskFolder("Matrix Path", "/data"), std::nullopt);
  // With the observer gone, the next box must add nothing to the list. It still needs a queued
  // answer, or the presenter would fail the test.
  ObserveShownWords(nullptr);
  presenter.AnswerMessage(MessageAnswer::Ok);
  (void)ShowMessage("Not heard", "", MessageButtons::Ok, MessageIcon::None);
  using K = ShownWords::Kind;
  // The whole list is compared, so order counts: a box gives its text before its title, and a file
  // dialog gives its title before its types.
  EXPECT_EQ(heard, (std::vector<std::pair<K, QString>>{{K::MessageText, "Clear the project ?"},
                                                       {K::MessageTitle, "Warning"},
                                                       {K::FileTitle, "Export"},
                                                       {K::FileType, "Fichier PDF"},
                                                       {K::FileType, "HTML"},
                                                       {K::FileTitle, "Matrix Path"}}));
  EXPECT_EQ(presenter.Pending(), 0u);
}

// One answer of none is queued for each kind of question, in the order in which the questions
// follow.
TEST(Presenter, CancelledQuestionsAnswerNone) {
  ScriptedPresenter presenter;
  presenter.AnswerInput(std::nullopt);
  presenter.AnswerFile(std::nullopt);
  presenter.AnswerFolder(std::nullopt);
  presenter.AnswerColour(std::nullopt);
  EXPECT_EQ(AskInput("Name", "Constraint Name"), std::nullopt);
  FileRequest save;
  save.kind = FileDialogKind::Save;
  save.title = "Export to PDF File";
  save.filter = "PDF file|*.pdf";
  save.defaultExtension = "*.pdf";
  save.overwritePrompt = true;
  EXPECT_EQ(AskFile(save), std::nullopt);
  EXPECT_EQ(AskFolder("Matrix Path", "/data"), std::nullopt);
  EXPECT_EQ(AskColour(0x0000FF), std::nullopt);

  // The lines below index into the list, so a wrong count has to stop the test here. Requests stay
  // in asking order, and std::get throws if an entry is of another kind.
  ASSERT_EQ(presenter.Requests().size(), 4u);
  const auto& input = std::get<InputRequest>(presenter.Requests()[0]);
  EXPECT_EQ(input.prompt, "Name");
  EXPECT_EQ(input.title, "Constraint Name");
  const auto& file = std::get<FileRequest>(presenter.Requests()[1]);
  EXPECT_EQ(file.kind, FileDialogKind::Save);
  EXPECT_EQ(file.filter, "PDF file|*.pdf");
  EXPECT_TRUE(file.overwritePrompt);
  EXPECT_EQ(std::get<hv::widgets::ColourRequest>(presenter.Requests()[3]).colour, 0x0000FFu);
}

TEST(Presenter, AnsweredQuestions) {
  ScriptedPresenter presenter;
  // An empty text is an answer and differs from none. It must come back as it is, without being
  // replaced by the "Free" passed to AskInput.
  presenter.AnswerInput(QString());
  presenter.AnswerFile(QStringLiteral("/tmp/solutions.xlsx"));
  presenter.AnswerColour(0x00336699u);
  EXPECT_EQ(AskInput("Name", "Constraint Name", "Free"), QString());  // empty, not none
  EXPECT_EQ(AskFile({}), QStringLiteral("/tmp/solutions.xlsx"));
  EXPECT_EQ(AskColour(0), 0x00336699u);
  // A beep needs no queued answer but is recorded among the requests like a question.
  Beep();
  EXPECT_TRUE(std::holds_alternative<hv::testing::BeepRequest>(presenter.Requests().back()));
}

// The scripted presenter must make a test fail on a question it was not told
// about, on a question of another kind than the next answer, and on answers
// never asked for.
void AskUnscripted() {
  ScriptedPresenter presenter;
  (void)ShowMessage("Override the category ?", "Brand", MessageButtons::YesNo, MessageIcon::Question);
}
// The presenter lives and ends inside the function, so whatever it reports at its end is caught as
// well. The file answer stays unused here, yet it must not cause a second failure beside the one
// for the wrong kind.
void AskTheWrongKind() {
  ScriptedPresenter presenter;
  presenter.AnswerFile(QStringLiteral("/tmp/x.lcf"));
  (void)AskInput("Name", "Constraint Name");
}
// No question is asked, so the failure can only come when the presenter is destroyed on return.
void LeaveAnAnswer() {
  ScriptedPresenter presenter;
  presenter.AnswerMessage(MessageAnswer::Yes);
}

// EXPECT_NONFATAL_FAILURE passes only when its statement causes exactly one failure and the
// message contains the given text.
TEST(Presenter, UnscriptedQuestionsFailTheTest) {
  EXPECT_NONFATAL_FAILURE(AskUnscripted(), "unexpected message box: Override the category ?");
  EXPECT_NONFATAL_FAILURE(AskTheWrongKind(), "the next answer is for a file dialog");
  EXPECT_NONFATAL_FAILURE(LeaveAnAnswer(), "a scripted answer to a message box was never asked for");
}

TEST(Presenter, FiltersBecomeQtNameFilters) {
  struct Case {
    const char* filter;
    QStringList expected;
  };
  // Semicolons between patterns become spaces. Patterns are appended unless the description
  // already shows them: "Files (*.xlsx)" stays as it is, while "Drawings (DWG/DXF)" gains a second
  // pair of brackets. A closing bar adds no empty entry.
  const Case cases[] = {
      {"Files (*.xlsx)|*.xlsx", {"Files (*.xlsx)"}},
      {"PDF file|*.pdf", {"PDF file (*.pdf)"}},
      {"Drawings (DWG/DXF)|*.dwg;*.dxf|All files|*.*", {"Drawings (DWG/DXF) (*.dwg *.dxf)", "All files (*.*)"}},
      {"Palette|*.lrf|", {"Palette (*.lrf)"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    EXPECT_EQ(QtNameFilters(c.filter), c.expected);
  }
}

// Red sits in the lowest byte: 0x00332211 splits into red 0x11, green 0x22 and blue 0x33.
TEST(Presenter, StoredColoursAreBlueGreenRed) {
  EXPECT_EQ(ColourFromStored(0x00332211u), QColor(0x11, 0x22, 0x33));
  // The top byte is ignored on reading, so 0xFF0000FF is plain red; in the other direction it is
  // written as zero.
  EXPECT_EQ(ColourFromStored(0xFF0000FFu), QColor(255, 0, 0));
  EXPECT_EQ(StoredFromColour(QColor(0x11, 0x22, 0x33)), 0x00332211u);
}

// The blanks, quotes and semicolon would split or change the name if it went through a shell
// command line or were not encoded properly in an address.
const QString kAwkwardName = QStringLiteral("catalogue \"LX 200\"; sheet 1.pdf");

TEST(Presenter, TheOpenerHandsOverLocalFilesAndAddressesUnchanged) {
  ScriptedPresenter presenter;
  // Opening an address uses up queued answers too, and each one becomes the result of its call:
  // true for the file, false for the web address.
  presenter.AnswerOpenUrl(true);
  presenter.AnswerOpenUrl(false);
  const QString path = QDir::temp().filePath(kAwkwardName);
  EXPECT_TRUE(OpenLocalFile(path));
  EXPECT_FALSE(OpenWebAddress("https://www.example.com/lighting?lang=en"));
  const auto& file = std::get<hv::testing::OpenUrlRequest>(presenter.Requests()[0]).address;
  EXPECT_TRUE(file.isLocalFile());
  // The path has to survive the way into a file address and back, with its blanks and quotes
  // intact.
  EXPECT_EQ(file.toLocalFile(), path);
  EXPECT_EQ(presenter.Last<hv::testing::OpenUrlRequest>().address.toString(),
            "https://www.example.com/lighting?lang=en");
}

// Qt calls the handler through the meta-object system, so the class needs Q_OBJECT and the moc
// include at the end of the file.
class UrlSink : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  // The slot is found by the name given to setUrlHandler, so renaming it here alone would break
  // the connection.
  void open(const QUrl& url) { opened << url; }
};

TEST(Presenter, TheRealOpenerPassesTheLocalFileAddressToTheDesktop) {
  UrlSink sink;
  // While this handler is set, file addresses go to the sink and no desktop program starts.
  QDesktopServices::setUrlHandler("file", &sink, "open");
  QtPresenter presenter;
  const QString path = QDir::temp().filePath(kAwkwardName);
  {
    hv::widgets::ScopedPresenter installed(presenter);
    EXPECT_TRUE(OpenLocalFile(path));
  }
  // The registration holds for the whole process, so leaving it in place would send file addresses
  // from later tests to this sink.
  QDesktopServices::unsetUrlHandler("file");
  ASSERT_EQ(sink.opened.size(), 1);
  EXPECT_EQ(sink.opened.at(0).toLocalFile(), path);
}

TEST(Presenter, TheWaitingOpenerWaitsAndHandsOverOneArgument) {
  // The directory is removed with everything in it when the test ends, including the handler and
  // its record.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The handler records its arguments after a pause and only then moves the
  // record into place: the record exists when the call returns only if the
  // call waited for the end.
  const QString record = dir.filePath("arguments.txt");
  const QString handler = dir.filePath("handler.sh");
  QFile script(handler);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  // Both %1 marks receive the record's path, while %s is left for the shell's printf. The script
  // prints the number of arguments first and then each argument on its own line.
  script.write(QStringLiteral("#!/bin/sh\n"
                              "sleep 0.3\n"
                              "printf '%s\\n' \"$#\" \"$@\" > '%1.part'\n"
                              "mv '%1.part' '%1'\n")
                   .arg(record)
                   .toUtf8());
  // Closing writes out the buffered text, and Linux refuses to run a file that is still open for
  // writing.
  script.close();
  ASSERT_TRUE(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

  // No file is created under this name; the handler only records the name it receives.
  const QString document = dir.filePath(kAwkwardName);
  QtPresenter presenter(handler);
  hv::widgets::ScopedPresenter installed(presenter);
  EXPECT_TRUE(OpenLocalFileAndWait(document));
  QFile written(record);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // A path split at its blanks would give a count above 1 and several lines in place of one.
  EXPECT_EQ(QString::fromUtf8(written.readAll()), QStringLiteral("1\n") + document + "\n");

  // This presenter is called directly and not installed; a handler that cannot be started has to
  // give false.
  QtPresenter missing(dir.filePath("no-such-handler"));
  EXPECT_FALSE(missing.OpenAndWait(document));
}

}  // namespace

#include "test_presenter.moc"
