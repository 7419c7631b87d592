// Drawings from others as a user meets them through the program's real
// start and its New/Open window: one whose single text comes in 80,000
// pieces of one letter (320 KB, read on the window's thread), and ones of
// 28,000 blocks and of 43,000 layers, open with the window answering as
// for ordinary lines of the same size, the window pinged every 50 ms; and a
// site plan holding hatches and a wipeout, which
// the view does not draw, says so in the status bar, once, at File > Attach
// CAD file and when a project naming it opens.
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "end_to_end_fixture.h"
#include "platform/cad/dxf.h"
#include "support/hang_guard.h"
#include "tests/cad/nested_dxf.h"
#include "varizove/cadview/frm_design.h"
#include "varizove/services/status_messages.h"

namespace endtoend {
namespace {

using namespace std::chrono_literals;

// The longest the window's thread went without serving its events while
// this lived, from a timer of 50 ms.
class Pinged {
 public:
  Pinged() {
    clock_.start();
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      longest_ = std::max(longest_, clock_.restart());
    });
    timer_.start(50);
  }
  double LongestSeconds() {
    longest_ = std::max(longest_, clock_.elapsed());
    return static_cast<double>(longest_) / 1000;
  }

 private:
  QElapsedTimer clock_;
  QTimer timer_;
  qint64 longest_ = 0;
};

std::string Entities(const std::string& body) {
  return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n";
}

class DrawingReading : public EndToEnd {
 protected:
  // A free project naming `drawing`, saved under `name`.
  QString ProjectNaming(const QString& drawing, const char* name) {
    auto project = hv::Project::Create();
    EXPECT_TRUE(project->Extras()->Count(1).ok());
    EXPECT_TRUE(project->Extras()->At(0, hv::ExtraValue::String(drawing.toStdU16String())).ok());
    const QString file = ProjectFile(name);
    EXPECT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
    return file;
  }
  // The project opened through File > Open; the longest the window did not answer.
  double OpenPinged(const QString& file) {
    AnswerOpen(file);
    const hvtest::HangGuard guard("opening " + file.toStdString(), 120s);
    Pinged pinged;
    Click("ID_OpenProject");
    QApplication::processEvents();
    return pinged.LongestSeconds();
  }
  const hv::cad::Document& Drawing() { return W().Children().design->Control().Drawing(); }
};

TEST_P(DrawingReading, OneTextOfManyPiecesOpensWithTheWindowAnswering) {
  std::string pieces;
  for (int i = 0; i < 80000; ++i) pieces += "3\nW\n";
  const std::string text = Entities("0\nMTEXT\n8\nNOTES\n10\n0\n20\n0\n30\n0\n40\n2.5\n" + pieces + "1\nEND\n");
  std::string lines;
  for (int i = 0; lines.size() + 60 < text.size(); ++i)
    lines += "0\nLINE\n8\nSITE\n10\n" + std::to_string(i % 1000) + "\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
  ASSERT_LT(text.size(), hv::cad::kLargeDrawingBytes) << "read on the window's thread";
  const QString longText = ProjectFile("one_text.dxf"), ordinary = ProjectFile("ordinary.dxf");
  std::ofstream(longText.toStdString(), std::ios::binary) << text;
  std::ofstream(ordinary.toStdString(), std::ios::binary) << Entities(lines);
  const QString namesLong = ProjectNaming(longText, "names one text.lpf");
  const QString namesOrdinary = ProjectNaming(ordinary, "names lines.lpf");

  AnswerNew(QStringLiteral("SUPER"));
  Start();
  ASSERT_TRUE(W().CurrentProject());
  // Each opened twice, the shortest kept: what the machine does beside is not charged.
  double control = 1e9, opened = 1e9;
  for (int round = 0; round < 2; ++round) {
    control = std::min(control, OpenPinged(namesOrdinary));
    ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();
    EXPECT_GT(Drawing().ModelSpaceEntities().Count(), 1000u);
    opened = std::min(opened, OpenPinged(namesLong));
    ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();
  }
  const hv::cad::EntityList& model = Drawing().ModelSpaceEntities();
  std::size_t texts = 0;
  for (std::size_t i = 0; i < model.Count(); ++i) {
    const hv::cad::EntityView e = model.Item(i);
    if (e->Layer() != "NOTES") continue;
    ++texts;
    ASSERT_NE(e->As<hv::cad::TextData>(), nullptr);
    EXPECT_EQ(e->As<hv::cad::TextData>()->text, std::string(80000, 'W') + "END");
  }
  EXPECT_EQ(texts, 1u);
  std::printf("window not answering: %.3f s for the text of 80,000 pieces, %.3f s for ordinary lines\n", opened,
              control);
  // It took over half a minute when each piece was looked for from the first.
  EXPECT_LE(opened, 3 * control + 0.1) << opened << " s against " << control << " s for ordinary lines";
  CheckClean();
}

