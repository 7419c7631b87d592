// The run of a search from the assistant on small real batches: what the
// assistant, the progress window, the solutions window, the statistics, the
// tools, the status bar and the message box are told on each road.
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <variant>
#include <vector>

#include "base/ordinary_file.h"
#include "engine/core/stream.h"
#include "engine/core/variant.h"
#include "engine/core/workers.h"
#include "engine/standards/constraint.h"
#include "engine/standards/solution.h"
#include "platform/widgets/number_field.h"
#include "search_fixture.h"
#include "support/format_folder.h"
#include "support/scripted_modal_run.h"
#include "support/scripted_presenter.h"
#include "varizove/search/search_run.h"
#include "varizove/services/engine_error_text.h"

namespace {

using hv::testing::ScriptedPresenter;
using searchtest::AssistantTest;
using searchtest::AssistantWindow;
using searchtest::SmallBatch;
using varizove::frmSolutionsAssistant;

using SearchRun = AssistantTest;

AssistantWindow Form(QDialog& d) { return AssistantWindow(static_cast<frmSolutionsAssistant&>(d)); }

// The search as a save writes it.
std::vector<std::uint8_t> Bytes(hv::StandardBatch& batch) {
  hv::MemoryStream stream;
  EXPECT_TRUE(batch.Save(stream, false).ok());
  return stream.Take();
}

// The window opened as the callers open it, answered by `actions`.
void OpenWith(searchtest::RecordingHost& host, hvtest::ScriptedModalRun& run,
              std::vector<hvtest::ScriptedModalRun::Action> actions) {
  actions.insert(actions.begin(), [](QDialog& d) { d.show(); });
  run.Answer(QStringLiteral("frmSolutionsAssistant"), std::move(actions));
  frmSolutionsAssistant::Open(host);
}

TEST_F(SearchRun, RefusedEntriesStartNoSearch) {
  hvtest::ScriptedModalRun run;
  ScriptedPresenter presenter;
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  host.batch = SmallBatch(hv::hvCEN2004Standard);
  bool shown = false;
  OpenWith(host, run, {[&](QDialog& d) {
                         ASSERT_TRUE(Form(d).txtMinHeight->SetText(QStringLiteral("12")).ok());
                         Form(d)->cmdCalculate_Click();
                         shown = d.isVisible();
                         // Said over the window and in the status bar, naming the field; the
                         // focus leaving Calculate clears the status bar.
                         const QString said =
                             QStringLiteral("Height (Max) : The maximum (10) is below the minimum (12): type the "
                                            "minimum or more.");
                         EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text, said);
                         EXPECT_EQ(status.messages.back().first, said);
                         EXPECT_EQ(status.messages.back().second, int(mdlGlobal::kError));
                         EXPECT_EQ(d.focusWidget(), Form(d).txtMaxHeight);
                         QFocusEvent out(QEvent::FocusOut);
                         QCoreApplication::sendEvent(Form(d).cmdCalculate, &out);
                         Form(d)->cmdCancel_Click();
                       }});
  EXPECT_TRUE(shown);
  EXPECT_FALSE(host.log.contains(QStringLiteral("ShowProgressWindow")));
  EXPECT_EQ(status.messages.back(), std::make_pair(QString(), int(mdlGlobal::kClear)));
}

TEST_F(SearchRun, SolutionsUnloadTheAssistantBeforeTheListIsFilled) {
  hvtest::ScriptedModalRun run;
  host.batch = SmallBatch(hv::hvCEN2004Standard);
  OpenWith(host, run, {[&](QDialog& d) { Form(d)->cmdCalculate_Click(); }});
  EXPECT_EQ(frmSolutionsAssistant::Loaded(host), nullptr);
  EXPECT_EQ(host.log, QStringList({"ShowProgressWindow", "StartTime", "HoldInput 1", "HoldInput 0",
                                   "UnloadProgressWindow", "FillAll 4", "ShowBatchStatistics 4"}));
  EXPECT_TRUE(host.tools.at(QStringLiteral("ID_Print")));
  EXPECT_TRUE(host.tools.at(QStringLiteral("ID_ExportPDF")));
  EXPECT_EQ(host.progressEvents, 4);
}

