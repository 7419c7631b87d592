// End-to-end in German: the program started as a German designer has it
// (German interface and decimal comma) refuses what it cannot take in German,
// the number a field cannot take and a luminaire whose photometric file has
// gone, through its real start and the dialog's own modal loop.
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>

#include <algorithm>
#include <vector>

#include "end_to_end_fixture.h"
#include "controls/browser/properties_browser.h"
#include "engine/core/stream.h"
#include "engine/photometry/fixture.h"
#include "engine/standards/solution.h"
#include "engine/standards/standard_batch.h"
#include "engine/standards/variations.h"
#include "varizove/solutions/frm_solutions.h"
#include "platform/widgets/keyboard.h"
#include "platform/widgets/number_field.h"
#include "varizove/appdialogs/frm_options.h"
#include "varizove/appdialogs/frm_templates.h"
#include "varizove/dialogs/frm_groups_list.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/dialogs/refused_texts.h"
#include "varizove/search/frm_solutions_assistant.h"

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

// A search file as an earlier version saved it: a BS3 search of one
// luminaire at height 8 over the spacings `spacings` (each one a solution),
// its spacing range 20 to 50 by 0.1.
QString SearchFile(const QString& file, const std::vector<float>& spacings) {
  auto project = hv::Project::Create();
  EXPECT_TRUE(project->HasABatch(true).ok());
  auto batch = std::dynamic_pointer_cast<hv::StandardBatch>(project->Batch().value());
  EXPECT_TRUE(batch->Type(hv::hvBS3Standard).ok());
  EXPECT_TRUE(batch->Fixtures()->Add(hv::Fixture::Create()).ok());
  EXPECT_TRUE(batch->Spacings()->Set(20, 50, 0.1f).ok());
  EXPECT_TRUE(batch->Heights()->Set(8, 8, 0).ok());
  batch->ResetRecalculate(false);
  for (float spacing : spacings) {
    auto s = hv::Solution::Create();
    s->Spacing_(spacing);
    s->Height_(8);
    s->IndexOfFixture_(0);
    EXPECT_TRUE((*batch->Solutions())->Add(s).ok());
  }
  EXPECT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  return file;
}