// Drawings under the 4 MiB line whose cost is not in their bytes, 28,000
// blocks and 43,000 layers: each opens with the window answering as for
// ordinary lines of the same size (the blocks read on a job under the
// window that counts them, the layers, now read in the time of their
// bytes, on the window's thread), and is there whole.
TEST_P(DrawingReading, CostlyDrawingsUnderTheLineOpenWithTheWindowAnswering) {
  struct Case {
    const char* name;
    std::string text;
    std::function<std::size_t(const hv::cad::Document&)> counted;
    std::size_t count;
  };
  const Case cases[] = {
      {"28,000 blocks", cad_test::ManyBlocksDxf(28'000),
       [](const hv::cad::Document& d) { return d.BlockCount(); }, 28'000},
      {"43,000 layers", cad_test::ManyLayersDxf(43'000),
       [](const hv::cad::Document& d) {
         std::size_t layers = 0;
         for (std::size_t i = 0; i < d.LayerCount(); ++i)
           layers += d.LayerItem(i).Name().starts_with("LAYER_");
         return layers;
       },
       43'000},
  };
  AnswerNew(QStringLiteral("SUPER"));
  Start();
  ASSERT_TRUE(W().CurrentProject());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_LT(c.text.size(), hv::cad::kLargeDrawingBytes);
    const QString costly = ProjectFile((std::string(c.name) + ".dxf").c_str());
    const QString ordinary = ProjectFile((std::string(c.name) + " lines.dxf").c_str());
    std::ofstream(costly.toStdString(), std::ios::binary) << c.text;
    std::ofstream(ordinary.toStdString(), std::ios::binary)
        << cad_test::OrdinaryLinesDxf(c.text.size());
    const QString namesCostly =
        ProjectNaming(costly, (std::string("names ") + c.name + ".lpf").c_str());
    const QString namesOrdinary =
        ProjectNaming(ordinary, (std::string("names lines of ") + c.name + ".lpf").c_str());
    double control = 1e9, opened = 1e9, controlRead = 1e9, read = 1e9;
    for (int round = 0; round < 2; ++round) {
      QElapsedTimer clock;
      clock.start();
      control = std::min(control, OpenPinged(namesOrdinary));
      controlRead = std::min(controlRead, clock.restart() / 1000.0);
      ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();
      EXPECT_GT(Drawing().ModelSpaceEntities().Count(), 1000u);
      opened = std::min(opened, OpenPinged(namesCostly));
      read = std::min(read, clock.elapsed() / 1000.0);
      ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();
      EXPECT_EQ(c.counted(Drawing()), c.count);
    }
    std::printf(
        "%s: opened in %.3f s, the window unanswered at most %.3f s; ordinary lines of that size "
        "%.3f s, "
        "%.3f s\n",
        c.name, read, opened, controlRead, control);
    EXPECT_LE(opened, 3 * control + 0.1)
        << opened << " s against " << control << " s for ordinary lines";
  }
  CheckClean();
}

// The site plan: three hatches and a wipeout in model space, a solid hatch
// in the block of a tree.
TEST_P(DrawingReading, WhatTheViewDoesNotDrawIsSaidOnce) {
  const QString site = QStringLiteral(HV_TEST_DATA "/dxf/hatched_site.dxf");
  const QString said = QStringLiteral("Not drawn from the CAD file: 4 HATCH, 1 WIPEOUT");
  std::vector<QString> shown;
  mdlGlobal::ObserveStatusMessages([&shown](const QString& text) { shown.push_back(text); });
  AnswerNew(QStringLiteral("SUPER"));
  Start();
  ASSERT_TRUE(W().CurrentProject());
  shown.clear();
  presenter_.AnswerFile(site);
  Click("ID_AttachCADFile");
  EXPECT_EQ(W().CurrentProject()->Extras()->Count(), 1) << Status().toStdString();
  EXPECT_EQ(Status(), said);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), said), 1);
  SavePicture(modal_.Real() ? "drawing_not_drawn_real" : "drawing_not_drawn_scripted");

  // Opened again from a project naming it; and a project naming a drawing
  // that holds nothing undrawn says nothing of it.
  const QString names = ProjectNaming(site, "names the site.lpf");
  const QString plain = ProjectFile("plain.dxf");
  std::ofstream(plain.toStdString(), std::ios::binary)
      << Entities("0\nLINE\n8\nSITE\n10\n0\n20\n0\n30\n0\n11\n40\n21\n0\n31\n0\n");
  const QString namesPlain = ProjectNaming(plain, "names plain.lpf");
  for (const auto& [file, times] : {std::pair{names, 1}, std::pair{namesPlain, 0}}) {
    SCOPED_TRACE(file.toStdString());
    if (W().CurrentProject()->Changed()) presenter_.AnswerMessage(hv::widgets::MessageAnswer::No);
    shown.clear();
    AnswerOpen(file);
    Click("ID_OpenProject");
    ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();
    EXPECT_EQ(W().CurrentProject()->Extras()->Count(), 1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), said), times);
    EXPECT_EQ(Status() == said, times == 1) << Status().toStdString();
  }
  mdlGlobal::ObserveStatusMessages({});
  CheckClean();
}

INSTANTIATE_TEST_SUITE_P(BothWays, DrawingReading, ::testing::Values(StartPath::Scripted, StartPath::RealStart),
                         StartPathName);

}  // namespace
}  // namespace endtoend
