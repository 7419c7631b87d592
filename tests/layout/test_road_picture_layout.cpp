// The captions on the road pictures of both assistants, in every language of
// the interface, opened as a user opens them from New: the standard-road
// assistant of every standard with each arrangement, driving side, hard
// shoulder and road between kerbs, before and after typing in its fields,
// and the search assistant of every standard with each arrangement and
// driving side. Each road is saved as pictures/road-pictures/<language>/...
// and its captions and fields checked (support/road_picture_check.h): every
// caption prints at the picture's own size or a point less at most, keeps
// two clear pixels from every line, pole and lamp and from the picture's
// edge, touches no field or other caption, and reads against what is
// painted under it with the contrast of ordinary text; no field hides a
// pole, a lamp or the dimension line it gives.
// The note a field gives at once under itself shows whole, beside the field.
#include "program_fixture.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QKeyEvent>
#include <QToolTip>

#include <iostream>
#include <set>
#include <span>
#include <vector>

#include "controls/statebutton/state_button.h"
#include "platform/widgets/number_field.h"
#include "support/picture_check.h"
#include "support/picture_folder.h"
#include "support/road_picture_check.h"
#include "varizove/search/frm_solutions_assistant.h"
#include "varizove/services/form_procedures.h"
#include "varizove/services/road_pictures.h"
#include "varizove/standard/frm_standard_assistant.h"
#include "window_catcher.h"

namespace layoutcheck {
namespace {

using hvtest::layout::RoadCaption;

// A key pressed and let go over `widget`, as the keyboard sends it.
void Key(QWidget& widget, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(&widget, &press);
  QApplication::sendEvent(&widget, &release);
}

// `text` typed over what `field` holds.
void TypeOver(QWidget& field, const QString& text) {
  field.setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(&field)) edit->selectAll();
  for (const QChar c : text) Key(field, c.isDigit() ? Qt::Key_0 + c.digitValue() : c.toUpper().unicode(), c);
}

// Captions that still ink the drawing, or strike a line, where their fields
// now stand, each beside a field that leaves it no clear place: a language,
// the views whose names begin with `view`, the caption. Reported on every
// run, to be cleared by moving their fields; every other caption must read
// clear, and an entry whose caption reads clear in every view it names
// fails the run: the table only shrinks.
struct KnownInking {
  const char* language;
  const char* view;
  const char* caption;
};
const std::vector<KnownInking> kKnownInking = {
    // The search's twin and opposite, driving on the left: the overhang's
    // three fields between the reserve's pole and the far pole of the left
    // row leave its long German caption no clear place.
    {"DE", "search-cen2004-b7-LH", "lblOverhang"},
    {"DE", "search-cen2004-b7-RH-shoulder", "lblOverhang"},
    {"DE", "search-cie30_2-b7-LH", "lblOverhang"},
    {"DE", "search-cie140-b7-LH", "lblOverhang"},
};

// Which entries of a table of known inkings the views checked in one
// language still need.
class KnownInkingLedger {
 public:
  explicit KnownInkingLedger(std::span<const KnownInking> table)
      : table_(table), named_(table.size()), needed_(table.size()) {}

  // Takes out of each list the findings the table excuses for `view` in
  // `language` (a finding begins with its caption's name) and gives them.
  QStringList Excuse(const QString& language, const QString& view, std::initializer_list<QStringList*> lists) {
    QStringList excused;
    for (std::size_t e = 0; e < table_.size(); ++e) {
      const KnownInking& k = table_[e];
      if (language != QLatin1String(k.language) || !view.startsWith(QLatin1String(k.view))) continue;
      named_[e] = true;
      for (QStringList* list : lists)
        for (qsizetype i = list->size() - 1; i >= 0; --i)
          if ((*list)[i].startsWith(QLatin1String(k.caption) + QLatin1Char(' '))) {
            excused << list->takeAt(i);
            needed_[e] = true;
          }
    }
    return excused;
  }

  // Each entry that named a checked view but excused nothing in any.
  QStringList Stale() const {
    QStringList stale;
    for (std::size_t e = 0; e < table_.size(); ++e)
      if (named_[e] && !needed_[e])
        stale << QStringLiteral("{\"%1\", \"%2\", \"%3\"}")
                     .arg(QLatin1String(table_[e].language), QLatin1String(table_[e].view),
                          QLatin1String(table_[e].caption));
    return stale;
  }

