// The control as a user meets it: keys, mouse, focus and the events they raise.
// Runs offscreen; one test saves a picture of a filled grid.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "controls/browser/grid_geometry.h"
#include "controls/browser/grid_painter.h"
#include "controls/browser/properties_browser.h"
#include "support/real_modal_driver.h"
#include "support/scripted_presenter.h"
#include "tests/support/picture_check.h"

namespace hv::browser {
namespace {

class BrowserWidgetTest : public ::testing::Test {
 protected:
  struct Change {
    int index;
    QString key;
    QVariant value;
  };

  void SetUp() override {
    // Every message must be expected; a test of the real message box drops it.
    presenter.emplace();
    w = std::make_unique<PropertiesBrowser>();
    w->SetDecimalSeparator(u',');
    w->resize(320, 240);
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    list = w->findChild<QAbstractScrollArea*>();
    edit = w->findChild<QLineEdit*>();
    button = w->findChild<QAbstractButton*>();
    drop = w->findChild<QListWidget*>();
    ASSERT_TRUE(list && edit && button && drop);
    QObject::connect(w.get(), &PropertiesBrowser::ValidateBeforeChange,
                     [this](int i, QString& k, QVariant& v, bool& c) {
                       changes.push_back({i, k, v});
                       if (refuse) c = true;
                       if (onValidate) onValidate();
                     });
    QObject::connect(w.get(), &PropertiesBrowser::ButtonClick,
                     [this](int i, QString&) { clicks.push_back(i); });
    QObject::connect(w.get(), &PropertiesBrowser::RightClick, [this] { ++rightClicks; });
    QObject::connect(w.get(), &PropertiesBrowser::HelpContext, [this] { ++helps; });
  }

  void TearDown() override {
    w.reset();
    presenter.reset();
  }

  void Add(int level, const QString& key, const QVariant& value, hvStyle style, hvExtStyle ext = hvNone,
           int format = 0, bool enabled = true) {
    ASSERT_TRUE(w->Add(-1, level, key, key, value, style, ext, format, enabled).ok());
  }

  // A point of the list position's label, or at x when given.
  QPoint At(int position, int x = 40) const {
    return QPoint(x, position * w->ItemHeight() + w->ItemHeight() / 2);
  }
  void Click(int position, int x = 40) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, At(position, x));
  }
  // A real double-click: press and release, then the second press arrives as
  // the double-click.
  void DoubleClick(int position, int x = 40) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, At(position, x));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, At(position, x));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, At(position, x));
  }
  void Type(const char* keys) {
    for (const char* k = keys; *k; ++k) QTest::keyClick(QApplication::focusWidget(), *k);
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(QApplication::focusWidget(), key, mods);
  }
  static QWidget* Focus() { return QApplication::focusWidget(); }

  std::optional<hv::testing::ScriptedPresenter> presenter;
  std::unique_ptr<PropertiesBrowser> w;
  QAbstractScrollArea* list = nullptr;
  QLineEdit* edit = nullptr;
  QAbstractButton* button = nullptr;
  QListWidget* drop = nullptr;
  std::vector<Change> changes;
  std::vector<int> clicks;
  int rightClicks = 0;
  int helps = 0;
  bool refuse = false;
  std::function<void()> onValidate;
};

