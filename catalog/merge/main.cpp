// CatalogMerge: no window, no arguments; see RunCatalogMerge.
#include <cstdio>

#include "catalog/merge/merge.h"

int main() { return hv::catalog::RunCatalogMerge(stderr); }
