// A search of a million solutions through the real window: File > Open
// reads it and makes its list on jobs under windows with their progress and
// Cancel, whose Cancel leaves the open project as it was; a save that would write a file
// larger than one that opens again is refused naming its size. The longest
// time the window's thread does not answer its timer during Open, the
// assistant's Save and a sort is printed for the record, not asserted.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

#include "base/ordinary_file.h"
#include "end_to_end_fixture.h"
#include "engine/standards/constraint.h"
#include "engine/standards/solution.h"
#include "engine/standards/standard_batch.h"
#include "platform/widgets/job_window.h"
#include "platform/widgets/number_field.h"
#include "varizove/search/frm_solutions_assistant.h"

namespace endtoend {
namespace {

// A CEN 2004 search of two lanes and one luminaire over 500 spacings, 100
// heights and `overhangs` overhangs (0, 0.1, ... m): one solution of each,
// all meeting the required average of 0.5 cd/m2, so that every one is listed.
QString WriteListedSearch(const QString& file, int overhangs) {
  auto project = hv::Project::Create();
  EXPECT_TRUE(project->HasABatch(true).ok());
  const auto batch = std::dynamic_pointer_cast<hv::StandardBatch>(project->Batch().value());
  EXPECT_TRUE(batch->Type(hv::hvCEN2004Standard).ok());
  EXPECT_TRUE(batch->CountLanes(2).ok());
  EXPECT_TRUE(batch->LaneWidth(3.5f).ok());
  EXPECT_TRUE(batch->Arrangement(hv::hvSingleSidedRight).ok());
  EXPECT_TRUE(batch->Calculation_(hv::hvSTDLuminance | hv::hvSTDTI).ok());
  EXPECT_TRUE((*batch->RoadSurface())->Number(hv::Text(u"RT7")).ok());
  EXPECT_TRUE((*batch->RoadSurface())->Qo(0.07f).ok());
  auto fixture = hv::Fixture::Create();
  EXPECT_TRUE(fixture->Format(hv::hvMATFormat).ok());
  EXPECT_TRUE(fixture->Filename(hv::Utf8ToUtf16(Data("calculation/asym.mat").string())).ok());
  EXPECT_TRUE(fixture->Flux(12).ok());
  EXPECT_TRUE(batch->Fixtures()->Append_(false, fixture.get()).ok());
  EXPECT_TRUE(batch->Spacings()->Set(10, 59.9f, 0.1f).ok());
  EXPECT_TRUE(batch->Heights()->Set(5, 14.9f, 0.1f).ok());
  EXPECT_TRUE(batch->Overhangs()->Set(0, 0.1f * static_cast<float>(overhangs - 1), 0.1f).ok());
  EXPECT_TRUE(batch->Constraint()->Applicable(true).ok());
  EXPECT_TRUE(batch->Constraint()->LAve(hv::Variant(0.5f)).ok());
  const int count = 50000 * overhangs;
  EXPECT_EQ(batch->CountIterations().value_or(0), count);
  batch->ResetRecalculate(false);
  const auto listed = *batch->Solutions();
  for (int i = 0; i < count; ++i) {
    auto s = hv::Solution::Create();
    s->IndexOfFixture_(0);
    s->Spacing_(10.0f + static_cast<float>(i % 500) / 10.0f);
    s->LAve_(0.5f + static_cast<float>(i % 150) / 100.0f);
    s->Uo_(static_cast<float>(i % 70));
    s->WithoutTolerance_(true);
    EXPECT_TRUE(listed->Add(s).ok());
  }
  EXPECT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  return file;
}

// The longest time between two ticks of a timer of the window's thread.
class Pauses {
 public:
  explicit Pauses(QObject* owner) : timer_(owner) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { longest_ = std::max(longest_, clock_.restart()); });
    clock_.start();
    timer_.start(5);
  }
  void Restart() {
    longest_ = 0;
    clock_.restart();
  }
  qint64 Longest() const { return longest_; }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 longest_ = 0;
};

using LargeSearchWindow = EndToEnd;

