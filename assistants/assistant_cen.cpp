// The class assistant's component: Start, and the caption table of Ressource.
#include "assistants/assistant_cen.h"

#include "assistants/frm_assistant_cen.h"
#include "platform/widgets/modal_run.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include <utility>
#include <vector>

namespace hv::cen {

namespace {

// One control name with the element numbers to address under it. CaptionTargets expands it to one
// entry per element, or to a single entry with element -1 when the list is empty.
struct Target {
  const char* control;
  std::vector<int> elements;  // none: the control itself
};

// The row carries its own index because its position in the table can't stand for it: 15 and 42
// have no row, so index 16 sits at position 15 and index 43 at position 41. Look rows up by this
// field and never by subscript.
struct CaptionRow {
  int index;
  std::vector<Target> targets;
};

// The controls each index names. Index 0 is the window's caption; 15 and 42
// build their captions around the text (Ressource).
const std::vector<CaptionRow>& CaptionTable() {
  // Built on the first call and shared from then on; callers get a reference to the one constant
  // table, valid until the program ends. The element numbers are the same ones that cen_layout.cpp
  // gives its labels, so renumbering a label there means changing its row here, or the text lands
  // on another caption.
  static const std::vector<CaptionRow> table = {
      {0, {{"frmAssistantCEN", {}}}},
      {1, {{"cmdOkCh", {}}}},
      {2, {{"cmdCancelCh", {}}}},
      {3, {{"cmdNextCh", {}}}},
      {4,
       {{"cmdBackA1", {}},
        {"cmdBackA2", {}},
        {"cmdBackA3", {}},
        {"cmdBackB1", {}},
        {"cmdBackB2", {}},
        {"cmdBackC1", {}},
        {"cmdBackD12", {}},
        {"cmdBackD34", {}},
        {"cmdBackE1", {}},
        {"cmdBackE2", {}}}},
      {5, {{"lblSituation", {0}}}},
      {6, {{"lblSituation", {1}}}},
      {7, {{"lblSituation", {2}}}},
      {8, {{"lblSituation", {3}}}},
      {9, {{"lblSituation", {4}}}},
      {10, {{"lblSituation", {5}}}},
      {11, {{"lblSituation", {7, 18, 20, 28, 30, 37, 42, 47, 50}}}},
      {12, {{"lblSituation", {8, 9, 12, 19, 21, 33, 35, 38, 39, 43, 48, 51}}}},
      {13, {{"lblSituation", {10, 13, 15, 22, 23, 27, 31, 34, 40, 44, 49, 52}}}},
      {14, {{"lblSituation", {11, 14, 16, 24, 25, 29, 32, 36, 45, 46}}}},
      {16, {{"lblSituation", {41}}}},
      {17, {{"lblSetA1", {0}}}},
      {18,
       {{"lblSetA1", {1}},
        {"lblSetA2", {1}},
        {"lblSetA3", {1}},
        {"lblSetB1", {1}},
        {"lblSetB2", {1}}}},
      {19, {{"lblSetA1", {2}}, {"lblSetA3", {2}}}},
      {20, {{"lblSetA1", {3}}}},
      {21, {{"lblSetA1", {4}}}},
      {22, {{"lblSetA1", {5}}}},
      {23, {{"lblSetA1", {6}}}},
      {24, {{"lblSetA1", {7}}}},
      {25, {{"lblSetA1", {8}}}},
      {26,
       {{"lblSetA1", {9}},
        {"lblSetA2", {3}},
        {"lblSetA3", {4}},
        {"lblSetB1", {4}},
        {"lblSetB2", {4}}}},
      {27,
       {{"lblSetA1", {10}},
        {"lblSetA2", {4}},
        {"lblSetA3", {5}},
        {"lblSetB1", {6}},
        {"lblSetB2", {6}}}},
      {28,
       {{"optA1WD", {0}},
        {"optB1WD", {0}},
        {"optB2WD", {0}},
        {"lblSetA2", {7}},
        {"lblSetA3", {10}}}},
      {29,
       {{"optA1WD", {1}},
        {"optB1WD", {1}},
        {"optB2WD", {1}},
        {"lblSetA2", {10}},
        {"lblSetA3", {17}}}},
      {30,
       {{"optA3YN", {1}},
        {"lblSetA1", {14, 38}},
        {"lblSetA2", {27}},
        {"lblSetA3", {11, 18}},
        {"lblSetB1", {16, 46}},
        {"lblSetB2", {16, 52}},
        {"lblSetC1", {12}},
        {"lblSetD12", {19}},
        {"lblSetD34", {14}}}},
      {31,
       {{"optA3YN", {0}},
        {"lblSetA1", {19, 31}},
        {"lblSetA2", {20}},
        {"lblSetA3", {14, 21}},
        {"lblSetB1", {9, 39}},
        {"lblSetB2", {9, 39}},
        {"lblSetC1", {7}},
        {"lblSetD12", {8}},
        {"lblSetD34", {7}}}},
      {32,
       {{"lblSetA1", {24}},
        {"lblSetA2", {13}},
        {"lblSetA3", {24}},
        {"lblSetB1", {23}},
        {"lblSetB2", {23}}}},
      {33,
       {{"lblSetA1", {25}},
        {"lblSetA2", {14}},
        {"lblSetA3", {25}},
        {"lblSetB1", {24}},
        {"lblSetB2", {24}},
        {"lblSetD34", {21}}}},
      {34,
       {{"lblSetA1", {26}},
        {"lblSetA2", {15}},
        {"lblSetA3", {27}},
        {"lblSetB1", {5}},
        {"lblSetB2", {5}},
        {"lblSetD12", {60}},
        {"lblSetD34", {3}}}},
      {35,
       {{"lblSetA1", {27}},
        {"lblSetA2", {16}},
        {"lblSetA3", {28}},
        {"lblSetB1", {26}},
        {"lblSetB2", {26}},
        {"lblSetC1", {13}},
        {"lblSetD12", {30}},
        {"lblSetD34", {24}},
        {"lblSetE1", {10}},
        {"lblSetE2", {10}}}},
      {36,
       {{"lblSetA1", {28}},
        {"lblSetA2", {17}},
        {"lblSetA3", {29}},
        {"lblSetB1", {27}},
        {"lblSetB2", {27}},
        {"lblSetC1", {14}},
        {"lblSetD12", {31}},
        {"lblSetD34", {25}},
        {"lblSetE1", {11}},
        {"lblSetE2", {11}}}},
      {37,
       {{"lblSetA1", {29}},
        {"lblSetA2", {18}},
        {"lblSetA3", {30}},
        {"lblSetB1", {31}},
        {"lblSetB2", {31}},
        {"lblSetC1", {15}},
        {"lblSetD12", {32}},
        {"lblSetD34", {26}},
        {"lblSetE1", {12}},
        {"lblSetE2", {12}}}},
      {38,
       {{"lblSetA1", {30}},
        {"lblSetA2", {19}},
        {"lblSetA3", {31}},
        {"lblSetB1", {30, 34, 35, 38}},
        {"lblSetB2", {30, 34, 35, 38}},
        {"lblSetC1", {16}},
        {"lblSetD12", {7, 33}},
        {"lblSetD34", {6, 27}},
        {"lblSetE1", {5, 13}},
        {"lblSetE2", {5, 13}}}},
      {39,
       {{"lblSetA1", {32, 33, 36, 39, 40, 43}},
        {"lblSetA2", {21, 23, 25, 28, 30, 32}},
        {"lblSetA3", {32, 34, 37, 41, 44}},
        {"lblSetB1", {11, 14, 18, 21, 40, 47}},
        {"lblSetB2", {11, 14, 18, 21, 40, 46}},
        {"lblSetD12", {11, 14, 17, 22, 25, 28}},
        {"lblSetD34", {9, 12, 16, 19, 28}}}},
      {40,
       {{"lblSetA1", {35, 42}},
        {"lblSetA2", {22, 29}},
        {"lblSetA3", {39}},
        {"lblSetB1", {43, 50}},
        {"lblSetB2", {43, 49}},
        {"lblSetD34", {10, 13, 17, 20, 33}}}},
      {41,
       {{"lblSetA1", {34, 37, 41, 44}},
        {"lblSetA2", {24, 26, 31, 33}},
        {"lblSetA3", {35, 38, 42, 45}},
        {"lblSetE1", {9}},
        {"lblSetE2", {9}}}},
      {43, {{"lblSetA2", {0}}}},
      {44, {{"lblSetA2", {2}}, {"lblSetA3", {3}}, {"lblSetB1", {3}}, {"lblSetB2", {3}}}},
      {45, {{"lblSetA3", {0}}}},
      {46, {{"lblSetA3", {26}}, {"lblSetB1", {25}}, {"lblSetB2", {25}}, {"lblSetD34", {2}}}},
      {47,
       {{"lblSetA3", {33, 40}},
        {"lblSetB1", {41, 44, 48, 51}},
        {"lblSetB2", {41, 44, 47, 50}},
        {"lblSetD34", {8, 15}}}},
      {48,
       {{"lblSetA3", {36, 43}},
        {"lblSetB1", {42, 45, 49, 52}},
        {"lblSetB2", {42, 45, 48, 51}},
        {"lblSetD34", {11, 18}}}},
      {49, {{"lblSetB1", {0}}}},
      {50,
       {{"lblSetB1", {2}},
        {"lblSetB2", {2}},
        {"lblSetC1", {1}},
        {"lblSetD12", {1}},
        {"lblSetD34", {1}}}},
      {51, {{"lblSetB1", {28, 32, 36}}, {"lblSetB2", {28, 32, 36}}}},
      {52,
       {{"lblSetB1", {29, 33, 37}},
        {"lblSetB2", {29, 33, 37}},
        {"lblSetC1", {8}},
        {"lblSetD12", {6, 9, 20}},
        {"lblSetD34", {5, 29, 34}},
        {"lblSetE1", {4, 6}},
        {"lblSetE2", {4, 6}}}},
      {53,
       {{"lblSetB1", {12, 15, 19, 22}},
        {"lblSetB2", {12, 15, 19, 22}},
        {"lblSetC1", {11}},
        {"lblSetD12", {12, 15, 16, 18, 23, 26, 27, 29}},
        {"lblSetD34", {32, 37}}}},
      {54, {{"lblSetB2", {0}}}},
      {55, {{"lblSetC1", {0}}}},
      {56,
       {{"lblSetC1", {2}},
        {"lblSetD12", {2}},
        {"lblSetD34", {22}},
        {"lblSetE1", {1}},
        {"lblSetE2", {1}}}},
      {57, {{"lblSetC1", {3}}, {"lblSetD34", {23}}, {"lblSetE1", {2}}, {"lblSetE2", {2}}}},
      {58, {{"lblSetC1", {4}}}},
      {59,
       {{"lblSetC1", {9}},
        {"lblSetD12", {10, 21}},
        {"lblSetD34", {30, 35}},
        {"lblSetE1", {7}},
        {"lblSetE2", {7}}}},
      {60,
       {{"lblSetC1", {10}},
        {"lblSetD12", {13, 24}},
        {"lblSetD34", {31, 36}},
        {"lblSetE1", {8}},
        {"lblSetE2", {8}}}},
      {61, {{"lblSetD12", {0}}}},
      {62, {{"lblSetD12", {5}}, {"lblSetE1", {3}}, {"lblSetE2", {3}}}},
      {63, {{"lblSetD12", {3}}}},
      {64, {{"lblSetD34", {0}}}},
      {65, {{"lblSetD34", {4}}}},
      {66, {{"lblSetE1", {0}}}},
      {67, {{"lblSetE2", {0}}}},
      {68, {{"lblME", {0}}, {"lblMEW", {0}}, {"lblCE", {7}}, {"lblS", {7}}}},
      {69, {{"lblME", {1}}}},
      {70, {{"lblME", {2}}, {"lblMEW", {3}}}},
      {71, {{"lblME", {3}}, {"lblMEW", {4, 7}}}},
      {72, {{"lblME", {4}}, {"lblMEW", {5}}}},
      {73, {{"lblME", {5}}, {"lblMEW", {8}}}},
      {74, {{"lblME", {6}}, {"lblMEW", {9}}}},
      {75, {{"lblME", {7}}, {"lblMEW", {10}}}},
      {76, {{"lblME", {8}}, {"lblMEW", {11}}}},
      {77, {{"lblMEW", {1}}}},
      {78, {{"lblMEW", {2}}}},
      {79, {{"lblMEW", {6}}}},
      {80, {{"lblCE", {8}}, {"lblS", {8}}}},
      {81, {{"lblCE", {9}}, {"lblS", {9}}}},
      {82, {{"lblCE", {10}}, {"lblS", {10}}}},
      {83, {{"lblCE", {11}}}},
      {84, {{"lblCE", {12}}, {"lblS", {12}}}},
      {85, {{"lblS", {11}}}},
  };
  return table;
}

// Measures the form with its frame, so the visible window is centred and not just its client area.
// An 800 x 600 window over a 1920 x 1080 area at the origin goes to (560, 240). A form larger than
// the area gets a negative offset and overhangs evenly on both sides; over an empty QRect it goes
// to (-400, -300).
void CentreOver(QWidget& form, const QRect& over) {
  const QSize size = form.frameGeometry().size();
  form.move(over.x() + (over.width() - size.width()) / 2, over.y() + (over.height() - size.height()) / 2);
}

// Centres the form once more when it first shows, then goes.
class CentreOnShow : public QObject {
 public:
  // The form becomes the QObject parent, so a filter that never sees a Show event is still
  // destroyed with the form. The rectangle is copied because the caller's is a local of Start. The
  // object name is what Start searches for on its next run.
  CentreOnShow(QWidget* form, const QRect& over) : QObject(form), over_(over) { setObjectName(kName); }
  static constexpr char kName[] = "hvCentreOnShow";
  // Qt calls this before the form handles the event itself. Events other than Show pass through
  // untouched, and Show is passed on as well: returning true would swallow it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      // The cast is unchecked. It holds because Start installs this filter on the form and on
      // nothing else.
      auto* form = static_cast<QWidget*>(watched);
      // Removed before the move, so the filter acts on one Show only; a form that is hidden and
      // shown again stays where the user has put it.
      form->removeEventFilter(this);
      CentreOver(*form, over_);
      // The object is still running its own method here, so its deletion is left to the event loop
      // instead of being done on the spot.
      deleteLater();
    }
    return false;
  }

