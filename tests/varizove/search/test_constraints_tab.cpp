// The constraints tab over a real constraints file made here: the panel's
// switch, the categories and their saving, the change handling of the fields,
// the moves between panel and constraint, and the lighting-class queries with
// scripted assistants.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "assistants/frm_assistant_cen.h"
#include "engine/core/stream.h"
#include "engine/core/variant.h"
#include "engine/standards/constraint.h"
#include "engine/standards/constraints.h"
#include "platform/widgets/number_field.h"
#include "search_fixture.h"
#include "support/scripted_presenter.h"
#include "tests/support/interface_text_check.h"
#include "varizove/search/class_queries.h"
#include "varizove/services/help.h"
#include "platform/widgets/help_window.h"

namespace {

using hv::testing::ScriptedPresenter;
using hv::widgets::MessageAnswer;
using searchtest::AssistantTest;
using searchtest::AssistantWindow;
using searchtest::SmallBatch;
using varizove::CalcSwitch;
using varizove::frmSolutionsAssistant;
using Q = varizove::Quantity;

QByteArray FileBytes(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

hv::Status Put(hv::Constraint& c, const char* category, bool locked,
               std::initializer_list<std::pair<hv::Status (hv::Constraint::*)(const hv::Variant&), double>> values) {
  HV_TRY(c.Category(hv::Utf8ToUtf16(category)));
  for (const auto& [member, value] : values) HV_TRY((c.*member)(hv::Variant(value)));
  return c.Locked(locked);
}

// CEN 2004: ME1 (locked), ME3b, ME4a twice; CIE 30.2: Road A with a
// semi-cylindrical value that the CIE 30.2 panel does not show.
void WriteConstraintsFile(const QString& file) {
  auto all = hv::Constraints::Create();
  all->Type(hv::hvCEN2004Standard);
  using C = hv::Constraint;
  ASSERT_TRUE(Put(**all->Add(), "ME1", true, {{&C::LAve, 2.0}, {&C::Uo, 40}, {&C::Ul, 70}, {&C::TI, 10}}).ok());
  auto me3b = *all->Add();
  ASSERT_TRUE(Put(*me3b, "ME3b", false,
                  {{&C::LAve, 1.0}, {&C::Uo, 40}, {&C::TI, 15}, {&C::VEMin, 3}, {&C::CEMin, 2}, {&C::LAve2, 0.5}})
                  .ok());
  ASSERT_TRUE(me3b->ToleranceLAve(10).ok());
  ASSERT_TRUE(me3b->Description(hv::Text(u"Traffic route")).ok());
  ASSERT_TRUE(Put(**all->Add(), "ME4a", false, {{&C::LAve, 0.75}}).ok());
  ASSERT_TRUE(Put(**all->Add(), "ME4a", false, {{&C::LAve, 0.5}}).ok());
  all->Type(hv::hvCIE30_2Standard);
  ASSERT_TRUE(Put(**all->Add(), "Road A", false, {{&C::EMin, 5}, {&C::CEMin, 4}}).ok());
  ASSERT_TRUE(all->Save(file.toStdU16String()).ok());
}

// The constraint of `type` named `name` in the file, read by a second collection.
std::shared_ptr<hv::Constraint> Stored(const QString& file, hv::hvStandardType type, const char* name) {
  auto all = hv::Constraints::Create();
  all->Type(type);
  EXPECT_TRUE(all->Load(file.toStdU16String()).ok());
  const auto list = all->NewEnum_();
  for (const auto& c : *list)
    if (c->Category() == hv::Text(hv::Utf8ToUtf16(name))) return c;
  return nullptr;
}

float Number(const hv::Result<hv::Variant>& v) { return v && !v->IsEmpty() ? *v->ToFloat() : -1.0f; }

QStringList Entries(const QComboBox& list) {
  QStringList texts;
  for (int i = 0; i < list.count(); ++i) texts << list.itemText(i);
  return texts;
}

class ConstraintsTab : public AssistantTest {
 protected:
  void SetUp() override {
    AssistantTest::SetUp();
    WriteConstraintsFile(host.constraintsFile);
  }
  // A batch of `type` whose constraint is applicable.
  static std::shared_ptr<hv::StandardBatch> Applicable(hv::hvStandardType type) {
    auto batch = SmallBatch(type);
    EXPECT_TRUE(batch->Constraint()->Applicable(true).ok());
    return batch;
  }
  static int Index(const QComboBox& list, const char* text) { return list.findText(QString::fromLatin1(text)); }
};

TEST_F(ConstraintsTab, CategoriesOfACENBatchAreTheCEN2004Ones) {
  AssistantWindow& f = Load(Applicable(hv::hvCENStandard));
  EXPECT_EQ(f->Model().CategoryConstraints->Type(), hv::hvCEN2004Standard);
  EXPECT_EQ(Entries(*f.cboCategory), QStringList({"Free", "ME1", "ME3b", "ME4a", "ME4a"}));
  EXPECT_EQ(f.cboCategory->itemData(1).toInt(), 1);
  EXPECT_EQ(f.cboCategory->itemData(2).toInt(), 0);
  delete form.data();

  ScriptedPresenter presenter;
  host.constraintsFile = QString::fromStdString(dir.File("missing.lcf"));
  AssistantWindow& g = Load(Applicable(hv::hvCIE30_2Standard));
  EXPECT_EQ(Entries(*g.cboCategory), QStringList({"Free"}));
  ASSERT_EQ(presenter.Requests().size(), 1u);
  EXPECT_TRUE(std::holds_alternative<hv::testing::BeepRequest>(presenter.Requests()[0]));
}

TEST_F(ConstraintsTab, TheApplicableSwitchEmptiesZeroesAndEnables) {
  auto batch = Applicable(hv::hvCIE30_2Standard);
  ASSERT_TRUE(batch->Constraint()->EMin(hv::Variant(5.0)).ok());
  ASSERT_TRUE(batch->Constraint()->ToleranceTI(20).ok());
  ASSERT_TRUE(batch->Constraint()->Category(hv::Text(u"Custom")).ok());
  AssistantWindow& f = Load(batch);
  ASSERT_TRUE(f.chkApplicable->isChecked());
  EXPECT_EQ(f.Row(Q::EMin).value->Value(), 5);
  EXPECT_EQ(f.Row(Q::TI).tolerance->Value(), 20);
  EXPECT_EQ(f.cboCategory->currentIndex(), -1);  // a category the list does not hold
  // It is the batch's own: the write gives it back.
  const auto draft = f->WriteBatch(*batch);
  ASSERT_TRUE(draft);
  EXPECT_EQ(draft->Constraint()->Category(), hv::Text(u"Custom"));

  f->Model().EnableConstraint(false, true);
  for (Q q : {Q::EMin, Q::EAve, Q::LMin, Q::LAve, Q::EUo, Q::Uo, Q::Ul, Q::TI}) {
    EXPECT_TRUE(f.Row(q).value->IsEmpty());
    EXPECT_TRUE(f.Row(q).tolerance->IsEmpty());
    EXPECT_FALSE(f.Row(q).value->isEnabled());
    EXPECT_FALSE(f.Row(q).label->isEnabled());
  }
  EXPECT_EQ(f.cboCategory->currentIndex(), -1);
  EXPECT_FALSE(f.cmdSaveConstraint->isEnabled());
  EXPECT_FALSE(f.cboCategory->isEnabled());
  EXPECT_FALSE(f->Model().Loading);

  ASSERT_TRUE(f.Row(Q::EAve).value->SetText(QStringLiteral("7")).ok());
  f->Model().EnableConstraint(true, false);
  EXPECT_EQ(f.Row(Q::EAve).value->Value(), 7);
  for (Q q : {Q::EMin, Q::EAve, Q::LMin, Q::LAve, Q::EUo, Q::Uo, Q::Ul, Q::TI})
    EXPECT_EQ(f.Row(q).tolerance->Value(), 0);
  EXPECT_EQ(f.cboCategory->currentIndex(), 0);
  EXPECT_TRUE(f.cmdSaveConstraint->isEnabled());
  EXPECT_TRUE(f.Row(Q::EMin).value->isEnabled());
  EXPECT_FALSE(f->Model().Loading);
}

TEST_F(ConstraintsTab, BS2SRFollowsOnlyTheEnabling) {
  host.viewSR = false;
  auto batch = Applicable(hv::hvBS2Standard);
  AssistantWindow& f = Load(batch);
  EXPECT_TRUE(f.Row(Q::SR).value->isHidden());
  ASSERT_TRUE(f.Row(Q::SR).value->SetText(QStringLiteral("0.5")).ok());
  ASSERT_TRUE(f.Row(Q::SR).tolerance->SetText(QStringLiteral("9")).ok());
  f->Model().EnableConstraint(false, false);
  EXPECT_EQ(f.Row(Q::SR).value->Value(), 0.5);
  EXPECT_FALSE(f.Row(Q::SR).value->isEnabled());
  f->Model().EnableConstraint(true, false);
  EXPECT_EQ(f.Row(Q::SR).tolerance->Value(), 9);
  EXPECT_TRUE(f.Row(Q::SR).value->isEnabled());
  EXPECT_EQ(f.Row(Q::LAve).value->geometry().top(), 1050 / 15);
  EXPECT_EQ(f.Row(Q::TI).value->geometry().top(), 2175 / 15);
}

TEST_F(ConstraintsTab, AnUndefinedStandardShowsNoQuantity) {
  auto batch = SmallBatch(hv::hvCEN2004Standard);
  auto none = hv::StandardBatch::Create();
  AssistantWindow& f = Load(none);
  for (int i = 0; i < varizove::kQuantities - 4; ++i) EXPECT_TRUE(f.Row(static_cast<Q>(i)).label->isHidden());
  EXPECT_FALSE(f.lblTolerance->isHidden());
  EXPECT_TRUE(f.lblPercent->isHidden());
  f.chkApplicable->click();
  EXPECT_TRUE(f.cboCategory->isEnabled());
  EXPECT_TRUE(f.lblCategory->isEnabled());
  EXPECT_FALSE(f.lblTolerance->isEnabled());
  EXPECT_FALSE(f->Model().Loading);
}

TEST_F(ConstraintsTab, SavingCategories) {
  auto batch = Applicable(hv::hvCEN2004Standard);
  AssistantWindow& f = Load(batch);
  const QString& file = host.constraintsFile;
  ScriptedPresenter presenter;
  const auto save = [&] { f->cmdSaveConstraint_Click(); };
  const QByteArray original = FileBytes(file);

  // "Free" with an empty name or Cancel: nothing.
  f->Model().SelectCategory(0);
  presenter.AnswerInput(QString());
  save();
  presenter.AnswerInput(std::nullopt);
  save();
  EXPECT_EQ(FileBytes(file), original);
  // The name "Free" itself is refused, letter case counting.
  presenter.AnswerInput(QStringLiteral("Free"));
  presenter.AnswerMessage(MessageAnswer::Ok);
  save();
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text, QStringLiteral("You can't use this name"));
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().title, mdlGlobal::BrandText(51));
  // A locked category in any letter case is refused.
  f->Model().SelectCategory(0);
  presenter.AnswerInput(QStringLiteral("me1"));
  presenter.AnswerMessage(MessageAnswer::Ok);
  save();
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text, QStringLiteral("This constraint is locked !"));
  EXPECT_EQ(FileBytes(file), original);

  // "free" is a new category: one entry with data 0, in the file; the
  // selection looks for the name letter case aside and finds "Free" first.
  ASSERT_TRUE(f.Row(Q::LAve).value->SetText(QStringLiteral("1.25")).ok());
  ASSERT_TRUE(f.Row(Q::LAve2).value->SetText(QStringLiteral("0.4")).ok());
  f->Model().SelectCategory(0);
  presenter.AnswerInput(QStringLiteral("free"));
  save();
  EXPECT_EQ(Entries(*f.cboCategory).count(QStringLiteral("free")), 1);
  EXPECT_EQ(f.cboCategory->itemData(f.cboCategory->count() - 1).toInt(), 0);
  EXPECT_EQ(f.cboCategory->currentIndex(), 0);
  auto stored = Stored(file, hv::hvCEN2004Standard, "free");
  ASSERT_TRUE(stored);
  EXPECT_EQ(Number(stored->LAve()), 1.25f);
  EXPECT_EQ(Number(stored->LAve2()), 0.4f);
  EXPECT_FALSE(stored->Locked());
  ASSERT_TRUE(Stored(file, hv::hvCIE30_2Standard, "Road A"));  // other standards stay
  presenter.AnswerInput(QStringLiteral("Mine"));
  save();
  EXPECT_EQ(f.cboCategory->currentText(), QStringLiteral("Mine"));
  EXPECT_EQ(f.cboCategory->currentData().toInt(), 0);

  // An unlocked category: No changes nothing, Yes overwrites it with the
  // name as typed.
  f->Model().SelectCategory(0);
  ASSERT_TRUE(f.Row(Q::Uo).value->SetText(QStringLiteral("33")).ok());
  presenter.AnswerInput(QStringLiteral("me3B"));
  presenter.AnswerMessage(MessageAnswer::No);
  const QByteArray beforeNo = FileBytes(file);
  save();
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text, QStringLiteral("Override the category ?"));
  EXPECT_EQ(FileBytes(file), beforeNo);
  presenter.AnswerInput(QStringLiteral("me3B"));
  presenter.AnswerMessage(MessageAnswer::Yes);
  save();
  EXPECT_FALSE(Stored(file, hv::hvCEN2004Standard, "ME3b"));
  stored = Stored(file, hv::hvCEN2004Standard, "me3B");
  ASSERT_TRUE(stored);
  EXPECT_EQ(Number(stored->Uo()), 33.0f);
  EXPECT_EQ(Entries(*f.cboCategory).size(), 7);  // nothing appended for an overwrite
}

