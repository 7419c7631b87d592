#include "catalog/keeper/fixture_reports.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "catalog/keeper/catalog_grids.h"
#include "platform/report/table_fit.h"

namespace hv::keeper {

using hv::catalog::FixtureRow;
using hv::report::Band;
using hv::report::BandKind;
using hv::report::Field;
using hv::report::Label;
using hv::report::Line;

namespace {

QString Q(const std::optional<std::string>& text) { return QString::fromStdString(text.value_or(std::string())); }

// A single-precision value as the double its shortest text reads as, so that
// 0.05 prints as 0.05 and not with the float's binary tail.
double AsStored(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  // Read back without the C library, whose locale may want a comma.
  double stored = 0;
  std::from_chars(text, end, stored);
  return stored;
}

// What the row source hands a field of `r`.
QVariant ValueOf(const FixtureRow& r, const QString& field) {
  auto text = [](const std::optional<std::string>& t) { return t ? QVariant(QString::fromStdString(*t)) : QVariant(); };
  if (field == QLatin1String("cType")) return text(r.cType);
  if (field == QLatin1String("cProtector")) return text(r.cProtector);
  if (field == QLatin1String("cReflector")) return text(r.cReflector);
  if (field == QLatin1String("cSource")) return text(r.cSource);
  if (field == QLatin1String("nWattage")) return r.nWattage ? QVariant(*r.nWattage) : QVariant();
  if (field == QLatin1String("cSetting")) return text(r.cSetting);
  if (field == QLatin1String("cMatrix")) return text(r.cMatrix);
  if (field == QLatin1String("dFlashedArea")) return r.dFlashedArea ? QVariant(AsStored(*r.dFlashedArea)) : QVariant();
  // A new group where the type changes, and where the users' rows begin.
  if (field == QLatin1String("groupKey")) return QString::number(r.nCompetitor.value_or(0) > 0 ? 1 : 0) + Q(r.cType);
  return {};
}

// The rows of a printout and the one being printed.
class FixtureRows : public hv::report::RowSource {
 public:
  explicit FixtureRows(std::vector<FixtureRow> rows) : rows_(std::move(rows)) {}
  bool Next() override { return ++current_ < static_cast<int>(rows_.size()); }
  QVariant Value(const QString& field) const override { return ValueOf(Current(), field); }
  const FixtureRow& Current() const {
    static const FixtureRow none;
    return current_ >= 0 && current_ < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(current_)] : none;
  }
  const std::vector<FixtureRow>& All() const { return rows_; }

