// frmSolutionsAssistant: the window, its tabs and buttons, the luminaires
// tab, the hand-over of the fields to and from the batch, and the run.
#include "varizove/search/frm_solutions_assistant.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <utility>

#include "controls/statebutton/state_button.h"
#include "engine/standards/constraint.h"
#include "engine/standards/constraints.h"
#include "engine/standards/standard_batch.h"
#include "platform/widgets/number_field.h"
#include "selection/matrix_browser.h"
#include "varizove/dialogs/matrix_selection.h"
#include "varizove/dialogs/modal_run.h"
#include "varizove/search/class_queries.h"
#include "varizove/search/search_host.h"
#include "varizove/services/app_state.h"
#include "varizove/services/catalogue_procedures.h"
#include "varizove/services/engine_error_text.h"
#include "varizove/services/form_procedures.h"
#include "varizove/services/help.h"
#include "varizove/services/status_messages.h"

namespace varizove {

namespace {

using hv::statebutton::StateButton;
using hv::widgets::DecimalField;
using hv::widgets::WholeNumberField;
using mdlGlobal::ShowMessage;
using mdlGlobal::UIText;

QPointer<frmSolutionsAssistant>& Instance() {
  static QPointer<frmSolutionsAssistant> instance;
  return instance;
}

// Design places are twips; the window is laid out at 15 twips a pixel.
constexpr int P(int twips) { return twips / 15; }

template <class W>
W* Place(W* widget, const char* name, int left, int top, int width, int height) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(P(left), P(top), P(width), P(height));
  return widget;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

// A face for a state button until the main window's button images reach it.
QPixmap NumberFace(int n) {
  QPixmap face(21, 21);
  face.fill(Qt::white);
  QPainter painter(&face);
  painter.drawText(face.rect(), Qt::AlignCenter, QString::number(n));
  return face;
}

double ValueOf(const DecimalField* field) { return field->Value().value_or(0.0); }

// The exact text of a field's value, so that an untouched field hands the
// batch back what it showed; empty for an empty field.
QString TextOf(const DecimalField* field) {
  const auto value = field->Value();
  return value ? SingleFieldText(static_cast<float>(*value)) : QString();
}

}  // namespace

// --- The browser's questions ---------------------------------------------------------

class frmSolutionsAssistant::BrowserAnswers : public hv::selection::hvMatrixBrowserEvents {
 public:
  explicit BrowserAnswers(frmSolutionsAssistant& form) : form_(form) {}
  void ErrorMsg(std::int32_t code, std::string&) override { mdlGlobal::ErrorMsgAnswer(code); }
  void GetPath(std::int32_t fmt, std::string& path) override { path = mdlGlobal::GetPathAnswer(fmt); }
  void GetExtension(std::int32_t fmt, std::string& extension) override {
    extension = mdlGlobal::GetExtensionAnswer(fmt);
  }
  void ValidateFile(const std::string& matrix, std::int32_t fmt, float, float, float& incLab,
                    bool& valide) override {
    valide = mdlGlobal::ValidateFileAnswer(matrix, fmt, incLab);
  }
  void PolarCurve(const std::string& matrix, std::int32_t fmt, std::int32_t& position, std::int32_t i,
                  hv::photometric::Variant& values, std::uint32_t& color, std::int32_t category) override {
    mdlGlobal::MatrixPolarCurves(matrix, fmt, position, i, values, color, category);
  }
  void CurrentChange() override {
    ShowMessage(QString(), mdlGlobal::kClear);
    form_.EnableShow();
  }
  void CatalogChange() override { form_.EnableShow(); }
  void HelpContext() override { mdlGlobal::ShowHelpContext(form_.HelpContextId); }

