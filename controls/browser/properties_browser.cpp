/*
 * Shows the rows of a model as a scrolling list, with one edit box and one button laid over the
 * current row and a popup for choices. Input reaches the child widgets first; they hand it to the
 * browser, which changes the model and then calls Sync to bring edit text, scroll range, editors
 * and painting in line with it. Typed text enters the model through CommitEdit, on Enter, on
 * IsValid or when the edit box loses the focus. The flags quietFocus_, inCommit_ and dying_ keep
 * focus changes caused by the control itself from committing a second time. Refusal messages and
 * the return to a refused row are queued, so they run after the event that caused them.
 */
#include "controls/browser/properties_browser.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <utility>

#include "controls/browser/grid_geometry.h"
#include "controls/browser/grid_widgets.h"
#include "platform/widgets/keyboard.h"
#include "platform/widgets/presenter.h"

namespace hv::browser {

// ---- events ---------------------------------------------------------------------

struct PropertiesBrowser::EventBridge : BrowserEvents {
  // Turns the model's callbacks into Qt signals. The arguments stay references, so a directly
  // connected slot can change Key or NewValue or set Cancel, and the model sees it when the emit
  // returns.
  explicit EventBridge(PropertiesBrowser* b) : browser(b) {}
  void ValidateBeforeChange(int Index, QString& Key, QVariant& NewValue, bool& Cancel) override {
    emit browser->ValidateBeforeChange(Index, Key, NewValue, Cancel);
  }
  void Moved(int Index, QString& Key) override { emit browser->Moved(Index, Key); }
  void ButtonClick(int Index, QString& Key) override { emit browser->ButtonClick(Index, Key); }
  PropertiesBrowser* browser;
};

// ---- creation -------------------------------------------------------------------

PropertiesBrowser::PropertiesBrowser(QWidget* parent)
    : QWidget(parent), bridge_(std::make_unique<EventBridge>(this)) {
  font_ = QFont(QStringLiteral("MS Sans Serif"));
  font_.setStyleHint(QFont::SansSerif);
  font_.setPointSize(8);
  // The model gets a bare pointer while bridge_ keeps the ownership, which is why the destructor
  // takes the pointer back first.
  model_.SetEvents(bridge_.get());

  list_ = new GridList(this);
  // Edit box and button are children of the viewport: they share the coordinates of ItemRect, are
  // clipped with the rows and are deleted together with list_.
  edit_ = new GridEdit(this, list_->viewport());
  button_ = new GridButton(this, list_->viewport());
  drop_ = new DropList(this);
  edit_->hide();
  button_->hide();
  setFocusProxy(list_);
  // Needs the list, the edit box and the drop list to exist. It comes before ApplyFrame, because
  // sizing the list leads to calculations with itemHeight_.
  UpdateFonts();
  ApplyFrame();

  // The current row's highlight and the button follow the focus.
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
    // Both ends count: `from` catches the focus leaving the control, `to` catches it arriving.
    // Moves between two foreign widgets cost nothing.
    if (IsOurs(from) || IsOurs(to)) {
      PlaceEditors();
      list_->viewport()->update();
    }
  });
}

PropertiesBrowser::~PropertiesBrowser() {
  // Set before anything is torn down. Sync, PlaceEditors, EditFocusOut, DropClosed and
  // ShowPendingRefusal test it and leave the half-dismantled control alone.
  dying_ = true;
  model_.SetEvents(nullptr);
  // Deleting a child that has the focus makes the application report a focus change, which must no
  // longer reach the lambda.
  disconnect(focusWatch_);
  // The children go while the model still exists: losing the focus on the way
  // out must find it.
  drop_->Abandon();
  delete drop_;
  // Takes the viewport with it, and so edit_ and button_ too; they must not be deleted separately.
  delete list_;
}

bool PropertiesBrowser::IsOurs(const QWidget* w) const {
  return w && (w == list_ || w == list_->viewport() || w == edit_ || w == button_ || w == drop_);
}

bool PropertiesBrowser::FocusInside() const { return IsOurs(QApplication::focusWidget()); }

// Null when no row is current, so callers test it before reading Style, Format or Actived.
const PropertyRow* PropertiesBrowser::CurrentRow() const {
  const int row = model_.CurrentIndex();
  return row >= 0 ? &model_.Row(row) : nullptr;
}

// Derives the three fonts and the item height from font_ at the list's resolution. Row positions,
// scroll range and editor rectangles depend on itemHeight_, so a later font change needs a Sync
// after this.
void PropertiesBrowser::UpdateFonts() {
  const int dpi = list_->logicalDpiY();
  fonts_.heading = GridFont(font_, dpi, QFont::Bold);
  fonts_.row = GridFont(font_, dpi, QFont::Normal);
  fonts_.value = fonts_.row;
  // Item height: the letter "D" in the font's own weight, and a pixel of air
  // above and below.
  itemHeight_ = QFontMetrics(GridFont(font_, dpi, -1)).size(Qt::TextSingleLine, QStringLiteral("D")).height() + 2;
  edit_->setFont(fonts_.value);
  drop_->setFont(fonts_.value);
}

void PropertiesBrowser::ApplyFrame() {
  // The margins must equal what paintEvent draws: one pixel for the border, two for the 3D edge,
  // so 3 with both. A smaller margin would let the list cover part of the frame.
  const int m = (border_ ? 1 : 0) + (appearance_ == hvBorder3D ? 2 : 0);
  setContentsMargins(m, m, m, m);
  list_->setGeometry(contentsRect());
  update();
}