TEST_F(BrowserWidgetTest, TypingANumberWithADecimalComma) {
  Add(1, "GENERAL", QString(), hvStatic);
  Add(2, "HEIGHT", 8.0f, hvSingle, hvNone, 2);
  w->Update();
  Click(1);
  EXPECT_EQ(w->CurrentKey(), "HEIGHT");
  EXPECT_TRUE(edit->isVisible());
  EXPECT_EQ(edit->text(), "8,00");
  EXPECT_EQ(Focus(), list);
  // Typing on the list starts editing afresh; nothing typed is dropped, not a
  // second comma, a late minus nor a letter.
  Type("-5,2,-e");
  EXPECT_EQ(Focus(), edit);
  EXPECT_EQ(edit->text(), "-5,2,-e");
  // Enter refuses the text as a whole, naming the row and what it takes, and
  // raises nothing; the text stays for mending.
  presenter->AnswerMessage(hv::widgets::MessageAnswer::Ok);
  Key(Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(presenter->Pending(), 0u);
  EXPECT_EQ(presenter->Last<hv::widgets::MessageRequest>().text,
            QString::fromUtf8("HEIGHT: \u201C-5,2,-e\u201D is not accepted. Type a number from -999999999 to "
                              "999999999 with at most 2 decimals."));
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(*w->Value("HEIGHT"), QVariant(8.0f));
  EXPECT_EQ(Focus(), edit);
  EXPECT_EQ(edit->text(), "-5,2,-e");
  EXPECT_EQ(edit->selectedText(), "-5,2,-e");
  Type("-5,2");
  Key(Qt::Key_Return);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].index, 1);
  EXPECT_EQ(changes[0].key, "HEIGHT");
  EXPECT_EQ(changes[0].value, QVariant(-5.2f));
  EXPECT_EQ(*w->Value("HEIGHT"), QVariant(-5.2f));
  EXPECT_EQ(Focus(), list);
  EXPECT_EQ(edit->text(), "-5,20");
}

// Every text a number row does not take, typed into the real edit box and
// committed both ways (Enter, and leaving for another row): the text stays as
// typed, the user is told the row and its range once, and nothing reaches the
// host or the row.
TEST_F(BrowserWidgetTest, TextsANumberRowRefusesStayAsTyped) {
  Add(2, "Spacing", 2.5f, hvSingle, hvNone, 2);
  Add(2, "Points", 12, hvLong);
  Add(2, "Other", QString("x"), hvText);
  w->Update();
  const QString single = QStringLiteral(" Type a number from -999999999 to 999999999 with at most 2 decimals.");
  const QString whole = QStringLiteral(" Type a whole number from -2147483648 to 2147483647.");
  struct Case {
    int position;  // the row typed into
    const char* typed;
    QString says;  // what the message says after the row's label
  };
  const Case cases[] = {
      {0, "nan", "\u201Cnan\u201D is not accepted." + single},
      {0, "inf", "\u201Cinf\u201D is not accepted." + single},
      {0, "-inf", "\u201C-inf\u201D is not accepted." + single},
      {0, "1e308", "\u201C1e308\u201D is not accepted." + single},
      {0, "999999999999", "\u201C999999999999\u201D is not accepted." + single},
      {0, "", "An empty field is not accepted." + single},
      {0, "2.5", "\u201C2.5\u201D is not accepted." + single + " The decimal separator is \u201C,\u201D."},
      {1, "nan", "\u201Cnan\u201D is not accepted." + whole},
      {1, "inf", "\u201Cinf\u201D is not accepted." + whole},
      {1, "-inf", "\u201C-inf\u201D is not accepted." + whole},
      {1, "1e308", "\u201C1e308\u201D is not accepted." + whole},
      {1, "999999999999", "\u201C999999999999\u201D is not accepted." + whole},
      {1, "", "An empty field is not accepted." + whole},
      {1, "2,5", "\u201C2,5\u201D is not accepted." + whole},
  };
  for (const bool byLeaving : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(QStringLiteral("%1 \"%2\"%3").arg(c.position).arg(c.typed).arg(byLeaving ? " left" : " Enter").toStdString());
      const QString label = c.position == 0 ? QStringLiteral("Spacing") : QStringLiteral("Points");
      // The double-click selects the row's whole text; typing replaces it.
      DoubleClick(c.position);
      ASSERT_EQ(Focus(), edit);
      if (*c.typed)
        Type(c.typed);
      else
        Key(Qt::Key_Backspace);
      EXPECT_EQ(edit->text(), QString::fromLatin1(c.typed));
      presenter->AnswerMessage(hv::widgets::MessageAnswer::Ok);
      if (byLeaving)
        Click(2);
      else
        Key(Qt::Key_Return);
      QApplication::processEvents();
      ASSERT_EQ(presenter->Pending(), 0u);
      EXPECT_EQ(presenter->Last<hv::widgets::MessageRequest>().text, label + QStringLiteral(": ") + c.says);
      EXPECT_EQ(presenter->Last<hv::widgets::MessageRequest>().icon, hv::widgets::MessageIcon::Warning);
      EXPECT_EQ(w->LastRefusal(), label + QStringLiteral(": ") + c.says);
      // Back in the row, with the text as typed and selected for mending.
      EXPECT_EQ(w->CurrentKey(), label);
      EXPECT_EQ(Focus(), edit);
      EXPECT_EQ(edit->text(), QString::fromLatin1(c.typed));
      EXPECT_TRUE(changes.empty());
      EXPECT_EQ(*w->Value("Spacing"), QVariant(2.5f));
      EXPECT_EQ(*w->Value("Points"), QVariant(12));
      // Escape gives the row's own value back; leaving it then says nothing.
      Key(Qt::Key_Escape);
      Click(2);
      QApplication::processEvents();
      EXPECT_EQ(w->CurrentKey(), "Other");
    }
  }
  // Plain numbers of the row still go through.
  DoubleClick(0);
  Type("999999999");
  Key(Qt::Key_Return);
  DoubleClick(1);
  Type("-2147483648");
  Click(2);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(*w->Value("Spacing"), QVariant(999999999.0f));
  EXPECT_EQ(*w->Value("Points"), QVariant(-2147483647 - 1));
}