 private:
  frmSolutionsAssistant& form_;
};

// --- Load and unload ----------------------------------------------------------------

frmSolutionsAssistant::frmSolutionsAssistant(SearchAssistantHost& host)
    : QDialog(host.MainWindow()), host_(host) {
  setObjectName(QStringLiteral("frmSolutionsAssistant"));
  setWindowTitle(QStringLiteral("Batch"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  tabAssistant = new QTabWidget(this);
  tabAssistant->setObjectName(QStringLiteral("tabAssistant"));
  BuildConfiguration();
  BuildFixtures();
  BuildConstraints();
  BuildButtons();
  // The tabs take what the window gives; the luminaires tab grows with it,
  // the two tabs placed by design keep at least their designed room.
  for (QWidget* page : {pnlConfiguration, pnlConstrains}) page->setMinimumSize(P(9540), P(4380));
  auto* window = new QVBoxLayout(this);
  window->setContentsMargins(P(45), P(30), P(45), P(45));
  window->addWidget(tabAssistant, 1);
  window->addLayout(buttonRow_);
  resize(QSize(P(9705), P(5265)).expandedTo(minimumSizeHint()));
  tabAssistant->setCurrentIndex(0);
  connect(tabAssistant, &QTabWidget::currentChanged, this, [this] { TabChanged(TabKey()); });

  FirstActivation = true;
  Loading = false;
  mdlGlobal::PlaceForm(this, 1, 1, host.MainWindow());
  SetCaptions();
  NameFields();
  FitConstraintsTab();
  ArrangementIndex = -1;
  Calc = CalcOptions{};
  const auto batch = Batch();
  CategoryConstraints = hv::Constraints::Create();
  if (batch) FillCategories(*CategoryConstraints, *cboCategory, *batch);
  if (const auto manager = host.FixtureManager())
    mdlGlobal::FillRTables(*cboRTable, *manager, host.RTableByDefault());
  // The entry the list starts on gives its Qo, as a choice of the user's would.
  cboRTable_Click();
  if (batch) CopyBatchLuminaires(hvMatrix->Fixtures(), *batch);
  mdlGlobal::InitMatrixBrowser(*hvMatrix, true, host.PathOfPictures(), host.FixtureManager());
  ShowSelectedCount();
  if (batch) PlaceConstraintFields(*batch);
}

frmSolutionsAssistant::~frmSolutionsAssistant() {
  CategoryConstraints.reset();
  if (Instance() == this) Instance() = nullptr;
}

frmSolutionsAssistant* frmSolutionsAssistant::Loaded() { return Instance().data(); }

int frmSolutionsAssistant::Open(SearchAssistantHost& host) {
  if (!Instance()) Instance() = new frmSolutionsAssistant(host);
  const QPointer<frmSolutionsAssistant> form = Instance().data();
  int result = QDialog::Rejected;
  // A search without solution asks for the window again while its modal run
  // is ending: the run starts once more here rather than inside itself.
  do {
    form->showAgain_ = false;
    form->inModalRun_ = true;
    result = ShowModal(*form, host.MainWindow());
    if (!form) break;
    form->inModalRun_ = false;
  } while (form->showAgain_ && !form->unloading_);
  return result;
}

void frmSolutionsAssistant::Unload() {
  if (Instance() == this) Instance() = nullptr;
  if (unloading_) return;
  unloading_ = true;
  done(QDialog::Rejected);
  deleteLater();
}

void frmSolutionsAssistant::closeEvent(QCloseEvent* event) {
  event->accept();
  Unload();
}

// Escape leaves as the close box does: the window is unloaded, never kept hidden.
void frmSolutionsAssistant::reject() { Unload(); }

std::shared_ptr<hv::StandardBatch> frmSolutionsAssistant::Batch() const { return host_.masterBatch(); }

// --- The design ---------------------------------------------------------------------

void frmSolutionsAssistant::BuildConfiguration() {
  pnlConfiguration = new QWidget;
  pnlConfiguration->setObjectName(QStringLiteral("pnlConfiguration"));
  tabAssistant->addTab(pnlConfiguration, QStringLiteral("&Configuration"));
  QWidget* tab = pnlConfiguration;

  pnlDriving = Place(new QWidget(tab), "pnlDriving", 60, 60, 810, 405);
  pnlWay = Place(new QWidget(tab), "pnlWay", 60, 825, 810, 405);
  pnlArrangement = Place(new QWidget(tab), "pnlArrangement", 45, 1605, 810, 1965);
  const auto stateButton = [](QWidget* panel, const QString& name, const char* group, int left, int top, int n) {
    auto* b = new StateButton(panel);
    b->setObjectName(name);
    b->Group(QString::fromLatin1(group));
    b->UpRaised(true);
    b->Picture(NumberFace(n));
    b->setGeometry(P(left), P(top), P(405), P(405));
    return b;
  };
  for (int i = 0; i < 2; ++i) {
    optDriving[i] = stateButton(pnlDriving, QStringLiteral("optDriving(%1)").arg(i), "Driving", 405 * i, 0, i);
    optWay[i] = stateButton(pnlWay, QStringLiteral("optWay(%1)").arg(i), "Way", 405 * i, 0, i);
  }
  for (int i = 0; i < 10; ++i)
    optArrangement[i] = stateButton(pnlArrangement, QStringLiteral("optArrangement(%1)").arg(i), "Arrangement",
                                    405 * (i % 2), 390 * (i / 2), i);
  optArrangement[0]->setToolTip(QStringLiteral("Arrangement"));
  optDriving[0]->Value(true);
  optWay[1]->Value(true);
  pnlDriving->hide();
  pnlWay->hide();

  picStandard = new mdlGlobal::PictureBox(tab);
  picStandard->setObjectName(QStringLiteral("picStandard"));
  picStandard->setGeometry(61, 4, 486, 288);
  picStandard->lower();
  // The captions and fields share the road picture with the road: they are
  // drawn small, as the picture's design has them.
  mdlGlobal::UsePictureFont(*picStandard);

  // The fields over the road picture, hidden until the first arrangement
  // choice; their lefts follow the road (ShowLayout), their tops never change.
  const auto decimal = [&](const char* name, int top, int width) {
    auto* f = new DecimalField(picStandard);
    f->setObjectName(QString::fromLatin1(name));
    f->setGeometry(0, top, width, 21);
    (void)f->SetDecimals(3);
    f->hide();
    return f;
  };
  const auto label = [&](const char* name, const char* text, int top) {
    QLabel* l = Label(picStandard, name, QString::fromLatin1(text));
    l->move(0, top);
    l->setStyleSheet(QStringLiteral("color: rgb(255, 255, 128); background: transparent;"));
    l->hide();
    return l;
  };
  lblFixture = label("lblFixture", "Luminaires selected", 22);
  txtFixture = new WholeNumberField(picStandard);
  txtFixture->setObjectName(QStringLiteral("txtFixture"));
  txtFixture->setGeometry(0, 38, 33, 21);
  txtFixture->setReadOnly(true);
  txtFixture->setFocusPolicy(Qt::NoFocus);
  txtFixture->hide();
  lblInclination = label("lblInclination", "Inclination (Min, Max, Step)", 70);
  txtMinInclination = decimal("txtMinInclination", 85, 49);
  txtMaxInclination = decimal("txtMaxInclination", 85, 49);
  txtStepInclination = decimal("txtStepInclination", 85, 49);
  lblHeight = label("lblHeight", "Height (Min, Max, Step)", 114);
  txtMinHeight = decimal("txtMinHeight", 129, 42);
  txtMaxHeight = decimal("txtMaxHeight", 129, 42);
  txtStepHeight = decimal("txtStepHeight", 129, 42);
  lblOverhang = label("lblOverhang", "Overhang (Min, Max, Step)", 152);
  txtMinOverhang = decimal("txtMinOverhang", 166, 42);
  txtMaxOverhang = decimal("txtMaxOverhang", 166, 42);
  txtStepOverhang = decimal("txtStepOverhang", 166, 42);
  for (QWidget* w : std::initializer_list<QWidget*>{txtMinOverhang, txtMaxOverhang, txtStepOverhang, lblOverhang})
    w->setToolTip(QStringLiteral("+ over the road / - over the footpath"));
  lblSpacing = label("lblSpacing", "Spacing (Min, Max, Step)", 187);
  txtMinSpacing = decimal("txtMinSpacing", 202, 43);
  txtMaxSpacing = decimal("txtMaxSpacing", 202, 43);
  txtStepSpacing = decimal("txtStepSpacing", 202, 43);
  lblRTable = label("lblRTable", "RTable", 193);
  cboRTable = new QComboBox(picStandard);
  cboRTable->setObjectName(QStringLiteral("cboRTable"));
  cboRTable->setEditable(true);
  cboRTable->setGeometry(182, 206, 65, 22);
  cboRTable->hide();
  lblQo = label("lblQo", "Qo", 193);
  lblQo->move(258, 193);
  txtQo = decimal("txtQo", 206, 48);
  txtQo->move(257, 206);
  (void)txtQo->SetDecimals(4);
  lblRTable->move(182, 193);
  lblCount = label("lblCount", "Lanes", 244);
  txtCount = new WholeNumberField(picStandard);
  txtCount->setObjectName(QStringLiteral("txtCount"));
  txtCount->setGeometry(0, 257, 31, 21);
  txtCount->hide();
  lblMult = label("lblMult", "X", 262);
  lblEqual = label("lblEqual", "=", 261);
  for (QLabel* sign : {lblMult, lblEqual}) sign->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  lblLane = label("lblLane", "Lane width", 245);
  txtLane = decimal("txtLane", 258, 42);
  lblRoad = label("lblRoad", "Road width", 245);
  txtRoad = decimal("txtRoad", 258, 42);
  txtRoad->setReadOnly(true);
  txtRoad->setFocusPolicy(Qt::NoFocus);
  lblEmergency = label("lblEmergency", "Hard shoulder", 244);
  txtEmergency = decimal("txtEmergency", 257, 41);
  lblCentral = label("lblCentral", "Central", 244);
  txtCentral = decimal("txtCentral", 257, 40);
  lblIdem = label("lblIdem", "Ditto", 135);
  lblIdem->setAlignment(Qt::AlignCenter);
  lblIdem->setFixedWidth(42);
  chkHS = Place(new QCheckBox(QStringLiteral("HS"), tab), "chkHS", 60, 3700, 810, 300);
  chkHS->hide();
  ShowLayout();  // the designed places, every group hidden

  for (int i = 0; i < 10; ++i)
    connect(optArrangement[i], &StateButton::Changed, this, [this, i] { optArrangement_Changed(i); });
  for (int i = 0; i < 2; ++i) {
    connect(optDriving[i], &StateButton::Changed, this, [this, i] { optDriving_Changed(i); });
    connect(optWay[i], &StateButton::Changed, this, [this, i] { optWay_Changed(i); });
  }
  connect(chkHS, &QCheckBox::clicked, this, [this](bool ticked) { chkHS_Click(ticked); });
  connect(txtCount, &QLineEdit::textChanged, this, [this] { txtCount_Change(); });
  connect(txtLane, &QLineEdit::textChanged, this, [this] { txtLane_Change(); });
  // Only the user's typing asks for the Qo: the batch's own Qo, shown with its
  // r-table, stays as the batch has it.
  connect(cboRTable->lineEdit(), &QLineEdit::textEdited, this, [this] { cboRTable_Change(); });
  connect(cboRTable, qOverload<int>(&QComboBox::activated), this, [this] { cboRTable_Click(); });
}

void frmSolutionsAssistant::BuildFixtures() {
  pnlFixtures = new QWidget;
  pnlFixtures->setObjectName(QStringLiteral("pnlFixtures"));
  tabAssistant->addTab(pnlFixtures, QStringLiteral("&Fixtures"));
  hvMatrix = new hv::selection::hvMatrixBrowser(pnlFixtures);
  hvMatrix->setObjectName(QStringLiteral("hvMatrix"));
  auto* page = new QVBoxLayout(pnlFixtures);
  page->setContentsMargins(P(45), P(45), P(45), P(45));
  page->addWidget(hvMatrix);
  answers_ = std::make_shared<BrowserAnswers>(*this);
  hvMatrix->Events().Advise(answers_);
}

void frmSolutionsAssistant::BuildButtons() {
  const auto button = [this](const char* name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
  };
  cmdSave = button("cmdSave", QStringLiteral("Save"));
  cmdSaveAs = button("cmdSaveAs", QStringLiteral("Save as ..."));
  cmdCalculation = button("cmdCalculation", QStringLiteral("Calculation Option ..."));
  cmdCalculation->hide();
  lblPointsPerLane = Label(this, "lblPointsPerLane", QStringLiteral("Points per lane :"));
  cboPointsPerLane = new QComboBox(this);
  cboPointsPerLane->setObjectName(QStringLiteral("cboPointsPerLane"));
  for (QWidget* w : std::initializer_list<QWidget*>{lblPointsPerLane, cboPointsPerLane}) {
    w->hide();
    w->setEnabled(false);
  }
  cmdShow = button("cmdShow", QStringLiteral("Show"));
  cmdShow->hide();
  cmdCalculate = button("cmdCalculate", QStringLiteral("Calculate"));
  cmdCancel = button("cmdCancel", QStringLiteral("Cancel"));
  cmdHelp = button("cmdHelp", QStringLiteral("Help"));
  buttonRow_ = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{cmdSave, cmdSaveAs, cmdCalculation, lblPointsPerLane,
                                                    cboPointsPerLane})
    buttonRow_->addWidget(w);
  buttonRow_->addStretch(1);
  for (QWidget* w : std::initializer_list<QWidget*>{cmdShow, cmdCalculate, cmdCancel, cmdHelp}) buttonRow_->addWidget(w);
  cmdCalculate->installEventFilter(this);
  tlbView = new QMenu(this);
  mdlGlobal::FillViewMenu(*tlbView);
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(cmdSaveAs, &QPushButton::clicked, this, [this] { cmdSaveAs_Click(); });
  connect(cmdCalculation, &QPushButton::clicked, this, [this] { cmdCalculation_Click(); });
  connect(cmdShow, &QPushButton::clicked, this, [this] { cmdShow_Click(); });
  connect(cmdCalculate, &QPushButton::clicked, this, [this] { cmdCalculate_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
}

bool frmSolutionsAssistant::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cmdCalculate && event->type() == QEvent::FocusOut) cmdCalculate_LostFocus();
  return QDialog::eventFilter(watched, event);
}

void frmSolutionsAssistant::NameFields() {
  // The fields over the road picture have no layout to find their captions
  // in: each is named by its caption, a range's three fields by the range's
  // caption and their place in it. A refusal then says which field it is.
  const std::pair<QLabel*, DecimalField*> singles[] = {
      {lblQo, txtQo}, {lblLane, txtLane}, {lblRoad, txtRoad}, {lblEmergency, txtEmergency}, {lblCentral, txtCentral}};
  for (const auto& [label, field] : singles) label->setBuddy(field);
  const std::pair<QLabel*, std::array<DecimalField*, 3>> ranges[] = {
      {lblInclination, {txtMinInclination, txtMaxInclination, txtStepInclination}},
      {lblHeight, {txtMinHeight, txtMaxHeight, txtStepHeight}},
      {lblOverhang, {txtMinOverhang, txtMaxOverhang, txtStepOverhang}},
      {lblSpacing, {txtMinSpacing, txtMaxSpacing, txtStepSpacing}}};
  const char* const places[] = {"Min", "Max", "Step"};
  for (const auto& [label, fields] : ranges) {
    QString name = label->text().trimmed();
    if (const qsizetype open = name.indexOf(QLatin1String(" (")); open > 0) name.truncate(open);
    for (std::size_t i = 0; i < 3; ++i) {
      fields[i]->SetCaption(name + QStringLiteral(" (%1)").arg(QLatin1String(places[i])));
      // The batch takes every range whole: an emptied one is refused by name.
      fields[i]->SetMayBeEmpty(false);
    }
  }
  txtEmergency->SetMayBeEmpty(false);
}

void frmSolutionsAssistant::SetCaptions() {
  if (!mdlGlobal::UILanguage()) return;
  const auto colon = [](std::int32_t id) { return UIText(id) + QStringLiteral(" :"); };
  setWindowTitle(UIText(1401));
  tabAssistant->setTabText(0, UIText(1402));
  lblFixture->setText(UIText(1403));
  lblInclination->setText(UIText(1404));
  lblHeight->setText(UIText(1405));
  lblOverhang->setText(UIText(1406));
  lblIdem->setText(UIText(1407));
  lblSpacing->setText(UIText(1408));
  lblRTable->setText(UIText(1409));
  lblQo->setText(UIText(1410));
  lblEmergency->setText(UIText(1411));
  lblCount->setText(UIText(1412));
  lblLane->setText(UIText(1413));
  lblRoad->setText(UIText(1414));
  lblCentral->setText(UIText(1415));
  lblPointsPerLane->setText(colon(2148));
  tabAssistant->setTabText(1, UIText(1416));
  mdlGlobal::FillMaintenanceTexts(*hvMatrix);
  tabAssistant->setTabText(2, UIText(1440));
  chkApplicable->setText(UIText(1441));
  lblCategory->setText(colon(1442));
  cmdSaveConstraint->setText(UIText(1443));
  cmdQueryConstraint->setText(UIText(1459));
  cmdQueryConstraint2->setText(UIText(1483));
  for (int i = 0; i < kQuantities; ++i) {
    const QuantityInfo& info = Info(static_cast<Quantity>(i));
    if (info.text != 0) rows_[static_cast<std::size_t>(i)].label->setText(colon(info.text));
  }
  lblTolerance->setText(UIText(1445));
  lblPercent->setText(UIText(1446));
  pnlHS->setTitle(UIText(1482));
  chkHS->setText(UIText(1481));
  cmdSave->setText(UIText(1456));
  cmdSaveAs->setText(UIText(1457));
  cmdCalculate->setText(UIText(1458));
  cmdCancel->setText(UIText(61));
  cmdHelp->setText(UIText(62));
  cmdShow->setText(UIText(1477));
  cmdCalculation->setText(UIText(1478) + QStringLiteral(" ..."));
  const std::pair<const char*, std::int32_t> tools[] = {
      {"ID_Catalogue", 831}, {"ID_I708090", 832}, {"ID_KCurvesDiagram", 833}, {"ID_PolarDiagram", 834}};
  for (const auto& [name, id] : tools)
    if (auto* tool = tlbView->findChild<QAction*>(QString::fromLatin1(name))) tool->setText(UIText(id));
}

// --- Activation and the window's buttons ---------------------------------------------

void frmSolutionsAssistant::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Form_Activate();
}

void frmSolutionsAssistant::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // A tab whose captions need more room grows the window to its layout's
  // minimum: centred over the main window again, so that it stays on screen.
  const QSize before = event->oldSize();
  const QSize now = event->size();
  const bool grownByLayout = (now.width() > before.width() && now.width() == minimumWidth()) ||
                             (now.height() > before.height() && now.height() == minimumHeight());
  if (isVisible() && before.isValid() && grownByLayout) mdlGlobal::PlaceForm(this, 1, 1, host_.MainWindow());
}

