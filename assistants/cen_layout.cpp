// The class assistant's label data and the geometry of its panels.
#include "assistants/cen_layout.h"

#include <algorithm>
#include <array>

namespace hv::cen {

namespace {

// Frequent captions of the set panels.
constexpr const char* kNormal = "Normal";
// Default second caption of Alternating. Sets that say plain "High" pass that text themselves.
constexpr const char* kHigher = "Higher than normal";
constexpr const char* kNotPresent = "Not present";
constexpr const char* kPresent = "Present";
constexpr const char* kTrafficFlow = "Traffic flow vehicles per day";
constexpr const char* kAmbient = "Ambient luminance";
constexpr const char* kCalming = "Geometric measures for traffic calming";
constexpr const char* kDifficulty = "Difficulty of navigational task";
constexpr const char* kComplexity = "Complexity of visual field";
constexpr const char* kWeather = "Main weather type";
// Serves both as a column tier inside the ambient grids of B1 and B2 and as the column heading of
// the traffic grid of C1.
constexpr const char* kCyclists = "Traffic flow cyclists";

// Builds two heading tiers: one caption across three columns, and below it three captions with
// consecutive element numbers. LowMediumHigh(27, 28) puts element 27 over 28, 29 and 30. It suits
// only grids with three columns and labels numbered without a gap.
std::vector<std::vector<Caption>> LowMediumHigh(int heading, int low) {
  return {{{heading, kAmbient, 3}}, {{low, "Low"}, {low + 1, "Medium"}, {low + 2, "High"}}};
}

// "Normal" / "Higher than normal" (or "High") alternating, one row each.
std::vector<Caption> Alternating(std::initializer_list<int> elements,
                                 const char* second = kHigher) {
  // The position in the list decides the text, not the element number, so gaps in the numbering do
  // no harm: {9, 10, 12, 13} with "High" gives Normal, High, Normal, High. The list must start
  // with the element of the "Normal" row.
  std::vector<Caption> runs;
  bool first = true;
  for (int e : elements) {
    runs.push_back({e, first ? kNormal : second, 1});
    first = !first;
  }
  return runs;
}

// Not present / Present alternating, one row each.
std::vector<Caption> Parked(std::initializer_list<int> elements) {
  // The same scheme as Alternating with the other pair of words: {41, 42, 44, 45} gives Not
  // present, Present, Not present, Present.
  std::vector<Caption> runs;
  bool first = true;
  for (int e : elements) {
    runs.push_back({e, first ? kNotPresent : kPresent, 1});
    first = !first;
  }
  return runs;
}

// A column whose body is one blank cell, eight rows high, that holds two buttons instead of
// labels. Element -1 keeps LayoutGrid from making a label for it, and the final true makes it
// place the buttons there. The eight is fixed, so the column fits only grids whose other columns
// also add up to eight rows.
ParamColumn Pair(int element, const char* text) { return {{{element, text}}, {{-1, "", 8}}, true}; }

// Shared by B1 and B2, which number these labels alike. From left to right the columns split the
// eight rows ever finer, in runs of 8, 4, 2 and 1, so every row is one combination: the sixth row
// reads Yes, "<3", Higher than normal.
GridLabels TrafficB() {
  return {{{{6, kTrafficFlow, 2}}, {{7, "< 7000"}, {8, "> 7000"}}},
          {},
          {Pair(1, kWeather),
           {{{2, kCalming}}, {{9, "No", 4}, {16, "Yes", 4}}},
           {{{3, "Intersection density"}, {4, "intersections/km"}},
            {{10, "<3", 2}, {13, ">= 3", 2}, {17, "<3", 2}, {20, ">= 3", 2}}},
           {{{5, kDifficulty}}, Alternating({11, 12, 14, 15, 18, 19, 21, 22})}}};
}

// Four tiers over six option columns, also shared by B1 and B2. Each tier has to fill the full
// six: one caption of 6, then three of 2, again three of 2, then six single ones. The fourth
// column therefore reads Medium, Traffic flow cyclists, High.
std::vector<std::vector<Caption>> TiersB() {
  return {{{26, kAmbient, 6}},
          {{27, "Low", 2}, {31, "Medium", 2}, {35, "High", 2}},
          {{28, kCyclists, 2}, {32, kCyclists, 2}, {36, kCyclists, 2}},
          {{29, kNormal}, {30, "High"}, {33, kNormal}, {34, "High"}, {37, kNormal}, {38, "High"}}};
}

// The third row, with the higher criminal risk, has no facial recognition label. The blank run
// with element -1 fills that place, so both columns still cover three rows.
GridLabels TrafficE() {
  return {{{{3, "Traffic flow pedestrians", 2}}, {{4, kNormal}, {5, "High"}}},
          {},
          {{{{1, "Criminal risk"}}, {{6, kNormal, 2}, {9, kHigher, 1}}},
           {{{2, "Facial recognition"}}, {{7, "Unnecessary"}, {8, "Necessary"}, {-1, "", 1}}}}};
}

// Each entry holds the heading, the traffic grid, the ambient grid and the two texts of the pair
// buttons, empty where a set has no such pair. A grid lists its heading tiers, the groups above
// its parameter columns, and the columns. The runs of every column must add up to the row count of
// that grid; nothing checks this, and a wrong sum shifts the labels against the option rows.
std::array<SetLabels, kSetCount> MakeLabels() {
  std::array<SetLabels, kSetCount> l;
  // The two blank groups leave the first two columns without a group line, so "Type of junctions"
  // covers just the last two. Those two columns complement each other: in each block of four rows
  // Interchanges labels the first two and Intersections the last two, with blank runs filling the
  // rest.
  l[Index(SetId::A1)] = {
      {0, "Set A1"},
      {{{{10, kTrafficFlow, 3}}, {{11, "<15000"}, {12, "15000 to 25000"}, {13, ">25000"}}},
       {{-1, "", 1}, {-1, "", 1}, {3, "Type of junctions", 2}},
       {Pair(1, kWeather),
        {{{2, "Separation of carriageways"}}, {{14, "Yes", 4}, {19, "No", 4}}},
        {{{4, "Interchanges"}, {5, "Spacing, distance between bridges", 2}, {6, "km"}},
         {{15, "> 3"}, {16, "<= 3"}, {-1, "", 2}, {20, "> 3"}, {21, "<= 3"}, {-1, "", 2}}},
        {{{7, "Intersections"}, {8, "Density", 2}, {9, "intersections/km"}},
         {{-1, "", 2}, {17, "< 3"}, {18, ">= 3"}, {-1, "", 2}, {22, "< 3"}, {23, ">= 3"}}}}},
      {LowMediumHigh(27, 28),
       {},
       {{{{24, "Conflict area"}}, {{31, "No", 4}, {38, "Yes", 4}}},
        {{{25, kComplexity}},
         {{32, kNormal, 2}, {35, "High", 2}, {39, kNormal, 2}, {42, "High", 2}}},
        {{{26, kDifficulty}}, Alternating({33, 34, 36, 37, 40, 41, 43, 44})}}},
      {"Dry", "Wet"}};
  // The weather is shown here as two labelled runs and not as a pair of buttons, so the pair texts
  // at the end stay empty.
  l[Index(SetId::A2)] = {{0, "Set A2"},
                         {{{{4, kTrafficFlow, 2}}, {{5, "< 7000"}, {6, "> 7000"}}},
                          {},
                          {{{{1, kWeather}}, {{7, "Dry", 2}, {10, "Wet", 2}}},
                           {{{2, "Intersection density"}, {3, "intersections/km"}},
                            {{8, "< 3"}, {9, ">= 3"}, {11, "< 3"}, {12, ">= 3"}}}}},
                         {LowMediumHigh(16, 17),
                          {},
                          {{{{13, "Conflict area"}}, {{20, "No", 4}, {27, "Yes", 4}}},
                           {{{14, kComplexity}},
                            {{21, kNormal, 2}, {22, "High", 2}, {28, kNormal, 2}, {29, "High", 2}}},
                           {{{15, kDifficulty}}, Alternating({23, 24, 25, 26, 30, 31, 32, 33})}}},
                         {}};
  // Here the pair stands in the ambient grid and asks for the conflict area, hence "No" and "Yes";
  // in A1, B1 and B2 it stands in the traffic grid and asks for the weather.
  l[Index(SetId::A3)] = {
      {0, "Set A3"},
      {{{{5, kTrafficFlow, 4}},
        {{6, "< 7000"}, {7, "7000 to 15000"}, {8, "15000 to 25000"}, {9, "> 25000"}}},
       {},
       {{{{1, kWeather}}, {{10, "Dry", 4}, {17, "Wet", 4}}},
        {{{2, "Separation of carriageways"}},
         {{11, "Yes", 2}, {14, "No", 2}, {18, "Yes", 2}, {21, "No", 2}}},
        {{{3, "Intersection density"}, {4, "intersections/km"}},
         {{12, "< 3"},
          {13, ">= 3"},
          {15, "< 3"},
          {16, ">= 3"},
          {19, "< 3"},
          {20, ">= 3"},
          {22, "< 3"},
          {23, ">= 3"}}}}},
      {LowMediumHigh(28, 29),
       {},
       {Pair(24, "Conflict area"),
        {{{25, kComplexity}}, {{32, kNormal, 4}, {39, "High", 4}}},
        {{{26, "Parked vehicles"}},
         {{33, kNotPresent, 2}, {36, kPresent, 2}, {40, kNotPresent, 2}, {43, kPresent, 2}}},
        {{{27, kDifficulty}}, Alternating({34, 35, 37, 38, 41, 42, 44, 45})}}},
      {"No", "Yes"}};
  l[Index(SetId::B1)] = {{0, "Set B1"},
                         TrafficB(),
                         {TiersB(),
                          {},
                          {{{{23, "Conflict area"}}, {{39, "No", 4}, {46, "Yes", 4}}},
                           {{{24, kComplexity}},
                            {{40, kNormal, 2}, {43, "High", 2}, {47, kNormal, 2}, {50, "High", 2}}},
                           {{{25, "Parked vehicles"}}, Parked({41, 42, 44, 45, 48, 49, 51, 52})}}},
                         {"Dry", "Wet"}};
  // Not a copy of B1: the "Yes" of the conflict area is element 52 here and 46 there, and the
  // labels after it are numbered one lower, from 46 to 51. CaptionTable follows the same
  // numbering, so the two sets can't share these columns.
  l[Index(SetId::B2)] = {{0, "Set B2"},
                         TrafficB(),
                         {TiersB(),
                          {},
                          {{{{23, "Conflict area"}}, {{39, "No", 4}, {52, "Yes", 4}}},
                           {{{24, kComplexity}},
                            {{40, kNormal, 2}, {43, "High", 2}, {46, kNormal, 2}, {49, "High", 2}}},
                           {{{25, "Parked vehicles"}}, Parked({41, 42, 44, 45, 47, 48, 50, 51})}}},
                         {"Dry", "Wet"}};
  // The ambient grid has no parameter columns at all; LayoutGrid then places only the column
  // headings and the options.
  l[Index(SetId::C1)] = {
      {0, "Set C1"},
      {{{{4, kCyclists, 2}}, {{5, "< 7000"}, {6, "> 7000"}}},
       {},
       {{{{1, kCalming}}, {{7, "No", 3}, {12, "Yes", 1}}},
        {{{2, "Criminal risk"}}, {{8, kNormal, 2}, {11, kHigher, 1}, {-1, "", 1}}},
        {{{3, "Facial recognition"}}, {{9, "Unnecessary"}, {10, "Necessary"}, {-1, "", 2}}}}},
      {LowMediumHigh(13, 14), {}, {}},
      {}};
  // Element 60 lies outside the running numbers of this set. CaptionTable addresses the same
  // heading as 60, so both places have to agree.
  l[Index(SetId::D12)] = {
      {0, "Set D1,D2"},
      {{{{5, "Traffic flow pedestrians", 2}}, {{6, kNormal}, {7, "High"}}},
       {},
       {{{{1, kCalming}}, {{8, "No", 6}, {19, "Yes", 6}}},
        {{{2, "Criminal risk"}},
         {{9, kNormal, 4}, {16, kHigher, 2}, {20, kNormal, 4}, {27, kHigher, 2}}},
        {{{3, "Facial recognition"}},
         {{10, "Unnecessary", 2},
          {13, "Necessary", 2},
          {-1, "", 2},
          {21, "Unnecessary", 2},
          {24, "Necessary", 2},
          {-1, "", 2}}},
        {{{60, kDifficulty}}, Alternating({11, 12, 14, 15, 17, 18, 22, 23, 25, 26, 28, 29})}}},
      {LowMediumHigh(30, 31), {}, {}},
      {}};
  // Passes "High" explicitly, because the difficulty rows of this set belong to the caption index
  // for "High" and not to the one for "Higher than normal".
  l[Index(SetId::D34)] = {
      {0, "Set D3,D4"},
      {{{{4, "Traffic flow pedestrians and cyclists", 2}}, {{5, kNormal}, {6, "High"}}},
       {},
       {{{{1, kCalming}}, {{7, "No", 4}, {14, "Yes", 4}}},
        {{{2, "Parked vehicles"}},
         {{8, kNotPresent, 2}, {11, kPresent, 2}, {15, kNotPresent, 2}, {18, kPresent, 2}}},
        {{{3, kDifficulty}}, Alternating({9, 10, 12, 13, 16, 17, 19, 20}, "High")}}},
      {LowMediumHigh(24, 25),
       {},
       {{{{21, kComplexity}}, {{28, kNormal, 3}, {33, "High", 3}}},
        {{{22, "Criminal risk"}},
         {{29, kNormal, 2}, {32, kHigher, 1}, {34, kNormal, 2}, {37, kHigher, 1}}},
        {{{23, "Facial recognition"}},
         {{30, "Unnecessary"},
          {31, "Necessary"},
          {-1, "", 1},
          {35, "Unnecessary"},
          {36, "Necessary"},
          {-1, "", 1}}}}},
      {}};
  l[Index(SetId::E1)] = {{0, "Set E1"}, TrafficE(), {LowMediumHigh(10, 11), {}, {}}, {}};
  l[Index(SetId::E2)] = {{0, "Set E2"}, TrafficE(), {LowMediumHigh(10, 11), {}, {}}, {}};
  return l;
}

constexpr int kLine = 240;  // one line of a heading
constexpr int kMargin = 120;
constexpr int kGridRight = 8400;  // right of it: Back, OK and Cancel
constexpr int kGridsTop = 420;
constexpr int kGridGap = 120;
// Lower limit for both grids together, 30 above the class panel, which LayoutClassPanel starts at
// 5700.
constexpr int kGridsBottom = 5670;

// Rounds down to a whole number of pixels, so edges fall on the pixel grid and a rounded width or
// height never exceeds the room it was computed from. With 15 twips to the pixel, 700 becomes 690.
int Floor15(int twips) { return twips / kTwipsPerPixel * kTwipsPerPixel; }

// The header must hold the tallest of its parts: the tiers over the options, or the stacked
// captions of a parameter column plus one line for the groups. In the traffic grid of A1 the group
// line and the 1 + 2 + 1 lines of Interchanges make 5, although there are only two tiers.
int HeaderLines(const GridLabels& g) {
  int lines = static_cast<int>(g.tiers.size());
  const int group = g.groups.empty() ? 0 : 1;
  for (const ParamColumn& p : g.params) {
    int stacked = group;
    for (const Caption& c : p.header) stacked += c.span;
    lines = std::max(lines, stacked);
  }
  return std::max(lines, 1);
}

// One grid, its header at `top`, rows `rowH` high.
void LayoutGrid(const GridLabels& g, int rows, int cols, int top, int rowH, SetGeometry& out,
                GridGeometry& grid) {
  // Labels of both grids are collected in `out`, while outlines, options and pair buttons stay
  // separate in `grid`. Tiers and parameter headings share this line count, so both sides of the
  // header end where the rows begin.
  const int lines = HeaderLines(g);
  // The options take at most 4200 in width and a column at most 1050. Three columns get 1050 each;
  // six would get 700, rounded to 690. A grid needs at least one column, or this divides by zero.
  const int colW = Floor15(std::min(1050, 4200 / cols));
  const int optX = kGridRight - cols * colW;
  const int params = static_cast<int>(g.params.size());
  // The parameter columns share what the options leave. With six option columns these start at
  // 4260, so three parameters get (4260 - 120) / 3 = 1380 each. Without parameters the width is 0,
  // which also avoids the division.
  const int paramW = params ? Floor15((optX - kMargin) / params) : 0;
  const int rowsTop = top + lines * kLine;
  // Blank captions still get an outline, so the grid lines stay closed; only captions with a real
  // element number become labels.
  auto place = [&](const Caption& c, const Rect& r) {
    grid.outlines.push_back(r);
    if (c.element >= 0) out.labels.push_back({c.element, c.text, r});
  };
  // Column headings: the first tier takes the lines the others leave.
  const int tiers = static_cast<int>(g.tiers.size());
  for (int t = 0; t < tiers; ++t) {
    const int first = t == 0 ? 0 : lines - tiers + t;
    const int last = lines - tiers + t;  // inclusive
    int col = 0;
    for (const Caption& c : g.tiers[t]) {
      place(c, {optX + col * colW, top + first * kLine, c.span * colW, (last - first + 1) * kLine});
      col += c.span;
    }
  }
  // Groups over parameter columns, then each column's stacked heading.
  std::vector<int> headerTop(params, 0);
  // Counts parameter columns while walking the groups, blank ones included, so a later group lands
  // over the right columns.
  int p = 0;
  for (const Caption& c : g.groups) {
    if (c.element >= 0) {
      place(c, {kMargin + p * paramW, top, c.span * paramW, kLine});
      // Columns under a labelled group start their own heading one line lower; under a blank group
      // they keep the full height. The spans must not add up to more than the number of parameter
      // columns, since the index is not checked.
      for (int i = 0; i < c.span; ++i) headerTop[p + i] = 1;
    }
    p += c.span;
  }
  for (p = 0; p < params; ++p) {
    const ParamColumn& col = g.params[p];
    const int x = kMargin + p * paramW;
    const int n = static_cast<int>(col.header.size());
    int first = headerTop[p];
    for (int i = 0; i < n; ++i) {
      // The last caption of a stack takes all lines that are left, whatever its own span, so every
      // column heading reaches down to the first row. A lone caption in a five-line header without
      // a group becomes five lines high.
      const int height = i + 1 < n ? col.header[i].span : lines - first;
      place(col.header[i], {x, top + first * kLine, paramW, height * kLine});
      first += height;
    }
    int row = 0;
    for (const Caption& run : col.runs) {
      const Rect cell{x, rowsTop + row * rowH, paramW, run.span * rowH};
      place(run, cell);
      // The two buttons meet at the middle of the cell, each at most 300 high and never more than
      // half of it. With rows of 225 an eight-row cell is 1800 high, and the buttons start 600 and
      // 900 below its top.
      if (col.holdsPair) {
        const int h = std::min(300, cell.h / 2);
        const int mid = cell.y + cell.h / 2;
        // Assigned and not appended: a grid has room for one pair, and a second pair column would
        // replace the first.
        grid.pairButtons = {{x + 60, mid - h, paramW - 120, h}, {x + 60, mid, paramW - 120, h}};
      }
      row += run.span;
    }
  }
  // Options are appended row by row, so the one at row r and column c has the position r * cols +
  // c. Code that turns a position back into a row and a column depends on this order.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const Rect cell{optX + c * colW, rowsTop + r * rowH, colW, rowH};
      grid.options.push_back(cell);
      grid.outlines.push_back(cell);
    }
}

}  // namespace