void PropertiesBrowser::paintEvent(QPaintEvent*) {
  // Only the frame: the list covers the rest.
  QPainter p(this);
  QRect r = rect();
  // Draws a ring one pixel wide. Bottom and right come last, so the top right and bottom left
  // corners take the second colour.
  auto edge = [&p](const QRect& q, const QColor& topLeft, const QColor& bottomRight) {
    p.fillRect(QRect(q.left(), q.top(), q.width(), 1), topLeft);
    p.fillRect(QRect(q.left(), q.top(), 1, q.height()), topLeft);
    p.fillRect(QRect(q.left(), q.bottom(), q.width(), 1), bottomRight);
    p.fillRect(QRect(q.right(), q.top(), 1, q.height()), bottomRight);
  };
  if (border_) {
    edge(r, Qt::black, Qt::black);
    // Moves the rectangle one pixel inwards, so that the 3D rings lie inside the border instead of
    // over it.
    r.adjust(1, 1, -1, -1);
  }
  if (appearance_ == hvBorder3D) {
    edge(r, QColor(0x80, 0x80, 0x80), Qt::white);
    r.adjust(1, 1, -1, -1);
    edge(r, QColor(0x40, 0x40, 0x40), QColor(0xC0, 0xC0, 0xC0));
  }
}

void PropertiesBrowser::resizeEvent(QResizeEvent*) {
  list_->setGeometry(contentsRect());
  Sync();
}

// ---- state to screen ----------------------------------------------------------------

void PropertiesBrowser::Sync() {
  // The one path from model to screen, called after changes to the model. The order matters: text
  // first, then the scroll range, then the editors, then the repaint.
  if (dying_) return;
  // Without a pending text the box is left alone, so a Sync during typing keeps the user's
  // characters.
  if (auto t = model_.TakeEditText()) {
    edit_->setText(t->text);
    // Must follow setText, which resets the modified flag.
    edit_->setModified(t->modified);
    // Shows a long value from its beginning; setText leaves the cursor at the end.
    edit_->setCursorPosition(0);
  }
  // A shorter list can lower the scroll value, and ItemRect counts from that value. Placing the
  // editors first would put them on the old spot.
  list_->UpdateScrollRange();
  PlaceEditors();
  // While DirectRedraw is off the editors are still placed; just the repaint of the rows is held
  // back.
  if (redraw_) list_->viewport()->update();
}

int PropertiesBrowser::LabelColumn() const {
  // The qualified name picks the free function; the plain name would find this method and call it
  // again without end.
  return hv::browser::LabelColumn(model_.LabelWidth(), FigureRoom(model_, fonts_.value), list_->viewport()->width());
}

ItemLayout PropertiesBrowser::LayoutOf(int position) const {
  const auto& items = model_.ListItems();
  // A position outside the list gives an empty layout instead of reading past the items.
  if (position < 0 || position >= static_cast<int>(items.size())) return {};
  // ListItems maps a list position to a row index. The two differ as soon as some rows are not
  // listed, so a position must not be passed to Row directly.
  const PropertyRow& row = model_.Row(items[static_cast<std::size_t>(position)]);
  const bool withButton =
      position == model_.CurrentPosition() && (row.ExtStyle == hvCombo || row.ExtStyle == hvButton);
  return LayoutItem(row.Level, list_->ItemRect(position), LabelColumn(), NextListedIndent(model_, position),
                    withButton);
}

// Moves the focus to the list without committing. The edit box's focus-out arrives inside
// setFocus, where EditFocusOut sees quietFocus_ and stops after noting the row.
void PropertiesBrowser::QuietFocusList() {
  quietFocus_ = true;
  list_->setFocus(Qt::OtherFocusReason);
  quietFocus_ = false;
}

// Lays the edit box and the button over the current row, or hides them. It runs after scrolling,
// resizing and focus changes as well as from Sync, so it takes no text from the model and changes
// no row.
void PropertiesBrowser::PlaceEditors() {
  if (dying_) return;
  bool showEdit = false;
  bool showButton = false;
  const int position = model_.CurrentPosition();
  if (const PropertyRow* row = CurrentRow()) {
    const QRect item = list_->ItemRect(position);
    const bool withButton = row->ExtStyle == hvCombo || row->ExtStyle == hvButton;
    const ItemLayout l = LayoutItem(row->Level, item, LabelColumn(),
                                    NextListedIndent(model_, position), withButton);
    // Kept for OpenDropDown, which hangs the drop list on the value area of the current row.
    editorRect_ = l.value;
    if (row->Actived && IsEditableStyle(row->Style)) {
      // Leaves one pixel of the item free above and below: an item at y 30 and 15 high gives a box
      // at y 31, 13 high.
      edit_->setGeometry(l.value.left(), item.top() + 1, l.value.width(), item.height() - 2);
      showEdit = true;
    }
    if (withButton) {
      button_->identity = row->ExtStyle == hvButton ? GridButton::kEllipsis : GridButton::kList;
      button_->setGeometry(l.button);
      // The button stays in place but greyed while the row is inactive, the focus is elsewhere or
      // the control is locked.
      button_->setEnabled(row->Actived && FocusInside() && !locked_);
      button_->update();
      showButton = true;
    }
  }
  // A hidden editor must not take the focus out of the control with it.
  if (!showEdit && edit_->isVisible()) {
    if (edit_->hasFocus()) QuietFocusList();
    edit_->hide();
  } else if (showEdit && !edit_->isVisible()) {
    edit_->show();
  }
  if (!showButton && button_->isVisible()) {
    if (button_->hasFocus()) QuietFocusList();
    button_->hide();
  } else if (showButton && !button_->isVisible()) {
    button_->show();
  }
}

