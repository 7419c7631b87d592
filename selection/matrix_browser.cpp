#include "selection/matrix_browser.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QStyle>
#include <QVBoxLayout>

#include "base/ordinary_file.h"
#include "controls/commdlg/comm_dlg_ext.h"
#include "controls/photometric/diagramwidget.h"
#include "controls/photometric/polardiagram.h"
#include "platform/widgets/fold_row.h"
#include "platform/widgets/list_keys.h"
#include "platform/widgets/number_field.h"
#include "selection/catalogue_list.h"

namespace hv::selection {

namespace {

constexpr std::int32_t kMatFormat = 1;
constexpr std::int32_t kDefaultFileFormat = 3;  // IES, the most common file of a user

QString Factor(float value) { return QLocale().toString(value, 'f', 2); }

// Room for the header and `rows` rows, however tight the window.
void KeepRowsInSight(QTableView& view, int rows) {
  view.setMinimumHeight(view.horizontalHeader()->sizeHint().height() +
                        rows * view.verticalHeader()->defaultSectionSize() + 2 * view.frameWidth() +
                        view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view));
}

// A list of the maintenance frame as wide as its longest entry: the toolkit
// keeps the smallest width it measured while the list was empty, which a
// tight window then squeezes it to ("12 Mont").
void FitToEntries(QComboBox& box) {
  box.setMinimumWidth(0);
  box.setMinimumWidth(box.sizeHint().width());
}

// The width that shows every column of the list whole, as fitted to their
// contents, with room for its vertical scroll bar.
int ColumnsWidth(QTableView& view) {
  int width = 2 * view.frameWidth() + view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
  QHeaderView& header = *view.horizontalHeader();
  for (int column = 0; column < header.count(); ++column)
    if (!header.isSectionHidden(column)) width += header.sectionSize(column);
  return width;
}

QTableView* MakeList(QAbstractItemModel* model, QWidget* parent) {
  auto* view = new QTableView(parent);
  view->setModel(model);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->verticalHeader()->hide();
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
  // Widths follow the first rows only, so that a large catalogue opens at once.
  view->horizontalHeader()->setResizeContentsPrecision(100);
  view->horizontalHeader()->setStretchLastSection(true);
  KeepRowsInSight(*view, 3);
  // Tab passes the list: only a click or the arrow keys choose a row.
  widgets::TabPassesList(*view);
  return view;
}

// A wrapped text that takes the room its layout gives it and asks for none
// (the toolkit's label asks again for its height at every new text).
class RoomLabel : public QLabel {
 public:
  using QLabel::QLabel;
  bool hasHeightForWidth() const override { return false; }
};

}  // namespace

// Keeps the window in step with the model's notices; connected before any
// host sink, so that a host reading the window in its handler sees it updated.
class hvMatrixBrowser::Refresher : public hvMatrixBrowserEvents {
 public:
  explicit Refresher(hvMatrixBrowser& browser) : browser_(browser) {}
  // Initialization shows everything once at its end.
  void CurrentChange() override {
    if (!browser_.initializing_) browser_.RefreshCurrent();
  }
  void Changed() override {
    if (!browser_.initializing_) browser_.RefreshFactors();
  }
  void countChanged() override {
    if (!browser_.initializing_) browser_.RefreshSelection();
  }

 private:
  hvMatrixBrowser& browser_;
};

hvMatrixBrowser::hvMatrixBrowser(QWidget* parent)
    : QWidget(parent),
      refresher_(std::make_shared<Refresher>(*this)),
      preview_(photometric::PolarDiagram::Create()) {
  // A new diagram's defaults, the legend's titles among them: without them
  // the legend heads its columns with nothing.
  (void)preview_->InitNew();
  (void)model_.Events().Advise(refresher_);
  Build();
}

hvMatrixBrowser::~hvMatrixBrowser() = default;

