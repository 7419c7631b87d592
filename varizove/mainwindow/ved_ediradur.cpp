// The main window: its tool services, lock, load, activation and close.
#include "varizove/mainwindow/ved_ediradur.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QToolBar>
#include <limits>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <utility>

#include "engine/photometry/fixture.h"
#include "engine/project/project.h"
#include "engine/standards/standard_batch.h"
#include "platform/widgets/job_window.h"
#include "platform/widgets/presenter.h"
#include "selection/fixture_manager.h"
#include "varizove/appdialogs/start.h"
#include "varizove/dialogs/frm_constraints.h"
#include "varizove/mainwindow/command_support.h"
#include "varizove/mainwindow/frm_status.h"
#include "varizove/mainwindow/image_lists.h"
#include "varizove/mainwindow/program_presenter.h"
#include "varizove/mainwindow/start_catalogue.h"
#include "varizove/mainwindow/tab_order.h"
#include "varizove/mainwindow/tool_layout.h"
#include "varizove/mainwindow/ved_ediradur_model.h"
#include "varizove/mainwindow/window_life_cycle_host.h"
#include "varizove/report/cad_design_view.h"
#include "varizove/services/access_catalogue.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/form_procedures.h"
#include "varizove/services/help.h"

namespace varizove {

using mdlGlobal::ThrowIfFailed;
using mdlGlobal::ValueOrThrow;

namespace {

// Tab from a child window of the MDI area would stay among its own controls
// (Qt keeps it inside a sub-window), so that the tree, the properties and the
// toolbars could never be reached by keys again: it goes on in the main
// window's order instead.
class ChildFrame : public QMdiSubWindow {
 public:
  // The frame's own menu would hold the platform's close keys (Ctrl+W,
  // Ctrl+F4) beside Close project, which shows them: two holders of one key
  // run neither. A document window is shown and hidden by its mode, so the
  // keys are Close project's alone.
  ChildFrame() {
    if (QMenu* menu = systemMenu())
      for (QAction* action : menu->actions())
        if (action->shortcuts() == QKeySequence::keyBindings(QKeySequence::Close)) action->setShortcuts({});
  }

 protected:
  bool focusNextPrevChild(bool next) override {
    if (auto* main = qobject_cast<vedEdiradur*>(window())) return main->TabOnward(next);
    return QMdiSubWindow::focusNextPrevChild(next);
  }
};

// A project is read on a job's thread, into that thread's own pool of
// memory, which the C library hands back to the system as soon as the
// project is closed; the drawing's points, in blocks of a few hundred
// kilobytes each, went the same way. Every open of a large project then
// touched its whole size anew, page by page, at several times the cost of
// reading it. What a closed project freed is kept for the next one, up to
// the most the library itself would keep once it had adapted.
void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
  constexpr int kKept = 64 << 20;       // freed memory kept at the end of a pool
  constexpr int kOwnMapping = 4 << 20;  // blocks from this size are the system's own mappings
  mallopt(M_TRIM_THRESHOLD, kKept);
  mallopt(M_MMAP_THRESHOLD, kOwnMapping);
#endif
}

const QString kReport = QStringLiteral("ID_Report");
const QString kSolutions = QStringLiteral("ID_Solutions");

// What the solutions window asks of the main window.
class WindowSolutionsHost : public SolutionsHost {
 public:
  explicit WindowSolutionsHost(vedEdiradur& window) : w_(window) {}
  void ClearSort() override { w_.ClearSort(); }
  void AddSort(const QString& item, std::int32_t col) override { w_.AddSort(item, col); }
  void IndexSort(std::int32_t col) override { w_.IndexSort(col); }
  void Ascending(bool value) override { w_.Ascending(value); }
  bool ViewSR() const override { return w_.ViewSR; }
  std::int32_t MaxIterations() const override { return w_.MaxIterations; }
  const mdlGlobal::ProjectSession& Session() const override { return w_.Session(); }
  void ToolVisible(const QString& tool, bool value) override { w_.ToolVisible(tool, value); }
  void ToolEnabled(const QString& tool, bool value) override { w_.ToolEnabled(tool, value); }
  void ToolbarPopupMenu(const QString& band) override { w_.ToolbarPopupMenu(band); }
  QString FindNode(const QString& key) override { return w_.Hosts().FindNode(key); }
  void SelectNode(bool activateForm, const QString& node) override { w_.Hosts().SelectNode(activateForm, node); }
  void BatchToQuick() override { w_.Hosts().BatchToQuick(); }
  QString PathOfProjects() const override { return w_.PathOfProjects; }

 private:
  vedEdiradur& w_;
};

}  // namespace