TEST_F(SearchRun, NoSolutionWarnsAndShowsTheAssistantAgain) {
  hvtest::ScriptedModalRun run;
  ScriptedPresenter presenter;
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  host.batch = SmallBatch(hv::hvCEN2004Standard);
  ASSERT_TRUE(host.batch->Constraint()->Applicable(true).ok());
  ASSERT_TRUE(host.batch->Constraint()->LAve(hv::Variant(1000.0)).ok());
  const auto again = [&](QDialog& d) {
    // Shown again with every entry as the user left it.
    EXPECT_EQ(Form(d).txtMaxSpacing->Value(), 38);
    EXPECT_EQ(Form(d).Row(varizove::Quantity::LAve).value->Value(), 1000);
    Form(d)->cmdCancel_Click();
  };
  OpenWith(host, run, {[&](QDialog& d) {
                         ASSERT_TRUE(Form(d).txtMaxSpacing->SetText(QStringLiteral("38")).ok());
                         run.Answer(QStringLiteral("frmSolutionsAssistant"), {again});
                         Form(d)->cmdCalculate_Click();
                       }});
  EXPECT_EQ(run.shown, 2);
  EXPECT_TRUE(host.log.contains(QStringLiteral("FillAll 0")));
  EXPECT_TRUE(host.log.contains(QStringLiteral("ShowBatchStatistics %1").arg(*host.batch->CountIterations())));
  const auto& box = presenter.Last<hv::widgets::MessageRequest>();
  EXPECT_EQ(box.title, QStringLiteral("Warning"));
  EXPECT_EQ(box.icon, hv::widgets::MessageIcon::Information);
  EXPECT_EQ(box.text, mdlGlobal::UIText(6896) + "\r\n\r\n" + mdlGlobal::UIText(6897) + "\r\n\r\n" +
                          mdlGlobal::UIText(6898));
  EXPECT_TRUE(box.text.startsWith(QStringLiteral("There are no solutions to display.")));
  EXPECT_TRUE(host.tools.at(QStringLiteral("ID_Print")));
  EXPECT_EQ(*host.batch->Spacings()->Max(), 38.0f);
}

// A CIE 140 search whose every iteration is calculated and none meets the
// constraint ends with no solution: the user is told so, and the assistant
// comes back with the entries.
TEST_F(SearchRun, ACie140SearchWithoutASolutionSaysSo) {
  hvtest::ScriptedModalRun run;
  ScriptedPresenter presenter;
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  host.batch = SmallBatch(hv::hvCIE140Standard);
  ASSERT_TRUE(host.batch->Constraint()->Applicable(true).ok());
  ASSERT_TRUE(host.batch->Constraint()->LAve(hv::Variant(1000.0)).ok());
  OpenWith(host, run, {[&](QDialog& d) {
                         run.Answer(QStringLiteral("frmSolutionsAssistant"),
                                    {[](QDialog& again) { Form(again)->cmdCancel_Click(); }});
                         Form(d)->cmdCalculate_Click();
                       }});
  EXPECT_EQ(run.shown, 2);
  EXPECT_GT(*host.batch->CountIterations(), 0);
  EXPECT_EQ((*host.batch->Solutions())->Count(), 0);
  const auto& box = presenter.Last<hv::widgets::MessageRequest>();
  EXPECT_TRUE(box.text.startsWith(QStringLiteral("There are no solutions to display."))) << box.text.toStdString();
}

// The user's own Cancel is no error: the search is as it was before the
// run (the four solutions, current, listed and printable, the spacings to
// 40), the entries written for it are held beside it, the progress window
// goes and nothing red is said.
TEST_F(SearchRun, CancelInTheProgressWindowLeavesTheSearchAsItWasAndSaysNoError) {
  hvtest::ScriptedModalRun run;
  ScriptedPresenter presenter;
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Yes);  // search, replacing the four
  host.batch = SmallBatch(hv::hvCEN2004Standard);
  ASSERT_TRUE(host.batch->Calculate().ok());
  ASSERT_EQ((*host.batch->Solutions())->Count() + host.batch->Solutions_()->Count(), 4);
  const std::vector<std::uint8_t> before = Bytes(*host.batch);
  host.onProgress = [&](int n) {
    if (n == 1) host.cancel->click();
  };
  OpenWith(host, run, {[&](QDialog& d) {
                         ASSERT_TRUE(Form(d).txtMaxSpacing->SetText(QStringLiteral("50")).ok());
                         Form(d)->cmdCalculate_Click();
                       }});
  ASSERT_NE(frmSolutionsAssistant::Loaded(host), nullptr);  // loaded and hidden
  EXPECT_TRUE(frmSolutionsAssistant::Loaded(host)->isHidden());
  EXPECT_EQ(host.progressEvents, 1);
  for (const auto& [text, kind] : status.messages) EXPECT_NE(kind, int(mdlGlobal::kError)) << text.toStdString();
  const auto listed = (*host.batch->Solutions())->Count();
  EXPECT_TRUE(host.log.contains(QStringLiteral("FillAll %1").arg(listed)));
  EXPECT_TRUE(host.log.contains(QStringLiteral("ShowBatchStatistics 4")));
  EXPECT_TRUE(host.log.contains(QStringLiteral("UnloadProgressWindow")));
  EXPECT_TRUE(host.tools.at(QStringLiteral("ID_Print")));
  EXPECT_TRUE(host.tools.at(QStringLiteral("ID_ExportPDF")));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(host.batch->Recalculate());
  EXPECT_FALSE(host.batch->Changed());
  EXPECT_EQ(*host.batch->Spacings()->Max(), 40.0f);
  EXPECT_EQ(Bytes(*host.batch), before);
  ASSERT_TRUE(host.session.SearchEntries());
  EXPECT_EQ(*host.session.SearchEntries()->Spacings()->Max(), 50.0f);
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text, mdlGlobal::UIText(9881).arg(4));
  delete frmSolutionsAssistant::Loaded(host);
}

