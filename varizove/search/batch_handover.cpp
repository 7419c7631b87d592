// The hand-over between the batch assistant's fields and the engine's batch.
#include "varizove/search/batch_handover.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include "base/text.h"
#include "engine/core/types.h"
#include "engine/photometry/fixture.h"
#include "engine/photometry/road_surface.h"
#include "engine/standards/constraint.h"
#include "engine/standards/decimal_range.h"
#include "engine/standards/standard_batch.h"
#include "engine/standards/variations.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_refusal.h"
#include "varizove/services/field_ranges.h"
#include "varizove/services/luminaire_record.h"

namespace varizove {

namespace {

using hv::hvArrangement;
using hv::hvStandardType;
using mdlGlobal::UIText;

// The types whose options are the calculation switches. CIE 30.2 has driving directions too, but
// it is not among these: it is read and written with points per lane instead.
bool IsCalculatedType(hvStandardType type) {
  return type == hv::hvCENStandard || type == hv::hvCIE140Standard || type == hv::hvCEN2004Standard;
}


// An absent text gives a null QString.
QString TextOf(const hv::Text& text) { return text ? QString::fromStdU16String(*text) : QString(); }

// The locale groups thousands, so 1234 may come out as "1,234"; the separator is taken out to
// leave plain digits in the field.
QString WholeText(std::int32_t value) { return QLocale().toString(value).remove(QLocale().groupSeparator()); }

// The calculation switches and the engine's codes, in the switch order.
constexpr std::int32_t kCodes[kCalcSwitches] = {hv::hvSTDLuminance,     hv::hvSTDHorizontalIlluminance,
                                                hv::hvSTDVerticalIlluminance, hv::hvSTDHemiSpheric,
                                                hv::hvSTDHemiCylindric, hv::hvSTDTI,
                                                hv::hvSTDSR};
// The enum's value is the index into kCodes, so moving or adding a switch needs the same change in
// that table, or a tick would reach another calculation.
std::int32_t CodeOf(CalcSwitch s) { return kCodes[static_cast<std::size_t>(s)]; }

}  // namespace

// IsCalculatedType's three types plus CIE 30.2. In ArrangementOfButton it also decides which types
// share the eight-button table.
bool UsesDirections(hvStandardType type) {
  return type == hv::hvCIE30_2Standard || type == hv::hvCENStandard || type == hv::hvCIE140Standard ||
         type == hv::hvCEN2004Standard;
}

// --- Arrangement buttons ---------------------------------------------------------

ArrangementWrite ArrangementOfButton(hvStandardType type, int index) {
  using A = hvArrangement;
  switch (type) {
    case hv::hvBS2Standard: {
      static constexpr A kBS2[] = {hv::hvSingleSidedRight, hv::hvStaggeredRightWithoutCentral, hv::hvSingleSidedLeft,
                                   hv::hvStaggeredLeftWithoutCentral, hv::hvOppositeWithoutCentral, hv::hvTwin};
      // An index outside the table, -1 for no button included, gives no arrangement and no central
      // reserve, so WriteArrangement then leaves both as the draft has them.
      if (index < 0 || index > 5) return {};
      // Of the six, the last one alone, hvTwin, brings the central reserve with it.
      return {kBS2[index], index == 5};
    }
    case hv::hvBS3Standard: {
      static constexpr A kBS3[] = {hv::hvStaggeredRightWithoutCentral, hv::hvSingleSidedRight,
                                   hv::hvOppositeWithoutCentral};
      if (index < 0 || index > 2) return {};
      return {kBS3[index], false};
    }
    case hv::hvBS10Standard:
      // The central reserve is kept even without an arrangement: this standard writes it whichever
      // button is pressed, or none.
      if (index < 0 || index > 1) return {std::nullopt, true};
      return {index == 0 ? hv::hvOppositeWithCentral : hv::hvTwin, true};
    default:
      // A type without directions has no buttons here, so no index gives it an arrangement.
      if (!UsesDirections(type)) return {};
      {
        static constexpr A kRoads[] = {hv::hvSingleSidedLeft, hv::hvOppositeWithoutCentral, hv::hvSingleSidedRight,
                                       hv::hvStaggeredLeftWithoutCentral, hv::hvStaggeredRightWithoutCentral,
                                       hv::hvTwin, hv::hvOppositeWithCentral, hv::hvTwinAndOpposite};
        if (index < 0 || index > 7) return {};
        // The table is ordered so that the three arrangements with a central reserve come last:
        // index 4, a staggered one, gives false, and index 5, hvTwin, gives true. A new entry has
        // to keep that split.
        return {kRoads[index], index >= 5};
      }
  }
}

// The inverse of ArrangementOfButton, found by searching it, so that the two directions cannot
// disagree. The first match wins; an arrangement without a button for the type gives -1.
ArrangementRead ButtonOfArrangement(hvStandardType type, hvArrangement arrangement) {
  // This type is answered apart from the search because its central flag stays false here:
  // ReadBatchFields fills the central reserve for it on its own, whatever the arrangement.
  if (type == hv::hvBS10Standard) {
    if (arrangement == hv::hvOppositeWithCentral) return {0, false};
    if (arrangement == hv::hvTwin) return {1, false};
    return {};
  }
  // Eight is the length of the longest table. For a shorter one the indexes past its end give no
  // arrangement and are passed over: hvOppositeWithoutCentral is found at 2 for BS3 and at 4 for
  // BS2.
  for (int index = 0; index < 8; ++index) {
    const ArrangementWrite w = ArrangementOfButton(type, index);
    if (w.arrangement && *w.arrangement == arrangement) return {index, w.central};
  }
  return {};
}

// --- Numbers as field texts ------------------------------------------------------

QString SingleFieldText(float value) {
  // Room for any finite single in fixed notation: the largest has 39 digits before the point, and
  // the smallest ones need fewer than 50 characters in all. The text is not null-terminated, hence
  // the explicit length below.
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
  QString text = QString::fromLatin1(buffer, static_cast<qsizetype>(end - buffer));
  // std::to_chars writes a point whatever the locale, while SingleOfText reads by the locale;
  // without this a comma locale would not read its own field text back.
  text.replace(QLatin1Char('.'), QLocale().decimalPoint());
  return text;
}

hv::Result<float> SingleOfText(const QString& text) {
  bool ok = false;
  const double value = QLocale().toDouble(text.trimmed(), &ok);
  // Texts that parse as infinite or not-a-number count as no number, not as an overflow.
  if (!ok || !std::isfinite(value)) return hv::Code::DISP_E_TYPEMISMATCH;
  // The range is tested while the value is still a double, since converting one that a single
  // cannot hold is undefined.
  if (std::fabs(value) > std::numeric_limits<float>::max()) return hv::Code::DISP_E_OVERFLOW;
  return static_cast<float>(value);
}

// A fraction is accepted and rounded, halves away from zero: 2.4 gives 2 and 2.5 gives 3. Callers
// that limit the number therefore judge the rounded one.
hv::Result<std::int32_t> WholeOfText(const QString& text) {
  bool ok = false;
  const double value = QLocale().toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(value)) return hv::Code::DISP_E_TYPEMISMATCH;
  // Both limits are whole numbers, so a value between them still fits after rounding.
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return hv::Code::DISP_E_OVERFLOW;
  return static_cast<std::int32_t>(std::lround(value));
}

