// The constraints manager: its columns, row texts and model without a window,
// then the dialog over a copy of a small constraints file, driven through the
// data grid's model as the user's keys would drive it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPushButton>

#include <filesystem>
#include <variant>

#include "engine/project/project.h"
#include "engine/standards/standard_project.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/recording_sink.h"
#include "tests/support/scripted_presenter.h"
#include "tests/support/temp_folder.h"
#include "text_libraries.h"
#include "varizove/dialogs/constraint_rows.h"
#include "varizove/dialogs/constraints_manager_model.h"
#include "varizove/dialogs/frm_constraints.h"
#include "varizove/services/app_state.h"
#include "tests/support/focus_rows_check.h"
#include "tests/support/picture_check.h"
#include "tests/support/fake_session.h"

namespace {

using namespace frmConstraintsRows;
using frmConstraintsForm::ConstraintsManagerModel;
using frmConstraintsForm::ConstraintsSave;
using frmConstraintsForm::frmConstraints;
using hv::widgets::MessageAnswer;

// Narrows to float before wrapping, so a value is stored at single precision. A test that reads it
// back must cast its expected number the same way: 2.675 comes back as the float nearest to it,
// not as the double.
hv::Variant V(double v) { return hv::Variant(static_cast<float>(v)); }

// Folds each outcome into one float that a plain EXPECT_EQ can check. A failed result records a
// test failure and gives -1, an empty variant gives -1 without a failure, and a value that does
// not convert gives -99. The tests expect no negative numbers through it, so neither marker can
// pass for a value.
float Number(const hv::Result<hv::Variant>& value) {
  EXPECT_TRUE(value.ok());
  return value.ok() && !value->IsEmpty() ? value->ToFloat().value_or(-99) : -1;
}

// ---- without a window --------------------------------------------------------------------------------------

TEST(ConstraintColumns, EachTypeShowsItsValueColumnsWithTheirTolerancesCategoryAndDescription) {
  // Lists just the value columns, which are even; the tolerance of each sits in the next odd
  // column. Columns 0 and 42 belong to every type listed and are added in the loop, so they are
  // left out here.
  const std::vector<std::pair<hv::hvStandardType, std::vector<int>>> cases{
      {hv::hvCIE30_2Standard, {6, 8, 22, 24, 26, 28, 32, 36}},
      {hv::hvBS2Standard, {24, 28, 32, 36}},
      {hv::hvBS3Standard, {6, 8}},
      {hv::hvBS10Standard, {2, 4, 28, 32, 36}},
      {hv::hvCIE140Standard, {6, 8, 18, 20, 22, 24, 26, 28, 32, 36, 40}},
      {hv::hvCEN2004Standard, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 26, 28, 30, 32, 34, 36, 38, 40}},
  };
  for (const auto& [type, values] : cases) {
    std::vector<int> expected{0};
    // Widens each value column to its pair and keeps the order: {6, 8} becomes 0, 6, 7, 8, 9 and
    // then 42.
    for (int v : values) expected.insert(expected.end(), {v, v + 1});
    expected.push_back(42);
    EXPECT_EQ(VisibleColumns(type), expected) << "type " << type;
  }
  // Two of the lists again, written out by hand, so the check does not rest on the pair-building
  // loop alone.
  EXPECT_EQ(VisibleColumns(hv::hvBS3Standard), (std::vector<int>{0, 6, 7, 8, 9, 42}));
  EXPECT_EQ(VisibleColumns(hv::hvBS10Standard), (std::vector<int>{0, 2, 3, 4, 5, 28, 29, 32, 33, 36, 37, 42}));
  // Names and kinds the grid is built from.
  EXPECT_STREQ(Columns()[5].name, "TLaveH");
  EXPECT_STREQ(Columns()[39].name, "TTIH");
  EXPECT_EQ(Columns()[30].kind, CellKind::Percent);
  // Column 41 is odd, so it is the tolerance of column 40 and takes whole numbers; the even
  // columns checked around it hold values.
  EXPECT_EQ(Columns()[41].kind, CellKind::Whole);
  EXPECT_EQ(Columns()[36].kind, CellKind::Single);
}

// Uses EXPECT and not ASSERT because a failing ASSERT returns without a value, which does not
// compile in a function that returns a pointer. EMin is left unset on purpose: the row text test
// needs a value that is not defined.
std::shared_ptr<hv::Constraint> LockedME1() {
  auto item = hv::Constraint::Create();
  EXPECT_TRUE(item->Applicable(true).ok());
  EXPECT_TRUE(item->Category(u"ME1").ok());
  EXPECT_TRUE(item->Locked(true).ok());
  EXPECT_TRUE(item->LAve(V(1.5)).ok());
  EXPECT_TRUE(item->ToleranceLAve(10).ok());
  EXPECT_TRUE(item->Uo(V(40)).ok());
  EXPECT_TRUE(item->Description(u"Main road").ok());
  return item;
}

TEST(ConstraintRowText, LockedRowWithLAveTwiceAndAnEmptyEMin) {
  const QString text = RowText(*LockedME1(), QLocale::c());
  // Each of the 43 fields is followed by a tab, the last one too. Splitting must therefore give 43
  // fields and not an empty 44th.
  EXPECT_EQ(text.count(QLatin1Char('\t')), 43);
  EXPECT_TRUE(text.endsWith(QLatin1Char('\t')));
  const QStringList f = SplitRowText(text);
  ASSERT_EQ(f.size(), 43);
  EXPECT_EQ(f[0], "ME1");
  EXPECT_EQ(f[1], "1");
  EXPECT_EQ(f[2], "1.5");
  EXPECT_EQ(f[3], "10");
  // LAve is one property with two column pairs, 2 and 3 as well as 24 and 25. The row text fills
  // both; the type decides which pair is shown, for example 2 for BS10 and 24 for BS2.
  EXPECT_EQ(f[24], "1.5");
  EXPECT_EQ(f[25], "10");
  EXPECT_EQ(f[6], "");   // EMin not defined
  EXPECT_EQ(f[7], "0");  // its tolerance
  EXPECT_EQ(f[28], "40");
  EXPECT_EQ(f[42], "Main road");
}

