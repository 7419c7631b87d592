// The CAD colours, the printout of the design view, and the messages, About,
// report-templates and options dialogs, offscreen with a scripted presenter
// and a recording stand-in for the main window.
#include <QCheckBox>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/settings_fixture.h"
#include "platform/cad/view_widget.h"
#include "platform/widgets/desktop.h"
#include "platform/widgets/help_window.h"
#include "support/scripted_modal_run.h"
#include "support/temp_folder.h"
#include "tests/support/focus_rows_check.h"
#include "tests/support/help_page_check.h"
#include "tests/support/scripted_presenter.h"
#include "varizove/appdialogs/app_commands.h"
#include "varizove/services/app_settings.h"
#include "varizove/services/app_state.h"
#include "varizove/services/design_view.h"
#include "varizove/appdialogs/frm_about.h"
#include "varizove/appdialogs/frm_about_model.h"
#include "varizove/appdialogs/frm_options.h"
#include "varizove/appdialogs/frm_options_model.h"
#include "varizove/appdialogs/frm_templates.h"
#include "varizove/appdialogs/frm_validate.h"
#include "varizove/services/help.h"
#include "varizove/appdialogs/options_host.h"
#include "varizove/services/status_messages.h"
#include "tests/support/picture_check.h"

namespace {

using namespace mdlGlobal;
using hv::testing::ScriptedPresenter;
using hv::widgets::MessageAnswer;
using hv::widgets::MessageRequest;

using hvtest::SavePicture;

// English and branding texts for the test.
class TextsScope {
 public:
  // Loads the interface and brand texts that the captions are compared with. The checks are EXPECT
  // because gtest's ASSERT macros return from the function, which a constructor does not allow.
  TextsScope() {
    EXPECT_TRUE(CreateUILanguage("UK", HV_BIN_DIR).ok());
    EXPECT_TRUE(CreateBrandingCompany("Orvik", HV_BIN_DIR).ok());
  }
  // The texts are process-wide, so they are released at the end of the scope. Declared before a
  // dialog, the scope is destroyed after it.
  ~TextsScope() { ReleaseTextObjects(); }
};

// Puts itself in place as the status sink for its lifetime and keeps the text and kind of each
// message. The former sink is put back on destruction, so nested sinks must end in the reverse
// order of their creation.
struct RecordingSink : StatusSink {
  // The null initialiser of previous runs before this body, so the former sink stored here is not
  // overwritten.
  RecordingSink() { previous = SetStatusSink(this); }
  ~RecordingSink() override { SetStatusSink(previous); }
  void ShowStatus(const QString& text, int kind) override { shown.emplace_back(text, kind); }
  std::vector<std::pair<QString, int>> shown;
  StatusSink* previous = nullptr;
};

// --- CAD colours and printing -----------------------------------------------

// Colours as stored: 0x00BBGGRR.
constexpr std::uint32_t kRed = 0x0000FF, kBlue = 0xFF0000;

TEST(CadColours, PaletteIndexAndTheChooserThroughThePresenter) {
  EXPECT_EQ(CadPaletteIndex(kRed), 1);  // index 10 is red too: the first wins
  EXPECT_EQ(CadPaletteIndex(kBlue), 5);
  // A colour that is not in the palette gives index 0, which no palette entry uses, since the
  // entries count from 1.
  EXPECT_EQ(CadPaletteIndex(0x030201), 0);

  ScriptedPresenter presenter;
  // No index stands for a cancelled chooser: ChooseCadColor then returns the colour it was given.
  presenter.AnswerPaletteIndex(std::nullopt);
  EXPECT_EQ(ChooseCadColor(kRed), kRed);
  const auto& request = presenter.Last<hv::widgets::PaletteRequest>();
  EXPECT_EQ(request.index, 1);
  ASSERT_EQ(request.colours.size(), 255u);
  // The list starts with index 1, so element 4 is index 5, the blue found above.
  EXPECT_EQ(request.colours[4], kBlue);

  presenter.AnswerPaletteIndex(5);
  // Index 5 is turned back into its colour through the same palette. The start colour is in no
  // entry, so the chooser opens with index 0.
  EXPECT_EQ(ChooseCadColor(0x030201), kBlue);
  EXPECT_EQ(presenter.Last<hv::widgets::PaletteRequest>().index, 0);

  // AskCadColor reports through its result whether a colour was chosen and changes its argument
  // only then. A cancel leaves 0x030201 as it was.
  std::uint32_t colour = 0x030201;
  presenter.AnswerPaletteIndex(std::nullopt);
  EXPECT_FALSE(AskCadColor(colour));
  EXPECT_EQ(colour, 0x030201u);
  presenter.AnswerPaletteIndex(1);
  EXPECT_TRUE(AskCadColor(colour));
  EXPECT_EQ(colour, kRed);
}

TEST(CadColours, WithoutAPrinterTheDesignViewIsNotPrintedAndTheUserIsTold) {
  // With a printer present the call would go on past the message this test is about, so the test
  // depends on the machine and is skipped there.
  if (hv::widgets::IsPrinterInstalled()) GTEST_SKIP() << "a printer is installed here";
  TextsScope texts;
  ScriptedPresenter presenter;
  hv::cad::Control control;
  hv::cad::ViewWidget view(control);
  // The answer is queued first because the box is opened and answered inside PrintDesignView.
  presenter.AnswerMessage(MessageAnswer::Ok);
  PrintDesignView(view, "road.vlp");
  const auto& box = presenter.Last<MessageRequest>();
  EXPECT_EQ(box.text, "No printer installed");
  EXPECT_EQ(box.title, "Quelvon");
  EXPECT_EQ(box.icon, hv::widgets::MessageIcon::Information);
}

// --- Messages and About ------------------------------------------------------

TEST(ValidateDialog, ContinueCancelAndTheCloseBox) {
  // The texts come before the dialog, since the title and captions are already in place when the
  // constructor has returned.
  TextsScope texts;
  frmValidate dialog;
  EXPECT_FALSE(dialog.bContinue);
  EXPECT_EQ(dialog.windowTitle(), "Messages");
  EXPECT_EQ(dialog.cmdContinue->text(), "&Continue");
  EXPECT_TRUE(dialog.txtWarnings->isReadOnly());
  dialog.txtWarnings->setPlainText("Warning: the grid \"Lane 1\" has no point\nError: no luminaire");
  dialog.cmdContinue->setEnabled(false);
  dialog.show();
  SavePicture(dialog, "services_validate.png");

  // QAbstractButton::click does nothing on a disabled button, so Continue has to be enabled again
  // before it is pressed.
  dialog.cmdContinue->setEnabled(true);
  dialog.cmdContinue->click();
  EXPECT_TRUE(dialog.bContinue);
  EXPECT_FALSE(dialog.isVisible());
  dialog.show();
  // The same dialog is shown again with bContinue still true from the pass before, so Cancel has
  // to clear the flag and not merely leave it alone.
  dialog.cmdCancel->click();
  EXPECT_FALSE(dialog.bContinue);
  EXPECT_FALSE(dialog.isVisible());

  // Set by hand so that the check after close() proves the close box resets it. Otherwise the
  // false left by Cancel would pass unnoticed.
  dialog.bContinue = true;
  dialog.show();
  dialog.close();
  EXPECT_FALSE(dialog.bContinue);
  // Help has a page of its own beside the program.
  SetHelpFile(QStringLiteral(HV_BIN_DIR "/help/varizove"));
  dialog.cmdHelp->click();
  ASSERT_NE(frmHelp(), nullptr);
  EXPECT_EQ(frmHelp()->CurrentPage(), "41000.html");
  EXPECT_EQ(frmHelp()->windowTitle(), "Quelvon help - Messages");  // the brand names the help
  // Help owner and help file are process-wide. Left set, they would carry over into the tests that
  // run after this one.
  SetHelpOwner(nullptr);
  SetHelpFile({});
}

// Runs `act` on the modal dialog of type T once it is shown.
template <class T, class Act>
void WhenShown(Act act) {
  // The zero timer fires once an event loop runs, which here is the loop of the modal dialog.
  // WhenShown must therefore be called before the call that blocks. The callback is copied into
  // the timer, but what it captures by reference has to live until the dialog has ended.
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // The cast takes T on the caller's word, so T has to be the class of the dialog that the next
    // call shows.
    act(*static_cast<T*>(dialog));
  });
}

