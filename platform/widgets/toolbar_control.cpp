/*
 * Builds menus, toolbars, a status bar and dock panes on a host widget from one layout, then
 * drives them by band and tool name. Create checks the whole layout first; Build makes every band
 * and then its entries, each joining one action with the widget it may need. Enabled, checked and
 * visible are kept once per tool name in states_, and ApplyState copies them to each entry of that
 * name, so a tool placed in several bands stays in step. User input comes back as signals carrying
 * names. A popup's choice goes through the presenter and is reported by PopupBand after it
 * answers.
 */
#include "platform/widgets/toolbar_control.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDockWidget>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QResizeEvent>
#include <QSet>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <utility>

#include "platform/widgets/key_codes.h"
#include "platform/widgets/keyboard.h"
#include "platform/widgets/popup_keys.h"
#include "platform/widgets/presenter.h"
#include "platform/widgets/widgets_status.h"

namespace hv::widgets {
namespace {

// The quotation marks a message puts around a name, opening and closing.
constexpr std::pair<char16_t, char16_t> kQuotes[] = {{u'"', u'"'},
                                                     {u'\u201C', u'\u201D'},
                                                     {u'\u201E', u'\u201C'},
                                                     {u'\u201E', u'\u201D'},
                                                     {u'\u00AB', u'\u00BB'}};

}  // namespace

// Shortens only the quoted name, by a binary search over how many of its characters to keep. The
// text comes back whole when it fits, has no closed pair of quotes, or quotes a name of six
// characters or fewer.
QString FitQuotedName(const QString& text, const QFontMetrics& metrics, int width) {
  if (metrics.horizontalAdvance(text) <= width) return text;
  // The first quoted part is the name.
  qsizetype open = -1, close = -1;
  // The earliest opening mark that also has a closing one wins. Two pairs share the low opening
  // mark; at the same position the pair listed first is kept, and the second is used only if the
  // first finds no closing mark.
  for (const auto& [opening, closing] : kQuotes) {
    const qsizetype at = text.indexOf(QChar(opening));
    if (at < 0 || (open >= 0 && at >= open)) continue;
    // The search starts one past the opening mark because the straight quote closes with the same
    // character and would otherwise find itself.
    const qsizetype end = text.indexOf(QChar(closing), at + 1);
    if (end < 0) continue;
    open = at;
    close = end;
  }
  if (open < 0) return text;
  // `before` ends with the opening mark and `after` starts with the closing one, so both quotes
  // survive the shortening.
  const QString before = text.left(open + 1), after = text.mid(close);
  const QString name = text.mid(open + 1, close - open - 1);
  // A third of what is kept comes from the end: the file's own name.
  const auto shortened = [&](qsizetype keep) {
    // Keeping 10 characters gives a tail of 3 and a head of 7, with the ellipsis between them.
    const qsizetype tail = keep / 3;
    return before + name.left(keep - tail) + QChar(0x2026) + name.right(tail) + after;
  };
  // The most characters of the name that fit, down to a few.
  constexpr qsizetype kFewest = 6;
  if (name.size() <= kFewest) return text;
  // The search ends at one character less than the whole name, since the whole text is already
  // known not to fit.
  qsizetype low = kFewest, high = name.size() - 1;
  while (low < high) {
    // Rounding up lets the loop end: with low 6 and high 7 it tries 7. Rounding down would try 6
    // and, when that fits, set low to 6 again for ever.
    const qsizetype mid = (low + high + 1) / 2;
    if (metrics.horizontalAdvance(shortened(mid)) <= width)
      low = mid;
    else
      high = mid - 1;
  }
  // The lower bound of six is never measured by itself, so in a very narrow place the result can
  // still be wider than asked.
  return shortened(low);
}

namespace {

// The status bar's message: a name in quotes that does not fit gives way in
// its middle, so that the sentence around it is read whole; the whole text
// is kept for whoever asks for it and for a wider window.
class MessageLabel : public QLabel {
 public:
  explicit MessageLabel(const QString& text) {
    // Never wider than the bar: a long text must not widen the window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    SetFull(text);
  }
  void SetFull(const QString& text) {
    full_ = text;
    Fit();
  }
  const QString& Full() const { return full_; }

 protected:
  // The new width is known only after the resize, so the text is fitted again each time.
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    Fit();
  }

 private:
  // Starts from the full text and not from the shortened one, so a wider bar brings characters
  // back. An unchanged result is not set again, which spares the label needless layout work during
  // a resize.
  void Fit() {
    const QString shown = FitQuotedName(full_, fontMetrics(), contentsRect().width());
    if (shown != text()) setText(shown);
  }
  // The source of truth; the label's own text() may be the shortened form.
  QString full_;
};

// The text of a label, whole for the message.
QString LabelText(const QLabel& label) {
  // The class carries no Q_OBJECT, so qobject_cast could not tell it from a plain QLabel;
  // dynamic_cast can.
  if (const auto* message = dynamic_cast<const MessageLabel*>(&label)) return message->Full();
  return label.text();
}
// A message has to be set through SetFull: a plain setText would be overwritten from the old full
// text at the next fit.
void SetLabelText(QLabel& label, const QString& text) {
  if (auto* message = dynamic_cast<MessageLabel*>(&label))
    message->SetFull(text);
  else
    label.setText(text);
}

}  // namespace

