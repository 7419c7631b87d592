// The tree control on the design tree of a free project without objects but
// two configurations (the second one active):
//   PRJ (bold)
//     GRIDS
//     CFGS
//       CFG_1 (radio)  > GRPS_1
//       CFG_2 (radio, checked) > GRPS_2
//     MASKS, OBSTRUCTS, CAMERAS, OBSERVERS, SHAPES
#include <QCoreApplication>
#include <QDir>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "platform/widgets/drag_source.h"
#include "platform/widgets/image_list.h"
#include "platform/widgets/key_codes.h"
#include "platform/widgets/tree_control.h"
#include "platform/widgets/widgets_status.h"
#include "tests/support/picture_check.h"

namespace {

using namespace hv::widgets;

// Depth-first order, each parent before its children and the hidden root left out. It serves both
// as the expected walk and as the expected rows when all is open; its size, 12, is the node count
// the tests start from.
const QStringList kFillOrder = {"PRJ",   "GRIDS", "CFGS",      "CFG_1",   "GRPS_1",    "CFG_2",
                                "GRPS_2", "MASKS", "OBSTRUCTS", "CAMERAS", "OBSERVERS", "SHAPES"};

// The key is set in a second step because AddChild takes only the text. The handle comes back so
// that the caller can hang children under the node.
NodeRef AddNode(TreeModel& tree, NodeRef parent, const QString& key, const QString& text) {
  const NodeRef node = tree.AddChild(parent, text);
  tree.SetKey(node, key);
  return node;
}

// Siblings stand in the order they are added, so a change of order here must be made in kFillOrder
// too, and in the row numbers the tests use.
void FillFreeProject(TreeModel& tree) {
  const NodeRef project = AddNode(tree, tree.Root(), "PRJ", "Project");
  tree.SetBold(project, true);
  AddNode(tree, project, "GRIDS", "Grids");
  const NodeRef configurations = AddNode(tree, project, "CFGS", "Configurations");
  for (int id : {1, 2}) {
    const NodeRef cfg = AddNode(tree, configurations, QString("CFG_%1").arg(id), QString("Configuration (%1)").arg(id));
    tree.SetCheckStyle(cfg, MarkStyle::Radio);
    // CFG_1 gets no state, which leaves its radio free to be worked, while CFG_2 is the checked
    // one that a second click would leave alone.
    if (id == 2) tree.SetCheckState(cfg, 1);
    AddNode(tree, cfg, QString("GRPS_%1").arg(id), "Groups");
  }
  const char* collections[][2] = {
      {"MASKS", "Masks"}, {"OBSTRUCTS", "Obstructions"}, {"CAMERAS", "Cameras"}, {"OBSERVERS", "Observers"}, {"SHAPES", "Shapes"}};
  for (const auto& c : collections) AddNode(tree, project, c[0], c[1]);
}

// Follows the tree's structure and not what is shown, so closed branches are walked too. The loop
// ends on the handle that is not valid, which NextInTree gives after the last node.
QStringList WalkKeys(const TreeModel& tree) {
  QStringList keys;
  for (NodeRef n = tree.FirstChild(tree.Root()); tree.Valid(n); n = tree.NextInTree(n)) keys << tree.Key(n);
  return keys;
}

// Unlike WalkKeys this lists just the nodes whose parents are all open: with PRJ closed it gives
// one key, with all open twelve.
QStringList RowKeys(const TreeModel& tree) {
  QStringList keys;
  for (NodeRef n : tree.Rows()) keys << tree.Key(n);
  return keys;
}

// Every notification of a tree, in order, as "kind key".
struct Recorder {
  // The connections have no context object and hold this recorder's address, so they last as long
  // as the tree. Keep the recorder where it was made, and let the tree notify nothing after it is
  // gone.
  explicit Recorder(TreeModel& tree) : tree(tree) {
    // The member is written this->tree because the constructor's parameter has the same name and
    // is not captured.
    QObject::connect(&tree, &TreeModel::selected, [this](NodeRef n) { events << "selected " + this->tree.Key(n); });
    QObject::connect(&tree, &TreeModel::preSelect, [this](NodeRef n) { events << "preSelect " + this->tree.Key(n); });
    QObject::connect(&tree, &TreeModel::checkChanged,
                     [this](NodeRef n) { events << "checkChanged " + this->tree.Key(n); });
  }
  TreeModel& tree;
  QStringList events;
};

class FreeProjectTree : public ::testing::Test {
 protected:
  void SetUp() override { FillFreeProject(tree_); }
  // Searches anew at each call. After a node is removed its key gives a handle that is not valid,
  // so tests that need the dead handle take it beforehand.
  NodeRef Node(const QString& key) const { return tree_.FindKey(key); }
  TreeModel tree_;
};

TEST_F(FreeProjectTree, WalkVisitsEveryNodeInFillOrderWithBranchesCollapsed) {
  // Closing all branches first makes the two lists differ, one row against twelve nodes, so a walk
  // that followed the rows would be caught.
  tree_.CollapseAll();
  EXPECT_EQ(RowKeys(tree_), QStringList{"PRJ"});
  EXPECT_EQ(WalkKeys(tree_), kFillOrder);
  EXPECT_EQ(tree_.NodeCount(), kFillOrder.size());

  // Depth counts the steps from the hidden root: PRJ is 1, CFGS 2, CFG_2 3 and GRPS_2 4.
  EXPECT_EQ(tree_.Depth(Node("PRJ")), 1);
  EXPECT_EQ(tree_.Depth(Node("CFGS")), 2);
  EXPECT_EQ(tree_.Depth(Node("GRPS_2")), 4);
  EXPECT_EQ(tree_.Parent(Node("GRPS_2")), Node("CFG_2"));
  EXPECT_EQ(tree_.Parent(Node("PRJ")), tree_.Root());
  EXPECT_EQ(tree_.NextSibling(Node("CFG_1")), Node("CFG_2"));
  EXPECT_EQ(tree_.PreviousSibling(Node("CFG_2")), Node("CFG_1"));
  // Siblings stop at the parent's edge. The walk goes on from CFG_2's branch to MASKS, but CFG_2
  // has no next sibling.
  EXPECT_FALSE(tree_.Valid(tree_.PreviousSibling(Node("CFG_1"))));
  EXPECT_FALSE(tree_.Valid(tree_.NextSibling(Node("CFG_2"))));
  EXPECT_FALSE(tree_.Valid(tree_.FirstChild(Node("GRIDS"))));
}

TEST_F(FreeProjectTree, LookupIsExactAndFindsTheEarlierOfTwoEqualKeys) {
  EXPECT_FALSE(tree_.Valid(tree_.FindKey("grids")));
  EXPECT_FALSE(tree_.Valid(tree_.FindKey("STD")));
  EXPECT_EQ(tree_.Key(tree_.FindKey("GRPS_2")), "GRPS_2");

  // The handle is taken before SHAPES gets the same key, since afterwards the key alone no longer
  // tells the two nodes apart. MASKS comes earlier in the walk, so it must win.
  const NodeRef masks = Node("MASKS");
  tree_.SetKey(Node("SHAPES"), "MASKS");
  EXPECT_EQ(tree_.FindKey("MASKS"), masks);

  TreeModel empty;
  EXPECT_FALSE(empty.Valid(empty.FindKey("PRJ")));
  EXPECT_FALSE(empty.HoldsNodes());
  EXPECT_TRUE(tree_.HoldsNodes());
}

TEST_F(FreeProjectTree, HandlesOfRemovedNodesAndPastTheEndAreNotValid) {
  const NodeRef cfg2 = Node("CFG_2");
  const NodeRef groups2 = Node("GRPS_2");
  const NodeRef last = Node("SHAPES");
  // SHAPES ends the walk; this handle, which is not valid, is what stops the loop of WalkKeys.
  EXPECT_FALSE(tree_.Valid(tree_.NextInTree(last)));
  EXPECT_FALSE(tree_.Valid(NodeRef{}));

  // Removing a node takes its branch along: CFG_2 and GRPS_2 go, and 12 nodes become 10.
  tree_.Remove(cfg2);
  EXPECT_FALSE(tree_.Valid(cfg2));
  EXPECT_FALSE(tree_.Valid(groups2));
  EXPECT_EQ(tree_.NodeCount(), kFillOrder.size() - 2);
  // The freed places are used again; the old handles stay dead.
  const NodeRef a = tree_.AddChild(Node("GRIDS"), "Grid (1)");
  // Two nodes were removed and two are added, so each freed place has a taker. A handle that knew
  // just its place would come alive again here.
  const NodeRef b = tree_.AddChild(Node("GRIDS"), "Grid (2)");
  EXPECT_TRUE(tree_.Valid(a) && tree_.Valid(b));
  EXPECT_FALSE(tree_.Valid(cfg2));
  EXPECT_FALSE(tree_.Valid(groups2));

  // A dead handle reads as empty and changes nothing.
  tree_.SetKey(cfg2, "X");
  tree_.SetText(cfg2, "X");
  tree_.SetCheckState(cfg2, 1);
  tree_.Select(cfg2);
  EXPECT_EQ(tree_.Key(cfg2), "");
  EXPECT_EQ(tree_.Depth(cfg2), 0);
  EXPECT_FALSE(tree_.Valid(tree_.AddChild(cfg2, "child")));
  EXPECT_FALSE(tree_.Valid(tree_.FirstChild(cfg2)));
  EXPECT_FALSE(tree_.Valid(tree_.SelectedNode()));
  // The dead handle is reported ahead of the picture's name: this tree has no image list, and on a
  // live node the same call would give kUnknownName.
  EXPECT_EQ(tree_.SetPicture(cfg2, "CFG"), kBadIndex);
  // No node may have taken the key written through the dead handle above.
  EXPECT_FALSE(tree_.Valid(tree_.FindKey("X")));

  // A handle of another tree is not valid here.
  TreeModel other;
  // Filled the same way, this tree has its PRJ at the same position, so position alone cannot be
  // what tells the handles of two trees apart.
  FillFreeProject(other);
  EXPECT_FALSE(tree_.Valid(other.FindKey("PRJ")));

  // The node itself stays and only what is below it goes. RemoveAll likewise leaves the root, so
  // nodes can be added again.
  tree_.RemoveChildren(Node("CFGS"));
  EXPECT_FALSE(tree_.Valid(tree_.FirstChild(Node("CFGS"))));
  tree_.RemoveAll();
  EXPECT_FALSE(tree_.HoldsNodes());
  EXPECT_TRUE(tree_.Valid(tree_.Root()));
  EXPECT_FALSE(tree_.Valid(tree_.FirstChild(tree_.Root())));
}

TEST_F(FreeProjectTree, SelectionByCodeNotifiesOnceWithPaintingOnAndNeverWhileSuspended) {
  // Connected after the fill, so the events hold only what the test does. The second Select of
  // GRIDS changes nothing and must add no second event.
  Recorder record(tree_);
  tree_.Select(Node("GRIDS"));
  tree_.Select(Node("GRIDS"));
  EXPECT_EQ(record.events, QStringList{"selected GRIDS"});
  EXPECT_TRUE(tree_.IsSelected(Node("GRIDS")));

  record.events.clear();
  // The selection takes effect while painting is off, but its notification is dropped and not kept
  // for later: the list is still empty once painting is on again.
  tree_.SetPainting(false);
  tree_.Select(Node("MASKS"));
  tree_.SetPainting(true);
  EXPECT_TRUE(record.events.isEmpty());
  EXPECT_EQ(tree_.SelectedNode(), Node("MASKS"));

  // Removing the selected node leaves nothing selected, silently.
  tree_.Remove(Node("MASKS"));
  EXPECT_FALSE(tree_.Valid(tree_.SelectedNode()));
  EXPECT_TRUE(record.events.isEmpty());
  tree_.Select(tree_.Root());
  EXPECT_FALSE(tree_.Valid(tree_.SelectedNode()));
}

TEST_F(FreeProjectTree, WorkingTheRadioOfAnUnselectedNodePreSelectsThenChangesTheMark) {
  // Another node is selected before the recorder listens. CFG_1 is thus unselected when its mark
  // is worked, which is what brings the preSelect.
  tree_.Select(Node("PRJ"));
  Recorder record(tree_);
  // The pane's handler selects the node it is told of.
  QObject::connect(&tree_, &TreeModel::preSelect, [this](NodeRef n) { tree_.Select(n); });

  // Qt calls slots in the order they were connected. The recorder was connected first, so it notes
  // preSelect before the handler's Select raises selected; the other way round the expected order
  // would change.
  tree_.UserWorkMark(Node("CFG_1"));
  EXPECT_EQ(record.events, (QStringList{"preSelect CFG_1", "selected CFG_1", "checkChanged CFG_1"}));
  EXPECT_EQ(tree_.CheckState(Node("CFG_1")), 1);
  // The tree enforces no exclusivity: that is the handler's.
  EXPECT_EQ(tree_.CheckState(Node("CFG_2")), 1);

  // A checked radio mark stays checked and raises nothing.
  record.events.clear();
  tree_.UserWorkMark(Node("CFG_1"));
  EXPECT_TRUE(record.events.isEmpty());
  EXPECT_EQ(tree_.CheckState(Node("CFG_1")), 1);
}

TEST_F(FreeProjectTree, CheckBoxesToggleForTheUserAndProgramWritesRaiseNothing) {
  const NodeRef grids = Node("GRIDS");
  tree_.SetCheckStyle(grids, MarkStyle::CheckBox);
  // The node is selected beforehand so that working its mark raises no preSelect, and the clicks
  // below give checkChanged alone.
  tree_.Select(grids);
  Recorder record(tree_);

  tree_.SetCheckState(grids, 2);
  EXPECT_EQ(tree_.CheckState(grids), 2);
  // States run from 0 to 2. A value outside, such as 3 or -1, is ignored and not clamped, so the
  // state set before remains.
  tree_.SetCheckState(grids, 3);
  tree_.SetCheckState(grids, -1);
  EXPECT_EQ(tree_.CheckState(grids), 2);
  EXPECT_TRUE(record.events.isEmpty());

  // A click turns any mark off and an empty box on. The third state, 2, can be left by a click but
  // is set only by the program.
  const struct {
    int before;
    int after;
  } clicks[] = {{2, 0}, {0, 1}, {1, 0}};
  for (const auto& click : clicks) {
    tree_.SetCheckState(grids, click.before);
    record.events.clear();
    tree_.UserWorkMark(grids);
    EXPECT_EQ(tree_.CheckState(grids), click.after) << "from " << click.before;
    EXPECT_EQ(record.events, QStringList{"checkChanged GRIDS"}) << "from " << click.before;
  }
  // A node without mark has nothing to work.
  record.events.clear();
  // MASKS is not selected either, so this also shows that a node without a mark raises no
  // preSelect.
  tree_.UserWorkMark(Node("MASKS"));
  EXPECT_TRUE(record.events.isEmpty());
}

TEST_F(FreeProjectTree, ExpandReachesOneLevelOrAllAndBringIntoViewScrolls) {
  tree_.CollapseAll();
  // One level opens PRJ alone: CFGS is shown but stays closed, which gives eight rows.
  tree_.Expand(Node("PRJ"), ExpandMode::OneLevel);
  EXPECT_EQ(RowKeys(tree_),
            (QStringList{"PRJ", "GRIDS", "CFGS", "MASKS", "OBSTRUCTS", "CAMERAS", "OBSERVERS", "SHAPES"}));
  // All levels opens CFGS and both configurations below it; four rows join the eight and the fill
  // order is complete.
  tree_.Expand(Node("CFGS"), ExpandMode::AllLevels);
  EXPECT_EQ(RowKeys(tree_), kFillOrder);
  tree_.Collapse(Node("CFGS"), ExpandMode::OneLevel);
  // A node in a closed branch is still valid but has no row, told by -1.
  EXPECT_EQ(tree_.RowOf(Node("CFG_1")), -1);
  tree_.ExpandAll();
  EXPECT_EQ(RowKeys(tree_), kFillOrder);

  // With three rows to a page, GRPS_2 (row 5 once its branch is open) is the
  // last row shown from row 3 on.
  tree_.CollapseAll();
  tree_.SetPageRows(3);
  tree_.BringIntoView(Node("GRPS_2"));
  // Only the branches above the node are opened: PRJ, CFGS and CFG_2. CFG_1 stays closed, so
  // GRPS_1 is not among the rows and GRPS_2 is row 5. The top moves just far enough: 5 - 3 + 1 =
  // 3.
  EXPECT_EQ(RowKeys(tree_).mid(0, 7),
            (QStringList{"PRJ", "GRIDS", "CFGS", "CFG_1", "CFG_2", "GRPS_2", "MASKS"}));
  EXPECT_EQ(tree_.Top(), 3);
  // GRIDS is row 1, above the top row 3, so scrolling up makes it the first row shown.
  tree_.BringIntoView(Node("GRIDS"));
  EXPECT_EQ(tree_.Top(), 1);
  tree_.ResetPosition();
  EXPECT_EQ(tree_.Top(), 0);
}

TEST_F(FreeProjectTree, BulkChangesWithPaintingSuspendedRedrawOnce) {
  int redraws = 0;
  QObject::connect(&tree_, &TreeModel::changed, [&] { ++redraws; });
  tree_.SetPainting(false);
  // Each round makes two calls that change the tree. With painting off none of the hundred may
  // redraw, nor the ExpandAll; turning it on makes up for them with a single redraw.
  for (int i = 0; i < 50; ++i) tree_.SetText(tree_.AddChild(Node("GRIDS"), "Grid"), "Grid");
  tree_.ExpandAll();
  EXPECT_EQ(redraws, 0);
  tree_.SetPainting(true);
  EXPECT_EQ(redraws, 1);
}

TEST_F(FreeProjectTree, PicturesComeFromTheImageListByKey) {
  const NodeRef project = Node("PRJ");
  EXPECT_EQ(tree_.SetPicture(project, "PRJ"), kUnknownName);  // no image list yet
  ImageList images;
  QPixmap picture(16, 16);
  picture.fill(Qt::darkBlue);
  ASSERT_TRUE(images.Add("PRJ", picture).ok());
  tree_.SetImageList(&images);
  EXPECT_TRUE(tree_.SetPicture(project, "PRJ").ok());
  // A name the list does not hold is refused and the node keeps the picture it had.
  EXPECT_EQ(tree_.SetPicture(project, "GRID"), kUnknownName);
  EXPECT_EQ(tree_.Picture(project), "PRJ");
  EXPECT_TRUE(tree_.SetPicture(project, "").ok());
  EXPECT_EQ(tree_.Picture(project), "");
}

TEST(TreeGeometryTest, RowsFollowDepthMarkAndPicture) {
  TreeModel tree;
  FillFreeProject(tree);
  ImageList images;
  // An empty pixmap is enough: the layout takes the picture's size from the metrics, and only the
  // key must be known.
  ASSERT_TRUE(images.Add("CFG", QPixmap()).ok());
  tree.SetImageList(&images);
  ASSERT_TRUE(tree.SetPicture(tree.FindKey("CFG_2"), "CFG").ok());
  tree.ExpandAll();
  tree.SetPageRows(4);
  tree.SetTop(2);  // CFGS is the first row shown

  const TreeMetrics m;  // 18-pixel rows, margin 2, indent 19, mark 13, picture 16, gap 3
  // The last argument gives the width of a node's text. A fixed 40 keeps the expected boxes free
  // of the machine's fonts.
  const TreeGeometry g = LayoutTree(tree, m, QSize(200, 70), [](NodeRef) { return 40; });
  ASSERT_EQ(g.rows.size(), 4u);  // 70 pixels show four rows, the last one in part
  EXPECT_EQ(tree.Key(g.rows[0].node), "CFGS");

  // CFG_2, depth 3, on the fourth row shown: y from 54.
  const TreeRowBox& cfg2 = g.rows[3];
  EXPECT_EQ(tree.Key(cfg2.node), "CFG_2");
  EXPECT_EQ(cfg2.row, QRect(0, 54, 200, 18));
  EXPECT_EQ(cfg2.expander, QRect(40, 54, 19, 18));  // 2 + 2 * 19
  // The mark follows the expander, 40 + 19 = 59, and is centred in the row: 54 + (18 - 13) / 2 =
  // 56, the half pixel dropped.
  EXPECT_EQ(cfg2.mark, QRect(59, 56, 13, 13));
  // One gap after the mark: 59 + 13 + 3 = 75, and centred: 54 + (18 - 16) / 2 = 55.
  EXPECT_EQ(cfg2.picture, QRect(75, 55, 16, 16));
  // Again one gap on: 75 + 16 + 3 = 94. The box is the text's 40 pixels with a gap on both sides,
  // 46.
  EXPECT_EQ(cfg2.text, QRect(94, 54, 46, 18));
  // GRPS_1, depth 4: no children, no mark, no picture.
  const TreeRowBox& groups1 = g.rows[2];
  EXPECT_TRUE(groups1.expander.isEmpty() && groups1.mark.isEmpty() && groups1.picture.isEmpty());
  // The expander's 19 pixels are kept free even without children, so that the texts of siblings
  // line up; a missing mark or picture takes no room. The sum is 78.
  EXPECT_EQ(groups1.text.left(), 2 + 3 * 19 + 19);

  // All points at y 60 are in the fourth row, 54 to 71. There x 65 is in the mark, 45 in the
  // expander, and 190 is right of the text but still in the row; y 75 is below the four rows,
  // which end at 72.
  EXPECT_EQ(HitTest(g, QPoint(65, 60)).part, TreePart::Mark);
  EXPECT_EQ(HitTest(g, QPoint(45, 60)).part, TreePart::Expander);
  EXPECT_EQ(HitTest(g, QPoint(190, 60)).node, cfg2.node);
  EXPECT_EQ(HitTest(g, QPoint(190, 60)).part, TreePart::Row);
  EXPECT_EQ(HitTest(g, QPoint(10, 75)).part, TreePart::Nowhere);
}

// ---- the control -------------------------------------------------------------

ImageList NodePictures() {
  ImageList images;
  const struct {
    const char* key;
    QColor colour;
  } pictures[] = {{"PRJ", QColor(30, 60, 160)}, {"CFG", QColor(200, 140, 20)}, {"GRID", QColor(40, 150, 60)}};
  for (const auto& p : pictures) {
    QPixmap picture(16, 16);
    // A new pixmap holds undefined pixels, so it is cleared first; the rim outside the square
    // stays see-through.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setBrush(p.colour);
    painter.setPen(p.colour.darker());
    // With the pen's own pixel the square covers 12 by 12 pixels, the same area the letter is
    // centred in below.
    painter.drawRect(2, 2, 11, 11);
    painter.setPen(Qt::white);
    painter.drawText(QRect(2, 2, 12, 12), Qt::AlignCenter, QString(p.key).left(1));
    // The painter must let go of the pixmap before the pixmap is handed to the list.
    painter.end();
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns nothing.
    EXPECT_TRUE(images.Add(p.key, picture).ok());
  }
  return images;
}

class TreeControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // RowPoint and the tests' pixel positions rest on rows of 18 pixels, which come from this font
    // size. The twelve rows take 216 of the 300 pixels, which leaves empty space below them.
    QFont font = tree_.font();
    font.setPixelSize(12);  // rows of 18 pixels
    tree_.setFont(font);
    tree_.resize(260, 300);
    FillFreeProject(tree_.Model());
    tree_.Model().ExpandAll();
  }
  NodeRef Node(const QString& key) const { return tree_.Model().FindKey(key); }
  // The middle of the n-th row shown.
  static QPoint RowPoint(int row, int x = 60) { return {x, row * 18 + 9}; }

  TreeControl tree_;
};