// ---- members of the control ------------------------------------------------------------

void PropertiesBrowser::Font(const QFont& font) {
  font_ = font;
  UpdateFonts();
  Sync();
}

hv::Result<int> PropertiesBrowser::Add(int Index, int Level, const QString& Key,
                                       const QString& Label, const QVariant& Value, hvStyle Style,
                                       hvExtStyle ExtStyle, int Format, bool Enabled, bool Visible) {
  auto r = model_.Add(Index, Level, Key, Label, Value, Style, ExtStyle, Format, Enabled, Visible);
  // Runs whether or not the row was added; the model's result goes back to the caller unchanged.
  Sync();
  return r;
}

void PropertiesBrowser::Update() {
  // The model knows no fonts, so it gets a function that measures a label in the bold heading font
  // or the row font.
  model_.Update([this](const QString& label, bool heading) {
    return QFontMetrics(heading ? fonts_.heading : fonts_.row).horizontalAdvance(label);
  });
  // Ends a phase of DirectRedraw(false): painting is on again before the Sync below asks for it.
  redraw_ = true;
  list_->viewport()->setUpdatesEnabled(true);
  list_->verticalScrollBar()->setValue(0);
  Sync();
}

void PropertiesBrowser::Clear() {
  // The rows go first, so that nothing is committed while the editors hide.
  model_.Clear();
  // Closes an open drop list without DropClosed, so that no choice is passed on to rows that are
  // gone.
  drop_->Abandon();
  button_->identity = GridButton::kNeutral;
  // A RestoreAfterRefusal still waiting in the queue finds no row here and does nothing.
  rememberedRow_ = -1;
  savedText_.clear();
  commitAccepted_ = true;
  lastEditor_ = nullptr;
  dropEntries_.clear();
  Sync();
}

hv::Status PropertiesBrowser::AddItemList(const QVariant& Index, const QVariant& Item) {
  hv::Status s = model_.AddItemList(Index, Item);
  Sync();
  return s;
}

hv::Status PropertiesBrowser::RemoveAllItemList(const QVariant& Index) {
  hv::Status s = model_.RemoveAllItemList(Index);
  Sync();
  return s;
}

hv::Status PropertiesBrowser::Value(const QVariant& Index, const QVariant& newValue) {
  // Hands back the model's status without a Sync, as do Label, Key, Showed, Actived and Collapsed
  // below. SetValue and its relatives do sync when Refresh is true.
  return model_.Value(Index, newValue);
}

hv::Status PropertiesBrowser::Label(const QVariant& Index, const QString& newLabel) {
  return model_.Label(Index, newLabel);
}

hv::Status PropertiesBrowser::Key(const QVariant& Index, const QString& newKey) {
  return model_.Key(Index, newKey);
}

hv::Status PropertiesBrowser::Showed(const QVariant& Index, bool newValue) {
  return model_.Showed(Index, newValue);
}

hv::Status PropertiesBrowser::Actived(const QVariant& Index, bool newValue) {
  return model_.Actived(Index, newValue);
}

hv::Status PropertiesBrowser::Collapsed(const QVariant& Index, bool newValue) {
  return model_.Collapsed(Index, newValue);
}

hv::Status PropertiesBrowser::SetValue(bool Refresh, const QVariant& Index, const QVariant& newValue) {
  hv::Status s = model_.SetValue(Refresh, Index, newValue);
  // With Refresh false a caller can change many rows and pay for one screen update at the end. The
  // same holds for the other Set methods with this parameter.
  if (Refresh) Sync();
  return s;
}

hv::Status PropertiesBrowser::SetLabel(bool Refresh, const QVariant& Index, const QString& newValue) {
  hv::Status s = model_.SetLabel(Refresh, Index, newValue);
  if (Refresh) Sync();
  return s;
}

hv::Status PropertiesBrowser::SetShowed(bool Refresh, const QVariant& Index, bool newValue) {
  hv::Status s = model_.SetShowed(Refresh, Index, newValue);
  if (Refresh) Sync();
  return s;
}

hv::Status PropertiesBrowser::SetActived(bool Refresh, const QVariant& Index, bool newValue) {
  hv::Status s = model_.SetActived(Refresh, Index, newValue);
  if (Refresh) Sync();
  return s;
}

hv::Status PropertiesBrowser::SetCollapsed(bool Refresh, const QVariant& Index, bool newValue) {
  hv::Status s = model_.SetCollapsed(Refresh, Index, newValue);
  if (Refresh) Sync();
  return s;
}

hv::Status PropertiesBrowser::CurrentIndex(int Index) {
  hv::Status s = model_.CurrentIndex(Index);
  Sync();
  // Comes after Sync, because scrolling to the row needs the new scroll range. Without a current
  // row the position is negative and nothing scrolls.
  list_->EnsureVisible(model_.CurrentPosition());
  return s;
}

hv::Status PropertiesBrowser::CurrentKey(const QString& Key) {
  hv::Status s = model_.CurrentKey(Key);
  Sync();
  list_->EnsureVisible(model_.CurrentPosition());
  return s;
}