void hvMatrixBrowser::Build() {
  table_ = new CatalogueTable(model_, this);
  filter_ = new CatalogueFilter(model_, this);
  filter_->setSourceModel(table_);
  lampItems_ = new QStandardItemModel(0, 4, this);

  // Catalogue.
  auto* database = new QGroupBox(this);
  auto* findLabel = new QLabel(database);
  findLabel->setObjectName("lblFindMatrix");
  findMatrix_ = new QLineEdit(database);
  findMatrix_->setObjectName("txtFindMatrix");
  findLabel->setBuddy(findMatrix_);
  showAll_ = new QRadioButton(database);
  showSelected_ = new QRadioButton(database);
  showAll_->setChecked(true);
  fixtureList_ = MakeList(filter_, database);
  fixtureList_->setObjectName("lstFixtures");
  auto* countLabel = new QLabel(database);
  count_ = new QLabel(QStringLiteral("0"), database);
  count_->setObjectName("lblCountValue");
  // The count ends the search row: a row of its own would take one of the
  // list's on a small screen.
  auto* findRow = new QHBoxLayout;
  findRow->addWidget(findLabel);
  findRow->addWidget(findMatrix_, 1);
  findRow->addWidget(showAll_);
  findRow->addWidget(showSelected_);
  findRow->addSpacing(12);
  findRow->addWidget(countLabel);
  findRow->addWidget(count_);
  auto* databaseLayout = new QVBoxLayout(database);
  databaseLayout->addLayout(findRow);
  databaseLayout->addWidget(fixtureList_, 1);

  // Lamps.
  auto* lamps = new QGroupBox(this);
  lampList_ = MakeList(lampItems_, lamps);
  lampList_->setObjectName("lstLamps");
  (new QVBoxLayout(lamps))->addWidget(lampList_);

  // The user's file.
  auto* file = new QGroupBox(this);
  auto* fileLabel = new QLabel(file);
  fileName_ = new QLineEdit(file);
  fileName_->setObjectName("txtFile");
  // A file name must stay readable when the row is squeezed.
  fileName_->setMinimumWidth(fileName_->fontMetrics().horizontalAdvance(QStringLiteral("GenericRoad.ldt")) + 16);
  auto* formatLabel = new QLabel(file);
  fileFormat_ = new QComboBox(file);
  fileFormat_->setObjectName("cboFormat");
  for (const std::string& name : FormatNames()) fileFormat_->addItem(QString::fromStdString(name));
  fileFormat_->setCurrentIndex(kDefaultFileFormat - 1);
  auto* fluxLabel = new QLabel(file);
  fileFlux_ = new QLineEdit(file);
  fileFlux_->setObjectName("txtFlux");
  fileFlux_->setValidator(new QDoubleValidator(0.0, 1e9, 3, fileFlux_));
  fileFlux_->setMinimumWidth(fileFlux_->fontMetrics().horizontalAdvance(QStringLiteral("99.000")) + 16);
  auto* fluxUnit = new QLabel(QStringLiteral("klm"), file);
  fluxUnit->setObjectName("lblFluxUnit");
  auto* browse = new QPushButton(QStringLiteral("..."), file);
  browse->setObjectName("cmdBrowse");
  // Enter in the file row chooses the file typed there: in a window without
  // a default button of its own, this one would otherwise take the key and
  // open the file dialog instead.
  browse->setAutoDefault(false);
  auto* fileLayout = new QHBoxLayout(file);
  for (QWidget* w : std::initializer_list<QWidget*>{fileLabel, fileName_, browse, formatLabel,
                                                    fileFormat_, fluxLabel, fileFlux_, fluxUnit})
    fileLayout->addWidget(w, w == fileName_ ? 1 : 0);

  // Maintenance factors.
  auto* maintenance = new QGroupBox(this);
  modes_ = new QButtonGroup(maintenance);
  auto* grid = new QGridLayout(maintenance);
  const hvMFMode modes[] = {hvMFMode::GlobalMF, hvMFMode::UserLMF, hvMFMode::UserMF};
  for (int i = 0; i < 3; ++i) {
    auto* option = new QRadioButton(maintenance);
    modes_->addButton(option, static_cast<int>(modes[i]));
    grid->addWidget(option, 0, i * 2, 1, 2);
  }
  modes_->button(0)->setChecked(true);
  pollution_ = new QComboBox(maintenance);
  cleaning_ = new QComboBox(maintenance);
  hours_ = new QComboBox(maintenance);
  // The host fills the lists after the window has shown: measured at the
  // first show, "12 months" would keep the width of an empty list.
  for (QComboBox* box : {pollution_, cleaning_, hours_}) box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // A typed factor is refused by the field's name and range, at the field
  // and at the window's Ok, never dropped.
  const auto factorField = [maintenance](const char* name) {
    auto* field = new widgets::DecimalField(maintenance);
    field->setObjectName(name);
    (void)field->SetRange(kLeastTypedFactor, kLargestTypedFactor);
    (void)field->SetDecimals(kFactorDecimals);
    field->SetMayBeEmpty(false);
    return field;
  };
  lmf_ = factorField("txtLMF");
  mf_ = factorField("txtMF");
  ldf_ = new QLineEdit(maintenance);
  ldf_->setReadOnly(true);
  // A factor shows whole, whatever the lists above take of the row.
  for (QLineEdit* edit : {static_cast<QLineEdit*>(lmf_), ldf_, static_cast<QLineEdit*>(mf_)})
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("1.0000")) + 16);
  QLabel* labels[6];
  for (QLabel*& label : labels) label = new QLabel(maintenance);
  // The pollution on a row of its own, the cleaning and the hours beside
  // each other: the two long captions side by side (German) would take the
  // width the catalogue's columns need.
  grid->addWidget(labels[0], 1, 0);
  grid->addWidget(pollution_, 1, 1, 1, 5);
  grid->addWidget(labels[1], 2, 0);
  grid->addWidget(cleaning_, 2, 1, 1, 3);
  grid->addWidget(labels[2], 2, 4);
  grid->addWidget(hours_, 2, 5);
  QWidget* factors[] = {lmf_, ldf_, mf_};
  for (int i = 0; i < 3; ++i) {
    grid->addWidget(labels[3 + i], 3, i * 2);
    grid->addWidget(factors[i], 3, i * 2 + 1);
  }

  // The current luminaire.
  picture_ = new QLabel(this);
  picture_->setObjectName("imgPicture");
  picture_->setFixedSize(160, 120);
  picture_->setAlignment(Qt::AlignCenter);
  picture_->setFrameShape(QFrame::StyledPanel);
  auto* descriptionLabel = new QLabel(this);
  description_ = new RoomLabel(this);
  description_->setObjectName("lblDescriptionValue");
  description_->setWordWrap(true);
  description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The description takes the room its column has and asks for none: a
  // wrapped text that asked for its height would make the dialog holding the
  // browser taller than the screen once a luminaire is chosen. A longer one
  // reads whole in its tip.
  description_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
  diagram_ = new photometric::DiagramWidget(preview_, this);
  diagram_->setObjectName("picDiagram");
  diagram_->setMinimumSize(220, 220);

  // The lists share the height the window leaves them, three parts to two,
  // each at least its three rows; the boxes round them keep tight margins so
  // that a laptop's desktop shows every row of the browser.
  for (QGroupBox* box : {database, lamps, file, maintenance}) {
    const QMargins margins = box->layout()->contentsMargins();
    box->layout()->setContentsMargins(margins.left(), std::min(margins.top(), 4), margins.right(),
                                      std::min(margins.bottom(), 4));
  }
  auto* left = new QVBoxLayout;
  left->addWidget(database, 3);
  left->addWidget(lamps, 2);
  left->addWidget(file);
  // The luminaire's picture and description beside its diagram, so that the
  // browser fits a dialog on a small screen.
  auto* descriptionColumn = new QVBoxLayout;
  descriptionColumn->addWidget(picture_);
  descriptionColumn->addWidget(descriptionLabel);
  descriptionColumn->addWidget(description_, 1);
  auto* currentRow = new QHBoxLayout;
  currentRow->addLayout(descriptionColumn);
  currentRow->addWidget(diagram_, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(maintenance);
  right->addLayout(currentRow, 1);
  auto* main = new QHBoxLayout(this);
  // The catalogue's columns take two thirds of the width, the luminaire the
  // rest; a window too narrow for both side by side (a help beside it, long
  // captions) shows the luminaire under the catalogue.
  main->addLayout(left, 2);
  main->addLayout(right, 1);
  widgets::MayFold(*main);

  // Captions, by their Ressource numbers.
  auto setText = [](auto* w) { return [w](const QString& t) { w->setText(t); }; };
  auto setTitle = [](QGroupBox* g) { return [g](const QString& t) { g->setTitle(t); }; };
  auto headers = [this](std::initializer_list<std::pair<QAbstractItemModel*, int>> places) {
    std::vector<std::pair<QAbstractItemModel*, int>> where(places);
    return [this, where](const QString& t) {
      for (const auto& [model, column] : where) {
        if (model == table_)
          table_->SetHeader(column, t);
        else
          lampItems_->setHeaderData(column, Qt::Horizontal, t);
      }
    };
  };
  captions_ = {
      {hvIDDatabase, setTitle(database)},
      {hvIDLamp, setTitle(lamps)},
      {hvIDFile, setTitle(file)},
      {hvIDCount, setText(countLabel)},
      {hvIDGlobalMF, setText(modes_->button(0))},
      // A refused factor is named by its option.
      {hvIDUserLMF, [set = setText(modes_->button(1)), this](const QString& t) {
         set(t);
         lmf_->SetCaption(t);
       }},
      {hvIDUserMF, [set = setText(modes_->button(2)), this](const QString& t) {
         set(t);
         mf_->SetCaption(t);
       }},
      {hvIDFindMatrix, setText(findLabel)},
      {hvIDFixture, headers({{table_, 1}})},
      {hvIDProtector, headers({{table_, 2}})},
      {hvIDReflector, headers({{table_, 3}})},
      {hvIDSource, headers({{table_, 4}, {lampItems_, 0}})},
      {hvIDWattage, headers({{table_, 5}, {lampItems_, 1}})},
      // Flux is in klm throughout; where the host's caption does not say so,
      // the headers add it and the file row shows it after the field.
      {hvIDFlux, [h = headers({{table_, 7}, {lampItems_, 2}}), fluxLabel, fluxUnit](const QString& t) {
         const bool withUnit = t.contains(QLatin1String("klm"));
         h(withUnit ? t : t + QStringLiteral(" (klm)"));
         fluxLabel->setText(t);
         fluxUnit->setVisible(!withUnit);
       }},
      {hvIDLDF, [h = headers({{lampItems_, 3}}), l = labels[4]](const QString& t) {
         h(t);
         l->setText(t);
       }},
      {hvIDSetting, headers({{table_, 6}})},
      {hvIDLMF, setText(labels[3])},
      {hvIDMF, setText(labels[5])},
      {hvIDPC, setText(labels[0])},
      {hvIDCC, setText(labels[1])},
      {hvIDHours, setText(labels[2])},
      {hvIDMatrix, [h = headers({{table_, 0}}), fileLabel](const QString& t) {
         h(t);
         fileLabel->setText(t);
       }},
      {hvIDDescription, setText(descriptionLabel)},
      {hvIDFormat, setText(formatLabel)},
      {hvIDAll, setText(showAll_)},
      {hvIDSelected, setText(showSelected_)},
      {hvIDNoLMFRow, [this](const QString& t) {
         noLMFRow_ = t;
         RefreshFactors();
       }},
      {hvIDFluxToType, [this](const QString& t) { fluxToTypeTip_ = t; }},
      {hvIDOwnFlux, [this](const QString& t) { ownFluxTip_ = t; }},
      {hvIDTypeFlux, [this](const QString& t) { typeFlux_ = t; }},
  };
  static const char* const kCaptions[] = {
      "Luminaire database", "Lamp database", "Luminaire file", "Count", "Global MF", "User LMF",
      "User MF", "Matrix number :", "Luminaire", "Protector", "Reflector", "Source", "W", "Flux",
      "LDF", "Setting", "LMF", "MF", "Pollution category :", "Cleaning cycle :", "Hours",
      "Matrix", "Description", "Format", "All", "Selected",
      "No maintenance factor row applies to this luminaire: LMF counts as 1",
      "The file states no lamp flux: type the flux in klm",
      "Absolute photometry: the luminaire's own flux is %1 klm", "type it"};
  static_assert(std::size(kCaptions) == hvIDTypeFlux);
  for (std::int32_t id = hvIDDatabase; id <= hvIDTypeFlux; ++id)
    Ressource(id, QString::fromLatin1(kCaptions[id - 1]));

  // The user's acts.
  connect(findMatrix_, &QLineEdit::textChanged, this, [this](const QString& t) { FindMatrix(t); });
  connect(showSelected_, &QRadioButton::toggled, this, [this](bool on) { ShowSelectedOnly(on); });
  connect(fixtureList_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& index) {
            if (!syncing_) SelectRow(filter_->mapToSource(index).row());
          });
  connect(lampList_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& index) {
            if (syncing_) return;
            // The file shown takes the lamp, or the next file chosen may; the
            // field shows the file's flux, never a lamp's the luminaire shown
            // does not get.
            const auto flux = model_.SetFileLamp(index.row());
            fileFlux_->setText(flux ? QLocale().toString(*flux, 'f', 3) : QString());
          });
  connect(fileName_, &QLineEdit::returnPressed, this, [this] { (void)ChooseFileOfRow(); });
  // A flux typed after the file was chosen is the one its record keeps.
  connect(fileFlux_, &QLineEdit::editingFinished, this, [this] { CommitTypedFlux(); });
  connect(browse, &QPushButton::clicked, this, [this] { (void)BrowseFile(); });
  connect(modes_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    if (on && !syncing_) model_.SetMode(static_cast<hvMFMode>(id));
  });
  connect(pollution_, &QComboBox::activated, this,
          [this] { model_.SetPC(pollution_->currentData().toInt()); });
  connect(cleaning_, &QComboBox::activated, this,
          [this] { model_.SetCC(cleaning_->currentData().toInt()); });
  connect(hours_, &QComboBox::activated, this, [this] {
    const int hours = hours_->currentData().toInt();
    model_.SetHours(hours > 0 ? std::optional<std::int32_t>(hours) : std::nullopt);
  });
  const auto typed = [this](widgets::DecimalField* field, bool (MatrixBrowserModel::*set)(float)) {
    // A value the user types and the field takes goes to the luminaires at
    // once, whatever ends the input; a field left untouched keeps the factor
    // unrounded.
    connect(field, &widgets::NumberField::changed, this, [this, field, set] {
      if (showingFactors_ || field->isReadOnly()) return;
      const auto value = field->Value();
      if (!value) return;
      // The luminaires' refresh leaves the text being typed as it is: "1" is
      // taken on the way to "1e308", which the field then refuses whole.
      typing_ = field;
      (void)(model_.*set)(static_cast<float>(*value));
      typing_ = nullptr;
    });
  };
  typed(lmf_, &MatrixBrowserModel::SetUserLMF);
  typed(mf_, &MatrixBrowserModel::SetUserMF);
  RefreshFactors();
}

