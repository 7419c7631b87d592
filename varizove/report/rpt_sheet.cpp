#include "varizove/report/rpt_sheet.h"

#include <cmath>
#include <optional>
#include <vector>

#include "engine/hvcompute.h"
#include "platform/report/fonts.h"
#include "varizove/report/grid_section_parts.h"
#include "varizove/services/entry_guard.h"

namespace hv::reports {

using mdlGlobal::ValueOrThrow;
using namespace grid;

namespace {

const QColor kLight(224, 224, 224);
const QColor kSeparator(192, 192, 192);

// The sheet's words, from the report's library.
enum : std::int32_t {
  kTitle = 322,
  kNotes = 323,
  kSource = 324,
  kGridHeightAndMF = 325,
  kMarkColumns = 326,
  kCalculated = 327,
  kMeasured = 328,
  kKerb = 329,
  kCentreLine = 330,
  kMeasuredBeneath = 331,
  kHeightBelow = 332,
  kCalculatedBeneath = 333,
  kCertify = 334,
  kDelete = 335,
  kName = 336,
  kSigned = 337,
  kDate = 338,
};

// The smallest size a sheet text is set in to stay in its box.
constexpr double kSmallestPoints = 6;

// How many lines `text` takes in `width` twips, broken before the word that
// would pass the width (a word wider than the width breaks where it must).
int LineCount(const report::Report& section, const QString& text, const report::TextFont& font, double width) {
  int lines = 0;
  for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
    ++lines;
    double used = 0;
    for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      const double wide = section.MeasureText(word, font);
      const double blank = used > 0 ? section.MeasureText(QStringLiteral(" "), font) : 0;
      if (used > 0 && used + blank + wide > width) {
        ++lines;
        used = 0;
      } else {
        used += blank;
      }
      // A word wider than the whole width takes lines of its own.
      if (wide > width) lines += static_cast<int>(std::ceil(wide / width)) - 1;
      used += wide > width ? std::fmod(wide, width) : wide;
    }
  }
  return lines;
}

// `text` in `control`'s box: in its design size when its lines fit the box's
// height, else in the largest smaller size at which they do. Translations run
// longer than the design's English, and a box of the sheet has no room to
// grow into: the texts below it stand where the paper form wants them.
void FitToBox(const report::Report& section, report::TextControl& control, const QString& text,
              report::TextFont font) {
  const auto measurer = report::DefaultMeasurer();
  const auto fits = [&](const report::TextFont& f) {
    const int lines = LineCount(section, text, f, control.Width());
    return lines * measurer->LineHeight(f) <= control.Height() + 1;
  };
  while (!fits(font) && font.points - 0.5 >= kSmallestPoints) font.points -= 0.5;
  control.SetFont(font);
  control.SetWordWrap(true);
}

report::Label& Text(report::Band& band, const QString& name, int left, int top, int width,
                    int height, std::int32_t text, double points, bool bold = false,
                    bool italic = false) {
  auto& label = band.Add<report::Label>(name, left, top, width, height);
  label.SetFont(report::TextFont(QStringLiteral("Arial"), points, bold, italic));
  label.SetCaption(ReportText(text));
  return label;
}

// A label whose caption is the text with the dots a hand fills in.
report::Label& Dotted(report::Band& band, const QString& name, int top, int width, int height,
                      std::int32_t text, int dots) {
  auto& label = Text(band, name, 0, top, width, height, text, 12);
  label.SetCaption(ReportText(text).arg(QString(dots, QLatin1Char('.'))));
  return label;
}

// A run-time line of the sheet, in its design size unless that does not fit.
void SetFitted(const report::Report& section, report::Field& field, const QString& text) {
  field.SetText(text);
  FitToBox(section, field, text, report::TextFont(QStringLiteral("Arial"), 12));
}

report::Field& Line(report::Band& band, const QString& name, int left, int top, int width,
                    int height) {
  auto& field = band.Add<report::Field>(name, left, top, width, height);
  field.SetFont(report::TextFont(QStringLiteral("Arial"), 12));
  return field;
}

}  // namespace

