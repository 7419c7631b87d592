// The class assistant's fixed tables and the look-ups over them.
#include "assistants/cen_tables.h"

#include "assistants/class_requirements.h"

#include <QLocale>
#include <QStringList>

#include <cassert>

namespace hv::cen {

namespace {

// Turns a choice in a set's two grids into a lighting class and supplies that class's name, row,
// scroll offset and requirement texts. An index as built by EncodeIndex goes to ShowResult, which
// checks the ranges and then uses ClassColumn and ClassAt to reach a table string that ParseClass
// turns into a ClassRef. kSets, kClassTables and the array in Tables() are indexed straight by
// enum value, so their order must follow SetId and Family. The tables are constant; no call leaves
// any state behind for the next.
constexpr std::array<bool, kFamilyCount> kMeMew = {true, true, false, false};
constexpr std::array<bool, kFamilyCount> kCe = {false, false, true, false};
constexpr std::array<bool, kFamilyCount> kS = {false, false, false, true};
constexpr std::array<bool, kFamilyCount> kSCe = {false, false, true, true};

// The numbers are rows and columns of the traffic grid, then of the ambient grid: A3 has 8 x 4 =
// 32 traffic and 8 x 3 = 24 ambient elements. A change of size must be matched by hand in
// kClassTables and the kColumns arrays.
const std::array<SetInfo, kSetCount> kSets = {{
    {SetId::A1, "A1", 8, 3, 8, 3, PairOn::Traffic, "optA1WD", kMeMew},
    {SetId::A2, "A2", 4, 2, 8, 3, PairOn::None, "", kMeMew},
    {SetId::A3, "A3", 8, 4, 8, 3, PairOn::Ambient, "optA3YN", kMeMew},
    {SetId::B1, "B1", 8, 2, 8, 6, PairOn::Traffic, "optB1WD", kMeMew},
    {SetId::B2, "B2", 8, 2, 8, 6, PairOn::Traffic, "optB2WD", kMeMew},
    {SetId::C1, "C1", 4, 2, 1, 3, PairOn::None, "", kS},
    {SetId::D12, "D12", 12, 2, 1, 3, PairOn::None, "", kCe},
    {SetId::D34, "D34", 8, 2, 6, 3, PairOn::None, "", kS},
    {SetId::E1, "E1", 3, 2, 1, 3, PairOn::None, "", kSCe},
    {SetId::E2, "E2", 3, 2, 1, 3, PairOn::None, "", kSCe},
}};

// Class tables, one string per traffic row. The sets A1 to B2 list the dry
// columns I, II, III and then the wet ones of the same cells; the others
// their three columns (Low, Medium, High, or I, II, III for D3/D4).
// clang-format off
// Set A1
const char* const kRowsA1[] = {
    "ME5 ME4a ME3a MEW5 MEW4 MEW3",
    "ME4a ME3a ME2 MEW4 MEW3 MEW2",
    "ME4a ME3a ME2 MEW4 MEW3 MEW2",
    "ME4a ME3a ME2 MEW4 MEW3 MEW2",
    "ME4a ME3a ME2 MEW4 MEW3 MEW2",
    "ME3a ME2 ME1 MEW3 MEW2 MEW1",
    "ME5 ME4a ME3a MEW5 MEW4 MEW3",
    "ME5 ME4a ME3a MEW5 MEW4 MEW3",
    "ME4a ME3a ME2 MEW4 MEW3 MEW2",
    "ME4a ME4a ME3a MEW4 MEW4 MEW3",
    "ME4a ME3a ME2 MEW4 MEW3 MEW2",
    "ME3a ME2 ME1 MEW3 MEW2 MEW1",
    "ME4a ME3a ME2 MEW4 MEW3 MEW2",
    "ME3a ME2 ME1 MEW3 MEW2 MEW1",
    "ME3a ME2 ME1 MEW3 MEW2 MEW1",
    "ME3a ME2 ME1 MEW3 MEW2 MEW1",
    "ME3a ME2 ME1 MEW3 MEW2 MEW1",
    "ME2 ME2 ME1 MEW2 MEW2 MEW1",
    "ME4a ME4a ME3a MEW4 MEW4 MEW3",
    "ME4a ME3a ME2 MEW4 MEW3 MEW2",
    "ME3a ME2 ME1 MEW3 MEW2 MEW1",
    "ME4a ME3a ME2 MEW4 MEW3 MEW2",
    "ME3a ME2 ME1 MEW3 MEW2 MEW1",
    "ME2 ME2 ME1 MEW2 MEW2 MEW1",
};

// Set A2
const char* const kRowsA2[] = {
    "ME5 ME5 ME4a MEW5 MEW5 MEW4",
    "ME4a ME3a ME3a MEW4 MEW3 MEW3",
    "ME5 ME4a ME3a MEW5 MEW4 MEW3",
    "ME4a ME3a ME2 MEW4 MEW3 MEW2",
};

// Set A3
const char* const kRowsA3[] = {
    "ME5 ME5 ME4a MEW5 MEW5 MEW4",
    "ME5 ME5 ME4a MEW5 MEW5 MEW4",
    "ME5 ME4a ME3b MEW5 MEW4 MEW3",
    "ME4a ME3b ME3b MEW4 MEW3 MEW3",
    "ME5 ME4a ME3b MEW5 MEW4 MEW3",
    "ME5 ME4a ME3b MEW5 MEW4 MEW3",
    "ME4a ME3b ME2 MEW4 MEW3 MEW2",
    "ME3b ME2 ME2 MEW3 MEW2 MEW2",
    "ME5 ME4a ME3b MEW5 MEW4 MEW3",
    "ME5 ME4a ME3b MEW5 MEW4 MEW3",
    "ME4a ME3b ME2 MEW4 MEW3 MEW2",
    "ME3b ME2 ME2 MEW3 MEW2 MEW2",
    "ME4a ME3b ME3b MEW4 MEW3 MEW3",
    "ME4a ME3b ME2 MEW4 MEW3 MEW2",
    "ME3b ME2 ME2 MEW3 MEW2 MEW2",
    "ME3b ME2 ME1 MEW3 MEW2 MEW1",
};

// Set B1
const char* const kRowsB1[] = {
    "ME6 ME5 ME4b ME6 MEW5 MEW4",
    "ME5 ME4b ME3c MEW4 MEW3 MEW2",
    "ME5 ME4b ME3c MEW4 MEW3 MEW2",
    "ME5 ME4b ME3c MEW4 MEW3 MEW2",
    "ME5 ME4b ME3c MEW4 MEW3 MEW2",
    "ME4b ME4b ME3c MEW3 MEW3 MEW2",
    "ME4b ME3c ME2 MEW4 MEW3 MEW2",
    "ME3c ME3c ME2 MEW3 MEW3 MEW2",
    "ME5 ME4a ME3b MEW5 MEW4 MEW3",
    "ME4a ME3b ME2 MEW4 MEW3 MEW2",
    "ME4a ME3b ME2 MEW4 MEW3 MEW2",
    "ME4a ME3b ME2 MEW4 MEW3 MEW2",
    "ME4a ME3b ME2 MEW4 MEW3 MEW2",
    "ME3b ME3b ME2 MEW3 MEW3 MEW2",
    "ME3b ME2 ME1 MEW3 MEW2 MEW1",
    "ME2 ME2 ME1 MEW2 MEW2 MEW1",
};

// Set B2
const char* const kRowsB2[] = {
    "ME5 ME5 ME4b MEW5 MEW5 MEW4",
    "ME4b ME4b ME3c MEW4 MEW4 MEW3",
    "ME4b ME4b ME3c MEW4 MEW4 MEW3",
    "ME4b ME4b ME3c MEW4 MEW4 MEW3",
    "ME4b ME3c ME2 MEW4 MEW3 MEW2",
    "ME3c ME3c ME2 MEW3 MEW3 MEW2",
    "ME3c ME3c ME2 MEW3 MEW3 MEW2",
    "ME3c ME3c ME2 MEW3 MEW3 MEW2",
    "ME4a ME4a ME3b MEW4 MEW4 MEW3",
    "ME3b ME3b ME2 MEW3 MEW3 MEW2",
    "ME3b ME3b ME2 MEW3 MEW3 MEW2",
    "ME3b ME3b ME2 MEW3 MEW3 MEW2",
    "ME3b ME2 ME1 MEW3 MEW2 MEW1",
    "ME2 ME2 ME1 MEW2 MEW2 MEW1",
    "ME2 ME2 ME1 MEW2 MEW2 MEW1",
    "ME2 ME2 ME1 MEW2 MEW2 MEW1",
};

// Set C1
const char* const kRowsC1[] = {
    "S6 S5 S4",
    "S5 S4 S3",
    "S5 S4 S3",
    "S4 S3 S2",
    "S4 S3 S2",
    "S3 S2 S1",
    "S3 S2 S1",
    "S3 S2 S1",
};

// Sets D1 and D2
const char* const kRowsD12[] = {
    "CE5 CE5 CE4",
    "CE5 CE4 CE3",
    "CE5 CE4 CE3",
    "CE4 CE3 CE2",
    "CE4 CE4 CE4",
    "CE4 CE4 CE3",
    "CE4 CE4 CE3",
    "CE4 CE3 CE2",
    "CE4 CE4 CE3",
    "CE4 CE3 CE3",
    "CE4 CE3 CE2",
    "CE3 CE2 CE2",
    "CE4 CE4 CE4",
    "CE4 CE4 CE3",
    "CE4 CE4 CE3",
    "CE4 CE3 CE2",
    "CE4 CE4 CE4",
    "CE4 CE4 CE3",
    "CE4 CE4 CE3",
    "CE4 CE3 CE2",
    "CE4 CE4 CE3",
    "CE4 CE3 CE3",
    "CE4 CE3 CE2",
    "CE3 CE2 CE2",
};

// Sets D3 and D4
const char* const kRowsD34[] = {
    "S6 S5 S4",
    "S5 S4 S3",
    "S5 S4 S3",
    "S4 S3 S2",
    "S5 S4 S3",
    "S4 S3 S2",
    "S4 S3 S2",
    "S3 S2 S1",
    "S4 S4 S4",
    "S4 S4 S3",
    "S4 S4 S3",
    "S4 S3 S2",
    "S4 S4 S3",
    "S4 S3 S2",
    "S4 S3 S2",
    "S3 S2 S1",
};

// Set E1
const char* const kRowsE1[] = {
    "S6 S5 S4",
    "S5 S4 S3",
    "S5 S4 S3",
    "S4 S3 S2",
    "S3 S2 S1",
    "S2 S1 CE2",
};

// Set E2
const char* const kRowsE2[] = {
    "S5 S4 S3",
    "S4 S3 S2",
    "S3 S2 S1",
    "S3 S2 S1",
    "S2 S1 CE2",
    "S2 S1 CE2",
};
// clang-format on

struct ClassTable {
  // Three names a string, or six with dryWet, parted by exactly one space: ClassAt splits at every
  // space, so a doubled one would shift the columns.
  const char* const* rows;
  int count;      // rows of the table
  bool dryWet;    // six columns: dry and wet
  int wetOffset;  // traffic index of the first wet row
};

template <std::size_t N>
constexpr ClassTable Make(const char* const (&rows)[N], bool dryWet, int wetOffset) {
  return {rows, static_cast<int>(N), dryWet, wetOffset};
}

// For the dry and wet sets the offset equals the number of strings, so index wetOffset + r reads
// the wet half of string r. A2 has no variant pair: elements 4 to 7 of its own 8 traffic elements
// are the wet ones.
const std::array<ClassTable, kSetCount> kClassTables = {{
    Make(kRowsA1, true, 24),
    Make(kRowsA2, true, 4),
    Make(kRowsA3, true, 16),
    Make(kRowsB1, true, 16),
    Make(kRowsB2, true, 16),
    Make(kRowsC1, false, 0),
    Make(kRowsD12, false, 0),
    Make(kRowsD34, false, 0),
    Make(kRowsE1, false, 0),
    Make(kRowsE2, false, 0),
}};

// Column I, II, III of each ambient-luminance index.
constexpr int kColumnsA12[24] = {0, 0, 1, 1, 1, 2, 0, 1, 1, 1, 2, 2,
                                 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
// Covers the 24 elements without the pair's offset; for 24 to 47 ClassColumn answers 2 without
// reading this array.
constexpr int kColumnsA3[24] = {0, 0, 1, 1, 1, 2, 0, 1, 2, 1, 2, 2,
                                0, 1, 1, 1, 2, 2, 1, 1, 2, 2, 2, 2};
constexpr int kColumnsB[24] = {0, 1, 0, 1, 1, 1, 1, 2, 1, 2, 2, 2,
                               1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2};
constexpr int kColumnsD34[18] = {0, 1, 1, 0, 1, 2, 1, 2, 2, 1, 1, 1, 1, 2, 2, 2, 2, 2};

// The number is the row, from 1, in the family's requirement table. ME names are compared whole
// because their letters part the row from the digit: ME3a, ME3b and ME3c are 3, 4 and 5, and ME4a
// is 6. A MEW name equals none of them and goes on to its own prefix test.
ClassRef ParseClass(const QString& name) {
  for (int i = 0; i < static_cast<int>(kMEClasses.size()); ++i)
    if (name == QLatin1String(kMEClasses[i].name)) return {Family::ME, i + 1};
  if (name.startsWith(QLatin1String("MEW"))) return {Family::MEW, name.mid(3).toInt()};
  // The family starts at CE0, so CE2 is row 3.
  if (name.startsWith(QLatin1String("CE"))) return {Family::CE, name.mid(2).toInt() + 1};
  assert(name.startsWith(QLatin1Char('S')));
  return {Family::S, name.mid(1).toInt()};
}

// The panel's cell texts as designed: a decimal comma, "---" where the class
// has no requirement, and S7's "performance not determined".
template <std::size_t N>
std::vector<std::vector<QString>> DesignCells(const std::array<ClassRequirements, N>& classes,
                                              std::size_t columns, const char* none) {
  std::vector<std::vector<QString>> rows;
  for (const ClassRequirements& c : classes) {
    std::vector<QString>& row = rows.emplace_back();
    for (std::size_t i = 0; i < columns; ++i) {
      // The requirement table is written with a decimal point, so 0.75 becomes 0,75 here; an empty
      // cell, such as the SR of ME6, becomes the text in none.
      const QString value = QString::fromLatin1(c.cells[i]);
      row.push_back(value.isEmpty() ? QString::fromLatin1(none) : QString(value).replace(QLatin1Char('.'), QLatin1Char(',')));
    }
  }
  return rows;
}

// Built on the first call and kept until the program ends, so the references that Table() hands
// out stay valid. The last braces of each entry follow the order of Member: for CE, Uo is filled
// from column 1 and EAve from column 0.
const std::array<FamilyTable, kFamilyCount>& Tables() {
  static const std::array<FamilyTable, kFamilyCount> tables = {{
      {Family::ME,
       9,
       {"lblMEL", "lblMEU0", "lblMEUl", "lblMETI", "lblMESR"},
       DesignCells(kMEClasses, kMEColumns, "---"),
       {0, 1, 2, 3, 4, -1, -1}},
      // The wet-road Uo (column 3) is shown but never handed back.
      {Family::MEW,
       5,
       {"lblMEWLD", "lblMEWU0D", "lblMEWUlD", "lblMEWUOW", "lblMEWTI", "lblMEWSR"},
       DesignCells(kMEWClasses, kMEWColumns, "---"),
       {0, 1, 2, 4, 5, -1, -1}},
      {Family::CE, 6, {"lblCEEA", "lblCEU"}, DesignCells(kCEClasses, kCEColumns, "---"), {-1, 1, -1, -1, -1, 0, -1}},
      {Family::S,
       7,
       {"lblSEA", "lblSEM"},
       DesignCells(kSClasses, kSColumns, "performance not determined"),
       {-1, -1, -1, -1, -1, 0, 1}},
  }};
  return tables;
}

}  // namespace

// 24 for A1 and A3, 16 for B1 and B2, and 0 without a pair.
int SetInfo::PairOffset() const {
  switch (pair) {
    case PairOn::Traffic: return TrafficSize();
    case PairOn::Ambient: return AmbientSize();
    case PairOn::None: break;
  }
  return 0;
}

const SetInfo& Set(SetId id) { return kSets[Index(id)]; }

// The position found is also the button number. The comparison is case-sensitive and trims
// nothing, so "a1" gives no value. The size is passed along because a string_view promises no
// terminating zero.
std::optional<int> SituationOfCode(const QString& code) {
  for (int i = 0; i < static_cast<int>(kSituationCodes.size()); ++i)
    if (code == QLatin1String(kSituationCodes[i].data(), kSituationCodes[i].size())) return i;
  return std::nullopt;
}

QString CodeOfSituation(int button) {
  const auto code = kSituationCodes.at(button);
  return QString::fromLatin1(code.data(), code.size());
}

// Buttons 6 and 7 share D12, and 8 and 9 share D34, so the set alone cannot tell which button was
// used; SituationOfSet needs the code for the way back. A button outside 0 to 11 makes at() throw.
SetId SetOfSituation(int button) {
  static constexpr std::array<SetId, 12> kOfButton = {
      SetId::A1,  SetId::A2,  SetId::A3,  SetId::B1,  SetId::B2, SetId::C1,
      SetId::D12, SetId::D12, SetId::D34, SetId::D34, SetId::E1, SetId::E2};
  return kOfButton.at(button);
}

// For the two shared sets only the exact text D1 or D3 selects the first button; any other text,
// even an empty one, selects the second. The other sets ignore choice.
int SituationOfSet(SetId id, const QString& choice) {
  switch (id) {
    case SetId::D12: return choice == QLatin1String("D1") ? 6 : 7;
    case SetId::D34: return choice == QLatin1String("D3") ? 8 : 9;
    case SetId::A1: return 0;
    case SetId::A2: return 1;
    case SetId::A3: return 2;
    case SetId::B1: return 3;
    case SetId::B2: return 4;
    case SetId::C1: return 5;
    case SetId::E1: return 10;
    case SetId::E2: return 11;
  }
  return 0;
}

// With offset 24, element 5 gives 5 for pair 0 and 29 for pair 1. Pair -1 gives 5 too, so the
// result cannot show that the pair is still open; ShowResult takes pairChosen for that. The
// negative element is tested first, since -1 plus the offset would look like a valid index.
int EncodeIndex(int element, int pair, int offset) {
  if (element < 0) return -1;
  return pair == 1 ? element + offset : element;
}

// A dry and wet string answers for two indexes, so the 24 strings of A1 give 48.
int TrafficIndexCount(SetId id) {
  const ClassTable& t = kClassTables[Index(id)];
  return t.dryWet ? 2 * t.wetOffset : t.count;
}

// A3 doubles its 24 elements to 48; B1 and B2 reach 48 with their 8 x 6 grid alone.
int AmbientIndexCount(SetId id) {
  const SetInfo& s = Set(id);
  return s.pair == PairOn::Ambient ? 2 * s.AmbientSize() : s.AmbientSize();
}

// The arrays are read without a further check, so the caller must test the range first, as
// ShowResult does.
int ClassColumn(SetId id, int ambient) {
  assert(ambient >= 0 && ambient < AmbientIndexCount(id));
  switch (id) {
    case SetId::A1:
    case SetId::A2: return kColumnsA12[ambient];
    // Element 1 of the pair has added 24, and that whole half belongs to column III.
    case SetId::A3: return ambient >= 24 ? 2 : kColumnsA3[ambient];
    case SetId::B1:
    case SetId::B2: return ambient >= 24 ? 2 : kColumnsB[ambient];
    case SetId::D34: return kColumnsD34[ambient];
    default: return ambient;
  }
}

// For A2 with traffic 5 and column 2, the offset 4 leads to string 1 and its wet half, so name 2 +
// 3 = 5 is read: MEW3. The family comes from the name and not from the wet flag, because the wet
// half of B1 starts with ME6.
ClassRef ClassAt(SetId id, int traffic, int column) {
  const ClassTable& t = kClassTables[Index(id)];
  assert(traffic >= 0 && traffic < TrafficIndexCount(id) && column >= 0 && column < 3);
  const bool wet = t.dryWet && traffic >= t.wetOffset;
  const int row = wet ? traffic - t.wetOffset : traffic;
  const QStringList names = QString::fromLatin1(t.rows[row]).split(QLatin1Char(' '));
  return ParseClass(names.at(wet ? column + 3 : column));
}

// The order of the checks matters: an open pair or an unusable t changes nothing, and only then
// does an unusable l hide panels, because the families to hide are found from t. With A1, t = 29
// and l = 0 lead to wet string 5 and column 0, which shows MEW3.
Outcome ShowResult(SetId id, int t, int l, bool pairChosen) {
  Outcome out;
  if (Set(id).pair != PairOn::None && !pairChosen) return out;
  if (t < 0 || t >= TrafficIndexCount(id)) return out;
  if (l < 0 || l >= AmbientIndexCount(id)) {
    out.kind = Outcome::Kind::Hide;
    const ClassTable& table = kClassTables[Index(id)];
    if (table.dryWet) {
      out.hide = {t >= table.wetOffset ? Family::MEW : Family::ME};
    } else if (id == SetId::D12) {
      out.hide = {Family::CE};
    } else {
      out.hide = {Family::S};
      // The E1/E2 rows whose "High" column holds a CE class.
      if ((id == SetId::E1 || id == SetId::E2) && ClassAt(id, t, 2).family == Family::CE)
        out.hide.push_back(Family::CE);
    }
    return out;
  }
  out.kind = Outcome::Kind::Show;
  out.shown = ClassAt(id, t, ClassColumn(id, l));
  return out;
}

const FamilyTable& Table(Family f) { return Tables()[Index(f)]; }

const char* PanelName(Family f) {
  static constexpr std::array<const char*, kFamilyCount> kNames = {"pnlME", "pnlMEW", "pnlCE",
                                                                   "pnlS"};
  return kNames[Index(f)];
}

bool InRange(ClassRef c) { return c.number >= 1 && c.number <= Table(c.family).classes; }

// ME names are read from the table because their letters do not follow from the number. The others
// are put together, with CE one lower than its row.
QString ClassName(ClassRef c) {
  if (!InRange(c)) return {};
  switch (c.family) {
    case Family::ME: return QLatin1String(kMEClasses[static_cast<std::size_t>(c.number - 1)].name);
    case Family::MEW: return QStringLiteral("MEW%1").arg(c.number);
    case Family::CE: return QStringLiteral("CE%1").arg(c.number - 1);
    case Family::S: return QStringLiteral("S%1").arg(c.number);
  }
  return {};
}

// The last rows share one position: ME number 5 gives 2 x 225 = 450 twips, while 7, 8 and 9 all
// give 900. Each array needs one entry for every row of its family's table, and InRange must come
// first, as number 0 would read before the array.
int ScrollOffset(ClassRef c) {
  // Rows scrolled away above the area for each class number, from 1.
  static constexpr int kMe[] = {0, 0, 0, 1, 2, 3, 4, 4, 4};
  static constexpr int kMew[] = {0, 0, 1, 2, 2};
  static constexpr int kCe[] = {0, 0, 0, 1, 1, 1};
  static constexpr int kS[] = {0, 0, 0, 1, 2, 3, 3};
  if (!InRange(c)) return 0;
  const int i = c.number - 1;
  switch (c.family) {
    case Family::ME: return kMe[i] * kRowPitch;
    case Family::MEW: return kMew[i] * kRowPitch;
    case Family::CE: return kCe[i] * kRowPitch;
    case Family::S: return kS[i] * kRowPitch;
  }
  return 0;
}

// A plain point stands in for an empty string, where at(0) would be out of range.
QChar UserDecimalSeparator() {
  const QString point = QLocale().decimalPoint();
  return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

// Works on the text alone, so 2,0 with a point gives 2.0, where LabelValue would give 2.
QString FormatDecimal(const QString& fd, QChar separator) {
  const qsizetype comma = fd.indexOf(QLatin1Char(','));
  if (comma < 0) return fd;
  return fd.left(comma) + separator + fd.mid(comma + 1);
}

// The comma becomes a point first because toFloat and QString::number use the C locale, whatever
// the user's is. A caption with a comma that is not a number comes back unchanged.
QString LabelValue(const QString& caption, QChar separator) {
  const qsizetype comma = caption.indexOf(QLatin1Char(','));
  if (comma < 0) return caption;
  bool ok = false;
  const QString withPoint = caption.left(comma) + QLatin1Char('.') + caption.mid(comma + 1);
  const float value = withPoint.toFloat(&ok);
  if (!ok) return caption;
  // Seven significant digits, as a single is written back as text.
  QString text = QString::number(static_cast<double>(value), 'g', 7);
  return text.replace(QLatin1Char('.'), separator);
}

}  // namespace hv::cen
