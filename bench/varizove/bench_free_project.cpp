// What a user of a large free project waits for, step by step, through the
// main window's own code (headless): the project opened through the New/Open
// dialog, calculated by the result mode, its illuminance shown in the values
// table, exported to .xlsx, shown as iso curves and as shading, the CAD
// result mode, and the report mode's report written to a PDF. Each step is a
// benchmark of its own, with the most memory the process held during it as
// its "peak MB" counter, and leaves the window as the next one needs it; what
// brings a step's starting point back between two of its iterations is not
// timed. A step that shows something ends with the window painted. The steps
// run in their order: a filter keeps the steps before the one it wants
// (BM_Calculate before the views and the report).
//
// The anchor comes first: the engine alone loading the same project file
// and calculating it, without any window. Each step is read as a ratio of
// its anchor (opening against the engine's load, the calculation against
// the engine's calculation).
//
// The project: 20 free groups of 5 luminaires of the delivered area flood
// light, 10 m up, over 100 rectangular illuminance grids of 100 x 100 points
// (0.2 m apart) tiling a 200 m square: 10^6 points. The calculations'
// argument is the number of threads: 1 and every core.
//
//   nice bench_free_project --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <variant>

#include "base/c_numbers.h"
#include "engine/hvcompute.h"
#include "platform/widgets/modal_run.h"
#include "platform/widgets/presenter.h"
#include "platform/widgets/small_controls.h"
#include "varizove/dialogs/frm_open.h"
#include "varizove/mainwindow/ved_ediradur.h"
#include "varizove/mainwindow/window_hosts.h"
#include "varizove/services/app_settings.h"
#include "varizove/services/app_state.h"
#include "varizove/appdialogs/frm_validate.h"
#include "varizove/tree/tree_panes.h"

namespace {

constexpr int kGroups = 20;
constexpr int kPerGroup = 5;
constexpr int kTiles = 10;  // grids along each side of the site
constexpr int kSide = 100;  // points along each side of a grid
constexpr float kSpacing = 0.2f;

// Every question answered as a user going on answers it: Ok or Yes, the PDF
// file when one is asked for. Each message is written out, so that a step
// that only said why it could not run is seen.
class Answers : public hv::widgets::Presenter {
 public:
  QString pdf;
  QString xlsx;
  hv::widgets::MessageAnswer Message(const hv::widgets::MessageRequest& request) override {
    std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
    return request.buttons == hv::widgets::MessageButtons::YesNo ||
                   request.buttons == hv::widgets::MessageButtons::YesNoCancel
               ? hv::widgets::MessageAnswer::Yes
               : hv::widgets::MessageAnswer::Ok;
  }
  std::optional<QString> Input(const hv::widgets::InputRequest&) override { return std::nullopt; }
  std::optional<QString> PopupChoice(QMenu&, const hv::widgets::PopupRequest&) override { return std::nullopt; }
  std::optional<QString> File(const hv::widgets::FileRequest& request) override {
    return request.filter.contains(QLatin1String("xlsx")) ? xlsx : pdf;
  }
  std::optional<QString> Folder(const hv::widgets::FolderRequest&) override { return std::nullopt; }
  std::optional<quint32> Colour(const hv::widgets::ColourRequest&) override { return std::nullopt; }
  std::optional<int> PaletteIndex(const hv::widgets::PaletteRequest&) override { return std::nullopt; }
  void Beep() override {}
  bool OpenUrl(const QUrl&) override { return false; }
  bool OpenAndWait(const QString&) override { return false; }
};

// The modal windows: the New/Open dialog answered with the project file,
// the wait and progress windows left to their own loops, any other one
// refused and named.
class Windows : public hv::widgets::ModalRun {
 public:
  QString project;
  int Run(QDialog& window) override {
    const QString name = window.objectName();
    if (name == QLatin1String("frmGenerateReport") || name == QLatin1String("frmPdfProgress") ||
        name == QLatin1String("frmExportProgress") || name == QLatin1String("frmOpenProgress"))
      return window.exec();
    if (name == QLatin1String("frmOpen")) {
      auto& open = static_cast<mdlGlobal::frmOpen&>(window);
      (void)open.tabOpen().Select(QStringLiteral("EXISTING"));
      open.txtFilename().setText(project);
      open.cmdOpen().click();
      return window.result();
    }
    if (name == QLatin1String("frmValidate")) {
      // The validation's warnings, said once; the user goes on.
      auto& validate = static_cast<mdlGlobal::frmValidate&>(window);
      const QString warnings = validate.txtWarnings->toPlainText();
      if (warnings != said_) std::fprintf(stderr, "validation: %s\n", qPrintable(warnings));
      said_ = warnings;
      if (validate.cmdContinue->isVisible() || !validate.cmdContinue->isHidden()) validate.cmdContinue->click();
      return window.result();
    }
    std::fprintf(stderr, "unexpected window: %s\n", qPrintable(name));
    return QDialog::Rejected;
  }

