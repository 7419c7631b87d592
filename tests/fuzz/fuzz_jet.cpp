// libFuzzer target of the Access reader (catalog/jet): every table of a
// database in memory is read, as the import from another catalogue and the
// merge program read an .mdb file. Seeds: the files of
// tests/data/catalog/jet/make_jet.py. A finding is a crash, a sanitizer
// report or a hang.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/jet/jet_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hv::catalog::jet::Database db;
  if (!db.OpenBytes(std::string(reinterpret_cast<const char*>(data), size))) return 0;
  std::string error;
  for (const std::string& table : db.TableNames()) (void)db.ReadTable(table, &error);
  // The catalogue's tables by name, as the conversion asks for them.
  for (const char* table : {"hvFixture", "hvLamp", "hvFmt"}) (void)db.ReadTable(table, &error);
  return 0;
}
