/*
 * Keeps the rows of a property grid in a flat table whose levels form nested sections, and beside
 * it list_, the ascending numbers of the rows now listed. A section is the run of deeper rows
 * directly behind its heading. current_ is a position in list_, not a row number, so code that
 * changes the list must find the current row again. Edits by the user pass through RaiseAndStore,
 * which raises the event, checks that the row is still there and only then stores. The text meant
 * for the edit box waits in editText_ until it is taken.
 */
#include "controls/browser/browser_model.h"

#include <QMetaType>

#include <algorithm>

namespace hv::browser {

namespace {

// Values of different types never count as equal, so Int 1 and Bool true differ. Commit and
// CloseUp use this to raise no event for an unchanged value.
bool SameValue(const QVariant& a, const QVariant& b) {
  if (a.isValid() != b.isValid()) return false;
  if (!a.isValid()) return true;
  if (a.typeId() != b.typeId()) return false;
  switch (a.typeId()) {
    case QMetaType::QString:
      return a.toString() == b.toString();
    case QMetaType::Float:
      return a.toFloat() == b.toFloat();
    case QMetaType::Int:
      return a.toInt() == b.toInt();
    case QMetaType::Bool:
      return a.toBool() == b.toBool();
    default:
      return a == b;
  }
}

}  // namespace

// Levels 1 and 2 give 0 steps, 3 and 4 give 1, so a heading and the rows one level below it share
// an indent.
int IndentCount(int level) { return std::max(0, (level - 1) / 2); }

BrowserModel::BrowserModel(QChar decimalSeparator) : sep_(decimalSeparator) {}

// ---- index resolution -------------------------------------------------------

hv::Status BrowserModel::CheckRow(int index) const {
  if (index < 0 || index >= RowCount()) return hv::Code::E_INVALIDARG;
  return hv::Status();
}

// Other types are not converted: a double or a 64-bit integer is refused even when it would fit. A
// text is only a key, so "3" never means row 3.
hv::Result<int> BrowserModel::CheckIndex(const QVariant& Index) const {
  if (!Index.isValid()) return hv::Code::E_INVALIDARG;
  switch (Index.typeId()) {
    case QMetaType::QString:
      return SearchIndex(Index.toString());
    case QMetaType::Int:
    case QMetaType::Short: {
      const int i = Index.toInt();
      HV_TRY(CheckRow(i));
      return i;
    }
    default:
      return hv::Code::E_INVALIDARG;
  }
}

// Add, the Key put and ApplyKeyChange search here first and turn down a key that is found, which
// keeps the keys unique.
hv::Result<int> BrowserModel::SearchIndex(const QString& Key) const {
  for (int i = 0; i < RowCount(); ++i)
    if (KeysEqual(rows_[static_cast<size_t>(i)].Key, Key)) return i;
  return hv::Code::E_INVALIDARG;
}

// ---- rows -------------------------------------------------------------------

hv::Status BrowserModel::Convert(PropertyRow& row, const QVariant& v) {
  // The row is written only after the conversion succeeded, so a refused value leaves the old one
  // in place.
  HV_ASSIGN(QVariant converted, ConvertValue(v, row.Style, row.ExtStyle, sep_));
  row.Value = std::move(converted);
  return hv::Status();
}

hv::Result<int> BrowserModel::Add(int Index, int Level, const QString& Key, const QString& Label,
                                  const QVariant& Value, hvStyle Style, hvExtStyle ExtStyle,
                                  int Format, bool Enabled, bool Visible) {
  if (SearchIndex(Key).ok()) return hv::Code::E_INVALIDARG;
  // Any Index but -1 must name an existing row, which the new one is put in front of; an empty
  // table therefore takes only -1.
  if (Index != -1 && (Index < 0 || Index >= RowCount())) return hv::Code::E_INVALIDARG;
  PropertyRow row;
  row.Level = Level;
  row.Key = Key;
  row.Label = Label;
  row.Style = Style;
  row.ExtStyle = ExtStyle;
  row.Format = Format;
  row.Collapsed = false;
  row.Actived = Enabled;
  row.Showed = Visible;
  // Converted before the row exists, so that a refused value leaves no row.
  HV_TRY(Convert(row, Value));
  if (Index == -1) {
    rows_.push_back(std::move(row));
    return RowCount() - 1;
  }
  // Inserting in front of row 2 turns a list {0, 2, 3} into {0, 3, 4}. current_ is a list position
  // and needs no change. The new row is not listed here.
  rows_.insert(rows_.begin() + Index, std::move(row));
  // The list carries row indices: those at or behind the new row move up.
  for (int& item : list_)
    if (item >= Index) ++item;
  return Index;
}

hv::Status BrowserModel::AddItemList(const QVariant& Index, const QVariant& Item) {
  HV_ASSIGN(const int i, CheckIndex(Index));
  PropertyRow& row = rows_[static_cast<size_t>(i)];
  row.Items.append(ConvertItem(Item, row.Style, sep_));
  return hv::Status();
}

hv::Status BrowserModel::RemoveAllItemList(const QVariant& Index) {
  HV_ASSIGN(const int i, CheckIndex(Index));
  rows_[static_cast<size_t>(i)].Items.clear();
  return hv::Status();
}

hv::Result<QVariant> BrowserModel::Value(const QVariant& Index) const {
  HV_ASSIGN(const int i, CheckIndex(Index));
  return Row(i).Value;
}

hv::Status BrowserModel::Value(const QVariant& Index, const QVariant& newValue) {
  HV_ASSIGN(const int i, CheckIndex(Index));
  return Convert(rows_[static_cast<size_t>(i)], newValue);
}

hv::Result<QString> BrowserModel::Label(const QVariant& Index) const {
  HV_ASSIGN(const int i, CheckIndex(Index));
  return Row(i).Label;
}

hv::Status BrowserModel::Label(const QVariant& Index, const QString& newLabel) {
  HV_ASSIGN(const int i, CheckIndex(Index));
  rows_[static_cast<size_t>(i)].Label = newLabel;
  return hv::Status();
}

hv::Result<QString> BrowserModel::Key(const QVariant& Index) const {
  HV_ASSIGN(const int i, CheckIndex(Index));
  return Row(i).Key;
}

hv::Status BrowserModel::Key(const QVariant& Index, const QString& newKey) {
  HV_ASSIGN(const int i, CheckIndex(Index));
  // The search covers the row itself too, so putting its own key again is refused.
  if (SearchIndex(newKey).ok()) return hv::Code::E_INVALIDARG;
  rows_[static_cast<size_t>(i)].Key = newKey;
  return hv::Status();
}

hv::Result<bool> BrowserModel::Showed(const QVariant& Index) const {
  HV_ASSIGN(const int i, CheckIndex(Index));
  return Row(i).Showed;
}

hv::Status BrowserModel::Showed(const QVariant& Index, bool newValue) {
  HV_ASSIGN(const int i, CheckIndex(Index));
  rows_[static_cast<size_t>(i)].Showed = newValue;
  return hv::Status();
}

hv::Result<bool> BrowserModel::Actived(const QVariant& Index) const {
  HV_ASSIGN(const int i, CheckIndex(Index));
  return Row(i).Actived;
}

hv::Status BrowserModel::Range(const QVariant& Index, double smallest, double largest) {
  HV_ASSIGN(const int i, CheckIndex(Index));
  // The negated form also refuses a NaN in either bound; equal bounds pass. The value the row
  // already holds is not checked.
  if (!(smallest <= largest)) return hv::Code::E_INVALIDARG;
  rows_[static_cast<size_t>(i)].Smallest = smallest;
  rows_[static_cast<size_t>(i)].Largest = largest;
  return {};
}

hv::Status BrowserModel::Actived(const QVariant& Index, bool newValue) {
  HV_ASSIGN(const int i, CheckIndex(Index));
  rows_[static_cast<size_t>(i)].Actived = newValue;
  return hv::Status();
}

hv::Result<bool> BrowserModel::Collapsed(const QVariant& Index) const {
  HV_ASSIGN(const int i, CheckIndex(Index));
  return Row(i).Collapsed;
}

hv::Status BrowserModel::Collapsed(const QVariant& Index, bool newValue) {
  HV_ASSIGN(const int i, CheckIndex(Index));
  rows_[static_cast<size_t>(i)].Collapsed = newValue;
  return hv::Status();
}

// ---- refreshing puts ----------------------------------------------------------

hv::Status BrowserModel::SetValue(bool Refresh, const QVariant& Index, const QVariant& newValue) {
  HV_ASSIGN(const int i, CheckIndex(Index));
  HV_TRY(Convert(rows_[static_cast<size_t>(i)], newValue));
  if (Refresh && CurrentIndex() == i) RequestEditText();
  return hv::Status();
}

hv::Status BrowserModel::SetLabel(bool Refresh, const QVariant& Index, const QString& newValue) {
  (void)Refresh;  // the label is read at every drawing
  HV_ASSIGN(const int i, CheckIndex(Index));
  rows_[static_cast<size_t>(i)].Label = newValue;
  return hv::Status();
}

hv::Status BrowserModel::SetActived(bool Refresh, const QVariant& Index, bool newValue) {
  (void)Refresh;  // the editors follow the row at every drawing
  HV_ASSIGN(const int i, CheckIndex(Index));
  rows_[static_cast<size_t>(i)].Actived = newValue;
  return hv::Status();
}

hv::Status BrowserModel::SetShowed(bool Refresh, const QVariant& Index, bool newValue) {
  HV_ASSIGN(const int i, CheckIndex(Index));
  PropertyRow& row = rows_[static_cast<size_t>(i)];
  row.Showed = newValue;
  if (!Refresh) return hv::Status();
  const int currentRow = CurrentIndex();
  const int position = ListPosition(i);
  if (position >= 0 && !newValue) {
    // The section goes first, while `position` still points at the heading.
    if (IsHeading(row.Level)) RemoveSection(i, position);
    list_.erase(list_.begin() + position);
  } else if (position < 0 && newValue) {
    // Listed only when every enclosing heading is shown and open.
    int kept = row.Level;
    // Climbs through the enclosing headings; `kept` is the level reached so far. For a level 4 row
    // behind headings of levels 1, 3, 3 the nearest 3 is tested, the other is skipped as a
    // sibling, and then the 1 is tested.
    for (int j = i - 1; j >= 0; --j) {
      const PropertyRow& above = rows_[static_cast<size_t>(j)];
      if (!IsHeading(above.Level) || above.Level >= kept) continue;
      kept = above.Level;
      if (!above.Showed || above.Collapsed) return hv::Status();
    }
    // In an ascending list the count of smaller row numbers is the place: row 4 goes to position 2
    // of {0, 3, 7}.
    const int at = static_cast<int>(
        std::count_if(list_.begin(), list_.end(), [i](int item) { return item < i; }));
    list_.insert(list_.begin() + at, i);
    if (IsHeading(row.Level) && !row.Collapsed) InsertSection(i, at);
  } else {
    return hv::Status();
  }
  // The current row is selected again where it now stands, or not at all.
  const int now = currentRow >= 0 ? ListPosition(currentRow) : -1;
  // An unchanged position is not selected again, which leaves typed text alone. With {0, 1, 2} and
  // row 2 current, hiding row 1 gives now = 1 against current_ = 2, so row 2 is selected at its
  // new place.
  if (now != current_) Select(now);
  return hv::Status();
}

hv::Status BrowserModel::SetCollapsed(bool Refresh, const QVariant& Index, bool newValue) {
  HV_ASSIGN(const int i, CheckIndex(Index));
  PropertyRow& row = rows_[static_cast<size_t>(i)];
  const bool before = row.Collapsed;
  row.Collapsed = newValue;
  const int position = ListPosition(i);
  if (!Refresh || position < 0 || !IsHeading(row.Level) || before == newValue)
    return hv::Status();
  const int currentRow = CurrentIndex();
  if (newValue)
    RemoveSection(i, position);
  else
    InsertSection(i, position);
  // The heading becomes current first, and stays so when closing took the current row off the list
  // or when there was none. A current row still listed then gets the selection back.
  Select(position);
  if (currentRow >= 0 && ListPosition(currentRow) >= 0) Select(ListPosition(currentRow));
  return hv::Status();
}

// ---- listing ------------------------------------------------------------------

void BrowserModel::Update(const Measure& measure) {
  list_.clear();
  Select(-1);
  labelWidth_ = 0;
  for (const PropertyRow& row : rows_) {
    const int width = (IndentCount(row.Level) + 1) * kIndentStep +
                      (measure ? measure(row.Label, IsHeading(row.Level)) : 0) + 4;
    labelWidth_ = std::max(labelWidth_, width);
  }
  // Walk with a section limit: a closed or hidden heading switches listing off
  // for the rows deeper than itself.
  int limit = 1;
  bool listing = true;
  // Levels 1 (open), 3 (closed), 4, 2, all shown, give the list {0, 1, 3}: row 1 sets limit to 3
  // and lists itself, row 2 stays out because 4 is not below 3, and row 3 with level 2 belongs to
  // the outer section and switches listing on again.
  for (int i = 0; i < RowCount(); ++i) {
    const PropertyRow& row = rows_[static_cast<size_t>(i)];
    if (IsHeading(row.Level)) {
      if (limit != -1 && row.Level > limit) {
        // inside a closed section, or before any top heading: as before
      } else if (!row.Collapsed && row.Showed) {
        limit = -1;
        listing = true;
      } else {
        limit = row.Level;
        listing = false;
        if (row.Showed) list_.push_back(i);
        continue;
      }
    } else if (row.Level < limit) {
      listing = true;
    }
    if (listing && row.Showed) list_.push_back(i);
  }
}

void BrowserModel::Clear() {
  list_.clear();
  current_ = -1;
  rows_.clear();
  editText_ = EditText{QStringLiteral(""), false};
}

// For levels 1, 3, 4, 4, 1 the section of row 1 ends at 4, the first row that is not deeper. A
// heading with nothing deeper behind it gives row + 1, an empty section.
int BrowserModel::SectionEnd(int row) const {
  const int level = rows_[static_cast<size_t>(row)].Level;
  int end = row + 1;
  while (end < RowCount() && rows_[static_cast<size_t>(end)].Level > level) ++end;
  return end;
}

// Relies on list_ being ascending, so that a section's listed rows stand in one run behind the
// heading. With {0, 1, 2, 3, 5} and row 1's section ending at 4, entries 2 and 3 go; the heading
// stays.
void BrowserModel::RemoveSection(int row, int position) {
  const int end = SectionEnd(row);
  auto first = list_.begin() + position + 1;
  auto last = first;
  while (last != list_.end() && *last > row && *last < end) ++last;
  list_.erase(first, last);
}

// The heading's own Collapsed flag is not read, so callers may change it before or after this
// call.
void BrowserModel::InsertSection(int row, int position) {
  // Whatever of the section is listed goes first, so nothing is listed twice
  // when the stored flag and the list disagree.
  RemoveSection(row, position);
  const int end = SectionEnd(row);
  int at = position + 1;
  int i = row + 1;
  while (i < end) {
    const PropertyRow& r = rows_[static_cast<size_t>(i)];
    if (r.Showed) list_.insert(list_.begin() + at++, i);
    // A closed or hidden heading hides its whole section, so the walk jumps behind it. The closed
    // one has just been listed itself if it is shown.
    if (IsHeading(r.Level) && (r.Collapsed || !r.Showed)) {
      i = std::min(SectionEnd(i), end);
      continue;
    }
    ++i;
  }
}

int BrowserModel::ListPosition(int row) const {
  const auto it = std::find(list_.begin(), list_.end(), row);
  return it == list_.end() ? -1 : static_cast<int>(it - list_.begin());
}

// A position outside the list means no current row. The edit text is renewed even when the
// position stays the same, which replaces text typed but not committed. No event is raised here.
void BrowserModel::Select(int position) {
  if (position < -1 || position >= static_cast<int>(list_.size())) position = -1;
  current_ = position;
  RequestEditText();
}

void BrowserModel::RequestEditText() {
  if (current_ < 0) {
    editText_ = EditText{QStringLiteral(""), false};
    return;
  }
  editText_ = EditText{DisplayText(Row(list_[static_cast<size_t>(current_)]), sep_), false};
}

std::optional<BrowserModel::EditText> BrowserModel::TakeEditText() {
  auto t = std::move(editText_);
  // A moved-from optional still holds a value; without the reset the next call would report new
  // text again.
  editText_.reset();
  return t;
}

int BrowserModel::CurrentIndex() const {
  return current_ >= 0 ? list_[static_cast<size_t>(current_)] : -1;
}

// An existing row that is not listed leaves the selection alone and still gives success, so a
// caller that must know compares CurrentIndex() afterwards, as CloseUp does.
hv::Status BrowserModel::CurrentIndex(int Index) {
  HV_TRY(CheckRow(Index));
  const int position = ListPosition(Index);
  if (position >= 0) Select(position);
  return hv::Status();
}

QString BrowserModel::CurrentKey() const {
  const int i = CurrentIndex();
  return i >= 0 ? Row(i).Key : QString();
}

hv::Status BrowserModel::CurrentKey(const QString& Key) {
  HV_ASSIGN(const int i, SearchIndex(Key));
  const int position = ListPosition(i);
  if (position >= 0) Select(position);
  return hv::Status();
}

// The row is selected before Moved is raised, so the handler finds it current. Choosing the
// current row again does nothing and keeps the typed text.
void BrowserModel::SelectByUser(int position) {
  if (position < 0 || position >= static_cast<int>(list_.size()) || position == current_) return;
  Select(position);
  const int row = CurrentIndex();
  const QString before = Row(row).Key;
  QString key = before;
  if (events_) events_->Moved(row, key);
  ApplyKeyChange(row, before, key);
}

// Toggle makes the heading current, so Moved is raised when another row was current before, and
// not when the heading already was.
void BrowserModel::MarkClick(int position) {
  if (position < 0 || position >= static_cast<int>(list_.size())) return;
  const int before = CurrentIndex();
  Toggle(position);
  const int row = CurrentIndex();
  if (row == before || row < 0) return;
  const QString key0 = Row(row).Key;
  QString key = key0;
  if (events_) events_->Moved(row, key);
  ApplyKeyChange(row, key0, key);
}

void BrowserModel::Toggle(int position) {
  if (position < 0 || position >= static_cast<int>(list_.size())) return;
  const int row = list_[static_cast<size_t>(position)];
  PropertyRow& heading = rows_[static_cast<size_t>(row)];
  if (!IsHeading(heading.Level)) return;
  if (heading.Collapsed) {
    InsertSection(row, position);
    heading.Collapsed = false;
  } else {
    RemoveSection(row, position);
    heading.Collapsed = true;
  }
  // The section calls change the list only behind `position`, so it still names the heading.
  Select(position);
}

// ---- editing ------------------------------------------------------------------

bool BrowserModel::RowStillThere(int row, const QString& keyBefore) const {
  // If a handler put a row in front, the same number now holds another key, and the write is
  // dropped instead of landing on the wrong row.
  return row >= 0 && row < RowCount() && KeysEqual(Row(row).Key, keyBefore);
}

void BrowserModel::ApplyKeyChange(int row, const QString& keyBefore, const QString& keyAfter) {
  if (KeysEqual(keyBefore, keyAfter) || !RowStillThere(row, keyBefore)) return;
  // A handler may rename the row, but never onto another row's key.
  if (SearchIndex(keyAfter).ok()) return;
  rows_[static_cast<size_t>(row)].Key = keyAfter;
}

// False means the handler cancelled or its value could not be converted; the old value and key
// then stay. A row that vanished during the event gives true although nothing is stored. Without
// events the candidate is stored directly and `raised` is not touched.
bool BrowserModel::RaiseAndStore(int row, const QVariant& candidate, bool* raised) {
  const QString before = Row(row).Key;
  QString key = before;
  QVariant newValue = candidate;
  bool cancel = false;
  if (events_) {
    events_->ValidateBeforeChange(row, key, newValue, cancel);
    if (raised) *raised = true;
  }
  if (cancel) return false;
  // The handler may have emptied or refilled the grid: write only into the row
  // the event was about.
  if (!RowStillThere(row, before)) return true;
  // Taken only after the event, since a handler that adds or clears rows would leave an earlier
  // reference dangling.
  PropertyRow& r = rows_[static_cast<size_t>(row)];
  auto converted = ConvertValue(newValue, r.Style, r.ExtStyle, sep_);
  if (!converted) return false;
  r.Value = std::move(converted).value();
  ApplyKeyChange(row, before, key);
  if (CurrentIndex() == row) RequestEditText();
  return true;
}

BrowserModel::CommitResult BrowserModel::Commit(const QString& text, bool edited) {
  CommitResult result;
  const int row = CurrentIndex();
  // These cases return the default result: accepted, with nothing raised.
  if (row < 0 || !IsEditableStyle(Row(row).Style) || !edited) return result;
  auto candidate = CandidateFromText(Row(row), text, sep_);
  if (!candidate) {
    result.accepted = false;
    result.refusal = RowRefusalText(Row(row), text, sep_);
    return result;
  }
  if (!SameValue(*candidate, Row(row).Value))
    result.accepted = RaiseAndStore(row, *candidate, &result.raised);
  // An accepted text makes way for the row's own display ("2,5" becomes
  // "2,50"); a refused one stays for the user to correct.
  if (result.accepted && CurrentIndex() == row) RequestEditText();
  return result;
}

void BrowserModel::Cycle() {
  const int row = CurrentIndex();
  if (row < 0 || !Row(row).Actived) return;
  const PropertyRow& r = Row(row);
  QVariant candidate;
  if (r.Style == hvBoolean || r.Style == hvChecked) {
    candidate = QVariant(!ToBoolean(r.Value, sep_).value_or(false));
  } else if (r.Style == hvStatic && r.ExtStyle == hvCombo && !r.Items.isEmpty()) {
    const qint32 index = ToInt32(r.Value, sep_).value_or(-1);
    const qint32 last = static_cast<qint32>(r.Items.size()) - 1;
    // With three items last is 2: 0 goes to 1, 1 to 2, and 2 wraps to 0. An unreadable or negative
    // index also gives 0.
    candidate = QVariant(index < 0 || index >= last ? 0 : index + 1);
  } else {
    return;
  }
  const QString keyBefore = r.Key;
  RaiseAndStore(row, candidate);
  // The handler may have moved the selection; selecting the row again also puts
  // its stored value into the edit box. A grid refilled by the handler may hold
  // another row there: that one is not selected in its place.
  if (RowStillThere(row, keyBefore)) CurrentIndex(row).ignore();
}

BrowserModel::DropDown BrowserModel::OpenDropDown(const QString& editText) const {
  DropDown d;
  const int row = CurrentIndex();
  if (row < 0 || !Row(row).Actived) return d;
  const PropertyRow& r = Row(row);
  d.open = true;
  if (r.Style == hvBoolean || r.Style == hvChecked) {
    // CloseUp depends on this order: it takes entry 0 as true.
    d.entries = {TrueText(), FalseText()};
    d.selected = ToBoolean(r.Value, sep_).value_or(false) ? 0 : 1;
    return d;
  }
  if (r.ExtStyle != hvCombo) return d;
  const QString typed = editText.left(79);
  // In the styles handled here an item that cannot be converted still gets an entry, so entry
  // numbers match positions in Items, where CloseUp fetches the value.
  for (const QVariant& item : r.Items) {
    switch (r.Style) {
      case hvStatic:
      case hvText:
        d.entries << ToText(item, sep_).value_or(QStringLiteral(""));
        break;
      case hvLong:
        d.entries << QString::number(ToInt32(item, sep_).value_or(0));
        break;
      case hvSingle:
        d.entries << FormatSingle(ToSingle(item, sep_).value_or(0.0f), r.Format, sep_);
        break;
      default:
        break;
    }
  }
  if (r.Style == hvStatic) {
    const qint32 index = ToInt32(r.Value, sep_).value_or(-1);
    if (index >= 0 && index < d.entries.size()) d.selected = index;
  } else if (r.Style == hvText) {
    const QString stored = ToText(r.Value, sep_).value_or(QStringLiteral(""));
    for (int i = 0; i < d.entries.size(); ++i)
      if (d.entries[i].compare(stored, Qt::CaseInsensitive) == 0) {
        d.selected = i;
        break;
      }
  } else if (r.Style == hvLong || r.Style == hvSingle) {
    // Number rows are matched by the typed text, not the stored value, so "2,5" does not pick an
    // entry "2,50".
    for (int i = 0; i < d.entries.size(); ++i)
      if (d.entries[i].compare(typed, Qt::CaseInsensitive) == 0) {
        d.selected = i;
        break;
      }
  }
  return d;
}

BrowserModel::FocusAfterCloseUp BrowserModel::CloseUp(int chosen, const QStringList& entries) {
  const int row = CurrentIndex();
  if (row < 0 || chosen < 0 || chosen >= entries.size()) return FocusAfterCloseUp::LastEditor;
  const PropertyRow& r = Row(row);
  const QString keyBefore = r.Key;
  FocusAfterCloseUp focus = FocusAfterCloseUp::List;
  if (r.Style == hvBoolean || r.Style == hvChecked) {
    // The entries are "True" then "False"; the chosen one decides.
    const bool value = chosen == 0;
    if (value != ToBoolean(r.Value, sep_).value_or(false)) RaiseAndStore(row, QVariant(value));
  } else if (r.Style == hvStatic && r.ExtStyle == hvCombo) {
    // Such a row stores the entry's number, while the last branch stores the item itself, not its
    // displayed text.
    if (chosen != ToInt32(r.Value, sep_).value_or(-1)) RaiseAndStore(row, QVariant(chosen));
  } else {
    focus = FocusAfterCloseUp::LastEditor;
    // The candidate refers into the row's own Items; RaiseAndStore copies it before raising the
    // event, so a handler may clear them.
    if (chosen < r.Items.size() && !SameValue(r.Items.at(chosen), r.Value))
      RaiseAndStore(row, r.Items.at(chosen));
  }
  // The handler may have moved the selection, emptied or refilled the grid.
  // The chosen entry then stands in the edit box, as typed text would, but
  // only on the row it was chosen for.
  if (RowStillThere(row, keyBefore) && CurrentIndex(row).ok() && CurrentIndex() == row) {
    const QString own = DisplayText(Row(row), sep_);
    // Replaces the row's own text, which CurrentIndex(row) has just loaded. A refused entry that
    // differs from that text is marked as modified.
    editText_ = EditText{entries.at(chosen), entries.at(chosen) != own};
  }
  return focus;
}

// Nothing is stored but a key the handler changed, under the rules of ApplyKeyChange.
void BrowserModel::RaiseButtonClick() {
  const int row = CurrentIndex();
  // An inactive row's button is disabled; Alt+Down must not get round that.
  if (row < 0 || !Row(row).Actived) return;
  const QString before = Row(row).Key;
  QString key = before;
  if (events_) events_->ButtonClick(row, key);
  ApplyKeyChange(row, before, key);
}

}  // namespace hv::browser
