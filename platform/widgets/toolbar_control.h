// The command bars of a window: its menu bar, drop-down menus, toolbars, popup
// menus, status bar and docking panes, built from a layout table and
// addressed by band and tool names ("ID_File", "ID_Print").
//
// Every tool entry is a QAction whose objectName is the tool's name; in menus
// and toolbars, label, edit and combo tools are QWidgetActions whose widget
// bears the same name. One tool name can stand in several bands; then
// - the enabled, checked and visible states and the free tag belong to the
//   name and hold for every entry of it (Enabled, SetEnabled, ...);
// - caption, tooltip, text and selection, focus, the combo list and a pane's
//   window belong to one band's entry (Caption(band, tool), ...).
// The control never changes a checked state by itself: a click on a check
// tool reports the click, and the command decides.
//
// Errors are returned to the caller: a band or tool name the control does not
// hold is kUnknownName, an index outside a combo list kBadIndex, a request that
// the tool's kind does not take kWrongKind (widgets_status.h).
//
// Notifications (signals, raised on the caller's thread inside the action that
// causes them):
// - toolClicked: any click of a tool, by name, for the dispatcher. A popup's
//   chosen entry arrives as an ordinary click before PopupBand returns, and
//   opening a drop-down menu raises a click of the tool that opens it (so a
//   menu can bring its entries up to date as it opens).
// - comboChanged: the selected entry of a combo changed, by the user or by the
//   program; only when it really changes. Adding and clearing items never
//   select an entry, and raise nothing.
// - textChanged: the text of an edit tool changed, by the user or the program.
// - keyDown and keyPress: a key went down / a character was typed in an edit
//   tool, with the codes of key_codes.h by reference: a handler that sets the
//   code to 0 discards the key; a character code changed to another character
//   types that character instead.
// - inputEnded: the user finished an edit tool's input: Enter (also with the
//   text unchanged) or the focus leaving the tool.
// - bandOpening: a drop-down or popup band is about to open; a handler that
//   sets cancel keeps it closed (and no opener click follows).
//
// The host window's own context menu of toolbars and docks (Qt's list of bars
// to show or hide) is never offered: the bands' visibility is the program's.
#pragma once

#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/status.h"

class QAction;
class QComboBox;
class QDockWidget;
class QFontMetrics;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QToolBar;
class QWidget;

namespace hv::widgets {

// `text` as it fits `width` pixels: whole when it fits, else with its first
// quoted part (a file's name) cut in its middle, "…" in its place, so that
// the words around it stay whole.
QString FitQuotedName(const QString& text, const QFontMetrics& metrics, int width);

enum class BandKind { MenuBar, DropDown, Toolbar, Popup, StatusBar, Pane };
enum class DockSide { Top, Bottom, Left, Right };
// Button, Check: clickable entries (a check tool shows its checked state).
// Label: a caption only. Edit, Combo: a text field, a drop-down list.
// Submenu: opens the band named in `opens`. Separator: a line.
// Message: the status bar's message field (text and icon). Pane: hosts a
// window in a docking pane.
enum class ToolKind { Button, Check, Label, Edit, Combo, Submenu, Separator, Message, Pane };

struct ToolLayout {
  ToolLayout() = default;
  ToolLayout(QString name, ToolKind kind, QString caption = QString(), bool separatorBefore = false,
             QString opens = QString())
      : name(std::move(name)), kind(kind), caption(std::move(caption)), separatorBefore(separatorBefore),
        opens(std::move(opens)) {}