// The refusal through the real message box: a modal window over the grid,
// after which the user is back in the edit box with the text.
TEST_F(BrowserWidgetTest, RefusalInARealMessageBox) {
  presenter.reset();
  Add(2, "Height", 8.0f, hvSingle, hvNone, 3);
  Add(2, "Name", QString("Pole"), hvText);
  w->Update();
  QFile::remove(hvtest::PicturePath("browser_refused_text.png"));
  hvtest::RealModalDriver driver;
  QString told;
  const auto answer = [&told](QDialog& box) {
    told = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
    if (!QFile::exists(hvtest::PicturePath("browser_refused_text.png"))) {
      EXPECT_TRUE(hvtest::SavePicture(box, "browser_refused_text.png"));
    }
    box.accept();
  };
  driver.Answer(QString(), {answer});
  DoubleClick(0);
  Type("1e308");
  Key(Qt::Key_Return);
  ASSERT_TRUE(hvtest::RealModalDriver::RunUntil([&] { return driver.Pending() == 0 && !told.isEmpty(); }, 20000));
  QApplication::processEvents();
  EXPECT_EQ(told, QString::fromUtf8("Height: \u201C1e308\u201D is not accepted. Type a number from -999999999 to "
                                    "999999999 with at most 3 decimals."));
  // The window's focus is in the edit box; the offscreen platform does not
  // activate the window again by itself when the box closes, as a desktop does.
  EXPECT_EQ(w->focusWidget(), edit);
  QApplication::setActiveWindow(w.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  EXPECT_EQ(Focus(), edit);
  EXPECT_EQ(edit->text(), "1e308");
  EXPECT_EQ(*w->Value("Height"), QVariant(8.0f));
  // Leaving for another row: the box once, then back in the row.
  told.clear();
  driver.Answer(QString(), {answer});
  Click(1);
  ASSERT_TRUE(hvtest::RealModalDriver::RunUntil([&] { return driver.Pending() == 0 && !told.isEmpty(); }, 20000));
  QApplication::processEvents();
  EXPECT_EQ(w->focusWidget(), edit);
  EXPECT_EQ(w->CurrentKey(), "Height");
  EXPECT_EQ(edit->text(), "1e308");
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(driver.shown, 2);
}

TEST_F(BrowserWidgetTest, EnterEscapeAndUnchangedText) {
  Add(2, "COUNT", 12, hvLong);
  Add(2, "NAME", QString("Main road"), hvText, hvNone, 5);
  w->Update();
  Click(0);
  // Into the edit box and out again without typing: nothing happens.
  QTest::mouseClick(edit, Qt::LeftButton);
  EXPECT_EQ(Focus(), edit);
  Key(Qt::Key_Return);
  EXPECT_TRUE(changes.empty());
  // Escape brings the stored value back.
  QTest::mouseClick(edit, Qt::LeftButton);
  Key(Qt::Key_End);
  Type("34");
  EXPECT_EQ(edit->text(), "1234");
  Key(Qt::Key_Escape);
  EXPECT_EQ(edit->text(), "12");
  Key(Qt::Key_Return);
  EXPECT_TRUE(changes.empty());
  // A text row accepts Format characters and drops the next.
  Click(1);
  Type("abcdef");
  EXPECT_EQ(edit->text(), "abcde");
  // Enter typed on the list does not start editing a text row.
  Key(Qt::Key_Return);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(Focus(), list);
  Key(Qt::Key_Return);
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_EQ(*w->Value("NAME"), QVariant(QString("abcde")));
}

TEST_F(BrowserWidgetTest, RefusedEnterKeepsTheEditor) {
  Add(2, "SCALE", 1.0f, hvSingle, hvNone, 2);
  w->Update();
  Click(0);
  refuse = true;
  Type("0");
  Key(Qt::Key_Return);
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_EQ(*w->Value("SCALE"), QVariant(1.0f));
  EXPECT_EQ(Focus(), edit);
  EXPECT_EQ(edit->text(), "0");
}

TEST_F(BrowserWidgetTest, LeavingTheEditBoxCommits) {
  Add(2, "A", 1, hvLong);
  Add(2, "B", 2, hvLong);
  w->Update();
  Click(0);
  Type("7");
  Click(1);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].key, "A");
  EXPECT_EQ(*w->Value("A"), QVariant(7));
  EXPECT_EQ(w->CurrentKey(), "B");
  // Leaving for the grid's own button is not leaving the row.
}

