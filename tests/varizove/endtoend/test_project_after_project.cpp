// Project after project: whatever the previous project of a session was and
// however it ended, the next one's windows hold what the same project holds
// in a freshly started program: the assistant that opens with it, the design
// window's view and place, the project tree, the solutions window's caption,
// panel and list. The program runs through its real start, every window in
// its own modal loop.
#include "end_to_end_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "controls/statebutton/state_button.h"
#include "engine/standards/standard_batch.h"
#include "platform/widgets/number_field.h"
#include "platform/cad/view.h"
#include "platform/cad/view_widget.h"
#include "selection/matrix_browser.h"
#include "varizove/cadview/frm_design.h"
#include "varizove/mainwindow/frm_status.h"
#include "varizove/mainwindow/window_life_cycle_host.h"
#include "varizove/search/frm_solutions_assistant.h"
#include "varizove/solutions/frm_solutions.h"
#include "varizove/standard/frm_standard_assistant.h"

namespace endtoend {
namespace {

using hv::widgets::MessageAnswer;
using varizove::frmSolutionsAssistant;
using varizove::standard::frmStandardAssistant;

// The previous project and how it ended.
enum class Kind { Free, Road, Search };
enum class Ending { SavedAndClosed, ClosedUnsaved, CancelledSearch, FailedSearch };

struct Previous {
  Kind kind;
  Ending ending;
};

// The next project: its kind, new or opened from a file.
struct Next {
  Kind kind;
  bool opened;
};

const char* Name(Kind kind) {
  switch (kind) {
    case Kind::Free: return "Free";
    case Kind::Road: return "Road";
    case Kind::Search: return "Search";
  }
  return "";
}

const char* Name(Ending ending) {
  switch (ending) {
    case Ending::SavedAndClosed: return "SavedAndClosed";
    case Ending::ClosedUnsaved: return "ClosedUnsaved";
    case Ending::CancelledSearch: return "CancelledSearch";
    case Ending::FailedSearch: return "FailedSearch";
  }
  return "";
}

// What the next project shows; equal when a person sees the same.
struct Shown {
  QString caption;
  // The assistant that opened with the project: its caption, every named
  // field, tick and choice, and the luminaires ticked; empty without one.
  QString assistantCaption;
  QStringList assistantFields;
  int assistantTicks = -1;
  hv::cad::View::State view;
  bool wire = true;
  // The design view's coordinate line: the position under the cursor.
  QString cursorLine;
  QRect designFrame;
  bool designShown = false;
  QStringList tree;
  QString solutionsCaption;
  QString solutionsPanel;
  int solutionsRows = -1;
  bool solutionsShown = false;
  friend bool operator==(const Shown&, const Shown&) = default;
};

void PrintTo(const Shown& s, std::ostream* os) {
  *os << "caption " << s.caption.toStdString() << "\nassistant " << s.assistantCaption.toStdString() << " ticks "
      << s.assistantTicks << "\n  " << s.assistantFields.join(QStringLiteral(" ")).toStdString() << "\nview ("
      << s.view.orientation[0] << ' ' << s.view.orientation[1] << ' ' << s.view.orientation[2] << ") target ("
      << s.view.target.x << ' ' << s.view.target.y << ' ' << s.view.target.z << ") centre (" << s.view.centre.x << ' '
      << s.view.centre.y << ") height " << s.view.height << (s.wire ? " wire" : " rendered") << " cursor \""
      << s.cursorLine.toStdString() << "\"\ndesign "
      << s.designShown << " at " << s.designFrame.x() << ',' << s.designFrame.y() << ' ' << s.designFrame.width()
      << 'x' << s.designFrame.height() << "\ntree " << s.tree.join(QStringLiteral(" | ")).toStdString()
      << "\nsolutions " << s.solutionsShown << ' ' << s.solutionsCaption.toStdString() << " / "
      << s.solutionsPanel.toStdString() << " / " << s.solutionsRows << " rows";
}

// Every named field of a window with what it holds, in name order.
QStringList FieldsOf(const QWidget& window) {
  QStringList fields;
  const auto add = [&fields](const QObject* o, const QString& value) {
    if (!o->objectName().isEmpty()) fields << o->objectName() + QLatin1Char('=') + value;
  };
  for (const QLineEdit* e : window.findChildren<QLineEdit*>()) add(e, e->text());
  const auto tick = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
  for (const QCheckBox* c : window.findChildren<QCheckBox*>()) add(c, tick(c->isChecked()));
  for (const QComboBox* c : window.findChildren<QComboBox*>()) add(c, c->currentText());
  for (const auto* b : window.findChildren<hv::statebutton::StateButton*>()) add(b, tick(b->Value()));
  fields.sort();
  return fields;
}

int TicksOf(frmSolutionsAssistant& form) {
  auto* browser = form.findChild<hv::selection::hvMatrixBrowser*>(QStringLiteral("hvMatrix"));
  if (!browser) return -1;
  int ticks = 0;
  for (const auto& row : browser->Model().Luminaires())
    if (row.fixture.nID && browser->Model().IsSelectedID(*row.fixture.nID)) ++ticks;
  return ticks;
}

QMdiSubWindow* FrameOf(varizove::vedEdiradur& w, QWidget* child) {
  for (QMdiSubWindow* sub : w.MdiArea().subWindowList())
    if (sub->widget() == child) return sub;
  return nullptr;
}

class ProjectAfterProject : public EndToEndDriver,
                            public ::testing::WithParamInterface<std::tuple<Previous, Next>> {
 protected:
  ProjectAfterProject() : EndToEndDriver(true) {}

  static QString KeyOf(Kind kind, bool second) {
    // The second project is of another standard than the first, as a person
    // who starts over picks one.
    switch (kind) {
      case Kind::Free: return QStringLiteral("SUPER");
      case Kind::Road: return second ? QStringLiteral("BS2") : QStringLiteral("CEN2004");
      case Kind::Search: return second ? QStringLiteral("SFBS2") : QStringLiteral("SFCEN2004");
    }
    return {};
  }
  static QString FileOf(Kind kind) {
    const char* names[] = {"projects/free.lpf", "projects/road.lpf", "projects/search.lpf"};
    return QString::fromStdString(Data(names[static_cast<int>(kind)]).string());
  }

  // The program ended and started again on the same account.
  void EndProgram() {
    window_.reset();
    mdlGlobal::ReleaseTextObjects();
    mdlGlobal::StartingUp() = false;
  }

  // The New/Open dialog's answer for `next`, and the assistant's, which
  // records what it shows and cancels.
  void AnswerNext(const Next& next, Shown& shown) {
    if (next.opened) {
      AnswerOpen(FileOf(next.kind));
      return;
    }
    AnswerNew(KeyOf(next.kind, true));
    if (next.kind == Kind::Road)
      modal_.Answer(QStringLiteral("frmStandardAssistant"), {[&shown](QDialog& d) {
                      auto& form = static_cast<frmStandardAssistant&>(d);
                      form.Activate();
                      QApplication::processEvents();
                      shown.assistantCaption = d.windowTitle();
                      shown.assistantFields = FieldsOf(d);
                      form.cmdCancel().click();
                    }});
    if (next.kind == Kind::Search)
      modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[&shown](QDialog& d) {
                      auto& form = static_cast<frmSolutionsAssistant&>(d);
                      QApplication::processEvents();
                      shown.assistantCaption = d.windowTitle();
                      shown.assistantFields = FieldsOf(d);
                      shown.assistantTicks = TicksOf(form);
                      form.cmdCancel_Click();
                    }});
  }