 private:
  QRect over_;
};

}  // namespace

// The window is created together with this object and not in Start, so Ressource, OnHelp and
// Window can use form_ at any time before the first run.
AssistantCEN::AssistantCEN(QChar decimalSeparator)
    : form_(std::make_unique<frmAssistantCEN>(decimalSeparator)) {}

// Defaulted here and not in the header, because the unique_ptr needs the complete frmAssistantCEN
// to delete it and the header only declares that class.
AssistantCEN::~AssistantCEN() = default;

void AssistantCEN::OnHelp(std::function<void()> handler) { form_->OnHelp(std::move(handler)); }

// Blocks until the modal run is over. The window's model carries the answer both ways: the
// remembered choices go in before the display, and the results come out only when the run was not
// cancelled. After a cancel the public answer members keep what they held before the call.
void AssistantCEN::Start(QWidget* frmParent) {
  // Reset on every run, since the object can be started repeatedly and a cancel from an earlier
  // run would otherwise still be reported after an OK.
  HasCancelled = false;
  // Centred over the parent's frame or the primary screen; nothing keeps
  // the window on the screen. Its own frame is known once it shows: it is
  // centred again then.
  const QRect over = frmParent ? frmParent->frameGeometry()
                     : QGuiApplication::primaryScreen()
                         ? QGuiApplication::primaryScreen()->geometry()
                         : QRect();
  CentreOver(*form_, over);
  // A filter left by an earlier Start may still hang on the form, with the rectangle of that run;
  // two of them would both move the window. Deleting null is harmless, so the first run needs no
  // test, and deleting a filter also takes it out of the form's event handling.
  delete form_->findChild<QObject*>(QLatin1String(CentreOnShow::kName), Qt::FindDirectChildrenOnly);
  auto* again = new CentreOnShow(form_.get(), over);
  // Has to be installed before ShowModal, or the Show event it waits for would be gone.
  form_->installEventFilter(again);

  // Held by reference across the modal run: the same m that takes the presets is read again
  // afterwards for the result.
  FormModel& m = form_->Model();
  // Only the three choices are handed in. CENClass and the requirement values travel outwards
  // only, so presetting them on this object has no influence on the run.
  m.Choice = ChoiceCen;
  m.OptionTra = optTraCEN;
  m.OptionLum = optLumCEN;
  form_->BeginDisplay();
  (void)hv::widgets::ShowModal(*form_);

  // Leaves before anything is copied back, so HasCancelled is the only member a cancelled run
  // changes.
  if (m.CancelValue) {
    HasCancelled = true;
    return;
  }
  // The order is the contract with m.values: value 0 goes to LAve, 1 to Uo, and so on up to 6 for
  // EMin. Swapping two entries would silently exchange two requirements. The list has seven
  // pointers, so kMemberCount must not exceed seven.
  std::optional<QString>* const members[] = {&LAve, &Uo, &Ul, &TI, &SR, &EAve, &EMin};
  // Takes each value out and leaves the model's slot empty, so the next run does not start with
  // old results. An empty slot is copied too and clears what the member held from an earlier run.
  for (int i = 0; i < kMemberCount; ++i) *members[i] = std::exchange(m.values[i], std::nullopt);
  // From here on the choices double as the presets of the next Start.
  ChoiceCen = m.Choice;
  optTraCEN = m.OptionTra;
  optLumCEN = m.OptionLum;
  CENClass = m.CENClass;
}

