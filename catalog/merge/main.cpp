// CatalogMerge: no window, no arguments; see RunCatalogMerge.
#include <cstdio>

#include "catalog/merge/merge.h"
#include "texts/textlib.h"

int main() { return hv::catalog::RunCatalogMerge(stderr, hv::catalog::KeeperLanguageTexts(hv::texts::ProgramFolder())); }