  Shown Read(Shown shown) {
    QApplication::processEvents();
    varizove::vedEdiradur& w = W();
    const varizove::vedEdiradur::ChildWindows children = w.Children();
    shown.caption = w.windowTitle();
    const hv::cad::View& view = children.design->vdDesign()->GetView();
    shown.view = view.Current();
    shown.wire = view.Mode() == hv::cad::RenderMode::Wire;
    shown.cursorLine = children.design->vdDesign()->StatusText();
    if (QMdiSubWindow* frame = FrameOf(w, children.design)) {
      shown.designShown = frame->isVisible();
      shown.designFrame = frame->geometry();
      // The window lies inside the document area, whatever came before.
      EXPECT_TRUE(w.MdiArea().viewport()->rect().contains(frame->geometry()))
          << "design window past the document area";
    }
    shown.tree = Tree();
    shown.solutionsCaption = children.solutions->windowTitle();
    shown.solutionsPanel = children.solutions->pnlDescription().text();
    shown.solutionsRows = children.solutions->spdSolutions().Model().MaxRows();
    if (QMdiSubWindow* frame = FrameOf(w, children.solutions)) shown.solutionsShown = frame->isVisible();
    return shown;
  }

  // A small search the first project runs: spacings 30 and 40, heights 8 and
  // 10 (a height of -5, which the assistant refuses, when it is to fail),
  // the catalogue's luminaire.
  void AnswerSearch(bool failing, bool cancelled) {
    modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[this, failing, cancelled](QDialog& d) {
                    auto& f = static_cast<frmSolutionsAssistant&>(d);
                    QApplication::processEvents();
                    const auto write = [&d](const char* name, const char* text) {
                      if (auto* field = d.findChild<hv::widgets::NumberField*>(QString::fromLatin1(name)))
                        (void)field->SetText(QString::fromLatin1(text));
                    };
                    d.findChild<hv::statebutton::StateButton*>(QStringLiteral("optArrangement(0)"))->Value(true);
                    write("txtCount", "2");
                    write("txtLane", "3.5");
                    auto* rTables = d.findChild<QComboBox*>(QStringLiteral("cboRTable"));
                    rTables->setCurrentIndex(rTables->findText(QStringLiteral("RT7")));
                    f.cboRTable_Click();
                    static const std::pair<const char*, const char*> kRanges[] = {
                        {"txtMinSpacing", "30"}, {"txtMaxSpacing", "40"}, {"txtStepSpacing", "10"},
                        {"txtMaxHeight", "10"},  {"txtStepHeight", "2"}};
                    for (const auto& [name, text] : kRanges) write(name, text);
                    write("txtMinHeight", failing ? "-5" : "8");
                    for (const char* name : {"txtMinOverhang", "txtMaxOverhang", "txtStepOverhang",
                                             "txtMinInclination", "txtMaxInclination", "txtStepInclination"})
                      write(name, "0");
                    d.findChild<QTabWidget*>(QStringLiteral("tabAssistant"))->setCurrentIndex(1);
                    f.TabChanged(QStringLiteral("FIXTURES"));
                    auto& browser = *d.findChild<hv::selection::hvMatrixBrowser*>(QStringLiteral("hvMatrix"));
                    browser.FindMatrix(QStringLiteral("iso250"));
                    browser.Model().ToggleRow(RowOfMatrix(browser, QStringLiteral("iso250")));
                    // Cancel in the progress window as soon as it is there.
                    if (cancelled) CancelWhenShown();
                    // A refused height is said over the assistant, which stays open.
                    if (failing) presenter_.AnswerMessage(hv::widgets::MessageAnswer::Ok);
                    f.cmdCalculate_Click();
                    // Entries the assistant refused leave it open: the user gives up.
                    if (d.isVisible()) f.cmdCancel_Click();
                  }});
  }
  void CancelWhenShown() {
    auto* timer = new QTimer(&W());
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer] {
      if (varizove::frmStatus* progress = W().ProjectLife()->SearchHost().ProgressWindow()) {
        progress->cmdCancel->click();
        timer->deleteLater();
      }
    });
    timer->start(0);
  }

  // Whether closing the open project asks to save it: entries a search did
  // not take are a change too.
  bool Unsaved() {
    const auto batch = W().CurrentBatch();
    return W().CurrentProject() && (W().CurrentProject()->Changed() || (batch && batch->Changed()) ||
                                    W().Session().SearchEntries());
  }

  // The first project made and ended.
  void RunPrevious(const Previous& previous) {
    AnswerNew(KeyOf(previous.kind, false));
    if (previous.kind == Kind::Road)
      modal_.Answer(QStringLiteral("frmStandardAssistant"), {[](QDialog& d) {
                      static_cast<frmStandardAssistant&>(d).cmdCancel().click();
                    }});
    if (previous.kind == Kind::Search)
      AnswerSearch(previous.ending == Ending::FailedSearch, previous.ending == Ending::CancelledSearch);
    Start();
    ASSERT_TRUE(W().CurrentProject());
    // The user looks at it from the side and rendered.
    if (W().ToolEnabled(QStringLiteral("ID_LeftView"))) Click("ID_LeftView");
    if (W().ToolEnabled(QStringLiteral("ID_ShadingView"))) Click("ID_ShadingView");
    // and reads a position of it under the cursor.
    hv::cad::ViewWidget& view = *W().Children().design->vdDesign();
    const QPointF at(view.width() / 3.0, view.height() / 3.0);
    QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    EXPECT_FALSE(view.StatusText().isEmpty());
    switch (previous.ending) {
      case Ending::SavedAndClosed:
        presenter_.AnswerFile(ProjectFile("previous.lpf"));
        Click("ID_SaveProject");
        Click("ID_CloseProject");
        break;
      case Ending::ClosedUnsaved:
        if (Unsaved()) presenter_.AnswerMessage(MessageAnswer::No);
        Click("ID_CloseProject");
        break;
      case Ending::CancelledSearch:
      case Ending::FailedSearch:
        // The next project replaces this one straight away, unsaved.
        break;
    }
  }
};