TEST_F(TreeControlTest, NodeAtAPixelPoint) {
  EXPECT_EQ(tree_.NodeAt(RowPoint(0)), Node("PRJ"));
  EXPECT_EQ(tree_.NodeAt(RowPoint(3, 250)), Node("CFG_1"));
  EXPECT_EQ(tree_.NodeAt(RowPoint(11)), Node("SHAPES"));
  // Row 12 would be at y 225, below the last row's end at 216.
  EXPECT_FALSE(tree_.Model().Valid(tree_.NodeAt(RowPoint(12))));
  // Closing CFGS hides four rows, so MASKS moves up from row 7 to row 3.
  tree_.Model().Collapse(Node("CFGS"), ExpandMode::OneLevel);
  EXPECT_EQ(tree_.NodeAt(RowPoint(3)), Node("MASKS"));
}

TEST_F(TreeControlTest, DragOverAsksTheHandlerWhichShowsAcceptOrRefuse) {
  // A standard node beside the others, so that one tree holds every case.
  const NodeRef standard = AddNode(tree_.Model(), Node("PRJ"), "STD", "Standard (CEN)");
  tree_.Model().ExpandAll();
  QStringList asked;
  QObject::connect(&tree_, &TreeControl::dragOver, [&](const QString& source, const QPoint& point, bool& accept) {
    asked << QString("%1 %2,%3").arg(source).arg(point.x()).arg(point.y());
    const QString key = tree_.Model().Key(tree_.NodeAt(point));
    // The handler answers through the reference, and the control puts that answer on the drag
    // event. Both the source's name and the node under the pointer must fit.
    accept = source == "spdSolutions" && (key == "PRJ" || key == "STD");
  });
  QStringList drops;
  QObject::connect(&tree_, &TreeControl::dropped,
                   [&](const QString& source, const QPoint& point) { drops << source + " " + tree_.Model().Key(tree_.NodeAt(point)); });

  QObject solutions;
  solutions.setObjectName("spdSolutions");
  // No QDrag takes this data over, so the test owns it and keeps it alive for all the events
  // below.
  const std::unique_ptr<QMimeData> data(NewDragData(solutions));
  // A drag comes in before it moves or drops.
  const auto enter = [&](const QMimeData* carried) {
    QDragEnterEvent event(RowPoint(0), Qt::CopyAction | Qt::MoveAction, carried, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree_.viewport(), &event);
  };
  const auto move = [&](QPoint point, const QMimeData* carried) {
    enter(carried);
    QDragMoveEvent event(point, Qt::CopyAction | Qt::MoveAction, carried, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree_.viewport(), &event);
    return event.isAccepted();
  };
  const auto drop = [&](QPoint point) {
    enter(data.get());
    QDropEvent event(point, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree_.viewport(), &event);
  };
  const int stdRow = tree_.Model().RowOf(standard);
  EXPECT_TRUE(move(RowPoint(0), data.get()));
  EXPECT_TRUE(move(RowPoint(stdRow), data.get()));
  EXPECT_FALSE(move(RowPoint(1), data.get()));   // GRIDS
  EXPECT_FALSE(move(RowPoint(14), data.get()));  // empty space below the last row
  // Each move also sent an enter event, yet four questions were asked and not eight: entering asks
  // nothing. ASSERT, because first() needs an entry.
  ASSERT_EQ(asked.size(), 4);
  EXPECT_EQ(asked.first(), QString("spdSolutions 60,9"));

  drop(RowPoint(0));
  drop(RowPoint(1));
  // The drop on GRIDS is refused and must not reach the handler.
  EXPECT_EQ(drops, QStringList{"spdSolutions PRJ"});

  // A drag from elsewhere carries no source name.
  QMimeData foreign;
  foreign.setText("PRJ");
  EXPECT_FALSE(move(RowPoint(0), &foreign));
  EXPECT_EQ(asked.last(), QString(" 60,9"));
}