 private:
  std::span<const KnownInking> table_;
  std::vector<bool> named_, needed_;
};

// The ledger on findings of its own: an entry is stale once its caption
// reads clear in every view it names, whatever other entries and views the
// run has.
TEST(RoadPictureLayoutCheckTable, AnEntryClearInEveryViewItNamesIsStale) {
  const KnownInking table[] = {
      {"DE", "search-x-b7", "lblIdem"},      // fails in one of its two views: needed
      {"DE", "search-x-b6", "lblSpacing"},   // its views clear: stale
      {"DE", "search-x-b6", "lblOverhang"},  // another caption of the same view fails: still stale
      {"HU", "search-x-b7", "lblIdem"},      // another language, not checked: not named
      {"DE", "search-y", "lblSpacing"},      // no view checked: not named
      {"DE", "search-x-b7", "lblSpacing"},   // a caption whose name begins the same: stale
  };
  KnownInkingLedger ledger(table);
  struct View {
    const char* name;
    QStringList findings, inked;
    QStringList excused;
  } views[] = {
      {"search-x-b7-LH", {}, {}, {}},
      {"search-x-b7-LH-shoulder",
       {},
       {"lblIdem \"=\" inks 3 pixels of the drawing", "lblSpacingExtra \"x\" inks 1 pixels of the drawing"},
       {"lblIdem \"=\" inks 3 pixels of the drawing"}},
      {"search-x-b6-LH", {"lblRTable \"R\" touches the line"}, {}, {}},
  };
  for (View& v : views) {
    QStringList findings = v.findings, inked = v.inked;
    EXPECT_EQ(ledger.Excuse(QStringLiteral("DE"), QString::fromLatin1(v.name), {&findings, &inked}), v.excused)
        << v.name;
    // What the table does not excuse stays to fail the view.
    QStringList left = v.findings + v.inked;
    for (const QString& f : v.excused) left.removeOne(f);
    EXPECT_EQ(findings + inked, left) << v.name;
  }
  EXPECT_EQ(ledger.Stale(), QStringList({"{\"DE\", \"search-x-b6\", \"lblSpacing\"}",
                                         "{\"DE\", \"search-x-b6\", \"lblOverhang\"}",
                                         "{\"DE\", \"search-x-b7\", \"lblSpacing\"}"}));
}

class RoadPictureLayoutCheck : public ProgramInLanguage, public ::testing::WithParamInterface<const char*> {
 protected:
  QString Language() const { return QString::fromLatin1(GetParam()); }

  void Start() {
    StartIn(Language(), {WriteFreeProject(ProjectFile("car-park.lpf"))});
    ASSERT_TRUE(W().CurrentProject());
  }

  // A new project of `key` from the New/Open dialog; its assistant is handed to `look`.
  void New(const char* key, const char* assistant, WindowCatcher::Action look) {
    catcher_.Expect(QStringLiteral("frmOpen"), [key](QDialog& d) {
      auto& open = static_cast<mdlGlobal::frmOpen&>(d);
      emit open.lstNewIntl().keyClicked(QString::fromLatin1(key));
      open.cmdOpen().click();
    });
    catcher_.Expect(QString::fromLatin1(assistant), std::move(look));
    W().DispatchTool(QStringLiteral("ID_NewProject"));
    EXPECT_TRUE(catcher_.Missed().isEmpty()) << key << ": " << assistant << " did not open";
  }