TEST(ConstraintRowText, BuildThenParseGivesTheSameConstraint) {
  struct Case {
    double lave, ti, emin, uo;
    int tolerance;
  };
  // A uniformity with decimals (typed in the search, or a fraction an earlier
  // version stored) comes back as it was, not rounded to whole percent.
  const std::vector<Case> cases{{1.5, 10, 7.5, 40, 0},         {0.1, 0.3, 1e-3, 0, 100},
                                {2.675, 15, 1234.5, 100, 37}, {0.5, 15, 2, 35.125, 0},
                                {0.75, 20, 1, 0.35, 5}};
  // The same locale has to write and read the row: in German 7.5 is written with a comma, and the
  // parser must expect that comma.
  for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
    for (const Case& c : cases) {
      auto item = hv::Constraint::Create();
      ASSERT_TRUE(item->Applicable(true).ok());
      ASSERT_TRUE(item->LAve(V(c.lave)).ok());
      ASSERT_TRUE(item->TI(V(c.ti)).ok());
      ASSERT_TRUE(item->EMin(V(c.emin)).ok());
      ASSERT_TRUE(item->Uo(V(c.uo)).ok());
      ASSERT_TRUE(item->ToleranceEMin(c.tolerance).ok());
      ASSERT_TRUE(item->Category(u"C").ok());
      const QString text = RowText(*item, locale);
      auto back = ConstraintFromFields(SplitRowText(text), hv::hvCIE30_2Standard, locale);
      ASSERT_TRUE(back.ok()) << text.toStdString();
      EXPECT_EQ(Number((*back)->LAve()), static_cast<float>(c.lave));
      EXPECT_EQ(Number((*back)->TI()), static_cast<float>(c.ti));
      EXPECT_EQ(Number((*back)->EMin()), static_cast<float>(c.emin));
      EXPECT_EQ(Number((*back)->Uo()), static_cast<float>(c.uo));
      EXPECT_EQ((*back)->ToleranceEMin().value_or(-1), c.tolerance);
      // Building the text again from the parsed constraint also covers the fields without a check
      // of their own above, such as the category and the other tolerances.
      EXPECT_EQ(RowText(**back, locale), text);
    }
  }
  // The decimal comma is the locale's.
  EXPECT_EQ(SplitRowText(RowText(*LockedME1(), QLocale(QLocale::German, QLocale::Germany)))[24], "1,5");
}

