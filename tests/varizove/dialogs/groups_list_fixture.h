// What the groups list tests share: a recording host over a real engine
// project (the status bar, the tree, the property grid and the drawing
// recorded), registered while it lives, and an object's stream.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/stream.h"
#include "engine/project/configuration.h"
#include "engine/project/groups_luminaires.h"
#include "engine/project/project.h"
#include "varizove/dialogs/frm_groups_list.h"
#include "varizove/dialogs/groups_list_rows.h"
#include "varizove/dialogs/matrix_selection.h"
#include "tests/support/fake_session.h"
#include "tests/support/scripted_presenter.h"

namespace hvtest {

struct GroupsListRecordingHost : frmGroupsListRows::GroupsListHost {
  GroupsListRecordingHost() { previous = varizove::SetGroupsListHost(this); }
  ~GroupsListRecordingHost() override { varizove::SetGroupsListHost(previous); }
  const mdlGlobal::ProjectSession& Session() const override { return session.Of(project); }
  mdlGlobal::MatrixSelectionContext MatrixContext() override { return matrixContext; }
  void ShowMessage(const QString& text, int kind) override { shown.emplace_back(text, kind); }
  void FillGroupsHierarchy(hv::Configuration& target) override {
    calls << QStringLiteral("FillGroupsHierarchy %1").arg(target.ID());
  }
  void FillCollectionProperties(hv::GroupsLuminaires& groups) override {
    calls << QStringLiteral("FillCollectionProperties %1").arg(groups.Count());
  }
  void ClearConfiguration(std::int32_t id) override { calls << QStringLiteral("ClearConfiguration %1").arg(id); }
  void AddGroup(hv::GroupLuminaires& group, std::int32_t id, bool selected) override {
    calls << QStringLiteral("AddGroup %1 %2 %3").arg(group.ID()).arg(id).arg(selected);
  }
  void Refresh() override { calls << QStringLiteral("Refresh"); }

  std::shared_ptr<hv::Project> project = hv::Project::Create();
  FakeSession session;
  mdlGlobal::MatrixSelectionContext matrixContext;
  std::vector<std::pair<QString, int>> shown;
  QStringList calls;
  frmGroupsListRows::GroupsListHost* previous = nullptr;
};

// The last refusal, said over `window` as an error with its title (the status
// bar behind the modal list is left alone): its text.
inline QString RefusalOver(const hv::testing::ScriptedPresenter& presenter, const QWidget& window) {
  const auto& box = presenter.Last<hv::widgets::MessageRequest>();
  EXPECT_EQ(box.icon, hv::widgets::MessageIcon::Error);
  EXPECT_EQ(box.title, window.windowTitle());
  return box.text;
}

inline std::vector<std::uint8_t> StreamOf(hv::Persistent& object) {
  hv::MemoryStream out;
  EXPECT_TRUE(object.Save(out, false).ok());
  return out.Bytes();
}

}  // namespace hvtest