 private:
  QString said_;
};

void Require(const hv::Status& status, const char* what) {
  if (status.ok()) return;
  std::fprintf(stderr, "%s failed\n", what);
  std::abort();
}

// The free project, saved as a project file.
void WriteProject(const QString& file, const std::string& luminaire) {
  auto project = hv::Project::Create();
  auto configuration = *project->Configurations()->Add();
  for (int j = 0; j < kGroups; ++j) {
    auto group = *configuration->GroupsLuminaires()->Add();
    Require(group->Type(hv::hvFreeGroup), "group type");
    auto fixture = *group->Fixture();
    Require(fixture->Format(hv::hvEULUMDATFormat), "format");
    Require(fixture->Filename(hv::Text(hv::Utf8ToUtf16(luminaire))), "photometry");
    Require(fixture->Flux(20), "flux");
    Require(fixture->MF(0.8f), "maintenance factor");
    // A row of five 40 m apart, one group to a row, 10 m apart over the 200 m square.
    const float y = 5.0f + 10.0f * static_cast<float>(j);
    Require((*group->StartPoint())->SetPosition(10, y, 10), "group start");
    for (int b = 0; b < kPerGroup; ++b)
      Require(group->AddPosition(-1, 10.0f + 40.0f * static_cast<float>(b), y, 10), "luminaire");
  }
  // The grids side by side, each a tile of the square.
  const float tile = kSpacing * kSide;
  for (int i = 0; i < kTiles * kTiles; ++i) {
    auto grid = *project->Grids()->Add();
    Require(grid->Type(hv::hvRectangularGrid), "grid type");
    Require(grid->CountX(kSide), "grid count x");
    Require(grid->CountY(kSide), "grid count y");
    Require(grid->SpaceX(kSpacing), "grid spacing x");
    Require(grid->SpaceY(kSpacing), "grid spacing y");
    Require((*grid->StartPoint())->SetPosition(tile * static_cast<float>(i % kTiles),
                                               tile * static_cast<float>(i / kTiles), 0),
            "grid start");
    Require(grid->Calculation(hv::hvIlluminance, true), "illuminance");
  }
  Require(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())), "save");
}

// The folders and the project file, made once for the anchor and the window.
struct Files {
  QTemporaryDir folder;
  QString project;

  Files() {
    const QString home = folder.path();
    qputenv("HOME", (home + "/home").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/data").toUtf8());
    QDir().mkpath(home + "/home");
    QDir().mkpath(home + "/projects");
    project = home + "/projects/large.lpf";
    // A luminaire delivered with the program.
    const QString luminaire = QCoreApplication::applicationDirPath() + "/Matrices/GenericAreaFlood.ldt";
    if (!QFile::exists(luminaire)) {
      std::fprintf(stderr, "no delivered luminaire %s\n", qPrintable(luminaire));
      std::abort();
    }
    WriteProject(project, luminaire.toStdString());
  }
};

Files& F() {
  static Files files;
  return files;
}

// The program's window with its own folders, answers and project file, made
// once for every benchmark.
struct Session {
  std::unique_ptr<QSettings> settings;
  Answers answers;
  Windows windows;
  std::unique_ptr<varizove::vedEdiradur> window;