TEST_F(ConstraintsTab, OverwritingKeepsWhatTheStandardDoesNotShow) {
  auto batch = Applicable(hv::hvCIE30_2Standard);
  AssistantWindow& f = Load(batch);
  ScriptedPresenter presenter;
  f->Model().SelectCategory(Index(*f.cboCategory, "Road A"));
  EXPECT_EQ(f.Row(Q::EMin).value->Value(), 5);
  ASSERT_TRUE(f.Row(Q::EMin).value->SetText(QStringLiteral("6")).ok());
  presenter.AnswerMessage(MessageAnswer::Yes);
  f->cmdSaveConstraint_Click();
  const auto stored = Stored(host.constraintsFile, hv::hvCIE30_2Standard, "Road A");
  ASSERT_TRUE(stored);
  EXPECT_EQ(Number(stored->EMin()), 6.0f);
  EXPECT_EQ(Number(stored->CEMin()), 4.0f);
}

TEST_F(ConstraintsTab, ACENBatchStoresItsCategoriesWithTheHardShoulder) {
  auto batch = Applicable(hv::hvCENStandard);
  AssistantWindow& f = Load(batch);
  ScriptedPresenter presenter;
  EXPECT_TRUE(f.pnlHS->isHidden());
  ASSERT_TRUE(f.Row(Q::LAve).value->SetText(QStringLiteral("1.5")).ok());
  ASSERT_TRUE(f.Row(Q::TI2).value->SetText(QStringLiteral("12")).ok());
  f->Model().SelectCategory(0);
  presenter.AnswerInput(QStringLiteral("Urban"));
  f->cmdSaveConstraint_Click();
  const auto stored = Stored(host.constraintsFile, hv::hvCEN2004Standard, "Urban");
  ASSERT_TRUE(stored);
  EXPECT_EQ(Number(stored->LAve()), 1.5f);
  EXPECT_EQ(Number(stored->TI2()), 12.0f);
  // Writing the batch uses the CEN blocks, which have no hard shoulder.
  const auto draft = f->WriteBatch(*batch);
  ASSERT_TRUE(draft);
  EXPECT_EQ(Number(draft->Constraint()->LAve()), 1.5f);
  EXPECT_TRUE(draft->Constraint()->TI2()->IsEmpty());
}

