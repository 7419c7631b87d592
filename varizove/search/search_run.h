// The run of a solution search from the batch assistant, and its Save and Save
// as: the entries go into the main window's batch, the search runs on the
// user-interface thread under the progress window, and the solutions window,
// the statistics, the tools and the assistant are told the outcome.
#pragma once

#include <QString>

#include "base/status.h"

namespace hv {
class StandardBatch;
}

namespace varizove {

class SearchAssistantHost;

// What the run asks of the assistant window.
class SearchAssistantView {
 public:
  virtual ~SearchAssistantView() = default;
  // The entries into the batch; false when refused (the reason is then in
  // the status bar and the batch untouched).
  virtual bool WriteBatch(hv::StandardBatch& batch) = 0;
  virtual void HideAssistant() = 0;
  virtual void UnloadAssistant() = 0;
  // Shows the assistant again, modal over the main window, with its entries.
  virtual void ShowAssistantAgain() = 0;
};

// The three paragraphs of the no-solution message, joined by two CR LF pairs.
QString NoSolutionText();

// Calculate: writes the entries, searches and tells the windows the outcome.
void RunSearch(SearchAssistantHost& host, SearchAssistantView& view);
// Save and Save as: the entries, then the project. A failure only beeps.
void SaveFromAssistant(SearchAssistantHost& host, SearchAssistantView& view);
void SaveAsFromAssistant(SearchAssistantHost& host, SearchAssistantView& view);

}  // namespace varizove
