#include "varizove/report/rpt_sheet.h"

#include <optional>

#include "engine/hvcompute.h"
#include "varizove/report/grid_section_parts.h"
#include "varizove/services/entry_guard.h"

namespace hv::reports {

using mdlGlobal::ValueOrThrow;
using namespace grid;

namespace {

const QColor kLight(224, 224, 224);
const QColor kSeparator(192, 192, 192);

report::Label& Text(report::Band& band, const QString& name, int left, int top, int width,
                    int height, const QString& caption, double points, bool bold = false,
                    bool italic = false) {
  auto& label = band.Add<report::Label>(name, left, top, width, height);
  label.SetCaption(caption);
  label.SetFont(report::TextFont(QStringLiteral("Arial"), points, bold, italic));
  return label;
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
  Text(detail, QStringLiteral("lblTitle"), 0, 227, 10020, 283,
       QStringLiteral("Site Photometry Record Sheet"), 12, true);
  auto& txtGrid = Line(detail, QStringLiteral("txtGrid"), 0, 652, 10077, 298);
  Text(detail, QStringLiteral("lblTitleNotes"), 0, 1035, 10049, 297, QStringLiteral("Notes:"), 12);
  Text(detail, QStringLiteral("lblNotes1"), 0, 1559, 10318, 298,
       QStringLiteral(
           "Lux values in the upper rows are obtained from Kestrune calculation test grid."),
       12);
  auto& txtNotes2 = Line(detail, QStringLiteral("txtNotes2"), 14, 1857, 10262, 297);
  Text(detail, QStringLiteral("lblNotes6"), 0, 2424, 4989, 297,
       QStringLiteral("Please mark column locations on the grid"), 10, false, true);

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
    for (const auto& [top, caption] : {std::pair{calculatedTops[pair], "Calculated value"},
                                       std::pair{measuredTops[pair], "Measured value"}}) {
      grey(Text(detail, QStringLiteral("Label%1").arg(label++), 0, top, 1500, 350,
                QString::fromLatin1(caption), 9),
           9);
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
    const char* text;
  } sides[] = {{3, 9198, 3280, 1092, 723, "Kerb"},
               {6, 9195, 4630, 1095, 705, "Centre line"},
               {9, 9195, 5940, 1095, 720, "Kerb"}};
  for (const auto& side : sides) {
    grey(Text(detail, QStringLiteral("Label%1").arg(side.number), side.left, side.top, side.width,
              side.height, QString::fromLatin1(side.text), 9),
         9);
  }

  const QString dots19(19, QLatin1Char('.'));
  const QString dots57(57, QLatin1Char('.'));
  Text(detail, QStringLiteral("lblNotes3"), 0, 7483, 10318, 270,
       QStringLiteral("Measurement recorded directly beneath luminaire: ") + dots19 +
           QStringLiteral(" lux"),
       12);
  auto& txtNotes4 = Line(detail, QStringLiteral("txtNotes4"), 0, 8674, 10261, 255);
  auto& txtNotes5 = Line(detail, QStringLiteral("txtNotes5"), 0, 9822, 10261, 850);
  Text(
      detail, QStringLiteral("Label10"), 0, 11565, 10318, 581,
      QStringLiteral(
          "I certify that, following test measurements, the installation complies* / does not "
          "comply* "
          "with the requirements of the design as carried out for the section of carriageway under "
          "investigation:"),
      12);
  Text(detail, QStringLiteral("Label14"), 0, 12132, 5003, 298,
       QStringLiteral("* delete as necessary"), 10, false, true);
  Text(detail, QStringLiteral("Label11"), 0, 12940, 9907, 298,
       QStringLiteral("Name (print): ") + dots57, 12);
  Text(detail, QStringLiteral("Label12"), 0, 13507, 9907, 312, QStringLiteral("Signed: ") + dots57,
       12);
  Text(detail, QStringLiteral("Label13"), 0, 14088, 9907, 298, QStringLiteral("Date: ") + dots57,
       12);

  detail.events.format = [this, cells, &txtGrid, &txtNotes2, &txtNotes4, &txtNotes5] {
    const std::int32_t iGrid = Member(QStringLiteral("iGrid")).toInt();
    const std::int32_t iCfg = Member(QStringLiteral("iCfg")).toInt();
    if (iGrid < 0) return;
    const auto grid = GridOf(*this, iGrid);
    txtGrid.SetText(PlainText(grid->Description()));
    const QString height =
        FixedText(ValueOrThrow(grid->StartPoint())->z(), QStringLiteral("0.000"));
    txtNotes2.SetText(QStringLiteral("(ILE Test Grid height = ") + height +
                      QStringLiteral("m; ILE Test Grid M.F. = ") +
                      FixedText(ValueOrThrow(grid->MF()), QStringLiteral("0.00")) +
                      QStringLiteral(")"));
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
      txtNotes4.SetText(QStringLiteral("Height of measurement below luminaire: ") +
                        FixedText(*below, QStringLiteral("0.000")) + QStringLiteral("m"));
    }
    if (const auto value = read(grid->ValueBelow(iCfg))) {
      txtNotes5.SetText(
          QStringLiteral("Calculated value directly beneath luminaire ") +
          QuantityText(*value, hvPrecisionIL) +
          QStringLiteral(
              " lux (inclusive of project maintenance factor), for use in future performance "
              "measurements of the installation to confirm that the varizove levels have not "
              "fallen below those required of the design."));
    }
    if (failed) throw mdlGlobal::StatusError(*failed);
  };
}

}  // namespace hv::reports
