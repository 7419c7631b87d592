// CatalogKeeper's main window: the top row (connect, the open catalogue's
// path, save as default, help) over eight tabs. It owns the state every tab
// reads: the open catalogue, the folders of the main program's settings, the
// maintainer flag and the catalogue texts.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>

#include "catalog/db/catalog_db.h"
#include "catalog/keeper/access_conversion.h"
#include "catalog/keeper/keeper_model.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace hv::widgets {
class HelpWindow;
}

namespace hv::keeper {

class FrmSplash;
class TabImportDB;
class TabImportFiles;
class TabImportVersion1;
class TabUpdateFix;
class TabVerifyDB;
class TabRTable;
class TabUpdateDB;
class TabViewDatabase;

// Where the window finds its settings, text libraries and help pages.
struct KeeperPlaces {
  QString velluceSettings;  // the main program's settings file, read only
  QString keeperSettings;   // the catalogue manager's own
  std::filesystem::path libraryFolder;
  QString helpFolder;
  bool splash = true;
  // The places of an installed program: the user's settings files and the
  // program folder.
  static KeeperPlaces Installed();
};

// The fill operations of the tabs the file import and the bulk tools build;
// start-up and Connect call them.
struct KeeperHooks {
  std::function<void()> fillDbgFixture = [] {};
  std::function<void()> fillTypeSel = [] {};
  std::function<void(bool)> enableImportFiles = [](bool) {};
};

// Sets the captions of the table on the children of `root` named in it;
// the error when a text is missing.
std::optional<QString> ApplyCaptionTable(QWidget& root, const KeeperTexts& texts);

class FrmMain : public QWidget {
  Q_OBJECT
 public:
  enum Tab { ImportVersion1 = 1, ImportDB, ImportFiles, ViewDatabase, VerifyDB, UpdateFix, UpdateDB, RTable };

  explicit FrmMain(KeeperPlaces places, QWidget* parent = nullptr);
  ~FrmMain() override;

  // The start-up (the window's load): settings, texts, captions, catalogue.
  void Load();

  // ---- state read by the tabs ----
  hv::catalog::Connection MainDB;
  QString DatabaseName;
  std::array<QString, 8> MatrixFolders;  // keyed as kMatrixKeys
  QString PicturePath, CatalogPath, DocumentPath;
  bool Maintainer = false;
  KeeperTexts objLanguage;
  QString MsgMatPath, MsgPicPath, MsgCatPath, MsgDBROnly, MsgMATFormat, LabelRTtable;
  KeeperHooks hooks;

  // ---- shared operations ----
  void EnableAllTabs(bool state);
  bool RetrievePath(QString& path, const QString& title);
  // hvSingle with the user's decimal separator.
  std::optional<float> Single(const QString& value) const;

  // ---- the top row and the tab control ----
  void Connect();
  void SaveAsDefault();
  // The help page at the section of the tab shown (the Help button and F1).
  void Help();
  // The section of the help page that describes tab `index` (a Tab); empty
  // for none.
  static QString HelpAnchor(int index);
  void TabSelected(int index);

  QTabWidget& Tabs() const { return *tabMain_; }
  // Every shown tab's caption whole within the window's width: the longest
  // captions go on two lines, widest first, until the row fits.
  void FitTabCaptions();
  QWidget* TabPanel(int index) const;
  TabUpdateDB& UpdateDBTab() const { return *updateDb_; }
  TabRTable& RTableTab() const { return *rTable_; }
  TabViewDatabase& ViewTab() const { return *view_; }
  QLineEdit& MasterDB() const { return *txtMasterDB_; }
  QPushButton& SaveButton() const { return *cmdSave_; }
  TabImportFiles& ImportFilesTab() const { return *importFiles_; }
  TabImportDB& ImportDBTab() const { return *importDb_; }
  TabImportVersion1& ImportVersion1Tab() const { return *importVersion1_; }
  TabVerifyDB& VerifyDBTab() const { return *verifyDb_; }
  TabUpdateFix& UpdateFixTab() const { return *updateFix_; }
  QCheckBox& Competitor() const;
  QLineEdit& Wattage() const;
  QComboBox& FormatList() const;
  hv::widgets::HelpWindow* HelpShown() const { return help_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::optional<QString> LoadTexts(const QString& languageDll);
  std::optional<QString> ApplyCaptions();
  std::optional<QString> OpenCatalogue();
  // The main program's folders as the settings name them.
  CatalogueFolders Folders() const;
  // The fills that start-up and Connect share.
  std::optional<QString> FillTabs();
  void StartFailed(const QString& description);
  void CloseSplash();
  // The help beside this window, above it, on the side with more room; this
  // window steps aside where neither side has room enough (PlaceHelpBeside).
  void PlaceHelp();

  KeeperPlaces places_;
  QPushButton* cmdConnect_;
  QLineEdit* txtMasterDB_;
  QPushButton* cmdSave_;
  QPushButton* cmdHelp_;
  QTabWidget* tabMain_;
  TabViewDatabase* view_;
  TabUpdateDB* updateDb_;
  TabRTable* rTable_;
  TabImportFiles* importFiles_;
  TabImportVersion1* importVersion1_;
  TabImportDB* importDb_;
  TabVerifyDB* verifyDb_;
  TabUpdateFix* updateFix_;
  FrmSplash* splash_ = nullptr;
  hv::widgets::HelpWindow* help_ = nullptr;
  QSize helpWanted_;
  // Where this window stood before it stepped aside for the help.
  std::optional<QRect> lent_;
};

// The splash: borderless, centred, one picture; any key closes it.
class FrmSplash : public QWidget {
  Q_OBJECT
 public:
  explicit FrmSplash(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace hv::keeper
