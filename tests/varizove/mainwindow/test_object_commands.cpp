// The commands of the project's grids, masks, obstructions, cameras,
// observers and shapes, and those of the project as a whole, run through the
// dispatcher on a loaded main window.
#include "engine/geometry/grid.h"
#include "engine/geometry/grids.h"
#include "engine/project/extras.h"
#include "engine/project/mask.h"
#include "engine/project/obstruct.h"
#include "object_commands_fixture.h"

namespace {

using hv::widgets::MessageAnswer;
using hv::widgets::MessageRequest;
using hvtest::ObjectCommandsTest;

// One row per object kind. The word goes into tool identifiers, the node is the tree key of the
// collection, and the prefix plus an identifier gives an object's key: the Mask row yields
// ID_AddMask, MASKS and MASK_2.
struct KindCase {
  const char* word;
  const char* node;
  const char* prefix;
  const char* text;  // the kind text, English
  const char* form;
  bool drawnNew;  // a new object has something to draw
};

// The obstruction row is the one whose kind text differs from its tool word: ID_AddObstruct
// creates an object labelled "Obstruction (1)".
const KindCase kKinds[] = {
    {"Grid", "GRIDS", "GRID_", "Grid", "frmGridProperties", false},
    {"Mask", "MASKS", "MASK_", "Mask", "frmMaskProperties", false},
    {"Obstruct", "OBSTRUCTS", "OBSTRUCT_", "Obstruction", "frmObstructProperties", false},
    {"Camera", "CAMERAS", "CAMERA_", "Camera", "frmCameraProperties", true},
    {"Observer", "OBSERVERS", "OBSERVER_", "Observer", "frmObserverProperties", true},
    {"Shape", "SHAPES", "SHAPE_", "Shape", "frmShapeProperties", false},
};

// The kinds share one window and one project, so each pass works on its own collection and empties
// it before the next kind starts.
TEST_F(ObjectCommandsTest, EveryKindAddsCopiesRemovesAndOpensItsDialog) {
  Fill();
  for (const KindCase& k : kKinds) {
    SCOPED_TRACE(k.word);
    // The recorded dialog calls pile up across passes; without this the dialogs of the previous
    // kind would fail the check for an empty list below.
    Calls().clear();
    const auto key = [&](int id) { return QString("%1%2").arg(k.prefix).arg(id); };
    const auto run = [&](const char* verb, const char* tail = "") {
      // The tail picks the variant of a tool: "Add" with "2" gives ID_AddGrid2, the toolbar's
      // entry, and "RemoveAll" with "s" gives ID_RemoveAllGrids.
      w.DispatchTool(QString("ID_%1%2%3").arg(verb, k.word, tail));
    };
    // From the popup of the collection node: no dialog.
    Select(k.node);
    run("Add");
    Select(k.node);
    run("Add");
    // Identifiers start at 1 in each collection and follow the order of adding.
    EXPECT_EQ(ChildKeys(k.node), QStringList({key(1), key(2)}));
    EXPECT_EQ(SelectedKey(), key(2));
    EXPECT_EQ(Label(key(2)), QString("%1 (2)").arg(k.text));
    EXPECT_EQ(DrawnSelected(key(2)), k.drawnNew);
    EXPECT_TRUE(Calls().isEmpty());

    // A copy of an object without description reads the kind text.
    Select(key(1));
    run("Duplicate");
    EXPECT_EQ(SelectedKey(), key(3));
    EXPECT_EQ(Label(key(3)), QString("%1 (3)").arg(k.text));
    EXPECT_EQ(DrawnSelected(key(3)), k.drawnNew);
    run("Properties");
    // Comparing the whole list also proves that neither the two additions nor the copy opened a
    // dialog.
    EXPECT_EQ(Calls(), QStringList({QString("%1 3").arg(k.form)}));

    // Removing the first of several selects the next one.
    Select(key(1));
    run("Remove");
    EXPECT_EQ(SelectedKey(), key(2));
    // The remaining objects keep their identifiers; a removal does not renumber.
    EXPECT_EQ(ChildKeys(k.node), QStringList({key(2), key(3)}));
    EXPECT_FALSE(Drawn(key(1)));
    EXPECT_EQ(Drawn(key(2)), k.drawnNew);

    // From the toolbar, wherever the selection is: the dialog opens.
    Select("PRJ");
    run("Add", "2");
    // The freed identifier 1 is not taken again: with 2 and 3 left, the new object gets 4.
    EXPECT_EQ(SelectedKey(), key(4));
    // Only the last call is compared, since the Properties call for object 3 is still in the list.
    EXPECT_EQ(Calls().last(), QString("%1 4").arg(k.form));

    Select(k.node);
    run("RemoveAll", "s");
    EXPECT_TRUE(ChildKeys(k.node).isEmpty());
    EXPECT_EQ(SelectedKey(), k.node);
    EXPECT_FALSE(Drawn(key(2)));
    EXPECT_FALSE(Drawn(key(4)));
    // The properties pane holds the count as text, hence the string "0" rather than a number.
    EXPECT_EQ(w.Hosts().Properties().Value("COUNT").value(), QVariant("0"));
    EXPECT_EQ(Status(), "");
  }
}

TEST_F(ObjectCommandsTest, AddGridFromTheToolbarFindsTheCollapsedGridsNode) {
  // The grid must exist before the tree is filled, so that GRID_1 has a node and the added grid
  // becomes number 2.
  DrawableGrid();
  Fill();
  // With the node collapsed and the selection on SHAPES, the command has to locate GRIDS by its
  // key and cannot rely on what is selected or unfolded.
  Tree().Collapse(Tree().FindKey("GRIDS"), hv::widgets::ExpandMode::AllLevels);
  Select("SHAPES");
  Run("ID_AddGrid2");
  EXPECT_EQ(ChildKeys("GRIDS"), QStringList({"GRID_1", "GRID_2"}));
  EXPECT_EQ(SelectedKey(), "GRID_2");
  EXPECT_EQ(Label("GRID_2"), "Grid (2)");
  // A grid added by the command is rectangular without anyone choosing the type.
  EXPECT_EQ(w.CurrentProject()->Grids()->ItemFromID(2).value()->Type(), hv::hvRectangularGrid);
  EXPECT_EQ(Calls(), QStringList({"frmGridProperties 2"}));

  // A copy of a grid with points is drawn as the selected block.
  Select("GRID_1");
  Run("ID_DuplicateGrid");
  EXPECT_EQ(SelectedKey(), "GRID_3");
  EXPECT_TRUE(DrawnSelected("GRID_3"));

  // Removing the only object of a collection selects the collection node.
  Select("MASKS");
  Run("ID_AddMask");
  Run("ID_RemoveMask");
  EXPECT_EQ(SelectedKey(), "MASKS");
}

TEST_F(ObjectCommandsTest, AStandardProjectHasNoGridsNodeToAddTo) {
  // The standard flag is set before Fill because the tree built from a standard project leaves out
  // the GRIDS node.
  ASSERT_TRUE(w.CurrentProject()->IsAStandard(true).ok());
  Fill();
  ASSERT_FALSE(Tree().Valid(Tree().FindKey("GRIDS")));
  // Tree, engine and selection are all noted first, so a grid added to the project without a node
  // would be noticed too.
  const int nodes = Tree().NodeCount();
  const auto grids = w.CurrentProject()->Grids()->Count();
  const QString selected = SelectedKey();
  Run("ID_AddGrid2");
  EXPECT_EQ(Tree().NodeCount(), nodes);
  EXPECT_EQ(w.CurrentProject()->Grids()->Count(), grids);
  EXPECT_EQ(SelectedKey(), selected);
  EXPECT_TRUE(Calls().isEmpty());
}

TEST_F(ObjectCommandsTest, RemovingMasksRedrawsTheGridsAndOtherRemovalsDoNot) {
  auto& p = *w.CurrentProject();
  DrawableGrid();
  // Two of each are needed: the single removals take one, and the RemoveAll steps must still find
  // one to remove.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(p.Masks()->Add().ok());
    ASSERT_TRUE(p.Obstructs()->Add().ok());
  }
  Fill();
  // A redrawn grid is a new insert.
  auto gridInsert = [&] { return Insert("GRID_1").Id(); };
  struct Step {
    const char* select;
    const char* tool;
    bool redraws;
  };
  // The steps alternate between the kinds, so the same grid goes through both outcomes: its insert
  // stays for obstructions and is replaced for masks.
  for (const Step& step : {Step{"OBSTRUCT_1", "ID_RemoveObstruct", false}, Step{"MASK_1", "ID_RemoveMask", true},
                           Step{"OBSTRUCTS", "ID_RemoveAllObstructs", false},
                           Step{"MASKS", "ID_RemoveAllMasks", true}}) {
    SCOPED_TRACE(step.tool);
    // Read anew for each step, because an earlier mask removal has already replaced the insert.
    const auto before = gridInsert();
    Select(step.select);
    Run(step.tool);
    EXPECT_EQ(gridInsert() != before, step.redraws);
    EXPECT_TRUE(Drawn("GRID_1"));
  }
  EXPECT_EQ(p.Masks()->Count(), 0);
  EXPECT_EQ(p.Obstructs()->Count(), 0);
}

