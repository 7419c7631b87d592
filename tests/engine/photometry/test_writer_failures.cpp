// Every writer of photometric and reflection-table files against a disk that
// fails and a target it may not take: the failure is reported, no partial file
// is left, and a file that was there stays as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/hvcompute.h"
#include "photometry/formats/format_support.h"
#include "photometry/matrix_tables.h"
#include "support/temp_folder.h"
#include "base/storage/fault_injection.h"
#include "settings_fixture.h"

using hv::Code;
using hv::storage::testing::ScopedFault;
using hv::storage::testing::Step;
using namespace hvtest;

namespace {

struct Writer {
  const char* name;
  // The exporters replace an existing file; the MAT and binary table writers
  // refuse one.
  bool replaces;
  std::function<hv::Status(const hv::Text& file)> write;
};

class WriterFailures : public SettingsFixture {
 protected:
  void SetUp() override {
    // A whole circle in 30 degree planes, sites 0 to 180 by 10: every
    // exporter writes it with the matrix's own angles.
    matrix_ = LoadedMatrix(MakeTable(Steps(0, 360, 30), Steps(0, 180, 10), [](int p, int s) {
      return 100.0f + 7.5f * static_cast<float>(p % 12) + 3.0f * static_cast<float>(s);
    }));
    host_ = std::make_shared<Host>();
    for (const char* count :
         {"<# of vertical angles>", "<# of horizontal angles>", "NPLANS", "NGAMMAS", "NCON", "NPLA"})
      host_->answers[count] = hv::Variant(std::int32_t{-1});
    host_->answers["FLUX OF LAMPS"] = hv::Variant(std::int32_t{1000});
    matrix_->Events().Advise(host_);

    ASSERT_TRUE(settings().MatrixPath(hv::hvROADFormat, U16(temp_.File(""))).ok());
    temp_.Write("road.typ", FloatBytes({2, 2, 0, 0, 0, 0.5f, 0, 1.25f, 294, 362.5f, 12, 0.5f, 0.07f}));
    road_ = hv::RoadMatrix::Create();
    ASSERT_TRUE(road_->Number(hv::Text(u"road")).ok());
    ASSERT_TRUE(road_->Loaded());
    std::filesystem::remove(temp_.File("road.typ"));
  }

  std::vector<Writer> Writers() {
    hv::Matrix& m = *matrix_;
    hv::RoadMatrix& r = *road_;
    return {
        {"IES", true, [&m](const hv::Text& f) { return hv::ExportToIES(m, f, hv::hvLM631995); }},
        {"EULUMDAT", true, [&m](const hv::Text& f) { return hv::ExportToLDT(m, f, hv::hvV1); }},
        {"CEN", true, [&m](const hv::Text& f) { return hv::ExportToCEN(m, f); }},
        {"CIE", true, [&m](const hv::Text& f) { return hv::ExportToCIE(m, f); }},
        {"CIB", true, [&m](const hv::Text& f) { return hv::ExportToCIB(m, f); }},
        {"INR", true, [&m](const hv::Text& f) { return hv::ExportToINR(m, f); }},
        {"PHILLUM", true, [&m](const hv::Text& f) { return hv::ExportToPHL(m, f); }},
        {"CDF", true, [&m](const hv::Text& f) { return hv::ExportToCDF(m, f); }},
        {"intensity table text", true,
         [&m](const hv::Text& f) { return m.ExportToASCII(f, hv::Text(u";"), hv::hvDegrees); }},
        {"reflection table text", true,
         [&r](const hv::Text& f) { return r.ExportToASCII(f, hv::Text(u";"), hv::hvDegrees); }},
        {"MAT", false, [&m](const hv::Text& f) { return m.Write(f); }},
        {"binary reflection table", false, [&r](const hv::Text& f) { return r.Write(f); }},
    };
  }

  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(temp_.File("")))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::shared_ptr<hv::Matrix> matrix_;
  std::shared_ptr<Host> host_;
  std::shared_ptr<hv::RoadMatrix> road_;
  TempFolder temp_;
};

const std::string kPrevious = "the previous file\r\n";

TEST_F(WriterFailures, EveryWriterWritesItsFile) {
  for (const Writer& w : Writers()) {
    SCOPED_TRACE(w.name);
    const std::string file = temp_.File("out");
    ASSERT_TRUE(w.write(U16(file)).ok());
    EXPECT_GE(std::filesystem::file_size(file), 52u);  // the smallest: the binary table of 13 reals
    if (w.replaces) {
      const auto first = ReadBytes(file);
      temp_.Write("out", kPrevious);
      ASSERT_TRUE(w.write(U16(file)).ok());
      EXPECT_EQ(ReadBytes(file), first);
    }
    std::filesystem::remove(file);
    EXPECT_TRUE(Listing().empty());
  }
}

TEST_F(WriterFailures, FailingWriteOrCloseLeavesNoPartialFile) {
  struct Fault {
    const char* what;
    Step step;
    int error;
  } faults[] = {
      {"disk full", Step::Write, ENOSPC},
      {"device error", Step::Write, EIO},
      {"flush fails", Step::Sync, EIO},
      {"close fails", Step::Close, EIO},
      {"close over quota", Step::Close, EDQUOT},
  };
  for (const Writer& w : Writers()) {
    for (const Fault& f : faults) {
      SCOPED_TRACE(std::string(w.name) + ", " + f.what);
      const std::string file = temp_.File("out");
      if (w.replaces) temp_.Write("out", kPrevious);
      hv::Status s;
      {
        ScopedFault fault([&f](Step step) { return step == f.step ? f.error : 0; });
        s = w.write(U16(file));
      }
      EXPECT_EQ(s, Code::CantWriteFile);
      EXPECT_EQ(s.text(), "Can't write file");
      EXPECT_FALSE(s.source().empty());
      if (w.replaces) {
        EXPECT_EQ(FileText(file), kPrevious);
        EXPECT_EQ(Listing(), std::vector<std::string>{"out"});
      } else {
        EXPECT_TRUE(Listing().empty());
      }
      std::filesystem::remove(file);
    }
  }
}

TEST_F(WriterFailures, TargetsThatCannotBeCreated) {
  for (const Writer& w : Writers()) {
    SCOPED_TRACE(w.name);
    EXPECT_EQ(w.write(U16(temp_.File("no/such/folder.out"))), Code::CantOpenFile);
    EXPECT_EQ(w.write(hv::Text()), Code::CantOpenFile);
    // A file nobody may write to is never replaced; the MAT and binary table
    // writers refuse any existing file.
    const std::string file = temp_.Write("existing.out", kPrevious);
    if (w.replaces) ::chmod(file.c_str(), 0444);
    EXPECT_EQ(w.write(U16(file)), Code::CantOpenFile);
    EXPECT_EQ(FileText(file), kPrevious);
    EXPECT_EQ(Listing(), std::vector<std::string>{"existing.out"});
    std::filesystem::remove(file);
  }
}

// An export that fails on the way, here through a header value its host gives
// and the format refuses, leaves the previous file as it was.
TEST_F(WriterFailures, RefusedExportLeavesThePreviousFile) {
  const std::string file = temp_.Write("out.ies", kPrevious);
  host_->answers["<photometric type>"] = hv::Variant(std::int32_t{7});
  EXPECT_EQ(hv::ExportToIES(*matrix_, U16(file), hv::hvLM631995), Code::E_INVALIDARG);
  EXPECT_EQ(FileText(file), kPrevious);
  EXPECT_EQ(Listing(), std::vector<std::string>{"out.ies"});
}

}  // namespace
