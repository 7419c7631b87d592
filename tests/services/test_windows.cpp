// The services with windows: status messages, the entry-point guard, form
// placement, the filled controls, help, the splash and language windows and
// the start procedure.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>
#include "support/qt_print.h"

#include <memory>

#include "controls/browser/properties_browser.h"
#include "engine/settings_fixture.h"
#include "platform/widgets/help_window.h"
#include "support/env_scope.h"
#include "support/scripted_modal_run.h"
#include "support/temp_folder.h"
#include "tests/support/scripted_presenter.h"
#include "varizove/services/app_settings.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/form_procedures.h"
#include "varizove/appdialogs/frm_choice_language.h"
#include "varizove/appdialogs/frm_splash.h"
#include "varizove/services/help.h"
#include "tests/support/help_page_check.h"
#include "varizove/appdialogs/start.h"
#include "varizove/services/status_messages.h"
#include "tests/support/picture_check.h"

namespace {

using namespace mdlGlobal;
using hv::testing::ScriptedPresenter;

using hvtest::SavePicture;

struct RecordingSink : StatusSink {
  RecordingSink() { previous = SetStatusSink(this); }
  ~RecordingSink() override { SetStatusSink(previous); }
  void ShowStatus(const QString& text, int kind) override { shown.emplace_back(text, kind); }
  std::vector<std::pair<QString, int>> shown;
  StatusSink* previous = nullptr;
};

std::size_t Beeps(const ScriptedPresenter& presenter) {
  std::size_t n = 0;
  for (const auto& request : presenter.Requests()) n += std::holds_alternative<hv::testing::BeepRequest>(request);
  return n;
}

TEST(StatusMessages, KindsIconsAndBeeps) {
  ScriptedPresenter presenter;
  ShowMessage("nobody listens", kError);  // no sink: nothing at all
  EXPECT_TRUE(presenter.Requests().empty());
  RecordingSink sink;
  ShowMessage("Calculation in progress ...", kProgress);
  ShowMessage("Saved", kInformation);
  EXPECT_EQ(Beeps(presenter), 0u);
  ShowMessage("Careful", kWarning);
  ShowMessage("Broken", kError);
  EXPECT_EQ(Beeps(presenter), 2u);
  ShowMessage("ignored", kClear);
  const std::vector<std::pair<QString, int>> expected = {
      {"Calculation in progress ...", 4}, {"Saved", 0}, {"Careful", 2}, {"Broken", 1}, {"", 3}};
  EXPECT_EQ(sink.shown, expected);
}

TEST(EntryGuard, ReportsOrKeepsSilentAndNothingEscapes) {
  ScriptedPresenter presenter;
  RecordingSink sink;
  EXPECT_TRUE(Guarded(GuardPolicy::Report, [] {}));
  EXPECT_FALSE(Guarded(GuardPolicy::Report, [] { ThrowIfFailed(hv::Status(hv::Code::CantOpenFile)); }));
  EXPECT_FALSE(Guarded(GuardPolicy::Report, [] { throw StatusError(hv::Status(hv::Code::E_FAIL), "disk gone"); }));
  EXPECT_FALSE(Guarded(GuardPolicy::Report, [] { throw std::bad_alloc(); }));
  EXPECT_FALSE(Guarded(GuardPolicy::Report, [] { throw 42; }));
  EXPECT_FALSE(Guarded(GuardPolicy::Silent, [] { throw StatusError(hv::Status(hv::Code::E_FAIL), "quiet"); }));
  ASSERT_EQ(sink.shown.size(), 4u);
  EXPECT_EQ(sink.shown[0], std::make_pair(QString("Can't open file (Internal error)"), 1));
  EXPECT_EQ(sink.shown[1], std::make_pair(QString("disk gone"), 1));
  EXPECT_EQ(sink.shown[2].first, "(Internal error)");
  EXPECT_EQ(sink.shown[3].first, "(Internal error)");
  EXPECT_EQ(Beeps(presenter), 4u);
  EXPECT_EQ(ValueOrThrow(hv::Result<int>(3)), 3);
}

TEST(EntryGuard, TheHourglassGoesWhileTheStackUnwinds) {
  RecordingSink sink;
  ScriptedPresenter presenter;
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  const bool done = Guarded(GuardPolicy::Silent, [] {
    WaitCursor wait;
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    throw StatusError(hv::Status(hv::Code::E_ABORT));
  });
  EXPECT_FALSE(done);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(sink.shown.empty());
}

TEST(Placement, PositionsInAnArea) {
  const QRect area(100, 50, 800, 600);
  const QSize size(200, 100);
  const QPoint current(7, 9);
  const QSize margin(1, 1);
  struct Case {
    int h, v;
    QPoint at;
  };
  const Case cases[] = {{0, 0, {101, 51}},  {1, 1, {400, 300}}, {2, 2, {699, 549}},
                        {1, 0, {400, 51}},  {5, 1, {7, 300}},   {0, -1, {101, 9}}};
  for (const Case& c : cases) EXPECT_EQ(PlacedPosition(area, size, c.h, c.v, current, margin), c.at) << c.h << c.v;
}

TEST(Placement, CentredOverTheOwner) {
  QWidget owner;
  owner.setGeometry(200, 100, 600, 400);
  QWidget form;
  form.resize(200, 100);
  PlaceForm(&form, 1, 1, &owner);
  const QRect frame = owner.frameGeometry();
  // Centred with the title bar a desktop adds over it (none shows offscreen).
  const QRect framed = form.geometry().marginsAdded(WindowFrame(form));
  EXPECT_EQ(WindowFrame(form).top(), 30);
  EXPECT_EQ(framed.left(), frame.left() + (frame.width() - framed.width()) / 2);
  EXPECT_EQ(framed.top(), frame.top() + (frame.height() - framed.height()) / 2);
  EXPECT_EQ(form.size(), QSize(200, 100));
}

TEST(Placement, AWindowWithoutCloseCommandClosesOnlyByProgram) {
  QWidget form;
  RemoveCloseCommand(&form);
  form.show();
  EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(CloseByProgram(&form));
  EXPECT_FALSE(form.isVisible());
}

// Captions over their fields on a picture, worked out by hand: a caption
// wider than the step to the next column pushes that column (caption, field
// and sign) right, 4 pixels after the wider of caption and field; hidden
// columns take no room; a caption past the right edge moves left, no
// further than the caption beside it.
TEST(Placement, CaptionsOverFieldsKeepApartAndInside) {
  QWidget picture;
  picture.resize(200, 100);
  const auto widget = [&picture](QWidget* w, int x, int y, int width) {
    w->setParent(&picture);
    w->setGeometry(x, y, width, 12);
    return w;
  };
  QLabel first, second, third, sign, edge, beside;
  QWidget firstField, secondField, thirdField;
  widget(&first, 10, 0, 60);         // its last pixel 69: wider than its 40-pixel step
  widget(&firstField, 10, 14, 30);
  widget(&second, 50, 0, 20);
  widget(&secondField, 50, 14, 30);
  widget(&sign, 42, 16, 6);
  widget(&third, 120, 0, 20);        // room enough: stays
  widget(&thirdField, 120, 14, 30);
  KeepCaptionsApart({{&third, {&thirdField}}, {&first, {&firstField}}, {&second, {&secondField, &sign}}});
  // The second column's leftmost widget is its sign, 8 left of its
  // caption: the sign clears the first caption's last pixel 69 by 4, and
  // the column moves with it, by 31.
  EXPECT_EQ(sign.x(), 73);
  EXPECT_EQ(second.x(), 81);
  EXPECT_EQ(secondField.x(), 81);
  EXPECT_EQ(third.x(), 120);         // the second column now ends at 110
  first.hide();
  second.move(50, 0);
  KeepCaptionsApart({{&first, {&firstField}}, {&second, {}}});
  EXPECT_EQ(second.x(), 50);

  widget(&beside, 100, 40, 40);      // its last pixel 139
  widget(&edge, 150, 44, 80);        // its last pixel 229, past 197
  edge.setText(QStringLiteral("x"));
  KeepCaptionsInside(picture);
  EXPECT_EQ(edge.x(), 143);          // its neighbour's last pixel 139, then 4; not 117
  EXPECT_LE(edge.geometry().right(), 197);
}

// A caption that runs into the next one on its line is drawn smaller,
// ending before it; the next one stays.
TEST(Placement, CaptionStopsBeforeTheNextOnItsLine) {
  QWidget picture;
  picture.resize(200, 100);
  QLabel left(QStringLiteral("A caption far too long for its place"), &picture), right(QStringLiteral("Next"), &picture);
  left.setGeometry(0, 50, left.sizeHint().width(), 14);
  right.setGeometry(60, 52, right.sizeHint().width(), 14);
  const qreal size = left.font().pointSizeF();
  KeepCaptionsInside(picture);
  EXPECT_LE(left.geometry().right(), 55);
  EXPECT_LT(left.font().pointSizeF(), size);
  EXPECT_EQ(right.x(), 60);
}

// A caption too long for its line takes two lines upwards, at its own size,
// where nothing stands above it; a field over it (also one of another row)
// keeps it on one line, drawn smaller.
TEST(Placement, CaptionWrapsUpwardsOnlyWhereClear) {
  const QString first = QStringLiteral("Lichtpunktabstand"), second = QStringLiteral("(Min, Max)");
  for (const bool fieldAbove : {false, true}) {
    QWidget picture;
    picture.resize(300, 120);
    QLabel caption(first + QLatin1Char(' ') + second, &picture), next(QStringLiteral("Qo"), &picture);
    QLineEdit field(&picture), above(&picture);
    const QFontMetrics metrics(caption.font());
    const int lines = std::max(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
    const int bottom = 80;
    caption.setGeometry(10, bottom - 13, caption.sizeHint().width(), 14);
    // Room for each line, not for the whole caption on one.
    next.setGeometry(10 + lines + 12, bottom - 10, next.sizeHint().width(), 14);
    field.setGeometry(10, bottom + 2, 40, 20);
    // Over the caption's second line, right of the column it stands over.
    above.setGeometry(10 + lines / 2, bottom - 2 * metrics.lineSpacing() - 8, 30, 12);
    above.setVisible(fieldAbove);
    const qreal size = caption.font().pointSizeF();
    KeepCaptionsInside(picture, CaptionFit::WrapUpwardsOrShrink);
    EXPECT_LE(caption.geometry().right(), next.x() - 4) << fieldAbove;
    EXPECT_EQ(next.x(), 10 + lines + 12);
    if (fieldAbove) {
      EXPECT_LT(caption.font().pointSizeF(), size);
      EXPECT_FALSE(caption.geometry().intersects(above.geometry()));
      continue;
    }
    EXPECT_EQ(caption.font().pointSizeF(), size);
    EXPECT_EQ(caption.geometry().bottom(), bottom);
    EXPECT_GE(caption.height(), 2 * metrics.lineSpacing());
    EXPECT_FALSE(caption.geometry().intersects(field.geometry()));
    UnwrapCaption(caption);
    EXPECT_EQ(caption.y(), bottom - 13);
    EXPECT_FALSE(caption.wordWrap());
  }
}

// The prints a road picture's caption may take: its own print on one line,
// then as narrow as it goes on two and three lines, broken after a blank or
// a hyphen and never inside a word, then the same smaller, the last a point
// under the picture's own print, the least that still reads.
TEST(Placement, CaptionPrintsWrapWhereTheTextBreaksDownToAPointLess) {
  QWidget picture;
  UsePictureFont(picture);
  const struct {
    QString text;
    QStringList pieces;  // what may stand alone on a line
    int wrapped;         // wrapped prints at its own size
  } cases[] = {
      // Narrower on three lines than on two.
      {QStringLiteral("Abstand Mast-Fahrbahn"), {QStringLiteral("Abstand"), QStringLiteral("Mast-"), QStringLiteral("Fahrbahn")}, 2},
      // Its last word sets the width: three lines are no narrower than two.
      {QStringLiteral("Altezza di installazione"), {QStringLiteral("Altezza"), QStringLiteral("di"), QStringLiteral("installazione")}, 1},
      {QStringLiteral("Lichtpunkthöhe"), {QStringLiteral("Lichtpunkthöhe")}, 0},
      // Capitals with accents over them.
      {QStringLiteral("Überhang Ó"), {QStringLiteral("Überhang"), QStringLiteral("Ó")}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    QLabel caption(c.text, &picture);
    const std::vector<CaptionPrint> prints = CaptionPrints(caption);
    ASSERT_FALSE(prints.empty());
    EXPECT_FALSE(prints.front().wrapped);
    EXPECT_EQ(prints.front().font.pointSizeF(), picture.font().pointSizeF());
    EXPECT_EQ(prints.back().font.pointSizeF(), picture.font().pointSizeF() - 1);
    EXPECT_EQ(caption.font(), picture.font()) << "the caption is left on its own print";
    int wrappedAtOwnSize = 0;
    for (const CaptionPrint& print : prints) {
      // Every pixel its text inks, accents included, lies in its box.
      EXPECT_FALSE(print.ink.empty());
      for (const QPoint& p : print.ink)
        ASSERT_TRUE(QRect(QPoint(), print.size).contains(p)) << p.x() << "," << p.y() << " outside " << print.size.width()
                                                             << "x" << print.size.height();
      const QFontMetrics metrics(print.font);
      if (!print.wrapped) {
        EXPECT_GE(print.size.width(), metrics.horizontalAdvance(c.text));
        continue;
      }
      wrappedAtOwnSize += print.font == prints.front().font;
      // Whole at its width, on no more than three lines, each line a run of
      // whole pieces: no piece is wider than the print.
      const QRect laid = metrics.boundingRect(QRect(QPoint(), QSize(print.size.width(), 1000)), Qt::TextWordWrap, c.text);
      EXPECT_LE(laid.width(), print.size.width());
      EXPECT_GE(print.size.height(), laid.height());
      const int line = metrics.boundingRect(QRect(0, 0, 10000, 1000), Qt::TextWordWrap, c.text).height();
      EXPECT_LE(print.size.height(), 3 * line + 1);
      EXPECT_LT(print.size.width(), metrics.horizontalAdvance(c.text));
      for (const QString& piece : c.pieces) EXPECT_GE(print.size.width(), metrics.horizontalAdvance(piece));
    }
    EXPECT_EQ(wrappedAtOwnSize, c.wrapped);
  }
}

TEST(Controls, ListsAndCombos) {
  QComboBox combo;
  FillPointsPerLane(combo);
  ASSERT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.currentText(), "5");
  EXPECT_EQ(combo.itemData(0).toInt(), 3);
  SelectComboByItemData(combo, 3);
  EXPECT_EQ(combo.currentIndex(), 0);
  SelectComboByItemData(combo, 4);
  EXPECT_EQ(combo.currentIndex(), 0);

  hv::browser::PropertiesBrowser browser;
  ASSERT_TRUE(browser.Add(-1, 0, "FORMAT", "Format", 0, hv::browser::hvStatic, hv::browser::hvCombo).ok());
  ASSERT_TRUE(browser.Add(-1, 0, "LANES", "Lanes", 0, hv::browser::hvStatic, hv::browser::hvCombo).ok());
  ASSERT_TRUE(FillFormats(browser, "FORMAT").ok());
  ASSERT_TRUE(AddNumberItems(browser, "LANES", 2, 4).ok());
  ASSERT_TRUE(AddNumberItems(browser, "LANES", 5, 4).ok());
  EXPECT_EQ(browser.Model().Row(0).Items,
            QVariantList({"MAT", "INR", "IES", "CEN", "CIB", "LDT", "PHL", "CIE"}));
  EXPECT_EQ(browser.Model().Row(1).Items, QVariantList({2, 3, 4}));
  EXPECT_FALSE(FillFormats(browser, "NONE").ok());
  ClearProperties(browser);
  EXPECT_EQ(browser.Model().RowCount(), 0);
}

TEST(Controls, LaneLinesOverThePictureThatStays) {
  PictureBox box;
  box.resize(508, 300);
  QPixmap road(508, 300);
  road.fill(Qt::darkGray);
  box.SetPicture(road);
  DrawLaneLines(box, 3, true, true, true);
  EXPECT_EQ(box.DrawnLines().size(), 4u);
  DrawLaneLines(box, 2, false, false, false);
  EXPECT_EQ(box.DrawnLines().size(), 1u);  // the former lines are gone
  const QImage image = box.Rendered();
  EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::darkGray));
  EXPECT_EQ(image.pixelColor(241, 255), QColor(Qt::white));  // the line's foot
  // One thin white line on the grey road: little of the picture, but both colours.
  hvtest::PictureNeeds needs;
  needs.minDrawn = 0.0003;
  needs.colours = {QColor(Qt::darkGray), QColor(Qt::white)};
  SavePicture(image, "services_lane_lines.png", needs);
}

