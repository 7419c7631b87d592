// A CEN 2004 search as the engine stores one, for tests that need a project
// with many stored solutions: two lanes of 3.5 m, luminaires on the right,
// luminance and TI on an RT7 road (Qo 0.07), one MAT luminaire of 12 klm,
// ranges as given. The caller sets its constraint and fills its solutions,
// then saves it with SaveSearch.
#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "base/text.h"
#include "engine/photometry/fixture.h"
#include "engine/project/project.h"
#include "engine/standards/standard_batch.h"

namespace hvtest {

struct SearchRange {
  float from, to, step;
};

struct TwoLaneSearch {
  std::shared_ptr<hv::Project> project;
  std::shared_ptr<hv::StandardBatch> batch;
};

inline TwoLaneSearch NewTwoLaneSearch(const std::filesystem::path& matrix, SearchRange spacings,
                                      SearchRange heights, SearchRange overhangs) {
  auto project = hv::Project::Create();
  EXPECT_TRUE(project->HasABatch(true).ok());
  auto batch = std::dynamic_pointer_cast<hv::StandardBatch>(project->Batch().value());
  EXPECT_TRUE(batch->Type(hv::hvCEN2004Standard).ok());
  EXPECT_TRUE(batch->CountLanes(2).ok());
  EXPECT_TRUE(batch->LaneWidth(3.5f).ok());
  EXPECT_TRUE(batch->Arrangement(hv::hvSingleSidedRight).ok());
  EXPECT_TRUE(batch->Calculation_(hv::hvSTDLuminance | hv::hvSTDTI).ok());
  EXPECT_TRUE((*batch->RoadSurface())->Number(hv::Text(u"RT7")).ok());
  EXPECT_TRUE((*batch->RoadSurface())->Qo(0.07f).ok());
  auto fixture = hv::Fixture::Create();
  EXPECT_TRUE(fixture->Format(hv::hvMATFormat).ok());
  EXPECT_TRUE(fixture->Filename(hv::Utf8ToUtf16(matrix.string())).ok());
  EXPECT_TRUE(fixture->Flux(12).ok());
  EXPECT_TRUE(batch->Fixtures()->Append_(false, fixture.get()).ok());
  EXPECT_TRUE(batch->Spacings()->Set(spacings.from, spacings.to, spacings.step).ok());
  EXPECT_TRUE(batch->Heights()->Set(heights.from, heights.to, heights.step).ok());
  EXPECT_TRUE(batch->Overhangs()->Set(overhangs.from, overhangs.to, overhangs.step).ok());
  return {std::move(project), std::move(batch)};
}

inline QString SaveSearch(const TwoLaneSearch& search, const QString& file) {
  EXPECT_TRUE(search.project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  return file;
}

}  // namespace hvtest