  // The picture saved, then its captions checked; the findings name `view`.
  void Check(mdlGlobal::PictureBox& picture, int id, const std::vector<QLineF>& laneLines,
             const std::vector<RoadCaption>& captions, const QString& view) {
    QApplication::processEvents();
    const QImage shown = picture.grab().toImage();
    EXPECT_TRUE(shown.save(QString::fromStdString(hvtest::PictureFile(
        QStringLiteral("road-pictures/%1/%2.png").arg(Language(), view).toStdString()))))
        << view.toStdString();
    // One road per language in the window gallery (English its own folder,
    // each other language a folder below it), the one with the most
    // captions, twice the size for an eye to read every caption.
    if (view == QLatin1String("standard-cie140-b8-RH")) {
      const QImage readable = shown.scaled(shown.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
      const QString folder = Language() == QLatin1String("UK") ? QStringLiteral("windows")
                                                              : QStringLiteral("windows/") + Language();
      EXPECT_TRUE(readable.save(QString::fromStdString(
          hvtest::PictureFile((folder + QStringLiteral("/road-picture-readable.png")).toStdString()))));
    }
    hv::roadpictures::DrawnShapes drawn;
    QStringList findings;
    if (id != 0) {
      const auto contents = hv::roadpictures::RoadPictureRecord(id);
      ASSERT_TRUE(contents.ok()) << view.toStdString() << ": picture " << id;
      drawn = hv::roadpictures::ShapesOfRoadPicture(*contents);
      findings << hvtest::layout::RoadFieldFindings(*contents, hvtest::layout::RoadFields(picture));
    }
    drawn.lines.insert(drawn.lines.end(), laneLines.begin(), laneLines.end());
    findings << hvtest::layout::RoadCaptionFindings(picture, drawn, captions);
    QStringList inked = hvtest::layout::RoadCaptionInkFindings(picture);
    const QStringList known = ledger_.Excuse(Language(), view, {&findings, &inked});
    EXPECT_TRUE(findings.isEmpty()) << view.toStdString() << " in " << GetParam() << ":\n"
                                    << findings.join(QLatin1Char('\n')).toStdString();
    if (!known.isEmpty())
      std::cout << "still inking the drawing, " << view.toStdString() << " in " << GetParam() << ":\n"
                << known.join(QLatin1Char('\n')).toStdString() << "\n";
    EXPECT_TRUE(inked.isEmpty()) << view.toStdString() << " in " << GetParam() << ":\n"
                                 << inked.join(QLatin1Char('\n')).toStdString();
    const QStringList faint = hvtest::layout::RoadCaptionContrastFindings(picture);
    EXPECT_TRUE(faint.isEmpty()) << view.toStdString() << " in " << GetParam() << ":\n"
                                 << faint.join(QLatin1Char('\n')).toStdString();
    ++checked_;
  }

  // The note a field gives at once for `typed`: under the field, whole,
  // on the screen; its picture saved as `view`.
  void CheckNote(hv::widgets::NumberField& field, const QString& typed, const QString& view) {
    TypeOver(field, typed);
    QApplication::processEvents();
    QLabel* tip = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->inherits("QTipLabel") && top->isVisible()) tip = qobject_cast<QLabel*>(top);
    ASSERT_TRUE(tip) << view.toStdString() << ": no note under " << field.objectName().toStdString();
    EXPECT_EQ(QToolTip::text(), field.RefusalText());
    const QRect screen = field.screen()->availableGeometry();
    const QRect note = tip->geometry();
    const QPoint under = field.mapToGlobal(QPoint(0, field.height()));
    EXPECT_TRUE(screen.contains(note)) << view.toStdString() << ": the note leaves the screen";
    // Beside the field: from its left edge, moved left only as the screen's edge needs.
    EXPECT_EQ(note.left(), std::min(under.x(), screen.right() + 1 - note.width())) << view.toStdString();
    EXPECT_GE(note.top(), under.y()) << view.toStdString() << ": the note covers its field";
    // Every line of it shows, none wider than half the screen.
    EXPECT_LE(note.width(), screen.width() / 2) << view.toStdString();
    EXPECT_GE(tip->height(), tip->heightForWidth(tip->width())) << view.toStdString() << ": the note is cut";
    const QImage picture = tip->grab().toImage();
    EXPECT_TRUE(picture.save(QString::fromStdString(hvtest::PictureFile(
        QStringLiteral("road-pictures/%1/%2.png").arg(Language(), view).toStdString()))));
    // Text on the tip's ground: more than one colour in the picture.
    EXPECT_GE(hvtest::Examine(picture).colours, 2) << view.toStdString();
    QToolTip::hideText();
    field.selectAll();
    Key(field, Qt::Key_Delete);
  }

  // The table only shrinks: an entry whose caption now reads clear in every
  // view of this run that it names fails the run, named, to be deleted.
  void TearDown() override {
    if (!HasFatalFailure())
      for (const QString& entry : ledger_.Stale())
        ADD_FAILURE() << "kKnownInking entry " << entry.toStdString() << " reads clear in " << GetParam()
                      << " in every view it names: delete it";
    ProgramInLanguage::TearDown();
  }

