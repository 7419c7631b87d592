// What the report tests share: a measurer with exact widths, runs with it,
// finders over the page model and small reports to hold in containers.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <vector>

#include "platform/report/layout.h"
#include "platform/report/report.h"

namespace hv::report::test {

// Every character is `charWidth` twips wide, every line `lineHeight` high.
class FixedMeasurer final : public TextMeasurer {
 public:
  FixedMeasurer(double charWidth = 100, double lineHeight = 200) : charWidth_(charWidth), lineHeight_(lineHeight) {}
  double Width(const QString& text, const TextFont&) const override { return text.size() * charWidth_; }
  double LineHeight(const TextFont&) const override { return lineHeight_; }

 private:
  double charWidth_;
  double lineHeight_;
};

inline constexpr double kLineHeight = 200;
inline constexpr double kTop = 720;
inline constexpr double kLeft = 723;
inline constexpr double kPageBottom = 16838 - 720;

// Runs with FixedMeasurer and the separators "." and ",".
inline std::shared_ptr<const Document> RunFixed(Report& report, RunOptions options = {}) {
  options.measurer = std::make_shared<FixedMeasurer>();
  if (!options.separators) options.separators = hv::display::NumberSeparators{".", ","};
  return RunReport(report, options);
}

// A placed item and the page (0-based) it is on.
template <class T>
struct Placed {
  const T* item;
  int page;
};

// Every item of type T that `control` of `report` made, in page order.
template <class T>
std::vector<Placed<T>> ItemsOf(const Document& document, const QString& control, const QString& report = {}) {
  std::vector<Placed<T>> found;
  for (int p = 0; p < document.PageCount(); ++p) {
    for (const PageItem& item : document.pages[p].items) {
      const T* typed = std::get_if<T>(&item);
      if (typed && typed->style->source.control == control &&
          (report.isEmpty() || typed->style->source.report == report)) {
        found.push_back({typed, p});
      }
    }
  }
  return found;
}

// The texts `control` printed, in page order.
inline QStringList TextsOf(const Document& document, const QString& control, const QString& report = {}) {
  QStringList texts;
  for (const auto& placed : ItemsOf<TextItem>(document, control, report)) texts << placed.item->text;
  return texts;
}

// The page with every text printed with its frame as its background, text
// and borders apart, as separate items print them.
Page FramesApart(const Page& page);

// The highest and lowest page y of the items a report made on a page.
struct Extent {
  double top = 1e300;
  double bottom = -1e300;
  bool empty() const { return top > bottom; }
};
Extent ExtentOf(const Document& document, int page, const QString& report);

// Rows held in memory, one map per row.
class TableRows final : public RowSource {
 public:
  explicit TableRows(std::vector<QVariantMap> rows) : rows_(std::move(rows)) {}
  bool Next() override { return ++current_ < static_cast<int>(rows_.size()); }
  QVariant Value(const QString& field) const override { return rows_.at(current_).value(field); }

 private:
  std::vector<QVariantMap> rows_;
  int current_ = -1;
};

// A table section as the sections write one: a record counter raised by its
// fetch hook up to `rows`, a group header above and a group footer below the
// rows, each row printing its number in "txtRow". Heights: header, detail,
// footer. With a log, every event appends "<name>:<event>".
struct TableLayout {
  QString name;
  int rows = 0;
  int header = 300;
  int detail = 250;
  int footer = 100;
  QStringList* log = nullptr;
};
ReportPtr<> MakeTable(const TableLayout& table);

// A report with one Detail band of `height` and no fetch hook, holding a
// label "lblTitle".
ReportPtr<> MakeTitle(const QString& name, int height, QStringList* log = nullptr);

// The master: page header (`pageHeader` high, a label "lblProject") and page
// footer (`pageFooter` high, page-number field "txtPage" and page-count field
// "txtPageCount"), and a Detail band 0 high receiving the containers.
struct MasterLayout {
  int pageHeader = 400;
  int pageFooter = 300;
  QStringList* log = nullptr;
};
ReportPtr<> MakeMaster(const MasterLayout& layout);

// Adds a container at `top` of the master's Detail band holding `section`.
SubReport& AddSection(Report& master, const QString& name, int top, ReportPtr<> section);

}  // namespace hv::report::test
