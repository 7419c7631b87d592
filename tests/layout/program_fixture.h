// The main program started in the test process as its start procedure leaves
// it, in one of its languages (user interface and reports), over the
// end-to-end driver's scratch home and small catalogue.
#pragma once

#include <cmath>

#include "platform/widgets/presenter.h"
#include "varizove/endtoend/end_to_end_fixture.h"

namespace layoutcheck {

// Answers every question with its negative button (No where there is one:
// the projects here are never saved), so that every command goes on.
class Refusals : public hv::widgets::Presenter {
 public:
  hv::widgets::MessageAnswer Message(const hv::widgets::MessageRequest& request) override {
    asked << request.text;
    switch (request.buttons) {
      case hv::widgets::MessageButtons::Ok: return hv::widgets::MessageAnswer::Ok;
      case hv::widgets::MessageButtons::OkCancel: return hv::widgets::MessageAnswer::Cancel;
      default: return hv::widgets::MessageAnswer::No;  // nothing to keep: go on without saving
    }
  }
  std::optional<QString> Input(const hv::widgets::InputRequest&) override { return std::nullopt; }
  std::optional<QString> PopupChoice(QMenu&, const hv::widgets::PopupRequest&) override { return std::nullopt; }
  std::optional<QString> File(const hv::widgets::FileRequest&) override { return std::nullopt; }
  std::optional<QString> Folder(const hv::widgets::FolderRequest&) override { return std::nullopt; }
  std::optional<quint32> Colour(const hv::widgets::ColourRequest&) override { return std::nullopt; }
  std::optional<int> PaletteIndex(const hv::widgets::PaletteRequest&) override { return std::nullopt; }
  void Beep() override {}
  bool OpenUrl(const QUrl&) override { return false; }
  bool OpenAndWait(const QString&) override { return false; }
  QStringList asked;
};

class ProgramInLanguage : public endtoend::EndToEndDriver {
 protected:
  ProgramInLanguage() : EndToEndDriver(false) {}

