// The inputs of the engine's fuzz targets, shared with the program that writes
// their first corpus: a leading byte picks the file reader, or the persistent
// class and the stream layout.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/hvcompute.h"

namespace hvfuzz {

// The file readers, in the order of their picking byte (modulo the count). The
// first nine are the matrix formats 1..9 (hvMATFormat .. hvCDFFormat).
enum FileKind : std::uint8_t {
  kMAT, kINR, kIES, kCEN, kCIB, kEULUMDAT, kPHILLUM, kCIE, kCDF,
  kLMT,          // Matrix::ImportFromLMT
  kRoadTable,    // RoadMatrix::Read, the binary table
  kRoadMat,      // RoadMatrix::ImportMat
  kRoadText,     // RoadMatrix::ImportFromASCII
  kConstraints,  // Constraints::Load, a constraint file
  kProject,      // Project::Load, a project file
  kFileKinds
};

inline hv::hvMatrixFormat MatrixFormat(FileKind kind) {
  return static_cast<hv::hvMatrixFormat>(static_cast<int>(hv::hvMATFormat) + kind);
}

// Every persistent class of the engine; the first byte of a stream input
// picks one (modulo the count), the second the module version of its layout.
struct PersistentClass {
  std::string_view name;
  std::shared_ptr<hv::Persistent> (*make)();
};

template <class T>
std::shared_ptr<hv::Persistent> Make() {
  return T::Create();
}

inline const std::vector<PersistentClass>& PersistentClasses() {
  static const std::vector<PersistentClass> classes = {
      {"Point3D", &Make<hv::Point3D>},
      {"Orientation", &Make<hv::Orientation>},
      {"Directions", &Make<hv::Directions>},
      {"Observer", &Make<hv::Observer>},
      {"FullObserver", &Make<hv::FullObserver>},
      {"FullObservers", &Make<hv::FullObservers>},
      {"Camera", &Make<hv::Camera>},
      {"Cameras", &Make<hv::Cameras>},
      {"Grid", &Make<hv::Grid>},
      {"Grids", &Make<hv::Grids>},
      {"RoadSurface", &Make<hv::RoadSurface>},
      {"Fixture", &Make<hv::Fixture>},
      {"Fixtures", &Make<hv::Fixtures>},
      {"Shape", &Make<hv::Shape>},
      {"Shapes", &Make<hv::Shapes>},
      {"Wall", &Make<hv::Wall>},
      {"Walls", &Make<hv::Walls>},
      {"Obstruct", &Make<hv::Obstruct>},
      {"Obstructs", &Make<hv::Obstructs>},
      {"Boundary", &Make<hv::Boundary>},
      {"Mask", &Make<hv::Mask>},
      {"Masks", &Make<hv::Masks>},
      {"GroupLuminaires", &Make<hv::GroupLuminaires>},
      {"GroupsLuminaires", &Make<hv::GroupsLuminaires>},
      {"Configuration", &Make<hv::Configuration>},
      {"Configurations", &Make<hv::Configurations>},
      {"Extras", &Make<hv::Extras>},
      {"Project", &Make<hv::Project>},
      {"Constraint", &Make<hv::Constraint>},
      {"Constraints", &Make<hv::Constraints>},
      {"Solution", &Make<hv::Solution>},
      {"Solutions", &Make<hv::Solutions>},
      {"Variations", &Make<hv::Variations>},
      {"StandardProject", &Make<hv::StandardProject>},
      {"StandardBatch", &Make<hv::StandardBatch>},
  };
  return classes;
}

// The layouts a stream can be read and written in: every text other than
// "1.0.1".."1.0.4" counts as the oldest.
inline hv::Text Version(std::uint8_t pick) {
  static const char16_t* const versions[] = {u"1.0.0", u"1.0.1", u"1.0.2", u"1.0.3", u"1.0.4"};
  return hv::Text(versions[pick % 5]);
}

}  // namespace hvfuzz