TEST_F(BrowserWidgetTest, RefusedValueBringsTheUserBack) {
  Add(2, "A", 1, hvLong);
  Add(2, "B", 2, hvLong);
  w->Update();
  Click(0);
  refuse = true;
  Type("99");
  Click(1);
  EXPECT_EQ(changes.size(), 1u);
  QApplication::processEvents();
  EXPECT_EQ(w->CurrentKey(), "A");
  EXPECT_EQ(Focus(), edit);
  EXPECT_EQ(edit->text(), "99");
  EXPECT_EQ(*w->Value("A"), QVariant(1));
  // Escape, then leaving, goes through.
  Key(Qt::Key_Escape);
  Click(1);
  QApplication::processEvents();
  EXPECT_EQ(w->CurrentKey(), "B");
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(BrowserWidgetTest, RefusedValueReturnsToItsRowAfterASectionCloses) {
  Add(1, "ROAD", QString(), hvStatic);
  Add(2, "A", 1, hvLong);
  Add(1, "POLES", QString(), hvStatic);
  Add(2, "B", 2, hvLong);
  Add(2, "C", 3, hvLong);
  Add(2, "D", 4, hvLong);
  w->Update();
  Click(4);
  refuse = true;
  Type("9");
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, At(0, 6));  // closes ROAD
  QApplication::processEvents();
  EXPECT_EQ(w->Model().ListItems(), (std::vector<int>{0, 2, 3, 4, 5}));
  EXPECT_EQ(w->CurrentKey(), "C");
  EXPECT_EQ(edit->text(), "9");
  EXPECT_EQ(*w->Value("D"), QVariant(4));
}

TEST_F(BrowserWidgetTest, HandlerEmptiesTheGridDuringTheEvent) {
  Add(2, "A", QString("x"), hvText);
  w->Update();
  Click(0);
  onValidate = [this] { w->Clear(); };
  Type("y");
  Key(Qt::Key_Return);
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_EQ(w->Model().RowCount(), 0);
  EXPECT_FALSE(edit->isVisible());
  EXPECT_EQ(w->CurrentIndex(), -1);
}

TEST_F(BrowserWidgetTest, RightClickAndHelp) {
  Add(2, "A", 1, hvLong);
  Add(2, "B", 2, hvLong);
  w->Update();
  Click(0);
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, At(1));
  EXPECT_EQ(rightClicks, 1);
  EXPECT_EQ(w->CurrentKey(), "A");
  Key(Qt::Key_F1);
  EXPECT_EQ(helps, 1);
  QTest::mouseClick(edit, Qt::LeftButton);
  Key(Qt::Key_F1);
  EXPECT_EQ(helps, 1);
}

