// Values an earlier version stored and today's fields no longer take when
// typed (directions of 22.5 and 360, a scale of 0, a count of 0, an MF of
// 0): the project opens, the pane and the dialogs show each as stored and
// say so, Ok with nothing changed refuses nothing the user did not type, and
// the saved file holds each value as before. The report prints the
// directions as stored too.
#include "end_to_end_fixture.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>

#include <algorithm>
#include <cstring>

#include "engine/core/stream.h"
#include "engine/geometry/directions.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/grids.h"
#include "platform/widgets/text_field.h"
#include "support/shell.h"
#include "varizove/dialogs/frm_grid_properties.h"
#include "varizove/dialogs/frm_group_properties.h"

namespace endtoend {
namespace {

// The scale the engine no longer takes goes into the file as an earlier
// version wrote it: a scale the engine takes is saved, and its four bytes,
// found once in the file, become those of 0.
constexpr float kMarkScale = 7.654321f;

void PutZeroScale(const QString& file) {
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray bytes = f.readAll();
  f.close();
  const QByteArray mark(reinterpret_cast<const char*>(&kMarkScale), sizeof kMarkScale);
  ASSERT_EQ(bytes.count(mark), 1) << "the marked scale is not found once in the file";
  const float zero = 0.0f;
  bytes.replace(mark, QByteArray(reinterpret_cast<const char*>(&zero), sizeof zero));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// A lit project: one luminaire of the isotropic table over a 3 x 3 grid
// whose semi-cylindrical illuminance looks at 22.5 and 360 degrees, the
// angles the earlier grid dialog took.
std::shared_ptr<hv::Project> StoredDirectionsProject() {
  auto project = hv::Project::Create();
  auto configuration = project->Configurations()->Add().value();
  auto group = configuration->GroupsLuminaires()->Add().value();
  EXPECT_TRUE(group->Type(hv::hvSingleGroup).ok());
  auto fixture = group->Fixture().value();
  EXPECT_TRUE(fixture->Format(hv::hvMATFormat).ok());
  EXPECT_TRUE(
      fixture->Filename(hv::Utf8ToUtf16((hv::catalog::DefaultMatrixFolder() / "iso250.mat").string())).ok());
  EXPECT_TRUE(fixture->Flux(12).ok());
  EXPECT_TRUE(fixture->MF(0.8f).ok());
  EXPECT_TRUE(group->StartPoint().value()->SetPosition(1, 1, 8).ok());
  auto grid = project->Grids()->Add().value();
  EXPECT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
  EXPECT_TRUE(grid->CountX(3).ok());
  EXPECT_TRUE(grid->CountY(3).ok());
  EXPECT_TRUE(grid->SpaceX(1).ok());
  EXPECT_TRUE(grid->SpaceY(1).ok());
  EXPECT_TRUE(grid->Calculation(hv::hvHemiCylindric, true).ok());
  auto directions = grid->Directions().value();
  EXPECT_TRUE(directions->RemoveAll().ok());
  EXPECT_TRUE(directions->Add(22.5f).ok());
  EXPECT_TRUE(directions->Add(360.0f).ok());
  return project;
}

class StoredValues : public EndToEndDriver {
 protected:
  StoredValues() : EndToEndDriver(true) {}

  // The row's text in the pane of the node selected.
  QString RowText(const char* key) {
    hv::browser::PropertiesBrowser& pane = W().Hosts().lstProperties();
    for (int i = 0; pane.CheckIndex(i).ok(); ++i)
      if (*pane.Key(i) == QLatin1String(key)) return pane.Value(i)->toString();
    ADD_FAILURE() << "no row " << key;
    return {};
  }

  // The dialog's note on values kept as stored; empty when it shows none.
  static QString StoredNote(QDialog& d) {
    auto* note = d.findChild<QLabel*>(QStringLiteral("lblStoredNote"));
    EXPECT_NE(note, nullptr);
    return note && note->isVisible() ? note->text() : QString();
  }

  // Ok pressed with nothing changed: the dialog closes without a word.
  void OkUnchanged(QDialog& d, const char* picture) {
    hvtest::SavePicture(d.grab().toImage(), QString::fromLatin1(picture));
    const std::size_t said = presenter_.Requests().size();
    QSignalSpy finished(&d, &QDialog::finished);
    static_cast<varizove::ObjectDialog&>(d).cmdOk->click();
    EXPECT_EQ(finished.count(), 1) << "Ok did not close the dialog";
    EXPECT_EQ(presenter_.Requests().size(), said) << "Ok said something";
    if (finished.count() == 0) static_cast<varizove::ObjectDialog&>(d).cmdCancel->click();
  }

  EnglishNumbers numbers_;
};

TEST_F(StoredValues, OpenShowAndSaveAsStored) {
  const QString file = ProjectFile("stored by an earlier version.lpf");
  {
    auto project = StoredDirectionsProject();
    auto grid = project->Grids()->Item(0).value();
    ASSERT_TRUE(grid->ScaleOfLabel(kMarkScale).ok());
    // A grid of no point along X, which the grid dialog no longer takes.
    auto empty = project->Grids()->Add().value();
    ASSERT_TRUE(empty->Type(hv::hvLinearGrid).ok());
    ASSERT_TRUE(empty->CountX(0).ok());
    ASSERT_TRUE(empty->Calculation(hv::hvIlluminance, true).ok());
    // A luminaire of MF 0, which the pane and the chooser no longer take.
    auto group = project->Configurations()->Item(0).value()->GroupsLuminaires()->Item(0).value();
    ASSERT_TRUE(group->Fixture().value()->MF(0).ok());
    ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  }
  PutZeroScale(file);
  // The directions' angles as the file holds them, in radians.
  std::vector<float> storedRadians;
  {
    auto stored = hv::Project::Create();
    ASSERT_TRUE(stored->Load(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
    auto directions = stored->Grids()->Item(0).value()->Directions().value();
    for (std::int32_t i = 0; i < directions->Count(); ++i) storedRadians.push_back(directions->At_(i).value());
  }
  ASSERT_EQ(storedRadians.size(), 2u);

  AnswerOpen(file);
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentProject()) << Status().toStdString();
  const auto grids = w.CurrentProject()->Grids();
  EXPECT_EQ(grids->Item(0).value()->ScaleOfLabel(), 0.0f);
  // Saved by the program and read again: each stored value as it was, the
  // directions' angles to the bit.
  const auto savedAsStored = [&] {
    w.CurrentProject()->Changed(true).ignore();
    Click("ID_SaveProject");
    auto reread = hv::Project::Create();
    ASSERT_TRUE(reread->Load(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
    auto grid = reread->Grids()->Item(0).value();
    EXPECT_EQ(grid->ScaleOfLabel(), 0.0f);
    auto directions = grid->Directions().value();
    ASSERT_EQ(directions->Count(), 2);
    for (std::int32_t i = 0; i < 2; ++i)
      EXPECT_EQ(directions->At_(i).value(), storedRadians[static_cast<std::size_t>(i)]);
    EXPECT_EQ(reread->Grids()->Item(1).value()->CountX().value(), 0);
    EXPECT_EQ(reread->Configurations()->Item(0).value()->GroupsLuminaires()->Item(0).value()->Fixture().value()->MF(),
              0.0f);
  };
  savedAsStored();

  // The pane: the directions as stored, not rounded.
  Select(FirstKey(QStringLiteral("GRID_")));
  EXPECT_EQ(RowText("DVALUES").simplified(), QStringLiteral("22.5; 360;"));
  EXPECT_EQ(RowText("SCALEOFLABEL").toDouble(), 0.0);
  SavePicture("stored_values_grid_pane.png");

  // The grid dialog: the same, said to be kept as stored, and Ok writes.
  bool opened = false;
  modal_.Answer(QStringLiteral("frmGridProperties"), {[&](QDialog& d) {
                  opened = true;
                  auto& dialog = static_cast<varizove::FrmGridProperties&>(d);
                  EXPECT_EQ(dialog.txtDirections->text(), QStringLiteral("22.5; 360; "));
                  const QString note = StoredNote(d);
                  EXPECT_TRUE(note.contains(QStringLiteral("Scale of text \u201C0.00\u201D"))) << note.toStdString();
                  EXPECT_TRUE(note.contains(QStringLiteral("Directions \u201C22.5; 360\u201D"))) << note.toStdString();
                  OkUnchanged(d, "stored_values_grid_dialog.png");
                }});
  Click("ID_PropertiesGrid");
  EXPECT_TRUE(opened);

  // The grid of no point: its dialog says so; the grid's own check then
  // names the field at Ok, and nothing is written.
  const QString second = QStringLiteral("GRID_%1").arg(grids->Item(1).value()->ID());
  Select(W().Hosts().FindNode(second).isEmpty() ? FirstKey(second) : second);
  opened = false;
  modal_.Answer(QStringLiteral("frmGridProperties"), {[&](QDialog& d) {
                  opened = true;
                  const QString note = StoredNote(d);
                  EXPECT_TRUE(note.contains(QStringLiteral("Count X \u201C0\u201D"))) << note.toStdString();
                  hvtest::SavePicture(d.grab().toImage(), QStringLiteral("stored_values_empty_grid_dialog.png"));
                  presenter_.AnswerMessage(hv::widgets::MessageAnswer::Ok);
                  auto& dialog = static_cast<varizove::ObjectDialog&>(d);
                  dialog.cmdOk->click();
                  EXPECT_EQ(presenter_.Last<hv::widgets::MessageRequest>().text,
                            QStringLiteral("Count X: No points defined"));
                  dialog.cmdCancel->click();
                }});
  Click("ID_PropertiesGrid");
  EXPECT_TRUE(opened);

  // The luminaire of MF 0: its dialog's Ok writes too.
  Select(FirstKey(QStringLiteral("GRP_")));
  opened = false;
  modal_.Answer(QStringLiteral("frmGroupProperties"), {[&](QDialog& d) {
                  opened = true;
                  OkUnchanged(d, "stored_values_group_dialog.png");
                }});
  Click("ID_PropertiesGroup");
  EXPECT_TRUE(opened);

  // Ok with nothing changed left every stored value for the next save.
  savedAsStored();
  CheckClean();
}

// Typed over, a stored direction is judged as typed: 22.5 is kept where it
// stands, and one typed beside it is refused by what the list takes.
TEST_F(StoredValues, OnlyTypedDirectionsAreJudged) {
  const QString file = ProjectFile("directions.lpf");
  ASSERT_TRUE(StoredDirectionsProject()->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  AnswerOpen(file);
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentProject()) << Status().toStdString();
  Select(FirstKey(QStringLiteral("GRID_")));
  modal_.Answer(QStringLiteral("frmGridProperties"), {[&](QDialog& d) {
                  auto& dialog = static_cast<varizove::FrmGridProperties&>(d);
                  // A typed 45.5 is refused by name; the stored 22.5 beside it is not.
                  dialog.Model().txtDirections.Write(QStringLiteral("22.5; 360; 45.5; "));
                  presenter_.AnswerMessage(hv::widgets::MessageAnswer::Ok);
                  QSignalSpy finished(&d, &QDialog::finished);
                  dialog.cmdOk->click();
                  EXPECT_EQ(finished.count(), 0);
                  const QString said = presenter_.Last<hv::widgets::MessageRequest>().text;
                  EXPECT_TRUE(said.contains(QStringLiteral("\u201C45.5\u201D is not a whole number of degrees.")))
                      << said.toStdString();
                  EXPECT_FALSE(said.contains(QStringLiteral("22.5"))) << said.toStdString();
                  // Whole degrees beside the stored ones are written.
                  dialog.Model().txtDirections.Write(QStringLiteral("22.5; 90; 360; "));
                  dialog.cmdOk->click();
                  EXPECT_EQ(finished.count(), 1);
                }});
  Click("ID_PropertiesGrid");
  const auto directions = w.CurrentProject()->Grids()->Item(0).value()->Directions().value();
  ASSERT_EQ(directions->Count(), 3);
  EXPECT_FLOAT_EQ(directions->At(0).value(), 22.5f);
  EXPECT_FLOAT_EQ(directions->At(1).value(), 90.0f);
  EXPECT_NEAR(directions->At(2).value(), 360.0f, 1e-4f);
  CheckClean();
}

// The report prints the directions as stored, in the grid's data and in
// the headings of its semi-cylindrical values.
TEST_F(StoredValues, TheReportPrintsStoredDirections) {
  const QString file = ProjectFile("printed directions.lpf");
  ASSERT_TRUE(StoredDirectionsProject()->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  Start({file});
  ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();
  const QString pdf = ExportReportPdf("printed directions.pdf");
  const QString text =
      QString::fromStdString(hvtest::Shell("pdftotext '" + pdf.toStdString() + "' - 2>/dev/null").out);
  EXPECT_TRUE(text.contains(QStringLiteral("22.5; 360;"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("23;"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("22;"))) << text.toStdString();
  CheckClean();
}

}  // namespace
}  // namespace endtoend