void hvMatrixBrowser::keyPressEvent(QKeyEvent* event) {
  // F1 reaches here from whichever control of the browser has the focus.
  if (event->key() != Qt::Key_F1 || event->modifiers() != Qt::NoModifier)
    return QWidget::keyPressEvent(event);
  event->accept();
  model_.Events().Raise([](hvMatrixBrowserEvents& sink) { sink.HelpContext(); });
}

// ------------------------------------------------------------ members

void hvMatrixBrowser::Ressource(std::int32_t id, const QString& text) {
  if (const auto it = captions_.find(id); it != captions_.end()) it->second(text);
}

void hvMatrixBrowser::PathOfPictures(const QString& folder) {
  pathOfPictures_ = folder;
  RefreshCurrent();
}

void hvMatrixBrowser::MultiSelection(bool value) {
  model_.MultiSelection(value);
  // Ticking several luminaires to try wants more of the list in sight than
  // picking one does.
  KeepRowsInSight(*fixtureList_, value ? 6 : 3);
  table_->Reload();
}

void hvMatrixBrowser::FixtureManager(std::shared_ptr<hvFixtureManager> manager) {
  model_.FixtureManager(std::move(manager));
}

void hvMatrixBrowser::SetPollutionCategory(std::int32_t code, const QString& text) {
  model_.SetPollutionCategory(code, text.toStdString());
  FillMaintenanceLists();
}

