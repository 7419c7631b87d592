#include "varizove/dialogs/frm_open.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "platform/widgets/keyboard.h"
#include "platform/widgets/list_keys.h"
#include "platform/widgets/small_controls.h"
#include "platform/widgets/spread_grid.h"
#include "varizove/dialogs/help_context.h"
#include "varizove/services/app_settings.h"
#include "varizove/services/app_state.h"
#include "varizove/services/form_procedures.h"
#include "varizove/services/help.h"
#include "varizove/services/procedures.h"

namespace mdlGlobal {

namespace {

using hv::widgets::kAllCells;
using hv::widgets::Rgb;
using hv::widgets::SpreadBlock;

const QString kNew = QStringLiteral("NEW");
const QString kExisting = QStringLiteral("EXISTING");
const QString kRecent = QStringLiteral("RECENT");
const QString kIntl = QStringLiteral("INTERNATIONAL");
const QString kLocal = QStringLiteral("LOCAL");
const QString kUp = QStringLiteral("..");
// The grid's hidden column keeps the stored value of each row, so that the
// row's choice survives sorting.
constexpr int kPathColumn = 4;

// The banner's panel: a soft gradient behind the brand name.
class BannerPanel : public QFrame {
 public:
  using QFrame::QFrame;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    QLinearGradient gradient(rect().topLeft(), rect().topRight());
    gradient.setColorAt(0, QColor(255, 255, 255));
    gradient.setColorAt(1, QColor(190, 205, 235));
    painter.fillRect(rect(), gradient);
    QFrame::paintEvent(event);
  }
};

QString Label(int id, const char* design) {
  const QString text = UIText(id);
  return text.isEmpty() ? QString::fromLatin1(design) : text + QStringLiteral(" :");
}

}  // namespace

// A road running into the distance on the family's colour: blue for the
// Vizaveri Dirazi types, green for the Zizur Ezazi types, amber for Dovev
// Arede; a draft type has a dashed frame.
QPixmap ProjectTypePicture(const QString& key) {
  QPixmap picture(32, 32);
  QColor back(225, 170, 60);
  if (key.startsWith(QLatin1String("SF"))) back = QColor(70, 110, 200);
  else if (key != QLatin1String("SUPER")) back = QColor(70, 160, 90);
  picture.fill(back);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath road;
  road.moveTo(4, 31);
  road.lineTo(14, 8);
  road.lineTo(18, 8);
  road.lineTo(28, 31);
  road.closeSubpath();
  painter.fillPath(road, QColor(70, 70, 70));
  painter.setPen(QPen(Qt::white, 1.5, Qt::DashLine));
  painter.drawLine(QPointF(16, 10), QPointF(16, 31));
  painter.setPen(QPen(QColor(250, 240, 150), 2));
  painter.drawLine(QPointF(6, 20), QPointF(6, 5));
  painter.drawLine(QPointF(6, 5), QPointF(11, 5));
  if (key == QLatin1String("SFCEN") || key == QLatin1String("CEN")) {
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    painter.drawRect(QRectF(0.5, 0.5, 31, 31));
  }
  return picture;
}

