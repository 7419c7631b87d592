// Stand-ins for the sections of the solution printouts, for the tests of the
// printout's plan and layout: each prints its name as a title and a few
// lines read from the search in one detail band of known height, so that a
// test can lay out a printout without the real sections' content.
#pragma once

#include <QString>
#include <QStringList>

#include "engine/standards/standard_batch.h"
#include "varizove/report/section_factory.h"

namespace hvtest {

// A title line and `lines` lines read from the search in one detail band of
// StandInHeight(lines) twips.
inline constexpr int kStandInTitle = 400;
inline constexpr int kStandInLine = 260;
inline constexpr int StandInHeight(int lines) { return kStandInTitle + lines * kStandInLine + 120; }

// How many lines of the search the stand-in of `name` shows (0 to 4).
inline int StandInLines(const QString& name) {
  using namespace hv::reports;
  if (name == kStandardBatch || name.startsWith(QStringLiteral("rptSolutions"))) return 4;
  if (name == kStandardBatch2 || name == kFixtures) return 2;
  if (name == kStandardBatch3) return 1;
  return 0;
}

// What a stand-in shows of the search, in this order.
inline QStringList StandInFacts(const hv::StandardBatch* batch) {
  if (!batch) return {};
  const hv::hvStandardType type = batch->Type();
  const bool readsCalculation =
      type == hv::hvCENStandard || type == hv::hvCIE140Standard || type == hv::hvCEN2004Standard;
  const auto lanes = batch->CountLanes();
  const std::int32_t calculation = readsCalculation ? batch->Calculation_().value_or(0) : 0;
  return {QStringLiteral("Standard type: %1").arg(type),
          lanes ? QStringLiteral("Lanes: %1").arg(*lanes) : QStringLiteral("Lanes: -"),
          QStringLiteral("Road width: %1 m").arg(static_cast<double>(batch->RoadWidth())),
          QStringLiteral("Calculations: %1").arg(calculation)};
}

inline hv::report::ReportPtr<> MakeStandIn(const QString& name, const hv::reports::SectionContext& context) {
  namespace report = hv::report;
  auto section = report::CreateReport<hv::reports::Section>(name, context);
  const int lines = StandInLines(name);
  report::Band& detail = section->AddBand(report::BandKind::Detail, QStringLiteral("Detail"), StandInHeight(lines));
  const int width = section->PrintWidth();
  auto& title = detail.Add<report::Label>(QStringLiteral("lblTitle"), 0, 0, width, kStandInTitle);
  title.SetCaption(name);
  title.SetFont(report::TextFont(QStringLiteral("Arial"), 12, true));
  const QStringList facts = StandInFacts(context.batch);
  for (int i = 0; i < lines; ++i) {
    auto& line = detail.Add<report::Label>(QStringLiteral("lblLine%1").arg(i + 1), 200,
                                           kStandInTitle + i * kStandInLine, width - 200, kStandInLine);
    line.SetCaption(facts.value(i));
  }
  return section;
}

// The program's sections with a stand-in in place of every printout section.
inline hv::reports::SectionFactory PrintoutStandIns() {
  using namespace hv::reports;
  SectionFactory sections;
  for (const QString& name : {kStandardBatch, kStandardBatch2, kStandardBatch3, kFixtures, kSolutionsCIE,
                              kSolutionsBS2, kSolutionsBS3, kSolutionsBS10, kSolutionsCEN1, kSolutionsCEN2}) {
    sections.Register(name, [name](const SectionContext& context) { return MakeStandIn(name, context); });
  }
  return sections;
}

}  // namespace hvtest
