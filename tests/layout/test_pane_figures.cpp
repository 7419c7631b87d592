// The properties pane as the program shows it on the 1366x768 screen, in
// every language: each figure of a search's statistics, of every kind of
// grid and of every kind of group shows whole, read from the painted
// picture (the ink in its cell as wide as the figure, the cell as wide as
// the figure needs), however long the labels beside it are. And a project
// whose description runs to 20 million characters is painted at once.
#include "program_fixture.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include <chrono>

#include "controls/browser/browser_values.h"
#include "controls/browser/properties_browser.h"
#include "engine/standards/solution.h"
#include "engine/standards/standard_batch.h"
#include "support/hang_guard.h"
#include "support/picture_check.h"
#include "platform/widgets/text_field.h"
#include "varizove/dialogs/frm_project_properties.h"

namespace layoutcheck {
namespace {

// A search of 16,281 iterations (67 spacings, 81 heights, 3 overhangs), every
// one of them a solution, every other one within the constraints: 8,141 and
// 8,140.
QString WriteSearchOf16281(const QString& file) {
  auto project = hv::Project::Create();
  EXPECT_TRUE(project->HasABatch(true).ok());
  const auto batch = std::dynamic_pointer_cast<hv::StandardBatch>(project->Batch().value());
  EXPECT_TRUE(batch->Type(hv::hvCEN2004Standard).ok());
  EXPECT_TRUE(batch->CountLanes(2).ok());
  EXPECT_TRUE(batch->LaneWidth(3.5f).ok());
  EXPECT_TRUE(batch->Arrangement(hv::hvSingleSidedRight).ok());
  EXPECT_TRUE(batch->Calculation_(hv::hvSTDLuminance | hv::hvSTDTI).ok());
  auto fixture = hv::Fixture::Create();
  EXPECT_TRUE(fixture->Format(hv::hvMATFormat).ok());
  EXPECT_TRUE(fixture->Filename(hv::Utf8ToUtf16((hv::catalog::DefaultMatrixFolder() / "iso250.mat").string())).ok());
  EXPECT_TRUE(fixture->Flux(12).ok());
  EXPECT_TRUE(batch->Fixtures()->Append_(false, fixture.get()).ok());
  EXPECT_TRUE(batch->Spacings()->Set(20, 53, 0.5f).ok());
  EXPECT_TRUE(batch->Heights()->Set(6, 14, 0.1f).ok());
  EXPECT_TRUE(batch->Overhangs()->Set(0, 1, 0.5f).ok());
  EXPECT_EQ(batch->CountIterations().value_or(0), 16281);
  batch->ResetRecalculate(false);
  (void)batch->Revalidate(false);
  for (int i = 0; i < 16281; ++i) {
    auto s = hv::Solution::Create();
    s->IndexOfFixture_(0);
    s->LAve_(1.5f);
    s->Uo_(40);
    s->WithoutTolerance_(i % 2 == 0);
    EXPECT_TRUE((*batch->Solutions())->Add(s).ok());
  }
  EXPECT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  return file;
}

// A figure as a person reads one: digits with their signs and separators,
// a list of them parted by semicolons.
bool ReadsAsFigure(const QString& text) {
  static const QRegularExpression figure(QStringLiteral("^[-+]?\\d[\\d.,; -]*$"));
  return figure.match(text).hasMatch();
}

// The span of columns holding ink (anything but the white of the cell) in
// `box` of `picture`; empty when none.
std::pair<int, int> InkColumns(const QImage& picture, const QRect& box) {
  int first = -1, last = -1;
  for (int x = box.left(); x <= box.right() && x < picture.width(); ++x)
    for (int y = box.top() + 1; y < box.bottom() && y < picture.height(); ++y)
      if (QColor(picture.pixel(x, y)).lightness() < 200) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

class PaneFigures : public ProgramInLanguage, public ::testing::WithParamInterface<const char*> {
 protected:
  hv::browser::PropertiesBrowser& Pane() { return W().Hosts().lstProperties(); }
  QAbstractScrollArea& List() { return *Pane().findChild<QAbstractScrollArea*>(); }

  // Every figure row of the pane as it shows `key`, page by page: findings
  // for a figure cut or shortened; the first page saved as `picture`.
  QStringList FigureFindings(const QString& key, const QString& picture) {
    Select(key);
    QApplication::processEvents();
    const hv::browser::BrowserModel& model = Pane().Model();
    const QFontMetrics metrics(Pane().Fonts().value);
    QScrollBar& bar = *List().verticalScrollBar();
    const int rows = static_cast<int>(model.ListItems().size());
    const int page = std::max(1, List().viewport()->height() / std::max(1, Pane().ItemHeight()));
    QStringList findings;
    int figures = 0;
    for (int top = 0; top < rows; top += page) {
      bar.setValue(top);
      QApplication::processEvents();
      const QImage shown = List().viewport()->grab().toImage();
      if (top == 0) hvtest::SavePicture(shown, QStringLiteral("pane/%1/%2.png").arg(QLatin1String(GetParam()), picture));
      for (int position = bar.value(); position < std::min(rows, bar.value() + page); ++position) {
        const hv::browser::PropertyRow& row = model.Row(model.ListItems()[static_cast<std::size_t>(position)]);
        const QString text = hv::browser::DisplayText(row, model.DecimalSeparator());
        if (hv::browser::IsHeading(row.Level) || !ReadsAsFigure(text)) continue;
        ++figures;
        const QRect cell = Pane().LayoutOf(position).value;
        const int needed = metrics.horizontalAdvance(text);
        const auto [first, last] = InkColumns(shown, cell);
        const QString what = QStringLiteral("%1 %2 \"%3\"").arg(key, row.Label, text);
        if (cell.width() < needed)
          findings << what + QStringLiteral(": needs %1 px, its cell has %2").arg(needed).arg(cell.width());
        else if (first < 0 || last - first + 1 < needed - 3)
          findings << what + QStringLiteral(": %1 px of ink for the %2 px of the figure").arg(last - first + 1).arg(needed);
      }
    }
    if (figures == 0) findings << key + QStringLiteral(": no figure shown");
    return findings;
  }
};

TEST_P(PaneFigures, EveryFigureOfASearchsStatisticsShowsWhole) {
  StartIn(QString::fromLatin1(GetParam()), {WriteSearchOf16281(ProjectFile("search.lpf"))});
  ASSERT_TRUE(W().CurrentBatch());
  const QStringList findings = FigureFindings(QStringLiteral("SOL"), QStringLiteral("statistics"));
  EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
  // The figures the search gives, in the pane's own words.
  const hv::browser::BrowserModel& model = Pane().Model();
  for (const auto& [key, figure] : {std::pair{"ITER", 16281}, std::pair{"COUNT", 16281},
                                    std::pair{"EXACT", 8141}, std::pair{"NONEXACT", 8140}})
    EXPECT_EQ(model.Value(QString::fromLatin1(key)).value_or(QVariant()).toInt(), figure) << key;
}

// Every kind of grid and group, each with its longest description.
TEST_P(PaneFigures, EveryFigureOfEveryGridAndGroupShowsWhole) {
  StartIn(QString::fromLatin1(GetParam()), {WriteEveryVariantProject(ProjectFile("every.lpf"))});
  ASSERT_TRUE(W().CurrentProject());
  QStringList keys;
  for (int grid = 1; grid <= 8; ++grid) keys << QStringLiteral("GRID_%1").arg(grid);
  for (int group = 1; group <= 5; ++group) keys << QStringLiteral("GRP_1#%1").arg(group);
  for (const QString& key : keys) {
    const QStringList findings = FigureFindings(key, key);
    EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, PaneFigures, ::testing::Values("UK", "DE", "Fr", "HU", "IT", "SP", "PT"));

// A valid project whose description holds 20 million characters (a document
// pasted into it): selecting it paints the pane at once, its description's
// row showing the beginning of the text to the end of its cell; the
// project's dialog holds the whole text, and its Ok unchanged keeps it.
class LongDescription : public ProgramInLanguage {};

TEST_F(LongDescription, ThePaneIsPaintedAtOnce) {
  const QString file = ProjectFile("long description.lpf");
  QString description;
  {
    QString line = QStringLiteral("Main road of the northern district, both carriageways. ");
    description.reserve(20'000'000);
    while (description.size() + line.size() <= 20'000'000) description += line;
    auto project = hv::Project::Create();
    ASSERT_TRUE(project->Description(hv::Text(description.toStdU16String())).ok());
    ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  }
  StartIn(QStringLiteral("UK"), {file});
  ASSERT_TRUE(W().CurrentProject());
  hv::browser::PropertiesBrowser& pane = W().Hosts().lstProperties();
  auto& list = *pane.findChild<QAbstractScrollArea*>();
  QImage shown;
  {
    // Each of these paints took seconds when the pane laid out the whole text.
    hvtest::HangGuard guard("ten paints of the pane with a 20 MB description", std::chrono::seconds(60));
    Select(QStringLiteral("PRJ"));
    for (int paint = 0; paint < 10; ++paint) shown = list.viewport()->grab().toImage();
  }
  const hv::browser::BrowserModel& model = pane.Model();
  const int row = model.SearchIndex(QStringLiteral("DESCRIPTION")).value_or(-1);
  ASSERT_GE(row, 0);
  const int position = model.ListPosition(row);
  ASSERT_GE(position, 0);
  hvtest::SavePicture(shown, "pane/long_description.png");
  const QRect cell = pane.LayoutOf(position).value;
  const auto [first, last] = InkColumns(shown, cell);
  EXPECT_GE(first, cell.left()) << "the description's row shows nothing";
  EXPECT_GE(last, cell.right() - 12) << "the description's row does not reach the end of its cell";

  // The project's dialog holds it whole: its Ok with nothing changed keeps
  // every character.
  bool opened = false;
  modal_.Answer(QStringLiteral("frmProjectProperties"), {[&](QDialog& d) {
                  opened = true;
                  auto& dialog = static_cast<varizove::frmProjectProperties&>(d);
                  EXPECT_EQ(dialog.txtDescription->text().size(), description.size());
                  dialog.cmdOk->click();
                }});
  {
    hvtest::HangGuard guard("the project's dialog with a 20 MB description", std::chrono::seconds(120));
    Click("ID_PropertiesProject");
  }
  EXPECT_TRUE(opened);
  const hv::Text stored = W().CurrentProject()->Description();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->size(), static_cast<std::size_t>(description.size()));
  EXPECT_TRUE(*stored == description.toStdU16String()) << "the dialog's Ok changed the description";
}

}  // namespace
}  // namespace layoutcheck