  Session() {
    const QString home = F().folder.path();
    windows.project = F().project;
    answers.pdf = home + "/projects/large.pdf";
    answers.xlsx = home + "/projects/large.xlsx";

    settings = std::make_unique<QSettings>(home + "/Velluce.ini", QSettings::IniFormat);
    mdlGlobal::WriteLanguageSettings(*settings, "UK", "UK", "Orvik");
    settings->setValue(QStringLiteral("General/PathOfProjects"), home + "/projects/");
    const std::string program = QCoreApplication::applicationDirPath().toStdString();
    if (!mdlGlobal::EnsureDataFiles(program).isEmpty() || !mdlGlobal::CreateUILanguage("UK", program).ok() ||
        !mdlGlobal::CreateBrandingCompany("Orvik", program).ok())
      std::abort();
    hv::widgets::InstallPresenter(&answers);
    hv::widgets::SetModalRun(&windows);
    varizove::LoadOptions options;
    options.settings = settings.get();
    options.folder = program;
    mdlGlobal::StartingUp() = true;
    window.reset(varizove::vedEdiradur::Load(options));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->resize(1000, 720);
    window->show();
    // The first activation offers the New/Open dialog: the project is opened.
    window->FirstActivation();
    QApplication::processEvents();
  }

  varizove::vedEdiradur& W() { return *window; }
  void Click(const char* tool) {
    const QString name = QString::fromLatin1(tool);
    if (!W().ToolEnabled(name)) std::fprintf(stderr, "%s is disabled\n", tool);
    W().DispatchTool(name);
    QApplication::processEvents();
  }
  // The key of the first tree node whose key starts with `prefix`.
  QString FirstKey(const QString& prefix) {
    const hv::widgets::TreeModel& tree = W().Panes()->Tree();
    for (hv::widgets::NodeRef node = tree.FirstChild(tree.Root()); tree.Valid(node); node = tree.NextInTree(node))
      if (tree.Key(node).startsWith(prefix)) return tree.Key(node);
    return {};
  }
  void Select(const QString& key) {
    W().Hosts().SelectNode(true, key);
    QApplication::processEvents();
  }
  // The window painted as the screen shows it: a view drawn at its paint is
  // drawn here.
  void Shown() { benchmark::DoNotOptimize(W().grab()); }
  int Mode() const { return window->Mode(); }
};

// Made by the first step that needs the window; the anchor alone leaves it unmade.
std::unique_ptr<Session> session;

Session& S() {
  if (!session) session = std::make_unique<Session>();
  return *session;
}

// The most memory the process held while a step ran, in megabytes: the
// kernel's high-water mark, brought down to what is held when the step
// begins. With it the processor time of every thread of the process over
// the step, its untimed parts included, a figure a busy machine does not
// inflate as it does the real time (the worker of an export is not on the
// benchmark's own thread).
class PeakMemory {
 public:
  PeakMemory() : cpu_(ProcessCpu()) {
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
      std::fputs("5", refs);
      std::fclose(refs);
    }
  }
  static double ProcessCpu() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  }
  static double Megabytes() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof line, status))
      if (std::sscanf(line, "VmHWM: %lf kB", &kb) == 1) break;
    std::fclose(status);
    return kb / 1024;
  }
  void Report(benchmark::State& state) const {
    state.counters["peak MB"] = Megabytes();
    const double iterations = std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["process CPU s"] = (ProcessCpu() - cpu_) / iterations;
  }

 private:
  double cpu_;
};

// The step failed when the window is not in `mode` after it.
bool InMode(benchmark::State& state, int mode) {
  if (S().Mode() == mode) return true;
  state.SkipWithError(("the window is in mode " + std::to_string(S().Mode()) + ", not " + std::to_string(mode))
                          .c_str());
  return false;
}

// The anchor: the engine alone, on the same file.
std::shared_ptr<hv::Project> Loaded() {
  auto project = hv::Project::Create();
  Require(project->Load(hv::hvCompoundProjectFileFormat, hv::Text(F().project.toStdU16String())), "engine load");
  return project;
}