void frmSolutionsAssistant::Form_Activate() {
  if (!FirstActivation) return;
  FirstActivation = false;
  const auto batch = Batch();
  if (!batch) return;
  ShowArrangements(*batch);
  mdlGlobal::FillPointsPerLane(*cboPointsPerLane);
  const hv::hvStandardType type = batch->Type();
  if (UsesDirections(type)) {
    optDriving[batch->Driving() == hv::hvLeftDriving ? 0 : 1]->Value(true);
    const auto directions = batch->DrivingDirections();
    optWay[directions && *directions == hv::hvTwoDirections ? 0 : 1]->Value(true);
    ShowArrangementButtons(optWay[1]->Value() ? 8 : 5);
  }
  ReadBatch(*batch, true);
}

bool frmSolutionsAssistant::AssistantBSAvailable() const {
  return varizove::AssistantBSAvailable(QCoreApplication::applicationDirPath());
}

void frmSolutionsAssistant::cmdShow_Click() {
  const auto current = hvMatrix->Current();
  mdlGlobal::ApplyViewMenu(*tlbView, mdlGlobal::ViewMenuFor(current != nullptr, hvMatrix->Catalog(),
                                                            host_.ViewI708090()));
  if (const auto chosen = mdlGlobal::PopupViewMenu(*tlbView, cmdShow->mapToGlobal(QPoint(0, cmdShow->height()))))
    ViewCommand(*chosen);
}

