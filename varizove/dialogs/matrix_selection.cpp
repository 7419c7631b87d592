/*
 * Answers a luminaire browser's requests, runs the view menu for its current luminaire, and wraps
 * the browser in a modal chooser. ChooseMatrix seeds the browser's Fixtures, runs the dialog and
 * reads the same collection back if Select closed it. The browser itself is initialised by
 * Activate, queued from the first show or activation, and then reports changes through
 * BrowserAnswers, which switch the buttons. The menu's tools are tied together by object name:
 * FillViewMenu assigns the names, ApplyViewMenu looks them up, and PopupViewMenu returns the one
 * that ViewMenuClick acts on.
 */
#include "varizove/dialogs/matrix_selection.h"

#include "varizove/dialogs/dialog_layout.h"

#include <QAction>
#include <QCursor>
#include <QDialogButtonBox>
#include <QEvent>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/core/setting.h"
#include "platform/widgets/modal_run.h"
#include "base/text.h"
#include "platform/widgets/presenter.h"
#include "platform/widgets/number_field.h"
#include "selection/matrix_browser.h"
#include "varizove/dialogs/i708090.h"
#include "varizove/dialogs/matrix_viewer.h"
#include "varizove/services/app_state.h"
#include "varizove/services/catalogue_procedures.h"
#include "varizove/services/documents.h"
#include "varizove/services/form_procedures.h"
#include "varizove/services/help.h"
#include "varizove/services/status_messages.h"