TEST_F(ConstraintsTab, ARefusedToleranceOrAnUnreadableFileSavesNothing) {
  auto batch = Applicable(hv::hvCEN2004Standard);
  AssistantWindow& f = Load(batch);
  ScriptedPresenter presenter;
  const QByteArray original = FileBytes(host.constraintsFile);
  ASSERT_TRUE(f.Row(Q::TI).tolerance->SetText(QStringLiteral("150")).ok());
  f->Model().SelectCategory(0);
  presenter.AnswerInput(QStringLiteral("New"));
  f->cmdSaveConstraint_Click();
  EXPECT_EQ(Entries(*f.cboCategory).size(), 5);
  EXPECT_EQ(*f->Model().CategoryConstraints->Count(), 4);
  EXPECT_EQ(FileBytes(host.constraintsFile), original);
  EXPECT_EQ(status.messages.back().second, int(mdlGlobal::kError));
  delete form.data();

  // A file that exists but is no constraints file is never written over.
  {
    QFile damaged(host.constraintsFile);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a compound file");
  }
  AssistantWindow& g = Load(Applicable(hv::hvCEN2004Standard));
  g->Model().SelectCategory(0);
  presenter.AnswerInput(QStringLiteral("New"));
  g->cmdSaveConstraint_Click();
  EXPECT_EQ(FileBytes(host.constraintsFile), QByteArray("not a compound file"));
  EXPECT_EQ(status.messages.back(),
            std::make_pair(QStringLiteral("The file of constraints is not found or is not valid"), int(mdlGlobal::kError)));
}