void frmSolutionsAssistant::ViewCommand(const QString& tool) {
  const auto current = hvMatrix->Current();
  mdlGlobal::ViewMenuTarget target;
  target.hasCurrent = current != nullptr;
  if (current) {
    target.filename = QString::fromStdString(current->Filename);
    target.fmt = current->Fmt;
    target.category = current->Category;
  }
  target.catalog = hvMatrix->Catalog();
  target.pathOfCatalog = host_.PathOfCatalog();
  mdlGlobal::ViewMenuClick(tool, target, this);
}

void frmSolutionsAssistant::cmdCancel_Click() {
  ShowMessage(QString(), mdlGlobal::kClear);
  Unload();
}

void frmSolutionsAssistant::cmdHelp_Click() { mdlGlobal::ShowHelpContext(HelpContextId); }

QString frmSolutionsAssistant::TabKey() const {
  static const char* const kKeys[] = {"CFG", "FIXTURES", "CONSTRAINTS"};
  const int index = tabAssistant->currentIndex();
  return index >= 0 && index < 3 ? QString::fromLatin1(kKeys[index]) : QString();
}

void frmSolutionsAssistant::TabChanged(const QString& key) {
  if (key == QLatin1String("CFG")) ShowSelectedCount();
  cmdShow->setVisible(key == QLatin1String("FIXTURES"));
}