// One tool in one band.
struct ToolbarControl::Entry {
  // The band and tool names are what the signals carry. The tool name may be empty; Find then
  // never returns the entry.
  QString band;
  QString tool;
  ToolKind kind = ToolKind::Button;
  QAction* action = nullptr;
  // Kept exactly as given, because the action receives it without its mnemonic marks.
  QString tip;
  QLabel* label = nullptr;     // Label: the caption; Message: the text
  QLabel* icon = nullptr;      // Message
  QLineEdit* edit = nullptr;   // Edit
  QComboBox* combo = nullptr;  // Combo
  // Index of the item added last, or -1 before the first one and after a clear.
  int newIndex = -1;           // Combo
  // Status bar and pane entries stand outside any action container: their
  // states are applied to this widget by hand.
  QWidget* standalone = nullptr;
  QDockWidget* dock = nullptr;  // Pane
  // Turns null by itself when the window is destroyed elsewhere, so PaneWindow never hands out a
  // dangling pointer.
  QPointer<QWidget> paneWindow;
  const Band* opens = nullptr;  // Submenu
  // A second switch beside the named state: the pane's widget is enabled only when both are on.
  bool paneEnabled = true;
};

// Exactly one of menu, toolbar, dock and bar is set, according to the kind; SetBandVisible and
// BandWidget pick the widget by testing which one it is.
struct ToolbarControl::Band {
  QString name;
  BandKind kind = BandKind::Toolbar;
  QMenu* menu = nullptr;        // DropDown, Popup
  QToolBar* toolbar = nullptr;  // Toolbar
  QDockWidget* dock = nullptr;  // Pane
  QWidget* bar = nullptr;       // MenuBar, StatusBar
  bool visible = true;
  // Reported through toolClicked when the menu opens; empty if no named tool opens this band.
  QString opener;  // the tool that opens it as a submenu
  // Borrowed pointers in layout order; entries_ owns the objects.
  std::vector<Entry*> entries;
};

namespace {

bool IsMenu(BandKind kind) { return kind == BandKind::DropDown || kind == BandKind::Popup; }

// AddEntry relies on this table. For instance, a status bar takes only tools that make a widget,
// so the widget it adds there is never null, and a Pane tool always finds its band's dock.
bool BandTakes(BandKind band, ToolKind tool) {
  switch (band) {
    case BandKind::MenuBar:
      return tool == ToolKind::Button || tool == ToolKind::Check || tool == ToolKind::Submenu ||
             tool == ToolKind::Separator;
    case BandKind::DropDown:
    case BandKind::Popup:
    case BandKind::Toolbar: return tool != ToolKind::Message && tool != ToolKind::Pane;
    case BandKind::StatusBar: return tool == ToolKind::Message || tool == ToolKind::Label;
    case BandKind::Pane: return tool == ToolKind::Pane;
  }
  return false;
}

// Refuses a bad layout before anything is created, since Build uses window_ and the results of
// FindBand without checking them. The first pass gathers the band names and kinds, so that the
// second can accept a submenu naming a band listed later.
bool LayoutIsValid(const ToolbarLayout& layout, bool mainWindow) {
  QHash<QString, BandKind> kinds;
  int menuBars = 0, statusBars = 0;
  for (const BandLayout& band : layout) {
    if (band.name.isEmpty() || kinds.contains(band.name)) return false;
    // Everything but a menu needs a QMainWindow to hold it.
    if (!IsMenu(band.kind) && !mainWindow) return false;
    // A true comparison adds 1. The window has one menu bar and one status bar, so a second band
    // of either kind would share the same widget.
    menuBars += band.kind == BandKind::MenuBar;
    statusBars += band.kind == BandKind::StatusBar;
    // A dock holds a single widget, so its band has exactly one tool.
    if (band.kind == BandKind::Pane && band.tools.size() != 1) return false;
    kinds.insert(band.name, band.kind);
  }
  if (menuBars > 1 || statusBars > 1) return false;
  QHash<QString, QString> openers;  // band -> the tool name that opens it
  for (const BandLayout& band : layout) {
    QSet<QString> names;
    for (const ToolLayout& tool : band.tools) {
      if (!BandTakes(band.kind, tool.kind)) return false;
      // Unnamed tools may repeat, as separators do. A name is unique within its band but may
      // return in other bands, where it shares one state.
      if (!tool.name.isEmpty()) {
        if (names.contains(tool.name)) return false;
        names.insert(tool.name);
      }
      if (tool.kind != ToolKind::Submenu) continue;
      if (!kinds.contains(tool.opens) || !IsMenu(kinds.value(tool.opens))) return false;
      // A band remembers one opener. The same tool name may open it from several bands, but two
      // different names may not.
      if (openers.contains(tool.opens) && openers.value(tool.opens) != tool.name) return false;
      openers.insert(tool.opens, tool.name);
    }
  }
  return true;
}

Qt::ToolBarArea ToolBarArea(DockSide side) {
  switch (side) {
    case DockSide::Top: return Qt::TopToolBarArea;
    case DockSide::Bottom: return Qt::BottomToolBarArea;
    case DockSide::Left: return Qt::LeftToolBarArea;
    case DockSide::Right: return Qt::RightToolBarArea;
  }
  // A side outside the cases above docks at the top.
  return Qt::TopToolBarArea;
}

Qt::DockWidgetArea DockArea(DockSide side) {
  switch (side) {
    case DockSide::Top: return Qt::TopDockWidgetArea;
    case DockSide::Bottom: return Qt::BottomDockWidgetArea;
    case DockSide::Left: return Qt::LeftDockWidgetArea;
    case DockSide::Right: return Qt::RightDockWidgetArea;
  }
  return Qt::LeftDockWidgetArea;
}

// Qt's menu of bars to show or hide would otherwise open on a right click of a
// bar, a dock or the window's free space.
void PreventContextMenu(QWidget* w) { w->setContextMenuPolicy(Qt::PreventContextMenu); }

}  // namespace