TEST_F(ObjectCommandsTest, MovingToAFreeProjectAsksFirst) {
  ASSERT_TRUE(w.CurrentProject()->IsAStandard(true).ok());
  Fill();
  // Shown on purpose, so that finding it hidden after the move is an effect of the command.
  w.ToolVisible("ID_AssistantStandard2", true);
  // The answer is queued before the command runs, as the question is asked and answered inside it.
  presenter_.AnswerMessage(MessageAnswer::No);
  Run("ID_StandardProject");
  const auto& question = presenter_.Last<MessageRequest>();
  EXPECT_TRUE(question.text.startsWith("Moving to Dovev Arede."));
  EXPECT_EQ(question.title, "Warning");
  EXPECT_EQ(question.buttons, hv::widgets::MessageButtons::YesNo);
  EXPECT_EQ(question.icon, hv::widgets::MessageIcon::Warning);
  // After No the project is still a standard one, which the first pass of the loop below relies
  // on.
  EXPECT_TRUE(w.CurrentProject()->IsAStandard());

  // Detaching is offered exactly when a drawing is attached.
  for (const bool attached : {false, true}) {
    SCOPED_TRACE(attached);
    if (attached) {
      // The first pass has already turned its project into a free one, so the second needs a new
      // standard project to move.
      w.InstallProject(hv::Project::Create());
      ASSERT_TRUE(w.CurrentProject()->IsAStandard(true).ok());
      // One extra stands for the attached drawing.
      ASSERT_TRUE(w.CurrentProject()->Extras()->Count(1).ok());
      Fill();
    }
    // Disabled beforehand, so the check for an enabled tool below cannot pass on its initial
    // state.
    w.ToolEnabled("ID_AttachCADFile", false);
    presenter_.AnswerMessage(MessageAnswer::Yes);
    Run("ID_StandardProject2");
    EXPECT_FALSE(w.CurrentProject()->IsAStandard());
    EXPECT_TRUE(Tree().Valid(Tree().FindKey("GRIDS")));
    EXPECT_FALSE(w.ToolVisible("ID_AssistantStandard2"));
    EXPECT_TRUE(w.ToolEnabled("ID_AttachCADFile"));
    EXPECT_EQ(w.ToolEnabled("ID_DettachCADFile"), attached);
  }
}

