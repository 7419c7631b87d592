/*
 * Builds three observer report sections and fills them from the engine's results while the report
 * runs. The constructors lay out bands and controls and store handlers; the handlers look up the
 * configuration, observer and direction members only when they are called. In the two table
 * sections a fetch advances the row counter before the detail is formatted, so the detail works on
 * the counter minus one. ValueColumns is the part those two share: it decides which quantities
 * show, where they stand and what they print. The summary section has one detail band instead,
 * whose six prepared rows are filled, hidden and moved in a single format call.
 */
#include "varizove/report/rpt_observers.h"

#include <array>
#include <functional>

#include "engine/hvcompute.h"
#include "varizove/report/grid_section_parts.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/app_state.h"
#include "varizove/services/procedures.h"
#include "varizove/services/project_procedures.h"

namespace hv::reports {

using mdlGlobal::ValueOrThrow;
using namespace grid;

namespace {

const QColor kGrey(224, 224, 224);

// VL, TI and GR: the observer codes read and their precisions.
constexpr std::array<std::int32_t, 3> kCodes{hvVLForTI, hvTI, hvGR};
// Position q means the same quantity in kCodes, here, in kCaptions and in the kNames of
// ValueColumns, so a reordering has to change all four.
constexpr std::array<hvPrecisionCode, 3> kPrecisions{hvPrecisionVL, hvPrecisionTI, hvPrecisionGR};
constexpr std::array<std::int32_t, 3> kCaptions{124, 125, 126};

// The observer is looked up anew by its position in the project's collection at each call; no
// handler keeps one from an earlier call.
std::shared_ptr<hv::FullObserver> ObserverOf(const Section& section, std::int32_t index) {
  return ValueOrThrow(ProjectOf(section).Observers()->Item(index));
}

// toInt() gives 0 for a value it cannot convert, so a result of 0 does not prove that the member
// was set.
std::int32_t MemberOf(const Section& section, const char* name) {
  return section.Member(QString::fromLatin1(name)).toInt();
}

QString DirectionLine(const hv::FullObserver& observer, std::int32_t index) {
  return ReportText(226) + QLatin1Char(' ') + DirectionFigure(ValueOrThrow(observer.Direction_(index)));
}

// The three value columns of a section: the captions and fields of VL, TI
// and GR, and the three design lefts they are packed into.
struct ValueColumns {
  // These pointers do not own the controls. Copies of the struct, such as those captured by the
  // handlers, therefore drive the same labels and fields.
  std::array<report::Label*, 3> captions{};
  std::array<report::Field*, 3> fields{};
  std::array<int, 3> lefts{};

