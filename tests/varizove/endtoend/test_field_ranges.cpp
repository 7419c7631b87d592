// Fields take what they say, through the real program: a new grid's dialog
// shown in its own modal loop and the properties pane, each typed into with
// real keys. Each field and row is driven over the same ladder of entries
// (below its range, its bottom, its top, above it, a fraction where whole
// numbers are taken, empty, a word), and the dialog and the pane take or
// refuse each entry alike, stating the range they apply.
#include "end_to_end_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <functional>
#include <set>
#include <tuple>

#include "controls/statebutton/state_button.h"
#include "engine/geometry/camera.h"
#include "engine/geometry/directions.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/grids.h"
#include "engine/geometry/point3d.h"
#include "engine/photometry/fixture.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/text_field.h"
#include "varizove/appdialogs/frm_options.h"
#include "varizove/dialogs/frm_clc_options.h"
#include "varizove/dialogs/frm_directions.h"
#include "varizove/dialogs/frm_grid_properties.h"
#include "varizove/dialogs/frm_group_properties.h"
#include "varizove/dialogs/frm_groups_change.h"
#include "varizove/dialogs/frm_groups_list.h"
#include "varizove/dialogs/frm_mask_properties.h"
#include "varizove/dialogs/frm_mirror.h"
#include "varizove/dialogs/frm_observer_properties.h"
#include "varizove/dialogs/frm_observers_array.h"
#include "varizove/dialogs/frm_obstruct_properties.h"
#include "varizove/dialogs/frm_shape_properties.h"
#include "varizove/dialogs/grid_dialog_model.h"
#include "varizove/dialogs/groups_list_actions.h"
#include "varizove/dialogs/i708090.h"
#include "varizove/dialogs/property_dialogs.h"
#include "varizove/search/frm_solutions_assistant.h"
#include "varizove/standard/frm_standard_assistant.h"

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
                  // The new grid asks for its counts and spacings: no field
                  // shows a 0 it would refuse, and what one shows is taken
                  // typed back.
                  for (const char* caption : {"Count X", "Count Y", "Spacing X", "Spacing Y"}) {
                    if (auto* field = FieldOf(d, caption)) {
                      EXPECT_EQ(field->text(), QString()) << caption;
                    }
                  }
                  hvtest::SavePicture(d, QStringLiteral("field_ranges_new_grid.png"));
                  for (auto* field : d.findChildren<hv::widgets::NumberField*>()) {
                    const QString shown = field->text();
                    if (!field->isVisible() || !field->isEnabled() || shown.isEmpty()) continue;
                    TypeOver(field, shown);
                    EXPECT_TRUE(field->Accepted()) << field->Caption().toStdString() << " " << shown.toStdString();
                  }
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
                       {std::pair{"45.12345; ", "\u201C45.12345\u201D has more than 4 decimals."},
                        std::pair{"0; 360; ", "\u201C360\u201D is outside 0 to 359.9999."},
                        std::pair{"-1; ", "\u201C-1\u201D is outside 0 to 359.9999."},
                        std::pair{"10; 10.0; ", "\u201C10.0\u201D gives the angle 10 a second time."}}) {
                    SCOPED_TRACE(typed);
                    m.txtDirections.Write(QString::fromUtf8(typed));
                    presenter_.AnswerMessage(hv::widgets::MessageAnswer::Ok);
                    QSignalSpy finished(&d, &QDialog::finished);
                    dialog.cmdOk->click();
                    EXPECT_EQ(finished.count(), 0);
                    EXPECT_TRUE(presenter_.Last<hv::widgets::MessageRequest>().text.contains(
                        QString::fromUtf8(said) +
                        " Type angles from 0 to 359.9999 degrees with at most 4 decimals, each once, separated by "
                        "\u201C;\u201D."))
                        << presenter_.Last<hv::widgets::MessageRequest>().text.toStdString();
                  }
                  (void)directions;
                  m.txtDirections.Write(QStringLiteral("0; 359; "));
                  hvtest::SavePicture(d, QStringLiteral("field_ranges_grid_dialog.png"));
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
  hvtest::SavePicture(W(), QStringLiteral("field_ranges_grid_pane.png"));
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
// takes: a 360 or a 45.12345 is refused by name and range, never added as
// the 36 or 45.1234 the field held while it was typed; a direction in range
// with its decimals is.
TEST_F(FieldRanges, TheObserversDirectionFieldRefusesWhatItCannotHold) {
  AnswerNew(QStringLiteral("SUPER"));
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentProject());
  const char* range = "Type a number from 0 to 359.9999 with at most 4 decimals.";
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
                  for (const char* typed : {"360", "45.12345", "-1", ""}) {
                    SCOPED_TRACE(typed);
                    TypeOver(dialog.txtDirection, QString::fromUtf8(typed));
                    presenter_.AnswerMessage(hv::widgets::MessageAnswer::Ok);
                    dialog.cmdAdd->click();
                    EXPECT_EQ(presenter_.Last<hv::widgets::MessageRequest>().text,
                              QString::fromStdString(Refused(caption.toStdString().c_str(), typed, range)));
                    EXPECT_EQ(entries(), first);
                  }
                  TypeOver(dialog.txtDirection, QStringLiteral("45.5"));
                  dialog.cmdAdd->click();
                  EXPECT_TRUE(entries().contains(QStringLiteral("45.5"))) << entries().join(' ').toStdString();
                  EXPECT_FALSE(entries().contains(QStringLiteral("36")));
                  EXPECT_FALSE(entries().contains(QStringLiteral("45.1234")));
                  hvtest::SavePicture(d, QStringLiteral("field_ranges_observer_directions.png"));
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

