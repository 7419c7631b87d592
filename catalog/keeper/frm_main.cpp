/*
 * Runs the catalogue manager's window: the constructor builds the tabs, then Load reads the
 * settings, loads the texts and opens the catalogue. The open connection, the texts and the
 * folders are handed to the tabs, which are refilled through FillTabs after an open and through
 * TabSelected when the user changes tabs. Start-up steps return an optional error text; the first
 * one ends the start in StartFailed, which leaves the Connect button usable. Captions are matched
 * to controls by object name, so names must be set before ApplyCaptions runs.
 */
#include "catalog/keeper/frm_main.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <cstdlib>

#include "catalog/db/catalog_files.h"
#include "catalog/jet/jet_catalogue.h"
#include "catalog/keeper/access_conversion.h"
#include "catalog/keeper/tab_import_db.h"
#include "catalog/keeper/tab_import_files.h"
#include "catalog/keeper/tab_import_version1.h"
#include "catalog/keeper/tab_update_fix.h"
#include "catalog/keeper/value_checks.h"
#include "catalog/keeper/tab_verify_db.h"
#include "catalog/keeper/tab_update_db.h"
#include "catalog/keeper/tab_view_database.h"
#include "catalog/paths/data_folder.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/help_window.h"
#include "platform/widgets/presenter.h"
#include "platform/widgets/toolkit_language.h"

namespace hv::keeper {

namespace {

// The bringing of an old catalogue's files speaks the manager's language.
BringTexts BringTextsOf(const KeeperTexts& texts) {
  // Built afresh at each call from the texts loaded by then, so Load has to run LoadTexts before
  // it offers a conversion.
  BringTexts bring;
  bring.title = texts.Text(9372);
  bring.count = texts.Text(9373);
  bring.cancel = texts.Text(9374);
  bring.links = texts.Text(9375);
  bring.cancelled = texts.Text(9376);
  bring.box = texts.Text(9406);
  bring.notCatalogue = texts.Text(9407);
  bring.offer = texts.Text(9408);
  bring.notImported = texts.Text(9409);
  bring.lumens = texts.Text(9410);
  bring.askFolder = texts.Text(9411);
  bring.notCopied = texts.Text(9412);
  bring.refused = texts.Text(9413);
  bring.missing = texts.Text(9414);
  bring.unread = texts.Text(9442);
  bring.copy = CopyTextsOf(&texts);
  return bring;
}

// A caption on two lines, broken at the blank nearest its middle.
QString TwoLines(QString text) {
  // Comparing 2 * i with the length avoids halves. "Import of old files" has 19 characters and
  // blanks at 6, 9 and 13, at distances 7, 1 and 7, so it breaks at 9 into "Import of" and "old
  // files". On a tie the earlier blank stays; a text without a blank comes back unchanged.
  qsizetype best = -1;
  for (qsizetype i = text.indexOf(QLatin1Char(' ')); i >= 0; i = text.indexOf(QLatin1Char(' '), i + 1))
    if (best < 0 || std::abs(2 * i - text.size()) < std::abs(2 * best - text.size())) best = i;
  if (best >= 0) text[best] = QLatin1Char('\n');
  return text;
}

// The final slash lets Installed append a relative folder directly.
QString ProgramFolderText() { return WithFinalSlash(QString::fromStdString(hv::texts::ProgramFolder().string())); }

void Warn(const QString& text, const QString& title) {
  hv::widgets::ShowMessage(text, title, hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Warning);
}

// QSettings can be neither copied nor moved; returning the temporary directly works because C++17
// builds it in the caller's place. A named local variable would not compile here.
QSettings Open(const QString& file) { return QSettings(file, QSettings::IniFormat); }

}  // namespace

KeeperPlaces KeeperPlaces::Installed() {
  KeeperPlaces places;
  // Only the path is wanted: QSettings works out where the user's file lies from the scope and the
  // two names, and the object is dropped at once.
  places.velluceSettings =
      QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velluce"), QStringLiteral("Velluce")).fileName();
  places.keeperSettings =
      QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velluce"), QStringLiteral("CatalogKeeper"))
          .fileName();
  places.libraryFolder = hv::texts::ProgramFolder();
  places.helpFolder = ProgramFolderText() + QStringLiteral("help/CatalogKeeper");
  return places;
}

// ---- the splash ----------------------------------------------------------------------------

FrmSplash::FrmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("frmSplash"));
  QPixmap picture(420, 220);
  picture.fill(QColor(0x1f, 0x3a, 0x5f));
  {
    // The inner block ends the painter before the label takes the picture, as a pixmap must not be
    // handed on while it is still being painted.
    QPainter p(&picture);
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("Liberation Sans"), 24, QFont::Bold));
    p.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("CatalogKeeper"));
  }
  auto* label = new QLabel(this);
  label->setPixmap(picture);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(label);
  setFixedSize(picture.size());
  // Needs the fixed size set above, or rect() would still be the default one. On a 1920 x 1080
  // screen at the origin the centres are (959, 539) and (209, 109), which puts the top left corner
  // at (750, 430).
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
}

