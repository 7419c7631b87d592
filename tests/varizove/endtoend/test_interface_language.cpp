// End-to-end in German: the program started as a German designer has it
// (German interface and decimal comma) refuses what it cannot take in German,
// the number a field cannot take and a luminaire whose photometric file has
// gone, through its real start and the dialog's own modal loop.
#include <QLocale>

#include "end_to_end_fixture.h"
#include "platform/widgets/number_field.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/dialogs/refused_texts.h"

namespace endtoend {
namespace {

using hv::widgets::MessageAnswer;
using hv::widgets::MessageRequest;

class GermanDesigner : public EndToEndDriver {
 protected:
  GermanDesigner() : EndToEndDriver(true) {
    mdlGlobal::WriteLanguageSettings(settings_, "DE", "DE", "Orvik");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  }
  ~GermanDesigner() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

// The first shown number field of `dialog` captioned `caption`.
hv::widgets::NumberField* FieldCaptioned(QDialog& dialog, const QString& caption) {
  for (auto* field : dialog.findChildren<hv::widgets::NumberField*>())
    if (field->isVisibleTo(&dialog) && field->Caption() == caption) return field;
  return nullptr;
}

TEST_F(GermanDesigner, AGroupsFieldAndAMissingPhotometricFileAreRefusedInGerman) {
  AnswerNew(QStringLiteral("SUPER"));
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentProject());

  // A point typed for a decimal comma: refused by the field's German caption,
  // with what the field takes and the separator it reads.
  QString refused;
  QImage picture;
  modal_.Answer(QStringLiteral("frmGroupProperties"), {[&](QDialog& d) {
                  auto& dialog = static_cast<varizove::ObjectDialog&>(d);
                  EXPECT_EQ(dialog.windowTitle().contains(QStringLiteral("Gruppeneigenschaften")), true)
                      << dialog.windowTitle().toStdString();
                  // The one field a group of no type yet shows.
                  hv::widgets::NumberField* scale = FieldCaptioned(d, QStringLiteral("Maßstab des Leuchtensymbols"));
                  if (!scale) {
                    ADD_FAILURE() << "no scale field";
                    dialog.cmdCancel->click();
                    return;
                  }
                  hvtest::TypeOver(scale, QStringLiteral("2.5"));
                  presenter_.AnswerMessage(MessageAnswer::Ok);
                  dialog.cmdOk->click();
                  refused = presenter_.Last<MessageRequest>().text;
                  EXPECT_EQ(d.focusWidget(), scale);
                  EXPECT_TRUE(d.isVisible());
                  picture = d.grab().toImage();
                  dialog.cmdCancel->click();
                }});
  Click("ID_AddGroup2");
  EXPECT_EQ(refused, QStringLiteral("Maßstab des Leuchtensymbols: „2.5“ ist nicht zulässig. Geben Sie eine Zahl von 0,01 "
                                    "bis 100 mit höchstens 2 Dezimalstellen ein. Das Dezimaltrennzeichen ist „,“."));
  hvtest::SavePicture(picture, QStringLiteral("endtoend_german_group_dialog_refused.png"), {.minWidth = 400, .minHeight = 100});

  // The group the dialog added, a catalogue luminaire chosen for it whose
  // file has gone: refused by the luminaire's name and its file.
  const auto groups = w.CurrentProject()->Configurations()->Item(0).value()->GroupsLuminaires();
  ASSERT_EQ(groups->Count(), 1);
  const auto group = groups->Item(0).value();
  Select(FirstKey(QStringLiteral("GRP_")));
  ASSERT_TRUE(Edit(W(), "TYPE", hv::hvSingleGroup)) << Status().toStdString();
  const fs::path file = hv::catalog::DefaultMatrixFolder() / "iso250.mat";
  ASSERT_TRUE(fs::remove(file));
  AnswerChooser(QStringLiteral("iso250"));
  presenter_.AnswerMessage(MessageAnswer::Ok);
  QString key = QStringLiteral("MATRIX");
  emit W().Hosts().lstProperties().ButtonClick(0, key);
  EXPECT_EQ(presenter_.Last<MessageRequest>().text,
            QStringLiteral("Leuchte „Even road/Glass/Alu/HST/100/Pos 1“: Die photometrische Datei wurde nicht gefunden: %1")
                .arg(QString::fromStdString(file.string())));
  EXPECT_EQ(group->Fixture().value()->ID(), 0);
  CheckClean();
}

}  // namespace
}  // namespace endtoend
