// libFuzzer target of the catalogue manager's photometric header readers: the
// first byte picks the reader, the other bytes are the file. A reader must
// show at most the lines its format allows and never crash, leak or hang;
// the file is closed on every path. Built by HV_FUZZ=ON, run by
// scripts/fuzz.sh.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalog/keeper/photometric_headers.h"

namespace {

namespace fs = std::filesystem;

struct Reader {
  const char* id;
  const char* file;
  int most;  // lines shown at most; 0: up to the format's own end line
};
constexpr Reader kReaders[] = {{"INR", "lum", 4},   {"IES", "lum.ies", 0}, {"CEN", "lum.cen", 0},
                               {"CIE", "lum.cie", 0}, {"CIB", "lum.cib", 8}, {"EULUM", "lum.ldt", 32},
                               {"PHILLUM", "lum.phl", 0}};

class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "hvfuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    folder_ = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  QString Folder() const { return QString::fromStdString(folder_.string() + "/"); }
  void Write(const char* name, const std::uint8_t* data, std::size_t size) const {
    std::ofstream out(folder_ / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out.flush()) std::abort();
  }

 private:
  fs::path folder_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const Scratch scratch;
  const Reader& reader = kReaders[data[0] % std::size(kReaders)];
  scratch.Write(reader.file, data + 1, size - 1);
  const auto read = hv::keeper::ReadHeader(QString::fromLatin1(reader.id), scratch.Folder(),
                                           QString::fromLatin1(reader.file));
  if (!read) std::abort();
  // Every line shown came from the file: no more lines than line ends + 1.
  std::size_t ends = 0;
  for (std::size_t i = 1; i < size; ++i) ends += data[i] == '\n';
  if (static_cast<std::size_t>(read->lines.size()) > ends + 1) std::abort();
  if (reader.most > 0 && read->lines.size() > reader.most) std::abort();
  return 0;
}
