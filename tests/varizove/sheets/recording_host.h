// A sheet host that records what the sheets ask of the main window, with the
// English user-interface texts, a real tree model and a catalogue that is
// open only when a test opens one.
#pragma once

#include <QString>

#include <string>
#include <vector>

#include "platform/widgets/tree_model.h"
#include "selection/fixture_manager.h"
#include "support/fake_session.h"
#include "varizove/services/app_state.h"
#include "varizove/sheets/sheet_host.h"

struct RecordingHost : mdlSheet::SheetHost {
  struct Message {
    QString text;
    int kind;
  };
  RecordingHost() { (void)mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR); }
  ~RecordingHost() override { mdlGlobal::ReleaseTextObjects(); }

  void ShowMessage(const QString& text, int kind) override { messages.push_back({text, kind}); }
  QString Text(std::int32_t id) override { return mdlGlobal::UIText(id); }
  const mdlGlobal::ProjectSession& Session() const override { return session.Of(project, {}, mode); }
  QString SelectedNodeText() override { return tree.Text(tree.SelectedNode()); }
  hv::Status SetSelectedNodeText(const QString& text) override {
    nodeText = text;
    return {};
  }
  hv::widgets::TreeModel& Tree() override { return tree; }
  void SelectNode(bool activateForm) override { selectNodeCalls.push_back(activateForm); }
  const hv::selection::hvFixtureManager& FixtureManager() override { return catalogue; }

  const Message& Last() const { return messages.back(); }

  int mode = 1;
  // The open project; none unless the test gives one.
  std::shared_ptr<hv::Project> project;
  hvtest::FakeSession session;
  std::vector<Message> messages;
  QString nodeText;
  std::vector<bool> selectNodeCalls;
  hv::widgets::TreeModel tree;
  hv::selection::hvFixtureManager catalogue;
};

#include <gtest/gtest.h>

#include "controls/browser/browser_model.h"
#include "controls/browser/browser_values.h"

// One expected row: what Add was given, the value as the grid shows it.
struct RowSpec {
  std::string key;
  int level;
  const char* label;
  const char* shown;  // nullptr: not checked
  hv::browser::hvStyle style;
  hv::browser::hvExtStyle ext;
  int format;
  bool enabled;
  bool visible;
};

inline void ExpectRows(const hv::browser::BrowserModel& grid, const std::vector<RowSpec>& rows) {
  ASSERT_EQ(grid.RowCount(), static_cast<int>(rows.size()));
  for (int i = 0; i < grid.RowCount(); ++i) {
    const hv::browser::PropertyRow& row = grid.Row(i);
    const RowSpec& want = rows[static_cast<size_t>(i)];
    SCOPED_TRACE(want.key);
    EXPECT_EQ(row.Key, QString::fromStdString(want.key));
    EXPECT_EQ(row.Level, want.level);
    EXPECT_EQ(row.Label, want.label);
    if (want.shown) {
      EXPECT_EQ(hv::browser::DisplayText(row, grid.DecimalSeparator()), want.shown);
    }
    EXPECT_EQ(row.Style, want.style);
    EXPECT_EQ(row.ExtStyle, want.ext);
    EXPECT_EQ(row.Format, want.format);
    EXPECT_EQ(row.Actived, want.enabled);
    EXPECT_EQ(row.Showed, want.visible);
  }
}
