// The assistant's window, offscreen: its widgets follow the model, the
// captions on its road picture each stand beside their own field, Alt+Down
// in a luminaire field opens the chooser, and pictures of the roads are
// saved for a person to look at.
#include "assistant_fixture.h"
#include "support/format_folder.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "controls/statebutton/state_button.h"
#include "platform/widgets/number_field.h"
#include "varizove/mainwindow/image_lists.h"
#include "varizove/services/app_state.h"
#include "varizove/services/form_procedures.h"
#include "varizove/services/road_pictures.h"
#include "varizove/standard/frm_standard_assistant.h"
#include "tests/support/picture_check.h"
#include "tests/support/scripted_presenter.h"
#include "tests/varizove/dialogs/assistant_refusals.h"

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
    hvtest::SavePicture(window, name);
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
    // The model's places are the scene's, shown with the picture's room before it.
    constexpr int room = roadpictures::kRoadPictureRoom;
    EXPECT_EQ(form.Control(kFixture0)->pos(), QPoint(form.Model().fields[kFixture0].x + room, form.Model().fields[kFixture0].y));
    EXPECT_TRUE(form.cmdOk().isEnabled());
    std::vector<QLineF> shown;
    for (const QLineF& line : form.Model().laneLines) shown.push_back(line.translated(room, 0));
    EXPECT_EQ(form.picStandard().DrawnLines(), shown);
    EXPECT_FALSE(form.Model().laneLines.empty());
    Save(form, QString::fromLatin1(c.file));
    form.close();
  }
}

// The empty pixels between two rectangles, 0 when they touch.
double Apart(const QRect& a, const QRect& b) {
  const int dx = std::max({0, b.x() - (a.x() + a.width()), a.x() - (b.x() + b.width())});
  const int dy = std::max({0, b.y() - (a.y() + a.height()), a.y() - (b.y() + b.height())});
  return std::hypot(dx, dy);
}