vedEdiradur::vedEdiradur(LoadOptions options) : options_(std::move(options)) {
  setObjectName(QStringLiteral("vedEdiradur"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Velluce"));
  lifeCycle_ = options_.lifeCycle;
  laterDialogs_ = options_.laterDialogs ? options_.laterDialogs : std::make_shared<LaterDialogs>();

  mdiArea_ = new QMdiArea(this);
  mdiArea_->setBackground(QColor(0x80, 0x80, 0x80));
  setCentralWidget(mdiArea_);
  mdiArea_->viewport()->installEventFilter(this);
  tlbMain_ = ValueOrThrow(hv::widgets::ToolbarControl::Create(*this, MainToolbarLayout()));
  connect(tlbMain_, &hv::widgets::ToolbarControl::toolClicked, this, &vedEdiradur::toolClicked);
  connect(tlbMain_, &hv::widgets::ToolbarControl::toolClicked, this, &vedEdiradur::DispatchTool);
  // A choice changed by the user or by the program; its failure shows in the status bar.
  connect(tlbMain_, &hv::widgets::ToolbarControl::comboChanged, this, [this](const QString& band, const QString& tool) {
    mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [&] { ToolComboChanged(band, tool); });
  });
  RegisterCommands();

  // The top bars side by side while the screen has room for them all, a new
  // row where it has not: every bar of a mode shows whole, none overflows.
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const int room = screen ? screen->availableGeometry().width() : 1024;
  int used = 0;
  for (const BandRow& band : MainToolTable()) {
    if (band.kind != hv::widgets::BandKind::Toolbar || band.side != hv::widgets::DockSide::Top) continue;
    auto* bar = qobject_cast<QToolBar*>(tlbMain_->BandWidget(band.name));
    const int width = bar->sizeHint().width();
    if (used > 0 && used + width > room) {
      insertToolBarBreak(bar);
      used = 0;
    }
    used += width;
  }
  // The message field shows messages, not its design caption.
  ThrowIfFailed(tlbMain_->SetMessage(QStringLiteral("ID_StatusBar"), QStringLiteral("ID_Message"), QString(), {}));
  ilsHierarchy_ = MakeHierarchyList();
  ilsMsg_ = MakeMessageList();
  ilsButton_ = MakeButtonList();
  previousSink_ = mdlGlobal::SetStatusSink(this);
  previousPickHost_ = mdlGlobal::SetPickHost(this);
}

vedEdiradur::~vedEdiradur() {
  // The child windows and panes ask their hosts until they go, and the hosts
  // are members that go before the child windows: the windows go first.
  delete solutions_.data();
  delete result_.data();
  Unload();
  delete design_.data();
  RemovePanes();
  // Unregisters only itself: a sink registered after the window stays.
  if (mdlGlobal::StatusSink* current = mdlGlobal::SetStatusSink(previousSink_); current != this)
    mdlGlobal::SetStatusSink(current);
  if (mdlGlobal::PickHost* current = mdlGlobal::SetPickHost(previousPickHost_); current != this)
    mdlGlobal::SetPickHost(current);
}

bool vedEdiradur::TabOnward(bool next) {
  QWidget* to = NextTabStop(MainTabStops(*this, *mdiArea_), QApplication::focusWidget(), next);
  if (!to) return false;
  QMdiSubWindow* document = nullptr;
  for (QWidget* w = to; w && !document; w = w->parentWidget()) document = qobject_cast<QMdiSubWindow*>(w);
  keysKept_ = document && document != mdiArea_->activeSubWindow() ? to : nullptr;
  to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

bool vedEdiradur::focusNextPrevChild(bool next) { return TabOnward(next); }

vedEdiradur* vedEdiradur::Load(LoadOptions options) {
  KeepFreedMemoryForReuse();
  std::unique_ptr<QSettings> own;
  QSettings* settings = options.settings;
  if (!settings) {
    own = mdlGlobal::OpenSettings();
    settings = own.get();
  }
  std::unique_ptr<vedEdiradur> window(new vedEdiradur(std::move(options)));
  window->RunLoad(*settings);
  return window.release();
}

void vedEdiradur::RunLoad(QSettings& settings) {
  MakePanes();
  resizeDocks({qobject_cast<QDockWidget*>(tlbMain_->BandWidget(QStringLiteral("ID_Hierarchy"))),
               qobject_cast<QDockWidget*>(tlbMain_->BandWidget(QStringLiteral("ID_Properties")))},
              {220, 220}, Qt::Horizontal);
  mdlGlobal::SetHelpOwner(this);
  processReport_ = false;
  SizeToScreen();
  // The tree and the properties share the left side evenly: the properties
  // show a useful number of rows without the splitter being dragged.
  resizeDocks({qobject_cast<QDockWidget*>(tlbMain_->BandWidget(QStringLiteral("ID_Hierarchy"))),
               qobject_cast<QDockWidget*>(tlbMain_->BandWidget(QStringLiteral("ID_Properties")))},
              {height(), height()}, Qt::Vertical);
  mdlGlobal::PlaceForm(this, 1, 0);
  LoadToolCaptions();
  InitialToolStates();
  setWindowTitle(QCoreApplication::applicationName());

  static_cast<mdlGlobal::AppSettings&>(*this) = mdlGlobal::LoadSettings(settings);
  FixtureManager_ = std::make_shared<hv::selection::hvFixtureManager>();
  DatabaseName = mdlGlobal::OfferAccessCatalogue(settings, DatabaseName);
  if (!OpenStartCatalogue(*FixtureManager_, DatabaseName, settings)) throw mdlGlobal::EndProgram();
  FillReportLanguages(options_.folder);
  ToolChecked(QStringLiteral("ID_SplineResult"), Smoothing);

  rptTemplates_ = hv::lifecycle::LoadTemplates(TemplatesFilename.toStdString());
  FillTemplates(*rptTemplates_);

  // The child windows, hidden until a mode shows them.
  design_ = new frmDesign(hosts_);
  result_ = new frmResult(resultHost_);
  solutionsHost_ = std::make_unique<WindowSolutionsHost>(*this);
  solutions_ = new frmSolutions(*solutionsHost_);
  report_ = new hv::reports::frmReport(*this);
  for (QWidget* child :
       {static_cast<QWidget*>(design_.data()), static_cast<QWidget*>(result_.data()),
        static_cast<QWidget*>(solutions_.data()), static_cast<QWidget*>(report_.data())})
  {
    auto* frame = new ChildFrame;
    frame->setWidget(child);
    mdiArea_->addSubWindow(frame)->hide();
  }
  CADlnk_ = std::make_unique<CADLink>(&hosts_);
  CADlnk_->View(&design_->Control());
  treeCad_ = std::make_unique<mdlTree::LinkCad>(*CADlnk_, hosts_);
  projectLife_ = std::make_unique<WindowLifeCycleHost>(*this);
  FillNothingHierarchy();
  groupEditionFixture_ = hv::Fixture::Create();
  ThrowIfFailed(groupEditionFixture_->ID(0));
  RefreshToolbar();
  loaded_ = true;
  ConnectCadLink();
}

void vedEdiradur::SizeToScreen() {
  // The design size at least; most of a larger screen, where the panes and
  // the drawing need the room.
  const QSize design(794, 617);
  const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
  // The desktop's room for it, less its frame (a title bar where the
  // window manager has not framed it yet).
  const QSize area = shown ? mdlGlobal::DesktopArea(*shown).size().shrunkBy(mdlGlobal::WindowFrame(*this)) : design;
  setMinimumSize(design.boundedTo(area));
  resize(design.expandedTo(area * 0.9).boundedTo(area));
}

void vedEdiradur::InitialToolStates() {
  ToolbarVisible(QStringLiteral("ID_Properties"), false);
  for (const char* view : {"ID_DesignView", "ID_ResultView", "ID_CADResultView", "ID_ReportView"})
    ToolChecked(QString::fromLatin1(view), false);
  ToolChecked(QStringLiteral("ID_UndefinedView"), true);
  for (const char* tool : {"ID_DesignView", "ID_ResultView", "ID_Export", "ID_ExportCAD", "ID_ExportPDF",
                           "ID_CADResultView", "ID_ReportView", "ID_LabelTemplate", "ID_Template", "ID_Print",
                           "ID_AttachCADFile", "ID_DettachCADFile", "ID_SaveProject", "ID_SaveProjectAs",
                           "ID_CloseProject"})
    ToolEnabled(QString::fromLatin1(tool), false);
  for (const char* tool : {"ID_AssistantStandard2", "ID_FullWizard", "ID_AssistantBatch2", "ID_StandardProject2",
                           "ID_LabelAverage", "ID_Average"})
    ToolVisible(QString::fromLatin1(tool), false);
  for (const char* band : {"ID_AddObject", "ID_Design", "ID_Report", "ID_Result", "ID_Solutions", "ID_CAD",
                           "ID_GroupEdition"})
    ToolbarVisible(QString::fromLatin1(band), false);
}

// Tool services ------------------------------------------------------------

bool vedEdiradur::ToolEnabled(const QString& ID) const { return ValueOrThrow(tlbMain_->Enabled(ID)); }
void vedEdiradur::ConstraintsManager() {
  struct Host : frmConstraintsForm::ConstraintsHost {
    explicit Host(const vedEdiradur& w) : window(w) {}
    QString ConstraintsFilename() const override { return window.ConstraintsFilename; }
    const mdlGlobal::ProjectSession& Session() const override { return window.Session(); }
    const vedEdiradur& window;
  };
  const Host host(*this);
  frmConstraintsForm::ShowConstraintsManager(host, this);
}

void vedEdiradur::ToolEnabled(const QString& ID, bool value) {
  // While the window is locked (a pick runs) a tool the lock took stays
  // disabled; what it is given takes effect at the unlock.
  if (lockDepth_ > 0 && !KeptByLock(ID)) {
    ThrowIfFailed(tlbMain_->SetTag(ID, value));
    return;
  }
  ThrowIfFailed(tlbMain_->SetEnabled(ID, value));
}
bool vedEdiradur::ToolChecked(const QString& ID) const { return ValueOrThrow(tlbMain_->Checked(ID)); }
void vedEdiradur::ToolChecked(const QString& ID, bool value) { ThrowIfFailed(tlbMain_->SetChecked(ID, value)); }
bool vedEdiradur::ToolVisible(const QString& ID) const { return ValueOrThrow(tlbMain_->Visible(ID)); }
void vedEdiradur::ToolVisible(const QString& ID, bool value) { ThrowIfFailed(tlbMain_->SetVisible(ID, value)); }
bool vedEdiradur::ToolbarVisible(const QString& ID) const { return ValueOrThrow(tlbMain_->BandVisible(ID)); }
void vedEdiradur::ToolbarVisible(const QString& ID, bool value) {
  ThrowIfFailed(tlbMain_->SetBandVisible(ID, value));
}
bool vedEdiradur::ToolFRMEnabled(const QString& BD, const QString& ID) const {
  return ValueOrThrow(tlbMain_->PaneEnabled(BD, ID));
}
void vedEdiradur::ToolFRMEnabled(const QString& BD, const QString& ID, bool value) {
  ThrowIfFailed(tlbMain_->SetPaneEnabled(BD, ID, value));
}
QString vedEdiradur::ToolEditText(const QString& BD, const QString& ID) const {
  return ValueOrThrow(tlbMain_->Text(BD, ID));
}
void vedEdiradur::ToolEditText(const QString& BD, const QString& ID, const QString& value) {
  ThrowIfFailed(tlbMain_->SetText(BD, ID, value));
}
void vedEdiradur::ToolSetFocus(const QString& BD, const QString& ID) { ThrowIfFailed(tlbMain_->SetFocus(BD, ID)); }
void vedEdiradur::ToolComboAdd(const QString& BD, const QString& ID, const QString& Value) {
  ThrowIfFailed(tlbMain_->ComboAdd(BD, ID, Value));
}
void vedEdiradur::ToolComboClear(const QString& BD, const QString& ID) {
  ThrowIfFailed(tlbMain_->ComboClear(BD, ID));
}
std::int32_t vedEdiradur::ToolComboListIndex(const QString& BD, const QString& ID) const {
  return ValueOrThrow(tlbMain_->ComboIndex(BD, ID));
}
void vedEdiradur::ToolComboListIndex(const QString& BD, const QString& ID, std::int32_t value) {
  if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
    throw mdlGlobal::StatusError(hv::Status(hv::Code::E_INVALIDARG));
  ThrowIfFailed(tlbMain_->SetComboIndex(BD, ID, value));
}
QString vedEdiradur::ToolComboList(const QString& BD, const QString& ID, std::int32_t Index) const {
  return ValueOrThrow(tlbMain_->ComboItem(BD, ID, Index));
}
std::int32_t vedEdiradur::ToolComboListCount(const QString& BD, const QString& ID) const {
  return ValueOrThrow(tlbMain_->ComboCount(BD, ID));
}
std::int32_t vedEdiradur::ToolComboItemData(const QString& BD, const QString& ID, std::int32_t Index) const {
  return ValueOrThrow(tlbMain_->ComboItemData(BD, ID, Index));
}
void vedEdiradur::ToolComboItemData(const QString& BD, const QString& ID, std::int32_t Index, const QVariant& value) {
  bool ok = false;
  const qint32 data = value.toInt(&ok);
  if (!ok) throw mdlGlobal::StatusError(hv::Status(hv::Code::DISP_E_TYPEMISMATCH));
  ThrowIfFailed(tlbMain_->SetComboItemData(BD, ID, Index, data));
}
std::int32_t vedEdiradur::ToolComboNewIndex(const QString& BD, const QString& ID) const {
  return ValueOrThrow(tlbMain_->ComboNewIndex(BD, ID));
}
void vedEdiradur::ToolCaption(const QString& BD, const QString& ID, const QString& text) {
  ThrowIfFailed(tlbMain_->SetCaption(BD, ID, text));
}
void vedEdiradur::ToolCaptionAndTip(const QString& BD, const QString& ID, const QString& text) {
  ThrowIfFailed(tlbMain_->SetCaption(BD, ID, text));
  ThrowIfFailed(tlbMain_->SetToolTip(BD, ID, text));
}
void vedEdiradur::ToolbarPopupMenu(const QString& ID) { ThrowIfFailed(tlbMain_->PopupBand(ID)); }
void vedEdiradur::RefreshToolbar() { tlbMain_->Relayout(); }

void vedEdiradur::ToolPicture(const QString& BD, const QString& ID, const hv::widgets::ImageList& list,
                              const QString& key) {
  const QPixmap picture = ValueOrThrow(list.Picture(key));
  QAction* action = tlbMain_->Action(BD, ID);
  if (!action) throw mdlGlobal::StatusError(hv::Status(hv::Code::DISP_E_UNKNOWNNAME));
  action->setIcon(picture);
}

// Lock ---------------------------------------------------------------------

void vedEdiradur::Locked(bool value) {
  const QString hierarchyBand = QStringLiteral("ID_Hierarchy"), hierarchyTool = QStringLiteral("FRM_Hierarchy");
  const QString propertiesBand = QStringLiteral("ID_Properties"), propertiesTool = QStringLiteral("FRM_Properties");
  if (value) {
    // Only the outermost lock saves the states: an inner one would save the
    // disabled ones and leave the tools disabled after the unlock.
    if (lockDepth_++ > 0) return;
    for (const QString& tool : tlbMain_->ToolNames()) {
      if (KeptByLock(tool)) continue;
      ThrowIfFailed(tlbMain_->SetTag(tool, ToolEnabled(tool)));
      ThrowIfFailed(tlbMain_->SetEnabled(tool, false));
    }
    ToolFRMEnabled(hierarchyBand, hierarchyTool, false);
    ToolFRMEnabled(propertiesBand, propertiesTool, false);
    return;
  }
  if (lockDepth_ == 0 || --lockDepth_ > 0) return;
  for (const QString& tool : tlbMain_->ToolNames()) {
    if (KeptByLock(tool)) continue;
    const QVariant saved = ValueOrThrow(tlbMain_->Tag(tool));
    ToolEnabled(tool, saved.isValid() ? saved.toBool() : true);
  }
  ToolFRMEnabled(hierarchyBand, hierarchyTool, true);
  ToolFRMEnabled(propertiesBand, propertiesTool, true);
}

// Sort and report bar --------------------------------------------------------

void vedEdiradur::AddSort(const QString& Item, std::int32_t Col) {
  const QString sort = QStringLiteral("ID_Sort");
  ToolComboAdd(kSolutions, sort, Item);
  ToolComboItemData(kSolutions, sort, ToolComboNewIndex(kSolutions, sort), Col);
}

void vedEdiradur::ClearSort() { ToolComboClear(kSolutions, QStringLiteral("ID_Sort")); }

std::int32_t vedEdiradur::IndexSort() const {
  const QString sort = QStringLiteral("ID_Sort");
  const std::int32_t index = ToolComboListIndex(kSolutions, sort);
  return index < 0 ? 1 : ToolComboItemData(kSolutions, sort, index);
}

void vedEdiradur::IndexSort(std::int32_t lNewValue) {
  const QString sort = QStringLiteral("ID_Sort");
  const std::int32_t count = ToolComboListCount(kSolutions, sort);
  for (std::int32_t i = 0; i < count; ++i) {
    if (ToolComboItemData(kSolutions, sort, i) == lNewValue) {
      ToolComboListIndex(kSolutions, sort, i);
      return;
    }
  }
}

bool vedEdiradur::Ascending() const { return ToolChecked(QStringLiteral("ID_Ascending")); }

void vedEdiradur::Ascending(bool bNewValue) {
  const QString ascending = QStringLiteral("ID_Ascending"), descending = QStringLiteral("ID_Descending");
  ToolChecked(bNewValue ? descending : ascending, false);
  ToolChecked(bNewValue ? ascending : descending, true);
}

void vedEdiradur::UpdatePages(std::int32_t Current, std::int32_t Count, bool Progress) {
  ToolEditText(kReport, QStringLiteral("ID_Pages"), PagesText(Current, Count, Progress));
}

void vedEdiradur::ResetZoom() { ToolComboListIndex(kReport, QStringLiteral("ID_Zoom"), 0); }

// Captions -------------------------------------------------------------------

void vedEdiradur::LoadToolCaptions() {
  if (!mdlGlobal::UILanguage() || !mdlGlobal::BrandingCompany()) return;
  setWindowTitle(mdlGlobal::BrandText(51));
  QList<std::pair<QString, QString>> menus;  // the menu bar's entries and captions
  for (const BandRow& band : MainToolTable()) {
    const bool menuBar = band.kind == hv::widgets::BandKind::MenuBar;
    for (const ToolRow& tool : band.tools) {
      QString caption;
      switch (tool.rule) {
        case CaptionRule::Keep: continue;
        case CaptionRule::Fixed: caption = tool.design; break;
        case CaptionRule::Text: caption = mdlGlobal::UIText(tool.text); break;
        case CaptionRule::Label: caption = mdlGlobal::UIText(tool.text) + QStringLiteral(" :"); break;
      }
      if (menuBar)
        menus << std::pair{tool.name, caption};
      else
        ToolCaptionAndTip(band.name, tool.name, caption);
    }
    if (!menuBar) continue;
    QStringList captions;
    for (const auto& [name, caption] : menus) captions << caption;
    captions = WithMnemonics(captions);
    for (qsizetype i = 0; i < menus.size(); ++i) ToolCaption(band.name, menus[i].first, captions[i]);
    menus.clear();
  }
  const QString zoom = QStringLiteral("ID_Zoom");
  ToolComboClear(kReport, zoom);
  for (const QString& item : {QStringLiteral("100 %"), QStringLiteral("75 %"), QStringLiteral("50 %"),
                              mdlGlobal::UIText(1785), mdlGlobal::UIText(1786)})
    ToolComboAdd(kReport, zoom, item);
  const QString general = QStringLiteral("ID_General"), average = QStringLiteral("ID_Average");
  ToolComboAdd(general, average, mdlGlobal::UIText(1169));
  ToolComboAdd(general, average, mdlGlobal::UIText(1170));
  ToolComboListIndex(general, average, 0);
}

void vedEdiradur::FillReportLanguages(const std::filesystem::path& folder) {
  const QString language = QStringLiteral("ID_Language");
  ToolComboClear(kReport, language);
  int position = -1;
  const QStringList codes = mdlGlobal::ListReportLanguages(folder, ReportLanguage, position);
  for (const QString& code : codes) ToolComboAdd(kReport, language, code);
  ToolComboListIndex(kReport, language, position);
}

// Activation, close and unload -------------------------------------------------

void vedEdiradur::FirstActivation() {
  if (firstActivationDone_) return;
  firstActivationDone_ = true;
  mdlGlobal::EndStartingUp();
  if (const std::optional<QString> file = CommandLineFile(options_.arguments))
    lifeCycle_.OpenProjectFile(*this, *file);
  else
    lifeCycle_.NewOrOpenProject(*this, true);
}

bool vedEdiradur::eventFilter(QObject* watched, QEvent* event) {
  // A child window that fills the document area keeps filling it as the area
  // changes (panes and bands come and go with the modes): neither past its
  // edge nor short of it. One the user sized otherwise keeps its size.
  if (mdiArea_ && watched == mdiArea_->viewport() && event->type() == QEvent::Resize) {
    const auto* resize = static_cast<const QResizeEvent*>(event);
    const QRect filled(QPoint(0, 0), resize->oldSize());
    for (QMdiSubWindow* sub : mdiArea_->subWindowList())
      if (sub->property("hvPlaced").toBool() && sub->geometry() == filled &&
          !(sub->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        sub->setGeometry(QRect(QPoint(0, 0), resize->size()));
  }
  return QMainWindow::eventFilter(watched, event);
}

bool vedEdiradur::event(QEvent* event) {
  const bool handled = QMainWindow::event(event);
  // The first project comes through modal windows and nested loops, which
  // may release windows (the splash) that Qt is still notifying while it
  // delivers a show or an activation: it runs once that delivery is over.
  // Without a window manager no activation comes, so the show starts it too.
  const QEvent::Type type = event->type();
  if ((type == QEvent::Show || type == QEvent::WindowActivate) && mdlGlobal::StartingUp()) {
    mdlGlobal::StartingUp() = false;
    QMetaObject::invokeMethod(
        this, [this] { mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [this] { FirstActivation(); }); },
        Qt::QueuedConnection);
  }
  return handled;
}

bool vedEdiradur::QueryUnload() {
  if (!isEnabled() || processReport_) return false;
  if (CADlnk_) {
    CADlnk_->ResetOpenLoops();
    if (CADlnk_->OpenLoopsExist()) {
      hv::widgets::ShowMessage(mdlGlobal::UIText(6895), mdlGlobal::BrandText(51), hv::widgets::MessageButtons::Ok,
                               hv::widgets::MessageIcon::None);
      return false;
    }
  }
  if (!lifeCycle_.AskSaveChanges(*this)) return false;
  ReleaseProject();
  return true;
}

void vedEdiradur::ReleaseProject() {
  ReplaceSession(std::make_unique<mdlGlobal::ProjectSession>());
  if (CADlnk_) CADlnk_->Reset();
  FillNothingHierarchy();
  RemovePanes();
}

void vedEdiradur::InstallProject(std::shared_ptr<hv::Project> project,
                                 std::shared_ptr<hv::StandardBatch> batch) {
  if (project && project == session_->Project()) {
    ReplaceBatch(std::move(batch), nullptr);
    return;
  }
  ReplaceSession(std::make_unique<mdlGlobal::ProjectSession>(std::move(project), std::move(batch)));
}

void vedEdiradur::ReplaceSession(std::unique_ptr<mdlGlobal::ProjectSession> next) {
  if (!next) next = std::make_unique<mdlGlobal::ProjectSession>();
  // The old project's windows are hidden, and its tools put away, in its own mode.
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Silent, [this] { ModeUndefined(); });
  CloseSearchAssistant();
  const std::unique_ptr<mdlGlobal::ProjectSession> previous = std::exchange(session_, std::move(next));
  ResetLifetimeWindows();
}

void vedEdiradur::ReplaceBatch(std::shared_ptr<hv::StandardBatch> batch,
                               std::shared_ptr<hv::IStandardBatchEvents_> events) {
  if (batch != session_->Batch()) CloseSearchAssistant();
  session_->Batch(std::move(batch), std::move(events));
}

void vedEdiradur::CloseSearchAssistant() {
  QDialog* assistant = std::exchange(searchAssistant_, nullptr).data();
  if (!assistant) return;
  assistant->hide();
  assistant->deleteLater();
}

void vedEdiradur::ResetLifetimeWindows() {
  for (QWidget* child : {static_cast<QWidget*>(design_.data()), static_cast<QWidget*>(result_.data()),
                         static_cast<QWidget*>(solutions_.data()), static_cast<QWidget*>(report_.data())}) {
    if (!child) continue;
    // Shown again, each fills the document area as at its first showing,
    // whatever size the previous project left it.
    for (QMdiSubWindow* sub : mdiArea_->subWindowList())
      if (sub->widget() == child) sub->setProperty("hvPlaced", false);
  }
  if (design_) design_->ResetView();
  if (solutions_) solutions_->Reset();
  if (report_) report_->DeleteReport();
}

vedEdiradur::ChildWindows vedEdiradur::Children() const {
  return {hierarchy_.data(), properties_.data(), design_.data(),
          result_.data(),    solutions_.data(),  report_.data()};
}

const hv::widgets::ImageList& vedEdiradur::Pictures(PictureList list) const {
  switch (list) {
    case PictureList::Hierarchy:
      return ilsHierarchy_;
    case PictureList::Messages:
      return ilsMsg_;
    case PictureList::Buttons:
      break;
  }
  return ilsButton_;
}

std::unique_ptr<ProgramPresenter> vedEdiradur::NewPresenter() {
  return std::make_unique<ProgramPresenter>(dlgCommon_, this);
}

void vedEdiradur::MakePanes() {
  hierarchy_ = new mdlTree::frmHierarchy;
  properties_ = new mdlTree::frmProperties;
  hierarchy_->lstHierarchy().SetImageList(&ilsHierarchy_);
  ThrowIfFailed(tlbMain_->SetPaneWindow(QStringLiteral("ID_Hierarchy"),
                                        QStringLiteral("FRM_Hierarchy"), hierarchy_));
  ThrowIfFailed(tlbMain_->SetPaneWindow(QStringLiteral("ID_Properties"),
                                        QStringLiteral("FRM_Properties"), properties_));
  propertyGrid_ = std::make_unique<mdlSheet::GridOf<hv::browser::PropertiesBrowser>>(
      properties_->lstProperties());
  panes_ = std::make_unique<mdlTree::TreePanes>(hosts_);
  hierarchy_->Connect(*panes_);
  properties_->Connect(*panes_);
}

void vedEdiradur::RemovePanes() {
  // The procedures go before the panes whose tree and grid they hold; the
  // pane tools then host nothing.
  panes_.reset();
  propertyGrid_.reset();
  for (const auto& [band, tool] : {std::pair{"ID_Hierarchy", "FRM_Hierarchy"}, std::pair{"ID_Properties", "FRM_Properties"}}) {
    const auto window = tlbMain_->PaneWindow(QString::fromLatin1(band), QString::fromLatin1(tool));
    if (!window || !*window) continue;
    (void)tlbMain_->SetPaneWindow(QString::fromLatin1(band), QString::fromLatin1(tool), nullptr);
    delete *window;
  }
}

// Design tree ----------------------------------------------------------------------

void vedEdiradur::FillDesignHierarchy(const std::shared_ptr<hv::Project>& p, bool SelectBatch, bool SelectSTD) {
  if (panes_) panes_->FillDesignHierarchy(p, SelectBatch, SelectSTD);
}
void vedEdiradur::FillConfigurationHierarchy(const std::shared_ptr<hv::Project>& p, bool Active) {
  if (panes_ && p) panes_->FillConfigurationHierarchy(*p, Active);
}
void vedEdiradur::FillNothingHierarchy() {
  if (panes_) panes_->FillNothingHierarchy();
}
void vedEdiradur::ExpandAll() {
  if (panes_) panes_->ExpandAll();
}
void vedEdiradur::CollapseAll() {
  if (panes_) panes_->CollapseAll();
}
bool vedEdiradur::IsNodeSelected(const QString& key) const { return panes_ && panes_->IsNodeSelected(key); }
bool vedEdiradur::HasGridCalculation(const hv::Project& p, std::int32_t code) {
  return mdlTree::TreePanes::HasGridCalculation(p, code);
}
void vedEdiradur::NodeSelected(int Mode, bool RedrawAll, bool ActivateForm, bool JusteUpadteDec) {
  if (panes_) panes_->NodeSelected(Mode, RedrawAll, ActivateForm, JusteUpadteDec);
}
QString vedEdiradur::lastNode() const {
  if (!panes_) return {};
  const hv::widgets::NodeRef node = panes_->CurrentNode();
  return panes_->Tree().Valid(node) ? panes_->Tree().Key(node) : QString();
}
void vedEdiradur::ModifyObject(const QString& Key, const QVariant& NewValue, bool& Cancel) {
  if (panes_) panes_->ModifyObject(Key, NewValue, Cancel);
}

void vedEdiradur::closeEvent(QCloseEvent* event) {
  // An export that runs is cancelled first; the close comes back once it has
  // ended and its window has gone.
  if (hv::widgets::StopRunningJob(this, [this] { close(); })) {
    event->ignore();
    return;
  }
  bool allowed = false;
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [&] { allowed = QueryUnload(); });
  if (allowed)
    event->accept();
  else
    event->ignore();
}

void vedEdiradur::Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  // The project goes first, with the answers to its events (they call
  // into the life cycle's hosts), and the windows that served it.
  CloseSearchAssistant();
  session_ = std::make_unique<mdlGlobal::ProjectSession>();
  projectLife_.reset();
  treeCad_.reset();
  if (CADlnk_) CADlnk_->View(nullptr);
  CADlnk_.reset();
  rptTemplates_.reset();
  FixtureManager_.reset();
  // A failed load leaves the text objects to the start procedure, which reports the failure with them.
  if (loaded_) mdlGlobal::ReleaseTextObjects();
  groupEditionFixture_.reset();
}

