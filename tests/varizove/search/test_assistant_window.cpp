// The batch assistant's window offscreen over a recording main window: the
// buttons its first activation presses, the luminaires tab with the browser's
// questions, the tabs, the view menu, the BS plug-in probe and pictures.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <filesystem>
#include <fstream>

#include "controls/statebutton/state_button.h"
#include "engine/core/stream.h"
#include "platform/widgets/number_field.h"
#include "search_fixture.h"
#include "selection/matrix_browser.h"
#include "support/scripted_presenter.h"
#include "varizove/search/class_queries.h"
#include "tests/support/picture_check.h"
#include "tests/varizove/dialogs/assistant_refusals.h"

namespace {

namespace fs = std::filesystem;
using hv::testing::ScriptedPresenter;
using searchtest::AssistantTest;
using searchtest::AssistantWindow;
using searchtest::SmallBatch;
using varizove::frmSolutionsAssistant;

// Counts by isHidden(), the widget's own flag, and not by isVisible(), which is false as soon as a
// parent isn't on screen. So the number holds whichever tab is current and whether or not the
// window is shown.
int ShownArrangementButtons(const AssistantWindow& f) {
  int n = 0;
  for (auto* b : f.optArrangement) n += b->isHidden() ? 0 : 1;
  return n;
}

using hvtest::SavePicture;

using Window = AssistantTest;

TEST_F(Window, DrivingAndWayButtonsFollowTheBatch) {
  struct Case {
    hv::hvStandardType type;
    hv::hvDriving driving;
    hv::hvDrivingDirections directions;
    // driving0 and way0 are 1 when the first button of the pair must be pressed. Button 0 stands
    // for left driving and for two directions, button 1 for right driving and for one direction,
    // so the CEN 2004 row with 1 and 0 means left driving on a one-way road.
    int driving0, way0, buttons;
  };
  const Case cases[] = {
      {hv::hvCIE30_2Standard, hv::hvLeftDriving, hv::hvTwoDirections, 1, 1, 5},
      {hv::hvCENStandard, hv::hvLeftDriving, hv::hvTwoDirections, 1, 1, 5},
      {hv::hvCIE140Standard, hv::hvRightDriving, hv::hvTwoDirections, 0, 1, 5},
      {hv::hvCEN2004Standard, hv::hvLeftDriving, hv::hvOneDirection, 1, 0, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto batch = SmallBatch(c.type);
    // The engine's accessors are overloaded: with an argument they write and return a status,
    // without one they read.
    ASSERT_TRUE(batch->Driving(c.driving).ok());
    ASSERT_TRUE(batch->DrivingDirections(c.directions).ok());
    AssistantWindow& f = Load(batch);
    // Both buttons of a pair are checked, since a window that pressed both, or neither, would pass
    // a check of one alone.
    EXPECT_EQ(f.optDriving[0]->Value(), c.driving0 == 1);
    EXPECT_EQ(f.optDriving[1]->Value(), c.driving0 == 0);
    EXPECT_EQ(f.optWay[0]->Value(), c.way0 == 1);
    EXPECT_EQ(f.optWay[1]->Value(), c.way0 == 0);
    EXPECT_EQ(ShownArrangementButtons(f), c.buttons);
    EXPECT_FALSE(f.pnlDriving->isHidden());
    // The batch's single-sided right road presses its button.
    EXPECT_TRUE(f.optArrangement[2]->Value());
    EXPECT_EQ(f->Model().ArrangementIndex, 2);
    // form turns null with the window it points to. The window of this round is deleted before the
    // next Load opens another, so the checks of a round can't meet widgets filled from the batch
    // before.
    delete form.data();
  }
  // BS roads keep the design state of the driving and way buttons, hidden.
  AssistantWindow& bs = Load(SmallBatch(hv::hvBS2Standard));
  // Button 0 for driving and button 1 for the way are pressed here although the test never set
  // either on this batch.
  EXPECT_TRUE(bs.optDriving[0]->Value());
  EXPECT_TRUE(bs.optWay[1]->Value());
  EXPECT_TRUE(bs.pnlDriving->isHidden());
  EXPECT_TRUE(bs.pnlWay->isHidden());
  EXPECT_EQ(ShownArrangementButtons(bs), 6);
  EXPECT_TRUE(bs.optArrangement[0]->Value());  // single-sided right is BS2's button 0
  EXPECT_EQ(bs->windowTitle(), QStringLiteral("Assistant (British Standard 2)"));
}

// A new batch has no arrangement: its road fields stay hidden, so Calculate
// waits for the first arrangement instead of refusing fields not on screen.
TEST_F(Window, CalculateWaitsForTheFirstArrangement) {
  for (const auto type : {hv::hvCENStandard, hv::hvCEN2004Standard, hv::hvBS2Standard}) {
    SCOPED_TRACE(type);
    auto batch = SmallBatch(type);
    // SmallBatch comes with an arrangement, so it is taken away again to get the state of a new
    // batch.
    ASSERT_TRUE(batch->Arrangement(hv::hvUndefined).ok());
    AssistantWindow& f = Load(batch);
    EXPECT_FALSE(f.cmdCalculate->isEnabled());
    EXPECT_TRUE(f.txtMinSpacing->isHidden());
    // Setting the button's value runs the window's handling of a press: the checks after it find
    // Calculate enabled and the spacing field shown, with no other call in between.
    f.optArrangement[0]->Value(true);
    EXPECT_TRUE(f.cmdCalculate->isEnabled());
    EXPECT_FALSE(f.txtMinSpacing->isHidden());
    delete form.data();
  }
  // A batch that has its arrangement can be calculated at once.
  AssistantWindow& f = Load(SmallBatch(hv::hvCENStandard));
  EXPECT_TRUE(f.cmdCalculate->isEnabled());
}

TEST_F(Window, ReopeningAfterCancelShowsTheBatchAgain) {
  auto batch = SmallBatch(hv::hvCEN2004Standard);
  AssistantWindow& f = Load(batch);
  EXPECT_EQ(f.txtMinSpacing->Value(), 30);
  EXPECT_EQ(f.txtLane->Value(), 3.5);
  // Typed into the field without saving, so the 12 exists in the window alone while the batch
  // keeps its 30.
  ASSERT_TRUE(f.txtMinSpacing->SetText(QStringLiteral("12")).ok());
  f.cmdCancel->click();
  // Qt deletes an object passed to deleteLater when a deferred-delete event is handled. No event
  // loop runs here, so the event is delivered by hand; without this line form would still point to
  // the cancelled window.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());
  // The last status message must be an empty text of the clearing kind, so the main window keeps
  // no text of the closed assistant.
  EXPECT_EQ(status.messages.back(), std::make_pair(QString(), int(mdlGlobal::kClear)));
  EXPECT_EQ(*batch->Spacings()->Min(), 30.0f);  // Cancel writes nothing
  // Load with the same batch opens a second window and fills it from the batch, hence 30 and not
  // the abandoned 12.
  AssistantWindow& again = Load(batch);
  EXPECT_EQ(again.txtMinSpacing->Value(), 30);
}

TEST_F(Window, ReadBatchFillsByStandard) {
  {
    // BS3: one lane, the road width in the lane field; the road field, which
    // BS3 never shows, follows the count times the lane field.
    AssistantWindow& f = Load(SmallBatch(hv::hvBS3Standard));
    EXPECT_EQ(f.txtCount->Value(), 1);
    EXPECT_EQ(f.txtLane->Value(), 7.0);
    EXPECT_EQ(f.txtRoad->Value(), 7.0);
    EXPECT_TRUE(f.txtRoad->isHidden());
    delete form.data();
  }
  {
    // BS2 twin read without pressing: no button, the central reserve shown.
    auto bs2 = SmallBatch(hv::hvBS2Standard);
    ASSERT_TRUE(bs2->Arrangement(hv::hvTwin).ok());
    ASSERT_TRUE(bs2->CentralReserve(2.5f).ok());
    AssistantWindow& f = Load(bs2, false);
    // Read a second time into the open window, again with false. The values are filled in, as the
    // 2.5 shows, but no arrangement button may become pressed.
    f->ReadBatch(*bs2, false);
    for (auto* b : f.optArrangement) EXPECT_FALSE(b->Value());
    EXPECT_EQ(f.txtCentral->Value(), 2.5);
    // Loading has to be false once ReadBatch has returned. It is checked here after a read that
    // presses no button and below after one that finds no arrangement.
    EXPECT_FALSE(f->Model().Loading);
    delete form.data();
  }
  {
    // CIE 30.2 with points per lane that the list does not offer: the
    // choice stays; a batch without arrangement changes nothing.
    auto cie = SmallBatch(hv::hvCIE30_2Standard);
    // The batch asks for a choice the combo box has no entry for. The box must stay on its entry
    // with the data 5 and not fall to an empty selection.
    ASSERT_TRUE(cie->PointsPerLane(hv::hvTwo).ok());
    AssistantWindow& f = Load(cie);
    EXPECT_EQ(f.cboPointsPerLane->currentData().toInt(), 5);
    ASSERT_TRUE(cie->Arrangement(hv::hvUndefined).ok());
    ASSERT_TRUE(cie->LaneWidth(9).ok());
    // The batch was changed behind the open window. With no arrangement to read, ReadBatch leaves
    // the fields alone, so the lane keeps 3.5 and the new 9 doesn't show.
    f->ReadBatch(*cie, true);
    EXPECT_EQ(f.txtLane->Value(), 3.5);
    EXPECT_FALSE(f->Model().Loading);
    delete form.data();
  }
  {
    // CEN 2004 with luminance off: the hard-shoulder box shows the batch's
    // flag, disabled; the mode comes from the batch.
    auto cen2004 = SmallBatch(hv::hvCEN2004Standard);
    ASSERT_TRUE(cen2004->HasAEmergency(true).ok());
    ASSERT_TRUE(cen2004->Calculation(hv::hvSTDLuminance, false).ok());
    ASSERT_TRUE(cen2004->Mode(hv::hvModeA).ok());
    AssistantWindow& f = Load(cen2004);
    EXPECT_TRUE(f.chkHS->isChecked());
    // The box is disabled because luminance is off, yet it still shows what the batch holds: being
    // ticked and being enabled are separate answers.
    EXPECT_FALSE(f.chkHS->isEnabled());
    EXPECT_EQ(f->Model().Calc.cenMode, hv::hvModeA);
    EXPECT_FALSE(f->Model().Calc[varizove::CalcSwitch::Luminance]);
  }
}

// Every range of the search, and the hard shoulder, emptied or typed as a
// text no field takes, is refused by Save by its caption and place in the
// range; nothing reaches the batch or the project file.
TEST_F(Window, SaveRefusesEveryTextARangeCannotTake) {
  auto batch = SmallBatch(hv::hvCEN2004Standard);
  ASSERT_TRUE(batch->HasAEmergency(true).ok());
  ASSERT_TRUE(batch->Emergency(2.5f).ok());
  // Returns the batch as the bytes it saves. Comparing these finds a change in whatever member is
  // saved, which a row of getters could miss. The lambda uses EXPECT and not ASSERT because a
  // function that returns a value can't use the fatal checks of GoogleTest.
  const auto stream = [&batch] {
    hv::MemoryStream out;
    EXPECT_TRUE(batch->Save(out, false).ok());
    return out.Bytes();
  };
  const std::vector<std::uint8_t> before = stream();
  ScriptedPresenter presenter;
  AssistantWindow& f = Load(batch);
  // The helper works through the fields and presses Save; the lambda holds what must stay true
  // meanwhile: the same bytes as before and no SaveProject in the host's log. The result is the
  // list of captions tried.
  const QStringList tried = hvtest::ExpectOkRefusesEveryEntry(*f, *f.cmdSave, presenter, [&] {
    EXPECT_EQ(stream(), before);
    EXPECT_FALSE(host.log.contains(QStringLiteral("SaveProject")));
  });
  // Without this the test would also pass if the helper had found no field at all. The captions
  // cover several ranges, the three places of a range and the hard shoulder.
  for (const char* caption : {"Inclination (Min)", "Inclination (Max)", "Inclination (Step)", "Height (Min)",
                              "Overhang (Step)", "Spacing (Max)", "Hard shoulder"})
    EXPECT_TRUE(tried.contains(caption)) << caption << " of " << tried.join(", ").toStdString();
}

TEST_F(Window, TheRTableChoiceGivesItsQo) {
  AssistantWindow& f = Load(SmallBatch(hv::hvCIE30_2Standard));
  // The batch's own table and Qo are shown as they are.
  EXPECT_EQ(f.cboRTable->currentText(), QStringLiteral("rtable"));
  EXPECT_EQ(f.txtQo->Value(), 0.07);
  f.cboRTable->setCurrentIndex(f.cboRTable->findText(QStringLiteral("C1")));
  // QComboBox doesn't emit activated for an index set from code, so the handler is called
  // directly.
  f->cboRTable_Click();
  EXPECT_EQ(f.txtQo->Value(), 0.1);
  f.cboRTable->setEditText(QStringLiteral("none of them"));
  f->cboRTable_Change();
  // A name that isn't in the list gives 0 instead of leaving the 0.1 of C1 beside it. 0 lies below
  // the 0.001 from which the entry check takes a Qo.
  EXPECT_EQ(f.txtQo->Value(), 0);
}

TEST_F(Window, LuminairesOfTheBatchAndTheirCount) {
  auto batch = SmallBatch(hv::hvCEN2004Standard);
  auto lantern = hv::Fixture::Create();
  ASSERT_TRUE(lantern->ID(7).ok());
  ASSERT_TRUE(lantern->Matrix(hv::Text(u"peak200")).ok());
  ASSERT_TRUE(lantern->Format(static_cast<hv::hvMatrixFormat>(6)).ok());
  auto twice = hv::Fixture::Create();
  // A second object with the same values. Both must be listed: the one luminaire of SmallBatch and
  // these two make 3.
  ASSERT_TRUE(lantern->CopyTo(twice.get()).ok());
  ASSERT_TRUE(batch->Fixtures()->Add(lantern).ok());
  ASSERT_TRUE(batch->Fixtures()->Add(twice).ok());
  AssistantWindow& f = Load(batch);
  ASSERT_EQ(f.hvMatrix->Fixtures().Count(), 3);
  // The browser's list counts from 1, so items 2 and 3 are the two luminaires added here.
  EXPECT_EQ(f.hvMatrix->Fixtures().Item(2)->Number, "peak200");
  EXPECT_EQ(f.hvMatrix->Fixtures().Item(3)->ID, 7);
  EXPECT_EQ(f.txtFixture->Value(), 3);

  // The count follows the list only when the configuration tab is entered.
  f.tabAssistant->setCurrentIndex(1);
  EXPECT_FALSE(f.cmdShow->isHidden());
  // Leaves two luminaires in the list, but the count field still reads 3 on the constraints tab.
  // It turns to 2 when tab 0 is entered.
  f.hvMatrix->Fixtures().Remove(1);
  f.tabAssistant->setCurrentIndex(2);
  EXPECT_TRUE(f.cmdShow->isHidden());
  EXPECT_EQ(f.txtFixture->Value(), 3);
  f.tabAssistant->setCurrentIndex(0);
  EXPECT_EQ(f.txtFixture->Value(), 2);
  delete form.data();

  auto empty = SmallBatch(hv::hvCEN2004Standard);
  ASSERT_TRUE(empty->Fixtures()->RemoveAll().ok());
  EXPECT_EQ(Load(empty).txtFixture->Value(), 0);
}

TEST_F(Window, TheBrowsersQuestionsReachTheirAnswers) {
  AssistantWindow& f = Load(SmallBatch(hv::hvCEN2004Standard));
  auto& events = f.hvMatrix->Events();
  status.messages.clear();
  // The sink answers through these two references. They start with values that differ from the
  // expected answers, true against false and 3 against 10, so an answer that was never written
  // shows.
  float incLab = 3;
  bool valide = true;
  events.Raise([&](auto& sink) { sink.ValidateFile(dir.File("none.ies"), hv::hvIESFormat, 0, 1, incLab, valide); });
  EXPECT_FALSE(valide);
  ASSERT_FALSE(status.messages.empty());
  EXPECT_EQ(status.messages.back(), std::make_pair(QStringLiteral("The file not exist"), int(mdlGlobal::kError)));

  fs::copy_file(fs::path(HV_TEST_DATA) / "photometry" / "formats" / "quarter.cib", dir.Path() / "q.cib");
  events.Raise([&](auto& sink) { sink.ValidateFile(dir.File("q.cib"), hv::hvCIBFormat, 0, 1, incLab, valide); });
  EXPECT_TRUE(valide);
  EXPECT_NEAR(incLab, 10.0f, 1e-4f);
  // A good file must also clear the message that the missing file left behind.
  EXPECT_EQ(status.messages.back(), std::make_pair(QString(), int(mdlGlobal::kClear)));

  ScriptedPresenter presenter;
  std::string msg = "kept";
  // Number 25 is swallowed without a dialog, while 26 below is shown.
  events.Raise([&](auto& sink) { sink.ErrorMsg(25, msg); });
  EXPECT_TRUE(presenter.Requests().empty());
  // The answer is queued before the event is raised, because the message is asked and answered
  // inside Raise.
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  events.Raise([&](auto& sink) { sink.ErrorMsg(26, msg); });
  ASSERT_EQ(presenter.Requests().size(), 1u);
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().title, mdlGlobal::BrandText(51));
  // The text is passed by reference and must come back as it was.
  EXPECT_EQ(msg, "kept");

  std::string extension;
  ASSERT_TRUE(hv::EngineSetting().MatrixExtension(hv::hvIESFormat, hv::Text(u"ies.")).ok());
  events.Raise([&](auto& sink) { sink.GetExtension(hv::hvIESFormat, extension); });
  // The setting holds the extension with its trailing dot and the answer adds the star: "ies."
  // becomes "ies.*".
  EXPECT_EQ(extension, "ies.*");
}

TEST_F(Window, ShowAndTheViewMenuFollowTheCurrentLuminaire) {
  // The catalogue name is stored as Doc.PDF while the file below is doc.pdf, two folders down. The
  // lookup therefore has to search subfolders and ignore case.
  ASSERT_EQ(catalog_test::Exec(dir.File("Fixture.db"), "UPDATE hvFixture SET cCatalog = 'Doc.PDF' WHERE nID = 7"), "");
  host.pathOfCatalog = QString::fromStdString(dir.Path().string() + "/Catalogue");
  fs::create_directories(dir.Path() / "Catalogue" / "a" / "b");
  std::ofstream(dir.Path() / "Catalogue" / "a" / "b" / "doc.pdf") << "%PDF";
  AssistantWindow& f = Load(SmallBatch(hv::hvCEN2004Standard));
  f.tabAssistant->setCurrentIndex(1);
  const auto tool = [&](const char* name) { return f.tlbView->findChild<QAction*>(QString::fromLatin1(name)); };

  // Row -1 means no current luminaire.
  f.hvMatrix->Model().SetCurrentRow(-1);
  EXPECT_FALSE(f.cmdShow->isEnabled());
  ScriptedPresenter presenter;
  presenter.AnswerPopup(std::nullopt);
  // The handler is called directly because click() does nothing on a disabled button. The popup is
  // answered with nothing chosen, so this call just brings the tools up to date for the checks
  // that follow.
  f->cmdShow_Click();
  EXPECT_FALSE(tool("ID_Catalogue")->isEnabled());
  EXPECT_FALSE(tool("ID_PolarDiagram")->isEnabled());
  EXPECT_FALSE(tool("ID_KCurvesDiagram")->isEnabled());
  EXPECT_TRUE(tool("ID_I708090")->isVisible());

  f.hvMatrix->Model().SetCurrentRow(0);
  ASSERT_EQ(f.hvMatrix->Catalog(), QStringLiteral("Doc.PDF"));
  EXPECT_TRUE(f.cmdShow->isEnabled());
  // Changed between two openings of the menu, so the host is asked each time the menu is built and
  // not once per window.
  host.viewI708090 = false;
  presenter.AnswerPopup(QStringLiteral("ID_Catalogue"));
  presenter.AnswerOpenAndWait(true);
  f->cmdShow_Click();
  EXPECT_TRUE(tool("ID_Catalogue")->isEnabled());
  EXPECT_TRUE(tool("ID_PolarDiagram")->isEnabled());
  EXPECT_FALSE(tool("ID_I708090")->isVisible());
  const auto& opened = presenter.Last<hv::testing::OpenAndWaitRequest>();
  EXPECT_EQ(fs::path(opened.path.toStdString()), dir.Path() / "Catalogue" / "a" / "b" / "doc.pdf");

  // A catalogue name that leaves the folder opens nothing.
  const auto requests = presenter.Requests().size();
  f.hvMatrix->Model().Current()->Catalog = "../x.pdf";
  // The file exists where "../x.pdf" leads from the catalogue folder. If nothing opens, it is
  // because of the name and not because the file is missing.
  std::ofstream(dir.Path() / "x.pdf") << "%PDF";
  f->ViewCommand(QStringLiteral("ID_Catalogue"));
  EXPECT_EQ(presenter.Requests().size(), requests);
}

TEST_F(Window, TheBSPluginIsOfferedOnlyWhenItLoads) {
  EXPECT_FALSE(varizove::AssistantBSAvailable(QString::fromStdString(dir.Path().string())));
  const QString file = QString::fromStdString((dir.Path() / varizove::BSAssistantFileName().toStdString()).string());
  {
    // The inner block closes the file, and so flushes it, before the probe reads it. A file of the
    // right name that isn't a library must count as no plug-in.
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no plug-in");
  }
  EXPECT_FALSE(varizove::AssistantBSAvailable(QString::fromStdString(dir.Path().string())));
  // QFile::copy doesn't overwrite, so the text file has to go first.
  ASSERT_TRUE(QFile::remove(file));
  ASSERT_TRUE(QFile::copy(QStringLiteral(HV_BS_TEST_PLUGIN), file));
  EXPECT_TRUE(varizove::AssistantBSAvailable(QString::fromStdString(dir.Path().string())));
  const auto assistant = varizove::LoadBSAssistant(QString::fromStdString(dir.Path().string()));
  ASSERT_TRUE(assistant);
  // A call into the loaded object shows that the plug-in works and wasn't merely found.
  EXPECT_EQ((*assistant)->CENClass(), QStringLiteral("ME1"));
}

TEST_F(Window, PicturesOfTheThreeTabs) {
  auto batch = SmallBatch(hv::hvCEN2004Standard);
  ASSERT_TRUE(batch->HasAEmergency(true).ok());
  ASSERT_TRUE(batch->Emergency(2.0f).ok());
  ASSERT_TRUE(batch->Constraint()->Applicable(true).ok());
  ASSERT_TRUE(batch->Constraint()->LAve(hv::Variant(1.5)).ok());
  ASSERT_TRUE(batch->Constraint()->LAve2(hv::Variant(0.75)).ok());
  ASSERT_TRUE(batch->Constraint()->ToleranceUo(5).ok());
  AssistantWindow& f = Load(batch);
  const char* const names[] = {"search_assistant_configuration", "search_assistant_luminaires",
                               "search_assistant_constraints"};
  for (int tab = 0; tab < 3; ++tab) {
    f.tabAssistant->setCurrentIndex(tab);
    SavePicture(*f, QString::fromLatin1(names[tab]));
  }
  // The hard-shoulder panel counts as not hidden although the constraints tab is the current one
  // now, since isHidden() ignores the parents.
  EXPECT_FALSE(f.pnlHS->isHidden());
  EXPECT_TRUE(f.Row(varizove::Quantity::SR).value->isHidden());
}

// In every language each tab keeps an access key of its own, and Alt with
// it shows the tab.
TEST_F(Window, EachTabHasItsOwnAccessKeyInEveryLanguage) {
  for (const char* language : {"UK", "DE", "HU", "Fr", "IT", "PT", "SP"}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(mdlGlobal::CreateUILanguage(QString::fromLatin1(language), HV_BIN_DIR).ok());
    // Deletes the window of the language before, so that the next one is built with the new
    // captions. In the first round form is null, and deleting null does nothing.
    delete form.data();
    AssistantWindow& f = Load(SmallBatch(hv::hvCEN2004Standard));
    f->activateWindow();
    // Qt delivers shortcuts to the active window, so the keys below would be lost without this
    // wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.form));
    QString letters;
    for (int tab = 0; tab < 3; ++tab) {
      const QString caption = f.tabAssistant->tabText(tab);
      const qsizetype amp = caption.indexOf(QLatin1Char('&'));
      ASSERT_TRUE(amp >= 0 && amp + 1 < caption.size() && caption[amp + 1].isLetter())
          << caption.toStdString() << " has no access key";
      const QChar letter = caption[amp + 1].toLower();
      EXPECT_FALSE(letters.contains(letter)) << caption.toStdString() << " shares its key";
      letters += letter;
    }
    // This order makes each key change the tab. Had 0 come first, a window that opens on tab 0
    // would pass without its key working.
    for (int tab : {2, 0, 1}) {
      // The key goes to the focused widget, as from a keyboard, or to the window if nothing has
      // the focus. QKeySequence turns the caption's letter into Qt's key code.
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f.form,
                      QKeySequence(QString(letters[tab]))[0].key(), Qt::AltModifier);
      QApplication::processEvents();
      EXPECT_EQ(f.tabAssistant->currentIndex(), tab) << "Alt+" << QString(letters[tab]).toStdString();
    }
  }
  // The language is global to the process, and other tests compare English texts such as the
  // window title.
  ASSERT_TRUE(mdlGlobal::CreateUILanguage(QStringLiteral("UK"), HV_BIN_DIR).ok());
}

}  // namespace