// --- The luminaires tab -----------------------------------------------------------------

void frmSolutionsAssistant::ShowSelectedCount() { txtFixture->SetValue(hvMatrix->Fixtures().Count()); }

void frmSolutionsAssistant::EnableShow() {
  cmdShow->setEnabled(mdlGlobal::ShowEnabled(hvMatrix->Current() != nullptr, hvMatrix->Catalog()));
}

// --- Fields from the batch -------------------------------------------------------------

void frmSolutionsAssistant::SetRoadField(DecimalField* field, const std::optional<QString>& text) {
  if (text) (void)field->SetText(*text);
}

void frmSolutionsAssistant::ReadBatch(hv::StandardBatch& batch, bool pressButton) {
  Loading = true;
  BatchType = batch.Type();
  const auto read = ReadBatchFields(batch);
  if (!read || !read->arranged) {
    Loading = false;
    return;
  }
  const BatchFields& f = *read;
  DecimalField* const ranges[] = {txtMinSpacing,     txtMaxSpacing,     txtStepSpacing,  txtMinHeight,
                                  txtMaxHeight,      txtStepHeight,     txtMinOverhang,  txtMaxOverhang,
                                  txtStepOverhang,   txtMinInclination, txtMaxInclination, txtStepInclination};
  for (std::size_t i = 0; i < 12; ++i) (void)ranges[i]->SetText(f.ranges[i]);
  if (pressButton && f.button >= 0) optArrangement[static_cast<std::size_t>(f.button)]->Value(true);
  SetRoadField(txtCentral, f.central);
  if (f.count) (void)txtCount->SetText(*f.count);
  SetRoadField(txtLane, f.lane);
  SetRoadField(txtRoad, f.road);
  SetRoadField(txtQo, f.qo);
  if (f.rTable) cboRTable->setEditText(*f.rTable);
  SetRoadField(txtEmergency, f.emergency);
  if (f.pointsPerLane) mdlGlobal::SelectComboByItemData(*cboPointsPerLane, *f.pointsPerLane);
  for (std::size_t s = 0; s < f.calc.size(); ++s)
    if (f.calc[s]) Calc.on[s] = *f.calc[s];
  if (f.cenMode) Calc.cenMode = *f.cenMode;
  if (f.hardShoulder) chkHS->setChecked(*f.hardShoulder);
  if (f.hardShoulderEnabled) chkHS->setEnabled(*f.hardShoulderEnabled);
  Loading = false;
}

