// The photometric files and road tables a project or a catalogue names are
// read only when they are ordinary files of a photometric file's size, and
// never past that size: a name that leads to a pipe nobody writes, a device,
// a folder, a socket or a file far too large fails at once, as a missing file
// does, and reads nothing; a file whose size says nothing of its length
// (/proc/self/pagemap) or one another program keeps writing is read no
// further than the bound. Every format's reader is run through the table.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "base/ordinary_file.h"
#include "engine/hvcompute.h"
#include "engine/photometry/lamp_flux.h"
#include "support/hang_guard.h"
#include "support/no_file_table.h"
#include "support/temp_folder.h"

namespace {

using hv::Code;
using hv::Text;
using namespace std::chrono_literals;

// Each reader of a named file, with what it answers for a file it cannot
// open (a file read to the bound answers so too); true when it answered so,
// or, with `anyFailure`, when it failed in any way (a file read whole that
// is no file of its kind).
struct Reader {
  std::string what;
  std::function<bool(const std::string& path, bool anyFailure)> refuses;
};

bool Unopened(const hv::Status& read, std::string_view source, bool anyFailure) {
  return anyFailure ? read.failed() : read == Code::CantOpenFile && read.source() == source;
}

Reader MatrixReader(const char* what, hv::hvMatrixFormat format) {
  return {what, [format](const std::string& path, bool anyFailure) {
            auto m = hv::Matrix::Create();
            if (!m->AutoRead(false).ok() || !m->Format(format).ok() ||
                !m->Filename(Text(hv::Utf8ToUtf16(path))).ok())
              return false;
            return Unopened(m->Read(), "Matrix.Matrix.1", anyFailure) && !m->Loaded();
          }};
}

std::vector<Reader> Readers() {
  return {
      MatrixReader("MAT photometry", hv::hvMATFormat),
      MatrixReader("INR photometry", hv::hvINRFormat),
      MatrixReader("IES photometry", hv::hvIESFormat),
      MatrixReader("CEN photometry", hv::hvCENFormat),
      MatrixReader("CIB photometry", hv::hvCIBFormat),
      MatrixReader("EULUMDAT photometry", hv::hvEULUMDATFormat),
      MatrixReader("PHILLUM photometry", hv::hvPHILLUMFormat),
      MatrixReader("CIE photometry", hv::hvCIEFormat),
      MatrixReader("CDF photometry", hv::hvCDFFormat),
      {"LMT intensity table",
       [](const std::string& path, bool anyFailure) {
         auto m = hv::Matrix::Create();
         return Unopened(m->ImportFromLMT(Text(hv::Utf8ToUtf16(path))), "Matrix.Matrix.1", anyFailure) &&
                !m->Loaded();
       }},
      {"road table",
       [](const std::string& path, bool anyFailure) {
         auto m = hv::RoadMatrix::Create();
         return Unopened(m->Filename(Text(hv::Utf8ToUtf16(path))), "RoadMatrix.RoadMatrix.1", anyFailure) &&
                !m->Loaded();
       }},
      {"road table as text",
       [](const std::string& path, bool anyFailure) {
         auto m = hv::RoadMatrix::Create();
         return Unopened(m->ImportFromASCII(Text(hv::Utf8ToUtf16(path))), "RoadMatrix.RoadMatrix.1",
                         anyFailure) &&
                !m->Loaded();
       }},
      {"lamp flux of an IES header",
       [](const std::string& path, bool) {
         return hv::LampFluxOfFile(path, hv::hvIESFormat).kind == hv::FileLampFlux::Kind::Unknown;
       }},
      {"lamp flux of a EULUMDAT header",
       [](const std::string& path, bool) {
         return hv::LampFluxOfFile(path, hv::hvEULUMDATFormat).kind == hv::FileLampFlux::Kind::Unknown;
       }},
  };
}

TEST(NamedPhotometricFiles, EachReaderRefusesEveryRowOfTheTableWithinItsBound) {
  const hvtest::TempFolder temp;
  hvtest::NoFileTable table(temp.Path(), hv::kMaxPhotometryBytes);
  for (const Reader& reader : Readers()) {
    for (const hvtest::NoFileRow& row : table.Rows()) {
      SCOPED_TRACE(reader.what + " of a " + row.what);
      const std::uint64_t before = hvtest::BytesReadSoFar();
      {
        // Refused within a second; the guard only ends a run that hangs.
        const hvtest::HangGuard guard(reader.what + " reading a " + row.what, 30s);
        EXPECT_TRUE(reader.refuses(row.path.string(), row.growing));
      }
      // Nothing read, or the file up to the bound and a piece past it.
      const std::uint64_t most = (row.endless ? hv::kMaxPhotometryBytes : 0) + 128 * 1024;
      EXPECT_LT(hvtest::BytesReadSoFar() - before, most);
    }
  }
}

// The file that tells why: the refusal of the last open.
TEST(NamedPhotometricFiles, TheFileTellsWhyItWasNotOpened) {
  const hvtest::TempFolder temp;
  hvtest::NoFileTable table(temp.Path(), hv::kMaxPhotometryBytes);
  for (const hvtest::NoFileRow& row : table.Rows()) {
    SCOPED_TRACE(row.what);
    hv::PhotometricFile file;
    const bool opened = file.Open(row.path.string(), hv::PhotometricFile::Access::Read,
                                  hv::PhotometricFile::Disposition::OpenExisting);
    EXPECT_EQ(opened, file.IsOpen());
    EXPECT_TRUE(row.Refused(file.Refusal())) << int(file.Refusal());
    EXPECT_EQ(opened, file.Refusal() == hv::FileRefusal::None);
  }
}

}  // namespace