// The batch's stream, its solutions included.
std::vector<std::uint8_t> BatchBytes(const QString& file) {
  auto project = hv::Project::Create();
  EXPECT_TRUE(project->Load(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  hv::MemoryStream stream;
  EXPECT_TRUE(std::dynamic_pointer_cast<hv::StandardBatch>(project->Batch().value())->Save(stream, false).ok());
  return stream.Bytes();
}

// A search an earlier version ran over 20 to 50 by 0.1, whose walk missed
// 50, opens with its 300 solutions listed and saves them back as they were;
// a search whose solutions fit no lists says so in German, and its file
// still holds them after a save.
TEST_F(GermanDesigner, SearchesSavedByEarlierVersionsOpenWithTheirSolutions) {
  std::vector<float> walked;  // 20 + k x 0.1f while within 50 + 1.1920929e-7
  for (int k = 0; k * static_cast<double>(0.1f) + 20 <= 50 + 1.1920929e-7; ++k)
    walked.push_back(static_cast<float>(k * static_cast<double>(0.1f) + 20));
  ASSERT_EQ(walked.size(), 300u);
  const QString earlier = SearchFile(ProjectFile("earlier.lpf"), walked);
  const std::vector<std::uint8_t> before = BatchBytes(earlier);

  AnswerOpen(earlier);
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentBatch()) << Status().toStdString();
  EXPECT_FALSE(w.CurrentBatch()->Recalculate());
  EXPECT_EQ(w.Children().solutions->DisplayedOrder().size(), 300u);
  const auto listed = w.CurrentBatch()->Solutions().value();
  float longest = 0;
  for (std::int32_t i = 0; i < listed->Count(); ++i) longest = std::max(longest, listed->Item(i).value()->Spacing());
  EXPECT_EQ(longest, walked.back());  // 49.9 as searched, not 50
  // The pane sets the combinations searched beside those the next run searches.
  hv::browser::PropertiesBrowser& pane = W().Hosts().lstProperties();
  QString row;
  for (int i = 0; pane.CheckIndex(i).ok(); ++i)
    if (*pane.Key(i) == QLatin1String("EARLIER")) row = *pane.Label(i) + QStringLiteral(": ") + pane.Value(i)->toString();
  EXPECT_EQ(row, QStringLiteral("Von einer früheren Version gesucht: 300"));
  SavePicture("endtoend_german_earlier_search_listed.png");
  w.CurrentProject()->Changed(true).ignore();  // as any edit leaves it: Save writes
  Click("ID_SaveProject");
  EXPECT_EQ(BatchBytes(earlier), before);

  const QString unfit = SearchFile(ProjectFile("unfit.lpf"), {20, 30, 40});
  const std::vector<std::uint8_t> unfitBytes = BatchBytes(unfit);
  AnswerOpen(unfit);
  presenter_.AnswerMessage(MessageAnswer::Ok);
  Click("ID_OpenProject");
  EXPECT_EQ(presenter_.Last<MessageRequest>().text,
            QStringLiteral("Die Suche „unfit.lpf“ wurde mit 3 Lösungen gespeichert, die nicht zu ihren Variationslisten "
                           "passen; daher wird keine aufgeführt. Sie bleiben in der Datei, bis die Suche erneut läuft "
                           "oder ihre Listen geändert werden. Führen Sie die Suche erneut aus, um ihre Lösungen "
                           "aufzuführen."));
  EXPECT_TRUE(w.Children().solutions->DisplayedOrder().empty());
  w.CurrentProject()->Changed(true).ignore();
  Click("ID_SaveProject");
  EXPECT_EQ(BatchBytes(unfit), unfitBytes);
  CheckClean();
}

// A Hungarian designer's program says in Hungarian what it said in English:
// the view tool of no view, the language box's caption of the company and
// the export's file type.
class HungarianDesigner : public EndToEndDriver {
 protected:
  HungarianDesigner() : EndToEndDriver(true) { mdlGlobal::WriteLanguageSettings(settings_, "HU", "HU", "Orvik"); }
};

TEST_F(HungarianDesigner, TheViewToolTheCompanyAndThePdfFileTypeAreHungarian) {
  const QString file = WriteFreeProject(ProjectFile("free.lpf"));
  Start({file});
  ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();
  for (const char* band : {"ID_View", "ID_General"})
    EXPECT_EQ(W().tlbMain().Caption(QLatin1String(band), QStringLiteral("ID_UndefinedView")).value_or(QString()),
              QString::fromUtf8("Nem meghat\u00E1rozott n\u00E9zet"))
        << band;
  QString company;
  modal_.Answer(QStringLiteral("frmChoiceLanguage"), {[&company](QDialog& d) {
                  auto* form = d.findChild<QFormLayout*>();
                  auto* list = d.findChild<QComboBox*>(QStringLiteral("cboCompany"));
                  if (form && list)
                    if (auto* label = qobject_cast<QLabel*>(form->labelForField(list))) company = label->text();
                  d.reject();
                }});
  Click("ID_LanguageOption");
  EXPECT_EQ(company, QString::fromUtf8("C\u00E9g"));
  Click("ID_ReportView");
  presenter_.AnswerFile(std::nullopt);
  Click("ID_ExportPDF");
  EXPECT_EQ(presenter_.Last<hv::widgets::FileRequest>().filter, QString::fromUtf8("PDF-f\u00E1jl|*.pdf"));
}

// A search saved with a luminaire of the catalogue that the catalogue no
// longer holds says so in German when its assistant opens, and the
// luminaire leaves the assistant's list.
TEST_F(GermanDesigner, ASearchsLuminaireGoneFromTheCatalogueIsToldInGerman) {
  auto project = hv::Project::Create();
  ASSERT_TRUE(project->HasABatch(true).ok());
  auto batch = std::dynamic_pointer_cast<hv::StandardBatch>(project->Batch().value());
  ASSERT_TRUE(batch->Type(hv::hvBS3Standard).ok());
  auto gone = hv::Fixture::Create();
  ASSERT_TRUE(gone->Format(hv::hvMATFormat).ok());
  ASSERT_TRUE(gone->Matrix(hv::Text(u"gone12")).ok());
  ASSERT_TRUE(gone->ID(12).ok());
  ASSERT_TRUE(gone->Flux(10).ok());
  ASSERT_TRUE(batch->Fixtures()->Add(gone).ok());
  const QString file = ProjectFile("gone.lpf");
  ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());

  AnswerOpen(file);
  Start();
  ASSERT_TRUE(W().CurrentBatch()) << Status().toStdString();
  int listed = -1;
  presenter_.AnswerMessage(MessageAnswer::Ok);
  modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[&listed](QDialog& d) {
                  listed = d.findChild<hv::selection::hvMatrixBrowser*>(QStringLiteral("hvMatrix"))->Fixtures().Count();
                  static_cast<varizove::frmSolutionsAssistant&>(d).cmdCancel_Click();
                }});
  Click("ID_AssistantBatch");
  const auto& box = presenter_.Last<MessageRequest>();
  EXPECT_EQ(box.text, QString::fromUtf8(
                          "Warnung - Der Eintrag der Leuchte wurde in der Leuchtendatenbank nicht gefunden. (Vielleicht "
                          "wurde er aus der Datenbank entfernt, seit die ursprüngliche Projektdatei erstellt wurde. Wählen "
                          "Sie bitte die nächste gleichwertige Photometrie aus der aktuellen Datenbank neu aus, oder laden "
                          "Sie die ursprüngliche Photometrie mit CatalogKeeper wieder in die Datenbank - seien Sie dabei "
                          "vorsichtig, denn die Photometrie ist möglicherweise nicht mehr verfügbar oder gültig.)"));
  EXPECT_EQ(box.icon, hv::widgets::MessageIcon::Warning);
  EXPECT_EQ(listed, 0);
}