bool PropertiesBrowser::IsValid() {
  // With no current row there is nothing to commit, which counts as valid.
  if (model_.CurrentIndex() < 0) return true;
  const auto r = CommitEdit();
  Sync();
  // The text is already committed, so the focus leaves the box quietly; an ordinary focus change
  // would commit it again.
  if (r.accepted && edit_->hasFocus()) QuietFocusList();
  if (!r.refusal.isEmpty()) TellRefusal(r.refusal);
  return r.accepted;
}

void PropertiesBrowser::DirectRedraw(bool value) {
  redraw_ = value;
  // Turning updates off on the viewport also holds back its children, the edit box and the button.
  list_->viewport()->setUpdatesEnabled(value);
  if (value) list_->viewport()->update();
}

void PropertiesBrowser::Border(bool value) {
  border_ = value;
  ApplyFrame();
}

void PropertiesBrowser::Appearance(hvAppearance value) {
  appearance_ = value;
  ApplyFrame();
}

void PropertiesBrowser::Locked(bool value) {
  locked_ = value;
  list_->setEnabled(!value);
  edit_->setEnabled(!value);
  button_->setEnabled(!value);
  drop_->setEnabled(!value);
  // Sets the button's state anew when the row has one: unlocking alone does not enable it, since
  // PlaceEditors also asks for an active row and the focus inside.
  Sync();
}

void PropertiesBrowser::SetDecimalSeparator(QChar sep) {
  model_.SetDecimalSeparator(sep);
  Sync();
}

// ---- input ------------------------------------------------------------------------------

void PropertiesBrowser::ListPressed(int position, int x) {
  // The position must be a valid one, as it is used without a check; the mouse handlers pass on
  // what PositionAt found and drop its -1.
  const PropertyRow& row = model_.Row(model_.ListItems()[static_cast<size_t>(position)]);
  // A press on a heading's mark goes to MarkClick; a press elsewhere on the row selects it.
  if (IsHeading(row.Level) && IsOnMark(x, IndentCount(row.Level)))
    model_.MarkClick(position);
  else
    model_.SelectByUser(position);
  Sync();
  list_->EnsureVisible(model_.CurrentPosition());
}

void PropertiesBrowser::ListNavigate(int position) {
  model_.SelectByUser(position);
  Sync();
  list_->EnsureVisible(model_.CurrentPosition());
}

void PropertiesBrowser::ListDoubleClicked(int position) {
  // The first press of the double click has already been handled by ListPressed. If the row did
  // not become current then, the second one must not act on a different row.
  if (position != model_.CurrentPosition()) return;
  const PropertyRow* row = CurrentRow();
  if (!row || !row->Actived) return;
  if (IsHeading(row->Level)) {
    model_.Toggle(position);
  } else if (IsEditableStyle(row->Style)) {
    // Places and fills the edit box before it gets the focus. The early return avoids the Sync at
    // the end, which could replace the text and drop the selection.
    Sync();
    edit_->setFocus(Qt::MouseFocusReason);
    edit_->selectAll();
    return;
  } else {
    model_.Cycle();
  }
  Sync();
}

void PropertiesBrowser::ListChar(QChar ch) {
  const PropertyRow* row = CurrentRow();
  if (!row) return;
  switch (ActionForListChar(*row, ch, model_.DecimalSeparator())) {
    case ListCharAction::StartEditing:
      // The current row may have been scrolled out of sight; typing brings it back before the box
      // opens.
      list_->EnsureVisible(model_.CurrentPosition());
      // A hidden widget cannot take the focus, so the box is shown first.
      if (!edit_->isVisible()) edit_->show();
      edit_->setFocus(Qt::OtherFocusReason);
      // Typing on the list replaces the value: 7 typed on a row showing 12 leaves 7, not 127.
      edit_->clear();
      // Clearing resets the flag. Set again here, it makes the emptied box count as changed even
      // if TypeChar refuses the character.
      edit_->setModified(true);
      edit_->TypeChar(ch);
      break;
    case ListCharAction::Cycle:
      model_.Cycle();
      Sync();
      break;
    case ListCharAction::Ignore:
      break;
  }
}

void PropertiesBrowser::ListAltKey(int key, bool keypad) {
  if (key == Qt::Key_Down) {
    // Alt+Down acts as a click on the row's button, so a row without one ignores it.
    if (!button_->isVisible()) return;
    ButtonClicked(button_->identity);
  } else if (keypad && (key == Qt::Key_Plus || key == Qt::Key_Minus)) {
    model_.Toggle(model_.CurrentPosition());
    Sync();
  }
}

BrowserModel::CommitResult PropertiesBrowser::CommitEdit() {
  // If anything takes the focus from the edit box while Commit runs, EditFocusOut sees this flag
  // and does not start a second commit.
  inCommit_ = true;
  const auto r = model_.Commit(edit_->text(), edit_->isModified());
  inCommit_ = false;
  return r;
}

bool PropertiesBrowser::EditAccepts(QChar ch) const {
  const PropertyRow* row = CurrentRow();
  if (!row) return false;
  // A typed character replaces the selection, so the filter has to judge the resulting text. With
  // 125 in the box and the 2 selected, start is 1 and length 1, and a typed 7 is judged as
  // replacing the 2.
  const int start = edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
  const int length = edit_->hasSelectedText() ? static_cast<int>(edit_->selectedText().size()) : 0;
  return AcceptsEditChar(row->Style, row->Format, model_.DecimalSeparator(), edit_->text(), start,
                         length, ch);
}

