// Fields take what they say, through the real program: a new grid's dialog
// shown in its own modal loop and the properties pane, each typed into with
// real keys. Each field and row is driven over the same ladder of entries
// (below its range, its bottom, its top, above it, a fraction where whole
// numbers are taken, empty, a word), and the dialog and the pane take or
// refuse each entry alike, stating the range they apply.
#include "end_to_end_fixture.h"

#include <QLocale>

#include <tuple>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include "engine/geometry/camera.h"
#include "engine/geometry/directions.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/grids.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/text_field.h"
#include "varizove/dialogs/frm_grid_properties.h"
#include "varizove/dialogs/frm_group_properties.h"
#include "varizove/dialogs/frm_observer_properties.h"
#include "varizove/dialogs/grid_dialog_model.h"

namespace endtoend {
namespace {

template <class T>
std::vector<std::uint8_t> Stream(T& object) {
  hv::MemoryStream out;
  EXPECT_TRUE(object.Save(out, false).ok());
  return out.Bytes();
}

// One entry: the text typed, and what the field says of it (empty: taken).
struct Entry {
  const char* typed;
  const char* refusal;
};

// What a field of `caption` says of each rung of the ladder; `range` is the
// sentence it closes every refusal with.
struct Ladder {
  const char* caption;  // the dialog's caption and the pane row's label
  const char* key;      // the pane row
  std::vector<Entry> entries;
};

std::string Refused(const char* caption, const char* typed, const char* range) {
  std::string text = std::string(caption) + ": ";
  text += *typed ? "\u201C" + std::string(typed) + "\u201D is not accepted. " : "An empty field is not accepted. ";
  return text + range;
}

// The ladders of the fields the grid dialog and the pane share, with the
// refusals worked out by hand from the ranges each field states.
std::vector<Ladder> GridLadders() {
  const char* scale = "Type a number from 0.01 to 100 with at most 2 decimals.";
  const char* count = "Type a whole number from 1 to 1000.";
  const char* spacing = "Type a number from 0.001 to 1000 with at most 3 decimals.";
  const char* angle = "Type a number from -360 to 360 with at most 3 decimals.";
  auto refused = [](const char* caption, const char* typed, const char* range) {
    static std::vector<std::string> kept;  // the texts the entries point into
    kept.push_back(Refused(caption, typed, range));
    return kept.back().c_str();
  };
  return {
      {"Scale of text",
       "SCALEOFLABEL",
       {{"0", refused("Scale of text", "0", scale)},
        {"0.01", ""},
        {"100", ""},
        {"100.01", refused("Scale of text", "100.01", scale)},
        {"0.015", refused("Scale of text", "0.015", scale)},
        {"", refused("Scale of text", "", scale)},
        {"big", refused("Scale of text", "big", scale)}}},
      {"Count X",
       "COUNTX",
       {{"0", refused("Count X", "0", count)},
        {"1", ""},
        {"1000", ""},
        {"1001", refused("Count X", "1001", count)},
        {"2.5", refused("Count X", "2.5", count)},
        {"", refused("Count X", "", count)},
        {"ten", refused("Count X", "ten", count)}}},
      {"Spacing X",
       "SPACEX",
       {{"0", refused("Spacing X", "0", spacing)},
        {"0.001", ""},
        {"1000", ""},
        {"1000.001", refused("Spacing X", "1000.001", spacing)},
        {"2.0005", refused("Spacing X", "2.0005", spacing)},
        {"", refused("Spacing X", "", spacing)},
        {"wide", refused("Spacing X", "wide", spacing)}}},
      {"Rotation",
       "ROTATION",
       {{"-360.001", refused("Rotation", "-360.001", angle)},
        {"-360", ""},
        {"360", ""},
        {"360.001", refused("Rotation", "360.001", angle)},
        {"1.0005", refused("Rotation", "1.0005", angle)},
        {"", refused("Rotation", "", angle)},
        {"north", refused("Rotation", "north", angle)}}},
  };
}

void TypeOver(QWidget* field, const QString& text) {
  field->setFocus();
  if (auto* line = qobject_cast<QLineEdit*>(field)) line->selectAll();
  if (text.isEmpty())
    QTest::keyClick(field, Qt::Key_Delete);
  else
    QTest::keyClicks(field, text);
}

class FieldRanges : public EndToEndDriver {
 protected:
  FieldRanges() : EndToEndDriver(true) {}

