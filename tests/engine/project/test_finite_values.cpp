// Reals enter the engine finite or not at all: every real setter, position and
// setting refuses a NaN and both infinities with E_INVALIDARG and keeps what it
// held. Each case first stores a finite value, so that it is known to reach
// what it stores; members that add an element are judged by the element count.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/hvcompute.h"
#include "engine/standards/standard_batch.h"
#include "engine/standards/standard_project.h"
#include "engine/standards/variations.h"
#include "settings_fixture.h"

using hv::Code;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Case {
  const char* name;
  std::function<hv::Status(float)> put;
  std::function<float()> held;
  float good = 0.5f;
};

float V(const hv::Result<float>& r) { return r.ok() ? r.value() : -12345.0f; }
template <class T>
float Count(const T& r) {
  return static_cast<float>(r.ok() ? r.value() : -1);
}

void ExpectOnlyFiniteValues(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    ASSERT_TRUE(c.put(c.good).ok()) << c.name;
    const float before = c.held();
    for (const float bad : {kNaN, kInf, -kInf}) {
      EXPECT_EQ(c.put(bad), Code::E_INVALIDARG) << c.name << " given " << bad;
      EXPECT_EQ(c.held(), before) << c.name << " given " << bad;
    }
  }
}

class FiniteValues : public hvtest::SettingsFixture {};

}  // namespace

TEST_F(FiniteValues, SettingsPointsAndOrientations) {
  hv::Setting& s = settings();
  auto point = hv::Point3D::Create();
  auto facet = hv::Orientation::Create();
  ASSERT_TRUE(facet->Code(hv::hvFreeOrientation).ok());
  auto camera = hv::Camera::Create();
  ExpectOnlyFiniteValues({
      {"DistanceLimit", [&](float v) { return s.DistanceLimit(v); }, [&] { return s.DistanceLimit(); }},
      {"ViewingAngle", [&](float v) { return s.ViewingAngle(v); }, [&] { return s.ViewingAngle(); }},
      {"VLLimit", [&](float v) { return s.VLLimit(v); }, [&] { return s.VLLimit(); }},
      {"ApertureLimit", [&](float v) { return s.ApertureLimit(v); }, [&] { return s.ApertureLimit(); }},
      {"Point3D::x", [&](float v) { return point->x(v); }, [&] { return point->x(); }},
      {"Point3D::y", [&](float v) { return point->y(v); }, [&] { return point->y(); }},
      {"Point3D::z", [&](float v) { return point->z(v); }, [&] { return point->z(); }},
      {"Point3D::SetPosition", [&](float v) { return point->SetPosition(1, 2, v); },
       [&] { return point->z(); }},
      {"Point3D::Move", [&](float v) { return point->Move(v, 0, 0); }, [&] { return point->x(); }},
      {"Orientation::A1", [&](float v) { return facet->A1(v); }, [&] { return V(facet->A1()); }},
      {"Orientation::A2", [&](float v) { return facet->A2(v); }, [&] { return V(facet->A2()); }},
      {"Orientation::A3", [&](float v) { return facet->A3(v); }, [&] { return V(facet->A3()); }},
      {"Orientation::SetVector", [&](float v) { return facet->SetVector(0, v, 1); },
       [&] { return V(facet->A2()); }},
      {"Camera::x", [&](float v) { return camera->x(v); }, [&] { return camera->x(); }},
      {"Camera::SetPosition", [&](float v) { return camera->SetPosition(0, v, 0); },
       [&] { return camera->y(); }},
      {"Camera::Move", [&](float v) { return camera->Move(0, 0, v); }, [&] { return camera->z(); }},
      {"Camera::ScaleOfObject", [&](float v) { return camera->ScaleOfObject(v); },
       [&] { return camera->ScaleOfObject(); }},
  });
}