void PropertiesBrowser::EditRefused(QChar ch) {
  const PropertyRow* row = CurrentRow();
  if (!row) return;
  lastRefusal_ = EditRefusalText(row->Style, row->Format, ch);
  // A tip below the box rather than a message window: the user can go on typing.
  QToolTip::showText(edit_->mapToGlobal(QPoint(0, edit_->height())), lastRefusal_, edit_);
}

void PropertiesBrowser::EditEnter() {
  if (!CurrentRow()) return;
  const auto r = CommitEdit();
  Sync();
  // Accepted: back to the list. Refused: the typed text stays for correcting.
  if (r.accepted) QuietFocusList();
  if (!r.refusal.isEmpty()) TellRefusal(r.refusal);
}

void PropertiesBrowser::EditEscape() {
  const PropertyRow* row = CurrentRow();
  if (!row) return;
  edit_->setText(EscapeText(*row, model_.DecimalSeparator()));
  // The box keeps the focus. With the flag off, leaving it afterwards hands the model an
  // unmodified text.
  edit_->setModified(false);
}

void PropertiesBrowser::EditFocusOut() {
  // Noted before the tests below, so that quiet departures are recorded too; DropClosed uses
  // lastEditor_ to return the focus.
  lastEditor_ = edit_;
  rememberedRow_ = model_.CurrentIndex();
  rememberedKey_ = rememberedRow_ >= 0 ? model_.Row(rememberedRow_).Key : QString();
  // Stays true unless the commit below is refused, so that a queued restore has nothing to do
  // after a quiet departure.
  commitAccepted_ = true;
  if (inCommit_ || quietFocus_ || dying_) return;
  // Going to the row's own button is not leaving the row.
  if (!CurrentRow() || QApplication::focusWidget() == button_) return;
  const auto r = CommitEdit();
  commitAccepted_ = r.accepted;
  // Must be read before Sync, which may load another text into the box.
  savedText_ = edit_->text();
  // Queued because the click or key that took the focus away may still select another row; the
  // restore has to come after that. When the commit was accepted it returns at once.
  QMetaObject::invokeMethod(this, &PropertiesBrowser::RestoreAfterRefusal, Qt::QueuedConnection);
  Sync();
  // Told once the user is back in the row with the text (queued after the restore).
  if (!r.refusal.isEmpty()) TellRefusal(r.refusal);
}

void PropertiesBrowser::TellRefusal(const QString& refusal) {
  lastRefusal_ = refusal;
  // Consumed by ShowPendingRefusal, while lastRefusal_ keeps the text. Of two refusals before the
  // queue runs, the later is shown and the second call finds nothing.
  pendingRefusal_ = refusal;
  // The message is a modal window: never inside the key or focus event that
  // is still being delivered.
  QMetaObject::invokeMethod(this, &PropertiesBrowser::ShowPendingRefusal, Qt::QueuedConnection);
}

void PropertiesBrowser::ShowPendingRefusal() {
  const QString refusal = std::exchange(pendingRefusal_, QString());
  if (refusal.isEmpty() || dying_) return;
  // The message runs its own event loop, in which the control can be deleted. After it no member
  // may be touched until this pointer has been tested.
  const QPointer<PropertiesBrowser> alive(this);
  // The message takes the focus from the edit box: that is not leaving the row.
  quietFocus_ = true;
  hv::widgets::ShowMessage(refusal, window()->windowTitle(), hv::widgets::MessageButtons::Ok,
                           hv::widgets::MessageIcon::Warning);
  if (!alive) return;
  quietFocus_ = false;
  // The current row may have changed by now to one without an edit box.
  if (!edit_->isVisible()) return;
  edit_->setFocus(Qt::OtherFocusReason);
  edit_->selectAll();
}

void PropertiesBrowser::RestoreAfterRefusal() {
  if (rememberedRow_ < 0 || commitAccepted_) return;
  // The row itself is remembered, not its list position: a section opened or
  // closed meanwhile must not send the typed text into another row.
  const int row = rememberedRow_;
  // Rows may have been cleared or added before this queued call runs. The index counts only while
  // its row still has the remembered key.
  if (row >= model_.RowCount() || !KeysEqual(model_.Row(row).Key, rememberedKey_)) return;
  // The status is dropped because the test two lines below checks directly whether the row became
  // current.
  model_.CurrentIndex(row).ignore();
  Sync();
  if (model_.CurrentIndex() != row) return;
  list_->EnsureVisible(model_.CurrentPosition());
  if (!edit_->isVisible()) return;
  edit_->setFocus(Qt::OtherFocusReason);
  // After Sync, which may have filled the box with the row's stored value; the refused text has to
  // win.
  edit_->setText(savedText_);
  // Needed because setText reset the flag; otherwise the next commit would treat the restored text
  // as untouched.
  edit_->setModified(true);
}

void PropertiesBrowser::ButtonClicked(int identity) {
  // Reached from the button and from Alt+Down. With kNeutral neither branch applies and nothing
  // happens.
  if (identity == GridButton::kList) {
    OpenDropDown();
  } else if (identity == GridButton::kEllipsis) {
    model_.RaiseButtonClick();
    Sync();
  }
}