void hvMatrixBrowser::SetCleaningCycle(std::int32_t code, const QString& text) {
  model_.SetCleaningCycle(code, text.toStdString());
  FillMaintenanceLists();
}

void hvMatrixBrowser::Initialization() {
  initializing_ = true;
  model_.Initialization();
  initializing_ = false;
  table_->Reload();
  FillLamps();
  fixtureList_->resizeColumnsToContents();
  lampList_->resizeColumnsToContents();
  FillMaintenanceLists();
  RefreshSelection();
  RefreshCurrent();
  GiveColumnsRoom();
}

void hvMatrixBrowser::GiveColumnsRoom() {
  // The lists ask for their columns' width, so that the Flux at the end shows
  // without a scroll bar where the screen has room for it: as much as keeps
  // the window within the screen. A window not shown yet measures itself
  // when it shows.
  QWidget* window = this->window();
  const QScreen* screen = window->screen();
  if (!screen || !window->isVisible()) return;
  int wanted = 0;
  for (QTableView* list : {fixtureList_, lampList_}) {
    // With the last column stretched, its width is the list's, not its text's.
    list->horizontalHeader()->setStretchLastSection(false);
    list->resizeColumnsToContents();
    wanted = std::max(wanted, ColumnsWidth(*list));
    list->horizontalHeader()->setStretchLastSection(true);
  }
  const int had = fixtureList_->minimumWidth();
  if (wanted <= std::max(had, fixtureList_->width())) return;
  const QRect available = screen->availableGeometry();
  const int frame = window->frameGeometry().width() - window->width();
  // The layouts keep what they measured of each part: every part from the
  // list up to the window is measured again, inner layouts first.
  const auto listWidth = [this, window](int width) {
    fixtureList_->setMinimumWidth(width);
    for (QWidget* w = fixtureList_; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
      w->updateGeometry();
      if (QLayout* layout = w->layout()) {
        layout->invalidate();
        // The window's own takes the new size once it is known.
        if (!w->isWindow()) layout->activate();
      }
    }
    return window->minimumSizeHint().width();
  };
  const int excess = listWidth(wanted) + frame - available.width();
  if (excess > 0) listWidth(std::max(had, wanted - excess));
  // The window grows with the list, on both sides of where it stood, and
  // stays on the screen.
  const QRect before = window->frameGeometry();
  if (QLayout* layout = window->layout()) layout->activate();
  QRect placed = window->frameGeometry();
  placed.moveLeft(before.left() - (placed.width() - before.width()) / 2);
  if (placed.right() > available.right()) placed.moveRight(available.right());
  if (placed.left() < available.left()) placed.moveLeft(available.left());
  window->move(placed.topLeft());
}

