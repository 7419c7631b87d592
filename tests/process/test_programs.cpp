// The programs as a person starts them: each in its own process, on a fresh
// account (a home without a documents folder, its own settings and data
// folders, nothing but what the build delivers), observed from outside and
// asked to stop as a session or a service manager asks, by SIGTERM.
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QSettings>
#include <QString>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/hvcompute.h"
#include "engine/project/extras.h"
#include "support/child_process.h"
#include "support/no_file_table.h"
#include "support/shell.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using hvtest::ChildProcess;
using hvtest::WaitFor;

const fs::path kBin = HV_BIN_DIR;
const fs::path kData = HV_TEST_DATA;
// Generous: the programs run under the sanitizers in CI, on a loaded machine.
constexpr auto kStart = 60s;

// A new user's account.
class FreshAccount {
 public:
  FreshAccount() {
    for (const char* sub : {".config", ".local/share", "run"}) fs::create_directories(home_.Path() / sub);
    fs::permissions(home_.Path() / "run", fs::perms::owner_all);
  }
  fs::path Home() const { return home_.Path(); }
  fs::path DataFolder() const { return home_.Path() / ".local/share/Velluce"; }
  fs::path MainSettings() const { return home_.Path() / ".config/Velluce/Velluce.ini"; }

  std::map<std::string, std::string> Environment(const std::string& platform = "offscreen") const {
    const std::string home = home_.Path().string();
    return {{"HOME", home},
            {"XDG_CONFIG_HOME", home + "/.config"},
            {"XDG_DATA_HOME", home + "/.local/share"},
            {"XDG_CACHE_HOME", home + "/.cache"},
            {"XDG_RUNTIME_DIR", home + "/run"},
            {"QT_QPA_PLATFORM", platform}};
  }

  // The languages chosen once, as the first start leaves them.
  void ChooseLanguages() const {
    QSettings settings(QString::fromStdString(MainSettings().string()), QSettings::IniFormat);
    settings.setValue("General/Language", "UK");
    settings.setValue("General/ReportLanguage", "UK");
    settings.setValue("General/Company", "Orvik");
  }
  QString FirstRecent() const {
    QSettings settings(QString::fromStdString(MainSettings().string()), QSettings::IniFormat);
    return settings.value("Recents/1").toString();
  }

  fs::path Output(const char* name) const { return home_.Path() / name; }

 private:
  hvtest::TempFolder home_;
};

// An X server of its own (Xvfb, no window manager, as on a minimal desktop
// or a remote session) and the titles of the windows a person sees on it.
// It does not reset when its last client leaves: between two xdotool calls a
// starting program would otherwise meet a server that refuses connections.
class VirtualScreen {
 public:
  explicit VirtualScreen(const FreshAccount& account)
      : numberFile_(account.Home() / "display"),
        server_("/bin/sh",
                {"-c", "exec Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>'" + numberFile_.string() + "'"},
                {}, account.Output("xvfb.txt")) {
    WaitFor([this] { return !Number().empty() || !server_.Running(); }, kStart);
  }
  bool Up() { return server_.Running() && !Number().empty(); }
  std::string Display() const { return ":" + Number(); }

  // xdotool on this screen: its output and status.
  hvtest::Outcome Tool(const std::string& arguments) const {
    return hvtest::Shell("DISPLAY=" + Display() + " xdotool " + arguments + " 2>/dev/null");
  }
  // The window shown with exactly the title `title`, waited for; empty when
  // none came.
  std::string WaitForWindow(const std::string& title, std::chrono::seconds limit = kStart) const {
    std::string id;
    WaitFor([&] {
      const hvtest::Outcome found = Tool("search --onlyvisible --name '^" + title + "$'");
      id = found.out.substr(0, found.out.find('\n'));
      return !id.empty();
    }, limit);
    return id;
  }
  // The titles of the windows shown.
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    const std::string ids = Tool("search --onlyvisible --name '.*'").out;
    std::size_t start = 0;
    for (std::size_t end; (end = ids.find('\n', start)) != std::string::npos; start = end + 1) {
      std::string name = Tool("getwindowname " + ids.substr(start, end - start)).out;
      while (!name.empty() && name.back() == '\n') name.pop_back();
      if (!name.empty()) titles.push_back(name);
    }
    return titles;
  }
  // Keys typed into window `id`, as a person types them.
  void Type(const std::string& id, const std::string& keys) const {
    (void)Tool("windowfocus --sync " + id);
    (void)Tool("key --delay 50 " + keys);
  }

 private:
  std::string Number() const {
    std::ifstream in(numberFile_);
    std::string number;
    in >> number;
    return number;
  }

  fs::path numberFile_;
  ChildProcess server_;
};