// A search that fails on a file it cannot read says, over the main window
// and in the status bar, which file and why, in the interface's language,
// and leaves the search as it was: the luminaire's photometric file, then
// the road's table, each gone at the first progress.
TEST_F(SearchRun, AFailedSearchNamesTheFileItCouldNotReadAndChangesNothing) {
  const std::int32_t threads = hv::WorkerThreads();
  // One thread reads each file just after the progress before it.
  ASSERT_TRUE(hv::WorkerThreads(1).ok());
  ASSERT_TRUE(hv::EngineSetting().MatrixPath(hv::hvROADFormat, hv::Utf8ToUtf16(dir.Path().string() + "/")).ok());
  const std::string luminaire = dir.File("own.mat"), table = dir.File("rtable.typ");
  struct Case {
    const char* name;
    std::string gone;
    QString said;
  };
  const Case cases[] = {
      {"luminaire", luminaire,
       QStringLiteral("The photometry of luminaire 1 cannot be read from \"%1\": the file does not exist")
           .arg(QString::fromStdString(luminaire))},
      {"road table", table,
       QStringLiteral("The road surface table rtable cannot be read from \"%1\": the file does not exist")
           .arg(QString::fromStdString(table))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    namespace fs = std::filesystem;
    fs::copy_file(searchtest::CalculationData("asym.mat"), luminaire, fs::copy_options::overwrite_existing);
    fs::copy_file(searchtest::CalculationData("rtable.typ"), table, fs::copy_options::overwrite_existing);
    host.batch = SmallBatch(hv::hvCEN2004Standard);
    ASSERT_TRUE((*host.batch->Fixtures()->Item(0))->Filename(hv::Utf8ToUtf16(luminaire)).ok());
    ASSERT_TRUE(host.batch->Calculate().ok());
    const std::vector<std::uint8_t> before = Bytes(*host.batch);
    host.progressEvents = 0;
    host.onProgress = [&](int n) {
      if (n == 1) fs::remove(c.gone);
    };
    hvtest::ScriptedModalRun run;
    ScriptedPresenter presenter;
    presenter.AnswerMessage(hv::widgets::MessageAnswer::Yes);  // search, replacing the solutions
    presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
    OpenWith(host, run, {[&](QDialog& d) {
                           ASSERT_TRUE(Form(d).txtMaxSpacing->SetText(QStringLiteral("50")).ok());
                           run.Answer(QStringLiteral("frmSolutionsAssistant"),
                                      {[](QDialog& again) { Form(again)->cmdCancel_Click(); }});
                           Form(d)->cmdCalculate_Click();
                         }});
    EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text, c.said);
    EXPECT_NE(std::find(status.messages.begin(), status.messages.end(), std::make_pair(c.said, int(mdlGlobal::kError))),
              status.messages.end());
    EXPECT_FALSE(host.batch->Recalculate());
    EXPECT_EQ(*host.batch->Spacings()->Max(), 40.0f);
    EXPECT_EQ(Bytes(*host.batch), before);
    ASSERT_TRUE(host.session.SearchEntries());
    EXPECT_EQ(*host.session.SearchEntries()->Spacings()->Max(), 50.0f);
    delete frmSolutionsAssistant::Loaded(host);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  ASSERT_TRUE(hv::WorkerThreads(threads).ok());
}

// A failure of the list while a cancelled run is shown is said, and the
// road still ends.
TEST_F(SearchRun, AFailureWhileACancelledRunIsShownIsContained) {
  hvtest::ScriptedModalRun run;
  host.batch = SmallBatch(hv::hvCEN2004Standard);
  host.failFill = hv::Status(hv::Code::E_FAIL);
  host.onProgress = [&](int) { host.abort = true; };
  OpenWith(host, run, {[&](QDialog& d) { Form(d)->cmdCalculate_Click(); }});
  EXPECT_EQ(status.messages.back(),
            std::make_pair(mdlGlobal::EngineErrorText(hv::Status(hv::Code::E_FAIL)), int(mdlGlobal::kError)));
  EXPECT_TRUE(host.log.contains(QStringLiteral("UnloadProgressWindow")));
  EXPECT_FALSE(host.tools.at(QStringLiteral("ID_Print")));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  delete frmSolutionsAssistant::Loaded(host);
}

// An error of the search itself (here the list failing to show the outcome of
// a search that found nothing): the error is said over the main window and
// the assistant comes back with its entries.
TEST_F(SearchRun, AnErrorOfTheSearchShowsTheAssistantAgainWithItsEntries) {
  hvtest::ScriptedModalRun run;
  ScriptedPresenter presenter;
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  host.batch = SmallBatch(hv::hvCEN2004Standard);
  ASSERT_TRUE(host.batch->Constraint()->Applicable(true).ok());
  ASSERT_TRUE(host.batch->Constraint()->LAve(hv::Variant(1000.0)).ok());
  host.failFill = hv::Status(hv::Code::E_FAIL);
  bool again = false;
  OpenWith(host, run, {[&](QDialog& d) {
                         ASSERT_TRUE(Form(d).txtMaxSpacing->SetText(QStringLiteral("38")).ok());
                         run.Answer(QStringLiteral("frmSolutionsAssistant"), {[&](QDialog& shownAgain) {
                                      again = true;
                                      EXPECT_EQ(Form(shownAgain).txtMaxSpacing->Value(), 38);
                                      Form(shownAgain)->cmdCancel_Click();
                                    }});
                         Form(d)->cmdCalculate_Click();
                       }});
  EXPECT_TRUE(again);
  EXPECT_EQ(run.shown, 2);
  const auto& box = presenter.Last<hv::widgets::MessageRequest>();
  EXPECT_EQ(box.text, mdlGlobal::EngineErrorText(hv::Status(hv::Code::E_FAIL)));
  EXPECT_EQ(box.icon, hv::widgets::MessageIcon::Warning);
  // The status bar had it too (the Cancel of the assistant shown again clears it).
  EXPECT_NE(std::find(status.messages.begin(), status.messages.end(),
                      std::make_pair(box.text, int(mdlGlobal::kError))),
            status.messages.end());
  EXPECT_TRUE(host.log.contains(QStringLiteral("UnloadProgressWindow")));
  delete frmSolutionsAssistant::Loaded(host);
}

// Hostile entries typed into the assistant, each refused at Calculate before
// anything is written: the batch keeps every byte, no search starts, the
// message over the window names the field, and the field has the focus.
TEST_F(SearchRun, HostileEntriesAreRefusedBeforeAnyWrite) {
  struct Case {
    const char* field;  // the field typed into
    const char* typed;
    const char* named;  // what the message names
    const char* refused = nullptr;  // the field refused, when another than the one typed into
  };
  const Case cases[] = {
      {"txtMinHeight", "", "Height (Min)"},
      {"txtMinHeight", "abc", "Height (Min)"},
      {"txtMinHeight", "-5", "Height (Min)"},
      {"txtMaxHeight", "1e308", "Height (Max)"},
      {"txtMinHeight", "12", "Height (Max)", "txtMaxHeight"},  // min above max
      {"txtMinSpacing", "0", "Spacing (Min)"},
      {"txtMinSpacing", "-0", "Spacing (Min)"},
      {"txtStepSpacing", "0", "Spacing (Step)"},  // 30 to 40 by 0
      {"txtStepSpacing", "-1", "Spacing (Step)"},
      {"txtMaxSpacing", "200000", "Spacing (Max)"},  // past the longest spacing
      {"txtMaxInclination", "400", "Inclination (Max)"},
      {"txtCount", "9", "Lanes"},
      {"txtCount", "0", "Lanes"},
      {"txtLane", "0", "Lane width"},
      {"txtQo", "-0.1", "Qo"},
      {"txtQo", "1.5", "Qo"},
      {"txtLAve", "-1", "LAve"},
      {"txtToleranceLAve", "150", "LAve tolerance (%)"},
      {"txtToleranceLAve", "40.5", "LAve tolerance (%)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = '" + c.typed + "'");
    hvtest::ScriptedModalRun run;
    ScriptedPresenter presenter;
    presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
    host.batch = SmallBatch(hv::hvCEN2004Standard);
    ASSERT_TRUE(host.batch->Spacings()->Set(30, 40, 1).ok());
    ASSERT_TRUE(host.batch->Constraint()->Applicable(true).ok());
    ASSERT_TRUE(host.batch->Constraint()->LAve(hv::Variant(0.5)).ok());
    hv::MemoryStream saved;
    ASSERT_TRUE(host.batch->Save(saved, false).ok());
    const std::vector<std::uint8_t> before = saved.Take();
    host.log.clear();
    OpenWith(host, run, {[&](QDialog& d) {
                           auto* field = searchtest::Find<hv::widgets::NumberField>(d, QString::fromLatin1(c.field));
                           for (QWidget* tab = field->parentWidget(); tab; tab = tab->parentWidget())
                             if (Form(d).tabAssistant->indexOf(tab) >= 0) Form(d).tabAssistant->setCurrentWidget(tab);
                           field->setFocus();
                           field->selectAll();
                           if (*c.typed) QTest::keyClicks(field, QString::fromLatin1(c.typed));
                           else QTest::keyClick(field, Qt::Key_Backspace);
                           Form(d)->cmdCalculate_Click();
                           EXPECT_TRUE(d.isVisible());
                           const auto& box = presenter.Last<hv::widgets::MessageRequest>();
                           EXPECT_TRUE(box.text.startsWith(QString::fromLatin1(c.named))) << box.text.toStdString();
                           const QString refused = QString::fromLatin1(c.refused ? c.refused : c.field);
                           ASSERT_NE(d.focusWidget(), nullptr);
                           EXPECT_EQ(d.focusWidget()->objectName(), refused);
                           Form(d)->cmdCancel_Click();
                         }});
    EXPECT_FALSE(host.log.contains(QStringLiteral("ShowProgressWindow")));
    hv::MemoryStream after;
    ASSERT_TRUE(host.batch->Save(after, false).ok());
    EXPECT_EQ(after.Take(), before);
    delete frmSolutionsAssistant::Loaded(host);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A luminaire the user added to the list whose photometric file is not there
// is refused at Calculate by its place and name before anything is written:
// the batch and the solutions of the previous search keep every byte, no
// search starts, and the list of luminaires has the focus.
TEST_F(SearchRun, ALuminaireWithoutItsFileIsRefusedByItsPlaceBeforeAnyWrite) {
  const hvtest::FormatFolder tables(hv::hvMATFormat, {});
  host.batch = SmallBatch(hv::hvCEN2004Standard);
  {
    hvtest::ScriptedModalRun run;
    OpenWith(host, run, {[&](QDialog& d) { Form(d)->cmdCalculate_Click(); }});
  }
  ASSERT_EQ((*host.batch->Solutions())->Count(), 4);
  hv::MemoryStream saved;
  ASSERT_TRUE(host.batch->Save(saved, false).ok());
  const std::vector<std::uint8_t> before = saved.Take();
  host.log.clear();

  hv::selection::hvFixture bollard;
  bollard.ID = 9;
  bollard.Number = "GONE-9";
  bollard.Description = "Bollard";
  bollard.Fmt = hv::hvMATFormat;
  bollard.Flux = 3;
  bollard.MF = 0.8f;
  hvtest::ScriptedModalRun run;
  ScriptedPresenter presenter;
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  OpenWith(host, run, {[&](QDialog& d) {
                         Form(d).hvMatrix->Fixtures().Add(bollard);
                         Form(d).txtMinHeight->setFocus();
                         Form(d)->cmdCalculate_Click();
                         EXPECT_TRUE(d.isVisible());
                         EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text,
                                   QStringLiteral("Luminaires selected, Bollard (2) : Luminaire \"Bollard\" : The "
                                                  "photometric file can't be found: %1")
                                       .arg(QString::fromStdString(tables.Path("GONE-9.mat").string())));
                         QWidget* focus = d.focusWidget();
                         EXPECT_TRUE(focus == Form(d).hvMatrix || Form(d).hvMatrix->isAncestorOf(focus));
                         Form(d)->cmdCancel_Click();
                       }});
  EXPECT_EQ(presenter.Pending(), 0u);
  EXPECT_FALSE(host.log.contains(QStringLiteral("ShowProgressWindow")));
  hv::MemoryStream after;
  ASSERT_TRUE(host.batch->Save(after, false).ok());
  EXPECT_EQ(after.Take(), before);
  EXPECT_EQ((*host.batch->Solutions())->Count(), 4);
  delete frmSolutionsAssistant::Loaded(host);
}

void PostClick(QWidget* widget) {
  const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
  const QPointF global = widget->mapToGlobal(at);
  QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                      Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                      Qt::NoButton, Qt::NoModifier));
}

