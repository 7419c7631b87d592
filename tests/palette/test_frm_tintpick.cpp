// Tintpick's window offscreen, its dialogs and messages answered by the
// scripted presenter, its files in a scratch folder that is also the data
// folder's home.
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "catalog/paths/data_folder.h"
#include "palette/frm_tintpick.h"
#include "palette/frm_tintpick_model.h"
#include "platform/report/fonts.h"
#include "support/scripted_presenter.h"
#include "support/temp_folder.h"
#include "support/window_keys.h"
#include "tests/support/picture_check.h"

using hv::palette::Colour;
using hv::palette::frmTintpick;
using hv::palette::Palette;
using hv::widgets::FileDialogKind;
using hv::widgets::FileRequest;
using hv::widgets::MessageAnswer;
using hv::widgets::MessageIcon;
using hv::widgets::MessageRequest;

namespace {

constexpr Colour kDarkBlue = 0x800000;  // blue 128

Palette Filled(Colour colour) {
  Palette p;
  p.fill(colour);
  return p;
}

QString Q(const std::string& path) { return QString::fromStdString(path); }

// A twip is 1/1440 inch, so 15 twips to the pixel is 96 dots per inch. The boxes are then 29
// pixels apart: 6 + 16 x 29 = 470.
TEST(TintpickLayout, PlacesTheControlsAtTheirTwips) {
  const auto at15 = hv::palette::LayOutTintpick(15, 15);
  EXPECT_EQ(at15.client, QSize(505, 71));
  EXPECT_EQ(at15.boxes[0], QRect(6, 6, 28, 22));
  EXPECT_EQ(at15.boxes[1], QRect(35, 6, 28, 22));
  EXPECT_EQ(at15.boxes[16], QRect(470, 6, 28, 22));
  EXPECT_EQ(at15.minLabel, QPoint(12, 30));  // 173 / 15 = 11.5
  EXPECT_EQ(at15.maxLabel, QPoint(476, 30));
  EXPECT_EQ(at15.generate, QRect(39, 40, 103, 25));
  EXPECT_EQ(at15.bicolor, QRect(147, 40, 103, 25));
  EXPECT_EQ(at15.load, QRect(254, 40, 103, 25));
  EXPECT_EQ(at15.save, QRect(361, 40, 103, 25));

  const auto at12 = hv::palette::LayOutTintpick(12, 12);  // 120 dots per inch
  EXPECT_EQ(at12.client, QSize(631, 89));
  // From box 0 at 8 to box 16 at 588 is 580 pixels, or 36.25 a box, so positions have to be worked
  // out in twips and rounded one by one; repeating a whole-pixel spacing would drift.
  EXPECT_EQ(at12.boxes[16], QRect(588, 8, 35, 28));
}

// Members are built in the order declared and before the constructor's body, so window_ already
// exists when XDG_DATA_HOME is pointed at the scratch home. The folder test therefore needs the
// window to look up the data folder later, when a dialog opens. The presenter is declared before
// the window so that it outlives it.
class Tintpick : public ::testing::Test {
 protected:
  Tintpick() {
    hv::report::InstallFontSubstitutions();
    // The value is copied into a string at once, since setenv may invalidate the pointer getenv
    // returned. An empty optional records that the variable was not set, which the destructor must
    // tell apart from set but empty.
    const char* old = ::getenv("XDG_DATA_HOME");
    if (old) oldXdg_ = old;
    ::setenv("XDG_DATA_HOME", home_.Path().c_str(), 1);
  }
  ~Tintpick() override {
    if (oldXdg_) ::setenv("XDG_DATA_HOME", oldXdg_->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
  }

  QPushButton* Button(const char* name) { return window_.findChild<QPushButton*>(QLatin1String(name)); }
  // The answer has to be queued before the click, because the click runs the colour dialog's
  // request to its end before it returns. An empty answer stands for a cancelled dialog.
  void Pick(std::size_t box, std::optional<quint32> answer) {
    presenter_.AnswerColour(answer);
    QTest::mouseClick(window_.Box(box), Qt::LeftButton);
  }
  // The file dialog answered, and then the message box when one is expected.
  void Save(std::optional<QString> answer, bool message = false) {
    Answer(std::move(answer), message);
    Button("cmdSave")->click();
  }
  void Load(std::optional<QString> answer, bool message = false) {
    Answer(std::move(answer), message);
    Button("cmdLoad")->click();
  }
  // Both answers are queued before the button is clicked, for the same reason as in Pick. A
  // message answer is queued only where a failure is expected, so the callers state by the flag
  // whether a message box should appear.
  void Answer(std::optional<QString> file, bool message) {
    presenter_.AnswerFile(std::move(file));
    if (message) presenter_.AnswerMessage(MessageAnswer::Ok);
  }
  // A palette unlike the starting whites, made through the window.
  void Compose() {
    // The order matters: Generate A writes box 16 too, so the pure red (0x0000FF, red being the
    // low byte) must be picked after it. The ramp raises blue by 5 and the others by 13 a box, so
    // all 17 colours differ and a box restored at the wrong index shows up.
    Pick(0, kDarkBlue);
    Button("cmdGenerate")->click();
    Pick(16, 0x0000FF);
  }

  hvtest::TempFolder home_;
  std::optional<std::string> oldXdg_;
  hv::testing::ScriptedPresenter presenter_;
  frmTintpick window_;
};

TEST_F(Tintpick, OpensWithWhiteBoxesCaptionsAndFocusOrder) {
  EXPECT_EQ(window_.windowTitle(), "Tintpick");
  // Equal minimum and maximum sizes mean that the window cannot be resized.
  EXPECT_EQ(window_.minimumSize(), window_.maximumSize());
  EXPECT_FALSE(window_.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(window_.windowIcon().isNull());
  EXPECT_EQ(window_.Colours(), Filled(0xFFFFFF));
  EXPECT_EQ(window_.findChild<QLabel*>("lblmin")->text(), "Min");
  EXPECT_EQ(window_.findChild<QLabel*>("lblMax")->text(), "Max");
  EXPECT_EQ(Button("cmdGenerate")->text(), "Generate A");
  EXPECT_EQ(Button("cmdGenerate")->toolTip(), "Min Color to White");
  EXPECT_EQ(Button("cmdBicolor")->text(), "Generate B");
  EXPECT_EQ(Button("cmdBicolor")->toolTip(), "Min Color to Max Color");
  EXPECT_EQ(Button("cmdLoad")->text(), "Load Palette");
  EXPECT_EQ(Button("cmdSave")->text(), "Save As ...");

  QStringList order;
  QWidget* w = Button("cmdGenerate");
  // The focus chain is a ring that also passes through widgets Tab does not stop at, so those are
  // filtered out and the walk ends on coming back to its first button. Starting elsewhere would
  // rotate the expected list.
  do {
    if (w->focusPolicy() & Qt::TabFocus) order << w->objectName();
    w = w->nextInFocusChain();
  } while (w != Button("cmdGenerate"));
  QStringList expected{"cmdGenerate", "cmdSave", "cmdLoad"};
  for (int i = 0; i < 17; ++i) expected << QStringLiteral("pctColor%1").arg(i);
  expected << "cmdBicolor";
  EXPECT_EQ(order, expected);
}

TEST_F(Tintpick, NoKeyIsHeldTwice) {
  window_.show();
  EXPECT_TRUE(hvtest::KeysHeldTwice(window_).isEmpty()) << hvtest::KeysHeldTwice(window_).join(" | ").toStdString();
}

TEST_F(Tintpick, AClickOnABoxTakesTheDialogsColour) {
  Pick(3, kDarkBlue);
  // The first dialog starts from black, not from the white of the box that was clicked.
  EXPECT_EQ(presenter_.Last<hv::widgets::ColourRequest>().colour, 0u);
  Pick(4, std::nullopt);  // cancelled: the box keeps its colour
  // The dialog starts from the colour it gave last.
  EXPECT_EQ(presenter_.Last<hv::widgets::ColourRequest>().colour, kDarkBlue);
  // Box 5 is first given another colour; as it began white, the next pick could not otherwise be
  // told from one that changed nothing.
  Pick(5, 0x123456);
  Pick(5, 0x01000000);  // no colour: the box turns white
  Palette expected = Filled(0xFFFFFF);
  expected[3] = kDarkBlue;
  EXPECT_EQ(window_.Colours(), expected);
}

TEST_F(Tintpick, GenerateCommandsFillTheBoxes) {
  Pick(0, kDarkBlue);
  Button("cmdGenerate")->click();
  Palette shown = window_.Colours();
  EXPECT_EQ(shown[0], kDarkBlue);
  EXPECT_EQ(shown[1], 0x850D0Du);   // blue 133, green and red 13
  EXPECT_EQ(shown[16], 0xD0D0D0u);  // blue 128 + 16 x 5, others 16 x 13

  window_.show();
  hvtest::SavePicture(window_, "tintpick_generate_a.png");

  // Steps blue (208 - 128) / 16 = 5, green and red 208 / 16 = 13.
  Button("cmdBicolor")->click();
  // Generate B works from the ends Generate A left, so it has to arrive at the same ramp: box 15
  // is blue 203 (CB) and 195 (C3) in the others.
  shown = window_.Colours();
  EXPECT_EQ(shown[15], 0xCBC3C3u);  // blue 128 + 75, others 195
  EXPECT_EQ(shown[16], 0xD0D0D0u);
}

TEST_F(Tintpick, FileDialogsOpenInTheDataFolderThenTheLastOneUsed) {
  const QString data = Q(hv::catalog::DataFolder().string());
  Compose();
  const Palette composed = window_.Colours();

  Load(std::nullopt);
  const FileRequest open = presenter_.Last<FileRequest>();
  EXPECT_EQ(open.kind, FileDialogKind::Open);
  EXPECT_EQ(open.title, "Choose Palette");
  EXPECT_EQ(open.filter, "Palette File (*.lrf)|*.lrf");
  EXPECT_EQ(open.defaultExtension, "*.lrf");
  EXPECT_EQ(open.folder, data);
  EXPECT_TRUE(open.mustExist);
  EXPECT_TRUE(QFileInfo(data).isDir());

  Save(std::nullopt);
  Save(QString());  // no name is a cancel too
  const FileRequest save = presenter_.Last<FileRequest>();
  EXPECT_EQ(save.kind, FileDialogKind::Save);
  EXPECT_EQ(save.title, "Save Palette As ...");
  EXPECT_EQ(save.filter, "Palette File (*.lrf)|*.lrf");
  EXPECT_TRUE(save.overwritePrompt);
  EXPECT_FALSE(save.mustExist);
  EXPECT_EQ(window_.Colours(), composed);
  // Neither of the two cancelled saves may leave a file behind.
  EXPECT_TRUE(QDir(data).isEmpty());

  // The folder is made first because a save does not create one: a missing folder is reported as a
  // failure.
  QDir().mkpath(Q(home_.File("elsewhere")));
  Save(Q(home_.File("elsewhere/p.lrf")));
  // This load is cancelled on purpose; it only shows where the dialog opens. The folder came from
  // a save, so both dialogs share the one remembered folder.
  Load(std::nullopt);
  EXPECT_EQ(presenter_.Last<FileRequest>().folder, Q(home_.File("elsewhere")));
}

TEST_F(Tintpick, SavingAndLoadingRestoresEveryBox) {
  Compose();
  const Palette composed = window_.Colours();
  const std::string file = (hv::catalog::DataFolder() / "blue.lrf").string();
  Save(Q(file));
  // 17 colours of 4 bytes each, with no header.
  EXPECT_EQ(hvtest::ReadBytes(file).size(), 68u);

  // A new window starts all white, so the composed colours can only have come from the file. The
  // fixture's presenter answers this window's dialog as well.
  frmTintpick again;
  presenter_.AnswerFile(Q(file));
  again.findChild<QPushButton*>("cmdLoad")->click();
  EXPECT_EQ(again.Colours(), composed);
}

TEST_F(Tintpick, AFailedSaveSaysSoAndKeepsTheFormerFile) {
  Compose();
  // The former contents have a palette's exact length, so a check of size alone could not reveal
  // an overwrite; the bytes are compared instead.
  const hvtest::Bytes former(68, 0x11);
  const std::string readOnly = home_.Write("locked.lrf", former);
  ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
  const std::string plain = home_.Write("plain", former);

  struct Case {
    std::string target;
    const char* cause;
  };
  // The second target treats the ordinary file "plain" as a folder, which is reported as a folder
  // that does not exist.
  for (const Case& c : {Case{readOnly, "access denied"}, Case{plain + "/p.lrf", "the folder does not exist"}}) {
    SCOPED_TRACE(c.target);
    Save(Q(c.target), true);
    const auto& box = presenter_.Last<MessageRequest>();
    EXPECT_EQ(box.text, QStringLiteral("The palette \"%1\" cannot be written: %2.\n\nA palette already there is as "
                                       "it was.")
                            .arg(Q(c.target), QString::fromLatin1(c.cause)));
    EXPECT_EQ(box.title, "Tintpick");
    EXPECT_EQ(box.icon, MessageIcon::Error);
  }
  EXPECT_EQ(hvtest::ReadBytes(readOnly), former);
  EXPECT_EQ(hvtest::ReadBytes(plain), former);
}

TEST_F(Tintpick, ALoadTakesAWholePaletteOrNothing) {
  Compose();
  const Palette composed = window_.Colours();
  hvtest::Bytes whites;
  for (int i = 0; i < 17; ++i) whites.insert(whites.end(), {0xFF, 0xFF, 0xFF, 0x00});
  hvtest::Bytes topByte = whites;
  // Bytes 40 to 43 are value 40 / 4 = 10 counted from 0, which the message calls 11 of 17. Stored
  // low byte first, they read as AB123456, and a colour's top byte must be 0.
  topByte[40] = 0x56, topByte[41] = 0x34, topByte[42] = 0x12, topByte[43] = 0xAB;  // value 10
  const hvtest::Bytes shorter(whites.begin(), whites.end() - 1);

  struct Case {
    std::string file;
    const char* cause;
  };
  const Case cases[] = {
      {home_.Write("top.lrf", topByte), "its value 11 of 17 (hexadecimal AB123456) is no colour: it is not a palette"},
      {home_.Write("short.lrf", shorter), "it holds 67 bytes; a palette holds 68"},
      {home_.Write("empty.lrf", hvtest::Bytes{}), "it holds 0 bytes; a palette holds 68"},
      {home_.File("missing.lrf"), "it cannot be opened (No such file or directory)"},
      {home_.Path().string(), "it is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Load(Q(c.file), true);
    const auto& box = presenter_.Last<MessageRequest>();
    EXPECT_EQ(box.text, QStringLiteral("The palette \"%1\" cannot be read: %2.\n\nThe colours are as they were.")
                            .arg(Q(c.file), QString::fromLatin1(c.cause)));
    EXPECT_EQ(box.title, "Tintpick");
    EXPECT_EQ(box.icon, MessageIcon::Warning);
    // In the top-byte case ten valid whites come before the bad value, so filling the boxes while
    // still reading would have whitened boxes 0 to 9. The whole file has to be checked before any
    // box changes.
    EXPECT_EQ(window_.Colours(), composed);
  }
  // The same white bytes without the altered value do load, so it was that value alone that had
  // the earlier file refused.
  Load(Q(home_.Write("white.lrf", whites)));
  EXPECT_EQ(window_.Colours(), Filled(0xFFFFFF));
}

}  // namespace
