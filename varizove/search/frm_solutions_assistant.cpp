// frmSolutionsAssistant: the window, its tabs and buttons, the luminaires
// tab, the hand-over of the fields to and from the batch, and the run.
#include "varizove/search/frm_solutions_assistant.h"
#include "varizove/services/road_pictures.h"
#include "varizove/dialogs/help_context.h"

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

#include <algorithm>
#include <array>
#include <utility>

#include "controls/statebutton/state_button.h"
#include "engine/standards/constraint.h"
#include "engine/standards/standard_batch.h"
#include "platform/widgets/keyboard.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/presenter.h"
#include "selection/matrix_browser.h"
#include "varizove/dialogs/dialog_layout.h"
#include "varizove/dialogs/matrix_selection.h"
#include "varizove/dialogs/modal_run.h"
#include "varizove/search/class_queries.h"
#include "varizove/search/search_host.h"
#include "varizove/services/app_state.h"
#include "varizove/services/catalogue_procedures.h"
#include "varizove/services/engine_error_text.h"
#include "varizove/services/entry_refusal.h"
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

// Binds a row of state buttons: the row shows the model's pressed button and
// shown count, and a button the user presses presses it in the model.
template <std::size_t N>
void BindRow(ButtonRowState& row, const std::array<StateButton*, N>& buttons, QWidget& panel, QObject& context) {
  row.view = [&row, buttons, &panel] {
    for (std::size_t i = 0; i < N; ++i) {
      const QSignalBlocker block(buttons[i]);
      const bool pressed = static_cast<int>(i) == row.pressed;
      if (buttons[i]->Value() != pressed) buttons[i]->Value(pressed);
      buttons[i]->setVisible(static_cast<int>(i) < row.shown);
    }
    panel.setVisible(row.visible);
  };
  for (std::size_t i = 0; i < N; ++i)
    QObject::connect(buttons[i], &StateButton::Changed, &context, [&row, button = buttons[i], i] {
      if (button->Value()) row.Press(static_cast<int>(i));
    });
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
                  hv::photometric::Variant& values, std::uint32_t& color, std::int32_t category,
                  float& plane) override {
    mdlGlobal::MatrixPolarCurves(matrix, fmt, position, i, values, color, category, &plane);
  }
  void CurrentChange() override {
    ShowMessage(QString(), mdlGlobal::kClear);
    form_.EnableShow();
  }
  void CatalogChange() override { form_.EnableShow(); }
  void HelpContext() override { mdlGlobal::ShowHelpContext(form_.HelpContextId()); }

 private:
  frmSolutionsAssistant& form_;
};

// --- Load and unload ----------------------------------------------------------------

frmSolutionsAssistant::frmSolutionsAssistant(SearchAssistantHost& host)
    : QDialog(host.MainWindow()), host_(host), model_([this] { return Batch(); }) {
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

  BindFields();
  mdlGlobal::PlaceForm(this, 1, 1, host.MainWindow());
  SetCaptions();
  NameFields();
  WatchEntries();
  FitConstraintsTab();
  const auto batch = Batch();
  if (batch && !model_.LoadCategories(host.ConstraintsFilename(), UIText(1470, QStringLiteral("Free"))))
    hv::widgets::Beep();
  if (const auto manager = host.FixtureManager())
    mdlGlobal::FillRTables(*cboRTable, *manager, host.RTableByDefault());
  // The entry the list starts on gives its Qo, as a choice of the user's would.
  cboRTable_Click();
  if (batch) CopyBatchLuminaires(hvMatrix->Fixtures(), *batch);
  mdlGlobal::InitMatrixBrowser(*hvMatrix, true, host.PathOfPictures(), host.FixtureManager());
  ShowSelectedCount();
  if (batch) PlaceConstraintFields();
  TakeRoomOfEveryTab();
}

