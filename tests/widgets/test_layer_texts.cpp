// The widget layer's own sentences in the language a program gives it: the
// refusals of its fields and of the data grid, why a file was not written,
// the count of an export's window; English where the program gives none.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <utility>
#include <vector>

#include "base/file_codes.h"
#include "base/status.h"
#include "platform/widgets/data_grid_model.h"
#include "platform/widgets/field_rules.h"
#include "platform/widgets/job_window.h"
#include "platform/widgets/layer_texts.h"
#include "platform/widgets/workbook_export.h"
#include "support/thread_start_failure.h"
#include "tests/support/scripted_presenter.h"

namespace hv::widgets {
namespace {

using testing::ScriptedPresenter;

// Sentences as a German program gives them (its own words, not the library's:
// the layer only puts them together).
const std::pair<LayerText, const char*> kGerman[] = {
    {LayerText::EmptyRefused, "Ein leeres Feld ist nicht zulässig."},
    {LayerText::TypedRefused, "„%1“ ist nicht zulässig."},
    {LayerText::WholeRange, "Geben Sie eine ganze Zahl von %1 bis %2 ein."},
    {LayerText::NumberNoDecimals, "Geben Sie eine Zahl von %1 bis %2 ohne Dezimalstellen ein."},
    {LayerText::NumberOneDecimal, "Geben Sie eine Zahl von %1 bis %2 mit höchstens 1 Dezimalstelle ein."},
    {LayerText::NumberDecimals, "Geben Sie eine Zahl von %1 bis %2 mit höchstens %3 Dezimalstellen ein."},
    {LayerText::DecimalSeparator, "Das Dezimaltrennzeichen ist „%1“."},
    {LayerText::OneOrZero, "Geben Sie 1 oder 0 ein."},
    {LayerText::AccessDenied, "Zugriff verweigert"},
    {LayerText::DiskFull, "der Datenträger ist voll"},
    {LayerText::RowCount, "Zeile %1 von %2"},
    {LayerText::ReadOnly, "der Datenträger oder Ordner ist schreibgeschützt"},
    {LayerText::ReportReadOnly, "„%1“ kann nicht geschrieben werden: der Datenträger oder Ordner ist schreibgeschützt."},
    {LayerText::NoMemoryOrResources, "nicht genügend Speicher oder andere Systemressourcen"},
    {LayerText::NoThread, "das System konnte die Arbeit nicht starten"},
    {LayerText::NoMemory, "nicht genügend Speicher"},
};

class LayerTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& [which, text] : kGerman) SetLayerText(which, QString::fromUtf8(text));
  }
  void TearDown() override { ResetLayerTexts(); }
};

