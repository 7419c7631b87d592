// The four bulk tabs offscreen over a small catalogue: their enabling rules,
// choosers and runs through the presenter, and a picture of each.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/keeper/frm_main.h"
#include "catalog/keeper/tab_import_db.h"
#include "catalog/keeper/tab_import_version1.h"
#include "catalog/keeper/tab_update_fix.h"
#include "catalog/keeper/tab_verify_db.h"
#include "keeper_test_util.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/small_controls.h"
#include "platform/widgets/text_field.h"
#include "support/env_scope.h"
#include "support/hang_guard.h"
#include "support/no_file_table.h"
#include "support/scripted_presenter.h"
#include "support/qt_print.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using hv::widgets::MessageAnswer;
using hv::widgets::MessageRequest;

struct Tabs {
  hvtest::TempFolder temp;
  hvtest::EnvScope data{"XDG_DATA_HOME", (temp.Path() / "data").c_str()};
  fs::path main = temp.Path() / "main.db";
  hv::catalog::Connection db;
  hv::keeper::KeeperTexts texts;
  QString name = QString::fromStdString(main.string());
  bool maintainer = true;
  hv::keeper::TabContext context{db, texts, name, maintainer};
  hv::testing::ScriptedPresenter presenter;

  Tabs() {
    keeper_test::MakeCatalogue(main, "catalog/bulk_main.sql");
    EXPECT_TRUE(db.Open(main).ok());
  }
  QString Folder(const std::string& sub) const {
    fs::create_directories(temp.Path() / sub);
    return QString::fromStdString((temp.Path() / sub).string());
  }
  void Picture(QWidget& tab, const char* file) {
    EXPECT_FALSE(hv::keeper::ApplyCaptionTable(tab, texts));
    tab.resize(960, 600);
    keeper_test::SavePicture(tab, QString::fromLatin1(file));
  }
};

TEST(KeeperBulkTabs, ImportDbEnablesWithAllSevenFieldsAndCompletesFolders) {
  Tabs f;
  using T = hv::keeper::TabImportDB;
  T tab(f.context);
  keeper_test::MakeCatalogue(f.temp.Path() / "other.db", "catalog/bulk_other.sql");
  f.temp.Write("mat.ies", "");
  const QString values[] = {f.Folder("to/mat"), f.Folder("to/pic"), f.Folder("to/cat"),
                            QString::fromStdString((f.temp.Path() / "other.db").string()),
                            f.Folder("from/mat"), f.Folder("from/pic"), f.Folder("from/cat")};
  for (int i = 0; i < 6; ++i) tab.FieldAt(static_cast<T::Field>(i)).SetText(values[i]);
  EXPECT_FALSE(tab.ImportButton().isEnabled());
  tab.FieldAt(T::CatalogOther).SetText(values[6]);
  EXPECT_TRUE(tab.ImportButton().isEnabled());
  tab.FieldAt(T::MatrixMain).SetText("");
  EXPECT_FALSE(tab.ImportButton().isEnabled());
  tab.FieldAt(T::MatrixMain).SetText(values[0]);

  // Choosing the open catalogue in the chooser changes nothing and shows nothing.
  f.presenter.AnswerFile(f.name);
  tab.Browse(T::Database);
  EXPECT_EQ(tab.FieldAt(T::Database).Text(), values[3]);
  EXPECT_EQ(f.presenter.Requests().size(), 1u);

  // The other catalogue's files are there: the import ends silently, the folders completed.
  f.temp.Write("from/mat/lum2.ies", "x");
  f.temp.Write("from/mat/123456.mat", "x");
  f.temp.Write("from/pic/p.jpg", "x");
  f.temp.Write("from/cat/doc.pdf", "x");
  f.Picture(tab, "keeper_import_db.png");
  tab.ImportButton().click();
  EXPECT_EQ(f.presenter.Requests().size(), 1u);
  EXPECT_EQ(tab.FieldAt(T::MatrixOther).Text(), values[4] + "/");
  EXPECT_TRUE(tab.Progress().isHidden());
  EXPECT_TRUE(fs::exists(f.temp.Path() / "to" / "cat" / "doc.pdf"));
}

