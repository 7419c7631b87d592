// The assistant's window, offscreen: its widgets follow the model, Alt+Down
// in a luminaire field opens the chooser, and pictures of three roads are
// saved for a person to look at.
#include "assistant_fixture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>

#include "controls/statebutton/state_button.h"
#include "platform/widgets/number_field.h"
#include "varizove/mainwindow/image_lists.h"
#include "varizove/services/app_state.h"
#include "varizove/services/form_procedures.h"
#include "varizove/services/road_pictures.h"
#include "varizove/standard/frm_standard_assistant.h"
#include "tests/support/picture_check.h"
#include "tests/support/scripted_presenter.h"
#include "tests/varizove/dialogs/refused_texts.h"

namespace standardtest {
namespace {

using namespace hv;

// The main window's own button pictures.
class PictureHost : public RecordingHost {
 public:
  QPixmap ButtonPicture(const QString& key) const override {
    const auto picture = images.Picture(key);
    return picture ? *picture : QPixmap();
  }
  hv::widgets::ImageList images = varizove::MakeButtonList();
};

class Window : public AssistantTest {
 protected:
  static void SetUpTestSuite() { (void)mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR); }
  static void TearDownTestSuite() { mdlGlobal::ReleaseTextObjects(); }

  static int Failures() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
  }

  void Save(QWidget& window, const QString& name) {
    hvtest::SavePicture(window.grab().toImage(), name);
  }
};