// Flattens the matching row in table order. Index 1 gives the single pair (cmdOkCh, -1); index 30
// starts with (optA3YN, 1), (lblSetA1, 14), (lblSetA1, 38). An index without a row matches nothing
// and gives an empty list.
std::vector<std::pair<QString, int>> CaptionTargets(int index) {
  std::vector<std::pair<QString, int>> targets;
  for (const CaptionRow& row : CaptionTable()) {
    if (row.index != index) continue;
    for (const Target& t : row.targets) {
      const QString control = QString::fromLatin1(t.control);
      // The loop on the next line adds nothing for an empty list, so a target yields either this
      // one entry or its elements, not both.
      if (t.elements.empty()) targets.emplace_back(control, -1);
      for (int e : t.elements) targets.emplace_back(control, e);
    }
  }
  return targets;
}

// The two composed indexes are handled first and return; everything else goes through the table,
// where an unknown index finds no targets and changes nothing.
void AssistantCEN::Ressource(int index, const QString& text) {
  frmAssistantCEN& f = *form_;
  // Only the word between the limits comes from the caller. With the text "and" the captions
  // become "> 30 and <= 60" and "> 5 and <= 30", the same wording LayoutSituation gives elements
  // 17 and 26 to begin with.
  if (index == 15) {
    f.SetCaption(QStringLiteral("lblSituation"), 17,
                 QStringLiteral("> 30 ") + text + QStringLiteral(" <= 60"));
    f.SetCaption(QStringLiteral("lblSituation"), 26,
                 QStringLiteral("> 5 ") + text + QStringLiteral(" <= 30"));
    return;
  }
  // With the text "to" this gives "15000 to 25000" and "7000 to 15000", as in the built-in labels
  // of A1 and A3. The upper range occurs in both sets, the lower one in A3 alone.
  if (index == 42) {
    const QString upper = QStringLiteral("15000 ") + text + QStringLiteral(" 25000");
    f.SetCaption(QStringLiteral("lblSetA1"), 12, upper);
    f.SetCaption(QStringLiteral("lblSetA3"), 8, upper);
    f.SetCaption(QStringLiteral("lblSetA3"), 7,
                 QStringLiteral("7000 ") + text + QStringLiteral(" 15000"));
    return;
  }
  for (const auto& [control, element] : CaptionTargets(index)) f.SetCaption(control, element, text);
}

QString AssistantCEN::Ressource(int) const { return {}; }

}  // namespace hv::cen