// The groups list in German: its Select All button, and the hint the status
// bar gives while rows are selected.
TEST_F(GermanDesigner, TheGroupsListsSelectAllAndHintAreGerman) {
  AnswerNew(QStringLiteral("SUPER"));
  Start();
  ASSERT_TRUE(W().CurrentProject());
  ASSERT_TRUE(AddSingleGroup());
  Select(FirstKey(QStringLiteral("CFG_")));
  QString selectAll, hint;
  modal_.Answer(QStringLiteral("frmGroupsList"), {[&](QDialog& d) {
                  auto& list = static_cast<varizove::frmGroupsList&>(d);
                  selectAll = hv::widgets::WithoutMnemonic(list.cmdSelectAll->text());
                  ASSERT_TRUE(list.grdGroups->Model().UserSelectRow(0, false, false));
                  QApplication::processEvents();
                  hint = Status();
                  list.cmdCancel->click();
                }});
  Click("ID_AssistantGroups");
  EXPECT_EQ(selectAll, QString::fromUtf8("Alles auswählen"));
  EXPECT_EQ(hint, QString::fromUtf8("Klicken Sie auf den Spaltenkopf, um den Wert der Auswahl zu ändern"));
}

// A palette file that is not one is refused in German by the options.
TEST_F(GermanDesigner, APaletteFileThatIsNoneIsRefusedInGerman) {
  const QString file = WriteFreeProject(ProjectFile("free.lpf"));
  Start({file});
  ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();
  const QString notPalette = ProjectFile("short.lrf");
  {
    QFile bytes(notPalette);
    ASSERT_TRUE(bytes.open(QIODevice::WriteOnly));
    bytes.write(QByteArray(40, '\x01'));
  }
  modal_.Answer(QStringLiteral("frmOptions"), {[&](QDialog& d) {
                  auto& options = static_cast<mdlGlobal::frmOptions&>(d);
                  options.txtPalette->setText(notPalette);
                  presenter_.AnswerMessage(MessageAnswer::Ok);
                  options.OK();
                  d.reject();
                }});
  Click("ID_Options");
  EXPECT_EQ(presenter_.Last<MessageRequest>().text,
            QString::fromUtf8("Die Datei „%1“ ist keine Palette.").arg(notPalette));
}

// A Hungarian template name with the letters the templates file cannot
// store is refused in Hungarian, with the name to type instead.
TEST_F(HungarianDesigner, ATemplateNameTheFileCannotStoreSaysWhatToTypeInHungarian) {
  const QString file = WriteFreeProject(ProjectFile("free.lpf"));
  Start({file});
  ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();
  QString refusal;
  int listed = 0;
  modal_.Answer(QStringLiteral("frmTemplates"), {[&](QDialog& d) {
                  auto& templates = static_cast<mdlGlobal::frmTemplates&>(d);
                  presenter_.AnswerInput(QString::fromUtf8("Főút"));
                  presenter_.AnswerMessage(MessageAnswer::Ok);
                  templates.NewTemplate();
                  refusal = presenter_.Last<MessageRequest>().text;
                  presenter_.AnswerInput(QString::fromUtf8("Föút"));
                  templates.NewTemplate();
                  listed = templates.lstTemplates->count();
                  templates.cmdCancel->click();
                }});
  Click("ID_TemplatesManager");
  EXPECT_EQ(refusal, QString::fromUtf8("A sablonfájl nem tudja tárolni a(z) „Főút” név „ő” karaktereit: írja be "
                                       "helyette ezt: „Föút”."));
  EXPECT_EQ(listed, 2);  // the default and the name typed instead
}

// A Portuguese designer's luminaire list gives its cleaning cycles in the
// plural the numbers take.
class PortugueseDesigner : public EndToEndDriver {
 protected:
  PortugueseDesigner() : EndToEndDriver(true) { mdlGlobal::WriteLanguageSettings(settings_, "PT", "PT", "Orvik"); }
};

TEST_F(PortugueseDesigner, TheCleaningCyclesReadInThePlural) {
  AnswerNew(QStringLiteral("SFCEN2004"));
  std::map<std::int32_t, std::string> cycles;
  modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[&cycles](QDialog& d) {
                  cycles = d.findChild<hv::selection::hvMatrixBrowser*>(QStringLiteral("hvMatrix"))
                               ->Model()
                               .CleaningCycles();
                  static_cast<varizove::frmSolutionsAssistant&>(d).cmdCancel_Click();
                }});
  Start();
  EXPECT_EQ(cycles, (std::map<std::int32_t, std::string>{{1, "12 meses"}, {2, "18 meses"}, {3, "24 meses"},
                                                         {4, "36 meses"}}));
}

}  // namespace
}  // namespace endtoend