frmOpen::frmOpen(const OpenContext& context, QWidget* owner) : QDialog(owner), context_(context) {
  // No close button: the window manager's close counts as Cancel.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(UIText(1001, QStringLiteral("New project")));
  SetHelpContextID(this, kHelpContext);

  auto* layout = new QVBoxLayout(this);
  auto* panel = new BannerPanel(this);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  auto* panelLayout = new QHBoxLayout(panel);
  banner_ = new QLabel(BrandText(51), panel);
  banner_->setObjectName(QStringLiteral("lblBanner"));
  banner_->setAlignment(Qt::AlignCenter);
  QFont bannerFont = banner_->font();
  bannerFont.setPointSize(18);
  banner_->setFont(bannerFont);
  QPalette bannerPalette = banner_->palette();
  bannerPalette.setColor(QPalette::WindowText, QColor(0, 0, 192));
  banner_->setPalette(bannerPalette);
  panelLayout->addWidget(banner_);
  layout->addWidget(panel);

  tabOpen_ = new hv::widgets::TabControl(this);
  SetHelpContextID(tabOpen_, 32001);
  (void)tabOpen_->AddTab(kNew, UIText(1002, QStringLiteral("New")), NewPage());
  (void)tabOpen_->AddTab(kExisting, UIText(1003, QStringLiteral("Existing")), ExistingPage());
  (void)tabOpen_->AddTab(kRecent, UIText(1006, QStringLiteral("Recent")), RecentPage());
  layout->addWidget(tabOpen_, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  open_ = new QPushButton(UIText(81, QStringLiteral("Open")), this);
  cancel_ = new QPushButton(UIText(61, QStringLiteral("Cancel")), this);
  open_->setObjectName(QStringLiteral("cmdOpen"));
  cancel_->setObjectName(QStringLiteral("cmdCancel"));
  SetHelpContextID(open_, 100);
  SetHelpContextID(cancel_, 102);
  open_->setDefault(true);
  open_->setAutoDefault(true);
  buttons->addWidget(open_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  connect(open_, &QPushButton::clicked, this, &frmOpen::Finish);
  connect(cancel_, &QPushButton::clicked, this, &frmOpen::reject);
  connect(tabOpen_, &hv::widgets::TabControl::tabChanged, this, &frmOpen::TabChanged);
  // A project type highlighted in one list is not kept while the other
  // list shows: Enter would open what cannot be seen.
  connect(tabNew_, &hv::widgets::TabControl::tabChanged, this, [this] {
    if (tabOpen_->SelectedKey() == kNew) TabChanged(kNew);
  });

  resize(465, 367);  // 6975 by 5505 twips
  PlaceForm(this, 1, 1, owner);

  // The one file type; choosing it lists the folder afresh.
  type_->addItem(UIText(109, QStringLiteral("Files")) + QStringLiteral(" (*.lpf)"));
  type_->setCurrentIndex(0);
  ChooseFolder(QString());
  FillRecents();
  ShowOpen();
}

frmOpen::~frmOpen() = default;

QWidget* frmOpen::NewPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  tabNew_ = new hv::widgets::TabControl(page);
  SetHelpContextID(tabNew_, 32002);
  layout->addWidget(tabNew_);
  // One picture per key; "SUPER" stands in both lists and is added once.
  for (const bool local : {true, false})
    for (const ProjectTypeEntry& entry : ProjectTypes(local, true))
      if (!images_.Contains(entry.key)) (void)images_.Add(entry.key, ProjectTypePicture(entry.key));
  const auto list = [this](bool local) {
    auto* icons = new hv::widgets::IconList;
    icons->setObjectName(local ? QStringLiteral("lstNewLocal") : QStringLiteral("lstNewIntl"));
    SetHelpContextID(icons, local ? 32004 : 32003);
    icons->SetImageList(&images_);
    for (const ProjectTypeEntry& entry : ProjectTypes(local, context_.showDraft))
      (void)icons->Add(entry.key, entry.text, entry.key);
    connect(icons, &hv::widgets::IconList::keyClicked, this, [this](const QString& key) {
      choice_.NewItem(key);
      ShowOpen();
    });
    // The item the arrow keys highlight is the choice, as a click makes it.
    connect(icons, &QListWidget::itemSelectionChanged, this, [this, icons] {
      if (const std::optional<QString> key = icons->SelectedKey()) {
        choice_.NewItem(*key);
        ShowOpen();
      }
    });
    hv::widgets::TabPassesList(*icons);
    connect(icons, &hv::widgets::IconList::doubleClickedAt, this, [this, icons](const QPoint& at) {
      if (choice_.NewItemDoubleClicked(icons->KeyAt(at))) accept();
      ShowOpen();
    });
    return icons;
  };
  local_ = list(true);
  intl_ = list(false);
  (void)tabNew_->AddTab(kIntl, UIText(1007, QStringLiteral("International")), intl_);
  (void)tabNew_->AddTab(kLocal, UIText(1008, QStringLiteral("Local")), local_);
  return page;
}

QWidget* frmOpen::ExistingPage() {
  auto* page = new QWidget;
  auto* columns = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right);
  drive_ = new QComboBox(page);
  dir_ = new QListWidget(page);
  file_ = new QListWidget(page);
  name_ = new QLineEdit(page);
  type_ = new QComboBox(page);
  // The folder list shows which folder it lists above its entries.
  folderLabel_ = new QLabel(page);
  folderLabel_->setTextInteractionFlags(Qt::NoTextInteraction);
  drive_->setObjectName(QStringLiteral("cboDrive"));
  dir_->setObjectName(QStringLiteral("lstDir"));
  file_->setObjectName(QStringLiteral("lstFile"));
  name_->setObjectName(QStringLiteral("txtFilename"));
  type_->setObjectName(QStringLiteral("cboType"));
  for (QWidget* w : std::initializer_list<QWidget*>{drive_, dir_, file_, name_, type_}) SetHelpContextID(w, 32005);
  places_ = Places();
  drive_->addItems(places_);
  left->addWidget(new QLabel(Label(1004, "Filename :"), page));
  left->addWidget(name_);
  left->addWidget(file_, 1);
  right->addWidget(folderLabel_);
  right->addWidget(dir_, 1);
  right->addWidget(drive_);
  right->addWidget(new QLabel(Label(1005, "File of type :"), page));
  right->addWidget(type_);
  // Tab goes in reading order: the name and its files, then the folders,
  // the place and the type.
  QWidget::setTabOrder(name_, file_);
  QWidget::setTabOrder(file_, dir_);
  QWidget::setTabOrder(dir_, drive_);
  QWidget::setTabOrder(drive_, type_);

  connect(drive_, &QComboBox::activated, this, [this](int index) { ChoosePlace(drive_->itemText(index)); });
  connect(dir_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    if (item->text() == kUp) ChooseFolder(SplitPath(folder_.chopped(1)).folder);
    else ChooseFolder(JoinPath(folder_, item->text()) + QLatin1Char('/'));
  });
  connect(type_, &QComboBox::activated, this, [this] { ChooseFolder(folder_); });
  connect(file_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { FileClicked(item->text(), false); });
  // A file the arrow keys highlight is chosen as a click chooses it.
  connect(file_, &QListWidget::itemSelectionChanged, this, [this] {
    const QList<QListWidgetItem*> chosen = file_->selectedItems();
    if (!chosen.isEmpty() && chosen.first()->text() != name_->text()) FileClicked(chosen.first()->text(), false);
  });
  for (QListWidget* list : {dir_, file_}) hv::widgets::TabPassesList(*list);
  connect(file_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { FileClicked(item->text(), true); });
  connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
    choice_.NameTyped(folder_, text);
    ShowOpen();
  });
  return page;
}

