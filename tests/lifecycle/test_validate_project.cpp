// The project check before a calculating mode: exact lines, their order and
// the two flags, on real engine projects.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "base/ordinary_file.h"
#include "engine/hvcompute.h"
#include "texts/textlib.h"
#include "varizove/lifecycle/checks/validate_project.h"

namespace {

const std::filesystem::path kIsotropicTable = std::filesystem::path(HV_TEST_DATA) / "calculation" / "isotropic.mat";

using hv::T;

class ValidateProjectTest : public ::testing::Test {
 protected:
  ValidateProjectTest() {
    auto made = hv::texts::TextObject::Create(HV_BIN_DIR, "ZuririraRevaUK.Language");
    EXPECT_TRUE(made.ok());
    language = std::make_unique<hv::texts::TextObject>(std::move(made).value());
  }

  varizove::ProjectValidation Validate() {
    auto result = varizove::ValidateProject(*project, *language);
    EXPECT_TRUE(result.ok());
    return result.value_or({});
  }

  std::shared_ptr<hv::Grid> AddGrid(hv::hvGridType type, std::int32_t countX = 0, std::int32_t countY = 0,
                                    float spaceX = 0, float spaceY = 0, std::int32_t codes = 0) {
    auto grid = project->Grids()->Add().value();
    EXPECT_TRUE(grid->Type(type).ok());
    if (countX) {
      EXPECT_TRUE(grid->CountX(countX).ok());
    }
    if (countY) {
      EXPECT_TRUE(grid->CountY(countY).ok());
    }
    if (spaceX) {
      EXPECT_TRUE(grid->SpaceX(spaceX).ok());
    }
    if (spaceY) {
      EXPECT_TRUE(grid->SpaceY(spaceY).ok());
    }
    if (codes) {
      EXPECT_TRUE(grid->Calculation(codes, true).ok());
    }
    return grid;
  }
  // A single luminaire that calculates, at the height given.
  std::shared_ptr<hv::GroupLuminaires> AddGroup(hv::Configuration& configuration, float height = 8,
                                                float mf = 0.8f) {
    auto group = configuration.GroupsLuminaires()->Add().value();
    EXPECT_TRUE(group->Type(hv::hvSingleGroup).ok());
    auto fixture = group->Fixture().value();
    EXPECT_TRUE(fixture->Matrix(T("SR-150")).ok());
    MakePhotometricFile(*fixture);
    EXPECT_TRUE(fixture->Flux(15000).ok());
    EXPECT_TRUE(fixture->MF(mf).ok());
    EXPECT_TRUE(group->StartPoint().value()->SetPosition(0, 0, height).ok());
    return group;
  }
  // One configuration with a sound group: no configuration lines.
  hv::Configuration& SoundConfiguration() {
    auto configuration = project->Configurations()->Add().value();
    AddGroup(*configuration);
    return *configuration;
  }

  // The luminaire's photometric file, in a folder of the test's own: an
  // isotropic table of the fixture's format (MAT), which the check reads.
  void MakePhotometricFile(hv::Fixture& fixture) {
    const hv::hvMatrixFormat format = fixture.Format();
    if (!previousPath) {
      previousPath = {format, hv::EngineSetting().MatrixPath(format).value_or(hv::Text())};
      EXPECT_TRUE(hv::EngineSetting().MatrixPath(format, T(folder.string() + "/")).ok());
    }
    const std::string file = hv::Utf16ToUtf8(*fixture.Filename().value());
    std::filesystem::copy_file(kIsotropicTable, file, std::filesystem::copy_options::overwrite_existing);
  }
  ~ValidateProjectTest() override {
    if (previousPath) {
      EXPECT_TRUE(hv::EngineSetting().MatrixPath(previousPath->first, previousPath->second).ok());
    }
    std::filesystem::remove_all(folder);
  }