// --- Luminaires ------------------------------------------------------------------

void CopyBatchLuminaires(hv::selection::hvFixtures& records, const hv::StandardBatch& batch) {
  records.RemoveAll();
  const auto& fixtures = *batch.Fixtures();
  const std::int32_t n = fixtures.Count();
  for (std::int32_t i = 0; i < n; ++i) {
    const auto item = fixtures.Item(i);
    if (!item) continue;
    records.Add(mdlGlobal::RecordOfLuminaire(**item));
  }
}


// --- ReadBatch -------------------------------------------------------------------

hv::Result<BatchFields> ReadBatchFields(const hv::StandardBatch& batch) {
  // Filled in stages, each type returning once its own fields are read. A getter that fails ends
  // the whole read with its status, so the caller never gets half-filled fields.
  BatchFields fields;
  fields.type = batch.Type();
  if (batch.Arrangement() == hv::hvUndefined) return fields;
  fields.arranged = true;
  // The order here sets the places in `ranges`: spacings at 0 to 2, heights at 3 to 5, overhangs
  // at 6 to 8 and inclinations at 9 to 11.
  const std::shared_ptr<hv::Variations> lists[] = {batch.Spacings(), batch.Heights(), batch.Overhangs(),
                                                   batch.Inclinations()};
  for (std::size_t i = 0; i < 4; ++i) {
    HV_ASSIGN(const float min, lists[i]->Min());
    HV_ASSIGN(const float max, lists[i]->Max());
    HV_ASSIGN(const float step, lists[i]->Step());
    fields.ranges[3 * i] = SingleFieldText(min);
    fields.ranges[3 * i + 1] = SingleFieldText(max);
    fields.ranges[3 * i + 2] = SingleFieldText(step);
  }
  const hvStandardType type = fields.type;
  // The comparison relies on the order of the enum's values; WriteAll and CheckEntries use the
  // same test. A type outside it shows its ranges alone, and its button stays -1.
  if (type < hv::hvCIE30_2Standard || type > hv::hvCEN2004Standard) return fields;

  const ArrangementRead button = ButtonOfArrangement(type, batch.Arrangement());
  fields.button = button.button;
  // Without a central reserve in the arrangement the field is left unset, so the text already in
  // it stays.
  if (button.central) {
    HV_ASSIGN(const float central, batch.CentralReserve());
    fields.central = SingleFieldText(central);
  }
  // Kept as a step to call, because the road surface is asked for only where the type, or its
  // luminance calculation, uses it.
  const auto surface = [&]() -> hv::Status {
    HV_ASSIGN(const auto road, batch.RoadSurface());
    fields.qo = SingleFieldText(road->Qo());
    fields.rTable = TextOf(road->Number());
    return {};
  };
  const auto lanes = [&]() -> hv::Status {
    HV_ASSIGN(const std::int32_t count, batch.CountLanes());
    HV_ASSIGN(const float lane, batch.LaneWidth());
    fields.count = WholeText(count);
    fields.lane = SingleFieldText(lane);
    fields.road = SingleFieldText(batch.RoadWidth());
    return {};
  };
  // This standard has one road width and no lanes, so the width is shown as a single lane: a road
  // of 7.3 shows count 1 and lane 7.3. WriteRoad takes it back from the lane field.
  if (type == hv::hvBS3Standard) {
    fields.count = QStringLiteral("1");
    fields.lane = SingleFieldText(batch.RoadWidth());
    return fields;
  }
  HV_TRY(lanes());
  if (type == hv::hvBS2Standard || type == hv::hvBS10Standard) {
    HV_TRY(surface());
    if (type == hv::hvBS10Standard) {
      // Read here without looking at the button, to match WriteArrangement, which writes this
      // type's central reserve even when no button is pressed.
      HV_ASSIGN(const float central, batch.CentralReserve());
      HV_ASSIGN(const float emergency, batch.Emergency());
      fields.central = SingleFieldText(central);
      fields.emergency = SingleFieldText(emergency);
    }
    return fields;
  }
  if (IsCalculatedType(type)) {
    for (int s = 0; s < kCalcSwitches; ++s) {
      const auto sw = static_cast<CalcSwitch>(s);
      // These two switches do not belong to CIE 140: they stay unset here, and WriteRoad does not
      // write them for it either.
      if (type == hv::hvCIE140Standard && (sw == CalcSwitch::VerticalIlluminance || sw == CalcSwitch::HemiSpheric))
        continue;
      HV_ASSIGN(const bool on, batch.Calculation(CodeOf(sw)));
      fields.calc[static_cast<std::size_t>(s)] = on;
    }
    if (type != hv::hvCIE140Standard) {
      HV_ASSIGN(const hv::hvCENMode mode, batch.Mode());
      fields.cenMode = mode;
    }
  }
  // Nothing was read into `calc` for this type, and its road surface does not depend on a
  // luminance switch.
  if (type == hv::hvCIE30_2Standard) {
    HV_TRY(surface());
    HV_ASSIGN(const hv::hvPointsPerLane points, batch.PointsPerLane());
    fields.pointsPerLane = points;
    return fields;
  }
  HV_ASSIGN(const bool luminance, batch.Calculation(hv::hvSTDLuminance));
  // With luminance off the engine is not asked for a surface, and the Qo and r-table fields keep
  // their texts.
  if (luminance) HV_TRY(surface());
  if (type == hv::hvCEN2004Standard) {
    HV_ASSIGN(const bool hardShoulder, batch.HasAEmergency());
    HV_ASSIGN(const float emergency, batch.Emergency());
    fields.hardShoulder = hardShoulder;
    // The tick can be changed only while luminance is calculated, though its value and the width
    // are shown either way.
    fields.hardShoulderEnabled = luminance;
    fields.emergency = SingleFieldText(emergency);
  }
  return fields;
}

