// Shared pieces of the solutions tests: the English user-interface texts, a
// main window that records what the solutions window asks of it (and sorts
// on a choice of the sort list, as the main window's sort choice does),
// batches holding made-up solutions, and a status bar that records messages.
#pragma once

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/hvcompute.h"
#include "engine/standards/standard_batch.h"
#include "settings_fixture.h"
#include "varizove/services/app_state.h"
#include "varizove/services/status_messages.h"
#include "varizove/solutions/frm_solutions.h"
#include "tests/support/fake_session.h"

namespace hvtest {

inline QString English(std::int32_t id) { return mdlGlobal::UIText(id); }

class RecordingHost : public varizove::SolutionsHost {
 public:
  void ClearSort() override {
    sorts.clear();
    selected = -1;
  }
  void AddSort(const QString& item, std::int32_t col) override { sorts.emplace_back(item, col); }
  void IndexSort(std::int32_t col) override {
    log << QStringLiteral("IndexSort %1").arg(col);
    for (const auto& [item, c] : sorts) {
      if (c != col) continue;
      selected = col;
      if (window) window->Sort(col, ascending);
      return;
    }
  }
  void Ascending(bool value) override {
    log << QStringLiteral("Ascending %1").arg(value);
    ascending = value;
  }
  bool ViewSR() const override { return viewSR; }
  std::int32_t MaxIterations() const override { return maxIterations; }
  const mdlGlobal::ProjectSession& Session() const override { return session.Of(nullptr, batch); }
  void ToolVisible(const QString& tool, bool value) override { visible[tool] = value; }
  void ToolEnabled(const QString& tool, bool value) override { enabled[tool] = value; }
  void ToolbarPopupMenu(const QString& band) override { log << QStringLiteral("Popup ") + band; }
  QString FindNode(const QString& key) override {
    log << QStringLiteral("FindNode ") + key;
    return key;
  }
  void SelectNode(bool activateForm, const QString& node) override {
    log << QStringLiteral("SelectNode %1 ").arg(activateForm) + node;
  }
  void BatchToQuick() override { log << QStringLiteral("BatchToQuick"); }

  QStringList SortTexts() const {
    QStringList out;
    for (const auto& s : sorts) out << s.first;
    return out;
  }

  varizove::frmSolutions* window = nullptr;
  std::vector<std::pair<QString, std::int32_t>> sorts;
  std::int32_t selected = -1;
  bool ascending = true;
  bool viewSR = true;
  std::int32_t maxIterations = -1;
  std::shared_ptr<hv::StandardBatch> batch;
  hvtest::FakeSession session;
  std::map<QString, bool> visible, enabled;
  QStringList log;
};

class RecordingStatus : public mdlGlobal::StatusSink {
 public:
  RecordingStatus() : previous_(mdlGlobal::SetStatusSink(this)) {}
  ~RecordingStatus() override { mdlGlobal::SetStatusSink(previous_); }
  void ShowStatus(const QString& text, int kind) override { messages.emplace_back(text, kind); }
  std::vector<std::pair<QString, int>> messages;

 private:
  mdlGlobal::StatusSink* previous_;
};

// The English texts for the life of a test, and the engine settings as found.
class SolutionsTest : public SettingsFixture {
 protected:
  SolutionsTest() { EXPECT_TRUE(mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR).ok()); }
  ~SolutionsTest() override { mdlGlobal::ReleaseTextObjects(); }
};

// A solutions window over a recording main window.
class SolutionsWindow : public hvtest::SolutionsTest {
 protected:
  SolutionsWindow() : window(host) {}

  hv::widgets::SpreadModel& Grid() { return window.spdSolutions().Model(); }
  hv::widgets::SpreadEvents& Events() { return *Grid().Events(); }
  void Fill(std::shared_ptr<hv::StandardBatch> batch) {
    host.batch = std::move(batch);
    ASSERT_TRUE(window.FillAll(host.batch).ok());
  }
  // The column whose header is `text`.
  int Column(const QString& text) {
    for (int c = 1; c <= Grid().MaxCols(); ++c)
      if (Grid().Text(c, 0) == text) return c;
    ADD_FAILURE() << "no column " << text.toStdString();
    return 0;
  }
  int Visible() {
    int n = 0;
    for (int r = 1; r <= Grid().MaxRows(); ++r) n += Grid().RowHidden(r) ? 0 : 1;
    return n;
  }

  hvtest::RecordingHost host;
  varizove::frmSolutions window;
};

// A luminaire of the made-up batches.
struct Lamp {
  const char16_t* matrix;
  const char16_t* description;
  float flux;
};

// One made-up solution: where it stands, its figures and whether it meets the
// constraint outright.
struct Made {
  float spacing = 30, height = 8;
  std::int32_t lamp = 0;
  bool exact = true;
  float eMin = 0, eAve = 0, lAve = 0, uo = 0, ti = 0;
};

// A batch of `type` holding `solutions` with their results current, as a
// project file holds a batch searched before it was saved.
inline std::shared_ptr<hv::StandardBatch> MadeBatch(hv::hvStandardType type, std::int32_t calculation,
                                                    const std::vector<Lamp>& lamps,
                                                    const std::vector<Made>& solutions) {
  auto batch = hv::StandardBatch::Create();
  EXPECT_TRUE(batch->Type(type).ok());
  if (type != hv::hvBS3Standard) {
    EXPECT_TRUE(batch->CountLanes(2).ok());
  }
  if (type == hv::hvCENStandard || type == hv::hvCIE140Standard || type == hv::hvCEN2004Standard) {
    EXPECT_TRUE(batch->Calculation_(calculation).ok());
  }
  for (const Lamp& l : lamps) {
    auto fixture = hv::Fixture::Create();
    EXPECT_TRUE(fixture->Matrix(hv::Text(l.matrix)).ok());
    EXPECT_TRUE(fixture->Description(hv::Text(l.description)).ok());
    EXPECT_TRUE(fixture->Flux(l.flux).ok());
    EXPECT_TRUE(fixture->MF(0.8f).ok());
    EXPECT_TRUE(batch->Fixtures()->Add(fixture).ok());
  }
  batch->ResetRecalculate(false);
  EXPECT_TRUE(batch->Revalidate(false).ok());
  auto list = *batch->Solutions();
  for (const Made& m : solutions) {
    auto s = hv::Solution::Create();
    s->Spacing_(m.spacing);
    s->Height_(m.height);
    s->IndexOfFixture_(m.lamp);
    s->WithoutTolerance_(m.exact);
    s->EMin_(m.eMin);
    s->EAve_(m.eAve);
    s->LAve_(m.lAve);
    s->Uo_(m.uo);
    s->TI_(m.ti);
    EXPECT_TRUE(list->Add(s).ok());
  }
  EXPECT_FALSE(batch->Recalculate());
  return batch;
}

// 120 BS3 solutions whose spacings are 1 to 120 in a scrambled order: solution
// i has spacing (37 i mod 120) + 1; three lamps in turn.
inline std::shared_ptr<hv::StandardBatch> Scrambled120() {
  std::vector<Made> made(120);
  for (int i = 0; i < 120; ++i) {
    made[static_cast<std::size_t>(i)].spacing = static_cast<float>(37 * i % 120 + 1);
    made[static_cast<std::size_t>(i)].lamp = i % 3;
    made[static_cast<std::size_t>(i)].exact = i % 2 == 0;
  }
  return MadeBatch(hv::hvBS3Standard, 0, {{u"B", u"Lamp B", 1000}, {u"a", u"Lamp a", 2000}, {u"C", u"Lamp C", 3000}},
                   made);
}

}  // namespace hvtest
