// Entries given to a search that it does not take (a run cancelled or
// failed) are neither lost nor given without the user's word: the main
// window's Save, Save as and Close keep them, a save that would drop the
// stored solutions asks first, and each answer saves what it says; opened
// again, the file holds what the user chose. A search that fails half-way
// says which file it could not read and why. Half a million solutions save
// while the window answers.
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
#include <variant>
#include <vector>

#include "base/storage/fault_injection.h"
#include "engine/core/workers.h"
#include "engine/standards/constraint.h"
#include "engine/standards/solution.h"
#include "engine/standards/standard_batch.h"
#include "support/two_lane_search.h"
#include "controls/statebutton/state_button.h"
#include "selection/matrix_browser.h"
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
};

// The stored search as it was saved: 5 of its 320 solutions pass, the list
// shows those 5, the spacing still goes up to 48 m, and nothing is changed.
void ExpectAsStored(const Held& now) {
  EXPECT_EQ(now.passing, 5);
  EXPECT_EQ(now.failing, 315);
  EXPECT_EQ(now.rows, 5);
  EXPECT_EQ(now.maxSpacing, 48);
  EXPECT_FALSE(now.changed);
}

// A search as a file holds it: its entries the table tells apart, and its solutions.
struct Filed {
  float maxSpacing = 0;
  std::int32_t luminaires = 0, arrangement = 0, lanes = 0;
  std::int64_t solutions = 0;
  bool operator==(const Filed&) const = default;
};
void PrintTo(const Filed& f, std::ostream* os) {
  *os << "max spacing " << f.maxSpacing << " luminaires " << f.luminaires << " arrangement " << f.arrangement
      << " lanes " << f.lanes << " solutions " << f.solutions;
}
Filed FiledIn(const hv::StandardBatch& batch) {
  const auto passing = batch.Solutions();
  return {batch.Spacings()->Max().value_or(0), batch.Fixtures()->Count(), batch.Arrangement(),
          batch.CountLanes().value_or(0), (passing ? (*passing)->Count() : 0) + batch.Solutions_()->Count()};
}

// The searches of the table: a new CIE 140 search set up in its assistant
// (the arrangement, the four ranges, two lanes, two luminaires; 36
// combinations), and the search saved with 320 solutions whose spacings
// the user takes to 44 m. Each as a file holds it with the user's entries
// and without them.
enum class Kind { NewSearch, StoredSolutions };
const Filed kNewWithEntries{40, 2, hv::hvSingleSidedLeft, 2, 0};
const Filed kNewWithout{0, 0, hv::hvUndefined, 0, 0};
const Filed kStoredWithEntries{44, 2, hv::hvSingleSidedRight, 2, 0};
const Filed kStoredWithout{48, 2, hv::hvSingleSidedRight, 2, 320};

// How the user leaves entries the search does not take.
enum class Way {
  CancelAtFirstProgress,
  CancelHalfWay,
  FailsHalfWay,
  // After a run cancelled at its first progress: the assistant opened again,
  // a spacing changed once more, and its Cancel.
  CancelledThenAssistantsCancel,
  AssistantsCancel,  // changed in the assistant and its Cancel, no run
};
// What the main window is asked next; the closes with each answer to the save prompt.
enum class Route { Save, SaveAs, CloseYes, CloseNo, CloseCancel };

const char* Name(Kind k) { return k == Kind::NewSearch ? "new search" : "search with 320 solutions"; }
const char* Name(Way w) {
  switch (w) {
    case Way::CancelAtFirstProgress: return "Calculate, Cancel at the first progress";
    case Way::CancelHalfWay: return "Calculate, Cancel half-way";
    case Way::FailsHalfWay: return "Calculate, a luminaire's file gone half-way";
    case Way::CancelledThenAssistantsCancel: return "Cancel at the first progress, then a change and the assistant's Cancel";
    case Way::AssistantsCancel: return "a change and the assistant's Cancel";
  }
  return "";
}
const char* Name(Route r) {
  switch (r) {
    case Route::Save: return "Save";
    case Route::SaveAs: return "Save as";
    case Route::CloseYes: return "Close, Yes";
    case Route::CloseNo: return "Close, No";
    case Route::CloseCancel: return "Close, Cancel";
  }
  return "";
}
const char* Name(hv::widgets::MessageAnswer a) {
  switch (a) {
    case hv::widgets::MessageAnswer::Yes: return "solutions dropped: Yes";
    case hv::widgets::MessageAnswer::No: return "solutions dropped: No";
    case hv::widgets::MessageAnswer::Cancel: return "solutions dropped: Cancel";
    case hv::widgets::MessageAnswer::Ok: break;
  }
  return "not asked";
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

  // Closes what is open, answering No to the save prompt where it comes.
  void CloseWithoutSaving() {
    if (!W().CurrentProject()) return;
    const auto batch = W().CurrentBatch();
    if (W().Session().SearchEntries() || W().CurrentProject()->Changed() || (batch && batch->Changed()))
      presenter_.AnswerMessage(hv::widgets::MessageAnswer::No);
    Click("ID_CloseProject");
    ASSERT_FALSE(W().CurrentProject());
  }

  // The text of the last message box (a save not written may beep after it).
  QString LastMessage() const {
    const auto& requests = presenter_.Requests();
    for (auto it = requests.rbegin(); it != requests.rend(); ++it)
      if (const auto* message = std::get_if<hv::widgets::MessageRequest>(&*it)) return message->text;
    return QString();
  }

  std::int32_t threads_ = 1;
};