// ------------------------------------------------------------ the user's acts

void hvMatrixBrowser::FindMatrix(const QString& text) {
  if (findMatrix_->text() != text) findMatrix_->setText(text);
  filter_->SetFind(text);
}

void hvMatrixBrowser::ShowSelectedOnly(bool selectedOnly) {
  (selectedOnly ? showSelected_ : showAll_)->setChecked(true);
  filter_->SetSelectedOnly(selectedOnly);
}

void hvMatrixBrowser::SelectRow(int row) { model_.SetCurrentRow(row); }

std::int32_t hvMatrixBrowser::FileFormat() const { return fileFormat_->currentIndex() + 1; }

void hvMatrixBrowser::CommitTypedFlux() {
  // Only the user's typing counts: the field also shows the flux the program
  // gave the file chosen before, which must not pass for the next file's.
  if (!fileFlux_->isModified()) return;
  fileFlux_->setModified(false);
  bool ok = false;
  const float flux = QLocale().toFloat(fileFlux_->text(), &ok);
  if (ok) (void)model_.SetFileFlux(flux);
}

bool hvMatrixBrowser::ChooseFileOfRow() {
  CommitTypedFlux();
  const bool chosen = model_.ChooseFile(fileName_->text().trimmed().toStdString(), FileFormat());
  // A file that states no lamp flux leaves it to the user; one of absolute
  // photometry proposes its luminaire's own flux and says so, also beside a
  // flux the user typed, which stays.
  fileFlux_->setPlaceholderText(model_.FileFluxToType() ? typeFlux_ : QString());
  QString tip;
  if (const auto own = model_.FileOwnFlux())
    tip = ownFluxTip_.arg(QLocale().toString(*own, 'f', 3));
  else if (model_.FileFluxToType())
    tip = fluxToTypeTip_;
  fileFlux_->setToolTip(tip);
  if (chosen && model_.FileFluxToType()) fileFlux_->clear();
  return chosen;
}