void PropertiesBrowser::OpenDropDown() {
  const auto d = model_.OpenDropDown(edit_->text());
  if (!d.open) return;
  // Kept until DropClosed, which needs the same entries to make sense of the chosen index.
  dropEntries_ = d.entries;
  drop_->Fill(d.entries, d.selected, itemHeight_);
  // In viewport coordinates, from the rectangle the last PlaceEditors stored. If it comes back 0
  // high, items of 15 pixels and a frame of 1 make the height 17.
  QRect g = DropListGeometry(editorRect_, static_cast<int>(d.entries.size()), itemHeight_);
  // An empty list still shows as one empty entry; the frame comes on top.
  g.setHeight(std::max(g.height(), itemHeight_) + 2 * drop_->frameWidth());
  // The drop list is a popup window of its own and is placed in screen coordinates, hence the
  // mapping.
  drop_->setGeometry(QRect(list_->viewport()->mapToGlobal(g.topLeft()), g.size()));
  drop_->show();
  drop_->setFocus(Qt::PopupFocusReason);
}

void PropertiesBrowser::DropClosed(int chosen) {
  if (dying_) return;
  // An index of -1 means closed without a choice; the model is told in either case and says where
  // the focus belongs.
  const auto focus = model_.CloseUp(chosen, dropEntries_);
  dropEntries_.clear();
  Sync();
  QWidget* target = list_;
  // Tested after Sync, which may just have hidden the edit box; a hidden one would not take the
  // focus, so the list gets it.
  if (focus == BrowserModel::FocusAfterCloseUp::LastEditor && lastEditor_ && lastEditor_->isVisible())
    target = lastEditor_;
  target->setFocus(Qt::PopupFocusReason);
  // Window systems that made the drop list the active window do not give the
  // activation back by themselves; that can only be asked once it has closed.
  QMetaObject::invokeMethod(
      this,
      [this, target = QPointer<QWidget>(target)] {
        // Runs after the popup has closed. The guarded pointer covers a target deleted in between,
        // and having `this` as context cancels the call if the control itself is gone.
        if (isActiveWindow() || !isVisible()) return;
        activateWindow();
        if (target) target->setFocus(Qt::PopupFocusReason);
      },
      Qt::QueuedConnection);
}

// ---- the list -------------------------------------------------------------------------------

GridList::GridList(PropertiesBrowser* owner) : QAbstractScrollArea(owner), owner_(owner) {
  // A bar that is always there keeps the viewport's width, and with it the columns, steady while
  // sections open and close. UpdateScrollRange greys it when everything fits.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The frame is drawn by PropertiesBrowser around the list.
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  QPalette pal = viewport()->palette();
  pal.setColor(QPalette::Base, Qt::white);
  viewport()->setPalette(pal);
  viewport()->setAutoFillBackground(true);
  verticalScrollBar()->setSingleStep(1);
}

// The scroll bar counts list items, not pixels; the other position calculations rely on that.
int GridList::TopPosition() const { return verticalScrollBar()->value(); }

int GridList::VisibleCount() const {
  // A viewport 100 high with items of 15 holds 6 whole items. At least 1 is reported, so that
  // paging and scrolling still move in a very low control.
  return std::max(1, viewport()->height() / std::max(1, owner_->itemHeight_));
}

int GridList::PositionAt(int y) const {
  // Needed because integer division rounds towards zero: y -5 would otherwise count as the top
  // row.
  if (y < 0) return -1;
  // With position 4 on top and items of 15, y 32 gives 4 + 2 = 6. The empty area below the last
  // item gives -1.
  const int p = TopPosition() + y / std::max(1, owner_->itemHeight_);
  return p < static_cast<int>(owner_->model_.ListItems().size()) ? p : -1;
}

QRect GridList::ItemRect(int position) const {
  const int h = owner_->itemHeight_;
  // Also valid for items out of view: position 2 with 4 on top and items of 15 lies at y -30. An
  // editor placed there moves out of sight with its row.
  return QRect(0, (position - TopPosition()) * h, viewport()->width(), h);
}

void GridList::UpdateScrollRange() {
  const int count = static_cast<int>(owner_->model_.ListItems().size());
  // The last page stays full: 20 items with 6 visible allow top positions 0 to 14.
  const int maximum = std::max(0, count - VisibleCount());
  verticalScrollBar()->setRange(0, maximum);
  verticalScrollBar()->setPageStep(VisibleCount());
  verticalScrollBar()->setEnabled(maximum > 0);
}

// Scrolls as little as possible. With 6 visible items and 0 on top, position 9 sets the top to 9 -
// 6 + 1 = 4, which makes it the last whole item.
void GridList::EnsureVisible(int position) {
  if (position < 0) return;
  if (position < TopPosition())
    verticalScrollBar()->setValue(position);
  else if (position >= TopPosition() + VisibleCount())
    verticalScrollBar()->setValue(position - VisibleCount() + 1);
}

void GridList::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), Qt::white);
  const int h = std::max(1, owner_->itemHeight_);
  const int count = static_cast<int>(owner_->model_.ListItems().size());
  // Includes the item cut off at the lower edge: 100 pixels with items of 15 draw seven items, the
  // seventh in part.
  const int last = std::min(count - 1, TopPosition() + viewport()->height() / h);
  const bool focus = owner_->FocusInside();
  // Taken from the active colour group, so that the highlight does not pale with the widget's own
  // state; `focus` tells the painter whether it applies.
  const QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);
  const int labelColumn = owner_->LabelColumn();
  for (int pos = TopPosition(); pos <= last; ++pos)
    PaintItem(p, owner_->model_, pos, ItemRect(pos), labelColumn, owner_->fonts_, focus, highlight);
  // The keys go to the current row, which the focus highlights; with none
  // yet, the first arrow key goes to the first row, which the mark frames.
  if (focus && owner_->model_.CurrentPosition() < 0 && count > 0 && TopPosition() == 0)
    hv::widgets::PaintFocusMark(p, ItemRect(0), palette());
}