// Closing also deletes the splash, because Load sets WA_DeleteOnClose on it.
void FrmSplash::keyPressEvent(QKeyEvent*) { close(); }

// ---- the window ----------------------------------------------------------------------------

FrmMain::FrmMain(KeeperPlaces places, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      places_(std::move(places)) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("CatalogKeeper"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  cmdConnect_ = new QPushButton(this);
  txtMasterDB_ = new QLineEdit(this);
  cmdSave_ = new QPushButton(this);
  cmdHelp_ = new QPushButton(this);
  cmdConnect_->setObjectName(QStringLiteral("cmdConnect"));
  txtMasterDB_->setObjectName(QStringLiteral("txtMasterDB"));
  cmdSave_->setObjectName(QStringLiteral("cmdSave"));
  cmdHelp_->setObjectName(QStringLiteral("cmdHelp"));
  txtMasterDB_->setReadOnly(true);
  // Stays off until a catalogue has opened, since before that there is no name worth saving.
  cmdSave_->setEnabled(false);
  top->addWidget(cmdConnect_);
  top->addWidget(txtMasterDB_, 1);
  top->addWidget(cmdSave_);
  top->addWidget(cmdHelp_);
  layout->addLayout(top);

  tabMain_ = new QTabWidget(this);
  tabMain_->setObjectName(QStringLiteral("tabMain"));
  layout->addWidget(tabMain_, 1);

  importFiles_ = new TabImportFiles(MainDB, objLanguage, tabMain_);
  const TabContext context{MainDB, objLanguage, DatabaseName, Maintainer};
  importVersion1_ = new TabImportVersion1(context, tabMain_);
  importDb_ = new TabImportDB(context, tabMain_);
  verifyDb_ = new TabVerifyDB(context, tabMain_);
  updateFix_ = new TabUpdateFix(context, tabMain_);
  // These replace the empty defaults of KeeperHooks. FillTabs and TabSelected call them without a
  // check, so they must be set before Load or Connect runs.
  hooks.enableImportFiles = [this](bool state) { importFiles_->EnableImportFiles(state); };
  hooks.fillDbgFixture = [this] { updateFix_->FillDbgFixture(); };
  hooks.fillTypeSel = [this] { updateFix_->FillTypeSel(); };
  view_ = new TabViewDatabase({MainDB, objLanguage, PicturePath, CatalogPath}, tabMain_);
  updateDb_ = new TabUpdateDB(MainDB, objLanguage, tabMain_);
  rTable_ = new TabRTable(MainDB, objLanguage, tabMain_);
  // The order here must be that of enum Tab, since a tab's number minus one is used as its index
  // throughout, in HelpAnchor and the caption table too. The order in which the tabs were created
  // above does not matter.
  for (QWidget* w : std::initializer_list<QWidget*>{importVersion1_, importDb_, importFiles_, view_, verifyDb_,
                                                   updateFix_, updateDb_, rTable_})
    tabMain_->addTab(w, QString());
  // The built-in English captions until the texts are loaded.
  (void)ApplyCaptions();
  // Hidden rather than removed, so that the indices of the other tabs keep matching enum Tab. Load
  // shows both again for a maintainer.
  tabMain_->setTabVisible(ImportVersion1 - 1, false);
  tabMain_->setTabVisible(UpdateDB - 1, false);

  // The selection style of the View Database grid: the system highlight colours.
  const QPalette palette = QApplication::palette();
  view_->Grid().Model().AddStyleSet(QStringLiteral("RowSelected"),
                                    {hv::widgets::StoredFromColour(palette.color(QPalette::Highlight)),
                                     hv::widgets::StoredFromColour(palette.color(QPalette::HighlightedText))});

  connect(cmdConnect_, &QPushButton::clicked, this, &FrmMain::Connect);
  connect(cmdSave_, &QPushButton::clicked, this, &FrmMain::SaveAsDefault);
  connect(cmdHelp_, &QPushButton::clicked, this, &FrmMain::Help);
  // F1 anywhere in the window, whichever field has the focus.
  auto* helpKey = new QAction(this);
  helpKey->setShortcut(QKeySequence(Qt::Key_F1));
  helpKey->setShortcutContext(Qt::WindowShortcut);
  connect(helpKey, &QAction::triggered, this, &FrmMain::Help);
  addAction(helpKey);
  // Connected after the tabs were added and two of them hidden, so the changes of current tab this
  // causes do not reach TabSelected. Qt counts from 0 and Tab from 1, hence the + 1.
  connect(tabMain_, &QTabWidget::currentChanged, this, [this](int i) { TabSelected(i + 1); });
  setFixedSize(1000, 680);
}

FrmMain::~FrmMain() = default;

// The constructor fitted the captions before the window had its fixed size, so they are measured
// again once it is shown.
void FrmMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FitTabCaptions();
}