// Returns kWrongKind with nothing created if the layout is refused. The control is a child of the
// host, which deletes it along with itself.
hv::Result<ToolbarControl*> ToolbarControl::Create(QWidget& host, const ToolbarLayout& layout) {
  if (!LayoutIsValid(layout, qobject_cast<QMainWindow*>(&host) != nullptr)) return kWrongKind;
  auto* control = new ToolbarControl(host);
  control->Build(layout);
  return control;
}

// window_ stays null when the host is no QMainWindow; LayoutIsValid then lets only menu bands
// through, and those need just host_.
ToolbarControl::ToolbarControl(QWidget& host)
    : QObject(&host), host_(host), window_(qobject_cast<QMainWindow*>(&host)) {}

// Defined here, where Entry and Band are complete types, as the unique_ptrs to them need for
// deletion.
ToolbarControl::~ToolbarControl() = default;

// Expects a layout that LayoutIsValid accepted. It makes the bands in a first pass and fills them
// in a second.
void ToolbarControl::Build(const ToolbarLayout& layout) {
  if (window_) PreventContextMenu(window_);
  // Every band first, so that a submenu can open a band listed after it.
  for (const BandLayout& b : layout) {
    auto band = std::make_unique<Band>();
    band->name = b.name;
    band->kind = b.kind;
    switch (b.kind) {
      case BandKind::DropDown:
      case BandKind::Popup:
        band->menu = new QMenu(&host_);
        band->menu->setObjectName(b.name);
        // The raw pointer stays good after the move into bands_ below: only the unique_ptr moves,
        // the Band stays where it is on the heap.
        connect(band->menu, &QMenu::aboutToShow, this, [this, raw = band.get()] { OnMenuOpening(*raw); });
        break;
      case BandKind::MenuBar:
        // menuBar(), like statusBar() below, creates the bar if the window has none yet.
        band->bar = window_->menuBar();
        break;
      case BandKind::StatusBar:
        band->bar = window_->statusBar();
        break;
      case BandKind::Toolbar:
        band->toolbar = new QToolBar(&host_);
        band->toolbar->setObjectName(b.name);
        window_->addToolBar(ToolBarArea(b.side), band->toolbar);
        PreventContextMenu(band->toolbar);
        break;
      case BandKind::Pane:
        band->dock = new QDockWidget(&host_);
        band->dock->setObjectName(b.name);
        // The program shows and hides panes; the user moves them.
        band->dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
        window_->addDockWidget(DockArea(b.side), band->dock);
        PreventContextMenu(band->dock);
        break;
    }
    if (band->bar) PreventContextMenu(band->bar);
    bands_.push_back(std::move(band));
  }
  for (const BandLayout& b : layout) {
    Band& band = *FindBand(b.name);
    for (const ToolLayout& tool : b.tools) {
      // This separator is no entry: it has no name or state, and hiding the tool after it leaves
      // it in place. Status bars and panes ignore the flag.
      if (tool.separatorBefore) {
        if (band.menu) band.menu->addSeparator();
        if (band.toolbar) band.toolbar->addSeparator();
        if (band.kind == BandKind::MenuBar) window_->menuBar()->addSeparator();
      }
      AddEntry(band, tool);
      // Cannot be null: LayoutIsValid made sure that the opened band exists and is a menu.
      if (tool.kind == ToolKind::Submenu) FindBand(tool.opens)->opener = tool.name;
      // The first appearance of a name creates its shared state and fixes its place in toolNames_;
      // later ones add only an entry.
      if (!tool.name.isEmpty() && !states_.contains(tool.name)) {
        states_.insert(tool.name, State{});
        toolNames_ << tool.name;
      }
    }
    // A band of a few pictures has room for their captions beside them; a
    // long one shows the pictures alone, their captions as tooltips.
    const auto pictured = std::count_if(b.tools.begin(), b.tools.end(), [](const ToolLayout& t) { return !t.icon.isNull(); });
    // Four pictures still get captions, five do not. A toolbar without pictures keeps Qt's default
    // style.
    if (band.toolbar && pictured > 0 && pictured <= 4) band.toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  }
}