TEST_F(SearchRun, InputToTheMainWindowIsHeldWhileTheProgressWindowsCancelWorks) {
  hvtest::ScriptedModalRun run;
  host.batch = SmallBatch(hv::hvCEN2004Standard);
  auto* tool = new QPushButton(QStringLiteral("Close project"), &host.main);
  int started = 0;
  QObject::connect(tool, &QPushButton::clicked, [&] { ++started; });
  host.main.show();
  host.onProgress = [&](int n) {
    if (n != 1) return;
    PostClick(tool);
    PostClick(host.cancel);
  };
  OpenWith(host, run, {[&](QDialog& d) { Form(d)->cmdCalculate_Click(); }});
  EXPECT_EQ(started, 0);
  EXPECT_GE(host.Dropped(), 2);
  EXPECT_EQ(host.progressEvents, 1);  // the Cancel click stopped the search
  // Without the hold the same click reaches the tool.
  PostClick(tool);
  QCoreApplication::processEvents();
  EXPECT_EQ(started, 1);
  delete frmSolutionsAssistant::Loaded(host);
}

// Save and Save as put the entries in the search for the save (the file gets
// them), keep them once it is written and show the search as it then stands;
// a save that is cancelled or fails gives the search back as it was.
TEST_F(SearchRun, SaveAndSaveAsKeepTheEntriesOnlyOnceTheFileIsWritten) {
  host.batch = SmallBatch(hv::hvCEN2004Standard);
  ASSERT_TRUE(host.batch->Calculate().ok());
  AssistantWindow& f = Load(host.batch);
  // Nothing changed: the four solutions are saved and listed.
  f->cmdSave_Click();
  EXPECT_EQ(host.log, QStringList({"SaveProject", "FillAll 4", "ShowBatchStatistics 4"}));
  EXPECT_TRUE(host.tools.at(QStringLiteral("ID_Print")));

  // A changed list whose save does not go through (its dialog cancelled, a
  // full disk): the save sees the entries, the search keeps none of them.
  ASSERT_TRUE(f.txtMaxHeight->SetText(QStringLiteral("12")).ok());
  const std::vector<std::uint8_t> before = Bytes(*host.batch);
  float seen = 0;
  host.onSave = [&](const hv::StandardBatch& b) { seen = *b.Heights()->Max(); };
  for (const hv::Status answer : {hv::Status(hv::Code::E_FAIL), hv::Status(hv::Code::STG_E_MEDIUMFULL)}) {
    host.log.clear();
    host.saveAnswer = answer;
    hv::testing::ScriptedPresenter presenter;  // the failure beeps
    presenter.AnswerMessage(hv::widgets::MessageAnswer::Yes);  // the four solutions may go
    f->cmdSaveAs_Click();
    EXPECT_EQ(host.log, QStringList({"SaveProjectAs ''"}));
    EXPECT_EQ(seen, 12.0f);
    EXPECT_FALSE(host.batch->Recalculate());
    EXPECT_FALSE(host.batch->Changed());
    EXPECT_EQ(Bytes(*host.batch), before);
    EXPECT_FALSE(host.session.SearchEntries());
  }
  // Written: the file holds no solution, and the list shows none.
  host.log.clear();
  host.saveAnswer = hv::Status();
  {
    hv::testing::ScriptedPresenter presenter;
    presenter.AnswerMessage(hv::widgets::MessageAnswer::Yes);
    f->cmdSaveAs_Click();
  }
  EXPECT_EQ(host.log, QStringList({"SaveProjectAs ''", "FillAll 0", "ShowBatchStatistics 6"}));
  EXPECT_FALSE(host.tools.at(QStringLiteral("ID_Print")));
  EXPECT_EQ(*host.batch->Heights()->Max(), 12.0f);
  host.projectFile = QStringLiteral("/roads/a.prj");
  f->cmdSaveAs_Click();
  EXPECT_EQ(host.log.back(), QStringLiteral("ShowBatchStatistics 6"));
  EXPECT_TRUE(host.log.contains(QStringLiteral("SaveProjectAs '/roads/a.prj'")));
  ASSERT_TRUE(f.txtMaxHeight->SetText(QStringLiteral("1")).ok());  // below its minimum
  hv::testing::ScriptedPresenter presenter;
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  const auto logged = host.log.size();
  f->cmdSave_Click();
  EXPECT_EQ(host.log.size(), logged);
  EXPECT_FALSE(f->isHidden());
}

