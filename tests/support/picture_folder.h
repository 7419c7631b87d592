// Where the tests leave their pictures and printed pages for a person to
// look at: the folder HV_PICTURE_DIR names (ctest names the build's
// "pictures" folder), else a folder of the system's temporary folder, so that
// a test program run by hand never writes into a source tree.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace hvtest {

// The folder, made on first use.
inline std::filesystem::path PictureFolder() {
  const char* named = std::getenv("HV_PICTURE_DIR");
  const std::filesystem::path folder = named && *named ? std::filesystem::path(named)
                                                       : std::filesystem::temp_directory_path() / "hv-pictures";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

// The path of `name` in the folder (`name` may hold folders of its own,
// which are made too).
inline std::string PictureFile(const std::string& name) {
  const std::filesystem::path file = PictureFolder() / name;
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
  return file.string();
}

}  // namespace hvtest