TEST_F(Window, SavedPicturesOfThreeRoads) {
  struct Case {
    const char* file;
    hvStandardType type;
    hvArrangement arrangement;
    bool shoulder;
    int picture;
    std::vector<Ctl> shown;
  } cases[] = {
      {"standard_assistant_cie30_2.png", hvCIE30_2Standard, hvSingleSidedLeft, false, 117,
       {kFixture0, kFlux0, kMF0, kHeight0, kSpacing, kRTable, kQo, kCount, kLane, kRoad}},
      {"standard_assistant_cen2004_twin_opposite.png", hvCEN2004Standard, hvTwinAndOpposite, true, 151,
       {kFixture0, kHeight0, kHeight1, kEmergency, kCentral, kAlternate, kCount}},
      {"standard_assistant_bs10_twin.png", hvBS10Standard, hvTwin, false, 112,
       {kFixture0, kEmergency, kCentral, kRTable, kCount}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto road = NewProject(c.type, c.arrangement);
    if (c.shoulder) {
      ASSERT_TRUE(road->HasAEmergency(true).ok());
      ASSERT_TRUE(road->Emergency(2.5f).ok());
    }
    PictureHost pictures;
    pictures.project = host.project;
    pictures.manager = host.manager;
    frmStandardAssistant form(pictures);
    form.show();
    EXPECT_EQ(form.Model().picture, c.picture);
    EXPECT_EQ(form.picStandard().Picture().toImage(),
              QPixmap::fromImage(*roadpictures::RoadPicture(c.picture)).toImage());
    for (Ctl ctl : c.shown) EXPECT_TRUE(form.Control(ctl)->isVisible()) << form.Model().fields[ctl].name.toStdString();
    EXPECT_FALSE(form.Control(kFixture2)->isVisible());
    EXPECT_EQ(form.Control(kFixture0)->pos(), QPoint(form.Model().fields[kFixture0].x, form.Model().fields[kFixture0].y));
    EXPECT_TRUE(form.cmdOk().isEnabled());
    EXPECT_EQ(form.picStandard().DrawnLines(), form.Model().laneLines);
    EXPECT_FALSE(form.Model().laneLines.empty());
    Save(form, QString::fromLatin1(c.file));
    form.close();
  }
}

// The one known exception: the right side set's height field stands
// between its height dimension line (x 427) and the picture's edge, 54
// pixels, and no place beside it is clear; the Italian and German captions
// ("Altezza di installazione", "Lichtpunkthöhe"), even at 6 points, are
// wider and stand over that line.
bool Excepted(const char* language, const QString& caption, const QLineF& line) {
  const double x = roadpictures::RoadFieldAnchors::kSetRight.height - 3;
  return QLatin1String(language) != QLatin1String("UK") && caption.startsWith(QStringLiteral("lblHeight")) &&
         line.x1() == x && line.x2() == x;
}

// Every caption over the road picture, for every arrangement of every
// standard, with and without a hard shoulder where the road has one, in
// English and in the two languages with the longest texts: its text covers
// no drawn line, lamp or pole, no field and no other caption, and stays on
// the picture. The texts are measured here with the captions' own fonts;
// the lines are the picture's dimension lines, the nearest poles with their
// arms and lamps, and the lane lines drawn over it. One picture per standard
// and language is saved as standard_assistant_captions_<standard>_<language>.png.
TEST_F(Window, CaptionsLeaveTheDrawingFieldsAndEachOtherClear) {
  const struct {
    const char* name;
    hvStandardType type;
    hvArrangement arrangement;
    bool shoulder;
  } roads[] = {
      {"cie30_2", hvCIE30_2Standard, hvSingleSidedRight, false}, {"cen", hvCENStandard, hvSingleSidedRight, false},
      {"cie140", hvCIE140Standard, hvSingleSidedRight, false},   {"cen2004", hvCEN2004Standard, hvSingleSidedRight, false},
      {"cen2004_hs", hvCEN2004Standard, hvSingleSidedRight, true}, {"bs2", hvBS2Standard, hvSingleSidedRight, false},
      {"bs3", hvBS3Standard, hvSingleSidedRight, false},          {"bs10", hvBS10Standard, hvTwin, false},
  };
  // Points of the line strictly inside the caption's text, a quarter pixel apart.
  const auto crosses = [](const QRectF& text, const QLineF& line) {
    const int steps = std::max(1, static_cast<int>(std::ceil(line.length() * 4)));
    for (int i = 0; i <= steps; ++i)
      if (text.contains(line.pointAt(static_cast<double>(i) / steps))) return true;
    return false;
  };
  for (const char* language : {"UK", "IT", "DE"}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(mdlGlobal::CreateUILanguage(language, HV_BIN_DIR).ok());
    for (const auto& road : roads) {
      SCOPED_TRACE(road.name);
      auto engineRoad = NewProject(road.type, road.arrangement);
      if (road.shoulder) {
        ASSERT_TRUE(engineRoad->HasAEmergency(true).ok());
        ASSERT_TRUE(engineRoad->Emergency(2.5f).ok());
      }
      PictureHost pictures;
      pictures.project = host.project;
      pictures.manager = host.manager;
      frmStandardAssistant form(pictures);
      form.show();
      bool saved = false, failedSaved = false;
      for (int button = 0; button < 12; ++button) {
        if (!form.optArrangement(button).isVisible()) continue;
        SCOPED_TRACE(button);
        const int failuresBefore = Failures();
        form.Model().SetArrangement(button, true);
        form.Sync();
        const auto contents = roadpictures::RoadPictureRecord(form.Model().picture);
        ASSERT_TRUE(contents.ok());
        roadpictures::DrawnShapes drawn = roadpictures::ShapesOfRoadPicture(*contents);
        drawn.lines.insert(drawn.lines.end(), form.Model().laneLines.begin(), form.Model().laneLines.end());
        QWidget& picture = form.picStandard();
        std::vector<std::pair<QString, QRect>> texts, fields;
        for (QWidget* child : picture.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
          if (child->isHidden()) continue;
          if (auto* label = qobject_cast<QLabel*>(child)) {
            if (label->text().isEmpty()) continue;
            const QFontMetrics metrics(label->font());
            texts.push_back({label->objectName(), QRect(label->pos(), QSize(metrics.horizontalAdvance(label->text()),
                                                                            label->height()))});
          } else {
            EXPECT_TRUE(picture.rect().contains(child->geometry()))
                << child->objectName().toStdString() << " leaves the picture";
            fields.push_back({child->objectName(), child->geometry()});
          }
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
          const auto& [name, box] = texts[i];
          const std::string what = name.toStdString() + " \"" +
                                   picture.findChild<QLabel*>(name)->text().toStdString() + "\"";
          EXPECT_TRUE(picture.rect().contains(box)) << what << " leaves the picture";
          for (std::size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(box.intersects(texts[j].second)) << what << " over " << texts[j].first.toStdString();
          for (const auto& [field, area] : fields) EXPECT_FALSE(box.intersects(area)) << what << " over " << field.toStdString();
          const QRectF inner = QRectF(box).adjusted(1, 1, -1, -1);
          for (const QLineF& line : drawn.lines) {
            if (Excepted(language, name, line)) continue;
            EXPECT_FALSE(crosses(inner, line)) << what << " over the line from (" << line.x1() << ", " << line.y1()
                                               << ") to (" << line.x2() << ", " << line.y2() << ")";
          }
          for (const QRectF& lamp : drawn.boxes) EXPECT_FALSE(inner.intersects(lamp)) << what << " over a lamp";
        }
        // The first arrangement, and the first that fails, for a person to see.
        const bool failed = Failures() > failuresBefore;
        if (!saved || (failed && !failedSaved)) {
          Save(form, QStringLiteral("standard_assistant_captions_%1_%2%3.png")
                         .arg(QLatin1String(road.name), QLatin1String(language),
                              failed ? QStringLiteral("_failed") : QString()));
          failedSaved = failedSaved || failed;
          saved = true;
        }
      }
      form.close();
    }
  }
  ASSERT_TRUE(mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR).ok());
}

TEST_F(Window, TheWidgetsFollowTheModelAndTheUsersChoices) {
  NewProject(hvCIE30_2Standard, hvSingleSidedLeft);
  frmStandardAssistant form(host);
  form.show();
  EXPECT_EQ(form.windowTitle(), "Assistant (Standard CIE 30.2)");
  EXPECT_TRUE(form.optArrangement(0).Value());
  EXPECT_FALSE(form.optArrangement(10).isVisible());
  // A click on a released arrangement button places its fields.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(&form.optArrangement(2), &press);
  QCoreApplication::sendEvent(&form.optArrangement(2), &release);
  EXPECT_EQ(form.Model().iArrangement, 2);
  EXPECT_FALSE(form.optArrangement(0).Value());
  EXPECT_EQ(form.Model().picture, 109);
  EXPECT_EQ(form.Control(kFixture0)->x(), 176);
  // Escape cancels.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &escape);
  EXPECT_TRUE(form.Model().unloaded);
  EXPECT_EQ(status.shown.back().second, mdlGlobal::kClear);
}

TEST_F(Window, AltDownInALuminaireFieldOpensTheChooser) {
  NewProject(hvCIE30_2Standard, hvSingleSidedLeft);
  frmStandardAssistant form(host);
  form.show();
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool opens;
  } cases[] = {{Qt::Key_Down, Qt::AltModifier, true},
               {Qt::Key_Down, Qt::NoModifier, false},
               {Qt::Key_Up, Qt::AltModifier, false},
               {Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier, false}};
  for (const Case& c : cases) {
    host.calls.clear();
    QKeyEvent key(QEvent::KeyPress, c.key, c.modifiers);
    QCoreApplication::sendEvent(form.Control(kFixture0), &key);
    EXPECT_EQ(host.calls.contains("ChooseMatrix"), c.opens) << c.key << " " << c.modifiers;
  }
}

