// Cut and garbled photometric files: a reader refuses them with "The format of
// file is invalid" (or reads what is still a valid file), never crashes, and
// never sizes a table by a count the file cannot hold.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/hvcompute.h"
#include "format_support.h"
#include "settings_fixture.h"
#include "support/temp_folder.h"

using hv::Code;
using namespace hvtest;

namespace {

struct Sample {
  hv::hvMatrixFormat format;
  std::string file;
  std::size_t trailing = 0;  // bytes after the last value that no reader needs
};

// A CDF table: 1872 fields of four characters, 17 a line.
std::string CdfText() {
  std::string t = "   1   0   020260101generated\r\n";
  for (int i = 0; i < 1872; ++i) {
    // The remainder keeps every number to at most three digits, so padding to four characters
    // leaves at least one space before it. 1872 is 110 x 17 + 2, so the last line holds two fields
    // and the text ends without a line break.
    const std::string v = std::to_string(i % 997);
    t += std::string(4 - v.size(), ' ') + v;
    if ((i + 1) % 17 == 0) t += "\r\n";
  }
  return t;
}

std::vector<Sample> Samples() {
  return {
      {hv::hvIESFormat, FormatData("quadrant_500lm_x2.ies")},
      {hv::hvIESFormat, FormatData("full_older.ies")},
      {hv::hvIESFormat, FormatData("full_2002_lower.ies")},
      {hv::hvIESFormat, FormatData("half_no90_lf.ies")},
      {hv::hvIESFormat, ThirdParty("ies95/absolute_photometry.ies")},
      {hv::hvIESFormat, ThirdParty("ies95/label_lines.ies")},
      {hv::hvEULUMDATFormat, FormatData("isym4_comma.ldt")},
      {hv::hvEULUMDATFormat, FormatData("isym3_wrap.ldt")},
      {hv::hvEULUMDATFormat, ThirdParty("ldt/symmetry_to_c0c90c180c270.ldt")},
      {hv::hvEULUMDATFormat, ThirdParty("ldt/relative.ldt")},
      {hv::hvCENFormat, FormatData("half.cen")},
      {hv::hvCIBFormat, FormatData("quarter.cib"), 11},
      {hv::hvINRFormat, FormatData("xy.inr")},
      {hv::hvPHILLUMFormat, FormatData("quadrant.phl"), 5},
      {hv::hvCDFFormat, ""},
  };
}

// Where the file's last value starts: a cut before it loses that value.
std::size_t LastValueStart(const std::string& text) {
  // Separators behind the last value are skipped first, then the search runs back to the separator
  // in front of it. For "10 5\r\n" end is 3, start is 2 and the result is 3, the index of the 5.
  std::size_t end = text.find_last_not_of(" \t\r\n,");
  std::size_t start = text.find_last_of(" \t\r\n,", end);
  return start == std::string::npos ? 0 : start + 1;
}

class FormatRobustness : public SettingsFixture {
 protected:
  // Writes the bytes under one fixed name, so a call replaces the file of the call before. The
  // matrix goes to out even when the read failed, which lets a test check that a refused matrix is
  // not loaded.
  hv::Status Read(const Sample& s, const std::string& bytes, std::shared_ptr<hv::Matrix>* out = nullptr) {
    const std::string file = temp.Write("sample", bytes);
    hv::Status status;
    auto m = ReadAs(s.format, file, status);
    if (out) *out = m;
    return status;
  }
  TempFolder temp;
};

// A table a reader handed over keeps the matrix's invariants.
void ExpectSound(const hv::Matrix& m, const std::string& what) {
  const hv::MatrixTable& t = m.Table_();
  ASSERT_EQ(t.intensities.size(), t.azimuths.size() * t.sites.size()) << what;
  // Both axes must ascend strictly, so a repeated angle fails too. Starting at 1 lets an empty or
  // one-element axis pass without an index below zero. A failing ASSERT leaves just this helper;
  // the calling test goes on with its next file.
  for (std::size_t i = 1; i < t.azimuths.size(); ++i) ASSERT_LT(t.azimuths[i - 1], t.azimuths[i]) << what;
  for (std::size_t i = 1; i < t.sites.size(); ++i) ASSERT_LT(t.sites[i - 1], t.sites[i]) << what;
  for (float v : t.intensities) ASSERT_TRUE(std::isfinite(v)) << what;
}

}  // namespace

std::string TextOf(const Sample& s) { return s.file.empty() ? CdfText() : FileText(s.file); }

