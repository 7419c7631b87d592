// Values an earlier version stored and today's fields no longer take when
// typed (directions of 22.5 and 360, a scale of 0, a count of 0, an MF of
// 0): the project opens, the pane and the dialogs show each as stored and
// say so, Ok with nothing changed refuses nothing the user did not type, and
// the saved file holds each value as before. The report prints the
// directions as stored too.
#include "end_to_end_fixture.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <utility>

#include "controls/browser/browser_model.h"
#include "controls/browser/browser_values.h"
#include "engine/core/stream.h"
#include "engine/core/angles.h"
#include "engine/geometry/full_observer.h"
#include "engine/geometry/directions.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/grids.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/text_field.h"
#include "layout/program_fixture.h"
#include "support/shell.h"
#include "varizove/dialogs/frm_directions.h"
#include "varizove/dialogs/frm_grid_properties.h"
#include "varizove/dialogs/frm_group_properties.h"
#include "varizove/dialogs/frm_observer_properties.h"
#include "varizove/dialogs/property_dialogs.h"
#include "varizove/dialogs/refused_texts.h"
#include "varizove/results/frm_result.h"
#include "varizove/services/field_ranges.h"
#include "varizove/standard/frm_standard_assistant.h"
#include "engine/standards/standard_project.h"
#include "engine/photometry/fixture.h"

namespace endtoend {
namespace {

using hvtest::TypeOver;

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

  // The text row `key` of the pane shows, as it paints it.
  QString ShownRowText(const char* key) {
    const hv::browser::BrowserModel& model = W().Hosts().lstProperties().Model();
    const auto row = model.SearchIndex(QString::fromLatin1(key));
    if (!row.ok()) {
      ADD_FAILURE() << "no row " << key;
      return {};
    }
    return hv::browser::DisplayText(model.Row(*row), model.DecimalSeparator());
  }

  // The dialog's note on values kept as stored; empty when it shows none.
  static QString StoredNote(QDialog& d) {
    auto* note = d.findChild<QLabel*>(QStringLiteral("lblStoredNote"));
    EXPECT_NE(note, nullptr);
    return note && note->isVisible() ? note->text() : QString();
  }

  // Ok pressed with nothing changed: the dialog closes without a word.
  void OkUnchanged(QDialog& d, const char* picture) {
    hvtest::SavePicture(d, QString::fromLatin1(picture));
    const std::size_t said = presenter_.Requests().size();
    QSignalSpy finished(&d, &QDialog::finished);
    static_cast<varizove::ObjectDialog&>(d).cmdOk->click();
    EXPECT_EQ(finished.count(), 1) << "Ok did not close the dialog";
    EXPECT_EQ(presenter_.Requests().size(), said) << "Ok said something";
    if (finished.count() == 0) static_cast<varizove::ObjectDialog&>(d).cmdCancel->click();
  }