void Write(QDialog& d, const char* field, const char* text) {
  auto* edit = d.findChild<hv::widgets::NumberField*>(QString::fromLatin1(field));
  ASSERT_TRUE(edit) << field;
  ASSERT_TRUE(edit->SetText(QString::fromLatin1(text)).ok()) << field << " = " << text;
}

// A new CIE 140 search set up as the user sets it: the first arrangement,
// two lanes of 3.5 m on the catalogue's table, spacings 20 to 40 m by 4,
// heights 8 to 10 m by 1, no overhang or inclination, and the two
// photometric files of `photometry` (12 and 20 klm) as its luminaires.
void SetUpNewSearch(QDialog& d, const fs::path& photometry) {
  auto& f = static_cast<frmSolutionsAssistant&>(d);
  d.findChild<hv::statebutton::StateButton*>(QStringLiteral("optArrangement(0)"))->Value(true);
  Write(d, "txtCount", "2");
  Write(d, "txtLane", "3.5");
  auto* rTables = d.findChild<QComboBox*>(QStringLiteral("cboRTable"));
  rTables->setCurrentIndex(rTables->findText(QStringLiteral("RT7")));
  f.cboRTable_Click();
  const std::pair<const char*, const char*> ranges[] = {
      {"txtMinSpacing", "20"},    {"txtMaxSpacing", "40"},    {"txtStepSpacing", "4"},
      {"txtMinHeight", "8"},      {"txtMaxHeight", "10"},     {"txtStepHeight", "1"},
      {"txtMinOverhang", "0"},    {"txtMaxOverhang", "0"},    {"txtStepOverhang", "0"},
      {"txtMinInclination", "0"}, {"txtMaxInclination", "0"}, {"txtStepInclination", "0"}};
  for (const auto& [field, text] : ranges) Write(d, field, text);
  auto& luminaires = d.findChild<hv::selection::hvMatrixBrowser*>(QStringLiteral("hvMatrix"))->Fixtures();
  for (const auto& [file, flux] : {std::pair{"asym.mat", 12.0f}, std::pair{"beam.mat", 20.0f}}) {
    hv::selection::hvFixture record;
    record.ID = -1;
    record.Filename = (photometry / file).string();
    record.Description = file;
    record.Fmt = hv::hvMATFormat;
    record.Flux = flux;
    record.MF = 0.8f;
    luminaires.Add(record);
  }
}