// An Access catalogue as the user meets it: offered by the chooser, tried at
// once (a truncated one is refused with the reader's reason), then imported.
TEST(KeeperBulkTabs, ImportDbChoosesTriesAndImportsAnAccessCatalogue) {
  Tabs f;
  using T = hv::keeper::TabImportDB;
  T tab(f.context);
  const fs::path good = f.temp.Path() / "Maker.mdb", cut = f.temp.Path() / "Cut.mdb";
  fs::copy_file(fs::path(HV_JET_DIR) / "bulk_other.mdb", good);
  fs::copy_file(good, cut);
  fs::resize_file(cut, fs::file_size(cut) - 1000);
  const QString fields[] = {f.Folder("to/mat"), f.Folder("to/pic"), f.Folder("to/cat"), QString(),
                            f.Folder("from/mat"), f.Folder("from/pic"), f.Folder("from/cat")};
  for (int i = 0; i < 7; ++i)
    if (i != T::Database) tab.FieldAt(static_cast<T::Field>(i)).SetText(fields[i]);

  f.presenter.AnswerFile(QString::fromStdString(cut.string()));
  f.presenter.AnswerMessage(MessageAnswer::Ok);
  tab.Browse(T::Database);
  EXPECT_TRUE(std::get<hv::widgets::FileRequest>(f.presenter.Requests().at(0)).filter.contains("*.mdb"));
  const auto& refused = f.presenter.Last<MessageRequest>();
  EXPECT_EQ(refused.title, "Error when connecting to database");
  EXPECT_TRUE(refused.text.contains("Cut.mdb\" is truncated")) << refused.text.toStdString();
  EXPECT_EQ(tab.FieldAt(T::Database).Text(), "");

  f.presenter.AnswerFile(QString::fromStdString(good.string()));
  tab.Browse(T::Database);
  EXPECT_EQ(tab.FieldAt(T::Database).Text(), QString::fromStdString(good.string()));
  for (const char* file : {"from/mat/lum2.ies", "from/mat/123456.mat", "from/pic/p.jpg", "from/cat/doc.pdf"})
    f.temp.Write(file, "x");
  ASSERT_TRUE(tab.ImportButton().isEnabled());
  tab.ImportButton().click();
  EXPECT_EQ(f.presenter.Requests().size(), 3u);  // two files chosen, one refusal: the import ends silently
  EXPECT_EQ(keeper_test::Query(f.main, "SELECT dFlux FROM hvLamp WHERE cSource = 'O''Lamp'"), "5000.0");
  EXPECT_TRUE(fs::exists(f.temp.Path() / "to" / "mat" / "lum2.ies"));
}

TEST(KeeperBulkTabs, VerifyDbAvailabilityAndRun) {
  Tabs f;
  hv::keeper::TabVerifyDB tab(f.context);
  EXPECT_TRUE(tab.MainDB().isChecked());
  EXPECT_FALSE(tab.Database().isEnabled());
  EXPECT_FALSE(tab.VerifyButton().isEnabled());
  tab.Folder().SetText(f.Folder("matrices"));
  EXPECT_TRUE(tab.VerifyButton().isEnabled());
  tab.MainDB().setChecked(false);
  EXPECT_FALSE(tab.VerifyButton().isEnabled());
  tab.MainDB().setChecked(true);
  f.temp.Write("matrices/lum5.ies", "x");
  tab.VerifyButton().click();
  QStringList missing;
  for (int i = 0; i < tab.Missing().count(); ++i) missing << tab.Missing().item(i)->text();
  missing.sort();
  EXPECT_EQ(missing, (QStringList{"lum1.ies", "lum6.ies", "lum7.ies"}));
  f.Picture(tab, "keeper_verify_db.png");
}