namespace endtoend {
namespace {

// --- Every number field of every window over the ladder of its quantity ---------------------

using mdlGlobal::Quantity;

// A field of a window: found by its object name (a name starting with
// "txt") or else by its caption, the `nth` of the shown fields of that
// caption; the quantity whose entry of the table decides what it takes;
// whether the user may leave it empty.
struct LadderField {
  const char* name;
  Quantity quantity;
  bool mayBeEmpty = false;
  int nth = 0;
};

// A state of a window: the choices that show its fields, and those fields.
struct WindowState {
  std::function<void(QDialog&)> choose;
  std::vector<LadderField> fields;
};

// A window the user passes through, and what they do there.
struct Passage {
  const char* window;
  std::function<void(QDialog&)> act;
};

// What the user does before the command: a tool clicked, the window it
// shows answered.
struct Step {
  const char* tool;
  Passage answer;
};

// A window as the program opens it for a new object or a new road.
struct WindowCase {
  const char* name;
  const char* project;   // the new project's key
  const char* dialog;    // the window's object name
  const char* command;   // the tool that opens it
  bool chooser;          // a luminaire is chosen in the photometry chooser while it is open
  std::vector<WindowState> states;
  std::function<void(QDialog&)> confirm;  // Ok, or the search's Calculate
  std::function<void(QDialog&)> close;    // Cancel
  std::vector<Step> before = {};          // the objects the command needs, made first
  const char* select = nullptr;           // the first node whose key starts so, selected for the command
  std::vector<Passage> through = {};      // the windows the command shows first, one opening the next
  std::vector<Passage> back = {};         // the windows shown again once it closes
  std::vector<Passage> start = {};        // the windows the start shows before the command
};

// 10 to the `decimals`.
long long Unit(int decimals) {
  long long unit = 1;
  for (int i = 0; i < decimals; ++i) unit *= 10;
  return unit;
}

// `scaled` / 10^decimals written with all its decimals: 1 with 3 decimals is "0.001".
QString Written(long long scaled, int decimals) {
  const long long unit = Unit(decimals);
  const bool negative = scaled < 0;
  const unsigned long long whole = static_cast<unsigned long long>(negative ? -scaled : scaled);
  QString text = QString::number(whole / static_cast<unsigned long long>(unit));
  if (decimals > 0)
    text += QLatin1Char('.') +
            QString::number(whole % static_cast<unsigned long long>(unit)).rightJustified(decimals, QLatin1Char('0'));
  return negative ? QLatin1Char('-') + text : text;
}

// The same as a person writes a bound: no trailing zeros, no lone point.
QString Shortest(long long scaled, int decimals) {
  QString text = Written(scaled, decimals);
  if (decimals > 0) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  }
  return text;
}

struct Rung {
  QString typed;
  bool taken;
};

// The range in tenths, hundredths or thousandths as the field states it.
struct Scaled {
  long long smallest, largest;
  int decimals;
};
Scaled ScaledRange(Quantity quantity) {
  const mdlGlobal::QuantityRange& range = mdlGlobal::RangeOf(quantity);
  const auto unit = static_cast<double>(Unit(range.decimals));
  return {std::llround(range.smallest * unit), std::llround(range.largest * unit), range.decimals};
}

// The ladder of a field: below its bottom, its bottom, its top, above its
// top, a fraction where whole numbers are taken (a decimal past those taken
// elsewhere), empty, a word. Only the bottom and the top are taken, and the
// empty text where the field may be left empty.
std::vector<Rung> LadderOf(Quantity quantity, bool mayBeEmpty) {
  const Scaled r = ScaledRange(quantity);
  const QString middle = Written((r.smallest + r.largest) / 2, r.decimals);
  return {{Written(r.smallest - 1, r.decimals), false},
          {Written(r.smallest, r.decimals), true},
          {Written(r.largest, r.decimals), true},
          {Written(r.largest + 1, r.decimals), false},
          {middle + (r.decimals == 0 ? QStringLiteral(".5") : QStringLiteral("5")), false},
          {QString(), mayBeEmpty},
          {QStringLiteral("ten"), false}};
}

// What a refusal states the field takes, in the user's words.
QString RangeSaid(Quantity quantity) {
  const Scaled r = ScaledRange(quantity);
  const QString from = Shortest(r.smallest, r.decimals), to = Shortest(r.largest, r.decimals);
  if (r.decimals == 0) return QStringLiteral("Type a whole number from %1 to %2.").arg(from, to);
  if (r.decimals == 1) return QStringLiteral("Type a number from %1 to %2 with at most one decimal.").arg(from, to);
  return QStringLiteral("Type a number from %1 to %2 with at most %3 decimals.").arg(from, to).arg(r.decimals);
}

// The fields a user can type into: shown, enabled, not read-only.
std::vector<hv::widgets::NumberField*> TypableFields(QDialog& d) {
  std::vector<hv::widgets::NumberField*> fields;
  for (auto* field : d.findChildren<hv::widgets::NumberField*>())
    if (field->isVisibleTo(&d) && field->isEnabled() && !field->isReadOnly() && field->focusPolicy() != Qt::NoFocus)
      fields.push_back(field);
  return fields;
}

hv::widgets::NumberField* Find(QDialog& d, const LadderField& f) {
  const QString name = QString::fromLatin1(f.name);
  if (name.startsWith(QLatin1String("txt"))) return d.findChild<hv::widgets::NumberField*>(name);
  int seen = 0;
  for (auto* field : TypableFields(d))
    if (field->Caption() == name && seen++ == f.nth) return field;
  return nullptr;
}

QString Describe(hv::widgets::NumberField* field) {
  return QStringLiteral("%1 \u201C%2\u201D").arg(field->objectName(), field->Caption());
}

// The real program's windows, their fields driven over their ladders.
class LadderDriver : public EndToEndDriver {
 protected:
  LadderDriver() : EndToEndDriver(true) {}

  // Drives one field over its ladder: a taken rung stands as typed, a
  // refused one keeps the window open at `confirm` (its Ok) with a refusal
  // naming the field and stating its range, the field with the focus.
  void Climb(QDialog& d, const std::function<void(QDialog&)>& confirm, const LadderField& f) {
    hv::widgets::NumberField* field = Find(d, f);
    ASSERT_NE(field, nullptr) << "no field " << f.name;
    ASSERT_TRUE(field->isVisibleTo(&d)) << f.name;
    const QString before = field->Text();
    const QString caption = field->Caption();
    // What the program put there is taken typed back by keys, as itself.
    TypeOver(field, before);
    EXPECT_TRUE(field->Accepted()) << f.name << " refuses what it showed: \u201C" << before.toStdString() << "\u201D";
    EXPECT_EQ(field->Text(), before) << f.name;
    for (const Rung& rung : LadderOf(f.quantity, f.mayBeEmpty)) {
      SCOPED_TRACE(std::string(f.name) + " \u201C" + rung.typed.toStdString() + "\u201D");
      TypeOver(field, rung.typed);
      EXPECT_EQ(field->Text(), rung.typed);
      EXPECT_EQ(field->Accepted(), rung.taken);
      if (rung.taken) continue;
      presenter_.AnswerMessage(hv::widgets::MessageAnswer::Ok);
      QSignalSpy finished(&d, &QDialog::finished);
      const std::size_t asked = presenter_.Requests().size();
      confirm(d);
      QApplication::processEvents();
      EXPECT_EQ(finished.count(), 0);
      ASSERT_GT(presenter_.Requests().size(), asked) << "nothing said";
      const QString said = presenter_.Last<hv::widgets::MessageRequest>().text;
      EXPECT_TRUE(said.contains(caption + QStringLiteral(": "))) << said.toStdString();
      EXPECT_TRUE(said.endsWith(RangeSaid(f.quantity))) << said.toStdString();
      EXPECT_EQ(d.focusWidget(), field);
    }
    // Put back as the program showed it, for the next field's Ok.
    ASSERT_TRUE(field->SetText(before).ok());
    // What the program showed is shown whole, not clipped at the field's edges.
    EXPECT_LE(field->fontMetrics().horizontalAdvance(before) + 6, field->width()) << f.name;
  }

