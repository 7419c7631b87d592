// Writes the first corpus of the engine's fuzz targets from the fixtures of
// tests/data: every photometric, reflection-table, constraint and project file
// behind the byte that picks its reader, the formats without a fixture as the
// exporters write a fixture's matrix, and the stream of every persistent class
// (new, and as the fixtures hold it) behind the bytes that pick class and layout.
//
// usage: engine_fuzz_seeds <tests/data> <files corpus> <streams corpus>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fuzz_inputs.h"
#include "geometry/hex_bytes.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<fs::path> FilesIn(const fs::path& folder, const std::string& extension) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == extension) found.push_back(entry.path());
  return found;
}

class Seeds {
 public:
  Seeds(fs::path files, fs::path streams) : files_(std::move(files)), streams_(std::move(streams)) {
    fs::create_directories(files_);
    fs::create_directories(streams_);
  }

  void File(hvfuzz::FileKind kind, const Bytes& content) {
    Bytes seed{static_cast<std::uint8_t>(kind)};
    seed.insert(seed.end(), content.begin(), content.end());
    WriteAll(files_ / Name(kind), seed);
  }

  // A scratch file name beside the file seeds, for the writers.
  std::string Scratch() const { return (files_ / "scratch").string(); }
  void FileFromScratch(hvfuzz::FileKind kind) {
    if (fs::exists(Scratch())) File(kind, ReadAll(Scratch()));
    fs::remove(Scratch());
  }

  void Stream(std::string_view className, std::uint8_t version, const Bytes& content) {
    const auto& classes = hvfuzz::PersistentClasses();
    for (std::size_t i = 0; i < classes.size(); ++i) {
      if (classes[i].name != className) continue;
      Bytes seed{static_cast<std::uint8_t>(i), version};
      seed.insert(seed.end(), content.begin(), content.end());
      WriteAll(streams_ / Name(static_cast<std::uint8_t>(i)), seed);
      return;
    }
    std::fprintf(stderr, "no persistent class %.*s\n", static_cast<int>(className.size()),
                 className.data());
    std::exit(1);
  }

  // The object's stream in the current layout.
  void Stream(std::string_view className, hv::Persistent& object) {
    hv::ModuleVersionScope layout(hv::kCurrentVersion);
    hv::MemoryStream out;
    if (object.Save(out, false).ok()) Stream(className, 4, out.Bytes());
  }

  template <class C>
  void Collection(std::string_view collectionName, std::string_view itemName, C& collection) {
    Stream(collectionName, collection);
    for (const auto& item : collection.NewEnum_()) Stream(itemName, *item);
  }

 private:
  // The picking byte, then a serial number.
  std::string Name(std::uint8_t pick) { return std::to_string(pick) + "-" + std::to_string(++written_); }

  fs::path files_, streams_;
  int written_ = 0;
};

void FileSeeds(const fs::path& data, Seeds& seeds) {
  const fs::path photometry = data / "photometry";
  const std::map<std::string, hvfuzz::FileKind> byExtension = {
      {".ies", hvfuzz::kIES}, {".ldt", hvfuzz::kEULUMDAT}, {".cen", hvfuzz::kCEN},
      {".cib", hvfuzz::kCIB}, {".inr", hvfuzz::kINR},      {".phl", hvfuzz::kPHILLUM}};
  for (const auto& entry : fs::directory_iterator(photometry / "formats"))
    if (auto kind = byExtension.find(entry.path().extension().string()); kind != byExtension.end())
      seeds.File(kind->second, ReadAll(entry.path()));
  for (const fs::path& folder : {photometry, data / "calculation"})
    for (const auto& file : FilesIn(folder, ".mat")) seeds.File(hvfuzz::kMAT, ReadAll(file));
  for (const auto& file : FilesIn(photometry / "lmt", ".lmt")) seeds.File(hvfuzz::kLMT, ReadAll(file));
  for (const auto& file : FilesIn(photometry / "road", ".txt")) seeds.File(hvfuzz::kRoadText, ReadAll(file));
  for (const auto& file : FilesIn(data / "calculation", ".typ")) {
    Bytes table = ReadAll(file);
    seeds.File(hvfuzz::kRoadTable, table);
    // The ".mat" table is the binary table without its final Q0.
    if (table.size() >= 4) table.resize(table.size() - 4);
    seeds.File(hvfuzz::kRoadMat, table);
  }
  for (const auto& file : FilesIn(data / "standards", ".lcf")) seeds.File(hvfuzz::kConstraints, ReadAll(file));

  // The text formats as the exporters write a fixture's matrix (CIE and CDF
  // have no fixture of their own; INR is exported in a layout it does not read).
  auto m = hv::Matrix::Create();
  if (m->AutoRead(false).failed() || m->Format(hv::hvIESFormat).failed() ||
      m->Filename(hv::Text(hv::Utf8ToUtf16((photometry / "formats" / "full_older.ies").string()))).failed() ||
      m->Read().failed()) {
    std::fprintf(stderr, "the IES fixture does not read\n");
    std::exit(1);
  }
  const hv::Text scratch(hv::Utf8ToUtf16(seeds.Scratch()));
  hv::ExportToIES(*m, scratch, hv::hvLM631995).ignore();
  seeds.FileFromScratch(hvfuzz::kIES);
  hv::ExportToLDT(*m, scratch, hv::hvV1).ignore();
  seeds.FileFromScratch(hvfuzz::kEULUMDAT);
  hv::ExportToCEN(*m, scratch).ignore();
  seeds.FileFromScratch(hvfuzz::kCEN);
  hv::ExportToCIE(*m, scratch).ignore();
  seeds.FileFromScratch(hvfuzz::kCIE);
  hv::ExportToCIB(*m, scratch).ignore();
  seeds.FileFromScratch(hvfuzz::kCIB);
  hv::ExportToPHL(*m, scratch).ignore();
  seeds.FileFromScratch(hvfuzz::kPHILLUM);
  hv::ExportToCDF(*m, scratch).ignore();
  seeds.FileFromScratch(hvfuzz::kCDF);
}