QWidget* frmOpen::RecentPage() {
  recents_ = new hv::widgets::SpreadGrid;
  recents_->setObjectName(QStringLiteral("lstRecents"));
  SetHelpContextID(recents_, 32006);
  recents_->SetRowHeadingsVisible(false);
  hv::widgets::SpreadModel& model = recents_->Model();
  model.SetEvents(this);
  model.SetMaxCols(kPathColumn);
  (void)model.SetColumnHidden(kPathColumn, true);
  (void)model.SetText(1, 0, UIText(1009, QStringLiteral("File")));
  (void)model.SetText(2, 0, UIText(1010, QStringLiteral("Folder")));
  (void)model.SetText(3, 0, UIText(1011, QStringLiteral("Date")));
  (void)model.SetColumnWidth(1, 2200);
  (void)model.SetColumnWidth(2, 2800);
  (void)model.SetColumnWidth(3, 1200);
  recents_->installEventFilter(this);
  return recents_;
}

bool frmOpen::eventFilter(QObject* watched, QEvent* event) {
  // The keys bringing the focus to the files show the active row marked as
  // the current one: that row is the choice, as a click makes it, so that
  // Enter opens the file the person sees marked (a list of one file has no
  // other row for the arrows to choose).
  if (watched == recents_ && event->type() == QEvent::FocusIn &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
    const hv::widgets::SpreadModel& model = recents_->Model();
    if (model.ActiveRow() >= 1 && model.ActiveRow() <= model.MaxRows()) Clicked(model.ActiveCol(), model.ActiveRow());
  }
  return QDialog::eventFilter(watched, event);
}

void frmOpen::FillRecents() {
  std::unique_ptr<QSettings> own;
  QSettings* settings = context_.settings;
  if (!settings) {
    own = OpenSettings();
    settings = own.get();
  }
  const std::vector<RecentRow> rows = RecentRows(RecentEntries(*settings));
  hv::widgets::SpreadModel& model = recents_->Model();
  model.SetMaxRows(static_cast<int>(rows.size()));
  (void)model.SetKind({kAllCells, kAllCells, kAllCells, kAllCells}, hv::widgets::CellKind::Text);
  for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
    const RecentRow& row = rows[static_cast<std::size_t>(r - 1)];
    if (row.path.isEmpty()) continue;
    (void)model.SetText(1, r, row.file);
    (void)model.SetText(2, r, row.folder);
    (void)model.SetText(3, r, row.date);
    (void)model.SetSortKey(3, r, row.dateKey);
    (void)model.SetText(kPathColumn, r, row.path);
  }
}

bool frmOpen::Prepare(bool newVisible, const QString& folder) {
  if (!Readable(folder)) return false;
  if (!newVisible) {
    (void)tabOpen_->Select(kExisting);
    (void)tabOpen_->SetTabShown(kNew, false);
    // Without the New tab the window only opens: titled as the command that
    // asked for it.
    setWindowTitle(hv::widgets::WithoutMnemonic(UIText(1604, QStringLiteral("&Open project"))));
  }
  const QString place = PlaceOf(places_, folder);
  drive_->setCurrentIndex(static_cast<int>(places_.indexOf(place)));
  DrivePrev = folder;
  ChooseFolder(folder);
  choice_.TypeOfProject = kOpenNothing;
  return true;
}

void frmOpen::ChoosePlace(const QString& place) {
  name_->clear();
  if (!Readable(place)) {
    const int back = drive_->findText(PlaceOf(places_, DrivePrev));
    drive_->setCurrentIndex(back);
    choice_.Reset();
    ShowOpen();
    return;
  }
  drive_->setCurrentIndex(drive_->findText(place));
  DrivePrev = place;
  ChooseFolder(place);
}