  EnglishNumbers numbers_;
};

class WindowLadders : public LadderDriver, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowLadders, EveryNumberFieldTakesItsQuantitysRange) {
  const WindowCase& c = GetParam();
  AnswerNew(QString::fromLatin1(c.project));
  bool opened = false;
  const hvtest::RealModalDriver::Action ladder = [&](QDialog& d) {
    opened = true;
    d.show();
    std::set<hv::widgets::NumberField*> driven;
    for (std::size_t s = 0; s < c.states.size(); ++s) {
      const WindowState& state = c.states[s];
      SCOPED_TRACE(s);
      state.choose(d);
      QApplication::processEvents();
      for (const LadderField& f : state.fields) {
        if (auto* field = Find(d, f)) driven.insert(field);
        Climb(d, c.confirm, f);
      }
      // Every field the user can type into in this state was driven.
      QStringList missed;
      for (auto* field : TypableFields(d))
        if (!driven.count(field)) missed << Describe(field);
      EXPECT_TRUE(missed.isEmpty()) << missed.join(QStringLiteral(", ")).toStdString();
      // The fields as the ladder left them: each back at what the program showed.
      hvtest::SavePicture(d,
                          QStringLiteral("field_ladder_%1_%2.png").arg(QString::fromLatin1(c.name)).arg(s));
    }
    c.close(d);
  };
  const auto answer = [&] {
    for (const Passage& passage : c.through) modal_.Answer(QString::fromLatin1(passage.window), {passage.act});
    modal_.Answer(QString::fromLatin1(c.dialog), {ladder});
    for (const Passage& passage : c.back) modal_.Answer(QString::fromLatin1(passage.window), {passage.act});
  };
  // A window the start shows is answered in the start's own loop.
  if (!c.command) answer();
  for (const Passage& passage : c.start) modal_.Answer(QString::fromLatin1(passage.window), {passage.act});
  if (c.chooser) AnswerChooser(QStringLiteral("iso250"));
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentProject());
  for (const Step& step : c.before) {
    modal_.Answer(QString::fromLatin1(step.answer.window), {step.answer.act});
    Click(step.tool);
  }
  if (c.select) Select(FirstKey(QString::fromLatin1(c.select)));
  if (c.command) {
    answer();
    Click(c.command);
  }
  EXPECT_TRUE(opened);
  CheckClean();
}

template <class Dialog>
void ClickOk(QDialog& d) {
  static_cast<Dialog&>(d).cmdOk->click();
}
template <class Dialog>
void ClickCancel(QDialog& d) {
  static_cast<Dialog&>(d).cmdCancel->click();
}

// The search assistant over a CEN 2004 road: an arrangement with a central
// reserve chosen on a one-way road, the road's fields filled as a user
// does, the constraint made applicable.
void ChooseSearchRoad(QDialog& d) {
  auto& f = static_cast<varizove::frmSolutionsAssistant&>(d);
  d.findChild<hv::statebutton::StateButton*>(QStringLiteral("optWay(1)"))->Value(true);
  d.findChild<hv::statebutton::StateButton*>(QStringLiteral("optArrangement(7)"))->Value(true);
  const std::pair<const char*, const char*> entries[] = {
      {"txtCount", "2"},          {"txtLane", "3.5"},         {"txtCentral", "2"},       {"txtEmergency", "2.5"},
      {"txtMinSpacing", "30"},    {"txtMaxSpacing", "40"},    {"txtStepSpacing", "10"},  {"txtMinHeight", "8"},
      {"txtMaxHeight", "10"},     {"txtStepHeight", "2"},     {"txtMinOverhang", "0"},   {"txtMaxOverhang", "0"},
      {"txtStepOverhang", "0"},   {"txtMinInclination", "0"}, {"txtMaxInclination", "0"}, {"txtStepInclination", "0"}};
  for (const auto& [name, text] : entries)
    ASSERT_TRUE(d.findChild<hv::widgets::NumberField*>(QString::fromLatin1(name))->SetText(QString::fromLatin1(text)).ok());
  auto* rTables = d.findChild<QComboBox*>(QStringLiteral("cboRTable"));
  rTables->setCurrentIndex(rTables->findText(QStringLiteral("RT7")));
  f.cboRTable_Click();
  auto* applicable = d.findChild<QCheckBox*>(QStringLiteral("chkApplicable"));
  if (!applicable->isChecked()) applicable->click();
}

void ShowTab(QDialog& d, int index) {
  d.findChild<QTabWidget*>(QStringLiteral("tabAssistant"))->setCurrentIndex(index);
}

// The search assistant's states: its road, its constraints' `required`
// rows, the hard shoulder's width once ticked and its `shoulder` rows.
std::vector<WindowState> SearchStates(std::vector<LadderField> required, std::vector<LadderField> shoulder) {
  using Q = Quantity;
  return {{ChooseSearchRoad,
           {{"txtMinSpacing", Q::SearchSpacing},
            {"txtMaxSpacing", Q::SearchSpacing},
            {"txtStepSpacing", Q::SearchLength},
            {"txtMinHeight", Q::SearchLength},
            {"txtMaxHeight", Q::SearchLength},
            {"txtStepHeight", Q::SearchLength},
            {"txtMinOverhang", Q::SearchOffset},
            {"txtMaxOverhang", Q::SearchOffset},
            {"txtStepOverhang", Q::OffsetStep},
            {"txtMinInclination", Q::Angle},
            {"txtMaxInclination", Q::Angle},
            {"txtStepInclination", Q::AngleStep},
            {"txtCount", Q::LaneCount, true},
            {"txtLane", Q::RoadLength, true},
            {"txtCentral", Q::RoadLength, true},
            {"txtQo", Q::Qo, true}}},
          {[](QDialog& d) { ShowTab(d, 2); }, std::move(required)},
          // The hard shoulder: its width, which a road with one must have, and its rows.
          {[](QDialog& d) {
             ShowTab(d, 0);
             d.findChild<QCheckBox*>(QStringLiteral("chkHS"))->click();
           },
           {{"txtEmergency", Q::RoadLength}}},
          // SR is not asked of a road with a hard shoulder, whatever the option.
          {[](QDialog& d) {
             ShowTab(d, 2);
             EXPECT_FALSE(d.findChild<hv::widgets::NumberField*>(QStringLiteral("txtSR"))->isVisibleTo(&d));
           },
           std::move(shoulder)}};
}