TEST(Help, PagesByContextContentsAndPopups) {
  SetHelpFile(QStringLiteral(HV_BIN_DIR "/help/varizove::main"));
  EXPECT_EQ(HelpFolder(), HV_BIN_DIR "/help/varizove");
  EXPECT_TRUE(ShowHelpContext(16000));
  ASSERT_NE(frmHelp(), nullptr);
  EXPECT_EQ(frmHelp()->CurrentPage(), "16000.html");
  EXPECT_TRUE(frmHelp()->windowTitle().endsWith(" - Design view")) << frmHelp()->windowTitle().toStdString();
  EXPECT_FALSE(ShowHelpContext(12345));
  EXPECT_EQ(frmHelp()->CurrentPage(), "index.html");
  EXPECT_TRUE(ShowHelpContents());
  EXPECT_TRUE(frmHelp()->Browser()->toPlainText().contains("Levels"));
  EXPECT_TRUE(ShowWizardHelp());
  EXPECT_TRUE(frmHelp()->windowTitle().endsWith(" - Walk-throughs")) << frmHelp()->windowTitle().toStdString();
  EXPECT_TRUE(ShowPopupHelp(50002));
  EXPECT_FALSE(ShowPopupHelp(50003));
  EXPECT_FALSE(frmHelp()->ShowPage("../varizove/index.html"));
  SavePicture(*frmHelp(), "services_help.png");
  SetHelpOwner(nullptr);
  SetHelpFile({});
}