TEST_F(TreeControlTest, MouseAndKeysReachTheModelAndTheHandlers) {
  QStringList events;
  QObject::connect(&tree_, &TreeControl::selected, [&](NodeRef n) { events << "selected " + tree_.Model().Key(n); });
  QObject::connect(&tree_, &TreeControl::checkChanged,
                   [&](NodeRef n) { events << "checkChanged " + tree_.Model().Key(n); });
  QObject::connect(&tree_, &TreeControl::rightClicked,
                   [&](NodeRef n) { events << "rightClicked " + tree_.Model().Key(n); });
  QObject::connect(&tree_, &TreeControl::doubleClicked,
                   [&](NodeRef n) { events << "doubleClicked " + tree_.Model().Key(n); });
  // The handler gets the key code by reference. Setting it to 0 takes the key from the tree, so
  // the selection does not move.
  QObject::connect(&tree_, &TreeControl::keyDown, [&](int& code, int) {
    if (code == key::Up) code = 0;  // swallowed
  });

  QTest::mouseClick(tree_.viewport(), Qt::LeftButton, {}, RowPoint(1, 100));
  // A right click names the node without selecting it: no "selected CFGS" is expected.
  QTest::mouseClick(tree_.viewport(), Qt::RightButton, {}, RowPoint(2, 100));
  // The double click begins with an ordinary press, which selects MASKS, so selected comes before
  // doubleClicked.
  QTest::mouseDClick(tree_.viewport(), Qt::LeftButton, {}, RowPoint(7, 100));
  EXPECT_EQ(events, (QStringList{"selected GRIDS", "rightClicked CFGS", "selected MASKS", "doubleClicked MASKS"}));

  events.clear();
  QTest::keyClick(&tree_, Qt::Key_Up);
  EXPECT_TRUE(events.isEmpty());
  // Down goes from MASKS to OBSTRUCTS, which also proves that the swallowed Up left the selection
  // on MASKS.
  QTest::keyClick(&tree_, Qt::Key_Down);
  QTest::keyClick(&tree_, Qt::Key_Home);
  EXPECT_EQ(events, (QStringList{"selected OBSTRUCTS", "selected PRJ"}));

  // A click on the radio mark of a node not selected: pre-selection, then the mark.
  QObject::connect(&tree_, &TreeControl::preSelect,
                   [&](NodeRef n) { events << "preSelect " + tree_.Model().Key(n); });
  events.clear();
  // The x is 65: margin 2, two indents of 19, the expander's 19, then 6 into the mark. No selected
  // event follows, as this handler only records and does not select the node.
  QTest::mouseClick(tree_.viewport(), Qt::LeftButton, {}, RowPoint(3, 2 + 2 * 19 + 19 + 6));  // CFG_1
  EXPECT_EQ(events, (QStringList{"preSelect CFG_1", "checkChanged CFG_1"}));

  // Space works the selected node's mark; a click on the expander closes a branch.
  tree_.Model().SetCheckState(Node("CFG_1"), 0);
  // The click above checked this radio, and a checked radio raises nothing, so it was cleared
  // first. With the node selected, Space gives no preSelect.
  tree_.Model().Select(Node("CFG_1"));
  events.clear();
  QTest::keyClick(&tree_, Qt::Key_Space);
  EXPECT_EQ(events, QStringList{"checkChanged CFG_1"});
  // CFGS has depth 2, so its expander begins at 2 + 19 = 21, and x 30 is in its middle.
  QTest::mouseClick(tree_.viewport(), Qt::LeftButton, {}, RowPoint(2, 2 + 19 + 9));
  EXPECT_FALSE(tree_.Model().Expanded(Node("CFGS")));
}