TEST(ValidateDialog, ConfirmValidationAsksOnlyWhenSomethingWasFound) {
  TextsScope texts;
  // With nothing found the answer is true at once. No button press is arranged here, so a dialog
  // would wait without end.
  EXPECT_TRUE(ConfirmValidation({}, nullptr));
  bool continueOffered = true;
  WhenShown<frmValidate>([&](frmValidate& d) {
    continueOffered = d.cmdContinue->isEnabled();
    EXPECT_EQ(d.txtWarnings->toPlainText(), "Error: no luminaire");
    d.cmdCancel->click();
  });
  // The third value is true for an error and leaves Continue disabled. With false, as in the
  // warning below, Continue can be pressed.
  EXPECT_FALSE(ConfirmValidation({"Error: no luminaire", true, true}, nullptr));
  EXPECT_FALSE(continueOffered);
  WhenShown<frmValidate>([&](frmValidate& d) {
    continueOffered = d.cmdContinue->isEnabled();
    d.cmdContinue->click();
  });
  EXPECT_TRUE(ConfirmValidation({"Warning: no observer", true, false}, nullptr));
  EXPECT_TRUE(continueOffered);
  // Through an installed modal run, answered without an event loop: each
  // button ends the dialog, so that the show returns.
  hvtest::ScriptedModalRun run;
  // Makes an answer from a pointer to a button member, so the same code can press Continue or
  // Cancel. The cast relies on the answers being queued under the name frmValidate.
  const auto click = [](QPushButton* frmValidate::*button) {
    return [button](QDialog& d) { (static_cast<frmValidate&>(d).*button)->click(); };
  };
  // The answers are taken in the order they are queued: Continue for the warning, then Cancel for
  // the error.
  run.Answer(QStringLiteral("frmValidate"), {click(&frmValidate::cmdContinue)});
  run.Answer(QStringLiteral("frmValidate"), {click(&frmValidate::cmdCancel)});
  EXPECT_TRUE(ConfirmValidation({"Warning: no observer", true, false}, nullptr));
  EXPECT_FALSE(ConfirmValidation({"Error: no luminaire", true, true}, nullptr));
  EXPECT_EQ(run.shown, 2);
}