void frmOpen::ChooseFolder(const QString& folder) {
  folder_ = folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
  folderLabel_->setText(folder_);
  name_->clear();
  dir_->clear();
  file_->clear();
  if (!folder_.isEmpty()) {
    if (folder_ != QLatin1String("/")) dir_->addItem(kUp);
    dir_->addItems(SubFolders(folder_));
    file_->addItems(ProjectFiles(folder_));
  }
  choice_.Reset();
  ShowOpen();
}

void frmOpen::FileClicked(const QString& name, bool end) {
  name_->setText(name);
  choice_.FileClicked(folder_, name);
  ShowOpen();
  if (end) accept();
}

void frmOpen::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Activate();
}

void frmOpen::Activate() {
  const NewSubTabs tabs = SubTabsFor(context_.showLocal, context_.localByDefault);
  (void)tabNew_->SetTabShown(kLocal, tabs.localShown);
  (void)tabNew_->Select(tabs.localSelected ? kLocal : kIntl);
  tabNew_->update();
  // The keys start on the first choice, shown as the keyboard shows it with
  // or without a window manager: the first project type highlighted, so
  // that Enter opens it; on the files' page the name box.
  if (tabOpen_->SelectedKey() == kNew) {
    auto* types = qobject_cast<hv::widgets::IconList*>(tabNew_->currentWidget());
    if (!types || types->count() == 0) return;
    if (!choice_.OpenEnabled()) types->setCurrentRow(0);
    hv::widgets::FocusByKeys(*types);
  } else if (tabOpen_->SelectedKey() == kExisting) {
    hv::widgets::FocusByKeys(*name_);
  }
}

void frmOpen::TabChanged(const QString& key) {
  if (key == kNew) {
    intl_->ClearChoice();
    local_->ClearChoice();
  } else if (key == kExisting) {
    file_->clearSelection();
    file_->setCurrentItem(nullptr);
  } else if (key == kRecent) {
    recents_->SuspendPainting();
    PlainRecentCells();
    recents_->ResumePainting();
  }
  choice_.Reset();
  ShowOpen();
}

void frmOpen::PlainRecentCells() {
  hv::widgets::SpreadModel& model = recents_->Model();
  if (model.MaxRows() < 1) return;
  const SpreadBlock rows{1, 1, 3, model.MaxRows()};
  (void)model.SetForeColour(rows, Rgb(0, 0, 0));
  (void)model.SetBackColour(rows, Rgb(255, 255, 255));
}

void frmOpen::Clicked(int col, int row) {
  hv::widgets::SpreadModel& model = recents_->Model();
  if (row == 0) {
    if (col >= 1 && col <= 3) (void)model.Sort(col, sort_.Click());
    return;
  }
  if (row < 1 || row > model.MaxRows()) return;
  recents_->SuspendPainting();
  PlainRecentCells();
  if (choice_.RecentChosen(model.Text(kPathColumn, row))) {
    (void)model.SetForeColour({1, row, 1, row}, Rgb(255, 255, 255));
    (void)model.SetBackColour({1, row, 1, row}, Rgb(0, 0, 128));
  }
  recents_->ResumePainting();
  ShowOpen();
}

void frmOpen::ActiveCellMoving(int /*col*/, int row, int newCol, int newRow, bool& /*cancel*/) {
  // The row the arrow keys move to is chosen as a click chooses it.
  if (newRow != row && newRow >= 1) Clicked(newCol, newRow);
}

void frmOpen::DoubleClicked(int /*col*/, int row) {
  const hv::widgets::SpreadModel& model = recents_->Model();
  if (row < 1 || row > model.MaxRows()) return;
  if (choice_.RecentChosen(model.Text(kPathColumn, row))) accept();
}

void frmOpen::ShowOpen() { open_->setEnabled(choice_.OpenEnabled()); }

void frmOpen::Finish() {
  if (choice_.OpenEnabled()) accept();
}

void frmOpen::reject() {
  choice_.Cancel();
  QDialog::reject();
}

void frmOpen::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    // On the tab row, the page shown: New 32001, Existing 32002, Recent 32003.
    const int page = tabOpen_->currentIndex();
    const int context = focusWidget() == tabOpen_->tabBar() ? 32001 + page : HelpContextAt(focusWidget());
    ShowHelpContext(context != 0 ? context : kHelpContext);
    return;
  }
  // Enter is Open, which does nothing while it is disabled.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Finish();
    return;
  }
  QDialog::keyPressEvent(event);
}

void frmOpen::closeEvent(QCloseEvent* event) {
  choice_.Cancel();
  QDialog::closeEvent(event);
}

}  // namespace mdlGlobal