// --- WriteBatch ------------------------------------------------------------------

namespace {

// A field text that is no number fails with the conversion's own description.
struct Conversion {
  // What a Status cannot carry is gathered here during WriteAll, and WriteBatch copies it into the
  // failure. It stays empty when the engine, not a conversion, refuses.
  QString description;
  // None until a step fails; if it is still None at the end, WriteBatch derives the field from the
  // status code.
  BatchField field = BatchField::None;
  int luminaire = -1;
  // Runs the writes of one field; the first failure names that field.
  template <class Step>
  hv::Status In(BatchField f, Step&& step) {
    const hv::Status status = step();
    // A field already named is kept, so a later failure cannot replace the one that stopped the
    // write.
    if (status.failed() && field == BatchField::None) field = f;
    return status;
  }
  hv::Result<float> Single(const QString& text) {
    auto value = SingleOfText(text);
    if (!value) description = Describe(value.status());
    return value;
  }
  hv::Result<std::int32_t> Whole(const QString& text) {
    auto value = WholeOfText(text);
    if (!value) description = Describe(value.status());
    return value;
  }
  static QString Describe(const hv::Status& status) {
    // SingleOfText and WholeOfText fail with these two codes alone, so whatever is not an overflow
    // is a mismatch.
    return status == hv::Code::DISP_E_OVERFLOW ? QStringLiteral("Overflow") : QStringLiteral("Type mismatch");
  }
};

hv::Status WriteRoadSurface(hv::StandardBatch& work, const BatchEntries& e, Conversion& convert) {
  HV_ASSIGN(const auto road, work.RoadSurface());
  HV_TRY(convert.In(BatchField::Qo, [&]() -> hv::Status {
    HV_ASSIGN(const float qo, convert.Single(e.qo));
    return road->Qo(qo);
  }));
  // Written outside In, so a refusal of the number names no field here and is placed by its code
  // in FieldOfCode.
  return road->Number(e.rTable.toStdU16String());
}

hv::Status WriteArrangement(hv::StandardBatch& work, const BatchEntries& e, hvStandardType type,
                            Conversion& convert) {
  const ArrangementWrite w = ArrangementOfButton(type, e.arrangementIndex);
  // Without an arrangement the draft keeps the one it was copied with.
  if (w.arrangement) HV_TRY(work.Arrangement(*w.arrangement));
  // The reserve's text is read only when it is used: on a CEN road, index 6 writes
  // hvOppositeWithCentral and then the reserve, while index 1 leaves the text unread, so nonsense
  // left in that field does no harm. CheckRoad repeats this condition and has to change with it.
  if (w.central && (w.arrangement || type == hv::hvBS10Standard)) {
    HV_TRY(convert.In(BatchField::Central, [&]() -> hv::Status {
      HV_ASSIGN(const float central, convert.Single(e.central));
      return work.CentralReserve(central);
    }));
  }
  return {};
}

// Count and width are separate steps so that a failure names the one field it came from.
hv::Status WriteLanes(hv::StandardBatch& work, const BatchEntries& e, Conversion& convert) {
  HV_TRY(convert.In(BatchField::Count, [&]() -> hv::Status {
    HV_ASSIGN(const std::int32_t count, convert.Whole(e.count));
    return work.CountLanes(count);
  }));
  return convert.In(BatchField::Lane, [&]() -> hv::Status {
    HV_ASSIGN(const float lane, convert.Single(e.lane));
    return work.LaneWidth(lane);
  });
}

hv::Status WriteRoad(hv::StandardBatch& work, const BatchEntries& e, hvStandardType type, Conversion& convert) {
  switch (type) {
    case hv::hvBS2Standard:
      HV_TRY(WriteLanes(work, e, convert));
      HV_TRY(WriteRoadSurface(work, e, convert));
      return WriteArrangement(work, e, type, convert);
    case hv::hvBS3Standard: {
      // The lane field holds the whole road width for this standard, as ReadBatchFields shows it;
      // the count text is not written.
      HV_TRY(convert.In(BatchField::Lane, [&]() -> hv::Status {
        HV_ASSIGN(const float road, convert.Single(e.lane));
        return work.RoadWidth(road);
      }));
      return WriteArrangement(work, e, type, convert);
    }
    case hv::hvBS10Standard:
      HV_TRY(WriteLanes(work, e, convert));
      HV_TRY(WriteRoadSurface(work, e, convert));
      // The shoulder width comes as a number, not a text, so there is no conversion to fail; a
      // refusal by the engine is placed by its code.
      HV_TRY(work.Emergency(static_cast<float>(e.emergency)));
      return WriteArrangement(work, e, type, convert);
    default:
      break;
  }
  // From here on come the types with directions; the three BS standards have returned above.
  HV_TRY(work.Driving(e.leftDriving ? hv::hvLeftDriving : hv::hvRightDriving));
  HV_TRY(work.DrivingDirections(e.twoDirections ? hv::hvTwoDirections : hv::hvOneDirection));
  HV_TRY(WriteLanes(work, e, convert));
  if (type == hv::hvCIE30_2Standard) {
    HV_TRY(WriteRoadSurface(work, e, convert));
    HV_TRY(work.PointsPerLane(static_cast<hv::hvPointsPerLane>(e.pointsPerLane)));
  } else {
    const auto put = [&](CalcSwitch s) { return work.Calculation(CodeOf(s), e.calc[s]); };
    // Luminance goes first because the mode and the road surface below are decided by the value
    // read back from the draft.
    HV_TRY(put(CalcSwitch::Luminance));
    if (type != hv::hvCIE140Standard) {
      HV_TRY(put(CalcSwitch::VerticalIlluminance));
      HV_TRY(put(CalcSwitch::HemiSpheric));
      HV_ASSIGN(const bool luminance, work.Calculation(hv::hvSTDLuminance));
      // Without luminance the mode is hvModeB, whatever mode the entries carry.
      HV_TRY(work.Mode(luminance ? static_cast<hv::hvCENMode>(e.calc.cenMode) : hv::hvModeB));
    }
    for (CalcSwitch s : {CalcSwitch::HorizontalIlluminance, CalcSwitch::HemiCylindric, CalcSwitch::TI, CalcSwitch::SR})
      HV_TRY(put(s));
    // Read again in this scope because the earlier value exists only for types other than CIE 140,
    // while the surface depends on luminance for that type too.
    HV_ASSIGN(const bool luminance, work.Calculation(hv::hvSTDLuminance));
    if (luminance) HV_TRY(WriteRoadSurface(work, e, convert));
    if (type == hv::hvCEN2004Standard) {
      HV_TRY(work.HasAEmergency(e.hardShoulder));
      // The tick is read back, so the width follows what the draft holds: unticked, 0 is written
      // even if the entries still carry a width such as 2.5.
      HV_ASSIGN(const bool hardShoulder, work.HasAEmergency());
      HV_TRY(work.Emergency(hardShoulder ? static_cast<float>(e.emergency) : 0.0f));
    }
  }
  return WriteArrangement(work, e, type, convert);
}

hv::Result<std::shared_ptr<hv::StandardBatch>> WriteAll(const BatchEntries& e, hv::StandardBatch& batch,
                                                        const ConstraintWriter& writeConstraint, Conversion& convert) {
  // Everything below works on this copy, so a failure at any step is undone by dropping it.
  HV_ASSIGN(const auto work, batch.CloneWithoutSolutions_());
  hv::Fixtures& fixtures = *work->Fixtures();
  const auto n = static_cast<std::int32_t>(e.fixtures.size());
  // With an unchanged number of luminaires the existing ones are kept and updated in place, which
  // lets the comparison below find those left as they were. Any other number starts from an empty
  // list.
  if (n != fixtures.Count()) HV_TRY(fixtures.RemoveAll());
  for (std::int32_t i = 0; i < n; ++i) {
    // After RemoveAll the list grows by one on each pass: at i = 0 the count is 0 and one is
    // added, at i = 1 it is 1 and another is added. When the counts were equal this adds nothing.
    if (fixtures.Count() <= i) HV_TRY(fixtures.Add().status());
    HV_ASSIGN(const auto fixture, fixtures.Item(i));
    // A luminaire the entries leave as it was keeps every stored detail (an
    // absent description stays absent, not empty) and does not count as a
    // change of the search.
    if (mdlGlobal::RecordOfLuminaire(*fixture) == e.fixtures[static_cast<std::size_t>(i)]) continue;
    // The position is noted with the field, because the status alone cannot tell which of the
    // luminaires was refused.
    if (const hv::Status written = mdlGlobal::TakeLuminaireRecord(*fixture, e.fixtures[static_cast<std::size_t>(i)]); written.failed()) {
      convert.field = BatchField::Luminaires;
      convert.luminaire = i;
      return written;
    }
  }
  // Narrowed to singles just as CheckRange does, so the range written is the one that was checked.
  const auto set = [](hv::Variations& list, const RangeEntry& r) {
    return list.Set(static_cast<float>(r.min), static_cast<float>(r.max), static_cast<float>(r.step));
  };
  HV_TRY(set(*work->Spacings(), e.spacing));
  HV_TRY(set(*work->Heights(), e.height));
  HV_TRY(set(*work->Overhangs(), e.overhang));
  HV_TRY(set(*work->Inclinations(), e.inclination));
  const hvStandardType type = batch.Type();
  // The remaining types take luminaires and ranges alone: their road and constraint entries are
  // ignored.
  if (type >= hv::hvCIE30_2Standard && type <= hv::hvCEN2004Standard) {
    HV_TRY(WriteRoad(*work, e, type, convert));
    hv::Constraint& constraint = *work->Constraint();
    HV_TRY(constraint.Applicable(e.applicable));
    // The writer may be empty, and calling an empty std::function throws, hence the second test.
    if (e.applicable && writeConstraint) HV_TRY(writeConstraint(constraint, type));
  }
  // Validated last, once luminaires, ranges, road and constraint are all in. Its codes come
  // without a field, so FieldOfCode places them.
  HV_TRY(work->Validate());
  return work;
}

}  // namespace