  QString name;
  ToolKind kind = ToolKind::Button;
  QString caption;  // the design caption
  bool separatorBefore = false;
  QString opens;  // Submenu: the band it opens
  // The tool's picture (a toolbar shows it in place of the caption, which
  // becomes its tooltip) and its keys, shown in the menus; the keys are
  // taken by the tool's first entry only, so that one key never names two
  // actions.
  QIcon icon;
  QList<QKeySequence> keys;
};

// Which kinds a band takes: menu bar, drop-down and popup bands and toolbars
// take every kind but Message and Pane (the menu bar clickable ones and
// submenus only); a status bar takes Message and Label; a docking pane exactly
// one Pane. Menu bars, toolbars, status bars and panes need a QMainWindow
// host; drop-downs and popups do not.
struct BandLayout {
  QString name;
  BandKind kind = BandKind::Toolbar;
  DockSide side = DockSide::Top;  // toolbars and panes
  QList<ToolLayout> tools;
};

using ToolbarLayout = QList<BandLayout>;

class ToolbarControl : public QObject {
  Q_OBJECT

 public:
  // Builds the bands of `layout` on `host`, which owns the control. A layout
  // with two bands of one name, a tool name twice in one band, a kind a band
  // does not take, a submenu opening no drop-down band, or one band opened by
  // tools of different names is refused (kWrongKind) and nothing is built.
  [[nodiscard]] static hv::Result<ToolbarControl*> Create(QWidget& host, const ToolbarLayout& layout);
  ~ToolbarControl() override;

  // The tool names in the order the layout first names them (every name once).
  const QStringList& ToolNames() const { return toolNames_; }

  // States by tool name: every entry of the name.
  [[nodiscard]] hv::Result<bool> Enabled(const QString& tool) const;
  [[nodiscard]] hv::Status SetEnabled(const QString& tool, bool enabled);
  [[nodiscard]] hv::Result<bool> Checked(const QString& tool) const;
  [[nodiscard]] hv::Status SetChecked(const QString& tool, bool checked);
  [[nodiscard]] hv::Result<bool> Visible(const QString& tool) const;
  [[nodiscard]] hv::Status SetVisible(const QString& tool, bool visible);
  // One free value per tool name, of any type; invalid until set.
  [[nodiscard]] hv::Result<QVariant> Tag(const QString& tool) const;
  [[nodiscard]] hv::Status SetTag(const QString& tool, const QVariant& tag);

  // Bands. Visibility shows or hides a menu bar, toolbar, status bar or pane;
  // drop-downs and popups keep it as a value and show only when opened.
  [[nodiscard]] hv::Result<bool> BandVisible(const QString& band) const;
  [[nodiscard]] hv::Status SetBandVisible(const QString& band, bool visible);
  // Shows a drop-down or popup band as a popup menu at `at` (global
  // coordinates), at the mouse position without one, through the current
  // presenter; the chosen entry is reported by toolClicked before the return.
  [[nodiscard]] hv::Status PopupBand(const QString& band, std::optional<QPoint> at = std::nullopt);
  // Lays the bars out again after tools or bands were shown or hidden.
  void Relayout();

  // One band's entry of a tool.
  [[nodiscard]] hv::Result<QString> Caption(const QString& band, const QString& tool) const;
  [[nodiscard]] hv::Status SetCaption(const QString& band, const QString& tool, const QString& caption);
  [[nodiscard]] hv::Result<QString> ToolTip(const QString& band, const QString& tool) const;
  [[nodiscard]] hv::Status SetToolTip(const QString& band, const QString& tool, const QString& tip);
  // The text of an edit, combo, label or message tool. Writing a combo's text
  // selects its first entry of that text (kBadIndex when there is none).
  [[nodiscard]] hv::Result<QString> Text(const QString& band, const QString& tool) const;
  [[nodiscard]] hv::Status SetText(const QString& band, const QString& tool, const QString& text);
  // Selection of an edit tool: its start (the caret when nothing is selected)
  // and length. A combo's is 0 and 0.
  [[nodiscard]] hv::Result<int> SelStart(const QString& band, const QString& tool) const;
  [[nodiscard]] hv::Result<int> SelLength(const QString& band, const QString& tool) const;
  [[nodiscard]] hv::Status SetSelection(const QString& band, const QString& tool, int start, int length);
  // Gives an edit or combo tool the input focus and selects its whole text,
  // then lets pending events run (handlers may run inside this call).
  [[nodiscard]] hv::Status SetFocus(const QString& band, const QString& tool);