void GridList::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // The selection stays where it is.
    emit owner_->RightClick();
    event->accept();
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  const int position = PositionAt(event->position().toPoint().y());
  if (position >= 0) owner_->ListPressed(position, event->position().toPoint().x());
}

void GridList::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  // A drag beyond the edge stays on the outermost row. At 100 pixels and items of 15, y 140
  // becomes 99, the seventh, cut-off item; ListNavigate makes it current and scrolls down by one,
  // so further moves keep scrolling.
  const int y = std::clamp(event->position().toPoint().y(), 0, std::max(0, viewport()->height() - 1));
  const int position = PositionAt(y);
  // Dragging selects through ListNavigate, not ListPressed, so passing over a heading's mark does
  // not toggle its section.
  if (position >= 0) owner_->ListNavigate(position);
}

void GridList::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int position = PositionAt(event->position().toPoint().y());
  if (position >= 0) owner_->ListDoubleClicked(position);
}

bool GridList::event(QEvent* event) {
  // Accepting the override tells Qt to deliver F1 as an ordinary key press, which keyPressEvent
  // then turns into the help signal.
  if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
    event->accept();
    return true;
  }
  return QAbstractScrollArea::event(event);
}

void GridList::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_F1) {
    emit owner_->HelpContext();
    return;
  }
  // Keys pressed with Alt end here, so they neither navigate nor start an edit.
  if (event->modifiers() & Qt::AltModifier) {
    owner_->ListAltKey(key, event->modifiers() & Qt::KeypadModifier);
    return;
  }
  const int count = static_cast<int>(owner_->model_.ListItems().size());
  const int current = owner_->model_.CurrentPosition();
  int target = -2;
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Left:
      target = current < 0 ? 0 : current - 1;
      break;
    case Qt::Key_Down:
    case Qt::Key_Right:
      target = current < 0 ? 0 : current + 1;
      break;
    case Qt::Key_PageUp:
      target = current < 0 ? 0 : current - std::max(1, VisibleCount() - 1);
      break;
    case Qt::Key_PageDown:
      // A page is one less than the whole items shown, so one row stays in view for orientation:
      // with 6 visible, position 7 goes to 12.
      target = current < 0 ? 0 : current + std::max(1, VisibleCount() - 1);
      break;
    case Qt::Key_Home:
      target = 0;
      break;
    case Qt::Key_End:
      target = count - 1;
      break;
    default:
      break;
  }
  if (target != -2) {
    // Overshooting stops at the last row: 22 in a list of 20 becomes 19. In an empty list the key
    // does nothing.
    if (count > 0) owner_->ListNavigate(std::clamp(target, 0, count - 1));
    return;
  }
  QString text = event->text();
  // TypeChar recognises backspace by this character, so it is set whatever text the event carries.
  if (key == Qt::Key_Backspace) text = QStringLiteral("\b");
  // Every character is the list's own: typed characters never scroll it.
  for (const QChar ch : text) owner_->ListChar(ch);
}

void GridList::focusOutEvent(QFocusEvent* event) {
  // Lets DropClosed return the focus to the list if the user came from there.
  owner_->lastEditor_ = this;
  QAbstractScrollArea::focusOutEvent(event);
}

// Accepted so that the event does not travel on to the parent; the right click was already
// reported in mousePressEvent.
void GridList::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

void GridList::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Before PlaceEditors, since a taller viewport can lower the scroll value from which the
  // editors' places are counted.
  UpdateScrollRange();
  owner_->PlaceEditors();
}

// Called when the scroll bar's value changes. The bar counts items, so the pixels are not shifted:
// the editors move to their new places and the rows are painted again.
void GridList::scrollContentsBy(int, int) {
  owner_->PlaceEditors();
  viewport()->update();
}

// ---- the edit box --------------------------------------------------------------------------

GridEdit::GridEdit(PropertiesBrowser* owner, QWidget* parent) : QLineEdit(parent), owner_(owner) {
  setFrame(false);
  setContextMenuPolicy(Qt::NoContextMenu);  // its paste would pass the filter by
  // Dropped text would not go through EditAccepts either.
  setAcceptDrops(false);
  // Reached by a click or from the list, not with Tab.
  setFocusPolicy(Qt::ClickFocus);
  // The line edit keeps two pixels before its text; take them back so that the
  // text stands where the grid draws the value.
  setTextMargins(-2, 0, 0, 0);
  QPalette pal = palette();
  pal.setColor(QPalette::Base, Qt::white);
  pal.setColor(QPalette::Text, Qt::black);
  setPalette(pal);
}

// Gives a character typed on the list the same filter as one typed in the box.
void GridEdit::TypeChar(QChar ch) {
  if (!owner_->EditAccepts(ch)) {
    owner_->EditRefused(ch);
    return;
  }
  if (ch == u'\b')
    backspace();
  else
    insert(QString(ch));
  // Counts as an edit even if backspace found nothing to delete.
  setModified(true);
}