// Makes the tool's widget if it needs one, then its action, and last puts the two into the band.
void ToolbarControl::AddEntry(Band& band, const ToolLayout& tool) {
  auto owned = std::make_unique<Entry>();
  Entry& e = *owned;
  // Stored on the heap before any connection is made: the lambdas below keep a reference to the
  // entry, which must not move as entries_ grows.
  entries_.push_back(std::move(owned));
  band.entries.push_back(&e);
  e.band = band.name;
  e.tool = tool.name;
  e.kind = tool.kind;
  if (tool.kind == ToolKind::Submenu) e.opens = FindBand(tool.opens);

  QWidget* widget = nullptr;
  switch (tool.kind) {
    case ToolKind::Label:
      e.label = new QLabel(tool.caption);
      widget = e.label;
      break;
    case ToolKind::Edit:
      e.edit = new QLineEdit;
      // Room for ten digits plus 12 pixels: digits 7 pixels wide give 82.
      e.edit->setFixedWidth(e.edit->fontMetrics().horizontalAdvance(u'0') * 10 + 12);
      e.edit->installEventFilter(this);
      // Lets eventFilter get from the watched edit back to its entry.
      editors_.insert(e.edit, &e);
      // textChanged also fires when the program sets the text, so SetText on an edit is reported
      // like typing.
      connect(e.edit, &QLineEdit::textChanged, this, [this, &e] { emit textChanged(e.band, e.tool); });
      widget = e.edit;
      break;
    case ToolKind::Combo:
      e.combo = new QComboBox;
      e.combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
      e.combo->setMinimumContentsLength(8);
      connect(e.combo, &QComboBox::currentIndexChanged, this, [this, &e] { emit comboChanged(e.band, e.tool); });
      widget = e.combo;
      break;
    case ToolKind::Message: {
      widget = new QWidget;
      auto* row = new QHBoxLayout(widget);
      row->setContentsMargins(2, 0, 2, 0);
      e.icon = new QLabel;
      // Hidden until SetMessage brings a picture, so that the text starts at the left edge.
      e.icon->hide();
      e.label = new MessageLabel(tool.caption);
      row->addWidget(e.icon);
      row->addWidget(e.label, 1);
      break;
    }
    case ToolKind::Pane:
      widget = new QWidget;
      (new QVBoxLayout(widget))->setContentsMargins(0, 0, 0, 0);
      e.dock = band.dock;
      e.dock->setWindowTitle(tool.caption);
      break;
    default:
      break;
  }
  if (widget) widget->setObjectName(tool.name);

  // Menus and toolbars hold widgets through widget actions; the status bar and
  // a pane hold them as they are, beside a plain action that keeps the states.
  const bool inBar = band.kind != BandKind::StatusBar && band.kind != BandKind::Pane;
  if (widget && inBar) {
    auto* action = new QWidgetAction(&host_);
    // The action takes ownership of the widget.
    action->setDefaultWidget(widget);
    e.action = action;
  } else {
    e.action = new QAction(&host_);
    e.standalone = widget;
  }
  e.action->setObjectName(tool.name);
  e.action->setText(tool.caption);
  if (!tool.icon.isNull()) e.action->setIcon(tool.icon);
  // Only the first entry of a name gets the shortcuts. Qt treats the same key on two active
  // actions as ambiguous and triggers neither, so a tool in both a menu and a toolbar would lose
  // its key.
  if (!tool.keys.isEmpty() && !keyed_.contains(tool.name)) {
    keyed_.insert(tool.name);
    e.action->setShortcuts(tool.keys);
  }
  if (tool.kind == ToolKind::Separator) e.action->setSeparator(true);
  if (tool.kind == ToolKind::Check) e.action->setCheckable(true);
  // The menu exists already, because Build made every band before the first entry.
  if (e.opens) e.action->setMenu(e.opens->menu);
  connect(e.action, &QAction::triggered, this, [this, &e] { OnTriggered(e); });

  switch (band.kind) {
    case BandKind::DropDown:
    case BandKind::Popup: band.menu->addAction(e.action); break;
    case BandKind::MenuBar: window_->menuBar()->addAction(e.action); break;
    case BandKind::Toolbar:
      band.toolbar->addAction(e.action);
      // For a plain action the toolbar makes a QToolButton. For a widget action it returns the
      // widget itself, so labels, edits and combos skip this part.
      if (auto* button = qobject_cast<QToolButton*>(band.toolbar->widgetForAction(e.action))) {
        // One press anywhere on the button opens the menu, without holding it down.
        if (e.opens) button->setPopupMode(QToolButton::InstantPopup);
        // Tab reaches every button, and Space presses it, as the mouse does.
        button->setFocusPolicy(Qt::TabFocus);
      }
      break;
    // The stretch of 1 gives a message the free width of the bar; a label takes only what it
    // needs.
    case BandKind::StatusBar: window_->statusBar()->addWidget(widget, tool.kind == ToolKind::Message ? 1 : 0); break;
    case BandKind::Pane: band.dock->setWidget(widget); break;
  }
}

// Copies the stored state to every entry of that name, in whatever band. The setters change
// states_ first and then call this, so the widgets follow the map and not the other way round.
void ToolbarControl::ApplyState(const QString& tool) {
  const State s = states_.value(tool);
  for (const auto& e : entries_) {
    if (e->tool != tool) continue;
    e->action->setEnabled(s.enabled);
    e->action->setVisible(s.visible);
    // setChecked does not raise triggered, so this cannot lead back into OnTriggered.
    if (e->kind == ToolKind::Check) e->action->setChecked(s.checked);
    if (e->standalone) {
      // A pane is usable only if its tool is enabled by name and its own paneEnabled is on; either
      // one off disables it.
      e->standalone->setEnabled(s.enabled && e->paneEnabled);
      e->standalone->setVisible(s.visible);
    }
  }
}

