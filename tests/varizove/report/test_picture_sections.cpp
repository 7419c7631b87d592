// The picture sections of the project report: the photometric diagrams and
// the standard arrangement, run alone on the report layer's page model over
// hand-written photometric files (1000 lm lamps, so the candela values are
// the cd/klm values) and small engine projects.
#include <gtest/gtest.h>

#include <QDir>

#include "controls/photometric/engine_array.h"
#include "controls/viewer/viewer.h"
#include "engine/hvcompute.h"
#include "engine/photometry/matrix.h"
#include "platform/report/page_painter.h"
#include "platform/report/report_output.h"
#include "report/report_support.h"
#include "support/shell.h"
#include "tests/varizove/report/report_fixture.h"
#include "tests/varizove/report/standard_report_fixture.h"
#include "varizove/dialogs/i708090.h"
#include "varizove/report/rpt_diagrams.h"
#include "varizove/report/rpt_grid_view.h"
#include "engine/project/contouring.h"
#include "engine/core/setting.h"
#include <cmath>
#include "varizove/report/rpt_standard_view.h"
#include "varizove/report/section_factory.h"
#include "tests/support/picture_check.h"
#include "support/picture_folder.h"

namespace hv::reports::test {
namespace {

using report::Document;
using report::test::RunFixed;
using report::test::TextsOf;

// The macro must expand to a plain string literal, because it is joined to the folder name at
// compile time.
const QString kReportData = QStringLiteral(HV_TEST_DATA "/report/");
const QString kDialogData = QStringLiteral(HV_TEST_DATA "/dialogs/");

// Only the first page is saved. The ASSERT leaves this helper when there is no page, before at(0)
// could throw.
void SavePage(const Document& document, const char* name) {
  ASSERT_GE(document.PageCount(), 1);
  hvtest::SavePicture(report::PageImage(document.pages.at(0), document.pageSize, 96), QString::fromLatin1(name));
}

// These tests make a section over an empty project, run it, and then read the diagram back from
// the same section object. The section must therefore outlive the run, and the curves are to be
// read only after it.
class DiagramSections : public TextLibraries {
 protected:
  void SetUp() override {
    TextLibraries::SetUp();
    context_.project = hv::Project::Create();
  }
  // Tests fill this by position, so the order of the members matters: {file, 1} sets the category,
  // and {file, 0, 0, 10} sets the inclination in use to 10. A new member in the middle would shift
  // the values in those lists without an error.
  struct Luminaire {
    QString file;
    std::int32_t category = 0;
    float lab = 0;
    float inUse = 0;
    std::int32_t format = hv::hvIESFormat;
  };
  // The values go in by member name after the section is made and must be there before it runs.
  // The cast to a reference throws if the factory returns something that is not a Section.
  report::ReportPtr<> Make(const QString& name, const Luminaire& l) {
    auto section = Sections().Make(name, context_);
    auto& s = dynamic_cast<Section&>(*section);
    s.SetMember(QStringLiteral("Filename"), l.file);
    s.SetMember(QStringLiteral("Fmt"), l.format);
    s.SetMember(QStringLiteral("Category"), l.category);
    s.SetMember(QStringLiteral("InclinationInLab"), l.lab);
    s.SetMember(QStringLiteral("InclinationInUse"), l.inUse);
    return section;
  }
  static photometric::PolarDiagram& Polar(const report::ReportPtr<>& s) {
    return dynamic_cast<rptPolarDiagram&>(*s).Diagram();
  }
  static photometric::KDiagram& K(const report::ReportPtr<>& s) { return dynamic_cast<rptKDiagram&>(*s).Diagram(); }
  // The planes keep the order of the curves, so a comparison also checks which curve was added
  // first.
  static std::vector<float> Planes(const report::ReportPtr<>& s) {
    std::vector<float> planes;
    const auto curves = Polar(s).Curves();
    for (std::int32_t i = 0; i < curves->Count(); ++i) planes.push_back((*curves->Item(i))->Plan());
    return planes;
  }
  // Expects the class field to be visible, so the caller has to switch on ViewI708090 in the
  // settings first.
  QString ClassOf(const QString& file, float inUse = 0) {
    auto section = Make("rptPolarDiagram", {file, 0, 0, inUse});
    const auto document = RunFixed(*section);
    EXPECT_TRUE(document->errors.empty());
    EXPECT_TRUE(section->Find<report::Field>("txtClass")->Visible());
    return section->Find<report::Field>("txtClass")->Text();
  }

