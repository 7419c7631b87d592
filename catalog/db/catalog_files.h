// The files the catalogue names and where they are found: matrix file names,
// the one rule for the file names a catalogue holds, the one name matcher of
// the catalogue programs, look-ups without regard to letter case, and the
// first-start copy of the shipped empty catalogue.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/db/catalog_db.h"

namespace hv::catalog {

// The photometric file of a catalogue row: for MAT (format 1) the first six
// characters of `matrix` + ".mat", otherwise `matrix` + "." + `extension`, or
// the bare name when the extension is empty.
std::string MatrixFileName(std::int32_t format, std::string_view matrix,
                           std::string_view extension);

// Whether `name` can name a file the catalogue keeps in one of its folders:
// one file name of 1 to 255 bytes (the longest name the file systems take),
// without a folder separator ("/" or a backslash), a wildcard ("*" or "?") or
// a control character (0x00 to 0x1F, 0x7F: a NUL would cut the name where the
// file is opened, a line break or an Escape would make files no one can
// name), and not made only of dots and blanks (".", "..", ". "). Every
// program that takes a file name from a catalogue holds it to this rule, so
// that no catalogue row reaches a file outside the folder the name is looked
// for in, or another file than the one it names.
bool IsBareFileName(std::string_view name);
// The rule as the refusals say it in English: "which is " + this.
inline constexpr const char* kNotAFileName =
    "not a file name (one name of at most 255 bytes, without a folder, \"/\", a backslash, \"*\", \"?\" or a control "
    "character, and not made only of dots and blanks)";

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

// A name looked up in a folder for a copy: the entry found (empty: none) and
// whether it is a symbolic link. A copy never takes a link: the file it
// points to may be any file of the account, and a catalogue that arrives
// as an archive keeps its links.
struct FoundFile {
  std::filesystem::path path;
  bool link = false;
  bool operator==(const FoundFile&) const = default;
};
// The entry of `folder` named `name` without regard to case (the exact name
// first) that is an ordinary file or a symbolic link (whatever it points to,
// or nothing); a link is told as one and never followed.
FoundFile LookUpFileNoCase(const std::filesystem::path& folder, std::string_view name);

// The files of some folders, each folder listed once, looked up by name
// without regard to case: the first folder that holds the name gives it, an
// exact name before another case in the same folder. Ordinary files and
// symbolic links are listed (a link as one); hidden files (a name beginning
// with ".", such as a home folder's settings) are not unless `hidden` says
// so, and sub-folders are not entered.
class FolderIndex {
 public:
  enum class Hidden { Skipped, Listed };
  explicit FolderIndex(const std::vector<std::filesystem::path>& folders, Hidden hidden = Hidden::Skipped);
  FoundFile Find(std::string_view name) const;

 private:
  struct Entry {
    std::size_t folder;
    FoundFile file;
  };
  std::map<std::string, Entry> exact_;
  std::map<std::u32string, Entry> folded_;
};

// A name as a message shows it: each control character as "\xNN" and a name
// longer than 120 characters cut, with "..." after the first 120.
std::string ShownFileName(std::string_view name);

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
