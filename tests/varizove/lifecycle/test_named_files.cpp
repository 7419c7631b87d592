// Every kind of file a project, a catalogue or the settings name, read by the
// reader the program reads it with, when the name leads to no file to read:
// a pipe nobody writes, the zero device, a folder, a socket, a file larger
// than its kind allows, or nothing; and when it leads to a file that reads
// for ever or that another program keeps writing. Each reader answers at
// once as for a file it cannot use, and reads nothing, or no more than its
// bound (the project file's own kinds, photometry and road tables, have
// their table in the engine's tests).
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
#include "support/no_file_table.h"
#include "support/temp_folder.h"
#include "varizove/lifecycle/templates/templates.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(NamedFiles, EveryReaderAnswersAtOnceForWhatIsNoFileAndReadsNoMoreThanItsBound) {
  const hvtest::TempFolder temp;
  struct Reader {
    const char* what;
    std::uint64_t bound;
    // True when the reader answered as for a file it cannot use.
    std::function<bool(const fs::path&)> refuses;
    // Whether a file of zeros is a file of its kind: read whole by a reader
    // that outruns its writer, the growing file is one.
    bool zerosRead = false;
  };
  const auto qt = [](const fs::path& path) { return QFile::decodeName(path.c_str()); };
  const Reader readers[] = {
      {"attached drawing", hv::kMaxDrawingBytes,
       [](const fs::path& path) {
         hv::cad::Document doc;
         const hv::cad::DxfImport read = hv::cad::ReadDxfFile(path, doc);
         return !read.read;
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
       },
       // A count of none, in the layout before the marker, and bytes after it.
       true},
      {"palette", hv::kMaxSettingsFileBytes,
       [](const fs::path& path) { return !hv::palette::ReadPalette(path).has_value(); },
       // A palette has no header: its first 68 bytes of zeros are 17 black colours.
       true},
  };
  for (const Reader& reader : readers) {
    const fs::path folder = temp.Path() / std::to_string(&reader - readers);
    fs::create_directory(folder);
    {
      // What the reader says of a file of zeros, the file another program
      // writes as a reader that outruns the writer finds it: stated above.
      SCOPED_TRACE(std::string(reader.what) + " of a file of zeros");
      const fs::path zeros = folder / "zeros";
      std::ofstream(zeros).close();
      fs::resize_file(zeros, 2 * hv::kMiB);
      EXPECT_EQ(reader.refuses(zeros), !reader.zerosRead);
    }
    hvtest::NoFileTable table(folder, reader.bound);
    for (const hvtest::NoFileRow& row : table.Rows()) {
      SCOPED_TRACE(std::string(reader.what) + " of a " + row.what);
      const std::uint64_t before = hvtest::BytesReadSoFar();
      {
        // Refused within a second; the guard only ends a run that hangs.
        const hvtest::HangGuard guard(std::string(reader.what) + " reading a " + row.what, 30s);
        const bool refused = reader.refuses(row.path);
        EXPECT_TRUE(refused || (row.growing && reader.zerosRead));
      }
      const std::uint64_t most = (row.endless ? reader.bound : 0) + 256u * 1024u;
      EXPECT_LT(hvtest::BytesReadSoFar() - before, most);
    }
  }
}

// The drawing says why it was not read: the refusal of the open, or of the
// read that went past the bound.
TEST(NamedFiles, TheDrawingTellsWhyItWasNotRead) {
  const hvtest::TempFolder temp;
  hvtest::NoFileTable table(temp.Path(), hv::kMaxDrawingBytes);
  for (const hvtest::NoFileRow& row : table.Rows()) {
    SCOPED_TRACE(row.what);
    hv::cad::Document doc;
    const hv::cad::DxfImport read = hv::cad::ReadDxfFile(row.path, doc);
    EXPECT_FALSE(read.read);
    EXPECT_TRUE(row.Refused(read.refusal)) << int(read.refusal);
  }
}

}  // namespace
