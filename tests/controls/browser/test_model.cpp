// The row table, the listing and the editing decisions, without a window.
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "controls/browser/browser_model.h"

namespace hv::browser {
namespace {

// Records the events; the handlers decide what ValidateBeforeChange answers.
struct Recorder : BrowserEvents {
  struct Change {
    int index;
    QString key;
    QVariant value;
  };
  std::vector<Change> changes;
  std::vector<int> moved;
  std::vector<int> clicks;
  std::function<void(int, QString&, QVariant&, bool&)> onValidate;
  std::function<void(int, QString&)> onMoved;

  void ValidateBeforeChange(int Index, QString& Key, QVariant& NewValue, bool& Cancel) override {
    changes.push_back({Index, Key, NewValue});
    if (onValidate) onValidate(Index, Key, NewValue, Cancel);
  }
  void Moved(int Index, QString& Key) override {
    moved.push_back(Index);
    if (onMoved) onMoved(Index, Key);
  }
  void ButtonClick(int Index, QString&) override { clicks.push_back(Index); }
};

// Six pixels per character, seven in headings.
int Measure(const QString& label, bool heading) {
  return static_cast<int>(label.size()) * (heading ? 7 : 6);
}

class ModelTest : public ::testing::Test {
 protected:
  ModelTest() : m(u',') { m.SetEvents(&events); }

  int AddRow(int level, const QString& key, const QVariant& value = QString(), hvStyle style = hvStatic,
             hvExtStyle ext = hvNone, int format = 0, bool enabled = true, bool visible = true) {
    auto r = m.Add(-1, level, key, key.toLower(), value, style, ext, format, enabled, visible);
    EXPECT_TRUE(r.ok()) << key.toStdString();
    return r.value_or(-1);
  }
  std::vector<int> Listed() const { return m.ListItems(); }
  void SelectRow(int row) { ASSERT_TRUE(m.CurrentIndex(row).ok()); }