TEST_F(ConstraintsTab, AFailedSaveTakesTheNewCategoryBack) {
  ScriptedPresenter presenter;  // the missing file beeps
  host.constraintsFile = QString::fromStdString(dir.File("no folder/Diririve.lcf"));
  AssistantWindow& f = Load(Applicable(hv::hvCEN2004Standard));
  ASSERT_TRUE(f.Row(Q::LAve).value->SetText(QStringLiteral("1")).ok());
  f->Model().SelectCategory(0);
  presenter.AnswerInput(QStringLiteral("New"));
  f->cmdSaveConstraint_Click();
  EXPECT_EQ(Entries(*f.cboCategory), QStringList({"Free"}));
  EXPECT_EQ(*f->Model().CategoryConstraints->Count(), 0);
  EXPECT_EQ(status.messages.back().second, int(mdlGlobal::kError));
}

TEST_F(ConstraintsTab, TheHardShoulderBoxSwapsSRForTheFrame) {
  AssistantWindow& f = Load(Applicable(hv::hvCEN2004Standard));
  ASSERT_FALSE(f.Row(Q::SR).value->isHidden());
  ASSERT_TRUE(f.pnlHS->isHidden());
  f.chkHS->click();
  EXPECT_FALSE(f.pnlHS->isHidden());
  EXPECT_TRUE(f.Row(Q::SR).value->isHidden());
  // The road is placed again with its hard shoulder.
  EXPECT_TRUE(f->Model().Layout.HardShoulderShown);
  EXPECT_FALSE(f.txtEmergency->isHidden());
  host.viewSR = false;
  f.chkHS->click();
  EXPECT_TRUE(f.pnlHS->isHidden());
  EXPECT_TRUE(f.Row(Q::SR).value->isHidden());  // SR is not shown in the main window
  f->Model().Loading = true;  // a fill: the box does nothing
  f.chkHS->click();
  EXPECT_TRUE(f.pnlHS->isHidden());
  f->Model().Loading = false;
}

TEST_F(ConstraintsTab, EditsTurnLockedCategoriesFreeAndSwitchesOn) {
  auto batch = Applicable(hv::hvCEN2004Standard);
  AssistantWindow& f = Load(batch);
  f->Model().Calc[CalcSwitch::VerticalIlluminance] = false;
  f->Model().SelectCategory(Index(*f.cboCategory, "ME1"));
  ASSERT_EQ(f.cboCategory->currentText(), QStringLiteral("ME1"));
  EXPECT_FALSE(f->Model().Calc[CalcSwitch::VerticalIlluminance]);  // the fill under Loading turned nothing on
  ASSERT_TRUE(f.Row(Q::VEMin).value->SetText(QStringLiteral("3")).ok());
  EXPECT_EQ(f.cboCategory->currentIndex(), 0);
  EXPECT_TRUE(f->Model().Calc[CalcSwitch::VerticalIlluminance]);
  EXPECT_EQ(f.Row(Q::LAve).value->Value(), 2);  // the values stay

  f->Model().SelectCategory(Index(*f.cboCategory, "ME1"));
  f->Model().Calc[CalcSwitch::HemiSpheric] = false;
  ASSERT_TRUE(f.Row(Q::SEMin).tolerance->SetText(QStringLiteral("5")).ok());
  EXPECT_EQ(f.cboCategory->currentIndex(), 0);
  EXPECT_FALSE(f->Model().Calc[CalcSwitch::HemiSpheric]);

  // An unlocked category stays; emptying a value turns no switch off.
  f->Model().SelectCategory(Index(*f.cboCategory, "ME3b"));
  f.Row(Q::TI).value->Empty();
  EXPECT_EQ(f.cboCategory->currentText(), QStringLiteral("ME3b"));
  EXPECT_TRUE(f->Model().Calc[CalcSwitch::TI]);
}

// The user steps through the category list with the arrow keys: each entry
// reached fills the panel, as a choice with the mouse does.
TEST_F(ConstraintsTab, ChoosingACategoryWithTheKeyboardFillsThePanel) {
  AssistantWindow& f = Load(Applicable(hv::hvCEN2004Standard));
  f.cboCategory->setFocus();
  f.cboCategory->setCurrentIndex(0);
  QTest::keyClick(f.cboCategory, Qt::Key_Down);
  EXPECT_EQ(f.cboCategory->currentText(), QStringLiteral("ME1"));
  EXPECT_EQ(f->Model().cboCategory.Index(), 1);
  EXPECT_EQ(f.Row(Q::LAve).value->Value(), 2);
  EXPECT_EQ(f.Row(Q::Ul).value->Value(), 70);
  QTest::keyClick(f.cboCategory, Qt::Key_Down);
  EXPECT_EQ(f.Row(Q::LAve).value->Value(), 1);  // ME3b
  EXPECT_EQ(f.txtDescription->text(), QStringLiteral("Traffic route"));
}

