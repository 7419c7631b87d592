// The readers and writers that hand numbers to or from a C library (libdime,
// libxlsxwriter, libmdb, libqpdf, SQLite) or convert them themselves, run
// after the application object exists, with the C library's locale as that
// object leaves it on a German or a Hungarian desktop (LANG set, then
// setlocale(LC_ALL, "")): the numbers' category is left at the comma, so
// that what holds is each reader's and writer's own guard, on whatever
// thread it runs, not the reset the programs make at their start. Each run
// must give what the same run gives under "C", which must hold the numbers
// its input holds (worked out by hand from the input).
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/c_numbers.h"
#include "catalog/db/catalog_db.h"
#include "catalog/jet/jet_catalogue.h"
#include "catalog/keeper/fixture_reports.h"
#include "engine/hvcompute.h"
#include "platform/cad/dxf.h"
#include "platform/report/layout.h"
#include "platform/report/report_output.h"
#include "platform/widgets/workbook_export.h"
#include "support/shell.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The C library's locale as Qt's application object sets it on a desktop
// whose LANG is `lang` and nothing stands over it; the locale and the
// variables before come back at the end.
class DesktopLocale {
 public:
  explicit DesktopLocale(const std::string& lang) {
    for (const char* name : {"LANG", "LC_ALL", "LC_NUMERIC"}) {
      const char* value = std::getenv(name);
      variables_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    const char* now = std::setlocale(LC_ALL, nullptr);
    before_ = now ? now : "C";
    ::setenv("LANG", lang.c_str(), 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_NUMERIC");
    taken_ = std::setlocale(LC_ALL, "") != nullptr;
  }
  ~DesktopLocale() {
    for (const auto& [name, value] : variables_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
    std::setlocale(LC_ALL, before_.c_str());
  }
  DesktopLocale(const DesktopLocale&) = delete;
  DesktopLocale& operator=(const DesktopLocale&) = delete;

  bool Taken() const { return taken_; }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> variables_;
  std::string before_;
  bool taken_ = false;
};

// The decimal point the C library converts with on this thread now.
std::string DecimalPoint() { return std::localeconv()->decimal_point; }

std::string Shortest(float value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}
std::string Shortest(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// ---- the drawing ---------------------------------------------------------------------------------

// A site plan's kerb from (1.5, 12.9715, 0) to (10.25, 3.125, 0.5), a tree
// of radius 0.375 at (10.25, 10.25) and a label of height 0.8 at (2.5, 7.75).
constexpr char kPlan[] =
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\nPLAN\n10\n1.5\n20\n12.9715\n30\n0\n11\n10.25\n21\n3.125\n31\n0.5\n"
    "0\nCIRCLE\n8\nPLAN\n10\n10.25\n20\n10.25\n30\n0\n40\n0.375\n"
    "0\nTEXT\n8\nPLAN\n10\n2.5\n20\n7.75\n30\n0\n40\n0.8\n1\nOak\n"
    "0\nENDSEC\n0\nEOF\n";

// The plan read through libdime, written back by our own writer (which
// needs no C library): the numbers as the document holds them.
std::string ReadPlan() {
  hv::cad::Document doc;
  const hv::cad::DxfImport read = hv::cad::ImportDxfText(kPlan, doc);
  if (!read.read) return "not read";
  return hv::cad::FormatDxf(doc);
}

// The same on a thread of its own, as a large drawing is read.
std::string ReadPlanOnAThread() {
  std::string text;
  std::thread reader([&text] { text = ReadPlan(); });
  reader.join();
  return text;
}

// The lines of group code `code` of the DXF text `dxf`, "code value".
std::string Values(const std::string& dxf, const std::string& code) {
  std::string found;
  std::size_t at = 0;
  // The writer right-aligns group codes in three places.
  const std::string key = "\r\n" + std::string(code.size() < 3 ? 3 - code.size() : 0, ' ') + code + "\r\n";
  while ((at = dxf.find(key, at)) != std::string::npos) {
    at += key.size();
    const std::size_t end = dxf.find("\r\n", at);
    found += code + " " + dxf.substr(at, end - at) + "\n";
  }
  return found;
}

std::string PlanDigest(const std::string& dxf) {
  std::string digest;
  for (const char* code : {"10", "20", "30", "11", "21", "31", "40"}) digest += Values(dxf, code);
  return digest;
}

// ---- the workbook ----------------------------------------------------------------------------------

std::string WriteAndReadWorkbook(const fs::path& dir) {
  using hv::widgets::SheetCell;
  const hv::widgets::SheetRows rows = {
      {SheetCell{QStringLiteral("Spacing"), -1}, SheetCell{6.125, 3}},
      {SheetCell{QStringLiteral("Flashed area"), -1}, SheetCell{0.008, 3}},
      {SheetCell{QStringLiteral("Levels"), -1}, SheetCell{27.8, 1}, SheetCell{-27.5, 1}},
  };
  const QString path = QString::fromStdString((dir / "values.xlsx").string());
  const hv::widgets::WorkbookOutcome written = hv::widgets::WriteWorkbook(path, QStringLiteral("Values"), rows);
  if (!written.ok) return "not written: " + written.reason.toStdString();
  const hvtest::Outcome read = hvtest::Shell("/usr/bin/python3 '" + std::string(HV_TEST_DATA) +
                                             "/widgets/read_workbook.py' '" + path.toStdString() + "' 2>&1");
  return read.out + "status " + std::to_string(read.status);
}

// ---- the catalogue ------------------------------------------------------------------------------------

const fs::path kDecimals = fs::path(HV_JET_DIR) / "decimals.mdb";

// The Access catalogue converted, as the catalogue manager imports it, and
// opened in `c`; empty, or why not.
std::string Import(const fs::path& dir, hv::catalog::Connection& c) {
  const fs::path converted = dir / "Fixture.db";
  if (const hv::catalog::Outcome o = hv::catalog::ConvertAccessCatalogue(kDecimals, converted); !o)
    return "not converted: " + o.error();
  return c.Open(converted).ok() ? std::string() : "not opened";
}

// The sizes and flashed areas of the type Lantern, as the catalogue holds them.
std::string ImportCatalogue(const fs::path& dir) {
  hv::catalog::Connection c;
  std::string error = Import(dir, c);
  if (!error.empty()) return error;
  const auto rows = hv::catalog::ReadFixtures(c, &error);
  if (!rows) return error;
  std::string digest;
  const auto single = [](const std::optional<float>& v) { return v ? Shortest(*v) : std::string("null"); };
  for (const hv::catalog::FixtureRow& r : *rows)
    if (r.cType == "Lantern")
      digest += single(r.dLength) + " " + single(r.dWidth) + " " + single(r.dHeight) + " " + single(r.dFlashedArea) +
                "\n";
  return digest;
}

// The texts the control `control` printed, in page order.
std::string Printed(const hv::report::Document& doc, const QString& control) {
  QStringList texts;
  for (const hv::report::Page& page : doc.pages)
    for (const hv::report::PageItem& item : page.items)
      if (auto* t = std::get_if<hv::report::TextItem>(&item); t && t->style->source.control == control)
        texts << t->text;
  return texts.join(QLatin1Char(' ')).toStdString();
}

// The catalogue manager's printout of the type Lantern: its flashed areas.
std::string ReportLanterns(const fs::path& dir) {
  hv::catalog::Connection c;
  if (const std::string error = Import(dir, c); !error.empty()) return error;
  auto made = hv::keeper::MakeArFixture(c, {QStringLiteral("Lantern"), QString(), QString()},
                                        QString::fromStdString(dir.string()) + "/");
  auto* report = std::get_if<hv::report::ReportPtr<>>(&made);
  if (!report) return "no report: " + std::get<QString>(made).toStdString();
  const auto doc = hv::report::RunReport(**report);
  return Printed(*doc, QStringLiteral("txtFlArea"));
}

// The printout of the whole catalogue written to PDF, long enough to be
// painted by several writers whose parts libqpdf joins: its pages, their
// size and each figure with a decimal point on them, with how often it shows.
std::string PrintCatalogue(const fs::path& dir) {
  hv::catalog::Connection c;
  if (const std::string error = Import(dir, c); !error.empty()) return error;
  auto made = hv::keeper::MakeArFixtureAll(c, QString::fromStdString(dir.string()) + "/");
  auto* report = std::get_if<hv::report::ReportPtr<>>(&made);
  if (!report) return "no report: " + std::get<QString>(made).toStdString();
  const auto doc = hv::report::RunReport(**report);
  const int pages = doc->PageCount();
  std::string digest = hv::report::PdfWriters(pages) > 1 ? "joined from parts\n" : "one part\n";
  const std::string pdf = (dir / "catalogue.pdf").string();
  const hv::report::OutputResult written = hv::report::WritePdf(*doc, QString::fromStdString(pdf));
  if (!written.ok) return digest + "not written: " + written.message.toStdString();
  // The tools' own messages and numbers in the C locale: only the file differs.
  const std::string info = hvtest::Shell("LC_ALL=C pdfinfo '" + pdf + "' 2>&1").out;
  for (const char* key : {"Pages:", "Page size:"}) {
    const std::size_t at = info.find(key);
    if (at != std::string::npos) digest += info.substr(at, info.find('\n', at) - at) + "\n";
  }
  const std::string text = hvtest::Shell("LC_ALL=C pdftotext '" + pdf + "' - 2>&1").out;
  std::map<std::string, int> figures;
  static const std::regex figure(R"(\b\d+\.\d+\b)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), figure); it != std::sregex_iterator(); ++it)
    ++figures[it->str()];
  for (const auto& [shown, count] : figures) digest += shown + " x " + std::to_string(count) + "\n";
  return digest;
}

// ---- the project and the search --------------------------------------------------------------------

hv::Text Utf16(const fs::path& path) { return hv::Text(hv::Utf8ToUtf16(path.string())); }

// A free grid's point at (1.25, 2.5, 0.75), and a road of 3.75 m lanes
// searched over heights 8.5 to 10.5 every 0.5 m, each saved and opened
// again; then the search the tests of the programs open, saved before
// (3.5 m lanes, heights 8 to 10 every 2).
std::string SaveAndOpenProjects(const fs::path& dir) {
  const fs::path free = dir / "free.lpf", search = dir / "search.lpf";
  {
    auto project = hv::Project::Create();
    auto grid = project->Grids()->Add();
    if (!grid.ok() || !(*grid)->Type(hv::hvFreeGrid).ok() || !(*grid)->AddPosition(-1, 1.25f, 2.5f, 0.75f).ok() ||
        !project->Configurations()->Add().ok() || !project->Save(hv::hvCompoundProjectFileFormat, Utf16(free)).ok())
      return "free project not saved";
  }
  {
    auto project = hv::Project::Create();
    if (!project->IsAStandard(true).ok() || !project->HasABatch(true).ok()) return "search not made";
    auto batch = std::dynamic_pointer_cast<hv::StandardBatch>(*project->Batch());
    if (!batch || !batch->LaneWidth(3.75f).ok() || !batch->Heights()->Set(8.5f, 10.5f, 0.5f).ok() ||
        !project->Save(hv::hvCompoundProjectFileFormat, Utf16(search)).ok())
      return "search not saved";
  }
  std::string digest;
  {
    auto project = hv::Project::Create();
    float x = 0, y = 0, z = 0;
    if (!project->Load(hv::hvCompoundProjectFileFormat, Utf16(free)).ok()) return "free project not opened";
    auto grid = project->Grids()->Item(0);
    if (!grid.ok() || !(*grid)->GetPosition(hv::hvGlobalSystem, 0, -1, x, y, z).ok()) return "no point";
    digest += "point " + Shortest(x) + " " + Shortest(y) + " " + Shortest(z) + "\n";
  }
  for (const fs::path& path : {search, fs::path(HV_TEST_DATA) / "projects" / "search.lpf"}) {
    auto project = hv::Project::Create();
    if (!project->Load(hv::hvCompoundProjectFileFormat, Utf16(path)).ok()) return digest + "search not opened";
    auto batch = std::dynamic_pointer_cast<hv::StandardBatch>(*project->Batch());
    if (!batch) return digest + "no search";
    digest += "lanes " + Shortest(batch->LaneWidth().value_or(0)) + " heights";
    const auto heights = batch->Heights();
    for (std::int32_t i = 0; i < heights->Count().value_or(0); ++i) digest += " " + Shortest(heights->At(i).value_or(0));
    digest += "\n";
  }
  return digest;
}

// ---- the table -----------------------------------------------------------------------------------------

struct Row {
  const char* what;
  std::function<std::string(const fs::path& dir)> run;
  // Lines the run under "C" holds, worked out from the input.
  std::vector<std::string> holds;
};

std::vector<Row> Rows() {
  // The drawing keeps a single of each number: the nearest to the file's.
  const auto held = [](const char* code, float value) { return std::string(code) + " " + Shortest(double(value)) + "\n"; };
  const std::vector<std::string> plan = {held("10", 1.5f),   held("20", 12.9715f), held("11", 10.25f),
                                         held("21", 3.125f), held("31", 0.5f),     held("40", 0.375f),
                                         held("20", 7.75f),  held("40", 0.8f)};
  return {
      {"a drawing", [](const fs::path&) { return PlanDigest(ReadPlan()); }, plan},
      {"a drawing read on a thread of its own", [](const fs::path&) { return PlanDigest(ReadPlanOnAThread()); },
       plan},
      {"a workbook read back by a spreadsheet reader", WriteAndReadWorkbook,
       {"sheets Values\n", "1 2 number 0.000 6.125\n", "2 1 str General 'Flashed area'\n",
        "2 2 number 0.000 0.008\n", "3 2 number 0.0 27.8\n", "3 3 number 0.0 -27.5\n", "status 0"}},
      {"an Access catalogue imported", ImportCatalogue,
       {"0.625 0.3125 0.125 0.008\n1.5 0.75 0.2 0.0125\n12.9715 10.25 0.8 0.25\n"}},
      {"the catalogue manager's report of a type", ReportLanterns, {"0.008 0.0125 0.25"}},
      {"the catalogue printed to PDF", PrintCatalogue,
       {std::thread::hardware_concurrency() > 1 ? "joined from parts\n" : "one part\n", "0.008 x 2401\n",
        "0.0125 x 1\n"}},
      {"a project and a search saved and opened", SaveAndOpenProjects,
       {"point 1.25 2.5 0.75\nlanes 3.75 heights 8.5 9 9.5 10 10.5\nlanes 3.5 heights 8 10\n"}},
  };
}

class DecimalComma : public ::testing::TestWithParam<std::size_t> {};

TEST_P(DecimalComma, GivesWhatTheCLocaleGives) {
  const Row row = Rows()[GetParam()];
  SCOPED_TRACE(row.what);
  hvtest::TempFolder scratch;
  std::string plain;
  {
    DesktopLocale c("C");
    ASSERT_TRUE(c.Taken());
    fs::create_directory(scratch.Path() / "C");
    plain = row.run(scratch.Path() / "C");
  }
  for (const std::string& line : row.holds) EXPECT_NE(plain.find(line), std::string::npos) << line << "\nin\n" << plain;
  for (const char* lang : {"de_DE.UTF-8", "hu_HU.UTF-8"}) {
    SCOPED_TRACE(lang);
    DesktopLocale desktop(lang);
    ASSERT_TRUE(desktop.Taken()) << "the locale is not installed (locales-all)";
    ASSERT_EQ(DecimalPoint(), ",");
    fs::create_directory(scratch.Path() / lang);
    EXPECT_EQ(row.run(scratch.Path() / lang), plain);
    // Nothing the run did changed the desktop's locale.
    EXPECT_EQ(DecimalPoint(), ",");
  }
}

std::string RowName(const ::testing::TestParamInfo<std::size_t>& info) {
  static const char* const kNames[] = {"Drawing",      "DrawingOnAThread", "Workbook",        "AccessCatalogue",
                                       "KeeperReport", "CataloguePdf",     "ProjectAndSearch"};
  return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(ReadersAndWriters, DecimalComma, ::testing::Range<std::size_t>(0, Rows().size()), RowName);

// ---- the guard itself -----------------------------------------------------------------------------

// Under the guard this thread converts with a point and keeps the rest of
// its locale (the character set of UTF-8); another thread, and this one
// after the guard, convert with the desktop's comma again; guards nest.
TEST(CNumbersOnThisThread, GivesThisThreadAPointAndNothingElse) {
  for (const char* lang : {"de_DE.UTF-8", "hu_HU.UTF-8"}) {
    SCOPED_TRACE(lang);
    DesktopLocale desktop(lang);
    ASSERT_TRUE(desktop.Taken());
    const std::size_t characterBytes = MB_CUR_MAX;
    ASSERT_GT(characterBytes, 1u);
    const auto read = [] { return std::strtod("12.9715", nullptr); };
    const auto written = [] {
      char text[16];
      std::snprintf(text, sizeof text, "%.3f", 6.125);
      return std::string(text);
    };
    EXPECT_EQ(read(), 12.0);
    EXPECT_EQ(written(), "6,125");
    {
      const hv::CNumbersOnThisThread outer;
      EXPECT_EQ(read(), 12.9715);
      EXPECT_EQ(written(), "6.125");
      EXPECT_EQ(MB_CUR_MAX, characterBytes);
      std::string elsewhere;
      std::thread other([&] { elsewhere = written(); });
      other.join();
      EXPECT_EQ(elsewhere, "6,125");
      {
        const hv::CNumbersOnThisThread inner;
        EXPECT_EQ(written(), "6.125");
      }
      EXPECT_EQ(written(), "6.125");
    }
    EXPECT_EQ(written(), "6,125");
    std::string guarded;
    std::thread other([&] {
      const hv::CNumbersOnThisThread numbers;
      guarded = written();
    });
    other.join();
    EXPECT_EQ(guarded, "6.125");
    EXPECT_EQ(written(), "6,125");
  }
}

}  // namespace