  Recorder events;
  BrowserModel m;
};

TEST_F(ModelTest, AddIndicesAndKeys) {
  EXPECT_EQ(m.Add(-1, 2, "A", "a", QString(), hvStatic, hvNone).value_or(-9), 0);
  EXPECT_EQ(m.Add(1, 2, "X", "x", QString(), hvStatic, hvNone).status(), hv::Code::E_INVALIDARG);
  AddRow(2, "B");
  AddRow(2, "C", QString(), hvStatic, hvNone, 0, true, false);
  EXPECT_EQ(m.Add(3, 2, "X", "x", QString(), hvStatic, hvNone).status(), hv::Code::E_INVALIDARG);
  EXPECT_EQ(m.Add(-2, 2, "X", "x", QString(), hvStatic, hvNone).status(), hv::Code::E_INVALIDARG);
  EXPECT_EQ(m.RowCount(), 3);
  // Inserting at 0 moves the former rows to 1 ... 3.
  EXPECT_EQ(m.Add(0, 2, "Z", "z", QString(), hvStatic, hvNone).value_or(-9), 0);
  EXPECT_EQ(m.Row(0).Key, "Z");
  EXPECT_EQ(m.Row(1).Key, "A");
  EXPECT_EQ(m.Row(3).Key, "C");
  // A key already used, also by a hidden row, is refused.
  EXPECT_EQ(m.Add(-1, 2, "C", "c", QString(), hvStatic, hvNone).status(), hv::Code::E_INVALIDARG);
  // A null key and an empty key are different keys.
  AddRow(2, QString());
  AddRow(2, QString(""));
  EXPECT_FALSE(m.Add(-1, 2, QString(), "n", QString(), hvStatic, hvNone).ok());
  EXPECT_EQ(m.SearchIndex(QString()).value_or(-1), 4);
  EXPECT_EQ(m.SearchIndex(QString("")).value_or(-1), 5);
  // A value that does not convert adds no row at all.
  EXPECT_EQ(m.Add(-1, 2, "N", "n", QString("abc"), hvLong, hvNone).status(), hv::Code::E_INVALIDARG);
  EXPECT_EQ(m.RowCount(), 6);
  EXPECT_FALSE(m.SearchIndex("N").ok());
}

TEST_F(ModelTest, IndexResolution) {
  AddRow(2, "A");
  AddRow(2, "B");
  AddRow(2, "C");
  EXPECT_EQ(m.CheckIndex(QVariant::fromValue<short>(2)).value_or(-1), 2);
  EXPECT_EQ(m.CheckIndex(1).value_or(-1), 1);
  EXPECT_EQ(m.CheckIndex(QString("C")).value_or(-1), 2);
  for (const QVariant& bad : {QVariant(QString("D")), QVariant(2.0), QVariant(), QVariant(3), QVariant(-1),
                              QVariant::fromValue<qint64>(1), QVariant(QString("c"))})
    EXPECT_EQ(m.CheckIndex(bad).status(), hv::Code::E_INVALIDARG) << bad.toString().toStdString();
  // A key put never duplicates, not even the row's own key.
  EXPECT_EQ(m.Key(1, "B"), hv::Code::E_INVALIDARG);
  EXPECT_EQ(m.Key(1, "A"), hv::Code::E_INVALIDARG);
  EXPECT_TRUE(m.Key(1, "B2").ok());
  EXPECT_EQ(*m.Key(QString("B2")), "B2");
}

TEST_F(ModelTest, ValuesKeepTheirStyle) {
  const QString long300(300, u'q');
  AddRow(2, "T", long300, hvText);
  AddRow(2, "T2", 17, hvText);
  AddRow(2, "L", 5, hvLong);
  AddRow(2, "K", 5, hvChecked);
  EXPECT_EQ(m.Value("T")->toString(), long300);
  EXPECT_EQ(*m.Value("T2"), QVariant(QString("17")));
  EXPECT_EQ(m.SetValue(false, "L", QString("abc")), hv::Code::E_INVALIDARG);
  EXPECT_EQ(*m.Value("L"), QVariant(5));
  EXPECT_TRUE(m.SetValue(false, "L", QString("7")).ok());
  EXPECT_EQ(*m.Value("L"), QVariant(7));
  EXPECT_EQ(m.Value("K")->typeId(), QMetaType::Bool);
  EXPECT_TRUE(m.Value("K")->toBool());
  EXPECT_TRUE(m.AddItemList("L", QString("12")).ok());
  EXPECT_TRUE(m.AddItemList("L", QString("twelve")).ok());  // kept as given, not reported
  EXPECT_EQ(m.Row(2).Items, (QVariantList{12, QString("twelve")}));
  EXPECT_TRUE(m.RemoveAllItemList(2).ok());
  EXPECT_TRUE(m.Row(2).Items.isEmpty());
}

TEST_F(ModelTest, ListingFollowsHeadings) {
  struct Case {
    const char* what;
    std::vector<int> levels;
    std::vector<int> collapsed;
    std::vector<int> hidden;
    std::vector<int> listed;
  };
  const Case cases[] = {
      {"collapsed level 3 keeps its own row, hides its level 4", {1, 2, 3, 4, 2, 1}, {2}, {}, {0, 1, 2, 4, 5}},
      {"hidden expanded heading drops its section", {1, 2, 3, 4, 1, 2}, {}, {0}, {4, 5}},
      {"hidden property row is left out alone", {1, 2, 2, 1}, {}, {1}, {0, 2, 3}},
      {"hidden level 3 drops its level 4 only", {1, 3, 4, 2}, {}, {1}, {0, 3}},
      {"rows before the first heading", {2, 2, 1, 2}, {2}, {}, {0, 1, 2}},
      {"level 3 before any level 1 lists its section even when collapsed", {3, 4, 1, 2}, {0}, {}, {0, 1, 2, 3}},
      {"collapsed top heading", {1, 2, 3, 4, 1, 2}, {0}, {}, {0, 4, 5}},
      {"nothing", {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m.Clear();
    for (size_t i = 0; i < c.levels.size(); ++i) AddRow(c.levels[i], QString("R%1").arg(i));
    for (int i : c.collapsed) ASSERT_TRUE(m.Collapsed(i, true).ok());
    for (int i : c.hidden) ASSERT_TRUE(m.Showed(i, false).ok());
    m.Update(Measure);
    EXPECT_EQ(Listed(), c.listed);
    EXPECT_EQ(m.CurrentIndex(), -1);
  }
  EXPECT_EQ(m.LabelWidth(), 0);  // the empty table
}

TEST_F(ModelTest, LabelColumnWidthCountsEveryRow) {
  AddRow(1, "ROAD");                                                    // 13 + 4*7 + 4 = 45
  AddRow(4, "LANEWIDTH", QString(), hvStatic, hvNone, 0, true, false);  // 26 + 9*6 + 4 = 84
  AddRow(3, "ABC");                                                     // 26 + 3*7 + 4 = 51
  m.Update(Measure);
  EXPECT_EQ(m.LabelWidth(), 84);
  ASSERT_TRUE(m.Label(2, "A much longer heading").ok());
  EXPECT_EQ(m.LabelWidth(), 84);  // until the next Update
  m.Update(Measure);
  EXPECT_EQ(m.LabelWidth(), 26 + 21 * 7 + 4);
}

TEST_F(ModelTest, SectionToggle) {
  // 0 H1, 1 p2, 2 H3 (collapsed), 3 p4, 4 H3 hidden, 5 p4, 6 p2, 7 H1
  for (int level : {1, 2, 3, 4, 3, 4, 2, 1}) AddRow(level, QString("R%1").arg(m.RowCount()));
  ASSERT_TRUE(m.Collapsed(2, true).ok());
  ASSERT_TRUE(m.Showed(4, false).ok());
  m.Update(Measure);
  EXPECT_EQ(Listed(), (std::vector<int>{0, 1, 2, 6, 7}));
  m.Toggle(0);
  EXPECT_EQ(Listed(), (std::vector<int>{0, 7}));
  EXPECT_TRUE(m.Row(0).Collapsed);
  EXPECT_EQ(m.CurrentIndex(), 0);
  // Opening again passes over the closed and the hidden sub-sections.
  m.Toggle(0);
  EXPECT_EQ(Listed(), (std::vector<int>{0, 1, 2, 6, 7}));
  m.Toggle(2);
  EXPECT_EQ(Listed(), (std::vector<int>{0, 1, 2, 3, 6, 7}));
  m.Toggle(1);  // a property row does not react
  EXPECT_EQ(Listed(), (std::vector<int>{0, 1, 2, 3, 6, 7}));
  EXPECT_TRUE(events.moved.empty());
  // The flag and the list disagree (put without refresh): never listed twice.
  ASSERT_TRUE(m.Collapsed(0, true).ok());
  m.Toggle(0);
  EXPECT_EQ(Listed(), (std::vector<int>{0, 1, 2, 3, 6, 7}));
}

TEST_F(ModelTest, RefreshingShowAndCollapse) {
  // 0 H1, 1 p2, 2 H3 collapsed, 3 p4, 4 H1, 5 p2
  for (int level : {1, 2, 3, 4, 1, 2}) AddRow(level, QString("R%1").arg(m.RowCount()));
  ASSERT_TRUE(m.Collapsed(2, true).ok());
  m.Update(Measure);
  SelectRow(5);
  // Showing a row inside a closed section stores the flag only.
  ASSERT_TRUE(m.SetShowed(true, "R3", false).ok());
  ASSERT_TRUE(m.SetShowed(true, "R3", true).ok());
  EXPECT_TRUE(m.Row(3).Showed);
  EXPECT_EQ(Listed(), (std::vector<int>{0, 1, 2, 4, 5}));
  // Hiding a heading takes its section along; showing it brings it back in place.
  ASSERT_TRUE(m.SetShowed(true, "R0", false).ok());
  EXPECT_EQ(Listed(), (std::vector<int>{4, 5}));
  EXPECT_EQ(m.CurrentIndex(), 5);
  ASSERT_TRUE(m.SetShowed(true, "R0", true).ok());
  EXPECT_EQ(Listed(), (std::vector<int>{0, 1, 2, 4, 5}));
  EXPECT_EQ(m.CurrentIndex(), 5);
  // Without Refresh only the flag changes.
  ASSERT_TRUE(m.SetShowed(false, "R1", false).ok());
  EXPECT_EQ(Listed(), (std::vector<int>{0, 1, 2, 4, 5}));
  ASSERT_TRUE(m.SetShowed(true, "R1", true).ok());
  // Closing a listed open heading; the same call again changes nothing.
  ASSERT_TRUE(m.SetCollapsed(true, "R0", true).ok());
  EXPECT_EQ(Listed(), (std::vector<int>{0, 4, 5}));
  EXPECT_TRUE(m.Row(0).Collapsed);
  EXPECT_EQ(m.CurrentIndex(), 5);
  ASSERT_TRUE(m.SetCollapsed(true, "R0", true).ok());
  EXPECT_EQ(Listed(), (std::vector<int>{0, 4, 5}));
  // The current row disappears with its section: the heading stays selected.
  SelectRow(5);
  ASSERT_TRUE(m.SetCollapsed(true, "R4", true).ok());
  EXPECT_EQ(Listed(), (std::vector<int>{0, 4}));
  EXPECT_EQ(m.CurrentIndex(), 4);
}

TEST_F(ModelTest, InsertingShiftsTheListedRows) {
  AddRow(2, "A");
  AddRow(2, "B");
  m.Update(Measure);
  SelectRow(1);
  ASSERT_TRUE(m.Add(0, 2, "Z", "z", QString(), hvStatic, hvNone).ok());
  EXPECT_EQ(Listed(), (std::vector<int>{1, 2}));  // the new row waits for Update
  EXPECT_EQ(m.CurrentKey(), "B");
}

TEST_F(ModelTest, CurrentRowAndMoved) {
  AddRow(2, "A");
  AddRow(2, "B", QString(), hvStatic, hvNone, 0, true, false);
  AddRow(2, "C");
  m.Update(Measure);
  EXPECT_TRUE(m.CurrentKey().isNull());
  EXPECT_EQ(m.CurrentIndex(), -1);
  EXPECT_TRUE(m.CurrentIndex(1).ok());  // not listed: nothing selected
  EXPECT_EQ(m.CurrentIndex(), -1);
  EXPECT_EQ(m.CurrentIndex(3), hv::Code::E_INVALIDARG);
  EXPECT_TRUE(m.CurrentKey("C").ok());
  EXPECT_EQ(m.CurrentIndex(), 2);
  EXPECT_TRUE(events.moved.empty());  // selection by program raises nothing
  m.SelectByUser(0);
  m.SelectByUser(0);
  EXPECT_EQ(events.moved, (std::vector<int>{0}));
  // A handler may rename the row through Key, never onto another row's key.
  events.onMoved = [](int, QString& key) { key = "A2"; };
  m.SelectByUser(1);
  EXPECT_EQ(m.Row(2).Key, "A2");
  events.onMoved = [](int, QString& key) { key = "A"; };
  m.SelectByUser(0);
  EXPECT_EQ(m.Row(0).Key, "A");
}

TEST_F(ModelTest, CommitRaisesOnlyForChanges) {
  AddRow(2, "LEN", 2.5f, hvSingle, hvNone, 2);
  AddRow(2, "NAME", QString("Road"), hvText, hvNone, 50);
  AddRow(2, "COUNT", 3, hvLong);
  m.Update(Measure);
  SelectRow(0);
  ASSERT_EQ(m.TakeEditText()->text, "2,50");
  // Untouched text, or typed text equal to the value: nothing.
  EXPECT_TRUE(m.Commit("2,50", false).accepted);
  EXPECT_TRUE(m.Commit("2,5", true).accepted);
  EXPECT_TRUE(events.changes.empty());
  // A change: one event with the typed number, then stored.
  auto r = m.Commit("-5,2", true);
  EXPECT_TRUE(r.accepted);
  EXPECT_TRUE(r.raised);
  ASSERT_EQ(events.changes.size(), 1u);
  EXPECT_EQ(events.changes[0].index, 0);
  EXPECT_EQ(events.changes[0].key, "LEN");
  EXPECT_EQ(events.changes[0].value, QVariant(-5.2f));
  EXPECT_EQ(*m.Value(0), QVariant(-5.2f));
  EXPECT_EQ(m.TakeEditText()->text, "-5,20");
  // Refused: the old value stays.
  events.onValidate = [](int, QString&, QVariant&, bool& cancel) { cancel = true; };
  r = m.Commit("7", true);
  EXPECT_FALSE(r.accepted);
  EXPECT_EQ(events.changes.size(), 2u);
  EXPECT_EQ(*m.Value(0), QVariant(-5.2f));
  EXPECT_FALSE(m.TakeEditText().has_value());  // the typed text stays
  // The handler decides what is stored.
  events.onValidate = [](int, QString&, QVariant& v, bool&) { v = QString("Street"); };
  SelectRow(1);
  EXPECT_TRUE(m.Commit("Lane", true).accepted);
  EXPECT_EQ(*m.Value(1), QVariant(QString("Street")));
  // ... but only what the row can hold.
  events.onValidate = [](int, QString&, QVariant& v, bool&) { v = QString("many"); };
  SelectRow(2);
  EXPECT_FALSE(m.Commit("4", true).accepted);
  EXPECT_EQ(*m.Value(2), QVariant(3));
  events.onValidate = nullptr;
  m.TakeEditText();
  // A text that is no number of the row is refused by the row itself, named
  // for the user, and never offered to the host.
  const auto refused = m.Commit("12abc", true);
  EXPECT_FALSE(refused.accepted);
  EXPECT_FALSE(refused.raised);
  EXPECT_EQ(refused.refusal,
            QString::fromUtf8("count: \u201C12abc\u201D is not accepted. Type a whole number from -2147483648 to "
                              "2147483647."));
  EXPECT_EQ(events.changes.size(), 4u);
  EXPECT_EQ(*m.Value(2), QVariant(3));
  EXPECT_FALSE(m.TakeEditText().has_value());  // the typed text stays
  const auto taken = m.Commit("12", true);
  EXPECT_TRUE(taken.accepted);
  EXPECT_TRUE(taken.refusal.isEmpty());
  EXPECT_EQ(*m.Value(2), QVariant(12));
}

TEST_F(ModelTest, HandlerThatEmptiesOrRefillsTheGrid) {
  AddRow(2, "A", QString("x"), hvText);
  AddRow(2, "B", QString("y"), hvText);
  m.Update(Measure);
  SelectRow(1);
  events.onValidate = [this](int, QString&, QVariant&, bool&) { m.Clear(); };
  EXPECT_TRUE(m.Commit("changed", true).accepted);
  EXPECT_EQ(m.RowCount(), 0);
  EXPECT_EQ(m.CurrentIndex(), -1);
  // Refilled with another row where the edited one was: nothing is written.
  AddRow(2, "A", QString("x"), hvText);
  AddRow(2, "B", QString("y"), hvText);
  m.Update(Measure);
  SelectRow(1);
  events.onValidate = [this](int, QString&, QVariant&, bool&) {
    m.Clear();
    AddRow(2, "A", QString("x"), hvText);
    AddRow(2, "OTHER", QString("kept"), hvText);
    m.Update(Measure);
  };
  EXPECT_TRUE(m.Commit("changed", true).accepted);
  EXPECT_EQ(*m.Value(1), QVariant(QString("kept")));
  // Refilled with the same row: the value goes in.
  SelectRow(1);
  events.onValidate = [this](int, QString&, QVariant&, bool&) {
    m.Clear();
    AddRow(2, "A", QString("x"), hvText);
    AddRow(2, "OTHER", QString("kept"), hvText);
  };
  EXPECT_TRUE(m.Commit("new", true).accepted);
  EXPECT_EQ(*m.Value(1), QVariant(QString("new")));

  // A choice from a drop list or a cycled value, then a grid refilled with
  // another row there: that row is neither selected in its place nor handed
  // the chosen text to commit later.
  const auto refill = [this](int, QString&, QVariant&, bool&) {
    m.Clear();
    AddRow(2, "A", QString("x"), hvText);
    AddRow(2, "NOTES", QString("keep me"), hvText);
    AddRow(2, "FLAG", true, hvBoolean);
    m.Update(Measure);
  };
  for (const bool cycle : {false, true}) {
    events.onValidate = nullptr;
    m.Clear();
    AddRow(2, "A", QString("x"), hvText);
    AddRow(2, "TABLE", QString("R3"), hvText, hvCombo);
    ASSERT_TRUE(m.AddItemList("TABLE", QString("R1")).ok());
    ASSERT_TRUE(m.AddItemList("TABLE", QString("R3")).ok());
    AddRow(2, "SIDE", true, hvBoolean);
    m.Update(Measure);
    SelectRow(cycle ? 2 : 1);
    m.TakeEditText();
    events.onValidate = refill;
    if (cycle) {
      m.Cycle();
    } else {
      m.CloseUp(0, m.OpenDropDown("").entries);
    }
    EXPECT_NE(m.CurrentIndex(), cycle ? 2 : 1) << cycle;
    auto shown = m.TakeEditText();
    EXPECT_FALSE(shown.has_value() && shown->modified) << cycle;
    events.onValidate = nullptr;
    if (m.CurrentIndex() == 1) m.Commit(shown ? shown->text : QString(), false);
    EXPECT_EQ(*m.Value(1), QVariant(QString("keep me"))) << cycle;
    EXPECT_EQ(*m.Value(2), QVariant(true)) << cycle;
  }
}

TEST_F(ModelTest, Cycles) {
  AddRow(2, "ON", true, hvChecked);
  AddRow(2, "OFF", false, hvBoolean, hvNone, 0, false);
  AddRow(2, "SIDE", 2, hvStatic, hvCombo);
  for (const char* item : {"Left", "Right", "Both"}) ASSERT_TRUE(m.AddItemList("SIDE", QString(item)).ok());
  AddRow(2, "ONE", 0, hvStatic, hvCombo);
  ASSERT_TRUE(m.AddItemList("ONE", QString("Only")).ok());
  AddRow(2, "NOITEMS", 0, hvStatic, hvCombo);
  m.Update(Measure);

  SelectRow(0);
  m.Cycle();
  ASSERT_EQ(events.changes.size(), 1u);
  EXPECT_EQ(events.changes[0].value, QVariant(false));
  EXPECT_EQ(*m.Value(0), QVariant(false));
  m.Cycle();
  EXPECT_EQ(events.changes[1].value, QVariant(true));
  SelectRow(1);  // inactive
  m.Cycle();
  EXPECT_EQ(events.changes.size(), 2u);
  SelectRow(2);  // the last item goes round to the first
  m.Cycle();
  EXPECT_EQ(events.changes.back().value, QVariant(0));
  EXPECT_EQ(*m.Value(2), QVariant(0));
  ASSERT_TRUE(m.SetValue(false, 2, -1).ok());
  m.Cycle();
  EXPECT_EQ(*m.Value(2), QVariant(0));
  m.Cycle();
  EXPECT_EQ(*m.Value(2), QVariant(1));
  SelectRow(3);  // a single item cycles onto itself, still an event
  m.Cycle();
  EXPECT_EQ(events.changes.back().key, "ONE");
  EXPECT_EQ(events.changes.size(), 6u);
  SelectRow(4);
  m.Cycle();
  EXPECT_EQ(events.changes.size(), 6u);
  // A refused cycle keeps the value; a handler moving the selection is undone.
  SelectRow(0);
  events.onValidate = [this](int, QString&, QVariant&, bool& cancel) {
    cancel = true;
    SelectRow(2);
  };
  m.Cycle();
  EXPECT_EQ(*m.Value(0), QVariant(true));
  EXPECT_EQ(m.CurrentIndex(), 0);
}

TEST_F(ModelTest, DropDownListsAndCloseUp) {
  AddRow(2, "FLAG", true, hvBoolean, hvCombo);
  AddRow(2, "SIDE", 1, hvStatic, hvCombo);
  for (const char* item : {"Left", "Right"}) ASSERT_TRUE(m.AddItemList("SIDE", QString(item)).ok());
  AddRow(2, "TABLE", QString("r3"), hvText, hvCombo);
  for (const char* item : {"R1", "R3"}) ASSERT_TRUE(m.AddItemList("TABLE", QString(item)).ok());
  AddRow(2, "H", 8.0f, hvSingle, hvCombo, 1);
  for (double item : {8.0, 10.0, 12.5}) ASSERT_TRUE(m.AddItemList("H", item).ok());
  AddRow(2, "DIMMED", 0, hvStatic, hvCombo, 0, false);
  m.Update(Measure);

  SelectRow(0);
  auto d = m.OpenDropDown("");
  EXPECT_TRUE(d.open);
  EXPECT_EQ(d.entries, (QStringList{"True", "False"}));
  EXPECT_EQ(d.selected, 0);
  // Closing on the entry of the stored value changes nothing.
  EXPECT_EQ(m.CloseUp(0, d.entries), BrowserModel::FocusAfterCloseUp::List);
  EXPECT_TRUE(events.changes.empty());
  m.CloseUp(1, d.entries);
  ASSERT_EQ(events.changes.size(), 1u);
  EXPECT_EQ(events.changes[0].value, QVariant(false));
  EXPECT_EQ(*m.Value(0), QVariant(false));

  SelectRow(1);
  d = m.OpenDropDown("");
  EXPECT_EQ(d.entries, (QStringList{"Left", "Right"}));
  EXPECT_EQ(d.selected, 1);
  m.CloseUp(0, d.entries);
  EXPECT_EQ(events.changes.back().value, QVariant(0));
  EXPECT_EQ(*m.Value(1), QVariant(0));

  SelectRow(2);
  d = m.OpenDropDown("");
  EXPECT_EQ(d.selected, 1);  // the text list matches without case
  EXPECT_EQ(m.CloseUp(0, d.entries), BrowserModel::FocusAfterCloseUp::LastEditor);
  EXPECT_EQ(*m.Value(2), QVariant(QString("R1")));
  EXPECT_EQ(m.TakeEditText()->text, "R1");

  SelectRow(3);
  d = m.OpenDropDown("12,5");  // number lists match the edit box's text
  EXPECT_EQ(d.entries, (QStringList{"8,0", "10,0", "12,5"}));
  EXPECT_EQ(d.selected, 2);
  const size_t before = events.changes.size();
  m.CloseUp(-1, d.entries);  // closed without a choice
  EXPECT_EQ(events.changes.size(), before);
  events.onValidate = [](int, QString&, QVariant&, bool& cancel) { cancel = true; };
  m.CloseUp(1, d.entries);
  EXPECT_EQ(*m.Value(3), QVariant(8.0f));
  auto shown = m.TakeEditText();
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->text, "10,0");  // the refused choice stays, as typed text would
  EXPECT_TRUE(shown->modified);

  SelectRow(4);
  EXPECT_FALSE(m.OpenDropDown("").open);  // inactive rows have no list
}

TEST_F(ModelTest, ButtonClickOnlyForActiveRows) {
  AddRow(2, "PICK", QString("Pick"), hvStatic, hvButton);
  AddRow(2, "OFF", QString("Pick"), hvStatic, hvButton, 0, false);
  m.Update(Measure);
  m.RaiseButtonClick();  // no current row
  SelectRow(1);
  m.RaiseButtonClick();
  SelectRow(0);
  m.RaiseButtonClick();
  EXPECT_EQ(events.clicks, (std::vector<int>{0}));
}

}  // namespace
}  // namespace hv::browser