void vedEdiradur::Arrange(int arrangement) {
  if (arrangement == 0) {
    mdiArea_->cascadeSubWindows();
    return;
  }
  if (arrangement != 1 && arrangement != 2) return;
  QList<QMdiSubWindow*> shown;
  for (QMdiSubWindow* child : mdiArea_->subWindowList())
    if (child->isVisible()) shown.append(child);
  if (shown.isEmpty()) return;
  // Equal columns (side by side) or rows (one above the other) over the area.
  const QRect area = mdiArea_->viewport()->rect();
  const int n = static_cast<int>(shown.size());
  for (int i = 0; i < n; ++i) {
    if (arrangement == 1)
      shown[i]->setGeometry(i * area.width() / n, 0, area.width() / n, area.height());
    else
      shown[i]->setGeometry(0, i * area.height() / n, area.width(), area.height() / n);
  }
}

// CAD link host, status sink, progress window -----------------------------------

void vedEdiradur::PickMode(bool value) { commands::Design(*this).PickMode(value); }

std::vector<hv::cad::Vec3>& vedEdiradur::vTempPolyline() {
  return commands::Design(*this).vTempPolyline;
}

hv::cad::Interaction& vedEdiradur::DesignView() {
  return commands::Design(*this).vdDesign()->GetInteraction();
}

