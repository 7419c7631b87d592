// Every window of the main program (and the CEN assistant it opens), of the
// catalogue manager and of the palette program, opened as a user opens them,
// with content, in English and in the two languages with the longest texts:
// each must pass the layout check (support/layout_check.h) with only the
// exceptions its design names in the table below. Each window is saved at
// its opening size as pictures/windows/<window>.png (English on the
// 1366x768 screen; the other languages and screens in folders below it).
#include "program_fixture.h"

#include <QDialog>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>

#include <set>

#include "catalog/catalog_test_util.h"
#include "catalog/keeper/frm_main.h"
#include "catalog/paths/data_folder.h"
#include "controls/statebutton/state_button.h"
#include "keeper/keeper_test_util.h"
#include "palette/frm_tintpick.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/presenter.h"
#include "selection/matrix_browser.h"
#include "varizove/dialogs/frm_grid_properties.h"
#include "varizove/dialogs/frm_group_properties.h"
#include "varizove/dialogs/matrix_selection.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/dialogs/property_dialogs.h"
#include "varizove/lifecycle/checks/engine_answers.h"
#include "varizove/mainwindow/frm_status.h"
#include "varizove/services/app_state.h"
#include "varizove/services/form_procedures.h"
#include "varizove/services/caption_placement.h"
#include "varizove/services/road_pictures.h"
#include "support/layout_check.h"
#include "varizove/search/frm_solutions_assistant.h"
#include "varizove/standard/frm_standard_assistant.h"
#include "window_catcher.h"

namespace layoutcheck {
namespace {

using hvtest::layout::Overlap;

enum class Program { Main, Keeper, Palette };

struct WindowRow {
  const char* window;
  Program program;
  bool centred;  // over the window that opens it
  std::vector<Overlap> overlaps;
  // Number fields narrower on purpose than the widest value of their quantity.
  std::vector<hvtest::layout::Narrow> narrow = {};
};

// A pole's setback and its arm's overhang stand on the road picture in 42 px
// fields beside their neighbours; they run to a few metres either way, and
// show -99.99 whole.
const hvtest::layout::Narrow kSetback[] = {
    {"txtPole0", "-99.99", "a setback within 100 m"},
    {"txtPole1", "-99.99", "a setback within 100 m"},
    {"txtOverhang0", "-99.99", "an overhang within 100 m"},
    {"txtOverhang1", "-99.99", "an overhang within 100 m"},
    {"txtMinOverhang", "-99.99", "an overhang within 100 m; Min, Max and Step stand side by side"},
    {"txtMaxOverhang", "-99.99", "an overhang within 100 m; Min, Max and Step stand side by side"},
    {"txtStepOverhang", "-99.99", "an overhang within 100 m; Min, Max and Step stand side by side"},
};

// Every window, with the places where its own design puts one widget over another.
const std::vector<WindowRow>& Windows() {
  static const std::vector<WindowRow> rows = {
      {"vedEdiradur", Program::Main, false, {}},
      {"frmOpen", Program::Main, true, {}},
      {"frmProjectProperties", Program::Main, true, {}},
      {"frmConfigurationProperties", Program::Main, true, {}},
      {"frmGroupProperties", Program::Main, true, {}},
      {"frmGroupsList", Program::Main, true, {}},
      {"frmMirror", Program::Main, true, {}},
      {"frmGridProperties", Program::Main, true, {}},
      {"frmObstructProperties", Program::Main, true, {}},
      {"frmMaskProperties", Program::Main, true, {}},
      {"frmShapeProperties", Program::Main, true, {}},
      {"frmCameraProperties", Program::Main, true, {}},
      {"frmObserverProperties", Program::Main, true, {}},
      {"frmObserversArray", Program::Main, true, {}},
      // Centred over the screen: its caller names no owner.
      {"frmLayers", Program::Main, false, {}},
      {"frmOptions", Program::Main, true, {}},
      {"frmAbout", Program::Main, true, {}},
      {"frmConstraints", Program::Main, true, {}},
      {"frmTemplates", Program::Main, true, {}},
      {"frmSolutionsAssistant",
       Program::Main,
       true,
       // The road's fields and captions stand on its picture, where the road shows them.
       {{"picStandard", "*", "the road picture carries its fields"}},
       {std::begin(kSetback), std::end(kSetback)}},
      {"frmAssistantCEN",
       Program::Main,
       true,
       // The choice panel fills the window; its buttons stand on it.
       {{"pnlChoice", "cmdOkCh", "the buttons stand on the choice panel"},
        {"pnlChoice", "cmdCancelCh", "the buttons stand on the choice panel"}}},
      {"frmStandardAssistant", Program::Main, true, {}, {std::begin(kSetback), std::end(kSetback)}},
      {"frmStatus", Program::Main, true, {}},
      {"frmMain", Program::Keeper, false, {}},
      {"frmTintpick", Program::Palette, false, {}},
  };
  return rows;
}

const WindowRow* RowOf(const QString& window) {
  for (const WindowRow& row : Windows())
    if (window == QLatin1String(row.window)) return &row;
  return nullptr;
}

struct Language {
  const char* code;    // the main program's text library
  const char* keeper;  // the catalogue manager's, which has English and French only
};

// The pictures' folder: English on the smaller screen is the gallery itself
// (the help pages show its pictures); the worst cases go to a gallery of
// their own.
QString Folder(const Language& language, const QString& root) {
  QString folder = root;
  const QSize screen = QGuiApplication::primaryScreen()->size();
  if (screen != QSize(1366, 768)) folder += QStringLiteral("/%1x%2").arg(screen.width()).arg(screen.height());
  if (QLatin1String(language.code) != QLatin1String("UK")) folder += QLatin1Char('/') + QLatin1String(language.code);
  return folder;
}

// The texts of these numbers in the program's language.
QStringList Texts(const std::vector<int>& ids) {
  QStringList texts;
  for (const int id : ids) texts << mdlGlobal::UIText(id);
  return texts;
}

// Looks at windows: checks each against its row and saves its picture.
class Gallery {
 public:
  explicit Gallery(const Language& language, QString root = QStringLiteral("windows"))
      : language_(language), root_(std::move(root)) {}