  WindowCatcher catcher_;
  KnownInkingLedger ledger_{kKnownInking};
  int checked_ = 0;
};

// The standard-road assistant: every caption and the fields it names.
std::vector<RoadCaption> StandardCaptions(varizove::standard::frmStandardAssistant& road) {
  using namespace varizove::standard;
  std::vector<RoadCaption> captions;
  for (int i = 0; i < kControlCount; ++i) {
    const Ctl c = static_cast<Ctl>(i);
    if (road.Model().fields[c].kind != Kind::Label) continue;
    RoadCaption caption{qobject_cast<QLabel*>(road.Control(c)), {}};
    for (int j = 0; j < kControlCount; ++j)
      if (const Ctl f = static_cast<Ctl>(j); f != c && CaptionOf(f) == c) caption.fields.push_back(road.Control(f));
    captions.push_back(caption);
  }
  return captions;
}

// The road of one standard-road assistant: the standard's key in the New
// dialog and the name its pictures go by.
struct Standard {
  const char* key;
  const char* name;
};

const Standard kStandards[] = {{"CEN2004", "cen2004"}, {"CIE30_2", "cie30_2"}, {"CIE140", "cie140"},
                               {"BS2", "bs2"},         {"BS3", "bs3"},         {"BS10", "bs10"}};

TEST_P(RoadPictureLayoutCheck, StandardRoadAssistant) {
  Start();
  for (const Standard& standard : kStandards) {
    New(standard.key, "frmStandardAssistant", [&](QDialog& d) {
      auto& road = static_cast<varizove::standard::frmStandardAssistant&>(d);
      const std::vector<RoadCaption> captions = StandardCaptions(road);
      const auto check = [&](const QString& view) {
        Check(road.picStandard(), road.Model().picture, road.Model().laneLines, captions,
              QStringLiteral("standard-%1-%2").arg(QLatin1String(standard.name), view));
      };
      check(QStringLiteral("empty"));
      const bool drivingShown = road.findChild<QWidget*>(QStringLiteral("pnlDriving"))->isVisible();
      std::set<QString> seen;
      for (const int way : {0, 1}) {
        if (road.findChild<QWidget*>(QStringLiteral("pnlWay"))->isVisible()) road.optWay(way).Value(true);
        for (int button = 0; button < 12; ++button) {
          if (!road.optArrangement(button).isVisible() || !road.optArrangement(button).isEnabled()) continue;
          for (const int driving : {0, 1}) {
            if (driving == 1 && !drivingShown) continue;
            const QString view = QStringLiteral("b%1-%2").arg(button).arg(driving == 0 ? "LH" : "RH");
            if (!seen.insert(view).second) continue;
            if (drivingShown) road.optDriving(driving).Value(true);
            road.Model().bLuminance = true;
            road.optArrangement(button).Value(true);
            check(view);
            if (road.chkHS().isVisible() && road.chkHS().isEnabled()) {
              road.chkHS().click();
              check(view + QStringLiteral("-shoulder"));
              road.chkHS().click();
            }
            if (QLatin1String(standard.key) == QLatin1String("CEN2004")) {
              // Luminance not calculated: the road between its kerbs.
              road.Model().bLuminance = false;
              road.optArrangement(button).Value(true);
              check(view + QStringLiteral("-kerbs"));
              road.Model().bLuminance = true;
              road.optArrangement(button).Value(true);
            }
            // Typed values move no caption into the drawing.
            for (const char* name : {"txtCount", "txtLane", "txtOverhang0", "txtPole0", "txtSpacing"}) {
              auto* field = road.findChild<hv::widgets::NumberField*>(QString::fromLatin1(name));
              if (!field || !field->isVisible()) continue;
              TypeOver(*field, QStringLiteral("-12.5"));
            }
            check(view + QStringLiteral("-typed"));
          }
        }
      }
      // The arrangement button Tab reaches shows that it has the focus: a
      // ring of the highlight colour over its picture, saved to be seen.
      {
        hv::statebutton::StateButton& button = road.optArrangement(0);
        button.setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QImage focused = button.grab().toImage();
        EXPECT_TRUE(focused.save(QString::fromStdString(hvtest::PictureFile(
            QStringLiteral("road-pictures/%1/standard-%2-focus.png").arg(Language(), QLatin1String(standard.name))
                .toStdString()))));
        const QRgb ring = button.palette().color(QPalette::Highlight).rgb();
        int marked = 0;
        for (int x = 2; x < focused.width() - 2; ++x) marked += focused.pixel(x, 2) == ring;
        EXPECT_GE(marked, focused.width() - 5) << standard.name << ": no focus mark on the arrangement button";
      }
      // A text no key can mend is said at once under its field.
      if (auto* overhang = road.findChild<hv::widgets::NumberField*>(QStringLiteral("txtOverhang0"));
          overhang && overhang->isVisible())
        CheckNote(*overhang, QStringLiteral("1x"), QStringLiteral("standard-%1-note").arg(QLatin1String(standard.name)));
    });
  }
  EXPECT_GT(checked_, 100);
}

// The search assistant: every caption and the fields it names.
std::vector<RoadCaption> SearchCaptions(const QWidget& f) {
  const auto named = [&f](const char* name) { return f.findChild<QWidget*>(QString::fromLatin1(name)); };
  const auto range = [&](const char* label, const char* what) -> RoadCaption {
    const QByteArray w(what);
    return {qobject_cast<QLabel*>(named(label)), {named("txtMin" + w), named("txtMax" + w), named("txtStep" + w)}};
  };
  const auto single = [&](const char* label, const char* field) -> RoadCaption {
    RoadCaption caption{qobject_cast<QLabel*>(named(label)), {}};
    if (field) caption.fields.push_back(named(field));
    return caption;
  };
  return {single("lblFixture", "txtFixture"), range("lblInclination", "Inclination"),
          range("lblHeight", "Height"),       range("lblOverhang", "Overhang"),
          range("lblSpacing", "Spacing"),     single("lblRTable", "cboRTable"),
          single("lblQo", "txtQo"),           single("lblCount", "txtCount"),
          single("lblLane", "txtLane"),       single("lblRoad", "txtRoad"),
          single("lblEmergency", "txtEmergency"), single("lblCentral", "txtCentral"),
          single("lblMult", nullptr),         single("lblEqual", nullptr),
          single("lblIdem", nullptr)};
}

TEST_P(RoadPictureLayoutCheck, SearchAssistant) {
  Start();
  for (const Standard& standard : kStandards) {
    const QByteArray key = QByteArrayLiteral("SF") + standard.key;
    New(key.constData(), "frmSolutionsAssistant", [&](QDialog& d) {
      auto& f = static_cast<varizove::frmSolutionsAssistant&>(d);
      const auto button = [&d](const QString& name) { return d.findChild<hv::statebutton::StateButton*>(name); };
      auto* picture = d.findChild<mdlGlobal::PictureBox*>(QStringLiteral("picStandard"));
      auto* shoulder = d.findChild<QCheckBox*>(QStringLiteral("chkHS"));
      auto* driving = d.findChild<QWidget*>(QStringLiteral("pnlDriving"));
      auto* way = d.findChild<QWidget*>(QStringLiteral("pnlWay"));
      ASSERT_TRUE(picture && shoulder && driving && way);
      for (const RoadCaption& caption : SearchCaptions(d)) ASSERT_TRUE(caption.label);
      const std::vector<RoadCaption> captions = SearchCaptions(d);
      const auto check = [&](const QString& view) {
        Check(*picture, f.Model().Layout.picture, picture->DrawnLines(), captions, view);
      };
      std::set<QString> seen;
      for (const int w : {0, 1}) {
        if (way->isVisible()) button(QStringLiteral("optWay(%1)").arg(w))->Value(true);
        for (int b = 0; b < 10; ++b) {
          auto* arrangement = button(QStringLiteral("optArrangement(%1)").arg(b));
          if (!arrangement->isVisible() || !arrangement->isEnabled()) continue;
          for (const int side : {0, 1}) {
            if (side == 1 && !driving->isVisible()) continue;
            const QString view = QStringLiteral("search-%1-b%2-%3")
                                     .arg(QLatin1String(standard.name))
                                     .arg(b)
                                     .arg(side == 0 ? "LH" : "RH");
            if (!seen.insert(view).second) continue;
            if (driving->isVisible()) button(QStringLiteral("optDriving(%1)").arg(side))->Value(true);
            arrangement->Value(true);
            f.Model().txtCount.Write(2);
            f.Model().txtLane.Write(3.5);
            check(view);
            if (shoulder->isVisible() && shoulder->isEnabled()) {
              shoulder->click();
              check(view + QStringLiteral("-shoulder"));
              shoulder->click();
            }
          }
        }
      }
      if (auto* spacing = d.findChild<hv::widgets::NumberField*>(QStringLiteral("txtMinSpacing")); spacing->isVisible())
        CheckNote(*spacing, QStringLiteral("1x"), QStringLiteral("search-%1-note").arg(QLatin1String(standard.name)));
    });
  }
  EXPECT_GT(checked_, 50);
}

INSTANTIATE_TEST_SUITE_P(Languages, RoadPictureLayoutCheck,
                         ::testing::Values("UK", "DE", "Fr", "HU", "IT", "SP", "PT"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace layoutcheck