// Starts over at each call: the line breaks of an earlier fit are taken out first, so a caption
// that now fits on one line returns to it. Call it after any change of tab text or visibility.
void FrmMain::FitTabCaptions() {
  QTabBar& bar = *tabMain_->tabBar();
  for (int i = 0; i < tabMain_->count(); ++i)
    tabMain_->setTabText(i, tabMain_->tabText(i).replace(QLatin1Char('\n'), QLatin1Char(' ')));
  // Brings pending size changes into effect, as the width read next would otherwise be the old
  // one.
  if (layout()) layout()->activate();
  // The row may take the whole width but the tab widget's frame.
  const int room = tabMain_->width() - 2 * tabMain_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
  const auto wide = [&bar](int i) { return bar.fontMetrics().horizontalAdvance(bar.tabText(i)); };
  // Each pass wraps one caption and asks the bar for its new width. A wrapped caption is not
  // picked again, so there are at most as many passes as tabs.
  while (bar.sizeHint().width() > room) {
    int widest = -1;
    for (int i = 0; i < tabMain_->count(); ++i) {
      const QString text = tabMain_->tabText(i);
      // Passes over hidden tabs, captions already on two lines and single words, which have no
      // blank to break at.
      if (!tabMain_->isTabVisible(i) || text.contains(QLatin1Char('\n')) || !text.contains(QLatin1Char(' '))) continue;
      if (widest < 0 || wide(i) > wide(widest)) widest = i;
    }
    if (widest < 0) return;  // every caption already wrapped: the bar's arrows remain
    tabMain_->setTabText(widest, TwoLines(tabMain_->tabText(widest)));
  }
}

QWidget* FrmMain::TabPanel(int index) const { return tabMain_->widget(index - 1); }
QCheckBox& FrmMain::Competitor() const { return importFiles_->Competitor(); }
QLineEdit& FrmMain::Wattage() const { return importFiles_->Wattage(); }
QComboBox& FrmMain::FormatList() const { return importFiles_->FormatList(); }

// Disabling the current tab makes Qt move on to another one, so currentChanged can call
// TabSelected while this loop runs.
void FrmMain::EnableAllTabs(bool state) {
  for (int i = 0; i < tabMain_->count(); ++i) tabMain_->setTabEnabled(i, state);
}