bool hvMatrixBrowser::BrowseFile() {
  if (!fileDialog_) fileDialog_ = std::make_unique<commdlg::CommDlgExt>();
  commdlg::CommDlgExt& dialog = *fileDialog_;
  const std::int32_t format = FileFormat();
  const QString extension = QString::fromStdString(model_.HostExtension(format));
  const QString pattern = QStringLiteral("*") + extension;
  const auto current = model_.Current();
  dialog.hOwner(this);
  dialog.CancelError(true);
  // The preview and the placement are shared by every dialog of the thread:
  // each opener sets its own.
  dialog.ShowPreview(format != kMatFormat);  // MAT files are binary
  dialog.NoPreviewRes(QString());
  dialog.Left(0);
  dialog.Top(0);
  dialog.InitDir(QString::fromStdString(model_.HostPath(format)));
  dialog.FileName(current && current->ID < 1 ? QString::fromStdString(current->Filename)
                                             : QString());
  dialog.DefaultExt(pattern);
  dialog.Filter(fileFormat_->currentText() + QStringLiteral(" (") + pattern + QStringLiteral(")|") +
                pattern);
  dialog.flags(kFileDialogFlags);
  const Status shown = runFileDialog_ ? runFileDialog_(dialog) : dialog.ShowOpen();
  if (!shown.ok() || dialog.FileName().isEmpty()) return false;
  fileName_->setText(dialog.FileName());
  return ChooseFileOfRow();
}

