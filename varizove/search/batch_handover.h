// The hand-over between the batch assistant's fields and the engine's batch,
// without widgets: the arrangement tables of the buttons, the number texts of
// the fields, the luminaire records of the browser, what the fields show of
// a batch (ReadBatch) and the all-or-nothing write of the entries into a
// batch (WriteBatch).
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/status.h"
#include "engine/standards/standard_project.h"
#include "engine/standards/standard_types.h"
#include "selection/fixture.h"
#include "varizove/search/constraint_panel.h"

namespace hv {
class Constraint;
class StandardBatch;
}  // namespace hv

namespace varizove {

// The standards whose roads have a driving side and directions (CIE 30.2,
// CEN, CIE 140, CEN 2004).
bool UsesDirections(hv::hvStandardType type);

// --- Arrangement buttons ---------------------------------------------------------

// What button `index` writes for a standard: an arrangement (none: the batch
// keeps its own) and whether the central reserve follows it.
struct ArrangementWrite {
  std::optional<hv::hvArrangement> arrangement;
  bool central = false;
};
ArrangementWrite ArrangementOfButton(hv::hvStandardType type, int index);
// The button of an arrangement for a standard (-1: none) and whether the
// central-reserve field is filled with it.
struct ArrangementRead {
  int button = -1;
  bool central = false;
};
ArrangementRead ButtonOfArrangement(hv::hvStandardType type, hv::hvArrangement arrangement);

// --- Numbers as field texts ------------------------------------------------------

// The shortest fixed-notation text that reads back as the same single, with
// the user's decimal separator (the default locale's).
QString SingleFieldText(float value);
// A field's text read as a single or a whole number in the user's format;
// DISP_E_TYPEMISMATCH for a text that is none.
hv::Result<float> SingleOfText(const QString& text);
hv::Result<std::int32_t> WholeOfText(const QString& text);

// --- Luminaires ------------------------------------------------------------------

// Empties `records` and adds one record per luminaire of the batch, in order.
void CopyBatchLuminaires(hv::selection::hvFixtures& records, const hv::StandardBatch& batch);

// --- The calculation options of the search ------------------------------------------

struct CalcOptions {
  std::array<bool, kCalcSwitches> on{true, true, false, false, false, true, false};
  std::int32_t cenMode = hv::hvModeB;
  bool& operator[](CalcSwitch s) { return on[static_cast<std::size_t>(s)]; }
  bool operator[](CalcSwitch s) const { return on[static_cast<std::size_t>(s)]; }
};

// --- ReadBatch -------------------------------------------------------------------

// What the fields show of a batch. A field without text here keeps its own.
struct BatchFields {
  hv::hvStandardType type = hv::hvUndefinedStandard;
  bool arranged = false;  // false: the batch has no arrangement, nothing is shown
  // Min, Max and Step of the spacings, heights, overhangs and inclinations.
  std::array<QString, 12> ranges;
  std::optional<QString> count, lane, road, qo, rTable, central, emergency;
  int button = -1;  // the arrangement button to press
  std::optional<std::int32_t> pointsPerLane;
  std::array<std::optional<bool>, kCalcSwitches> calc{};
  std::optional<std::int32_t> cenMode;
  std::optional<bool> hardShoulder;         // chkHS value (CEN 2004)
  std::optional<bool> hardShoulderEnabled;  // chkHS enabled (CEN 2004)
};
[[nodiscard]] hv::Result<BatchFields> ReadBatchFields(const hv::StandardBatch& batch);

// --- WriteBatch ------------------------------------------------------------------

struct RangeEntry {
  double min = 0, max = 0, step = 0;
};

// What the assistant hands to the batch.
struct BatchEntries {
  std::vector<hv::selection::hvFixture> fixtures;  // the browser's records, in order
  RangeEntry spacing, height, overhang, inclination;
  // The road fields as their text (numbers in the user's format).
  QString count, lane, qo, rTable, central;
  double emergency = 0;  // txtEmergency's value
  std::int32_t pointsPerLane = hv::hvFive;
  bool leftDriving = true;     // optDriving(0) pressed
  bool twoDirections = false;  // optWay(0) pressed
  bool hardShoulder = false;   // chkHS ticked
  int arrangementIndex = -1;
  CalcOptions calc;
  bool applicable = false;
};

// The field a refused write came from, so that the message can name it.
enum class BatchField {
  None, Luminaires, Count, Lane, Qo, RTable, Central, Emergency, Spacing, Height, Overhang, Inclination
};

// The failure of a write: its status, the description a conversion gives, the
// field it came from and, for the luminaires, the position of the refused one;
// for a range, which of its fields (0 Min, 1 Max, 2 Step); and, for an entry
// refused before the engine is asked, what the field takes, said instead of
// the engine's text.
struct WriteFailure {
  hv::Status status;
  QString description;
  BatchField field = BatchField::None;
  int luminaire = -1;
  int place = -1;
  QString refusal;
};

// What the search would refuse or could not use, found before anything is
// written, so that the batch and its solutions stay as they were: a
// luminaire whose photometric file is not there (by its position); a range
// whose minimum is above its maximum, whose step is negative, or 0 while the
// minimum is below the maximum (the search would try the minimum alone); a
// range of more values than the search derives; bounds the generation
// refuses (a height below 0, a spacing below 0.01, an inclination beyond
// 360 degrees); more combinations than the search counts; a lane count
// outside 1 to 8, a lane width, central reserve or hard shoulder of 0 or
// less, a Qo outside (0, 1] and an empty r-table where the type uses them.
[[nodiscard]] std::optional<WriteFailure> CheckEntries(const BatchEntries& entries, hv::hvStandardType type);

// Writes the constraint fields into the batch's constraint (called only while
// the constraint is applicable, after Applicable was set).
using ConstraintWriter = std::function<hv::Status(hv::Constraint&, hv::hvStandardType)>;

// The entries written into a draft of `batch`, a copy of all of it but its
// solutions, and validated there; `batch` itself does not change. The draft
// reaches the search only when what the entries were written for goes
// through (the search completes, the save is written), by the caller's
// ExchangeAllButSolutions_; dropping it leaves the search as it was.
struct WrittenEntries {
  std::shared_ptr<hv::StandardBatch> draft;  // null when refused
  std::optional<WriteFailure> failure;       // why, when refused
};
[[nodiscard]] WrittenEntries WriteBatch(const BatchEntries& entries, hv::StandardBatch& batch,
                                        const ConstraintWriter& writeConstraint);

}  // namespace varizove