TEST_F(FiniteValues, LuminairesMatricesAndRoadSurfaces) {
  auto f = hv::Fixture::Create();
  auto m = hv::Matrix::Create();
  auto road = hv::RoadSurface::Create();
  ExpectOnlyFiniteValues({
      // +Inf passed the flux's check of negative values, and E was infinite.
      {"Fixture::Flux", [&](float v) { return f->Flux(v); }, [&] { return f->Flux(); }},
      {"Fixture::MF", [&](float v) { return f->MF(v); }, [&] { return f->MF(); }},
      {"Fixture::LDF", [&](float v) { return f->LDF(v); }, [&] { return f->LDF(); }},
      {"Fixture::LMF", [&](float v) { return f->LMF(v); }, [&] { return f->LMF(); }},
      {"Fixture::Azimuth", [&](float v) { return f->Azimuth(v); }, [&] { return f->Azimuth(); }},
      {"Fixture::Inclination", [&](float v) { return f->Inclination(v); },
       [&] { return f->Inclination(); }},
      {"Fixture::Rotation", [&](float v) { return f->Rotation(v); }, [&] { return f->Rotation(); }},
      {"Fixture::InclinationInLab", [&](float v) { return f->InclinationInLab(v); },
       [&] { return f->InclinationInLab(); }},
      {"Fixture::SetAngle", [&](float v) { return f->SetAngle(1, 2, v); },
       [&] { return f->Rotation(); }},
      {"Matrix::InclinationInUse", [&](float v) { return m->InclinationInUse(v); },
       [&] { return m->InclinationInUse(); }},
      {"Matrix::InclinationInLaboratory", [&](float v) { return m->InclinationInLaboratory(v); },
       [&] { return m->InclinationInLaboratory(); }},
      {"Matrix::AzimuthInUse", [&](float v) { return m->AzimuthInUse(v); },
       [&] { return m->AzimuthInUse(); }},
      {"Matrix::RotationInUse", [&](float v) { return m->RotationInUse(v); },
       [&] { return m->RotationInUse(); }},
      {"RoadSurface::Qo", [&](float v) { return road->Qo(v); }, [&] { return road->Qo(); }},
      {"RoadSurface::QoByDefault", [&](float v) { return road->QoByDefault(v); },
       [&] { return road->QoByDefault(); }},
  });
}

TEST_F(FiniteValues, GridsAndObservers) {
  auto grid = hv::Grid::Create();
  ASSERT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
  ASSERT_TRUE(grid->CountX(2).ok());
  ASSERT_TRUE(grid->CountY(2).ok());
  auto polar = hv::Grid::Create();
  ASSERT_TRUE(polar->Type(hv::hvPolarGrid).ok());
  auto free = hv::Grid::Create();
  ASSERT_TRUE(free->Type(hv::hvFreeGrid).ok());
  auto start = grid->StartPoint().value();
  auto observer = hv::Observer::Create();
  auto eye = hv::FullObserver::Create();
  ASSERT_TRUE(eye->Calculation(hv::hvTI, true).ok());
  ASSERT_TRUE(eye->Calculation(hv::hvGR, true).ok());
  auto directions = hv::Directions::Create();
  ExpectOnlyFiniteValues({
      {"Grid::ScaleOfLabel", [&](float v) { return grid->ScaleOfLabel(v); },
       [&] { return grid->ScaleOfLabel(); }},
      // Orientation(+-Inf) was stored and the grid's illuminance became 0.
      {"Grid::Orientation", [&](float v) { return grid->Orientation(v); },
       [&] { return V(grid->Orientation()); }},
      {"Grid::Slope", [&](float v) { return grid->Slope(v); }, [&] { return V(grid->Slope()); }},
      {"Grid::Banking", [&](float v) { return grid->Banking(v); }, [&] { return V(grid->Banking()); }},
      {"Grid::SetRevolving", [&](float v) { return grid->SetRevolving(1, v, 2); },
       [&] { return V(grid->Slope()); }},
      {"Grid::SpaceX", [&](float v) { return grid->SpaceX(v); }, [&] { return V(grid->SpaceX()); }},
      {"Grid::SpaceY", [&](float v) { return grid->SpaceY(v); }, [&] { return V(grid->SpaceY()); }},
      {"Grid::MF", [&](float v) { return grid->MF(v); }, [&] { return V(grid->MF()); }},
      {"Grid::Move", [&](float v) { return grid->Move(0, v, 0); }, [&] { return start->y(); }},
      {"Grid::Offset (polar)", [&](float v) { return polar->Offset(v); },
       [&] { return V(polar->Offset()); }},
      {"Grid::AddPosition", [&](float v) { return free->AddPosition(-1, v, 0, 0); },
       [&] { return Count(free->Count()); }},
      {"Grid::SetPosition", [&](float v) { return free->SetPosition(hv::hvGlobalSystem, 0, -1, 0, v, 0); },
       [&] { return V(free->y(hv::hvGlobalSystem, 0)); }},
      {"Grid::z", [&](float v) { return free->z(hv::hvLocalSystem, 0, -1, v); },
       [&] { return V(free->z(hv::hvGlobalSystem, 0)); }},
      {"Observer::x", [&](float v) { return observer->x(hv::hvGlobalSystem, v); },
       [&] { return observer->x(hv::hvGlobalSystem); }},
      {"Observer::SetPosition", [&](float v) { return observer->SetPosition(hv::hvGlobalSystem, 0, 0, v); },
       [&] { return observer->z(hv::hvGlobalSystem); }},
      {"Observer::Move", [&](float v) { return observer->Move(v, 0, 0); },
       [&] { return observer->x(hv::hvGlobalSystem); }},
      {"FullObserver::y", [&](float v) { return eye->y(v); }, [&] { return eye->y(); }},
      {"FullObserver::SetPosition", [&](float v) { return eye->SetPosition(v, 0, 0); },
       [&] { return eye->x(); }},
      {"FullObserver::Move", [&](float v) { return eye->Move(0, 0, v); }, [&] { return eye->z(); }},
      {"FullObserver::ScaleOfObject", [&](float v) { return eye->ScaleOfObject(v); },
       [&] { return eye->ScaleOfObject(); }},
      {"FullObserver::LAve", [&](float v) { return eye->LAve(v); }, [&] { return V(eye->LAve()); }},
      {"FullObserver::ILAve", [&](float v) { return eye->ILAve(v); }, [&] { return V(eye->ILAve()); }},
      {"FullObserver::Rau", [&](float v) { return eye->Rau(v); }, [&] { return V(eye->Rau()); }},
      {"FullObserver::Add", [&](float v) { return eye->Add(v); }, [&] { return float(eye->Count()); }},
      {"FullObserver::Direction", [&](float v) { return eye->Direction(0, v); },
       [&] { return V(eye->Direction(0)); }, 0.75f},
      {"Directions::Add", [&](float v) { return directions->Add(v); },
       [&] { return float(directions->Count()); }},
      {"Directions::At", [&](float v) { return directions->At(0, v); },
       [&] { return V(directions->At(0)); }, 0.75f},
  });
}