  // `captions`, when given, name what the picture must show besides every
  // field whole: the captions of these texts.
  void Look(QWidget& window, const QWidget* owner, const QString& view = {}, const QStringList& captions = {}) {
    QApplication::processEvents();
    const QString name = WindowName(window);
    const WindowRow* row = RowOf(name);
    if (!row) {
      ADD_FAILURE() << name.toStdString() << " is not in the table of windows";
      return;
    }
    seen_.insert(name);
    const QString picture = view.isEmpty() ? name : name + QLatin1Char('-') + view;
    EXPECT_TRUE(hvtest::layout::SaveWindowPicture(window, Folder(language_, root_), picture)) << picture.toStdString();
    const QStringList findings =
        hvtest::layout::Findings(window, {row->centred ? owner : nullptr, row->overlaps, row->narrow});
    EXPECT_TRUE(findings.isEmpty()) << picture.toStdString() << " in " << language_.code << ":\n"
                                    << findings.join(QLatin1Char('\n')).toStdString();
    // Every data grid's headings whole, its cells whole or their beginnings.
    for (hv::widgets::DataGrid* grid : window.findChildren<hv::widgets::DataGrid*>()) {
      if (!grid->isVisible()) continue;
      const QStringList cut = hvtest::layout::GridTextFindings(*grid);
      EXPECT_TRUE(cut.isEmpty()) << picture.toStdString() << " in " << language_.code << ":\n"
                                 << cut.join(QLatin1Char('\n')).toStdString();
    }
    if (captions.isEmpty()) return;
    const QStringList unseen = hvtest::layout::PictureFindings(window, window.grab().toImage(), captions);
    EXPECT_TRUE(unseen.isEmpty()) << "the picture " << picture.toStdString() << " in " << language_.code << ":\n"
                                  << unseen.join(QLatin1Char('\n')).toStdString();
  }
  // Every window of `program` in the table was looked at.
  void CheckAllSeen(Program program) const {
    for (const WindowRow& row : Windows())
      if (row.program == program) {
        EXPECT_TRUE(seen_.count(QString::fromLatin1(row.window))) << row.window << " never opened";
      }
  }

 private:
  Language language_;
  QString root_;
  std::set<QString> seen_;
};

// What a person cannot read on an assistant's road picture (picture `id`):
// a caption drawn smaller than the picture's own caption size less one
// point, or one whose text crosses a line the
// picture draws (a dimension or guide line, a pole with its arm, a lane
// line) or covers a lamp.
// Before an arrangement is chosen (id 0) the picture is blank.
QStringList RoadPictureFindings(const mdlGlobal::PictureBox& picture, int id) {
  hv::roadpictures::DrawnShapes drawn;
  if (id != 0) {
    const auto contents = hv::roadpictures::RoadPictureRecord(id);
    if (!contents.ok()) return {QStringLiteral("picture %1 is no road picture").arg(id)};
    drawn = hv::roadpictures::ShapesOfRoadPicture(*contents);
  }
  drawn.lines.insert(drawn.lines.end(), picture.DrawnLines().begin(), picture.DrawnLines().end());
  QStringList findings;
  for (const QLabel* caption : picture.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    if (caption->isHidden() || caption->text().trimmed().isEmpty()) continue;
    const QString what = caption->objectName() + QStringLiteral(" \"") + caption->text() + QLatin1Char('"');
    if (caption->font().pointSizeF() < picture.font().pointSizeF() - 1 - 0.01)
      findings << what + QStringLiteral(" is drawn at %1 pt").arg(caption->font().pointSizeF());
    const int flags = int(caption->alignment()) | (caption->wordWrap() ? int(Qt::TextWordWrap) : 0);
    const QRect text = QFontMetrics(caption->font())
                           .boundingRect(caption->contentsRect(), flags, caption->text())
                           .translated(caption->pos());
    for (const QLineF& line : drawn.lines)
      if (hv::roadpictures::Covers(text, line)) {
        findings << what + QStringLiteral(" crosses the line (%1,%2)-(%3,%4)")
                               .arg(line.x1()).arg(line.y1()).arg(line.x2()).arg(line.y2());
        break;
      }
    for (const QRectF& lamp : drawn.boxes)
      if (QRectF(text).adjusted(1, 1, -1, -1).intersects(lamp)) {
        findings << what + QStringLiteral(" covers a lamp");
        break;
      }
  }
  return findings;
}

class WindowLayoutCheck : public ProgramInLanguage, public ::testing::WithParamInterface<Language> {
 protected:
  varizove::vedEdiradur& StartProgram(const QStringList& arguments) {
    return StartIn(QString::fromLatin1(GetParam().code), arguments);
  }

  // `tool` run with its window expected: looked at, then cancelled.
  void Open(const char* window, const char* tool, const char* select = nullptr) {
    if (select) Select(QString::fromLatin1(select));
    catcher_.Expect(QString::fromLatin1(window), [this](QDialog& d) { gallery_.Look(d, &W()); });
    W().DispatchTool(QString::fromLatin1(tool));
    EXPECT_TRUE(catcher_.Missed().isEmpty()) << window << " did not open from " << tool;
  }
  void ChooseNew(const char* key) {
    catcher_.Expect(QStringLiteral("frmOpen"), [key](QDialog& d) {
      auto& open = static_cast<mdlGlobal::frmOpen&>(d);
      emit open.lstNewIntl().keyClicked(QString::fromLatin1(key));
      open.cmdOpen().click();
    });
  }

  // The search assistant given a road of two lanes, looked at on its first tab.
  varizove::frmSolutionsAssistant& TwoLaneSearch(QDialog& d, const QString& view = {}) {
    auto& f = static_cast<varizove::frmSolutionsAssistant&>(d);
    f.Model().optArrangement.Press(0);
    f.Model().txtCount.Write(2);
    f.Model().txtLane.Write(3.5);
    gallery_.Look(f, &W(), view);
    return f;
  }

  // The progress window of a search or a calculation, with the longest
  // remaining time a person meets.
  void LookAtProgress(bool calculation, const QString& view = {}) {
    std::unique_ptr<varizove::frmStatus> status(W().NewStatusWindow(calculation));
    status->lblTime->setText(QString::fromStdString(
        varizove::RemainingTimeText(mdlGlobal::UIText(1721).toStdString(), 36000, 50)));
    status->prbStatus->setValue(50);
    status->show();
    gallery_.Look(*status, &W(), view);
    // Its title says what runs, and the bar the share done.
    EXPECT_FALSE(status->windowTitle().isEmpty());
    EXPECT_TRUE(status->prbStatus->text().contains(QStringLiteral("50"))) << status->prbStatus->text().toStdString();
    EXPECT_TRUE(status->lblTime->text().endsWith(QStringLiteral("10:00:00")));
    EXPECT_FALSE(status->lblTime->text().contains(QStringLiteral(": :")));
  }

  // The catalogue manager on `catalogue`, looked at on each of its tabs.
  void LookAtCatalogueManager(const std::filesystem::path& catalogue);