  // The project of a grid stored without points opened by the program, the
  // grid's node selected; the grid, none when the project did not open.
  std::shared_ptr<hv::Grid> OpenPointlessGrid();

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
                  // 22.5 can be typed today; only 360 is named.
                  EXPECT_TRUE(note.contains(QStringLiteral("Directions \u201C360\u201D"))) << note.toStdString();
                  OkUnchanged(d, "stored_values_grid_dialog.png");
                }});
  Click("ID_PropertiesGrid");
  EXPECT_TRUE(opened);

  // The grid of no point: its dialog says so, and Ok with nothing changed
  // closes without a word and leaves the count as stored.
  const QString second = QStringLiteral("GRID_%1").arg(grids->Item(1).value()->ID());
  Select(W().Hosts().FindNode(second).isEmpty() ? FirstKey(second) : second);
  opened = false;
  modal_.Answer(QStringLiteral("frmGridProperties"), {[&](QDialog& d) {
                  opened = true;
                  const QString note = StoredNote(d);
                  EXPECT_TRUE(note.contains(QStringLiteral("Count X \u201C0\u201D"))) << note.toStdString();
                  OkUnchanged(d, "stored_values_empty_grid_dialog.png");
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

// The bytes of a file; empty when it cannot be read.
QByteArray FileBytes(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Where two files' bytes first differ, for the failure's message.
std::string FirstDifference(const QByteArray& before, const QByteArray& after) {
  const qsizetype n = std::min(before.size(), after.size());
  qsizetype at = 0;
  while (at < n && before[at] == after[at]) ++at;
  std::string said = "sizes " + std::to_string(before.size()) + " and " + std::to_string(after.size()) +
                     ", first difference at byte " + std::to_string(at);
  if (at < n) {
    const qsizetype from = std::max<qsizetype>(0, at - 8);
    said += ": before " + before.mid(from, 24).toHex(' ').toStdString() + ", after " +
            after.mid(from, 24).toHex(' ').toStdString();
  }
  return said;
}

// One object dialog opened on an existing object: the node it is opened
// from, its window and its tool.
struct OpenedOn {
  const char* object;
  const char* key;
  const char* form;
  const char* tool;
};

// Every kind and type an object dialog shows, as in the program's gallery
// of variants (its grids, groups, obstructions, masks, shapes, camera and
// observer), with a free grid and an undefined group besides, the
// configuration and the project.
const OpenedOn kEveryDialog[] = {
    {"undefined grid", "GRID_1", "frmGridProperties", "ID_PropertiesGrid"},
    {"linear grid", "GRID_2", "frmGridProperties", "ID_PropertiesGrid"},
    {"rectangular grid", "GRID_3", "frmGridProperties", "ID_PropertiesGrid"},
    {"polar grid", "GRID_4", "frmGridProperties", "ID_PropertiesGrid"},
    {"luminance grid", "GRID_5", "frmGridProperties", "ID_PropertiesGrid"},
    {"ILE grid", "GRID_6", "frmGridProperties", "ID_PropertiesGrid"},
    {"semi-cylindrical grid", "GRID_7", "frmGridProperties", "ID_PropertiesGrid"},
    {"luminance and semi-cylindrical grid", "GRID_8", "frmGridProperties", "ID_PropertiesGrid"},
    {"free grid", "GRID_9", "frmGridProperties", "ID_PropertiesGrid"},
    {"linear group", "GRP_1#1", "frmGroupProperties", "ID_PropertiesGroup"},
    {"rectangular group", "GRP_1#2", "frmGroupProperties", "ID_PropertiesGroup"},
    {"polar group", "GRP_1#3", "frmGroupProperties", "ID_PropertiesGroup"},
    {"single group", "GRP_1#4", "frmGroupProperties", "ID_PropertiesGroup"},
    {"free group", "GRP_1#5", "frmGroupProperties", "ID_PropertiesGroup"},
    {"undefined group", "GRP_1#6", "frmGroupProperties", "ID_PropertiesGroup"},
    {"curtain", "OBSTRUCT_1", "frmObstructProperties", "ID_PropertiesObstruct"},
    {"box", "OBSTRUCT_2", "frmObstructProperties", "ID_PropertiesObstruct"},
    {"mask of polylines", "MASK_1", "frmMaskProperties", "ID_PropertiesMask"},
    {"mask of rectangles", "MASK_2", "frmMaskProperties", "ID_PropertiesMask"},
    {"polyline shape", "SHAPE_1", "frmShapeProperties", "ID_PropertiesShape"},
    {"linear shape", "SHAPE_2", "frmShapeProperties", "ID_PropertiesShape"},
    {"rectangular shape", "SHAPE_3", "frmShapeProperties", "ID_PropertiesShape"},
    {"circular shape", "SHAPE_4", "frmShapeProperties", "ID_PropertiesShape"},
    {"camera", "CAMERA_1", "frmCameraProperties", "ID_PropertiesCamera"},
    {"observer", "OBSERVER_1", "frmObserverProperties", "ID_PropertiesObserver"},
    {"observer array", "OBSERVER_1", "frmObserversArray", "ID_ArrayObserver"},
    {"configuration", "CFG_1", "frmConfigurationProperties", "ID_PropertiesConfiguration"},
    {"project", "PRJ", "frmProjectProperties", "ID_PropertiesProject"},
};

// The gallery's project with values that no short decimal holds: angles
// kept in radians and shown in degrees, thirds, a flux and an MF of many
// digits, positions of a grid and a group that do not lie on a millimetre.
void WriteAwkwardProject(const QString& file) {
  layoutcheck::WriteEveryVariantProject(file);
  auto project = hv::Project::Create();
  ASSERT_TRUE(project->Load(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  const float third = 1.0f / 3.0f;
  auto groups = project->Configurations()->Item(0).value()->GroupsLuminaires();
  for (std::int32_t i = 0; i < groups->Count(); ++i) {
    auto group = groups->Item(i).value();
    const hv::hvGroupType type = group->Type();
    EXPECT_TRUE(group->StartPoint().value()->SetPosition(0.1f + third, 7.0f / 9.0f, 8.0f + third).ok());
    if (type != hv::hvSingleGroup && type != hv::hvFreeGroup) {
      EXPECT_TRUE(group->Orientation(33.3f).ok());
      EXPECT_TRUE(group->Slope(1.7f).ok());
      EXPECT_TRUE(group->Banking(-2.9f).ok());
      EXPECT_TRUE(group->SpaceX(20.0f + third).ok());
    }
    if (type == hv::hvRectangularGroup) {
      EXPECT_TRUE(group->SpaceY(10.0f / 3.0f).ok());
    }
    if (type == hv::hvPolarGroup) {
      EXPECT_TRUE(group->CountY(4).ok());
      EXPECT_TRUE(group->SpaceY(22.5f + third).ok());
      EXPECT_TRUE(group->Offset(1.0f + third).ok());
    }
    EXPECT_TRUE(group->SetBack(-1.0f - third).ok());
    auto fixture = group->Fixture().value();
    EXPECT_TRUE(fixture->Azimuth(22.5f + third).ok());
    EXPECT_TRUE(fixture->Inclination(15.0f + third).ok());
    EXPECT_TRUE(fixture->Rotation(-7.7f).ok());
    EXPECT_TRUE(fixture->Flux(12.345678f).ok());
    EXPECT_TRUE(fixture->MF(0.8765432f).ok());
  }
  // An undefined group beside the five.
  EXPECT_TRUE(groups->Add().ok());
  auto grids = project->Grids();
  for (std::int32_t i = 0; i < grids->Count(); ++i) {
    auto grid = grids->Item(i).value();
    if (grid->Type() == hv::hvUndefinedGrid) continue;
    EXPECT_TRUE(grid->StartPoint().value()->SetPosition(third, -2.0f / 3.0f, 0.01f).ok());
    EXPECT_TRUE(grid->Orientation(33.3f).ok());
    EXPECT_TRUE(grid->SpaceX(grid->Type() == hv::hvPolarGrid ? 5.0f + third : 2.0f + third).ok());
  }
  auto free = grids->Add().value();
  EXPECT_TRUE(free->Type(hv::hvFreeGrid).ok());
  EXPECT_TRUE(free->AddPosition(-1, third, 2.0f / 3.0f, 0).ok());
  EXPECT_TRUE(free->Calculation(hv::hvIlluminance, true).ok());
  EXPECT_TRUE(project->Observers()->Item(0).value()->SetPosition(third, 60.0f + third, 1.5f).ok());
  EXPECT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
}

// Ok with nothing changed, on an existing object of every kind and type of a
// project read from a file, writes nothing: the next save gives the file's
// bytes as before. The array of observers, whose Ok makes copies, refuses an
// array of one observer and is left with Cancel.
TEST_F(StoredValues, OkUnchangedSavesTheSameBytes) {
  const QString file = ProjectFile("every dialog.lpf");
  WriteAwkwardProject(file);
  AnswerOpen(file);
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentProject()) << Status().toStdString();
  const auto save = [&] {
    w.CurrentProject()->Changed(true).ignore();
    Click("ID_SaveProject");
    return FileBytes(file);
  };
  const QByteArray before = save();
  ASSERT_FALSE(before.isEmpty());
  ASSERT_EQ(save(), before) << "two saves of one project differ";
  for (const OpenedOn& c : kEveryDialog) {
    SCOPED_TRACE(c.object);
    const QString key = QString::fromLatin1(c.key);
    ASSERT_FALSE(W().Hosts().FindNode(key).isEmpty()) << c.key;
    Select(key);
    bool opened = false;
    modal_.Answer(QString::fromLatin1(c.form), {[&](QDialog& d) {
                    opened = true;
                    const bool array = std::strcmp(c.form, "frmObserversArray") == 0;
                    if (array) presenter_.AnswerMessage(hv::widgets::MessageAnswer::Ok);
                    const std::size_t said = presenter_.Requests().size();
                    QSignalSpy finished(&d, &QDialog::finished);
                    auto* object = dynamic_cast<varizove::ObjectDialog*>(&d);
                    auto* property = dynamic_cast<varizove::PropertyDialog*>(&d);
                    ASSERT_TRUE(object || property);
                    (object ? object->cmdOk : property->cmdOk)->click();
                    if (array) {
                      EXPECT_EQ(finished.count(), 0);
                      EXPECT_EQ(presenter_.Last<hv::widgets::MessageRequest>().text,
                                QStringLiteral("Error in the definition of the array"));
                      object->cmdCancel->click();
                      return;
                    }
                    EXPECT_EQ(finished.count(), 1) << "Ok did not close the dialog";
                    EXPECT_EQ(presenter_.Requests().size(), said) << "Ok said something";
                    if (finished.count() == 0) (object ? object->cmdCancel : property->cmdCancel)->click();
                  }});
    Click(c.tool);
    EXPECT_TRUE(opened);
    // Nothing changed: the project is not marked so, and closing asks nothing.
    EXPECT_FALSE(w.CurrentProject()->Changed());
    const QByteArray after = save();
    EXPECT_EQ(after, before) << FirstDifference(before, after);
  }
  CheckClean();
}

// A linear grid an earlier version stored without points (Count X 0),
// beside a lit grid. Its dialog refuses only what is typed: another field
// changed is written with the count kept as stored, a count typed as 0 is
// refused by the field's name and writes nothing, a count of 3 is taken.
struct PointlessEdit {
  const char* what;
  const char* caption;  // the field typed into; none for the description
  const char* typed;
  const char* refusal;  // what Ok says; none when it takes the entry
  std::int32_t count;   // Count X afterwards
  float spacing;        // Spacing X afterwards
  const char* description;
};

const PointlessEdit kPointlessEdits[] = {
    {"the name", nullptr, "Kerb line", nullptr, 0, 2.0f, "Kerb line"},
    {"the spacing", "Spacing X", "2.5", nullptr, 0, 2.5f, ""},
    {"a count of 0", "Count X", "0",
     "Count X: \u201C0\u201D is not accepted. Type a whole number from 1 to 1000.", 0, 2.0f, ""},
    {"a count of 3", "Count X", "3", nullptr, 3, 2.0f, ""},
};

void WritePointlessGridProject(const QString& file) {
  auto project = StoredDirectionsProject();
  auto empty = project->Grids()->Add().value();
  ASSERT_TRUE(empty->Type(hv::hvLinearGrid).ok());
  ASSERT_TRUE(empty->CountX(0).ok());
  ASSERT_TRUE(empty->SpaceX(2).ok());
  ASSERT_TRUE(empty->Calculation(hv::hvIlluminance, true).ok());
  ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
}

std::shared_ptr<hv::Grid> StoredValues::OpenPointlessGrid() {
  const QString file = ProjectFile("pointless.lpf");
  WritePointlessGridProject(file);
  Start({file});
  EXPECT_TRUE(W().CurrentProject()) << Status().toStdString();
  if (!W().CurrentProject()) return nullptr;
  auto grid = W().CurrentProject()->Grids()->Item(1).value();
  Select(QStringLiteral("GRID_%1").arg(grid->ID()));
  return grid;
}

class PointlessGrid : public StoredValues, public ::testing::WithParamInterface<PointlessEdit> {};

TEST_P(PointlessGrid, RefusesOnlyWhatIsTyped) {
  const PointlessEdit& e = GetParam();
  {
    const auto grid = OpenPointlessGrid();
    ASSERT_TRUE(grid);
    bool closed = false;
    modal_.Answer(QStringLiteral("frmGridProperties"), {[&](QDialog& d) {
                    auto& dialog = static_cast<varizove::FrmGridProperties&>(d);
                    QWidget* field = dialog.txtDescription;
                    if (e.caption) {
                      for (auto* number : d.findChildren<hv::widgets::NumberField*>())
                        if (number->Caption() == QLatin1String(e.caption) && number->isVisible()) field = number;
                    }
                    if (e.caption) {
                      ASSERT_NE(field, dialog.txtDescription) << "no field " << e.caption;
                    }
                    field->setFocus();
                    if (auto* line = qobject_cast<QLineEdit*>(field)) line->selectAll();
                    QTest::keyClicks(field, QString::fromUtf8(e.typed));
                    if (e.refusal) presenter_.AnswerMessage(hv::widgets::MessageAnswer::Ok);
                    const std::size_t said = presenter_.Requests().size();
                    QSignalSpy finished(&d, &QDialog::finished);
                    dialog.cmdOk->click();
                    closed = finished.count() == 1;
                    if (e.refusal) {
                      EXPECT_EQ(presenter_.Last<hv::widgets::MessageRequest>().text, QString::fromUtf8(e.refusal));
                      EXPECT_EQ(d.focusWidget(), field);
                      dialog.cmdCancel->click();
                    } else {
                      EXPECT_EQ(presenter_.Requests().size(), said) << "Ok said something";
                    }
                  }});
    Click("ID_PropertiesGrid");
    EXPECT_EQ(closed, e.refusal == nullptr);
    EXPECT_EQ(grid->CountX().value(), e.count);
    EXPECT_EQ(grid->SpaceX().value(), e.spacing);
    EXPECT_EQ(varizove::FromText(grid->Description()), QString::fromUtf8(e.description));
    CheckClean();
  }
}

INSTANTIATE_TEST_SUITE_P(StoredValues, PointlessGrid, ::testing::ValuesIn(kPointlessEdits),
                         [](const ::testing::TestParamInfo<PointlessEdit>& info) {
                           std::string name = info.param.what;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// The pane's rows of a grid stored without points: a spacing is taken with
// the count kept as stored, and a count typed there gives the grid points.
TEST_F(StoredValues, ThePaneTakesAChangeBesideACountOf0) {
  const auto grid = OpenPointlessGrid();
  ASSERT_TRUE(grid);
  EXPECT_TRUE(Edit(W(), "SPACEX", 2.5)) << Status().toStdString();
  EXPECT_EQ(grid->SpaceX().value(), 2.5f);
  EXPECT_EQ(grid->CountX().value(), 0);
  EXPECT_TRUE(Edit(W(), "COUNTX", 3)) << Status().toStdString();
  EXPECT_EQ(grid->CountX().value(), 3);
  EXPECT_EQ(grid->SpaceX().value(), 2.5f);
  CheckClean();
}

// Calculate on a grid stored without points stops at the project's check,
// which names the grid among the errors, in the program's words, and offers
// no way on.
TEST_F(StoredValues, TheCalculationNamesAGridStoredWithoutPoints) {
  const auto grid = OpenPointlessGrid();
  ASSERT_TRUE(grid);
  const std::int32_t id = grid->ID();
  QString shown;
  bool continueOffered = true;
  AnswerValidation(shown, continueOffered);
  Click("ID_ResultView");
  EXPECT_TRUE(shown.contains(QStringLiteral("Error : (Grid %1) No size defined").arg(id))) << shown.toStdString();
  EXPECT_FALSE(shown.contains(QStringLiteral("No points defined"))) << shown.toStdString();
  EXPECT_FALSE(continueOffered);
  EXPECT_EQ(W().Mode(), 1);
  EXPECT_EQ(grid->CountX().value(), 0);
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
                  // A typed 45.12345 is refused by name; the stored 22.5 and 360 beside it are not.
                  dialog.Model().txtDirections.Write(QStringLiteral("22.5; 360; 45.12345; "));
                  presenter_.AnswerMessage(hv::widgets::MessageAnswer::Ok);
                  QSignalSpy finished(&d, &QDialog::finished);
                  dialog.cmdOk->click();
                  ASSERT_EQ(finished.count(), 0);
                  const QString said = presenter_.Last<hv::widgets::MessageRequest>().text;
                  EXPECT_TRUE(said.contains(QStringLiteral("\u201C45.12345\u201D has more than 4 decimals.")))
                      << said.toStdString();
                  EXPECT_FALSE(said.contains(QStringLiteral("22.5"))) << said.toStdString();
                  // A direction typed beside the stored ones is written.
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

// Directions typed between whole degrees and at whole degrees that go
// through radians a step off (10, 70, 100): the engine holds each as the
// typed degrees, as a single, times its factor.
const float kTypedDirections[] = {10.0f, 70.0f, 100.0f, 22.5f, 33.3333f, 359.9f, 359.999f};
const char* const kShownDirections = "10; 70; 100; 22.5; 33.3333; 359.9; 359.999; ";

std::vector<float> RadiansOf(const hv::FullObserver& observer) {
  std::vector<float> radians;
  for (std::int32_t i = 0; i < observer.Count(); ++i) radians.push_back(observer.Direction_(i).value());
  return radians;
}

// Each direction reads as typed in the pane, the observer dialog, the grid
// dialog and its directions dialog, the result window's summary and the
// printed report, with no note of a stored value; "+" of a direction the
// list holds selects it; an edit of the pane's list keeps the others to
// the bit.
TEST_F(StoredValues, DirectionsReadAsTypedEverywhere) {
  const QString file = ProjectFile("typed directions.lpf");
  {
    auto project = StoredDirectionsProject();
    auto directions = project->Grids()->Item(0).value()->Directions().value();
    ASSERT_TRUE(directions->RemoveAll().ok());
    auto observer = project->Observers()->Add().value();
    ASSERT_TRUE(observer->SetPosition(1, 2, 1.5f).ok());
    ASSERT_TRUE(observer->Calculation(hv::hvVLForTI, true).ok());
    ASSERT_TRUE(observer->RemoveAll().ok());
    for (const float angle : kTypedDirections) {
      ASSERT_TRUE(directions->Add(angle).ok());
      ASSERT_TRUE(observer->Add(angle).ok());
    }
    ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  }
  AnswerOpen(file);
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentProject()) << Status().toStdString();
  const auto observer = w.CurrentProject()->Observers()->Item(0).value();
  const std::vector<float> stored = RadiansOf(*observer);
  const QString shown = QString::fromLatin1(kShownDirections);
  const QStringList entries = shown.split(QStringLiteral("; "), Qt::SkipEmptyParts);

  // The panes.
  Select(FirstKey(QStringLiteral("GRID_")));
  EXPECT_EQ(RowText("DVALUES").simplified(), shown.simplified());
  Select(FirstKey(QStringLiteral("OBSERVER_")));
  EXPECT_EQ(RowText("DVALUES").simplified(), shown.simplified());

  // Each pane's list takes what the directions dialogs take, and refuses in
  // their words what they refuse, the list left as stored.
  const auto gridRadians = [&] {
    std::vector<float> radians;
    const auto directions = w.CurrentProject()->Grids()->Item(0).value()->Directions().value();
    for (std::int32_t i = 0; i < directions->Count(); ++i) radians.push_back(directions->At_(i).value());
    return radians;
  };
  const std::vector<float> gridStored = gridRadians();
  const std::pair<const char*, const char*> refusedLists[] = {
      {"0; 10; 360", "\u201C360\u201D is outside 0 to 359.9999."},
      {"10; 20.12345", "\u201C20.12345\u201D has more than 4 decimals."},
      {"359.99999", "\u201C359.99999\u201D is outside 0 to 359.9999."},
      {"10; 70; 10", "\u201C10\u201D gives the angle 10 a second time."},
  };
  for (const char* node : {"GRID_", "OBSERVER_"}) {
    Select(FirstKey(QString::fromLatin1(node)));
    for (const auto& [typed, why] : refusedLists) {
      SCOPED_TRACE(std::string(node) + " " + typed);
      EXPECT_FALSE(Edit(w, "DVALUES", QString::fromUtf8(typed)));
      EXPECT_TRUE(Status().contains(QString::fromUtf8(why))) << Status().toStdString();
      EXPECT_TRUE(Status().contains(QStringLiteral("Type angles from 0 to 359.9999 degrees"))) << Status().toStdString();
      EXPECT_EQ(RadiansOf(*observer), stored);
      EXPECT_EQ(gridRadians(), gridStored);
    }
    // The list as shown, typed back, changes nothing.
    EXPECT_TRUE(Edit(w, "DVALUES", shown));
    EXPECT_EQ(RadiansOf(*observer), stored);
    EXPECT_EQ(gridRadians(), gridStored);
  }

  // The observer dialog: as typed, no note; "+" of 10 and of 359.999
  // selects the entry the list holds; Ok with nothing changed writes nothing.
  bool opened = false;
  modal_.Answer(QStringLiteral("frmObserverProperties"), {[&](QDialog& d) {
                  opened = true;
                  auto& dialog = static_cast<varizove::frmObserverProperties&>(d);
                  EXPECT_EQ(dialog.Directions().Entries(), entries);
                  EXPECT_EQ(StoredNote(d), QString());
                  // A selected entry goes into the value field as the list shows it.
                  for (int row = 0; row < entries.size(); ++row) {
                    dialog.lstDirections->setCurrentRow(row);
                    EXPECT_EQ(dialog.txtDirection->text(), entries.at(row));
                  }
                  for (const auto& [typed, row] : {std::pair{"10", 0}, std::pair{"359.999", 6}, std::pair{"22.50", 3}}) {
                    SCOPED_TRACE(typed);
                    TypeOver(dialog.txtDirection, QString::fromLatin1(typed));
                    dialog.cmdAdd->click();
                    EXPECT_EQ(dialog.Directions().Entries(), entries);
                    EXPECT_EQ(dialog.lstDirections->currentRow(), row);
                  }
                  hvtest::SavePicture(d, QStringLiteral("typed_directions_observer.png"));
                  const std::size_t said = presenter_.Requests().size();
                  QSignalSpy finished(&d, &QDialog::finished);
                  dialog.cmdOk->click();
                  EXPECT_EQ(finished.count(), 1);
                  EXPECT_EQ(presenter_.Requests().size(), said) << "Ok said something";
                  if (finished.count() == 0) dialog.cmdCancel->click();
                }});
  Click("ID_PropertiesObserver");
  EXPECT_TRUE(opened);
  EXPECT_EQ(RadiansOf(*observer), stored);

  // The grid dialog and its directions dialog.
  Select(FirstKey(QStringLiteral("GRID_")));
  opened = false;
  modal_.Answer(QStringLiteral("frmGridProperties"), {[&](QDialog& d) {
                  opened = true;
                  auto& dialog = static_cast<varizove::FrmGridProperties&>(d);
                  EXPECT_EQ(dialog.txtDirections->text(), shown);
                  EXPECT_EQ(StoredNote(d), QString());
                  modal_.Answer(QStringLiteral("frmDirections"), {[&](QDialog& directions) {
                                  auto& list = static_cast<varizove::FrmDirections&>(directions);
                                  EXPECT_EQ(list.List().Entries(), entries);
                                  for (int row = 0; row < entries.size(); ++row) {
                                    list.lstDirections->setCurrentRow(row);
                                    EXPECT_EQ(list.txtDirectionField->text(), entries.at(row));
                                  }
                                  TypeOver(list.txtDirectionField, QStringLiteral("100"));
                                  list.cmdAdd->click();
                                  EXPECT_EQ(list.List().Entries(), entries);
                                  EXPECT_EQ(list.List().Selected(), 2);
                                  hvtest::SavePicture(directions, QStringLiteral("typed_directions_list.png"));
                                  list.cmdOk->click();
                                }});
                  // The grid dialog stands aside while the directions are
                  // edited and is shown again after.
                  modal_.Answer(QStringLiteral("frmGridProperties"), {[&](QDialog& again) {
                                  EXPECT_EQ(static_cast<varizove::FrmGridProperties&>(again).txtDirections->text(),
                                            shown);
                                  OkUnchanged(again, "typed_directions_grid.png");
                                }});
                  dialog.cmdDirections->click();
                }});
  Click("ID_PropertiesGrid");
  EXPECT_TRUE(opened);

  // The summary of the semi-cylindrical values, direction by direction.
  Click("ID_ResultView");
  ASSERT_EQ(W().Mode(), 2) << Status().toStdString();
  Select(QStringLiteral("PRJ"));
  const QString summary = w.Children().result->txtSummary()->toPlainText();
  for (const QString& entry : entries)
    EXPECT_TRUE(summary.contains(QStringLiteral("(%1\u00B0)").arg(entry))) << entry.toStdString() << "\n"
                                                                          << summary.toStdString();
  EXPECT_FALSE(summary.contains(QStringLiteral("9.999999"))) << summary.toStdString();
  Click("ID_DesignView");

  // The printed report.
  const QString pdf = ExportReportPdf("typed directions.pdf");
  const QString text = QString::fromStdString(hvtest::Shell("pdftotext '" + pdf.toStdString() + "' - 2>/dev/null").out);
  EXPECT_TRUE(text.simplified().contains(shown.simplified())) << text.toStdString();
  Click("ID_DesignView");

  // The pane's list with one direction added through its button's
  // directions dialog: the others keep their radians.
  Select(FirstKey(QStringLiteral("OBSERVER_")));
  modal_.Answer(QStringLiteral("frmDirections"), {[&](QDialog& directions) {
                  auto& list = static_cast<varizove::FrmDirections&>(directions);
                  EXPECT_EQ(list.List().Entries(), entries);
                  TypeOver(list.txtDirectionField, QStringLiteral("45"));
                  list.cmdAdd->click();
                  list.cmdOk->click();
                }});
  QString button = QStringLiteral("DVALUES");
  emit w.Hosts().lstProperties().ButtonClick(0, button);
  QApplication::processEvents();
  // 45 goes before the first greater entry, 70.
  std::vector<float> edited = stored;
  edited.insert(edited.begin() + 1, 45.0f * hv::kDegreesToRadians);
  EXPECT_EQ(RadiansOf(*w.CurrentProject()->Observers()->Item(0).value()), edited);
  CheckClean();
}

// The table of values an earlier version or the engine's interface stored
// that today's fields no longer take, or that hold more decimals than a
// field shows: each dialog shows the value as stored, names it when it lies
// outside today's range, and its Ok with nothing changed closes without a
// word and writes nothing, so the next save gives the file's bytes.
struct KeptAsStored {
  const char* what;
  const char* key;   // the node the dialog opens from
  const char* form;
  const char* tool;
  const char* note;  // a part of the stored-value note; none when it says nothing
  // What the dialog shows of the value, checked before Ok.
  std::function<void(QDialog&)> shows;
  // Rows of the node's pane, each with the dialog's field that shows the
  // same value: the texts are the same.
  std::vector<std::pair<const char*, const char*>> paneAsDialog = {};
};

// An observer looking at 22.5, 33.3333 and 360 degrees; grids of a spacing of
// 0.0005 m, of a road surface of Qo 0 with and without its table, and of a
// count of 0 in each row of each arrangement; a luminance grid whose road
// table holds its own Qo of 0.07 beside the Qo used, looking at 10, 70 and
// 100 degrees; the group's file luminaire keeps the engine's ID 0.
void WriteKeptAsStoredProject(const QString& file) {
  auto project = StoredDirectionsProject();
  auto observer = project->Observers()->Add().value();
  ASSERT_TRUE(observer->SetPosition(1, 2, 1.5f).ok());
  ASSERT_TRUE(observer->Calculation(hv::hvVLForTI, true).ok());
  ASSERT_TRUE(observer->RemoveAll().ok());
  for (const float angle : {22.5f, 33.3333f, 360.0f}) ASSERT_TRUE(observer->Add(angle).ok());
  const auto grid = [&](hv::hvGridType type, std::int32_t countX, std::int32_t countY, float spaceX) {
    auto g = project->Grids()->Add().value();
    EXPECT_TRUE(g->Type(type).ok());
    EXPECT_TRUE(g->CountX(countX).ok());
    if (type != hv::hvLinearGrid) {
      EXPECT_TRUE(g->CountY(countY).ok());
    }
    EXPECT_TRUE(g->SpaceX(spaceX).ok());
    if (type != hv::hvLinearGrid) {
      EXPECT_TRUE(g->SpaceY(2).ok());
    }
    EXPECT_TRUE(g->Calculation(hv::hvIlluminance, true).ok());
    return g;
  };
  grid(hv::hvRectangularGrid, 2, 2, 0.0005f);  // GRID_2
  for (const char* table : {"RT7", ""}) {      // GRID_3, GRID_4
    auto road = grid(hv::hvRectangularGrid, 3, 3, 1);
    ASSERT_TRUE(road->Calculation(hv::hvLuminance, true).ok());
    auto surface = road->RoadSurface().value();
    ASSERT_TRUE(surface->Number(hv::Utf8ToUtf16(table)).ok());
    ASSERT_TRUE(surface->Qo(0).ok());
  }
  grid(hv::hvRectangularGrid, 3, 0, 1);  // GRID_5
  grid(hv::hvPolarGrid, 0, 4, 1);        // GRID_6
  grid(hv::hvPolarGrid, 3, 0, 1);        // GRID_7
  auto road = grid(hv::hvRectangularGrid, 3, 3, 1);  // GRID_8
  ASSERT_TRUE(road->Calculation(hv::hvLuminance, true).ok());
  auto surface = road->RoadSurface().value();
  ASSERT_TRUE(surface->Number(u"RT7").ok());
  ASSERT_TRUE(surface->QoByDefault(0.07f).ok());
  ASSERT_TRUE(surface->Qo(0.08f).ok());
  ASSERT_TRUE(road->Calculation(hv::hvHemiCylindric, true).ok());
  auto directions = road->Directions().value();
  ASSERT_TRUE(directions->RemoveAll().ok());
  for (const float angle : {10.0f, 70.0f, 100.0f}) ASSERT_TRUE(directions->Add(angle).ok());
  ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
}

QString FieldText(QDialog& d, const char* caption) {
  for (auto* field : d.findChildren<hv::widgets::NumberField*>())
    if (field->Caption() == QLatin1String(caption) && field->isVisible()) return field->text();
  ADD_FAILURE() << "no field " << caption;
  return {};
}

TEST_F(StoredValues, EveryDialogShowsAndKeepsWhatTheFileHolds) {
  const QString file = ProjectFile("kept as stored.lpf");
  WriteKeptAsStoredProject(file);
  const auto shown = [](const char* caption, const char* text) {
    return [caption, text](QDialog& d) { EXPECT_EQ(FieldText(d, caption), QString::fromUtf8(text)) << caption; };
  };
  const KeptAsStored cases[] = {
      {"observer's directions", "OBSERVER_1", "frmObserverProperties", "ID_PropertiesObserver",
       "Directions \u201C360\u201D",
       [](QDialog& d) {
         auto& dialog = static_cast<varizove::frmObserverProperties&>(d);
         EXPECT_EQ(dialog.Directions().Entries(), (QStringList{"22.5", "33.3333", "360"}));
       }},
      {"spacing of 0.0005", "GRID_2", "frmGridProperties", "ID_PropertiesGrid", "Spacing X \u201C0.0005\u201D",
       shown("Spacing X", "0.0005"), {{"SPACEX", "Spacing X"}, {"SPACEY", "Spacing Y"}}},
      {"Qo of 0 with its table", "GRID_3", "frmGridProperties", "ID_PropertiesGrid", "Qo \u201C0.000\u201D",
       shown("Qo", "0.000")},
      // Qo 0 stands for none while no table is chosen.
      {"Qo of 0 without a table", "GRID_4", "frmGridProperties", "ID_PropertiesGrid", nullptr, shown("Qo", "0.000")},
      {"count Y of 0", "GRID_5", "frmGridProperties", "ID_PropertiesGrid", "Count Y \u201C0\u201D",
       shown("Count Y", "0")},
      {"polar count X of 0", "GRID_6", "frmGridProperties", "ID_PropertiesGrid", "\u201C0\u201D", nullptr},
      {"polar count Y of 0", "GRID_7", "frmGridProperties", "ID_PropertiesGrid", "\u201C0\u201D", nullptr},
      // The road table's own Qo stays as stored beside the Qo the grid
      // uses, and directions read as typed.
      {"luminance grid with its table's own Qo", "GRID_8", "frmGridProperties", "ID_PropertiesGrid", nullptr,
       [](QDialog& d) {
         EXPECT_EQ(FieldText(d, "Qo"), QStringLiteral("0.080"));
         EXPECT_EQ(static_cast<varizove::FrmGridProperties&>(d).txtDirections->text(), QStringLiteral("10; 70; 100; "));
       },
       {{"QO", "Qo"}}},
      // The file luminaire the engine made keeps its ID 0: the browser shows it.
      {"file luminaire of ID 0", "GRP_1#1", "frmGroupProperties", "ID_PropertiesGroup", nullptr,
       [this](QDialog& d) {
         auto& browser = *static_cast<varizove::FrmGroupProperties&>(d).hvMatrix;
         EXPECT_TRUE(browser.findChild<QLineEdit*>(QStringLiteral("txtFile"))->text().endsWith(QStringLiteral("iso250.mat")));
         // The pane names the file as the dialog does.
         EXPECT_EQ(RowText("FILENAME"), browser.findChild<QLineEdit*>(QStringLiteral("txtFile"))->text());
         EXPECT_EQ(browser.findChild<QLineEdit*>(QStringLiteral("txtFlux"))->text(), QStringLiteral("12.000"));
         EXPECT_EQ(browser.findChild<QLineEdit*>(QStringLiteral("txtMF"))->text(), QStringLiteral("0.80"));
       }},
  };
  AnswerOpen(file);
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentProject()) << Status().toStdString();
  const auto save = [&] {
    w.CurrentProject()->Changed(true).ignore();
    Click("ID_SaveProject");
    return FileBytes(file);
  };
  const QByteArray before = save();
  ASSERT_FALSE(before.isEmpty());
  for (const KeptAsStored& c : cases) {
    SCOPED_TRACE(c.what);
    Select(QString::fromLatin1(c.key));
    bool opened = false;
    modal_.Answer(QString::fromLatin1(c.form), {[&](QDialog& d) {
                    opened = true;
                    for (const auto& [row, caption] : c.paneAsDialog)
                      EXPECT_EQ(ShownRowText(row), FieldText(d, caption)) << row;
                    const QString note = StoredNote(d);
                    if (c.note) {
                      EXPECT_TRUE(note.contains(QString::fromUtf8(c.note))) << note.toStdString();
                    } else {
                      EXPECT_EQ(note, QString());
                    }
                    if (c.shows) c.shows(d);
                    const std::size_t said = presenter_.Requests().size();
                    QSignalSpy finished(&d, &QDialog::finished);
                    hvtest::SavePicture(d.grab().toImage(), QStringLiteral("kept_as_stored_%1.png").arg(c.key));
                    auto* object = dynamic_cast<varizove::ObjectDialog*>(&d);
                    auto* property = dynamic_cast<varizove::PropertyDialog*>(&d);
                    ASSERT_TRUE(object || property);
                    (object ? object->cmdOk : property->cmdOk)->click();
                    EXPECT_EQ(finished.count(), 1) << "Ok did not close the dialog: " << Status().toStdString();
                    EXPECT_EQ(presenter_.Requests().size(), said) << "Ok said something";
                    if (finished.count() == 0) (object ? object->cmdCancel : property->cmdCancel)->click();
                  }});
    Click(c.tool);
    EXPECT_TRUE(opened);
    // Nothing changed: the project is not marked so, and closing asks nothing.
    EXPECT_FALSE(w.CurrentProject()->Changed());
    const QByteArray after = save();
    EXPECT_EQ(after, before) << FirstDifference(before, after);
  }
  CheckClean();
}

// A C.E.N. road made by the assistant with an inclination of 5 degrees, then
// given the spacing of 33.333 m a search found: the assistant, the pane and the solutions list show the
// spacing as stored, and typed back as shown it stays; each Ok with nothing
// changed writes nothing, the inclination's radians included.
TEST_F(StoredValues, TheStandardRoadAssistantKeepsWhatTheRoadHolds) {
  using varizove::standard::frmStandardAssistant;
  using namespace varizove::standard;
  AnswerNew(QStringLiteral("CEN"));
  modal_.Answer(QStringLiteral("frmStandardAssistant"), {[this](QDialog& d) {
                  auto& form = static_cast<frmStandardAssistant&>(d);
                  form.Activate();
                  StandardAssistant& model = form.Model();
                  FillOneSidedRoad(model, QStringLiteral("RT7"));
                  model.fields[kInclination0].number.Write(5.0);
                  AnswerChooser(QStringLiteral("iso250"));
                  model.ChooseFixture(0);
                  form.Sync();
                  form.cmdOk().click();
                  if (form.isVisible()) {
                    ADD_FAILURE() << "assistant: " << Status().toStdString();
                    form.cmdCancel().click();
                  }
                }});
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentProject() && w.CurrentProject()->IsAStandard()) << Status().toStdString();
  const auto road = std::dynamic_pointer_cast<hv::StandardProject>(w.CurrentProject()->Standard().value());
  ASSERT_TRUE(road);
  // The spacing a search found, typed into the pane as its solution list shows it.
  Select(QStringLiteral("STD"));
  ASSERT_TRUE(Edit(w, "SPACING", QStringLiteral("33.333"))) << Status().toStdString();
  ASSERT_EQ(road->Spacing(), 33.333f);
  // 5 degrees as the engine takes them: a single times its single factor.
  const float radians = 5.0f * hv::kDegreesToRadians;
  const auto inclination = [&road] { return road->Slot_(0)->Inclination(); };
  {
    const mdlGlobal::RadiansWhileWriting unit;
    ASSERT_EQ(inclination(), radians);
  }
  const QString file = ProjectFile("standard road.lpf");
  presenter_.AnswerFile(file);
  Click("ID_SaveProject");
  const QByteArray before = FileBytes(file);
  ASSERT_FALSE(before.isEmpty());

  Select(QStringLiteral("STD"));
  EXPECT_EQ(ShownRowText("SPACING"), QStringLiteral("33.333"));
  EXPECT_EQ(ShownRowText("FINC"), QStringLiteral("5.0"));
  // The pane's spacing typed back as it shows it keeps the road's.
  EXPECT_TRUE(Edit(w, "SPACING", ShownRowText("SPACING")));
  EXPECT_EQ(road->Spacing(), 33.333f);

  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    bool opened = false;
    modal_.Answer(QStringLiteral("frmStandardAssistant"), {[&](QDialog& d) {
                    opened = true;
                    auto& form = static_cast<frmStandardAssistant&>(d);
                    auto* spacing = d.findChild<hv::widgets::NumberField*>(QStringLiteral("txtSpacing"));
                    auto* tilt = d.findChild<hv::widgets::NumberField*>(QStringLiteral("txtInclination0"));
                    ASSERT_TRUE(spacing && tilt);
                    EXPECT_EQ(spacing->text(), QStringLiteral("33.333"));
                    EXPECT_EQ(tilt->text(), QStringLiteral("5.0"));
                    if (round == 2) {
                      // Typed back as shown, the spacing is the road's to the bit.
                      TypeOver(spacing, spacing->text());
                      EXPECT_TRUE(spacing->Accepted());
                    }
                    const std::size_t said = presenter_.Requests().size();
                    QSignalSpy finished(&d, &QDialog::finished);
                    form.cmdOk().click();
                    EXPECT_EQ(finished.count(), 1) << "Ok did not close the assistant: " << Status().toStdString();
                    EXPECT_EQ(presenter_.Requests().size(), said) << "Ok said something";
                    if (finished.count() == 0) form.cmdCancel().click();
                  }});
    Click("ID_AssistantStandard");
    EXPECT_TRUE(opened);
    EXPECT_EQ(road->Spacing(), 33.333f);
    {
      const mdlGlobal::RadiansWhileWriting unit;
      EXPECT_EQ(inclination(), radians);
    }
    w.CurrentProject()->Changed(true).ignore();
    Click("ID_SaveProject");
    const QByteArray after = FileBytes(file);
    EXPECT_EQ(after, before) << FirstDifference(before, after);
  }
  CheckClean();
}

// The group's file luminaire of ID 0 takes a User MF typed in the dialog's
// browser; one the field refuses (0) is named with its range at Ok, which
// writes nothing.
TEST_F(StoredValues, AUserMFTypedForAFileLuminaireOfID0IsTakenOrRefusedByName) {
  const QString file = ProjectFile("user mf.lpf");
  ASSERT_TRUE(StoredDirectionsProject()->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  Start({file});
  ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();
  const auto fixture =
      W().CurrentProject()->Configurations()->Item(0).value()->GroupsLuminaires()->Item(0).value()->Fixture().value();
  ASSERT_EQ(fixture->ID(), 0);
  const auto stream = [&] {
    hv::MemoryStream out;
    EXPECT_TRUE(fixture->Save(out, false).ok());
    return out.Bytes();
  };
  const auto typeUserMF = [&](const char* typed, bool taken) {
    SCOPED_TRACE(typed);
    Select(FirstKey(QStringLiteral("GRP_")));
    const auto before = stream();
    modal_.Answer(QStringLiteral("frmGroupProperties"), {[&](QDialog& d) {
                    auto& dialog = static_cast<varizove::FrmGroupProperties&>(d);
                    for (QRadioButton* option : dialog.hvMatrix->findChildren<QRadioButton*>())
                      if (option->text() == QLatin1String("User MF")) option->click();
                    auto* mf = dialog.hvMatrix->findChild<hv::widgets::NumberField*>(QStringLiteral("txtMF"));
                    ASSERT_TRUE(mf);
                    mf->setFocus();
                    mf->selectAll();
                    QTest::keyClicks(mf, QString::fromLatin1(typed));
                    QTest::keyClick(mf, Qt::Key_Tab);  // the field is left
                    if (!taken) presenter_.AnswerMessage(hv::widgets::MessageAnswer::Ok);
                    QSignalSpy finished(&d, &QDialog::finished);
                    dialog.cmdOk->click();
                    EXPECT_EQ(finished.count(), taken ? 1 : 0);
                    if (taken) return;
                    EXPECT_EQ(presenter_.Last<hv::widgets::MessageRequest>().text,
                              QStringLiteral("User MF: \u201C%1\u201D is not accepted. Type a number from 0.01 to 1 "
                                             "with at most 2 decimals.")
                                  .arg(QString::fromLatin1(typed)));
                    EXPECT_EQ(d.focusWidget(), mf);
                    dialog.cmdCancel->click();
                  }});
    Click("ID_PropertiesGroup");
    if (taken) {
      EXPECT_EQ(fixture->MF(), QString::fromLatin1(typed).toFloat());
    } else {
      EXPECT_EQ(stream(), before);
    }
  };
  typeUserMF("0", false);
  typeUserMF("0.5", true);
  EXPECT_EQ(fixture->Filename().value(), hv::Utf8ToUtf16((hv::catalog::DefaultMatrixFolder() / "iso250.mat").string()));
  EXPECT_EQ(fixture->Flux(), 12.0f);
  CheckClean();
}

// The observers array takes a spacing of 0 typed: a row of copies stacked on
// each other, spread by the other row. Count X 3 at 0 m, Count Y 2 at 4 m
// from the observer at (1, 2): copies at (1, 2) twice, then (1, 6) three times.
TEST_F(StoredValues, TheObserversArrayTakesASpacingOf0) {
  const QString file = ProjectFile("array.lpf");
  {
    auto project = StoredDirectionsProject();
    auto observer = project->Observers()->Add().value();
    ASSERT_TRUE(observer->SetPosition(1, 2, 1.5f).ok());
    ASSERT_TRUE(observer->Calculation(hv::hvVLForTI, true).ok());
    ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  }
  Start({file});
  ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();
  Select(QStringLiteral("OBSERVER_1"));
  modal_.Answer(QStringLiteral("frmObserversArray"), {[&](QDialog& d) {
                  for (const auto& [caption, typed] : {std::pair{"Count X", "3"}, {"Spacing X", "0"},
                                                       {"Count Y", "2"}, {"Spacing Y", "4"}}) {
                    hv::widgets::NumberField* field = nullptr;
                    for (auto* f : d.findChildren<hv::widgets::NumberField*>())
                      if (f->Caption() == QLatin1String(caption)) field = f;
                    ASSERT_TRUE(field) << caption;
                    field->setFocus();
                    field->selectAll();
                    QTest::keyClicks(field, QString::fromLatin1(typed));
                  }
                  const std::size_t said = presenter_.Requests().size();
                  QSignalSpy finished(&d, &QDialog::finished);
                  static_cast<varizove::ObjectDialog&>(d).cmdOk->click();
                  EXPECT_EQ(finished.count(), 1) << Status().toStdString();
                  EXPECT_EQ(presenter_.Requests().size(), said);
                }});
  Click("ID_ArrayObserver");
  const auto observers = W().CurrentProject()->Observers();
  ASSERT_EQ(observers->Count(), 6);
  const float expected[][2] = {{1, 2}, {1, 2}, {1, 6}, {1, 6}, {1, 6}};
  for (std::int32_t i = 1; i < 6; ++i) {
    EXPECT_FLOAT_EQ(observers->Item(i).value()->x(), expected[i - 1][0]) << i;
    EXPECT_FLOAT_EQ(observers->Item(i).value()->y(), expected[i - 1][1]) << i;
  }
  CheckClean();
}

}  // namespace
}  // namespace endtoend