TEST(KeeperBulkTabs, UpdateFixtureTableSelectsTicksAndUpdates) {
  Tabs f;
  using T = hv::keeper::TabUpdateFix;
  T tab(f.context);
  tab.FillTypeSel();
  tab.FillDbgFixture();
  hv::widgets::DataGridModel& grid = tab.Grid().Model();
  ASSERT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(tab.TypeSel().count(), 3);  // a type of maker's and users' rows twice
  EXPECT_FALSE(tab.ApplyButton().isEnabled());
  ASSERT_TRUE(grid.AddSelection(2));
  EXPECT_FALSE(tab.ApplyButton().isEnabled());
  tab.Check(T::Pic).setChecked(true);
  EXPECT_TRUE(tab.ApplyButton().isEnabled());

  // A number box unticked goes back to 0.
  tab.Check(T::Len).setChecked(true);
  static_cast<QLineEdit&>(tab.Field(T::Len)).setText("2,5");
  tab.Check(T::Len).setChecked(false);
  EXPECT_EQ(static_cast<QLineEdit&>(tab.Field(T::Len)).text(), "0");
  EXPECT_FALSE(tab.Field(T::Len).isEnabled());

  // The default picture names the empty, enabled picture too; a cancel empties and forgets.
  tab.Check(T::DefPic).setChecked(true);
  f.presenter.AnswerFile(f.Folder("pics") + "/d.jpg");
  tab.Browse(T::DefPic);
  auto& picture = static_cast<hv::widgets::TextField&>(tab.Field(T::Pic));
  EXPECT_EQ(picture.Text(), "d.jpg");
  EXPECT_EQ(tab.RememberedFolder(), f.Folder("pics") + "/");
  f.presenter.AnswerFile(std::nullopt);
  tab.Browse(T::DefPic);
  EXPECT_EQ(static_cast<hv::widgets::TextField&>(tab.Field(T::DefPic)).Text(), "");
  EXPECT_EQ(tab.RememberedFolder(), "");

  tab.Check(T::DefPic).setChecked(false);
  f.Picture(tab, "keeper_update_fixture_table.png");
  tab.ApplyButton().click();
  EXPECT_TRUE(grid.SelectedRows().empty());
  EXPECT_FALSE(tab.ApplyButton().isEnabled());
  EXPECT_EQ(keeper_test::Query(f.main, "SELECT count(*) FROM hvFixture WHERE cPicture = 'd.jpg'"), "1");

  // A grid edit naming a lamp that is not current is refused, under the
  // program's title as its other messages are.
  ASSERT_TRUE(grid.MoveTo(0, 3));
  ASSERT_TRUE(grid.SetCell(3, QStringLiteral("OLD")).ok());
  ASSERT_TRUE(grid.SetCell(4, 50).ok());
  f.presenter.AnswerMessage(MessageAnswer::Ok);
  EXPECT_FALSE(grid.Update());
  EXPECT_EQ(f.presenter.Last<MessageRequest>().text, "The lamp is not valid");
  EXPECT_EQ(f.presenter.Last<MessageRequest>().title, "CatalogKeeper");
  EXPECT_EQ(f.presenter.Last<MessageRequest>().icon, hv::widgets::MessageIcon::Error);
  grid.CancelUpdate();
}

// The bulk update's number fields read what is typed by the shared field
// rules: the dimensions and the flashed area take numbers from 0 to 1000000
// with up to 3 decimals, stored as the single nearest (16777.217 as
// 16777.216796875), the IP a whole code from 0 to 4; anything else, and an
// empty field ticked, is refused by the field's name before any row is
// written.
TEST(KeeperBulkTabs, UpdateFixtureTableNumbersAreStoredAsTypedOrRefusedByName) {
  using T = hv::keeper::TabUpdateFix;
  struct Where {
    T::Box box;
    const char* caption;
    const char* column;
  };
  const Where fields[] = {{T::Len, "Length", "dLength"},
                          {T::Wid, "Width", "dWidth"},
                          {T::Hei, "Height", "dHeight"},
                          {T::Fla, "Flashed Area", "dFlashedArea"},
                          {T::IP, "IP", "nIP"}};
  const QString size = " it takes a number from 0 to 1000000. Nothing was written.";
  const QString code = " it takes a whole number from 0 to 4. Nothing was written.";
  struct Case {
    const Where* where;
    const char* typed;
    const char* stored;  // empty: refused
    QString says;
  };
  std::vector<Case> cases;
  for (const Where& w : fields) {
    const QString name = w.caption;
    if (w.box == T::IP) {
      cases.push_back({&w, "15", "", name + ": 15 is out of range;" + code});
      cases.push_back({&w, "15.0", "", name + ": 15.0 has decimals;" + code});
      cases.push_back({&w, "22.5", "", name + ": 22.5 has decimals;" + code});
      cases.push_back({&w, "abc", "", name + ": \"abc\" is not a number;" + code});
      cases.push_back({&w, "16777.217", "", name + ": 16777.217 has decimals;" + code});
      cases.push_back({&w, "", "", name + " is empty;" + code});
      cases.push_back({&w, "4", "4", ""});
      continue;
    }
    cases.push_back({&w, "15", "15.0", ""});
    cases.push_back({&w, "15.0", "15.0", ""});
    cases.push_back({&w, "22.5", "22.5", ""});
    cases.push_back({&w, "abc", "", name + ": \"abc\" is not a number;" + size});
    cases.push_back({&w, "16777.217", "16777.216796875", ""});
    cases.push_back({&w, "", "", name + " is empty;" + size});
    cases.push_back({&w, "0.0005", "", name + ": 0.0005 has more than 3 decimals;" + size});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.where->caption) + " '" + c.typed + "'");
    Tabs f;
    T tab(f.context);
    tab.FillTypeSel();
    tab.FillDbgFixture();
    ASSERT_TRUE(tab.Grid().Model().AddSelection(0));
    tab.Check(c.where->box).setChecked(true);
    if (auto* edit = qobject_cast<QLineEdit*>(&tab.Field(c.where->box)))
      edit->setText(c.typed);
    else
      static_cast<QComboBox&>(tab.Field(c.where->box)).setEditText(c.typed);
    // The first row of the grid's order.
    const std::string id = keeper_test::Query(
        f.main, "SELECT nID FROM hvFixture ORDER BY nCompetitor, cType, cProtector, cReflector, cSource, nWattage,"
                " cSetting LIMIT 1");
    const std::string before = keeper_test::ReadText(f.main);
    if (!*c.stored) f.presenter.AnswerMessage(MessageAnswer::Ok);
    ASSERT_TRUE(tab.ApplyButton().isEnabled());
    tab.ApplyButton().click();
    if (*c.stored) {
      EXPECT_EQ(keeper_test::Query(f.main, std::string("SELECT quote(") + c.where->column +
                                               ") FROM hvFixture WHERE nID = " + id),
                c.stored);
    } else {
      ASSERT_EQ(f.presenter.Pending(), 0u);
      EXPECT_EQ(f.presenter.Last<MessageRequest>().text, c.says);
      EXPECT_EQ(f.presenter.Last<MessageRequest>().title, "Error when updating records");
      EXPECT_EQ(keeper_test::ReadText(f.main), before);
    }
  }
}