// Qt has already flipped a checkable action when it signals, so the stored value is put back
// before toolClicked goes out. A handler that wants the check mark to change calls SetChecked.
void ToolbarControl::OnTriggered(const Entry& e) {
  ApplyState(e.tool);  // a click never changes the checked state by itself
  // A popup's choice is reported by PopupBand once the presenter answered.
  if (popupDepth_ == 0) emit toolClicked(e.tool);
}

// Asks through bandOpening whether the menu may open, then reports its opener as clicked. Handlers
// can thus fill or refresh the menu before it shows.
void ToolbarControl::OnMenuOpening(Band& band) {
  if (band.menu == popping_) return;  // PopupBand asked already
  bool cancel = false;
  // The flag is passed by reference and read right after, so only a handler that runs directly can
  // cancel.
  emit bandOpening(band.name, cancel);
  if (cancel) {
    // The menu is on its way up; it closes as soon as it is.
    QMetaObject::invokeMethod(band.menu, &QMenu::close, Qt::QueuedConnection);
    return;
  }
  // Opening a submenu counts as a click on its tool.
  if (!band.opener.isEmpty()) emit toolClicked(band.opener);
}

// Sees the events of the edits before they do; returning true keeps an event from the edit.
bool ToolbarControl::eventFilter(QObject* watched, QEvent* event) {
  Entry* e = editors_.value(watched);
  if (!e) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress) return OnEditKey(*e, *static_cast<QKeyEvent*>(event));
  if (event->type() == QEvent::FocusOut) {
    // A popup opening or the window losing its activation is not leaving.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Tab or a click into another field ends the input; the edit's context menu does not. The
    // event still goes on to the edit.
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) emit inputEnded(e->band, e->tool);
  }
  return QObject::eventFilter(watched, event);
}

// Offers a key in two steps, keyDown with the key's code and then keyPress with its character. A
// handler that sets either to 0 swallows the key. Returns true when the edit must not see the key
// any more.
bool ToolbarControl::OnEditKey(Entry& e, QKeyEvent& event) {
  if (int code = KeyCode(event); code != 0) {
    emit keyDown(e.band, e.tool, code, ShiftState(event.modifiers()));
    // Only zero counts here; another code set by the handler has no effect on what follows.
    if (code == 0) return true;
  }
  const int ch = CharacterCode(event);
  // Keys without a character are left to the edit's own handling.
  if (ch == 0) return false;
  int typed = ch;
  emit keyPress(e.band, e.tool, typed);
  if (typed == 0) return true;
  // Tested on the handler's value, so a key turned into Enter ends the input too. The event is
  // consumed, so the edit does not act on Enter itself.
  if (typed == chr::Enter) {
    emit inputEnded(e.band, e.tool);
    return true;
  }
  // An 'a' left at 97 is typed by the edit. If the handler made it 65, the code goes on and
  // inserts 'A' instead.
  if (typed == ch && event.text() == QString(QChar(ch))) return false;  // the edit types it
  // Another character than the key's own (a handler's, or the keypad's
  // decimal key typing the decimal separator): type it here.
  if (typed == chr::Backspace) {
    e.edit->backspace();
  } else if (typed >= 32 && typed <= 0xFFFF) {
    // insert replaces the selection, as typing would.
    e.edit->insert(QString(QChar(static_cast<char16_t>(typed))));
  }
  // Other values that get this far, such as control codes below 32, are consumed and type nothing.
  return true;
}

ToolbarControl::Band* ToolbarControl::FindBand(const QString& band) const {
  for (const auto& b : bands_)
    if (b->name == band) return b.get();
  return nullptr;
}

// An empty tool name is refused, so an unnamed entry can never be picked by accident.
hv::Result<ToolbarControl::Entry*> ToolbarControl::Find(const QString& band, const QString& tool) const {
  const Band* b = FindBand(band);
  if (!b || tool.isEmpty()) return kUnknownName;
  for (Entry* e : b->entries)
    if (e->tool == tool) return e;
  return kUnknownName;
}

// Success guarantees that the widget pointers of that kind are set, which is why the combo,
// message and pane methods use them without a check.
hv::Result<ToolbarControl::Entry*> ToolbarControl::FindKind(const QString& band, const QString& tool,
                                                            ToolKind kind) const {
  HV_ASSIGN(Entry * e, Find(band, tool));
  if (e->kind != kind) return kWrongKind;
  return e;
}

// --- states by name ---

hv::Result<bool> ToolbarControl::Enabled(const QString& tool) const {
  // Answers from the stored state and not from a widget, so a disabled window around the tool does
  // not change the result.
  if (!states_.contains(tool)) return kUnknownName;
  return states_.value(tool).enabled;
}

hv::Status ToolbarControl::SetEnabled(const QString& tool, bool enabled) {
  if (!states_.contains(tool)) return kUnknownName;
  states_[tool].enabled = enabled;
  ApplyState(tool);
  return hv::Code::S_OK;
}

hv::Result<bool> ToolbarControl::Checked(const QString& tool) const {
  if (!states_.contains(tool)) return kUnknownName;
  return states_.value(tool).checked;
}