TEST_F(FiniteValues, GroupsAndOutlines) {
  auto group = hv::GroupLuminaires::Create();
  ASSERT_TRUE(group->Type(hv::hvPolarGroup).ok());
  auto start = group->StartPoint().value();
  auto free = hv::GroupLuminaires::Create();
  ASSERT_TRUE(free->Type(hv::hvFreeGroup).ok());
  auto mask = hv::Boundary::Create();
  ASSERT_TRUE(mask->Type(hv::hvRectangularBoundary).ok());
  auto disc = hv::Boundary::Create();
  ASSERT_TRUE(disc->Type(hv::hvCircularBoundary).ok());
  auto outline = hv::Boundary::Create();
  ASSERT_TRUE(outline->Type(hv::hvPolylineBoundary).ok());
  auto box = hv::Obstruct::Create();
  ASSERT_TRUE(box->Type(hv::hvBoxObstruct).ok());
  auto boxStart = box->StartPoint().value();
  auto curtain = hv::Obstruct::Create();
  ASSERT_TRUE(curtain->Type(hv::hvCurtainObstruct).ok());
  auto rectangle = hv::Shape::Create();
  ASSERT_TRUE(rectangle->Type(hv::hvRectangularShape).ok());
  auto circle = hv::Shape::Create();
  ASSERT_TRUE(circle->Type(hv::hvCircularShape).ok());
  auto polyline = hv::Shape::Create();
  ASSERT_TRUE(polyline->Type(hv::hvPolylineShape).ok());
  ExpectOnlyFiniteValues({
      {"Group::SpaceX", [&](float v) { return group->SpaceX(v); }, [&] { return V(group->SpaceX()); }},
      {"Group::SpaceY", [&](float v) { return group->SpaceY(v); }, [&] { return V(group->SpaceY()); }},
      {"Group::Offset", [&](float v) { return group->Offset(v); }, [&] { return V(group->Offset()); }},
      {"Group::Orientation", [&](float v) { return group->Orientation(v); },
       [&] { return V(group->Orientation()); }},
      {"Group::Slope", [&](float v) { return group->Slope(v); }, [&] { return V(group->Slope()); }},
      {"Group::Banking", [&](float v) { return group->Banking(v); }, [&] { return V(group->Banking()); }},
      {"Group::SetRevolving", [&](float v) { return group->SetRevolving(v, 0, 0); },
       [&] { return V(group->Orientation()); }},
      {"Group::Move", [&](float v) { return group->Move(0, 0, v); }, [&] { return start->z(); }},
      {"Group::TargetPosition", [&](float v) { return group->TargetPosition(v); },
       [&] { return V(group->TargetPosition()); }},
      {"Group::SetBack", [&](float v) { return group->SetBack(v); }, [&] { return V(group->SetBack()); }},
      {"Group::ScaleOfFixtureBox", [&](float v) { return group->ScaleOfFixtureBox(v); },
       [&] { return group->ScaleOfFixtureBox(); }},
      // A luminaire position at NaN or Inf was accepted.
      {"Group::AddPosition", [&](float v) { return free->AddPosition(-1, 0, 0, v); },
       [&] { return Count(free->Count()); }},
      {"Group::SetPosition", [&](float v) { return free->SetPosition(hv::hvGlobalSystem, 0, -1, v, 0, 0); },
       [&] { return V(free->x(hv::hvGlobalSystem, 0)); }},
      {"Group::y", [&](float v) { return free->y(hv::hvGlobalSystem, 0, -1, v); },
       [&] { return V(free->y(hv::hvGlobalSystem, 0)); }},
      {"Group::SetAngle", [&](float v) { return free->SetAngle(0, -1, 0, v, 0); },
       [&] { return free->GetAngle(0).value().Inclination; }},
      {"Boundary::SizeX", [&](float v) { return mask->SizeX(v); }, [&] { return V(mask->SizeX()); }},
      {"Boundary::SizeY", [&](float v) { return mask->SizeY(v); }, [&] { return V(mask->SizeY()); }},
      {"Boundary::Orientation", [&](float v) { return mask->Orientation(v); },
       [&] { return V(mask->Orientation()); }},
      {"Boundary::Radius", [&](float v) { return disc->Radius(v); }, [&] { return V(disc->Radius()); }},
      {"Boundary::AddPosition", [&](float v) { return outline->AddPosition(-1, v, 0); },
       [&] { return Count(outline->Count()); }},
      {"Boundary::SetPosition", [&](float v) { return outline->SetPosition(0, 0, v); },
       [&] { return V(outline->y(0)); }},
      {"Obstruct::Orientation", [&](float v) { return box->Orientation(v); },
       [&] { return V(box->Orientation()); }},
      {"Obstruct::SetRevolving", [&](float v) { return box->SetRevolving(0, 0, v); },
       [&] { return V(box->Banking()); }},
      {"Obstruct::Move", [&](float v) { return box->Move(v, 0, 0); }, [&] { return boxStart->x(); }},
      {"Obstruct::SizeZ", [&](float v) { return box->SizeZ(v); }, [&] { return V(box->SizeZ()); }},
      {"Obstruct::AddPosition", [&](float v) { return curtain->AddPosition(-1, 0, v); },
       [&] { return Count(curtain->Count()); }},
      {"Obstruct::SetPosition", [&](float v) { return curtain->SetPosition(0, v, 0); },
       [&] { return V(curtain->x(0)); }},
      {"Shape::SizeX", [&](float v) { return rectangle->SizeX(v); },
       [&] { return V(rectangle->SizeX()); }},
      {"Shape::Orientation", [&](float v) { return rectangle->Orientation(v); },
       [&] { return V(rectangle->Orientation()); }},
      {"Shape::Radius", [&](float v) { return circle->Radius(v); }, [&] { return V(circle->Radius()); }},
      {"Shape::AddPosition", [&](float v) { return polyline->AddPosition(-1, v, 0); },
       [&] { return Count(polyline->Count()); }},
      {"Shape::SetPosition", [&](float v) { return polyline->SetPosition(0, 0, v); },
       [&] { return V(polyline->y(0)); }},
  });
}