  varizove::vedEdiradur& StartIn(const QString& language, const QStringList& arguments) {
    return StartIn(language, language, arguments);
  }
  // Working in one language and printing in another.
  varizove::vedEdiradur& StartIn(const QString& language, const QString& reportLanguage,
                                 const QStringList& arguments) {
    mdlGlobal::WriteLanguageSettings(settings_, language, reportLanguage, QStringLiteral("Orvik"));
    EXPECT_TRUE(mdlGlobal::CreateUILanguage(language, HV_BIN_DIR).ok());
    EXPECT_TRUE(mdlGlobal::CreateReportLanguage(reportLanguage, HV_BIN_DIR).ok()) << reportLanguage.toStdString();
    EXPECT_TRUE(mdlGlobal::CreateBrandingCompany("Orvik", HV_BIN_DIR).ok());
    options_.arguments = arguments;
    mdlGlobal::StartingUp() = true;
    window_.reset(varizove::vedEdiradur::Load(options_));
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    window_->show();
    window_->FirstActivation();
    return *window_;
  }
};

// A car park: a free group of a file luminaire at two places, an illuminance
// grid of 5 x 4 points.
inline QString WriteFreeProject(const QString& file) {
  auto project = hv::Project::Create();
  EXPECT_TRUE(project->ShortDescription(hv::Text(u"Car park")).ok());
  auto configuration = project->Configurations()->Add().value();
  auto group = configuration->GroupsLuminaires()->Add().value();
  EXPECT_TRUE(group->Type(hv::hvFreeGroup).ok());
  auto fixture = group->Fixture().value();
  EXPECT_TRUE(fixture->Format(hv::hvMATFormat).ok());
  EXPECT_TRUE(fixture->Filename(hv::Utf8ToUtf16((hv::catalog::DefaultMatrixFolder() / "iso250.mat").string())).ok());
  EXPECT_TRUE(fixture->Flux(12).ok());
  EXPECT_TRUE(fixture->MF(0.8f).ok());
  EXPECT_TRUE(group->AddPosition(-1, 5, 5, 8).ok());
  EXPECT_TRUE(group->AddPosition(-1, 20, 5, 8).ok());
  EXPECT_TRUE(group->StartPoint().value()->SetPosition(5, 5, 8).ok());
  auto grid = project->Grids()->Add().value();
  EXPECT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
  EXPECT_TRUE(grid->CountX(5).ok());
  EXPECT_TRUE(grid->CountY(4).ok());
  EXPECT_TRUE(grid->SpaceX(5).ok());
  EXPECT_TRUE(grid->SpaceY(5).ok());
  EXPECT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
  EXPECT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  return file;
}

// The car park with a second group, a linear one (its dialog shows every
// section), and an observer.
inline QString WriteProjectWithLinearGroup(const QString& file) {
  WriteFreeProject(file);
  auto project = hv::Project::Create();
  EXPECT_TRUE(project->Load(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  auto group = project->Configurations()->Item(0).value()->GroupsLuminaires()->Add().value();
  EXPECT_TRUE(group->Type(hv::hvLinearGroup).ok());
  auto fixture = group->Fixture().value();
  EXPECT_TRUE(fixture->Format(hv::hvMATFormat).ok());
  EXPECT_TRUE(fixture->Filename(hv::Utf8ToUtf16((hv::catalog::DefaultMatrixFolder() / "iso250.mat").string())).ok());
  EXPECT_TRUE(fixture->Flux(12).ok());
  EXPECT_TRUE(group->CountX(3).ok());
  EXPECT_TRUE(group->SpaceX(20).ok());
  EXPECT_TRUE(group->StartPoint().value()->SetPosition(0, 0, 8).ok());
  EXPECT_TRUE(project->Observers()->Add().ok());
  EXPECT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  return file;
}

// The longest texts a person types or a catalogue row brings: 40 wide
// letters.
inline const char16_t* kLongest = u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";

// The worst a project brings to its windows: a title, a description of three
// lines and a designer's name; a group of each type (linear, rectangular,
// polar, single, free: GRP_1#1 to #5) of a luminaire whose matrix,
// description and catalogue are 40 characters long; a mask whose two
// outlines are polylines of twelve points each; a curtain obstruction and a
// polyline shape of twelve points each; an observer.
inline QString WriteWorstProject(const QString& file) {
  auto project = hv::Project::Create();
  EXPECT_TRUE(project->ShortDescription(hv::Text(kLongest)).ok());
  EXPECT_TRUE(project->Description(hv::Text(u"Main road of the northern district, both carriageways\r\n"
                                            u"from the roundabout to the bridge over the canal\r\n"
                                            u"third revision after the council's meeting")).ok());
  EXPECT_TRUE(project->Owner(hv::Text(u"Wilhelmina Wolkenstein-Wappenhausen")).ok());
  auto configuration = project->Configurations()->Add().value();
  for (const hv::hvGroupType type : {hv::hvLinearGroup, hv::hvRectangularGroup, hv::hvPolarGroup, hv::hvSingleGroup,
                                     hv::hvFreeGroup}) {
    auto group = configuration->GroupsLuminaires()->Add().value();
    EXPECT_TRUE(group->Type(type).ok());
    EXPECT_TRUE(group->Description(hv::Text(kLongest)).ok());
    auto fixture = group->Fixture().value();
    EXPECT_TRUE(fixture->Format(hv::hvMATFormat).ok());
    EXPECT_TRUE(fixture->Filename(hv::Utf8ToUtf16((hv::catalog::DefaultMatrixFolder() / "iso250.mat").string())).ok());
    EXPECT_TRUE(fixture->Matrix(hv::Text(kLongest)).ok());
    EXPECT_TRUE(fixture->Description(hv::Text(kLongest)).ok());
    EXPECT_TRUE(fixture->Catalog(hv::Text(kLongest)).ok());
    EXPECT_TRUE(fixture->Flux(12).ok());
    if (type == hv::hvFreeGroup) {
      EXPECT_TRUE(group->AddPosition(-1, 5, 5, 8).ok());
    }
  }
  auto mask = project->Masks()->Add().value();
  EXPECT_TRUE(mask->Description(hv::Text(kLongest)).ok());
  for (const hv::hvBoundaryOfMask which : {hv::hvOutsideBoundary, hv::hvInsideBoundary}) {
    auto outline = mask->Boundary(which).value();
    EXPECT_TRUE(outline->Type(hv::hvPolylineBoundary).ok());
    // Twelve points round a circle, the inside one within the outside one.
    const float radius = which == hv::hvOutsideBoundary ? 40.0f : 20.0f;
    for (int i = 0; i < 12; ++i)
      EXPECT_TRUE(outline->AddPosition(-1, radius * std::cos(i * 0.5236f), radius * std::sin(i * 0.5236f)).ok());
  }
  // A curtain and a polyline of twelve points each.
  auto curtain = project->Obstructs()->Add().value();
  EXPECT_TRUE(curtain->Description(hv::Text(kLongest)).ok());
  EXPECT_TRUE(curtain->Type(hv::hvCurtainObstruct).ok());
  auto shape = project->Shapes()->Add().value();
  EXPECT_TRUE(shape->Description(hv::Text(kLongest)).ok());
  EXPECT_TRUE(shape->Type(hv::hvPolylineShape).ok());
  for (int i = 0; i < 12; ++i) {
    EXPECT_TRUE(curtain->AddPosition(-1, 3.0f * i, (i % 2) * 4.0f).ok());
    EXPECT_TRUE(shape->AddPosition(-1, 3.0f * i, 10 + (i % 2) * 4.0f).ok());
  }
  EXPECT_TRUE(project->Observers()->Add().ok());
  EXPECT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  return file;
}

// One object of every type and variant the object dialogs show: grids
// GRID_1 to GRID_8 (undefined; linear, rectangular and polar of illuminance;
// rectangular of luminance; rectangular ILE test grid; rectangular of
// semi-cylindrical illuminance on a free facet; rectangular of luminance and
// semi-cylindrical illuminance) and, besides the worst
// project's five groups, curtain, mask of two polylines, polyline shape and
// observer: a box obstruction OBSTRUCT_2, a mask of two rectangles MASK_2,
// shapes SHAPE_2 to SHAPE_4 (linear, rectangular, circular) and a camera.
inline QString WriteEveryVariantProject(const QString& file) {
  WriteWorstProject(file);
  auto project = hv::Project::Create();
  EXPECT_TRUE(project->Load(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  struct GridVariant {
    hv::hvGridType type;
    std::int32_t calculation;
  };
  for (const GridVariant& v : {GridVariant{hv::hvUndefinedGrid, 0}, GridVariant{hv::hvLinearGrid, hv::hvIlluminance},
                               GridVariant{hv::hvRectangularGrid, hv::hvIlluminance},
                               GridVariant{hv::hvPolarGrid, hv::hvIlluminance},
                               GridVariant{hv::hvRectangularGrid, hv::hvLuminance},
                               GridVariant{hv::hvRectangularGrid, hv::hvILE},
                               GridVariant{hv::hvRectangularGrid, hv::hvIlluminance | hv::hvHemiCylindric},
                               GridVariant{hv::hvRectangularGrid, hv::hvLuminance | hv::hvHemiCylindric}}) {
    auto grid = project->Grids()->Add().value();
    EXPECT_TRUE(grid->Type(v.type).ok());
    if (v.type == hv::hvUndefinedGrid) continue;
    EXPECT_TRUE(grid->CountX(5).ok());
    EXPECT_TRUE(grid->SpaceX(5).ok());
    if (v.type != hv::hvLinearGrid) {
      EXPECT_TRUE(grid->CountY(4).ok());
      EXPECT_TRUE(grid->SpaceY(v.type == hv::hvPolarGrid ? 30 : 5).ok());
    }
    for (const std::int32_t code : {hv::hvIlluminance, hv::hvLuminance, hv::hvHemiCylindric, hv::hvILE})
      if (v.calculation & code) {
        EXPECT_TRUE(grid->Calculation(code, true).ok());
      }
    if (v.calculation & hv::hvHemiCylindric) {
      EXPECT_TRUE(grid->Facet().value()->Code(hv::hvFreeOrientation).ok());
      // Besides the 0 every grid starts with.
      for (const float direction : {90.0f, 180.0f, 270.0f})
        EXPECT_TRUE(grid->Directions().value()->Add(direction).ok());
    }
  }
  EXPECT_TRUE(project->Obstructs()->Add().value()->Type(hv::hvBoxObstruct).ok());
  auto mask = project->Masks()->Add().value();
  for (const hv::hvBoundaryOfMask which : {hv::hvOutsideBoundary, hv::hvInsideBoundary})
    EXPECT_TRUE(mask->Boundary(which).value()->Type(hv::hvRectangularBoundary).ok());
  for (const hv::hvShapeType type : {hv::hvLinearShape, hv::hvRectangularShape, hv::hvCircularShape})
    EXPECT_TRUE(project->Shapes()->Add().value()->Type(type).ok());
  EXPECT_TRUE(project->Cameras()->Add().ok());
  EXPECT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  return file;
}

}  // namespace layoutcheck
