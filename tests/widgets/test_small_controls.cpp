// The small controls: option arrays, keyed tabs, the icon list, the check
// list, the row area and the progress bar.
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "platform/widgets/desktop.h"
#include "platform/widgets/image_list.h"
#include "platform/widgets/small_controls.h"
#include "platform/widgets/widgets_status.h"

namespace {

using namespace hv::widgets;

// Ties the selection to the clicked signal by keeping one running count: code adds one signal, the
// user's three clicks add three more.
TEST(OptionArrayTest, SelectionByCodeClicksOnceAndClearingLeavesNone) {
  OptionArray situations({"A1", "A2", "A3", "B1"});
  auto* layout = new QVBoxLayout(&situations);
  for (int i = 0; i < situations.Count(); ++i) layout->addWidget(situations.Button(i));
  QSignalSpy clicks(&situations, &OptionArray::clicked);
  EXPECT_EQ(situations.Selected(), -1);

  // The second call names the button already selected, so it succeeds without a second signal.
  ASSERT_TRUE(situations.Select(2).ok());
  ASSERT_TRUE(situations.Select(2).ok());
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks.at(0).at(0).toInt(), 2);
  EXPECT_EQ(situations.Selected(), 2);

  situations.Clear();
  EXPECT_EQ(situations.Selected(), -1);
  EXPECT_FALSE(situations.Button(2)->isChecked());
  EXPECT_EQ(clicks.count(), 1);
  // Valid indexes here are 0 to 3. A refused call leaves the cleared state alone, so Selected()
  // still gives -1.
  EXPECT_EQ(situations.Select(4), kBadIndex);
  EXPECT_EQ(situations.Select(-2), kBadIndex);
  EXPECT_EQ(situations.Selected(), -1);

  // The user's clicks, also on the button already selected; the group stays one.
  situations.show();
  // Unlike Select, a click on the button already selected is reported again: 1 from Select plus 3
  // clicks makes 4.
  QTest::mouseClick(situations.Button(1), Qt::LeftButton);
  QTest::mouseClick(situations.Button(1), Qt::LeftButton);
  QTest::mouseClick(situations.Button(3), Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 4);
  EXPECT_EQ(situations.Selected(), 3);
  EXPECT_FALSE(situations.Button(1)->isChecked());
}

class Tabs : public ::testing::Test {
 protected:
  void SetUp() override {
    // The key serves as the caption too. The spy is made after the loop, so whatever adding the
    // first tabs may emit stays out of the counts.
    for (const char* key : {"CFG", "FIXTURES", "CONSTRAINTS"}) ASSERT_TRUE(tabs_.AddTab(key, key, new QLabel(key)).ok());
    spy_ = std::make_unique<QSignalSpy>(&tabs_, &TabControl::tabChanged);
  }
  // Takes the first argument of each recorded signal, in the order emitted, so a test compares
  // plain lists of keys.
  QStringList Reported() const {
    QStringList keys;
    for (const auto& call : *spy_) keys << call.at(0).toString();
    return keys;
  }
  TabControl tabs_;
  std::unique_ptr<QSignalSpy> spy_;
};

TEST_F(Tabs, ASelectionByCodeReportsTheKeyOfTheTabBeingSelected) {
  EXPECT_EQ(tabs_.SelectedKey(), "CFG");
  ASSERT_TRUE(tabs_.Select("CONSTRAINTS").ok());
  ASSERT_TRUE(tabs_.Select("CONSTRAINTS").ok());
  EXPECT_EQ(Reported(), QStringList{"CONSTRAINTS"});
  EXPECT_EQ(tabs_.Select("NEW"), kUnknownName);
  QLabel refused;  // a page refused stays its giver's
  EXPECT_EQ(tabs_.AddTab("CFG", "again", &refused), kWrongKind);
  ASSERT_TRUE(tabs_.SetCaption("FIXTURES", "Luminaires").ok());
  EXPECT_EQ(*tabs_.Caption("FIXTURES"), "Luminaires");
  EXPECT_EQ(tabs_.Keys(), (QStringList{"CFG", "FIXTURES", "CONSTRAINTS"}));
}

// A hidden tab keeps its place: FIXTURES, added second, is still index 1 of the tab bar. Selecting
// it is refused, and neither the hiding nor the refusal emits a signal.
TEST_F(Tabs, AHiddenTabIsNeitherShownNorSelectable) {
  ASSERT_TRUE(tabs_.SetTabShown("FIXTURES", false).ok());
  EXPECT_FALSE(*tabs_.TabShown("FIXTURES"));
  EXPECT_FALSE(tabs_.tabBar()->isTabVisible(1));
  EXPECT_EQ(tabs_.Select("FIXTURES"), kBadIndex);
  EXPECT_EQ(tabs_.SelectedKey(), "CFG");
  EXPECT_TRUE(Reported().isEmpty());

  // Hiding the selected tab selects another, and says which.
  ASSERT_TRUE(tabs_.SetTabShown("CFG", false).ok());
  // FIXTURES is still hidden here, so CONSTRAINTS is the one tab left to take over.
  EXPECT_EQ(Reported(), QStringList{"CONSTRAINTS"});
  EXPECT_EQ(tabs_.SelectedKey(), "CONSTRAINTS");

  // CFG is visible again but disabled, and is refused with the same status as a hidden tab.
  ASSERT_TRUE(tabs_.SetTabShown("CFG", true).ok());
  ASSERT_TRUE(tabs_.SetTabEnabled("CFG", false).ok());
  EXPECT_EQ(tabs_.Select("CFG"), kBadIndex);
}