TEST(ConstraintCells, RefusalsOfACellAndOfARow) {
  // `taken` says whether another row already has the typed category, and `refusal` is the message
  // number expected, with 0 for an accepted value.
  struct Case {
    int col;
    QVariant value;
    bool taken;
    int refusal;
  };
  // The bounds are inclusive: a tolerance of 0 or 100 passes while -1 and 101 do not. An EMin of 0
  // passes and -0.5 does not. An empty value is refused for the category alone among the columns
  // tried; EMin and the description may be blank.
  const std::vector<Case> cases{
      {0, QString("me1"), true, 6108}, {0, QString(), false, 6109}, {0, QString("ME3"), false, 0},
      {6, -0.5, false, 6110},          {6, 0.0, false, 0},          {7, 101, false, 6110},
      {7, -1, false, 6110},            {7, 100, false, 0},          {7, 0, false, 0},
      {6, QVariant(), false, 0},       {42, QString(), false, 0},
      // A uniformity is a percentage: at most 100, with decimals.
      {28, 250, false, 6110},          {28, 100.5, false, 6110},    {28, 100, false, 0},
      {28, 40.5, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CellRefusal(c.col, c.value, c.taken), c.refusal) << c.col << " " << c.value.toString().toStdString();
  // The last argument is the row to leave out of the search, and -1 leaves out none. Case is
  // ignored but spaces count, so "me1" clashes with "ME1" and " ME1" does not.
  const QStringList categories{"ME1", "ME2"};
  EXPECT_TRUE(CategoryExists(categories, "me1", -1));
  EXPECT_FALSE(CategoryExists(categories, "me1", 0));  // its own row
  EXPECT_FALSE(CategoryExists(categories, " ME1", -1));

  QStringList row(43);
  row[0] = "ME1";
  EXPECT_TRUE(RowIsInvalid(row));  // no value
  row[40] = "0.5";                 // a hidden value counts
  EXPECT_FALSE(RowIsInvalid(row));
  // The value in column 40 is still there, so the blank name alone makes the row invalid.
  row[0] = "   ";
  EXPECT_TRUE(RowIsInvalid(row));
}

TEST(ConstraintWriteBack, AllOrNothingRenumberedAndLAveFromTheShownPair) {
  auto constraints = hv::Constraints::Create();
  constraints->Type(hv::hvBS10Standard);
  // One constraint stands in the collection beforehand. The count of 2 after two rows are written
  // shows that WriteBack replaces what was there; appending would give 3.
  ASSERT_TRUE(constraints->Add().ok());
  QStringList a(43), b(43);
  a[0] = "A";
  a[2] = "2.5";  // LAveM, shown for BS10
  a[3] = "5";
  a[24] = "9";  // the hidden pair is not read
  a[28] = "40";
  b[0] = "B";
  // Column 1 carries the lock as text: "1" gives a locked constraint, as the check on the second
  // item shows.
  b[1] = "1";
  b[4] = "1";
  ASSERT_TRUE(WriteBack(*constraints, {a, b}, QLocale::c()).ok());
  ASSERT_EQ(constraints->Count().value_or(0), 2);
  const auto first = *constraints->Item(0);
  EXPECT_EQ(first->ID().value_or(0), 1);
  EXPECT_EQ(constraints->Item(1).value()->ID().value_or(0), 2);
  EXPECT_EQ(Number(first->LAve()), 2.5f);
  EXPECT_EQ(first->ToleranceLAve().value_or(-1), 5);
  EXPECT_EQ(Number(first->Uo()), 40.0f);
  // A blank value cell becomes an empty variant and not zero, while a blank tolerance becomes 0.
  // Code that reads the constraints can thus tell "not defined" from "defined as 0".
  EXPECT_TRUE(first->EMin()->IsEmpty());
  EXPECT_EQ(first->ToleranceEMin().value_or(-1), 0);
  EXPECT_TRUE(constraints->Item(1).value()->Locked());

  // The other types take LAve from the LAve pair.
  constraints->Type(hv::hvBS2Standard);
  // Rows go to the type set last through Type(). The two BS10 constraints written before stay as
  // they are, which the counts of 2 further down rely on.
  ASSERT_TRUE(WriteBack(*constraints, {a}, QLocale::c()).ok());
  EXPECT_EQ(Number(constraints->Item(0).value()->LAve()), 9.0f);

  // A row that does not convert leaves the type's constraints as they were.
  constraints->Type(hv::hvBS10Standard);
  // The good row comes first and the bad one second, so a WriteBack that stored rows as it
  // converted them would leave a count of 1. replaceInStrings changes the list it is called on,
  // hence the copies: the first spoils Uo in column 28, the second the lock in column 1 and the
  // value in column 4.
  for (const auto& bad : {QStringList(a).replaceInStrings("40", "forty"), QStringList(b).replaceInStrings("1", "x")}) {
    EXPECT_TRUE(WriteBack(*constraints, {a, bad}, QLocale::c()).failed());
    EXPECT_EQ(constraints->Count().value_or(0), 2);
  }
  QStringList negative = a;
  // 101 converts without trouble but lies outside 0 to 100, so WriteBack has to check the range as
  // well as the conversion.
  negative[7] = "101";
  EXPECT_TRUE(WriteBack(*constraints, {negative}, QLocale::c()).failed());
  EXPECT_EQ(constraints->Count().value_or(0), 2);
}

// ---- the dialog ----------------------------------------------------------------------------------------------

struct Host : frmConstraintsForm::ConstraintsHost {
  // A test that needs another file or a project sets it here before Open(), so that the dialog is
  // built with it.
  QString file;
  std::shared_ptr<hv::Project> project;
  QString ConstraintsFilename() const override { return file; }
  // Builds the session from the project held at the moment of the call; a null project stands for
  // none being open.
  const mdlGlobal::ProjectSession& Session() const override { return session.Of(project); }
  hvtest::FakeSession session;
};

// Gives each test its own copy of the constraints file in a temporary folder, so that Ok can
// really write without touching the test data. The sink collects what the status bar is told, and
// the presenter answers message boxes from a script, so an answer must be queued before the step
// that asks.
class ConstraintsDialog : public WithTextLibraries {
 protected:
  void SetUp() override {
    host.file = QString::fromStdString(folder.File("Diririve.lcf"));
    std::filesystem::copy_file(HV_TEST_DATA "/standards/two_standards.lcf", host.file.toStdString());
    // The bytes before the dialog opens. Tests of Cancel, of a refused row and of a failed write
    // compare the file with them to prove it was left alone.
    original = hvtest::ReadBytes(host.file.toStdString());
  }

  std::unique_ptr<frmConstraints> Open() { return std::make_unique<frmConstraints>(host); }
  static hv::widgets::DataGridModel& Grid(frmConstraints& d) { return d.grdConstraints->Model(); }
  // Goes through the combo box, so the dialog's own change of type runs, with its write-back and
  // its possible refusal. An entry that is not in the list gives index -1, which clears the
  // choice.
  static void Choose(frmConstraints& d, const QString& entry) {
    d.cboStandard->setCurrentIndex(d.cboStandard->findText(entry));
  }
  // Types into the cell as the user would: false when the grid kept the old value.
  static bool Type(frmConstraints& d, int row, int col, const QString& text) {
    auto& grid = Grid(d);
    if (!grid.MoveTo(row, col)) return false;
    const QVariant before = grid.Cell(col);
    // Typing the value a cell already holds also gives false, since nothing changes. A test that
    // expects true must type something different from the current content.
    return grid.UserCommitCell(text) && grid.Cell(col) != before;
  }
  // Reads the file afresh instead of asking the dialog, so the result is what reached the disk.
  // Type comes after Load because it selects the set that Count and Item then work on.
  std::shared_ptr<hv::Constraints> Saved(hv::hvStandardType type) const {
    auto read = hv::Constraints::Create();
    EXPECT_TRUE(read->Load(host.file.toStdU16String()).ok());
    read->Type(type);
    return read;
  }
  int LastMessage() const { return sink.shown.empty() ? -1 : sink.shown.back().second; }
  QString LastText() const { return sink.shown.empty() ? QString() : sink.shown.back().first; }

  hvtest::TempFolder folder;
  Host host;
  hvtest::Bytes original;
  hvtest::RecordingSink sink;
  hv::testing::ScriptedPresenter presenter;
};

// No project or a free one: every standard; a standard project: its own,
// CEN 2003 offering the 2004 set.
TEST(ConstraintsManagerModel, OfferedStandardsFollowTheProject) {
  const std::vector<hv::hvStandardType> all{hv::hvCIE30_2Standard, hv::hvBS2Standard,  hv::hvBS3Standard,
                                            hv::hvBS10Standard,    hv::hvCIE140Standard, hv::hvCEN2004Standard};
  const auto types = [](const hv::Project* project) {
    std::vector<hv::hvStandardType> offered;
    for (const auto& choice : frmConstraintsForm::OfferedStandards(project)) offered.push_back(choice.type);
    return offered;
  };
  EXPECT_EQ(types(nullptr), all);
  const auto project = hv::Project::Create();
  EXPECT_EQ(types(project.get()), all);
  ASSERT_TRUE(project->IsAStandard(true).ok());
  // The cast still points at the project's own standard, so each ChangeType below changes what
  // OfferedStandards finds in the project.
  auto road = std::dynamic_pointer_cast<hv::StandardProject>(*project->Standard());
  ASSERT_TRUE(road);
  const std::vector<std::pair<hv::hvStandardType, hv::hvStandardType>> single{
      {hv::hvBS3Standard, hv::hvBS3Standard},
      {hv::hvCIE140Standard, hv::hvCIE140Standard},
      {hv::hvCENStandard, hv::hvCEN2004Standard},
      {hv::hvCEN2004Standard, hv::hvCEN2004Standard}};
  for (const auto& [type, offered] : single) {
    ASSERT_TRUE(road->ChangeType(type).ok());
    EXPECT_EQ(types(project.get()), std::vector<hv::hvStandardType>{offered}) << type;
  }
}

TEST_F(ConstraintsDialog, TheModelShowsATypeWritesItsRowsBackAndSavesEveryType) {
  ConstraintsManagerModel model;
  // Nothing shown yet: nothing to write back.
  EXPECT_TRUE(model.WriteBack({QStringList(43, "x")}));
  ASSERT_TRUE(model.Load(host.file));
  model.Show(hv::hvBS2Standard);
  EXPECT_EQ(model.Columns(), VisibleColumns(hv::hvBS2Standard));
  std::vector<QStringList> rows;
  for (const QString& text : model.RowTexts()) rows.push_back(SplitRowText(text));
  ASSERT_EQ(rows.size(), 2u);
  rows[0][24] = "2";  // LAve
  ASSERT_TRUE(model.WriteBack(rows));
  // A row that does not convert leaves the type as it was.
  auto bad = rows;
  // The first row is still good, so the refusal has to hold for the whole set and not just for the
  // row that does not convert.
  bad[1][24] = "two";
  EXPECT_FALSE(model.WriteBack(bad));
  EXPECT_EQ(SplitRowText(model.RowTexts().at(0)).at(24), "2");
  // Showing another type must not drop the edited BS2 rows; they are looked for in the saved file
  // below.
  model.Show(hv::hvCEN2004Standard);
  EXPECT_EQ(model.RowTexts().size(), 1);

  // The file was read without error, so the save has nothing to ask, and the presenter must have
  // received no request.
  const ConstraintsSave saved = model.Save(host.file);
  EXPECT_TRUE(saved.status.ok());
  EXPECT_FALSE(saved.kept);
  EXPECT_TRUE(saved.keptAs.isEmpty());
  EXPECT_TRUE(presenter.Requests().empty());
  auto bs2 = Saved(hv::hvBS2Standard);
  ASSERT_EQ(bs2->Count().value_or(0), 2);
  EXPECT_EQ(Number(bs2->Item(0).value()->LAve()), 2.0f);
  EXPECT_EQ(Saved(hv::hvCEN2004Standard)->Count().value_or(0), 1);
}

// A file that cannot be read gives an empty collection, and the save asks
// before it replaces the file; a missing file is simply written.
TEST_F(ConstraintsDialog, TheModelReplacesAnUnreadableFileOnlyWhenTheUserSaysSo) {
  const hvtest::Bytes text{'n', 'o', 't', ' ', 'a', ' ', 'f', 'i', 'l', 'e'};
  hvtest::WriteBytes(host.file.toStdString(), text);
  ConstraintsManagerModel model;
  EXPECT_FALSE(model.Load(host.file));
  EXPECT_FALSE(model.Loaded());
  model.Show(hv::hvBS3Standard);
  EXPECT_TRUE(model.RowTexts().isEmpty());
  // The scripted answer has to be in place before Save, which asks its question while it runs.
  presenter.AnswerMessage(MessageAnswer::No);
  const ConstraintsSave kept = model.Save(host.file);
  EXPECT_TRUE(kept.kept);
  EXPECT_EQ(hvtest::ReadBytes(host.file.toStdString()), text);

  const QString missing = QString::fromStdString(folder.File("new.lcf"));
  // Load gives false here too, as for the unreadable file, but the save that follows must not ask:
  // no file is there to be replaced, and no answer is scripted.
  EXPECT_FALSE(model.Load(missing));
  const ConstraintsSave written = model.Save(missing);
  EXPECT_TRUE(written.status.ok());
  EXPECT_FALSE(written.kept);
  EXPECT_TRUE(hv::Constraints::Create()->Load(missing.toStdU16String()).ok());
}

TEST_F(ConstraintsDialog, StandardListFollowsTheProject) {
  auto d = Open();
  const QStringList all{"C.I.E. 30.2", "BS5489 : 1992 Part 2", "BS5489 : 1992 Part 3", "BS5489 : 1992 Part 10",
                        "C.I.E.140",   "C.E.N. : 2003"};
  // Each entry carries its standard's type as a number, and the list skips 5. The entry named for
  // 2003 carries 7, the type of the 2004 set.
  const std::vector<int> data{1, 2, 3, 4, 6, 7};
  ASSERT_EQ(d->cboStandard->count(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(d->cboStandard->itemText(i), all[i]);
    EXPECT_EQ(d->cboStandard->itemData(i).toInt(), data[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(d->cboStandard->currentIndex(), 0);
  EXPECT_EQ(d->ManagedConstraints().Type(), hv::hvCIE30_2Standard);
  // Column 22 belongs to C.I.E. 30.2, the type shown first. Column 2 belongs to other types, and
  // column 1, the lock, is shown for none.
  EXPECT_TRUE(Grid(*d).ColumnShown(22));
  EXPECT_FALSE(Grid(*d).ColumnShown(2));
  EXPECT_FALSE(Grid(*d).ColumnShown(1));
  EXPECT_EQ(d->windowTitle(), "Constraints manager");

  host.project = hv::Project::Create();
  d = Open();  // a free project
  EXPECT_EQ(d->cboStandard->count(), 6);
  ASSERT_TRUE(host.project->IsAStandard(true).ok());
  auto road = std::dynamic_pointer_cast<hv::StandardProject>(*host.project->Standard());
  ASSERT_TRUE(road);
  const std::vector<std::pair<hv::hvStandardType, std::pair<QString, int>>> single{
      {hv::hvBS3Standard, {"BS5489 : 1992 Part 3", 3}},
      {hv::hvCENStandard, {"C.E.N. : 2003", 7}},
      {hv::hvCEN2004Standard, {"C.E.N. : 2003", 7}}};
  for (const auto& [type, entry] : single) {
    ASSERT_TRUE(road->ChangeType(type).ok());
    // A new dialog is opened after each change of type, so the list is checked as the dialog
    // builds it from the project.
    d = Open();
    ASSERT_EQ(d->cboStandard->count(), 1) << type;
    EXPECT_EQ(d->cboStandard->itemText(0), entry.first);
    EXPECT_EQ(d->ManagedConstraints().Type(), entry.second);
  }
  // The CEN 2004 set holds the locked ME2 of the file.
  EXPECT_EQ(Grid(*d).RowCount(), 1);
}

TEST_F(ConstraintsDialog, AMissingFileGivesAnEmptyGridAndOkCreatesIt) {
  host.file = QString::fromStdString(folder.File("none.lcf"));
  auto d = Open();
  // Searches all the messages and not just the last, so the check does not depend on what else is
  // reported while the dialog opens.
  EXPECT_NE(std::find(sink.shown.begin(), sink.shown.end(),
                      std::pair<QString, int>("The file of constraints is not found or is not valid", 1)),
            sink.shown.end());
  EXPECT_EQ(Grid(*d).RowCount(), 0);
  // With no constraints the line for a new row is row 0, which is why the typing below goes there.
  EXPECT_TRUE(Grid(*d).IsAddRow());
  EXPECT_TRUE(Grid(*d).CanEdit(0));
  ASSERT_TRUE(Type(*d, 0, 0, "Mine"));
  ASSERT_TRUE(Type(*d, 0, 6, "3.5"));
  // No Update() comes first: Ok itself has to commit the row still in editing, or the saved count
  // of 1 would be 0.
  d->cmdOk_Click();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  auto saved = Saved(hv::hvCIE30_2Standard);
  ASSERT_EQ(saved->Count().value_or(0), 1);
  EXPECT_EQ(Number(saved->Item(0).value()->EMin()), 3.5f);
}

TEST_F(ConstraintsDialog, CellAndRowChecksKeepTheRowInEditing) {
  auto d = Open();
  Choose(*d, "BS5489 : 1992 Part 2");
  auto& grid = Grid(*d);
  ASSERT_EQ(grid.RowCount(), 2);
  // LAve is padded to two decimals and Uo is not, so a Uo of 40 reads "40" and, further down,
  // 33.333 keeps its three decimals.
  EXPECT_EQ(grid.DisplayText(0, 24), "1.50");
  EXPECT_EQ(grid.DisplayText(0, 28), "40");

  // Each refusal names its column and what it takes, in the status bar and
  // in a message over the dialog.
  struct Refused {
    int col;
    const char* typed;
    const char* said;
  };
  // Text that the grid's locale cannot read as a number, such as "abc" or "33,333", is "not
  // defined properly". A number that reads but breaks a rule is "out of limit": -0.5 is too small,
  // 2.5 is not whole, and 33.3333 has a fourth decimal, which is refused and not rounded away.
  const Refused refusals[] = {
      {0, "bs2 main", "Category : The constraint already exist"},
      {0, "", "Category : The constraint has no name"},
      {24, "-0.5", "LAve : The value is not defined or is out of limit"},
      {25, "101", "LAve Tolerance (%): The value is not defined or is out of limit. Type a whole number from 0 to 100."},
      {25, "-1", "LAve Tolerance (%): The value is not defined or is out of limit. Type a whole number from 0 to 100."},
      {25, "2.5", "LAve Tolerance (%): The value is not defined or is out of limit. Type a whole number from 0 to 100."},
      {24, "abc", "LAve : The constraint is not defined properly"},
      // A uniformity takes what the search assistant's field takes.
      {28, "100.5", "Uo: The value is not defined or is out of limit. Type a number from 0 to 100 with at most 3 decimals."},
      {28, "-0.5", "Uo: The value is not defined or is out of limit. Type a number from 0 to 100 with at most 3 decimals."},
      {28, "33.3333", "Uo: The value is not defined or is out of limit. Type a number from 0 to 100 with at most 3 decimals."},
      {28, "33,333", "Uo: The constraint is not defined properly. Type a number from 0 to 100 with at most 3 decimals. "
                     "The decimal separator is \u201C.\u201D."},
  };
  for (const Refused& r : refusals) {
    SCOPED_TRACE(r.typed);
    presenter.AnswerMessage(MessageAnswer::Ok);
    // Row 1 is used so that the category typed first clashes with row 0. Each refusal leaves the
    // old value in the cell, so the cases do not affect one another.
    EXPECT_FALSE(Type(*d, 1, r.col, r.typed));
    EXPECT_EQ(LastText(), QString::fromUtf8(r.said));
    EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text, QString::fromUtf8(r.said));
  }
  EXPECT_TRUE(Type(*d, 1, 25, "100"));
  EXPECT_TRUE(Type(*d, 1, 28, "0"));
  // A uniformity takes the decimals the search's field takes.
  EXPECT_TRUE(Type(*d, 1, 28, "40.5"));
  EXPECT_TRUE(Type(*d, 1, 28, "33.333"));
  // The cell holds a single, so the expected value is a float; a double 33.333 would not equal it.
  EXPECT_EQ(grid.Cell(28), QVariant(33.333f));
  EXPECT_EQ(grid.DisplayText(1, 28), "33.333");
  EXPECT_TRUE(Type(*d, 1, 28, "100"));
  EXPECT_TRUE(Type(*d, 1, 36, "12.25"));
  EXPECT_TRUE(Type(*d, 1, 24, ""));  // clearing is accepted
  EXPECT_EQ(LastMessage(), 3);

  // A new row with a name and no value is refused, also when the focus leaves.
  ASSERT_TRUE(Type(*d, 2, 0, "Fresh"));
  // Row 2 is the new line after the two rows of the file. The refusal leaves it in editing, so
  // Validate below meets the same unfinished row.
  EXPECT_FALSE(grid.Update());
  EXPECT_EQ(LastText(), "The constraint is not defined properly");
  EXPECT_FALSE(d->grdConstraints->Validate());
  // A category of spaces passes the cell check, not the row check.
  EXPECT_TRUE(Type(*d, 2, 24, "1"));
  EXPECT_TRUE(Type(*d, 2, 0, "   "));
  EXPECT_EQ(LastMessage(), 3);
  EXPECT_FALSE(grid.Update());
  EXPECT_EQ(LastText(), "The constraint is not defined properly");
}

// The refusals of the number cells speak the interface's language, with the
// bounds and the separator of the user's format.
TEST_F(ConstraintsDialog, ACellRefusalSpeaksTheInterfaceLanguage) {
  ASSERT_TRUE(mdlGlobal::CreateUILanguage(QStringLiteral("DE"), HV_BIN_DIR).ok());
  {
    auto d = Open();
    // The standard by its type: its name is the interface's own.
    d->cboStandard->setCurrentIndex(d->cboStandard->findData(static_cast<int>(hv::hvBS2Standard)));
    ASSERT_EQ(Grid(*d).RowCount(), 2);
    // The number format is set on the grid apart from the interface language. With the German
    // comma "33,3333" reads as a number and fails for its fourth decimal, and "2,5" fails because
    // a tolerance is whole.
    Grid(*d).SetLocale(QLocale(QLocale::German, QLocale::Germany));
    const std::pair<int, const char*> refusals[] = {
        {28, "33,3333"},
        {29, "2,5"},
    };
    const char* said[] = {
        "Uo: Der Wert ist nicht definiert oder liegt au\u00DFerhalb der Grenzen. Geben Sie eine Zahl von 0 bis 100 "
        "mit h\u00F6chstens 3 Nachkommastellen ein.",
        "Uo Toleranz (%): Der Wert ist nicht definiert oder liegt au\u00DFerhalb der Grenzen. Geben Sie eine ganze "
        "Zahl von 0 bis 100 ein.",
    };
    for (std::size_t i = 0; i < std::size(refusals); ++i) {
      presenter.AnswerMessage(MessageAnswer::Ok);
      EXPECT_FALSE(Type(*d, 1, refusals[i].first, QString::fromUtf8(refusals[i].second)));
      EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text, QString::fromUtf8(said[i]));
    }
    EXPECT_TRUE(Type(*d, 1, 28, QStringLiteral("33,333")));
    EXPECT_EQ(Grid(*d).DisplayText(1, 28), "33,333");
  }
  // Puts the language back for the tests that follow, whose expected texts are English. The block
  // above has ended, so the German dialog is gone before the language changes.
  ASSERT_TRUE(mdlGlobal::CreateUILanguage(QStringLiteral("UK"), HV_BIN_DIR).ok());
}

TEST_F(ConstraintsDialog, EditsSurviveASwitchOfTypeAndOkWritesEveryType) {
  auto d = Open();
  Choose(*d, "C.I.E.140");
  auto& grid = Grid(*d);
  // The file has no C.I.E.140 constraints, so row 0 is the new line.
  ASSERT_TRUE(Type(*d, 0, 0, "New"));
  ASSERT_TRUE(Type(*d, 0, 40, "0.6"));
  ASSERT_TRUE(Type(*d, 0, 28, "40"));
  ASSERT_TRUE(grid.Update());
  Choose(*d, "BS5489 : 1992 Part 2");
  ASSERT_TRUE(Type(*d, 0, 24, "2"));
  // The BS2 edit was not committed with Update(): leaving the type has to commit the row and write
  // it back, or the LAve of 2 checked below would be lost.
  Choose(*d, "C.I.E.140");
  ASSERT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.CellText(0, 0), "New");
  d->cmdOk_Click();
  EXPECT_EQ(d->result(), QDialog::Accepted);

  auto cie = Saved(hv::hvCIE140Standard);
  ASSERT_EQ(cie->Count().value_or(0), 1);
  const auto item = *cie->Item(0);
  EXPECT_EQ(Number(item->SR()), 0.6f);
  EXPECT_EQ(Number(item->Uo()), 40.0f);
  EXPECT_TRUE(item->EMin()->IsEmpty());
  EXPECT_TRUE(item->VEMin()->IsEmpty());
  EXPECT_EQ(item->ToleranceVEMin().value_or(-1), 0);
  auto bs2 = Saved(hv::hvBS2Standard);
  ASSERT_EQ(bs2->Count().value_or(0), 2);
  EXPECT_EQ(Number(bs2->Item(0).value()->LAve()), 2.0f);
  EXPECT_EQ(Number(bs2->Item(0).value()->SR()), 0.5f);  // hidden cell kept
  EXPECT_EQ(bs2->Item(1).value()->ID().value_or(0), 2);  // renumbered from 4
  // This type was not shown at any time in the test, so its Ul2 and its lock can reach the file
  // only if Ok writes the types that were not opened too.
  auto cen = Saved(hv::hvCEN2004Standard);
  ASSERT_EQ(cen->Count().value_or(0), 1);
  EXPECT_EQ(Number(cen->Item(0).value()->Ul2()), 60.0f);
  EXPECT_TRUE(cen->Item(0).value()->Locked());
}

TEST_F(ConstraintsDialog, CancelLeavesTheFileAlone) {
  auto d = Open();
  Choose(*d, "BS5489 : 1992 Part 2");
  ASSERT_TRUE(Type(*d, 0, 24, "3"));
  // The switch writes the edited row into the dialog's collection, so Cancel has a real change in
  // memory to drop.
  Choose(*d, "C.I.E. 30.2");
  d->cmdCancel_Click();
  EXPECT_EQ(d->result(), QDialog::Rejected);
  EXPECT_EQ(hvtest::ReadBytes(host.file.toStdString()), original);
}

// The grid shows its constraints whatever brings it the focus, with and
// without a current cell.
TEST_F(ConstraintsDialog, TheConstraintsShowWhateverBringsTheFocus) {
  auto d = Open();
  Choose(*d, "BS5489 : 1992 Part 2");
  ASSERT_GT(Grid(*d).RowCount(), 1);
  d->show();
  hvtest::ExpectRowsShownWhateverTheFocus(*d->grdConstraints, "dialogs_constraints_focused");
  d->cmdCancel_Click();
}

TEST_F(ConstraintsDialog, LockedRowIsGreyReadOnlyAndCannotBeSelectedOrDeleted) {
  auto d = Open();
  Choose(*d, "C.E.N. : 2003");
  auto& grid = Grid(*d);
  ASSERT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.CellLook(0, 0).back, 0x00C0C0C0u);
  EXPECT_EQ(grid.CellLook(0, 42).back, 0x00C0C0C0u);
  // A locked row can become the current one; it is the editing of its cells that is refused.
  ASSERT_TRUE(grid.MoveTo(0, 2));
  EXPECT_FALSE(grid.CanEdit(2));
  EXPECT_FALSE(grid.UserSelectRow(0, false, false));
  EXPECT_TRUE(grid.SelectedRows().empty());
  // With the selection refused there is nothing to delete, so this returns false without a
  // question, and no answer is scripted for one.
  EXPECT_FALSE(grid.DeleteSelected());
  ASSERT_TRUE(grid.MoveTo(1, 0));  // the new-row line is editable
  EXPECT_TRUE(grid.CanEdit(0));

  d->show();
  hvtest::SavePicture(*d, "dialogs_constraints_manager.png");
  d->cmdOk_Click();
  EXPECT_TRUE(Saved(hv::hvCEN2004Standard)->Item(0).value()->Locked());
}

TEST_F(ConstraintsDialog, DeletingAsksFirstAndRenumbersTheRest) {
  auto d = Open();
  Choose(*d, "BS5489 : 1992 Part 2");
  auto& grid = Grid(*d);
  ASSERT_TRUE(grid.UserSelectRow(0, false, false));
  presenter.AnswerMessage(MessageAnswer::No);
  EXPECT_FALSE(grid.DeleteSelected());
  // Last() gives the latest message request. The box is checked here, before the second deletion
  // asks again.
  const auto& box = presenter.Last<hv::widgets::MessageRequest>();
  EXPECT_EQ(box.text, "Are you sure that you want to delete ?");
  EXPECT_EQ(box.title, mdlGlobal::BrandText(51));
  EXPECT_EQ(box.buttons, hv::widgets::MessageButtons::YesNo);
  EXPECT_EQ(grid.RowCount(), 2);

  // A row of our own between the two, then the two of the file go.
  ASSERT_TRUE(Type(*d, 2, 0, "Kept"));
  ASSERT_TRUE(Type(*d, 2, 24, "0.75"));
  ASSERT_TRUE(grid.Update());
  ASSERT_TRUE(grid.UserSelectRow(0, false, false));
  // The second argument adds row 1 to the selection instead of replacing it, so one Yes deletes
  // both rows.
  ASSERT_TRUE(grid.UserSelectRow(1, true, false));
  presenter.AnswerMessage(MessageAnswer::Yes);
  EXPECT_TRUE(grid.DeleteSelected());
  d->cmdOk_Click();
  auto bs2 = Saved(hv::hvBS2Standard);
  ASSERT_EQ(bs2->Count().value_or(0), 1);
  EXPECT_EQ(bs2->Item(0).value()->ID().value_or(0), 1);
  // The value tells which row is left: 0.75 was typed into the third row, which now has ID 1.
  EXPECT_EQ(Number(bs2->Item(0).value()->LAve()), 0.75f);
}

TEST_F(ConstraintsDialog, ARefusedRowKeepsTheTypeItsRowsAndTheCollection) {
  auto d = Open();
  Choose(*d, "BS5489 : 1992 Part 2");
  // A name without a value passes the cell check but not the row check, so the change of type
  // below has to be refused.
  ASSERT_TRUE(Type(*d, 2, 0, "No value"));
  Choose(*d, "C.I.E. 30.2");
  EXPECT_EQ(d->cboStandard->currentText(), "BS5489 : 1992 Part 2");
  EXPECT_EQ(d->ManagedConstraints().Type(), hv::hvBS2Standard);
  EXPECT_EQ(LastText(), "Error in the definition of a constraint");
  EXPECT_EQ(Grid(*d).CellText(2, 0), "No value");
  EXPECT_EQ(d->ManagedConstraints().Count().value_or(0), 2);
  // An ID of 4 shows that no write-back took place, since writing the rows back would have
  // renumbered this one to 2.
  EXPECT_EQ(d->ManagedConstraints().Item(1).value()->ID().value_or(0), 4);  // not rewritten
  d->cmdOk_Click();
  // The result of a QDialog starts at 0, so this shows that the refused Ok did not accept the
  // dialog.
  EXPECT_EQ(d->result(), 0);
  EXPECT_FALSE(d->isHidden() && d->result() == QDialog::Accepted);
  EXPECT_EQ(hvtest::ReadBytes(host.file.toStdString()), original);
}

TEST_F(ConstraintsDialog, AnUnreadableOrUnwritableFileIsNeverReplacedUnlessTheUserSaysSo) {
  const hvtest::Bytes text{'n', 'o', 't', ' ', 'a', ' ', 'f', 'i', 'l', 'e'};
  hvtest::Bytes damaged = original;
  // Half of a real file begins like a valid one and breaks off later, unlike the plain text, which
  // is wrong from its first byte. Both must lead to the question.
  damaged.resize(damaged.size() / 2);
  for (const auto& content : {text, damaged}) {
    hvtest::WriteBytes(host.file.toStdString(), content);
    auto d = Open();
    ASSERT_TRUE(Type(*d, 0, 0, "Any"));
    ASSERT_TRUE(Type(*d, 0, 6, "1"));
    presenter.AnswerMessage(hv::widgets::MessageAnswer::No);
    d->cmdOk_Click();
    QString asked;  // the question, before the beep of the refusal
    for (const auto& request : presenter.Requests())
      if (const auto* message = std::get_if<hv::widgets::MessageRequest>(&request)) asked = message->text;
    EXPECT_TRUE(asked.contains("Diririve.lcf")) << asked.toStdString();
    EXPECT_EQ(LastText(), "The file of constraints is not found or is not valid");
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_EQ(hvtest::ReadBytes(host.file.toStdString()), content);
  }
  // Yes: the damaged file goes aside, never away, and the dialog's constraints are written.
  {
    // The last round of the loop answered No, so the file on disk is still the damaged half. That
    // is the content expected in the copy put aside.
    auto d = Open();
    ASSERT_TRUE(Type(*d, 0, 0, "Any"));
    ASSERT_TRUE(Type(*d, 0, 6, "1"));
    presenter.AnswerMessage(hv::widgets::MessageAnswer::Yes);
    d->cmdOk_Click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(hvtest::ReadBytes(host.file.toStdString() + ".damaged"), damaged);
    EXPECT_TRUE(hv::Constraints::Create()->Load(host.file.toStdU16String()).ok());
    EXPECT_EQ(LastText(), host.file + " was written; the damaged file was kept as " + host.file + ".damaged");
    // Clears the copy away so that the rest of the test starts with the constraints file alone.
    std::filesystem::remove(host.file.toStdString() + ".damaged");
  }

  hvtest::WriteBytes(host.file.toStdString(), original);
  auto d = Open();
  ASSERT_TRUE(Type(*d, 0, 0, "Any"));
  ASSERT_TRUE(Type(*d, 0, 6, "1"));
  {
    // The limit lasts just for this block, so the write by Ok fails on it while the checks below
    // run without it.
    const hv::testing::FileSizeLimit full(1024);
    d->cmdOk_Click();
  }
  EXPECT_EQ(LastMessage(), 1);
  EXPECT_NE(LastText(), "");
  EXPECT_NE(d->result(), QDialog::Accepted);
  // The write failed partway, yet the old content has to be whole: a partly written file must not
  // take its place.
  EXPECT_EQ(hvtest::ReadBytes(host.file.toStdString()), original);
}

TEST_F(ConstraintsDialog, LayoutFollowsTheWindowSize) {
  auto d = Open();
  d->show();
  // The sizes come from the window as shown, so the expected positions follow whatever size it
  // gets.
  const int w = d->width(), h = d->height();
  EXPECT_EQ(d->pnlConstraints->width(), w - 3);   // 45 twips at 15 a pixel
  // 950 twips at 15 a pixel are 63.33, which gives 63.
  EXPECT_EQ(d->pnlConstraints->height(), h - 63);  // 950 twips, rounded
  EXPECT_EQ(d->cmdHelp->x(), w - 67);
  EXPECT_EQ(d->cmdCancel->x(), d->cmdHelp->x() - 67);
  // The buttons are placed from the right edge in steps of 67 pixels. In a window 600 wide Help
  // stands at 533, Cancel at 466 and Ok at 399.
  EXPECT_EQ(d->cmdOk->x(), d->cmdCancel->x() - 67);
  EXPECT_EQ(d->cmdHelp->y(), h - 27);
}

}  // namespace
