// The run of a solution search from the batch assistant, and its Save and Save
// as: the entries go into a draft of the main window's batch, which the
// batch takes for the search or the save and keeps only when that goes
// through; the search runs on the user-interface thread under the progress
// window, and the solutions window, the statistics, the tools and the
// assistant are told the outcome.
#pragma once

#include <QString>

#include <functional>
#include <memory>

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
  // The entries written into a draft of the batch (all of it but its
  // solutions) and validated; the batch itself stays as it is. Null when
  // refused (the reason is then said and in the status bar).
  virtual std::shared_ptr<hv::StandardBatch> WriteBatch(hv::StandardBatch& batch) = 0;
  virtual void HideAssistant() = 0;
  virtual void UnloadAssistant() = 0;
  // Shows the assistant again, modal over the main window, with its entries.
  virtual void ShowAssistantAgain() = 0;
};

// The three paragraphs of the no-solution message, joined by two CR LF pairs.
QString NoSolutionText();

// Calculate: writes the entries, searches and tells the windows the outcome.
// A search of changed lists while the search stores solutions asks first,
// for it replaces them. The entries stay in the search only when the search
// completes: a search cancelled or failed leaves the search, its flags and
// its solutions as they were, and the session holds the entries (unless
// they are the search's), so that a save or a close keeps them.
void RunSearch(SearchAssistantHost& host, SearchAssistantView& view);
// Save and Save as: the entries, then the project. The entries stay in the
// search only when the file is written: a file dialog cancelled or a save
// that fails leaves the search as it was. A failure only beeps.
void SaveFromAssistant(SearchAssistantHost& host, SearchAssistantView& view);
void SaveAsFromAssistant(SearchAssistantHost& host, SearchAssistantView& view);
// Runs `save` (a save of the project) with the entries the session holds
// for its search in the search, kept there when the save writes the file.
// Entries that would drop stored solutions from the file ask first, naming
// how many: Yes saves them so, No saves the search as it was (the entries
// stay held), Cancel saves nothing. Whether `save` wrote the project.
bool SaveWithHeldEntries(SearchAssistantHost& host, const std::function<bool()>& save);

}  // namespace varizove