TEST_F(LayerTexts, AFieldsRefusalIsPutTogetherFromTheProgramsSentences) {
  struct Case {
    const char* name;
    QString caption, typed;
    NumberRule rule;
    bool whole;
    QString decimal;
    QString said;
  };
  const std::vector<Case> cases = {
      {"whole number out of range", "Fahrstreifen", "0", {1, 8, 0, false}, true, ",",
       "Fahrstreifen: „0“ ist nicht zulässig. Geben Sie eine ganze Zahl von 1 bis 8 ein."},
      {"emptied", "Lichtpunkthöhe", "", {0.5, 30, 2, false}, false, ",",
       "Lichtpunkthöhe: Ein leeres Feld ist nicht zulässig. Geben Sie eine Zahl von 0,5 bis 30 mit höchstens 2 "
       "Dezimalstellen ein."},
      // The other separator gets its word, after what the field takes.
      {"the other separator", "Neigung", "2.5", {-90, 90, 1, true}, false, ",",
       "Neigung: „2.5“ ist nicht zulässig. Geben Sie eine Zahl von -90 bis 90 mit höchstens 1 Dezimalstelle ein. "
       "Das Dezimaltrennzeichen ist „,“."},
      // A number field without decimals takes whole numbers and says so.
      {"a number without decimals", "", "12,5", {0, 100, 0, true}, false, ",",
       "„12,5“ ist nicht zulässig. Geben Sie eine ganze Zahl von 0 bis 100 ein."},
      // A typed text that looks like a placeholder stays as typed.
      {"placeholder typed", "X", "%2", {-1000, 1000, 3, true}, false, ".",
       "X: „%2“ ist nicht zulässig. Geben Sie eine Zahl von -1000 bis 1000 mit höchstens 3 Dezimalstellen ein."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RefusalText(c.caption, c.typed, c.rule, c.whole, c.decimal), c.said) << c.name;

  // The caption's own punctuation is the language's: French sets a blank before the colon.
  SetLayerText(LayerText::Captioned, QStringLiteral("%1 : %2"));
  EXPECT_EQ(CaptionedText(QStringLiteral("Nombre de voies"), QStringLiteral("%1 refusé")),
            QStringLiteral("Nombre de voies : %1 refusé"));
}

TEST_F(LayerTexts, TheDataGridsRefusalsAndTheCausesOfAFileNotWrittenFollowTheProgram) {
  DataGridModel grid;
  grid.SetLocale(QLocale(QLocale::German));
  grid.SetColumns({{.name = "nCount", .caption = "Anzahl", .kind = DataKind::Long},
                   {.name = "bOn", .caption = "Aktiv", .kind = DataKind::Boolean},
                   {.name = "dFlux", .caption = "Lichtstrom", .kind = DataKind::Single}});
  ASSERT_TRUE(grid.AddItem("1\t1\t7\t").ok());
  struct Case {
    int column;
    QString typed, said;
  };
  const Case cases[] = {
      {0, "zwei", "Anzahl: „zwei“ ist nicht zulässig. Geben Sie eine ganze Zahl von -2147483648 bis 2147483647 ein."},
      {1, "ja", "Aktiv: „ja“ ist nicht zulässig. Geben Sie 1 oder 0 ein."},
      {2, "2.5",
       "Lichtstrom: „2.5“ ist nicht zulässig. Geben Sie eine Zahl von -999999999 bis 999999999 mit höchstens 7 "
       "Dezimalstellen ein. Das Dezimaltrennzeichen ist „,“."},
  };
  for (const Case& c : cases) {
    ScriptedPresenter presenter;
    ASSERT_TRUE(grid.MoveTo(0, c.column));
    presenter.AnswerMessage(MessageAnswer::Ok);
    EXPECT_FALSE(grid.UserCommitCell(c.typed));
    EXPECT_EQ(presenter.Last<MessageRequest>().text, c.said);
  }

  EXPECT_EQ(StorageReason(Code::STG_E_ACCESSDENIED), QStringLiteral("Zugriff verweigert"));
  EXPECT_EQ(StorageReason(Code::STG_E_MEDIUMFULL), QStringLiteral("der Datenträger ist voll"));
  // A read-only disk is told apart from a refused permission; a lack of memory is no code.
  EXPECT_EQ(StorageReason(hv::kDiskWriteProtected), QStringLiteral("der Datenträger oder Ordner ist schreibgeschützt"));
  EXPECT_EQ(StorageReason(Code::E_OUTOFMEMORY), QStringLiteral("nicht genügend Speicher oder andere Systemressourcen"));
  // A cause the program gave no sentence for stays English.
  EXPECT_EQ(StorageReason(Code::STG_E_PATHNOTFOUND), QStringLiteral("the folder does not exist"));
}

// Work that ran out of memory, or whose thread the system would not start, is
// told in the program's words (with the system's own reason for the thread).
TEST_F(LayerTexts, AFailedJobsCauseInTheProgramsWords) {
  const JobWindowTexts texts{QStringLiteral("frmJob"), QStringLiteral("Arbeit"), LayerTextOf(LayerText::RowCount),
                             QStringLiteral("Abbrechen")};
  const JobOutcome noMemory = RunJobWithWindow(texts, 1, [](jobs::JobContext&) -> bool { throw std::bad_alloc(); });
  EXPECT_EQ(noMemory.state, jobs::JobState::Failed);
  EXPECT_EQ(QString::fromStdString(noMemory.failure), QStringLiteral("nicht genügend Speicher"));
  {
    const hv::testing::ThreadStartFailure refused;
    const JobOutcome noThread = RunJobWithWindow(texts, 1, [](jobs::JobContext&) { return true; });
    EXPECT_EQ(noThread.state, jobs::JobState::Failed);
    EXPECT_TRUE(QString::fromStdString(noThread.failure).startsWith(QStringLiteral("das System konnte die Arbeit nicht starten (")))
        << noThread.failure;
  }
}

TEST_F(LayerTexts, TheExportWindowCountsInTheProgramsWords) {
  QString counted;
  bool shown = false;
  HoldWorkUntilStopped(true);
  // Read from the window's own loop once it shows, then cancelled.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() != QStringLiteral("frmExportProgress") || !top->isVisible() || shown) continue;
      shown = true;
      counted = top->findChild<QLabel*>(QStringLiteral("lblCount"))->text();
      top->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    }
  });
  poll.start(10);
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "layer_texts_count.xlsx";
  const WorkbookOutcome written =
      WriteWorkbookWithWindow(QString::fromStdString(file.string()), QStringLiteral("Werte"),
                              {{{QStringLiteral("a")}}, {{QStringLiteral("b")}}}, QStringLiteral("Exportieren"),
                              QStringLiteral("Abbrechen"));
  poll.stop();
  HoldWorkUntilStopped(false);
  EXPECT_TRUE(shown);
  EXPECT_EQ(counted, QStringLiteral("Zeile 0 von 2"));
  EXPECT_TRUE(written.stopped);
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(LayerTextsEnglish, AnEmptySentenceOrAResetGoesBackToEnglish) {
  const NumberRule lanes{1, 8, 0, false};
  const QString english = QStringLiteral("Lanes: \u201C0\u201D is not accepted. Type a whole number from 1 to 8.");
  EXPECT_EQ(RefusalText(QStringLiteral("Lanes"), QStringLiteral("0"), lanes, true, QStringLiteral(".")), english);
  // A library that had no sentence for it never leaves a refusal blank.
  SetLayerText(LayerText::TypedRefused, QString());
  EXPECT_EQ(RefusalText(QStringLiteral("Lanes"), QStringLiteral("0"), lanes, true, QStringLiteral(".")), english);
  SetLayerText(LayerText::WholeRange, QStringLiteral("Geben Sie eine ganze Zahl von %1 bis %2 ein."));
  EXPECT_NE(RefusalText(QStringLiteral("Lanes"), QStringLiteral("0"), lanes, true, QStringLiteral(".")), english);
  ResetLayerTexts();
  EXPECT_EQ(RefusalText(QStringLiteral("Lanes"), QStringLiteral("0"), lanes, true, QStringLiteral(".")), english);
  for (int i = 0; i < static_cast<int>(LayerText::Count_); ++i) {
    const auto which = static_cast<LayerText>(i);
    EXPECT_FALSE(EnglishLayerText(which).isEmpty()) << i;
    EXPECT_EQ(LayerTextOf(which), EnglishLayerText(which)) << i;
  }
}

}  // namespace
}  // namespace hv::widgets