// A point's three coordinates, the `nth` of their captions.
std::vector<LadderField> Point(int nth = 0) {
  return {{"X", Quantity::Position, false, nth}, {"Y", Quantity::Position, false, nth},
          {"Z", Quantity::Position, false, nth}};
}
template <class... Lists>
std::vector<LadderField> Join(std::vector<LadderField> first, const Lists&... rest) {
  (first.insert(first.end(), rest.begin(), rest.end()), ...);
  return first;
}

std::vector<WindowCase> Windows() {
  using Q = Quantity;
  const auto ok = ClickOk<varizove::ObjectDialog>;
  const auto cancel = ClickCancel<varizove::ObjectDialog>;
  const auto propertiesOk = ClickOk<varizove::PropertyDialog>;
  const auto propertiesCancel = ClickCancel<varizove::PropertyDialog>;
  const auto none = [](QDialog&) {};
  const auto calculate = [](QDialog& d) { static_cast<varizove::frmSolutionsAssistant&>(d).cmdCalculate_Click(); };
  const auto cancelSearch = [](QDialog& d) { static_cast<varizove::frmSolutionsAssistant&>(d).cmdCancel_Click(); };
  const std::vector<LadderField> orientation{
      {"Rotation", Q::Angle}, {"Tilt", Q::Angle}, {"Banking", Q::Angle}};
  // The constraint rows of a CEN 2004 road: a required value may be left
  // empty (no requirement), so may its tolerance.
  std::vector<LadderField> required;
  const std::pair<const char*, Q> rows[] = {
      {"EMin", Q::Illuminance}, {"EAve", Q::Illuminance}, {"EUo", Q::Uniformity},   {"LMin", Q::Luminance},
      {"LAve", Q::Luminance},   {"Uo", Q::Uniformity},    {"Ul", Q::Uniformity},    {"TI", Q::GlareIncrement},
      {"VEMin", Q::Illuminance}, {"VEAve", Q::Illuminance}, {"SEMin", Q::Illuminance}, {"SEAve", Q::Illuminance},
      {"CEMin", Q::Illuminance}, {"CEAve", Q::Illuminance}};
  const std::pair<const char*, Q> shoulderRows[] = {
      {"LAve2", Q::Luminance}, {"Uo2", Q::Uniformity}, {"Ul2", Q::Uniformity}, {"TI2", Q::GlareIncrement}};
  static std::vector<std::string> names;  // the names the fields point into
  names.reserve(64);
  const auto row = [](std::vector<LadderField>& into, const char* stem, Q quantity) {
    names.push_back(std::string("txt") + stem);
    into.push_back({names.back().c_str(), quantity, true});
    names.push_back(std::string("txtTolerance") + stem);
    into.push_back({names.back().c_str(), Q::Tolerance, true});
  };
  for (const auto& [stem, quantity] : rows) row(required, stem, quantity);
  std::vector<LadderField> shoulder;
  for (const auto& [stem, quantity] : shoulderRows) row(shoulder, stem, quantity);
  return {
      {"grid", "SUPER", "frmGridProperties", "ID_AddGrid2", false,
       {{[](QDialog& d) {
           auto& m = static_cast<varizove::FrmGridProperties&>(d).Model();
           m.ClickType(hv::hvRectangularGrid);
           for (auto& box : m.chkCalculation) box.Set(true);
         },
         Join({{"Scale of text", Q::Scale},
               {"Count X", Q::Count},
               {"Count Y", Q::Count},
               {"Spacing X", Q::Spacing},
               {"Spacing Y", Q::Spacing},
               {"d X", Q::Position},
               {"d Y", Q::Position},
               {"d Z", Q::Position},
               {"Qo", Q::Qo}},
              Point(), orientation)}},
       ok, cancel},
      {"group", "SUPER", "frmGroupProperties", "ID_AddGroup2", false,
       {{[](QDialog& d) { static_cast<varizove::FrmGroupProperties&>(d).Model().ClickType(hv::hvRectangularGroup); },
         Join({{"Scale of lantern symbol", Q::Scale},
               {"Outreach", Q::Outreach},
               {"Count X", Q::Count},
               {"Count Y", Q::Count},
               {"Spacing X", Q::Spacing},
               {"Spacing Y", Q::Spacing},
               // The row's extent follows from its count and spacing; typed, it gives the spacing.
               {"Size X", Q::Size, true},
               {"Size Y", Q::Size, true},
               {"Azimuth", Q::Angle},
               {"Incl.", Q::Angle},
               {"Rotation", Q::Angle, false, 1},
               {"Position", Q::Position}},
              Point(), Point(1), orientation)}},
       ok, cancel},
      {"camera", "SUPER", "frmCameraProperties", "ID_AddCamera2", false,
       {{none, Join({{"Scale of object", Q::Scale}}, Point())}}, ok, cancel},
      {"observer", "SUPER", "frmObserverProperties", "ID_AddObserver2", false,
       {{none, Join({{"Scale of object", Q::Scale},
                        // The direction to add: left empty, it adds nothing.
                        {"Directions", Q::Direction, true}}, Point())}}, propertiesOk,
       propertiesCancel},
      {"mask", "SUPER", "frmMaskProperties", "ID_AddMask2", false,
       {{[](QDialog& d) {
           static_cast<varizove::FrmMaskProperties&>(d).Model().cboType[0].Choose(1);
         },
         {{"X", Q::Position}, {"Y", Q::Position}, {"Size X", Q::Size}, {"Size Y", Q::Size}, {"Rotation", Q::Angle}}}},
       ok, cancel},
      {"obstruction", "SUPER", "frmObstructProperties", "ID_AddObstruct2", false,
       {{[](QDialog& d) { static_cast<varizove::FrmObstructProperties&>(d).Model().cboType.Choose(1); },
         Join({{"d X", Q::Size}, {"d Y", Q::Size}, {"d Z", Q::Size}}, Point(), orientation)}},
       ok, cancel},
      {"shape", "SUPER", "frmShapeProperties", "ID_AddShape2", false,
       {{[](QDialog& d) {
           static_cast<varizove::FrmShapeProperties&>(d).Model().cboType.Choose(2);
         },
         // A rectangle's extent; a line's second point would be a position.
         {{"X", Q::Position}, {"Y", Q::Position}, {"Size X", Q::Size}, {"Size Y", Q::Size}, {"Rotation", Q::Angle}}}},
       ok, cancel},
      {"project", "SUPER", "frmProjectProperties", "ID_PropertiesProject", false,
       {{none,
         {{"X Min", Q::Position},
          {"Y Min", Q::Position},
          {"Z Min", Q::Position},
          {"X Max", Q::Position},
          {"Y Max", Q::Position},
          {"Z Max", Q::Position}}}},
       propertiesOk, propertiesCancel},
      // An array of copies of an observer the user has added and selected.
      {"observers_array", "SUPER", "frmObserversArray", "ID_ArrayObserver", false,
       {{none, Join(Point(),
                    std::vector<LadderField>{{"Count X", Q::ObserverCount},
                     {"Count Y", Q::ObserverCount},
                     {"Spacing X", Q::ArraySpacing},
                     {"Spacing Y", Q::ArraySpacing},
                     {"Rotation", Q::Angle}})}},
       ok, cancel, {{"ID_AddObserver2", {"frmObserverProperties", propertiesCancel}}}, "OBSERVER_"},
      // The directions of a glare grid, edited from the grid dialog, which
      // stands aside meanwhile and is shown again after.
      {"directions", "SUPER", "frmDirections", "ID_AddGrid2", false,
       {{none, {{"Value", Q::Direction}}}},
       ClickOk<varizove::FrmDirections>, ClickCancel<varizove::FrmDirections>, {}, nullptr,
       {{"frmGridProperties", [](QDialog& d) {
           auto& grid = static_cast<varizove::FrmGridProperties&>(d);
           grid.Model().ClickType(hv::hvRectangularGrid);
           for (auto& box : grid.Model().chkCalculation) box.Set(true);
           QApplication::processEvents();
           grid.cmdDirections->click();
         }}},
       {{"frmGridProperties", cancel}}},
      // The standard-road assistant's calculation options: the plane's
      // height and maintenance factor of the ILE detail, typable once it is ticked.
      {"calculation_options", "CEN2004", "frmCLCOptions", nullptr, false,
       {{[](QDialog& d) {
           auto* ile = d.findChild<QCheckBox*>(QStringLiteral("chkCalculation7"));
           if (!ile->isChecked()) ile->click();
         },
         {{"Height", Q::PlaneHeight}, {"MF", Q::MaintenanceFactor}}}},
       [](QDialog& d) { static_cast<mdlGlobal::frmCLCOptions&>(d).cmdOk().click(); },
       [](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click(); }, {}, nullptr,
       {{"frmStandardAssistant", [](QDialog& d) {
           auto& form = static_cast<varizove::standard::frmStandardAssistant&>(d);
           // The options are offered once an arrangement is chosen.
           form.Model().SetWay(1, true);
           form.Model().SetArrangement(8, true);
           form.Sync();
           form.cmdCalculation().click();
           form.cmdCancel().click();
         }}}},
      // The mirror axes of a group the user has added and selected: an axis
      // left empty is not mirrored about.
      {"mirror", "SUPER", "frmMirror", "ID_MirrorGroup", false,
       {{none,
         {{"Position of Y axis in X direction", Q::Position, true},
          {"Position of X axis in Y direction", Q::Position, true}}}},
       [](QDialog& d) { static_cast<varizove::frmMirror&>(d).cmdOk->click(); },
       [](QDialog& d) { static_cast<varizove::frmMirror&>(d).cmdCancel->click(); },
       {{"ID_AddGroup2", {"frmGroupProperties", cancel}}}, "GRP_"},
      // The road's fields are the standard-road assistant's quantities; they
      // may be left empty, to be refused by name when the batch is written.
      {"search", "SFCEN2004", "frmSolutionsAssistant", nullptr, false, SearchStates(required, shoulder),
       calculate, cancelSearch},
      // The same with SR shown, the option the user ticks in the options
      // window: its row on the constraints tab takes its range too.
      {"search_sr", "SFCEN2004", "frmSolutionsAssistant", "ID_AssistantBatch", false,
       SearchStates(Join(required, std::vector<LadderField>{{"txtSR", Q::SurroundRatio, true},
                                                            {"txtToleranceSR", Q::Tolerance, true}}),
                    shoulder),
       calculate, cancelSearch,
       {{"ID_Options", {"frmOptions", [](QDialog& d) {
           auto& options = static_cast<mdlGlobal::frmOptions&>(d);
           if (!options.chkShowSR->isChecked()) options.chkShowSR->click();
           options.cmdOK->click();
         }}}},
       nullptr, {}, {}, {{"frmSolutionsAssistant", cancelSearch}}},
      {"standard", "CEN2004", "frmStandardAssistant", nullptr, true,
       {{[](QDialog& d) {
           auto& form = static_cast<varizove::standard::frmStandardAssistant&>(d);
           varizove::standard::StandardAssistant& model = form.Model();
           model.SetWay(1, true);
           model.SetArrangement(8, true);
           model.RTableEntryClicked(static_cast<int>(model.rTables.indexOf(QStringLiteral("RT7"))));
           model.ChooseFixture(0);
           form.Sync();
         },
         {{"txtFlux0", Q::Flux},
          {"txtMF0", Q::MaintenanceFactor},
          {"txtInclination0", Q::RoadInclination},
          {"txtInclination1", Q::RoadInclination},
          {"txtHeight0", Q::RoadLength},
          {"txtHeight1", Q::RoadLength},
          {"txtOverhang0", Q::RoadOffset},
          {"txtOverhang1", Q::RoadOffset},
          {"txtPole0", Q::RoadOffset},
          {"txtPole1", Q::RoadOffset},
          {"txtSpacing", Q::SearchSpacing},
          {"txtCount", Q::LaneCount},
          {"txtLane", Q::RoadLength},
          {"txtRoad", Q::RoadWidth},
          {"txtCentral", Q::RoadLength},
          {"txtQo", Q::Qo}}}},
       [](QDialog& d) { static_cast<varizove::standard::frmStandardAssistant&>(d).cmdOk().click(); },
       [](QDialog& d) { static_cast<varizove::standard::frmStandardAssistant&>(d).cmdCancel().click(); }},
  };
}

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Table, WindowLadders, ::testing::ValuesIn(Windows()),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The groups list's value for the selected groups, column by column ----------------------

