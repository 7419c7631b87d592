// A project tree of about 5,000 nodes, as a refill after every project change
// builds it: filled with painting suspended, opened, and walked end to end by
// key.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPixmap>

#include "base/c_numbers.h"
#include "platform/widgets/image_list.h"
#include "platform/widgets/tree_model.h"

using namespace hv::widgets;

namespace {

// Together with the fixed nodes these give 5,000: project 1, grids 1 + 1,000, configurations 1 +
// 10, their group nodes 10 + 3,000, observers 1 + 976. Changing one count changes the total that
// the benchmark's name states.
constexpr int kGrids = 1000;
constexpr int kConfigurations = 10;
constexpr int kGroupsEach = 300;
constexpr int kObservers = 976;

// Built on the first call and then shared by both benchmarks. Being static, it outlives the trees
// that are given its address, and being made of pixmaps, it must not be asked for before main has
// its QGuiApplication.
const ImageList& Pictures() {
  static const ImageList images = [] {
    ImageList list;
    for (const char* key : {"PRJ", "GRID", "CFG", "GRP", "OBSERVER"}) {
      QPixmap picture(16, 16);
      picture.fill(Qt::darkBlue);
      list.Add(key, picture).ignore();
    }
    return list;
  }();
  return images;
}

// An empty picture name means none is set, which is how the collection nodes are added.
NodeRef Add(TreeModel& tree, NodeRef parent, const QString& key, const QString& text, const QString& picture) {
  const NodeRef node = tree.AddChild(parent, text);
  tree.SetKey(node, key);
  if (!picture.isEmpty()) tree.SetPicture(node, picture).ignore();
  return node;
}

// 5,000 nodes: the project, 1,000 grids, 10 configurations with 300 groups
// each, 976 observers and the collection nodes.
void Fill(TreeModel& tree) {
  tree.SetPainting(false);
  // The same tree is filled again on each pass, so the old nodes go first; otherwise they would
  // pile up and the keys would repeat.
  tree.RemoveAll();
  tree.ResetPosition();
  const NodeRef project = Add(tree, tree.Root(), "PRJ", "Project", "PRJ");
  tree.SetBold(project, true);
  const NodeRef grids = Add(tree, project, "GRIDS", "Grids", "");
  for (int i = 1; i <= kGrids; ++i) Add(tree, grids, QString("GRID_%1").arg(i), QString("Grid (%1)").arg(i), "GRID");
  const NodeRef configurations = Add(tree, project, "CFGS", "Configurations", "");
  for (int c = 1; c <= kConfigurations; ++c) {
    const NodeRef cfg = Add(tree, configurations, QString("CFG_%1").arg(c), QString("Configuration (%1)").arg(c), "CFG");
    tree.SetCheckStyle(cfg, MarkStyle::Radio);
    const NodeRef groups = Add(tree, cfg, QString("GRPS_%1").arg(c), "Groups", "");
    for (int g = 1; g <= kGroupsEach; ++g)
      Add(tree, groups, QString("GRP_%1#%2").arg(c).arg(g), QString("Group (%1)").arg(g), "GRP");
  }
  const NodeRef observers = Add(tree, project, "OBSERVERS", "Observers", "");
  for (int i = 1; i <= kObservers; ++i)
    Add(tree, observers, QString("OBSERVER_%1").arg(i), QString("Observer (%1)").arg(i), "OBSERVER");
  tree.SetPainting(true);
  // Opened after the last node is in, so that every parent already has its children.
  tree.ExpandAll();
}

// The first pass fills an empty tree and the later ones also pay for clearing 5,000 nodes, as a
// refill does.
void BM_FillProjectTreeOf5000Nodes(benchmark::State& state) {
  TreeModel tree;
  tree.SetImageList(&Pictures());
  for (auto _ : state) {
    Fill(tree);
    // Asking for the rows puts the listing of the opened tree into the time, and the wrapper keeps
    // the compiler from dropping the unused result.
    benchmark::DoNotOptimize(tree.Rows().size());
  }
  state.counters["nodes"] = tree.NodeCount();
}
BENCHMARK(BM_FillProjectTreeOf5000Nodes)->Unit(benchmark::kMillisecond);

// The lookup of the last node's key walks every node.
void BM_KeyWalkOverTheWholeTree(benchmark::State& state) {
  TreeModel tree;
  tree.SetImageList(&Pictures());
  Fill(tree);
  const QString last = QString("OBSERVER_%1").arg(kObservers);
  for (auto _ : state) benchmark::DoNotOptimize(tree.FindKey(last));
  state.counters["nodes"] = tree.NodeCount();
}
BENCHMARK(BM_KeyWalkOverTheWholeTree)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);  // the node pictures are pixmaps
  hv::UseCNumbers();
  benchmark::Initialize(&argc, argv);
  // An argument the benchmark library does not know, such as a mistyped filter, ends the run with
  // 1 before anything is measured.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