 private:
  std::vector<FixtureRow> rows_;
  int current_ = -1;
};

struct ColumnPlace {
  const char* heading;
  const char* field;
  const char* name;
  int headingLeft, headingWidth, fieldLeft, fieldWidth;
};

constexpr std::array<ColumnPlace, 8> kFixtureColumns = {{
    {"Protector", "cProtector", "txtProtector", 0, 1417, 0, 1417},
    {"Reflector", "cReflector", "Field1", 1701, 992, 1701, 992},
    {"Source", "cSource", "txtSource", 2976, 1418, 2976, 1418},
    {"W", "nWattage", "txtWattage", 4677, 425, 4677, 425},
    {"Settings", "cSetting", "txtSettings", 5386, 992, 5386, 992},
    {"Matrix", "cMatrix", "txtMatrix", 6661, 993, 6661, 993},
    // As wide as its heading: a stored area such as 0.0932 stays on one line.
    {"Flash. Area", "dFlashedArea", "txtFlArea", 7937, 1276, 7937, 1276},
    {"Category", "", "txtCategory", 9496, 1276, 9496, 1276},
}};
constexpr std::array<ColumnPlace, 8> kAllColumns = {{
    {"Protector", "cProtector", "txtProtector", 0, 1417, 0, 1410},
    {"Reflector", "cReflector", "Field1", 1701, 992, 1695, 1005},
    {"Source", "cSource", "txtSource", 2976, 1418, 2970, 1425},
    {"W", "nWattage", "txtWattage", 4677, 425, 4680, 420},
    {"Settings", "cSetting", "txtSettings", 5386, 1275, 5385, 1275},
    {"Matrix", "cMatrix", "txtMatrix", 6945, 992, 6945, 990},
    {"Flash. Area", "dFlashedArea", "txtFlArea", 8220, 1134, 8220, 1134},
    {"Category", "", "txtCategory", 9496, 1276, 9496, 1276},
}};
constexpr std::array<const char*, 7> kDetailRuleNames = {"Line6", "Line7", "Line8", "Line9", "Line10", "Line13", "Line15"};
Label& AddLabel(Band& band, const QString& name, const QString& caption, int l, int t, int w, int h) {
  Label& label = band.Add<Label>(name, l, t, w, h);
  label.SetCaption(caption);
  return label;
}

void AddLine(Band& band, const QString& name, int x1, int y1, int x2, int y2) {
  band.Add<Line>(name).SetPoints(x1, y1, x2, y2);
}

// Between two columns: a rule in the middle of this much room, in twips
// (less than the layout's 284, so that the longer words of a catalogue in
// another language fit the page's width).
constexpr int kGutter = 200;
// What a column keeps free beside its text, in twips.
constexpr int kTextRoom = 60;

// Where the table's columns stand on the page: each column's left and
// width, the rules between them and the table's right end.
struct Placement {
  std::array<int, 8> left{}, width{};
  std::array<int, 7> rules{};
  int end = 0;
};

// The columns side by side within the page's content width, each at least
// as wide as its heading and its longest word, so that no word is broken
// and no column passes the page; names whole where the page has room.
Placement FitToPage(const hv::report::Report& report, const std::array<ColumnPlace, 8>& columns,
                    const std::vector<FixtureRow>& rows, const std::vector<hv::catalog::CategoryRow>& categories) {
  const hv::report::TextFont font;
  const double room = std::min(report.PrintWidth(), hv::report::kContentWidth) - kGutter * 7;
  struct Need {
    double heading = 0, word = 0, line = 0, design = 0;
  };
  std::vector<Need> needs;
  for (const ColumnPlace& c : columns) {
    Need need{report.MeasureText(QString::fromLatin1(c.heading), font), 0, 0, double(c.fieldWidth)};
    need.line = need.heading;
    for (const FixtureRow& row : rows) {
      const QString text = c.field[0] == '\0' ? CategoryText(row.nFlags, categories, QStringLiteral("\r"))
                                              : ValueOf(row, QString::fromLatin1(c.field)).toString();
      for (const QString& line : text.split(QLatin1Char('\r'), Qt::SkipEmptyParts)) {
        need.line = std::max(need.line, report.MeasureText(line, font));
        for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
          need.word = std::max(need.word, report.MeasureText(word, font));
      }
    }
    needs.push_back(need);
  }
  // Every word whole where the page holds them; else the words up to the
  // layout's widths; else the headings alone, a code of forty letters
  // breaking where its column ends.
  std::vector<hv::report::FitColumn> fit;
  for (const auto word : {+[](const Need& n) { return n.word; }, +[](const Need& n) { return std::min(n.word, n.design); },
                          +[](const Need&) { return 0.0; }}) {
    fit.clear();
    double least = 0;
    for (const Need& n : needs) {
      fit.push_back({std::ceil(std::max(n.heading, word(n))) + kTextRoom, std::ceil(n.line) + kTextRoom, n.design});
      least += fit.back().least;
    }
    if (least <= room) break;
  }
  const std::vector<double> widths = hv::report::FitColumns(fit, room);
  Placement placed;
  double x = 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    placed.left[i] = static_cast<int>(std::lround(x));
    x += widths[i];
    placed.width[i] = static_cast<int>(std::lround(x)) - placed.left[i];
    if (i < placed.rules.size()) placed.rules[i] = static_cast<int>(std::lround(x)) + kGutter / 2;
    x += i < placed.rules.size() ? kGutter : 0;
  }
  placed.end = static_cast<int>(std::lround(x));
  return placed;
}

// The headings of the columns at `top`, the rules from `top` to `top` + 425
// and the rule under the headings at `underY`.
void AddHeadings(Band& band, const std::array<ColumnPlace, 8>& columns, const Placement& placed, int top,
                 int underY) {
  for (std::size_t i = 0; i < columns.size(); ++i)
    AddLabel(band, QStringLiteral("lbl") + QString::fromLatin1(columns[i].name),
             QString::fromLatin1(columns[i].heading), placed.left[i], top, placed.width[i], 283);
  for (std::size_t i = 0; i < placed.rules.size(); ++i)
    AddLine(band, QStringLiteral("Line%1").arg(i + 20), placed.rules[i], top, placed.rules[i], top + 425);
  AddLine(band, QStringLiteral("Line14"), 0, underY, placed.end, underY);
}