TEST_F(TreeControlTest, FocusGoingToAnotherControlIsReportedNotToAPopupOrWindow) {
  int lost = 0;
  QObject::connect(&tree_, &TreeControl::lostFocus, [&] { ++lost; });
  for (Qt::FocusReason reason :
       {Qt::TabFocusReason, Qt::MouseFocusReason, Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
    QFocusEvent out(QEvent::FocusOut, reason);
    QCoreApplication::sendEvent(&tree_, &out);
  }
  // Tab and mouse count as leaving for another control; a popup or another window becoming active
  // does not, as the focus comes back.
  EXPECT_EQ(lost, 2);
}

TEST_F(TreeControlTest, PictureOfTheDesignTree) {
  const ImageList images = NodePictures();
  tree_.SetImageList(&images);
  TreeModel& model = tree_.Model();
  ASSERT_TRUE(model.SetPicture(Node("PRJ"), "PRJ").ok());
  for (const char* key : {"CFG_1", "CFG_2"}) ASSERT_TRUE(model.SetPicture(Node(key), "CFG").ok());
  // The node is added after the fixture opened the tree, so ExpandAll runs again below; otherwise
  // GRIDS might hide it in the picture.
  const NodeRef grid = AddNode(model, Node("GRIDS"), "GRID_1", "Road grid (1)");
  ASSERT_TRUE(model.SetPicture(grid, "GRID").ok());
  model.SetBold(Node("CFG_2"), true);
  model.ExpandAll();
  model.Select(Node("CFG_2"));

  tree_.show();
  hvtest::SavePicture(tree_, "widgets_tree.png");
}

}  // namespace