void frmSolutionsAssistant::ResetCategory() {
  const int index = cboCategory->currentIndex();
  if (index >= 0 && cboCategory->itemData(index).toInt() != 0 && !Loading) SelectCategory(0);
}

void frmSolutionsAssistant::SelectCategory(int index, bool onlyWhenChanged) {
  const bool changed = cboCategory->currentIndex() != index;
  cboCategory->setCurrentIndex(index);
  if (changed || !onlyWhenChanged) cboCategory_Click();
}

void frmSolutionsAssistant::cboCategory_Click() {
  const bool before = Loading;
  Loading = true;
  const int k = cboCategory->currentIndex();
  cmdSaveConstraint->setEnabled(k >= 0);
  const auto batch = Batch();
  if (k >= 1 && batch && CategoryConstraints) {
    if (const auto constraint = CategoryConstraints->Item(k - 1)) {
      ConstraintToPanel(**constraint, batch->Type());
      PlaceFields(*batch, ArrangementIndex);
    }
  }
  Loading = before;
}

void frmSolutionsAssistant::cboRTable_Change() {
  float qo = 0;
  if (const auto manager = host_.FixtureManager()) mdlGlobal::RTableQo(*manager, cboRTable->currentText(), qo);
  else mdlGlobal::DefaultQo(cboRTable->currentText(), qo);
  (void)txtQo->SetText(SingleFieldText(qo));
}