TEST_F(FormatRobustness, CutFilesAreRefused) {
  for (const Sample& s : Samples()) {
    const std::string text = TextOf(s);
    ASSERT_GT(text.size(), s.trailing) << s.file;
    // The trailing bytes are taken off first, otherwise a word in them would pass for the last
    // value. The ASSERT above keeps this subtraction from wrapping below zero.
    const std::size_t last = LastValueStart(text.substr(0, text.size() - s.trailing));
    for (std::size_t n = 0; n < text.size(); ++n) {
      // Every cut in the header and near the end, every 13th in between.
      if (n > 400 && n + 64 < text.size() && n % 13 != 0) continue;
      std::shared_ptr<hv::Matrix> m;
      const hv::Status status = Read(s, text.substr(0, n), &m);
      const std::string what = s.file + " cut at " + std::to_string(n);
      // A cut at n keeps the bytes before n, so n equal to last drops the whole last value and the
      // file must be refused. Beyond it part of the value remains: 35 cut to 3 is still a number,
      // so a sound table is accepted as well as a refusal.
      if (n <= last) {
        EXPECT_EQ(status, Code::InvalidFileFormat) << what;
      } else if (status.ok()) {
        ExpectSound(*m, what);
      } else {
        EXPECT_EQ(status, Code::InvalidFileFormat) << what;
      }
    }
  }
}

TEST_F(FormatRobustness, GarbledFilesAreRefusedOrSound) {
  // The standard fixes the output of mt19937, so one seed gives the same garbled files on each
  // run. The samples share the generator: adding or moving one changes the variants of those after
  // it.
  std::mt19937 random(20260101);
  // The NUL is appended as a character of its own, because inside the literal it would end the
  // string.
  const std::string alphabet = std::string("0123456789-+.,eE \t\r\n=xTILNO[]") + '\0' + '\xff';
  for (const Sample& s : Samples()) {
    const std::string text = TextOf(s);
    ASSERT_FALSE(text.empty()) << s.file;
    for (int k = 0; k < 300; ++k) {
      std::string bytes = text;
      const int changes = 1 + static_cast<int>(random() % 3);
      for (int c = 0; c < changes; ++c)
        bytes[random() % bytes.size()] = alphabet[random() % alphabet.size()];
      std::shared_ptr<hv::Matrix> m;
      const hv::Status status = Read(s, bytes, &m);
      const std::string what = s.file + " variant " + std::to_string(k);
      if (status.ok()) {
        ExpectSound(*m, what);
      } else {
        EXPECT_TRUE(status == Code::InvalidFileFormat || status == Code::InterpolationError ||
                    status == Code::AzimuthDataCorrupted)
            << what << ": 0x" << std::hex << status.value();
        EXPECT_FALSE(m->Loaded()) << what;
      }
    }
  }
}

TEST_F(FormatRobustness, CountsBeyondTheFileAreRefusedBeforeSizing) {
  // Two thousand million still fits a signed 32-bit integer, so it parses as a number and must be
  // refused as a count. In the case with both counts, 70000 x 70000 is 4900000000, which would
  // wrap to 605032704 in 32 bits.
  const std::string huge = "2000000000";
  const std::string ies = "IESNA:LM-63-1995\r\nTILT=NONE\r\n1 1000 1 ";
  std::string ldt = "maker\n1\n0\n";
  struct Case {
    const char* what;
    hv::hvMatrixFormat format;
    std::string text;
  } cases[] = {
      {"IES vertical count", hv::hvIESFormat, ies + huge + " 1 1 2 0 0 0\r\n1 1 1\r\n0\r\n0\r\n5\r\n"},
      {"IES horizontal count", hv::hvIESFormat, ies + "1 " + huge + " 1 2 0 0 0\r\n1 1 1\r\n0\r\n0\r\n5\r\n"},
      {"IES both counts", hv::hvIESFormat, ies + "70000 70000 1 2 0 0 0\r\n1 1 1\r\n0\r\n0\r\n5\r\n"},
      {"LDT planes", hv::hvEULUMDATFormat, ldt + huge + "\n0\n1\n"},
      {"LDT gammas", hv::hvEULUMDATFormat, ldt + "1\n0\n" + huge + "\n"},
      {"LDT lamp sets", hv::hvEULUMDATFormat,
       ldt + "1\n0\n1\n0\nx\nx\nx\nx\nx\nx\nx\nx\nx\nx\nx\nx\nx\nx\nx\nx\nx\nx\n" + huge + "\n"},
  };
  for (const Case& c : cases) {
    hv::Status status;
    ReadAs(c.format, temp.Write("huge", c.text), status);
    EXPECT_EQ(status, Code::InvalidFileFormat) << c.what;
  }
}