// The namespace is needed: inside the class the plain name finds this two-argument member, not the
// free function that also takes the starting folder.
bool FrmMain::RetrievePath(QString& path, const QString& title) {
  return hv::keeper::RetrievePath(path, title, QString::fromStdString(hv::catalog::DataFolder().string()));
}

// The locale is asked at each call, so under a German one hvSingle gets a comma and under an
// English one a point.
std::optional<float> FrmMain::Single(const QString& value) const {
  return hvSingle(value, QLocale().decimalPoint().at(0));
}

// The order matters: the texts come before the first question put to the user, the folders before
// the import tab and the conversion that use them, and the catalogue last. An early return goes
// through StartFailed, which also closes the splash.
void FrmMain::Load() {
  if (places_.splash) {
    splash_ = new FrmSplash(this);
    // The splash deletes itself when closed, by a key or by CloseSplash. The destroyed signal then
    // clears splash_, so that CloseSplash does not use a dead pointer.
    splash_->setAttribute(Qt::WA_DeleteOnClose);
    connect(splash_, &QObject::destroyed, this, [this] { splash_ = nullptr; });
    splash_->show();
    // Painted at once, because the event loop does not get to run while the start-up goes on.
    splash_->repaint();
  }
  // A failed copy shows when the catalogue is opened; the settings may name another.
  (void)hv::catalog::EnsureDeliveredData();
  const StartSettings settings = ReadStartSettings(Open(places_.velluceSettings), Open(places_.keeperSettings));
  if (auto error = LoadTexts(settings.languageDll)) return StartFailed(*error);
  // Off while no catalogue is open; OpenCatalogue turns the tabs on again once it has filled them.
  EnableAllTabs(false);
  DatabaseName = settings.databaseName;
  MatrixFolders = settings.matrixFolders;
  PicturePath = settings.picturePath;
  CatalogPath = settings.catalogPath;
  DocumentPath = settings.documentPath;
  Maintainer = settings.maintainer;
  if (Maintainer) {
    tabMain_->setTabVisible(ImportVersion1 - 1, true);
    tabMain_->setTabVisible(UpdateDB - 1, true);
    // Two more visible captions need room, so the row is fitted again.
    FitTabCaptions();
  }
  const QString dataFolder = WithFinalSlash(QString::fromStdString(hv::catalog::DataFolder().string()));
  importFiles_->Start(Maintainer, {MatrixFolders, PicturePath, CatalogPath, DocumentPath, dataFolder});

  // The main program's setting may still name the Access catalogue it was converted from.
  if (!DatabaseName.isEmpty() && QFileInfo(DatabaseName).isFile() &&
      hv::catalog::IsAccessCatalogue(DatabaseName.toStdString()))
    if (std::optional<QString> converted = OfferAccessConversion(DatabaseName, Folders(), BringTextsOf(objLanguage)))
      DatabaseName = *converted;
  // If the conversion was offered and gave no new name, the old name is still here and Open
  // decides what becomes of it.
  if (!DatabaseName.isEmpty()) {
    if (auto error = OpenCatalogue()) return StartFailed(*error);
  } else {
    // Not a failed start: the tabs stay disabled, but Connect can still open a catalogue, and the
    // rest of Load runs.
    hv::widgets::ShowMessage(QStringLiteral("Database Name not found in the registry"),
                             QStringLiteral("Error in the registry"), hv::widgets::MessageButtons::Ok,
                             hv::widgets::MessageIcon::None);
  }
  // The matrix folder starts at the data folder: the program folder is not the user's.
  importFiles_->SetFolder(dataFolder);
  CloseSplash();
  if (!Maintainer) {
    // The first tab is hidden without the maintainer flag, so the window opens on the import of a
    // database. The last tab gets another caption, which is why the row is fitted once more.
    tabMain_->setCurrentIndex(ImportDB - 1);
    tabMain_->setTabText(RTable - 1, LabelRTtable);
    FitTabCaptions();
  }
}