void frmSolutionsAssistant::TakeRoomOfEveryTab() {
  // The tabs not shown yet are measured as they will show, with their
  // captions and luminaires, so that the window takes the room of the
  // largest at once: it neither grows nor moves when a tab is first chosen.
  for (int i = 0; i < tabAssistant->count(); ++i) tabAssistant->widget(i)->ensurePolished();
  MeasureAgain(*this);
  const QSize room = size().expandedTo(minimumSizeHint());
  if (room != size()) {
    resize(room);
    mdlGlobal::PlaceForm(this, 1, 1, host_.MainWindow());
  }
}

// The unload: the categories' collection goes with the model. The widgets go
// first, while the model they are bound to is still there.
frmSolutionsAssistant::~frmSolutionsAssistant() {
  model_.layoutChanged = model_.flagsChanged = model_.lanesChanged = nullptr;
  model_.drivingChanged = nullptr;
  const QObjectList children = this->children();
  qDeleteAll(children);
}

void frmSolutionsAssistant::BindFields() {
  SearchAssistantModel& m = model_;
  Bind(m.txtFixture, *txtFixture);
  Bind(m.txtCount, *txtCount);
  BindRow(m.optDriving, optDriving, *pnlDriving, *this);
  BindRow(m.optWay, optWay, *pnlWay, *this);
  BindRow(m.optArrangement, optArrangement, *pnlArrangement, *this);
  Bind(m.chkHS, *chkHS);
  // The user's clicks run the rules, with the state taken first whatever the
  // order in which the widget tells of the change and of the click.
  connect(chkHS, &QCheckBox::clicked, this, [this](bool ticked) {
    model_.chkHS.Set(ticked);
    model_.HardShoulderClicked(host_.ViewSR());
  });
  m.cboRTable.view = [this] {
    if (cboRTable->currentText() != model_.cboRTable.Text()) cboRTable->setEditText(model_.cboRTable.Text());
  };
  connect(cboRTable, &QComboBox::currentTextChanged, this,
          [this](const QString& text) { model_.cboRTable.Write(text); });
  Bind(m.cboPointsPerLane, *cboPointsPerLane);
  Bind(m.chkApplicable, *chkApplicable);
  connect(chkApplicable, &QCheckBox::clicked, this, [this](bool ticked) {
    model_.chkApplicable.Set(ticked);
    model_.ApplicableClicked();
  });
  Bind(m.cboCategory, *cboCategory);
  connect(cboCategory, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    model_.cboCategory.Choose(index);
    model_.CategoryClicked();
  });
  m.txtDescription.view = [this] {
    if (txtDescription->text() != model_.txtDescription.Text()) txtDescription->setText(model_.txtDescription.Text());
  };
  connect(txtDescription, &QLineEdit::textChanged, this,
          [this](const QString& text) { model_.txtDescription.Write(text); });
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    Bind(m.values[i], *rows_[i].value);
    Bind(m.tolerances[i], *rows_[i].tolerance);
  }
  m.layoutChanged = [this] { ShowLayout(); };
  m.lanesChanged = [this] { DrawLaneLines(); };
  m.drivingChanged = [this](int index) { ShowWayPicture(index); };
  m.flagsChanged = [this] { SyncFlags(); };
  SyncFlags();
}

