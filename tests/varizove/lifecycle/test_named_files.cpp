// Every kind of file a project, a catalogue or the settings name, read by the
// reader the program reads it with, when the name leads to no file to read:
// a pipe nobody writes, the zero device, a folder, a file larger than its
// kind allows, or nothing. Each reader answers at once as for a file it
// cannot use, and reads nothing (the project file's own kinds, photometry
// and road tables, have their table in the engine's tests).
#include <sys/stat.h>

#include <QFile>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "base/ordinary_file.h"
#include "palette/palette_file.h"
#include "platform/cad/dxf.h"
#include "platform/report/controls.h"
#include "platform/report/rtf_document.h"
#include "platform/report/rtf_parser.h"
#include "support/hang_guard.h"
#include "support/temp_folder.h"
#include "varizove/lifecycle/templates/templates.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A sparse file one byte past `bound`.
void WriteOver(const fs::path& path, std::uint64_t bound) {
  std::ofstream out(path, std::ios::binary);
  out.seekp(static_cast<std::streamoff>(bound));
  out.put('\n');
}

TEST(NamedFiles, EveryReaderAnswersAtOnceForWhatIsNoFileAndReadsNothing) {
  const hvtest::TempFolder temp;
  const fs::path pipe = temp.Path() / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  fs::create_directory(temp.Path() / "folder");
  struct Reader {
    const char* what;
    std::uint64_t bound;
    // True when the reader answered as for a file it cannot use.
    std::function<bool(const fs::path&)> refuses;
  };
  const auto qt = [](const fs::path& path) { return QFile::decodeName(path.c_str()); };
  const Reader readers[] = {
      {"attached drawing", hv::kMaxDrawingBytes,
       [](const fs::path& path) {
         hv::cad::Document doc;
         const hv::cad::DxfImport read = hv::cad::ReadDxfFile(path, doc);
         return read.refusal != hv::FileRefusal::None && !read.read;
       }},
      {"report picture", hv::kMaxPictureBytes,
       [&](const fs::path& path) {
         hv::report::Image image(QStringLiteral("picture"));
         return !image.SetPictureFromFile(qt(path)) && !image.Picture();
       }},
      {"report document", hv::report::rtf::kMaxFileBytes,
       [&](const fs::path& path) { return hv::report::ReadRichTextFile(qt(path)) == nullptr; }},
      {"report templates file", hv::kMaxSettingsFileBytes,
       [](const fs::path& path) {
         // What cannot be read gives the one default template, named by no file.
         const auto templates = hv::lifecycle::LoadTemplates(path);
         return templates && templates->Count() == 1 && templates->FileName().empty();
       }},
      {"palette", hv::kMaxSettingsFileBytes,
       [](const fs::path& path) { return !hv::palette::ReadPalette(path).has_value(); }},
  };
  for (const Reader& reader : readers) {
    const fs::path over = temp.Path() / (std::string("over_") + std::to_string(&reader - readers));
    WriteOver(over, reader.bound);
    const std::pair<const char*, fs::path> targets[] = {{"named pipe", pipe},
                                                        {"zero device", "/dev/zero"},
                                                        {"folder", temp.Path() / "folder"},
                                                        {"file over the bound", over},
                                                        {"missing file", temp.Path() / "missing"}};
    for (const auto& [what, path] : targets) {
      SCOPED_TRACE(std::string(reader.what) + " of a " + what);
      const std::uint64_t before = hvtest::BytesReadSoFar();
      {
        const hvtest::HangGuard guard(std::string(reader.what) + " reading a " + what, 30s);
        EXPECT_TRUE(reader.refuses(path));
      }
      EXPECT_LT(hvtest::BytesReadSoFar() - before, 256u * 1024u);
    }
  }
}

}  // namespace
