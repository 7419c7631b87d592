// Shared pieces of the selection library's tests: the fixture catalogue made
// from the delivered schema and tests/data/selection/catalogue.sql, and a
// host sink that records every event and answers from a script.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalog/catalog_test_util.h"
#include "catalog/db/catalog_db.h"
#include "selection/fixture_manager.h"
#include "selection/matrix_browser_events.h"
#include "support/temp_folder.h"

namespace selection_test {

// A new catalogue file in `folder` with the fixture rows.
inline std::string MakeCatalogue(const hvtest::TempFolder& folder,
                                 const std::string& name = "Fixture.db") {
  const std::string path = folder.File(name);
  EXPECT_TRUE(hv::catalog::CreateCatalogue(path).ok());
  EXPECT_EQ(catalog_test::Exec(path, catalog_test::ReadText(std::filesystem::path(HV_TEST_DATA) /
                                                            "selection" / "catalogue.sql")),
            "");
  return path;
}

inline std::shared_ptr<hv::selection::hvFixtureManager> OpenManager(const std::string& path) {
  auto manager = std::make_shared<hv::selection::hvFixtureManager>();
  EXPECT_TRUE(manager->OpenDatabase(path));
  return manager;
}

struct CurveRequest {
  std::string matrix;
  std::int32_t fmt, i, category;
};

// Answers as a host would: folders "/m/<format>/" and extensions by format,
// a file check, and `curves` preview curves (-1: never stops).
class ScriptedSink : public hv::selection::hvMatrixBrowserEvents {
 public:
  std::map<std::int32_t, std::string> paths{{1, "/m/mat/"}, {2, "/m/inr/"}, {3, "/m/ies/"}};
  std::map<std::int32_t, std::string> extensions{{1, ".mat"}, {2, ".*"}, {3, ".ies"}};
  bool valide = true;
  float incLab = 0.0f;
  int curves = 0;

  std::vector<std::string> log;  // event names in order
  std::vector<std::pair<std::int32_t, std::string>> errors;
  std::vector<std::string> validated;  // the names ValidateFile was asked for
  std::vector<CurveRequest> curveRequests;

  void ErrorMsg(std::int32_t code, std::string& msg) override {
    log.push_back("ErrorMsg");
    errors.emplace_back(code, msg);
  }
  void GetPath(std::int32_t fmt, std::string& path) override {
    log.push_back("GetPath");
    path = paths[fmt];
  }
  void GetExtension(std::int32_t fmt, std::string& extension) override {
    log.push_back("GetExtension");
    extension = extensions[fmt];
  }
  void ValidateFile(const std::string& matrix, std::int32_t, float, float, float& inc,
                    bool& ok) override {
    log.push_back("ValidateFile");
    validated.push_back(matrix);
    EXPECT_TRUE(ok) << "Valide must be True on entry";
    ok = valide;
    inc = incLab;
  }
  void PolarCurve(const std::string& matrix, std::int32_t fmt, std::int32_t& position,
                  std::int32_t i, hv::photometric::Variant& values, std::uint32_t& color,
                  std::int32_t category, float& plane) override {
    curveRequests.push_back({matrix, fmt, i, category});
    if (curves >= 0 && i >= curves) return;
    // Curve i: a cosine-like distribution of peak 100 * (i + 1), every 30 degrees.
    const float peak = 100.0f * static_cast<float>(i + 1);
    values = hv::photometric::MakePointArray(
        {{0.0f, peak}, {30.0f, peak * 0.8f}, {60.0f, peak * 0.5f}, {90.0f, 0.0f}});
    color = 0x0000FFu << (8 * (i % 3));  // red, green, blue
    position = i % 2;
    plane = 90.0f * static_cast<float>(i);
  }
  void CurrentChange() override { log.push_back("CurrentChange"); }
  void CatalogChange() override { log.push_back("CatalogChange"); }
  void HelpContext() override { log.push_back("HelpContext"); }
  void Changed() override { log.push_back("Changed"); }
  void countChanged() override { log.push_back("countChanged"); }

  int Count(const std::string& event) const {
    return static_cast<int>(std::count(log.begin(), log.end(), event));
  }
};

}  // namespace selection_test
