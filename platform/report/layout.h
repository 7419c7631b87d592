// Running a report: one pass of the master report's events lays its bands,
// and the sections in its containers, out into the page model.
//
// The master's page header and footer print on every page (the footer at the
// bottom margin), its report header above the page header on the first page.
// Sections in containers print neither page band. A band that does not fit
// the rest of the page moves to the next one; a band made taller by growing
// fields or rich text splits between their lines instead; a band taller than
// a page that cannot split is cut at the bottom margin. A new page before a
// band, or a page-break control, never leaves an empty page.
//
// Errors end only the event they arose in and are kept in the document's
// error list; a hook may cancel the run, which then has no pages.
#pragma once

#include <memory>
#include <optional>

#include "platform/report/fonts.h"
#include "platform/report/page_model.h"
#include "platform/widgets/number_display.h"

namespace hv::report {

class Report;

struct RunOptions {
  // The real fonts when empty.
  std::shared_ptr<const TextMeasurer> measurer;
  // The default QLocale's separators when empty.
  std::optional<hv::display::NumberSeparators> separators;
  // A run needing more pages stops with an error.
  int maxPages = 20000;
  // A section whose data has not ended after this many rows stops with an
  // error (a fetch hook that never ends the data on a band that takes no room).
  int maxRows = 1000000;
};

// Runs `master`. A report already running answers a document holding only an
// error.
std::shared_ptr<const Document> RunReport(Report& master, const RunOptions& options = {});

}  // namespace hv::report