// Two rectangular groups and two circular ones of the catalogue's isotropic
// table: between them, their rows show every number column. A circular
// row's Y is around its centre: two luminaires 5 degrees apart.
QString WriteProjectWithRectangularAndCircularGroups(const QString& file) {
  auto project = hv::Project::Create();
  auto configuration = project->Configurations()->Add().value();
  for (const auto& [type, x] : {std::pair{hv::hvRectangularGroup, 0.0f}, {hv::hvRectangularGroup, 50.0f},
                                {hv::hvPolarGroup, 0.0f}, {hv::hvPolarGroup, 50.0f}}) {
    auto group = configuration->GroupsLuminaires()->Add().value();
    EXPECT_TRUE(group->Type(type).ok());
    auto fixture = group->Fixture().value();
    EXPECT_TRUE(fixture->Format(hv::hvMATFormat).ok());
    EXPECT_TRUE(fixture->Filename(hv::Utf8ToUtf16((hv::catalog::DefaultMatrixFolder() / "iso250.mat").string())).ok());
    EXPECT_TRUE(fixture->Flux(10).ok());
    EXPECT_TRUE(group->CountX(4).ok());
    EXPECT_TRUE(group->SpaceX(30).ok());
    if (type == hv::hvPolarGroup) {
      EXPECT_TRUE(group->Offset(10).ok());
    }
    EXPECT_TRUE(group->CountY(2).ok());
    EXPECT_TRUE(group->SpaceY(5).ok());
    EXPECT_TRUE(group->StartPoint().value()->SetPosition(x, 0, 8).ok());
  }
  EXPECT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  return file;
}