// The detail band: a field per column, the category text filled per row, the
// rules stretched to the printed height and the rule under the row at its
// foot, however many lines its texts took.
Band& AddDetail(hv::report::Report& report, const std::array<ColumnPlace, 8>& columns, const Placement& placed,
                int fieldTop, int fieldHeight, int ruleEnd, std::shared_ptr<FixtureRows> rows,
                std::vector<hv::catalog::CategoryRow> categories) {
  Band& detail = report.AddBand(BandKind::Detail, QStringLiteral("Detail"), 300);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const ColumnPlace& c = columns[i];
    const bool category = c.field[0] == '\0';
    Field& f = detail.Add<Field>(QString::fromLatin1(c.name), placed.left[i], category ? 28 : fieldTop, placed.width[i],
                                 category ? 227 : fieldHeight);
    if (category) continue;
    f.SetDataField(QString::fromLatin1(c.field));
    // A name longer than its column wraps within it between its words, the
    // row growing, never carried over into the next one.
    if (c.field[0] == 'c') f.SetWordWrap(true);
  }
  for (std::size_t i = 0; i < placed.rules.size(); ++i)
    AddLine(detail, QString::fromLatin1(kDetailRuleNames[i]), placed.rules[i], 0, placed.rules[i], ruleEnd);
  AddLine(detail, QStringLiteral("Line16"), 0, 283, placed.end, 283);

  Field* category = detail.Find<Field>(QStringLiteral("txtCategory"));
  detail.events.format = [category, rows, categories] {
    category->SetText(CategoryText(rows->Current().nFlags, categories, QStringLiteral("\r")));
  };
  detail.events.beforePrint = [&detail] {
    const int height = static_cast<int>(detail.PrintedHeight());
    for (const char* name : kDetailRuleNames) detail.Find<Line>(QString::fromLatin1(name))->SetY2(height);
    Line* under = detail.Find<Line>(QStringLiteral("Line16"));
    under->SetY1(height - 15);
    under->SetY2(height - 15);
  };
  return detail;
}

// The default picture of a row: loaded from the picture folder when named
// and present, else none.
void ShowPicture(hv::report::Band& band, const QString& folder, const QString& name) {
  auto* image = band.Find<hv::report::Image>(QStringLiteral("imgDefaultPicture"));
  const QString path = folder + name;
  if (name.isEmpty() || !QFileInfo(path).isFile() || !image->SetPictureFromFile(path)) image->ClearPicture();
  band.Find<Label>(QStringLiteral("lblPictureName"))->SetCaption(name);
}

std::optional<QString> ReadCategories(const hv::catalog::Connection& c, std::vector<hv::catalog::CategoryRow>& out) {
  std::string error;
  auto categories = hv::catalog::ReadCategories(c, &error);
  if (!categories) return QString::fromStdString(error);
  out = std::move(*categories);
  return std::nullopt;
}

hv::report::ReportPtr<> NewReport(const QString& name) {
  auto report = hv::report::CreateReport<hv::report::Report>(name);
  report->SetTitle(name);
  return report;
}

}  // namespace

ReportOrError MakeArFixture(const hv::catalog::Connection& catalogue, const FixtureKey& current,
                            const QString& pictureFolder) {
  std::vector<hv::catalog::CategoryRow> categories;
  if (auto error = ReadCategories(catalogue, categories)) return *error;
  std::string error;
  const std::string type = current.type.toStdString();
  // Stored order: the identity index would otherwise order the rows.
  auto rows = hv::catalog::Collect<FixtureRow>(
      catalogue, std::string("SELECT ") + hv::catalog::kFixtureColumns + " FROM hvFixture WHERE cType = ? ORDER BY nID",
      [&](hv::catalog::Statement& s) { s.BindText(1, type); }, hv::catalog::FixtureFrom, &error);
  if (!rows) return QString::fromStdString(error);
  auto source = std::make_shared<FixtureRows>(std::move(*rows));

  auto report = NewReport(QStringLiteral("arFixture"));
  Band& header = report->AddBand(BandKind::ReportHeader, QStringLiteral("ReportHeader"), 2700);
  AddLabel(header, QStringLiteral("lblType"), QStringLiteral("LUMINAIRE TYPE :"), 1559, 0, 2693, 425);
  AddLabel(header, QStringLiteral("lblFType"), current.type, 4394, 0, 3118, 425).SetElides(true);
  AddLabel(header, QStringLiteral("lblDefaultPicture"), QStringLiteral("Default Picture :"), 425, 709, 1843, 425);
  header.Add<hv::report::Image>(QStringLiteral("imgDefaultPicture"), 2409, 709, 2126, 1134);
  AddLabel(header, QStringLiteral("lblPictureName"), QString(), 4680, 1560, 2130, 285);
  AddLabel(header, QStringLiteral("lblCatalog"), QStringLiteral("Catalogue :"), 425, 1984, 1276, 425);
  AddLabel(header, QStringLiteral("lblCatName"), current.catalog, 2409, 1984, 2126, 425).SetElides(true);
  ShowPicture(header, pictureFolder, current.pictureDefault);

  const Placement placed = FitToPage(*report, kFixtureColumns, source->All(), categories);
  Band& pageHeader = report->AddBand(BandKind::PageHeader, QStringLiteral("PageHeader"), 420);
  AddHeadings(pageHeader, kFixtureColumns, placed, 0, 283);
  AddDetail(*report, kFixtureColumns, placed, 28, 227, 283, source, std::move(categories));
  report->AddBand(BandKind::PageFooter, QStringLiteral("PageFooter"), 0);
  report->AddBand(BandKind::ReportFooter, QStringLiteral("ReportFooter"), 0);
  report->SetRowSource(source);
  return report;
}

