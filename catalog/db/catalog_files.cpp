/*
 * Finds catalogue files by name and puts the delivered files in place at first start. The look-ups
 * share one path: a folder is listed in byte order of its names, names are decoded from UTF-8, and
 * Fold levels the case of A to Z before they are compared, one to one or through the wildcard
 * matcher. The sorted listing makes the answer repeatable when a folder holds several spellings of
 * a name. Delivery copies the catalogue first, then the data folders, and passes over names
 * already taken.
 */
#include "catalog/db/catalog_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "base/shown_name.h"
#include "catalog/paths/data_folder.h"
#include "base/storage/atomic_file.h"

namespace hv::catalog {
namespace fs = std::filesystem;

namespace {

// The characters of a UTF-8 text; a stray byte counts as one character.
std::u32string Decode(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    // The shift leaves the payload bits of the lead byte: for the bytes C3 A9, n is 2, the mask
    // 0x7F >> 2 is 0x1F, and c goes from 3 to (3 << 6) | 0x29 = 0xE9. When the text ends inside a
    // sequence, k counts just the bytes that were there.
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    std::size_t k = 1;
    for (; k < n && i + k < text.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(c);
    i += k;
  }
  return out;
}

char32_t Fold(char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }

// The folder and file flags follow a link, so a link to a file sets both file and link, while a
// link that leads nowhere sets link alone.
struct DirEntry {
  std::string name;
  bool folder = false;  // a folder, or a link to one
  bool file = false;    // an ordinary file, or a link to one
  bool link = false;    // a symbolic link
};

// The entries of `folder` in name order; nothing when it cannot be listed.
std::vector<DirEntry> List(const fs::path& folder) {
  std::vector<DirEntry> entries;
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code ignored;
    entries.push_back({it->path().filename().string(), it->is_directory(ignored),
                       it->is_regular_file(ignored), it->is_symlink(ignored)});
  }
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return entries;
}

bool Match(const std::u32string& p, const std::u32string& n) {
  // Greedy matching with one back-track point for the last "*".
  std::size_t pi = 0, ni = 0, star = std::u32string::npos, mark = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == U'?' || Fold(p[pi]) == Fold(n[ni]))) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p[pi] == U'*') {
      star = pi++;
      mark = ni;
    } else if (star != std::u32string::npos) {
      // The last star takes one more character and the rest of the pattern is tried again: for
      // "*.mat" on "a.b.mat" the first dot fits, "b" fails against "m", and the retries go on to
      // the second dot.
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == U'*') ++pi;
  return pi == p.size();
}

// `folder` must end in "/", as entry names are appended straight to it. stat follows links, so
// device and inode identify the real folder and a link back to a parent ends the recursion. An
// empty result means not found.
std::string SearchTree(const std::string& folder, const std::u32string& pattern,
                       std::set<std::pair<dev_t, ino_t>>& visited) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !visited.insert({st.st_dev, st.st_ino}).second) return {};
  const std::vector<DirEntry> entries = List(folder);
  for (const DirEntry& e : entries)
    if (e.file && Match(pattern, Decode(e.name))) return folder;
  for (const DirEntry& e : entries) {
    if (!e.folder) continue;
    std::string found = SearchTree(folder + e.name + "/", pattern, visited);
    if (!found.empty()) return found;
  }
  return {};
}

}  // namespace

std::string MatrixFileName(std::int32_t format, std::string_view matrix,
                           std::string_view extension) {
  constexpr std::int32_t kMat = 1;
  if (format == kMat) return std::string(matrix.substr(0, 6)) + ".mat";
  std::string name(matrix);
  if (!extension.empty()) name.append(".").append(extension);
  return name;
}

bool IsBareFileName(std::string_view name) {
  constexpr std::size_t kLongestName = 255;
  if (name.empty() || name.size() > kLongestName) return false;
  if (name.find_first_of("/\\*?") != std::string_view::npos) return false;
  if (name.find_first_not_of(". ") == std::string_view::npos) return false;
  // Compared as unsigned, since a signed char would put the bytes of UTF-8 letters below 0x20 and
  // refuse them.
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
  });
}

