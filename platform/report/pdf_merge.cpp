#include "platform/report/pdf_merge.h"

#include <qpdf/PDFVersion.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <stdexcept>
#include <string>
#include <memory>

namespace hv::report {
namespace {

struct Stopped {};

// How much of the file is written between two questions whether to go on:
// a few milliseconds' work.
constexpr std::size_t kAskEvery = std::size_t{1} << 20;

// Keeps what the writer writes, and stops it when asked to.
class Collected final : public Pipeline {
 public:
  Collected(std::vector<std::uint8_t>& bytes, const std::function<bool()>& keepGoing)
      : Pipeline("merged PDF", nullptr), bytes_(bytes), keepGoing_(keepGoing) {}
  void write(unsigned char const* data, size_t length) override {
    bytes_.insert(bytes_.end(), data, data + length);
    sinceAsked_ += length;
    if (sinceAsked_ < kAskEvery) return;
    sinceAsked_ = 0;
    if (keepGoing_ && !keepGoing_()) throw Stopped{};
  }
  void finish() override {}

 private:
  std::vector<std::uint8_t>& bytes_;
  const std::function<bool()>& keepGoing_;
  std::size_t sinceAsked_ = 0;
};

// A part that qpdf had to mend is not trusted: its pages might not be what
// was painted.
void Refuse(QPDF& pdf, const std::string& name) {
  if (pdf.anyWarnings()) throw std::runtime_error(name + " is damaged: " + pdf.getWarnings().front().what());
}

}  // namespace

MergedPdf MergePdfs(std::span<const std::string_view> parts, const std::function<bool()>& keepGoing) {
  const auto goOn = [&keepGoing] { return !keepGoing || keepGoing(); };
  if (parts.empty()) return {{}, "There are no pages to join.", false};
  MergedPdf merged;
  try {
    // The parts stay open while the whole is written: the copied pages'
    // streams are read from them then.
    std::vector<std::unique_ptr<QPDF>> inputs;
    QPDF whole;
    whole.setSuppressWarnings(true);
    whole.emptyPDF();
    QPDFPageDocumentHelper pages(whole);
    PDFVersion version(1, 3);
    std::size_t size = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const std::string name = "part " + std::to_string(i + 1);
      auto& input = *inputs.emplace_back(std::make_unique<QPDF>());
      input.setSuppressWarnings(true);
      input.processMemoryFile(name.c_str(), parts[i].data(), parts[i].size());
      version.updateIfGreater(input.getVersionAsPDFVersion());
      for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(input).getAllPages()) {
        if (!goOn()) throw Stopped{};
        pages.addPage(page, false);
      }
      Refuse(input, name);
      size += parts[i].size();
    }
    QPDF& first = *inputs.front();
    if (QPDFObjectHandle info = first.getTrailer().getKey("/Info"); info.isDictionary() && info.isIndirect())
      whole.getTrailer().replaceKey("/Info", whole.copyForeignObject(info));
    if (QPDFObjectHandle metadata = first.getRoot().getKey("/Metadata"); metadata.isStream())
      whole.getRoot().replaceKey("/Metadata", whole.copyForeignObject(metadata));
    if (!goOn()) throw Stopped{};

    merged.bytes.reserve(size);
    Collected out(merged.bytes, keepGoing);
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
    return {{}, {}, true};
  } catch (const std::exception& e) {
    return {{}, e.what(), false};
  }
  return merged;
}

}  // namespace hv::report
