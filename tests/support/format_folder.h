// A folder of photometric files that is the engine's folder of one format
// while it lives: the catalogue luminaires a test chooses find their files
// there, as they would in the user's photometry folder.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

#include "base/text.h"
#include "engine/core/setting.h"
#include "support/temp_folder.h"

namespace hvtest {

class FormatFolder {
 public:
  // `files` are made in the folder, each a copy of `sample`.
  FormatFolder(hv::hvMatrixFormat format, std::initializer_list<const char*> files,
               const std::filesystem::path& sample = HV_TEST_DATA "/calculation/isotropic.mat")
      : format_(format), previous_(hv::EngineSetting().MatrixPath(format).value_or(hv::Text())) {
    for (const char* file : files) std::filesystem::copy_file(sample, Path(file));
    EXPECT_TRUE(hv::EngineSetting().MatrixPath(format, hv::Utf8ToUtf16(folder_.Path().string() + "/")).ok());
  }
  ~FormatFolder() { (void)hv::EngineSetting().MatrixPath(format_, previous_); }
  FormatFolder(const FormatFolder&) = delete;
  FormatFolder& operator=(const FormatFolder&) = delete;

  std::filesystem::path Path(const char* file) const { return folder_.Path() / file; }

 private:
  TempFolder folder_;
  hv::hvMatrixFormat format_;
  hv::Text previous_;
};

}  // namespace hvtest
