#include "platform/report/pdf_merge.h"

#include <qpdf/PDFVersion.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <memory>
#include <vector>

#include "base/c_numbers.h"

namespace hv::report {
namespace {

struct Stopped {};
struct Unwritten {};

// How much of the file is written between two questions whether to go on:
// a few milliseconds' work.
constexpr std::size_t kAskEvery = std::size_t{1} << 20;

// Hands what the writer writes on, and stops it when asked to.
class Forwarded final : public Pipeline {
 public:
  Forwarded(const PdfSink& write, const std::function<bool()>& keepGoing)
      : Pipeline("merged PDF", nullptr), write_(write), keepGoing_(keepGoing) {}
  void write(unsigned char const* data, size_t length) override {
    if (!write_(data, length)) throw Unwritten{};
    sinceAsked_ += length;
    if (sinceAsked_ < kAskEvery) return;
    sinceAsked_ = 0;
    if (keepGoing_ && !keepGoing_()) throw Stopped{};
  }
  void finish() override {}

 private:
  const PdfSink& write_;
  const std::function<bool()>& keepGoing_;
  std::size_t sinceAsked_ = 0;
};

// A part's file as qpdf reads it: its own stream over the same file, from
// the start, closed with the part.
void Open(QPDF& pdf, const std::string& name, int part) {
  const int fd = ::dup(part);
  std::FILE* file = fd < 0 || ::lseek(fd, 0, SEEK_SET) != 0 ? nullptr : ::fdopen(fd, "rb");
  if (!file) {
    if (fd >= 0) ::close(fd);
    throw std::runtime_error(name + " cannot be read: " + std::strerror(errno));
  }
  pdf.processFile(name.c_str(), file, true);
}

// A part that qpdf had to mend is not trusted: its pages might not be what
// was painted.
void Refuse(QPDF& pdf, const std::string& name) {
  if (pdf.anyWarnings()) throw std::runtime_error(name + " is damaged: " + pdf.getWarnings().front().what());
}

}  // namespace

MergedPdf MergePdfs(std::span<const int> parts, const PdfSink& write, const std::function<bool()>& keepGoing) {
  const auto goOn = [&keepGoing] { return !keepGoing || keepGoing(); };
  if (parts.empty()) return {"There are no pages to join.", false};
  // libqpdf converts the parts' reals with strtod: a point on the joining
  // thread, whatever the desktop's locale.
  const CNumbersOnThisThread numbers;
  try {
    // The parts stay open while the whole is written: the copied pages'
    // streams are read from them then.
    std::vector<std::unique_ptr<QPDF>> inputs;
    QPDF whole;
    whole.setSuppressWarnings(true);
    whole.emptyPDF();
    QPDFPageDocumentHelper pages(whole);
    PDFVersion version(1, 3);
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const std::string name = "part " + std::to_string(i + 1);
      auto& input = *inputs.emplace_back(std::make_unique<QPDF>());
      input.setSuppressWarnings(true);
      Open(input, name, parts[i]);
      version.updateIfGreater(input.getVersionAsPDFVersion());
      for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(input).getAllPages()) {
        if (!goOn()) throw Stopped{};
        pages.addPage(page, false);
      }
      Refuse(input, name);
    }
    QPDF& first = *inputs.front();
    if (QPDFObjectHandle info = first.getTrailer().getKey("/Info"); info.isDictionary() && info.isIndirect())
      whole.getTrailer().replaceKey("/Info", whole.copyForeignObject(info));
    if (QPDFObjectHandle metadata = first.getRoot().getKey("/Metadata"); metadata.isStream())
      whole.getRoot().replaceKey("/Metadata", whole.copyForeignObject(metadata));
    if (!goOn()) throw Stopped{};

    Forwarded out(write, keepGoing);
    QPDFWriter writer(whole);
    writer.setOutputPipeline(&out);
    // The parts' streams are compressed already: copied byte for byte.
    writer.setCompressStreams(false);
    writer.setDecodeLevel(qpdf_dl_none);
    writer.setMinimumPDFVersion(version);
    writer.write();
    for (std::size_t i = 0; i < inputs.size(); ++i) Refuse(*inputs[i], "part " + std::to_string(i + 1));
    Refuse(whole, "the joined file");
  } catch (const Stopped&) {
    return {{}, true};
  } catch (const Unwritten&) {
    return {"The joined file could not be written.", false};
  } catch (const std::exception& e) {
    return {e.what(), false};
  }
  return {};
}

}  // namespace hv::report