TEST(AboutDialog, BrandTextsAndTheAddressGoesToTheDesktop) {
  TextsScope texts;
  ScriptedPresenter presenter;
  frmAbout dialog;
  EXPECT_EQ(dialog.lblBrand->text(), "Quelvon");
  EXPECT_EQ(dialog.lblCompany->text(), "Drovane Group Orvik");
  EXPECT_TRUE(dialog.lblAddress->text().contains("https://www.drovane-orvik.example"));
  EXPECT_FALSE(dialog.lblVersion->text().isEmpty());
  dialog.show();
  SavePicture(dialog, "services_about.png");

  presenter.AnswerOpenUrl(true);
  // The link's own target is a bare "#". The address opened is the brand's, so what the label
  // carries as a target has no effect.
  emit dialog.lblAddress->linkActivated("#");
  EXPECT_EQ(presenter.Last<hv::testing::OpenUrlRequest>().address, QUrl("https://www.drovane-orvik.example"));
}

// The system information names each fact on a line of its own, the way a
// support request quotes it.
TEST(AboutDialog, SystemInformationNamesVersionsSettingsAndFolders) {
  // The facts are filled in by hand, so the lines checked by exact value are the same on any
  // machine. The library and system lines vary and are checked only for being present and not
  // empty.
  SystemFacts facts;
  facts.program = "Quelvon";
  facts.version = "2.5.1";
  facts.settingsFile = "/home/ana/.config/Velluce/Velluce.ini";
  facts.programFolder = "/opt/quelvon/bin";
  facts.dataFolder = "/home/ana/.local/share/Velluce";
  facts.settings.DatabaseName = "/srv/lighting/Fixture.db";
  facts.settings.PathOfPictures = "/srv/lighting/Thumbnails/";
  // Element 3 of the matrix folders is the one reported on the IES line below.
  facts.settings.MatrixPath[3] = "/srv/lighting/ies/";
  facts.settings.Language = "UK";
  facts.settings.ReportLanguage = "FR";
  const QStringList lines = SystemInformation(facts).split('\n', Qt::SkipEmptyParts);
  // Gives what follows "name: " on the first line that starts so. For "Program: Quelvon 2.5.1" it
  // skips 7 + 2 characters. The colon keeps "Program" from matching "Program folder", and
  // "<missing>" tells an absent line from an empty value.
  const auto value = [&lines](const QString& name) {
    for (const QString& line : lines)
      if (line.startsWith(name + ": ")) return line.mid(name.size() + 2);
    return QStringLiteral("<missing>");
  };
  EXPECT_EQ(value("Program"), "Quelvon 2.5.1");
  EXPECT_EQ(value("Settings file"), "/home/ana/.config/Velluce/Velluce.ini");
  EXPECT_EQ(value("Catalogue"), "/srv/lighting/Fixture.db");
  EXPECT_EQ(value("Data folder"), "/home/ana/.local/share/Velluce");
  EXPECT_EQ(value("Program folder"), "/opt/quelvon/bin");
  EXPECT_EQ(value("Luminaire pictures folder"), "/srv/lighting/Thumbnails/");
  EXPECT_EQ(value("Photometric files folder, IES"), "/srv/lighting/ies/");
  EXPECT_EQ(value("Palette"), "(none)");  // an empty setting is named, not left blank
  EXPECT_EQ(value("Language"), "UK, reports FR");
  // The Qt loaded, with the one built against when they differ.
  EXPECT_TRUE(value("Qt").startsWith(QString::fromLatin1(qVersion()))) << value("Qt").toStdString();
  for (const char* library : {"Operating system", "SQLite", "libxlsxwriter", "zlib"})
    EXPECT_FALSE(value(library).isEmpty() || value(library) == "<missing>") << library;
}

TEST(AboutDialog, SystemInfoShowsTheFactsInTheBoxAndCopiesThem) {
  TextsScope texts;
  frmAbout dialog;
  dialog.show();
  EXPECT_EQ(dialog.cmdSysInfo->text(), "System Info...");
  // The text box and its Copy button stay hidden until the information is asked for.
  EXPECT_FALSE(dialog.txtSysInfo->isVisible());
  EXPECT_FALSE(dialog.cmdCopy->isVisible());
  dialog.cmdSysInfo->click();
  ASSERT_TRUE(dialog.txtSysInfo->isVisible());
  const QString shown = dialog.txtSysInfo->toPlainText();
  EXPECT_TRUE(shown.startsWith("Program: Quelvon " + ProgramVersion())) << shown.toStdString();
  // The path is compared in the platform's own notation, and it comes from the live settings, not
  // from a file of the test.
  EXPECT_TRUE(shown.contains("Settings file: " + QDir::toNativeSeparators(OpenSettings()->fileName())));
  EXPECT_TRUE(dialog.txtSysInfo->isReadOnly());
  EXPECT_TRUE(dialog.lblAddress->isVisible());  // the web address stays
  SavePicture(dialog, "services_about_system_info.png");

  // Emptied first so that text left from earlier cannot pass for the copied one.
  QGuiApplication::clipboard()->clear();
  ASSERT_TRUE(dialog.cmdCopy->isVisible());
  dialog.cmdCopy->click();
  // Compared with the text taken from the box before the copy, so the clipboard has to hold the
  // whole of it.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), shown);
}

// --- Templates and options -----------------------------------------------------

