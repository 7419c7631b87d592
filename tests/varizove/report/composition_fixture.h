// What the composition tests share: a report tree given as nodes with their
// depth and check, a log of the master report's containers, and projects
// made with the engine (standard roads by the engine's own generators).
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "tests/varizove/report/report_fixture.h"
#include "varizove/report/report_composition.h"

// Readable lists in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace hv::reports::test {

// The report tree: nodes in tree order, each with its depth and check.
class TreeHost : public RecordingHost {
 public:
  struct Node {
    QString key;
    int depth;
    bool checked;
  };
  std::vector<Node> nodes;

  // A checked node `key` as the last child of the node `chapter` (made,
  // unchecked, at the top when missing); an empty chapter puts the node at
  // the top. Trees are built from the top down.
  void Check(const QString& key, const QString& chapter = {}) {
    if (chapter.isEmpty()) {
      nodes.push_back({key, 0, true});
      return;
    }
    auto found =
        std::find_if(nodes.begin(), nodes.end(), [&](const Node& n) { return n.key == chapter; });
    if (found == nodes.end()) {
      nodes.push_back({chapter, 0, false});
      found = nodes.end() - 1;
    }
    const int depth = found->depth + 1;
    auto end = found + 1;
    while (end != nodes.end() && end->depth >= depth) ++end;
    nodes.insert(end, {key, depth, true});
  }
  bool IsNodeChecked(const QString& key) const override {
    ++queries;
    for (const Node& node : nodes)
      if (node.key == key) return node.checked;
    return false;
  }
  bool ChildNodeChecked(const QString& key) const override {
    ++queries;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      if (nodes[i].key != key) continue;
      for (std::size_t j = i + 1; j < nodes.size() && nodes[j].depth > nodes[i].depth; ++j)
        if (nodes[j].checked) return true;
      return false;
    }
    return false;
  }
  mutable int queries = 0;
};

// One container of the master report, as the composer left it.
struct Entry {
  QString name;     // the container's name with "#" and blanks given back
  QString section;  // the section it holds, "PageBreak" for a page break
  bool breaks;      // its section starts a new page
  std::optional<varizove::SettingView> view;
};

class Composition : public TextLibraries {
 protected:
  void SetUp() override {
    TextLibraries::SetUp();
    UseProject(hv::Project::Create());
  }
  void UseProject(std::shared_ptr<hv::Project> project) {
    project_ = std::move(project);
    tree_.project = project_;
    builders_.context.project = project_;
    builders_.context.settings = tree_.settings;
    master_ = builders_.Factory().Make("rptProject", builders_.context);
    top_ = 0;
  }
  void Compose() {
    builders_.context.settings = tree_.settings;
    ReportComposition composition(builders_);
    if (!project_->IsAStandard()) {
      composition.GenerateSuper(*master_, *project_, tree_, top_);
      return;
    }
    auto road = std::dynamic_pointer_cast<hv::StandardProject>(*project_->Standard());
    switch (road->Type()) {
      case hvCIE30_2Standard:
        composition.GenerateCIE30_2(*master_, *project_, tree_, top_);
        break;
      case hvBS2Standard:
        composition.GenerateBS2(*master_, *project_, tree_, top_);
        break;
      case hvBS3Standard:
        composition.GenerateBS3(*master_, *project_, tree_, top_);
        break;
      case hvBS10Standard:
        composition.GenerateBS10(*master_, *project_, tree_, top_);
        break;
      case hvCENStandard:
        composition.GenerateCEN(*master_, *project_, tree_, top_);
        break;
      case hvCIE140Standard:
        composition.GenerateCIE140(*master_, *project_, tree_, top_);
        break;
      case hvCEN2004Standard:
        composition.GenerateCEN2004(*master_, *project_, tree_, top_);
        break;
      default:
        FAIL() << "no standard";
    }
  }
  std::vector<Entry> Entries() const {
    std::vector<Entry> entries;
    for (const auto& control : master_->FindBand("Detail")->Controls()) {
      QString name = control->Name();
      name.replace(QStringLiteral("°"), QStringLiteral("#"))
          .replace(QStringLiteral("§"), QStringLiteral(" "));
      const auto* sub = dynamic_cast<const report::SubReport*>(control.get());
      if (!sub) {
        entries.push_back({name, QStringLiteral("PageBreak"), false, {}});
        continue;
      }
      const auto* section = dynamic_cast<const Section*>(sub->SectionReport());
      bool breaks = false;
      for (const auto& band : section->Bands())
        breaks = breaks || band->NewPage() == report::NewPage::Before;
      entries.push_back({name, section->Name(), breaks, section->View()});
    }
    return entries;
  }
  // "name section" per container, with " +page" for a section that breaks.
  QStringList Log() const {
    QStringList log;
    for (const Entry& e : Entries())
      log << e.name + QLatin1Char(' ') + e.section + (e.breaks ? " +page" : "");
    return log;
  }
  // The containers holding grid views: "name grid offset mode | title".
  QStringList Views() const {
    QStringList log;
    for (const Entry& e : Entries()) {
      if (!e.view) continue;
      log << QStringLiteral("%1 g%2 o%3 m%4 | %5")
                 .arg(e.name)
                 .arg(e.view->Grid)
                 .arg(e.view->Offset)
                 .arg(e.view->Mode)
                 .arg(e.view->Title);
    }
    return log;
  }
  QString CfgID(int index = 0) const {
    return QString::number((*project_->Configurations()->Item(index))->ID());
  }
  QString GridID(int index) const {
    return QString::number((*project_->Grids()->Item(index))->ID());
  }

  // A standard road of two lanes of 3.5 m (an area 7 m wide for BS3), lit
  // every 30 m at 10 m, generated by the engine.
  std::shared_ptr<hv::Project> Road(hvStandardType type,
                                    const std::function<void(hv::StandardProject&)>& setup = {}) {
    auto project = hv::Project::Create();
    EXPECT_TRUE(project->IsAStandard(true).ok());
    auto road = std::dynamic_pointer_cast<hv::StandardProject>(*project->Standard());
    EXPECT_TRUE(road->Type(type).ok());
    // BS3 lights an area of a given width; BS10 is laid out as a twin road.
    const bool area = type == hvBS3Standard, twin = type == hvBS10Standard;
    EXPECT_TRUE(road->Arrangement(area   ? hvOppositeWithoutCentral
                                  : twin ? hvTwin
                                         : hvSingleSidedLeft)
                    .ok());
    if (area) {
      EXPECT_TRUE(road->RoadWidth(7.0f).ok());
    } else {
      EXPECT_TRUE(road->CountLanes(2).ok());
      EXPECT_TRUE(road->LaneWidth(3.5f).ok());
    }
    EXPECT_TRUE(road->Spacing(30.0f).ok());
    EXPECT_TRUE(road->Height(twin ? hvCentral : hvLateral, 10.0f).ok());
    if (setup) setup(*road);
    const hv::Status generated = project->GenerateStandard_(true);
    EXPECT_TRUE(generated.ok()) << generated.text();
    return project;
  }

  std::shared_ptr<hv::Project> project_;
  TreeHost tree_;
  SectionBuilders builders_;
  report::ReportPtr<> master_;
  std::int32_t top_ = 0;
};

}  // namespace hv::reports::test
