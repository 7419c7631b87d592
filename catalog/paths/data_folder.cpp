/*
 * Builds the suite's per-user paths, all below DataFolder, which reads the environment afresh at
 * each call, so a changed variable takes effect at once. Folders are neither created nor checked
 * for existence.
 */
#include "catalog/paths/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace hv::catalog {
namespace fs = std::filesystem;

namespace {

// An empty HOME counts as unset and the password database is asked instead.
fs::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "/";
}

// Joining an empty name adds the closing "/".
fs::path SubFolder(const char* name) { return DataFolder() / name / ""; }

}  // namespace

fs::path DataFolder() {
  // The XDG rule: a relative value is invalid and is ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "Velluce";
  return HomeFolder() / ".local" / "share" / "Velluce";
}

fs::path DefaultCatalogue() { return DataFolder() / "Fixture.db"; }
fs::path DefaultPictureFolder() { return SubFolder("Thumbnails"); }
fs::path DefaultCatalogueDocumentFolder() { return SubFolder("Catalogue"); }
fs::path DefaultCommentDocumentFolder() { return SubFolder("Documents"); }
fs::path DefaultMatrixFolder() { return SubFolder("Matrices"); }

}  // namespace hv::catalog