void frmSolutionsAssistant::SyncFlags() {
  const SearchAssistantModel& m = model_;
  for (ButtonRowState* row : {&model_.optDriving, &model_.optWay, &model_.optArrangement}) row->view();
  chkHS->setEnabled(m.chkHS.enabled);
  // Until an arrangement is chosen the road's fields are hidden, and a search
  // would refuse entries the user cannot see.
  cmdCalculate->setEnabled(m.arrangementChosen);
  if (m.arrangementChosen)
    for (QWidget* w : std::initializer_list<QWidget*>{cmdCalculation, lblPointsPerLane, cboPointsPerLane})
      w->setEnabled(true);
  // The constraints tab.
  lblCategory->setEnabled(m.cboCategory.enabled);
  cboCategory->setEnabled(m.cboCategory.enabled);
  // The entries, each with 1 for a locked category, as the model has them.
  bool same = cboCategory->count() == static_cast<int>(m.categories.size());
  for (int i = 0; same && i < cboCategory->count(); ++i) {
    const CategoryEntry& entry = m.categories[static_cast<std::size_t>(i)];
    same = cboCategory->itemText(i) == entry.name && cboCategory->itemData(i).toInt() == (entry.locked ? 1 : 0);
  }
  if (!same) {
    const QSignalBlocker block(cboCategory);
    cboCategory->clear();
    for (const CategoryEntry& entry : m.categories) cboCategory->addItem(entry.name, entry.locked ? 1 : 0);
  }
  if (cboCategory->currentIndex() != m.cboCategory.Index()) {
    const QSignalBlocker block(cboCategory);
    cboCategory->setCurrentIndex(m.cboCategory.Index());
  }
  cmdSaveConstraint->setEnabled(m.saveCategoryEnabled);
  lblTolerance->setEnabled(m.toleranceCaptionEnabled);
  lblPercent->setEnabled(m.toleranceCaptionEnabled);
  cmdQueryConstraint->setEnabled(m.cenQueryEnabled);
  cmdQueryConstraint2->setEnabled(m.bsQueryEnabled);
  pnlHS->setEnabled(m.hardShoulderFrameEnabled);
  pnlHS->setVisible(m.hardShoulderFrame);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    rows_[i].label->setEnabled(m.captionEnabled[i]);
    rows_[i].value->setEnabled(m.values[i].enabled);
    rows_[i].tolerance->setEnabled(m.tolerances[i].enabled);
  }
  const ConstraintRow& sr = Row(Quantity::SR);
  for (QWidget* w : std::initializer_list<QWidget*>{sr.label, sr.value, sr.tolerance}) w->setVisible(m.SRShown());
}

frmSolutionsAssistant* frmSolutionsAssistant::Loaded(SearchAssistantHost& host) {
  return qobject_cast<frmSolutionsAssistant*>(host.SearchAssistant());
}

