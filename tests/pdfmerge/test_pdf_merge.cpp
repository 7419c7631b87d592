// PDF parts joined into one file: pages in order with their sizes and texts
// (read back with poppler's pdftotext and with qpdf), streams copied byte for
// byte, the first part's title, a stop at any point, a failed write of the
// joined file, damaged parts refused, and parts painted at once on the
// threads of a shared job then joined. The parts are read from their files
// and the joined file is handed on as it is made, as a report's writers do.
// Standard C++ over libqpdf: run under ThreadSanitizer by scripts/tsan.sh.
#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/jobs/shares.h"
#include "base/storage/atomic_file.h"
#include "base/storage/scratch_file.h"
#include "platform/report/pdf_merge.h"
#include "support/shell.h"
#include "support/temp_folder.h"

namespace hv::report {
namespace {

std::string Deflated(const std::string& text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string out(size, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                      static_cast<uLong>(text.size()), 9),
            Z_OK);
  out.resize(size);
  return out;
}

// A PDF as a writer of a part makes it: one page of `width` x `height`
// points per text, the text on it in Helvetica, its contents compressed;
// `title` as the document's title.
std::string PartPdf(const std::vector<std::string>& texts, int width, int height, const std::string& title) {
  std::vector<std::string> objects;  // object n + 1
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  for (std::size_t i = 0; i < texts.size(); ++i) kids += std::to_string(5 + 2 * i) + " 0 R ";
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(texts.size()) + " >>");
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  objects.push_back("<< /Title (" + title + ") /Producer (test) >>");
  for (std::size_t i = 0; i < texts.size(); ++i) {
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + " " +
                      std::to_string(height) + "] /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                      std::to_string(6 + 2 * i) + " 0 R >>");
    const std::string contents = Deflated("BT /F1 12 Tf 72 " + std::to_string(height - 72) + " Td (" + texts[i] +
                                          ") Tj ET");
    objects.push_back("<< /Length " + std::to_string(contents.size()) + " /Filter /FlateDecode >>\nstream\n" +
                      contents + "\nendstream");
  }
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t n = 0; n < objects.size(); ++n) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(n + 1) + " 0 obj\n" + objects[n] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t offset : offsets) {
    char line[21];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Info 4 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

struct Part {
  std::vector<std::string> texts;
  int width;
  int height;
};

std::vector<std::string> PartFiles(const std::vector<Part>& parts) {
  std::vector<std::string> files;
  for (std::size_t i = 0; i < parts.size(); ++i)
    files.push_back(PartPdf(parts[i].texts, parts[i].width, parts[i].height, "Part " + std::to_string(i + 1)));
  return files;
}

// A part as a writer leaves it: a scratch file holding its PDF.
storage::ScratchFile PartFile(const std::string& pdf) {
  auto file = storage::ScratchFile::Create(std::filesystem::temp_directory_path());
  EXPECT_TRUE(file.ok());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(pdf.data());
  EXPECT_TRUE(storage::WriteAll(file->Descriptor(), {bytes, pdf.size()}).ok());
  return std::move(*file);
}

// The joined file as the merge writes it, and how it went.
struct Joined {
  std::string bytes;
  MergedPdf merged;
};

Joined Merge(const std::vector<std::string>& pdfs, const std::function<bool()>& keepGoing = {}) {
  std::vector<storage::ScratchFile> files;
  std::vector<int> parts;
  for (const std::string& pdf : pdfs) parts.push_back(files.emplace_back(PartFile(pdf)).Descriptor());
  Joined joined;
  joined.merged = MergePdfs(
      parts,
      [&](const unsigned char* data, std::size_t size) {
        joined.bytes.append(reinterpret_cast<const char*>(data), size);
        return true;
      },
      keepGoing);
  return joined;
}

std::string Text(const std::string& file, int page) {
  const std::string p = std::to_string(page);
  std::string text = hvtest::Shell("pdftotext -f " + p + " -l " + p + " '" + file + "' - 2>/dev/null").out;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\f')) text.pop_back();
  return text;
}

// The raw (still compressed) contents of each page.
std::vector<std::string> RawContents(QPDF& pdf) {
  std::vector<std::string> contents;
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
    const auto data = page.getObjectHandle().getKey("/Contents").getRawStreamData();
    contents.emplace_back(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
  }
  return contents;
}

// A4 and US letter, portrait and landscape.
const std::vector<Part> kParts{
    {{"Part one, first page", "Part one, second page"}, 595, 842},
    {{"Part two, its one page"}, 842, 595},
    {{"Part three, first page", "Part three, second page", "Part three, third page"}, 612, 792},
};

TEST(PdfMerge, ThePagesFollowInTheirPartsOrderWithTheirSizesAndTexts) {
  hvtest::TempFolder folder;
  const Joined joined = Merge(PartFiles(kParts));
  ASSERT_TRUE(joined.merged.ok()) << joined.merged.failure;
  const std::string file = folder.Write("merged.pdf", joined.bytes);

  // pdfinfo's lines, their runs of spaces made one.
  std::string info;
  for (const char c : hvtest::Shell("pdfinfo -f 1 -l 6 '" + file + "' 2>&1").out)
    if (c != ' ' || info.empty() || info.back() != ' ') info += c;
  EXPECT_NE(info.find("\nPages: 6\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Title: Part 1\n"), std::string::npos) << info;
  const char* sizes[] = {"595 x 842", "595 x 842", "842 x 595", "612 x 792", "612 x 792", "612 x 792"};
  for (int page = 1; page <= 6; ++page)
    EXPECT_NE(info.find("Page " + std::to_string(page) + " size: " + sizes[page - 1] + " pts"), std::string::npos)
        << page << "\n" << info;
  const char* texts[] = {"Part one, first page",   "Part one, second page",  "Part two, its one page",
                         "Part three, first page", "Part three, second page", "Part three, third page"};
  for (int page = 1; page <= 6; ++page) EXPECT_EQ(Text(file, page), texts[page - 1]) << page;
}

TEST(PdfMerge, ThePagesStreamsAreCopiedByteForByte) {
  const std::vector<std::string> files = PartFiles(kParts);
  const Joined joined = Merge(files);
  ASSERT_TRUE(joined.merged.ok()) << joined.merged.failure;
  std::vector<std::string> expected;
  for (const std::string& file : files) {
    QPDF part;
    part.processMemoryFile("part", file.data(), file.size());
    for (std::string& contents : RawContents(part)) expected.push_back(std::move(contents));
  }
  QPDF whole;
  whole.processMemoryFile("whole", joined.bytes.data(), joined.bytes.size());
  EXPECT_EQ(RawContents(whole), expected);
  EXPECT_EQ(whole.getTrailer().getKey("/Info").getKey("/Title").getUTF8Value(), "Part 1");
  EXPECT_FALSE(whole.anyWarnings());
}

TEST(PdfMerge, AStopAtAnyQuestionEndsTheMerge) {
  const std::vector<std::string> files = PartFiles(kParts);
  int questions = 0;
  ASSERT_TRUE(Merge(files, [&] { return ++questions > 0; }).merged.ok());
  ASSERT_GT(questions, 0);
  for (int stopAt = 1; stopAt <= questions; ++stopAt) {
    SCOPED_TRACE(stopAt);
    int asked = 0;
    const MergedPdf merged = Merge(files, [&] { return ++asked < stopAt; }).merged;
    EXPECT_TRUE(merged.stopped);
    EXPECT_TRUE(merged.failure.empty());
    EXPECT_EQ(asked, stopAt);
  }
}

// The joined file is handed on as it is made, not once it is whole: a
// receiver that fails at any write ends the merge as a failure, and one that
// takes every write has the file.
TEST(PdfMerge, AFailedWriteEndsTheMergeAsAFailure) {
  const std::vector<std::string> pdfs = PartFiles(kParts);
  std::vector<storage::ScratchFile> files;
  std::vector<int> parts;
  for (const std::string& pdf : pdfs) parts.push_back(files.emplace_back(PartFile(pdf)).Descriptor());
  int writes = 0;
  std::size_t size = 0;
  ASSERT_TRUE(MergePdfs(parts, [&](const unsigned char*, std::size_t n) {
                ++writes;
                size += n;
                return true;
              }).ok());
  ASSERT_GT(writes, 2);
  for (const int failAt : {1, writes / 2, writes}) {
    SCOPED_TRACE(failAt);
    int written = 0;
    const MergedPdf merged = MergePdfs(parts, [&](const unsigned char*, std::size_t) { return ++written < failAt; });
    EXPECT_FALSE(merged.ok());
    EXPECT_FALSE(merged.stopped);
    EXPECT_FALSE(merged.failure.empty());
    EXPECT_EQ(written, failAt);
  }
  // The parts are read from their start whatever was done with them before:
  // the same file again.
  std::size_t again = 0;
  ASSERT_TRUE(MergePdfs(parts, [&](const unsigned char*, std::size_t n) {
                again += n;
                return true;
              }).ok());
  EXPECT_EQ(again, size);
}

TEST(PdfMerge, DamagedPartsAreRefused) {
  std::vector<std::string> files = PartFiles(kParts);
  const std::string whole = files[1];
  const struct {
    const char* name;
    std::string part;
  } cases[] = {
      {"not a PDF", "nothing of a PDF"},
      {"cut short", whole.substr(0, whole.size() / 2)},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    files[1] = c.part;
    const MergedPdf merged = Merge(files).merged;
    EXPECT_FALSE(merged.failure.empty());
    EXPECT_FALSE(merged.stopped);
  }
  const auto keep = [](const unsigned char*, std::size_t) { return true; };
  EXPECT_FALSE(MergePdfs({}, keep).failure.empty());
  // A part that is no open file.
  const int closed[] = {-1};
  EXPECT_FALSE(MergePdfs(closed, keep).failure.empty());
}

// As a report's PDF is written: each share of a job makes its part on its
// own thread, the parts are joined on the sharing thread; and two such
// writings at once.
TEST(PdfMerge, PartsMadeOnTheThreadsOfAJobAreJoinedInOrder) {
  constexpr std::size_t kShares = 4;
  constexpr int kPagesEach = 5;
  const auto write = [&](const std::string& name) {
    std::vector<std::string> parts(kShares);
    const bool made = jobs::RunShares(
        kShares,
        [&](std::size_t share, jobs::ShareContext& context) {
          std::vector<std::string> texts;
          for (int i = 0; i < kPagesEach; ++i) {
            texts.push_back(name + " page " + std::to_string(share * kPagesEach + i + 1));
            context.PieceDone();
          }
          parts[share] = PartPdf(texts, 595, 842, name);
          return true;
        },
        {});
    EXPECT_TRUE(made);
    return Merge(parts);
  };
  Joined first, second;
  {
    std::jthread other([&] { second = write("Second"); });
    first = write("First");
  }
  hvtest::TempFolder folder;
  for (const auto& [name, joined] : {std::pair{"First", &first}, std::pair{"Second", &second}}) {
    ASSERT_TRUE(joined->merged.ok()) << joined->merged.failure;
    const std::string file = folder.Write(std::string(name) + ".pdf", joined->bytes);
    for (int page : {1, 5, 6, 20}) EXPECT_EQ(Text(file, page), std::string(name) + " page " + std::to_string(page));
  }
}

}  // namespace
}  // namespace hv::report