// Ends `child` with SIGTERM: it must close and exit with status 0.
void Terminate(ChildProcess& child) {
  child.Signal(SIGTERM);
  const std::optional<int> status = child.Wait(kStart);
  ASSERT_TRUE(status.has_value()) << "still running 60 s after SIGTERM\n" << child.Output();
  EXPECT_EQ(*status, 0) << child.Output();
}

// A project of each kind on the command line: the program opens it (the
// recent-files list names it first), keeps running, and closes on SIGTERM.
TEST(MainProgramProcess, OpensTheCommandLineProjectAndClosesOnSigterm) {
  for (const char* name : {"free.lpf", "road.lpf", "search.lpf"}) {
    SCOPED_TRACE(name);
    FreshAccount account;
    ASSERT_FALSE(fs::exists(account.Home() / "Documents"));
    account.ChooseLanguages();
    const fs::path project = account.Home() / "work" / name;
    fs::create_directories(project.parent_path());
    fs::copy_file(kData / "projects" / name, project);
    ChildProcess child((kBin / "varizove").string(), {project.string()}, account.Environment(),
                       account.Output("varizove.txt"));
    ASSERT_TRUE(child.Started());
    const bool opened = WaitFor([&] { return account.FirstRecent() == QString::fromStdString(project.string()) ||
                                             !child.Running(); },
                                kStart);
    ASSERT_TRUE(opened) << child.Output();
    ASSERT_TRUE(child.Running()) << "ended after opening the project\n" << child.Output();
    // A moment longer: a crash after the open shows here.
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(child.Running()) << child.Output();
    Terminate(child);
  }
}

// A project whose attached drawing's name leads to a named pipe nobody
// writes, to the zero device or to a folder: the program opens the project
// (the recent-files list names it) and keeps answering; the pipe was never
// held open for reading.
TEST(MainProgramProcess, OpensAProjectWhoseDrawingIsNoFile) {
  for (const char* kind : {"pipe", "zero device", "folder"}) {
    SCOPED_TRACE(kind);
    FreshAccount account;
    account.ChooseLanguages();
    const fs::path pipe = account.Home() / "plan.dxf";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_directory(account.Home() / "plans");
    const std::string kindName(kind);
    const fs::path drawing = kindName == "pipe"     ? pipe
                             : kindName == "folder" ? account.Home() / "plans"
                                                    : fs::path("/dev/zero");
    const fs::path project = account.Home() / "work" / "attached.lpf";
    fs::create_directories(project.parent_path());
    {
      auto made = hv::Project::Create();
      ASSERT_TRUE(made->Configurations()->Add().ok());
      auto grid = *made->Grids()->Add();
      ASSERT_TRUE(grid->Type(hv::hvFreeGrid).ok());
      ASSERT_TRUE(grid->AddPosition(-1, 5, 5, 0).ok());
      ASSERT_TRUE(made->Extras()->Count(1).ok());
      ASSERT_TRUE(made->Extras()
                      ->At(0, hv::ExtraValue::String(hv::Text(hv::Utf8ToUtf16(drawing.string()))))
                      .ok());
      ASSERT_TRUE(
          made->Save(hv::hvCompoundProjectFileFormat, hv::Text(hv::Utf8ToUtf16(project.string())))
              .ok());
    }
    ChildProcess child((kBin / "varizove").string(), {project.string()}, account.Environment(),
                       account.Output("varizove.txt"));
    ASSERT_TRUE(child.Started());
    const bool opened = WaitFor(
        [&] {
          return account.FirstRecent() == QString::fromStdString(project.string()) ||
                 !child.Running();
        },
        kStart);
    ASSERT_TRUE(opened) << "the project did not open\n" << child.Output();
    ASSERT_TRUE(child.Running()) << child.Output();
    // No reader holds the pipe: a writer that would not wait finds none.
    const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    EXPECT_LT(writer, 0);
    EXPECT_EQ(errno, ENXIO);
    if (writer >= 0) ::close(writer);
    Terminate(child);
  }
}

