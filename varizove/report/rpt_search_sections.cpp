#include "varizove/report/rpt_search_sections.h"
#include "varizove/report/flux_caption.h"

#include <array>

#include "engine/hvcompute.h"
#include "engine/standards/standard_batch.h"
#include "engine/standards/variations.h"
#include "varizove/report/grid_section_parts.h"
#include "varizove/report/rpt_batch_sections.h"
#include "varizove/report/rpt_solution_lists.h"
#include "varizove/report/rpt_solutions_cen.h"
#include "varizove/report/section_factory.h"
#include "varizove/services/entry_guard.h"

namespace hv::reports {

using mdlGlobal::ValueOrThrow;
using namespace grid;

namespace {

template <class T>
SectionMaker MakerOf() {
  return [](const SectionContext& context) { return report::CreateReport<T>(context); };
}

}  // namespace

const hv::StandardBatch& BatchOf(const Section& section) {
  if (!section.Context().batch)
    throw mdlGlobal::StatusError(Code::E_POINTER, QStringLiteral("No search is printed."));
  return *section.Context().batch;
}

rptStandardBatch2::rptStandardBatch2(SectionContext context)
    : Section(QStringLiteral("rptStandardBatch2"), std::move(context)) {
  report::Band& detail = DetailOnly(*this, 2295);
  auto& title = AddLabel(detail, QStringLiteral("lblTitle"), 30, 75, 3630, 285);
  title.SetFont(report::TextFont(QStringLiteral("Arial"), 8.5, true));
  AddLine(detail, QStringLiteral("Line1"), 81, 423, 10305, 423);
  // Each caption's report text, followed by " :" in front of a row.
  struct Caption {
    report::Label* label;
    std::int32_t text;
    bool colon;
  };
  std::vector<Caption> captions{{&title, 164, false}};
  const struct {
    const char* name;
    int left;
    std::int32_t text;
  } columns[] = {{"Min", 1947, 99}, {"Max", 2947, 101}, {"Step", 3947, 168}};
  // The value columns stand far enough right for the longest row caption,
  // and far enough apart for the longest column caption, in every language;
  // each column caption ends where its values end.
  constexpr int kCaptionRight = 1875, kColumnCaption = 1000, kUnitLeft = 4700;
  for (const auto& column : columns) {
    auto& caption = AddLabel(detail, QStringLiteral("lbl") + QLatin1String(column.name),
                             column.left + 684 - kColumnCaption, 501, kColumnCaption, 288);
    caption.SetFont(report::TextFont(QStringLiteral("Arial"), 8, true));
    caption.SetAlignment(Qt::AlignRight);
    captions.push_back({&caption, column.text, false});
  }

  // The four rows: caption (right-aligned, ending before the first
  // column), the three fields under their columns and the unit.
  struct Row {
    const char* name;
    int top;
    std::int32_t text;
    const char* format;
    const char* unitName;
    int unitWidth;
    std::int32_t unit;
    std::shared_ptr<hv::Variations> (hv::StandardBatch::*list)() const;
  };
  static const Row kRows[] = {
      {"Spacing", 819, 165, "0.000 ", "txtUnit1", 500, 159, &hv::StandardBatch::Spacings},
      {"Height", 1179, 147, "0.000 ", "txtUnit2", 500, 159, &hv::StandardBatch::Heights},
      {"Overhang", 1539, 166, "0.000 ", "txtUnit3", 500, 159, &hv::StandardBatch::Overhangs},
      {"Inclination", 1899, 107, "0.0 ", "lblDegree", 216, 169,
       &hv::StandardBatch::Inclinations}};
  std::vector<std::pair<const Row*, std::array<report::Field*, 3>>> fields;
  for (const Row& row : kRows) {
    const QString name = QLatin1String(row.name);
    auto& caption = AddLabel(detail, QStringLiteral("lbl") + name, 30, row.top, kCaptionRight - 30, 288);
    caption.SetAlignment(Qt::AlignRight);
    captions.push_back({&caption, row.text, true});
    auto& unit = AddLabel(detail, QLatin1String(row.unitName), kUnitLeft, row.top, row.unitWidth, 288);
    captions.push_back({&unit, row.unit, false});
    std::array<report::Field*, 3> values{};
    for (std::size_t i = 0; i < 3; ++i) {
      values[i] = &AddField(detail, QStringLiteral("txt") + QLatin1String(columns[i].name) + name,
                            columns[i].left, row.top, 684, 288, QLatin1String(row.format));
    }
    fields.emplace_back(&row, values);
  }
  events.reportStart = [captions] {
    for (const Caption& caption : captions)
      caption.label->SetCaption(caption.colon ? CaptionText(caption.text)
                                              : ReportText(caption.text));
  };
  detail.events.format = [this, fields] {
    const hv::StandardBatch& batch = BatchOf(*this);
    for (const auto& [row, values] : fields) {
      const auto list = (batch.*(row->list))();
      values[0]->SetValue(ValueOrThrow(list->Min()));
      values[1]->SetValue(ValueOrThrow(list->Max()));
      values[2]->SetValue(ValueOrThrow(list->Step()));
    }
  };
}

rptFixtures::rptFixtures(SectionContext context)
    : Section(QStringLiteral("rptFixtures"), std::move(context)) {
  AddBand(report::BandKind::PageHeader, QStringLiteral("PageHeader"), 0);
  report::Band& header = AddBand(report::BandKind::GroupHeader, QStringLiteral("Header"), 940);
  report::Band& detail = AddBand(report::BandKind::Detail, QStringLiteral("Detail"), 300);
  AddBand(report::BandKind::GroupFooter, QStringLiteral("Footer"), 0);
  AddBand(report::BandKind::PageFooter, QStringLiteral("PageFooter"), 0);

  auto& title = AddLabel(header, QStringLiteral("lblFixtures"), 36, 142, 4337, 288);
  title.SetFont(report::TextFont(QStringLiteral("Arial"), 8.5, true));
  AddLine(header, QStringLiteral("Line1"), 0, 504, 10224, 504);
  std::vector<std::pair<report::Label*, std::int32_t>> captions{{&title, 66}};
  const struct {
    const char* name;
    int left, top, width, height;
    std::int32_t text;
  } columns[] = {{"lblMatrix", 360, 648, 2700, 288, 67},
                 {"lblDescription", 3060, 645, 5000, 285, 56},
                 // Right-aligned over its values, reaching left over the
                 // description for the caption with its unit.
                 {"lblFlux", 7460, 645, 1400, 285, 113},
                 {"lblMF", 8860, 645, 800, 285, 114}};
  for (const auto& column : columns) {
    auto& caption = AddLabel(header, QLatin1String(column.name), column.left, column.top,
                             column.width, column.height);
    caption.SetFont(report::TextFont(QStringLiteral("Arial"), 8, true));
    if (column.left + column.width >= 8860) caption.SetAlignment(Qt::AlignRight);
    captions.emplace_back(&caption, column.text);
  }
  // The matrix name has room for a catalogue's usual names; the description
  // takes the rest of the line, a blank after the name.
  auto& matrix = AddField(detail, QStringLiteral("txtMatrix"), 360, 0, 2620, 285);
  auto& description = AddField(detail, QStringLiteral("txtDescription"), 3060, 0, 4940, 285);
  // Names longer than their columns are shortened, never run into the next,
  // and the luminaires of the table still read apart.
  matrix.SetElides(true);
  description.SetElides(true);
  header.SetRepeats(true);
  // No rule between the descriptions and the figures: the only line across
  // the rows, a short bar in each, it read as stray marks before the flux.
  auto& flux =
      AddField(detail, QStringLiteral("txtFlux"), 8060, 0, 800, 285, QStringLiteral("0.0"));
  auto& mf = AddField(detail, QStringLiteral("txtMF"), 8860, 0, 800, 285, QStringLiteral("0.00"));

  events.reportStart = [this, captions, &matrix, &description, &detail, &header] {
    for (const auto& [label, text] : captions)
      label->SetCaption(text == kFluxText ? FluxColumnText() : ReportText(text));
    // A search that cannot be read is reported by the rows.
    QStringList matrices, descriptions;
    try {
      const auto fixtures = BatchOf(*this).Fixtures();
      for (std::int32_t i = 0; i < fixtures->Count(); ++i) {
        const auto fixture = ValueOrThrow(fixtures->Item(i));
        matrices << PlainText(fixture->Matrix());
        descriptions << PlainText(fixture->Description());
      }
    } catch (...) {
    }
    matrix.SetNamesOfColumn(matrices);
    description.SetNamesOfColumn(descriptions);
    // The names print whole where the page has room after the table.
    grid::WidenNameColumn(*this, matrix, matrices, detail, {&header});
    grid::WidenNameColumn(*this, description, descriptions, detail, {&header});
  };
  FetchRows([this] { return BatchOf(*this).Fixtures()->Count(); });
  detail.events.format = [this, &matrix, &description, &flux, &mf] {
    if (Counter() < 1) return;
    const auto fixture = ValueOrThrow(BatchOf(*this).Fixtures()->Item(Counter() - 1));
    matrix.SetText(PlainText(fixture->Matrix()));
    description.SetText(PlainText(fixture->Description()));
    flux.SetValue(fixture->Flux());
    mf.SetValue(fixture->MF());
  };
}

void RegisterSearchSections(SectionFactory& sections) {
  sections.Register(kStandardBatch2, MakerOf<rptStandardBatch2>());
  sections.Register(kFixtures, MakerOf<rptFixtures>());
  sections.Register(kSolutionsCIE, MakerOf<rptSolutionsCIE>());
  sections.Register(kSolutionsBS2, MakerOf<rptSolutionsBS2>());
  sections.Register(kSolutionsBS3, MakerOf<rptSolutionsBS3>());
  sections.Register(kSolutionsBS10, MakerOf<rptSolutionsBS10>());
  sections.Register(kStandardBatch, MakerOf<rptStandardBatch>());
  sections.Register(kStandardBatch3, MakerOf<rptStandardBatch3>());
  sections.Register(kSolutionsCEN1, MakerOf<rptSolutionsCEN1>());
  sections.Register(kSolutionsCEN2, MakerOf<rptSolutionsCEN2>());
}

}  // namespace hv::reports
