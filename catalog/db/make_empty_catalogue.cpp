// Build step: makes the empty catalogue delivered beside the programs.
#include <cstdio>

#include "catalog/db/catalog_db.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: MakeEmptyCatalogue <file>\n");
    return 2;
  }
  const hv::catalog::Outcome outcome = hv::catalog::CreateCatalogue(argv[1]);
  if (!outcome) {
    std::fprintf(stderr, "%s\n", outcome.error().c_str());
    return 1;
  }
  return 0;
}
