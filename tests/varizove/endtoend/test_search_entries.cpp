// What the search assistant is given reaches the search only when what it
// was given for goes through: a search saved before (its solutions filed
// under its constraint), changed in the assistant and left by every way
// that neither saves it nor completes a search, is as it was, and the next
// Close with the save prompt's default answer leaves its file byte for byte
// as it was opened. A search that fails half-way says which file it could
// not read and why. Half a million solutions save while the window answers.
#include "end_to_end_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "base/storage/fault_injection.h"
#include "engine/core/workers.h"
#include "engine/standards/constraint.h"
#include "engine/standards/solution.h"
#include "engine/standards/standard_batch.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/spread_grid.h"
#include "support/temp_folder.h"
#include "varizove/mainwindow/frm_status.h"
#include "varizove/mainwindow/window_life_cycle_host.h"
#include "varizove/search/frm_solutions_assistant.h"
#include "varizove/solutions/frm_solutions.h"

namespace endtoend {
namespace {

using varizove::frmSolutionsAssistant;

constexpr auto kOverwrite = fs::copy_options::overwrite_existing;

// The search saved by the program before its assistant wrote into a copy of
// the search (tests/data/standards/search_with_solutions.lpf: 320
// combinations of two luminaires, 5 of them meeting its constraint),
// copied to `file`, with its luminaires' photometric files in `photometry`,
// where the program runs while this lasts (the file names them there), and
// its reflection table in the tables folder.
class SavedSearch {
 public:
  SavedSearch(const QString& file, fs::path photometry) : file_(file), photometry_(std::move(photometry)) {
    fs::create_directories(photometry_);
    Restore();
    fs::copy_file(Data("calculation/rtable.typ"), hv::catalog::DefaultMatrixFolder() / "rtable.typ", kOverwrite);
    fs::current_path(photometry_);
  }
  ~SavedSearch() { fs::current_path(started_); }
  SavedSearch(const SavedSearch&) = delete;
  SavedSearch& operator=(const SavedSearch&) = delete;

  // The file as it was saved and both photometric files in place again.
  void Restore() const {
    fs::copy_file(Data("standards/search_with_solutions.lpf"), file_.toStdString(), kOverwrite);
    for (const char* table : {"asym.mat", "beam.mat"})
      fs::copy_file(Data("calculation") / table, photometry_ / table, kOverwrite);
  }
  hvtest::Bytes Saved() const { return hvtest::ReadBytes(Data("standards/search_with_solutions.lpf").string()); }
  hvtest::Bytes Now() const { return hvtest::ReadBytes(file_.toStdString()); }
  fs::path SecondLuminaire() const { return photometry_ / "beam.mat"; }

 private:
  QString file_;
  fs::path photometry_;
  fs::path started_ = fs::current_path();
};

// The search as the window holds it and shows it.
struct Held {
  bool changed = false, recalculate = false, revalidate = false;
  std::int32_t passing = -1, failing = -1;
  int rows = -1;
  float maxSpacing = 0;
  bool operator==(const Held&) const = default;
};
void PrintTo(const Held& h, std::ostream* os) {
  *os << "changed " << h.changed << " recalculate " << h.recalculate << " revalidate " << h.revalidate << " passing "
      << h.passing << " failing " << h.failing << " rows " << h.rows << " max spacing " << h.maxSpacing;
}

enum class Change { ListBound, Constraint, Nothing };
enum class Way { SaveAsDialogCancelled, CancelAtFirstProgress, CancelHalfWay, FailsHalfWay, AssistantsCancel };

const char* Name(Change c) {
  switch (c) {
    case Change::ListBound: return "spacing max 48 -> 44";
    case Change::Constraint: return "LAve 0.5 -> 0.4";
    case Change::Nothing: return "nothing changed";
  }
  return "";
}
const char* Name(Way w) {
  switch (w) {
    case Way::SaveAsDialogCancelled: return "Save as, file dialog cancelled";
    case Way::CancelAtFirstProgress: return "Calculate, Cancel at the first progress";
    case Way::CancelHalfWay: return "Calculate, Cancel half-way";
    case Way::FailsHalfWay: return "Calculate, a luminaire's file gone half-way";
    case Way::AssistantsCancel: return "the assistant's Cancel";
  }
  return "";
}

class SearchEntries : public EndToEnd {
 protected:
  void SetUp() override {
    threads_ = hv::WorkerThreads();
    // One thread evaluates each combination just after its progress: what
    // happens half-way happens before the second luminaire is read.
    ASSERT_TRUE(hv::WorkerThreads(1).ok());
  }
  void TearDown() override { ASSERT_TRUE(hv::WorkerThreads(threads_).ok()); }