// The table of the entries a search did not take: for a new search and for
// one with stored solutions, each way of leaving them, then the main
// window's Save, Save as and Close with each answer to its prompt, and,
// where the entries would drop the stored solutions, each answer to that
// question. Opened again, the file holds the entries and the solutions the
// user chose; what was not saved is as it was, and a project left open
// still holds the entries.
TEST_P(SearchEntries, EntriesTheSearchDidNotTakeAreSavedOrDroppedAsTheUserChose) {
  using hv::widgets::MessageAnswer;
  const QString file = ProjectFile("search.lpf");
  const QString newFile = ProjectFile("new.lpf");
  const fs::path photometry = folder_.Path() / "photometry";
  const SavedSearch saved(file, photometry);
  const hvtest::Bytes original = saved.Saved();
  bool started = false;

  for (const Kind kind : {Kind::NewSearch, Kind::StoredSolutions}) {
    const bool stored = kind == Kind::StoredSolutions;
    for (const Way way : {Way::CancelAtFirstProgress, Way::CancelHalfWay, Way::FailsHalfWay,
                          Way::CancelledThenAssistantsCancel, Way::AssistantsCancel}) {
      const bool held = way != Way::AssistantsCancel;
      for (const Route route : {Route::Save, Route::SaveAs, Route::CloseYes, Route::CloseNo, Route::CloseCancel}) {
        // Whether the save the route makes asks before the 320 solutions go.
        const bool saves = route == Route::Save || route == Route::SaveAs || (route == Route::CloseYes && held);
        const bool dropAsked = stored && held && saves;
        std::vector<MessageAnswer> dropAnswers{MessageAnswer::Ok};
        if (dropAsked) dropAnswers = {MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Cancel};
        for (const MessageAnswer drop : dropAnswers) {
          SCOPED_TRACE(std::string(Name(kind)) + ", " + Name(way) + ", " + Name(route) + ", " + Name(drop));
          saved.Restore();
          QFile::remove(newFile);

          // The entries given, and left as `way` says.
          const bool runs = way != Way::AssistantsCancel;
          const bool fails = way == Way::FailsHalfWay;
          // The project first, then its assistant.
          if (stored) {
            AnswerOpen(file);
          } else {
            AnswerNew(QStringLiteral("SFCIE140"));
          }
          QObject watch;
          QString failure;
          modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[&](QDialog& d) {
                          auto& f = static_cast<frmSolutionsAssistant&>(d);
                          d.show();  // the first activation reads the search
                          if (stored) {
                            Write(d, "txtMaxSpacing", "44");
                          } else {
                            SetUpNewSearch(d, photometry);
                          }
                          if (!runs) return f.cmdCancel_Click();
                          // The search replaces the 320 solutions once it completes.
                          if (stored) presenter_.AnswerMessage(MessageAnswer::Yes);
                          if (fails) {
                            AtProgress(watch, 50, [&saved](varizove::frmStatus&) { fs::remove(saved.SecondLuminaire()); });
                            presenter_.AnswerMessage(MessageAnswer::Ok);
                            modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[](QDialog& again) {
                                            again.show();
                                            static_cast<frmSolutionsAssistant&>(again).cmdCancel_Click();
                                          }});
                          } else {
                            AtProgress(watch, way == Way::CancelHalfWay ? 50 : 0,
                                       [](varizove::frmStatus& p) { p.cmdCancel->click(); });
                          }
                          f.cmdCalculate_Click();
                          if (fails) failure = presenter_.Last<hv::widgets::MessageRequest>().text;
                        }});
          if (!started) {
            Start();
            started = true;
          } else {
            Click(stored ? "ID_OpenProject" : "ID_NewProject");
          }
          if (stored) Click("ID_AssistantBatch");
          ASSERT_TRUE(W().CurrentBatch()) << Status().toStdString();
          if (way == Way::CancelledThenAssistantsCancel) {
            modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[stored](QDialog& d) {
                            d.show();
                            // Shown with the entries of the run.
                            EXPECT_EQ(static_cast<frmSolutionsAssistant&>(d).Model().txtSpacing[1].Value(),
                                      stored ? 44 : 40);
                            Write(d, "txtMaxSpacing", "36");
                            static_cast<frmSolutionsAssistant&>(d).cmdCancel_Click();
                          }});
            Click("ID_AssistantBatch");
          }
          EXPECT_EQ(presenter_.Pending(), 0u);
          if (fails) {
            // Named in the interface's language: the luminaire (with its
            // description where it has one), its file, the cause.
            EXPECT_EQ(failure, QStringLiteral("The photometry of luminaire %1 cannot be read from \"%2\": the file "
                                              "does not exist")
                                   .arg(stored ? QStringLiteral("2") : QStringLiteral("2 (beam.mat)"),
                                        stored ? QStringLiteral("beam.mat")
                                               : QString::fromStdString(saved.SecondLuminaire().string())));
          }

          // The search is as it was; the entries of a run are held beside it.
          if (stored) {
            ExpectAsStored(HeldNow());
          } else {
            EXPECT_EQ(FiledIn(*W().CurrentBatch()), kNewWithout);
          }
          const auto entries = W().Session().SearchEntries();
          ASSERT_EQ(entries != nullptr, held);
          if (entries) {
            Filed typed = FiledIn(*entries);
            typed.solutions = 0;
            EXPECT_EQ(typed, stored ? kStoredWithEntries : kNewWithEntries);
          }

          // The route, each question answered as the table says.
          const QString target = stored ? file : newFile;
          const bool declined = dropAsked && drop == MessageAnswer::Cancel;
          bool written = false, open = true;
          switch (route) {
            case Route::Save:
            case Route::SaveAs:
              if (dropAsked) presenter_.AnswerMessage(drop);
              // A new search has no file yet: its Save asks for one.
              if (!declined && (route == Route::SaveAs || !stored)) presenter_.AnswerFile(target);
              Click(route == Route::Save ? "ID_SaveProject" : "ID_SaveProjectAs");
              written = !declined;
              break;
            case Route::CloseYes:
            case Route::CloseNo:
            case Route::CloseCancel:
              // Asked as for any change while entries are held; nothing else changed.
              if (held) {
                presenter_.AnswerMessage(route == Route::CloseYes  ? MessageAnswer::Yes
                                         : route == Route::CloseNo ? MessageAnswer::No
                                                                   : MessageAnswer::Cancel);
              }
              if (route == Route::CloseYes && held) {
                if (dropAsked) presenter_.AnswerMessage(drop);
                if (!declined && !stored) presenter_.AnswerFile(target);
              }
              Click("ID_CloseProject");
              written = route == Route::CloseYes && held && !declined;
              open = held && (route == Route::CloseCancel || declined);
              break;
          }
          EXPECT_EQ(presenter_.Pending(), 0u);
          if (dropAsked) {
            const QString asked = LastMessage();
            // The question names the solutions the list shows: the 5 of the
            // 320 stored that meet the search's constraint.
            EXPECT_EQ(asked, mdlGlobal::UIText(9880).arg(5));
            EXPECT_TRUE(asked.contains(QStringLiteral(" 5 "))) << asked.toStdString();
          }
          EXPECT_EQ(W().CurrentProject() != nullptr, open);
          // The entries go with the save that takes them, and stay otherwise.
          const bool taken = written && held && drop != MessageAnswer::No;
          if (open) {
            EXPECT_EQ(W().Session().SearchEntries() != nullptr, held && !taken);
            CloseWithoutSaving();
          }

          // Opened again: the entries and the solutions the user chose.
          if (!written) {
            if (stored) {
              EXPECT_EQ(saved.Now(), original);
            } else {
              EXPECT_FALSE(QFile::exists(newFile));
            }
            continue;
          }
          AnswerOpen(target);
          Click("ID_OpenProject");
          const auto reopened = W().CurrentBatch();
          ASSERT_TRUE(reopened) << Status().toStdString();
          const Filed expected = stored ? (taken ? kStoredWithEntries : kStoredWithout)
                                        : (taken ? kNewWithEntries : kNewWithout);
          EXPECT_EQ(FiledIn(*reopened), expected);
          EXPECT_FALSE(W().Session().SearchEntries());
          CloseWithoutSaving();
        }
      }
    }
  }
  CheckClean();
}