// The main window as the two dialogs see it; every call is recorded.
class MainWindowStandIn : public OptionsHost {
 public:
  // An empty path gives a set holding just the default template, which is the count of 1 the
  // cancel test finds again.
  MainWindowStandIn() : templates_(hv::lifecycle::LoadTemplates({})) {}
  AppSettings& Members() override { return members; }
  const hv::lifecycle::Templates& rptTemplates() const override { return *templates_; }
  // Takes ownership of the new set and drops the former one, so a reference got earlier from
  // rptTemplates() is no longer valid. The counter tells an install apart from a set that merely
  // looks the same.
  void rptTemplates(std::unique_ptr<hv::lifecycle::Templates> templates) override {
    templates_ = std::move(templates);
    ++installed;
  }
  void FillTemplates() override { ++filled; }
  void ToolChecked(const QString& ID, bool value) override { checks.emplace_back(ID, value); }
  void SelectNode(bool activate, const QString& node) override { selections.emplace_back(activate, node); }
  // There is no fixture manager behind this host, so the dialogs tested here have to work with
  // null.
  const hv::selection::hvFixtureManager* FixtureManager() const override { return nullptr; }

  AppSettings members;
  int installed = 0;
  int filled = 0;
  std::vector<std::pair<QString, bool>> checks;
  std::vector<std::pair<bool, QString>> selections;

 private:
  std::unique_ptr<hv::lifecycle::Templates> templates_;
};

// The members are built in the order they are declared. The folder has to exist before the
// settings that live in it, and the texts come before any dialog a test creates. Destruction runs
// the other way, so the settings are gone before their folder.
class AppDialogTest : public ::testing::Test {
 protected:
  AppDialogTest() : settings_(QString::fromStdString(dir_.File("Velluce.ini")), QSettings::IniFormat) {
    // No file stands at this path at first. Tests that need one write it themselves, and otherwise
    // a save creates it.
    host_.members.TemplatesFilename = QString::fromStdString(dir_.File("Diririve.ltf"));
  }

  hvtest::SettingsScope engine_;
  hvtest::TempFolder dir_;
  QSettings settings_;
  TextsScope texts_;
  ScriptedPresenter presenter_;
  RecordingSink sink_;
  MainWindowStandIn host_;
};

// The captions of the windows as shown stand on their help pages.
TEST_F(AppDialogTest, TheCaptionsOfTheWindowsAreOnTheirHelpPages) {
  frmOptions options(host_, settings_);
  hvtest::ExpectCaptionsOnHelpPage(options, "options.html");
  frmTemplates templates(host_);
  hvtest::ExpectCaptionsOnHelpPage(templates, "templates.html");
  frmValidate validate;
  // The warnings box is passed as data, since what it holds comes from a validation and not from
  // the help page.
  hvtest::ExpectCaptionsOnHelpPage(validate, "41000.html", {validate.txtWarnings});
  frmAbout about;
  // The system information is opened first because the caption check passes over hidden widgets,
  // and the Copy button is hidden until then.
  about.ShowSystemInfo();
  // The box's title and its first four lines name the brand and the version.
  hvtest::ExpectCaptionsOnHelpPage(about, "about.html",
                                   {&about, about.lblBrand, about.lblCompany, about.lblAddress, about.lblVersion});
}

// The file of the default template followed by "Roads" with every switch on,
// written out by hand from the file layout.
hvtest::Bytes DefaultAndRoads() {
  // Bytes are written out one by one instead of through the program's own writer, so a change of
  // the stored layout shows up as a difference.
  hvtest::Bytes b = {0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0};
  b.insert(b.end(), {0, 0, 0, 0});  // the default template has no name
  // Every switch on but Values2 (11th), Document (14th) and ILESheet (15th).
  for (int i = 1; i <= 15; ++i) {
    // The loop counts from 1 to match the switch numbers in the comment. A switch takes two bytes,
    // both 0xFF when on and both 0 when off, so the fifteen take 30 bytes.
    const bool on = i != 11 && i != 14 && i != 15;
    b.insert(b.end(), {static_cast<std::uint8_t>(on ? 0xFF : 0), static_cast<std::uint8_t>(on ? 0xFF : 0)});
  }
  // The name's length, 5, comes before its five letters. The nameless default above has the length
  // 0 and no letters.
  b.insert(b.end(), {5, 0, 0, 0, 0x52, 0x6F, 0x61, 0x64, 0x73});
  for (int i = 0; i < 15; ++i) b.insert(b.end(), {0xFF, 0xFF});
  return b;
}

// Adds "Rodas", renames it "Roads" and switches every section on.
void EditRoads(frmTemplates& dialog, ScriptedPresenter& presenter) {
  // An answer has to be queued before the call that asks for it. The new template becomes the
  // current one, so the rename and the switches act on it and not on the default. The spaces
  // around " Roads " are trimmed, as the stored name shows.
  presenter.AnswerInput("Rodas");
  dialog.NewTemplate();
  presenter.AnswerInput(" Roads ");
  dialog.RenameTemplate();
  for (QCheckBox* check : dialog.chkSwitches) check->setChecked(true);
}