// An empty library name is not an error: the user is told and the built-in texts serve. A name
// that yields no class, or a class that cannot be created, returns an error and leaves objLanguage
// as it was.
std::optional<QString> FrmMain::LoadTexts(const QString& languageDll) {
  if (languageDll.isEmpty()) {
    hv::widgets::ShowMessage(QStringLiteral("Dll for the language not found"),
                             QStringLiteral("Error when loading the project"), hv::widgets::MessageButtons::Ok,
                             hv::widgets::MessageIcon::None);
    objLanguage = KeeperTexts();
  } else {
    const std::optional<QString> className = LanguageClassName(languageDll);
    if (!className) return QStringLiteral("The language library \"%1\" cannot be created.").arg(languageDll);
    auto object = hv::texts::TextObject::Create(places_.libraryFolder, className->toStdString());
    if (!object) return QStringLiteral("The class \"%1\" cannot be created.").arg(*className);
    objLanguage = KeeperTexts(std::move(*object));
    // The toolkit's own texts follow the library's language ("FixtureTextFr").
    (void)hv::widgets::InstallToolkitLanguage(className->left(className->indexOf(QLatin1Char('.')))
                                                  .remove(QStringLiteral("FixtureText")));
  }
  // The widget layer's own sentences (the grids' refusals and delete
  // question, why a file was not copied) in the manager's language too.
  GiveLayerTexts(objLanguage);
  return ApplyCaptions();
}

// Stops at the first text that is missing; captions set before it remain. A control that is not
// found under `root` is passed over without an error, so a misspelt object name shows only as a
// caption that never changes.
std::optional<QString> ApplyCaptionTable(QWidget& root, const KeeperTexts& texts) {
  for (const CaptionEntry& entry : CaptionTable()) {
    const std::optional<QString> fetched = texts.Fetch(entry.id);
    if (!fetched) return QStringLiteral("The text %1 is missing from the language library.").arg(entry.id);
    const QString text = CaptionText(entry, *fetched);
    const QString name = QString::fromLatin1(entry.control);
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    if (colon > 0) {
      // "tabMain:2" means the second tab, index 1, as tabs are numbered from 1. For a combo box
      // the number is the item's position from 0, and only an item already in the list is renamed.
      const int index = name.mid(colon + 1).toInt();
      if (auto* tabs = root.findChild<QTabWidget*>(name.left(colon)); tabs && index <= tabs->count())
        tabs->setTabText(index - 1, text);
      else if (auto* list = root.findChild<QComboBox*>(name.left(colon)); list && index < list->count())
        list->setItemText(index, text);
      continue;
    }
    QObject* control = root.findChild<QObject*>(name);
    // The button case covers push buttons, check boxes and radio buttons alike. Casting a null
    // control gives null, so an unknown name falls through every branch.
    if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control)) label->setText(text);
    else if (auto* frame = qobject_cast<QGroupBox*>(control)) frame->setTitle(text);
  }
  return std::nullopt;
}

// Runs once in the constructor with the built-in texts and again after LoadTexts. The messages are
// kept in fields for later use; on an error they keep their former values and the row is not
// fitted.
std::optional<QString> FrmMain::ApplyCaptions() {
  if (auto error = ApplyCaptionTable(*this, objLanguage)) return error;
  MsgMatPath = objLanguage.Text(1301);
  MsgPicPath = objLanguage.Text(1302);
  MsgCatPath = objLanguage.Text(1303);
  MsgDBROnly = objLanguage.Text(1489);
  MsgMATFormat = objLanguage.Text(1487);
  LabelRTtable = objLanguage.Text(1488);
  FitTabCaptions();
  return std::nullopt;
}

// Needs MainDB open. The first error ends the filling and leaves the later tabs as they were; the
// hooks return nothing, so they cannot stop it. File import is switched off here after each open.
std::optional<QString> FrmMain::FillTabs() {
  if (auto error = view_->ShowFixture()) return error;
  if (auto error = updateDb_->ChooseLamp()) return error;
  hooks.fillDbgFixture();
  if (auto error = rTable_->Fill(Maintainer)) return error;
  hooks.fillTypeSel();
  hooks.enableImportFiles(false);
  return importFiles_->FillFormats();
}