// Any tool stores the value, but only Check entries show it. No click is reported.
hv::Status ToolbarControl::SetChecked(const QString& tool, bool checked) {
  if (!states_.contains(tool)) return kUnknownName;
  states_[tool].checked = checked;
  ApplyState(tool);
  return hv::Code::S_OK;
}

hv::Result<bool> ToolbarControl::Visible(const QString& tool) const {
  if (!states_.contains(tool)) return kUnknownName;
  return states_.value(tool).visible;
}

hv::Status ToolbarControl::SetVisible(const QString& tool, bool visible) {
  if (!states_.contains(tool)) return kUnknownName;
  states_[tool].visible = visible;
  ApplyState(tool);
  return hv::Code::S_OK;
}

hv::Result<QVariant> ToolbarControl::Tag(const QString& tool) const {
  if (!states_.contains(tool)) return kUnknownName;
  return states_.value(tool).tag;
}

// The tag is only kept for the program; nothing on screen depends on it, so no entry is updated.
hv::Status ToolbarControl::SetTag(const QString& tool, const QVariant& tag) {
  if (!states_.contains(tool)) return kUnknownName;
  states_[tool].tag = tag;
  return hv::Code::S_OK;
}

// --- bands ---

hv::Result<bool> ToolbarControl::BandVisible(const QString& band) const {
  const Band* b = FindBand(band);
  if (!b) return kUnknownName;
  return b->visible;
}

// For a menu band only the flag changes, as there is no standing widget to show or hide; PopupBand
// does not look at it.
hv::Status ToolbarControl::SetBandVisible(const QString& band, bool visible) {
  Band* b = FindBand(band);
  if (!b) return kUnknownName;
  b->visible = visible;
  if (QWidget* w = b->toolbar ? b->toolbar : b->dock ? b->dock : b->bar) w->setVisible(visible);
  return hv::Code::S_OK;
}

// Asks for permission, lets the presenter show the menu and give a choice, checks that choice and
// reports it as a click. A cancelled opening and a popup closed without a choice both return S_OK.
hv::Status ToolbarControl::PopupBand(const QString& band, std::optional<QPoint> at) {
  Band* b = FindBand(band);
  if (!b) return kUnknownName;
  if (!b->menu) return kWrongKind;
  bool cancel = false;
  emit bandOpening(b->name, cancel);
  if (cancel) return hv::Code::S_OK;

  // The place is the caller's point if given, else the keyboard's popup position, else the mouse
  // pointer.
  PopupRequest request{b->name, {}, at.value_or(KeyboardPopupAt::Current().value_or(QCursor::pos()))};
  for (const Entry* e : b->entries) {
    // Hidden entries and separators are left out; disabled ones are listed and marked as such.
    if (e->kind == ToolKind::Separator || !e->action->isVisible()) continue;
    request.entries.push_back({e->tool, e->action->text(), e->action->isEnabled()});
  }
  // While this is above zero, OnTriggered reports nothing; otherwise one choice would raise
  // toolClicked twice. A counter and not a flag, so that a popup opened within another keeps the
  // outer one covered.
  ++popupDepth_;
  // Keeps OnMenuOpening from asking a second time for this menu. The former value is put back
  // afterwards, so nested popups unwind correctly.
  const QMenu* outer = std::exchange(popping_, b->menu);
  const std::optional<QString> chosen = CurrentPresenter().PopupChoice(*b->menu, request);
  popping_ = outer;
  --popupDepth_;
  if (!chosen) return hv::Code::S_OK;

  // The choice must be an entry of the band or of a band it opens.
  QSet<const Band*> seen;
  // Walks the band and the submenus below it with a stack of its own. `seen` ends the walk even
  // where menus open each other in a circle.
  std::vector<const Band*> open{b};
  const Entry* found = nullptr;
  while (!open.empty() && !found) {
    const Band* next = open.back();
    open.pop_back();
    if (!next || seen.contains(next)) continue;
    seen.insert(next);
    for (const Entry* e : next->entries) {
      // A submenu's own name is no valid choice; only what stands inside it is.
      if (e->tool == *chosen && e->kind != ToolKind::Submenu) found = e;
      if (e->opens) open.push_back(e->opens);
    }
  }
  if (!found) return kUnknownName;
  // Checked after the popup, so an entry that is disabled or hidden by then is refused and not
  // reported.
  if (!found->action->isEnabled() || !found->action->isVisible()) return kWrongKind;
  emit toolClicked(*chosen);
  return hv::Code::S_OK;
}

// updateGeometry announces new size hints; invalidate and activate then make the host's layout
// work now instead of at the next event round.
void ToolbarControl::Relayout() {
  for (const auto& b : bands_)
    if (b->toolbar) b->toolbar->updateGeometry();
  if (QLayout* layout = host_.layout()) {
    layout->invalidate();
    layout->activate();
  }
  host_.update();
}

// --- one band's entry ---

hv::Result<QString> ToolbarControl::Caption(const QString& band, const QString& tool) const {
  HV_ASSIGN(const Entry* e, Find(band, tool));
  // A pane's caption lives in its dock's title and a message's in its label, where the full text
  // is read and not the shortened one.
  if (e->kind == ToolKind::Pane) return e->dock->windowTitle();
  if (e->kind == ToolKind::Message) return LabelText(*e->label);
  return e->action->text();
}