TEST(KeeperBulkTabs, ImportVersion1FieldsAndChoosers) {
  Tabs f;
  hv::keeper::TabImportVersion1 tab(f.context);
  EXPECT_FALSE(tab.ImportButton().isEnabled());
  // ".LUM" anywhere in the path passes; elsewhere the warning.
  f.presenter.AnswerFile(f.Folder("data.lum") + "/x.txt");
  tab.LumFile().buttonClicked();
  EXPECT_EQ(tab.LumFile().Text(), f.Folder("data.lum") + "/x.txt");
  f.presenter.AnswerFile(f.Folder("other") + "/x.txt");
  f.presenter.AnswerMessage(MessageAnswer::Ok);
  tab.FluFile().buttonClicked();
  EXPECT_EQ(f.presenter.Last<MessageRequest>().title, "Error when opening file");
  EXPECT_EQ(tab.FluFile().Text(), "");
  tab.FluFile().SetText(QString::fromStdString(f.temp.Write("cat.flu", "h\r\nh\r\nNEW|70|6600|0.8\r\n")));
  tab.LumFile().SetText(QString::fromStdString(f.temp.Write("cat.lum", "h\r\nh\r\nT|R|P|NEW|70|S|m1|0|0|1\r\n")));
  tab.MatrixPath().SetText(f.Folder("matrices"));
  f.temp.Write("matrices/m1.cen", "x");
  EXPECT_TRUE(tab.ImportButton().isEnabled());
  f.Picture(tab, "keeper_import_version1.png");
  f.presenter.AnswerMessage(MessageAnswer::No);  // keep the catalogue
  tab.ImportButton().click();
  EXPECT_EQ(f.presenter.Last<MessageRequest>().text, "Do you want to clear database");
  EXPECT_EQ(keeper_test::Query(f.main, "SELECT nFmt FROM hvFixture WHERE cMatrix = 'm1'"), "4");
}

