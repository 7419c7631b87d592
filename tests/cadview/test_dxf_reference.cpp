// The DXF a drawn project exports stays the same bytes as the kept reference:
// a free project (grids, luminaire groups, a mask, an obstruction, observers,
// a camera) with the value and iso-curve blocks of its results, and a standard
// road with its cross-section. The way the drawing keeps its entities may
// change; what a CAD program reads from the file may not.
//
// HV_WRITE_DXF_REFERENCE=1 writes the references anew instead of comparing.
#include <QLocale>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "cadview/cad_link_results_fixture.h"
#include "platform/cad/dxf.h"

namespace cadtest {
namespace {

const std::string kFolder = std::string(HV_TEST_DATA) + "/cadview/";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class DxfReference : public CadLinkTest {
 protected:
  void SetUp() override {
    CadLinkTest::SetUp();
    QLocale::setDefault(QLocale::c());
    link.Host(&results);
  }
  void TearDown() override { QLocale::setDefault(before_); }

  // Compares the drawing's DXF with the reference, or writes it when asked to.
  void ExpectReference(const std::string& name) {
    const std::string path = kFolder + name;
    const std::string bytes = hv::cad::FormatDxf(doc());
    if (const char* write = std::getenv("HV_WRITE_DXF_REFERENCE"); write && *write == '1') {
      std::ofstream(path, std::ios::binary) << bytes;
      GTEST_SKIP() << "wrote " << path;
    }
    const std::string expected = ReadFile(path);
    ASSERT_FALSE(expected.empty()) << path;
    if (bytes == expected) return;
    // The first line that differs says where to look.
    std::istringstream a(bytes), b(expected);
    std::string la, lb;
    for (int line = 1; std::getline(a, la) && std::getline(b, lb); ++line)
      ASSERT_EQ(la, lb) << name << " line " << line;
    FAIL() << name << ": " << bytes.size() << " bytes written, " << expected.size() << " kept";
  }

  ResultHost results;
  const QLocale before_;
};

TEST_F(DxfReference, FreeProjectWithItsResultBlocks) {
  const auto project = FixtureProject();
  // The first grid (6 x 4, 2 apart) holds illuminances that rise across it,
  // so that its iso-curve block has curves of several levels.
  const auto grid = GridOf(*project, 0);
  Check(grid->ScaleOfLabel(1.5f));
  Check(grid->Calculation(hv::hvIlluminance, true));
  Check(grid->ResetResult_(0));
  for (std::int32_t i = 0; i < 24; ++i)
    Check(grid->IncreaseResult_(5.0f + 1.25f * static_cast<float>(i % 6) +
                                    0.5f * static_cast<float>(i / 6),
                                hv::hvIlluminance, 0, i));
  project->ResetRecalculate(false);
  results.project = project;

  link.UpdateProject(project, 0, true, -1);
  link.GenerateResult(project);
  ASSERT_NE(BlockNamed("VIL_" + std::to_string((*project->Configurations()->Item(0))->ID()) + "#" +
                       std::to_string(grid->ID())),
            nullptr);
  ExpectReference("free_project.dxf");
}

TEST_F(DxfReference, StandardRoadWithItsCrossSection) {
  const auto project = hv::Project::Create();
  ASSERT_TRUE(project->IsAStandard(true).ok());
  const auto road = std::dynamic_pointer_cast<hv::StandardProject>(*project->Standard());
  ASSERT_TRUE(road);
  SingleSidedRoad(*road);
  link.UpdateProject(project, 0, true, -1);
  ASSERT_NE(BlockNamed("STDCOTATION"), nullptr);
  ExpectReference("standard_road.dxf");
}

}  // namespace
}  // namespace cadtest