namespace mdlGlobal {

const char* const kRemovedLuminaireWarning =
    "Warning - The luminaire database entry has not been found. (This may be because the entry has been removed "
    "from the database since the original project file was created. Please re-select the nearest equivalent "
    "photometry from the current database or reload the original photometry into the database using the "
    "CatalogKeeper - take care when doing the latter, as the photometry may no longer be available/valid.)";

QString BrowserExtension(const QString& extension) {
  const qsizetype dot = extension.indexOf(QLatin1Char('.'));
  // The empty test matters: for an empty text indexOf gives -1 and size() - 1 is -1 too, so "*"
  // would be appended. Only the first dot counts, so "a.b." (first dot at 1, last position 3)
  // stays as it is.
  if (!extension.isEmpty() && dot == extension.size() - 1) return extension + QLatin1Char('*');
  return extension;
}

namespace {

// A failed engine call and an absent text both become an empty string, so the callers cannot tell
// them apart.
QString EngineText(const hv::Result<hv::Text>& text) {
  return text && *text ? QString::fromStdU16String(**text) : QString();
}

}  // namespace

std::string GetExtensionAnswer(std::int32_t fmt) {
  return BrowserExtension(EngineText(hv::EngineSetting().MatrixExtension(static_cast<hv::hvMatrixFormat>(fmt))))
      .toStdString();
}

std::string GetPathAnswer(std::int32_t fmt) {
  QString path = EngineText(hv::EngineSetting().MatrixPath(static_cast<hv::hvMatrixFormat>(fmt)));
  // The slash is added only where it is lacking: "a/b" becomes "a/b/", and "a/b/" is not doubled.
  if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  return path.toStdString();
}

bool ValidateFileAnswer(const std::string& file, std::int32_t fmt, float& incLab) {
  const bool exists = MatrixFileExists(file, fmt, incLab);
  // Clearing on success takes away the error a previous file may have left in the status bar.
  if (exists) ShowMessage(QString(), kClear);
  else ShowMessage(UIText(6115, QStringLiteral("The file not exist")), kError);
  return exists;
}

void ErrorMsgAnswer(std::int32_t code) {
  if (code != 26) return;
  (void)hv::widgets::ShowMessage(UIText(9900, QString::fromLatin1(kRemovedLuminaireWarning)), BrandText(51),
                                 hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Warning);
}

namespace {

// One row of the view menu: the action's object name, the number of its text and the wording
// passed to UIText with it. A null name stands for a separator.
struct Tool {
  const char* name;
  std::int32_t text;
  const char* design;
};
constexpr Tool kViewTools[] = {{"ID_PolarDiagram", 834, "&Polar Diagram..."},
                               {"ID_KCurvesDiagram", 833, "&KCurve Diagram..."},
                               {"ID_I708090", 832, "I70-80-90 + G Class"},
                               {nullptr, 0, nullptr},
                               {"ID_Catalogue", 831, "&Catalogue"}};

// Finds an action by the object name FillViewMenu gave it, and gives null when the menu has none.
// ApplyViewMenu uses the result unchecked, so the menu must have been filled first.
QAction* ToolOf(QMenu& menu, const char* name) { return menu.findChild<QAction*>(QString::fromLatin1(name)); }

}  // namespace

// Meant to run once for a menu: it clears nothing, so a second call would add the tools again
// under the same names.
void FillViewMenu(QMenu& menu) {
  menu.setObjectName(QStringLiteral("ID_View"));
  for (const Tool& tool : kViewTools) {
    if (!tool.name) {
      menu.addSeparator();
      continue;
    }
    menu.addAction(UIText(tool.text, QString::fromLatin1(tool.design)))->setObjectName(QString::fromLatin1(tool.name));
  }
}

void ApplyViewMenu(QMenu& menu, const ViewMenuState& state) {
  ToolOf(menu, "ID_Catalogue")->setEnabled(state.catalogueEnabled);
  for (const char* name : {"ID_PolarDiagram", "ID_KCurvesDiagram", "ID_I708090"})
    ToolOf(menu, name)->setEnabled(state.diagramsEnabled);
  // Visibility is independent of the enabled state: the check can be shown but greyed out while no
  // luminaire is current.
  ToolOf(menu, "ID_I708090")->setVisible(state.i708090Visible);
}

void ViewMenuClick(const QString& name, const ViewMenuTarget& target, QWidget* owner) {
  // Handled before the test for a current luminaire, because a catalogue document can be opened
  // without one.
  if (name == QLatin1String("ID_Catalogue")) {
    if (!target.catalog.isEmpty()) OpenCatalogueDocument(target.pathOfCatalog, target.catalog);
    return;
  }
  if (!target.hasCurrent) return;
  if (name == QLatin1String("ID_PolarDiagram")) {
    frmMatrixViewer viewer(owner);
    viewer.ShowPolarDiagram(target.filename, target.fmt, target.category);
  } else if (name == QLatin1String("ID_KCurvesDiagram")) {
    frmMatrixViewer viewer(owner);
    viewer.ShowKCurveDiagram(target.filename, target.fmt);
  } else if (name == QLatin1String("ID_I708090")) {
    frmI708090 dialog(owner);
    dialog.ShowData(target.filename, target.fmt);
  }
}


std::optional<QString> PopupViewMenu(QMenu& menu, const QPoint& at) {
  hv::widgets::PopupRequest request{menu.objectName(), {}, at};
  // Separators and hidden tools are left out, while disabled ones go in with their state. With the
  // I 70-80-90 check hidden, the request holds three entries: the two diagrams and the catalogue.
  for (const QAction* action : menu.actions())
    if (!action->isSeparator() && action->isVisible())
      request.entries.push_back({action->objectName(), action->text(), action->isEnabled()});
  return hv::widgets::CurrentPresenter().PopupChoice(menu, request);
}

BrowserAnswers::BrowserAnswers(std::function<void()> currentChange, std::function<void()> catalogChange,
                               std::function<void()> helpContext)
    : currentChange_(std::move(currentChange)),
      catalogChange_(std::move(catalogChange)),
      helpContext_(std::move(helpContext)) {}

void BrowserAnswers::ErrorMsg(std::int32_t code, std::string&) { ErrorMsgAnswer(code); }
void BrowserAnswers::GetPath(std::int32_t fmt, std::string& path) { path = GetPathAnswer(fmt); }
void BrowserAnswers::GetExtension(std::int32_t fmt, std::string& extension) { extension = GetExtensionAnswer(fmt); }
void BrowserAnswers::ValidateFile(const std::string& matrix, std::int32_t fmt, float, float, float& incLab,
                                  bool& valide) {
  // The laboratory inclination travels back through `incLab`, while the two unnamed numbers have
  // no part in the answer.
  valide = ValidateFileAnswer(matrix, fmt, incLab);
}
void BrowserAnswers::PolarCurve(const std::string& matrix, std::int32_t fmt, std::int32_t& position, std::int32_t i,
                                hv::photometric::Variant& values, std::uint32_t& color, std::int32_t category,
                                float& plane) {
  MatrixPolarCurves(matrix, fmt, position, i, values, color, category, &plane);
}

void ShowBrowserViewMenu(QMenu& menu, hv::selection::hvMatrixBrowser& browser, const QWidget& show,
                         const MatrixSelectionContext& context, QWidget* owner) {
  // Held across the popup, so the luminaire that decided which tools were enabled is also the one
  // the chosen tool acts on, even if the browser's current one changes meanwhile.
  const std::shared_ptr<hv::selection::hvFixture> current = browser.Current();
  ApplyViewMenu(menu, ViewMenuFor(current != nullptr, browser.Catalog(), context.viewI708090));
  // The bottom left corner of the button in global coordinates, so the menu opens directly below
  // it.
  const std::optional<QString> chosen = PopupViewMenu(menu, show.mapToGlobal(QPoint(0, show.height())));
  if (!chosen) return;
  ViewMenuTarget target;
  target.hasCurrent = current != nullptr;
  // Without a luminaire the target keeps its defaults, and ViewMenuClick then accepts the
  // catalogue tool only.
  if (current) {
    target.filename = QString::fromStdString(current->Filename);
    target.fmt = current->Fmt;
    target.category = current->Category;
  }
  target.catalog = browser.Catalog();
  target.pathOfCatalog = context.pathOfCatalog;
  ViewMenuClick(*chosen, target, owner);
}

frmMatrixSelection::frmMatrixSelection(MatrixSelectionContext context, QWidget* owner)
    : QDialog(owner), context_(std::move(context)) {
  setObjectName(QStringLiteral("frmMatrixSelection"));
  setWindowTitle(UIText(801, QStringLiteral("Matrix selection")));
  // CustomizeWindowHint drops the platform's default decorations, so the title and the close box
  // have to be asked for by name.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  browser_ = new hv::selection::hvMatrixBrowser(this);
  // Folded beside a help, the catalogue above the luminaire may need more
  // height than the screen has: the browser then scrolls, the buttons stay.
  varizove::ScrolledBody(*this, *layout)->addWidget(browser_);
  auto* buttons = new QDialogButtonBox(this);
  const auto button = [&](const char* name, std::int32_t text, const char* design, QDialogButtonBox::ButtonRole role) {
    QPushButton* b = buttons->addButton(UIText(text, QString::fromLatin1(design)), role);
    b->setObjectName(QString::fromLatin1(name));
    // Keeps a button from becoming the dialog's default merely by receiving the focus.
    b->setAutoDefault(false);
    return b;
  };
  show_ = button("cmdShow", 822, "Show", QDialogButtonBox::ActionRole);
  select_ = button("cmdSelect", 823, "Select", QDialogButtonBox::AcceptRole);
  cancel_ = button("cmdCancel", 61, "Cancel", QDialogButtonBox::RejectRole);
  QPushButton* help = button("cmdHelp", 62, "Help", QDialogButtonBox::HelpRole);
  layout->addWidget(buttons);
  menu_ = new QMenu(this);
  FillViewMenu(*menu_);
  if (UILanguage()) FillMaintenanceTexts(*browser_);

  connect(select_, &QPushButton::clicked, this, [this] {
    // A factor typed and refused is named, not dropped.
    if (!hv::widgets::CheckNumberFields(*this)) return;
    // Set before accept() ends the modal run, since ChooseMatrix looks at it as soon as that run
    // returns.
    bSelect = true;
    accept();
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [] { ShowHelpContext(kHelpContext); });
  connect(show_, &QPushButton::clicked, this, &frmMatrixSelection::ShowViewMenu);
  // The close box and Escape answer as Cancel.
  connect(this, &QDialog::rejected, this, [this] {
    ShowMessage(QString(), kClear);
    bSelect = false;
  });
  // Connected once the buttons exist, because CurrentChanged and CatalogChanged use them, and
  // before Activate initialises the browser, so that changes reported during that step are not
  // missed. The callbacks hold this dialog's address and must not be called after it is gone.
  browser_->Events().Advise(std::make_shared<BrowserAnswers>([this] { CurrentChanged(); }, [this] { CatalogChanged(); },
                                                             [] { ShowHelpContext(kHelpContext); }));
}

frmMatrixSelection::~frmMatrixSelection() = default;

void frmMatrixSelection::Activate() {
  if (!firstActivation_) return;
  // Cleared before the browser is initialised: a message box opened there runs its own event loop,
  // in which a second queued call could arrive and would otherwise initialise again.
  firstActivation_ = false;
  InitMatrixBrowser(*browser_, false, context_.pathOfPictures, context_.manager);
}

// The first activation may warn in a message box: it runs once Qt has
// delivered the show or activation, never inside it.
bool frmMatrixSelection::event(QEvent* event) {
  // Both this and showEvent may queue a call before the first one runs; the later one finds the
  // flag cleared and returns.
  if (event->type() == QEvent::WindowActivate && firstActivation_)
    QMetaObject::invokeMethod(this, &frmMatrixSelection::Activate, Qt::QueuedConnection);
  return QDialog::event(event);
}

void frmMatrixSelection::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Offscreen and on some desktops no activation arrives for a new window.
  if (firstActivation_) QMetaObject::invokeMethod(this, &frmMatrixSelection::Activate, Qt::QueuedConnection);
}

// Select needs a luminaire, while Show is content with a catalogue document alone; with only a
// catalogue, Show is enabled and Select is not.
void frmMatrixSelection::CurrentChanged() {
  ShowMessage(QString(), kClear);
  show_->setEnabled(ShowEnabled(browser_->Current() != nullptr, browser_->Catalog()));
  select_->setEnabled(browser_->Current() != nullptr);
}

// Select is left alone here, as it depends on the current luminaire and not on the catalogue.
void frmMatrixSelection::CatalogChanged() {
  show_->setEnabled(ShowEnabled(browser_->Current() != nullptr, browser_->Catalog()));
}

bool frmMatrixSelection::MakeRoom(int width) { return varizove::NarrowTo(*this, width); }

void frmMatrixSelection::GiveRoomBack() { varizove::WidenAgain(*this); }

void frmMatrixSelection::ShowViewMenu() { ShowBrowserViewMenu(*menu_, *browser_, *show_, context_, this); }

std::optional<hv::selection::hvFixture> ChooseMatrix(const MatrixSelectionContext& context,
                                                     const hv::selection::hvFixture& current, QWidget* owner) {
  frmMatrixSelection dialog(context, owner);
  // The catalogue's list shows as many luminaires as the screen has room for.
  varizove::FitToSections(dialog);
  varizove::TakeScreenHeight(dialog);
  // Placed after the two sizing steps, so that the position is chosen for the size the dialog will
  // have.
  PlaceForm(&dialog, 1, 1, owner);
  hv::selection::hvFixtures& fixtures = dialog.hvMatrix().Fixtures();
  fixtures.RemoveAll();
  // An ID of 0 means there is nothing to open on, and the collection stays empty. The record has
  // to be in place before the modal run, during which the browser is initialised.
  if (current.ID != 0) fixtures.Add(current);
  (void)hv::widgets::ShowModal(dialog, owner);
  // The count is checked even after Select, so an empty collection or one with several records
  // gives no result.
  if (!dialog.bSelect || fixtures.Count() != 1) return std::nullopt;
  // Items are counted from 1. The record is returned by value because the dialog, and the browser
  // with it, ends with this function.
  return *fixtures.Item(1);
}

}  // namespace mdlGlobal
