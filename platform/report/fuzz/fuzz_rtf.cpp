// Feeds arbitrary bytes to the rich-text parsing stage. Whatever it builds
// must keep its promises: table rows hold an edge for every cell, pictures
// were checked against their headers and stay within the pixel limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/report/rtf_parser.h"

namespace rtf = hv::report::rtf;

namespace {

void CheckParagraph(const rtf::Paragraph& paragraph) {
  for (const rtf::Run& run : paragraph.runs) {
    if (!run.picture) continue;
    const rtf::Picture& p = *run.picture;
    if (p.pixelWidth <= 0 || p.pixelHeight <= 0 ||
        static_cast<std::int64_t>(p.pixelWidth) * p.pixelHeight > rtf::kMaxPicturePixels)
      std::abort();
  }
  if (paragraph.halfPoints <= 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parsed = rtf::Parse(std::span<const std::uint8_t>(data, size));
  const auto* document = std::get_if<rtf::Document>(&parsed);
  if (!document) return 0;
  for (const rtf::Block& block : document->blocks) {
    if (const auto* paragraph = std::get_if<rtf::Paragraph>(&block)) {
      CheckParagraph(*paragraph);
      continue;
    }
    const auto& row = std::get<rtf::TableRow>(block);
    if (row.cellRight.size() != row.cells.size()) std::abort();
    for (const auto& cell : row.cells)
      for (const auto& paragraph : cell.paragraphs) CheckParagraph(paragraph);
  }
  return 0;
}
