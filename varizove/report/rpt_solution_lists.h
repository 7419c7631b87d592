// The solution lists of the solution printouts for the CIE 30.2, BS 5489
// part 2, part 3 and part 10 searches: one row per solution in the order of
// the solutions window, at most MaxIterations rows, with the placement, the
// results and the luminaire of each. Optional columns (lanes beyond the
// road's, the second driving direction, SR) take no room when not printed:
// the printed ones close up from the list's anchor. A column is at least as
// wide as its caption in the report's language. A solution met only
// within the tolerances prints in grey; a figure that meets its requirement
// only once rounded is marked, and the list's end says what the mark means.
// The captions repeat on every page the list goes on to; a matrix name too
// long for its column is shortened.
#pragma once

#include <optional>
#include <vector>

#include "varizove/report/section_frame.h"
#include "varizove/report/solution_list_layout.h"

namespace hv::reports {

// The frame every solution list shares; a list is its layout.
class rptSolutionsList : public Section {
 public:
  enum class Kind { CIE, BS2, BS3, BS10 };

 protected:
  rptSolutionsList(QString name, SectionContext context, Kind kind);
  rptSolutionsList(QString name, SectionContext context, const solution_list::Layout& layout);

 private:
  // Solutions refused at report start are that event's failure; the record
  // walk then ends at once instead of reporting the same refusal again.
  bool refused_ = false;
  // The room each column's caption needs, measured at report start.
  std::vector<int> captionWidths_;
  // The room each number column's widest printed figure needs, measured at
  // report start over the rows printed (0 for a column of no figure).
  std::vector<int> figureWidths_;
  // The room the search's longest luminaire name needs, measured at report start.
  int matrixWidth_ = 0;
  // Each column's requirement, read at report start (none for a figure no
  // requirement is compared with).
  std::vector<std::optional<float>> requirements_;
  // Whether a printed row marked a figure met only once rounded.
  bool roundedMarked_ = false;
};

class rptSolutionsCIE : public rptSolutionsList {
 public:
  explicit rptSolutionsCIE(SectionContext context);
};

class rptSolutionsBS2 : public rptSolutionsList {
 public:
  explicit rptSolutionsBS2(SectionContext context);
};

class rptSolutionsBS3 : public rptSolutionsList {
 public:
  explicit rptSolutionsBS3(SectionContext context);
};

class rptSolutionsBS10 : public rptSolutionsList {
 public:
  explicit rptSolutionsBS10(SectionContext context);
};

}  // namespace hv::reports