// The labels of all sets are built together on the first call and kept, so the returned reference
// stays valid while the program runs.
const SetLabels& SetLabelsOf(SetId id) {
  static const std::array<SetLabels, kSetCount> labels = MakeLabels();
  return labels[Index(id)];
}

// Places the ambient grid below the traffic grid. Both use one row height, computed from their
// rows and header lines together, so the two fit into the fixed area.
SetGeometry LayoutSet(SetId id) {
  const SetInfo& set = Set(id);
  const SetLabels& labels = SetLabelsOf(id);
  const int trafficLines = HeaderLines(labels.traffic);
  const int ambientLines = HeaderLines(labels.ambient);
  const int rows = set.trafficRows + set.ambientRows;
  // What remains for rows once the headers and the gap are taken off. For B1, with 2 and 4 header
  // lines, it is 5670 - 420 - 120 - 6 * 240 = 3690.
  const int free = kGridsBottom - kGridsTop - kGridGap - (trafficLines + ambientLines) * kLine;
  // Sixteen rows in 3690 give 230, rounded down to 225; sets with few rows stop at 360. The two
  // row counts together must not be zero.
  const int rowH = Floor15(std::min(360, free / rows));
  SetGeometry out;
  out.labels.push_back({labels.heading.element, labels.heading.text, {kMargin, 60, 4000, 300}});
  LayoutGrid(labels.traffic, set.trafficRows, set.trafficColumns, kGridsTop, rowH, out,
             out.traffic);
  // Continuing with B1: 420 + 480 + 1800 + 120 = 2820. Its ambient grid then needs 960 + 1800 and
  // ends at 5580, inside the limit of 5670.
  const int ambientTop = kGridsTop + trafficLines * kLine + set.trafficRows * rowH + kGridGap;
  LayoutGrid(labels.ambient, set.ambientRows, set.ambientColumns, ambientTop, rowH, out,
             out.ambient);
  return out;
}

