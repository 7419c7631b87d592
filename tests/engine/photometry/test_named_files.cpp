// The photometric files and road tables a project or a catalogue names are
// read only when they are ordinary files of a photometric file's size: a
// name that leads to a pipe nobody writes, a device, a folder or a file far
// too large fails at once, as a missing file does, and reads nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>

#include "base/ordinary_file.h"
#include "engine/hvcompute.h"
#include "engine/photometry/lamp_flux.h"
#include "support/hang_guard.h"
#include "support/temp_folder.h"

namespace {

using hv::Code;
using hv::Text;
using namespace std::chrono_literals;

class NamedPhotometricFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::mkfifo(temp_.File("pipe").c_str(), 0600), 0);
    std::filesystem::create_directory(temp_.File("folder"));
    // Sparse: past the bound without the disk space.
    std::ofstream huge(temp_.File("huge"), std::ios::binary);
    huge.seekp(static_cast<std::streamoff>(hv::kMaxPhotometryBytes));
    huge.put('\n');
  }
  // The names each reader is given: one of each kind that is no file to read.
  struct Target {
    const char* what;
    std::string path;
  };
  std::vector<Target> Targets() const {
    return {{"named pipe", temp_.File("pipe")},
            {"zero device", "/dev/zero"},
            {"folder", temp_.File("folder")},
            {"file over the bound", temp_.File("huge")},
            {"missing file", temp_.File("missing")}};
  }

 private:
  hvtest::TempFolder temp_;
};

TEST_F(NamedPhotometricFiles, EachReaderFailsAtOnceAndReadsNothing) {
  // Each reader of a named file, with what it answers for a file it cannot
  // open; true when it answered so.
  struct Reader {
    const char* what;
    std::function<bool(const std::string&)> refuses;
  };
  const auto matrixOf = [](hv::hvMatrixFormat format) {
    return [format](const std::string& path) {
      auto m = hv::Matrix::Create();
      if (!m->AutoRead(false).ok() || !m->Format(format).ok() ||
          !m->Filename(Text(hv::Utf8ToUtf16(path))).ok())
        return false;
      const hv::Status read = m->Read();
      return read == Code::CantOpenFile && read.source() == "Matrix.Matrix.1" && !m->Loaded();
    };
  };
  const Reader readers[] = {
      {"IES photometry", matrixOf(hv::hvIESFormat)},
      {"EULUMDAT photometry", matrixOf(hv::hvEULUMDATFormat)},
      {"MAT photometry", matrixOf(hv::hvMATFormat)},
      {"road table",
       [](const std::string& path) {
         auto m = hv::RoadMatrix::Create();
         const hv::Status read = m->Filename(Text(hv::Utf8ToUtf16(path)));
         return read == Code::CantOpenFile && read.source() == "RoadMatrix.RoadMatrix.1" &&
                !m->Loaded();
       }},
      {"road table as text",
       [](const std::string& path) {
         auto m = hv::RoadMatrix::Create();
         return m->ImportFromASCII(Text(hv::Utf8ToUtf16(path))) == Code::CantOpenFile &&
                !m->Loaded();
       }},
      {"lamp flux of an IES header",
       [](const std::string& path) {
         return hv::LampFluxOfFile(path, hv::hvIESFormat).kind == hv::FileLampFlux::Kind::Unknown;
       }},
      {"lamp flux of a EULUMDAT header",
       [](const std::string& path) {
         return hv::LampFluxOfFile(path, hv::hvEULUMDATFormat).kind ==
                hv::FileLampFlux::Kind::Unknown;
       }},
  };
  for (const Reader& reader : readers) {
    for (const Target& target : Targets()) {
      SCOPED_TRACE(std::string(reader.what) + " of a " + target.what);
      const std::uint64_t before = hvtest::BytesReadSoFar();
      {
        const hvtest::HangGuard guard(std::string(reader.what) + " reading a " + target.what, 30s);
        EXPECT_TRUE(reader.refuses(target.path));
      }
      EXPECT_LT(hvtest::BytesReadSoFar() - before, 64u * 1024u);
    }
  }
}

// The file that tells why: the refusal of the last open.
TEST_F(NamedPhotometricFiles, TheFileTellsWhyItWasNotOpened) {
  const hv::FileRefusal expected[] = {hv::FileRefusal::Pipe, hv::FileRefusal::Device,
                                      hv::FileRefusal::Folder, hv::FileRefusal::TooLarge,
                                      hv::FileRefusal::Missing};
  const std::vector<Target> targets = Targets();
  for (std::size_t i = 0; i < targets.size(); ++i) {
    SCOPED_TRACE(targets[i].what);
    hv::PhotometricFile file;
    EXPECT_FALSE(file.Open(targets[i].path, hv::PhotometricFile::Access::Read,
                           hv::PhotometricFile::Disposition::OpenExisting));
    EXPECT_EQ(file.Refusal(), expected[i]);
  }
}

}  // namespace
