// PDF files joined into one, for a document written in parts at once.
// Standard C++ over libqpdf, so that it is checked by ThreadSanitizer apart
// from Qt.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>

namespace hv::report {

struct [[nodiscard]] MergedPdf {
  std::string failure;   // why the file could not be made; empty when it was
  bool stopped = false;  // `keepGoing` answered false
  bool ok() const { return failure.empty() && !stopped; }
};

// Takes the joined file's bytes as they are made, in their order; answers
// false when it could not keep them.
using PdfSink = std::function<bool(const unsigned char* data, std::size_t size)>;

// The pages of `parts` one after the other in their order, as one file given
// to `write` as it is made, never held whole: each page with what it uses
// (fonts, images, contents) copied as it is, its streams neither decoded nor
// compressed again; the document information (title, producer, dates) and
// metadata of the first part are the whole's. A part is an open file (a
// descriptor) holding a whole PDF, read from its start; it stays open and as
// it is until this returns. `keepGoing` is asked between pages and while the
// file is put together; when it answers false, or `write` does, the merge
// ends there. Unless it succeeds, what `write` was given is no file. Any
// number of merges may run at once on their own threads.
MergedPdf MergePdfs(std::span<const int> parts, const PdfSink& write,
                    const std::function<bool()>& keepGoing = {});

}  // namespace hv::report