// A start with its own settings file and data folder, beside the libraries
// of the build.
class StartTest : public ::testing::Test {
 protected:
  StartTest()
      : data_("XDG_DATA_HOME", (dir_.Path() / "data").c_str()),
        settings_(QString::fromStdString(dir_.File("Velluce.ini")), QSettings::IniFormat) {
    options_.programFolder = HV_BIN_DIR;
    options_.settings = &settings_;
    options_.splashMilliseconds = 0;
    WriteLanguageSettings(settings_, "UK", "UK", "Orvik");
  }
  ~StartTest() override {
    EndStartingUp();
    ReleaseTextObjects();
  }

  hvtest::TempFolder dir_;
  hvtest::EnvScope data_;
  QSettings settings_;
  StartOptions options_;
  // Only the first start asks for the languages.
  hvtest::ScriptedModalRun modal_;
  ScriptedPresenter presenter_;
};

TEST_F(StartTest, ShowsTheMainWindowWithTheBrandName) {
  std::unique_ptr<QWidget> window(Main([] { return new QWidget; }, options_));
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "Quelvon");
  EXPECT_TRUE(StartingUp());
  ASSERT_NE(UILanguage(), nullptr);
  EXPECT_EQ(UILanguage()->Library(), "ZuririraRevaUK");
  ASSERT_NE(CurrentSplash(), nullptr);
  EXPECT_EQ(modal_.shown, 0);
  EndStartingUp();
  EXPECT_FALSE(StartingUp());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir_.Path() / "data" / "Velluce" / "Fixture.db"));
}