// What the anchor's loads took, each on average, for the open to be read against.
double engineLoadMs = 0;
double engineLoadCpu = 0;

void BM_EngineLoad(benchmark::State& state) {
  (void)F();
  const PeakMemory peak;
  const double cpu = PeakMemory::ProcessCpu();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(Loaded());
  const double loads = std::max<double>(1, static_cast<double>(state.iterations()));
  engineLoadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / loads;
  engineLoadCpu = (PeakMemory::ProcessCpu() - cpu) / loads;
  peak.Report(state);
}
BENCHMARK(BM_EngineLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_EngineCalculate(benchmark::State& state) {
  const std::shared_ptr<hv::Project> project = Loaded();
  if (hv::WorkerThreads(static_cast<std::int32_t>(state.range(0))).failed()) {
    state.SkipWithError("thread count refused");
    return;
  }
  const PeakMemory peak;
  for (auto _ : state) Require(project->CalculateAll(), "engine calculation");
  state.counters["threads"] = static_cast<double>(state.range(0));
  peak.Report(state);
}
BENCHMARK(BM_EngineCalculate)
    ->Arg(1)
    ->Arg(std::max(1u, std::thread::hardware_concurrency()))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// The real milliseconds and the processor seconds of the whole process
// (the open's job included) that `step` took, added to what `spent` holds.
struct Spent {
  double ms = 0;
  double cpu = 0;
  void Add(const std::function<void()>& step) {
    const double cpuStart = PeakMemory::ProcessCpu();
    const auto start = std::chrono::steady_clock::now();
    step();
    ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    cpu += PeakMemory::ProcessCpu() - cpuStart;
  }
};

// The open read two ways, its real and processor time over: the anchor's
// (the engine alone, the way a program that just started reads the file),
// and the engine loading the file between two opens (not timed), where it
// finds the memory a closed project left as the open does and a busy
// machine weighs on both alike: what the window adds to the reading.
void BM_Open(benchmark::State& state) {
  (void)S();  // the window started, the project first opened: not this step's
  const PeakMemory peak;
  Spent open, load;
  for (auto _ : state) {
    state.PauseTiming();
    if (S().W().CurrentProject()) S().Click("ID_CloseProject");
    load.Add([] { benchmark::DoNotOptimize(Loaded()); });
    state.ResumeTiming();
    open.Add([] { S().Click("ID_OpenProject"); });
    if (!InMode(state, 1)) return;
  }
  peak.Report(state);
  const double opens = static_cast<double>(state.iterations());
  if (engineLoadMs > 0) {
    state.counters["x engine load"] = open.ms / opens / engineLoadMs;
    state.counters["x engine load CPU"] = open.cpu / opens / engineLoadCpu;
  }
  state.counters["reload ms"] = load.ms / opens;
  state.counters["x reload"] = open.ms / load.ms;
  state.counters["x reload CPU"] = open.cpu / load.cpu;
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_Calculate(benchmark::State& state) {
  const PeakMemory peak;
  if (hv::WorkerThreads(static_cast<std::int32_t>(state.range(0))).failed()) {
    state.SkipWithError("thread count refused");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    S().Click("ID_DesignView");
    // Out of date, as after an edit: the result mode calculates again.
    S().W().CurrentProject()->ResetRecalculate(true);
    state.ResumeTiming();
    S().Click("ID_ResultView");
    if (!InMode(state, 2)) return;
  }
  state.counters["threads"] = static_cast<double>(state.range(0));
  peak.Report(state);
}
BENCHMARK(BM_Calculate)
    ->Arg(1)
    ->Arg(std::max(1u, std::thread::hardware_concurrency()))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

void BM_ValuesTable(benchmark::State& state) {
  const PeakMemory peak;
  const QString illuminance = S().FirstKey(QStringLiteral("IL_"));
  const QString grid = S().FirstKey(QStringLiteral("GRID"));
  if (illuminance.isEmpty()) {
    state.SkipWithError("no illuminance node");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    if (!grid.isEmpty()) S().Select(grid);
    state.ResumeTiming();
    S().Select(illuminance);
    S().Shown();
  }
  peak.Report(state);
}
BENCHMARK(BM_ValuesTable)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// A file written by the command `tool` to `file` (the file chosen in its
// dialog), with the file's size as a counter named `size`.
void Export(benchmark::State& state, const char* tool, const QString& file, const char* size) {
  const PeakMemory peak;
  qint64 bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(file);
    state.ResumeTiming();
    S().Click(tool);
    bytes = QFile(file).size();
    if (bytes <= 0) {
      state.SkipWithError((std::string(tool) + " wrote nothing").c_str());
      return;
    }
  }
  state.counters[size] = static_cast<double>(bytes) / 1024;
  peak.Report(state);
}

// The values table shown, written to a workbook through its own command.
void BM_ResultToXlsx(benchmark::State& state) { Export(state, "ID_ExportResultExcel", S().answers.xlsx, "xlsx kB"); }
BENCHMARK(BM_ResultToXlsx)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The illuminance node's diagram of `tool`, from its values table.
void Diagram(benchmark::State& state, const char* tool) {
  const PeakMemory peak;
  for (auto _ : state) {
    state.PauseTiming();
    S().Click("ID_ViewGrid");
    state.ResumeTiming();
    S().Click(tool);
    S().Shown();
  }
  peak.Report(state);
}
void BM_IsoView(benchmark::State& state) { Diagram(state, "ID_ViewIsoCurves"); }
BENCHMARK(BM_IsoView)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
void BM_ShadingView(benchmark::State& state) { Diagram(state, "ID_ViewShading"); }
BENCHMARK(BM_ShadingView)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_CADResult(benchmark::State& state) {
  const PeakMemory peak;
  for (auto _ : state) {
    state.PauseTiming();
    S().Click("ID_ResultView");
    state.ResumeTiming();
    S().Click("ID_CADResultView");
    S().Shown();
    if (!InMode(state, 4)) return;
  }
  peak.Report(state);
}
BENCHMARK(BM_CADResult)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_ReportMode(benchmark::State& state) {
  const PeakMemory peak;
  for (auto _ : state) {
    state.PauseTiming();
    S().Click("ID_ResultView");
    state.ResumeTiming();
    S().Click("ID_ReportView");
    if (!InMode(state, 3)) return;
  }
  if (S().W().Children().report) {
    const auto& document = S().W().Children().report->vwReport().ShownDocument();
    state.counters["pages"] = S().W().Children().report->vwReport().PageCount();
    std::size_t items = 0, most = 0, numbers = 0;
    // What the pages themselves hold: their item storage and the texts' own
    // blocks (a header and the UTF-16 letters, as Qt allocates them).
    double bytes = 0, storage = 0;
    if (document)
      for (const auto& page : document->pages) {
        items += page.items.size();
        most = std::max(most, page.items.size());
        storage += static_cast<double>(page.items.capacity() * sizeof(page.items.front()));
        for (const auto& item : page.items)
          if (const auto* text = std::get_if<hv::report::TextItem>(&item)) {
            bytes += text->text.isEmpty() ? 0 : 16.0 + 2.0 * static_cast<double>(text->text.capacity() + 1);
            bool number = false;
            text->text.trimmed().toDouble(&number);
            numbers += number;
          }
      }
    bytes += storage;
    state.counters["pages MB"] = bytes / (1024 * 1024);
    state.counters["items"] = static_cast<double>(items);
    state.counters["most on a page"] = static_cast<double>(most);
    // All the pages' item storage shared out among the numbers they print.
    state.counters["printed numbers"] = static_cast<double>(numbers);
    state.counters["item storage MB"] = storage / (1024 * 1024);
    if (numbers > 0) state.counters["bytes per printed number"] = storage / static_cast<double>(numbers);
  }
  peak.Report(state);
}
BENCHMARK(BM_ReportMode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_ReportToPdf(benchmark::State& state) { Export(state, "ID_ExportPDF", S().answers.pdf, "pdf kB"); }
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  hv::UseCNumbers();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The window goes before the application does.
  if (session) session->window.reset();
  mdlGlobal::ReleaseTextObjects();
  return 0;
}