void GridEdit::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Accepted at the start, so that keys dropped below do not travel on to the parent widgets.
  event->accept();
  if (event->modifiers() & Qt::AltModifier) {
    if (key == Qt::Key_Down) owner_->ListAltKey(Qt::Key_Down, false);
    return;
  }
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      owner_->EditEnter();
      return;
    case Qt::Key_Escape:
      owner_->EditEscape();
      return;
    case Qt::Key_F1:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      return;
    default:
      break;
  }
  const PropertyRow* row = owner_->CurrentRow();
  if (!row) return;
  const bool numeric = row->Style != hvText;
  if (event->matches(QKeySequence::Paste)) {
    // A number is checked character by character as it is typed; a pasted text would skip that, so
    // numeric rows take none.
    if (numeric) return;
    const QString pasted = QApplication::clipboard()->text();
    // For text rows a positive Format is the greatest length; otherwise 256 applies.
    const int limit = row->Format > 0 ? row->Format : 256;
    // The selection is replaced and does not count. With a limit of 10, 8 characters and 3 of them
    // selected, 5 more fit exactly; 6 are refused as a whole, not cut.
    if (text().size() - selectedText().size() + pasted.size() > limit) return;
    QLineEdit::keyPressEvent(event);
    return;
  }
  if (key == Qt::Key_Backspace) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  const QString typed = event->text();
  if (!typed.isEmpty()) {
    const QChar ch = typed.at(0);
    if (ch.category() == QChar::Other_Control) {
      // Shortcuts such as cut and undo: harmless in text, refused in numbers.
      if (numeric) return;
    } else if (!owner_->EditAccepts(ch)) {
      owner_->EditRefused(ch);
      return;
    }
  } else if (numeric && (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Undo) ||
                         event->matches(QKeySequence::Redo))) {
    // The same shortcuts when the key event carries no text and so passes the control-character
    // test by.
    return;
  }
  QLineEdit::keyPressEvent(event);
}

// Composed text arrives here and not in keyPressEvent, so the length limit is applied again.
// Numeric rows take no composed text at all.
void GridEdit::inputMethodEvent(QInputMethodEvent* event) {
  const PropertyRow* row = owner_->CurrentRow();
  const int limit = row && row->Format > 0 ? row->Format : 256;
  if (!row || row->Style != hvText ||
      text().size() - selectedText().size() + event->commitString().size() > limit) {
    event->accept();
    return;
  }
  QLineEdit::inputMethodEvent(event);
}

void GridEdit::focusOutEvent(QFocusEvent* event) {
  owner_->EditFocusOut();
  QLineEdit::focusOutEvent(event);
}

// ---- the button ------------------------------------------------------------------------------

GridButton::GridButton(PropertiesBrowser* owner, QWidget* parent) : QAbstractButton(parent) {
  // A click gives the button the focus, which EditFocusOut recognises as staying in the row.
  setFocusPolicy(Qt::ClickFocus);
  // The identity is read at the moment of the click, as PlaceEditors changes it from row to row.
  connect(this, &QAbstractButton::clicked, owner, [this, owner] { owner->ButtonClicked(identity); });
}

QSize GridButton::sizeHint() const { return QSize(kButtonWidth, 15); }

void GridButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintButtonFace(p, rect(), isDown(), isEnabled(), identity == kEllipsis);
}

// ---- the drop list ---------------------------------------------------------------------------

DropList::DropList(PropertiesBrowser* owner) : QListWidget(owner), owner_(owner) {
  // As a popup it closes by itself on a click outside; hideEvent then reports that no entry was
  // chosen.
  setWindowFlags(Qt::Popup);
  setFrameShape(QFrame::Box);
  setLineWidth(1);
  setUniformItemSizes(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Without tracking, itemEntered would come only with a button held down; with it the current
  // entry follows the mouse.
  setMouseTracking(true);
  connect(this, &QListWidget::itemEntered, this, [this](QListWidgetItem* item) { setCurrentItem(item); });
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Choose(row(item)); });
}

void DropList::Fill(const QStringList& entries, int selected, int entryHeight) {
  clear();
  chosen_ = -1;
  abandoned_ = false;
  for (const QString& e : entries) {
    // Passing the list as parent appends the item and gives the list its ownership.
    auto* item = new QListWidgetItem(e, this);
    item->setSizeHint(QSize(0, entryHeight));
  }
  if (selected >= 0 && selected < count()) {
    setCurrentRow(selected);
    scrollToItem(item(selected));
  } else {
    // No entry is preselected when the index is out of range; Enter then reports -1, the same as
    // Escape.
    setCurrentRow(-1);
  }
}

void DropList::Abandon() {
  // Hiding a hidden list sends no hide event, so the flag would stay set with nothing to clear it.
  if (!isVisible()) return;
  abandoned_ = true;
  hide();
}

void DropList::Choose(int entry) {
  // Set before hide, because hideEvent runs inside that call and reads it.
  chosen_ = entry;
  hide();
}

void DropList::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F4:
      Choose(currentRow());
      return;
    case Qt::Key_Escape:
      Choose(-1);
      return;
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (event->modifiers() & Qt::AltModifier) {
        // Alt with Up or Down closes the list and takes the current entry, just as Enter and F4
        // do.
        Choose(currentRow());
        return;
      }
      break;
    default:
      break;
  }
  QListWidget::keyPressEvent(event);
}

// The common end of each way to close: a choice, Escape, a click outside or Abandon. Reporting
// from here gives the owner one call per closing.
void DropList::hideEvent(QHideEvent* event) {
  QListWidget::hideEvent(event);
  const int chosen = chosen_;
  // Reset before the owner is told, so that an old choice cannot be reported for a later closing.
  chosen_ = -1;
  if (abandoned_) {
    abandoned_ = false;
    return;
  }
  owner_->DropClosed(chosen);
}

}  // namespace hv::browser