// ------------------------------------------------------------ showing the model

void hvMatrixBrowser::FillLamps() {
  lampItems_->setRowCount(0);
  for (const catalog::LampRow& lamp : model_.Lamps()) {
    QList<QStandardItem*> items{
        new QStandardItem(QString::fromStdString(lamp.cSource.value_or(""))),
        new QStandardItem(QString::number(lamp.nWattage.value_or(0))),
        new QStandardItem(QLocale().toString(lamp.dFlux.value_or(0.0f), 'f', 3)),
        new QStandardItem(Factor(lamp.dLDF.value_or(0.0f)))};
    for (QStandardItem* item : items) item->setEditable(false);
    lampItems_->appendRow(items);
  }
}

void hvMatrixBrowser::FillMaintenanceLists() {
  const auto fill = [](QComboBox* box, const std::map<std::int32_t, std::string>& entries,
                       std::int32_t chosen) {
    box->clear();
    for (const auto& [code, text] : entries) box->addItem(QString::fromStdString(text), code);
    box->setCurrentIndex(box->findData(chosen));
  };
  fill(pollution_, model_.PollutionCategories(), model_.Frame().pc);
  fill(cleaning_, model_.CleaningCycles(), model_.Frame().cc);
  FitToEntries(*pollution_);
  FitToEntries(*cleaning_);
}

void hvMatrixBrowser::RefreshSelection() {
  count_->setText(QString::number(model_.Fixtures().Count()));
  table_->SelectionChanged();
  filter_->SelectionChanged();
}