  hv::widgets::NumberField* FieldOf(QDialog& d, const char* caption) {
    for (auto* field : d.findChildren<hv::widgets::NumberField*>())
      if (field->Caption() == QString::fromUtf8(caption) && field->isVisible()) return field;
    ADD_FAILURE() << "no field " << caption;
    return nullptr;
  }

  // `typed` into row `key` of the pane, committed with Enter: what the pane
  // said (empty when it took the entry without a word).
  QString TypeIntoRow(const char* key, const char* typed, bool refusalExpected) {
    auto& pane = W().Hosts().lstProperties();
    EXPECT_TRUE(pane.CurrentKey(QString::fromLatin1(key)).ok()) << key;
    QApplication::processEvents();
    auto* edit = pane.findChild<QLineEdit*>();
    EXPECT_NE(edit, nullptr);
    if (!edit) return {};
    TypeOver(edit, QString::fromUtf8(typed));
    const std::size_t before = presenter_.Requests().size();
    if (refusalExpected) presenter_.AnswerMessage(hv::widgets::MessageAnswer::Ok);
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(presenter_.Pending(), 0u);
    QString said;
    if (presenter_.Requests().size() > before) said = presenter_.Last<hv::widgets::MessageRequest>().text;
    if (edit->isVisible()) QTest::keyClick(edit, Qt::Key_Escape);
    return said;
  }

  EnglishNumbers numbers_;
};

// The grid dialog as the program opens it for a new grid, and the same
// grid's rows in the pane: each rung taken or refused alike, with the same
// words. A refused entry leaves the grid as it was.
TEST_F(FieldRanges, TheGridDialogAndThePaneTakeWhatTheySay) {
  AnswerNew(QStringLiteral("SUPER"));
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentProject());
  const std::vector<Ladder> ladders = GridLadders();