  Held HeldNow() {
    const auto batch = W().CurrentBatch();
    Held h;
    if (!batch) return h;
    h.changed = batch->Changed();
    h.recalculate = batch->Recalculate();
    h.revalidate = batch->Revalidate();
    const auto passing = batch->Solutions();
    h.passing = passing ? (*passing)->Count() : -1;
    h.failing = batch->Solutions_()->Count();
    h.rows = W().Children().solutions->spdSolutions().Model().MaxRows();
    h.maxSpacing = batch->Spacings()->Max().value_or(0);
    return h;
  }

  // Runs `act` once, from the window's thread, as soon as the search's
  // progress window shows `percent` or more; the watch ends with `owner`.
  void AtProgress(QObject& owner, int percent, std::function<void(varizove::frmStatus&)> act) {
    auto* timer = new QTimer(&owner);
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer, percent, act = std::move(act)] {
      varizove::frmStatus* progress = W().ProjectLife()->SearchHost().ProgressWindow();
      if (!progress || progress->prbStatus->value() < percent) return;
      timer->stop();
      act(*progress);
    });
    timer->start(0);
  }

  std::int32_t threads_ = 1;
};

void Write(QDialog& d, const char* field, const char* text) {
  auto* edit = d.findChild<hv::widgets::NumberField*>(QString::fromLatin1(field));
  ASSERT_TRUE(edit) << field;
  ASSERT_TRUE(edit->SetText(QString::fromLatin1(text)).ok()) << field << " = " << text;
}

