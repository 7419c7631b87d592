// The batch assistant's state and rules without its window: a batch read and
// written back, what a category choice and a class query do to the panel,
// the fields a write refuses, the road width, the way and arrangement
// buttons and the "applicable" switch.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/core/stream.h"
#include "engine/standards/constraint.h"
#include "engine/standards/constraints.h"
#include "search_fixture.h"
#include "varizove/search/search_assistant_model.h"
#include "varizove/services/engine_error_text.h"

namespace {

using searchtest::SmallBatch;
using varizove::BatchField;
using varizove::CalcSwitch;
using varizove::SearchAssistantModel;
using Q = varizove::Quantity;

std::vector<std::uint8_t> Saved(hv::StandardBatch& batch) {
  hv::MemoryStream out;
  EXPECT_TRUE(batch.Save(out, false).ok());
  return out.Bytes();
}

// What the assistant shows of a batch and its constraint, as texts.
QStringList Shown(hv::StandardBatch& batch) {
  const auto f = varizove::ReadBatchFields(batch);
  EXPECT_TRUE(f);
  QStringList shown = QStringList(f->ranges.begin(), f->ranges.end());
  for (const auto* text :
       {&f->count, &f->lane, &f->road, &f->qo, &f->rTable, &f->central, &f->emergency})
    shown << text->value_or(QStringLiteral("-"));
  shown << QString::number(f->button) << QString::number(f->pointsPerLane.value_or(-1))
        << QString::number(f->cenMode.value_or(-1))
        << QString::number(f->hardShoulder.value_or(false));
  for (const auto& on : f->calc) shown << QString::number(on.value_or(false));
  shown << QString::number(batch.Driving())
        << QString::number(batch.DrivingDirections().value_or(hv::hvOneDirection));
  const auto& c = *batch.Constraint();
  const auto number = [](const hv::Result<hv::Variant>& v) {
    return v && !v->IsEmpty() ? QString::number(*v->ToFloat()) : QStringLiteral("-");
  };
  shown << QString::number(c.Applicable()) << number(c.LAve()) << number(c.Uo())
        << number(c.LAve2()) << QString::number(c.ToleranceUo().value_or(-1))
        << QString::number(c.ToleranceLAve().value_or(-1));
  const auto text = [](const hv::Text& t) {
    return t ? QString::fromStdU16String(*t) : QStringLiteral("(none)");
  };
  shown << text(c.Category()) << text(c.Description());
  return shown;
}

// A model over `batch` as the window loads it (the panel laid out for SR
// shown, no BS assistant) and activates it, with the list of points per lane
// the window offers (3 and 5).
struct Assistant {
  explicit Assistant(std::shared_ptr<hv::StandardBatch> b) : batch(std::move(b)) {
    model.PlacePanel(true, false);
    model.Activate({3, 5});
  }
  std::vector<hv::selection::hvFixture> Fixtures() const {
    hv::selection::hvFixtures records;
    varizove::CopyBatchLuminaires(records, *batch);
    std::vector<hv::selection::hvFixture> all;
    for (std::int32_t i = 1; i <= records.Count(); ++i) all.push_back(*records.Item(i));
    return all;
  }
  std::optional<varizove::WriteFailure> WriteBack() {
    return searchtest::WriteAndKeep(
        model.Entries(Fixtures()), *batch,
        [this](hv::Constraint& c, hv::hvStandardType t) { return model.PanelToConstraint(c, t); });
  }
  std::shared_ptr<hv::StandardBatch> batch;
  SearchAssistantModel model{[this] { return batch; }};
};

TEST(AssistantModel, ABatchReadIsWrittenBackUnchanged) {
  struct Case {
    const char* name;
    hv::hvStandardType type;
    std::function<void(hv::StandardBatch&)> dress;
  };
  const Case cases[] = {
      {"CEN 2004 with a hard shoulder", hv::hvCEN2004Standard,
       [](hv::StandardBatch& b) {
         ASSERT_TRUE(b.HasAEmergency(true).ok());
         ASSERT_TRUE(b.Emergency(2.5f).ok());
       }},
      // A category the constraints file does not hold (here there is none)
      // is the batch's own: it goes back as it came.
      {"CEN 2004 with an applicable constraint of a category of its own", hv::hvCEN2004Standard,
       [](hv::StandardBatch& b) {
         ASSERT_TRUE(b.Constraint()->Applicable(true).ok());
         ASSERT_TRUE(b.Constraint()->Category(hv::Text(u"Harbour road")).ok());
         ASSERT_TRUE(b.Constraint()->Description(hv::Text(u"Quay side")).ok());
         ASSERT_TRUE(b.Constraint()->LAve(hv::Variant(1.5)).ok());
         ASSERT_TRUE(b.Constraint()->ToleranceUo(5).ok());
         ASSERT_TRUE(b.Constraint()->LAve2(hv::Variant(0.75)).ok());
       }},
      {"CEN 2004 two directions, left driving", hv::hvCEN2004Standard,
       [](hv::StandardBatch& b) {
         ASSERT_TRUE(b.Driving(hv::hvLeftDriving).ok());
         ASSERT_TRUE(b.DrivingDirections(hv::hvTwoDirections).ok());
       }},
      {"BS2 twin with its central reserve", hv::hvBS2Standard,
       [](hv::StandardBatch& b) {
         ASSERT_TRUE(b.Arrangement(hv::hvTwin).ok());
         ASSERT_TRUE(b.CentralReserve(2.5f).ok());
       }},
      {"BS3 road width", hv::hvBS3Standard, [](hv::StandardBatch&) {}},
      {"CIE 30.2 with three points per lane and a third of a metre", hv::hvCIE30_2Standard,
       [](hv::StandardBatch& b) {
         ASSERT_TRUE(b.PointsPerLane(hv::hvThree).ok());
         ASSERT_TRUE(b.LaneWidth(1.0f / 3.0f + 3.0f).ok());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto batch = SmallBatch(c.type);
    c.dress(*batch);
    const QStringList before = Shown(*batch);
    Assistant a(batch);
    EXPECT_NE(a.model.ArrangementIndex, -1);
    EXPECT_FALSE(a.model.Loading);
    EXPECT_FALSE(a.WriteBack());
    EXPECT_EQ(Shown(*batch), before);
  }
}

TEST(AssistantModel, TheFieldsShowTheBatch) {
  auto batch = SmallBatch(hv::hvCEN2004Standard);
  ASSERT_TRUE(batch->HasAEmergency(true).ok());
  Assistant a(batch);
  const SearchAssistantModel& m = a.model;
  // SmallBatch: spacings 30 to 40 by 10, heights 8 to 10 by 2, overhang 0.5, inclination 0.
  const double ranges[4][3] = {{30, 40, 10}, {8, 10, 2}, {0.5, 0.5, 0}, {0, 0, 0}};
  for (int r = 0; r < 4; ++r)
    for (int p = 0; p < 3; ++p)
      EXPECT_EQ(a.model.Range(r, p).Value(), ranges[r][p]) << r << " " << p;
  EXPECT_EQ(m.txtCount.Value(), 2);
  EXPECT_EQ(m.txtLane.Value(), 3.5);
  EXPECT_EQ(m.txtQo.Value(), 0.07);
  EXPECT_EQ(m.cboRTable.Text(), QStringLiteral("rtable"));
  EXPECT_EQ(m.optArrangement.pressed, 2);  // single-sided right
  EXPECT_EQ(m.optArrangement.shown, 8);    // one direction
  EXPECT_TRUE(m.optDriving.visible && m.optWay.visible);
  EXPECT_TRUE(m.chkHS.value && m.chkHS.enabled);
  EXPECT_TRUE(m.Calc[CalcSwitch::Luminance]);
  EXPECT_TRUE(m.arrangementChosen);
}

// Each field the batch must have whole: an emptied range or hard shoulder
// may not be given by the user, and an emptied road field is refused by the
// write by name, with nothing written.
TEST(AssistantModel, ARefusedFieldIsNamed) {
  Assistant ranges(SmallBatch(hv::hvCEN2004Standard));
  for (int r = 0; r < 4; ++r)
    for (int p = 0; p < 3; ++p)
      EXPECT_FALSE(hv::widgets::Allows(ranges.model.Range(r, p).Rule(), std::nullopt))
          << r << " " << p;
  EXPECT_FALSE(hv::widgets::Allows(ranges.model.txtEmergency.Rule(), std::nullopt));

  struct Case {
    const char* name;
    std::function<void(SearchAssistantModel&)> spoil;
    BatchField field;
  };
  const Case cases[] = {
      {"empty Qo", [](SearchAssistantModel& m) { m.txtQo.Empty(); }, BatchField::Qo},
      {"empty lane width", [](SearchAssistantModel& m) { m.txtLane.Empty(); }, BatchField::Lane},
      {"empty lane count", [](SearchAssistantModel& m) { m.txtCount.Empty(); }, BatchField::Count},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto batch = SmallBatch(hv::hvCEN2004Standard);
    const auto before = Saved(*batch);
    Assistant a(batch);
    c.spoil(a.model);
    const auto failure = a.WriteBack();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->field, c.field);
    EXPECT_EQ(failure->status, hv::Code::DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Saved(*batch), before);
  }
}

TEST(AssistantModel, RoadWidthAndLaneLinesFollowTheCountAndTheLane) {
  Assistant a(SmallBatch(hv::hvCIE30_2Standard));
  SearchAssistantModel& m = a.model;
  int drawn = 0;
  m.lanesChanged = [&] { ++drawn; };
  m.txtCount.Write(3);
  EXPECT_EQ(m.txtRoad.Value(), 10.5);  // 3 x 3.5
  EXPECT_EQ(drawn, 1);
  m.txtLane.Write(3.25);
  EXPECT_EQ(m.txtRoad.Value(), 9.75);
  EXPECT_EQ(drawn, 1);  // the lines follow the count only
  m.txtLane.Empty();
  EXPECT_EQ(m.txtRoad.Value(), 9.75);  // an empty lane width leaves the last width
  m.txtCount.Write(12);
  EXPECT_EQ(m.LanesToDraw(), 8);  // the engine's lane range
}

TEST(AssistantModel, TwoDirectionsTakeAwayTheDividedArrangements) {
  auto batch = SmallBatch(hv::hvCEN2004Standard);
  ASSERT_TRUE(batch->Arrangement(hv::hvOppositeWithCentral).ok());
  Assistant a(batch);
  SearchAssistantModel& m = a.model;
  ASSERT_EQ(m.optArrangement.pressed, 6);
  int placedFor = -2;
  m.layoutChanged = [&] { placedFor = m.ArrangementIndex; };
  m.optWay.Press(0);
  EXPECT_EQ(m.optArrangement.shown, 5);
  EXPECT_EQ(m.optArrangement.pressed, 0);
  EXPECT_EQ(placedFor, 0);
  m.optWay.Press(1);
  EXPECT_EQ(m.optArrangement.shown, 8);
  EXPECT_EQ(m.optArrangement.pressed, 0);
}

// CEN 2004 categories: ME1 (locked), ME3b with a description and tolerance.
QString WriteCategories(const hvtest::TempFolder& dir) {
  const QString file = QString::fromStdString(dir.File("categories.lcf"));
  auto all = hv::Constraints::Create();
  all->Type(hv::hvCEN2004Standard);
  auto me1 = *all->Add();
  EXPECT_TRUE(me1->Category(hv::Text(u"ME1")).ok());
  EXPECT_TRUE(me1->LAve(hv::Variant(2.0)).ok());
  EXPECT_TRUE(me1->Locked(true).ok());
  auto me3b = *all->Add();
  EXPECT_TRUE(me3b->Category(hv::Text(u"ME3b")).ok());
  EXPECT_TRUE(me3b->LAve(hv::Variant(1.0)).ok());
  EXPECT_TRUE(me3b->VEMin(hv::Variant(3.0)).ok());
  EXPECT_TRUE(me3b->ToleranceLAve(10).ok());
  EXPECT_TRUE(me3b->Description(hv::Text(u"Traffic route")).ok());
  EXPECT_TRUE(all->Save(file.toStdU16String()).ok());
  return file;
}

class AssistantCategories : public ::testing::Test {
 protected:
  void SetUp() override {
    auto batch = SmallBatch(hv::hvCEN2004Standard);
    EXPECT_TRUE(batch->Constraint()->Applicable(true).ok());
    a = std::make_unique<Assistant>(batch);
    ASSERT_TRUE(a->model.LoadCategories(WriteCategories(dir), QStringLiteral("Free")));
  }
  hvtest::TempFolder dir;
  std::unique_ptr<Assistant> a;
};

TEST_F(AssistantCategories, ACategoryChoiceFillsThePanel) {
  SearchAssistantModel& m = a->model;
  EXPECT_EQ(m.CategoryNames(), QStringList({"Free", "ME1", "ME3b"}));
  m.Calc[CalcSwitch::VerticalIlluminance] = false;
  m.Value(Q::EMin).Write(9);
  m.SelectCategory(2);
  EXPECT_EQ(m.Value(Q::LAve).Value(), 1);
  EXPECT_EQ(m.Tolerance(Q::LAve).Value(), 10);
  EXPECT_EQ(m.Value(Q::VEMin).Value(), 3);
  EXPECT_FALSE(m.Value(Q::EMin).Value());  // CEN 2004's block holds it: ME3b has none
  EXPECT_EQ(m.txtDescription.Text(), QStringLiteral("Traffic route"));
  EXPECT_TRUE(m.Calc[CalcSwitch::VerticalIlluminance]);
  EXPECT_TRUE(m.saveCategoryEnabled);
  EXPECT_FALSE(m.Loading);

  // A locked category turns "Free" at the first edit; the values stay.
  m.SelectCategory(1);
  ASSERT_EQ(m.Value(Q::LAve).Value(), 2);
  m.Value(Q::Uo).Write(40);
  EXPECT_EQ(m.cboCategory.Index(), 0);
  EXPECT_EQ(m.Value(Q::LAve).Value(), 2);
  // The panel hands over its values under the category chosen.
  auto back = hv::Constraint::Create();
  ASSERT_TRUE(back->Applicable(true).ok());
  const auto st = m.PanelToConstraint(*back, hv::hvCEN2004Standard);
  ASSERT_TRUE(st.ok()) << static_cast<int>(st.code()) << " "
                       << mdlGlobal::EngineErrorText(st).toStdString();
  EXPECT_EQ(back->Category(), hv::Text(u"Free"));
  EXPECT_FLOAT_EQ(*back->Uo()->ToFloat(), 40.0f);
}

TEST_F(AssistantCategories, AClassQueryEmptiesItsThirtyFields) {
  SearchAssistantModel& m = a->model;
  for (auto& field : m.values) field.Write(7);
  for (auto& field : m.tolerances) field.Write(4);
  m.EmptyQueryFields();
  const std::set<Q> emptied = {Q::EMin,  Q::EAve,  Q::LMin,  Q::LAve,  Q::EUo,
                               Q::Uo,    Q::Ul,    Q::TI,    Q::SR,    Q::VEMin,
                               Q::VEAve, Q::SEMin, Q::SEAve, Q::CEMin, Q::CEAve};
  for (int i = 0; i < varizove::kQuantities; ++i) {
    const auto q = static_cast<Q>(i);
    SCOPED_TRACE(varizove::Info(q).name);
    EXPECT_EQ(!m.Value(q).Value(), emptied.count(q) == 1);
    EXPECT_EQ(!m.Tolerance(q).Value(), emptied.count(q) == 1);
  }

  // The match: the class's category whatever its case, its values in the
  // emptied fields; a class the file does not hold leaves the fields.
  for (auto& field : m.values) field.Write(7);
  EXPECT_TRUE(m.MatchClass(QStringLiteral("me3B")));
  EXPECT_EQ(m.cboCategory.Index(), 2);
  EXPECT_EQ(m.Value(Q::LAve).Value(), 1);
  EXPECT_FALSE(m.Value(Q::TI).Value());
  m.EmptyExtensionValues(2);  // keeps the semi-cylindrical values, empties the vertical ones
  EXPECT_FALSE(m.Value(Q::VEMin).Value());
  m.Value(Q::TI).Write(15);
  EXPECT_FALSE(m.MatchClass(QStringLiteral("ME9")));
  EXPECT_EQ(m.cboCategory.Index(), 0);
  EXPECT_EQ(m.Value(Q::TI).Value(), 15);
  EXPECT_FALSE(m.Loading);
}

TEST_F(AssistantCategories, TheApplicableSwitchEmptiesZeroesAndEnables) {
  SearchAssistantModel& m = a->model;
  m.SelectCategory(2);
  const auto clear = varizove::ClearSetOf(hv::hvCEN2004Standard);
  m.chkApplicable.Set(false);
  m.ApplicableClicked();
  EXPECT_FALSE(m.cboCategory.enabled);
  EXPECT_EQ(m.cboCategory.Index(), -1);
  EXPECT_FALSE(m.saveCategoryEnabled);
  EXPECT_FALSE(m.toleranceCaptionEnabled || m.cenQueryEnabled || m.hardShoulderFrameEnabled);
  for (Q q : clear) {
    EXPECT_FALSE(m.Value(q).Value());
    EXPECT_FALSE(m.Tolerance(q).Value());
    EXPECT_FALSE(m.Value(q).enabled || m.captionEnabled[static_cast<std::size_t>(q)]);
  }
  m.chkApplicable.Set(true);
  m.ApplicableClicked();
  EXPECT_EQ(m.cboCategory.Index(), 0);
  for (Q q : clear) {
    EXPECT_EQ(m.Tolerance(q).Value(), 0);
    EXPECT_TRUE(m.Tolerance(q).enabled);
  }
  EXPECT_TRUE(m.cenQueryEnabled && m.bsQueryEnabled && m.hardShoulderFrameEnabled);
}

}  // namespace
