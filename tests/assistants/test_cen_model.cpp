// The class assistant's window model without widgets: the situation step,
// grid clicks, the class panels, Back, Cancel and the recall of a
// remembered answer.
#include "assistants/frm_assistant_cen_model.h"

#include <gtest/gtest.h>

namespace {

using namespace hv::cen;

// Checks FormModel, which holds the state behind the dialog: the selected situation, the cell
// choices of the sets, the visible panels and the result members. A test fills Choice, OptionTra
// and OptionLum, calls BeginDisplay and then makes the calls that stand for clicks. A choice in
// both grids, plus a pair button where the set has one, leads to a class; ShowPanel, also called
// directly here, shows a class and fills CENClass and values. Back and Next work through OptionTra
// and OptionLum, which carry the answer from one step to the other.
const QChar kComma(QLatin1Char(','));
const QChar kPoint(QLatin1Char('.'));

// A display opened on a remembered answer, as the component opens it.
FormModel Opened(const char* choice, int tra, int lum, QChar separator = kComma) {
  FormModel m(separator);
  m.Choice = QString::fromLatin1(choice);
  m.OptionTra = tra;
  m.OptionLum = lum;
  // BeginDisplay reads the three members above, so they have to be set first. An index of -1 means
  // no choice, and a Choice that names no set opens the situation step.
  m.BeginDisplay();
  return m;
}

// The marker keeps a member without a value apart from one that holds an empty text.
QString Text(const Value& v) { return v.value_or(QStringLiteral("<Empty>")); }

TEST(CenFormModel, AFreshDisplayOpensOnTheSituationStepWithA1) {
  FormModel m(kComma);
  EXPECT_FALSE(m.NextEnabled());
  m.BeginDisplay();
  EXPECT_TRUE(m.SituationStepVisible());
  EXPECT_EQ(m.SituationSelected(), 0);
  EXPECT_EQ(m.Choice, QStringLiteral("A1"));
  EXPECT_EQ(m.OptionTra, -1);
  EXPECT_EQ(m.OptionLum, -1);
  EXPECT_TRUE(m.NextEnabled());
  EXPECT_FALSE(m.OkEnabled());
  EXPECT_FALSE(m.CancelValue);
  for (int s = 0; s < kSetCount; ++s) EXPECT_FALSE(m.SetPanelVisible(static_cast<SetId>(s)));
}

TEST(CenFormModel, ClicksEncodeTheChoiceAndShowTheClass) {
  FormModel m = Opened("A1", -1, -1);
  m.PairClicked(SetId::A1, 1);  // Wet
  m.TrafficClicked(SetId::A1, 6);
  // The second pair button adds the 24 cells of the A1 traffic grid: 6 + 24 = 30.
  EXPECT_EQ(m.TrafficIndex(SetId::A1), 30);
  // A traffic click with an empty ambient grid passes -1: nothing to show.
  EXPECT_FALSE(m.ClassPanelVisible(Family::MEW));
  m.AmbientClicked(SetId::A1, 0);
  EXPECT_TRUE(m.ClassPanelVisible(Family::MEW));
  EXPECT_EQ(m.CENClass, QStringLiteral("MEW5"));
  EXPECT_EQ(m.OptionTra, 30);
  EXPECT_EQ(m.OptionLum, 0);
  EXPECT_TRUE(m.OkEnabled());
  // Dry again: the ME class of the same cells.
  m.PairClicked(SetId::A1, 0);
  EXPECT_EQ(m.CENClass, QStringLiteral("ME5"));
  EXPECT_FALSE(m.ClassPanelVisible(Family::MEW));
  EXPECT_EQ(m.OptionTra, 6);

  FormModel b = Opened("B1", -1, -1);
  b.PairClicked(SetId::B1, 1);
  b.TrafficClicked(SetId::B1, 0);
  EXPECT_EQ(b.TrafficIndex(SetId::B1), 16);
  FormModel a3 = Opened("A3", -1, -1);
  a3.PairClicked(SetId::A3, 1);
  a3.AmbientClicked(SetId::A3, 0);
  // In A3 the pair button counts for the ambient grid instead, 0 + 24 = 24, and an empty traffic
  // grid stays -1.
  EXPECT_EQ(a3.AmbientIndex(SetId::A3), 24);
  EXPECT_EQ(a3.TrafficIndex(SetId::A3), -1);
}

TEST(CenFormModel, WithoutAPairButtonTheClassWaitsForOne) {
  FormModel m = Opened("A1", -1, -1);
  m.TrafficClicked(SetId::A1, 6);
  m.AmbientClicked(SetId::A1, 0);
  // With no pair button chosen the index is the bare cell number, the same as for button 0. The
  // index alone therefore does not show that the pair is missing, and the class is held back until
  // a pair click.
  EXPECT_EQ(m.TrafficIndex(SetId::A1), 6);
  EXPECT_FALSE(m.ClassPanelVisible(Family::ME));
  EXPECT_TRUE(m.CENClass.isEmpty());
  m.PairClicked(SetId::A1, 1);
  EXPECT_EQ(m.CENClass, QStringLiteral("MEW5"));
}

TEST(CenFormModel, AnAmbientClickWithoutATrafficChoiceChangesNothing) {
  FormModel m = Opened("C1", -1, -1);
  m.AmbientClicked(SetId::C1, 2);
  // The ambient choice is stored although nothing shows yet; the traffic click below finds it and
  // completes S4.
  EXPECT_EQ(m.AmbientIndex(SetId::C1), 2);
  EXPECT_FALSE(m.ClassPanelVisible(Family::S));
  EXPECT_TRUE(m.CENClass.isEmpty());
  EXPECT_FALSE(m.OkEnabled());
  m.TrafficClicked(SetId::C1, 0);
  EXPECT_EQ(m.CENClass, QStringLiteral("S4"));
}

TEST(CenFormModel, D1AndD2ShareTheGridsButNotTheRememberedChoice) {
  FormModel d1 = Opened("D1", 9, 1);
  FormModel d2 = Opened("D2", 9, 1);
  EXPECT_EQ(d1.CENClass, QStringLiteral("CE3"));
  EXPECT_EQ(d2.CENClass, d1.CENClass);
  EXPECT_EQ(d1.TrafficIndex(SetId::D12), d2.TrafficIndex(SetId::D12));
  EXPECT_EQ(d1.AmbientIndex(SetId::D12), d2.AmbientIndex(SetId::D12));
  EXPECT_TRUE(d2.SetPanelVisible(SetId::D12));
  EXPECT_FALSE(d2.SituationStepVisible());
  // Back goes to the button of the code the user came by.
  d2.BackClicked(SetId::D12);
  EXPECT_EQ(d2.SituationSelected(), 7);
  EXPECT_EQ(d2.Choice, QStringLiteral("D2"));
  d1.BackClicked(SetId::D12);
  EXPECT_EQ(d1.SituationSelected(), 6);
  // Switching from D1 to D2 resets both indexes and makes OK unavailable.
  EXPECT_EQ(d1.OptionTra, 9);
  EXPECT_TRUE(d1.OkEnabled());
  d1.SituationClicked(7);
  EXPECT_EQ(d1.OptionTra, -1);
  EXPECT_EQ(d1.OptionLum, -1);
  EXPECT_FALSE(d1.OkEnabled());
}

TEST(CenFormModel, SelectingTheCurrentSituationAgainKeepsTheChoiceForEverySet) {
  for (int button = 0; button < 12; ++button) {
    FormModel m(kComma);
    m.SituationClicked(button);
    // Set directly instead of through grid clicks, so the second click on the same button is the
    // one thing left that could reset them.
    m.OptionTra = 3;
    m.OptionLum = 1;
    m.SituationClicked(button);
    EXPECT_EQ(m.OptionTra, 3) << button;
    EXPECT_EQ(m.OptionLum, 1) << button;
    EXPECT_EQ(m.Choice, CodeOfSituation(button));
  }
}

TEST(CenFormModel, RequirementPanelsFillTheirFamilysMembers) {
  FormModel m(kComma);
  // Class numbers start at 1 and count the family's rows, so number 9 is ME6, the last of the nine
  // ME rows.
  m.ShowPanel({Family::ME, 9});
  EXPECT_EQ(m.CENClass, QStringLiteral("ME6"));
  EXPECT_EQ(m.ScrollTwips(Family::ME), 900);
  EXPECT_EQ(m.HighlightedRow(Family::ME), 9);
  EXPECT_EQ(Text(m.values[int(Member::LAve)]), QStringLiteral("0,3"));
  // "---" is a value in its own right: SR is filled, only without a figure, while EAve and EMin
  // are not filled by ME at all.
  EXPECT_EQ(Text(m.values[int(Member::SR)]), QStringLiteral("---"));
  EXPECT_FALSE(m.values[int(Member::EAve)]);
  EXPECT_FALSE(m.values[int(Member::EMin)]);
  EXPECT_TRUE(m.OkEnabled());

  for (int n : {4, 5}) {
    m.ShowPanel({Family::MEW, n});
    EXPECT_EQ(Text(m.values[int(Member::Ul)]), QStringLiteral("---"));
    // The dry uniformity, never the wet "0,15".
    EXPECT_EQ(Text(m.values[int(Member::Uo)]), QStringLiteral("0,4"));
    EXPECT_EQ(Text(m.values[int(Member::TI)]), QStringLiteral("15"));
    EXPECT_EQ(m.ScrollTwips(Family::MEW), 450);
  }
  EXPECT_FALSE(m.ClassPanelVisible(Family::ME));
  EXPECT_TRUE(m.ClassPanelVisible(Family::MEW));

  m.ShowPanel({Family::S, 4});
  EXPECT_EQ(m.CENClass, QStringLiteral("S4"));
  EXPECT_FALSE(m.ClassPanelVisible(Family::MEW));
  // MEW filled the luminance members just before; S has to empty them, otherwise values would mix
  // the figures of two families.
  for (Member lum : {Member::LAve, Member::Uo, Member::Ul, Member::TI, Member::SR})
    EXPECT_FALSE(m.values[int(lum)]);
  EXPECT_EQ(Text(m.values[int(Member::EAve)]), QStringLiteral("5"));
  EXPECT_EQ(Text(m.values[int(Member::EMin)]), QStringLiteral("1"));

  m.ShowPanel({Family::S, 7});
  EXPECT_EQ(Text(m.values[int(Member::EMin)]), QStringLiteral("performance not determined"));
}

TEST(CenFormModel, ValuesAndCellsFollowTheDecimalSeparator) {
  // The texts "2" and "2.0" show that the point form is more than a swapped character: ME1 gains a
  // decimal, so both results are spelled out.
  for (const auto& [separator, uo, lave] :
       {std::tuple{kComma, "0,4", "2"}, std::tuple{kPoint, "0.4", "2.0"}}) {
    FormModel m(separator);
    EXPECT_EQ(m.Cell(Family::ME, 8, 1),
              separator == kComma ? QStringLiteral("0,35") : QStringLiteral("0.35"));
    EXPECT_EQ(m.Cell(Family::S, 7, 0), QStringLiteral("performance not determined"));
    m.ShowPanel({Family::CE, 3});
    // CE starts at CE0, so number 3 is CE2.
    EXPECT_EQ(m.CENClass, QStringLiteral("CE2"));
    EXPECT_EQ(Text(m.values[int(Member::EAve)]), QStringLiteral("20"));
    EXPECT_EQ(Text(m.values[int(Member::Uo)]), QString::fromLatin1(uo));
    for (Member other : {Member::LAve, Member::Ul, Member::TI, Member::SR, Member::EMin})
      EXPECT_FALSE(m.values[int(other)]);
    m.ShowPanel({Family::ME, 1});
    EXPECT_EQ(Text(m.values[int(Member::LAve)]), QString::fromLatin1(lave));
  }
}

TEST(CenFormModel, AClassNumberOutsideTheFamilyOnlyHidesItsPanel) {
  FormModel m = Opened("A1", 0, 0);
  ASSERT_EQ(m.CENClass, QStringLiteral("ME5"));
  const auto values = m.values;
  for (ClassRef bad : {ClassRef{Family::ME, 10}, ClassRef{Family::ME, 0}}) {
    // A valid class is shown first so that the bad number has a panel to hide; the class name, the
    // values and the highlight on row 8 then stay as this call left them.
    m.ShowPanel({Family::ME, 8});
    m.ShowPanel(bad);
    EXPECT_FALSE(m.ClassPanelVisible(Family::ME));
    EXPECT_EQ(m.CENClass, QStringLiteral("ME5"));
    EXPECT_EQ(m.values, values);
    EXPECT_EQ(m.HighlightedRow(Family::ME), 8);
    EXPECT_EQ(m.OptionTra, 0);
  }
}

struct Recall {
  const char* name;
  const char* choice;
  int tra, lum;
  SetId set;
  // Filled in the order traffic, ambient, pair, as cell numbers with the pair offset already taken
  // off; -1 means none.
  FormModel::Grids selected;
  const char* shown;  // "" when no class panel shows
};

TEST(CenFormModel, ShowCaseRestoresTheRememberedChoices) {
  // The indexes around the offsets are the edge cases. A1 has 24 traffic cells, so 23 is the last
  // one of pair button 0, 30 is cell 6 of button 1, and 48 is past 24 + 23 = 47, which leaves
  // traffic and pair at -1 but keeps ambient 2. B1 and B2 have 16, so 16 is cell 0 of button 1. A3
  // applies its 24 to the ambient index.
  const std::vector<Recall> cases = {
      {"A1 wet", "A1", 30, 0, SetId::A1, {6, 0, 1}, "MEW5"},
      {"A1 dry last", "A1", 23, 0, SetId::A1, {23, 0, 0}, "ME2"},
      {"A1 traffic beyond the grid", "A1", 48, 2, SetId::A1, {-1, 2, -1}, ""},
      {"B1 wet first", "B1", 16, 0, SetId::B1, {0, 0, 1}, "ME6"},
      {"B1 dry last", "B1", 15, 0, SetId::B1, {15, 0, 0}, "ME2"},
      {"B2 wet first", "B2", 16, 4, SetId::B2, {0, 4, 1}, "MEW5"},
      {"A3 conflict area", "A3", 0, 24, SetId::A3, {0, 0, 1}, "ME4a"},
      {"C1 ambient beyond the grid", "C1", 0, 3, SetId::C1, {0, -1, -1}, ""},
      {"one index -1", "E1", -1, 2, SetId::E1, {-1, 2, -1}, ""},
      {"below -1 is no choice", "A1", -2, -5, SetId::A1, {-1, -1, -1}, ""},
      {"D2 opens the D1/D2 panel", "D2", 23, 2, SetId::D12, {23, 2, -1}, "CE2"},
      {"D4 opens the D3/D4 panel", "D4", 0, 0, SetId::D34, {0, 0, -1}, "S6"},
  };
  for (const Recall& c : cases) {
    SCOPED_TRACE(c.name);
    const FormModel m = Opened(c.choice, c.tra, c.lum);
    EXPECT_FALSE(m.SituationStepVisible());
    EXPECT_TRUE(m.SetPanelVisible(c.set));
    const FormModel::Grids& g = m.Selection(c.set);
    EXPECT_EQ(g.traffic, c.selected.traffic);
    EXPECT_EQ(g.ambient, c.selected.ambient);
    EXPECT_EQ(g.pair, c.selected.pair);
    EXPECT_EQ(m.CENClass, QString::fromLatin1(c.shown));
    EXPECT_EQ(m.OkEnabled(), *c.shown != '\0');
    bool anyPanel = false;
    for (int f = 0; f < kFamilyCount; ++f) anyPanel |= m.ClassPanelVisible(static_cast<Family>(f));
    EXPECT_EQ(anyPanel, *c.shown != '\0');
  }
}

TEST(CenFormModel, ANameOfNoSetOpensTheSituationStep) {
  // The match is exact: case and a trailing space count. The old indexes 3 and 4 are dropped as
  // well, since they belong to no known grid.
  for (const char* choice : {"", "a1", "F1", "A1 "}) {
    const FormModel m = Opened(choice, 3, 4);
    EXPECT_TRUE(m.SituationStepVisible()) << choice;
    EXPECT_EQ(m.Choice, QStringLiteral("A1"));
    EXPECT_EQ(m.OptionTra, -1);
    EXPECT_EQ(m.OptionLum, -1);
  }
}

TEST(CenFormModel, BackThenNextBringsTheSameAnswerBack) {
  FormModel m = Opened("A3", 14, 30);
  const QString shown = m.CENClass;
  const auto values = m.values;
  ASSERT_TRUE(m.ClassPanelVisible(Family::ME));
  const int row = m.HighlightedRow(Family::ME), scroll = m.ScrollTwips(Family::ME);
  m.BackClicked(SetId::A3);
  EXPECT_TRUE(m.SituationStepVisible());
  EXPECT_FALSE(m.SetPanelVisible(SetId::A3));
  EXPECT_FALSE(m.ClassPanelVisible(Family::ME));
  // Back empties the cells of the panel, but OptionTra and OptionLum keep 14 and 30, and Next
  // rebuilds the cells from them: 30 - 24 = 6 with pair button 1.
  EXPECT_EQ(m.Selection(SetId::A3).traffic, -1);
  EXPECT_EQ(m.Selection(SetId::A3).ambient, -1);
  EXPECT_EQ(m.Selection(SetId::A3).pair, 1);  // the pair keeps its state
  EXPECT_EQ(m.SituationSelected(), 2);
  EXPECT_EQ(m.OptionTra, 14);
  EXPECT_EQ(m.OptionLum, 30);
  EXPECT_TRUE(m.OkEnabled());  // Back keeps the class as the answer
  m.NextClicked();
  EXPECT_EQ(m.Selection(SetId::A3).traffic, 14);
  EXPECT_EQ(m.Selection(SetId::A3).ambient, 6);
  EXPECT_EQ(m.CENClass, shown);
  EXPECT_EQ(m.values, values);
  EXPECT_EQ(m.HighlightedRow(Family::ME), row);
  EXPECT_EQ(m.ScrollTwips(Family::ME), scroll);
}

TEST(CenFormModel, BackWithOneGridChosenRemembersThatOneAlone) {
  FormModel m = Opened("C1", -1, -1);
  m.TrafficClicked(SetId::C1, 5);
  m.BackClicked(SetId::C1);
  EXPECT_EQ(m.OptionTra, 5);
  // A grid without a choice is remembered as -1, so Next restores traffic 5 alone and no class
  // appears.
  EXPECT_EQ(m.OptionLum, -1);
  m.NextClicked();
  EXPECT_EQ(m.Selection(SetId::C1).traffic, 5);
  EXPECT_EQ(m.Selection(SetId::C1).ambient, -1);
  EXPECT_FALSE(m.ClassPanelVisible(Family::S));
}

TEST(CenFormModel, CancelCleansUpTheSetNamedByChoice) {
  FormModel m = Opened("E2", 4, 2);
  ASSERT_TRUE(m.ClassPanelVisible(Family::CE));
  m.BackClicked(SetId::E2);
  m.CancelClicked();
  EXPECT_TRUE(m.CancelValue);
  EXPECT_TRUE(m.Hidden());
  EXPECT_TRUE(m.SituationStepVisible());
  EXPECT_EQ(m.Choice, QStringLiteral("E2"));
  EXPECT_EQ(m.OptionTra, 4);

  FormModel n = Opened("A1", 30, 0);
  n.CancelClicked();
  EXPECT_FALSE(n.SetPanelVisible(SetId::A1));
  EXPECT_FALSE(n.ClassPanelVisible(Family::MEW));
  EXPECT_EQ(n.Selection(SetId::A1).traffic, -1);
  EXPECT_EQ(n.Selection(SetId::A1).ambient, -1);
  EXPECT_EQ(n.Selection(SetId::A1).pair, 1);
  EXPECT_EQ(n.CENClass, QStringLiteral("MEW5"));  // result members stay
  // Cancel on a set panel hides that panel without going back to the situation step; the next
  // BeginDisplay decides which of them opens.
  EXPECT_FALSE(n.SituationStepVisible());
}

TEST(CenFormModel, ADisplayOnASetPanelStartsWithOkUnavailable) {
  FormModel m = Opened("A1", 0, 0);
  m.OkClicked();
  EXPECT_FALSE(m.CancelValue);
  EXPECT_TRUE(m.Hidden());
  // The next display opens on the same answer and shows its class again.
  m.OptionTra = 0;
  // OkClicked leaves the grid cells selected, unlike CancelClicked, so an ambient index of -1 does
  // not erase cell 0 and both halves of the answer are still there.
  m.OptionLum = -1;
  m.BeginDisplay();
  EXPECT_FALSE(m.Hidden());
  EXPECT_TRUE(m.SetPanelVisible(SetId::A1));
  // The ambient grid kept its option from the last display: the class shows.
  EXPECT_TRUE(m.OkEnabled());
  m.OkClicked();
  FormModel c = Opened("C1", 0, 0);
  c.CancelClicked();
  c.OptionTra = 0;
  c.OptionLum = 7;
  c.BeginDisplay();
  // Cancel had emptied the grids, and index 7 is beyond C1's ambient cells, so nothing fills the
  // ambient half and no class shows.
  EXPECT_FALSE(c.OkEnabled());
}

}  // namespace