// A number column of the groups list: the quantity whose range it asks, the
// member of a group it writes, and whether the engine refuses its top for
// the row as it stands (a circular row's luminaires may not go round more
// than once: its count times its step in Y stays within 360 degrees).
struct ListColumn {
  int column;
  const char* name;
  Quantity quantity;
  double (*held)(hv::GroupLuminaires&);
  bool topPastATurn = false;
};

// The rows of one type of the list, and their columns.
struct ListRows {
  int typeIndex;
  std::vector<ListColumn> columns;
};

std::vector<ListRows> ListTypes() {
  using namespace frmGroupsListRows;
  using G = hv::GroupLuminaires;
  using Q = Quantity;
  const ListColumn countY{kCountY, "Count Y", Q::Count, [](G& g) -> double { return g.CountY().value(); }};
  const ListColumn spacingY{kSpacingY, "Spacing Y", Q::Spacing, [](G& g) -> double { return g.SpaceY().value(); }};
  ListColumn countAround = countY, stepAround = spacingY;
  countAround.topPastATurn = stepAround.topPastATurn = true;
  return {
      {kRectangular,
       {{kFlux, "Flux", Q::Flux, [](G& g) -> double { return g.Fixture().value()->Flux(); }},
        {kMF, "MF", Q::MaintenanceFactor, [](G& g) -> double { return g.Fixture().value()->MF(); }},
        {kAzimuth, "Az", Q::Angle, [](G& g) -> double { return g.Fixture().value()->Azimuth(); }},
        {kIncl, "Incl", Q::Angle, [](G& g) -> double { return g.Fixture().value()->Inclination(); }},
        {kFRotation, "Fixture Rot.", Q::Angle, [](G& g) -> double { return g.Fixture().value()->Rotation(); }},
        {kStartX, "X", Q::Position, [](G& g) -> double { return g.StartPoint().value()->x(); }},
        {kStartY, "Y", Q::Position, [](G& g) -> double { return g.StartPoint().value()->y(); }},
        {kStartZ, "Z", Q::Position, [](G& g) -> double { return g.StartPoint().value()->z(); }},
        {kSetBack, "Outreach", Q::Outreach, [](G& g) -> double { return g.SetBack().value(); }},
        {kCountX, "Count X", Q::Count, [](G& g) -> double { return g.CountX().value(); }},
        {kSpacingX, "Spacing X", Q::Spacing, [](G& g) -> double { return g.SpaceX().value(); }},
        countY,
        spacingY,
        {kRotation, "Rot.", Q::Angle, [](G& g) -> double { return g.Orientation().value(); }},
        {kSlope, "Slope", Q::Angle, [](G& g) -> double { return g.Slope().value(); }},
        {kBanking, "Banking", Q::Angle, [](G& g) -> double { return g.Banking().value(); }},
        {kScale, "Scale", Q::Scale, [](G& g) -> double { return g.ScaleOfFixtureBox(); }}}},
      // The circular rows' own column, and their Y around the centre.
      {kCircular, {{kOffset, "Offset", Q::Offset, [](G& g) -> double { return g.Offset().value(); }}, countAround,
                   stepAround}},
  };
}

// A heading clicked as a person clicks it: the column scrolled into view,
// the click under the band of the column groups' captions.
void ClickHeading(hv::widgets::DataGrid& grid, int column) {
  grid.scrollTo(grid.model()->index(0, column));
  QHeaderView* header = grid.horizontalHeader();
  const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() - 4));
}

// A number of the ladder as the engine holds it: a single.
double Held(long long scaled, int decimals) {
  return static_cast<float>(static_cast<double>(scaled) / static_cast<double>(Unit(decimals)));
}

