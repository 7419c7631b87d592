// The property grid without its window: the row table, the list of rows that
// are currently shown, the current row, and every decision of editing (commit,
// cycle, drop-down lists) with the events they raise. The widget only draws
// this state and forwards the user's input to it.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

#include "controls/browser/browser_types.h"
#include "controls/browser/browser_values.h"
#include "base/status.h"

namespace hv::browser {

class BrowserModel {
 public:
  explicit BrowserModel(QChar decimalSeparator = LocaleDecimalSeparator());

  // Where the events go (none: nothing is raised and nothing refused).
  void SetEvents(BrowserEvents* events) { events_ = events; }

  QChar DecimalSeparator() const { return sep_; }
  // The separator is the user's, read at creation; tests set another one.
  void SetDecimalSeparator(QChar sep) { sep_ = sep; }

  // ---- rows -------------------------------------------------------------
  int RowCount() const { return static_cast<int>(rows_.size()); }
  const PropertyRow& Row(int index) const { return rows_.at(static_cast<size_t>(index)); }

  // An Index is a row number (16- or 32-bit integer) or a key (text).
  hv::Result<int> CheckIndex(const QVariant& Index) const;
  hv::Result<int> SearchIndex(const QString& Key) const;

  hv::Result<int> Add(int Index, int Level, const QString& Key, const QString& Label,
                      const QVariant& Value, hvStyle Style, hvExtStyle ExtStyle, int Format = 0,
                      bool Enabled = true, bool Visible = true);
  hv::Status AddItemList(const QVariant& Index, const QVariant& Item);
  hv::Status RemoveAllItemList(const QVariant& Index);

  hv::Result<QVariant> Value(const QVariant& Index) const;
  hv::Status Value(const QVariant& Index, const QVariant& newValue);
  hv::Result<QString> Label(const QVariant& Index) const;
  hv::Status Label(const QVariant& Index, const QString& newLabel);
  hv::Result<QString> Key(const QVariant& Index) const;
  hv::Status Key(const QVariant& Index, const QString& newKey);
  hv::Result<bool> Showed(const QVariant& Index) const;
  hv::Status Showed(const QVariant& Index, bool newValue);
  hv::Result<bool> Actived(const QVariant& Index) const;
  hv::Status Actived(const QVariant& Index, bool newValue);
  hv::Result<bool> Collapsed(const QVariant& Index) const;
  hv::Status Collapsed(const QVariant& Index, bool newValue);
  // The values a number row takes (PropertyRow::Smallest, Largest); a
  // smallest above the largest is E_INVALIDARG.
  hv::Status Range(const QVariant& Index, double smallest, double largest);

  // The Set... members store like the plain puts and, with Refresh, bring the
  // list up to date at once.
  hv::Status SetValue(bool Refresh, const QVariant& Index, const QVariant& newValue);
  hv::Status SetLabel(bool Refresh, const QVariant& Index, const QString& newValue);
  hv::Status SetShowed(bool Refresh, const QVariant& Index, bool newValue);
  hv::Status SetActived(bool Refresh, const QVariant& Index, bool newValue);
  hv::Status SetCollapsed(bool Refresh, const QVariant& Index, bool newValue);

  // Width in pixels of a label drawn in the heading (bold) or row font.
  using Measure = std::function<int(const QString& label, bool heading)>;
  // Recomputes the label-column width and lists the rows afresh; no row is
  // current afterwards.
  void Update(const Measure& measure);
  // Removes every row.
  void Clear();

  // ---- the list -----------------------------------------------------------
  const std::vector<int>& ListItems() const { return list_; }
  int LabelWidth() const { return labelWidth_; }
  // The list position showing the row; -1 when it is not listed.
  int ListPosition(int row) const;
  // List position of the current row, -1 for none.
  int CurrentPosition() const { return current_; }

  int CurrentIndex() const;
  hv::Status CurrentIndex(int Index);
  // A null text when no row is current.
  QString CurrentKey() const;
  hv::Status CurrentKey(const QString& Key);

  // The user moves the selection: raises Moved when another row becomes current.
  void SelectByUser(int position);
  // A press on the expand/collapse box of the heading at `position`: toggles
  // it and raises Moved when that makes another row current.
  void MarkClick(int position);
  // Opens or closes the section of the heading listed at `position` and makes
  // it current; property rows do not react.
  void Toggle(int position);

  // ---- editing ------------------------------------------------------------
  struct CommitResult {
    bool accepted = true;  // false: the handler refused, the old value stays
    bool raised = false;   // ValidateBeforeChange was raised
    // Set when the row itself refused the text (a number row's text that is no
    // number it takes): what the user is to be told. Nothing was raised.
    QString refusal;
  };
  // Commits the edit box text for the current row. `edited` tells whether the
  // user changed the text since it was loaded from the row: an untouched text
  // is the row's own value and commits nothing.
  CommitResult Commit(const QString& text, bool edited);

  // Space on a Boolean row, or a double-click on a row that is not typed into.
  void Cycle();

  struct DropDown {
    bool open = false;
    QStringList entries;
    int selected = -1;
  };
  // The entries offered by the current row's drop-down list.
  DropDown OpenDropDown(const QString& editText) const;
  enum class FocusAfterCloseUp { LastEditor, List };
  // The drop list closed with entry `chosen` (-1: none chosen).
  FocusAfterCloseUp CloseUp(int chosen, const QStringList& entries);

  // Raises ButtonClick for the current row.
  void RaiseButtonClick();

  // What the edit box should now show: set whenever the current row changes or
  // its value is stored or refreshed. `modified`: the text is not the row's own.
  struct EditText {
    QString text;
    bool modified = false;
  };
  std::optional<EditText> TakeEditText();

 private:
  hv::Status CheckRow(int index) const;
  hv::Status Convert(PropertyRow& row, const QVariant& v);
  // Rows of the section of heading `row`: [row + 1, SectionEnd(row)).
  int SectionEnd(int row) const;
  void RemoveSection(int row, int position);
  void InsertSection(int row, int position);
  void Select(int position);
  void RequestEditText();
  // Raises ValidateBeforeChange and stores what comes back; false when refused.
  bool RaiseAndStore(int row, const QVariant& candidate, bool* raised = nullptr);
  // After an event whose Key argument the handler may have replaced.
  bool RowStillThere(int row, const QString& keyBefore) const;
  void ApplyKeyChange(int row, const QString& keyBefore, const QString& keyAfter);

  QChar sep_;
  BrowserEvents* events_ = nullptr;
  std::vector<PropertyRow> rows_;
  std::vector<int> list_;
  int current_ = -1;
  int labelWidth_ = 0;
  std::optional<EditText> editText_;
};

// Indentation steps of a row: (Level - 1) / 2, never below 0.
int IndentCount(int level);
inline bool IsHeading(int level) { return level % 2 != 0; }

}  // namespace hv::browser