// For a message the caption and the text are the same label, so this replaces the message shown.
hv::Status ToolbarControl::SetCaption(const QString& band, const QString& tool, const QString& caption) {
  HV_ASSIGN(Entry * e, Find(band, tool));
  e->action->setText(caption);
  if (e->label) SetLabelText(*e->label, caption);
  if (e->dock) e->dock->setWindowTitle(caption);
  return hv::Code::S_OK;
}

hv::Result<QString> ToolbarControl::ToolTip(const QString& band, const QString& tool) const {
  HV_ASSIGN(const Entry* e, Find(band, tool));
  // Returns the tip with its mnemonic marks, as it was set.
  return e->tip;
}

hv::Status ToolbarControl::SetToolTip(const QString& band, const QString& tool, const QString& tip) {
  HV_ASSIGN(Entry * e, Find(band, tool));
  e->tip = tip;
  // A caption given as the tip shows without its mnemonic marks.
  const QString shown = WithoutMnemonic(tip);
  e->action->setToolTip(shown);
  // A widget inside a menu or toolbar shows its own tip and not its action's, so it gets the text
  // as well.
  if (auto* w = qobject_cast<QWidgetAction*>(e->action)) w->defaultWidget()->setToolTip(shown);
  return hv::Code::S_OK;
}

hv::Result<QString> ToolbarControl::Text(const QString& band, const QString& tool) const {
  HV_ASSIGN(const Entry* e, Find(band, tool));
  if (e->edit) return e->edit->text();
  if (e->combo) return e->combo->currentText();
  if (e->label) return LabelText(*e->label);
  return kWrongKind;
}

hv::Status ToolbarControl::SetText(const QString& band, const QString& tool, const QString& text) {
  HV_ASSIGN(Entry * e, Find(band, tool));
  if (e->edit) {
    e->edit->setText(text);
  } else if (e->combo) {
    // A combo can only select an item it already has, matched exactly. Otherwise the selection
    // stays and kBadIndex is returned.
    const int index = e->combo->findText(text, Qt::MatchExactly);
    if (index < 0) return kBadIndex;
    e->combo->setCurrentIndex(index);
  } else if (e->label) {
    SetLabelText(*e->label, text);
  } else {
    return kWrongKind;
  }
  return hv::Code::S_OK;
}

hv::Result<int> ToolbarControl::SelStart(const QString& band, const QString& tool) const {
  HV_ASSIGN(const Entry* e, Find(band, tool));
  // Combos answer 0 here and in SelLength instead of failing, and SetSelection accepts them
  // without effect.
  if (e->combo) return 0;
  if (!e->edit) return kWrongKind;
  // Qt gives -1 as the start when nothing is selected, so the cursor's position stands in for it.
  return e->edit->hasSelectedText() ? e->edit->selectionStart() : e->edit->cursorPosition();
}

hv::Result<int> ToolbarControl::SelLength(const QString& band, const QString& tool) const {
  HV_ASSIGN(const Entry* e, Find(band, tool));
  if (e->combo) return 0;
  if (!e->edit) return kWrongKind;
  return static_cast<int>(e->edit->selectedText().size());
}

hv::Status ToolbarControl::SetSelection(const QString& band, const QString& tool, int start, int length) {
  HV_ASSIGN(Entry * e, Find(band, tool));
  if (e->combo) return hv::Code::S_OK;
  if (!e->edit) return kWrongKind;
  // A length of zero or less removes the selection and just places the cursor.
  if (length > 0) {
    e->edit->setSelection(start, length);
  } else {
    e->edit->deselect();
    e->edit->setCursorPosition(start);
  }
  return hv::Code::S_OK;
}

hv::Status ToolbarControl::SetFocus(const QString& band, const QString& tool) {
  HV_ASSIGN(Entry * e, Find(band, tool));
  if (e->edit) {
    e->edit->setFocus(Qt::OtherFocusReason);
    e->edit->selectAll();
  } else if (e->combo) {
    e->combo->setFocus(Qt::OtherFocusReason);
  } else {
    return kWrongKind;
  }
  // Delivers the pending events, so the focus change has taken effect on return. Handlers may
  // therefore run inside this call.
  QCoreApplication::processEvents();
  return hv::Code::S_OK;
}

// --- combo tools ---

hv::Status ToolbarControl::ComboAdd(const QString& band, const QString& tool, const QString& item) {
  HV_ASSIGN(Entry * e, FindKind(band, tool, ToolKind::Combo));
  // A plain combo selects its first item by itself and reports it; here adding
  // selects nothing and reports nothing.
  const QSignalBlocker quiet(e->combo);
  // The first item of an empty combo: selected is -1, Qt moves to 0, and -1 is put back, so
  // nothing is selected and newIndex becomes 0.
  const int selected = e->combo->currentIndex();
  e->combo->addItem(item, QVariant(qint32{0}));
  e->combo->setCurrentIndex(selected);
  e->newIndex = e->combo->count() - 1;
  return hv::Code::S_OK;
}