TEST_F(AppDialogTest, TemplatesOkSavesInstallsAndClearsCancel) {
  frmTemplates dialog(host_);
  // The flag starts as true and OK clears it, so leaving the dialog in another way counts as a
  // cancel.
  EXPECT_TRUE(dialog.Cancel);
  EXPECT_EQ(dialog.lstTemplates->item(0)->text(), "Default");
  EXPECT_FALSE(dialog.cmdRename->isEnabled());  // the default keeps its empty name
  EXPECT_EQ(dialog.chkSwitches[0]->text(), "Grid or Road details");
  EditRoads(dialog, presenter_);
  EXPECT_EQ(dialog.lstTemplates->item(1)->text(), "Roads");

  // A name in use is refused with a message.
  presenter_.AnswerInput("roads");
  presenter_.AnswerMessage(MessageAnswer::Ok);
  dialog.NewTemplate();
  EXPECT_EQ(presenter_.Last<MessageRequest>().text, "This name is already used");
  EXPECT_EQ(dialog.Edited().Count(), 2);
  dialog.show();
  hvtest::PictureNeeds needs;
  needs.rowsOf = {dialog.lstTemplates};
  SavePicture(dialog, "services_templates.png", needs);

  dialog.OK();
  EXPECT_FALSE(dialog.Cancel);
  // The whole file is compared byte for byte, so order, names and switches are covered together.
  EXPECT_EQ(hvtest::ReadBytes(dir_.File("Diririve.ltf")), DefaultAndRoads());
  ASSERT_EQ(host_.rptTemplates().Count(), 2);
  // Element 0 is the default template, so the added one is element 1.
  const auto roads = host_.rptTemplates().begin()[1];
  EXPECT_EQ(roads.Name, u"Roads");
  // This switch is off in the default template, so finding it on shows that the check boxes
  // reached the new one.
  EXPECT_TRUE(roads.ILESheet);
  // A successful save shows nothing in the status line.
  EXPECT_TRUE(sink_.shown.empty());
}

// The list shows its templates whatever brings it the focus, with and
// without a current template.
TEST_F(AppDialogTest, TemplatesShowWhateverBringsTheFocus) {
  frmTemplates dialog(host_);
  EditRoads(dialog, presenter_);
  dialog.show();
  hvtest::ExpectRowsShownWhateverTheFocus(*dialog.lstTemplates, "services_templates_focused");
}

TEST_F(AppDialogTest, TemplatesCancelChangesNothing) {
  // The file holds two templates while the host holds one. The dialog edits the host's set, so
  // adding one and deleting it ends at 1, not 2.
  hvtest::WriteBytes(dir_.File("Diririve.ltf"), DefaultAndRoads());
  frmTemplates dialog(host_);
  EditRoads(dialog, presenter_);
  // Deleting asks first, so a Yes has to be waiting.
  presenter_.AnswerMessage(MessageAnswer::Yes);
  dialog.DeleteTemplate();
  EXPECT_EQ(dialog.Edited().Count(), 1);
  dialog.cmdCancel->click();
  EXPECT_TRUE(dialog.Cancel);
  // No install and unchanged bytes together show that the edits stayed in the dialog's own copy.
  EXPECT_EQ(host_.installed, 0);
  EXPECT_EQ(host_.rptTemplates().Count(), 1);
  EXPECT_EQ(hvtest::ReadBytes(dir_.File("Diririve.ltf")), DefaultAndRoads());
}

TEST_F(AppDialogTest, TheTemplatesCommandRefillsTheChoiceOnlyWhenConfirmed) {
  // The press is scheduled before the command, because ShowTemplatesManager does not return until
  // the dialog has ended.
  WhenShown<frmTemplates>([](frmTemplates& d) { d.cmdCancel->click(); });
  ShowTemplatesManager(host_, nullptr);
  EXPECT_EQ(host_.filled, 0);
  WhenShown<frmTemplates>([](frmTemplates& d) { d.cmdOK->click(); });
  ShowTemplatesManager(host_, nullptr);
  // The refill is the command's work and follows a confirmed dialog. The cancelled run before left
  // both counters at 0.
  EXPECT_EQ(host_.filled, 1);
  EXPECT_EQ(host_.installed, 1);
}

TEST_F(AppDialogTest, TemplatesThatCannotBeWrittenAreStillInstalledAndTheErrorShown) {
  // A folder that is a plain file: no one can write below it.
  hvtest::WriteBytes(dir_.File("plain"), {1, 2, 3});
  host_.members.TemplatesFilename = QString::fromStdString(dir_.File("plain") + "/Diririve.ltf");
  frmTemplates dialog(host_);
  EditRoads(dialog, presenter_);
  // The write fails, yet the dialog still ends as confirmed and the host gets the new set, so the
  // edits hold for the running program.
  dialog.OK();
  EXPECT_FALSE(dialog.Cancel);
  EXPECT_EQ(host_.installed, 1);
  EXPECT_EQ(host_.rptTemplates().Count(), 2);
  ASSERT_EQ(sink_.shown.size(), 1u);
  EXPECT_EQ(sink_.shown[0].second, kError);
  // The message names the file, so the user can tell which path could not be written.
  EXPECT_TRUE(sink_.shown[0].first.contains(host_.members.TemplatesFilename));
  EXPECT_EQ(hvtest::ReadBytes(dir_.File("plain")), (hvtest::Bytes{1, 2, 3}));
}

