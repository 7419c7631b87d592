// The class assistant's component and window offscreen: Start driven by code
// while the window is modal, the captions of Ressource, the recall of an
// answer through the widgets, and pictures of the window.
#include "assistants/assistant_cen.h"
#include "assistants/frm_assistant_cen.h"
#include "tests/support/picture_check.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextStream>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>

namespace {

using namespace hv::cen;

// Tests the component and its window together by clicking real widgets while Start blocks.
// RunModal queues a callback, calls Start and lets the callback act on the open window; the
// callback has to close it through OK, Cancel or close(). The helpers look controls up by name and
// element, where -1 stands for a control without an element number. After Start returns, the tests
// read the answer from the component's public members, which also feed the next Start: ChoiceCen
// names the panel to open, optTraCEN and optLumCEN the grid choices.
const QChar kComma(QLatin1Char(','));

// Runs Start with `during` acting on the shown window; a window that
// `during` leaves open is cancelled so that the test cannot hang.
void RunModal(AssistantCEN& a, const std::function<void(frmAssistantCEN&)>& during,
              QWidget* parent = nullptr) {
  bool ran = false;
  // The timer has to be queued before Start, because Start does not return while the window is
  // open. With a delay of 0 it fires once the window's event loop runs, and the captured
  // references stay valid since this function is still waiting in Start.
  QTimer::singleShot(0, [&] {
    ran = true;
    during(a.Window());
    if (a.Window().isVisible()) {
      ADD_FAILURE() << "the window was left open";
      // An ASSERT that fails inside the callback returns from the callback alone, so the window
      // can still be open here.
      a.Window().reject();
    }
  });
  a.Start(parent);
  EXPECT_TRUE(ran);
}

// A missing control, or one that is not a button, is recorded as a failure, but the test goes on
// with a null pointer; Checked and Click therefore test the pointer before they use it.
QAbstractButton* Button(frmAssistantCEN& f, const char* name, int element = -1) {
  auto* b = qobject_cast<QAbstractButton*>(f.Control(QString::fromLatin1(name), element));
  EXPECT_NE(b, nullptr) << name << " " << element;
  return b;
}

// Label, button and window title are tried in turn, so one call can read back the different kinds
// of control that a caption index writes to. Anything else records a failure and yields an empty
// text.
QString Caption(frmAssistantCEN& f, const QString& name, int element) {
  QWidget* w = f.Control(name, element);
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
  if (w == &f) return f.windowTitle();
  ADD_FAILURE() << "no control " << name.toStdString() << " " << element;
  return {};
}

bool Checked(frmAssistantCEN& f, const char* name, int element) {
  QAbstractButton* b = Button(f, name, element);
  return b && b->isChecked();
}

// click() does nothing on a disabled button, so a click on an unavailable OK leaves the window
// open and RunModal then reports it.
void Click(frmAssistantCEN& f, const char* name, int element = -1) {
  if (QAbstractButton* b = Button(f, name, element)) b->click();
}

// isVisible also needs the parents to be shown, so this is meaningful only while the window is
// open. A name that is not found reads as not shown, without a failure of its own.
bool Shows(frmAssistantCEN& f, const char* name) {
  QWidget* w = f.Control(QString::fromLatin1(name));
  return w && w->isVisible();
}

// The English texts 4000 and following of the user-interface table, handed
// in as the host hands them: index i is text 4000 + i, 4050 + (i - 5),
// 4100 + (i - 17) or 4200 + (i - 68).
void HandEnglishTexts(AssistantCEN& a) {
  QFile file(QStringLiteral(HV_TEST_DATA "/../../texts/tables/ZuririraRevaUK.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  QTextStream in(&file);
  std::map<int, QString> texts;
  while (!in.atEnd()) {
    const QString line = in.readLine();
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    // Only the first tab splits the line. A line with no tab, or with nothing before it, is
    // skipped; a key that is not a number turns into 0, which the loop below never asks for.
    if (tab > 0) texts[line.left(tab).toInt()] = line.mid(tab + 1);
  }
  for (int i = 0; i <= 85; ++i) {
    // The four runs of numbers follow each other without gaps in the index: 4 gives 4004, 5 gives
    // 4050, 16 gives 4061, 17 gives 4100, 67 gives 4150, 68 gives 4200 and 85 gives 4217.
    const int number = i <= 4    ? 4000 + i
                       : i <= 16 ? 4050 + i - 5
                       : i <= 67 ? 4100 + i - 17
                                 : 4200 + i - 68;
    // Checked before the lookup, because operator[] would quietly add an empty text for a missing
    // number.
    ASSERT_TRUE(texts.count(number)) << number;
    a.Ressource(i, texts[number]);
  }
}

using hvtest::SavePicture;

TEST(AssistantCEN, AFreshObjectOpensOnTheSituationStepAndCancelHandsBackNothing) {
  AssistantCEN a(kComma);
  RunModal(a, [](frmAssistantCEN& f) {
    EXPECT_EQ(f.size(), QSize(664, 531));
    EXPECT_TRUE(Shows(f, "pnlChoice"));
    EXPECT_TRUE(Checked(f, "optSituation", 0));
    EXPECT_TRUE(Button(f, "cmdNextCh")->isEnabled());
    EXPECT_FALSE(Button(f, "cmdOkCh")->isEnabled());
    SavePicture(f, "cen_assistant_situation.png");
    Click(f, "cmdCancelCh");
  });
  EXPECT_TRUE(a.HasCancelled);
  // The window preselects A1 on a fresh display, but Cancel does not pass that on: ChoiceCen stays
  // empty and both indexes stay 0.
  EXPECT_TRUE(a.CENClass.isEmpty());
  EXPECT_TRUE(a.ChoiceCen.isEmpty());
  for (const auto* v : {&a.LAve, &a.Uo, &a.Ul, &a.TI, &a.SR, &a.EAve, &a.EMin}) EXPECT_FALSE(*v);
  EXPECT_EQ(a.optTraCEN, 0);
  EXPECT_EQ(a.optLumCEN, 0);
}

TEST(AssistantCEN, OkAfterAnSClassHandsBackTheIlluminancesOnly) {
  AssistantCEN a(kComma);
  a.HasCancelled = true;  // every Start resets it
  RunModal(a, [](frmAssistantCEN& f) {
    Click(f, "optSituation", 5);
    Click(f, "cmdNextCh");
    EXPECT_TRUE(Shows(f, "pnlC1"));
    Click(f, "optTrafficC1", 0);
    EXPECT_FALSE(Button(f, "cmdOkCh")->isEnabled());
    Click(f, "optLumC1", 2);
    EXPECT_TRUE(Shows(f, "pnlS"));
    Click(f, "cmdOkCh");
  });
  EXPECT_FALSE(a.HasCancelled);
  EXPECT_EQ(a.CENClass, QStringLiteral("S4"));
  EXPECT_EQ(a.ChoiceCen, QStringLiteral("C1"));
  EXPECT_EQ(a.optTraCEN, 0);
  EXPECT_EQ(a.optLumCEN, 2);
  EXPECT_EQ(a.EAve, QStringLiteral("5"));
  EXPECT_EQ(a.EMin, QStringLiteral("1"));
  for (const auto* v : {&a.LAve, &a.Uo, &a.Ul, &a.TI, &a.SR}) EXPECT_FALSE(*v);
  // The window's members were moved out.
  for (const auto& v : a.Window().Model().values) EXPECT_FALSE(v);
}

TEST(AssistantCEN, ClosingThroughTheTitleBarIsCancel) {
  AssistantCEN a(kComma);
  a.ChoiceCen = QStringLiteral("A1");
  a.optTraCEN = 30;
  a.optLumCEN = 0;
  RunModal(a, [](frmAssistantCEN& f) { f.close(); });
  EXPECT_TRUE(a.HasCancelled);
  // Recalling A1 with 30 and 0 shows a class in the window, yet closing does not copy it to the
  // component.
  EXPECT_TRUE(a.CENClass.isEmpty());
  EXPECT_EQ(a.optTraCEN, 30);
  EXPECT_FALSE(a.Window().isVisible());
}

TEST(AssistantCEN, EveryCaptionIndexReachesItsControls) {
  AssistantCEN a(kComma);
  frmAssistantCEN& f = a.Window();
  for (int i = 0; i <= 85; ++i) {
    // Indexes 15 and 42 are not whole captions but the words inside ranges such as "> 30 and <=
    // 60", so they are checked separately below.
    if (i == 15 || i == 42) continue;
    const auto targets = CaptionTargets(i);
    ASSERT_FALSE(targets.empty()) << i;
    const QString text = QStringLiteral("text %1").arg(i);
    a.Ressource(i, text);
    for (const auto& [control, element] : targets)
      EXPECT_EQ(Caption(f, control, element), text)
          << i << " " << control.toStdString() << " " << element;
  }
  EXPECT_EQ(f.windowTitle(), QStringLiteral("text 0"));
  EXPECT_EQ(Caption(f, QStringLiteral("cmdBackD34"), -1), QStringLiteral("text 4"));

  a.Ressource(15, QStringLiteral("and"));
  EXPECT_EQ(Caption(f, QStringLiteral("lblSituation"), 17), QStringLiteral("> 30 and <= 60"));
  EXPECT_EQ(Caption(f, QStringLiteral("lblSituation"), 26), QStringLiteral("> 5 and <= 30"));
  a.Ressource(42, QStringLiteral("to"));
  EXPECT_EQ(Caption(f, QStringLiteral("lblSetA1"), 12), QStringLiteral("15000 to 25000"));
  EXPECT_EQ(Caption(f, QStringLiteral("lblSetA3"), 8), QStringLiteral("15000 to 25000"));
  EXPECT_EQ(Caption(f, QStringLiteral("lblSetA3"), 7), QStringLiteral("7000 to 15000"));
}

TEST(AssistantCEN, CaptionIndexesOutsideTheTableChangeNothingAndReadingAnswersEmpty) {
  AssistantCEN a(kComma);
  auto captions = [&] {
    QStringList all{a.Window().windowTitle()};
    for (QLabel* l : a.Window().findChildren<QLabel*>()) all << l->text();
    for (QAbstractButton* b : a.Window().findChildren<QAbstractButton*>()) all << b->text();
    return all;
  };
  const QStringList before = captions();
  for (int index : {86, -1, 1000}) a.Ressource(index, QStringLiteral("stray"));
  EXPECT_EQ(captions(), before);
  a.Ressource(5, QStringLiteral("Speed"));
  // Reading is not the inverse of writing: index 5 has just been given a text and still answers
  // with an empty one.
  EXPECT_EQ(a.Ressource(5), QString());
  EXPECT_EQ(a.Ressource(86), QString());
}

TEST(AssistantCEN, TheWindowIsCentredOverItsParent) {
  AssistantCEN a(kComma);
  QWidget parent;
  parent.setGeometry(100, 50, 1000, 800);
  RunModal(
      a,
      [](frmAssistantCEN& f) {
        // Within the frame that the first display adds around the client area.
        const QPoint offset = f.frameGeometry().center() - QRect(100, 50, 1000, 800).center();
        // The parent's centre is at 599, 449, so a frameless window of 664 by 531 starts near 268,
        // 184. The tolerance absorbs the rounding of odd sizes.
        EXPECT_LE(std::abs(offset.x()), 2);
        EXPECT_LE(std::abs(offset.y()), 2);
        Click(f, "cmdCancelCh");
      },
      &parent);
}

TEST(AssistantCEN, RecallThroughTheWidgets) {
  struct Case {
    const char* choice;
    int tra, lum;
    std::function<void(frmAssistantCEN&)> check;
  };
  const std::vector<Case> cases = {
      {"A1", 30, 0,
       [](frmAssistantCEN& f) {
         // A1 has 24 traffic cells, and the second pair button adds 24 to the index: 30 is cell 6
         // with button 1.
         EXPECT_TRUE(Checked(f, "optA1WD", 1));
         EXPECT_TRUE(Checked(f, "optTrafficA1", 6));
         EXPECT_TRUE(Shows(f, "pnlMEW"));
       }},
      {"A1", 48, 1,
       [](frmAssistantCEN& f) {
         // 48 is one past the last valid index, 24 + 23 = 47, so no traffic cell is selected while
         // the ambient choice is still restored.
         for (int e = 0; e < 24; ++e) EXPECT_FALSE(Checked(f, "optTrafficA1", e));
         EXPECT_TRUE(Checked(f, "optLumA1", 1));
       }},
      {"B1", 15, 0,
       [](frmAssistantCEN& f) {
         EXPECT_TRUE(Checked(f, "optB1WD", 0));
         EXPECT_TRUE(Checked(f, "optTrafficB1", 15));
       }},
      {"A3", 2, 24,
       [](frmAssistantCEN& f) {
         // In A3 the pair buttons belong to the ambient grid, so the offset is in the second
         // index: 24 is cell 0 with button 1, and traffic 2 is taken as it is.
         EXPECT_TRUE(Checked(f, "optA3YN", 1));
         EXPECT_TRUE(Checked(f, "optLumA3", 0));
         EXPECT_TRUE(Checked(f, "optTrafficA3", 2));
       }},
      {"C1", 0, 3,
       [](frmAssistantCEN& f) {
         EXPECT_TRUE(Checked(f, "optTrafficC1", 0));
         // Ambient index 3 lies beyond C1's grid, so that half of the answer is dropped, and
         // without it there is neither a class panel nor OK.
         EXPECT_FALSE(Shows(f, "pnlS"));
         EXPECT_FALSE(Button(f, "cmdOkCh")->isEnabled());
       }},
      {"D2", 23, 2,
       [](frmAssistantCEN& f) {
         EXPECT_TRUE(Shows(f, "pnlD12"));
         EXPECT_TRUE(Shows(f, "pnlCE"));
         // D1 and D2 share one panel, so the panel alone cannot tell which situation button to
         // select; Back has to use the remembered code, 7 for D2 and 6 for D1.
         Click(f, "cmdBackD12");
         EXPECT_TRUE(Checked(f, "optSituation", 7));
         EXPECT_TRUE(Shows(f, "pnlChoice"));
       }},
      {"D1", 23, 2,
       [](frmAssistantCEN& f) {
         Click(f, "cmdBackD12");
         EXPECT_TRUE(Checked(f, "optSituation", 6));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.choice) + " " + std::to_string(c.tra) + " " + std::to_string(c.lum));
    AssistantCEN a(kComma);
    a.ChoiceCen = QString::fromLatin1(c.choice);
    a.optTraCEN = c.tra;
    a.optLumCEN = c.lum;
    RunModal(a, [&](frmAssistantCEN& f) {
      c.check(f);
      Click(f, "cmdCancelCh");
    });
  }
}

// The ME panel of A1 on ME5, with the English texts: highlight and scroll.
TEST(AssistantCEN, BackThenNextShowsTheSameClassHighlightedAndScrolled) {
  AssistantCEN a(kComma);
  HandEnglishTexts(a);
  a.ChoiceCen = QStringLiteral("A1");
  a.optTraCEN = 0;
  a.optLumCEN = 0;
  auto expectMe5 = [](frmAssistantCEN& f) {
    ASSERT_TRUE(Shows(f, "pnlME"));
    // Rows count from 0 here, so row 7 is ME5, the class the model numbers 8.
    for (int row = 0; row < 9; ++row) {
      QWidget* shape = f.Control(QStringLiteral("shME"), row);
      ASSERT_NE(shape, nullptr);
      EXPECT_EQ(shape->palette().color(QPalette::Window).rgb() & 0xFFFFFF,
                row == 7 ? 0xFFFFC0u : 0x9F9F9Fu)
          << row;
    }
    auto* scroller = qobject_cast<QScrollArea*>(f.Control(QStringLiteral("scrME")));
    ASSERT_NE(scroller, nullptr);
    // The model scrolls in twips, the scroll bar in pixels; at 15 twips a pixel, 900 becomes 60.
    EXPECT_EQ(scroller->verticalScrollBar()->value(), 900 / 15);
    EXPECT_TRUE(Checked(f, "optA1WD", 0));
    EXPECT_TRUE(Checked(f, "optTrafficA1", 0));
    EXPECT_TRUE(Checked(f, "optLumA1", 0));
  };
  RunModal(a, [&](frmAssistantCEN& f) {
    EXPECT_EQ(f.windowTitle(), QStringLiteral("CEN Assistant"));
    expectMe5(f);
    SavePicture(f, "cen_assistant_a1_me5.png");
    Click(f, "cmdBackA1");
    EXPECT_FALSE(Shows(f, "pnlME"));
    EXPECT_TRUE(Checked(f, "optSituation", 0));
    Click(f, "cmdNextCh");
    expectMe5(f);
    Click(f, "cmdOkCh");
  });
  EXPECT_EQ(a.CENClass, QStringLiteral("ME5"));
  EXPECT_EQ(a.LAve, QStringLiteral("0,5"));
  EXPECT_EQ(a.Uo, QStringLiteral("0,35"));
  EXPECT_EQ(a.SR, QStringLiteral("0,5"));
}

TEST(AssistantCEN, ASecondStartReopensOnTheLastAcceptedAnswer) {
  AssistantCEN a(kComma);
  RunModal(a, [](frmAssistantCEN& f) {
    Click(f, "optSituation", 3);
    Click(f, "cmdNextCh");
    Click(f, "optB1WD", 1);
    Click(f, "optTrafficB1", 0);
    Click(f, "optLumB1", 2);
    Click(f, "cmdOkCh");
  });
  ASSERT_EQ(a.CENClass, QStringLiteral("ME6"));
  // Pair button 1 on a grid of 16 cells with traffic cell 0 gives 16 + 0 = 16.
  ASSERT_EQ(a.optTraCEN, 16);
  ASSERT_EQ(a.optLumCEN, 2);
  // Reopened on B1; a choice made and then left through Back and Cancel.
  RunModal(a, [](frmAssistantCEN& f) {
    EXPECT_TRUE(Shows(f, "pnlB1"));
    EXPECT_TRUE(Checked(f, "optTrafficB1", 0));
    EXPECT_TRUE(Checked(f, "optLumB1", 2));
    EXPECT_TRUE(Button(f, "cmdOkCh")->isEnabled());
    Click(f, "optLumB1", 5);
    Click(f, "cmdBackB1");
    Click(f, "optSituation", 5);
    Click(f, "cmdCancelCh");
  });
  EXPECT_TRUE(a.HasCancelled);
  // The abandoned clicks on ambient 5 and on another situation changed the window alone; the
  // component keeps what the last OK handed over.
  EXPECT_EQ(a.CENClass, QStringLiteral("ME6"));
  EXPECT_EQ(a.ChoiceCen, QStringLiteral("B1"));
  // The next display shows the last answer accepted with OK.
  RunModal(a, [](frmAssistantCEN& f) {
    EXPECT_TRUE(Shows(f, "pnlB1"));
    EXPECT_FALSE(Shows(f, "pnlChoice"));
    EXPECT_TRUE(Checked(f, "optB1WD", 1));
    EXPECT_TRUE(Checked(f, "optLumB1", 2));
    EXPECT_TRUE(Shows(f, "pnlME"));
    Click(f, "cmdOkCh");
  });
  EXPECT_FALSE(a.HasCancelled);
  EXPECT_EQ(a.optLumCEN, 2);
}

TEST(AssistantCEN, CaptionsOfTheRequirementCellsFollowTheSeparator) {
  AssistantCEN comma(kComma);
  AssistantCEN point(QLatin1Char('.'));
  EXPECT_EQ(Caption(comma.Window(), QStringLiteral("lblMEU0"), 7), QStringLiteral("0,35"));
  EXPECT_EQ(Caption(point.Window(), QStringLiteral("lblMEU0"), 7), QStringLiteral("0.35"));
  EXPECT_EQ(Caption(point.Window(), QStringLiteral("lblSEA"), 6),
            QStringLiteral("performance not determined"));
  EXPECT_EQ(Caption(point.Window(), QStringLiteral("lbMEW"), 12), QStringLiteral("MEW1"));
  EXPECT_EQ(Caption(point.Window(), QStringLiteral("lblCE"), 0), QStringLiteral("CE0"));
  // The input uses a comma whatever the separator is; the output carries the window's own.
  EXPECT_EQ(point.Window().FormatDecimal(QStringLiteral("0,75")), QStringLiteral("0.75"));
}

}  // namespace