  Refusals refusals_;
  hv::widgets::ScopedPresenter presenting_{refusals_};
  WindowCatcher catcher_;
  Gallery gallery_{GetParam()};
};

TEST_P(WindowLayoutCheck, MainProgram) {
  varizove::vedEdiradur& w = StartProgram({WriteProjectWithLinearGroup(ProjectFile("street.lpf"))});
  ASSERT_TRUE(w.CurrentProject());
  gallery_.Look(w, nullptr);

  Open("frmProjectProperties", "ID_PropertiesProject");
  Open("frmConfigurationProperties", "ID_PropertiesConfiguration", "CFG_1");
  Open("frmGroupProperties", "ID_PropertiesGroup", "GRP_1#2");
  Open("frmMirror", "ID_MirrorGroup", "GRP_1#1");
  Open("frmGroupsList", "ID_AssistantGroups", "CFG_1");
  Open("frmObserversArray", "ID_ArrayObserver", "OBSERVER_1");
  // The grid dialog grows with the grid's type and calculations: centred
  // again over the main window each time, its buttons on the screen.
  catcher_.Expect(QStringLiteral("frmGridProperties"), [this](QDialog& d) {
    auto& grid = static_cast<varizove::FrmGridProperties&>(d);
    gallery_.Look(grid, &W(), {}, Texts({51, 65, 63, 552, 52, 572, 53, 66, 74, 68, 553}));
    grid.Model().ClickType(2);
    gallery_.Look(grid, &W(), QStringLiteral("Rectangular"), Texts({552, 572, 66, 75, 77, 73, 71, 553, 590}));
    grid.Model().chkCalculation[1].Set(true);
    gallery_.Look(grid, &W(), QStringLiteral("Luminance"), Texts({552, 572, 75, 561, 562, 565, 566, 567}));
  });
  W().DispatchTool(QStringLiteral("ID_AddGrid2"));
  EXPECT_TRUE(catcher_.Missed().isEmpty()) << "the grid dialog did not open";
  for (const auto& [window, tool] : {std::pair{"frmObstructProperties", "ID_AddObstruct2"},
                                     std::pair{"frmMaskProperties", "ID_AddMask2"},
                                     std::pair{"frmShapeProperties", "ID_AddShape2"},
                                     std::pair{"frmCameraProperties", "ID_AddCamera2"},
                                     std::pair{"frmObserverProperties", "ID_AddObserver2"},
                                     std::pair{"frmLayers", "ID_Layers"}, std::pair{"frmOptions", "ID_Options"},
                                     std::pair{"frmAbout", "ID_About"},
                                     std::pair{"frmConstraints", "ID_ConstraintsManager"},
                                     std::pair{"frmTemplates", "ID_TemplatesManager"},
                                     std::pair{"frmOpen", "ID_OpenProject"}})
    Open(window, tool);
  LookAtProgress(false);

  // A new search: the assistant with a road of two lanes, on each tab, and
  // the CEN assistant its constraints tab opens.
  ChooseNew("SFCEN2004");
  catcher_.Expect(QStringLiteral("frmSolutionsAssistant"), [this](QDialog& d) {
    auto& f = TwoLaneSearch(d);
    auto* tabs = f.findChild<QTabWidget*>(QStringLiteral("tabAssistant"));
    tabs->setCurrentIndex(1);
    gallery_.Look(f, &W(), QStringLiteral("Luminaires"));
    tabs->setCurrentIndex(2);
    gallery_.Look(f, &W(), QStringLiteral("Constraints"));
    catcher_.Expect(QStringLiteral("frmAssistantCEN"), [this](QDialog& cen) { gallery_.Look(cen, &W()); });
    f.cmdQueryConstraint_Click();
  });
  W().DispatchTool(QStringLiteral("ID_NewProject"));
  EXPECT_TRUE(catcher_.Missed().isEmpty()) << "the new search's windows did not open";

  ChooseNew("CEN2004");
  // A new standard road: its assistant, empty and with a single-sided
  // arrangement chosen (the road's fields and captions on its picture).
  catcher_.Expect(QStringLiteral("frmStandardAssistant"), [this](QDialog& d) {
    auto& road = static_cast<varizove::standard::frmStandardAssistant&>(d);
    gallery_.Look(road, &W());
    road.optArrangement(0).Value(true);
    ASSERT_TRUE(road.Control(varizove::standard::kLblFlux0)->isVisible());
    gallery_.Look(road, &W(), QStringLiteral("Arrangement"));
  });
  W().DispatchTool(QStringLiteral("ID_NewProject"));
  EXPECT_TRUE(catcher_.Missed().isEmpty()) << "the new standard road's assistant did not open";

  gallery_.CheckAllSeen(Program::Main);
}

TEST_P(WindowLayoutCheck, CatalogueManager) {
  const std::filesystem::path catalogue = folder_.Path() / "small.db";
  keeper_test::MakeSmallCatalogue(catalogue);
  LookAtCatalogueManager(catalogue);
}

void WindowLayoutCheck::LookAtCatalogueManager(const std::filesystem::path& catalogue) {
  folder_.Write("CatalogKeeper.ini", "[%General]\nDatabase=" + catalogue.string() + "\n[Settings]\nLanguageDLL=FixtureText" +
                                         GetParam().keeper + ".dll\n");
  hv::keeper::KeeperPlaces places;
  places.velluceSettings = QString::fromStdString(folder_.File("Velluce.ini"));
  places.keeperSettings = QString::fromStdString(folder_.File("CatalogKeeper.ini"));
  places.libraryFolder = HV_BIN_DIR;
  places.helpFolder = QStringLiteral(HV_BIN_DIR "/help/CatalogKeeper");
  places.splash = false;
  hv::keeper::FrmMain window(places);
  window.Load();
  window.show();
  gallery_.Look(window, nullptr);
  for (int tab = 0; tab < window.Tabs().count(); ++tab) {
    if (!window.Tabs().isTabVisible(tab) || tab == window.Tabs().currentIndex()) continue;
    window.Tabs().setCurrentIndex(tab);
    gallery_.Look(window, nullptr, WindowName(*window.Tabs().widget(tab)));
  }
  gallery_.CheckAllSeen(Program::Keeper);
}

TEST_P(WindowLayoutCheck, Palette) {
  hv::palette::frmTintpick window;
  window.show();
  gallery_.Look(window, nullptr);
  gallery_.CheckAllSeen(Program::Palette);
}

// English, and the languages with the longest texts (the catalogue manager
// has English and French only).
const auto kLanguages = ::testing::Values(Language{"UK", "UK"}, Language{"IT", "Fr"}, Language{"DE", "Fr"},
                                          Language{"HU", "Fr"}, Language{"Fr", "Fr"});
std::string LanguageName(const ::testing::TestParamInfo<Language>& info) { return info.param.code; }

INSTANTIATE_TEST_SUITE_P(Languages, WindowLayoutCheck, kLanguages, LanguageName);

// The same windows with the worst content a person brings them: the longest
// names and texts, every variant of a dialog; their pictures go to
// pictures/worst.
class WorstWindowLayoutCheck : public WindowLayoutCheck {
 protected:
  WorstWindowLayoutCheck() {
    gallery_ = Gallery(GetParam(), QStringLiteral("worst"));
    EXPECT_EQ(catalog_test::Exec(hv::catalog::DataFolder() / "Fixture.db",
                                 catalog_test::ReadText(endtoend::Data("layout/longest_luminaire.sql"))),
              "");
  }
  // `tool` on the node `select` opens `window`, looked at as `view`.
  void OpenAs(const char* window, const char* tool, const char* select, const QString& view) {
    Select(QString::fromLatin1(select));
    catcher_.Expect(QString::fromLatin1(window), [this, view](QDialog& d) { gallery_.Look(d, &W(), view); });
    W().DispatchTool(QString::fromLatin1(tool));
    EXPECT_TRUE(catcher_.Missed().isEmpty()) << window << " did not open from " << tool << " on " << select;
  }