TEST_F(AppDialogTest, OptionsOkWritesTheSettingsTheMembersAndTheEngine) {
  // Starts as false so that the tick below makes a real change, which must reach the running
  // program but not the settings file.
  host_.members.ViewSR = false;
  frmOptions dialog(host_, settings_);
  dialog.show();
  SavePicture(dialog, "services_options.png");

  dialog.txtConstraints->setText("/data/Road.lcf");
  // Typed without a final slash and expected with one below, while the matrix folders that already
  // end in a slash do not get a second.
  dialog.txtPictures->setText("/data/Pictures");
  dialog.txtMatrix[1]->setText("/data/Matrices/");
  dialog.txtMatrix[0]->setText("/data/Tables/");
  // One folder for all formats means the one typed at index 1, which is copied to the higher
  // indices. Index 0 keeps its own, so "/data/Tables/" survives.
  dialog.chkSameForAll->setChecked(true);
  dialog.chkSmoothing->setChecked(false);
  dialog.chkCADMode->setChecked(true);
  dialog.txtMaxIterations->setValue(40);
  dialog.txtDecimals[0]->setValue(3);  // IL
  dialog.txtDecimals[10]->setValue(0);  // PE
  dialog.chkShowSR->setChecked(true);
  dialog.chkShowI708090->setChecked(true);
  dialog.chkShowDraft->setChecked(true);
  dialog.txtAddress->setText("1 Quay Street");
  // 17 colours of 4 bytes: the first 0x00000001, the others 0.
  hvtest::Bytes palette(68, 0);
  // The low byte comes first, so a 1 in byte 0 makes the first colour 0x00000001.
  palette[0] = 1;
  hvtest::WriteBytes(dir_.File("warm.lrf"), palette);
  dialog.txtPalette->setText(QString::fromStdString(dir_.File("warm.lrf")));
  dialog.txtDatabase->setText("/data/Other.db");
  // Queued before OK, because the restart notice is shown within that call.
  presenter_.AnswerMessage(MessageAnswer::Ok);
  dialog.OK();
  EXPECT_EQ(presenter_.Last<MessageRequest>().text, "You must restart the program to apply the changes");
  EXPECT_EQ(presenter_.Last<MessageRequest>().title, "Warning");
  ASSERT_TRUE(host_.members.Palette);
  EXPECT_EQ((*host_.members.Palette)[0], 1u);
  EXPECT_EQ(host_.members.DatabaseName, "/data/Other.db");

  // The members, and the INI file read back from scratch.
  QSettings again(settings_.fileName(), QSettings::IniFormat);
  const AppSettings stored = ReadSettings(again);
  // The cast gives both pointers the same const type, which the braced list needs to deduce its
  // element type. The loop holds the running members and the stored settings to the same values.
  for (const AppSettings* v : {static_cast<const AppSettings*>(&host_.members), &stored}) {
    EXPECT_EQ(v->ConstraintsFilename, "/data/Road.lcf");
    EXPECT_EQ(v->PathOfPictures, "/data/Pictures/");
    EXPECT_EQ(v->MatrixPath[0], "/data/Tables/");
    for (int i = 1; i < kMatrixFolders; ++i) EXPECT_EQ(v->MatrixPath[static_cast<std::size_t>(i)], "/data/Matrices/") << i;
    EXPECT_TRUE(v->SameForAll);
    EXPECT_FALSE(v->Smoothing);
    EXPECT_TRUE(v->CADMode);
    EXPECT_EQ(v->MaxIterations, 40);
    EXPECT_TRUE(v->ShowDraft);
    EXPECT_EQ(v->Address, "1 Quay Street");
  }
  // Kept for the running program only.
  EXPECT_TRUE(host_.members.ViewSR);
  EXPECT_TRUE(host_.members.ViewI708090);
  // The switch is on in the members and still false in what is read back, and the key itself must
  // be missing as well, so the default is not simply written out.
  EXPECT_FALSE(stored.ViewSR);
  EXPECT_FALSE(again.contains("General/ViewSR"));
  EXPECT_EQ(again.value("DecimalPlaces/IL").toString(), "3");
  EXPECT_EQ(again.value("DecimalPlaces/PE").toString(), "0");

  // The decimals have to reach the engine too, or its precision would differ from the stored one
  // until the settings are next applied.
  EXPECT_EQ(hv::EngineSetting().Precision(hv::hvPrecisionIL).value(), 3);
  EXPECT_EQ(hv::EngineSetting().Precision(hv::hvPrecisionPE).value(), 0);
  EXPECT_EQ(hv::EngineSetting().MatrixPath(hv::hvMatrixFormat(8)).value(), u"/data/Matrices/");
  // One tool is told: smoothing switched off arrives as an unchecked ID_SplineResult. A second
  // call, or one for another switch, fails the comparison.
  EXPECT_EQ(host_.checks, (std::vector<std::pair<QString, bool>>{{"ID_SplineResult", false}}));
  EXPECT_EQ(host_.selections, (std::vector<std::pair<bool, QString>>{{false, ""}}));
}