TEST_F(ConstraintsTab, ConstraintToPanelAndBack) {
  auto batch = Applicable(hv::hvCEN2004Standard);
  ASSERT_TRUE(batch->HasAEmergency(true).ok());
  AssistantWindow& f = Load(batch);
  ASSERT_TRUE(f.chkHS->isChecked());
  auto c = hv::Constraint::Create();
  ASSERT_TRUE(c->Applicable(true).ok());
  ASSERT_TRUE(c->EAve(hv::Variant(7.5)).ok());
  ASSERT_TRUE(c->SR(hv::Variant(0.5)).ok());
  ASSERT_TRUE(c->CEMin(hv::Variant(1.0 / 3.0)).ok());
  ASSERT_TRUE(c->Category(hv::Text(u"not listed")).ok());
  ASSERT_TRUE(c->Description(hv::Text(u"Hand made")).ok());
  f->Model().SelectCategory(Index(*f.cboCategory, "ME4a"));
  f->Model().ConstraintToPanel(*c, hv::hvCEN2004Standard);
  EXPECT_FALSE(f->Model().Calc[CalcSwitch::Luminance]);
  EXPECT_FALSE(f->Model().Calc[CalcSwitch::SR]);  // a hard shoulder
  EXPECT_TRUE(f->Model().Calc[CalcSwitch::HemiCylindric]);
  EXPECT_EQ(f.txtCount->Value(), 1);
  EXPECT_TRUE(f.cboRTable->isHidden());
  EXPECT_TRUE(f.txtQo->isHidden());
  EXPECT_EQ(f.cboCategory->currentText(), QStringLiteral("ME4a"));  // not in the list: kept
  EXPECT_EQ(f.txtDescription->text(), QStringLiteral("Hand made"));
  EXPECT_EQ(f.Row(Q::SR).value->Value(), 0.5);     // filled while hidden

  // Back into a constraint: the same singles; Category from the list.
  auto back = hv::Constraint::Create();
  ASSERT_TRUE(back->Applicable(true).ok());
  ASSERT_TRUE(f->Model().PanelToConstraint(*back, hv::hvCEN2004Standard).ok());
  EXPECT_EQ(*back->EAve(), *c->EAve());
  EXPECT_EQ(*back->CEMin(), *c->CEMin());
  EXPECT_TRUE(back->SR()->IsEmpty());  // its field is hidden
  EXPECT_TRUE(back->LMin()->IsEmpty());
  EXPECT_EQ(back->Category(), hv::Text(u"ME4a"));
  EXPECT_EQ(back->Description(), hv::Text(u"Hand made"));
  delete form.data();

  // CIE 140 leaves the vertical and hemispherical switches.
  AssistantWindow& g = Load(Applicable(hv::hvCIE140Standard));
  g->Model().Calc[CalcSwitch::VerticalIlluminance] = true;
  g->Model().Calc[CalcSwitch::HemiSpheric] = true;
  g->Model().ConstraintToPanel(*c, hv::hvCIE140Standard);
  EXPECT_TRUE(g->Model().Calc[CalcSwitch::VerticalIlluminance]);
  EXPECT_TRUE(g->Model().Calc[CalcSwitch::HemiSpheric]);
  EXPECT_TRUE(g->Model().Calc[CalcSwitch::SR]);
}

// A CEN class assistant that answers as told and records what it was given.
struct Script {
  int made = 0;
  std::vector<std::pair<int, QString>> captions;
  bool cancelled = false;
  QString cls;
  QWidget* parent = nullptr;
};

class ScriptedCEN : public varizove::CENClassAssistant {
 public:
  explicit ScriptedCEN(Script& s) : s_(s) {}
  void Ressource(int index, const QString& text) override { s_.captions.emplace_back(index, text); }
  void Start(QWidget* parent) override { s_.parent = parent; }
  bool HasCancelled() const override { return s_.cancelled; }
  QString CENClass() const override { return s_.cls; }

 private:
  Script& s_;
};

class ScriptedBS : public varizove::BSClassAssistant {
 public:
  ScriptedBS(QString cls, int extension) : cls_(std::move(cls)), extension_(extension) {}
  void start(QWidget*) override {}
  std::optional<bool> HasCancelled() const override { return false; }
  QString CENClass() const override { return cls_; }
  int ExtensionClass() const override { return extension_; }

 private:
  QString cls_;
  int extension_;
};

class ClassQueries : public ConstraintsTab {
 protected:
  void SetUp() override {
    ConstraintsTab::SetUp();
    before_ = varizove::InstallCENAssistantFactory([this]() -> hv::Result<std::unique_ptr<varizove::CENClassAssistant>> {
      ++script.made;
      return std::unique_ptr<varizove::CENClassAssistant>(std::make_unique<ScriptedCEN>(script));
    });
  }
  void TearDown() override {
    varizove::InstallCENAssistantFactory(before_);
    ConstraintsTab::TearDown();
  }
  Script script;
  varizove::CENAssistantFactory before_;
};

TEST_F(ClassQueries, TheProgramsFactoryMakesTheSuitesAssistant) {
  varizove::InstallCENAssistantFactory(before_);
  auto made = varizove::CreateCENAssistant();
  ASSERT_TRUE(made);
  EXPECT_FALSE((*made)->HasCancelled());
  EXPECT_TRUE((*made)->CENClass().isEmpty());
  auto second = varizove::CreateCENAssistant();
  ASSERT_TRUE(second);
  EXPECT_NE(made->get(), second->get());
}

// The program's own factory behind the CEN query: the real wizard, driven by
// code while it is modal.
class RealCENQuery : public ConstraintsTab {
 protected:
  // Runs the query with `during` acting on the shown wizard; a wizard left
  // open is cancelled so that the test cannot hang.
  void Query(AssistantWindow& f, const std::function<void(hv::cen::frmAssistantCEN&)>& during) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      auto* wizard = qobject_cast<hv::cen::frmAssistantCEN*>(QApplication::activeModalWidget());
      ASSERT_NE(wizard, nullptr);
      ran = true;
      during(*wizard);
      if (wizard->isVisible()) {
        ADD_FAILURE() << "the wizard was left open";
        wizard->reject();
      }
    });
    f->cmdQueryConstraint_Click();
    EXPECT_TRUE(ran);
  }
  static void Click(hv::cen::frmAssistantCEN& w, const char* name, int element = -1) {
    auto* b = qobject_cast<QAbstractButton*>(w.Control(QString::fromLatin1(name), element));
    ASSERT_NE(b, nullptr) << name << " " << element;
    b->click();
  }
  static bool Shows(hv::cen::frmAssistantCEN& w, const char* name) {
    QWidget* c = w.Control(QString::fromLatin1(name));
    return c && c->isVisible();
  }
  // Situation A1, dry, traffic and ambient element 0: ME5.
  static void AnswerME5(hv::cen::frmAssistantCEN& w) {
    Click(w, "optSituation", 0);
    Click(w, "cmdNextCh");
    Click(w, "optA1WD", 0);
    Click(w, "optTrafficA1", 0);
    Click(w, "optLumA1", 0);
    ASSERT_TRUE(Shows(w, "pnlME"));
    Click(w, "cmdOkCh");
  }
};