namespace {

// Seven significant digits hide the noise of a single widened to a double: 0.1 shows as 0.1, not
// 0.100000001.
QString Number(double value) { return QLocale().toString(value, 'g', 7).remove(QLocale().groupSeparator()); }

// The common form of a refusal made before the engine is asked. The luminaire stays -1;
// CheckEntries sets it, and another status, for a missing photometric file.
WriteFailure Refused(BatchField field, int place, QString refusal) {
  WriteFailure failure;
  failure.status = hv::Code::E_INVALIDARG;
  failure.field = field;
  failure.place = place;
  failure.refusal = std::move(refusal);
  return failure;
}

// What a range's fields take, the search's bounds of that quantity included:
// the bounds the assistant's fields take.
struct RangeRule {
  BatchField field;
  std::int32_t why;  // the library's text of what is wrong
  double smallest;   // the least minimum
  double largest;    // the largest maximum
  double step;       // the largest step
};

QString Decimal() { return QLocale().decimalPoint(); }

QString Sentence(double smallest, double largest, int decimals) {
  return mdlGlobal::RangeSentence({smallest, largest, decimals, false}, decimals <= 0, Decimal());
}
// What the field of `quantity` says it takes.
QString Sentence(mdlGlobal::Quantity quantity) {
  const mdlGlobal::QuantityRange& range = mdlGlobal::RangeOf(quantity);
  return Sentence(range.smallest, range.largest, range.decimals);
}
// The rule of a range whose Min and Max take `bound` and whose Step takes `step`.
RangeRule RuleOf(BatchField field, std::int32_t why, mdlGlobal::Quantity bound, mdlGlobal::Quantity step) {
  // Bounds and step may come from different quantities: a spacing is bounded by SearchSpacing
  // while its step is limited by the largest SearchLength.
  return {field, why, mdlGlobal::RangeOf(bound).smallest, mdlGlobal::RangeOf(bound).largest,
          mdlGlobal::RangeOf(step).largest};
}

// Tests from the simplest fault to the costliest and returns the first. `values` is set only when
// the range passes, so the caller must not use it after a refusal.
std::optional<WriteFailure> CheckRange(const RangeEntry& entry, const RangeRule& rule, std::int32_t& values) {
  const auto min = static_cast<float>(entry.min), max = static_cast<float>(entry.max),
             step = static_cast<float>(entry.step);
  const float given[] = {min, max, step};
  // This has to come first: comparisons with a not-a-number are false, so one would slip through
  // the bounds tests below.
  for (int place = 0; place < 3; ++place)
    if (!std::isfinite(given[place]))
      return Refused(rule.field, place,
                     UIText(9160, QStringLiteral("The value is too large a number for the search.")));
  const QString bounds = Sentence(rule.smallest, rule.largest, 3);
  // The bounds as the singles the fields' values become.
  const auto smallest = static_cast<float>(rule.smallest), largest = static_cast<float>(rule.largest);
  // Both sides are singles. The single nearest 0.01 lies slightly below the double 0.01, so
  // comparing with the double would refuse an entry exactly on such a bound.
  if (min < smallest || min > largest)
    return Refused(rule.field, 0, mdlGlobal::EntryRefusal(QString(), rule.why, bounds));
  if (max < smallest || max > largest)
    return Refused(rule.field, 1, mdlGlobal::EntryRefusal(QString(), rule.why, bounds));
  // Blamed on the maximum: from 10 to 8 names place 1 and quotes both numbers.
  if (min > max)
    return Refused(rule.field, 1,
                   UIText(9156, QStringLiteral("The maximum (%1) is below the minimum (%2): type the minimum or more."))
                       .arg(Number(max), Number(min)));
  if (step < 0 || step > static_cast<float>(rule.step))
    return Refused(rule.field, 2, mdlGlobal::EntryRefusal(QString(), rule.why, Sentence(0, rule.step, 3)));
  // A step within the tolerance counts as 0. It passes when the range is a single value: from 8 to
  // 8 by 0 is accepted, from 8 to 10 by 0 is refused.
  if (step <= hv::kChangeTolerance && max - min > hv::kChangeTolerance)
    return Refused(rule.field, 2,
                   UIText(9157, QStringLiteral("A step of 0 would search the minimum (%1) alone: type a step above 0 "
                                               "while the minimum is below the maximum."))
                       .arg(Number(min)));
  // The range's values as the search derives them; it refuses a range of more.
  const auto list = hv::Variations::Create();
  // The count comes from the engine's own list, filled as WriteAll will fill the draft's, so this
  // check and the later write agree. A refused Set becomes a failed count.
  const auto count = list->Set(min, max, step).ok() ? list->Count() : hv::Result<std::int32_t>(hv::Code::E_FAIL);
  std::vector<float> derived;
  // The derivation is run again only after a failure, to tell values that collapse into one
  // another from values that are too many; the two need different advice.
  if (!count && hv::DeriveRange(min, max, step, hv::Variations::kMaxDerivedValues, derived) ==
                    hv::RangeOutcome::Indistinct)
    return Refused(rule.field, 2,
                   UIText(9620, QStringLiteral("From %1 to %2 by %3 gives values that a single-precision number "
                                               "cannot tell apart: type a larger step."))
                       .arg(Number(min), Number(max), Number(step)));
  if (!count)
    return Refused(rule.field, 2,
                   UIText(9158, QStringLiteral("From %1 to %2 by %3 gives more than %4 values: the search takes at "
                                               "most %4 values of a range (a larger step or a smaller range)."))
                       .arg(Number(min), Number(max), Number(step))
                       .arg(static_cast<qulonglong>(hv::Variations::kMaxDerivedValues)));
  // CheckEntries multiplies this into the number of combinations.
  values = *count;
  return std::nullopt;
}

// Mirrors the cases in which WriteRoad calls WriteRoadSurface, and has to change with it. A CEN
// search with luminance off passes with an empty r-table, because that field would not be written.
bool WritesRoadSurface(hvStandardType type, const BatchEntries& e) {
  if (type == hv::hvBS2Standard || type == hv::hvBS10Standard || type == hv::hvCIE30_2Standard) return true;
  return IsCalculatedType(type) && e.calc[CalcSwitch::Luminance];
}

// A road field given as text: nothing to say of a text that is no number,
// whose conversion fails by itself with its own description.
std::optional<float> ReadSingle(const QString& text) {
  const auto value = SingleOfText(text);
  return value ? std::optional<float>(*value) : std::nullopt;
}

std::optional<WriteFailure> CheckRoad(const BatchEntries& e, hvStandardType type) {
  // The largest of the assistant's road fields; a width the program wrote
  // below what they take stands, as long as the engine takes it.
  const double kMostLength = mdlGlobal::RangeOf(mdlGlobal::Quantity::RoadLength).largest;
  const auto width = [kMostLength](BatchField field, const QString& text,
                                   std::int32_t why) -> std::optional<WriteFailure> {
    const auto value = ReadSingle(text);
    // A text that is no number passes here and fails in WriteAll with its own description. The
    // tolerance as lower limit refuses 0 and negative widths.
    if (value && (*value < hv::kChangeTolerance || *value > kMostLength))
      return Refused(field, -1, mdlGlobal::EntryRefusal(QString(), why, Sentence(mdlGlobal::Quantity::RoadLength)));
    return std::nullopt;
  };
  // The lane field is the only road field this type checks, since WriteRoad ignores the others
  // apart from the arrangement, which has no central reserve here.
  if (type == hv::hvBS3Standard) return width(BatchField::Lane, e.lane, mdlGlobal::kValueNotValidText);
  // Judged after rounding: a count of 8.4 is taken as 8, one of 8.5 becomes 9 and is refused.
  if (const auto count = WholeOfText(e.count); count && (*count < 1 || *count > 8))
    return Refused(BatchField::Count, -1, mdlGlobal::EntryRefusal(QString(), 6838, Sentence(mdlGlobal::Quantity::LaneCount)));
  if (auto refused = width(BatchField::Lane, e.lane, 6839)) return refused;
  if (WritesRoadSurface(type, e)) {
    if (const auto qo = ReadSingle(e.qo); qo && (*qo < hv::kChangeTolerance || *qo > 1.0f))
      return Refused(BatchField::Qo, -1,
                     mdlGlobal::EntryRefusal(QString(), mdlGlobal::kValueNotValidText, Sentence(mdlGlobal::Quantity::Qo)));
    if (e.rTable.trimmed().isEmpty())
      return Refused(BatchField::RTable, -1,
                     mdlGlobal::EntryRefusal(QString(), 6701, UIText(9155, QStringLiteral("Choose an r-table from the list."))));
  }
  const ArrangementWrite w = ArrangementOfButton(type, e.arrangementIndex);
  // The condition of WriteArrangement, so that a central reserve that will not be written is not
  // refused.
  if (w.central && (w.arrangement || type == hv::hvBS10Standard))
    if (auto refused = width(BatchField::Central, e.central, 6846)) return refused;
  // An unticked shoulder is not judged, since WriteRoad writes 0 in place of its width.
  const bool shoulder = type == hv::hvBS10Standard ||
                        (type == hv::hvCEN2004Standard && e.hardShoulder);
  if (shoulder && (e.emergency < hv::kChangeTolerance || e.emergency > kMostLength))
    return Refused(BatchField::Emergency, -1,
                   mdlGlobal::EntryRefusal(QString(), 6847, Sentence(mdlGlobal::Quantity::RoadLength)));
  return std::nullopt;
}

// The field of an engine code that a check of the batch gives.
std::pair<BatchField, int> FieldOfCode(const hv::Status& status) {
  // Consulted only when no step of the write has named the field, as with a code from the final
  // Validate. The range codes do not say which of the three fields is wrong, so place 0 points to
  // the minimum.
  switch (status.code()) {
    case hv::Code::NoFixture: return {BatchField::Luminaires, -1};
    case hv::Code::LaneCountIncorrect: return {BatchField::Count, -1};
    case hv::Code::LaneWidthInvalid: return {BatchField::Lane, -1};
    case hv::Code::CentralReserveInvalid:
    case hv::Code::CentralReserveNegative: return {BatchField::Central, -1};
    case hv::Code::EmergencyInvalid: return {BatchField::Emergency, -1};
    case hv::Code::RoadMatrixNotDefined: return {BatchField::Qo, -1};
    case hv::Code::SpacingInvalid: return {BatchField::Spacing, 0};
    case hv::Code::HeightInvalid: return {BatchField::Height, 0};
    case hv::Code::OverhangInvalid: return {BatchField::Overhang, 0};
    case hv::Code::InclinationInvalid: return {BatchField::Inclination, 0};
    default: return {BatchField::None, -1};
  }
}

}  // namespace