// The flux is in klm: a lamp's 10.7 klm shows as it is (not rounded to 11)
// and a typed flux keeps its decimals.
TEST_F(Window, AFluxInKilolumensKeepsItsDecimals) {
  NewProject(hvCIE30_2Standard, hvSingleSidedLeft);
  frmStandardAssistant form(host);
  form.show();
  auto* field = qobject_cast<hv::widgets::NumberField*>(form.Control(kFlux0));
  ASSERT_NE(field, nullptr);
  form.Model().fields[kFlux0].number.Write(10.7);
  EXPECT_EQ(field->Text(), "10.700");
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, "12.35");
  ASSERT_TRUE(form.Model().fields[kFlux0].number.Value().has_value());
  EXPECT_DOUBLE_EQ(*form.Model().fields[kFlux0].number.Value(), 12.35);
}

// OK on a road the New dialog has just made: the first field without a
// number is named by its caption and takes the focus, and the message stays
// although the focus left OK.
TEST_F(Window, OkOnANewRoadNamesTheEmptyFieldAndFocusesIt) {
  host.project = Project::Create();
  ASSERT_TRUE(host.project->IsAStandard(true).ok());
  ASSERT_TRUE(Road()->Type(hvCEN2004Standard).ok());
  frmStandardAssistant form(host);
  form.show();
  form.activateWindow();
  form.Model().SetArrangement(0, true);
  for (Ctl c : {kCount, kLane, kSpacing, kHeight0, kOverhang0}) form.Model().fields[c].number.Write(3.0);
  form.Model().fields[kFlux0].number.Write(10.0);
  form.cmdOk().setFocus();
  form.cmdOk().click();
  EXPECT_FALSE(form.Model().unloaded);
  ASSERT_FALSE(status.shown.empty());
  EXPECT_EQ(status.shown.back().first, "Setback : The value enterred is not valid");
  EXPECT_EQ(status.shown.back().second, mdlGlobal::kError);
  EXPECT_EQ(form.focusWidget(), form.Control(kPole0));
}

// Every number the assistant writes to the road, emptied or typed as a text
// no field takes, is refused by OK by its caption, and the road stays as it
// was: an emptied field never goes to the road as 0.
TEST_F(Window, OkRefusesEveryTextAFieldCannotTake) {
  NewProject(hvCIE30_2Standard, hvSingleSidedLeft);
  const auto before = Stream();
  hv::testing::ScriptedPresenter presenter;
  frmStandardAssistant form(host);
  form.show();
  const QStringList tried = hvtest::ExpectOkRefusesEveryText(form, form.cmdOk(), presenter, [&] {
    EXPECT_FALSE(form.Model().unloaded);
    EXPECT_EQ(Stream(), before);
  });
  for (const char* caption : {"Flux (klm)", "MF", "Inclination", "Height", "Overhang", "Setback", "Spacing", "Lane width", "Qo"})
    EXPECT_TRUE(tried.contains(caption)) << caption << " of " << tried.join(", ").toStdString();
}

}  // namespace
}  // namespace standardtest