std::optional<RefusedFileName> RowFileNameRefusal(const FixtureRow& row) {
  if (!IsBareFileName(row.cMatrix.value_or(""))) return RefusedFileName{"cMatrix", row.cMatrix.value_or("")};
  for (const auto& [field, value] : {std::pair{"cPicture", &row.cPicture}, {"cPictureDefault", &row.cPictureDefault}}) {
    if (*value && !(*value)->empty() && !IsBareFileName(**value)) return RefusedFileName{field, **value};
  }
  if (row.cCatalog) {
    const std::string& catalog = *row.cCatalog;
    // For "  a.pdf " the first non-blank is at 2 and the last at 6, so 6 - 2 + 1 = 5 characters
    // remain. The refusal still carries the untrimmed text.
    const auto first = catalog.find_first_not_of(' ');
    const std::string trimmed =
        first == std::string::npos ? std::string() : catalog.substr(first, catalog.find_last_not_of(' ') - first + 1);
    if (!trimmed.empty() && !IsBareFileName(trimmed)) return RefusedFileName{"cCatalog", catalog};
  }
  return std::nullopt;
}

bool MatchName(std::string_view pattern, std::string_view name) {
  return Match(Decode(pattern), Decode(name));
}

fs::path FindFileNoCase(const fs::path& folder, std::string_view name) {
  std::error_code ec;
  if (fs::is_regular_file(folder / name, ec)) return folder / name;
  const std::u32string wanted = Decode(name);
  for (const DirEntry& e : List(folder)) {
    const std::u32string have = Decode(e.name);
    if (e.file && have.size() == wanted.size() &&
        std::equal(have.begin(), have.end(), wanted.begin(),
                   [](char32_t a, char32_t b) { return Fold(a) == Fold(b); }))
      return folder / e.name;
  }
  return {};
}

FoundFile LookUpFileNoCase(const fs::path& folder, std::string_view name) {
  std::error_code ec;
  // symlink_status looks at the entry itself, so a link is reported even when its target is
  // missing. An exact name that is a folder falls through to the listing, where another spelling
  // may still be a file.
  const fs::file_status exact = fs::symlink_status(folder / name, ec);
  if (fs::is_symlink(exact)) return {folder / name, true};
  if (fs::is_regular_file(exact)) return {folder / name, false};
  const std::u32string wanted = Decode(name);
  for (const DirEntry& e : List(folder)) {
    const std::u32string have = Decode(e.name);
    if ((e.link || e.file) && have.size() == wanted.size() &&
        std::equal(have.begin(), have.end(), wanted.begin(),
                   [](char32_t a, char32_t b) { return Fold(a) == Fold(b); }))
      return {folder / e.name, e.link};
  }
  return {};
}

namespace {

std::u32string Folded(std::string_view name) {
  std::u32string folded = Decode(name);
  for (char32_t& c : folded) c = Fold(c);
  return folded;
}

}  // namespace

FolderIndex::FolderIndex(const std::vector<fs::path>& folders, Hidden hidden) {
  for (std::size_t i = 0; i < folders.size(); ++i)
    for (const DirEntry& e : List(folders[i])) {
      if ((!e.link && !e.file) || (hidden == Hidden::Skipped && e.name.starts_with('.'))) continue;
      const Entry entry{i, {folders[i] / e.name, e.link}};
      // try_emplace keeps the entry already there, so an earlier folder wins, and within one
      // folder the spelling that sorts first.
      exact_.try_emplace(e.name, entry);
      folded_.try_emplace(Folded(e.name), entry);
    }
}