  // Combo tools: item texts with one 32-bit item data each; the selected index
  // is -1 for none.
  [[nodiscard]] hv::Status ComboAdd(const QString& band, const QString& tool, const QString& item);
  [[nodiscard]] hv::Status ComboClear(const QString& band, const QString& tool);
  [[nodiscard]] hv::Result<int> ComboIndex(const QString& band, const QString& tool) const;
  // -1 selects none; anything else outside the list is kBadIndex.
  [[nodiscard]] hv::Status SetComboIndex(const QString& band, const QString& tool, int index);
  [[nodiscard]] hv::Result<int> ComboCount(const QString& band, const QString& tool) const;
  [[nodiscard]] hv::Result<QString> ComboItem(const QString& band, const QString& tool, int index) const;
  [[nodiscard]] hv::Result<qint32> ComboItemData(const QString& band, const QString& tool, int index) const;
  [[nodiscard]] hv::Status SetComboItemData(const QString& band, const QString& tool, int index, qint32 data);
  // The index of the item added last, -1 after a clear.
  [[nodiscard]] hv::Result<int> ComboNewIndex(const QString& band, const QString& tool) const;

  // The status message tool: a text with an icon (a null picture shows none).
  [[nodiscard]] hv::Status SetMessage(const QString& band, const QString& tool, const QString& text,
                                      const QPixmap& icon);

  // Pane tools. The hosted window is reparented into the pane; setting none
  // takes the former one out (unparented, hidden, the caller's again). A pane
  // tool's window is enabled when both its own enabled state and its name's
  // are.
  [[nodiscard]] hv::Result<QWidget*> PaneWindow(const QString& band, const QString& tool) const;
  [[nodiscard]] hv::Status SetPaneWindow(const QString& band, const QString& tool, QWidget* window);
  [[nodiscard]] hv::Result<bool> PaneEnabled(const QString& band, const QString& tool) const;
  [[nodiscard]] hv::Status SetPaneEnabled(const QString& band, const QString& tool, bool enabled);

  // The entry's action (nullptr when there is none), for pictures and tests.
  QAction* Action(const QString& band, const QString& tool) const;
  // The band's menu, toolbar, status bar or dock widget (nullptr when unknown).
  QWidget* BandWidget(const QString& band) const;

 signals:
  void toolClicked(const QString& tool);
  void comboChanged(const QString& band, const QString& tool);
  void textChanged(const QString& band, const QString& tool);
  void keyDown(const QString& band, const QString& tool, int& keyCode, int shift);
  void keyPress(const QString& band, const QString& tool, int& charCode);
  void inputEnded(const QString& band, const QString& tool);
  void bandOpening(const QString& band, bool& cancel);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Entry;
  struct Band;
  struct State {
    bool enabled = true;
    bool checked = false;
    bool visible = true;
    QVariant tag;
  };

  explicit ToolbarControl(QWidget& host);
  void Build(const ToolbarLayout& layout);
  void AddEntry(Band& band, const ToolLayout& tool);
  void ApplyState(const QString& tool);
  void OnTriggered(const Entry& entry);
  void OnMenuOpening(Band& band);
  bool OnEditKey(Entry& entry, QKeyEvent& event);

  Band* FindBand(const QString& band) const;
  [[nodiscard]] hv::Result<Entry*> Find(const QString& band, const QString& tool) const;
  [[nodiscard]] hv::Result<Entry*> FindKind(const QString& band, const QString& tool, ToolKind kind) const;

  QWidget& host_;
  QMainWindow* window_;
  std::vector<std::unique_ptr<Band>> bands_;
  std::vector<std::unique_ptr<Entry>> entries_;
  QHash<QString, State> states_;
  QStringList toolNames_;
  QSet<QString> keyed_;  // tools whose standard keys an entry took
  QHash<const QObject*, Entry*> editors_;
  int popupDepth_ = 0;
  const QMenu* popping_ = nullptr;
};

}  // namespace hv::widgets
