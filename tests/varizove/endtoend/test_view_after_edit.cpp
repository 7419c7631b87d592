// The views after an edit, in the interface languages a designer works in:
// a luminaire moved in the properties pane is drawn at its new place at
// once, and the iso view of a grid of free points says why it shows no
// curves instead of an empty frame.
#include "end_to_end_fixture.h"

#include <QLabel>
#include <QLocale>
#include <QTest>

#include "engine/geometry/grid.h"
#include "engine/geometry/grids.h"
#include "engine/geometry/point3d.h"
#include "engine/photometry/fixture.h"
#include "platform/cad/view_widget.h"
#include "varizove/cadview/frm_design.h"
#include "varizove/results/frm_result.h"

namespace endtoend {
namespace {

struct Language {
  const char* code;
  QLocale locale;
  const char* moved;    // 7.5 as the user types it
  const char* isoNote;  // what the iso view of free points says
};

const Language kLanguages[] = {
    {"UK", QLocale(QLocale::English, QLocale::UnitedStates), "7.5",
     "Iso-curves need a rectangular grid: the points of this grid do not lie on a rectangle."},
    {"DE", QLocale(QLocale::German, QLocale::Germany), "7,5",
     "Isolinien brauchen ein rechteckiges Raster: die Punkte dieses Rasters liegen nicht auf einem Rechteck."},
    {"HU", QLocale(QLocale::Hungarian, QLocale::Hungary), "7,5",
     "Az izovonalakhoz téglalap alakú rács kell: ennek a rácsnak a pontjai nem egy téglalapon fekszenek."},
};

// One isotropic luminaire 10 m above (5, 5) over a grid at the ground: a
// 3 x 3 rectangle of 5 m, or, with `free`, the same nine points as free ones.
QString WriteProject(const QString& file, bool free) {
  auto project = hv::Project::Create();
  auto configuration = project->Configurations()->Add().value();
  auto group = configuration->GroupsLuminaires()->Add().value();
  EXPECT_TRUE(group->Type(hv::hvSingleGroup).ok());
  auto fixture = group->Fixture().value();
  EXPECT_TRUE(fixture->Format(hv::hvMATFormat).ok());
  EXPECT_TRUE(
      fixture->Filename(hv::Utf8ToUtf16((hv::catalog::DefaultMatrixFolder() / "iso250.mat").string())).ok());
  EXPECT_TRUE(fixture->Flux(12).ok());
  EXPECT_TRUE(fixture->MF(0.8f).ok());
  EXPECT_TRUE(group->StartPoint().value()->SetPosition(5, 5, 10).ok());
  auto grid = project->Grids()->Add().value();
  if (free) {
    EXPECT_TRUE(grid->Type(hv::hvFreeGrid).ok());
    for (int iy = 0; iy < 3; ++iy)
      for (int ix = 0; ix < 3; ++ix) EXPECT_TRUE(grid->AddPosition(-1, 5.0f * ix, 5.0f * iy, 0).ok());
  } else {
    EXPECT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
    EXPECT_TRUE(grid->CountX(3).ok());
    EXPECT_TRUE(grid->CountY(3).ok());
    EXPECT_TRUE(grid->SpaceX(5).ok());
    EXPECT_TRUE(grid->SpaceY(5).ok());
  }
  EXPECT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
  EXPECT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  return file;
}

// How many pixels two pictures of the same size differ in.
int DifferentPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  int differ = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differ += a.pixel(x, y) != b.pixel(x, y);
  return differ;
}

class ViewAfterEdit : public EndToEndDriver, public ::testing::WithParamInterface<Language> {
 protected:
  ViewAfterEdit() : EndToEndDriver(true) {
    mdlGlobal::WriteLanguageSettings(settings_, GetParam().code, GetParam().code, "Orvik");
    QLocale::setDefault(GetParam().locale);
  }
  ~ViewAfterEdit() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  QImage DesignPicture() {
    QApplication::processEvents();
    return W().Children().design->vdDesign()->grab().toImage();
  }
};

// The pane's X of the luminaire typed over and committed with Enter: the
// design view shows the luminaire moved before any other node is chosen,
// as it shows it after choosing one.
TEST_P(ViewAfterEdit, AMovedLuminaireIsDrawnAtOnce) {
  const QString file = WriteProject(ProjectFile("moved.lpf"), false);
  varizove::vedEdiradur& w = Start({file});
  ASSERT_TRUE(w.CurrentProject()) << Status().toStdString();
  ASSERT_EQ(W().Mode(), 1);
  Select(FirstKey(QStringLiteral("GRP_")));
  const QImage before = DesignPicture();

  auto& pane = W().Hosts().lstProperties();
  ASSERT_TRUE(pane.CurrentKey(QStringLiteral("STARTX")).ok());
  QApplication::processEvents();
  auto* edit = pane.findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, QString::fromUtf8(GetParam().moved));
  QTest::keyClick(edit, Qt::Key_Return);
  const auto group = w.CurrentProject()->Configurations()->Item(0).value()->GroupsLuminaires()->Item(0).value();
  EXPECT_FLOAT_EQ(group->StartPoint().value()->x(), 7.5f) << Status().toStdString();
  const QImage moved = DesignPicture();
  hvtest::SavePicture(moved, QStringLiteral("view_after_edit_moved_%1.png").arg(GetParam().code));