FoundFile FolderIndex::Find(std::string_view name) const {
  const auto exact = exact_.find(std::string(name));
  const auto folded = folded_.find(Folded(name));
  // Each listed name goes into both maps, so the folded entry comes from the same folder as the
  // exact one or an earlier one. With "a.mat" in folder 1 and "A.MAT" in folder 0, looking for
  // "a.mat" gives the file of folder 0.
  if (exact != exact_.end() && (folded == folded_.end() || exact->second.folder <= folded->second.folder))
    return exact->second.file;
  if (folded != folded_.end()) return folded->second.file;
  return {};
}

std::string ShownFileName(std::string_view name) {
  constexpr std::size_t kShown = 120;
  std::string shown;
  // Counts the characters of the name before escaping, so the shown text can be longer than 120.
  // The count is compared before it is raised, so a name of exactly 120 characters is not cut.
  std::size_t characters = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto b = static_cast<unsigned char>(name[i]);
    // A character counts at its first byte; the bytes that continue it follow.
    if ((b & 0xC0) != 0x80 && characters++ == kShown) return shown + "...";
    shown += EscapeControls(name.substr(i, 1));
  }
  return shown;
}

std::string FindFileInTree(const std::string& folder, std::string_view pattern) {
  // With "/" added, an empty folder would become the root and the whole file system would be
  // searched.
  if (folder.empty()) return {};
  std::set<std::pair<dev_t, ino_t>> visited;
  return SearchTree(folder.back() == '/' ? folder : folder + "/", Decode(pattern), visited);
}

fs::path ShippedCatalogue() {
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  return program.parent_path() / "Fixture.db";
}

Outcome EnsureDefaultCatalogue() {
  const fs::path target = DefaultCatalogue();
  std::error_code ec;
  if (fs::exists(fs::symlink_status(target, ec))) return {};
  const fs::path source = ShippedCatalogue();
  std::string read;
  if (const hv::FileRefusal refusal = hv::ReadOrdinaryFile(source, hv::kMaxCatalogueBytes, read);
      refusal != hv::FileRefusal::None)
    return Outcome::Failure("The empty catalogue \"" + source.string() + "\" " +
                            RefusalWords(refusal, hv::kMaxCatalogueBytes));
  const std::vector<std::uint8_t> bytes(read.begin(), read.end());
  fs::create_directories(target.parent_path(), ec);
  const Status status = storage::WriteFileAtomically(target, bytes, storage::Existing::Keep);
  // Another program may have made the file meanwhile: it is kept.
  if (status.ok() || status.code() == Code::STG_E_FILEALREADYEXISTS) return {};
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(status.value()));
  return Outcome::Failure("Cannot copy the empty catalogue to \"" + target.string() +
                          "\" (status " + code + ")");
}

namespace {

Outcome CopyMissingFiles(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (!fs::is_directory(from, ec)) return {};
  fs::create_directories(to, ec);
  if (!fs::is_directory(to, ec)) return Outcome::Failure("Cannot make the folder \"" + to.string() + "\"");
  for (const fs::directory_entry& e : fs::directory_iterator(from, ec)) {
    if (!e.is_regular_file(ec)) continue;
    const fs::path target = to / e.path().filename();
    if (fs::exists(fs::symlink_status(target, ec))) continue;
    // A false result without an error means that a file of that name appeared since the test
    // above, which is no failure.
    if (!fs::copy_file(e.path(), target, fs::copy_options::skip_existing, ec) && ec)
      return Outcome::Failure("Cannot copy \"" + e.path().string() + "\" to \"" + target.string() + "\"");
  }
  return {};
}

}  // namespace

Outcome EnsureDeliveredData() {
  // A failure stops the rest. Files copied by then stay, and a later call passes over them and
  // goes on.
  if (Outcome o = EnsureDefaultCatalogue(); !o) return o;
  const fs::path programs = ShippedCatalogue().parent_path();
  if (Outcome o = CopyMissingFiles(programs / "Matrices", DefaultMatrixFolder()); !o) return o;
  return CopyMissingFiles(programs / "Thumbnails", DefaultPictureFolder());
}

}  // namespace hv::catalog