TEST_F(AppDialogTest, OptionsCancelAndTheLocalSwitches) {
  host_.members.ShowLocal = true;
  host_.members.MaxIterations = 7;
  const AppSettings before = host_.members;
  frmOptions dialog(host_, settings_);
  EXPECT_TRUE(dialog.chkLocalByDefault->isEnabled());
  // The default for local results makes sense only while local results are shown, so its box
  // follows this one both ways.
  dialog.chkShowLocal->setChecked(false);
  EXPECT_FALSE(dialog.chkLocalByDefault->isEnabled());
  dialog.chkShowLocal->setChecked(true);
  EXPECT_TRUE(dialog.chkLocalByDefault->isEnabled());
  dialog.txtMaxIterations->setValue(99);
  dialog.cmdCancel->click();
  EXPECT_EQ(host_.members.MaxIterations, 7);
  EXPECT_EQ(host_.members.ShowLocal, before.ShowLocal);
  // The settings must hold no key at all, so opening the dialog may not write defaults either.
  EXPECT_TRUE(settings_.allKeys().isEmpty());
  EXPECT_TRUE(host_.checks.empty());
  EXPECT_TRUE(host_.selections.empty());
}

TEST_F(AppDialogTest, OptionsTakeANewTemplatesFileOnlyWhenItReads) {
  const QString former = host_.members.TemplatesFilename;
  // Eight bytes with no template after them, so reading the file has to fail.
  hvtest::WriteBytes(dir_.File("damaged.ltf"), {0xFF, 0xFF, 0xFF, 0xFF, 9, 0, 0, 0});
  {
    frmOptions dialog(host_, settings_);
    dialog.txtTemplates->setText(QString::fromStdString(dir_.File("damaged.ltf")));
    dialog.OK();
  }
  // The former path is kept in the members and in the settings, so the next start does not look
  // for a file that cannot be read. The failure is told once in the status line, without a message
  // box.
  EXPECT_EQ(host_.members.TemplatesFilename, former);
  EXPECT_EQ(ReadSettings(settings_).TemplatesFilename, former);
  ASSERT_EQ(sink_.shown.size(), 1u);
  EXPECT_EQ(sink_.shown[0].second, kError);
  EXPECT_EQ(host_.installed, 0);

  hvtest::WriteBytes(dir_.File("roads.ltf"), DefaultAndRoads());
  frmOptions dialog(host_, settings_);
  dialog.txtTemplates->setText(QString::fromStdString(dir_.File("roads.ltf")));
  dialog.OK();
  EXPECT_EQ(host_.members.TemplatesFilename, QString::fromStdString(dir_.File("roads.ltf")));
  // A file that reads is installed and the choice is refilled by OK itself. The counters were
  // still 0 after the refused file, so each 1 belongs to this pass.
  EXPECT_EQ(host_.installed, 1);
  EXPECT_EQ(host_.filled, 1);
  EXPECT_EQ(host_.rptTemplates().Count(), 2);
}

// A palette file that is not a palette is refused before anything is
// written: too short, or holding a value with a top byte, which no colour has.
TEST_F(AppDialogTest, OptionsRefuseAPaletteFileThatIsNotAPalette) {
  // A palette is 17 values of 4 bytes, 68 in all, so this one has the right length and fails only
  // by its content. The short one below has 67 bytes, a single byte too few.
  hvtest::Bytes topByte(68, 0);
  topByte[3] = 0x01;  // the first value 0x01000000
  const std::pair<const char*, hvtest::Bytes> files[] = {
      {"three.lrf", {1, 2, 3}}, {"short.lrf", hvtest::Bytes(67, 0)}, {"top.lrf", topByte}};
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    hvtest::WriteBytes(dir_.File(name), bytes);
    const AppSettings before = host_.members;
    frmOptions dialog(host_, settings_);
    dialog.show();
    dialog.txtPalette->setText(QString::fromStdString(dir_.File(name)));
    // A second, valid change shows that the refusal comes before anything is stored: had the
    // fields been written in turn, the address could have got through.
    dialog.txtAddress->setText("must not be written");
    presenter_.AnswerMessage(MessageAnswer::Ok);
    dialog.OK();
    const auto& box = presenter_.Last<MessageRequest>();
    EXPECT_EQ(box.text, QStringLiteral("The file \"%1\" is not a palette.").arg(QString::fromStdString(dir_.File(name))));
    EXPECT_EQ(box.icon, hv::widgets::MessageIcon::Warning);
    // The dialog stays open with the focus in the palette field, so the path can be corrected
    // without typing the other changes again.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), dialog.txtPalette);
    EXPECT_TRUE(settings_.allKeys().isEmpty());
    EXPECT_EQ(host_.members.PaletteFilename, before.PaletteFilename);
    EXPECT_EQ(host_.members.Address, before.Address);
  }
}