  SectionContext context_;
};

TEST_F(DiagramSections, PlanesOfTheMaximumRoundHalvesToEvenAndWrap) {
  struct Case {
    // Read as bits: 1, 2 and 3 have bit 0 or bit 1 set and add two planes for the maximum; 0, 4
    // and 8 have neither and keep the four fixed planes.
    std::int32_t category;
    float maximum;
    std::vector<float> planes;
  };
  // The added pair is the rounded maximum and its mirror, 180 minus that value. For 12.5 the
  // rounding gives 12 and the mirror 168; for 13.5 it gives 14 and 166. A maximum of 0 adds 0 and
  // 180 a second time, so duplicates are kept.
  const Case cases[] = {
      {0, 200, {0, 180, 90, 270}},  // no bit 0 or 1: four curves
      {4, 200, {0, 180, 90, 270}},
      {8, 200, {0, 180, 90, 270}},
      {1, 200, {0, 180, 90, 270, 200, 340}},  // 180 - 200 < 0: + 360
      {2, 12.4f, {0, 180, 90, 270, 12, 168}},
      {3, 0, {0, 180, 90, 270, 0, 180}},
      {1, 12.5f, {0, 180, 90, 270, 12, 168}},  // a half to the even neighbour
      {1, 13.5f, {0, 180, 90, 270, 14, 166}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReportPolarPlanes(c.category, c.maximum), c.planes) << c.category << " " << c.maximum;
}

TEST_F(DiagramSections, GlareClassTable) {
  struct Case {
    // The intensities are given in the order of their angles: 70, 80, 90 and 95 degrees.
    double i70, i80, i90, i95;
    const char* expected;
  };
  // Two pairs of rows differ only in the last value: 400, 90, 5 is G4 with 0 at 95 degrees and G3
  // with 1, and 350, 100, 0 falls from G6 to G3 with 0.5. In the last row the other intensities
  // are 0, so it is the 300 at 80 degrees that leaves it without a class.
  const Case cases[] = {
      {400, 90, 5, 0, "G4"},   {350, 100, 10, 0, "G5"},  // I90 exactly 10 still passes
      {350, 100, 0, 0, "G6"},  {350, 100, 0, 0.5, "G3"},  // anything at 95 rules out G4-G6
      {400, 90, 5, 1, "G3"},   {0, 300, 0, 0, "Can't be classified"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReportGlareClass(c.i70, c.i80, c.i90, c.i95), c.expected) << c.expected;
}

TEST_F(DiagramSections, PolarCurvesColoursSidesAndTitles) {
  // max_c120: the largest intensity lies in the C-plane 120 -> blue 120 and 60.
  auto section = Make("rptPolarDiagram", {kDialogData + "max_c120.ies", 1});
  const auto document = RunFixed(*section);
  EXPECT_TRUE(document->errors.empty());
  // Category 1 has bit 0 set, so the maximum at 120 adds the planes 120 and 180 - 120 = 60.
  EXPECT_EQ(Planes(section), (std::vector<float>{0, 180, 90, 270, 120, 60}));
  const auto curves = Polar(section).Curves();
  // Red is in the low byte and blue in the high one, so 0x0000FF is red and 0xFF0000 is blue. Both
  // halves of a pair share one colour.
  const std::uint32_t colours[] = {0x0000FF, 0x0000FF, 0x00FF00, 0x00FF00, 0xFF0000, 0xFF0000};
  for (std::int32_t i = 0; i < 6; ++i) {
    const auto curve = *curves->Item(i);
    EXPECT_EQ(curve->Color(), colours[i]) << i;
    // Even indices are drawn on the left and odd ones on the right, which puts 0, 90 and 120
    // opposite 180, 270 and 60.
    EXPECT_EQ(curve->Position(), i % 2 ? photometric::hvRightPosition : photometric::hvLeftPosition) << i;
    EXPECT_EQ(curve->Width(), 2);
    EXPECT_EQ(curve->Inclination(), 0);  // a free project's report: both inclinations 0
    EXPECT_GT(curve->NumberOfValues(), 0);
  }
  EXPECT_EQ(TextsOf(*document, "txtMatrix"), QStringList{"Polar / Cartesian diagram"});
  EXPECT_EQ(Polar(section).TitleOfIntensityMax(), "Imax");
  EXPECT_EQ(Polar(section).TitleOfSite(), "Plane");
  // The 70-80-90 check is off: class hidden.
  EXPECT_FALSE(section->Find<report::Field>("txtClass")->Visible());
  EXPECT_FALSE(section->Find<report::Label>("lblClass")->Visible());
  EXPECT_TRUE(section->Find<report::Field>("txtClass")->Text().isEmpty());

  // The same file with category 0: the pair for the maximum is gone and four curves remain.
  section = Make("rptPolarDiagram", {kDialogData + "max_c120.ies", 0});
  (void)RunFixed(*section);
  EXPECT_EQ(Planes(section).size(), 4u);
}

TEST_F(DiagramSections, GlareClassOfFilesAsTheCheckDialogGivesIt) {
  // Without this setting the class field stays hidden, and ClassOf would fail on its visibility.
  context_.settings.ViewI708090 = true;
  // A table ending at 90 degrees: 95 counts 0 instead of failing.
  EXPECT_EQ(ClassOf(kReportData + "to90_dark.ies"), "G6");
  EXPECT_EQ(ClassOf(kDialogData + "i708090_to180.ies"), "G3");
  // The class of the tilted matrix, as the check gives it at that inclination.
  const std::vector<float> tilted =
      mdlGlobal::I708090Maxima((kDialogData + "i708090_to180.ies").toStdString(), hv::hvIESFormat, 10);
  ASSERT_EQ(tilted.size(), 4u);
  const QString expected = ReportGlareClass(tilted[0], tilted[1], tilted[2], tilted[3]);
  EXPECT_EQ(ClassOf(kDialogData + "i708090_to180.ies", 10), expected);
}

TEST_F(DiagramSections, TiltedCurvesCarryTheInclinationInUse) {
  auto section = Make("rptPolarDiagram", {kDialogData + "i708090_to180.ies", 0, 0, 10});
  (void)RunFixed(*section);
  // A second matrix repeats by hand what the section must do: read the file, set the inclination
  // in use, then tilt. Format and AutoRead are set before the file name, and no separate read call
  // follows.
  const auto matrix = hv::Matrix::Create();
  ASSERT_TRUE(matrix->AutoRead(true).ok() && matrix->Format(hv::hvIESFormat).ok());
  ASSERT_TRUE(matrix->Filename((kDialogData + "i708090_to180.ies").toStdU16String()).ok());
  ASSERT_TRUE(matrix->InclinationInUse(10).ok() && matrix->Tilt(hv::hvDefaultInterpolation).ok());
  const auto curve = *Polar(section).Curves()->Item(0);
  EXPECT_EQ(curve->Inclination(), 10);
  // Plane 0 belongs to the first curve in the fixed order 0, 180, 90, 270.
  const auto values = *matrix->IntensitiesInPlan(hv::hvDefaultInterpolation, 0);
  // The values are compared exactly: the same engine steps on the same file must give the same
  // floats.
  EXPECT_EQ(curve->Values(), photometric::FromEngineArray(values));
}

TEST_F(DiagramSections, BadFilesPrintTheDiagramAsFarAsItGot) {
  context_.settings.ViewI708090 = true;
  report::ReportPtr<> section;
  std::shared_ptr<const Document> document;
  // Two ways to fail: a file that does not exist, and an existing IES file read in the CIB format.
  // The second entry spells out the members in between to reach the format.
  for (const Luminaire& bad : {Luminaire{kReportData + "missing.ies"},
                               Luminaire{kReportData + "to90_dark.ies", 0, 0, 0, hv::hvCIBFormat}}) {
    for (const char* name : {"rptPolarDiagram", "rptKDiagram"}) {
      section = Make(name, bad);
      document = RunFixed(*section);
      // A file that cannot be read is not reported as an error here. The page still prints, only
      // without curves, and the class stays hidden although its setting is on.
      EXPECT_TRUE(document->errors.empty()) << name;
      EXPECT_EQ(document->PageCount(), 1) << name;
      if (QString(name) == "rptPolarDiagram") {
        EXPECT_EQ(Polar(section).Curves()->Count(), 0);
        EXPECT_FALSE(section->Find<report::Field>("txtClass")->Visible());
      } else {
        EXPECT_EQ(K(section).Curves()->Count(), 0);
      }
    }
  }
}

TEST_F(DiagramSections, UtilisationBeforeTheTiltEfficienciesAfter) {
  const QString file = kDialogData + "i708090_to180.ies";
  auto section = Make("rptKDiagram", {file, 0, 0, 10});
  const auto document = RunFixed(*section);
  EXPECT_TRUE(document->errors.empty());
  // Stops the test if there is no curve, since the next line fetches the first one.
  ASSERT_EQ(K(section).Curves()->Count(), 1);
  const auto curve = *K(section).Curves()->Item(0);

  const auto matrix = hv::Matrix::Create();
  ASSERT_TRUE(matrix->AutoRead(true).ok() && matrix->Format(hv::hvIESFormat).ok());
  ASSERT_TRUE(matrix->Filename(file.toStdU16String()).ok() && matrix->InclinationInUse(10).ok());
  // Both utilisation factors are taken before Tilt changes the matrix. Moved below it, they would
  // describe the tilted luminaire and no longer match the curve.
  const auto front = *matrix->UtilisationFactor(hv::hvDefaultInterpolation, hv::hvInFront);
  const auto behind = *matrix->UtilisationFactor(hv::hvDefaultInterpolation, hv::hvBehind);
  ASSERT_TRUE(matrix->Tilt(hv::hvDefaultInterpolation).ok());
  EXPECT_EQ(curve->Values(photometric::hvK1), photometric::FromEngineArray(front));
  EXPECT_EQ(curve->Values(photometric::hvK2), photometric::FromEngineArray(behind));
  // From here on the matrix is tilted. The partial efficiency covers 0 to 90 degrees, while the
  // pair -1, -1 asks for the full one.
  EXPECT_FLOAT_EQ(curve->PartialEfficiency(), *matrix->Efficiency(hv::hvDefaultInterpolation, 0, 90));
  EXPECT_FLOAT_EQ(curve->FullEfficiency(), *matrix->Efficiency(hv::hvDefaultInterpolation, -1, -1));
  EXPECT_EQ(curve->Inclination(), 10);
  EXPECT_EQ(curve->Color(), 0u);
  EXPECT_EQ(TextsOf(*document, "txtMatrix"), QStringList{"Utilization curve"});
  EXPECT_EQ(K(section).TitleOfPartialEfficiency(), QString::fromUtf8("Efficiency (0 - 90°)"));
}

TEST_F(DiagramSections, PicturesAndAVectorPdf) {
  context_.settings.ViewI708090 = true;
  auto polar = Make("rptPolarDiagram", {kDialogData + "max_c120.ies", 1});
  auto document = report::RunReport(*polar);
  SavePage(*document, "polar_diagram_section");
  auto k = Make("rptKDiagram", {kDialogData + "max_c120.ies"});
  auto kDocument = report::RunReport(*k);
  SavePage(*kDocument, "k_diagram_section");

  // The diagrams stay vector in a PDF: their titles are text.
  for (const auto& [doc, file, title] : {std::tuple{document, "polar_diagram_section.pdf", "Imax"},
                                         std::tuple{kDocument, "k_diagram_section.pdf", "Efficiency"}}) {
    const QString pdf = QString::fromStdString(hvtest::PictureFile(file));
    // Must succeed before the text is searched, otherwise the next command would have no file to
    // read.
    ASSERT_TRUE(report::WritePdf(*doc, pdf));
    // The final "-" makes pdftotext write to standard output, which Shell returns as text.out.
    const auto text = hvtest::Shell("pdftotext '" + pdf.toStdString() + "' -");
    EXPECT_NE(text.out.find(title), std::string::npos) << file;
  }
}

// ------------------------------------------------------------ arrangement

class StandardViewSection : public TextLibraries {
 protected:
  SectionContext context_;
};

TEST_F(StandardViewSection, FreeProjectPrintsTitleAndRuleOnly) {
  context_.project = hv::Project::Create();
  auto section = Sections().Make("rptStandardView", context_);
  const auto document = RunFixed(*section);
  EXPECT_TRUE(document->errors.empty());
  EXPECT_EQ(TextsOf(*document, "lblTitle"), QStringList{"Schema"});
  auto& view = dynamic_cast<rptStandardView&>(*section);
  // A free project has no standard road to draw, so the viewer holds none and its picture number
  // stays 0. The section must still print its title without an error.
  EXPECT_FALSE(view.Viewer().Standard());
  EXPECT_EQ(view.Viewer().PictureNumber(), 0);
}

// ------------------------------------------------------------ iso and shading

void Check(const hv::Status& status) { ASSERT_TRUE(status.ok()) << status.text(); }

// The fixture prepares one grid of 6 by 5 points with results in two configurations. Unlike the
// diagram sections above, a grid view has its caption, levels and contouring ready as soon as Make
// returns, so many tests here read them without running the section.
class IsoSections : public TextLibraries {
 protected:
  void SetUp() override {
    TextLibraries::SetUp();
    // The precision belongs to the engine and not to the project, so it outlives a test. The old
    // value is kept here and put back in TearDown; the 1 set below is the number of decimals the
    // diagram must report.
    kept_ = *hv::EngineSetting().Precision(hvPrecisionIL);
    Check(hv::EngineSetting().Precision(hvPrecisionIL, 1));
    project_ = hv::Project::Create();
    while (project_->Configurations()->Count() > 0) Check(project_->Configurations()->Remove(0));
    // The existing configurations were removed first, so exactly two remain, with the indices 0
    // and 1 that Fill writes to.
    for (int i = 0; i < 2; ++i) (void)*project_->Configurations()->Add();
    // Three kinds of result are calculated because their captions differ: one is plain, one names
    // a camera and one a direction.
    grid_ = AddGrid(*project_, {hvIlluminance, hvRadialIlluminance, hvHemiCylindric});
    Check((*grid_->StartPoint())->SetPosition(3, 4, 0));
    Check(grid_->SpaceX(2));
    Check(grid_->SpaceY(2));
    Check(grid_->CountX(6));
    Check(grid_->CountY(5));
    // This direction is reached with extension index 1 in the caption test, while the camera added
    // next has index 0.
    Check((*grid_->Directions())->Add(90));
    Check((*project_->Cameras()->Add())->SetPosition(1, 2, 3));
    // Comes after the counts are set, because Fill addresses the points by index: 6 * 5 = 30.
    Fill();
    context_.project = project_;
  }
  // A hill from 5 to 50 lux in configuration 0, from 2 to 20 in 1.
  void Fill() {
    for (int cfg = 0; cfg < 2; ++cfg)
      for (int i = 0; i < 30; ++i) {
        // The index runs along x first: i % 6 is the column and i / 6 the row. With a spacing of
        // 2, dx goes from -5 to 5 and dy from -4 to 4, so the peak of the hill lies between the
        // two middle columns.
        const float dx = 2.0f * (i % 6) - 5, dy = 2.0f * (i / 6) - 4;
        // No point lies on the peak itself. The nearest has dx = 1 and dy = 0, which gives 5 + 45
        // * exp(-0.05), about 47.8; a corner has 25 + 16 = 41 and gives about 10.8.
        const float hill = 5 + 45 * std::exp(-(dx * dx + dy * dy) / 20);
        Check(grid_->IncreaseResult_(cfg == 0 ? hill : hill * 0.4f, hvIlluminance, cfg, i));
      }
    project_->ResetRecalculate(false);
  }
  void TearDown() override {
    Check(hv::EngineSetting().Precision(hvPrecisionIL, kept_));
    TextLibraries::TearDown();
  }
  // Mode 1 makes a shading and mode 2 iso curves; an ext of -1 stands for a result without camera
  // or direction. The context points to sv_ only while the section is being made and is cleared
  // afterwards, so a later factory call cannot pick up an old setting by accident.
  report::ReportPtr<> Make(std::int32_t mode, std::int32_t code = hvIlluminance, std::int32_t ext = -1,
                           std::int32_t cfg = 0) {
    sv_.Initialize(0, 0, cfg, ext, "T", code, mode, 0, -1, -1);
    context_.sv = &sv_;
    auto section = Sections().Make("rptGridView", context_);
    context_.sv = nullptr;
    return section;
  }
  static rptGridView& Iso(const report::ReportPtr<>& s) { return dynamic_cast<rptGridView&>(*s); }
  // Keeps the order of the diagram, so that equal lists mean the same levels in the same sequence.
  static std::vector<float> Levels(const report::ReportPtr<>& s) {
    std::vector<float> values;
    const auto levels = Iso(s).Diagram().Levels();
    for (std::int32_t i = 0; i < levels->Count(); ++i) values.push_back((*levels->Item(i))->Value());
    return values;
  }

  std::shared_ptr<hv::Project> project_;
  std::shared_ptr<hv::Grid> grid_;
  SectionContext context_;
  varizove::SettingView sv_;
  std::int32_t kept_ = 0;
};

TEST_F(IsoSections, CaptionsAndTheContouringSetUp) {
  struct Case {
    std::int32_t code, ext;
    QString caption;
  };
  const Case cases[] = {
      {hvIlluminance, -1, "T [lux]"},
      {hvRadialIlluminance, 0, "T [lux] (Camera position : 1.000, 2.000, 3.000)"},
      {hvHemiCylindric, 1, QString::fromUtf8("T [lux] (Direction at 90°)")},
  };
  for (const Case& c : cases) {
    // Fill stores results for the plain illuminance only. The other two have none, and a section
    // with neither results nor stored levels cannot be made, so each case gets one level.
    Check(grid_->Levels(c.code, 0, c.ext, hv::FloatArray::OneDimension({10})));
    auto section = Make(2, c.code, c.ext);
    EXPECT_EQ(section->Find<report::Field>("txtCalculation")->Text(), c.caption);
  }
  auto section = Make(2);
  const hv::Contouring& c = *Iso(section).Contouring();
  EXPECT_EQ(c.Reference(), hv::hvLocalSystem);
  EXPECT_EQ(c.MaxBitmapSize(), 512);
  EXPECT_EQ(c.IndexOfGrid(), 0);
  EXPECT_EQ(c.IndexOfConfiguration(), 0);
  EXPECT_EQ(c.IndexOfExtension(), -1);
  EXPECT_EQ(c.Calculation(), hvIlluminance);
  EXPECT_EQ(c.Project(), nullptr);  // dropped at the end
  EXPECT_EQ(c.TypeOfCurve(), hv::hvSplineCurve);  // smoothing is on by default
  EXPECT_EQ(Iso(section).Diagram().DecimalValue(), 1);
  EXPECT_EQ(Iso(section).Diagram().Unit(), "[m]");
  // Level and unturned: the origin is the start point; Cartesian scale.
  EXPECT_EQ(Iso(section).Diagram().x(), 3);
  EXPECT_EQ(Iso(section).Diagram().y(), 4);
  EXPECT_EQ(Iso(section).Diagram().IsoScale(), photometric::hvCartesian);
  EXPECT_EQ(Iso(section).Diagram().CountX(), 6);

  context_.settings.Smoothing = false;
  // The slope ends the level case: the diagram's origin must now be 0, 0 and no longer the start
  // point 3, 4.
  Check(grid_->Slope(5));
  section = Make(2);
  EXPECT_EQ(Iso(section).Contouring()->TypeOfCurve(), hv::hvLinearCurve);
  EXPECT_EQ(Iso(section).Diagram().x(), 0);
  EXPECT_EQ(Iso(section).Diagram().y(), 0);
}

TEST_F(IsoSections, StoredLevelsInOrderElseTheDefaultOnes) {
  Check(grid_->Levels(hvIlluminance, 0, -1, hv::FloatArray::OneDimension({10, 20, 20, 30})));
  auto section = Make(2);
  EXPECT_EQ(Levels(section), (std::vector<float>{10, 20, 30}));  // the refused duplicate skipped

  // Default levels: the same for both configurations, strictly between the
  // extremes over both (2 and 50).
  Check(grid_->ClearLevels());
  auto first = Make(2, hvIlluminance, -1, 0);
  auto second = Make(2, hvIlluminance, -1, 1);
  // Two empty lists would be equal and the loop below would check nothing, so this has to hold
  // first.
  EXPECT_FALSE(Levels(first).empty());
  EXPECT_EQ(Levels(first), Levels(second));
  for (float value : Levels(first)) {
    EXPECT_GT(value, 2);
    // The small margin above 50 allows for float rounding.
    EXPECT_LT(value, 50.01f);
  }
}

TEST_F(IsoSections, ShadingAndIsoDifferOnlyInMode) {
  auto iso = Make(2);
  auto shading = Make(1);
  EXPECT_EQ(Iso(iso).Diagram().Mode(), photometric::hvIsoCurves);
  EXPECT_EQ(Iso(shading).Diagram().Mode(), photometric::hvShading);
  EXPECT_EQ(Levels(iso), Levels(shading));
  EXPECT_EQ(Iso(iso).Diagram().Ranges()->Count(), Iso(shading).Diagram().Ranges()->Count());
  EXPECT_EQ(Iso(iso).Diagram().Regions()->Count(), Iso(shading).Diagram().Regions()->Count());
  // Makes the equal counts above mean something, since two empty diagrams would match as well.
  EXPECT_GT(Iso(iso).Diagram().Ranges()->Count(), 0);
  // Checked before the section runs, because a printed shading section no longer holds its
  // shading.
  EXPECT_TRUE(Iso(shading).Diagram().Shading());
  auto document = report::RunReport(*iso);
  EXPECT_TRUE(document->errors.empty());
  SavePage(*document, "iso_section");
  document = report::RunReport(*shading);
  SavePage(*document, "shading_section");
}

// A shading section gives back its shading once printed (a report of many
// grids holds one at a time); run again, it prints the same picture.
TEST_F(IsoSections, ShadingPrintedAgainAfterItWasGivenBack) {
  auto section = Make(1);
  const auto first = report::RunReport(*section);
  ASSERT_TRUE(first->errors.empty());
  // Both are gone after the first run, so the second one has to build them again from what the
  // section still knows.
  EXPECT_FALSE(Iso(section).Diagram().Shading());
  EXPECT_FALSE(Iso(section).Contouring());
  const auto second = report::RunReport(*section);
  ASSERT_TRUE(second->errors.empty());
  ASSERT_EQ(first->PageCount(), 1);
  ASSERT_EQ(second->PageCount(), 1);
  // The two runs are compared as rendered pages, pixel by pixel.
  const QImage once = report::PageImage(first->pages[0], first->pageSize, 96);
  const QImage again = report::PageImage(second->pages[0], second->pageSize, 96);
  EXPECT_EQ(once, again);
  SavePage(*second, "shading_section_again");
  // The picture holds the shading's colours, not only the frame and axes.
  int coloured = 0;
  for (int y = 0; y < again.height(); y += 2)
    for (int x = 0; x < again.width(); x += 2) {
      const QColor c = again.pixelColor(x, y);
      // Adds 1 for each clearly coloured pixel. White, black and grey have a saturation of 0 and
      // do not count. The loops step by 2 both ways, so about a quarter of the page is looked at.
      coloured += c.saturation() > 60;
    }
  EXPECT_GT(coloured, 200);
}

// In a report's generation the iso curves and the shading of one grid
// result come from one contouring; each prints as it does made alone.
TEST_F(IsoSections, IsoAndShadingOfOneResultShareTheirContouring) {
  // These two must be made before lastContouring is set, so that each computes its own contouring
  // and can serve as the reference.
  auto isoAlone = Make(2);
  auto shadingAlone = Make(1);
  context_.lastContouring = std::make_shared<SectionContext::LastContouring>();
  auto iso = Make(2);
  auto shading = Make(1);
  // Without this, two null pointers would pass the comparison below.
  ASSERT_TRUE(Iso(iso).Contouring());
  EXPECT_EQ(Iso(iso).Contouring(), Iso(shading).Contouring());
  EXPECT_NE(Iso(isoAlone).Contouring(), Iso(shadingAlone).Contouring());
  EXPECT_EQ(Levels(iso), Levels(isoAlone));
  // The pairs hold addresses, so the sections themselves are neither copied nor moved. The shared
  // iso section runs before the shared shading one, which must still print correctly after its
  // partner is done.
  for (const auto& [shared, alone] : {std::pair{&iso, &isoAlone}, std::pair{&shading, &shadingAlone}}) {
    const auto a = report::RunReport(**shared);
    const auto b = report::RunReport(**alone);
    ASSERT_EQ(a->PageCount(), 1);
    ASSERT_EQ(b->PageCount(), 1);
    EXPECT_EQ(report::PageImage(a->pages[0], a->pageSize, 96), report::PageImage(b->pages[0], b->pageSize, 96));
  }
}

TEST_F(IsoSections, PolarGridAndAGridWithoutResults) {
  // The type is changed first; the counts are then set and the results stored again, so the
  // section is made from a filled polar grid.
  Check(grid_->Type(hvPolarGrid));
  Check(grid_->Offset(1.5f));
  Check(grid_->CountX(6));
  Check(grid_->CountY(5));
  Fill();
  auto section = Make(2);
  EXPECT_EQ(Iso(section).Diagram().IsoScale(), photometric::hvPolar);
  EXPECT_EQ(Iso(section).Diagram().Offset(), 1.5f);

  // No results and no stored levels: the section cannot be made.
  auto empty = AddGrid(*project_, {hvIlluminance});
  // The second argument is now 1, the index of the grid just added. The helper Make always passes
  // 0 there, so the setting and the context are filled by hand.
  sv_.Initialize(0, 1, 0, -1, "T", hvIlluminance, 2, 0, -1, -1);
  context_.sv = &sv_;
  EXPECT_ANY_THROW(Sections().Make("rptGridView", context_));
}

using StandardViewOfARoad = StandardReport;

TEST_F(StandardViewOfARoad, DrawsTheRoadAsItIsAtEachGeneration) {
  MakeRoad({});
  auto document = Run("rptStandardView");
  EXPECT_TRUE(document->errors.empty());
  EXPECT_EQ(report::test::TextsOf(*document, "lblTitle"), QStringList{"Schema"});
  EXPECT_EQ(report::test::ItemsOf<report::PictureItem>(*document, "vwStandard").size(), 1u);
  auto& view = dynamic_cast<rptStandardView&>(*section);
  ASSERT_TRUE(view.Viewer().Standard());
  // Copied as a number, because it is compared with the picture of a later run.
  const int single = view.Viewer().PictureNumber();
  EXPECT_NE(single, 0);
  SavePicture("rptStandardView", "standard_view_section.png");

  // The viewer reads the project's own standard: a change shows next time.
  ASSERT_TRUE(road->Arrangement(hvOppositeWithoutCentral).ok());
  document = Run("rptStandardView");
  EXPECT_TRUE(document->errors.empty());
  // The section is cast anew here, since view was taken from the section of the first run.
  const int opposite = dynamic_cast<rptStandardView&>(*section).Viewer().PictureNumber();
  EXPECT_NE(opposite, 0);
  EXPECT_NE(opposite, single);
}

}  // namespace
}  // namespace hv::reports::test