// Waits until something opens `path`, for at most `limit`: the sign that
// the program got to it. A name nothing can watch (no file, a socket, a file
// of /proc) is waited for the whole time.
void WaitForOpen(const fs::path& path, std::chrono::seconds limit) {
  const int watch = ::inotify_init1(IN_CLOEXEC);
  if (watch >= 0 && ::inotify_add_watch(watch, path.c_str(), IN_OPEN) >= 0) {
    pollfd opened{watch, POLLIN, 0};
    (void)::poll(&opened, 1, static_cast<int>(std::chrono::milliseconds(limit).count()));
  } else {
    std::this_thread::sleep_for(limit);
  }
  if (watch >= 0) ::close(watch);
}

// A project on the command line whose name leads to no project to read: a
// pipe nobody writes, a link to one, a device, a folder, a socket, no file, a
// file that reads for ever, one another program keeps writing. The program
// opens none of them as a project (the recent-files list does not name it),
// holds no pipe, and keeps answering: it closes on SIGTERM.
TEST(MainProgramProcess, AProjectThatIsNoFileLeavesTheProgramAnswering) {
  FreshAccount account;
  fs::create_directories(account.Home() / "rows");
  hvtest::NoFileTable table(account.Home() / "rows", hv::kMiB);
  for (const hvtest::NoFileRow& row : table.Rows()) {
    SCOPED_TRACE(row.what);
    account.ChooseLanguages();
    ChildProcess child((kBin / "varizove").string(), {row.path.string()}, account.Environment(),
                       account.Output("varizove.txt"));
    ASSERT_TRUE(child.Started());
    WaitForOpen(row.path, 10s);
    // A moment for what follows the open to run.
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(child.Running()) << child.Output();
    EXPECT_NE(account.FirstRecent(), QString::fromStdString(row.path.string()));
    if (row.refusal == hv::FileRefusal::Pipe) {
      // No reader holds the pipe: a writer that would not wait finds none.
      const int writer = ::open(row.path.c_str(), O_WRONLY | O_NONBLOCK);
      EXPECT_LT(writer, 0);
      if (writer >= 0) ::close(writer);
    }
    Terminate(child);
  }
}

// The first start with nothing on the command line, on a screen without a
// window manager: the language question, answered with Enter, is stored;
// then the main window, at least its design size, centred at the top of
// the screen, with the New/Open dialog over it, which Escape dismisses; the
// program stays with its window and closes on SIGTERM.
TEST(MainProgramProcess, FirstStartAsksTheLanguageThenOffersNewOrOpen) {
  FreshAccount account;
  VirtualScreen screen(account);
  ASSERT_TRUE(screen.Up());
  ChildProcess child((kBin / "varizove").string(), {},
                     [&] {
                       auto environment = account.Environment("xcb");
                       environment["DISPLAY"] = screen.Display();
                       return environment;
                     }(),
                     account.Output("varizove.txt"));
  ASSERT_TRUE(child.Started());
  const std::string language = screen.WaitForWindow("Language option");
  ASSERT_FALSE(language.empty()) << child.Output();
  screen.Type(language, "Return");
  ASSERT_TRUE(WaitFor([&] { return !QSettings(QString::fromStdString(account.MainSettings().string()),
                                              QSettings::IniFormat)
                                         .value("General/Language")
                                         .toString()
                                         .isEmpty(); },
                      kStart));

  const std::string main = screen.WaitForWindow("Quelvon");
  const std::string open = screen.WaitForWindow("New project");
  ASSERT_FALSE(main.empty()) << child.Output();
  ASSERT_FALSE(open.empty()) << child.Output();
  // "X=..", "Y=..", "WIDTH=..", "HEIGHT=.." of the main window.
  std::map<std::string, int> geometry;
  std::istringstream lines(screen.Tool("getwindowgeometry --shell " + main).out);
  for (std::string line; std::getline(lines, line);)
    if (const auto equal = line.find('='); equal != std::string::npos)
      geometry[line.substr(0, equal)] = std::atoi(line.c_str() + equal + 1);
  EXPECT_GE(geometry["WIDTH"], 794);
  EXPECT_GE(geometry["HEIGHT"], 617);
  EXPECT_LE(geometry["HEIGHT"], 1000);
  EXPECT_NEAR(geometry["X"] + geometry["WIDTH"] / 2, 800, 2);
  EXPECT_LE(geometry["Y"], 40);

  screen.Type(open, "Escape");
  ASSERT_TRUE(WaitFor([&] { return screen.WaitForWindow("New project", 0s).empty(); }, kStart));
  EXPECT_TRUE(child.Running()) << child.Output();
  // Only the main window is left: the splash went at the first activation.
  const std::vector<std::string> titles = screen.Titles();
  EXPECT_EQ(titles, std::vector<std::string>{"Quelvon"});
  Terminate(child);
}