// The path, the Save button and the tabs change only after all fills have succeeded. On an error
// the connection may still be open; Load passes the error to StartFailed, which closes it.
std::optional<QString> FrmMain::OpenCatalogue() {
  if (auto opened = MainDB.Open(DatabaseName.toStdString()); !opened) return QString::fromStdString(opened.error());
  if (MainDB.ReadOnly())
    hv::widgets::ShowMessage(MsgDBROnly, QStringLiteral("CatalogKeeper"), hv::widgets::MessageButtons::Ok,
                             hv::widgets::MessageIcon::Information);
  if (auto error = FillTabs()) return error;
  cmdSave_->setEnabled(true);
  txtMasterDB_->setText(DatabaseName);
  EnableAllTabs(true);
  return std::nullopt;
}

// The window stays open with its tabs disabled. With MainDB closed, TabSelected does nothing until
// Connect opens another catalogue.
void FrmMain::StartFailed(const QString& description) {
  Warn(description, QStringLiteral("Error when loading Program"));
  EnableAllTabs(false);
  MainDB.Close();
  CloseSplash();
}

void FrmMain::CloseSplash() {
  if (splash_) splash_->close();
}

// Matrix folders are carried over by index, so both arrays must keep the same key order. The
// catalogue and document folders are not passed on.
CatalogueFolders FrmMain::Folders() const {
  CatalogueFolders folders;
  for (std::size_t i = 0; i < MatrixFolders.size(); ++i) folders.matrix[i] = MatrixFolders[i].toStdString();
  folders.pictures = PicturePath.toStdString();
  return folders;
}

// Cancelling, an empty answer or the name already open changes nothing, and so does a conversion
// that gives no new file.
void FrmMain::Connect() {
  hv::widgets::FileRequest request;
  request.kind = hv::widgets::FileDialogKind::Open;
  request.filter = QStringLiteral("Catalogues|*.db;*.mdb");
  request.folder = QString::fromStdString(hv::catalog::DataFolder().string());
  request.mustExist = true;
  std::optional<QString> chosen = hv::widgets::AskFile(request);
  if (!chosen || chosen->isEmpty() || *chosen == DatabaseName) return;
  // An old Access catalogue is converted into a new catalogue, as the main program does.
  if (hv::catalog::IsAccessCatalogue(chosen->toStdString())) {
    chosen = OfferAccessConversion(*chosen, Folders(), BringTextsOf(objLanguage));
    if (!chosen) return;
  }
  const QString title = QStringLiteral("Error when connecting to database");
  {
    // Tried on a connection of its own, so a file that cannot be opened leaves the current
    // catalogue in use. The block ends this trial connection before MainDB opens the same file.
    hv::catalog::Connection test;
    if (auto opened = test.Open(chosen->toStdString()); !opened)
      return Warn(QString::fromStdString(opened.error()), title);
  }
  MainDB.Close();
  if (auto opened = MainDB.Open(chosen->toStdString()); !opened)
    return Warn(QString::fromStdString(opened.error()), title);
  DatabaseName = *chosen;
  if (MainDB.ReadOnly())
    hv::widgets::ShowMessage(MsgDBROnly, QStringLiteral("CatalogKeeper"), hv::widgets::MessageButtons::Ok,
                             hv::widgets::MessageIcon::Information);
  txtMasterDB_->setText(DatabaseName);
  // Unlike at start-up, the tabs are enabled before they are filled: an error in FillTabs only
  // warns, and the new catalogue stays open.
  EnableAllTabs(true);
  cmdSave_->setEnabled(true);
  if (auto error = FillTabs()) Warn(*error, title);
}

void FrmMain::SaveAsDefault() {
  // Written to the manager's own file, not to the main program's; in the INI file it is the entry
  // DatabaseName under [Settings].
  QSettings own = Open(places_.keeperSettings);
  own.setValue(QStringLiteral("Settings/DatabaseName"), DatabaseName);
  own.sync();
}