// Calculate with changed spacings while the search stores 320 solutions
// asks first, naming them; No keeps the search as it was: nothing runs, the
// assistant stays with the user's entries, its Cancel leaves nothing held,
// and Close asks nothing.
TEST_P(SearchEntries, ARunThatWouldReplaceStoredSolutionsAnsweredNoKeepsTheSearch) {
  const QString file = ProjectFile("search.lpf");
  const SavedSearch saved(file, folder_.Path() / "photometry");
  AnswerOpen(file);
  Start();
  int progressShown = 0;
  QObject watch;
  AtProgress(watch, 0, [&progressShown](varizove::frmStatus&) { ++progressShown; });
  double shownMax = 0;
  bool stillShown = false;
  modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[&](QDialog& d) {
                  auto& f = static_cast<frmSolutionsAssistant&>(d);
                  d.show();
                  Write(d, "txtMaxSpacing", "44");
                  presenter_.AnswerMessage(hv::widgets::MessageAnswer::No);
                  f.cmdCalculate_Click();
                  stillShown = d.isVisible();
                  shownMax = f.Model().txtSpacing[1].Value().value_or(0);
                  f.cmdCancel_Click();
                }});
  Click("ID_AssistantBatch");
  EXPECT_EQ(presenter_.Pending(), 0u);
  EXPECT_EQ(LastMessage(), mdlGlobal::UIText(9881).arg(5));  // the 5 the list shows
  EXPECT_EQ(progressShown, 0);
  EXPECT_TRUE(stillShown);
  EXPECT_EQ(shownMax, 44);
  const Held now = HeldNow();
  ExpectAsStored(now);
  EXPECT_FALSE(now.recalculate);
  EXPECT_FALSE(W().Session().SearchEntries());
  const std::size_t asked = presenter_.Requests().size();
  Click("ID_CloseProject");
  EXPECT_EQ(presenter_.Requests().size(), asked);
  EXPECT_FALSE(W().CurrentProject());
  EXPECT_EQ(saved.Now(), saved.Saved());
  CheckClean();
}

