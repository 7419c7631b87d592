/*
 * Builds two tables of minimum, maximum, average and uniformity ratios for one grid, the first
 * running over configurations and the second over quantities. The constructors lay out the bands
 * and attach handlers that run later, while the report prints. A fetch handler picks the next row
 * and leaves it in the section's counters; the format handlers then read those counters, look up
 * the project and grid again and write the cells. counter_ stands one past the index it describes,
 * so the formatting code subtracts one. Both tables share AddColumns for the fields and FillRow
 * for the figures.
 */
#include "varizove/report/rpt_grid_summaries.h"

#include <array>

#include "engine/hvcompute.h"
#include "varizove/report/grid_section_parts.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/app_state.h"
#include "varizove/services/project_procedures.h"
#include "varizove/services/procedures.h"

namespace hv::reports {

using mdlGlobal::ValueOrThrow;
using namespace grid;

namespace {

const QColor kGrey(224, 224, 224);

// The fields of the detail band, rewritten for every row. AddColumns fills this by position, so
// the member order must match its return list.
struct Columns {
  report::Field* description;
  report::Field* min;
  report::Field* max;
  report::Field* ave;
  report::Field* minMax;
  report::Field* minAve;
};

// One summary row of quantity `code` on the grid in configuration `cfg`.
void FillRow(const Columns& row, const hv::Grid& grid, std::int32_t code, std::int32_t cfg,
             std::int32_t ext, bool weighted) {
  const hvPrecisionCode precision = QuantityPrecision(code);
  const auto summary = [&](std::int32_t which) {
    return ValueOrThrow(grid.Summary(code, which, cfg, ext));
  };
  row.min->SetText(QuantityText(summary(hvMin), precision));
  row.max->SetText(QuantityText(summary(hvMax), precision));
  // The weighted flag picks the average here and the divisor of the minimum-to-average ratio
  // below; the two must agree, or the ratio would not belong to the average printed beside it.
  row.ave->SetText(QuantityText(summary(weighted ? hvWAve : hvAAve), precision));
  // The fields are the same on every row: each row starts from the font of the layout.
  const auto uniformity = [&](report::Field& field, std::int32_t which) {
    // The ratio is read only where UniformityExists confirms it; otherwise the cell gets the
    // not-computed text. The minimum's font serves as the starting font because that field is
    // filled with plain SetText and never fitted.
    FitText(field,
            mdlGlobal::UniformityExists(grid, code, which, cfg, ext) ? QuantityText(summary(which), hvPrecisionPE)
                                                                     : NotComputedText(),
            row.min->Font());
  };
  uniformity(*row.minAve, weighted ? hvMinOnWAve : hvMinOnAAve);
  uniformity(*row.minMax, hvMinOnMax);
}

// Lefts and widths run in the order minimum, maximum, average, minimum to maximum, minimum to
// average, the same order as the caption tables in the constructors.
Columns AddColumns(report::Band& detail, int descriptionLeft, int descriptionWidth,
                   const std::array<int, 5>& lefts, const std::array<int, 5>& widths) {
  const auto field = [&](const char* name, int left, int width) {
    auto& made = AddField(detail, QString::fromLatin1(name), left, 0, width, 255);
    made.SetAlignment(Qt::AlignRight);
    return &made;
  };
  auto* description = &AddField(detail, QStringLiteral("txtDescription"), descriptionLeft, 0,
                                descriptionWidth, 255);
  // The initialisation is positional and the members share one type, so swapping two entries would
  // compile and print figures under the wrong caption.
  return {description,
          field("txtMin", lefts[0], widths[0]),
          field("txtMax", lefts[1], widths[1]),
          field("txtAve", lefts[2], widths[2]),
          field("txtMinMax", lefts[3], widths[3]),
          field("txtMinAve", lefts[4], widths[4])};
}

}  // namespace

rptSummaryGridClc::rptSummaryGridClc(SectionContext context)
    : Section(QStringLiteral("rptSummaryGridClc"), std::move(context)) {
  AddBand(report::BandKind::PageHeader, QStringLiteral("PageHeader"), 0);
  report::Band& header = AddBand(report::BandKind::GroupHeader, QStringLiteral("Header"), 600);
  report::Band& detail = AddBand(report::BandKind::Detail, QStringLiteral("Detail"), 255);
  AddBand(report::BandKind::GroupFooter, QStringLiteral("Footer"), 45);
  AddBand(report::BandKind::PageFooter, QStringLiteral("PageFooter"), 0);

  auto& calculation = AddLabel(header, QStringLiteral("lblCalculation"), 298, 28, 8390, 255);
  calculation.SetFont(report::TextFont(QStringLiteral("Arial"), 8, true));
  const struct {
    const char* name;
    int left, width;
    std::int32_t text;
  } captions[] = {{"lblConfiguration", 450, 4200, 191}, {"lblMin", 4660, 870, 99},
                  {"lblMax", 5530, 870, 101},           {"lblAverage", 6400, 870, 100},
                  {"lblMinMax", 7280, 870, 104},        {"lblMinAverage", 8160, 870, 102}};
  // Pairs each label with its text number, so that the wording is looked up when the report starts
  // and not when the section is made.
  std::vector<std::pair<report::Label*, std::int32_t>> labels;
  for (const auto& caption : captions) {
    auto& label =
        AddLabel(header, QString::fromLatin1(caption.name), caption.left, 330, caption.width, 270);
    // Only the configuration caption, at 450, stays off the right alignment; the others line up
    // with the right-aligned figures below them.
    if (caption.left > 450) label.SetAlignment(Qt::AlignRight);
    labels.emplace_back(&label, caption.text);
  }
  // Index 3 is lblAverage in the captions array; reordering that array means changing this index.
  report::Label* average = labels[3].first;
  const Columns row =
      AddColumns(detail, 450, 4200, {4660, 5530, 6400, 7280, 8160}, {870, 870, 870, 870, 870});

  events.reportStart = [labels] {
    for (const auto& [label, text] : labels) label->SetCaption(ReportText(text));
  };
  // These read the members at each call, so the handlers see the values in force when they run.
  const auto code = [this] { return Member(QStringLiteral("eCode")).toInt(); };
  const auto gridIndex = [this] { return Member(QStringLiteral("iGrid")).toInt(); };
  const auto ext = [this] { return Member(QStringLiteral("iExt")).toInt(); };

  // The rows are the enabled configurations, read afresh at every fetch.
  events.fetchData = [this](bool& endOfData) {
    const auto configurations = ProjectOf(*this).Configurations();
    // Skips disabled configurations, then steps past the one found. With 0 and 2 enabled and 1
    // disabled, the fetches leave counter_ at 1 and then 3, giving rows for configurations 0 and
    // 2; the third fetch finds 3 >= 3 and ends the data.
    while (counter_ < configurations->Count() &&
           !ValueOrThrow(configurations->Item(counter_))->Enabled())
      ++counter_;
    if (counter_ >= configurations->Count()) {
      endOfData = true;
      return;
    }
    ++counter_;
  };
  // calculation is itself a reference, so capturing it by reference binds to the label and not to
  // a constructor local; average is a pointer and is copied.
  header.events.format = [=, this, &calculation] {
    const auto grid = GridOf(*this, gridIndex());
    const hv::Project& project = ProjectOf(*this);
    // Before any row the test asks for configuration -1, which fails.
    average->SetCaption(AverageCaption(Weighted(project, *grid, code(), counter_ - 1, ext())));
    calculation.SetCaption(QuantityHeading(project, *grid, code(), ext()));
  };
  detail.events.format = [=, this] {
    // Nothing has been fetched yet, so there is no configuration to print.
    if (counter_ < 1) return;
    const std::int32_t c = counter_ - 1;
    const hv::Project& project = ProjectOf(*this);
    const auto configuration = ValueOrThrow(project.Configurations()->Item(c));
    row.description->SetText(mdlGlobal::NodeLabel(
        ReportText(191), PlainText(configuration->Description()), configuration->ID()));
    const auto grid = GridOf(*this, gridIndex());
    FillRow(row, *grid, code(), c, ext(), Weighted(project, *grid, code(), c, ext()));
  };
}

rptSummaryGridMonoClc::rptSummaryGridMonoClc(SectionContext context)
    : Section(QStringLiteral("rptSummaryGridMonoClc"), std::move(context)) {
  AddBand(report::BandKind::PageHeader, QStringLiteral("PageHeader"), 0);
  report::Band& header = AddBand(report::BandKind::GroupHeader, QStringLiteral("Header"), 345);
  report::Band& detail = AddBand(report::BandKind::Detail, QStringLiteral("Detail"), 255);
  AddBand(report::BandKind::GroupFooter, QStringLiteral("Footer"), 60);
  AddBand(report::BandKind::PageFooter, QStringLiteral("PageFooter"), 0);

  const struct {
    const char* name;
    int left, width;
    std::int32_t text;
  } captions[] = {{"lblGrid", 360, 5080, 197},   {"lblMin", 5457, 864, 99},
                  {"lblMax", 6335, 822, 101},    {"lblAverage", 7172, 808, 100},
                  {"lblMinMax", 7994, 822, 104}, {"lblMinAverage", 8830, 864, 102}};
  std::vector<std::pair<report::Label*, std::int32_t>> labels;
  for (const auto& caption : captions) {
    auto& label =
        AddLabel(header, QString::fromLatin1(caption.name), caption.left, 71, caption.width, 269);
    label.SetFont(report::TextFont(QStringLiteral("Arial"), 8.5, true));
    label.SetAlignment(Qt::AlignHCenter);
    label.SetBackColor(kGrey);
    labels.emplace_back(&label, caption.text);
  }
  report::Label* gridLabel = labels[0].first;
  report::Label* average = labels[3].first;
  // A grid's long name is shortened to its column.
  gridLabel->SetElides(true);
  const Columns row =
      AddColumns(detail, 360, 5080, {5457, 6335, 7172, 7994, 8830}, {864, 822, 808, 822, 879});

  events.reportStart = [labels] {
    for (const auto& [label, text] : labels) label->SetCaption(ReportText(text));
  };
  const auto gridIndex = [this] { return Member(QStringLiteral("iGrid")).toInt(); };
  // Restarts the walk at the first quantity and first extension.
  events.dataInitialize = [this] {
    step_ = 0;
    counter_ = 0;
  };
  // Walks kSteps, resuming at step_. The data ends unless a row is found. For a grid computing
  // illuminance and two semi-cylindrical directions, the rows carry counter_ 0, 1 and 2, hence
  // extensions -1, 0 and 1; the fourth fetch runs step_ up to 7 and ends.
  events.fetchData = [=, this](bool& endOfData) {
    endOfData = true;
    const auto grid = GridOf(*this, gridIndex());
    static const std::int32_t kSteps[] = {hvIlluminance, hvLuminance,     hvIntensity,
                                          hvHemiSpheric, hvHemiCylindric, hvRadialIlluminance,
                                          hvILE};
    // The bound is the number of entries in kSteps and must change with it.
    while (step_ < 7) {
      const std::int32_t code = kSteps[step_];
      const bool computed = ValueOrThrow(grid->Calculation(code));
      if (code == hvHemiCylindric || code == hvRadialIlluminance) {
        // A grid has directions only while it computes the semi-cylindrical illuminance.
        const std::int32_t rows = !computed ? 0
                                  : code == hvHemiCylindric
                                      ? ValueOrThrow(grid->Directions())->Count()
                                      : ProjectOf(*this).Cameras()->Count();
        // step_ stays put while directions or cameras remain, so the next fetch returns to the
        // same quantity with the next extension.
        if (computed && counter_ < rows) {
          quantity_ = code;
          ++counter_;
          endOfData = false;
          return;
        }
        // Needed so that radial illuminance starts at camera 0 after the directions, and ILE gets
        // extension -1.
        counter_ = 0;
        ++step_;
        continue;
      }
      // Advancing before the test keeps a computed quantity from being returned again at the next
      // fetch.
      ++step_;
      if (computed) {
        quantity_ = code;
        endOfData = false;
        return;
      }
    }
  };
  header.events.format = [=, this] {
    const auto grid = GridOf(*this, gridIndex());
    gridLabel->SetCaption(
        mdlGlobal::NodeLabel(ReportText(197), GridName(ProjectOf(*this), gridIndex()), grid->ID()));
    // The caption follows the quantity current when the header is formatted, in configuration 0.
    average->SetCaption(
        AverageCaption(Weighted(ProjectOf(*this), *grid, quantity_, 0, counter_ - 1)));
  };
  detail.events.format = [=, this] {
    // Zero is the initial value, held until a fetch has chosen a quantity.
    if (quantity_ == 0) return;
    const auto grid = GridOf(*this, gridIndex());
    const hv::Project& project = ProjectOf(*this);
    // -1 for quantities without directions or cameras, otherwise the zero-based direction or
    // camera.
    const std::int32_t e = counter_ - 1;
    row.description->SetText(QuantityHeading(project, *grid, quantity_, e));
    // A grid computing ILE prints arithmetic averages in every row.
    const bool weighted =
        !ValueOrThrow(grid->Calculation(hvILE)) && Weighted(project, *grid, quantity_, 0, e);
    FillRow(row, *grid, quantity_, 0, e, weighted);
  };
}

}  // namespace hv::reports