rptSheet::rptSheet(SectionContext context)
    : Section(QStringLiteral("rptSheet"), std::move(context)) {
  report::Band& detail = DetailOnly(*this, 14490);
  std::vector<report::Label*> labels;
  labels.push_back(&Text(detail, QStringLiteral("lblTitle"), 0, 227, 10020, 283, kTitle, 12, true));
  auto& txtGrid = Line(detail, QStringLiteral("txtGrid"), 0, 652, 10077, 298);
  labels.push_back(&Text(detail, QStringLiteral("lblTitleNotes"), 0, 1035, 10049, 297, kNotes, 12));
  labels.push_back(&Text(detail, QStringLiteral("lblNotes1"), 0, 1559, 10318, 298, kSource, 12));
  auto& txtNotes2 = Line(detail, QStringLiteral("txtNotes2"), 14, 1857, 10262, 297);
  labels.push_back(
      &Text(detail, QStringLiteral("lblNotes6"), 0, 2424, 4989, 297, kMarkColumns, 10, false, true));

  // The test points: three pairs of a calculated and a measured row, from the top.
  const int calculatedTops[] = {3280, 4630, 5940};
  const int measuredTops[] = {3650, 5000, 6310};
  const int lefts[] = {1520, 3080, 4649, 6208, 7767};
  const int separators[] = {2940, 4507, 6066, 7625};
  const auto grey = [](report::TextControl& control, double points) {
    control.SetFont(report::TextFont(QStringLiteral("Arial"), points));
    control.SetAlignment(Qt::AlignHCenter);
    control.SetBackColor(kLight);
  };
  std::array<std::array<report::Field*, 3>, 5> cells{};
  int label = 1, field = 3;
  for (int pair = 0; pair < 3; ++pair) {
    const int j = 3 - pair;  // the top pair is pair 3
    for (const auto& [top, caption] :
         {std::pair{calculatedTops[pair], kCalculated}, std::pair{measuredTops[pair], kMeasured}}) {
      auto& rowCaption = Text(detail, QStringLiteral("Label%1").arg(label++), 0, top, 1500, 350, caption, 9);
      grey(rowCaption, 9);
      labels.push_back(&rowCaption);
    }
    for (int i = 1; i <= 5; ++i) {
      auto& calculated = detail.Add<report::Field>(QStringLiteral("txtx%1y%2").arg(i).arg(j),
                                                   lefts[i - 1], calculatedTops[pair], 1400, 350);
      grey(calculated, 10);
      cells[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)] = &calculated;
      const int width = pair == 2 && i == 5 ? 1403 : 1400;
      grey(detail.Add<report::Field>(QStringLiteral("Field%1").arg(field), lefts[i - 1],
                                     measuredTops[pair], width, 350),
           10);
      field += 2;
    }
    for (int top : {calculatedTops[pair], measuredTops[pair]}) {
      for (int s = 0; s < 4; ++s) {
        // Shapes 1-12 in the calculated rows, 13-24 in the measured ones.
        const int number = top == calculatedTops[pair] ? pair * 4 + s + 1 : 12 + pair * 4 + s + 1;
        auto& gap = detail.Add<report::Shape>(QStringLiteral("Shape%1").arg(number), separators[s],
                                              top, s == 0 ? 120 : 128, 350);
        gap.SetFillColor(kSeparator);
        gap.SetLineColor(std::nullopt);
      }
    }
    ++label;  // the side label of the pair follows its two row captions
  }
  const struct {
    int number, left, top, width, height;
    std::int32_t text;
  } sides[] = {{3, 9198, 3280, 1092, 723, kKerb},
               {6, 9195, 4630, 1095, 705, kCentreLine},
               {9, 9195, 5940, 1095, 720, kKerb}};
  for (const auto& side : sides) {
    auto& sideCaption = Text(detail, QStringLiteral("Label%1").arg(side.number), side.left, side.top,
                             side.width, side.height, side.text, 9);
    grey(sideCaption, 9);
    labels.push_back(&sideCaption);
  }

  labels.push_back(&Dotted(detail, QStringLiteral("lblNotes3"), 7483, 10318, 270, kMeasuredBeneath, 19));
  auto& txtNotes4 = Line(detail, QStringLiteral("txtNotes4"), 0, 8674, 10261, 255);
  auto& txtNotes5 = Line(detail, QStringLiteral("txtNotes5"), 0, 9822, 10261, 850);
  labels.push_back(&Text(detail, QStringLiteral("Label10"), 0, 11565, 10318, 581, kCertify, 12));
  labels.push_back(&Text(detail, QStringLiteral("Label14"), 0, 12132, 5003, 298, kDelete, 10, false, true));
  labels.push_back(&Dotted(detail, QStringLiteral("Label11"), 12940, 9907, 298, kName, 57));
  labels.push_back(&Dotted(detail, QStringLiteral("Label12"), 13507, 9907, 312, kSigned, 57));
  labels.push_back(&Dotted(detail, QStringLiteral("Label13"), 14088, 9907, 298, kDate, 57));
  // Each label's design font, which every printing starts from.
  std::vector<std::pair<report::Label*, report::TextFont>> fixed;
  for (report::Label* label : labels) fixed.emplace_back(label, label->Font());

  detail.events.format = [this, cells, fixed, &txtGrid, &txtNotes2, &txtNotes4, &txtNotes5] {
    for (const auto& [label, font] : fixed) FitToBox(*this, *label, label->Caption(), font);
    const std::int32_t iGrid = Member(QStringLiteral("iGrid")).toInt();
    const std::int32_t iCfg = Member(QStringLiteral("iCfg")).toInt();
    if (iGrid < 0) return;
    const auto grid = GridOf(*this, iGrid);
    txtGrid.SetText(GridName(ProjectOf(*this), iGrid));
    const QString height =
        FixedText(ValueOrThrow(grid->StartPoint())->z(), QStringLiteral("0.000"));
    SetFitted(*this, txtNotes2, ReportText(kGridHeightAndMF)
                             .arg(height, FixedText(ValueOrThrow(grid->MF()), QStringLiteral("0.00"))));
    // Every cell that can be read is filled; the first failure is raised
    // once the rest of the sheet is filled.
    std::optional<hv::Status> failed;
    const auto read = [&](hv::Result<float> value) -> std::optional<float> {
      if (value) return *value;
      if (!failed) failed = value.status();
      return std::nullopt;
    };
    for (int i = 1; i <= 5; ++i) {
      for (int j = 1; j <= 3; ++j) {
        report::Field* cell =
            cells[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
        const auto value = read(grid->Value(hvILE, iCfg, i - 1, j - 1, -1));
        cell->SetText(value ? QuantityText(*value, hvPrecisionIL) : QString());
      }
    }
    if (const auto below = read(ValueOrThrow(grid->PointBelowLuminaire())->z())) {
      SetFitted(*this, txtNotes4, ReportText(kHeightBelow).arg(FixedText(*below, QStringLiteral("0.000"))));
    }
    if (const auto value = read(grid->ValueBelow(iCfg))) {
      SetFitted(*this, txtNotes5, ReportText(kCalculatedBeneath).arg(QuantityText(*value, hvPrecisionIL)));
    }
    if (failed) throw mdlGlobal::StatusError(*failed);
  };
}

}  // namespace hv::reports