void hvMatrixBrowser::RefreshCurrent() {
  const auto current = model_.Current();
  QPixmap pixmap;
  if (current && !current->PictureName.empty()) {
    const QString path = pathOfPictures_ + QString::fromStdString(current->PictureName);
    std::string bytes;
    if (hv::ReadOrdinaryFile(QFile::encodeName(path).toStdString(), hv::kMaxPictureBytes, bytes) ==
        hv::FileRefusal::None)
      pixmap.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                          static_cast<uint>(bytes.size()));
  }
  if (pixmap.isNull())
    picture_->clear();
  else
    picture_->setPixmap(pixmap.scaled(picture_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  description_->setText(current ? QString::fromStdString(current->Description) : QString());
  description_->setToolTip(description_->text());
  if (current && current->ID < 1) {  // the user's file shows in the file row
    fileName_->setText(QString::fromStdString(current->Filename));
    if (current->Fmt >= 1 && current->Fmt <= fileFormat_->count())
      fileFormat_->setCurrentIndex(current->Fmt - 1);
    fileFlux_->setText(QLocale().toString(current->Flux, 'f', 3));
  } else {
    // The luminaire shown is not the file row's: its flux is in its list row,
    // and the file row keeps only a flux the user typed for the next file.
    const auto ahead = model_.FluxAhead();
    fileFlux_->setText(ahead ? QLocale().toString(*ahead, 'f', 3) : QString());
    fileFlux_->setModified(false);
    fileFlux_->setPlaceholderText(QString());
    fileFlux_->setToolTip(QString());
  }
  model_.FillPreview(*preview_);
  diagram_->update();

  hours_->clear();
  hours_->addItem(QString(), 0);
  for (const std::int32_t h : model_.HoursOfCurrent()) hours_->addItem(QString::number(h), h);
  hours_->setCurrentIndex(std::max(0, hours_->findData(model_.Frame().hours.value_or(0))));
  FitToEntries(*hours_);

  // The lists follow a current luminaire that the host or the model chose,
  // and the lamp list the lamp of the file shown: a lamp picked for the file
  // before is not this one's.
  const int row = current && current->ID >= 1 ? model_.RowOfID(current->ID) : -1;
  const QModelIndex shown = row >= 0 ? filter_->mapFromSource(table_->index(row, 0)) : QModelIndex();
  const QModelIndex lamp = lampItems_->index(model_.FileLampIndex(), 0);
  syncing_ = true;
  for (auto [list, index] : {std::pair{fixtureList_, shown}, std::pair{lampList_, lamp}}) {
    if (list->currentIndex().row() == index.row()) continue;
    if (index.isValid())
      list->setCurrentIndex(index);
    else
      list->selectionModel()->clear();
  }
  syncing_ = false;
  RefreshFactors();
}

void hvMatrixBrowser::RefreshFactors() {
  const MaintenanceFrame& frame = model_.Frame();
  syncing_ = true;
  modes_->button(static_cast<int>(frame.mode))->setChecked(true);
  syncing_ = false;
  pollution_->setCurrentIndex(pollution_->findData(frame.pc));
  cleaning_->setCurrentIndex(cleaning_->findData(frame.cc));
  lmf_->setReadOnly(frame.mode != hvMFMode::UserLMF);
  mf_->setReadOnly(frame.mode != hvMFMode::UserMF);
  const auto current = model_.Current();
  // Where the catalogue has no LMF row, 1.00 would pass for a factor read
  // from it: the field says that none applies.
  const bool noRow = model_.CurrentHasNoLMFRow();
  const auto show = [this](widgets::DecimalField& field, std::optional<float> value) {
    // A factor being typed is the user's, and one the field refused stays
    // for the user to mend: Ok then names it.
    if (!field.isReadOnly() && (field.hasFocus() || !field.Accepted() || &field == typing_)) return;
    (void)field.SetValue(value ? std::optional<double>(*value) : std::nullopt);
  };
  showingFactors_ = true;
  show(*lmf_, noRow     ? std::nullopt
              : current ? std::optional<float>(current->LMF)
              : frame.mode == hvMFMode::UserLMF ? std::optional<float>(frame.userLMF)
                                                : std::nullopt);
  lmf_->setPlaceholderText(noRow ? QStringLiteral("\u2014") : QString());
  lmf_->setToolTip(noRow ? noLMFRow_ : QString());
  ldf_->setText(current ? Factor(current->LDF) : QString());
  show(*mf_, current                         ? std::optional<float>(current->MF)
             : frame.mode == hvMFMode::UserMF ? std::optional<float>(frame.userMF)
                                              : std::nullopt);
  showingFactors_ = false;
}

}  // namespace hv::selection