hv::Status ToolbarControl::ComboClear(const QString& band, const QString& tool) {
  HV_ASSIGN(Entry * e, FindKind(band, tool, ToolKind::Combo));
  // The loss of the selection is not reported through comboChanged either.
  const QSignalBlocker quiet(e->combo);
  e->combo->clear();
  e->newIndex = -1;
  return hv::Code::S_OK;
}

hv::Result<int> ToolbarControl::ComboIndex(const QString& band, const QString& tool) const {
  HV_ASSIGN(const Entry* e, FindKind(band, tool, ToolKind::Combo));
  return e->combo->currentIndex();
}

hv::Status ToolbarControl::SetComboIndex(const QString& band, const QString& tool, int index) {
  HV_ASSIGN(Entry * e, FindKind(band, tool, ToolKind::Combo));
  // -1 is allowed and selects nothing; with three items the range is -1 to 2.
  if (index < -1 || index >= e->combo->count()) return kBadIndex;
  e->combo->setCurrentIndex(index);  // reports the change, if it is one
  return hv::Code::S_OK;
}

hv::Result<int> ToolbarControl::ComboCount(const QString& band, const QString& tool) const {
  HV_ASSIGN(const Entry* e, FindKind(band, tool, ToolKind::Combo));
  return e->combo->count();
}

hv::Result<QString> ToolbarControl::ComboItem(const QString& band, const QString& tool, int index) const {
  HV_ASSIGN(const Entry* e, FindKind(band, tool, ToolKind::Combo));
  if (index < 0 || index >= e->combo->count()) return kBadIndex;
  return e->combo->itemText(index);
}

hv::Result<qint32> ToolbarControl::ComboItemData(const QString& band, const QString& tool, int index) const {
  HV_ASSIGN(const Entry* e, FindKind(band, tool, ToolKind::Combo));
  if (index < 0 || index >= e->combo->count()) return kBadIndex;
  // Items added by ComboAdd hold 0 until SetComboItemData changes it.
  return e->combo->itemData(index).value<qint32>();
}

hv::Status ToolbarControl::SetComboItemData(const QString& band, const QString& tool, int index, qint32 data) {
  HV_ASSIGN(Entry * e, FindKind(band, tool, ToolKind::Combo));
  if (index < 0 || index >= e->combo->count()) return kBadIndex;
  e->combo->setItemData(index, QVariant(data));
  return hv::Code::S_OK;
}

hv::Result<int> ToolbarControl::ComboNewIndex(const QString& band, const QString& tool) const {
  HV_ASSIGN(const Entry* e, FindKind(band, tool, ToolKind::Combo));
  return e->newIndex;
}

// --- message and pane tools ---

hv::Status ToolbarControl::SetMessage(const QString& band, const QString& tool, const QString& text,
                                      const QPixmap& icon) {
  HV_ASSIGN(Entry * e, FindKind(band, tool, ToolKind::Message));
  SetLabelText(*e->label, text);
  e->icon->setPixmap(icon);
  // A null picture hides the icon and leaves its room to the text.
  e->icon->setVisible(!icon.isNull());
  return hv::Code::S_OK;
}

hv::Result<QWidget*> ToolbarControl::PaneWindow(const QString& band, const QString& tool) const {
  HV_ASSIGN(const Entry* e, FindKind(band, tool, ToolKind::Pane));
  // Null when no window was set or when it has been destroyed since.
  return e->paneWindow.data();
}

// Swaps the window in the pane; null just empties it. The former window is not deleted: it is
// hidden and left without a parent, so from then on its lifetime is the caller's concern.
hv::Status ToolbarControl::SetPaneWindow(const QString& band, const QString& tool, QWidget* window) {
  HV_ASSIGN(Entry * e, FindKind(band, tool, ToolKind::Pane));
  if (e->paneWindow == window) return hv::Code::S_OK;
  if (QWidget* former = e->paneWindow.data()) {
    former->hide();
    former->setParent(nullptr);
  }
  e->paneWindow = window;
  if (window) {
    // Joining the layout makes the pane's widget the parent, so the window is destroyed with the
    // pane unless it is taken out before.
    e->standalone->layout()->addWidget(window);
    window->show();
  }
  return hv::Code::S_OK;
}

hv::Result<bool> ToolbarControl::PaneEnabled(const QString& band, const QString& tool) const {
  HV_ASSIGN(const Entry* e, FindKind(band, tool, ToolKind::Pane));
  return e->paneEnabled;
}

// The name's shared state stays untouched; ApplyState combines it with this flag.
hv::Status ToolbarControl::SetPaneEnabled(const QString& band, const QString& tool, bool enabled) {
  HV_ASSIGN(Entry * e, FindKind(band, tool, ToolKind::Pane));
  e->paneEnabled = enabled;
  ApplyState(e->tool);
  return hv::Code::S_OK;
}

// Null for an unknown name. The action belongs to the host, so the caller must not delete it.
QAction* ToolbarControl::Action(const QString& band, const QString& tool) const {
  auto e = Find(band, tool);
  return e ? (*e)->action : nullptr;
}

// For a menu bar or status bar this is the window's own bar.
QWidget* ToolbarControl::BandWidget(const QString& band) const {
  const Band* b = FindBand(band);
  if (!b) return nullptr;
  if (b->menu) return b->menu;
  if (b->toolbar) return b->toolbar;
  if (b->dock) return b->dock;
  return b->bar;
}

}  // namespace hv::widgets
