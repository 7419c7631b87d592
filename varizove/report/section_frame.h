// The frame every section of the project report and of the solution
// printouts follows: what a section is given when it is made (the project or
// the search, the settings and the few values of the main program the sections
// read), the members its builder sets by name, the record counter of sections
// that print one row per item, the texts, the numbers and the one join of a
// folder and a picture or document name.
#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/types.h"
#include "engine/photometry/photometry_types.h"
#include "platform/report/report.h"
#include "varizove/services/state_machine.h"
#include "varizove/services/app_settings.h"

namespace hv {
class Contouring;
class Project;
class StandardBatch;
namespace widgets {
class ImageList;
}
}  // namespace hv

namespace hv::reports {

class DesignView;

// What a section reads of the program, given when it is made.
struct SectionContext {
  std::shared_ptr<hv::Project> project;     // masterProject; none in a printout without a project
  const hv::StandardBatch* batch = nullptr;  // masterBatch of the solution printouts
  mdlGlobal::AppSettings settings;           // folders, logo, address, ViewSR, MaxIterations, ...
  // The solutions window's solution index of a 1-based row of its list.
  std::function<std::int32_t(std::int32_t row)> RetrieveIndex;
  const hv::widgets::ImageList* ilsButton = nullptr;
  // The report bar's page counter (the master report's page start).
  std::function<void(std::int32_t current, std::int32_t count, bool progress)> UpdatePages;
  // The grid-result view being added; a section made while it is set keeps a copy.
  const varizove::SettingView* sv = nullptr;
  // The design window's view the picture sections borrow; none without one.
  DesignView* designView = nullptr;
  // The contouring the last iso-curve or shading section made, which the
  // next one of the same grid result takes instead of making it again (a
  // grid's iso curves and its shading come from one contouring); none
  // outside a report's generation.
  struct LastContouring {
    std::int32_t grid = -1, cfg = -1, ext = -1, calculation = -1;
    std::shared_ptr<hv::Contouring> contouring;
  };
  std::shared_ptr<LastContouring> lastContouring;
};

class Section : public report::Report {
 public:
  Section(QString name, SectionContext context);

  const SectionContext& Context() const { return context_; }
  const std::shared_ptr<hv::Project>& Project() const { return context_.project; }
  // The grid-result view as it was when the section was made.
  const std::optional<varizove::SettingView>& View() const { return view_; }

  // The public members a builder sets by name, kept in the order they were set.
  void SetMember(const QString& name, const QVariant& value);
  // The member's value; an unset member is invalid (its type's default).
  QVariant Member(const QString& name) const;
  const std::vector<std::pair<QString, QVariant>>& Members() const { return members_; }

  // While a row is formatted: the 0-based index of its item plus one; 0
  // before the first row.
  std::int32_t Counter() const { return counter_; }

 protected:
  // One row per item: `count` is read at every fetch; the data ends once the
  // counter has reached it, else the counter grows by one. Format hooks do
  // nothing while Counter() is 0.
  void FetchRows(std::function<std::int32_t()> count);

 private:
  SectionContext context_;
  std::optional<varizove::SettingView> view_;
  std::vector<std::pair<QString, QVariant>> members_;
  std::int32_t counter_ = 0;
};

// Report text `id` (the library's own answer for a number it lacks; empty
// without a report text object), and the same followed by " :" for a caption
// in front of a value.
QString ReportText(std::int32_t id);
QString CaptionText(std::int32_t id);

// A value as text with an explicit pattern ("0", "0.000"), or with the
// engine's pattern of a result quantity; both with the user's separators. An
// empty value (no SR, a constraint value not set) prints as an empty text.
QString NumberText(std::optional<double> value, const QString& pattern);
QString PrecisionNumberText(std::optional<double> value, hvPrecisionCode code);

// A text of the engine as the page prints it (absent and empty alike).
QString PlainText(const hv::Text& text);

// The file a picture name of the project or the catalogue names in `folder`:
// folder and name joined by exactly one separator, "\" in the name read as a
// separator, and when no file has the exact name, the file of that name in
// the same folder without regard to letter case. Empty when there is no such
// file, and for a name that is empty, absolute or holds a ".." part (the join
// never leaves its folder).
QString PictureFile(const QString& folder, const QString& name);
// The same for a catalogue document name, which names one file: a name the
// catalogue's rule refuses (a folder separator, a wildcard, "." or "..") finds
// nothing.
QString DocumentFile(const QString& folder, const QString& name);

}  // namespace hv::reports