  // Puts one caption in the header and one field in the detail for each quantity, at the same left
  // edge. The look is applied to the captions only; the fields keep their default font and colour.
  ValueColumns(report::Band& header, report::Band& detail, int captionTop, int fieldHeight,
               const std::array<int, 3>& designLefts,
               const std::function<void(report::Label&)>& look) {
    static const char* const kNames[] = {"VL", "TI", "GR"};
    lefts = designLefts;
    for (std::size_t q = 0; q < 3; ++q) {
      const QString name = QString::fromLatin1(kNames[q]);
      captions[q] = &AddLabel(header, QStringLiteral("lbl") + name, lefts[q], captionTop, 870, 241);
      captions[q]->SetAlignment(Qt::AlignRight);
      look(*captions[q]);
      fields[q] = &AddField(detail, QStringLiteral("txt") + name, lefts[q], 0, 870, fieldHeight);
      fields[q]->SetAlignment(Qt::AlignRight);
    }
  }
  void SetCaptions() const {
    for (std::size_t q = 0; q < 3; ++q) captions[q]->SetCaption(ReportText(kCaptions[q]));
  }
  // The computed quantities, in the order VL, TI, GR, take the design
  // places from the left; the others are hidden, caption and field alike.
  void Pack(const hv::FullObserver& observer) const {
    // With lefts 4660, 5540 and 6420 and only TI and GR computed, VL is hidden, TI goes to 4660
    // and GR to 5540, and nothing stands at 6420.
    std::size_t next = 0;
    for (std::size_t q = 0; q < 3; ++q) {
      const bool computed = observer.Calculation(kCodes[q]);
      captions[q]->SetVisible(computed);
      fields[q]->SetVisible(computed);
      if (!computed) continue;
      // Caption and field get the same left edge, otherwise a heading would stand over another
      // quantity's figures.
      captions[q]->SetLeft(lefts[next]);
      fields[q]->SetLeft(lefts[next]);
      ++next;
    }
  }
  // Only the computed quantities are read.
  void Fill(const hv::FullObserver& observer, std::int32_t configuration,
            std::int32_t direction) const {
    // Packing again for each row does no harm, because positions are taken from the fixed design
    // lefts and not from where the controls stand now.
    Pack(observer);
    for (std::size_t q = 0; q < 3; ++q) {
      // A skipped field keeps its former text, which does not print because Pack has just hidden
      // it.
      if (!observer.Calculation(kCodes[q])) continue;
      fields[q]->SetText(PrecisionNumberText(
          ValueOrThrow(observer.Value(kCodes[q], configuration, direction, -1)), kPrecisions[q]));
    }
  }
};

}  // namespace

// The monthly-style wording is shared: the header of rptObserverMonoCfg and the rows of
// rptSummaryObserverClc both print this text, so a change here shows in both.
QString ObserverLabel(const hv::FullObserver& observer) {
  const QString format = QStringLiteral("0.000");
  return mdlGlobal::NodeLabel(ReportText(217), PlainText(observer.Description()), observer.ID()) +
         QStringLiteral(" (") + ReportText(111) + QStringLiteral(" : ") +
         NumberText(observer.x(), format) + QStringLiteral(", ") +
         NumberText(observer.y(), format) + QStringLiteral(", ") +
         NumberText(observer.z(), format) + QStringLiteral(")");
}

rptObserverCfg::rptObserverCfg(SectionContext context)
    : Section(QStringLiteral("rptObserverCfg"), std::move(context)) {
  AddBand(report::BandKind::PageHeader, QStringLiteral("PageHeader"), 0);
  report::Band& header = AddBand(report::BandKind::GroupHeader, QStringLiteral("Header"), 570);
  report::Band& detail = AddBand(report::BandKind::Detail, QStringLiteral("Detail"), 255);
  AddBand(report::BandKind::GroupFooter, QStringLiteral("Footer"), 30);
  AddBand(report::BandKind::PageFooter, QStringLiteral("PageFooter"), 0);

  // Each column is 870 wide and 880 from the next, which leaves a gap of 10. The description ends
  // at 450 + 4200 = 4650, just short of the first column.
  const ValueColumns columns(header, detail, 326, 255, {4660, 5540, 6420}, [](report::Label&) {});
  auto& configurationCaption =
      AddLabel(header, QStringLiteral("lblConfiguration"), 450, 326, 4200, 241);
  auto& direction = AddField(header, QStringLiteral("txtDirection"), 425, 28, 3799, 255);
  direction.SetFont(report::TextFont(QStringLiteral("Arial"), 8, true));
  auto& description = AddField(detail, QStringLiteral("txtDescription"), 450, 0, 4200, 255);

  // The columns are captured by copy and the caption by reference; the copy is needed because the
  // local ValueColumns ends with the constructor.
  events.reportStart = [columns, &configurationCaption] {
    columns.SetCaptions();
    configurationCaption.SetCaption(ReportText(191));
  };
  // Without this reset a second run would start behind the last configuration and print no rows.
  events.dataInitialize = [this] { counter_ = 0; };
  // The rows are the enabled configurations, read afresh at every fetch.
  events.fetchData = [this](bool& endOfData) {
    const auto configurations = ProjectOf(*this).Configurations();
    // With configurations 0 and 2 enabled and 1 disabled, the first fetch stops at 0 and leaves
    // the counter at 1, the second skips 1 and leaves it at 3, and the third reports the end.
    while (counter_ < configurations->Count() &&
           !ValueOrThrow(configurations->Item(counter_))->Enabled())
      ++counter_;
    if (counter_ >= configurations->Count()) {
      endOfData = true;
      return;
    }
    ++counter_;
  };
  header.events.format = [this, columns, &direction] {
    const auto observer = ObserverOf(*this, MemberOf(*this, "iObs"));
    direction.SetText(DirectionLine(*observer, MemberOf(*this, "iDir")));
    columns.Pack(*observer);
  };
  detail.events.format = [this, columns, &description] {
    // Before the first fetch the counter is 0 and the index would be -1.
    if (counter_ < 1) return;
    // This is the index among all configurations, not among the printed rows: with configuration 1
    // disabled, the second row has a counter of 3 and reads configuration 2.
    const std::int32_t c = counter_ - 1;
    const auto configuration = ValueOrThrow(ProjectOf(*this).Configurations()->Item(c));
    description.SetText(mdlGlobal::NodeLabel(
        ReportText(191), PlainText(configuration->Description()), configuration->ID()));
    columns.Fill(*ObserverOf(*this, MemberOf(*this, "iObs")), c, MemberOf(*this, "iDir"));
  };
}

rptObserverMonoCfg::rptObserverMonoCfg(SectionContext context)
    : Section(QStringLiteral("rptObserverMonoCfg"), std::move(context)) {
  AddBand(report::BandKind::PageHeader, QStringLiteral("PageHeader"), 0);
  report::Band& header = AddBand(report::BandKind::GroupHeader, QStringLiteral("Header"), 310);
  report::Band& detail = AddBand(report::BandKind::Detail, QStringLiteral("Detail"), 255);
  AddBand(report::BandKind::GroupFooter, QStringLiteral("Footer"), 50);
  AddBand(report::BandKind::PageFooter, QStringLiteral("PageFooter"), 0);

  const auto look = [](report::Label& label) {
    label.SetFont(report::TextFont(QStringLiteral("Arial"), 8.5, true));
    label.SetBackColor(kGrey);
  };
  const ValueColumns columns(header, detail, 71, 252, {4710, 5590, 6470}, look);
  auto& observerLine = AddLabel(header, QStringLiteral("lblObserver"), 500, 71, 4200, 241);
  look(observerLine);
  auto& description = AddField(detail, QStringLiteral("txtDescription"), 500, 0, 4200, 252);

  events.reportStart = [columns] { columns.SetCaptions(); };
  // The number of rows is the observer's Count(), and the row index from 0 serves below as the
  // direction index, so both must come from the same `iObs`.
  FetchRows([this] { return ObserverOf(*this, MemberOf(*this, "iObs"))->Count(); });
  header.events.format = [this, columns, &observerLine] {
    const auto observer = ObserverOf(*this, MemberOf(*this, "iObs"));
    observerLine.SetCaption(ObserverLabel(*observer));
    columns.Pack(*observer);
  };
  // The project has one configuration: its values are at index 0.
  detail.events.format = [this, columns, &description] {
    if (Counter() < 1) return;
    const std::int32_t d = Counter() - 1;
    const auto observer = ObserverOf(*this, MemberOf(*this, "iObs"));
    description.SetText(DirectionLine(*observer, d));
    columns.Fill(*observer, 0, d);
  };
}

rptSummaryObserverClc::rptSummaryObserverClc(SectionContext context)
    : Section(QStringLiteral("rptSummaryObserverClc"), std::move(context)) {
  report::Band& detail = DetailOnly(*this, 1890);

  // The five controls of a row, moved and hidden together.
  struct Row {
    // The code and the summary together select the extreme that RetrieveBestIndex looks for; the
    // code alone selects the value read afterwards.
    std::int32_t code, summary;
    hvPrecisionCode precision;
    std::int32_t text;
    QString unit;
    std::array<report::TextControl*, 5> controls{};
    report::Label* caption = nullptr;
    report::Label* directionCaption = nullptr;
    report::Field* observer = nullptr;
    report::Field* value = nullptr;
    report::Field* direction = nullptr;
    void MoveTo(int top) const {
      for (auto* control : controls) control->SetTop(top);
    }
    // Index 1 is the row's caption; it can speak for the row because all five controls are created
    // at one top and moved together.
    int Top() const { return controls[1]->Top(); }
  };
  const QString luminance = QStringLiteral(" [cd/m²] :"), percent = QStringLiteral(" [%] :");
  // Both handlers share this array, which therefore has to outlive the constructor. Rows come in
  // pairs, minimum before maximum, in the order VL, TI, GR; the names, the tops and the `r / 2`
  // below depend on that order.
  auto rows = std::make_shared<std::array<Row, 6>>(std::array<Row, 6>{
      Row{hvVLForTI, hvMin, hvPrecisionVL, 295, luminance},
      Row{hvVLForTI, hvMax, hvPrecisionVL, 296, luminance},
      Row{hvTI, hvMin, hvPrecisionTI, 290, percent}, Row{hvTI, hvMax, hvPrecisionTI, 291, percent},
      Row{hvGR, hvMin, hvPrecisionGR, 292, percent},
      Row{hvGR, hvMax, hvPrecisionGR, 293, percent}});
  static const char* const kNames[] = {"VLMin", "VLMax", "TIMin", "TIMax", "GRMin", "GRMax"};
  // Rows of a pair are 270 apart, exactly one control height. The last one ends at 1560 + 270 =
  // 1830, within the band's 1890.
  static const int kTops[] = {60, 330, 680, 950, 1290, 1560};
  for (std::size_t r = 0; r < 6; ++r) {
    Row& row = (*rows)[r];
    const QString name = QString::fromLatin1(kNames[r]);
    const int top = kTops[r];
    // The two minimum rows of VL and TI have a slightly wider value field.
    const int valueWidth = r == 0 || r == 2 ? 637 : 630;
    row.observer = &AddField(detail, QStringLiteral("txtObserver") + name, 405, top, 4400, 270);
    auto& caption = AddLabel(detail, QStringLiteral("lbl") + name, 4815, top, 1830, 270);
    caption.SetAlignment(Qt::AlignRight);
    row.value = &AddField(detail, QStringLiteral("txt") + name, 6660, top, valueWidth, 270);
    row.value->SetAlignment(Qt::AlignRight);
    // "VLMin" splits into "VL" and "Min", which gives the control name "txtVLDirectionMin"; the
    // split relies on two-letter quantities.
    const QString quantity = name.left(2);
    const QString extreme = name.mid(2);
    auto& directionCaption =
        AddLabel(detail, QStringLiteral("lbl") + quantity + QStringLiteral("Direction") + extreme,
                 7300, top, 1110, 270);
    directionCaption.SetAlignment(Qt::AlignRight);
    // Wide enough for the widest direction as stored, "359.999": the page
    // has room after it.
    row.direction =
        &AddField(detail, QStringLiteral("txt") + quantity + QStringLiteral("Direction") + extreme,
                  8410, top, 700, 270);
    row.direction->SetAlignment(Qt::AlignRight);
    row.caption = &caption;
    row.directionCaption = &directionCaption;
    row.controls = {row.observer, &caption, row.value, &directionCaption, row.direction};
  }

  events.reportStart = [rows] {
    for (const Row& row : *rows) {
      row.caption->SetCaption(ReportText(row.text) + row.unit);
      row.directionCaption->SetCaption(ReportText(294) + QStringLiteral(" [°] :"));
    }
  };
  detail.events.format = [this, rows] {
    const std::int32_t cfg = MemberOf(*this, "iCfg");
    if (cfg < 0) return;
    const auto observers = ProjectOf(*this).Observers();
    std::array<bool, 3> shown{};  // VL, TI, GR
    for (std::size_t r = 0; r < 6; ++r) {
      const Row& row = (*rows)[r];
      // Both start at -1, and an observer index still negative after the call means that no
      // observer supplies this extreme.
      std::int32_t o = -1, d = -1;
      mdlGlobal::ThrowIfFailed(observers->RetrieveBestIndex(row.code, row.summary, cfg, -1, o, d));
      if (o <= -1) {
        for (auto* control : row.controls) control->SetVisible(false);
        continue;
      }
      const auto observer = ValueOrThrow(observers->Item(o));
      row.observer->SetText(ObserverLabel(*observer));
      // An earlier format call may have hidden the row, so it is shown again explicitly.
      for (auto* control : row.controls) control->SetVisible(true);
      // Without a luminaire there is no glare to rate: the 0 the observer
      // holds is no figure. The words fit the value's column.
      const report::TextFont font(QStringLiteral("Arial"), 8);
      if (row.code == hvGR && !mdlGlobal::ConfigurationHasLuminaire(ProjectOf(*this), cfg)) {
        FitText(*row.value, NotComputedText(), font);
      } else {
        // The font is set again here because the field may have gone through FitText in an earlier
        // call.
        row.value->SetFont(font);
        row.value->SetText(
            PrecisionNumberText(ValueOrThrow(observer->Value(row.code, cfg, d, -1)), row.precision));
      }
      row.direction->SetText(DirectionFigure(ValueOrThrow(observer->Direction_(d))));
      // Rows 0 and 1 map to VL, 2 and 3 to TI, 4 and 5 to GR; one row found is enough to keep its
      // pair's place.
      shown[r / 2] = true;
    }
    // The rows below a quantity nobody computes move up into its place.
    const auto& r = *rows;
    // GR must move before TI, since it takes the tops TI is about to leave: GR goes from 1290 and
    // 1560 to 680 and 950, then TI from 680 and 950 to 60 and 330.
    if (!shown[0]) {
      r[4].MoveTo(r[2].Top());
      r[5].MoveTo(r[3].Top());
      r[2].MoveTo(r[0].Top());
      r[3].MoveTo(r[1].Top());
    }
    // If only TI is absent, GR moves to 680 and 950. If VL is absent too, the TI rows already
    // stand at 60 and 330, and GR follows them there.
    if (!shown[1]) {
      r[4].MoveTo(r[2].Top());
      r[5].MoveTo(r[3].Top());
    }
  };
}

}  // namespace hv::reports
