// PropertiesBrowser: the two-column property grid control. Rows are added by
// the host, nested by level into collapsible sections, and the current row's
// value is edited in place; every change the user commits is offered to the
// host through ValidateBeforeChange before it is stored.
//
// The rows, the listing and the editing decisions live in BrowserModel; this
// widget draws them and passes the user's input on.
#pragma once

#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <memory>

#include "controls/browser/browser_model.h"
#include "controls/browser/browser_types.h"
#include "controls/browser/grid_geometry.h"
#include "controls/browser/grid_painter.h"
#include "base/status.h"

namespace hv::browser {

class GridList;
class GridEdit;
class GridButton;
class DropList;

class PropertiesBrowser : public QWidget {
  Q_OBJECT

 public:
  explicit PropertiesBrowser(QWidget* parent = nullptr);
  ~PropertiesBrowser() override;

  // ---- stock properties -------------------------------------------------
  QFont Font() const { return font_; }
  void Font(const QFont& font);
  bool Enabled() const { return enabled_; }
  void Enabled(bool value) { enabled_ = value; }
  WId Window() const { return effectiveWinId(); }
  bool TabStop() const { return tabStop_; }
  void TabStop(bool value) { tabStop_ = value; }
  bool Valid() const { return valid_; }
  void Valid(bool value) { valid_ = value; }

  // ---- rows ---------------------------------------------------------------
  // Index -1 appends; returns the new row's index. The row is listed by the
  // next Update.
  hv::Result<int> Add(int Index, int Level, const QString& Key, const QString& Label,
                      const QVariant& Value, hvStyle Style, hvExtStyle ExtStyle, int Format = 0,
                      bool Enabled = true, bool Visible = true);
  void Update();
  void Clear();
  // Index: a row number or a row key.
  hv::Status AddItemList(const QVariant& Index, const QVariant& Item);
  hv::Status RemoveAllItemList(const QVariant& Index);
  hv::Result<int> SearchIndex(const QString& Key) const { return model_.SearchIndex(Key); }
  // The last refusal the user was told: a keystroke the edit box refused, or
  // a committed text a number row does not take (empty before any).
  const QString& LastRefusal() const { return lastRefusal_; }
  hv::Result<int> CheckIndex(const QVariant& Index) const { return model_.CheckIndex(Index); }

  hv::Result<QVariant> Value(const QVariant& Index) const { return model_.Value(Index); }
  hv::Status Value(const QVariant& Index, const QVariant& newValue);
  hv::Result<QString> Label(const QVariant& Index) const { return model_.Label(Index); }
  hv::Status Label(const QVariant& Index, const QString& newLabel);
  hv::Result<QString> Key(const QVariant& Index) const { return model_.Key(Index); }
  hv::Status Key(const QVariant& Index, const QString& newKey);
  hv::Result<bool> Showed(const QVariant& Index) const { return model_.Showed(Index); }
  hv::Status Showed(const QVariant& Index, bool newValue);
  hv::Result<bool> Actived(const QVariant& Index) const { return model_.Actived(Index); }
  hv::Status Actived(const QVariant& Index, bool newValue);
  hv::Result<bool> Collapsed(const QVariant& Index) const { return model_.Collapsed(Index); }
  hv::Status Collapsed(const QVariant& Index, bool newValue);
  hv::Status Range(const QVariant& Index, double smallest, double largest) {
    return model_.Range(Index, smallest, largest);
  }

  hv::Status SetValue(bool Refresh, const QVariant& Index, const QVariant& newValue);
  hv::Status SetLabel(bool Refresh, const QVariant& Index, const QString& newValue);
  hv::Status SetShowed(bool Refresh, const QVariant& Index, bool newValue);
  hv::Status SetActived(bool Refresh, const QVariant& Index, bool newValue);
  hv::Status SetCollapsed(bool Refresh, const QVariant& Index, bool newValue);