// The templates file keeps names in the Windows-1252 code page: a name with
// characters outside it is refused with a message naming them and the name
// to type instead, never stored with "?" in their place; a name within it
// (accents, the euro sign) is taken.
TEST_F(AppDialogTest, TemplatesRefuseANameTheFileCannotStoreAndSayWhatToType) {
  frmTemplates dialog(host_);
  // The refused characters are listed once each, in the order they appear, with a space between.
  // In the first name only three are refused, while the other accented letters are kept.
  // Characters with no near letter are dropped and the space left at the end is trimmed, so
  // "Route" remains.
  const struct {
    QString name, characters, instead;
  } refused[] = {
      {QStringLiteral("F\u0151\u00FAt \u00E9s h\u00EDd \u0170r\u0171"), QStringLiteral("\u0151 \u0170 \u0171"),
       QStringLiteral("F\u00F6\u00FAt \u00E9s h\u00EDd \u00DCr\u00FC")},
      {QStringLiteral("Stra\u00DFe \u0141\u00F3d\u017A"), QStringLiteral("\u0141 \u017A"),
       QStringLiteral("Stra\u00DFe L\u00F3dz")},
      {QStringLiteral("Route \u65E5\u672C"), QStringLiteral("\u65E5 \u672C"), QStringLiteral("Route")},
      {QStringLiteral("Lamp \U0001F4A1"), QStringLiteral("\U0001F4A1"), QStringLiteral("Lamp")},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name.toStdString());
    presenter_.AnswerInput(c.name);
    presenter_.AnswerMessage(MessageAnswer::Ok);
    dialog.NewTemplate();
    EXPECT_EQ(presenter_.Last<MessageRequest>().text,
              QStringLiteral("The templates file cannot store the characters \"%1\" of the name \"%2\": type \"%3\" "
                             "instead.")
                  .arg(c.characters, c.name, c.instead));
    // Refused names leave just the default in the list, and the same dialog goes on to the next
    // case.
    EXPECT_EQ(dialog.lstTemplates->count(), 1);
  }
  // Nothing of the name can be stored: what to type is said in words.
  presenter_.AnswerInput(QStringLiteral("\u65E5\u672C"));
  presenter_.AnswerMessage(MessageAnswer::Ok);
  dialog.NewTemplate();
  EXPECT_EQ(presenter_.Last<MessageRequest>().text,
            QStringLiteral("The templates file cannot store the characters \"\u65E5 \u672C\" of the name \"\u65E5\u672C\": "
                           "type a name of Western European letters, digits and signs."));
  // The name it says to type is taken.
  presenter_.AnswerInput(QStringLiteral("F\u00F6\u00FAt"));
  // No message answer is queued for the accepted names, since none should be shown.
  dialog.NewTemplate();
  presenter_.AnswerInput(QStringLiteral("Caf\u00E9 \u20AC"));
  dialog.NewTemplate();
  ASSERT_EQ(dialog.lstTemplates->count(), 3);
  EXPECT_EQ(dialog.lstTemplates->item(1)->text(), QStringLiteral("F\u00F6\u00FAt"));
  EXPECT_EQ(dialog.lstTemplates->item(2)->text(), QStringLiteral("Caf\u00E9 \u20AC"));
}

// The name suggested for every character the program can be given: only
// characters the file stores (the Latin-1 range without its C1 controls and
// the 27 further characters of Windows-1252, written out here), every such
// character kept as typed; a letter the file lacks refused.
TEST(TemplateNames, TheSuggestionHoldsOnlyWhatTheFileStoresAndKeepsWhatItCan) {
  // These lie outside Latin-1 but have a place in the code page, so the predicate below has to
  // look them up one by one.
  const std::u16string further = u"\u20AC\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u017D"
                                 u"\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u017E\u0178";
  const auto stored = [&](char16_t c) {
    return c < 0x80 || (c >= 0xA0 && c <= 0xFF) || further.find(c) != std::u16string::npos;
  };
  // The loop ends at 0xFFFF, so a point fits the single char16_t that the predicate takes.
  // Characters beyond that need two units and are covered by the lamp sign in the test above.
  for (char32_t point = 0x20; point <= 0xFFFF; ++point) {
    if (point >= 0xD800 && point <= 0xDFFF) continue;  // surrogates are no characters
    if (point >= 0x80 && point < 0xA0) continue;        // C1 controls: never typed
    const QString c = QString::fromUcs4(&point, 1);
    const auto code = static_cast<std::uint32_t>(point);  // a stream prints no char32_t
    // Set between two letters so that trimming at the ends plays no part: a space stays as "a b",
    // and a character with no substitute leaves "ab".
    const StorableName storable = StorableTemplateName(QStringLiteral("a") + c + QStringLiteral("b"));
    // ASSERT stops at the first bad character, where EXPECT could report tens of thousands.
    for (const QChar s : storable.suggested) ASSERT_TRUE(stored(s.unicode())) << std::hex << code;
    if (stored(static_cast<char16_t>(point))) {
      ASSERT_EQ(storable.suggested, QStringLiteral("a") + c + QStringLiteral("b")) << std::hex << code;
      ASSERT_TRUE(storable.refused.isEmpty()) << std::hex << code;
    } else {
      // A character the file lacks has to be reported as typed, whether or not a near letter was
      // found for it.
      ASSERT_EQ(storable.refused, c) << std::hex << code;
    }
  }
  // Letters each language of the program writes, with the nearest the file holds.
  const std::pair<QString, QString> nearest[] = {
      {QStringLiteral("\u0151\u0150\u0171\u0170"), QStringLiteral("\u00F6\u00D6\u00FC\u00DC")},  // Hungarian
      {QStringLiteral("\u010D\u0159\u011B\u016F"), QStringLiteral("creu")},                           // hooks and rings
      {QStringLiteral("\u0142\u0141\u0111\u0131"), QStringLiteral("lLdi")},                           // strokes
      {QStringLiteral("\u0219\u021B\u0103"), QStringLiteral("sta")},                                   // commas below, breve
      {QStringLiteral("\uFB01"), QStringLiteral("fi")},                                                  // a ligature
  };
  // The substitutes keep the case of the letter, and one character may become two, as the ligature
  // does, so a suggestion can be longer than the name typed.
  for (const auto& [typed, suggested] : nearest) EXPECT_EQ(StorableTemplateName(typed).suggested, suggested) << typed.toStdString();
}

}  // namespace
