// Where the suite keeps its per-user files, and the folder defaults that the
// main program and the catalogue manager share. Plain C++ without the database,
// so that programs with no catalogue link it too.
#pragma once

#include <filesystem>

namespace hv::catalog {

// $XDG_DATA_HOME/Velluce, or ~/.local/share/Velluce when that variable is unset,
// empty or not an absolute path.
std::filesystem::path DataFolder();

// <data folder>/Fixture.db: the catalogue opened when no other is chosen.
std::filesystem::path DefaultCatalogue();

// Defaults of the folder settings, each ending in "/".
std::filesystem::path DefaultPictureFolder();            // <data folder>/Thumbnails/
std::filesystem::path DefaultCatalogueDocumentFolder();  // <data folder>/Catalogue/
std::filesystem::path DefaultCommentDocumentFolder();    // <data folder>/Documents/
std::filesystem::path DefaultMatrixFolder();             // <data folder>/Matrices/

}  // namespace hv::catalog