// Every other way the main window replaces or drops the search asks, as
// for any change, while entries are held: New, Open (the recent files are
// a tab of its dialog), the window's close, each answered Cancel, keep the
// project and its entries; Remove solutions, answered No, keeps them and,
// answered Yes, drops them with the search. Open answered Yes saves them
// after the question on the solutions, and the file opened again holds them.
TEST_P(SearchEntries, NewOpenQuitAndRemoveSolutionsAskWhileEntriesAreHeld) {
  using hv::widgets::MessageAnswer;
  const QString file = ProjectFile("search.lpf");
  const SavedSearch saved(file, folder_.Path() / "photometry");
  AnswerOpen(file);
  Start();
  // Entries held: the spacings to `max`, a run cancelled at its first
  // progress (asked first while the search stores solutions).
  const auto holdEntries = [&](const char* max, bool asked) {
    QObject watch;
    modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[&](QDialog& d) {
                    d.show();
                    Write(d, "txtMaxSpacing", max);
                    if (asked) presenter_.AnswerMessage(MessageAnswer::Yes);
                    AtProgress(watch, 0, [](varizove::frmStatus& p) { p.cmdCancel->click(); });
                    static_cast<frmSolutionsAssistant&>(d).cmdCalculate_Click();
                  }});
    Click("ID_AssistantBatch");
    ASSERT_TRUE(W().Session().SearchEntries());
  };
  holdEntries("44", true);
  const auto project = W().CurrentProject();
  const std::function<void()> routes[] = {
      [&] { Click("ID_NewProject"); },
      [&] { Click("ID_OpenProject"); },
      [&] { W().close(); },
  };
  for (const auto& route : routes) {
    presenter_.AnswerMessage(MessageAnswer::Cancel);
    route();
    EXPECT_EQ(presenter_.Last<hv::widgets::MessageRequest>().text, mdlGlobal::UIText(1781));
    EXPECT_EQ(W().CurrentProject(), project);
    EXPECT_TRUE(W().isVisible());
    ASSERT_TRUE(W().Session().SearchEntries());
    EXPECT_EQ(*W().Session().SearchEntries()->Spacings()->Max(), 44);
  }
  EXPECT_EQ(presenter_.Pending(), 0u);

  presenter_.AnswerMessage(MessageAnswer::No);
  Click("ID_RemoveSolutions");
  EXPECT_EQ(presenter_.Last<hv::widgets::MessageRequest>().text, mdlGlobal::UIText(1782));
  ASSERT_TRUE(W().CurrentBatch());
  EXPECT_TRUE(W().Session().SearchEntries());

  // Open, Yes: the entries saved with the user's word on the solutions, then the file opened.
  presenter_.AnswerMessage(MessageAnswer::Yes);
  presenter_.AnswerMessage(MessageAnswer::Yes);
  AnswerOpen(file);
  Click("ID_OpenProject");
  EXPECT_EQ(presenter_.Pending(), 0u);
  ASSERT_TRUE(W().CurrentBatch()) << Status().toStdString();
  EXPECT_NE(W().CurrentProject(), project);
  EXPECT_EQ(*W().CurrentBatch()->Spacings()->Max(), 44);
  EXPECT_EQ(W().CurrentBatch()->Solutions_()->Count(), 0);
  EXPECT_FALSE(W().Session().SearchEntries());

  // Remove solutions, Yes: the search goes, and the entries held with it.
  holdEntries("40", false);
  presenter_.AnswerMessage(MessageAnswer::Yes);
  Click("ID_RemoveSolutions");
  EXPECT_FALSE(W().CurrentBatch());
  EXPECT_FALSE(W().Session().SearchEntries());
  CloseWithoutSaving();
  CheckClean();
}

// The table runs through the program's real start, every window in its own
// modal loop.
INSTANTIATE_TEST_SUITE_P(Paths, SearchEntries, ::testing::Values(StartPath::RealStart), StartPathName);

// A search of half a million solutions, written by the engine: a CEN 2004
// road of two lanes, one luminaire, spacings 10 to 59.9 m, heights 5 to
// 14.9 m and overhangs 0 to 0.9 m, each by 0.1, under an average luminance
// of 100 cd/m2 that none of them meets (the list shows none of them).
QString WriteLargeSearch(const QString& file) {
  const hvtest::TwoLaneSearch search =
      hvtest::NewTwoLaneSearch(Data("calculation/asym.mat"), {10, 59.9f, 0.1f}, {5, 14.9f, 0.1f}, {0, 0.9f, 0.1f});
  const auto& batch = search.batch;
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
  return hvtest::SaveSearch(search, file);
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