// Entries whose lists changed would drop the four solutions stored: Save
// and Calculate ask first, naming them, and each answer does what it says.
TEST_F(SearchRun, ChangedListsAskBeforeTheStoredSolutionsGo) {
  using hv::widgets::MessageAnswer;
  struct Case {
    const char* name;
    bool calculate;
    MessageAnswer answer;
    bool saved;       // the save was made
    float savedMax;   // the largest height the save saw
    float heldMax;    // the largest height the search holds afterwards
    std::int64_t solutionsSaved;  // what a save of the search writes afterwards
  };
  const Case cases[] = {
      {"Save, Yes: saved without solutions", false, MessageAnswer::Yes, true, 12, 12, 0},
      {"Save, No: the search saved as it was", false, MessageAnswer::No, true, 10, 10, 4},
      {"Save, Cancel: nothing saved", false, MessageAnswer::Cancel, false, 0, 10, 4},
      {"Calculate, Yes: searched anew", true, MessageAnswer::Yes, false, 0, 12, 6},
      {"Calculate, No: the search as it was", true, MessageAnswer::No, false, 0, 10, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.batch = SmallBatch(hv::hvCEN2004Standard);
    ASSERT_TRUE(host.batch->Calculate().ok());
    const std::vector<std::uint8_t> before = Bytes(*host.batch);
    host.log.clear();
    float seen = 0;
    host.onSave = [&](const hv::StandardBatch& b) { seen = *b.Heights()->Max(); };
    hvtest::ScriptedModalRun run;
    ScriptedPresenter presenter;
    presenter.AnswerMessage(c.answer);
    bool shownAfter = false;
    OpenWith(host, run, {[&](QDialog& d) {
                           ASSERT_TRUE(Form(d).txtMaxHeight->SetText(QStringLiteral("12")).ok());
                           if (c.calculate) {
                             Form(d)->cmdCalculate_Click();
                           } else {
                             Form(d)->cmdSave_Click();
                           }
                           shownAfter = d.isVisible();
                           if (shownAfter) Form(d)->cmdCancel_Click();
                         }});
    // The one question (a save not written beeps after it).
    std::vector<QString> asked;
    for (const auto& request : presenter.Requests())
      if (const auto* message = std::get_if<hv::widgets::MessageRequest>(&request)) asked.push_back(message->text);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], mdlGlobal::UIText(c.calculate ? 9881 : 9880).arg(4));
    EXPECT_TRUE(asked[0].contains(QStringLiteral(" 4 "))) << asked[0].toStdString();
    EXPECT_EQ(host.log.contains(QStringLiteral("SaveProject")), c.saved);
    if (c.saved) {
      EXPECT_EQ(seen, c.savedMax);
    }
    EXPECT_EQ(host.log.contains(QStringLiteral("ShowProgressWindow")), c.calculate && c.answer == MessageAnswer::Yes);
    // Only a search that found solutions takes the assistant away.
    EXPECT_EQ(shownAfter, !(c.calculate && c.answer == MessageAnswer::Yes));
    EXPECT_EQ(*host.batch->Heights()->Max(), c.heldMax);
    EXPECT_EQ(host.batch->CountSolutionsSaved_(), c.solutionsSaved);
    if (c.heldMax == 10) {
      EXPECT_EQ(Bytes(*host.batch), before);
    }
    // Nothing is held beside the search once the assistant has gone.
    EXPECT_FALSE(host.session.SearchEntries());
    delete frmSolutionsAssistant::Loaded(host);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace

namespace {

// The message texts the presenter was asked, in order.
std::vector<QString> Asked(const ScriptedPresenter& presenter) {
  std::vector<QString> asked;
  for (const auto& request : presenter.Requests())
    if (const auto* message = std::get_if<hv::widgets::MessageRequest>(&request)) asked.push_back(message->text);
  return asked;
}

}  // namespace

// A search whose solutions alone would pass the project bound is questioned
// before anything runs: the small search's 4 combinations take 4 x 126 =
// 504 bytes of the file (rounded up, 1 MB), so a bound of 504 bytes lets it
// run unasked and one of 503 asks. Yes searches; No leaves the assistant
// shown over the search as it was, to narrow the ranges.
TEST_F(SearchRun, ASearchWhoseSolutionsPassTheProjectBoundIsQuestionedBeforeItRuns) {
  using hv::widgets::MessageAnswer;
  struct Case {
    const char* name;
    std::uint64_t bound;
    std::optional<MessageAnswer> answer;  // none: not asked
    bool runs;
  };
  const Case cases[] = {
      {"at the bound: not asked", 504, std::nullopt, true},
      {"past it, Yes: searched", 503, MessageAnswer::Yes, true},
      {"past it, No: back to the ranges", 503, MessageAnswer::No, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const hv::ScopedProjectBound bound(c.bound);
    host.batch = SmallBatch(hv::hvCEN2004Standard);
    const std::vector<std::uint8_t> before = Bytes(*host.batch);
    host.log.clear();
    hvtest::ScriptedModalRun run;
    ScriptedPresenter presenter;
    if (c.answer) presenter.AnswerMessage(*c.answer);
    bool shownAfter = false;
    OpenWith(host, run, {[&](QDialog& d) {
                           Form(d)->cmdCalculate_Click();
                           shownAfter = d.isVisible();
                           if (shownAfter) Form(d)->cmdCancel_Click();
                         }});
    const std::vector<QString> asked = Asked(presenter);
    if (c.answer) {
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0], mdlGlobal::UIText(9882).arg(QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("0")));
      EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().defaultButton, MessageAnswer::No);
    } else {
      EXPECT_TRUE(asked.empty());
    }
    EXPECT_EQ(host.log.contains(QStringLiteral("ShowProgressWindow")), c.runs);
    EXPECT_EQ(shownAfter, !c.runs);
    if (!c.runs) {
      EXPECT_EQ(Bytes(*host.batch), before);
      EXPECT_TRUE(host.batch->Recalculate());
    }
    delete frmSolutionsAssistant::Loaded(host);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// In German every count of a question is grouped as German groups it,
// whatever the process's locale, and is the count the user sees: the list
// shows the 1,234 solutions that meet the constraint, not the 1,534 the file
// keeps; the search of 400 spacings by 100 heights names its 40,000
// combinations, 5,040,000 bytes of solutions (5 MB) against a bound of 1 MB.
TEST_F(SearchRun, TheQuestionsCountsAreTheListsInTheInterfacesGrouping) {
  ASSERT_TRUE(mdlGlobal::CreateUILanguage(QStringLiteral("DE"), HV_BIN_DIR).ok());
  struct Restore {
    ~Restore() { EXPECT_TRUE(mdlGlobal::CreateUILanguage(QStringLiteral("UK"), HV_BIN_DIR).ok()); }
  } restore;
  using hv::widgets::MessageAnswer;
  {
    SCOPED_TRACE("stored solutions replaced");
    host.batch = SmallBatch(hv::hvCEN2004Standard);
    ASSERT_TRUE(host.batch->Calculate().ok());
    // 4 found, padded to 1,234 shown and 300 more kept for a later filing.
    for (int i = 0; i < 1230 + 300; ++i) {
      auto s = hv::Solution::Create();
      s->IndexOfFixture_(0);
      ASSERT_TRUE((i < 1230 ? *host.batch->Solutions() : host.batch->Solutions_())->Add(s).ok());
    }
    ASSERT_EQ(host.batch->CountSolutionsSaved_(), 1534);
    hvtest::ScriptedModalRun run;
    ScriptedPresenter presenter;
    presenter.AnswerMessage(MessageAnswer::No);
    OpenWith(host, run, {[&](QDialog& d) {
                           ASSERT_TRUE(Form(d).txtMaxHeight->SetText(QStringLiteral("12")).ok());
                           Form(d)->cmdCalculate_Click();
                           Form(d)->cmdCancel_Click();
                         }});
    const std::vector<QString> asked = Asked(presenter);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("Die Suche enthält 1.234 Lösungen."))) << asked[0].toStdString();
    delete frmSolutionsAssistant::Loaded(host);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  {
    SCOPED_TRACE("past the bound");
    const hv::ScopedProjectBound bound(hv::kMiB);
    host.batch = SmallBatch(hv::hvCEN2004Standard);
    ASSERT_TRUE(host.batch->Spacings()->Set(10, 49.9f, 0.1f).ok());
    ASSERT_TRUE(host.batch->Heights()->Set(5, 14.9f, 0.1f).ok());
    hvtest::ScriptedModalRun run;
    ScriptedPresenter presenter;
    presenter.AnswerMessage(MessageAnswer::No);
    OpenWith(host, run, {[&](QDialog& d) {
                           Form(d)->cmdCalculate_Click();
                           Form(d)->cmdCancel_Click();
                         }});
    const std::vector<QString> asked = Asked(presenter);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("Die Suche prüft 40.000 Kombinationen. Ihre Lösungen würden das "
                                                   "Projekt 5 MB groß machen, mehr als die 1 MB,")))
        << asked[0].toStdString();
    delete frmSolutionsAssistant::Loaded(host);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