class GroupsListLadders : public LadderDriver {
 protected:
  // Each rung of `c`'s ladder in the value dialog of the rows selected in
  // `list`: the refused ones at its Ok, then Cancel, all leaving the groups
  // as they were; the top, then the bottom, each written into every group.
  void ClimbColumn(varizove::frmGroupsList& list, const ListColumn& c, const QString& invitation) {
    SCOPED_TRACE(c.name);
    hv::widgets::DataGrid& grid = *list.grdGroups;
    const Scaled r = ScaledRange(c.quantity);
    const LadderField field{r.decimals == 0 ? "txtLong" : "txtSingle", c.quantity};
    const auto ok = [](QDialog& d) { static_cast<varizove::frmGroupsChange&>(d).cmdOk->click(); };
    const auto groups = [&] {
      std::vector<std::shared_ptr<hv::GroupLuminaires>> selected;
      const hv::Configuration& edited = *list.EditedConfiguration();
      for (int bookmark : list.SelectedBookmarks())
        selected.push_back(edited.GroupsLuminaires()
                               ->Item(frmGroupsListRows::IndexOfGroup(list.cboType->currentIndex(), bookmark, edited))
                               .value());
      return selected;
    };
    const auto streams = [&] {
      std::vector<std::vector<std::uint8_t>> bytes;
      for (const auto& group : groups()) bytes.push_back(Stream(*group));
      return bytes;
    };
    const auto before = streams();
    modal_.Answer(QStringLiteral("frmGroupsChange"), {[&](QDialog& change) {
                    Climb(change, ok, field);
                    // The one field the dialog shows for the column.
                    EXPECT_EQ(TypableFields(change), std::vector{Find(change, field)});
                    if (c.column == frmGroupsListRows::kCountX)
                      hvtest::SavePicture(change, QStringLiteral("field_ladder_groups_change.png"));
                    static_cast<varizove::frmGroupsChange&>(change).cmdCancel->click();
                  }});
    ClickHeading(grid, c.column);
    EXPECT_EQ(streams(), before);
    for (const long long scaled : {r.largest, r.smallest}) {
      const QString typed = Written(scaled, r.decimals);
      SCOPED_TRACE(typed.toStdString());
      const auto was = streams();
      modal_.Answer(QStringLiteral("frmGroupsChange"), {[&](QDialog& change) {
                      hv::widgets::NumberField* input = Find(change, field);
                      ASSERT_NE(input, nullptr);
                      TypeOver(input, typed);
                      ok(change);
                    }});
      const bool refused = c.topPastATurn && scaled == r.largest;
      if (refused) presenter_.AnswerMessage(hv::widgets::MessageAnswer::Ok);
      ClickHeading(grid, c.column);
      if (refused) {
        // The engine's refusal is said, and nothing is written.
        EXPECT_TRUE(presenter_.Last<hv::widgets::MessageRequest>().text.contains(QStringLiteral("isn't valid")))
            << presenter_.Last<hv::widgets::MessageRequest>().text.toStdString();
        EXPECT_EQ(streams(), was);
        continue;
      }
      EXPECT_EQ(Status(), invitation);
      for (const auto& group : groups()) EXPECT_FLOAT_EQ(c.held(*group), Held(scaled, r.decimals));
    }
  }
};

// Every number column of the groups list, set for both groups of a type
// selected: the value dialog refuses each refused rung at its Ok as every
// other field does, Cancel leaves the groups as they were, and each taken
// rung (the top, then the bottom) is what both groups then hold, unless the
// engine refuses it by name; the list's Ok hands the last to the project.
TEST_F(GroupsListLadders, EveryNumberColumnAsksItsQuantitysRange) {
  const std::vector<ListRows> types = ListTypes();
  AnswerOpen(WriteProjectWithRectangularAndCircularGroups(ProjectFile("rows.lpf")));
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentProject());
  bool opened = false;
  modal_.Answer(QStringLiteral("frmGroupsList"), {[&](QDialog& d) {
                  opened = true;
                  auto& list = static_cast<varizove::frmGroupsList&>(d);
                  hv::widgets::DataGrid& grid = *list.grdGroups;
                  std::set<int> driven, offered;
                  for (const ListRows& rows : types) {
                    SCOPED_TRACE(rows.typeIndex);
                    // The type chosen from the keyboard, as a person does.
                    list.cboType->setFocus();
                    while (list.cboType->currentIndex() < rows.typeIndex) QTest::keyClick(list.cboType, Qt::Key_Down);
                    ASSERT_EQ(grid.Model().RowCount(), 2);
                    list.cmdSelectAll->click();
                    ASSERT_EQ(list.SelectedBookmarks().size(), 2u);
                    // What the status bar says of a selection, and not an engine's refusal.
                    const QString invitation = Status();
                    // The number columns these rows offer.
                    for (int column = 0; column < frmGroupsListRows::kColumnCount; ++column) {
                      const auto ask = frmGroupsListRows::AskOfColumn(column).ask;
                      if (grid.Model().ColumnShown(column) &&
                          (ask == frmGroupsListRows::Ask::Whole || ask == frmGroupsListRows::Ask::Decimal))
                        offered.insert(column);
                    }
                    for (const ListColumn& c : rows.columns) {
                      ClimbColumn(list, c, invitation);
                      driven.insert(c.column);
                    }
                  }
                  // Every number column a row of either type offers was driven.
                  EXPECT_EQ(driven, offered);
                  hvtest::SavePicture(d, QStringLiteral("field_ladder_groups_list.png"));
                  list.cmdOk->click();
                }});
  // The list of the configuration whose groups' node is selected.
  Select(FirstKey(QStringLiteral("GRPS_")));
  Click("ID_AssistantGroups");
  ASSERT_TRUE(opened);
  // The project's groups hold each column's bottom.
  const auto groups = w.CurrentProject()->Configurations()->Item(0).value()->GroupsLuminaires();
  for (const ListRows& rows : types)
    for (const std::int32_t i : {rows.typeIndex == frmGroupsListRows::kRectangular ? 0 : 2,
                                 rows.typeIndex == frmGroupsListRows::kRectangular ? 1 : 3})
      for (const ListColumn& c : rows.columns) {
        const Scaled r = ScaledRange(c.quantity);
        EXPECT_FLOAT_EQ(c.held(*groups->Item(i).value()), Held(r.smallest, r.decimals)) << c.name << " " << i;
      }
  CheckClean();
}

// --- The I 70-80-90 check: its inclination and what it recomputes ---------------------------

// The four maxima the check shows for an inclination `t` of the file whose
// intensity is 500 - 5 x gamma cd/klm in every C-plane up to 100 degrees and
// 0 beyond (tests/data/dialogs/i708090_falling.ies): the luminaire's axis
// turned by t lies a = |t| folded into 0 to 180 degrees from the nadir, the
// stored direction nearest it at an angle gamma is |gamma - a| away, and
// the intensity falls with that angle, so the largest is 500 - 5 |gamma - a|.
QStringList FallingMaxima(double t) {
  const double a = std::abs(std::fmod(std::fmod(t + 180.0, 360.0) + 360.0, 360.0) - 180.0);
  QStringList shown;
  for (const double gamma : {70.0, 80.0, 90.0, 95.0})
    shown << QString::number(std::max(0.0, 500.0 - 5.0 * std::abs(gamma - a)), 'f', 1);
  return shown;
}

class IntensityCheckLadder : public LadderDriver {};