  // Another node and back: what the view shows then, it shows already.
  Select(FirstKey(QStringLiteral("GRID_")));
  Select(FirstKey(QStringLiteral("GRP_")));
  const QImage reselected = DesignPicture();
  EXPECT_GT(DifferentPixels(before, moved), 0) << "the move was not drawn";
  EXPECT_EQ(DifferentPixels(moved, reselected), 0) << "the view changed only when another node was chosen";
  CheckClean();
}

// The iso view of free points: the words, in the interface's language, in
// place of an empty frame; a rectangular grid's curves are drawn as before.
TEST_P(ViewAfterEdit, TheIsoViewOfFreePointsSaysWhyItIsEmpty) {
  const QString file = WriteProject(ProjectFile("free points.lpf"), true);
  varizove::vedEdiradur& w = Start({file});
  ASSERT_TRUE(w.CurrentProject()) << Status().toStdString();
  Click("ID_ResultView");
  ASSERT_EQ(W().Mode(), 2) << Status().toStdString();
  if (W().ToolChecked(QStringLiteral("ID_ViewGrid"))) Click("ID_ViewGrid");
  Select(FirstKey(QStringLiteral("IL_")));
  QApplication::processEvents();
  varizove::frmResult& result = *w.Children().result;
  auto* note = result.findChild<QLabel*>(QStringLiteral("lblIsoNote"));
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->isVisible());
  EXPECT_EQ(note->text(), QString::fromUtf8(GetParam().isoNote));
  // The words can be read: they fit the view's width on their lines.
  EXPECT_LE(note->sizeHint().width(), result.pnlResult()->width());
  EXPECT_TRUE(hvtest::SavePicture(result,
                                  QStringLiteral("view_after_edit_iso_free_%1.png").arg(GetParam().code),
                                  {.minWidth = 200, .minHeight = 100}));
  CheckClean();
}

TEST_P(ViewAfterEdit, TheIsoViewOfARectangleDrawsItsCurvesWithoutANote) {
  const QString file = WriteProject(ProjectFile("rectangle.lpf"), false);
  varizove::vedEdiradur& w = Start({file});
  ASSERT_TRUE(w.CurrentProject()) << Status().toStdString();
  Click("ID_ResultView");
  ASSERT_EQ(W().Mode(), 2) << Status().toStdString();
  if (W().ToolChecked(QStringLiteral("ID_ViewGrid"))) Click("ID_ViewGrid");
  Select(FirstKey(QStringLiteral("IL_")));
  QApplication::processEvents();
  varizove::frmResult& result = *w.Children().result;
  auto* note = result.findChild<QLabel*>(QStringLiteral("lblIsoNote"));
  ASSERT_NE(note, nullptr);
  EXPECT_FALSE(note->isVisible());
  auto* diagram = result.findChild<QWidget*>(QStringLiteral("vwIso"));
  ASSERT_NE(diagram, nullptr);
  EXPECT_TRUE(diagram->isVisible());
  CheckClean();
}

std::string LanguageName(const ::testing::TestParamInfo<Language>& info) { return info.param.code; }

INSTANTIATE_TEST_SUITE_P(Languages, ViewAfterEdit, ::testing::ValuesIn(kLanguages), LanguageName);

}  // namespace
}  // namespace endtoend