bool vedEdiradur::IsNodeChecked(const QString& key) const { return panes_ && panes_->IsNodeChecked(key); }

hv::reports::DesignView* vedEdiradur::ReportDesignView() {
  reportDesignView_.reset();
  if (CADlnk_ && design_ && design_->vdDesign())
    reportDesignView_ =
        std::make_unique<hv::reports::CadDesignView>(*CADlnk_, *design_->vdDesign());
  return reportDesignView_.get();
}
bool vedEdiradur::ChildNodeChecked(const QString& key) const { return panes_ && panes_->ChildNodeChecked(key); }

void vedEdiradur::ShowStatus(const QString& text, int kind) {
  const QString key = MessageKey(kind);
  // The sink is where failures are reported: it throws nothing itself.
  const auto icon = ilsMsg_.Picture(key);
  (void)tlbMain_->SetMessage(QStringLiteral("ID_StatusBar"), QStringLiteral("ID_Message"), text,
                             icon ? icon.value() : QPixmap());
}

void vedEdiradur::UseSettings(const std::function<void(QSettings&)>& run) const {
  std::unique_ptr<QSettings> own;
  QSettings* settings = options_.settings;
  if (!settings) {
    own = mdlGlobal::OpenSettings();
    settings = own.get();
  }
  run(*settings);
}

frmStatus* vedEdiradur::NewStatusWindow(bool calculation) {
  return new frmStatus(this, [this] { AbortCalculation_ = true; },
                       calculation ? frmStatus::Work::Calculation : frmStatus::Work::Search);
}

}  // namespace varizove