// Lays out one table of five columns and twelve rows under a header of two lines. Header and body
// cells are computed from the same column edges, so they line up.
SituationGeometry LayoutSituation() {
  // Columns: speed, main user, other allowed user, excluded user, the buttons.
  constexpr std::array<int, 5> kWidths = {1050, 3000, 1800, 1800, 750};
  constexpr int kHeaderLine = 480;
  constexpr int kRow = 555;
  // Six edges for five columns: the last is the right end of the table, so x[col + colSpan] works
  // for the last column too. The values are 120, 1170, 4170, 5970, 7770 and 8520.
  std::array<int, 6> x{};
  x[0] = kMargin;
  for (int i = 0; i < 5; ++i) x[i + 1] = x[i] + kWidths[i];
  const int top = kMargin, rowsTop = top + 2 * kHeaderLine;
  SituationGeometry out;
  auto cell = [&](int col, int row, int rowSpan, int colSpan = 1) {
    return Rect{x[col], rowsTop + row * kRow, x[col + colSpan] - x[col], rowSpan * kRow};
  };
  // `line` and `lines` count header lines, `colSpan` columns. Element 1 starts in column 1 and
  // spans 3, so it reaches from 1170 to 7770 above the three user columns, while elements 0 and 5
  // take both lines.
  auto header = [&](int element, const char* text, int col, int line, int lines, int colSpan) {
    const Rect r{x[col], top + line * kHeaderLine, x[col + colSpan] - x[col], lines * kHeaderLine};
    out.outlines.push_back(r);
    out.labels.push_back({element, text, r});
  };
  header(0, "Typical Speed of Main User km/h", 0, 0, 2, 1);
  header(1, "User Types in the Same Relevant Area", 1, 0, 1, 3);
  header(2, "Main User", 1, 1, 1, 1);
  header(3, "Other Allowed User", 2, 1, 1, 1);
  header(4, "Excluded User", 3, 1, 1, 1);
  header(5, "Set of Diririve Situations", 4, 0, 2, 1);

  // The user types of each element, by the element's caption.
  constexpr const char* kM = "Motorised Traffic";
  constexpr const char* kV = "Slow Moving Vehicles";
  constexpr const char* kC = "Cyclists";
  constexpr const char* kP = "Pedestrians";
  // `rows` is how many table rows the cell covers. A cell with an empty label list still gets its
  // outline.
  struct Cell {
    int col, row, rows;
    std::vector<Caption> labels;
  };
  const std::vector<Cell> cells = {
      {0, 0, 3, {{6, "> 60"}}},
      {0, 3, 2, {{17, "> 30 and <= 60"}}},
      {0, 5, 5, {{26, "> 5 and <= 30"}}},
      {0, 10, 2, {{41, "Walking Speed"}}},
      {1, 0, 3, {{7, kM}}},
      {1, 3, 1, {{18, kM}, {19, kV}}},
      {1, 4, 1, {{20, kM}, {21, kV}, {22, kC}}},
      {1, 5, 1, {{27, kC}}},
      {1, 6, 2, {{28, kM}, {29, kP}}},
      {1, 8, 1, {{30, kM}, {31, kC}}},
      {1, 9, 1, {{42, kM}, {43, kV}, {44, kC}, {45, kP}}},
      {1, 10, 2, {{46, kP}}},
      {2, 0, 1, {}},
      {2, 1, 1, {{8, kV}}},
      {2, 2, 1, {{9, kV}, {10, kC}, {11, kP}}},
      {2, 3, 1, {{23, kC}, {24, kP}}},
      {2, 4, 1, {{25, kP}}},
      {2, 5, 1, {{32, kP}}},
      {2, 6, 1, {}},
      {2, 7, 1, {{33, kV}, {34, kC}}},
      {2, 8, 1, {{35, kV}, {36, kP}}},
      {2, 9, 1, {}},
      {2, 10, 1, {}},
      {2, 11, 1, {{47, kM}, {48, kV}, {49, kC}}},
      {3, 0, 1, {{12, kV}, {13, kC}, {14, kP}}},
      {3, 1, 1, {{15, kC}, {16, kP}}},
      {3, 2, 4, {}},
      {3, 5, 1, {{37, kM}, {38, kV}}},
      {3, 6, 1, {{39, kV}, {40, kC}}},
      {3, 7, 3, {}},
      {3, 10, 1, {{50, kM}, {51, kV}, {52, kC}}},
      {3, 11, 1, {}},
  };
  for (const Cell& c : cells) {
    const Rect r = cell(c.col, c.row, c.rows);
    out.outlines.push_back(r);
    // One label a line, centred in the cell; four go two a line.
    const int n = static_cast<int>(c.labels.size());
    // Four captions would be too flat one below the other, so they go in two lines of two; up to
    // three get a line each.
    const int perLine = n > 3 ? 2 : 1;
    // Rounds up, so a half-filled last line still counts. A cell without labels has 0 lines, which
    // the next line has to test before dividing.
    const int lines = (n + perLine - 1) / perLine;
    // Three lines in a row of 555 give 525 / 3 = 175, rounded to 165; four labels in two lines
    // reach the cap of 240.
    const int lineH = lines ? Floor15(std::min(240, (r.h - 30) / lines)) : 0;
    const int w = (r.w - 60) / perLine;
    // Centres the block of lines in the cell: three lines of 165 in a height of 555 leave 60, so
    // the first starts 30 below the top.
    const int y0 = r.y + (r.h - lines * lineH) / 2;
    for (int i = 0; i < n; ++i)
      out.labels.push_back({c.labels[i].element,
                            c.labels[i].text,
                            {r.x + 30 + (i % perLine) * w, y0 + (i / perLine) * lineH, w, lineH}});
  }
  out.buttonsPanel = cell(4, 0, 12);
  for (int i = 0; i < 12; ++i) {
    // Button positions count from the corner of buttonsPanel, so neither the column's x nor
    // rowsTop is added; the outline on the next line uses the coordinates of the whole table.
    // Adding the panel's offset here would shift the buttons twice.
    out.buttons.push_back({60, i * kRow + (kRow - 300) / 2, kWidths[4] - 60, 300});
    out.outlines.push_back(cell(4, i, 1));
  }
  return out;
}