TEST_P(SearchEntries, WhatDoesNotGoThroughLeavesTheSavedSearchAsItWas) {
  const QString file = ProjectFile("search.lpf");
  const SavedSearch saved(file, folder_.Path() / "photometry");
  const hvtest::Bytes original = saved.Saved();
  bool started = false;

  for (const Change change : {Change::ListBound, Change::Constraint, Change::Nothing}) {
    for (const Way way : {Way::SaveAsDialogCancelled, Way::CancelAtFirstProgress, Way::CancelHalfWay,
                          Way::FailsHalfWay, Way::AssistantsCancel}) {
      SCOPED_TRACE(std::string(Name(change)) + ", " + Name(way));
      saved.Restore();
      AnswerOpen(file);
      if (!started) {
        Start();
        started = true;
      } else {
        Click("ID_OpenProject");
      }
      ASSERT_TRUE(W().CurrentBatch()) << Status().toStdString();
      const Held before = HeldNow();
      ASSERT_EQ(before.passing, 5);
      ASSERT_EQ(before.failing, 315);
      ASSERT_EQ(before.rows, 5);
      ASSERT_FALSE(before.changed);

      // Only a changed list makes a search with progress to cancel or to
      // fail; a changed constraint files the solutions again at once, and
      // so does an unchanged one (the assistant writes its constraint
      // whole, which asks for a filing): those runs complete.
      const bool calculates = way == Way::CancelAtFirstProgress || way == Way::CancelHalfWay ||
                              way == Way::FailsHalfWay;
      const bool searches = calculates && change == Change::ListBound;
      const bool completes = calculates && change != Change::ListBound;
      const bool fails = searches && way == Way::FailsHalfWay;
      QObject watch;
      QString failure;
      modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[&](QDialog& d) {
                      auto& f = static_cast<frmSolutionsAssistant&>(d);
                      d.show();
                      if (change == Change::ListBound) Write(d, "txtMaxSpacing", "44");
                      if (change == Change::Constraint) {
                        d.findChild<QTabWidget*>(QStringLiteral("tabAssistant"))->setCurrentIndex(2);
                        f.TabChanged(QStringLiteral("CONSTRAINTS"));
                        Write(d, "txtLAve", "0.4");
                      }
                      switch (way) {
                        case Way::SaveAsDialogCancelled:
                          presenter_.AnswerFile(std::nullopt);
                          f.cmdSaveAs_Click();
                          f.cmdCancel_Click();
                          break;
                        case Way::CancelAtFirstProgress:
                        case Way::CancelHalfWay:
                          AtProgress(watch, way == Way::CancelHalfWay ? 50 : 0,
                                     [](varizove::frmStatus& p) { p.cmdCancel->click(); });
                          f.cmdCalculate_Click();
                          break;
                        case Way::FailsHalfWay:
                          AtProgress(watch, 50, [&saved](varizove::frmStatus&) { fs::remove(saved.SecondLuminaire()); });
                          if (fails) {
                            presenter_.AnswerMessage(hv::widgets::MessageAnswer::Ok);
                            modal_.Answer(QStringLiteral("frmSolutionsAssistant"),
                                          {[](QDialog& again) {
                                            again.show();
                                            static_cast<frmSolutionsAssistant&>(again).cmdCancel_Click();
                                          }});
                          }
                          f.cmdCalculate_Click();
                          if (fails) failure = presenter_.Last<hv::widgets::MessageRequest>().text;
                          break;
                        case Way::AssistantsCancel:
                          f.cmdCancel_Click();
                          break;
                      }
                    }});
      Click("ID_AssistantBatch");
      if (fails) {
        // Named in the interface's language: the luminaire, its file, the cause.
        EXPECT_EQ(failure, QStringLiteral("The photometry of luminaire 2 cannot be read from \"beam.mat\": the file "
                                          "does not exist"));
      }

      const Held after = HeldNow();
      if (completes) {
        // The run went through: its entries are the search's now.
        EXPECT_TRUE(after.changed);
        EXPECT_EQ(after.passing + after.failing, 320);
        if (change == Change::Nothing) {
          EXPECT_EQ(after.passing, before.passing);
        }
      } else {
        EXPECT_EQ(after, before);
      }
      // Close, with the save prompt's default answer when it is asked.
      if (after.changed) presenter_.AnswerMessageEnter();
      Click("ID_CloseProject");
      EXPECT_EQ(presenter_.Pending(), 0u);
      ASSERT_FALSE(W().CurrentProject());
      if (!completes) {
        EXPECT_EQ(saved.Now(), original);
        continue;
      }
      // Written with its new constraint and every solution, filed again.
      AnswerOpen(file);
      Click("ID_OpenProject");
      const auto batch = W().CurrentBatch();
      ASSERT_TRUE(batch);
      EXPECT_FALSE(batch->Recalculate());
      EXPECT_EQ((*batch->Solutions())->Count() + batch->Solutions_()->Count(), 320);
      EXPECT_EQ(batch->Constraint()->LAve()->ToFloat().value_or(0), change == Change::Constraint ? 0.4f : 0.5f);
      Click("ID_CloseProject");
    }
  }
  CheckClean();
}

INSTANTIATE_TEST_SUITE_P(Paths, SearchEntries, ::testing::Values(StartPath::Scripted, StartPath::RealStart),
                         StartPathName);

// A search of half a million solutions, written by the engine: a CEN 2004
// road of two lanes, one luminaire, spacings 10 to 59.9 m, heights 5 to
// 14.9 m and overhangs 0 to 0.9 m, each by 0.1, under an average luminance
// of 100 cd/m2 that none of them meets (the list shows none of them).
QString WriteLargeSearch(const QString& file) {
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
  EXPECT_TRUE(batch->Overhangs()->Set(0, 0.9f, 0.1f).ok());
  EXPECT_TRUE(batch->Constraint()->Applicable(true).ok());
  EXPECT_TRUE(batch->Constraint()->LAve(hv::Variant(100.0f)).ok());
  EXPECT_EQ(batch->CountIterations().value_or(0), 500000);
  batch->ResetRecalculate(false);
  for (int i = 0; i < 500000; ++i) {
    auto s = hv::Solution::Create();
    s->IndexOfFixture_(0);
    s->LAve_(static_cast<float>(i % 200) / 100.0f);
    s->Uo_(static_cast<float>(i % 70));
    s->WithoutTolerance_(true);
    EXPECT_TRUE(batch->Solutions_()->Add(s).ok());
  }
  EXPECT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  return file;
}