ReportOrError MakeArFixtureAll(const hv::catalog::Connection& catalogue, const QString& pictureFolder) {
  std::vector<hv::catalog::CategoryRow> categories;
  if (auto error = ReadCategories(catalogue, categories)) return *error;
  std::string error;
  auto rows = hv::catalog::Collect<FixtureRow>(
      catalogue,
      std::string("SELECT ") + hv::catalog::kFixtureColumns +
          " FROM hvFixture ORDER BY nCompetitor, cType, cProtector, cReflector, cSource, nWattage, cSetting",
      hv::catalog::FixtureFrom, &error);
  if (!rows) return QString::fromStdString(error);
  auto source = std::make_shared<FixtureRows>(std::move(*rows));

  auto report = NewReport(QStringLiteral("arFixtureAll"));
  Band& title = report->AddBand(BandKind::ReportHeader, QStringLiteral("ReportHeader"), 855);
  AddLabel(title, QStringLiteral("lblReportTitle"), QStringLiteral("SUMMARY OF ALL LUMINAIRE TYPE"), 1134, 142, 8079,
           567);

  Band& group = report->AddBand(BandKind::GroupHeader, QStringLiteral("GroupHeader1"), 3090);
  group.SetGroupField(QStringLiteral("groupKey"));
  AddLabel(group, QStringLiteral("lblType"), QStringLiteral("LUMINAIRE TYPE :"), 1559, 142, 2693, 425);
  // The type's name has the rest of its line, to the page's content width.
  Field& type = group.Add<Field>(QStringLiteral("txtType"), 4535, 142,
                                 std::min(report->PrintWidth(), hv::report::kContentWidth) - 4535, 425);
  type.SetDataField(QStringLiteral("cType"));
  type.SetElides(true);
  AddLabel(group, QStringLiteral("lblDefaultPicture"), QStringLiteral("Default Picture :"), 425, 850, 1843, 426);
  group.Add<hv::report::Image>(QStringLiteral("imgDefaultPicture"), 2409, 850, 2126, 1134);
  AddLabel(group, QStringLiteral("lblPictureName"), QString(), 4677, 1701, 2126, 283);
  AddLabel(group, QStringLiteral("lblCatalog"), QStringLiteral("Catalogue :"), 990, 2130, 1275, 420);
  Label& catName = AddLabel(group, QStringLiteral("lblCatName"), QString(), 2409, 2126, 2126, 425);
  catName.SetElides(true);
  // The headings in a header of their own, on the same group, that repeats
  // on every page a type's rows go on to.
  group.SetHeight(2693);
  Band& headings = report->AddBand(BandKind::GroupHeader, QStringLiteral("GroupHeader2"), 397);
  headings.SetGroupField(QStringLiteral("groupKey"));
  headings.SetRepeats(true);
  const Placement placed = FitToPage(*report, kAllColumns, source->All(), categories);
  AddHeadings(headings, kAllColumns, placed, 0, 312);
  // The group header shows the catalogue and picture of its first row.
  group.events.format = [&group, &catName, source, pictureFolder] {
    const FixtureRow& row = source->Current();
    catName.SetCaption(Q(row.cCatalog));
    ShowPicture(group, pictureFolder, Q(row.cPictureDefault));
  };
  hv::report::Report* master = report.get();
  group.events.afterPrint = [master, source] { master->AddContentsEntry(Q(source->Current().cType)); };

  AddDetail(*report, kAllColumns, placed, 30, 225, 285, source, std::move(categories));
  report->AddBand(BandKind::GroupFooter, QStringLiteral("GroupFooter1"), 0);
  report->AddBand(BandKind::ReportFooter, QStringLiteral("ReportFooter"), 0);
  report->SetRowSource(source);
  return report;
}

}  // namespace hv::keeper
