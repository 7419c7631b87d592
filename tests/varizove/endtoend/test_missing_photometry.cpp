// End-to-end: a catalogue luminaire whose photometric file has gone is
// refused where the user chooses it (the group's row of the properties pane,
// the group-edition bar, the standard-road assistant), by the luminaire and
// its file, over the window the user is looking at, with the focus where the
// luminaire is chosen; nothing is taken. The file back, the same choice is
// taken.
#include "end_to_end_fixture.h"

#include <QLineEdit>

#include "engine/photometry/fixture.h"
#include "controls/browser/properties_browser.h"
#include "varizove/services/app_state.h"
#include "varizove/standard/frm_standard_assistant.h"

namespace endtoend {
namespace {

using hv::widgets::MessageAnswer;
using hv::widgets::MessageRequest;

class MissingPhotometry : public EndToEnd {
 protected:
  fs::path File() const { return hv::catalog::DefaultMatrixFolder() / "iso250.mat"; }
  void Remove() { ASSERT_TRUE(fs::remove(File())); }
  void PutBack() { fs::copy_file(Data("calculation/isotropic.mat"), File()); }
  // The refusal said last: it names the catalogue's luminaire and its file.
  void ExpectRefusal(const QString& title) {
    const MessageRequest& said = presenter_.Last<MessageRequest>();
    EXPECT_TRUE(said.text.startsWith(QStringLiteral("Luminaire \"Even road"))) << said.text.toStdString();
    EXPECT_TRUE(said.text.endsWith(QStringLiteral(" : The photometric file can't be found: %1")
                                       .arg(QString::fromStdString(File().string()))))
        << said.text.toStdString();
    EXPECT_EQ(said.title, title);
    EXPECT_EQ(presenter_.Pending(), 0u);
  }
  // The button of a row of the properties pane, as a click on it.
  void Press(const char* key) {
    QString k = QString::fromLatin1(key);
    emit W().Hosts().lstProperties().ButtonClick(0, k);
  }
};

TEST_P(MissingPhotometry, AFreeProjectsGroupRowAndTheGroupEditionBarRefuseItByName) {
  AnswerNew(QStringLiteral("SUPER"));
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentProject());
  const auto group = AddSingleGroup();
  ASSERT_TRUE(group);
  Remove();

  // The group's row: nothing taken, the row where it is chosen has the focus.
  hv::browser::PropertiesBrowser& pane = w.Hosts().lstProperties();
  const auto fixture = group->Fixture().value();
  const std::int32_t held = fixture->ID();
  AnswerChooser(QStringLiteral("iso250"));
  presenter_.AnswerMessage(MessageAnswer::Ok);
  Press("MATRIX");
  ExpectRefusal(pane.window()->windowTitle());
  EXPECT_EQ(fixture->ID(), held);
  EXPECT_EQ(pane.Value(QStringLiteral("ID")).value().toInt(), held);
  EXPECT_EQ(pane.CurrentKey(), QStringLiteral("MATRIX"));
  EXPECT_TRUE(w.focusWidget() == &pane || pane.isAncestorOf(w.focusWidget()));

  // The group-edition bar: its luminaire and field stay, the field has the focus.
  AnswerChooser(QStringLiteral("iso250"));
  presenter_.AnswerMessage(MessageAnswer::Ok);
  Click("ID_FixtureSelect");
  ExpectRefusal(mdlGlobal::BrandText(51));
  EXPECT_EQ(w.GroupEditionFixture()->ID(), 0);
  EXPECT_EQ(w.ToolEditText(QStringLiteral("ID_GroupEdition"), QStringLiteral("ID_Fixture")), QString());
  EXPECT_EQ(w.focusWidget(), w.findChild<QLineEdit*>(QStringLiteral("ID_Fixture")));

  // The file back: both take the luminaire without a word.
  PutBack();
  const std::size_t said = presenter_.Requests().size();
  AnswerChooser(QStringLiteral("iso250"));
  Press("MATRIX");
  EXPECT_EQ(fixture->ID(), 7) << Status().toStdString();
  AnswerChooser(QStringLiteral("iso250"));
  Click("ID_FixtureSelect");
  EXPECT_EQ(w.GroupEditionFixture()->ID(), 7);
  EXPECT_EQ(presenter_.Requests().size(), said);
  CheckClean();
}

TEST_P(MissingPhotometry, TheStandardRoadAssistantRefusesItByNameInASecondProject) {
  AnswerNew(QStringLiteral("SUPER"));
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentProject());
  Remove();

  AnswerNew(QStringLiteral("CEN2004"));
  modal_.Answer(QStringLiteral("frmStandardAssistant"), {[this](QDialog& d) {
                  auto& form = static_cast<varizove::standard::frmStandardAssistant&>(d);
                  form.Activate();
                  varizove::standard::StandardAssistant& model = form.Model();
                  model.SetArrangement(0, true);
                  form.Sync();
                  AnswerChooser(QStringLiteral("iso250"));
                  presenter_.AnswerMessage(MessageAnswer::Ok);
                  model.ChooseFixture(0);
                  ExpectRefusal(mdlGlobal::BrandText(51));
                  EXPECT_EQ(model.fixtureSlots[0].ID, 0);
                  EXPECT_EQ(model.fields[varizove::standard::kFixture0].text.Text(), QString());
                  EXPECT_EQ(form.focusWidget(), form.Control(varizove::standard::kFixture0));

                  PutBack();
                  AnswerChooser(QStringLiteral("iso250"));
                  model.ChooseFixture(0);
                  EXPECT_EQ(model.fixtureSlots[0].ID, 7);
                  EXPECT_EQ(model.fixtureSlots[0].Matrix, QStringLiteral("iso250"));
                  form.cmdCancel().click();
                }});
  if (w.CurrentProject()->Changed()) presenter_.AnswerMessage(MessageAnswer::No);
  Click("ID_NewProject");
  ASSERT_TRUE(w.CurrentProject());
  EXPECT_TRUE(w.CurrentProject()->IsAStandard());
  CheckClean();
}

INSTANTIATE_TEST_SUITE_P(BothWays, MissingPhotometry, ::testing::Values(StartPath::Scripted, StartPath::RealStart),
                         StartPathName);

}  // namespace
}  // namespace endtoend