QString FrmMain::HelpAnchor(int index) {
  // The sections of the help page, in the order of the Tab numbers.
  static const std::array<const char*, 8> kSections = {"import-version-1", "import-db",  "import-files",
                                                       "view-database",    "verify-db", "update-fixture-table",
                                                       "update-bd",        "update-rtable"};
  // Checked before the array is read, so a number outside the tabs gives an empty anchor.
  // UpdateFix is 6 and reads entry 5, "update-fixture-table".
  if (index < ImportVersion1 || index > RTable) return {};
  return QString::fromLatin1(kSections[static_cast<std::size_t>(index - ImportVersion1)]);
}

void FrmMain::Help() {
  // Created at the first call and kept; closing the help only hides it, and the next call shows
  // the same window.
  if (!help_) {
    help_ = new hv::widgets::HelpWindow(this);
    help_->SetFolder(places_.helpFolder);
    help_->SetProgramName(windowTitle());
    // Taken before PlaceHelp first sets a geometry, so each placing starts from the full size and
    // not from one squeezed earlier.
    helpWanted_ = help_->size();
    help_->installEventFilter(this);
  }
  // Beside the window as it comes up; once open, where the reader left it.
  if (!help_->isVisible()) PlaceHelp();
  // The section of the tab the user is on, not the top of the page.
  (void)help_->ShowPage(QStringLiteral("index.html"), HelpAnchor(tabMain_->currentIndex() + 1));
}

void FrmMain::PlaceHelp() {
  const QScreen* shownOn = screen();
  // With no window on a screen there is nothing to stand beside, and the help keeps its own
  // geometry.
  if (!isVisible() || !shownOn) return;
  // The help is framed as this window is: the same window manager, the
  // same kind of window.
  const QWindow* own = windowHandle();
  // geometry() leaves out the title bar and borders, so the margins are added to get the outer
  // rectangle. Without a native window they count as zero.
  const QMargins frame = own ? own->frameMargins() : QMargins();
  const hv::widgets::HelpPlace place =
      hv::widgets::PlaceHelpBeside(shownOn->availableGeometry(), geometry().marginsAdded(frame), frame, helpWanted_);
  if (place.windowAt) {
    // Recorded only if nothing is held yet, so a second step aside cannot overwrite the place the
    // window first stood.
    if (!lent_) lent_ = geometry();
    // windowAt is the outer corner, while setGeometry takes the inner one. With a left margin of 4
    // and a top margin of 30, a window to stand at (0, 0) is set at (4, 30).
    setGeometry(QRect(*place.windowAt + QPoint(frame.left(), frame.top()), size()));
  }
  help_->setGeometry(place.help);
}

bool FrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == help_ && event->type() == QEvent::Hide) {
    // The window stepped aside for the help goes back where it stood, and
    // takes the keys back, once the window system has said where it put them.
    if (lent_) {
      // Cleared after use, so that the next opening of the help records the place afresh. A window
      // that never stepped aside is not moved.
      setGeometry(*lent_);
      lent_.reset();
    }
    // Tied to `this`, so the call is dropped if the window is destroyed before it comes due.
    QTimer::singleShot(0, this, [this] {
      if (isVisible() && !isActiveWindow()) activateWindow();
    });
  }
  // The hide event is only watched, not consumed, so the help window still handles it.
  return QWidget::eventFilter(watched, event);
}

// Takes a Tab number, not an index. Three tabs are refilled at each visit; the others keep what
// they have. Without an open catalogue it returns at once, as happens when Load disables the tabs
// before opening one.
void FrmMain::TabSelected(int index) {
  if (!MainDB.IsOpen()) return;
  if (index == ViewDatabase) view_->Requery();
  else if (index == UpdateDB) updateDb_->Requery();
  else if (index == UpdateFix) {
    hooks.fillTypeSel();
    hooks.fillDbgFixture();
  }
}

void FrmMain::closeEvent(QCloseEvent* event) {
  // The catalogue is released when the window closes, without waiting for the object to be
  // destroyed.
  MainDB.Close();
  QWidget::closeEvent(event);
}

}  // namespace hv::keeper
