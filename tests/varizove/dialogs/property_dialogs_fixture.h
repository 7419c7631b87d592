// What the configuration, observer and project dialog tests share: a real
// engine project behind a recording host (property grid, tree, CAD link),
// the status bar, the presenter and a design view answering scripted picks.
#pragma once

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <vector>

#include "engine/geometry/full_observer.h"
#include "engine/project/configuration.h"
#include "engine/project/project.h"
#include "support/recording_sink.h"
#include "support/scripted_modal_run.h"
#include "tests/support/scripted_presenter.h"
#include "dialog_fixture.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/dialogs/property_dialogs.h"
#include "varizove/services/app_state.h"
#include "varizove/services/picking.h"

namespace hvtest {

// Turns what a dialog asks of its surroundings into lines of text in `calls`, in order of arrival,
// so a test can compare both the sequence and the arguments. The host registers itself while it
// lives and puts the former one back when it goes, so nested hosts must end in reverse order. The
// test class below holds one beside the status sink, the presenter and the pick host, all built
// anew for each test.
struct RecordingDialogsHost : varizove::PropertyDialogsHost {
  RecordingDialogsHost() { previous = varizove::SetPropertyDialogsHost(this); }
  ~RecordingDialogsHost() override { varizove::SetPropertyDialogsHost(previous); }
  const mdlGlobal::ProjectSession& Session() const override { return session.Of(project); }
  void FillConfigurationProperties(hv::Configuration& configuration, std::int32_t mode) override {
    calls << QStringLiteral("FillConfigurationProperties %1 mode %2").arg(configuration.ID()).arg(mode);
  }
  void FillObserverProperties(hv::FullObserver& observer, hv::Grids&, std::int32_t mode) override {
    calls << QStringLiteral("FillObserverProperties %1 mode %2").arg(observer.ID()).arg(mode);
  }
  void FillProjectProperties(hv::Project&, std::int32_t mode) override {
    calls << QStringLiteral("FillProjectProperties mode %1").arg(mode);
  }
  void FillDesignHierarchy(const std::shared_ptr<hv::Project>& filled, bool SelectBatch, bool SelectSTD) override {
    // Compares the pointers: another project with equal content fails.
    EXPECT_EQ(filled, project);
    // The flags are written as numbers, so true and false give "FillDesignHierarchy 1 0".
    calls << QStringLiteral("FillDesignHierarchy %1 %2").arg(SelectBatch).arg(SelectSTD);
  }
  // The tree's selection as the dialog finds it when it opens; the key of
  // every node relabelled goes to `renamedKeys`.
  QString SelectedNodeKey() override { return selectedKey; }
  void RenameNode(const QString& key, const QString& text) override {
    calls << QStringLiteral("Rename ") + text;
    // One key for each "Rename" line, in the same order, so the two lists can be matched by
    // position.
    renamedKeys << key;
  }
  void AddObserver(const std::shared_ptr<hv::FullObserver>& observer, bool selected) override {
    calls << QStringLiteral("AddObserver %1 %2").arg(observer->ID()).arg(selected);
  }
  void Refresh() override { calls << QStringLiteral("Refresh"); }
  void Limits(float xo, float yo, float xe, float ye) override {
    // Whole values are written without decimals: 0, -5, 100 and 12.5 give "Limits 0 -5 100 12.5".
    calls << QStringLiteral("Limits %1 %2 %3 %4").arg(xo).arg(yo).arg(xe).arg(ye);
  }
  std::shared_ptr<hv::Project> project = hv::Project::Create();
  FakeSession session;
  QStringList calls;
  QString selectedKey;
  QStringList renamedKeys;
  varizove::PropertyDialogsHost* previous = nullptr;
};

class PropertyDialogsTest : public ::testing::Test {
 protected:
  // The English texts, as the user reads them.
  static void SetUpTestSuite() { ASSERT_TRUE(mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR).ok()); }
  // Call it only after something was shown: back() of an empty list is undefined.
  const std::pair<QString, int>& LastStatus() const { return sink.shown.back(); }
  bool Beeped() const {
    // Looks through the whole list of requests, so a beep from an earlier step of the test counts
    // too.
    for (const auto& request : presenter.Requests()) {
      if (std::holds_alternative<hv::testing::BeepRequest>(request)) return true;
    }
    return false;
  }
  static void SavePicture(QWidget& window, const char* name, const hvtest::PictureNeeds& needs = {}) {
    window.adjustSize();
    // The qualifier is needed: the bare name would find this member first and call it again
    // without end.
    hvtest::SavePicture(window, name, needs);
  }

  RecordingDialogsHost host;
  RecordingSink sink;
  hv::testing::ScriptedPresenter presenter;
  PickHost picks;
};

}  // namespace hvtest