TEST_F(FiniteValues, ProjectsLevelsAndStandardRoads) {
  auto project = hv::Project::Create();
  auto levels = hv::Levels::Create();
  auto level = hv::Level::Create();
  auto road = hv::StandardProject::Create();
  ASSERT_TRUE(road->Type(hv::hvCEN2004Standard).ok());
  ASSERT_TRUE(road->Arrangement(hv::hvTwin).ok());
  ASSERT_TRUE(road->Calculation(hv::hvSTDILE, true).ok());
  auto cie = hv::StandardProject::Create();
  ASSERT_TRUE(cie->Type(hv::hvCIE30_2Standard).ok());
  auto batch = hv::StandardBatch::Create();
  ASSERT_TRUE(batch->Type(hv::hvCEN2004Standard).ok());
  ASSERT_TRUE(batch->Arrangement(hv::hvTwin).ok());
  auto spacings = batch->Spacings();
  auto heights = batch->Heights();
  ASSERT_TRUE(heights->Free(true).ok());
  ExpectOnlyFiniteValues({
      {"Project::LimitByDefault", [&](float v) { return project->LimitByDefault(hv::xMin, v); },
       [&] { return V(project->LimitByDefault(hv::xMin)); }},
      {"Project::SetLimitsByDefault",
       [&](float v) { return project->SetLimitsByDefault(-1, -1, -1, 1, v, 1); },
       [&] { return V(project->LimitByDefault(hv::yMax)); }},
      {"Levels::Add", [&](float v) { return levels->Add(v).status(); },
       [&] { return float(levels->Count()); }},
      {"Level::Value", [&](float v) { return level->Value(v); }, [&] { return level->Value(); }},
      // Widths and spacings of a standard road took infinities (the road width NaN too).
      {"Standard::LaneWidth", [&](float v) { return road->LaneWidth(v); },
       [&] { return V(road->LaneWidth()); }},
      {"Standard::RoadWidth", [&](float v) { return road->RoadWidth(v); },
       [&] { return road->RoadWidth(); }},
      {"Standard::CentralReserve", [&](float v) { return road->CentralReserve(v); },
       [&] { return V(road->CentralReserve()); }},
      {"Standard::Emergency", [&](float v) { return road->Emergency(v); },
       [&] { return V(road->Emergency()); }},
      {"Standard::Spacing", [&](float v) { return road->Spacing(v); }, [&] { return road->Spacing(); }},
      {"Standard::Height", [&](float v) { return road->Height(hv::hvCentral, v); },
       [&] { return V(road->Height(hv::hvCentral)); }},
      {"Standard::Overhang", [&](float v) { return road->Overhang(hv::hvCentral, v); },
       [&] { return V(road->Overhang(hv::hvCentral)); }},
      {"Standard::Pole", [&](float v) { return road->Pole(hv::hvCentral, v); },
       [&] { return V(road->Pole(hv::hvCentral)); }},
      {"Standard::ILEHeight", [&](float v) { return road->ILEHeight(v); },
       [&] { return V(road->ILEHeight()); }},
      {"Standard::ILEMF", [&](float v) { return road->ILEMF(v); }, [&] { return V(road->ILEMF()); }},
      {"Standard::DXOfObserver", [&](float v) { return cie->DXOfObserver(v); },
       [&] { return V(cie->DXOfObserver()); }},
      {"Standard::SpaceX", [&](float v) { return cie->SpaceX(v); }, [&] { return V(cie->SpaceX()); }},
      {"Batch::LaneWidth", [&](float v) { return batch->LaneWidth(v); },
       [&] { return V(batch->LaneWidth()); }},
      {"Batch::RoadWidth", [&](float v) { return batch->RoadWidth(v); },
       [&] { return batch->RoadWidth(); }},
      {"Batch::CentralReserve", [&](float v) { return batch->CentralReserve(v); },
       [&] { return V(batch->CentralReserve()); }},
      {"Batch::Pole", [&](float v) { return batch->Pole(v); }, [&] { return batch->Pole(); }},
      {"Variations::Min", [&](float v) { return spacings->Min(v); }, [&] { return V(spacings->Min()); }},
      {"Variations::Step", [&](float v) { return spacings->Step(v); },
       [&] { return V(spacings->Step()); }},
      {"Variations::Set", [&](float v) { return spacings->Set(0, v, 1); },
       [&] { return V(spacings->Max()); }},
      {"Variations::Add", [&](float v) { return heights->Add(-1, v); },
       [&] { return Count(heights->Count()); }},
      {"Variations::At", [&](float v) { return heights->At(0, v); }, [&] { return V(heights->At(0)); }},
  });
}