// How far apart two colours are, the largest difference of a channel.
int Unlike(const QColor& a, const QColor& b) {
  return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// How far a colour is from every blend of two others, in RGB units.
double OffTheBlend(const QColor& c, const QColor& a, const QColor& b) {
  const double d[] = {double(b.red() - a.red()), double(b.green() - a.green()), double(b.blue() - a.blue())};
  const double v[] = {double(c.red() - a.red()), double(c.green() - a.green()), double(c.blue() - a.blue())};
  const double length = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  const double t = length > 0 ? std::clamp((v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / length, 0.0, 1.0) : 0.0;
  return std::hypot(v[0] - t * d[0], v[1] - t * d[1], v[2] - t * d[2]);
}

// Every caption over the road picture, for every arrangement of every
// standard, with and without a hard shoulder where the road has one, in
// English and in the two languages with the longest texts, reads as the
// caption of its own field: it stands within a few pixels of that field and
// nearer to it than to any other field, covers no field and no other
// caption, stays on the picture and prints at 7 points at least. Where it
// covers a drawn line, lamp or pole, it stands on an opaque patch that the
// text reads on. The texts are measured here with the captions' own fonts;
// the lines are the picture's dimension lines, the nearest poles with their
// arms and lamps, and the lane lines drawn over it. The first arrangement of
// each standard and language is saved as
// standard_assistant_captions_<standard>_<language>.png, the first with
// poles on both sides with "_both" after it.
TEST_F(Window, CaptionsStandBesideTheirOwnFieldsAndReadOverTheDrawing) {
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
  // How far a caption may stand from its field, in pixels.
  constexpr double kBeside = 3;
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
      // The fields each caption names.
      std::map<QString, std::vector<QString>> owned;
      for (int i = 0; i < kControlCount; ++i) {
        const Ctl c = static_cast<Ctl>(i);
        if (form.Model().fields[c].kind != Kind::Label && CaptionOf(c) != c)
          owned[form.Model().fields[CaptionOf(c)].name].push_back(form.Model().fields[c].name);
      }
      const auto pictureName = [&](const QString& suffix) {
        return QStringLiteral("standard_assistant_captions_%1_%2%3.png")
            .arg(QLatin1String(road.name), QLatin1String(language), suffix);
      };
      // A failure's picture from an earlier run would mislead.
      QFile::remove(hvtest::PicturePath(pictureName(QStringLiteral("_failed"))));
      bool saved = false, bothSaved = false, failedSaved = false;
      for (int button = 0; button < 12; ++button) {
        if (!form.optArrangement(button).isVisible()) continue;
        SCOPED_TRACE(button);
        const int failuresBefore = Failures();
        form.Model().SetArrangement(button, true);
        form.Sync();
        const auto contents = roadpictures::RoadPictureRecord(form.Model().picture);
        ASSERT_TRUE(contents.ok());
        roadpictures::DrawnShapes drawn = roadpictures::ShapesOfRoadPicture(*contents);
        mdlGlobal::PictureBox& picture = form.picStandard();
        drawn.lines.insert(drawn.lines.end(), picture.DrawnLines().begin(), picture.DrawnLines().end());
        const QImage shown = picture.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage bare = picture.Rendered();
        std::vector<std::pair<QLabel*, QRect>> texts;
        std::map<QString, QRect> fields;
        for (QWidget* child : picture.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
          if (child->isHidden()) continue;
          if (auto* label = qobject_cast<QLabel*>(child)) {
            if (label->text().isEmpty()) continue;
            // Its text as drawn, on one line or wrapped on two.
            const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
            texts.push_back({label, QFontMetrics(label->font())
                                        .boundingRect(label->contentsRect(), flags, label->text())
                                        .translated(label->pos())});
          } else {
            EXPECT_TRUE(picture.rect().contains(child->geometry()))
                << child->objectName().toStdString() << " leaves the picture";
            fields[child->objectName()] = child->geometry();
          }
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
          const auto& [label, box] = texts[i];
          const std::string what = label->objectName().toStdString() + " \"" + label->text().toStdString() + "\"";
          EXPECT_TRUE(picture.rect().contains(box)) << what << " leaves the picture";
          // Two captions side by side stand apart by more than a space, not to read as one.
          for (std::size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(box.adjusted(-5, 0, 5, 0).intersects(texts[j].second))
                << what << " over or run into " << texts[j].first->objectName().toStdString();
          for (const auto& [field, area] : fields) EXPECT_FALSE(box.intersects(area)) << what << " over " << field.toStdString();
          // Beside its own field, nearer to it than to any other.
          double own = std::numeric_limits<double>::infinity();
          for (const QString& field : owned[label->objectName()])
            if (fields.contains(field)) own = std::min(own, Apart(box, fields[field]));
          if (own != std::numeric_limits<double>::infinity()) {
            // A point under the picture's own print at the least, as a reader still reads it.
            EXPECT_GE(label->font().pointSizeF(), picture.font().pointSizeF() - 1 - 0.01)
                << what << " printed too small to read";
            EXPECT_LE(own, kBeside) << what << " stands away from its field";
            const auto& mine = owned[label->objectName()];
            for (const auto& [field, area] : fields) {
              if (std::find(mine.begin(), mine.end(), field) != mine.end()) continue;
              EXPECT_LT(own, Apart(box, area)) << what << " as near to " << field.toStdString() << " as to its own field";
            }
          }
          // Over the drawing only on a patch of its own, opaque, that its text reads on.
          const QRectF inner = QRectF(box).adjusted(1, 1, -1, -1);
          bool overDrawing = std::any_of(drawn.boxes.begin(), drawn.boxes.end(),
                                         [&](const QRectF& lamp) { return inner.intersects(lamp); });
          for (const QLineF& line : drawn.lines) overDrawing = overDrawing || crosses(inner, line);
          if (overDrawing) {
            // The patch has the picture's colour there, its text reads on
            // it, and no pixel of the line shows between the letters: each
            // is the patch's colour, the text's or a blend of the two.
            const QColor ground = hvtest::Examine(bare.copy(box)).common;
            const QColor text = label->palette().color(QPalette::WindowText);
            const QImage patched = shown.copy(box);
            const QColor patch = hvtest::Examine(patched).common;
            EXPECT_LE(Unlike(patch, ground), 8) << what << " over the drawing on " << patch.name().toStdString()
                                                << ", not on the picture's " << ground.name().toStdString();
            // Black on the picture's grass differs by about 75.
            EXPECT_GE(std::abs(ground.lightness() - text.lightness()), 64) << what << " on a patch too like its text";
            int strays = 0;
            for (int y = 0; y < patched.height(); ++y)
              for (int x = 0; x < patched.width(); ++x) strays += OffTheBlend(patched.pixelColor(x, y), patch, text) > 24;
            EXPECT_EQ(strays, 0) << what << " shows the drawing through its patch";
          }
        }
        // The first arrangement, the first with poles on both sides, and the
        // first that fails, for a person to see.
        const bool failed = Failures() > failuresBefore;
        const bool both = fields.contains(QStringLiteral("txtHeight0")) && fields.contains(QStringLiteral("txtHeight1"));
        const auto save = [&](const QString& suffix) { Save(form, pictureName(suffix)); };
        if (!saved) save(QString());
        if (both && !bothSaved) save(QStringLiteral("_both"));
        if (failed && !failedSaved) save(QStringLiteral("_failed"));
        saved = true;
        bothSaved = bothSaved || both;
        failedSaved = failedSaved || failed;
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
  EXPECT_EQ(form.Control(kFixture0)->x(), 176 + roadpictures::kRoadPictureRoom);
  // Escape cancels.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &escape);
  EXPECT_TRUE(form.Model().unloaded);
  EXPECT_EQ(status.shown.back().second, mdlGlobal::kClear);
}

// The fields over the road show their longest values whole, sign
// included: with the cursor after the last digit the first is still shown.
TEST_F(Window, TheRoadFieldsShowTheirLongestValuesWhole) {
  NewProject(hvCIE30_2Standard, hvSingleSidedLeft);
  frmStandardAssistant form(host);
  form.show();
  QApplication::processEvents();
  const struct {
    Ctl field;
    const char* longest;  // with "." for the decimal separator
  } cases[] = {{kOverhang0, "-1000.00"}, {kPole0, "-1000.00"}, {kHeight0, "1000.00"}, {kSpacing, "1000.00"}};
  for (const auto& c : cases) {
    auto* field = qobject_cast<hv::widgets::NumberField*>(form.Control(c.field));
    ASSERT_TRUE(field) << c.longest;
    if (field->isHidden()) continue;
    SCOPED_TRACE(field->objectName().toStdString());
    ASSERT_TRUE(field->SetText(QString::fromLatin1(c.longest).replace(QLatin1Char('.'), field->locale().decimalPoint())).ok());
    field->end(false);
    field->grab();  // the line edit scrolls as it paints
    EXPECT_EQ(field->cursorPositionAt(QPoint(4, field->height() / 2)), 0) << c.longest << " is cut";
  }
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

// A luminaire chosen from its field whose photometric file is not there is
// refused by name over the assistant: the slot keeps its luminaire and the
// field has the focus again.
TEST_F(Window, ALuminaireWithoutItsFileIsRefusedByNameAndTheSlotKeepsItsOwn) {
  NewProject(hvCIE30_2Standard, hvSingleSidedLeft);
  frmStandardAssistant form(host);
  form.show();
  const hvtest::FormatFolder files(hv::hvMATFormat, {});
  hv::selection::hvFixture gone;
  gone.ID = 12;
  gone.Number = "GONE12";
  gone.Description = "Lantern without its table";
  gone.Fmt = hv::hvMATFormat;
  gone.Flux = 8;
  gone.MF = 0.8f;
  host.chosen = gone;
  StandardAssistant& model = form.Model();
  const FixtureSlot before = model.fixtureSlots[0];
  const QString shown = model.fields[kFixture0].text.Text();
  hv::testing::ScriptedPresenter presenter;
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  form.Control(kFlux0)->setFocus();
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
  QCoreApplication::sendEvent(form.Control(kFixture0), &key);
  ASSERT_TRUE(host.calls.contains("ChooseMatrix"));
  const auto& said = presenter.Last<hv::widgets::MessageRequest>();
  EXPECT_EQ(said.text, QStringLiteral("Luminaire \"Lantern without its table\" : The photometric file can't be found: %1")
                           .arg(QString::fromStdString(files.Path("GONE12.mat").string())));
  EXPECT_EQ(said.title, mdlGlobal::BrandText(51));
  EXPECT_EQ(presenter.Pending(), 0u);
  EXPECT_EQ(model.fixtureSlots[0].ID, before.ID);
  EXPECT_EQ(model.fixtureSlots[0].Matrix, before.Matrix);
  EXPECT_EQ(model.fields[kFixture0].text.Text(), shown);
  EXPECT_EQ(form.focusWidget(), form.Control(kFixture0));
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
  form.Model().fixtureSlots[0].Matrix = QStringLiteral("M0");
  form.cmdOk().setFocus();
  hv::testing::ScriptedPresenter presenter;
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  form.cmdOk().click();
  EXPECT_FALSE(form.Model().unloaded);
  // Said over the assistant, where the user looks, and in the status bar.
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text, "Setback: The value enterred is not valid. Type a number from -1000 to 1000 with at most 2 decimals.");
  ASSERT_FALSE(status.shown.empty());
  EXPECT_EQ(status.shown.back().first, "Setback: The value enterred is not valid. Type a number from -1000 to 1000 with at most 2 decimals.");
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
  const QStringList tried = hvtest::ExpectOkRefusesEveryEntry(form, form.cmdOk(), presenter, [&] {
    EXPECT_FALSE(form.Model().unloaded);
    EXPECT_EQ(Stream(), before);
  });
  for (const char* caption : {"Flux (klm)", "MF", "Inclination", "Height", "Overhang", "Setback", "Spacing", "Lane width", "Qo"})
    EXPECT_TRUE(tried.contains(caption)) << caption << " of " << tried.join(", ").toStdString();
}

}  // namespace
}  // namespace standardtest
