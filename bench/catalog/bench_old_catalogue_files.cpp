// The search for the files of a converted old catalogue: 1,000 luminaires
// whose pictures are nowhere, over a pictures folder that holds 20,000 other
// pictures, and over the old catalogue's folder of pictures that holds 20,000
// more. BM_LookUpEachName is the same work with the pictures folder listed
// again for each name, as a look-up without an index does it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "catalog/db/catalog_db.h"
#include "catalog/db/catalog_files.h"
#include "catalog/keeper/access_conversion.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLuminaires = 1000;
constexpr int kPictures = 20000;

struct Place {
  fs::path dir, db;
  hv::keeper::CatalogueFolders folders;
  hv::keeper::OldCatalogueFolders old;
};

void Touch(const fs::path& file) { std::ofstream(file) << "x"; }

const Place& Made() {
  static const Place place = [] {
    char name[] = "/tmp/hvcatalog-files-bench-XXXXXX";
    Place p;
    p.dir = ::mkdtemp(name);
    for (const char* sub : {"mat", "pic", "old/Pictures"}) fs::create_directories(p.dir / sub);
    for (int i = 1; i <= kPictures; ++i) {
      Touch(p.dir / "pic" / ("picture" + std::to_string(i) + ".jpg"));
      Touch(p.dir / "old" / "Pictures" / ("old" + std::to_string(i) + ".jpg"));
    }
    for (int i = 1; i <= kLuminaires; ++i) Touch(p.dir / "mat" / ("m" + std::to_string(i) + ".ies"));
    p.db = p.dir / "converted.db";
    hv::catalog::Connection connection;
    hv::catalog::Statement insert;
    if (!hv::catalog::CreateCatalogue(p.db) || !connection.Open(p.db) ||
        !insert.Prepare(connection,
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)"
                        " INSERT INTO hvFixture (nCompetitor, cType, cProtector, cReflector, cSource, nWattage,"
                        " cSetting, cMatrix, nFmt, cPicture) SELECT 1, 'Road', 'G', 'R', 'S', i, 'S1', 'm' || i, 3,"
                        " 'wanted' || i || '.jpg' FROM n") ||
        !insert.Run())
      p.db.clear();
    for (auto& m : p.folders.matrix) m = p.dir / "mat";
    p.folders.pictures = p.dir / "pic";
    p.old = {p.dir / "old", {}};
    return p;
  }();
  return place;
}

void BM_BringFiles(benchmark::State& state) {
  const Place& p = Made();
  hv::catalog::Connection db;
  if (p.db.empty() || !db.Open(p.db)) {
    state.SkipWithError("no catalogue");
    return;
  }
  for (auto _ : state) {
    const hv::keeper::BroughtFiles brought = hv::keeper::BringFiles(db, p.folders, p.old);
    if (brought.missing.size() != kLuminaires) state.SkipWithError("the pictures should all be missing");
    benchmark::DoNotOptimize(brought.missing.data());
  }
  state.SetItemsProcessed(state.iterations() * kLuminaires);
}
BENCHMARK(BM_BringFiles)->Unit(benchmark::kMillisecond);

void BM_LookUpEachName(benchmark::State& state) {
  const Place& p = Made();
  for (auto _ : state) {
    int found = 0;
    for (int i = 1; i <= kLuminaires; ++i)
      found += !hv::catalog::LookUpFileNoCase(p.folders.pictures, "wanted" + std::to_string(i) + ".jpg").path.empty();
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * kLuminaires);
}
BENCHMARK(BM_LookUpEachName)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