const char* ClassCellArray(Family f) {
  static constexpr std::array<const char*, kFamilyCount> kNames = {"lblME", "lbMEW", "lblCE",
                                                                   "lblS"};
  return kNames[Index(f)];
}

// Rows count from 1. For ME and MEW the cells follow the headings, which end at 8 and 11, so row 1
// is element 9 or 12. For CE and S the cells come first and the headings start at 7, which leaves
// numbers for seven rows at most.
int ClassCellElement(Family f, int row) {
  static constexpr std::array<int, kFamilyCount> kFirst = {9, 12, 0, 0};
  return kFirst[Index(f)] + row - 1;
}

const char* HeadingArray(Family f) {
  static constexpr std::array<const char*, kFamilyCount> kNames = {"lblME", "lblMEW", "lblCE",
                                                                   "lblS"};
  return kNames[Index(f)];
}

const char* ShapeArray(Family f) {
  static constexpr std::array<const char*, kFamilyCount> kNames = {"shME", "shMEW", "shCE", "shS"};
  return kNames[Index(f)];
}

// Rows count from 1, as in ClassCellElement. The shape is 240 high whatever the pitch, which is
// why contentHeight adds 240 for the last row.
Rect ClassGeometry::RowShape(int row) const { return {0, (row - 1) * kRowPitch, 9600, 240}; }