TEST(RowAreaTest, AnOffsetInTwipsScrollsByWholePixels) {
  // 1440 twips to the inch over 96 pixels gives 15 twips a pixel. The pixel figures below rest on
  // this, so the test stops here on another resolution.
  ASSERT_EQ(ScreenTwipsPerPixelY(), 15.0) << "the offscreen screen has 96 DPI";
  RowArea area;
  auto* rows = new QWidget;
  rows->setFixedSize(600, 136);  // nine rows of 225 twips (15 pixels) and a last one
  area.setWidget(rows);
  area.resize(600, 76);  // 1140 twips
  area.show();
  // 900 / 15 = 60 pixels, which equals the 136 pixels of rows less the 76 of the area, so the last
  // row just comes into view.
  area.SetOffsetTwips(900);
  EXPECT_EQ(area.verticalScrollBar()->value(), 60);
  EXPECT_EQ(rows->y(), -60);
  EXPECT_EQ(area.OffsetTwips(), 900);
  area.SetOffsetTwips(0);
  EXPECT_EQ(rows->y(), 0);
}

TEST(IconListTest, ItemsByKeyWithPicturesFoundByPoint) {
  // Declared before the list that is given its address, so it is destroyed after it.
  ImageList images;
  QPixmap picture(32, 32);
  picture.fill(Qt::darkGreen);
  ASSERT_TRUE(images.Add("CEN2004", picture).ok());
  ASSERT_TRUE(images.Add("SUPER", picture).ok());
  IconList list;
  list.SetImageList(&images);
  ASSERT_TRUE(list.Add("CEN2004", "CEN", "CEN2004").ok());
  ASSERT_TRUE(list.Add("SUPER", "Free project", "SUPER").ok());
  // A key already present and a picture name missing from the image list fail with different
  // statuses, and neither adds an item.
  EXPECT_EQ(list.Add("SUPER", "again", "SUPER"), kWrongKind);
  EXPECT_EQ(list.Add("BS2", "BS2", "BS2"), kUnknownName);
  EXPECT_EQ(list.count(), 2);
  EXPECT_EQ(list.editTriggers(), QAbstractItemView::NoEditTriggers);

  list.resize(300, 200);
  list.show();
  QSignalSpy clicked(&list, &IconList::keyClicked);
  QSignalSpy doubled(&list, &IconList::doubleClickedAt);
  // Item rectangles are in viewport coordinates, which is why the clicks go to the viewport and
  // not to the list itself.
  const QPoint onSuper = list.visualItemRect(list.item(1)).center();
  EXPECT_EQ(list.KeyAt(onSuper), "SUPER");
  EXPECT_FALSE(list.KeyAt(QPoint(290, 190)).has_value());
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, onSuper);
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked.at(0).at(0).toString(), "SUPER");
  EXPECT_EQ(list.SelectedKey(), "SUPER");
  // The point lies beyond both items: a double click there is still reported, with its position
  // and no key needed.
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(290, 190));
  ASSERT_EQ(doubled.count(), 1);
  EXPECT_EQ(doubled.at(0).at(0).toPoint(), QPoint(290, 190));
  list.ClearChoice();
  EXPECT_FALSE(list.SelectedKey().has_value());
}

TEST(CheckListTest, EntriesCarryValuesAndReportCheckChanges) {
  CheckList list;
  list.Add("Road", 1);
  list.Add("Urban", 2);
  list.Add("Decorative", 4);
  QSignalSpy changes(&list, &CheckList::checkChanged);
  ASSERT_TRUE(list.SetChecked(2, true).ok());
  // Setting the state an entry already has succeeds but reports nothing.
  ASSERT_TRUE(list.SetChecked(2, true).ok());
  ASSERT_EQ(changes.count(), 1);
  EXPECT_EQ(changes.at(0).at(0).toInt(), 2);
  EXPECT_TRUE(*list.Checked(2));
  EXPECT_FALSE(*list.Checked(0));
  EXPECT_EQ(*list.ItemValue(2), 4);
  // QListWidget raises one itemChanged signal for texts and check marks alike, so checkChanged has
  // to tell them apart.
  list.item(2)->setText("Decoration");
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(list.SetChecked(3, true), kBadIndex);
  EXPECT_EQ(list.Checked(-1).status(), kBadIndex);
}

TEST(ProgressBarTest, ValuesStayInTheRangeAndAnEmptyRangeIsNotBusy) {
  ProgressBar bar;
  bar.SetRange(0, 40);
  bar.SetValue(10);
  EXPECT_EQ(bar.value(), 10);
  // QProgressBar ignores a value outside its range and would stay at 10; here 41 becomes 40 and -3
  // becomes 0.
  bar.SetValue(41);
  EXPECT_EQ(bar.value(), 40);
  bar.SetValue(-3);
  EXPECT_EQ(bar.value(), 0);
  // A QProgressBar with minimum and maximum both 0 shows its busy animation, so an empty range
  // must be widened.
  bar.SetRange(0, 0);
  EXPECT_LT(bar.minimum(), bar.maximum());
  EXPECT_EQ(bar.value(), bar.minimum());
}

}  // namespace