// Another catalogue chosen to import from or to verify against, chosen with
// its chooser or typed, whose name leads to no file to read: each answers at
// once, naming the file and what it is (a pipe is a pipe, not a missing
// file), and neither takes the name nor imports nor verifies anything.
TEST(KeeperBulkTabs, AnotherCatalogueThatIsNoFileIsRefusedNamingWhatItIs) {
  Tabs f;
  using T = hv::keeper::TabImportDB;
  T import(f.context);
  hv::keeper::TabVerifyDB verify(f.context);
  const QString fields[] = {f.Folder("to/mat"), f.Folder("to/pic"), f.Folder("to/cat"), QString(),
                            f.Folder("from/mat"), f.Folder("from/pic"), f.Folder("from/cat")};
  for (int i = 0; i < 7; ++i)
    if (i != T::Database) import.FieldAt(static_cast<T::Field>(i)).SetText(fields[i]);
  verify.MainDB().setChecked(false);
  verify.Folder().SetText(f.Folder("matrices"));
  const std::string lamps = keeper_test::Query(f.main, "SELECT count(*) FROM hvLamp");
  hvtest::NoFileTable table(f.temp.Path() / "from", hv::kMaxCatalogueBytes);
  for (const hvtest::NoFileRow& row : table.Rows()) {
    SCOPED_TRACE(row.what);
    const QString path = QString::fromStdString(row.path.string());
    const std::string said =
        "The catalogue \"" + row.path.string() + "\" " + keeper_test::RefusalWords(row.refusal, "256");
    // A file another program writes, read whole before it grew, is no
    // catalogue, or is refused as changing while it was read.
    const auto expect = [&](const MessageRequest& box, const char* title) {
      EXPECT_EQ(box.title, title);
      if (row.growing && box.text.toStdString() != said) {
        EXPECT_TRUE(box.text.contains(path + "\" is not a catalogue") ||
                    box.text.contains(path + "\" changed while it was read"))
            << box.text.toStdString();
      } else {
        EXPECT_EQ(box.text.toStdString(), said);
      }
    };
    const hvtest::HangGuard guard("choosing a " + row.what, std::chrono::seconds(60));
    f.presenter.AnswerFile(path);
    f.presenter.AnswerMessage(MessageAnswer::Ok);
    import.Browse(T::Database);
    expect(f.presenter.Last<MessageRequest>(), "Error when connecting to database");
    EXPECT_EQ(import.FieldAt(T::Database).Text(), "");

    import.FieldAt(T::Database).SetText(path);
    f.presenter.AnswerMessage(MessageAnswer::Ok);
    import.ImportButton().click();
    expect(f.presenter.Last<MessageRequest>(), "Error when loading Database");
    import.FieldAt(T::Database).SetText(QString());

    f.presenter.AnswerFile(path);
    f.presenter.AnswerMessage(MessageAnswer::Ok);
    verify.Database().buttonClicked();
    expect(f.presenter.Last<MessageRequest>(), "Error when connecting to database");
    EXPECT_EQ(verify.Database().Text(), "");

    verify.Database().SetText(path);
    f.presenter.AnswerMessage(MessageAnswer::Ok);
    verify.VerifyButton().click();
    expect(f.presenter.Last<MessageRequest>(), "Error when verifying Database");
    EXPECT_EQ(verify.Missing().count(), 0);
    verify.Database().SetText(QString());
    EXPECT_EQ(f.presenter.Pending(), 0u);
  }
  EXPECT_EQ(keeper_test::Query(f.main, "SELECT count(*) FROM hvLamp"), lamps);
}

// A catalogue of the first generation whose luminaire or lamp file leads to
// no file to read: the import is abandoned at once, naming the file and what
// it is, and the catalogue is as it was.
TEST(KeeperBulkTabs, AVersion1FileThatIsNoFileIsRefusedNamingWhatItIs) {
  Tabs f;
  hv::keeper::TabImportVersion1 tab(f.context);
  const QString flu = QString::fromStdString(f.temp.Write("cat.flu", "h\r\nh\r\nNEW|70|6600|0.8\r\n"));
  const QString lum = QString::fromStdString(f.temp.Write("cat.lum", "h\r\nh\r\nT|R|P|NEW|70|S|m1|0|0|1\r\n"));
  tab.MatrixPath().SetText(f.Folder("matrices"));
  const std::string before = keeper_test::ReadText(f.main);
  hvtest::NoFileTable table(f.Folder("from").toStdString(), hv::kMaxTextCatalogueBytes);
  for (const bool lamps : {true, false}) {
    for (const hvtest::NoFileRow& row : table.Rows()) {
      SCOPED_TRACE(row.what + (lamps ? " as the lamps" : " as the luminaires"));
      // A file of zeros read whole before it grew holds no line to import.
      if (row.growing) continue;
      const QString path = QString::fromStdString(row.path.string());
      (lamps ? tab.FluFile() : tab.LumFile()).SetText(path);
      (lamps ? tab.LumFile() : tab.FluFile()).SetText(lamps ? lum : flu);
      f.presenter.AnswerMessage(MessageAnswer::No);  // keep the catalogue
      f.presenter.AnswerMessage(MessageAnswer::Ok);
      {
        const hvtest::HangGuard guard("importing a " + row.what, std::chrono::seconds(60));
        tab.ImportButton().click();
      }
      const std::string cause = row.refusal == hv::FileRefusal::Missing || row.refusal == hv::FileRefusal::TooLarge
                                    ? "the file " + keeper_test::RefusalWords(row.refusal, "64")
                                    : "it " + keeper_test::RefusalWords(row.refusal, "64");
      EXPECT_TRUE(f.presenter.Last<MessageRequest>().text.startsWith(
          QString::fromStdString("The import was abandoned: Cannot read the file " + row.path.string() + ": " + cause +
                                 "\n\n")))
          << f.presenter.Last<MessageRequest>().text.toStdString();
      EXPECT_EQ(keeper_test::ReadText(f.main), before);
    }
  }
}

}  // namespace