void frmSolutionsAssistant::cboRTable_Click() {
  if (cboRTable->currentIndex() >= 0) cboRTable_Change();
}

void frmSolutionsAssistant::chkApplicable_Click() {
  if (const auto batch = Batch()) EnableConstraint(*batch, chkApplicable->isChecked(), false);
}

bool frmSolutionsAssistant::SRVisible() const { return !Row(Quantity::SR).value->isHidden(); }

void frmSolutionsAssistant::chkHS_Click(bool ticked) {
  if (Loading) return;
  if (const auto batch = Batch()) PlaceFields(*batch, ArrangementIndex);
  pnlHS->setVisible(ticked);
  const bool sr = host_.ViewSR() && !ticked;
  ConstraintRow& row = Row(Quantity::SR);
  for (QWidget* w : std::initializer_list<QWidget*>{row.label, row.value, row.tolerance}) w->setVisible(sr);
}

void frmSolutionsAssistant::cmdSaveConstraint_Click() {
  if (!CategoryConstraints) CategoryConstraints = hv::Constraints::Create();
  SaveCategory(*CategoryConstraints);
}

// --- Fields to the batch -----------------------------------------------------------------

BatchEntries frmSolutionsAssistant::Entries() const {
  BatchEntries e;
  hv::selection::hvFixtures& records = hvMatrix->Fixtures();
  for (std::int32_t i = 1; i <= records.Count(); ++i)
    if (const auto record = records.Item(i)) e.fixtures.push_back(*record);
  e.spacing = {ValueOf(txtMinSpacing), ValueOf(txtMaxSpacing), ValueOf(txtStepSpacing)};
  e.height = {ValueOf(txtMinHeight), ValueOf(txtMaxHeight), ValueOf(txtStepHeight)};
  e.overhang = {ValueOf(txtMinOverhang), ValueOf(txtMaxOverhang), ValueOf(txtStepOverhang)};
  e.inclination = {ValueOf(txtMinInclination), ValueOf(txtMaxInclination), ValueOf(txtStepInclination)};
  const auto count = txtCount->Value();
  e.count = count ? QString::number(*count) : QString();
  e.lane = TextOf(txtLane);
  e.qo = TextOf(txtQo);
  e.rTable = cboRTable->currentText();
  e.central = TextOf(txtCentral);
  e.emergency = ValueOf(txtEmergency);
  e.pointsPerLane = cboPointsPerLane->currentData().isValid() ? cboPointsPerLane->currentData().toInt()
                                                              : hv::hvFive;
  e.leftDriving = optDriving[0]->Value();
  e.twoDirections = optWay[0]->Value();
  e.hardShoulder = chkHS->isChecked();
  e.arrangementIndex = ArrangementIndex;
  e.calc = Calc;
  e.applicable = chkApplicable->isChecked();
  return e;
}