TEST_P(LargeSearchWindow, AMillionSolutionsOpenUnderAWindowWhoseCancelKeepsTheOpenProject) {
  const QString small = WriteFreeProject(ProjectFile("small.lpf"));
  const QString large = WriteListedSearch(ProjectFile("million.lpf"), 20);
  varizove::vedEdiradur& w = Start({small});
  const auto before = w.CurrentProject();
  ASSERT_TRUE(before);
  const QString caption = w.windowTitle();
  Pauses pauses(&w);

  // Cancelled, at the reading or while the list is made: the list is made
  // before the project replaces the open one, which stays either way. The
  // work waits for the Cancel (the reading runs first when the list's is
  // cancelled), so that its window shows whatever the machine's speed.
  const struct {
    const char* window;
    int passing;  // jobs run before the one held
    QString count;
    QString picture;
  } cancels[] = {{"frmOpenProgress", 0, QStringLiteral(" MB read"), QStringLiteral("endtoend_open_progress")},
                 {"frmListProgress", 1, QStringLiteral(" of 1000000 solutions"), QStringLiteral("endtoend_list_progress")}};
  for (const auto& c : cancels) {
    SCOPED_TRACE(c.window);
    hv::widgets::HoldWorkUntilStopped(true, c.passing);
    WhenShown progress(c.window, [&c](QWidget& window) {
      const QString count = window.findChild<QLabel*>(QStringLiteral("lblCount"))->text();
      EXPECT_TRUE(count.endsWith(c.count)) << count.toStdString();
      hvtest::SavePicture(window.grab().toImage(), c.picture);
      window.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    AnswerOpen(large);
    Click("ID_OpenProject");
    hv::widgets::HoldWorkUntilStopped(false);
    EXPECT_EQ(progress.shows, 1);
    EXPECT_EQ(w.CurrentProject(), before);
    EXPECT_EQ(w.windowTitle(), caption);
    EXPECT_FALSE(w.CurrentBatch());
  }

  // Through: the million solutions listed.
  pauses.Restart();
  AnswerOpen(large);
  Click("ID_OpenProject");
  const qint64 open = pauses.Longest();
  ASSERT_TRUE(w.CurrentBatch()) << Status().toStdString();
  ASSERT_EQ((*w.CurrentBatch()->Solutions())->Count(), 1000000);
  // The list has the keys, as after a short open, also when the windows of
  // the work held the activation meanwhile.
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QApplication::processEvents();
  ASSERT_TRUE(QApplication::focusWidget());
  EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String("spdSolutions"));

  pauses.Restart();
  Click("ID_Ascending");
  const qint64 sort = pauses.Longest();

  // The assistant's Save after a change of the constraint: filed again and saved.
  pauses.Restart();
  qint64 save = 0;
  modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[&](QDialog& d) {
                  auto& f = static_cast<varizove::frmSolutionsAssistant&>(d);
                  d.show();
                  d.findChild<QTabWidget*>(QStringLiteral("tabAssistant"))->setCurrentIndex(2);
                  f.TabChanged(QStringLiteral("CONSTRAINTS"));
                  auto* edit = d.findChild<hv::widgets::NumberField*>(QStringLiteral("txtLAve"));
                  ASSERT_TRUE(edit && edit->SetText(QStringLiteral("1")).ok());
                  pauses.Restart();
                  f.cmdSave_Click();
                  save = pauses.Longest();
                  f.cmdCancel_Click();
                }});
  Click("ID_AssistantBatch");
  EXPECT_FALSE(w.CurrentBatch()->Revalidate());
  std::printf("longest time the window did not answer, 10^6 solutions: open %lld ms, sort %lld ms, "
              "assistant's save %lld ms\n",
              static_cast<long long>(open), static_cast<long long>(sort), static_cast<long long>(save));
  RecordProperty("open_ms", static_cast<int>(open));
  RecordProperty("sort_ms", static_cast<int>(sort));
  RecordProperty("save_ms", static_cast<int>(save));
  Click("ID_CloseProject");
  CheckClean();
}

// A save that would write a file larger than one that opens again (the
// bound set small for the test) is refused before a byte is written, and
// the message names the size; the file there stays as it was.
TEST_P(LargeSearchWindow, ASaveThatWouldNotOpenAgainIsRefusedNamingItsSize) {
  const QString file = WriteListedSearch(ProjectFile("search.lpf"), 1);
  const hvtest::Bytes original = hvtest::ReadBytes(file.toStdString());
  varizove::vedEdiradur& w = Start({file});
  ASSERT_TRUE(w.CurrentBatch()) << Status().toStdString();
  // 50,000 solutions of 126 bytes: more than 6 MB; the bound at 4 MB.
  const hv::ScopedProjectBound bound(4 * hv::kMiB);
  ASSERT_TRUE(w.CurrentProject()->Description(hv::Text(u"changed")).ok());
  Click("ID_SaveProject");
  EXPECT_TRUE(Status().contains(QStringLiteral("more than the 4 MB"))) << Status().toStdString();
  EXPECT_EQ(hvtest::ReadBytes(file.toStdString()), original);
}

INSTANTIATE_TEST_SUITE_P(Paths, LargeSearchWindow, ::testing::Values(StartPath::RealStart), StartPathName);

}  // namespace
}  // namespace endtoend
