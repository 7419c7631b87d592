// What the project report tests share: the text libraries of the build, a
// main window that records what the report window asks of it, and small
// projects made with the engine.
#pragma once

#include <QDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <variant>
#include <utility>
#include <vector>

#include "engine/hvcompute.h"
#include "platform/report/page_painter.h"
#include "platform/widgets/image_list.h"
#include "support/recording_sink.h"
#include "support/report_layout_check.h"
#include "varizove/report/section_builders.h"
#include "varizove/services/app_state.h"
#include "tests/support/fake_session.h"
#include "tests/support/interface_text_check.h"
#include "tests/support/picture_check.h"

namespace hv::reports::test {

using hvtest::Messages;
using hvtest::RecordingSink;

struct Pages {
  std::int32_t current, count;
  bool progress;
  bool operator==(const Pages&) const = default;
};

class RecordingHost : public ReportHost {
 public:
  QWidget* HostWindow() override { return &window; }
  const mdlGlobal::ProjectSession& Session() const override { return session.Of(project); }
  void ProcessReport(bool value) override {
    processReport = value;
    processReportHistory.push_back(value);
  }
  void UpdatePages(std::int32_t current, std::int32_t count, bool progress) override {
    pages.push_back({current, count, progress});
  }
  bool IsNodeChecked(const QString&) const override { return false; }
  bool ChildNodeChecked(const QString&) const override { return false; }
  void ModeDesign() override { ++modeDesign; }
  const mdlGlobal::AppSettings& ReportSettings() const override { return settings; }
  const hv::widgets::ImageList* ButtonImages() const override { return &images; }

  QWidget window;
  std::shared_ptr<hv::Project> project;
  hvtest::FakeSession session;
  bool processReport = false;
  std::vector<bool> processReportHistory;
  std::vector<Pages> pages;
  int modeDesign = 0;
  mdlGlobal::AppSettings settings;
  hv::widgets::ImageList images;
};

// The build's English libraries for the whole test.
class TextLibraries : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR).ok());
    ASSERT_TRUE(mdlGlobal::CreateReportLanguage("UK", HV_BIN_DIR).ok());
    ASSERT_TRUE(mdlGlobal::CreateBrandingCompany("Orvik", HV_BIN_DIR).ok());
  }
  void TearDown() override { mdlGlobal::ReleaseTextObjects(); }
};

// Page `page` of a run as a picture in the pictures folder, for a person to
// look at.
// A solution list's row as the packing leaves it: from the `anchor` on each
// printed caption stands where the one before it ends, with its field under
// it (the matrix name 60 twips in), the last ends within the page's 10368
// twips, and every page passes the report check (texts whole in their
// boxes, none over or against another).
inline void ExpectPackedRow(const report::Document& document, int anchor) {
  constexpr double kMargin = 723;
  std::vector<const report::TextItem*> captions;
  for (const auto& item : document.pages.front().items)
    if (const auto* text = std::get_if<report::TextItem>(&item);
        text && text->style->source.control.startsWith(QStringLiteral("lbl")) && text->style->source.band == QStringLiteral("Header") &&
        text->style->source.control != QStringLiteral("lblSolutions") && text->style->source.control != QStringLiteral("lblWarning") &&
        text->Clip().left() >= kMargin + anchor - 0.5)
      captions.push_back(text);
  std::sort(captions.begin(), captions.end(), [](const auto* a, const auto* b) { return a->Clip().left() < b->Clip().left(); });
  ASSERT_FALSE(captions.empty());
  for (std::size_t i = 1; i < captions.size(); ++i)
    EXPECT_NEAR(captions[i]->Clip().left(), captions[i - 1]->Clip().right(), 0.5) << captions[i]->style->source.control.toStdString();
  EXPECT_LE(captions.back()->Clip().right() - kMargin, 10368 + 0.5);
  for (const auto* caption : captions) {
    const QString field = QStringLiteral("txt") + caption->style->source.control.mid(3);
    const double inset = field == QStringLiteral("txtMatrix") ? 60 : 0;
    for (const auto& item : document.pages.front().items) {
      const auto* text = std::get_if<report::TextItem>(&item);
      if (text && text->style->source.control == field) {
        EXPECT_NEAR(text->Clip().left(), caption->Clip().left() + inset, 0.5) << field.toStdString();
      }
    }
  }
  for (const auto& page : document.pages)
    EXPECT_EQ(hvtest::layout::PageFindings(page).join(QLatin1Char('\n')).toStdString(), "");
}

inline void SavePage(const report::Document& document, int page, const char* name) {
  hvtest::SavePicture(report::PageImage(document.pages.at(static_cast<std::size_t>(page)), document.pageSize, 96),
                      QString::fromLatin1(name));
}

inline std::shared_ptr<hv::Configuration> AddConfiguration(hv::Project& project, bool enabled = true) {
  auto configuration = *project.Configurations()->Add();
  EXPECT_TRUE(configuration->Enabled(enabled).ok());
  return configuration;
}

inline std::shared_ptr<hv::Grid> AddGrid(hv::Project& project, std::vector<std::int32_t> calculations,
                                         bool enabled = true) {
  auto grid = *project.Grids()->Add();
  EXPECT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
  for (std::int32_t code : {hv::hvIlluminance, hv::hvLuminance, hv::hvIntensity, hv::hvRadialIlluminance,
                            hv::hvHemiCylindric, hv::hvHemiSpheric})
    EXPECT_TRUE(grid->Calculation(code, false).ok());
  for (std::int32_t code : calculations) EXPECT_TRUE(grid->Calculation(code, true).ok()) << code;
  EXPECT_TRUE(grid->Enabled(enabled).ok());
  return grid;
}

}  // namespace hv::reports::test