  // Index of the current row, -1 for none. The put selects a listed row and
  // raises nothing.
  int CurrentIndex() const { return model_.CurrentIndex(); }
  hv::Status CurrentIndex(int Index);
  // Key of the current row; a null text when there is none.
  QString CurrentKey() const { return model_.CurrentKey(); }
  hv::Status CurrentKey(const QString& Key);

  // Commits the edit box's text for the current row; false when the host
  // refused it.
  bool IsValid();
  // Switches the grid's redrawing on or off around a long run of changes.
  void DirectRedraw(bool value);

  bool Border() const { return border_; }
  void Border(bool value);
  hvAppearance Appearance() const { return appearance_; }
  void Appearance(hvAppearance value);
  // Locked: nothing can be selected, typed or toggled.
  bool Locked() const { return locked_; }
  void Locked(bool value);

  // The model behind the grid (read-only use: tests and drawing).
  const BrowserModel& Model() const { return model_; }
  // The separator is read from the user's locale at creation.
  void SetDecimalSeparator(QChar sep);
  // Item height in pixels.
  int ItemHeight() const { return itemHeight_; }
  // The label column's width now (LabelColumn of grid_geometry.h).
  int LabelColumn() const;
  // Where the item at list position `position` draws its parts, in the
  // list's viewport (the list: the child that scrolls the items).
  ItemLayout LayoutOf(int position) const;
  const GridFonts& Fonts() const { return fonts_; }

 signals:
  void ValidateBeforeChange(int Index, QString& Key, QVariant& NewValue, bool& Cancel);
  void Moved(int Index, QString& Key);
  void ButtonClick(int Index, QString& Key);
  void RightClick();
  void HelpContext();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class GridList;
  friend class GridEdit;
  friend class GridButton;
  friend class DropList;

  // The model's events leave as the signals above.
  struct EventBridge;

  // Brings the children up to the model: edit text, scroll range, editors,
  // redraw.
  void Sync();
  void PlaceEditors();
  void UpdateFonts();
  void ApplyFrame();
  bool FocusInside() const;
  bool IsOurs(const QWidget* w) const;
  const PropertyRow* CurrentRow() const;
  // Moves the focus to the list without committing the edit box on the way.
  void QuietFocusList();

  // Input, forwarded by the children.
  void ListPressed(int position, int x);
  void ListDoubleClicked(int position);
  void ListChar(QChar ch);
  void ListAltKey(int key, bool keypad);
  void ListNavigate(int position);
  void EditEnter();
  void EditEscape();
  void EditFocusOut();
  void RestoreAfterRefusal();
  void ButtonClicked(int identity);
  void OpenDropDown();
  void DropClosed(int chosen);
  BrowserModel::CommitResult CommitEdit();
  bool EditAccepts(QChar ch) const;
  // Tells the user at the edit box that `ch` was refused, and why.
  void EditRefused(QChar ch);
  // Tells the user, through the presenter and after the event in progress,
  // that the row refused the committed text; the edit box keeps it.
  void TellRefusal(const QString& refusal);
  void ShowPendingRefusal();

  BrowserModel model_;
  std::unique_ptr<EventBridge> bridge_;
  GridList* list_ = nullptr;
  GridEdit* edit_ = nullptr;
  QString lastRefusal_;
  QString pendingRefusal_;
  GridButton* button_ = nullptr;
  DropList* drop_ = nullptr;

  QFont font_;
  bool enabled_ = true;
  bool tabStop_ = true;
  bool valid_ = true;
  bool border_ = false;
  hvAppearance appearance_ = hvBorderNone;
  bool locked_ = false;
  bool redraw_ = true;
  int itemHeight_ = 15;
  GridFonts fonts_;

  // Editing state.
  QPointer<QWidget> lastEditor_;
  int rememberedRow_ = -1;  // row index (not list position) left with a refused text
  QString rememberedKey_;
  QString savedText_;
  bool commitAccepted_ = true;
  bool inCommit_ = false;
  bool quietFocus_ = false;
  bool dying_ = false;
  QStringList dropEntries_;
  QRect editorRect_;
  QMetaObject::Connection focusWatch_;
};

}  // namespace hv::browser