std::optional<WriteFailure> CheckEntries(const BatchEntries& e, hvStandardType type) {
  // The luminaires first, as they are written first: one whose photometric
  // file is not there would fail the search on its first calculation.
  for (std::size_t i = 0; i < e.fixtures.size(); ++i)
    if (QString why = mdlGlobal::PhotometryRefusal(e.fixtures[i]); !why.isEmpty()) {
      WriteFailure failure = Refused(BatchField::Luminaires, -1, std::move(why));
      // Replaces the invalid-argument status that Refused sets, so the caller can tell a missing
      // file from a bad entry.
      failure.status = hv::Code::STG_E_FILENOTFOUND;
      failure.luminaire = static_cast<int>(i);
      return failure;
    }
  // The order of the batch's own check: heights, inclinations, overhangs, spacings.
  using Q = mdlGlobal::Quantity;
  const std::pair<const RangeEntry*, RangeRule> ranges[] = {
      {&e.height, RuleOf(BatchField::Height, 6841, Q::SearchLength, Q::SearchLength)},
      {&e.inclination, RuleOf(BatchField::Inclination, 6842, Q::Angle, Q::AngleStep)},
      {&e.overhang, RuleOf(BatchField::Overhang, 6843, Q::SearchOffset, Q::OffsetStep)},
      {&e.spacing, RuleOf(BatchField::Spacing, 6840, Q::SearchSpacing, Q::SearchLength)}};
  // A double, because the product can pass the 32-bit limit it is tested against: 4 luminaires and
  // four ranges of 200 values give 6,400,000,000. With no luminaires it is 0 and nothing is
  // refused here.
  double combinations = static_cast<double>(e.fixtures.size());
  for (const auto& [entry, rule] : ranges) {
    std::int32_t values = 0;
    // The first range at fault ends the check, so the message concerns one field at a time.
    if (auto refused = CheckRange(*entry, rule, values)) return refused;
    combinations *= values;
  }
  // The excess belongs to all the ranges together; the step of the spacing is named as one place
  // to start.
  if (combinations > std::numeric_limits<std::int32_t>::max())
    return Refused(BatchField::Spacing, 2,
                   UIText(9159, QStringLiteral("The ranges and the %1 luminaires give %2 combinations: the search "
                                               "takes at most %3 (a larger step or a smaller range)."))
                       .arg(e.fixtures.size())
                       .arg(Number(combinations))
                       .arg(std::numeric_limits<std::int32_t>::max()));
  if (type >= hv::hvCIE30_2Standard && type <= hv::hvCEN2004Standard) return CheckRoad(e, type);
  return std::nullopt;
}

WrittenEntries WriteBatch(const BatchEntries& entries, hv::StandardBatch& batch,
                          const ConstraintWriter& writeConstraint) {
  // Checked before the copy is made, so a refusal costs no cloning and its own wording reaches the
  // user instead of the engine's.
  if (auto refused = CheckEntries(entries, batch.Type())) return {nullptr, std::move(refused)};
  Conversion convert;
  auto draft = WriteAll(entries, batch, writeConstraint, convert);
  if (draft.ok()) return {std::move(*draft), std::nullopt};
  WriteFailure failure;
  failure.status = draft.status();
  failure.description = convert.description;
  failure.field = convert.field;
  failure.luminaire = convert.luminaire;
  // A field named during the write is more exact than one guessed from a code, so the code is used
  // only when there is none: SpacingInvalid from Validate becomes the spacing, place 0.
  if (failure.field == BatchField::None) std::tie(failure.field, failure.place) = FieldOfCode(failure.status);
  return {nullptr, std::move(failure)};
}

}  // namespace varizove
