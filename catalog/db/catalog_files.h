// The files the catalogue names and where they are found: matrix file names,
// the one rule for the file names a catalogue holds, the one name matcher of
// the catalogue programs, look-ups without regard to letter case, and the
// first-start copy of the shipped empty catalogue.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "catalog/db/catalog_db.h"

namespace hv::catalog {

// The photometric file of a catalogue row: for MAT (format 1) the first six
// characters of `matrix` + ".mat", otherwise `matrix` + "." + `extension`, or
// the bare name when the extension is empty.
std::string MatrixFileName(std::int32_t format, std::string_view matrix,
                           std::string_view extension);

// Whether `name` can name a file the catalogue keeps in one of its folders:
// one file name, not empty, neither "." nor "..", without a folder separator
// ("/" or a backslash) or a wildcard ("*" or "?"). Every program that takes a file
// name from a catalogue holds it to this rule, so that no catalogue row
// reaches a file outside the folder the name is looked for in.
bool IsBareFileName(std::string_view name);

// A file name of a luminaire row that IsBareFileName refuses: its column and
// the name as the row holds it.
struct RefusedFileName {
  std::string field, name;
  bool operator==(const RefusedFileName&) const = default;
};
// The first file name of `row` the rule refuses, in column order: cMatrix,
// which every luminaire needs, then cPicture, cPictureDefault and cCatalog
// (blanks around it ignored, as it is looked up), which may be empty or
// blank (no file). None when every name passes.
std::optional<RefusedFileName> RowFileNameRefusal(const FixtureRow& row);

// Whether `name` matches `pattern`: "*" stands for any run of characters, "?"
// for one, and letters compare without regard to case. UTF-8 texts.
bool MatchName(std::string_view pattern, std::string_view name);

// The ordinary file in `folder` whose name equals `name` without regard to
// case (the exact name first), or an empty path.
std::filesystem::path FindFileNoCase(const std::filesystem::path& folder, std::string_view name);

// The folder of the tree below `folder` that holds an ordinary file matching
// `pattern`, ending in "/": the folder's own files first, then its sub-folders
// in name order, depth first. Empty when there is none. A folder that cannot
// be listed adds nothing; a folder reached twice (through a link) is searched
// once.
std::string FindFileInTree(const std::string& folder, std::string_view pattern);

// The catalogue delivered beside the programs.
std::filesystem::path ShippedCatalogue();

// Copies the shipped catalogue to the default catalogue path when no file is
// there, whole or not at all; an existing file is left as it is.
Outcome EnsureDefaultCatalogue();

// EnsureDefaultCatalogue, then the delivered photometry (road surfaces and
// the starter luminaires' files) and pictures beside the programs copied into
// the default photometry and picture folders, each file that is not there
// yet; files already there are left as they are. Fails naming the file or
// folder that could not be written.
Outcome EnsureDeliveredData();

}  // namespace hv::catalog
