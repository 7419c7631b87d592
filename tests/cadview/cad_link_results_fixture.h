// What the result block tests share: a host whose tree answers from a set of
// checked keys, a text metric of a fixed width per character, and a small
// project whose grid holds stored results.
#pragma once

#include <QString>
#include <set>
#include <string>
#include <vector>

#include "cadview/cad_link_fixture.h"

namespace cadtest {

class ResultHost : public StandInHost {
 public:
  bool IsNodeChecked(const QString& key) const override {
    asked.insert(key.toStdString());
    return checked.count(key.toStdString()) > 0;
  }
  bool Smoothing() const override { return smoothing; }

  std::set<std::string> checked;
  mutable std::set<std::string> asked;
  bool smoothing = false;
};

// Every character `perCharacter` text heights wide.
class FixedWidthMetrics final : public hv::cad::TextMetrics {
 public:
  explicit FixedWidthMetrics(double perCharacter) : perCharacter_(perCharacter) {}
  double Width(std::string_view line) const override {
    return perCharacter_ * static_cast<double>(line.size());
  }

 private:
  double perCharacter_;
};

// Point values of the fixture grid, row by row (3 x 2 points).
inline const std::vector<float> kGridValues = {11.04f, 12.34f, 13.5f, 9.96f, 20.0f, 8.0f};

// A project of one configuration and a rectangular grid of 3 x 2 points,
// 5 apart from (10, 20, 0), computing illuminance with kGridValues, label
// scale 2, calculated.
inline std::shared_ptr<hv::Project> ResultProject() {
  auto project = hv::Project::Create();
  Added(project->Configurations());
  auto grid = Added(project->Grids());
  RectGrid(*grid, 10, 20, 0, 3, 2, 5);
  Check(grid->Color(kRed));
  Check(grid->ScaleOfLabel(2));
  Check(grid->Calculation(hv::hvIlluminance, true));
  Check(grid->ResetResult_(0));
  for (std::size_t i = 0; i < kGridValues.size(); ++i)
    Check(
        grid->IncreaseResult_(kGridValues[i], hv::hvIlluminance, 0, static_cast<std::int32_t>(i)));
  project->ResetRecalculate(false);
  return project;
}

inline std::shared_ptr<hv::Grid> GridOf(const hv::Project& project, std::int32_t index = 0) {
  return *project.Grids()->Item(index);
}

// The texts of a block, in order.
inline std::vector<std::string> TextsOf(const std::vector<hv::cad::EntityView>& texts) {
  std::vector<std::string> out;
  for (const hv::cad::EntityView& e : texts) out.push_back(e->As<hv::cad::TextData>()->text);
  return out;
}

}  // namespace cadtest