TEST_F(BrowserWidgetTest, CyclesBySpaceAndDoubleClick) {
  Add(2, "LIT", true, hvChecked);
  Add(2, "SHOW", false, hvBoolean);
  Add(2, "SIDE", 2, hvStatic, hvCombo);
  for (const char* item : {"Left", "Right", "Both"}) ASSERT_TRUE(w->AddItemList("SIDE", QString(item)).ok());
  Add(2, "OFF", true, hvChecked, hvNone, 0, false);
  w->Update();
  Click(0);
  Key(Qt::Key_Space);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].value, QVariant(false));
  DoubleClick(1);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(*w->Value("SHOW"), QVariant(true));
  DoubleClick(2);
  EXPECT_EQ(*w->Value("SIDE"), QVariant(0));
  Click(3);
  Key(Qt::Key_Space);
  EXPECT_EQ(changes.size(), 3u);  // an inactive row ignores it
}

TEST_F(BrowserWidgetTest, KeyboardAndMarkClicks) {
  Add(1, "ROAD", QString(), hvStatic);
  Add(2, "WIDTH", 7.0f, hvSingle, hvNone, 2);
  Add(1, "LIGHT", QString(), hvStatic);
  Add(2, "FLUX", 10000, hvLong);
  w->Update();
  std::vector<int> moved;
  QObject::connect(w.get(), &PropertiesBrowser::Moved, [&moved](int i, QString&) { moved.push_back(i); });
  list->setFocus();
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  Key(Qt::Key_End);
  Key(Qt::Key_Home);
  EXPECT_EQ(moved, (std::vector<int>{0, 1, 3, 0}));
  // The box of the second heading closes its section and selects it.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, At(2, 6));
  EXPECT_EQ(w->Model().ListItems(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(w->CurrentKey(), "LIGHT");
  EXPECT_EQ(moved.back(), 2);
  // Alt with the keypad minus toggles the current heading again.
  Key(Qt::Key_Minus, Qt::AltModifier | Qt::KeypadModifier);
  EXPECT_EQ(w->Model().ListItems(), (std::vector<int>{0, 1, 2, 3}));
  // Double-click on a heading toggles it too.
  DoubleClick(0);
  EXPECT_EQ(w->Model().ListItems(), (std::vector<int>{0, 2, 3}));
}

TEST_F(BrowserWidgetTest, ButtonWhileEditingDoesNotCommit) {
  Add(2, "DVALUES", QString("0;90"), hvText, hvButton);
  Add(2, "OFF", QString("x"), hvStatic, hvButton, 0, false);
  w->Update();
  Click(0);
  ASSERT_TRUE(button->isVisible());
  EXPECT_TRUE(button->isEnabled());
  Type("1");
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, (std::vector<int>{0}));
  EXPECT_TRUE(changes.empty());
  // Alt+Down in the edit box does what the button does.
  QTest::mouseClick(edit, Qt::LeftButton);
  Key(Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(clicks.size(), 2u);
  // An inactive row's button stays disabled.
  Click(1);
  EXPECT_TRUE(button->isVisible());
  EXPECT_FALSE(button->isEnabled());
  Key(Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(BrowserWidgetTest, AltDownWithoutListOrButtonDoesNothing) {
  Add(2, "NAME", QString("x"), hvText);
  w->Update();
  Click(0);
  QTest::mouseClick(edit, Qt::LeftButton);
  Key(Qt::Key_Down, Qt::AltModifier);
  EXPECT_FALSE(drop->isVisible());
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(Focus(), edit);
}

TEST_F(BrowserWidgetTest, DropListUnderTheRow) {
  Add(2, "NAME", QString("x"), hvText);
  Add(2, "LAMP", 3, hvStatic, hvCombo);
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(w->AddItemList("LAMP", QString("Lamp %1").arg(i)).ok());
  w->Update();
  Click(1);
  ASSERT_TRUE(button->isVisible());
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_TRUE(drop->isVisible());
  EXPECT_EQ(drop->count(), 12);
  EXPECT_EQ(drop->currentRow(), 3);
  const int h = w->ItemHeight();
  const QRect g = drop->geometry();
  const QPoint origin = list->viewport()->mapToGlobal(QPoint(0, 0));
  const ItemLayout l = LayoutItem(2, QRect(0, h, list->viewport()->width(), h), w->LabelColumn(), -1, true);
  EXPECT_EQ(g.left() - origin.x(), l.value.left() - 1);
  EXPECT_EQ(g.top() - origin.y(), 2 * h);
  EXPECT_EQ(g.left() + g.width() - origin.x(), list->viewport()->width());
  EXPECT_EQ(g.height(), 8 * h + 2 * drop->frameWidth());
  ASSERT_TRUE(hvtest::SavePicture(*drop, "browser_droplist.png"));
  QTest::keyClick(drop, Qt::Key_Down);
  QTest::keyClick(drop, Qt::Key_Return);
  EXPECT_FALSE(drop->isVisible());
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].value, QVariant(4));
  EXPECT_EQ(*w->Value("LAMP"), QVariant(4));
  // The focus comes back once the window system has taken the list away.
  EXPECT_TRUE(QTest::qWaitFor([this] { return Focus() == list; }, 2000));
  // Escape closes without a choice.
  Key(Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(drop->isVisible());
  QTest::keyClick(drop, Qt::Key_Up);
  QTest::keyClick(drop, Qt::Key_Escape);
  EXPECT_FALSE(drop->isVisible());
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(BrowserWidgetTest, TextListChoiceGoesBackToTheEditBox) {
  Add(2, "RTABLE", QString("R1"), hvText, hvCombo, 10);
  for (const char* t : {"R1", "R2", "R3"}) ASSERT_TRUE(w->AddItemList("RTABLE", QString(t)).ok());
  w->Update();
  Click(0);
  QTest::mouseClick(edit, Qt::LeftButton);
  Type("x");  // typed, then the list button: the typed text is not committed
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(changes.empty());
  ASSERT_TRUE(drop->isVisible());
  EXPECT_EQ(drop->currentRow(), 0);
  QTest::keyClick(drop, Qt::Key_End);
  QTest::keyClick(drop, Qt::Key_Return);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].value, QVariant(QString("R3")));
  EXPECT_TRUE(QTest::qWaitFor([this] { return Focus() == edit; }, 2000));
  EXPECT_EQ(edit->text(), "R3");
  Key(Qt::Key_Return);  // the entry is the stored value now: nothing more
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(BrowserWidgetTest, ScrollingKeepsTheEditorOnItsRow) {
  for (int i = 0; i < 40; ++i) Add(2, QString("N%1").arg(i), i, hvLong);
  w->Update();
  list->setFocus();
  Key(Qt::Key_End);
  EXPECT_EQ(w->CurrentKey(), "N39");
  const int h = w->ItemHeight();
  const int top = static_cast<int>(list->verticalScrollBar()->value());
  EXPECT_GT(top, 0);
  EXPECT_EQ(edit->geometry().top(), (39 - top) * h + 1);
  EXPECT_LE(edit->geometry().bottom(), list->viewport()->height());
  Key(Qt::Key_Home);
  EXPECT_EQ(list->verticalScrollBar()->value(), 0);
  EXPECT_EQ(edit->geometry().top(), 1);
  Key(Qt::Key_PageDown);
  EXPECT_EQ(w->CurrentIndex(), list->viewport()->height() / h - 1);
}

TEST_F(BrowserWidgetTest, LockedGridRefusesInput) {
  Add(2, "A", 1, hvLong);
  Add(2, "B", 2, hvLong);
  w->Update();
  w->Locked(true);
  EXPECT_TRUE(w->Locked());
  Click(1);
  EXPECT_EQ(w->CurrentIndex(), -1);
  w->Locked(false);
  Click(1);
  EXPECT_EQ(w->CurrentIndex(), 1);
}

// A sheet as the main program fills it, drawn for a person to look at.
TEST_F(BrowserWidgetTest, PictureOfAFilledGrid) {
  w->resize(340, 400);
  w->Appearance(hvBorder3D);
  Add(1, "GENERAL", QString(), hvStatic);
  Add(2, "OBJECT", QString("Grid"), hvStatic, hvNone, 0, false);
  ASSERT_TRUE(w->Showed("OBJECT", false).ok());
  Add(2, "DESCRIPTION", QString("Carriageway"), hvText, hvNone, 50);
  Add(2, "COLOR", 0x0000C0, hvColor, hvButton);
  Add(2, "TYPE", 1, hvStatic, hvCombo);
  for (const char* t : {"Linear", "Rectangular", "Polar", "Free"}) ASSERT_TRUE(w->AddItemList("TYPE", QString(t)).ok());
  Add(1, "START", QString("Pick"), hvStatic, hvButton);
  Add(2, "STARTX", 12.5f, hvSingle, hvNone, 3);
  Add(2, "STARTY", -3.25f, hvSingle, hvNone, 3);
  Add(2, "STARTZ", 0.0f, hvSingle, hvNone, 3, false);
  Add(1, "CALCULATION", QString(), hvStatic);
  Add(2, "COUNTX", 10, hvLong);
  Add(2, "VISIBLE", true, hvBoolean);
  Add(3, "QUANTITIES", QString(), hvStatic);
  Add(4, "LUMINANCE", true, hvChecked);
  Add(4, "ILLUMINANCE", false, hvChecked);
  Add(4, "GLARE", true, hvChecked, hvNone, 0, false);
  Add(3, "OBSERVER", QString(), hvStatic);
  Add(4, "OBSERVERX", -60.0f, hvSingle, hvNone, 3);
  Add(2, "INTERPOLATION", 0, hvStatic, hvCombo, 0, false);
  ASSERT_TRUE(w->AddItemList("INTERPOLATION", QString("Linear")).ok());
  Add(1, "RESULTS", QString(), hvStatic);
  Add(2, "AVERAGE", 1.75f, hvSingle, hvNone, 2);
  ASSERT_TRUE(w->Collapsed("OBSERVER", true).ok());
  ASSERT_TRUE(w->Collapsed("RESULTS", true).ok());
  w->Update();
  ASSERT_TRUE(w->CurrentKey("STARTX").ok());
  list->setFocus();
  QApplication::processEvents();

  const QImage focused = w->grab().toImage();
  ASSERT_TRUE(hvtest::SavePicture(focused, "browser_grid.png"));

  // The current row with its drop-down button, after the focus left the grid.
  ASSERT_TRUE(w->CurrentKey("TYPE").ok());
  QLineEdit elsewhere;
  elsewhere.show();
  QApplication::setActiveWindow(&elsewhere);
  elsewhere.setFocus();
  QApplication::processEvents();
  const QImage unfocused = w->grab().toImage();
  ASSERT_TRUE(hvtest::SavePicture(unfocused, "browser_grid_unfocused.png"));

  // The small pictures at their own size: button faces normal, pressed and
  // disabled, for the ellipsis and the drop-down, at the item height and at
  // 15 pixels; then the four check boxes.
  QImage strip(8 * 20, 2 * 20, QImage::Format_RGB32);
  strip.fill(Qt::white);
  {
    QPainter p(&strip);
    int x = 2;
    for (bool ellipsis : {true, false})
      for (auto [pressed, enabled] : {std::pair{false, true}, std::pair{true, true}, std::pair{false, false}}) {
        PaintButtonFace(p, QRect(x, 2, kButtonWidth, w->ItemHeight()), pressed, enabled, ellipsis);
        PaintButtonFace(p, QRect(x, 21, kButtonWidth, 15), pressed, enabled, ellipsis);
        x += 20;
      }
    PaintCheckBox(p, QPoint(x, 4), false, true);
    PaintCheckBox(p, QPoint(x, 24), true, true);
    PaintCheckBox(p, QPoint(x + 14, 4), false, false);
    PaintCheckBox(p, QPoint(x + 14, 24), true, false);
  }
  ASSERT_TRUE(hvtest::SavePicture(strip.scaled(strip.size() * 4), "browser_pictures_x4.png"));

  // Spot checks: white background, a grey grid line at the label column.
  const int W = w->Model().LabelWidth();
  const QPoint off = list->mapTo(w.get(), QPoint(0, 0));
  EXPECT_EQ(focused.pixelColor(off + QPoint(W, 3 * w->ItemHeight() + 2)), QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(focused.pixelColor(off + QPoint(W + 40, 0 * w->ItemHeight() + 2)), QColor(Qt::white));
}

}  // namespace
}  // namespace hv::browser