// The catalogue merge program with no backup copy beside the catalogue: it
// ends at once with status 0, shows and writes nothing, and the catalogue is
// left byte for byte as it was.
TEST(MergeProgramProcess, WithoutABackupCopyChangesNothing) {
  FreshAccount account;
  fs::create_directories(account.DataFolder());
  const fs::path catalogue = account.DataFolder() / "Fixture.db";
  fs::copy_file(kBin / "Fixture.db", catalogue);
  const hvtest::Bytes before = hvtest::ReadBytes(catalogue);
  ChildProcess child((kBin / "CatalogMerge").string(), {}, account.Environment(), account.Output("merge.txt"));
  ASSERT_TRUE(child.Started());
  const std::optional<int> status = child.Wait(kStart);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(child.Output(), "");
  EXPECT_EQ(hvtest::ReadBytes(catalogue), before);
  EXPECT_FALSE(fs::exists(account.DataFolder() / "Backup"));
}

// The catalogue manager started on a catalogue whose name leads to no
// catalogue to read (the main program's setting names it): whatever it is,
// the manager says it cannot load it in a box of its own, which Enter
// closes, and keeps its window, answering; it closes on SIGTERM. An old
// Access catalogue that reads for ever, or that another program keeps
// writing, is first refused for its conversion, in a box of that name.
TEST(SmallProgramsProcess, TheCatalogueManagerStartedOnNoCatalogueSaysSoAndKeepsAnswering) {
  FreshAccount account;
  VirtualScreen screen(account);
  ASSERT_TRUE(screen.Up());
  fs::create_directories(account.Home() / "rows");
  hvtest::NoFileTable table(account.Home() / "rows", hv::kMaxCatalogueBytes);
  fs::create_symlink("/proc/self/pagemap", account.Home() / "endless.mdb");
  auto environment = account.Environment("xcb");
  environment["DISPLAY"] = screen.Display();
  struct Case {
    std::string what;
    fs::path path;
    std::vector<std::string> boxes;  // the titles of the boxes shown, in order
  };
  std::vector<Case> cases;
  for (const hvtest::NoFileRow& row : table.Rows())
    cases.push_back({row.what, row.path, {"Error when loading Program"}});
  cases.push_back({"Access catalogue that reads for ever", account.Home() / "endless.mdb",
                   {"Access catalogue", "Error when loading Program"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      QSettings settings(QString::fromStdString(account.MainSettings().string()), QSettings::IniFormat);
      settings.setValue("General/Database", QString::fromStdString(c.path.string()));
    }
    ChildProcess child((kBin / "CatalogKeeper").string(), {}, environment, account.Output("keeper.txt"));
    ASSERT_TRUE(child.Started());
    for (const std::string& title : c.boxes) {
      const std::string box = screen.WaitForWindow(title);
      ASSERT_FALSE(box.empty()) << title << "; windows: " << ::testing::PrintToString(screen.Titles()) << "\n"
                                << child.Output();
      screen.Type(box, "Return");
      ASSERT_TRUE(WaitFor([&] { return screen.WaitForWindow(title, 0s).empty(); }, kStart));
    }
    ASSERT_TRUE(WaitFor([&] { return screen.Titles() == std::vector<std::string>{"CatalogKeeper"}; }, kStart))
        << "windows: " << ::testing::PrintToString(screen.Titles()) << "\n" << child.Output();
    Terminate(child);
  }
}

// Another catalogue chosen to import from, as a person chooses it: the
// field's chooser opened from the keyboard, the name typed into the file
// dialog. Whatever the name leads to (a pipe nobody writes, one named as an
// Access catalogue, a device, a socket, a file too large, a file that reads
// for ever, one another program keeps writing), the manager says what it is
// in a box, which Enter closes, and keeps answering.
TEST(SmallProgramsProcess, TheCatalogueManagerRefusesAnotherCatalogueThatIsNoFile) {
  FreshAccount account;
  VirtualScreen screen(account);
  ASSERT_TRUE(screen.Up());
  fs::create_directories(account.Home() / "rows");
  hvtest::NoFileTable table(account.Home() / "rows", hv::kMaxCatalogueBytes);
  ASSERT_EQ(::mkfifo((account.Home() / "old.mdb").c_str(), 0600), 0);
  std::vector<fs::path> names{account.Home() / "old.mdb"};
  for (const hvtest::NoFileRow& row : table.Rows())
    // The file dialog itself keeps a name that is no file, or a folder, to
    // itself; it does not hand back a name under /proc either (Return leaves
    // it open), so that name is refused by the choice's own tests only.
    if (row.refusal != hv::FileRefusal::Missing && row.refusal != hv::FileRefusal::Folder &&
        row.path.string().rfind("/proc/", 0) != 0)
      names.push_back(row.path);
  auto environment = account.Environment("xcb");
  environment["DISPLAY"] = screen.Display();
  ChildProcess child((kBin / "CatalogKeeper").string(), {}, environment, account.Output("keeper.txt"));
  ASSERT_TRUE(child.Started());
  ASSERT_TRUE(WaitFor([&] { return screen.Titles() == std::vector<std::string>{"CatalogKeeper"}; }, kStart))
      << child.Output();
  const std::string window = screen.WaitForWindow("CatalogKeeper");
  // From Connect, where the window starts, to the fourth field of the Import
  // DB tab: the database to import from.
  screen.Type(window, "Tab Tab Tab Tab Tab Tab Tab Tab");
  for (const fs::path& name : names) {
    SCOPED_TRACE(name);
    screen.Type(window, "alt+Down");
    const std::string dialog = screen.WaitForWindow("Open");
    ASSERT_FALSE(dialog.empty()) << "windows: " << ::testing::PrintToString(screen.Titles()) << "\n" << child.Output();
    (void)screen.Tool("windowfocus --sync " + dialog);
    (void)screen.Tool("type --delay 20 '" + name.string() + "'");
    screen.Type(dialog, "Return");
    const std::string box = screen.WaitForWindow("Error when connecting to database");
    ASSERT_FALSE(box.empty()) << "windows: " << ::testing::PrintToString(screen.Titles()) << "\n" << child.Output();
    screen.Type(box, "Return");
    ASSERT_TRUE(WaitFor([&] { return screen.Titles() == std::vector<std::string>{"CatalogKeeper"}; }, kStart));
  }
  Terminate(child);
}

// The palette program and the catalogue manager on a fresh account: each
// shows its main window and nothing else (no box about a catalogue that
// could not be loaded), and ends with status 0 when asked to close.
TEST(SmallProgramsProcess, StartOnAFreshAccountAndCloseOnSigterm) {
  struct Case {
    const char* program;
    const char* title;
  };
  for (const Case& c : {Case{"Tintpick", "Tintpick"}, Case{"CatalogKeeper", "CatalogKeeper"}}) {
    SCOPED_TRACE(c.program);
    FreshAccount account;
    VirtualScreen screen(account);
    ASSERT_TRUE(screen.Up());
    auto environment = account.Environment("xcb");
    environment["DISPLAY"] = screen.Display();
    ChildProcess child((kBin / c.program).string(), {}, environment, account.Output("out.txt"));
    ASSERT_TRUE(child.Started());
    ASSERT_FALSE(screen.WaitForWindow(c.title).empty()) << child.Output();
    // The catalogue manager's splash goes by itself; what stays is the window.
    ASSERT_TRUE(WaitFor([&] { return screen.Titles() == std::vector<std::string>{c.title}; }, kStart))
        << "windows: " << ::testing::PrintToString(screen.Titles()) << "\n" << child.Output();
    Terminate(child);
  }
}

// Each program started on a German desktop (LANG=de_DE.UTF-8, nothing over
// it) converts numbers through its C library with a point: its application
// object takes the desktop's locale for the C library, and the program gives
// the numbers their point back at once. A preloaded shim writes, as the
// program ends, the decimal point the C library then uses; a program that
// takes the desktop's locale and keeps it shows the shim reads a comma.
TEST(ProgramsProcess, EachProgramOnAGermanDesktopConvertsNumbersWithAPoint) {
  struct Case {
    std::string program;
    std::vector<std::string> arguments;
    bool onScreen;      // on an X screen of its own, until its window `title` shows
    const char* title;
    const char* expected;  // the shim's line
  };
  const std::vector<Case> cases = {
      {(kBin / "varizove").string(), {}, false, nullptr, "decimal_point=. lc_numeric=C strtod(0.5)=0.5"},
      {(kBin / "CatalogKeeper").string(), {}, true, "CatalogKeeper", "decimal_point=. lc_numeric=C strtod(0.5)=0.5"},
      {(kBin / "Tintpick").string(), {}, true, "Tintpick", "decimal_point=. lc_numeric=C strtod(0.5)=0.5"},
      {(kBin / "CatalogMerge").string(), {}, false, nullptr, "decimal_point=. lc_numeric=C strtod(0.5)=0.5"},
      // The control: the desktop's locale taken and kept.
      {"/usr/bin/python3", {"-c", "import locale; locale.setlocale(locale.LC_ALL, '')"}, false, nullptr,
       "decimal_point=, lc_numeric=de_DE.UTF-8 strtod(0.5)=0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    FreshAccount account;
    account.ChooseLanguages();
    const fs::path seen = account.Output("numbers.txt");
    std::optional<VirtualScreen> screen;
    auto environment = account.Environment();
    if (c.onScreen) {
      screen.emplace(account);
      ASSERT_TRUE(screen->Up());
      environment = account.Environment("xcb");
      environment["DISPLAY"] = screen->Display();
    }
    environment["LANG"] = "de_DE.UTF-8";
    environment["LC_ALL"] = "";
    environment["LC_NUMERIC"] = "";
    environment["SHIM_OUT"] = seen.string();
    environment["LD_PRELOAD"] = HV_NUMERIC_SHIM;
    // A sanitizer's run time wants to be loaded first; the shim is not built with it.
    const char* asan = std::getenv("ASAN_OPTIONS");
    environment["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":verify_asan_link_order=0";
    std::vector<std::string> arguments = c.arguments;
    fs::path project;
    const bool mainProgram = c.program == (kBin / "varizove").string();
    if (mainProgram) {
      project = account.Home() / "work" / "free.lpf";
      fs::create_directories(project.parent_path());
      fs::copy_file(kData / "projects" / "free.lpf", project);
      arguments.push_back(project.string());
    }
    ChildProcess child(c.program, arguments, environment, account.Output("out.txt"));
    ASSERT_TRUE(child.Started());
    if (mainProgram) {
      ASSERT_TRUE(WaitFor([&] { return account.FirstRecent() == QString::fromStdString(project.string()) ||
                                       !child.Running(); },
                          kStart))
          << child.Output();
      Terminate(child);
    } else if (c.onScreen) {
      ASSERT_FALSE(screen->WaitForWindow(c.title).empty()) << child.Output();
      Terminate(child);
    } else {
      const std::optional<int> status = child.Wait(kStart);
      ASSERT_TRUE(status.has_value());
      EXPECT_EQ(*status, 0) << child.Output();
    }
    std::ifstream in(seen);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, c.expected) << child.Output();
  }
}

}  // namespace