// Column 0 holds the class name, the values follow from 1. An invalid column throws
// std::out_of_range through at(); the row is not checked.
Rect ClassGeometry::Cell(int row, int column) const {
  const Rect& c = columns.at(column);
  return {c.x, (row - 1) * kRowPitch, c.w, kRowPitch};
}

// Two coordinate systems meet here: columns, row shapes and cells count from the scroller's
// content, headings from the panel. The headings therefore add kScrollX to stand above their
// columns.
ClassGeometry LayoutClassPanel(Family f) {
  constexpr int kHeadLine = 330, kClassW = 1200, kScrollX = 45;
  ClassGeometry g;
  g.panel = {0, 5700, kClientWidth, kClientHeight - 5700};
  const int visible = f == Family::MEW ? 690 : 1140;
  g.scroller = {kScrollX, 3 * kHeadLine + 60, 9600 + 270, visible};
  const FamilyTable& table = Table(f);
  const int values = static_cast<int>(table.columnArrays.size());
  // The value columns share the 8400 right of the class name. Six of them get 1395 each, which
  // leaves 30 unused at the right edge.
  const int valueW = Floor15((9600 - kClassW) / values);
  // Only x and width count in these entries; Cell supplies y and height from the row.
  g.columns.push_back({0, 0, kClassW, 0});
  for (int i = 0; i < values; ++i) g.columns.push_back({kClassW + i * valueW, 0, valueW, 0});
  // Every scroll offset of the family stays reachable.
  int maxScroll = 0;
  // Classes count from 1 to table.classes inclusive, as ScrollOffset takes them here.
  for (int n = 1; n <= table.classes; ++n) maxScroll = std::max(maxScroll, ScrollOffset({f, n}));
  // Normally the content ends with the last row's shape. It is made longer when the largest offset
  // plus the visible height needs more, since a scroll area can't scroll past its content and that
  // class would not reach its position.
  g.contentHeight = std::max((table.classes - 1) * kRowPitch + 240, maxScroll + visible);
  // Headings: (element, caption, first column, columns, first line, lines).
  struct H {
    int element;
    const char* text;
    int col, cols, line, lines;
  };
  std::vector<H> heads;
  // The column numbers below index g.columns without a check. The family's table must have at
  // least five value columns for ME, six for MEW and two for CE and S.
  switch (f) {
    case Family::ME:
      heads = {{0, "Class", 0, 1, 0, 3},
               {1,
                "Luminance of the Road Surface of the Carriageway for the Dry Road Surface "
                "Condition",
                1, 3, 0, 1},
               {2, "L in cd x m\u00b2 [minimum maintained]", 1, 1, 1, 2},
               {3, "U(0) minimum", 2, 1, 1, 2},
               {4, "U(l) minimum", 3, 1, 1, 2},
               {5, "Disability Glare", 4, 1, 0, 1},
               {6, "TI in % [maximum]", 4, 1, 1, 2},
               {7, "Diririve of Surrounding", 5, 1, 0, 1},
               {8, "SR [minimum]", 5, 1, 1, 2}};
      break;
    case Family::MEW:
      heads = {{0, "Class", 0, 1, 0, 3},
               {1,
                "Luminance of the Road Surface of the Carriageway for the Dry Road Surface "
                "Condition",
                1, 4, 0, 1},
               {2, "Dry Condition", 1, 3, 1, 1},
               {6, "Wet", 4, 1, 1, 1},
               {3, "L in cd x m\u00b2 [minimum maintained]", 1, 1, 2, 1},
               {4, "Uo [minimum]", 2, 1, 2, 1},
               {5, "Ul [minimum]", 3, 1, 2, 1},
               {7, "Uo [minimum]", 4, 1, 2, 1},
               {8, "Disability Glare", 5, 1, 0, 2},
               {9, "TI in % [maximum]", 5, 1, 2, 1},
               {10, "Diririve of Surroundings", 6, 1, 0, 2},
               {11, "SR [minimum]", 6, 1, 2, 1}};
      break;
    case Family::CE:
    case Family::S:
      // CE and S share these headings and differ only in the texts of elements 11 and 12, which
      // are added afterwards.
      heads = {{7, "Class", 0, 1, 0, 3},
               {8, "Horizontal illuminance", 1, 2, 0, 1},
               {9, "E(ave) in lx", 1, 1, 1, 1},
               {10, "[minimum maintained]", 1, 1, 2, 1}};
      if (f == Family::CE)
        heads.insert(heads.end(), {{11, "Uo", 2, 1, 1, 1}, {12, "[minimum]", 2, 1, 2, 1}});
      else
        heads.insert(heads.end(),
                     {{11, "E(min) in lx", 2, 1, 1, 1}, {12, "[maintained]", 2, 1, 2, 1}});
      break;
  }
  for (const H& h : heads) {
    const Rect& first = g.columns[h.col];
    // The last column a heading covers; its right edge ends the heading. With five value columns
    // of 1680, the ME heading over columns 1 to 3 runs from 1200 to 6240 and is 5040 wide.
    const Rect& last = g.columns[h.col + h.cols - 1];
    g.headings.push_back({h.element,
                          h.text,
                          {kScrollX + first.x, 30 + h.line * kHeadLine, last.Right() - first.x,
                           h.lines * kHeadLine}});
  }
  return g;
}

}  // namespace hv::cen