  std::shared_ptr<hv::Project> project = hv::Project::Create();
  std::unique_ptr<hv::texts::TextObject> language;
  const std::filesystem::path folder = [] {
    auto made = std::filesystem::temp_directory_path() /
                ("hv-validate-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(made);
    return made;
  }();
  std::optional<std::pair<hv::hvMatrixFormat, hv::Text>> previousPath;
};

TEST_F(ValidateProjectTest, EmptyProjectGivesBothProjectErrors) {
  const auto found = Validate();
  EXPECT_EQ(found.messages, "Error : No grid or no observer defined\r\nError : No configuration defined\r\n");
  EXPECT_TRUE(found.errors);
  EXPECT_FALSE(found.warnings);
}

TEST_F(ValidateProjectTest, OneGridOrOneObserverIsEnoughForTheProject) {
  SoundConfiguration();
  AddGrid(hv::hvRectangularGrid, 2, 2, 1, 1, hv::hvIlluminance);
  EXPECT_EQ(Validate().messages, "");
  EXPECT_TRUE(project->Grids()->Remove(0).ok());
  auto observer = project->Observers()->Add().value();
  EXPECT_TRUE(observer->Calculation(hv::hvVLForTI, true).ok());
  const auto found = Validate();
  EXPECT_EQ(found.messages, "");
  EXPECT_FALSE(found.errors || found.warnings);
}

TEST_F(ValidateProjectTest, GridLines) {
  SoundConfiguration();
  // Grids 1 and 2 are sound; grid 3 has no type and asks nothing: one line.
  AddGrid(hv::hvRectangularGrid, 2, 2, 1, 1, hv::hvIlluminance);
  AddGrid(hv::hvLinearGrid, 3, 0, 1, 0, hv::hvIntensity);
  AddGrid(hv::hvUndefinedGrid);
  auto found = Validate();
  EXPECT_EQ(found.messages, "Warning : (Grid 3) No type defined\r\n");
  EXPECT_TRUE(found.warnings);
  EXPECT_FALSE(found.errors);

  // A rectangular grid of size 0 asking nothing: the size error, then the warning.
  EXPECT_TRUE(project->Grids()->RemoveAll().ok());
  const auto first = AddGrid(hv::hvRectangularGrid);
  // A polar grid whose SpaceX (an angle) is 0, and the linear grid of the
  // first case (CountY 0), pass the size check.
  const auto polar = AddGrid(hv::hvPolarGrid, 4, 3, 0, 10, hv::hvIlluminance);
  // Luminance with a table number but Qo 0.
  const auto road = AddGrid(hv::hvRectangularGrid, 2, 2, 1, 1, hv::hvLuminance);
  EXPECT_TRUE(road->RoadSurface().value()->Number(T("R3")).ok());
  EXPECT_TRUE(road->RoadSurface().value()->Qo(0).ok());
  // Semi-cylindric without direction, radial without camera; LuminanceWithoutMF alone asks nothing.
  const auto free = AddGrid(hv::hvFreeGrid, 0, 0, 0, 0, hv::hvHemiCylindric | hv::hvRadialIlluminance);
  EXPECT_TRUE(free->Directions().value()->RemoveAll().ok());
  EXPECT_TRUE(free->Count(1).ok());
  EXPECT_TRUE(AddGrid(hv::hvFreeGrid, 0, 0, 0, 0, hv::hvLuminanceWithoutMF)->Count(3).ok());
  const std::string id1 = std::to_string(first->ID()), id3 = std::to_string(road->ID());
  const std::string id4 = std::to_string(road->ID() + 1), id5 = std::to_string(road->ID() + 2);
  found = Validate();
  EXPECT_EQ(found.messages,
            "Error : (Grid " + id1 + ") No size defined\r\n"
            "Warning : (Grid " + id1 + ") No calculation asked\r\n"
            "Error : (Grid " + id3 + ") No RTable or no Qo defined\r\n"
            "Warning : (Grid " + id4 + ") No direction defined for the semi-cylindric illuminance calculation\r\n"
            "Warning : (Grid " + id4 + ") No Camera defined for the radial illuminance calculation\r\n"
            "Warning : (Grid " + id5 + ") No calculation asked\r\n");
  EXPECT_TRUE(found.errors && found.warnings);
}

// A free grid without a position has nothing to calculate: refused by its
// name, where a grid of one position or more passes.
TEST_F(ValidateProjectTest, AFreeGridWithoutPositionsIsRefusedByName) {
  SoundConfiguration();
  const auto empty = AddGrid(hv::hvFreeGrid, 0, 0, 0, 0, hv::hvIlluminance);
  const auto one = AddGrid(hv::hvFreeGrid, 0, 0, 0, 0, hv::hvIlluminance);
  ASSERT_TRUE(one->Count(1).ok());
  auto found = Validate();
  EXPECT_EQ(found.messages, "Error : (Grid " + std::to_string(empty->ID()) +
                                ") No position defined: a free grid needs points to calculate\r\n");
  EXPECT_TRUE(found.errors);
  ASSERT_TRUE(empty->Count(2).ok());
  found = Validate();
  EXPECT_EQ(found.messages, "");
  EXPECT_FALSE(found.errors || found.warnings);
}

TEST_F(ValidateProjectTest, ObserverAveragesAreNeededOnlyWithoutAReferenceGrid) {
  SoundConfiguration();
  const auto grid = AddGrid(hv::hvRectangularGrid, 2, 2, 1, 1, hv::hvLuminanceWithoutMF | hv::hvIlluminance);
  auto observer = project->Observers()->Add().value();
  const std::string line = "(Observer " + std::to_string(observer->ID()) + ") ";
  // A table of (TI asked, reference grid, average) -> the line expected.
  struct Case {
    bool gr;
    bool reference;
    float average;
    bool fails;
  };
  for (const Case c : {Case{false, true, 0, false}, Case{false, false, 0.0001f, false},
                       Case{false, false, 0.00009f, true}, Case{true, true, 0, false},
                       Case{true, false, 0.0001f, false}, Case{true, false, 0.00009f, true}}) {
    const std::int32_t code = c.gr ? hv::hvGR : hv::hvTI;
    EXPECT_TRUE(observer->Calculation(hv::hvTI, false).ok());
    EXPECT_TRUE(observer->Calculation(hv::hvGR, false).ok());
    EXPECT_TRUE(observer->Calculation(code, true).ok());
    if (c.gr) {
      EXPECT_TRUE(observer->IDOfReferenceGridForGR(c.reference ? grid->ID() : -1).ok());
      EXPECT_TRUE(observer->ILAve(c.average).ok());
    } else {
      EXPECT_TRUE(observer->IDOfReferenceGridForTI(c.reference ? grid->ID() : -1).ok());
      EXPECT_TRUE(observer->LAve(c.average).ok());
    }
    const std::string expected =
        !c.fails ? ""
        : c.gr   ? "Error : " + line + "No illuminance average defined for the GR calculation\r\n"
                 : "Error : " + line + "No luminance average defined for the TI calculation\r\n";
    EXPECT_EQ(Validate().messages, expected) << c.gr << c.reference << c.average;
  }
  // VLForGR alone asks nothing.
  EXPECT_TRUE(observer->Calculation(hv::hvGR, false).ok());
  EXPECT_TRUE(observer->Calculation(hv::hvVLForGR, true).ok());
  EXPECT_EQ(Validate().messages, "Warning : " + line + "No calculation asked\r\n");
}

// Of several configurations without groups, the named one is told apart by
// its name after its identifier; an unnamed one keeps word and identifier.
TEST_F(ValidateProjectTest, AConfigurationWithoutGroupsIsNamed) {
  AddGrid(hv::hvRectangularGrid, 2, 2, 1, 1, hv::hvIlluminance);
  auto unnamed = project->Configurations()->Add().value();
  auto night = project->Configurations()->Add().value();
  ASSERT_TRUE(night->Description(hv::Text(u"Night \u00E9t\u00E9")).ok());
  const auto found = Validate();
  EXPECT_EQ(found.messages, "Warning : (Configuration " + std::to_string(unnamed->ID()) +
                                ") No luminaires group defined for the configuration\r\n"
                                "Warning : (Configuration " + std::to_string(night->ID()) +
                                " \"Night \u00E9t\u00E9\") No luminaires group defined for the configuration\r\n");
  EXPECT_FALSE(found.errors);
}

TEST_F(ValidateProjectTest, ConfigurationAndGroupLines) {
  AddGrid(hv::hvRectangularGrid, 2, 2, 1, 1, hv::hvIlluminance);
  auto empty = project->Configurations()->Add().value();
  auto& second = SoundConfiguration();
  const std::string c1 = std::to_string(empty->ID()), c2 = std::to_string(second.ID());
  // Heights strictly inside (-0.0001, 0.0001) are null; the bounds are not.
  for (const float height : {0.0f, 0.00005f, -0.00005f, 0.0001f, -0.0001f}) {
    auto group = AddGroup(second, height);
    const std::string g = std::to_string(group->ID());
    const bool warned = height > -0.0001f && height < 0.0001f;
    const auto found = Validate();
    EXPECT_EQ(found.messages,
              "Warning : (Configuration " + c1 + ") No luminaires group defined for the configuration\r\n" +
                  (warned ? "Warning : (Configuration " + c2 + " Group " + g +
                                ") The height of the fixture is equal to null\r\n"
                          : std::string()))
        << height;
    EXPECT_FALSE(found.errors);
    EXPECT_TRUE(second.GroupsLuminaires()->Remove(1).ok());
  }
  // A luminaire with matrix and flux but MF 0; a rectangular group without size; a group of no type.
  auto noMF = AddGroup(second, 8, 0);
  auto sized = AddGroup(*empty);
  EXPECT_TRUE(sized->Type(hv::hvRectangularGroup).ok());
  auto untyped = empty->GroupsLuminaires()->Add().value();
  const auto found = Validate();
  EXPECT_EQ(found.messages,
            "Error : (Configuration " + c1 + " Group " + std::to_string(sized->ID()) + ") No size defined\r\n"
            "Warning : (Configuration " + c1 + " Group " + std::to_string(untyped->ID()) + ") No type defined\r\n"
            "Error : (Configuration " + c2 + " Group " + std::to_string(noMF->ID()) +
                ") No fixture defined (Matrix, Flux, MF)\r\n");
  EXPECT_TRUE(found.errors && found.warnings);
}

}  // namespace

namespace {

// A group direction with one luminaire has no spacing, so a spacing of 0
// there is no missing size; between two or more luminaires it is. Grids keep
// needing every spacing of their type.
TEST_F(ValidateProjectTest, AGroupDirectionWithOneLuminaireNeedsNoSpacing) {
  AddGrid(hv::hvRectangularGrid, 2, 2, 1, 1, hv::hvIlluminance);
  auto& configuration = SoundConfiguration();
  const std::string c = std::to_string(configuration.ID());
  struct Case {
    hv::hvGroupType type;
    std::int32_t countX, countY;
    float spaceX, spaceY;
    bool missing;
  };
  for (const Case& k : {Case{hv::hvLinearGroup, 1, 1, 0, 0, false},
                        Case{hv::hvLinearGroup, 2, 1, 0, 0, true},
                        Case{hv::hvLinearGroup, 2, 1, 30, 0, false},
                        Case{hv::hvRectangularGroup, 3, 1, 4, 0, false},
                        Case{hv::hvRectangularGroup, 1, 3, 0, 4, false},
                        Case{hv::hvRectangularGroup, 1, 1, 0, 0, false},
                        Case{hv::hvRectangularGroup, 3, 2, 4, 0, true},
                        Case{hv::hvRectangularGroup, 3, 2, 0, 4, true},
                        Case{hv::hvPolarGroup, 1, 1, 0, 0, false},
                        Case{hv::hvPolarGroup, 1, 4, 0, 0, true},
                        Case{hv::hvPolarGroup, 1, 4, 0, 90, false}}) {
    auto group = AddGroup(configuration);
    ASSERT_TRUE(group->Type(k.type).ok());
    ASSERT_TRUE(group->CountX(k.countX).ok());
    if (k.type != hv::hvLinearGroup) {
      ASSERT_TRUE(group->CountY(k.countY).ok());
    }
    if (k.spaceX) {
      ASSERT_TRUE(group->SpaceX(k.spaceX).ok());
    }
    if (k.spaceY) {
      ASSERT_TRUE(group->SpaceY(k.spaceY).ok());
    }
    const std::string g = std::to_string(group->ID());
    const auto found = Validate();
    EXPECT_EQ(found.messages,
              k.missing ? "Error : (Configuration " + c + " Group " + g + ") No size defined\r\n" : "")
        << k.type << " " << k.countX << " x " << k.countY << ", " << k.spaceX << " / " << k.spaceY;
    EXPECT_EQ(found.errors, k.missing);
    // What this check accepts the engine calculates, and the other way round.
    EXPECT_EQ(group->Validate().ok(), !k.missing);
    ASSERT_TRUE(configuration.GroupsLuminaires()->Remove(configuration.GroupsLuminaires()->Count() - 1).ok());
  }
  // A grid of three points in one row and none between rows keeps its rule.
  AddGrid(hv::hvRectangularGrid, 3, 1, 4, 0, hv::hvIlluminance);
  EXPECT_EQ(Validate().messages, "Error : (Grid 2) No size defined\r\n");
}

}  // namespace

namespace {

// A luminaire whose photometric file is missing is refused before the
// calculation, by its group and the file's whole name; a file that is there
// passes.
TEST_F(ValidateProjectTest, AMissingPhotometricFileIsNamedWithItsGroup) {
  AddGrid(hv::hvRectangularGrid, 2, 2, 1, 1, hv::hvIlluminance);
  auto& configuration = SoundConfiguration();
  EXPECT_EQ(Validate().messages, "");
  auto group = AddGroup(configuration);
  auto fixture = group->Fixture().value();
  ASSERT_TRUE(fixture->Matrix(T("GONE-70")).ok());
  const std::string missing = hv::Utf16ToUtf8(*fixture->Filename().value());
  ASSERT_EQ(missing.rfind(folder.string(), 0), 0u) << missing;
  const auto found = Validate();
  EXPECT_EQ(found.messages, "Error : (Configuration " + std::to_string(configuration.ID()) + " Group " +
                                std::to_string(group->ID()) + ") The photometric file can't be found: \"" + missing +
                                "\"\r\n");
  EXPECT_TRUE(found.errors);
  // A folder by the file's name is no file either.
  std::filesystem::create_directories(missing);
  EXPECT_EQ(Validate().messages, found.messages);
  std::filesystem::remove(missing);
  std::filesystem::copy_file(kIsotropicTable, missing);
  EXPECT_EQ(Validate().messages, "");
}

// A file that is there but is no photometric file of the luminaire's format
// (a text, an empty file, a table cut short) is refused by its group and the
// file, as a missing one is; the table whole passes.
TEST_F(ValidateProjectTest, AFileWithoutPhotometryIsNamedWithItsGroup) {
  AddGrid(hv::hvRectangularGrid, 2, 2, 1, 1, hv::hvIlluminance);
  auto& configuration = SoundConfiguration();
  const auto group = configuration.GroupsLuminaires()->Item(0).value();
  const std::string file = hv::Utf16ToUtf8(*group->Fixture().value()->Filename().value());
  const std::string table = [] {
    std::ifstream in(kIsotropicTable, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  const std::string refused = "Error : (Configuration " + std::to_string(configuration.ID()) + " Group " +
                              std::to_string(group->ID()) +
                              ") The file is not a photometric file of the luminaire's format, or it is damaged: \"" +
                              file + "\"\r\n";
  for (const std::string& content : {std::string("photometry"), std::string(), table.substr(0, table.size() / 2)}) {
    SCOPED_TRACE(content.size());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    const auto found = Validate();
    EXPECT_EQ(found.messages, refused);
    EXPECT_TRUE(found.errors);
  }
  // A file far larger than any photometry (one another program has been
  // writing, say) and a pipe by the file's name are there too, and are no
  // photometric files either; nothing waits for the pipe's writer.
  std::filesystem::resize_file(file, hv::kMaxPhotometryBytes + 1);
  EXPECT_EQ(Validate().messages, refused);
  std::filesystem::remove(file);
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  EXPECT_EQ(Validate().messages, refused);
  std::filesystem::remove(file);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << table;
  EXPECT_EQ(Validate().messages, "");
}

}  // namespace