  // The search assistant of `standard` given a road of two lanes, on every
  // tab: it neither moves nor grows from one tab to the next.
  // No caption over the road picture is drawn below 7 pt.
  void LookAtSearch(const char* standard) {
    ChooseNew(standard);
    catcher_.Expect(QStringLiteral("frmSolutionsAssistant"), [this, standard](QDialog& d) {
      auto& f = TwoLaneSearch(d, QString::fromLatin1(standard));
      const QRect first = f.frameGeometry();
      // Captions over the road picture are kept apart by wrapping or moving
      // them, never by shrinking them past legibility, and clear of the drawing.
      auto* picture = f.findChild<mdlGlobal::PictureBox*>(QStringLiteral("picStandard"));
      ASSERT_TRUE(picture);
      const QStringList findings = RoadPictureFindings(*picture, f.Model().Layout.picture);
      EXPECT_TRUE(findings.isEmpty()) << standard << " in " << GetParam().code << ":\n"
                                      << findings.join(QLatin1Char('\n')).toStdString();
      auto* tabs = f.findChild<QTabWidget*>(QStringLiteral("tabAssistant"));
      for (const int tab : {1, 2, 0, 1}) {
        tabs->setCurrentIndex(tab);
        QApplication::processEvents();
        EXPECT_EQ(f.frameGeometry(), first) << standard << " on tab " << tab;
      }
      gallery_.Look(f, &W(), QString::fromLatin1(standard) + QStringLiteral("-Luminaires"));
      tabs->setCurrentIndex(2);
      gallery_.Look(f, &W(), QString::fromLatin1(standard) + QStringLiteral("-Constraints"));
    });
    W().DispatchTool(QStringLiteral("ID_NewProject"));
    EXPECT_TRUE(catcher_.Missed().isEmpty()) << "the search assistant of " << standard << " did not open";
  }
};

TEST_P(WorstWindowLayoutCheck, MainProgram) {
  varizove::vedEdiradur& w = StartProgram({WriteWorstProject(ProjectFile("worst.lpf"))});
  ASSERT_TRUE(w.CurrentProject());
  gallery_.Look(w, nullptr);
  // The properties pane shows ten rows at least without its splitter dragged.
  const auto* properties = w.findChild<QDockWidget*>(QStringLiteral("ID_Properties"));
  ASSERT_TRUE(properties);
  EXPECT_GE(properties->height(), 10 * (properties->fontMetrics().height() + 4));
  // The toolbars: pictures in three rows at most (the general tools, the
  // group edition, the views), each tool on its bar, none in an overflow menu.
  std::set<int> rows;
  for (QToolBar* bar : w.findChildren<QToolBar*>()) {
    if (!bar->isVisible()) continue;
    if (w.toolBarArea(bar) == Qt::TopToolBarArea) rows.insert(bar->y());
    const auto* overflow = bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"));
    EXPECT_FALSE(overflow && overflow->isVisible()) << bar->objectName().toStdString() << " hides tools in a menu";
  }
  EXPECT_LE(rows.size(), 3u) << "rows of toolbars";
  Open("frmProjectProperties", "ID_PropertiesProject");
  // Each group type shows its own sections.
  const char* const groups[][2] = {{"GRP_1#1", "Linear"},
                                   {"GRP_1#2", "Rectangular"},
                                   {"GRP_1#3", "Polar"},
                                   {"GRP_1#4", "Single"},
                                   {"GRP_1#5", "Free"}};
  for (const auto& [key, type] : groups) {
    Select(QString::fromLatin1(key));
    catcher_.Expect(QStringLiteral("frmGroupProperties"), [this, type](QDialog& d) {
      gallery_.Look(d, &W(), QString::fromLatin1(type));
      // Every field and button is reached by scrolling down at most, never sideways.
      for (const QScrollArea* area : d.findChildren<QScrollArea*>())
        if (area->isVisible()) {
          EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << type << " scrolls sideways";
        }
      EXPECT_LE(d.frameGeometry().width(), d.screen()->availableGeometry().width()) << type;
    });
    W().DispatchTool(QStringLiteral("ID_PropertiesGroup"));
    EXPECT_TRUE(catcher_.Missed().isEmpty()) << "the group dialog did not open on " << key;
  }
  OpenAs("frmMaskProperties", "ID_PropertiesMask", "MASK_1", QStringLiteral("TwoPolylines"));
  OpenAs("frmObstructProperties", "ID_PropertiesObstruct", "OBSTRUCT_1", QStringLiteral("Curtain"));
  OpenAs("frmShapeProperties", "ID_PropertiesShape", "SHAPE_1", QStringLiteral("Polyline"));
  // Every delivered lighting class.
  Open("frmConstraints", "ID_ConstraintsManager");

  LookAtProgress(true, QStringLiteral("Calculation"));

  // The search assistant of every standard on every tab (BS10 in its own
  // check below).
  for (const char* standard : {"SFCEN2004", "SFCIE30_2", "SFCIE140", "SFBS2", "SFBS3"}) LookAtSearch(standard);
  // The standard-road assistant of every standard, empty and with a
  // single-sided arrangement chosen.
  for (const char* standard : {"CEN2004", "CIE30_2", "CIE140", "BS2", "BS3", "BS10"}) {
    ChooseNew(standard);
    catcher_.Expect(QStringLiteral("frmStandardAssistant"), [this, standard](QDialog& d) {
      auto& road = static_cast<varizove::standard::frmStandardAssistant&>(d);
      const auto readable = [&](const char* view) {
        const QStringList findings = RoadPictureFindings(road.picStandard(), road.Model().picture);
        EXPECT_TRUE(findings.isEmpty()) << standard << view << " in " << GetParam().code << ":\n"
                                        << findings.join(QLatin1Char('\n')).toStdString();
      };
      gallery_.Look(road, &W(), QString::fromLatin1(standard));
      readable("");
      road.optArrangement(0).Value(true);
      gallery_.Look(road, &W(), QString::fromLatin1(standard) + QStringLiteral("-Arrangement"));
      readable("-Arrangement");
    });
    W().DispatchTool(QStringLiteral("ID_NewProject"));
    EXPECT_TRUE(catcher_.Missed().isEmpty()) << "the standard-road assistant of " << standard << " did not open";
  }
}

// BS10 with two lanes: its road row starts at 190 with the hard shoulder
// before it, so the long captions of the lane and road width leave the
// central reserve the least room of any standard.
TEST_P(WorstWindowLayoutCheck, BS10SearchAssistant) {
  varizove::vedEdiradur& w = StartProgram({WriteWorstProject(ProjectFile("worst.lpf"))});
  ASSERT_TRUE(w.CurrentProject());
  LookAtSearch("SFBS10");
}

// The delivered catalogue with the longest luminaire a catalogue holds.
TEST_P(WorstWindowLayoutCheck, CatalogueManager) { LookAtCatalogueManager(hv::catalog::DataFolder() / "Fixture.db"); }

INSTANTIATE_TEST_SUITE_P(Languages, WorstWindowLayoutCheck, kLanguages, LanguageName);


// --- Every object dialog in each of its types and variants ----------------------------

// A window's widget as a finding names it.
std::string Describe(const QWidget& w, const QWidget& window) {
  const QPoint at = w.mapTo(&window, QPoint(0, 0));
  QString name = w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
  if (!w.accessibleName().isEmpty()) name += QStringLiteral(" \"%1\"").arg(w.accessibleName());
  if (const auto* button = qobject_cast<const QAbstractButton*>(&w); button && !button->text().isEmpty())
    name += QStringLiteral(" \"%1\"").arg(button->text());
  return QStringLiteral("%1 at (%2,%3)").arg(name).arg(at.x()).arg(at.y()).toStdString();
}

// A widget Tab stops on now.
bool TabStop(const QWidget& w, const QWidget& window) {
  return !w.isWindow() && window.isAncestorOf(&w) && w.isVisible() && w.isEnabled() &&
         (w.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w.focusProxy();
}

// Where `w` stands among the children of `ancestor`: the box of the child that holds it.
QRect BoxUnder(const QWidget& w, const QWidget& ancestor) {
  const QWidget* child = &w;
  while (child->parentWidget() != &ancestor) child = child->parentWidget();
  return child->geometry();
}

// Whether a person reads `a` before `b`: under the nearest widget that holds
// both, the part holding `a` stands wholly above the part holding `b` in the
// same column (they share some width), or wholly left of it on the same line
// (they share some height). Parts apart both ways (a column's foot and the
// next column's head) are read in either order.
bool ReadBefore(const QWidget& a, const QWidget& b) {
  const QWidget* common = a.parentWidget();
  while (common && !common->isAncestorOf(&b)) common = common->parentWidget();
  if (!common) return false;
  const QRect ra = BoxUnder(a, *common), rb = BoxUnder(b, *common);
  const bool sameColumn = std::min(ra.right(), rb.right()) > std::max(ra.left(), rb.left());
  const bool sameLine = std::min(ra.bottom(), rb.bottom()) > std::max(ra.top(), rb.top());
  return (sameColumn && ra.bottom() < rb.top()) || (sameLine && ra.right() < rb.left());
}

// `start`: the field the window opened on, where the person has since moved
// the focus; by default the focused one.
void ExpectReadingOrder(QWidget& window, std::initializer_list<QWidget*> buttons, const std::string& what,
                        QWidget* start = nullptr) {
  if (!start) start = window.focusWidget();
  ASSERT_TRUE(start && TabStop(*start, window)) << what << ": opens with no field focused";
  QWidget* const before = window.focusWidget();
  start->setFocus(Qt::OtherFocusReason);
  std::set<QWidget*> stops;
  for (QWidget* w : window.findChildren<QWidget*>())
    if (TabStop(*w, window)) stops.insert(w);
  // One Tab pressed as a person presses it (the chain may follow the fields
  // as they stand at that moment), then the chain it follows, round the
  // window once (an exclusive group's other options and a table's cells,
  // which Tab in Qt passes by or walks inside, each count as a stop).
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QApplication::sendEvent(start, &tab);
  std::vector<QWidget*> chain{start};
  for (QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain())
    if (TabStop(*w, window)) chain.push_back(w);
  if (before) before->setFocus(Qt::OtherFocusReason);
  EXPECT_EQ(std::set<QWidget*>(chain.begin(), chain.end()).size(), chain.size()) << what << ": Tab passes a field twice";
  for (QWidget* w : stops)
    if (std::find(chain.begin(), chain.end(), w) == chain.end())
      ADD_FAILURE() << what << ": Tab never reaches " << Describe(*w, window);
  std::vector<QWidget*> last;
  for (QWidget* b : buttons)
    if (b && TabStop(*b, window)) last.push_back(b);
  ASSERT_GE(chain.size(), last.size()) << what;
  const std::size_t fields = chain.size() - last.size();
  for (std::size_t i = 0; i < last.size(); ++i)
    EXPECT_EQ(chain[fields + i], last[i]) << what << ": Tab's " << fields + i + 1 << "th stop is "
                                          << Describe(*chain[fields + i], window) << ", not the button "
                                          << Describe(*last[i], window);
  int reported = 0;
  for (std::size_t i = 0; i < fields && reported < 5; ++i)
    for (std::size_t j = i + 1; j < fields && reported < 5; ++j)
      if (ReadBefore(*chain[j], *chain[i])) {
        ADD_FAILURE() << what << ": Tab takes " << Describe(*chain[i], window) << " before "
                      << Describe(*chain[j], window) << ", which a person reads first";
        ++reported;
      }
}

void ExpectReadingOrder(varizove::ObjectDialog& d, const std::string& what) {
  ExpectReadingOrder(d, {d.cmdOk, d.cmdCancel, d.cmdApply, d.cmdHelp}, what);
}

// An object's dialog of either frame, its buttons last.
void ExpectReadingOrder(QDialog& d, const std::string& what) {
  if (auto* object = qobject_cast<varizove::ObjectDialog*>(&d)) return ExpectReadingOrder(*object, what);
  auto* property = qobject_cast<varizove::PropertyDialog*>(&d);
  ASSERT_TRUE(property) << what;
  ExpectReadingOrder(*property, {property->cmdOk, property->cmdApply, property->cmdCancel, property->cmdHelp}, what);
}

// The grid dialog's observer position says in which system its fields read:
// one of Global and Relative is marked, the one its captions follow.
void ExpectObserverSystem(QDialog& d, const std::string& what) {
  auto* grid = qobject_cast<varizove::FrmGridProperties*>(&d);
  if (!grid || !grid->optPosition[0]->isVisible()) return;
  EXPECT_NE(grid->optPosition[0]->isChecked(), grid->optPosition[1]->isChecked()) << what;
  EXPECT_EQ(grid->optPosition[1]->isChecked(), grid->Model().observerRelativeLabels) << what;
}

struct DialogVariant {
  const char* window;
  const char* variant;  // the picture's name
  const char* node;     // the tree node it opens on
  const char* tool;
  std::vector<int> captions;  // the texts whose captions its picture must show
};

// The dialogs a free project starts with and every type and variant of each
// (WriteEveryVariantProject holds one object of each).
const std::vector<DialogVariant>& Variants() {
  static const std::vector<DialogVariant> rows = {
      {"frmGridProperties", "Undefined", "GRID_1", "ID_PropertiesGrid", {51, 65, 63, 552, 52, 572, 53}},
      {"frmGridProperties", "Linear", "GRID_2", "ID_PropertiesGrid", {552, 572, 66, 74, 76, 72, 68, 69, 70, 71, 553, 554}},
      {"frmGridProperties", "Rectangular", "GRID_3", "ID_PropertiesGrid", {552, 572, 66, 75, 77, 73, 71, 590}},
      {"frmGridProperties", "Polar", "GRID_4", "ID_PropertiesGrid", {552, 572, 83, 581, 67, 78}},
      {"frmGridProperties", "Luminance", "GRID_5", "ID_PropertiesGrid", {552, 572, 561, 562, 563, 564, 565, 566, 567}},
      {"frmGridProperties", "ILE", "GRID_6", "ID_PropertiesGrid", {552, 572, 586, 587, 588}},
      {"frmGridProperties", "FreeFacet", "GRID_7", "ID_PropertiesGrid", {552, 572, 560, 568, 569, 570}},
      {"frmGridProperties", "LuminanceDirections", "GRID_8", "ID_PropertiesGrid", {561, 562, 563, 564, 565, 560}},
      {"frmGroupProperties", "Linear", "GRP_1#1", "ID_PropertiesGroup", {51, 65, 63, 79, 66, 74, 76, 72, 602, 603, 605}},
      {"frmGroupProperties", "Rectangular", "GRP_1#2", "ID_PropertiesGroup", {66, 75, 77, 73, 602}},
      {"frmGroupProperties", "Polar", "GRP_1#3", "ID_PropertiesGroup", {66, 83, 636, 67, 78, 602}},
      {"frmGroupProperties", "Single", "GRP_1#4", "ID_PropertiesGroup", {66, 602, 603}},
      {"frmGroupProperties", "Free", "GRP_1#5", "ID_PropertiesGroup", {51, 65, 63, 52, 53}},
      {"frmObstructProperties", "Curtain", "OBSTRUCT_1", "ID_PropertiesObstruct", {51, 65, 52, 53}},
      {"frmObstructProperties", "Box", "OBSTRUCT_2", "ID_PropertiesObstruct", {51, 79, 66, 133, 68, 69}},
      {"frmMaskProperties", "TwoPolylines", "MASK_1", "ID_PropertiesMask", {51, 752, 753}},
      {"frmMaskProperties", "TwoRectangles", "MASK_2", "ID_PropertiesMask", {51, 752, 753, 66, 133}},
      {"frmShapeProperties", "Polyline", "SHAPE_1", "ID_PropertiesShape", {51, 65, 52, 53}},
      {"frmShapeProperties", "Linear", "SHAPE_2", "ID_PropertiesShape", {51, 79, 66}},
      {"frmShapeProperties", "Rectangular", "SHAPE_3", "ID_PropertiesShape", {66, 72, 73}},
      {"frmShapeProperties", "Circular", "SHAPE_4", "ID_PropertiesShape", {66}},
      {"frmCameraProperties", "Camera", "CAMERA_1", "ID_PropertiesCamera", {51, 52, 53, 302, 79, 54}},
      {"frmObserversArray", "Array", "OBSERVER_1", "ID_ArrayObserver", {}},
      {"frmObserverProperties", "Observer", "OBSERVER_1", "ID_PropertiesObserver", {}},
  };
  return rows;
}

// The catalogue list of a dialog that chooses a luminaire, on the smallest
// screen a designer works on: the dialog's fields do not scroll, and the list
// shows at least `rows` luminaires whole.
void ExpectCatalogueInSight(const QWidget& dialog, int rows, const std::string& what) {
  const auto* list = dialog.findChild<const QTableView*>(QStringLiteral("lstFixtures"));
  ASSERT_TRUE(list) << what;
  if (!list->isVisible()) return;
  for (const QScrollArea* area : dialog.findChildren<const QScrollArea*>(QStringLiteral("scrFields")))
    EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << what << ": its fields scroll up and down";
  const int shown = list->viewport()->height() / std::max(1, list->rowHeight(0));
  EXPECT_GE(shown, rows) << what << ": its catalogue list shows " << shown << " luminaires whole";
}

// The luminaire `matrix` chosen in `browser` as a user chooses it (its row
// clicked in the whole catalogue), then the first lamp of its list.
void ChooseLuminaireAndLamp(hv::selection::hvMatrixBrowser& browser, const QString& matrix) {
  const auto& rows = browser.Model().Luminaires();
  int row = -1;
  for (std::size_t i = 0; i < rows.size() && row < 0; ++i)
    if (QString::fromStdString(rows[i].fixture.cMatrix.value_or("")) == matrix) row = static_cast<int>(i);
  ASSERT_GE(row, 0) << matrix.toStdString() << " is not in the catalogue";
  browser.SelectRow(row);
  auto* lamps = browser.findChild<QTableView*>(QStringLiteral("lstLamps"));
  ASSERT_TRUE(lamps && lamps->model()->rowCount() > 0) << matrix.toStdString() << " has no lamp";
  lamps->selectRow(0);
  QApplication::processEvents();
}

// A dialog with a luminaire browser shows, without scrolling, three rows of
// each of its lists, the luminaire's file row and its diagram whole.
void ExpectBrowserInSight(const QWidget& dialog, const std::string& what) {
  for (const QScrollArea* area : dialog.findChildren<const QScrollArea*>(QStringLiteral("scrFields")))
    EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << what << ": its fields scroll up and down";
  for (const char* name : {"lstFixtures", "lstLamps"}) {
    const auto* list = dialog.findChild<const QTableView*>(QString::fromLatin1(name));
    ASSERT_TRUE(list && list->isVisible()) << what << ": " << name;
    const int rows = list->viewport()->height() / std::max(1, list->verticalHeader()->defaultSectionSize());
    EXPECT_GE(rows, 3) << what << ": " << name << " shows " << rows << " rows whole";
  }
  for (const char* name : {"txtFile", "cmdBrowse", "cboFormat", "txtFlux", "picDiagram"}) {
    const auto* w = dialog.findChild<const QWidget*>(QString::fromLatin1(name));
    ASSERT_TRUE(w && w->isVisible()) << what << ": " << name;
    const QRect box(w->mapTo(&dialog, QPoint(0, 0)), w->size());
    EXPECT_TRUE(dialog.rect().contains(box)) << what << ": " << name << " stands at (" << box.x() << ',' << box.y()
                                             << ") " << box.width() << 'x' << box.height() << " in "
                                             << dialog.width() << 'x' << dialog.height();
  }
}

// On a laptop's desktop, 1366x768 less a 51 px panel (717 px of work area),
// the dialog stands whole with a desktop's title bar and its fields show
// without a scroll bar.
void ExpectFitsLaptopDesktop(const QWidget& dialog, const std::string& what) {
  constexpr int kWorkHeight = 768 - 51;
  if (dialog.screen()->geometry().height() != 768) return;
  EXPECT_LE(hvtest::layout::FrameOnDesktop(dialog).height(), kWorkHeight) << what << " is taller than the work area";
  for (const QScrollArea* area : dialog.findChildren<const QScrollArea*>(QStringLiteral("scrFields")))
    EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << what << ": its fields scroll up and down";
}

// Each row opened on a fresh account in English and the languages whose texts
// run longest: every field and named caption shows at the opening size, no
// scroll bar where the screen has room, and Tab walks the fields as a person
// reads them, the buttons last. The pictures go to pictures/variants.
class DialogVariantCheck : public WindowLayoutCheck {
 protected:
  DialogVariantCheck() { gallery_ = Gallery(GetParam(), QStringLiteral("variants")); }
};

TEST_P(DialogVariantCheck, EveryVariantShowsItsFieldsAndTabsInReadingOrder) {
  varizove::vedEdiradur& w = StartProgram({WriteEveryVariantProject(ProjectFile("variants.lpf"))});
  ASSERT_TRUE(w.CurrentProject());
  for (const DialogVariant& row : Variants()) {
    const std::string what = std::string(row.window) + "-" + row.variant + " in " + GetParam().code;
    Select(QString::fromLatin1(row.node));
    catcher_.Expect(QString::fromLatin1(row.window), [this, &row, &what](QDialog& d) {
      gallery_.Look(d, &W(), QString::fromLatin1(row.variant), Texts(row.captions));
      ExpectReadingOrder(d, what);
      ExpectObserverSystem(d, what);
      // The seven luminaires of the catalogue here (the delivered six and a
      // test's) on a full-HD screen; on a laptop's desktop (1366x768 less a
      // panel and a title bar) three at least, the polar type's extra rows
      // in German leave no more.
      if (std::string_view(row.window) == "frmGroupProperties")
        ExpectCatalogueInSight(d, d.screen()->availableGeometry().height() >= 1080 ? 7 : 3, what);
      if (std::string_view(row.window) == "frmGridProperties") ExpectFitsLaptopDesktop(d, what);
    });
    W().DispatchTool(QString::fromLatin1(row.tool));
    EXPECT_TRUE(catcher_.Missed().isEmpty()) << what << " did not open from " << row.tool << " on " << row.node;
  }
  // The group dialog as a user opens it on a group of each type with a
  // luminaire chosen from the catalogue and a lamp from its list, and the
  // last group once more, reopened from the tree with what Ok wrote.
  const char* const chosen[][2] = {
      {"GRP_1#1", "Linear"}, {"GRP_1#2", "Rectangular"}, {"GRP_1#3", "Polar"}, {"GRP_1#4", "Single"}};
  for (const auto& [key, type] : chosen) {
    const std::string what = std::string("the group dialog of a ") + type + " group with its luminaire in " + GetParam().code;
    Select(QString::fromLatin1(key));
    catcher_.Expect(QStringLiteral("frmGroupProperties"), [&, type = type](QDialog& d) {
      auto& group = static_cast<varizove::FrmGroupProperties&>(d);
      ChooseLuminaireAndLamp(*group.hvMatrix, QStringLiteral("GenericRoadWide"));
      gallery_.Look(d, &W(), QString::fromLatin1(type) + QStringLiteral("-Luminaire"), Texts({602, 603, 605, 606}));
      ExpectBrowserInSight(d, what);
      group.cmdOk->click();
      // The single luminaire has all it needs: Ok writes it and closes.
      if (std::string_view(type) == "Single") {
        EXPECT_FALSE(d.isVisible()) << what << ": " << Status().toStdString();
      }
    });
    W().DispatchTool(QStringLiteral("ID_PropertiesGroup"));
    EXPECT_TRUE(catcher_.Missed().isEmpty()) << what << " did not open";
  }
  catcher_.Expect(QStringLiteral("frmGroupProperties"), [&](QDialog& d) {
    const std::string what = std::string("the group dialog reopened on its luminaire in ") + GetParam().code;
    auto& group = static_cast<varizove::FrmGroupProperties&>(d);
    EXPECT_NE(group.hvMatrix->Current(), nullptr) << what << ": no luminaire shown";
    gallery_.Look(d, &W(), QStringLiteral("Single-Reopened"), Texts({602, 603}));
    ExpectBrowserInSight(d, what);
  });
  W().DispatchTool(QStringLiteral("ID_PropertiesGroup"));
  EXPECT_TRUE(catcher_.Missed().isEmpty()) << "the group dialog did not open again";

  // The group dialog and the photometry chooser give their catalogue lists
  // the whole height of the desktop.
  const auto screenTall = [](const QWidget& window, const std::string& what) {
    EXPECT_EQ(hvtest::layout::FrameOnDesktop(window).height(), hvtest::layout::Desktop(window).height()) << what;
  };
  Select(QStringLiteral("GRP_1#1"));
  catcher_.Expect(QStringLiteral("frmGroupProperties"), [&](QDialog& d) {
    QApplication::processEvents();
    screenTall(d, std::string("the group dialog in ") + GetParam().code);
  });
  W().DispatchTool(QStringLiteral("ID_PropertiesGroup"));
  EXPECT_TRUE(catcher_.Missed().isEmpty()) << "the group dialog did not open";
  // The chooser as the luminaire fields of the program open it.
  catcher_.Expect(QStringLiteral("frmMatrixSelection"), [&](QDialog& chooser) {
    QApplication::processEvents();
    const std::string what = std::string("the photometry chooser in ") + GetParam().code;
    screenTall(chooser, what);
    EXPECT_TRUE(hvtest::layout::SaveWindowPicture(chooser, Folder(GetParam(), QStringLiteral("variants")),
                                                  QStringLiteral("frmMatrixSelection")));
    const QStringList findings =
        hvtest::layout::Findings(chooser) + hvtest::layout::PictureFindings(chooser, chooser.grab().toImage());
    EXPECT_TRUE(findings.isEmpty()) << what << ":\n" << findings.join(QLatin1Char('\n')).toStdString();
  });
  (void)mdlGlobal::ChooseMatrix(W().Hosts().MatrixContext(), {}, &W());
  EXPECT_TRUE(catcher_.Missed().isEmpty()) << "the photometry chooser did not open";

  // A new grid, as the first dialog of every free project opens.
  catcher_.Expect(QStringLiteral("frmGridProperties"), [this](QDialog& d) {
    gallery_.Look(d, &W(), QStringLiteral("New"), Texts({51, 65, 63, 552, 52, 572, 53, 66, 74, 68, 553}));
    ExpectReadingOrder(static_cast<varizove::ObjectDialog&>(d), std::string("a new grid in ") + GetParam().code);
    // Its tallest: a rectangular grid of illuminance and luminance.
    auto& grid = static_cast<varizove::FrmGridProperties&>(d);
    grid.Model().ClickType(2);
    grid.Model().chkCalculation[0].Set(true);
    grid.Model().chkCalculation[1].Set(true);
    QApplication::processEvents();
    gallery_.Look(d, &W(), QStringLiteral("NewIlluminanceLuminance"), Texts({553, 554, 555, 561, 565}));
    ExpectFitsLaptopDesktop(d, std::string("a new grid of illuminance and luminance in ") + GetParam().code);
  });
  W().DispatchTool(QStringLiteral("ID_AddGrid2"));
  EXPECT_TRUE(catcher_.Missed().isEmpty()) << "the grid dialog did not open on a new grid";

  // The two assistants: the search's on each tab, the standard road's empty
  // and with an arrangement chosen.
  ChooseNew("SFCEN2004");
  catcher_.Expect(QStringLiteral("frmSolutionsAssistant"), [this](QDialog& d) {
    QApplication::processEvents();
    // It opens on its first field, the tabs.
    auto* tabs = d.findChild<QTabWidget*>(QStringLiteral("tabAssistant"));
    EXPECT_EQ(d.focusWidget(), tabs->tabBar()) << "the search assistant in " << GetParam().code;
    auto& f = TwoLaneSearch(d);
    const auto named = [&f](const char* name) { return f.findChild<QWidget*>(QString::fromLatin1(name)); };
    // An arrangement chosen shows the road's fields: Tab from the tabs, as
    // the assistant opens, walks them as they now stand.
    for (int tab = 0; tab < tabs->count(); ++tab) {
      tabs->setCurrentIndex(tab);
      QApplication::processEvents();
      ExpectReadingOrder(f,
                         {named("cmdSave"), named("cmdSaveAs"), named("cmdCalculation"), named("cmdShow"),
                          named("cmdCalculate"), named("cmdCancel"), named("cmdHelp")},
                         "the search assistant on tab " + std::to_string(tab) + " in " + GetParam().code,
                         tabs->tabBar());
    }
  });
  W().DispatchTool(QStringLiteral("ID_NewProject"));
  EXPECT_TRUE(catcher_.Missed().isEmpty()) << "the search assistant did not open";
  ChooseNew("CEN2004");
  catcher_.Expect(QStringLiteral("frmStandardAssistant"), [this](QDialog& d) {
    auto& road = static_cast<varizove::standard::frmStandardAssistant&>(d);
    const auto named = [&road](const char* name) { return road.findChild<QWidget*>(QString::fromLatin1(name)); };
    const auto buttons = {named("cmdCalculation"), named("cmdOk"), named("cmdApply"), named("cmdCancel"),
                          named("cmdHelp")};
    gallery_.Look(road, &W());
    ExpectReadingOrder(road, buttons, std::string("the standard-road assistant in ") + GetParam().code);
    road.optArrangement(0).Value(true);
    gallery_.Look(road, &W(), QStringLiteral("Arrangement"));
    ExpectReadingOrder(road, buttons, std::string("the standard-road assistant with an arrangement in ") + GetParam().code);
  });
  W().DispatchTool(QStringLiteral("ID_NewProject"));
  EXPECT_TRUE(catcher_.Missed().isEmpty()) << "the standard-road assistant did not open";
}

// A window placed at the work area's edge moves a border's width when the
// window system frames it, after it shows: it is brought back inside the
// work area. A move the person makes later is the person's.
TEST(WindowLayoutCheckPlacement, AWindowFramedAfterItShowsIsKeptInsideTheWorkArea) {
  const auto settle = [](int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
  };
  QDialog dialog;
  dialog.resize(300, 200);
  mdlGlobal::PlaceForm(&dialog, 2, 2);  // the work area's lower right corner
  dialog.show();
  settle(50);
  const QRect work = mdlGlobal::DesktopArea(*dialog.screen());
  EXPECT_TRUE(work.contains(dialog.frameGeometry()));
  // The frame comes: the window stands 6 px further right and down.
  dialog.move(dialog.pos() + QPoint(6, 6));
  settle(50);
  EXPECT_TRUE(work.contains(dialog.frameGeometry()))
      << "the window stands at " << dialog.frameGeometry().x() << ',' << dialog.frameGeometry().y() << " past "
      << work.right() << ',' << work.bottom();
  settle(1100);
  dialog.move(dialog.pos() + QPoint(6, 6));
  settle(50);
  EXPECT_FALSE(work.contains(dialog.frameGeometry())) << "the person's own move was undone";
}

// The widest value each number field takes, typed into every variant of
// the mask, obstruction, shape and camera dialogs in every language of the
// program, each window as narrow as it goes: each field shows it whole
// beside its caption. The pictures, with
// the fields as they stand after the typing, go to pictures/variants/typed.
class WidestValueCheck : public DialogVariantCheck {};

TEST_P(WidestValueCheck, EveryFieldShowsTheWidestValueItTakes) {
  varizove::vedEdiradur& w = StartProgram({WriteEveryVariantProject(ProjectFile("variants.lpf"))});
  ASSERT_TRUE(w.CurrentProject());
  int typed = 0;
  for (const DialogVariant& row : Variants()) {
    const std::string_view window = row.window;
    if (window != "frmMaskProperties" && window != "frmObstructProperties" && window != "frmShapeProperties" &&
        window != "frmCameraProperties")
      continue;
    const std::string what = std::string(row.window) + "-" + row.variant + " in " + GetParam().code;
    Select(QString::fromLatin1(row.node));
    catcher_.Expect(QString::fromLatin1(row.window), [&](QDialog& d) {
      // As narrow as the window lets a person make it: the fields keep room
      // for their values however the captions beside them squeeze them.
      d.resize(1, d.height());
      QApplication::processEvents();
      typed += static_cast<int>(d.findChildren<hv::widgets::NumberField*>().size());
      const QStringList findings = hvtest::layout::TypedFindings(d);
      EXPECT_TRUE(findings.isEmpty()) << what << ":\n" << findings.join(QLatin1Char('\n')).toStdString();
      EXPECT_TRUE(hvtest::layout::SaveWindowPicture(d, Folder(GetParam(), QStringLiteral("variants/typed")),
                                                    QString::fromLatin1(row.window) + QLatin1Char('-') +
                                                        QLatin1String(row.variant)));
    });
    W().DispatchTool(QString::fromLatin1(row.tool));
    EXPECT_TRUE(catcher_.Missed().isEmpty()) << what << " did not open";
  }
  EXPECT_GT(typed, 20) << "the dialogs' number fields";
}

INSTANTIATE_TEST_SUITE_P(Languages, WidestValueCheck,
                         ::testing::Values(Language{"UK", "UK"}, Language{"DE", "Fr"}, Language{"Fr", "Fr"},
                                           Language{"HU", "Fr"}, Language{"IT", "Fr"}, Language{"PT", "Fr"},
                                           Language{"SP", "Fr"}),
                         LanguageName);

INSTANTIATE_TEST_SUITE_P(Languages, DialogVariantCheck,
                         ::testing::Values(Language{"UK", "UK"}, Language{"DE", "Fr"}, Language{"HU", "Fr"},
                                           Language{"Fr", "Fr"}),
                         LanguageName);
}  // namespace
}  // namespace layoutcheck