std::pair<QWidget*, QLabel*> frmSolutionsAssistant::FieldOf(BatchField field) const {
  switch (field) {
    case BatchField::Luminaires: return {hvMatrix, lblFixture};
    case BatchField::Count: return {txtCount, lblCount};
    case BatchField::Lane: return {txtLane, lblLane};
    case BatchField::Qo: return {txtQo, lblQo};
    case BatchField::Central: return {txtCentral, lblCentral};
    case BatchField::None: break;
  }
  return {nullptr, nullptr};
}

bool frmSolutionsAssistant::WriteBatch(hv::StandardBatch& batch) {
  if (!hv::widgets::CheckNumberFields(*this)) return false;
  const auto failure = varizove::WriteBatch(Entries(), batch, [this](hv::Constraint& c, hv::hvStandardType type) {
    return PanelToConstraint(c, type);
  });
  if (failure) {
    QString text = mdlGlobal::EngineErrorText(failure->status, failure->description);
    if (const auto [field, label] = FieldOf(failure->field); field) {
      QString caption = label->text().trimmed();
      while (caption.endsWith(QLatin1Char(':'))) caption = caption.chopped(1).trimmed();
      if (failure->field == BatchField::Luminaires) {
        const auto record = hvMatrix->Fixtures().Item(failure->luminaire + 1);
        caption += QStringLiteral(", ") + (record ? QString::fromStdString(record->Description).trimmed() : QString());
        caption += QStringLiteral(" (") + QString::number(failure->luminaire + 1) + QLatin1Char(')');
      }
      text = caption + QStringLiteral(" : ") + text;
      // The tab that holds the field comes forward, the field takes the focus.
      for (QWidget* tab = field->parentWidget(); tab; tab = tab->parentWidget())
        if (tabAssistant->indexOf(tab) >= 0) tabAssistant->setCurrentWidget(tab);
      field->setFocus(Qt::OtherFocusReason);
    }
    ShowMessage(text, mdlGlobal::kError);
    return false;
  }
  ShowMessage(QString(), mdlGlobal::kClear);
  return true;
}

// --- The run ------------------------------------------------------------------------------

void frmSolutionsAssistant::cmdCalculate_Click() { RunSearch(host_, *this); }

void frmSolutionsAssistant::cmdCalculate_LostFocus() { ShowMessage(QString(), mdlGlobal::kClear); }

void frmSolutionsAssistant::cmdSave_Click() { SaveFromAssistant(host_, *this); }

void frmSolutionsAssistant::cmdSaveAs_Click() { SaveAsFromAssistant(host_, *this); }

// Taken off the screen, loaded: a modal run of the window ends with it.
void frmSolutionsAssistant::HideAssistant() { done(QDialog::Accepted); }

void frmSolutionsAssistant::UnloadAssistant() { Unload(); }

void frmSolutionsAssistant::ShowAssistantAgain() {
  if (inModalRun_) showAgain_ = true;
  else ShowModal(*this, host_.MainWindow());
}

}  // namespace varizove