// F1 in the wizard, on any of its steps, opens its page of the program's help.
TEST_F(RealCENQuery, F1OpensTheAssistantsPageOfTheHelp) {
  AssistantWindow& f = Load(Applicable(hv::hvCEN2004Standard));
  mdlGlobal::SetHelpFile(QStringLiteral(HV_BIN_DIR "/help/varizove"));
  // The page F1 opens where the keys go now; empty when none opens.
  const auto pressF1 = [](hv::cen::frmAssistantCEN& w) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == &w ? focus : static_cast<QWidget*>(&w), Qt::Key_F1);
    hv::widgets::HelpWindow* help = mdlGlobal::frmHelp();
    const QString page = help && help->isVisible() ? help->CurrentPage() : QString();
    if (help) help->hide();
    return page;
  };
  QStringList pages;
  Query(f, [&](hv::cen::frmAssistantCEN& w) {
    pages << pressF1(w);
    Click(w, "optSituation", 0);
    Click(w, "cmdNextCh");
    pages << pressF1(w);
    // The wizard goes on as before.
    EXPECT_TRUE(w.isVisible());
    Click(w, "cmdCancelCh");
  });
  EXPECT_EQ(pages, QStringList({"cen.html", "cen.html"}));
  mdlGlobal::SetHelpOwner(nullptr);
  mdlGlobal::SetHelpFile({});
}

TEST_F(RealCENQuery, CancelChangesNothingAndOkOnME5MatchesItsCategory) {
  AssistantWindow& f = Load(Applicable(hv::hvCEN2004Standard));
  f->Model().SelectCategory(Index(*f.cboCategory, "ME3b"));
  const auto fields = [&] {
    QStringList texts;
    for (int i = 0; i < varizove::kQuantities; ++i)
      texts << f.Row(static_cast<Q>(i)).value->Text() << f.Row(static_cast<Q>(i)).tolerance->Text();
    return texts << f.cboCategory->currentText() << f.txtDescription->text();
  };
  const QStringList before = fields();
  Query(f, [](hv::cen::frmAssistantCEN& w) {
    EXPECT_EQ(w.windowTitle(), QStringLiteral("CEN Assistant"));  // the text handed at index 0
    EXPECT_TRUE(Shows(w, "pnlChoice"));
    Click(w, "cmdCancelCh");
  });
  EXPECT_EQ(fields(), before);

  // Situation A1, dry, traffic and ambient element 0: ME5, which the file does
  // not hold: "Free" and a beep.
  ScriptedPresenter presenter;
  Query(f, AnswerME5);
  EXPECT_EQ(f.cboCategory->currentIndex(), 0);
  ASSERT_EQ(presenter.Requests().size(), 1u);  // the error's beep
  EXPECT_TRUE(std::holds_alternative<hv::testing::BeepRequest>(presenter.Requests()[0]));
  EXPECT_EQ(status.messages.back(),
            std::make_pair(QStringLiteral("The constraint file has no category \"ME5\" for this standard"),
                           int(mdlGlobal::kError)));
  // The fields keep what ME3b gave them.
  EXPECT_EQ(fields().mid(0, fields().size() - 2), before.mid(0, before.size() - 2));

  // Every query makes a fresh wizard: it opens on the situation step, not on
  // the set just answered.
  Query(f, [](hv::cen::frmAssistantCEN& w) {
    EXPECT_TRUE(Shows(w, "pnlChoice"));
    ASSERT_NE(w.Control(QStringLiteral("pnlA1")), nullptr);
    EXPECT_FALSE(Shows(w, "pnlA1"));
    Click(w, "cmdCancelCh");
  });
}

// The category the file lacks is said in the interface's language, and the
// text check of the program hears the status bar say it.
TEST_F(RealCENQuery, ACategoryTheFileLacksIsToldInTheInterfacesLanguage) {
  ASSERT_TRUE(mdlGlobal::CreateUILanguage("PT", HV_BIN_DIR).ok());
  AssistantWindow& f = Load(Applicable(hv::hvCEN2004Standard));
  ScriptedPresenter presenter;
  Query(f, AnswerME5);
  EXPECT_EQ(f.cboCategory->currentIndex(), 0);
  ASSERT_FALSE(status.messages.empty());
  EXPECT_EQ(status.messages.back(),
            std::make_pair(QString::fromUtf8("O ficheiro de restrições não tem a categoria «ME5» para esta norma"),
                           int(mdlGlobal::kError)));
  delete form.data();
  ASSERT_TRUE(mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR).ok());
}

// The query over the constraint file the build delivers, as a new user has it.
class DeliveredCENQuery : public RealCENQuery {
 protected:
  void SetUp() override {
    RealCENQuery::SetUp();
    QFile::remove(host.constraintsFile);
    ASSERT_TRUE(QFile::copy(QStringLiteral(HV_BIN_DIR "/Diririve.lcf"), host.constraintsFile));
  }
};