  modal_.Answer(QStringLiteral("frmGridProperties"), {[&](QDialog& d) {
                  auto& dialog = static_cast<varizove::FrmGridProperties&>(d);
                  varizove::GridDialogModel& m = dialog.Model();
                  m.ClickType(hv::hvRectangularGrid);
                  m.chkCalculation[0].Set(true);
                  QApplication::processEvents();
                  for (const Ladder& ladder : ladders) {
                    hv::widgets::NumberField* field = FieldOf(d, ladder.caption);
                    if (!field) continue;
                    for (const Entry& e : ladder.entries) {
                      SCOPED_TRACE(std::string(ladder.caption) + " " + e.typed);
                      TypeOver(field, QString::fromUtf8(e.typed));
                      if (*e.refusal) {
                        presenter_.AnswerMessage(hv::widgets::MessageAnswer::Ok);
                        QSignalSpy finished(&d, &QDialog::finished);
                        dialog.cmdOk->click();
                        EXPECT_EQ(finished.count(), 0);
                        EXPECT_EQ(presenter_.Last<hv::widgets::MessageRequest>().text, QString::fromUtf8(e.refusal));
                        EXPECT_EQ(d.focusWidget(), field);
                      } else {
                        // Taken as typed: the field holds the number.
                        EXPECT_TRUE(field->Accepted());
                        EXPECT_EQ(field->text(), QString::fromUtf8(e.typed));
                      }
                    }
                    // Mended with the top the field took, for the next field's Ok.
                    TypeOver(field, QString::fromUtf8(ladder.entries[2].typed));
                  }
                  // A direction the directions dialog would refuse is refused here too.
                  m.chkCalculation[4].Set(true);
                  QApplication::processEvents();
                  auto* directions = d.findChild<hv::widgets::TextField*>(QStringLiteral("txtDirections"));
                  for (const auto& [typed, said] :
                       {std::pair{"45.5; ", "\u201C45.5\u201D is not a whole number of degrees."},
                        std::pair{"0; 360; ", "\u201C360\u201D is outside 0 to 359."},
                        std::pair{"-1; ", "\u201C-1\u201D is outside 0 to 359."}}) {
                    SCOPED_TRACE(typed);
                    m.txtDirections.Write(QString::fromUtf8(typed));
                    presenter_.AnswerMessage(hv::widgets::MessageAnswer::Ok);
                    QSignalSpy finished(&d, &QDialog::finished);
                    dialog.cmdOk->click();
                    EXPECT_EQ(finished.count(), 0);
                    EXPECT_TRUE(presenter_.Last<hv::widgets::MessageRequest>().text.contains(
                        QString::fromUtf8(said) +
                        " Type whole degrees from 0 to 359, each once, separated by \u201C;\u201D."))
                        << presenter_.Last<hv::widgets::MessageRequest>().text.toStdString();
                  }
                  (void)directions;
                  m.txtDirections.Write(QStringLiteral("0; 359; "));
                  hvtest::SavePicture(d.grab().toImage(), QStringLiteral("field_ranges_grid_dialog.png"));
                  // Every field at a value it takes: Ok writes the grid.
                  for (const auto& [caption, typed] : {std::pair{"Scale of text", "0.01"}, std::pair{"Count X", "1000"},
                                                       std::pair{"Count Y", "1"}, std::pair{"Spacing X", "0.001"},
                                                       std::pair{"Spacing Y", "1000"}, std::pair{"Rotation", "-360"}})
                    if (auto* field = FieldOf(d, caption)) TypeOver(field, QString::fromUtf8(typed));
                  dialog.cmdOk->click();
                }});
  Click("ID_AddGrid2");
  const auto grids = w.CurrentProject()->Grids();
  ASSERT_EQ(grids->Count(), 1) << Status().toStdString();
  const auto grid = grids->Item(0).value();
  EXPECT_FLOAT_EQ(grid->ScaleOfLabel(), 0.01f);
  EXPECT_EQ(grid->CountX().value(), 1000);
  EXPECT_EQ(grid->CountY().value(), 1);
  EXPECT_FLOAT_EQ(grid->SpaceX().value(), 0.001f);
  EXPECT_FLOAT_EQ(grid->SpaceY().value(), 1000.0f);
  EXPECT_FLOAT_EQ(grid->Orientation().value(), -360.0f);
  const auto directions = grid->Directions().value();
  ASSERT_EQ(directions->Count(), 2);
  EXPECT_NEAR(directions->At(1).value(), 359.0f, 0.001f);