TEST_F(StartTest, TheFirstStartWritesTheDefaultsAndAsks) {
  settings_.clear();
  modal_.Answer(QStringLiteral("frmChoiceLanguage"), {[](QDialog& d) { d.reject(); }});
  std::unique_ptr<QWidget> window(Main([] { return new QWidget; }, options_));
  EXPECT_TRUE(window);
  EXPECT_EQ(modal_.shown, 1);
  EXPECT_EQ(ReadSettings(settings_).Company, "Orvik");
}

TEST_F(StartTest, AnUnknownLanguageFallsBackToTheFirstLibrary) {
  WriteLanguageSettings(settings_, "XX", "UK", "Orvik");
  std::unique_ptr<QWidget> window(Main([] { return new QWidget; }, options_));
  ASSERT_TRUE(window);
  EXPECT_EQ(UILanguage()->Library(), "ZuririraRevaUK");
}

TEST_F(StartTest, FailuresShowTheirMessageAndNoWindow) {
  struct Case {
    const char* name;
    std::filesystem::path folder;
    const char* company;
    std::function<QWidget*()> load;
    const char* text;  // none: no message
    const char* title;
  };
  const Case cases[] = {
      {"no interface library", dir_.Path(), "Orvik", [] { return new QWidget; }, "Unable to load ressource file",
       "Error"},
      {"no branding", HV_BIN_DIR, "Nobody", [] { return new QWidget; }, "Unable to load ressource file (company)",
       "Error"},
      {"failed load", HV_BIN_DIR, "Orvik",
       []() -> QWidget* { throw StatusError(hv::Status(hv::Code::SpacingInvalid)); },
       "Unable to load program (The spacing isn't valid)", "Error"},
      {"no window", HV_BIN_DIR, "Orvik", []() -> QWidget* { return nullptr; },
       "Unable to load program ((Internal error))", "Error"},
      {"ended by the load", HV_BIN_DIR, "Orvik", []() -> QWidget* { throw EndProgram(); }, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteLanguageSettings(settings_, "UK", "UK", c.company);
    options_.programFolder = c.folder;
    const std::size_t before = presenter_.Requests().size();
    if (c.text) presenter_.AnswerMessage(hv::widgets::MessageAnswer::Ok);
    EXPECT_EQ(Main(c.load, options_), nullptr);
    EXPECT_EQ(presenter_.Requests().size(), before + (c.text ? 1 : 0));
    if (c.text) {
      const auto& box = presenter_.Last<hv::widgets::MessageRequest>();
      EXPECT_EQ(box.text, c.text);
      EXPECT_EQ(box.title, c.title);
      EXPECT_EQ(box.icon, hv::widgets::MessageIcon::Error);
    }
    EXPECT_FALSE(StartingUp());
    EXPECT_EQ(CurrentSplash(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
}

TEST(Splash, TheBrandPictureAndAnyKeyCloses) {
  ASSERT_TRUE(CreateBrandingCompany("Orvik", HV_BIN_DIR).ok());
  frmSplash* splash = ShowSplash();
  ASSERT_NE(splash, nullptr);
  const QPixmap logo = splash->imgLogo->pixmap();
  ASSERT_FALSE(logo.isNull());
  EXPECT_EQ(splash->size(), logo.size());
  EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
  SavePicture(*splash, "services_splash.png");
  QTest::keyClick(splash, Qt::Key_Space);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(CurrentSplash(), nullptr);
  ReleaseTextObjects();
}

class LanguageDialog : public ::testing::Test {
 protected:
  LanguageDialog() : settings_(QString::fromStdString(dir_.File("Velluce.ini")), QSettings::IniFormat) {
    WriteLanguageSettings(settings_, "Fr", "uk", "Orvik");
  }
  hvtest::TempFolder dir_;
  QSettings settings_;
  ScriptedPresenter presenter_;
};

TEST_F(LanguageDialog, ListsThePresentLibrariesAndWritesOnOK) {
  frmChoiceLanguage dialog(settings_, false, nullptr, HV_BIN_DIR);
  hvtest::ExpectCaptionsOnHelpPage(dialog, "language.html");
  EXPECT_EQ(dialog.cboLanguage->count(), 7);
  EXPECT_EQ(dialog.cboLanguage->currentText(), "Fr");
  EXPECT_EQ(dialog.cboReport->currentText(), "UK");
  EXPECT_EQ(dialog.cboCompany->currentText(), "Orvik");
  dialog.cboReport->setCurrentIndex(dialog.cboReport->findText("NO"));
  dialog.show();
  SavePicture(dialog, "services_choice_language.png");
  dialog.OK();
  const AppSettings v = ReadSettings(settings_);
  EXPECT_EQ(v.Language, "Fr");
  EXPECT_EQ(v.ReportLanguage, "NO");
  EXPECT_EQ(v.Company, "Orvik");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(presenter_.Requests().empty());
}

// The keys start on the language, and its field shows the focus before any
// key is pressed: its frame differs from the report's, which has none.
TEST_F(LanguageDialog, TheKeysStartOnTheLanguageShownFocused) {
  frmChoiceLanguage dialog(settings_, false, nullptr, HV_BIN_DIR);
  dialog.cboReport->setCurrentIndex(dialog.cboReport->findText("UK"));
  dialog.cboLanguage->setCurrentIndex(dialog.cboLanguage->findText("UK"));
  dialog.show();
  dialog.activateWindow();
  QApplication::processEvents();
  EXPECT_TRUE(dialog.cboLanguage->hasFocus());
  const QImage focused = dialog.cboLanguage->grab().toImage();
  const QImage plain = dialog.cboReport->grab().toImage();
  SavePicture(dialog, "services_choice_language_focus.png");
  ASSERT_EQ(focused.size(), plain.size());
  int differing = 0;
  // Along the top of the frame, its three rows of pixels.
  for (int x = 0; x < focused.width(); ++x) {
    bool differs = false;
    for (int y = 0; y < 3; ++y) differs = differs || focused.pixel(x, y) != plain.pixel(x, y);
    differing += differs;
  }
  EXPECT_GT(differing, focused.width() / 2) << "no focus frame on the language";
}

TEST_F(LanguageDialog, CancelWritesNothing) {
  frmChoiceLanguage dialog(settings_, false, nullptr, HV_BIN_DIR);
  dialog.cboLanguage->setCurrentIndex(0);
  dialog.cmdCancel->click();
  EXPECT_EQ(ReadSettings(settings_).Language, "Fr");
}

TEST_F(LanguageDialog, FromTheRunningProgramItWarnsOfTheRestart) {
  ASSERT_TRUE(CreateUILanguage("UK", HV_BIN_DIR).ok());
  QWidget owner;
  owner.setGeometry(100, 100, 900, 700);
  frmChoiceLanguage dialog(settings_, true, &owner, HV_BIN_DIR);
  dialog.show();
  const QRect frame = owner.frameGeometry();
  // Centred with the title bar a desktop adds over it.
  const QRect framed = dialog.geometry().marginsAdded(WindowFrame(dialog));
  EXPECT_NEAR(framed.left(), frame.left() + (frame.width() - framed.width()) / 2, 2);
  EXPECT_NEAR(framed.top(), frame.top() + (frame.height() - framed.height()) / 2, 2);
  presenter_.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  dialog.cmdOK->click();
  const auto& box = presenter_.Last<hv::widgets::MessageRequest>();
  EXPECT_EQ(box.text, "You must restart the program to apply the changes");
  EXPECT_EQ(box.title, "Warning");
  ReleaseTextObjects();
}

}  // namespace