TEST_F(DeliveredCENQuery, TheAssistantsMEClassSelectsItsCategory) {
  for (hv::hvStandardType type : {hv::hvCEN2004Standard, hv::hvCIE140Standard}) {
    AssistantWindow& f = Load(Applicable(type));
    // Situation A1, dry, traffic and ambient element 0: ME5 (EN 13201-2:
    // L 0.5 cd/m2, Uo 0.35, Ul 0.4, TI 15 %, SR 0.5).
    Query(f, AnswerME5);
    EXPECT_EQ(f.cboCategory->currentText(), QStringLiteral("ME5")) << type;
    EXPECT_EQ(f.Row(Q::LAve).value->Value(), 0.5);
    EXPECT_EQ(f.Row(Q::Uo).value->Value(), 35);
    EXPECT_EQ(f.Row(Q::Ul).value->Value(), 40);
    EXPECT_EQ(f.Row(Q::TI).value->Value(), 15);
    EXPECT_TRUE(f.Row(Q::EAve).value->IsEmpty());
    delete form.data();
  }
}

// The words of the assistant's classes and categories in each language of
// the interface: "Free" heads the list, and the delivered ME5 class shows
// its description in that language though the file holds it in English.
TEST_F(DeliveredCENQuery, TheClassesAndFreeReadInEveryLanguage) {
  const struct {
    const char* code;
    const char* free;
    const char* me5;
  } cases[] = {
      {"UK", "Free", "EN 13201-2 lighting class ME5"},
      {"DE", "Frei", "Beleuchtungsklasse ME5 nach EN 13201-2"},
      {"Fr", "Libre", "Classe d'éclairage ME5 de l'EN 13201-2"},
      {"HU", "Szabad", "EN 13201-2 szerinti ME5 világítási osztály"},
      {"IT", "Libero", "Classe di illuminazione ME5 della EN 13201-2"},
      {"PT", "Livre", "Classe de iluminação ME5 da EN 13201-2"},
      {"SP", "Libre", "Clase de alumbrado ME5 de la EN 13201-2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    ASSERT_TRUE(mdlGlobal::CreateUILanguage(QString::fromLatin1(c.code), HV_BIN_DIR).ok());
    AssistantWindow& f = Load(Applicable(hv::hvCEN2004Standard));
    EXPECT_EQ(f.cboCategory->itemText(0), QString::fromUtf8(c.free));
    Query(f, AnswerME5);
    EXPECT_EQ(f.cboCategory->currentText(), QStringLiteral("ME5"));
    EXPECT_EQ(f.txtDescription->text(), QString::fromUtf8(c.me5));
    // Written back unchanged, the description stays as the file holds it.
    auto back = hv::Constraint::Create();
    ASSERT_TRUE(back->Applicable(true).ok());
    ASSERT_TRUE(f->Model().PanelToConstraint(*back, hv::hvCEN2004Standard).ok());
    EXPECT_EQ(back->Description(), hv::Text(u"EN 13201-2 lighting class ME5"));
    delete form.data();
  }
  ASSERT_TRUE(mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR).ok());
}

// A search stored while the interface was German ("Frei", the class's
// description) read with the interface in Portuguese: the list shows its
// "Livre" chosen and the description reads in Portuguese; a typed
// description is kept as typed.
TEST_F(DeliveredCENQuery, ASearchStoredInGermanReadsInPortuguese) {
  ASSERT_TRUE(mdlGlobal::CreateUILanguage("DE", HV_BIN_DIR).ok());
  auto batch = Applicable(hv::hvCEN2004Standard);
  AssistantWindow& de = Load(batch);
  Query(de, AnswerME5);
  de->Model().SelectCategory(0);
  ASSERT_EQ(de.cboCategory->currentText(), QStringLiteral("Frei"));
  ASSERT_TRUE(de->Model().PanelToConstraint(*batch->Constraint(), hv::hvCEN2004Standard).ok());
  EXPECT_EQ(batch->Constraint()->Category(), hv::Text(u"Frei"));
  delete form.data();
  // The search as a file holds it: its stream read into a new search.
  hv::MemoryStream stream;
  ASSERT_TRUE(batch->Save(stream, true).ok());
  stream.Seek(0);
  auto read = hv::StandardBatch::Create();
  ASSERT_TRUE(read->Load(stream).ok());
  ASSERT_EQ(read->Constraint()->Category(), hv::Text(u"Frei"));

  ASSERT_TRUE(mdlGlobal::CreateUILanguage("PT", HV_BIN_DIR).ok());
  AssistantWindow& pt = Load(read);
  EXPECT_EQ(pt.cboCategory->currentIndex(), 0);
  EXPECT_EQ(pt.cboCategory->currentText(), QStringLiteral("Livre"));
  EXPECT_EQ(pt.txtDescription->text(), QString::fromUtf8("Classe de iluminação ME5 da EN 13201-2"));
  auto typed = hv::Constraint::Create();
  ASSERT_TRUE(typed->Category(hv::Text(u"Frei")).ok());
  ASSERT_TRUE(typed->Description(hv::Text(u"Avenida principal")).ok());
  pt->Model().ConstraintToPanel(*typed, hv::hvCEN2004Standard);
  EXPECT_EQ(pt.cboCategory->currentIndex(), 0);
  EXPECT_EQ(pt.txtDescription->text(), QStringLiteral("Avenida principal"));
  delete form.data();
  ASSERT_TRUE(mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR).ok());
}

