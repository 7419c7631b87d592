// The answers to the luminaire browser's requests, the view menu of its current
// luminaire and the opening of catalogue documents, on temporary folders.
#include <QAction>
#include <QFile>
#include <QMenu>

#include <gtest/gtest.h>
#include "support/qt_print.h"

#include <filesystem>
#include <string>

#include "engine/core/setting.h"
#include "base/text.h"
#include "engine/settings_fixture.h"
#include "dialogs/status_recorder.h"
#include "platform/widgets/qt_presenter.h"
#include "support/scripted_presenter.h"
#include "support/temp_folder.h"
#include "varizove/dialogs/matrix_selection.h"
#include "varizove/services/documents.h"

namespace {

namespace fs = std::filesystem;
using namespace mdlGlobal;
using hv::testing::ScriptedPresenter;

// In these cases the wildcard is added only when the single dot of the text is its last character.
// "ab." becomes "ab.*", while "a.b." also ends in a dot but has an earlier one and stays as it is.
// Text without a dot and the empty text come back unchanged.
TEST(BrowserAnswers, ExtensionGetsAWildcardAfterAFinalDot) {
  const std::pair<const char*, const char*> cases[] = {
      {".", ".*"}, {"ab.", "ab.*"}, {".ies", ".ies"}, {"a.b.", "a.b."}, {"abc", "abc"}, {"", ""}};
  for (const auto& [given, expected] : cases)
    EXPECT_EQ(BrowserExtension(QString::fromLatin1(given)), QString::fromLatin1(expected)) << given;
}

TEST(BrowserAnswers, PathEndsInASeparator) {
  hvtest::SettingsScope engine;
  hvtest::TempFolder dir;
  const std::string folder = (dir.Path() / "ies").string();
  ASSERT_TRUE(hv::EngineSetting().MatrixPath(hv::hvIESFormat, hv::Utf8ToUtf16(folder)).ok());
  EXPECT_EQ(GetPathAnswer(hv::hvIESFormat), folder + "/");
  // The same folder is now stored with its separator already in place. The answer must be equal to
  // the first one, so a second slash must not be added.
  ASSERT_TRUE(hv::EngineSetting().MatrixPath(hv::hvIESFormat, hv::Utf8ToUtf16(folder + "/")).ok());
  EXPECT_EQ(GetPathAnswer(hv::hvIESFormat), folder + "/");
}

TEST(BrowserAnswers, ValidateFileReportsAMissingFile) {
  hvtest::TempFolder dir;
  StatusRecorder status;
  // Any value the function would not set by chance will do: the check for 7 below shows that
  // neither call writes to this argument.
  float incLab = 7;
  EXPECT_FALSE(ValidateFileAnswer(dir.File("none.ies"), hv::hvIESFormat, incLab));
  // The content "any" is no photometric table, so a true answer here rests on the file being there
  // and not on its format.
  EXPECT_TRUE(ValidateFileAnswer(dir.Write("lum.ies", "any"), hv::hvIESFormat, incLab));
  EXPECT_EQ(incLab, 7);
  using Message = std::pair<QString, int>;
  // One message per call, in call order: the missing file reports an error, and the file that is
  // found sends an empty text with kClear.
  EXPECT_EQ(status.messages,
            (std::vector<Message>{{QStringLiteral("The file not exist"), kError}, {QString(), kClear}}));
}

TEST(BrowserAnswers, OnlyRemovedLuminairesShowTheWarning) {
  ScriptedPresenter presenter;
  // No answer has been scripted yet, and code 25 must not ask for one.
  ErrorMsgAnswer(25);
  EXPECT_TRUE(presenter.Requests().empty());
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  // Two calls with 26 give two boxes, so the function itself does not remember that it has already
  // warned.
  ErrorMsgAnswer(26);
  ErrorMsgAnswer(26);
  ASSERT_EQ(presenter.Requests().size(), 2u);
  const auto& box = presenter.Last<hv::widgets::MessageRequest>();
  EXPECT_TRUE(box.text.startsWith(QStringLiteral("Warning - The luminaire database entry has not been found.")));
  EXPECT_EQ(box.icon, hv::widgets::MessageIcon::Warning);
  EXPECT_EQ(box.buttons, hv::widgets::MessageButtons::Ok);
}

TEST(ViewMenu, ToolsFollowTheCurrentLuminaire) {
  QMenu menu;
  FillViewMenu(menu);
  QStringList names;
  // Separators are written as "-" so that the comparison also fixes where the dividing line
  // stands.
  for (QAction* action : menu.actions()) names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
  EXPECT_EQ(names, QStringList({"ID_PolarDiagram", "ID_KCurvesDiagram", "ID_I708090", "-", "ID_Catalogue"}));
  // Gives (enabled, visible) for a tool. The name must be one of those listed above, because the
  // action found is dereferenced directly.
  const auto state = [&](const char* name) {
    const QAction* tool = menu.findChild<QAction*>(QString::fromLatin1(name));
    return std::pair{tool->isEnabled(), tool->isVisible()};
  };
  // No current luminaire but a catalogue document: only the catalogue.
  ApplyViewMenu(menu, ViewMenuFor(false, QStringLiteral("doc.pdf"), true));
  EXPECT_EQ(state("ID_Catalogue"), std::pair(true, true));
  EXPECT_EQ(state("ID_PolarDiagram"), std::pair(false, true));
  EXPECT_EQ(state("ID_KCurvesDiagram"), std::pair(false, true));
  EXPECT_EQ(state("ID_I708090"), std::pair(false, true));
  // The check stays hidden while the setting is off, whatever the luminaire.
  ApplyViewMenu(menu, ViewMenuFor(true, QString(), false));
  // Without a document name the catalogue tool is greyed but keeps its place in the menu; only the
  // I 70-80-90 check is hidden.
  EXPECT_EQ(state("ID_Catalogue"), std::pair(false, true));
  EXPECT_EQ(state("ID_PolarDiagram"), std::pair(true, true));
  EXPECT_FALSE(state("ID_I708090").second);

  // Either a current luminaire or a document name is enough; the answer is false only when both
  // are missing.
  EXPECT_FALSE(ShowEnabled(false, QString()));
  EXPECT_TRUE(ShowEnabled(false, QStringLiteral("doc.pdf")));
  EXPECT_TRUE(ShowEnabled(true, QString()));
}

TEST(CatalogueDocuments, FoundBelowTheCatalogueFolderByItsRealName) {
  hvtest::TempFolder dir;
  fs::create_directories(dir.Path() / "Catalogue" / "a" / "b");
  fs::create_directories(dir.Path() / "Catalogue" / "c");
  dir.Write("Catalogue/a/b/DOC.PDF", "pdf");
  // Lies beside the catalogue folder, so "../secret.pdf" below names a file that exists, and its
  // not being opened cannot come from mere absence.
  dir.Write("secret.pdf", "outside");
  const QString catalogue = QString::fromStdString((dir.Path() / "Catalogue").string());

  ScriptedPresenter presenter;
  presenter.AnswerOpenAndWait(true);
  OpenCatalogueDocument(catalogue, QStringLiteral("doc.pdf"));
  ASSERT_EQ(presenter.Requests().size(), 1u);
  // The request was for "doc.pdf", but the path must carry the spelling on disk, which a
  // case-sensitive file system needs to open the file.
  EXPECT_EQ(fs::path(presenter.Last<hv::testing::OpenAndWaitRequest>().path.toStdString()),
            dir.Path() / "Catalogue" / "a" / "b" / "DOC.PDF");

  // A catalogue row names one file: no path, no pattern; none found, nothing.
  for (const char* name : {"../secret.pdf", "a/b/DOC.PDF", "b\\DOC.PDF", "*.pdf", "DOC.PD?", ".", "..", "none.pdf", ""}) {
    // The count stays at the 1 left by the first call. "a/b/DOC.PDF" and "*.pdf" would lead to the
    // stored document if they were taken as a path or a pattern.
    OpenCatalogueDocument(catalogue, QString::fromLatin1(name));
    EXPECT_EQ(presenter.Requests().size(), 1u) << name;
  }
}

TEST(CatalogueDocuments, TheProgramRunsOnThePathAndIsWaitedFor) {
  hvtest::TempFolder dir;
  const std::string log = dir.File("log.txt");
  // Writes its arguments one a line, then, a moment later, "ended".
  const std::string script = dir.Write(
      "handler.sh", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" + log + "'; done\nsleep 0.3\necho ended >> '" +
                        log + "'\n");
  // A newly written file is not executable by default, and the script has to be started as a
  // program.
  fs::permissions(script, fs::perms::owner_all);
  // The space in the name shows that the path arrives as one argument: if it were split, the log
  // would hold two lines before "ended".
  const std::string document = dir.Write("two words.pdf", "pdf");

  hv::widgets::QtPresenter opener(QString::fromStdString(script));
  hv::widgets::ScopedPresenter scope(opener);
  EXPECT_TRUE(OpenWithAssociatedProgram(QString::fromStdString(document)));
  QFile file(QString::fromStdString(log));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // "ended" is written 0.3 s after the argument, so it is in the log only if the call waited for
  // the script to finish.
  EXPECT_EQ(QString::fromUtf8(file.readAll()), QString::fromStdString(document + "\nended\n"));

  // This presenter takes over from the first for the rest of the test. Its program does not exist,
  // so the open must return false.
  hv::widgets::QtPresenter missing(QString::fromStdString(dir.File("no-handler")));
  hv::widgets::ScopedPresenter scopeMissing(missing);
  EXPECT_FALSE(OpenWithAssociatedProgram(QString::fromStdString(document)));
}

TEST(CatalogueDocuments, TrimAtNull) {
  QString text = QStringLiteral("abc");
  EXPECT_EQ(TrimAtNull(text), QStringLiteral("abc"));
  text = QString(QChar(u'\0')) + QStringLiteral("abc");
  EXPECT_EQ(TrimAtNull(text), QString());
  // The argument itself is cut as well, not just the returned text.
  EXPECT_EQ(text, QString());
  text = QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("c");
  EXPECT_EQ(TrimAtNull(text), QStringLiteral("ab"));
}

}  // namespace