  // The pane: the same ladders, the same words.
  Select(FirstKey(QStringLiteral("GRID_")));
  for (const Ladder& ladder : ladders) {
    for (const Entry& e : ladder.entries) {
      SCOPED_TRACE(std::string(ladder.key) + " " + e.typed);
      const auto before = Stream(*grid);
      const QString said = TypeIntoRow(ladder.key, e.typed, *e.refusal);
      EXPECT_EQ(said, QString::fromUtf8(e.refusal));
      if (*e.refusal) {
        EXPECT_EQ(Stream(*grid), before);
      }
    }
  }
  hvtest::SavePicture(W().grab().toImage(), QStringLiteral("field_ranges_grid_pane.png"));
  // The rows took their last accepted rung.
  EXPECT_FLOAT_EQ(grid->ScaleOfLabel(), 100.0f);
  EXPECT_EQ(grid->CountX().value(), 1000);
  EXPECT_FLOAT_EQ(grid->SpaceX().value(), 1000.0f);
  EXPECT_FLOAT_EQ(grid->Orientation().value(), 360.0f);
  CheckClean();
}

// The scales the engine draws nothing of and the MF that lights nothing are
// refused where they are typed, by the row's name and range; the engine
// never sees them.
TEST_F(FieldRanges, PaneRowsRefuseWhatTheEngineRefuses) {
  AnswerNew(QStringLiteral("SUPER"));
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentProject());
  const auto group = AddSingleGroup();
  ASSERT_TRUE(group);
  const char* mf = "Type a number from 0.01 to 1 with at most 2 decimals.";
  const char* scale = "Type a number from 0.01 to 100 with at most 2 decimals.";
  const char* outreach = "Type a number from -100 to 100 with at most 3 decimals.";
  const QString mfLabel = W().Hosts().lstProperties().Label(QStringLiteral("MF")).value().trimmed();
  const QString scaleLabel =
      W().Hosts().lstProperties().Label(QStringLiteral("SCALEOFFIXTUREBOX")).value().trimmed();
  const QString outreachLabel = W().Hosts().lstProperties().Label(QStringLiteral("SETBACK")).value().trimmed();
  struct Row {
    const char* key;
    QString label;
    const char* typed;
    const char* range;  // nullptr: taken
  };
  const Row rows[] = {
      {"MF", mfLabel, "0", mf},          {"MF", mfLabel, "0.01", nullptr},   {"MF", mfLabel, "1", nullptr},
      {"MF", mfLabel, "1.01", mf},       {"MF", mfLabel, "0.555", mf},       {"MF", mfLabel, "", mf},
      {"SCALEOFFIXTUREBOX", scaleLabel, "0", scale},
      {"SCALEOFFIXTUREBOX", scaleLabel, "2.5", nullptr},
      {"SETBACK", outreachLabel, "-100.001", outreach},
      {"SETBACK", outreachLabel, "-100", nullptr},
      {"SETBACK", outreachLabel, "", outreach},
      {"SETBACK", outreachLabel, "100", nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.key) + " " + r.typed);
    const QString said = TypeIntoRow(r.key, r.typed, r.range != nullptr);
    const QString told =
        r.range ? QString::fromStdString(Refused(r.label.toStdString().c_str(), r.typed, r.range)) : QString();
    EXPECT_EQ(said, told);
  }
  const auto fixture = group->Fixture().value();
  EXPECT_FLOAT_EQ(fixture->MF(), 1.0f);
  EXPECT_FLOAT_EQ(group->ScaleOfFixtureBox(), 2.5f);
  EXPECT_FLOAT_EQ(group->SetBack().value(), 100.0f);

  // The camera's scale of object: its own row, the same range.
  modal_.Answer(QStringLiteral("frmCameraProperties"),
                {[](QDialog& d) { static_cast<varizove::ObjectDialog&>(d).cmdOk->click(); }});
  Click("ID_AddCamera2");
  Select(FirstKey(QStringLiteral("CAMERA_")));
  const QString cameraLabel =
      W().Hosts().lstProperties().Label(QStringLiteral("SCALEOFOBJECT")).value().trimmed();
  EXPECT_EQ(TypeIntoRow("SCALEOFOBJECT", "0", true),
            QString::fromStdString(Refused(cameraLabel.toStdString().c_str(), "0", scale)));
  EXPECT_EQ(TypeIntoRow("SCALEOFOBJECT", "0.01", false), QString());
  CheckClean();
}

// An emptied outreach is refused as an emptied coordinate is, by its
// caption and range, never written as 0; a typed one below the range too.
TEST_F(FieldRanges, TheGroupDialogRefusesAnEmptiedOutreachAsAnEmptiedCoordinate) {
  AnswerNew(QStringLiteral("SUPER"));
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentProject());
  const char* outreach = "Type a number from -100 to 100 with at most 3 decimals.";
  const char* position = "Type a number from -1000000 to 1000000 with at most 3 decimals.";
  modal_.Answer(QStringLiteral("frmGroupProperties"), {[&](QDialog& d) {
                  auto& dialog = static_cast<varizove::FrmGroupProperties&>(d);
                  dialog.Model().ClickType(hv::hvSingleGroup);
                  QApplication::processEvents();
                  for (const auto& [caption, typed, range] :
                       {std::tuple{"Outreach", "", outreach}, std::tuple{"Outreach", "-100.5", outreach},
                        std::tuple{"Z", "", position}}) {
                    SCOPED_TRACE(std::string(caption) + " " + typed);
                    hv::widgets::NumberField* field = FieldOf(d, caption);
                    if (!field) continue;
                    // A value the user typed, then the entry.
                    TypeOver(field, QStringLiteral("1.5"));
                    TypeOver(field, QString::fromUtf8(typed));
                    presenter_.AnswerMessage(hv::widgets::MessageAnswer::Ok);
                    QSignalSpy finished(&d, &QDialog::finished);
                    dialog.cmdOk->click();
                    EXPECT_EQ(finished.count(), 0);
                    EXPECT_EQ(presenter_.Last<hv::widgets::MessageRequest>().text,
                              QString::fromStdString(Refused(caption, typed, range)));
                    TypeOver(field, QStringLiteral("0"));
                  }
                  dialog.cmdCancel->click();
                }});
  Click("ID_AddGroup2");
  CheckClean();
}