TEST_P(ProjectAfterProject, TheNextProjectShowsWhatAFreshProgramShows) {
  const auto& [previous, next] = GetParam();
  // The next project in a freshly started program, once for each kind: every
  // case's account is made alike.
  static std::map<std::pair<Kind, bool>, Shown> freshPrograms;
  const std::pair<Kind, bool> key{next.kind, next.opened};
  if (!freshPrograms.contains(key)) {
    Shown shown;
    AnswerNext(next, shown);
    Start();
    ASSERT_TRUE(W().CurrentProject());
    freshPrograms[key] = Read(shown);
    EndProgram();
  }
  const Shown& fresh = freshPrograms.at(key);

  RunPrevious(previous);
  if (HasFatalFailure()) return;
  Shown after;
  AnswerNext(next, after);
  if (Unsaved()) presenter_.AnswerMessage(MessageAnswer::No);
  Click(next.opened ? "ID_OpenProject" : "ID_NewProject");
  ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();
  after = Read(after);
  EXPECT_EQ(after, fresh);
  // The previous project's batch assistant went with it, even the one a
  // failed or cancelled search left loaded and hidden.
  EXPECT_EQ(frmSolutionsAssistant::Loaded(W().ProjectLife()->SearchHost()), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(W().findChildren<frmSolutionsAssistant*>().isEmpty());
  CheckClean();
}

const Previous kPrevious[] = {
    {Kind::Free, Ending::SavedAndClosed},      {Kind::Free, Ending::ClosedUnsaved},
    {Kind::Road, Ending::SavedAndClosed},      {Kind::Road, Ending::ClosedUnsaved},
    {Kind::Search, Ending::SavedAndClosed},    {Kind::Search, Ending::ClosedUnsaved},
    {Kind::Search, Ending::CancelledSearch},   {Kind::Search, Ending::FailedSearch},
};
const Next kNext[] = {{Kind::Free, false},  {Kind::Road, false},  {Kind::Search, false},
                      {Kind::Free, true},   {Kind::Road, true},   {Kind::Search, true}};

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Previous, Next>>& info) {
  const auto& [previous, next] = info.param;
  return std::string(Name(previous.kind)) + Name(previous.ending) + "Then" + (next.opened ? "Opened" : "New") +
         Name(next.kind);
}

INSTANTIATE_TEST_SUITE_P(Table, ProjectAfterProject,
                         ::testing::Combine(::testing::ValuesIn(kPrevious), ::testing::ValuesIn(kNext)), CaseName);

}  // namespace
}  // namespace endtoend