void StreamSeeds(const fs::path& data, Seeds& seeds) {
  // Every class as it is made, in every layout.
  for (const auto& kind : hvfuzz::PersistentClasses()) {
    for (std::uint8_t version = 0; version < 5; ++version) {
      hv::ModuleVersionScope layout(hvfuzz::Version(version));
      auto object = kind.make();
      hv::MemoryStream out;
      if (object->Save(out, false).ok()) seeds.Stream(kind.name, version, out.Bytes());
    }
  }
  // The hand-made streams of the tests, and the objects the projects hold.
  for (const auto& file : FilesIn(data / "project" / "groups", ".hex")) {
    seeds.Stream("GroupLuminaires", 4, hvtest::ReadHexFile(file.string()));
    auto group = hv::GroupLuminaires::Create();
    hv::MemoryStream in(hvtest::ReadHexFile(file.string()));
    if (group->Load(in).failed()) continue;
    if (auto fixture = group->Fixture(); fixture.ok() && *fixture) seeds.Stream("Fixture", **fixture);
  }
  seeds.Stream("Grid", 4, hvtest::ReadHexFile((data / "geometry" / "free_grid_1_0_4.hex").string()));
  seeds.Stream("StandardProject", 2,
               hvtest::ReadHexFile((data / "standards" / "road" / "bs2_twin_1_0_2.hex").string()));
  for (const auto& file : FilesIn(data / "project" / "files", ".bin")) {
    const Bytes contents = ReadAll(file);
    seeds.Stream("Project", 4, contents);
    auto project = hv::Project::Create();
    hv::MemoryStream in(contents);
    if (project->Load(in).failed()) continue;
    seeds.Collection("Grids", "Grid", *project->Grids());
    seeds.Collection("Configurations", "Configuration", *project->Configurations());
    seeds.Collection("Cameras", "Camera", *project->Cameras());
    seeds.Collection("Masks", "Mask", *project->Masks());
    seeds.Collection("Obstructs", "Obstruct", *project->Obstructs());
    seeds.Collection("FullObservers", "FullObserver", *project->Observers());
    seeds.Collection("Shapes", "Shape", *project->Shapes());
    seeds.Collection("Walls", "Wall", *project->Walls());
    seeds.Stream("Extras", *project->Extras());
    // The project file itself, for the file target.
    if (project->Save(hv::hvCompoundProjectFileFormat, hv::Text(hv::Utf8ToUtf16(seeds.Scratch()))).ok())
      seeds.FileFromScratch(hvfuzz::kProject);
  }
  for (const auto& file : FilesIn(data / "standards", ".lcf")) {
    auto constraints = hv::Constraints::Create();
    if (constraints->Load(hv::Text(hv::Utf8ToUtf16(file.string()))).failed()) continue;
    seeds.Stream("Constraints", *constraints);
    for (std::int32_t type = hv::hvCIE30_2Standard; type <= hv::hvCEN2004Standard; ++type) {
      constraints->Type(static_cast<hv::hvStandardType>(type));
      if (auto all = constraints->NewEnum_(); all.ok())
        for (const auto& constraint : *all) seeds.Stream("Constraint", *constraint);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <tests/data> <files corpus> <streams corpus>\n", argv[0]);
    return 2;
  }
  Seeds seeds(argv[2], argv[3]);
  FileSeeds(argv[1], seeds);
  StreamSeeds(argv[1], seeds);
  return 0;
}
