// Build step: makes the catalogue delivered beside the programs: the schema,
// then the road surfaces of a list ("<class> <Qo>" a line) and the rows of
// SQL scripts, all in one transaction.
//
//   MakeCatalogue <file> [<surfaces.txt> <script.sql>...]
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "catalog/db/catalog_db.h"

namespace {

bool ReadAll(const char* name, std::string& text) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return static_cast<bool>(in);
}

// INSERT statements for the surfaces list; comment lines start with '#'.
bool SurfaceRows(const char* name, std::string& sql) {
  std::ifstream in(name);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string table, qo;
    if (!(words >> table) || table[0] == '#') continue;
    // Names and numbers only: the line becomes SQL text.
    if (table.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") !=
            std::string::npos ||
        !(words >> qo) || qo.find_first_not_of("0123456789.") != std::string::npos)
      return false;
    sql += "INSERT INTO hvRTable (cNumber, dQo) VALUES ('" + table + "', " + qo + ");\n";
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: MakeCatalogue <file> [<surfaces.txt> <script.sql>...]\n");
    return 2;
  }
  const hv::catalog::Outcome outcome = hv::catalog::CreateCatalogue(argv[1]);
  if (!outcome) {
    std::fprintf(stderr, "%s\n", outcome.error().c_str());
    return 1;
  }
  if (argc == 2) return 0;
  std::string script = "BEGIN;\n";
  if (!SurfaceRows(argv[2], script)) {
    std::fprintf(stderr, "%s: not a list of road surfaces\n", argv[2]);
    return 1;
  }
  for (int i = 3; i < argc; ++i) {
    std::string text;
    if (!ReadAll(argv[i], text)) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      return 1;
    }
    script += text + "\n";
  }
  script += "COMMIT;\n";
  sqlite3* db = nullptr;
  char* message = nullptr;
  int rc = sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) std::fprintf(stderr, "%s: %s\n", argv[1], message ? message : sqlite3_errstr(rc));
  sqlite3_free(message);
  sqlite3_close(db);
  if (rc != SQLITE_OK) std::remove(argv[1]);
  return rc == SQLITE_OK ? 0 : 1;
}
