/*
 * Prints the constraint a search was screened by, as rows of caption, required value and
 * tolerance. One table says how each row is laid out, captioned and read from the engine, and
 * RowsOf picks the rows a standard prints and their places. The constructor makes three controls
 * for every table row, the report-start handler sets the captions, and the detail's format handler
 * moves, shows and fills the rows the batch's standard asks for. Row names tie these steps
 * together, so a name has to agree in both lists.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/hvcompute.h"
#include "engine/standards/constraint.h"
#include "engine/standards/standard_batch.h"
#include "varizove/report/rpt_batch_sections.h"
#include "varizove/report/rpt_search_sections.h"
#include "varizove/report/standard_section_support.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/stored_words.h"

namespace hv::reports {

using namespace standard;
using mdlGlobal::ValueOrThrow;

namespace {

// The rows of the constraint: the left block (rows 1 to 10), the right
// block (rows 1 to 6) and the hard-shoulder panel (rows 1 to 4).
enum class Block { Left, Right, Panel };

// The name is the key both for the control names and for the lookup from RowsOf, while the two
// member pointers let one loop read any quantity from the constraint. designRow is where the
// constructor first puts the row; the format handler may print it elsewhere.
struct Row {
  const char* name;  // lbl<name>, txt<name>, txtTol<name>
  Block block;
  int designRow;
  std::int32_t caption;  // report text
  // A Variant rather than a number, because a requirement can be empty; the format handler passes
  // that on as no value.
  hv::Result<hv::Variant> (hv::Constraint::*value)() const;
  hvPrecisionCode precision;
  hv::Result<std::int32_t> (hv::Constraint::*tolerance)() const;
};

using C = hv::Constraint;
// Names must be unique, since RowNamed returns the first match, but getters may repeat: LAve and
// LAveM both read C::LAve and differ in caption (128 against 136) and in place.
constexpr Row kRows[] = {
    {"EMin", Block::Left, 1, 151, &C::EMin, hvPrecisionIL, &C::ToleranceEMin},
    {"EAve", Block::Left, 2, 129, &C::EAve, hvPrecisionIL, &C::ToleranceEAve},
    {"LMin", Block::Left, 3, 174, &C::LMin, hvPrecisionLU, &C::ToleranceLMin},
    {"LAve", Block::Left, 4, 128, &C::LAve, hvPrecisionLU, &C::ToleranceLAve},
    {"EUo", Block::Left, 5, 175, &C::EUo, hvPrecisionPE, &C::ToleranceEUo},
    {"Uo", Block::Left, 6, 148, &C::Uo, hvPrecisionPE, &C::ToleranceUo},
    {"Ul", Block::Left, 7, 149, &C::Ul, hvPrecisionPE, &C::ToleranceUl},
    {"TI", Block::Left, 8, 125, &C::TI, hvPrecisionTI, &C::ToleranceTI},
    {"LAveM", Block::Left, 9, 136, &C::LAve, hvPrecisionLU, &C::ToleranceLAve},
    {"LAveH", Block::Left, 10, 144, &C::LAve2, hvPrecisionLU, &C::ToleranceLAve2},
    {"EVMin", Block::Right, 1, 249, &C::VEMin, hvPrecisionIL, &C::ToleranceVEMin},
    {"EVAve", Block::Right, 2, 250, &C::VEAve, hvPrecisionIL, &C::ToleranceVEAve},
    {"EhsMin", Block::Right, 3, 251, &C::SEMin, hvPrecisionHS, &C::ToleranceSEMin},
    {"EhsAve", Block::Right, 4, 252, &C::SEAve, hvPrecisionHS, &C::ToleranceSEAve},
    {"EscMin", Block::Right, 5, 253, &C::CEMin, hvPrecisionHC, &C::ToleranceCEMin},
    {"EscAve", Block::Right, 6, 254, &C::CEAve, hvPrecisionHC, &C::ToleranceCEAve},
    {"HSLAve", Block::Panel, 1, 128, &C::LAve2, hvPrecisionLU, &C::ToleranceLAve2},
    {"HSUo", Block::Panel, 2, 148, &C::Uo2, hvPrecisionPE, &C::ToleranceUo2},
    {"HSUl", Block::Panel, 3, 149, &C::Ul2, hvPrecisionPE, &C::ToleranceUl2},
    {"HSTI", Block::Panel, 4, 125, &C::TI2, hvPrecisionTI, &C::ToleranceTI2},
};

// Smaller than kRowStep, which leaves 90 units free between one row and the next.
constexpr int kRowHeight = 270;
constexpr int kRowStep = 360;

// Top of row `row` (1-based) of a block.
constexpr int RowTop(Block block, int row) { return (block == Block::Panel ? 3885 : 1305) + kRowStep * (row - 1); }

// Horizontal places shared by the rows of a block. Moving a row changes its top alone, so these
// are applied once, in the constructor.
struct Columns {
  int caption, captionWidth, value, valueWidth;
};
// Panel breaks out of the switch to the final return, so every path yields a value. In the left
// block the caption ends at 72 + 1188 = 1260, 72 units before the value at 1332.
constexpr Columns ColumnsOf(Block block) {
  switch (block) {
    case Block::Left:
      return {72, 1188, 1332, 684};
    case Block::Right:
      return {4860, 1395, 6327, 684};
    case Block::Panel:
      break;
  }
  return {5070, 1185, 6330, 675};
}
// Indexed by the Block value, so the entries must keep the order Left, Right, Panel. The panel
// shares the right block's tolerance column at 8343.
constexpr int kToleranceLeft[] = {3348, 8343, 8343};
constexpr int kToleranceWidth = 576;

// The rows of a standard and the block row each prints in.
struct Placed {
  // Has to match a name in kRows, or RowNamed throws while the section is being formatted.
  const char* name;
  int row;
};
// Rows count from 1 in each block separately, and a block in use starts at row 1, because the
// tolerance headings stay beside that row. An unlisted standard gives an empty list, so the
// section prints its category without any requirement rows.
std::vector<Placed> RowsOf(hvStandardType type) {
  const std::vector<Placed> designLeft = {{"EMin", 1}, {"EAve", 2}, {"LMin", 3}, {"LAve", 4},
                                          {"EUo", 5},  {"Uo", 6},   {"Ul", 7},   {"TI", 8}};
  const std::vector<Placed> designRight = {{"EVMin", 1},  {"EVAve", 2},  {"EhsMin", 3},
                                           {"EhsAve", 4}, {"EscMin", 5}, {"EscAve", 6}};
  std::vector<Placed> rows;
  const auto add = [&rows](const std::vector<Placed>& more) { rows.insert(rows.end(), more.begin(), more.end()); };
  switch (type) {
    case hvCIE30_2Standard:
      add(designLeft);
      break;
    case hvBS2Standard:
      // LAve is laid out in row 4, top 1305 + 360 * 3 = 2385, and prints in row 1, top 1305; Uo,
      // Ul and TI follow it up from rows 6 to 8.
      add({{"LAve", 1}, {"Uo", 2}, {"Ul", 3}, {"TI", 4}});
      break;
    case hvBS3Standard:
      add({{"EMin", 1}, {"EAve", 2}});
      break;
    case hvBS10Standard:
      add({{"LAveM", 1}, {"LAveH", 2}, {"Uo", 3}, {"Ul", 4}, {"TI", 5}});
      break;
    case hvCENStandard:
    case hvCEN2004Standard:
      add(designLeft);
      add(designRight);
      break;
    case hvCIE140Standard:
      add(designLeft);
      // These are right-block rows laid out as 5 and 6. They restart at 1 because this standard
      // prints no other row of that block.
      add({{"EscMin", 1}, {"EscAve", 2}});
      break;
    default:
      break;
  }
  return rows;
}

// Compares the text of the names, not their pointers. A miss means RowsOf and kRows disagree, so
// it throws instead of silently dropping a requirement from the printout.
const Row& RowNamed(const char* name) {
  for (const Row& row : kRows)
    if (qstrcmp(row.name, name) == 0) return row;
  throw std::logic_error(std::string("No constraint row ") + name);
}

QString ControlName(const char* stem, const char* row) { return QString::fromLatin1(stem) + QString::fromLatin1(row); }

}  // namespace

rptStandardBatch3::rptStandardBatch3(SectionContext context)
    : Section(QStringLiteral("rptStandardBatch3"), std::move(context)) {
  AddBand(report::BandKind::PageHeader, QStringLiteral("PageHeader"), 0);
  AddBand(report::BandKind::PageFooter, QStringLiteral("PageFooter"), 0);
  report::Band& detail = AddBand(report::BandKind::Detail, QStringLiteral("Detail"), 5385);

  AddLabel(detail, "lblConstraints", {36, 72, 1656, 288}, {}, true, Qt::AlignLeft, 8.5, true);
  detail.Add<report::Line>(QStringLiteral("Line1")).SetPoints(36, 405, 10260, 405);
  // Wider than laid out, so that the caption of a long language ("Alkalmazható") prints whole beside its box.
  AddCheck(detail, "chkApplicable", {72, 549, 2988, 270}).SetVisible(true);
  AddLabel(detail, "lblCategory", {72, 909, 1188, 270}, {}, false, kRight);
  AddField(detail, "txtCategory", {1332, 909, 8460, 288}, {}, false);
  // Serves the right block's headings as well: RowTop shifts the panel alone, so left and right
  // rows of the same number stand level.
  const int top = RowTop(Block::Left, 1);
  AddLabel(detail, "lblTolerence", {2268, top, 1044, kRowHeight}, {}, false, kRight);
  AddLabel(detail, "lblPercent", {4032, top, 396, kRowHeight}, {}, false);
  AddLabel(detail, "lblTolerence2", {7263, top, 1044, kRowHeight}, {}, false, kRight);
  AddLabel(detail, "lblPercent2", {9027, top, 396, kRowHeight}, {}, false);
  auto& panel = detail.Add<report::Shape>(QStringLiteral("pnlHS"));
  // The frame has to enclose the panel rows: row 4 starts at 3885 + 360 * 3 = 4965 and ends at
  // 5235, above the frame's lower edge at 3525 + 1800 = 5325.
  panel.SetFrame(4860, 3525, 4230, 1800);
  panel.SetVisible(false);
  AddLabel(detail, "lblHS", {4860, 3540, 4230, 255}, {}, false, Qt::AlignHCenter, 8, true);
  for (const Row& row : kRows) {
    const Columns columns = ColumnsOf(row.block);
    const int rowTop = RowTop(row.block, row.designRow);
    AddLabel(detail, ControlName("lbl", row.name), {columns.caption, rowTop, columns.captionWidth, kRowHeight}, {}, false,
             kRight);
    AddField(detail, ControlName("txt", row.name), {columns.value, rowTop, columns.valueWidth, kRowHeight}, {}, false,
             kRight);
    AddField(detail, ControlName("txtTol", row.name),
             {kToleranceLeft[static_cast<int>(row.block)], rowTop, kToleranceWidth, kRowHeight}, {}, false, kRight)
        .SetOutputFormat(QStringLiteral("0 "));
  }

  events.reportStart = [&detail] {
    SetCaption(detail, QStringLiteral("lblConstraints"), ReportText(171));
    Control<report::CheckBox>(detail, QStringLiteral("chkApplicable")).SetCaption(ReportText(172));
    SetCaption(detail, QStringLiteral("lblCategory"), CaptionText(173));
    for (const char* tolerance : {"lblTolerence", "lblTolerence2"})
      SetCaption(detail, QString::fromLatin1(tolerance), CaptionText(176));
    for (const char* percent : {"lblPercent", "lblPercent2"})
      SetCaption(detail, QString::fromLatin1(percent), ReportText(103));
    SetCaption(detail, QStringLiteral("lblHS"), ReportText(312));
    for (const Row& row : kRows) SetCaption(detail, ControlName("lbl", row.name), CaptionText(row.caption));
  };

  detail.events.format = [this, &detail] {
    const hv::StandardBatch& batch = BatchOf(*this);
    const std::shared_ptr<hv::Constraint> constraint = batch.Constraint();
    Control<report::CheckBox>(detail, QStringLiteral("chkApplicable")).SetChecked(true);
    Show(detail, {"lblCategory", "txtCategory"});
    // "Free", stored in whichever language, prints in the report's.
    const QString category = PlainText(constraint->Category());
    Control<report::Field>(detail, QStringLiteral("txtCategory"))
        .SetText(mdlGlobal::IsFreeCategory(category) ? ReportText(202) : category);

    const hvStandardType type = batch.Type();
    std::vector<Placed> rows = RowsOf(type);
    // The standard is tested first, so HasAEmergency is not asked of batches of other standards.
    // The panel rows are added to the rows RowsOf gave, and keep their design places 1 to 4.
    if (type == hvCEN2004Standard && ValueOrThrow(batch.HasAEmergency())) {
      rows.insert(rows.end(), {{"HSLAve", 1}, {"HSUo", 2}, {"HSUl", 3}, {"HSTI", 4}});
      Show(detail, {"pnlHS", "lblHS"});
    }
    for (const Placed& placed : rows) {
      const Row* row = &RowNamed(placed.name);
      // The row takes the design top of the row it stands in; design tops
      // are constants, so moves never chain.
      const int rowTop = RowTop(row->block, placed.row);
      auto& caption = Control<report::Label>(detail, ControlName("lbl", row->name));
      auto& value = Control<report::Field>(detail, ControlName("txt", row->name));
      auto& tolerance = Control<report::Field>(detail, ControlName("txtTol", row->name));
      // The casts give the braced list a single element type; pointers to Label and Field side by
      // side would not compile.
      for (report::Control* control : {static_cast<report::Control*>(&caption), static_cast<report::Control*>(&value),
                                       static_cast<report::Control*>(&tolerance)}) {
        control->SetTop(rowTop);
        control->SetVisible(true);
      }
      // The outer parentheses are needed because a call binds tighter than the .* operator. A
      // failing getter throws, but an empty requirement is a valid answer: it goes on as nullopt,
      // and ToFloat is not called on it.
      const hv::Variant required = ValueOrThrow(((*constraint).*(row->value))());
      value.SetText(RequirementFigure(required.IsEmpty() ? std::nullopt : std::optional(ValueOrThrow(required.ToFloat())),
                           row->precision));
      tolerance.SetValue(ValueOrThrow(((*constraint).*(row->tolerance))()));
      // The headings appear once a row of their block prints, and repeating the call for later
      // rows changes nothing. Panel rows ask for none: they come with CEN 2004, whose right-block
      // rows have already shown the right-hand pair.
      if (row->block == Block::Left) Show(detail, {"lblTolerence", "lblPercent"});
      if (row->block == Block::Right) Show(detail, {"lblTolerence2", "lblPercent2"});
    }
  };
}

}  // namespace hv::reports