// The check of a catalogue luminaire, opened from the photometry chooser's
// view menu once the option shows it: its inclination takes the bottom and
// the top of its range and what lies between, each giving the maxima of the
// luminaire turned so and their class; each refused rung is told at the
// field by its caption and range and leaves the figures of the inclination
// last taken. Enter keeps the window open over the figures; Ok closes it.
TEST_F(IntensityCheckLadder, TheInclinationTakesItsRangeAndEachValueItsFigures) {
  ASSERT_EQ(catalog_test::Exec(hv::catalog::DataFolder() / "Fixture.db",
                               "INSERT INTO hvFixture (nID, nCompetitor, cType, cProtector, cReflector, cSource, "
                               "nWattage, cSetting, cMatrix, nFmt, nIncLabo, nIP, nFlags) VALUES "
                               "(41, 0, 'Falling', 'Flat', 'R', 'HST', 100, 'S', 'fall500', 3, 0, 6, 1);"),
            "");
  fs::copy_file(Data("dialogs/i708090_falling.ies"), hv::catalog::DefaultMatrixFolder() / "fall500.ies");
  varizove::vedEdiradur& w = Start({WriteFreeProject(ProjectFile("check.lpf"))});
  ASSERT_TRUE(w.CurrentProject()) << Status().toStdString();
  // The option that shows the check in the view menu.
  modal_.Answer(QStringLiteral("frmOptions"), {[](QDialog& d) {
                  auto& options = static_cast<mdlGlobal::frmOptions&>(d);
                  if (!options.chkShowI708090->isChecked()) options.chkShowI708090->click();
                  options.cmdOK->click();
                }});
  Click("ID_Options");

  const QString caption = QStringLiteral("Inclination");
  const Quantity quantity = Quantity::CheckInclination;
  // The ladder with values between its rungs, each taken one with its class
  // worked out from FallingMaxima's figures and the class table.
  struct CheckRung {
    QString typed;
    bool taken;
    const char* cls;  // empty for a refused text
  };
  const std::vector<Rung> ladder = LadderOf(quantity, false);
  const char* none = "Can't be classified";
  // The table's range in the words of the field's refusal.
  const QString range = QStringLiteral("Type a number from -360 to 360 with at most 1 decimal.");
  const std::vector<CheckRung> rungs = {
      // 375, 325, 275, 250: I80 above 200.
      {QStringLiteral("45"), true, none},
      {ladder[0].typed, false, ""},
      // A whole turn back: 150, 100, 50, 25, within G1's 200 and 50 and no further.
      {ladder[1].typed, true, "G1"},
      // Upside down: 0, 0, 50, 75.
      {QStringLiteral("180"), true, "G1"},
      {ladder[2].typed, true, "G1"},
      // 200, 150, 100, 75: I90 above 50.
      {QStringLiteral("10"), true, none},
      {ladder[3].typed, false, ""},
      {ladder[4].typed, false, ""},
      {ladder[5].typed, false, ""},
      {ladder[6].typed, false, ""},
  };
  bool opened = false;
  modal_.Answer(QStringLiteral("frmMatrixSelection"), {[&](QDialog& d) {
                  auto& chooser = static_cast<mdlGlobal::frmMatrixSelection&>(d);
                  chooser.Activate();
                  chooser.hvMatrix().FindMatrix(QStringLiteral("fall500"));
                  const int row = RowOfMatrix(chooser.hvMatrix(), QStringLiteral("fall500"));
                  ASSERT_GE(row, 0);
                  chooser.hvMatrix().SelectRow(row);
                  modal_.Answer(QStringLiteral("frmI708090"), {[&](QDialog& check) {
                                  opened = true;
                                  auto& dialog = static_cast<mdlGlobal::frmI708090&>(check);
                                  hv::widgets::DecimalField& field = dialog.txtInclination();
                                  const auto figures = [&] {
                                    QStringList shown;
                                    for (int j = 0; j < 4; ++j) shown << dialog.txtI(j).Text();
                                    return shown;
                                  };
                                  // The one field a user types into.
                                  EXPECT_EQ(TypableFields(check), std::vector<hv::widgets::NumberField*>{&field});
                                  EXPECT_EQ(field.Caption(), caption);
                                  EXPECT_EQ(figures(), FallingMaxima(0));
                                  EXPECT_EQ(dialog.txtClass().text(), QStringLiteral("G1"));
                                  for (const CheckRung& rung : rungs) {
                                    SCOPED_TRACE(rung.typed.toStdString());
                                    TypeOver(&field, rung.typed);
                                    EXPECT_EQ(field.Text(), rung.typed);
                                    EXPECT_EQ(field.Accepted(), rung.taken);
                                    // A refused text shows no figures, not those of a value it is not.
                                    EXPECT_EQ(figures(), rung.taken ? FallingMaxima(rung.typed.toDouble())
                                                                    : QStringList(4, QString()));
                                    EXPECT_EQ(dialog.txtClass().text(), QString::fromLatin1(rung.cls));
                                    // Enter ends the entry: the window stays over its figures.
                                    QTest::keyClick(&field, Qt::Key_Return);
                                    ASSERT_TRUE(check.isVisible()) << "Enter closed the check";
                                    if (rung.taken) continue;
                                    const QString said = field.LastRefusal();
                                    EXPECT_TRUE(said.startsWith(caption + QStringLiteral(": "))) << said.toStdString();
                                    EXPECT_TRUE(said.endsWith(range)) << said.toStdString();
                                  }
                                  // A refused text mended back to the value the field
                                  // holds shows that value's figures again.
                                  TypeOver(&field, QStringLiteral("45.55"));
                                  EXPECT_EQ(figures(), QStringList(4, QString()));
                                  QTest::keyClick(&field, Qt::Key_Backspace);
                                  EXPECT_EQ(figures(), FallingMaxima(45.5));
                                  EXPECT_EQ(dialog.txtClass().text(), QString::fromLatin1(none));
                                  hvtest::SavePicture(check,
                                                      QStringLiteral("field_ladder_i708090.png"));
                                  check.findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
                                }});
                  // Offered by the view menu beside Show.
                  presenter_.AnswerPopup(QStringLiteral("ID_I708090"));
                  chooser.cmdShow().click();
                  bool offered = false;
                  for (const auto& request : presenter_.Requests())
                    if (const auto* menu = std::get_if<hv::widgets::PopupRequest>(&request))
                      for (const auto& entry : menu->entries)
                        offered = offered || (entry.tool == QLatin1String("ID_I708090") && entry.enabled);
                  EXPECT_TRUE(offered);
                  chooser.cmdCancel().click();
                }});
  Select(FirstKey(QStringLiteral("GRP_")));
  QString matrix = QStringLiteral("MATRIX");
  emit w.Hosts().lstProperties().ButtonClick(0, matrix);
  EXPECT_TRUE(opened);
  CheckClean();
}

}  // namespace
}  // namespace endtoend