TEST_F(ClassQueries, TheClassChoosesItsCategoryWhateverItsCase) {
  AssistantWindow& f = Load(Applicable(hv::hvCEN2004Standard));
  ASSERT_TRUE(f.Row(Q::EMin).value->SetText(QStringLiteral("9")).ok());
  script.cls = QStringLiteral("me3B");
  f->cmdQueryConstraint_Click();
  EXPECT_EQ(f.cboCategory->currentText(), QStringLiteral("ME3b"));
  EXPECT_EQ(f.Row(Q::LAve).value->Value(), 1);
  EXPECT_EQ(f.Row(Q::LAve).tolerance->Value(), 10);
  EXPECT_TRUE(f.Row(Q::EMin).value->IsEmpty());
  EXPECT_EQ(f.txtDescription->text(), QStringLiteral("Traffic route"));
  EXPECT_TRUE(f.cmdSaveConstraint->isEnabled());
  EXPECT_EQ(script.parent, &host.main);
  EXPECT_FALSE(f->Model().Loading);

  // The 86 captions in their four runs.
  ASSERT_EQ(script.captions.size(), 86u);
  const std::pair<int, int> firsts[] = {{0, 4000}, {4, 4004}, {5, 4050}, {16, 4061}, {17, 4100}, {67, 4150},
                                        {68, 4200}, {85, 4217}};
  for (const auto& [index, text] : firsts) {
    EXPECT_EQ(script.captions[static_cast<std::size_t>(index)].first, index);
    EXPECT_EQ(script.captions[static_cast<std::size_t>(index)].second, mdlGlobal::UIText(text)) << index;
  }
  EXPECT_EQ(script.captions[0].second, QStringLiteral("CEN Assistant"));

  // Two categories of one name: the first. Each query makes a fresh assistant.
  script.cls = QStringLiteral("ME4A");
  f->cmdQueryConstraint_Click();
  EXPECT_EQ(f.cboCategory->currentIndex(), 3);
  EXPECT_EQ(f.Row(Q::LAve).value->Value(), 0.75);
  EXPECT_EQ(script.made, 2);
}

TEST_F(ClassQueries, CancelUnknownClassesAndAFailedCreation) {
  AssistantWindow& f = Load(Applicable(hv::hvCEN2004Standard));
  ScriptedPresenter presenter;
  f->Model().SelectCategory(Index(*f.cboCategory, "ME3b"));
  ASSERT_TRUE(f.Row(Q::LAveM).value->SetText(QStringLiteral("4")).ok());
  const auto fields = [&] {
    QStringList texts;
    for (int i = 0; i < varizove::kQuantities; ++i) {
      texts << f.Row(static_cast<Q>(i)).value->Text() << f.Row(static_cast<Q>(i)).tolerance->Text();
    }
    return texts << f.cboCategory->currentText() << f.txtDescription->text();
  };
  const QStringList before = fields();

  script.cancelled = true;
  f->cmdQueryConstraint_Click();
  EXPECT_EQ(fields(), before);
  EXPECT_TRUE(presenter.Requests().empty());

  // A failed creation says so and changes nothing.
  varizove::InstallCENAssistantFactory({});
  f->cmdQueryConstraint_Click();
  EXPECT_EQ(fields(), before);
  EXPECT_EQ(status.messages.back().second, int(mdlGlobal::kError));
  varizove::InstallCENAssistantFactory([this]() -> hv::Result<std::unique_ptr<varizove::CENClassAssistant>> {
    return std::unique_ptr<varizove::CENClassAssistant>(std::make_unique<ScriptedCEN>(script));
  });

  // A class the file holds no category of: "Free", the fields as they were, and a message naming the class.
  for (const char* cls : {"ME9", "Free"}) {
    SCOPED_TRACE(cls);
    f->Model().SelectCategory(Index(*f.cboCategory, "ME3b"));
    const QStringList shown = fields();
    script.cancelled = false;
    script.cls = QString::fromLatin1(cls);
    const auto requests = presenter.Requests().size();
    f->cmdQueryConstraint_Click();
    EXPECT_EQ(f.cboCategory->currentIndex(), 0);
    ASSERT_EQ(presenter.Requests().size(), requests + 1);  // the error's beep
    EXPECT_TRUE(std::holds_alternative<hv::testing::BeepRequest>(presenter.Requests().back()));
    EXPECT_EQ(status.messages.back(),
              std::make_pair(QStringLiteral("The constraint file has no category \"%1\" for this standard")
                                 .arg(QString::fromLatin1(cls)),
                             int(mdlGlobal::kError)));
    const QStringList now = fields();
    EXPECT_EQ(now.mid(0, now.size() - 2), shown.mid(0, shown.size() - 2));
    EXPECT_EQ(f.Row(Q::LAve).value->Value(), 1);  // ME3b's, kept
    EXPECT_EQ(f.Row(Q::LAveM).value->Value(), 4);
    EXPECT_EQ(f.Row(Q::LAve2).value->Value(), 0.5);
    EXPECT_EQ(f.txtDescription->text(), QStringLiteral("Traffic route"));
  }
}

TEST_F(ClassQueries, TheBSExtensionClassEmptiesItsValuesAgain) {
  AssistantWindow& f = Load(Applicable(hv::hvCEN2004Standard));
  struct Case {
    int extension;
    bool vertical, semiCylindrical;
  };
  for (const Case& c : {Case{1, true, false}, Case{2, false, true}, Case{0, false, false}}) {
    SCOPED_TRACE(c.extension);
    const auto before = varizove::InstallBSAssistantFactory([&]() -> hv::Result<std::unique_ptr<varizove::BSClassAssistant>> {
      return std::unique_ptr<varizove::BSClassAssistant>(std::make_unique<ScriptedBS>(QStringLiteral("ME3B"), c.extension));
    });
    f->cmdQueryConstraint2_Click();
    varizove::InstallBSAssistantFactory(before);
    EXPECT_EQ(f.cboCategory->currentText(), QStringLiteral("ME3b"));
    EXPECT_EQ(!f.Row(Q::VEMin).value->IsEmpty(), c.vertical);
    EXPECT_EQ(!f.Row(Q::CEMin).value->IsEmpty(), c.semiCylindrical);
    EXPECT_EQ(f.Row(Q::LAve).value->Value(), 1);
  }
}

}  // namespace