// The search of a file, read by the engine: its required average luminance
// and its solutions, passing and failing.
struct Stored {
  float lAve = 0;
  std::int32_t passing = -1, failing = -1;
};
Stored StoredIn(const QString& file) {
  auto project = hv::Project::Create();
  EXPECT_TRUE(project->Load(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  const auto batch = std::dynamic_pointer_cast<hv::StandardBatch>(project->Batch().value());
  EXPECT_FALSE(batch->Recalculate());
  return {batch->Constraint()->LAve()->ToFloat().value_or(0), (*batch->Solutions())->Count(),
          batch->Solutions_()->Count()};
}

using LargeSearch = EndToEnd;

// Its constraint changed in the assistant and saved from there: the
// solutions are filed again and the file written while the window answers
// (a timer of the window's thread keeps firing), under a progress window
// whose Cancel writes nothing and leaves the search as it was. Every write
// of a megabyte waits a little, as on a slow disk, so that the save lasts
// long enough for its window whatever the machine.
TEST_P(LargeSearch, AHalfAMillionSolutionsSaveLetsTheWindowAnswerAndItsCancelWritesNothing) {
  const QString file = WriteLargeSearch(ProjectFile("large.lpf"));
  const hvtest::Bytes original = hvtest::ReadBytes(file.toStdString());
  varizove::vedEdiradur& w = Start({file});
  ASSERT_TRUE(w.CurrentBatch()) << Status().toStdString();
  ASSERT_EQ(w.CurrentBatch()->Solutions_()->Count(), 500000);
  const hv::storage::testing::ScopedFault slowDisk([](hv::storage::testing::Step step) {
    if (step == hv::storage::testing::Step::Write) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return 0;
  });
  int ticks = 0;
  QTimer clock(&w);
  QObject::connect(&clock, &QTimer::timeout, [&ticks] { ++ticks; });
  clock.start(5);

  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "cancelled" : "written");
    int ticksWhileSaving = -1;
    WhenShown progress("frmSaveProgress", [&](QWidget& window) {
      // What the window shows: the megabytes written of the file's, and Cancel.
      const QString count = window.findChild<QLabel*>(QStringLiteral("lblCount"))->text();
      EXPECT_TRUE(count.contains(QStringLiteral(" MB written"))) << count.toStdString();
      auto* stop = window.findChild<QPushButton*>(QStringLiteral("cmdCancel"));
      EXPECT_TRUE(stop->isVisible() && stop->isEnabled());
      hvtest::SavePicture(window.grab().toImage(), cancel ? QStringLiteral("endtoend_save_progress_cancelled")
                                                          : QStringLiteral("endtoend_save_progress"));
      if (cancel) stop->click();
    });
    modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[&](QDialog& d) {
                    auto& f = static_cast<frmSolutionsAssistant&>(d);
                    d.show();
                    d.findChild<QTabWidget*>(QStringLiteral("tabAssistant"))->setCurrentIndex(2);
                    f.TabChanged(QStringLiteral("CONSTRAINTS"));
                    Write(d, "txtLAve", "50");
                    const int before = ticks;
                    f.cmdSave_Click();
                    ticksWhileSaving = ticks - before;
                    f.cmdCancel_Click();
                  }});
    Click("ID_AssistantBatch");
    EXPECT_EQ(progress.shows, 1);
    EXPECT_GT(ticksWhileSaving, 0);
    const auto batch = w.CurrentBatch();
    EXPECT_FALSE(batch->Changed());
    EXPECT_FALSE(batch->Revalidate());
    EXPECT_EQ(batch->Solutions_()->Count(), 500000);
    EXPECT_EQ(batch->Constraint()->LAve()->ToFloat().value_or(0), cancel ? 100.0f : 50.0f);
    if (cancel) {
      EXPECT_EQ(hvtest::ReadBytes(file.toStdString()), original);
      EXPECT_EQ(Status(), "");
    } else {
      const Stored stored = StoredIn(file);
      EXPECT_EQ(stored.lAve, 50.0f);
      EXPECT_EQ(stored.passing, 0);
      EXPECT_EQ(stored.failing, 500000);
    }
  }
  clock.stop();
  Click("ID_CloseProject");  // nothing unsaved: no question
  CheckClean();
}

INSTANTIATE_TEST_SUITE_P(Paths, LargeSearch, ::testing::Values(StartPath::RealStart), StartPathName);

}  // namespace
}  // namespace endtoend