// The observer dialog's direction field takes what the directions dialog
// takes: a 360 or a 45.5 is refused by name and range, never added as the
// 36 or 45 the field held while it was typed; a whole degree in range is.
TEST_F(FieldRanges, TheObserversDirectionFieldRefusesWhatItCannotHold) {
  AnswerNew(QStringLiteral("SUPER"));
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentProject());
  const char* range = "Type a whole number from 0 to 359.";
  bool opened = false;
  modal_.Answer(QStringLiteral("frmObserverProperties"), {[&](QDialog& d) {
                  opened = true;
                  auto& dialog = static_cast<varizove::frmObserverProperties&>(d);
                  const QString caption = dialog.txtDirection->Caption();
                  const auto entries = [&] {
                    QStringList listed;
                    for (int i = 0; i < dialog.lstDirections->count(); ++i) listed << dialog.lstDirections->item(i)->text();
                    return listed;
                  };
                  const QStringList first = entries();
                  for (const char* typed : {"360", "45.5", "-1", ""}) {
                    SCOPED_TRACE(typed);
                    TypeOver(dialog.txtDirection, QString::fromUtf8(typed));
                    presenter_.AnswerMessage(hv::widgets::MessageAnswer::Ok);
                    dialog.cmdAdd->click();
                    EXPECT_EQ(presenter_.Last<hv::widgets::MessageRequest>().text,
                              QString::fromStdString(Refused(caption.toStdString().c_str(), typed, range)));
                    EXPECT_EQ(entries(), first);
                  }
                  TypeOver(dialog.txtDirection, QStringLiteral("45"));
                  dialog.cmdAdd->click();
                  EXPECT_TRUE(entries().contains(QStringLiteral("45"))) << entries().join(' ').toStdString();
                  EXPECT_FALSE(entries().contains(QStringLiteral("36")));
                  hvtest::SavePicture(d.grab().toImage(), QStringLiteral("field_ranges_observer_directions.png"));
                  dialog.cmdCancel->click();
                }});
  Click("ID_AddObserver2");
  EXPECT_TRUE(opened);
  CheckClean();
}

// Enter in the luminaire's file row takes the file and leaves the dialog
// open, so that the flux and MF it proposes are seen before Ok.
TEST_F(FieldRanges, EnterInTheGroupDialogsFileRowKeepsTheDialogOpen) {
  AnswerNew(QStringLiteral("SUPER"));
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentProject());
  bool opened = false;
  modal_.Answer(QStringLiteral("frmGroupProperties"), {[&](QDialog& d) {
                  opened = true;
                  auto& dialog = static_cast<varizove::FrmGroupProperties&>(d);
                  dialog.Model().ClickType(hv::hvSingleGroup);
                  QApplication::processEvents();
                  QSignalSpy finished(&d, &QDialog::finished);
                  for (const char* name : {"txtFile", "txtFlux"}) {
                    SCOPED_TRACE(name);
                    auto* row = d.findChild<QLineEdit*>(QString::fromLatin1(name));
                    ASSERT_NE(row, nullptr);
                    if (!row->isVisible()) continue;
                    row->setFocus();
                    QTest::keyClicks(row, QStringLiteral("1"));
                    QTest::keyClick(row, Qt::Key_Return);
                    QApplication::processEvents();
                    EXPECT_EQ(finished.count(), 0) << "Enter closed the dialog";
                    EXPECT_TRUE(d.isVisible());
                  }
                  dialog.cmdCancel->click();
                }});
  Click("ID_AddGroup2");
  EXPECT_TRUE(opened);
  CheckClean();
}

}  // namespace
}  // namespace endtoend