int frmSolutionsAssistant::Open(SearchAssistantHost& host) {
  // The assistant belongs to the open project: another project's never shows.
  if (!host.SearchAssistant()) host.SearchAssistant(new frmSolutionsAssistant(host));
  const QPointer<frmSolutionsAssistant> form = qobject_cast<frmSolutionsAssistant*>(host.SearchAssistant());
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
  if (host_.SearchAssistant() == this) host_.SearchAssistant(nullptr);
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

std::shared_ptr<hv::StandardBatch> frmSolutionsAssistant::Batch() const {
  const auto& held = host_.Session().SearchEntries();
  return held ? held : host_.Session().Batch();
}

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

  picStandard = new mdlGlobal::PictureBox(tab);
  picStandard->setObjectName(QStringLiteral("picStandard"));
  picStandard->setGeometry(61, 4, 486, 288);
  picStandard->SetRoom(hv::roadpictures::kRoadPictureRoom, mdlGlobal::kCaptionBand);
  picStandard->lower();
  // The captions and fields share the road picture with the road: they are
  // drawn small, as the picture's design has them.
  mdlGlobal::UsePictureFont(*picStandard);

  // The fields over the road picture, hidden until the first arrangement
  // choice; their lefts follow the road (ShowLayout), their tops never change.
  SearchAssistantModel& m = model_;
  const auto decimal = [&](NumberFieldState& state, const char* name, int top, int width) {
    DecimalField* f = NewField(state, picStandard);
    f->setObjectName(QString::fromLatin1(name));
    f->setGeometry(0, top, width, 21);
    f->hide();
    return f;
  };
  const auto label = [&](const char* name, const char* text, int top) {
    QLabel* l = Label(picStandard, name, QString::fromLatin1(text));
    l->move(0, top);
    l->setStyleSheet(CaptionStyle());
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
  // Wide enough for the largest inclination taken, -360.000.
  txtMinInclination = decimal(m.txtInclination[0], "txtMinInclination", 85, 52);
  txtMaxInclination = decimal(m.txtInclination[1], "txtMaxInclination", 85, 52);
  txtStepInclination = decimal(m.txtInclination[2], "txtStepInclination", 85, 52);
  lblHeight = label("lblHeight", "Height (Min, Max, Step)", 114);
  txtMinHeight = decimal(m.txtHeight[0], "txtMinHeight", 129, 42);
  txtMaxHeight = decimal(m.txtHeight[1], "txtMaxHeight", 129, 42);
  txtStepHeight = decimal(m.txtHeight[2], "txtStepHeight", 129, 42);
  lblOverhang = label("lblOverhang", "Overhang (Min, Max, Step)", 152);
  txtMinOverhang = decimal(m.txtOverhang[0], "txtMinOverhang", 166, 42);
  txtMaxOverhang = decimal(m.txtOverhang[1], "txtMaxOverhang", 166, 42);
  txtStepOverhang = decimal(m.txtOverhang[2], "txtStepOverhang", 166, 42);
  for (QWidget* w : std::initializer_list<QWidget*>{txtMinOverhang, txtMaxOverhang, txtStepOverhang, lblOverhang})
    w->setToolTip(QStringLiteral("+ over the road / - over the footpath"));
  lblSpacing = label("lblSpacing", "Spacing (Min, Max, Step)", 187);
  txtMinSpacing = decimal(m.txtSpacing[0], "txtMinSpacing", 202, 43);
  txtMaxSpacing = decimal(m.txtSpacing[1], "txtMaxSpacing", 202, 43);
  txtStepSpacing = decimal(m.txtSpacing[2], "txtStepSpacing", 202, 43);
  lblRTable = label("lblRTable", "RTable", 193);
  cboRTable = new QComboBox(picStandard);
  cboRTable->setObjectName(QStringLiteral("cboRTable"));
  cboRTable->setEditable(true);
  // The road surface keeps its place on the road, shown with the picture's room before the scene.
  constexpr int room = hv::roadpictures::kRoadPictureRoom;
  cboRTable->setGeometry(room + 182, 206, 65, 22);
  cboRTable->hide();
  lblQo = label("lblQo", "Qo", 193);
  lblQo->move(room + 258, 193);
  txtQo = decimal(m.txtQo, "txtQo", 206, 48);
  txtQo->move(room + 257, 206);
  lblRTable->move(room + 182, 193);
  // The road row stands a caption's line under the road's width line, as
  // in the standard-road assistant, and its captions take that line or the
  // one under the picture.
  constexpr int kRoadRow = 264;
  lblCount = label("lblCount", "Lanes", kRoadRow - 13);
  txtCount = new WholeNumberField(picStandard);
  txtCount->setObjectName(QStringLiteral("txtCount"));
  txtCount->setGeometry(0, kRoadRow, 31, 21);
  txtCount->hide();
  lblMult = label("lblMult", "X", kRoadRow + 5);
  lblEqual = label("lblEqual", "=", kRoadRow + 4);
  for (QLabel* sign : {lblMult, lblEqual}) sign->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  lblLane = label("lblLane", "Lane width", kRoadRow - 12);
  txtLane = decimal(m.txtLane, "txtLane", kRoadRow + 1, 42);
  lblRoad = label("lblRoad", "Road width", kRoadRow - 12);
  txtRoad = decimal(m.txtRoad, "txtRoad", kRoadRow + 1, 42);
  txtRoad->setReadOnly(true);
  txtRoad->setFocusPolicy(Qt::NoFocus);
  lblEmergency = label("lblEmergency", "Hard shoulder", kRoadRow - 13);
  txtEmergency = decimal(m.txtEmergency, "txtEmergency", kRoadRow, 41);
  lblCentral = label("lblCentral", "Central", kRoadRow - 13);
  // Wide enough for 99.000, as the other road fields.
  txtCentral = decimal(m.txtCentral, "txtCentral", kRoadRow, 42);
  lblIdem = label("lblIdem", "Ditto", 135);
  chkHS = Place(new QCheckBox(QStringLiteral("HS"), tab), "chkHS", 60, 3700, 810, 300);
  chkHS->hide();
  ShowLayout();  // the designed places, every group hidden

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
  // Shown on the luminaires tab only; its room is kept on the others, so that
  // the window neither grows nor moves from one tab to the next.
  QSizePolicy keepRoom = cmdShow->sizePolicy();
  keepRoom.setRetainSizeWhenHidden(true);
  cmdShow->setSizePolicy(keepRoom);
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
  // caption and their place in it. A refusal then says which field it is;
  // whether a field may be emptied is the model's rule.
  const std::pair<QLabel*, DecimalField*> singles[] = {
      {lblQo, txtQo}, {lblLane, txtLane}, {lblRoad, txtRoad}, {lblEmergency, txtEmergency}, {lblCentral, txtCentral}};
  for (const auto& [label, field] : singles) label->setBuddy(field);
  lblCount->setBuddy(txtCount);
  const std::pair<QLabel*, std::array<DecimalField*, 3>> ranges[] = {
      {lblInclination, {txtMinInclination, txtMaxInclination, txtStepInclination}},
      {lblHeight, {txtMinHeight, txtMaxHeight, txtStepHeight}},
      {lblOverhang, {txtMinOverhang, txtMaxOverhang, txtStepOverhang}},
      {lblSpacing, {txtMinSpacing, txtMaxSpacing, txtStepSpacing}}};
  const char* const places[] = {"Min", "Max", "Step"};
  for (const auto& [label, fields] : ranges) {
    QString name = label->text().trimmed();
    if (const qsizetype open = name.indexOf(QLatin1String(" (")); open > 0) name.truncate(open);
    for (std::size_t i = 0; i < 3; ++i)
      fields[i]->SetCaption(name + QStringLiteral(" (%1)").arg(QLatin1String(places[i])));
  }
}

void frmSolutionsAssistant::WatchEntries() {
  // Each field says its refusals in the interface's language, with the
  // library's own text of what is wrong where it has one.
  const std::pair<std::array<DecimalField*, 3>, std::int32_t> ranges[] = {
      {{txtMinSpacing, txtMaxSpacing, txtStepSpacing}, 6840},           // "The spacing isn't valid"
      {{txtMinHeight, txtMaxHeight, txtStepHeight}, 6841},              // "The height isn't valid"
      {{txtMinOverhang, txtMaxOverhang, txtStepOverhang}, 6843},        // "The overhang isn't valid"
      {{txtMinInclination, txtMaxInclination, txtStepInclination}, 6842}};  // "The inclination isn't valid"
  const auto why = [this, ranges](const hv::widgets::NumberField* field) -> std::int32_t {
    for (const auto& [fields, text] : ranges)
      if (std::find(fields.begin(), fields.end(), field) != fields.end()) return text;
    if (field == txtCount) return 6838;  // "The count of lanes isn't correct"
    // The lane field holds the whole road's width for BS3.
    if (field == txtLane) return model_.BatchType == hv::hvBS3Standard ? mdlGlobal::kValueNotValidText : 6839;
    if (field == txtCentral) return 6846;
    if (field == txtEmergency) return 6847;
    return mdlGlobal::kValueNotValidText;
  };
  for (hv::widgets::NumberField* field : findChildren<hv::widgets::NumberField*>()) {
    const bool whole = qobject_cast<WholeNumberField*>(field) != nullptr;
    field->SetRefusal([field, whole, why](const QString& typed) {
      return mdlGlobal::EntryRefusal(field->Caption(), why(field), field->Rule(), whole, typed,
                                     field->locale().decimalPoint());
    });
    const bool lanes = field == txtLane || field == txtCount;
    mdlGlobal::TellAtOnce(*field, [this, lanes](bool takes) {
      if (!lanes) return;
      // The road width is the lanes' product: never of a half-typed entry.
      if (takes) model_.UpdateRoadWidth();
      else model_.txtRoad.Empty();
    });
  }
}

// The tables' texts of the tabs carry no access key; the tabs had one.
void frmSolutionsAssistant::SetTabCaption(int tab, const QString& caption) {
  tabAssistant->setTabText(tab, caption);
  tabAssistant->setTabText(tab, hv::widgets::WithMnemonicIn(caption, *this));
}

void frmSolutionsAssistant::SetCaptions() {
  if (!mdlGlobal::UILanguage()) return;
  const auto colon = [](std::int32_t id) { return UIText(id) + QStringLiteral(" :"); };
  setWindowTitle(UIText(1401));
  SetTabCaption(0, UIText(1402));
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
  SetTabCaption(1, UIText(1416));
  mdlGlobal::FillMaintenanceTexts(*hvMatrix);
  SetTabCaption(2, UIText(1440));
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
  ReadingTabOrder(*this);
  // Once the shown window's parts stand where the person sees them.
  QMetaObject::invokeMethod(this, [this] { ReadingTabOrder(*this); }, Qt::QueuedConnection);
  Form_Activate();
}

bool frmSolutionsAssistant::focusNextPrevChild(bool next) {
  ReadingTabOrder(*this);
  return QDialog::focusNextPrevChild(next);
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
  if (!firstActivation_) return;
  firstActivation_ = false;
  const auto batch = Batch();
  if (!batch) return;
  ShowArrangements(*batch);
  mdlGlobal::FillPointsPerLane(*cboPointsPerLane);
  QList<std::int32_t> entries;
  for (int i = 0; i < cboPointsPerLane->count(); ++i) entries << cboPointsPerLane->itemData(i).toInt();
  model_.Activate(entries);
  ArrangeButtonPanels();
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

void frmSolutionsAssistant::cmdHelp_Click() { mdlGlobal::ShowHelpContext(helpContextId_); }

void frmSolutionsAssistant::keyPressEvent(QKeyEvent* event) {
  if (!mdlGlobal::HelpOnF1(*event, *this, helpContextId_)) QDialog::keyPressEvent(event);
}

QString frmSolutionsAssistant::TabKey() const {
  static const char* const kKeys[] = {"CFG", "FIXTURES", "CONSTRAINTS"};
  const int index = tabAssistant->currentIndex();
  return index >= 0 && index < 3 ? QString::fromLatin1(kKeys[index]) : QString();
}

void frmSolutionsAssistant::TabChanged(const QString& key) {
  if (key == QLatin1String("CFG")) ShowSelectedCount();
  cmdShow->setVisible(key == QLatin1String("FIXTURES"));
  ReadingTabOrder(*this);
}

// --- The luminaires tab -----------------------------------------------------------------

void frmSolutionsAssistant::ShowSelectedCount() { model_.txtFixture.Write(hvMatrix->Fixtures().Count()); }

void frmSolutionsAssistant::EnableShow() {
  cmdShow->setEnabled(mdlGlobal::ShowEnabled(hvMatrix->Current() != nullptr, hvMatrix->Catalog()));
}

// --- Fields to the batch -----------------------------------------------------------------

void frmSolutionsAssistant::cboRTable_Change() {
  float qo = 0;
  if (const auto manager = host_.FixtureManager()) mdlGlobal::RTableQo(*manager, cboRTable->currentText(), qo);
  else mdlGlobal::DefaultQo(cboRTable->currentText(), qo);
  model_.WriteQo(qo);
}

void frmSolutionsAssistant::cboRTable_Click() {
  if (cboRTable->currentIndex() >= 0) cboRTable_Change();
}

std::pair<QWidget*, QString> frmSolutionsAssistant::FieldOf(BatchField field, int place) const {
  const auto named = [](QLabel* label) {
    QString caption = label->text().trimmed();
    while (caption.endsWith(QLatin1Char(':'))) caption = caption.chopped(1).trimmed();
    return caption;
  };
  const auto range = [place](std::array<DecimalField*, 3> fields) -> std::pair<QWidget*, QString> {
    DecimalField* field = fields[static_cast<std::size_t>(std::clamp(place, 0, 2))];
    return {field, field->Caption()};
  };
  switch (field) {
    case BatchField::Luminaires: return {hvMatrix, named(lblFixture)};
    case BatchField::Count: return {txtCount, named(lblCount)};
    case BatchField::Lane: return {txtLane, named(lblLane)};
    case BatchField::Qo: return {txtQo, named(lblQo)};
    case BatchField::RTable: return {cboRTable, named(lblRTable)};
    case BatchField::Central: return {txtCentral, named(lblCentral)};
    case BatchField::Emergency: return {txtEmergency, named(lblEmergency)};
    case BatchField::Spacing: return range({txtMinSpacing, txtMaxSpacing, txtStepSpacing});
    case BatchField::Height: return range({txtMinHeight, txtMaxHeight, txtStepHeight});
    case BatchField::Overhang: return range({txtMinOverhang, txtMaxOverhang, txtStepOverhang});
    case BatchField::Inclination: return range({txtMinInclination, txtMaxInclination, txtStepInclination});
    case BatchField::None: break;
  }
  return {nullptr, QString()};
}

std::shared_ptr<hv::StandardBatch> frmSolutionsAssistant::WriteBatch(hv::StandardBatch& batch) {
  if (!hv::widgets::CheckNumberFields(*this)) return nullptr;
  std::vector<hv::selection::hvFixture> fixtures;
  hv::selection::hvFixtures& records = hvMatrix->Fixtures();
  for (std::int32_t i = 1; i <= records.Count(); ++i)
    if (const auto record = records.Item(i)) fixtures.push_back(*record);
  auto [draft, failure] = varizove::WriteBatch(model_.Entries(std::move(fixtures)), batch,
                                               [this](hv::Constraint& c, hv::hvStandardType type) {
                                                 return model_.PanelToConstraint(c, type);
                                               });
  if (failure) {
    QString text = failure->refusal.isEmpty() ? mdlGlobal::EngineErrorText(failure->status, failure->description)
                                              : failure->refusal;
    auto [field, caption] = FieldOf(failure->field, failure->place);
    if (field) {
      if (failure->field == BatchField::Luminaires && failure->luminaire >= 0) {
        const auto record = hvMatrix->Fixtures().Item(failure->luminaire + 1);
        caption += QStringLiteral(", ") + (record ? QString::fromStdString(record->Description).trimmed() : QString());
        caption += QStringLiteral(" (") + QString::number(failure->luminaire + 1) + QLatin1Char(')');
      }
      text = caption + QStringLiteral(" : ") + text;
    }
    ShowMessage(text, mdlGlobal::kError);
    // The status bar lies behind the window: the refusal is said over it too,
    // and the field it names takes the focus on the tab that holds it.
    (void)hv::widgets::ShowMessage(text, windowTitle(), hv::widgets::MessageButtons::Ok,
                                   hv::widgets::MessageIcon::Warning);
    if (field) {
      for (QWidget* tab = field->parentWidget(); tab; tab = tab->parentWidget())
        if (tabAssistant->indexOf(tab) >= 0) tabAssistant->setCurrentWidget(tab);
      field->setFocus(Qt::OtherFocusReason);
      if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
    }
    return nullptr;
  }
  ShowMessage(QString(), mdlGlobal::kClear);
  return draft;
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
