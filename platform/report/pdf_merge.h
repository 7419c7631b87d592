// PDF files joined into one, for a document written in parts at once.
// Standard C++ over libqpdf, so that it is checked by ThreadSanitizer apart
// from Qt.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hv::report {

struct [[nodiscard]] MergedPdf {
  std::vector<std::uint8_t> bytes;  // the whole file, empty unless it was made
  std::string failure;              // why it could not be made
  bool stopped = false;             // `keepGoing` answered false
};

// The pages of `parts` one after the other in their order, as one file: each
// page with what it uses (fonts, images, contents) copied as it is, its
// streams neither decoded nor compressed again; the document information
// (title, producer, dates) and metadata of the first part are the whole's.
// `keepGoing` is asked between pages and while the file is put together;
// when it answers false the merge ends with nothing made. The parts are only
// read, and must stay as they are until this returns. Any number of merges
// may run at once on their own threads.
MergedPdf MergePdfs(std::span<const std::string_view> parts, const std::function<bool()>& keepGoing = {});

}  // namespace hv::report