TEST_F(ObjectCommandsTest, ClearingTheProjectAsksFirst) {
  DrawableGrid();
  Fill();
  ASSERT_TRUE(Drawn("GRID_1"));
  presenter_.AnswerMessage(MessageAnswer::No);
  Run("ID_ClearProject");
  EXPECT_EQ(presenter_.Last<MessageRequest>().text, "With this operation, you will loose ALL information. Continue ?");
  EXPECT_EQ(presenter_.Last<MessageRequest>().title, "Warning");
  EXPECT_EQ(w.CurrentProject()->Grids()->Count(), 1);
  EXPECT_TRUE(Drawn("GRID_1"));

  // Agreeing must clear the engine's collection, the drawing and the tree; each of the three is
  // checked separately.
  presenter_.AnswerMessage(MessageAnswer::Yes);
  Run("ID_ClearProject");
  EXPECT_EQ(w.CurrentProject()->Grids()->Count(), 0);
  EXPECT_FALSE(Drawn("GRID_1"));
  EXPECT_FALSE(Tree().Valid(Tree().FindKey("GRID_1")));
}

TEST_F(ObjectCommandsTest, ProjectDialogsAssistantsAndExpansion) {
  ASSERT_TRUE(w.CurrentProject()->Observers()->Add().ok());
  Fill();
  // The two property tools open the same dialog with a different ActiveAll value: 0 for the one
  // ending in 2, 1 for the other.
  Run("ID_PropertiesProject2");
  Run("ID_PropertiesProject");
  Run("ID_AssistantStandard2");
  Select("OBSERVER_1");
  Run("ID_ArrayObserver");
  // The list is in the order of the commands, and the array dialog receives the identifier of the
  // selected observer.
  EXPECT_EQ(Calls(), QStringList({"frmProjectProperties ActiveAll 0", "frmProjectProperties ActiveAll 1",
                                  "frmStandardAssistant", "frmObserversArray 1"}));
  // Collapsed first, so that the expanded node below is the work of the command.
  w.CollapseAll();
  Run("ID_ExpandAllProject");
  EXPECT_TRUE(Tree().Expanded(Tree().FindKey("OBSERVERS")));
}

}  // namespace
