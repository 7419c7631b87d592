// The fixed data of the CEN lighting-class assistant and the pure look-ups
// over it: the situation sets with their grids and variant pairs, the index
// encoding of a grid choice, the class tables with their column groupings,
// the requirement tables of the four class families, and the decimal
// helpers that turn a requirement cell into the value handed back. No
// widgets: the window and its model read everything from here.
#pragma once

#include <QChar>
#include <QString>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace hv::cen {

// The ten set panels; D1/D2 share one, and so do D3/D4.
enum class SetId { A1, A2, A3, B1, B2, C1, D12, D34, E1, E2 };
inline constexpr int kSetCount = 10;

// The four class families, each with its own requirement panel.
enum class Family { ME, MEW, CE, S };
inline constexpr int kFamilyCount = 4;

// Which grid of a set a variant pair doubles.
enum class PairOn { None, Traffic, Ambient };

struct SetInfo {
  SetId id;
  const char* suffix;  // "A1", "D12": the suffix of the panel's control names
  int trafficRows, trafficColumns;
  int ambientRows, ambientColumns;
  PairOn pair;
  const char* pairName;                        // "optA1WD", "optA3YN"; empty without a pair
  std::array<bool, kFamilyCount> classPanels;  // the class panels the set leads to

  int TrafficSize() const { return trafficRows * trafficColumns; }
  int AmbientSize() const { return ambientRows * ambientColumns; }
  // The offset K that element 1 of the pair adds: the size of the doubled grid.
  int PairOffset() const;
};

const SetInfo& Set(SetId id);
inline int Index(SetId id) { return static_cast<int>(id); }
inline int Index(Family f) { return static_cast<int>(f); }

// The twelve situation codes in the order of the situation buttons.
inline constexpr std::array<std::string_view, 12> kSituationCodes = {
    "A1", "A2", "A3", "B1", "B2", "C1", "D1", "D2", "D3", "D4", "E1", "E2"};

// The situation button of a code (compared exactly); none for any other text.
std::optional<int> SituationOfCode(const QString& code);
QString CodeOfSituation(int button);  // button 0 to 11
SetId SetOfSituation(int button);     // button 0 to 11
// The situation button that Back selects for a set, given the current code
// (D1/D2 and D3/D4 go back to the button of the code by which the user came).
int SituationOfSet(SetId id, const QString& choice);

// The index of a grid choice: -1 for no selected element, otherwise the
// element plus K when element 1 of the grid's variant pair is selected.
// `pair` is the selected element of the pair, -1 for none.
int EncodeIndex(int element, int pair, int offset);

// Column I, II or III (0, 1, 2) of an ambient-luminance index of A1/A2, A3,
// B1/B2 and D3/D4, and the Low/Medium/High column (the index itself) of the
// one-row grids of C1, D1/D2, E1 and E2. `ambient` must lie within the set's
// index range (AmbientIndexCount).
int ClassColumn(SetId id, int ambient);

// The range of the traffic and ambient-luminance indexes the class tables
// know (A1 48 and 24, B1 32 and 48 ...).
int TrafficIndexCount(SetId id);
int AmbientIndexCount(SetId id);

struct ClassRef {
  Family family;
  int number;  // the class number of the family's requirement table
  bool operator==(const ClassRef&) const = default;
};

// The class of a valid (traffic index, class column); the table entry as
// written ("ME4a", "MEW3", "CE2", "S5") is ClassName of the result.
ClassRef ClassAt(SetId id, int traffic, int column);

// What the class tables do with a traffic index t and an ambient-luminance
// index l: nothing, hide the class panels of t's row family (E1/E2 rows with
// a CE class: the S panel, then the CE panel), or show a class.
struct Outcome {
  enum class Kind { Nothing, Hide, Show } kind = Kind::Nothing;
  std::vector<Family> hide;       // Kind::Hide, in hiding order
  ClassRef shown{Family::ME, 0};  // Kind::Show
};
// `pairChosen` tells whether a button of the set's variant pair is selected
// (ignored for sets without a pair).
Outcome ShowResult(SetId id, int t, int l, bool pairChosen);

// ---- Requirement tables -------------------------------------------------

// The seven values handed back, in their order.
enum class Member { LAve, Uo, Ul, TI, SR, EAve, EMin };
inline constexpr int kMemberCount = 7;

struct FamilyTable {
  Family family;
  int classes;                            // rows: 9, 5, 6, 7
  std::vector<const char*> columnArrays;  // the value-cell arrays, "lblMEL" ...
  // Cell texts as designed (decimal comma), [row][column].
  std::vector<std::vector<QString>> cells;
  // The column that fills each member, -1 for Empty.
  std::array<int, kMemberCount> memberColumn;
};
const FamilyTable& Table(Family f);
const char* PanelName(Family f);  // "pnlME" ...

// "ME3a", "MEW2", "CE2" (number 3), "S4"; empty outside the family's range.
QString ClassName(ClassRef c);
bool InRange(ClassRef c);

// The offset of the row area, in twips, that keeps row `number` in view.
int ScrollOffset(ClassRef c);

// Row shape colours, as 0xRRGGBB: the highlighted row and the others.
inline constexpr unsigned kHighlightColour = 0xFFFFC0;
inline constexpr unsigned kRowColour = 0x9F9F9F;
inline constexpr int kRowPitch = 225;  // twips between rows

// ---- Decimal helpers ----------------------------------------------------

// The first character of the default locale's decimal point.
QChar UserDecimalSeparator();

// `fd` with its first comma replaced by `separator`; unchanged without one.
QString FormatDecimal(const QString& fd, QChar separator);

// The value handed back for a requirement caption: a caption with a comma
// is read as a single-precision number and written with `separator`
// ("2,0" -> "2", "0,35" -> "0,35"); any other caption comes back unchanged.
QString LabelValue(const QString& caption, QChar separator);

}  // namespace hv::cen
