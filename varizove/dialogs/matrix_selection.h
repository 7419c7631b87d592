// The main program's half of the luminaire browser's conversation, shared by
// the photometry chooser and the luminaire-group dialog, and the view menu of
// a browser's current luminaire.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "selection/fixture.h"
#include "selection/matrix_browser_events.h"

class QMenu;
class QPushButton;
class QWidget;

namespace hv::selection {
class hvFixtureManager;
class hvMatrixBrowser;
}  // namespace hv::selection

namespace mdlGlobal {

// --- The answers to the browser's requests -------------------------------------

// The file extension of a photometric format as the browser's file list
// takes it: "*" appended when the first "." is the last character ("." gives
// ".*", "ab." gives "ab.*"); any other text unchanged.
QString BrowserExtension(const QString& extension);
// The engine's extension of `fmt`, through BrowserExtension.
std::string GetExtensionAnswer(std::int32_t fmt);
// The engine's folder of `fmt`, ending in "/" so that a file name may follow.
std::string GetPathAnswer(std::int32_t fmt);
// Whether the file exists (for CIB also its laboratory inclination into
// `incLab`): true clears the status bar, false shows text 6115 as an error.
bool ValidateFileAnswer(const std::string& file, std::int32_t fmt, float& incLab);
// Code 26 (luminaires removed because their catalogue entry is gone) shows
// the warning box; every other code nothing.
void ErrorMsgAnswer(std::int32_t code);
// The Show button: enabled with a current luminaire or a catalogue document.
inline bool ShowEnabled(bool hasCurrent, const QString& catalog) { return hasCurrent || !catalog.isEmpty(); }

// The text of the code-26 warning (not translated).
extern const char* const kRemovedLuminaireWarning;

// --- The view menu -------------------------------------------------------------

// What the menu of the current luminaire offers.
struct ViewMenuState {
  bool catalogueEnabled;
  bool diagramsEnabled;  // the polar and K diagrams and the I 70-80-90 check
  bool i708090Visible;
};
inline ViewMenuState ViewMenuFor(bool hasCurrent, const QString& catalog, bool viewI708090) {
  return {!catalog.isEmpty(), hasCurrent, viewI708090};
}

// The band "ID_View": "ID_PolarDiagram" (834), "ID_KCurvesDiagram" (833),
// "ID_I708090" (832), a separator, "ID_Catalogue" (831).
void FillViewMenu(QMenu& menu);
// Sets the tools' enabled and visible states.
void ApplyViewMenu(QMenu& menu, const ViewMenuState& state);

// What the tools act on: the current luminaire's file, format and category
// (when there is one), its catalogue document, and the program's folders.
struct ViewMenuTarget {
  bool hasCurrent = false;
  QString filename;
  std::int32_t fmt = 0;
  std::int32_t category = 0;
  QString catalog;
  QString pathOfCatalog;
};
// Acts as a click of the tool `name`: the diagram windows and the
// I 70-80-90 dialog open modally over `owner`; the catalogue document opens
// with its program, which the call waits for.
void ViewMenuClick(const QString& name, const ViewMenuTarget& target, QWidget* owner);


// Pops the view menu up at `at` (global) through the presenter; the tool
// chosen, none when the menu was closed.
std::optional<QString> PopupViewMenu(QMenu& menu, const QPoint& at);

// What the chooser takes from the main window.
struct MatrixSelectionContext {
  std::shared_ptr<hv::selection::hvFixtureManager> manager;
  QString pathOfPictures;
  QString pathOfCatalog;
  bool viewI708090 = false;
};

// The answers every host of a browser gives alike; what differs from host to
// host (the current luminaire and the catalogue document changing, the help
// request) is handed in.
class BrowserAnswers : public hv::selection::hvMatrixBrowserEvents {
 public:
  BrowserAnswers(std::function<void()> currentChange, std::function<void()> catalogChange,
                 std::function<void()> helpContext);
  void ErrorMsg(std::int32_t code, std::string&) override;
  void GetPath(std::int32_t fmt, std::string& path) override;
  void GetExtension(std::int32_t fmt, std::string& extension) override;
  void ValidateFile(const std::string& matrix, std::int32_t fmt, float, float, float& incLab, bool& valide) override;
  void PolarCurve(const std::string& matrix, std::int32_t fmt, std::int32_t& position, std::int32_t i,
                  hv::photometric::Variant& values, std::uint32_t& color, std::int32_t category,
                  float& plane) override;
  void CurrentChange() override { currentChange_(); }
  void CatalogChange() override { catalogChange_(); }
  void HelpContext() override { helpContext_(); }

 private:
  std::function<void()> currentChange_, catalogChange_, helpContext_;
};

// The Show button beside a browser: the view menu of the browser's current
// luminaire brought up to date, popped up under `show`, and the chosen tool
// acted on over `owner`.
void ShowBrowserViewMenu(QMenu& menu, hv::selection::hvMatrixBrowser& browser, const QWidget& show,
                         const MatrixSelectionContext& context, QWidget* owner);

// The photometry chooser: a luminaire browser with Show, Select, Cancel and
// Help. The selection lives in the browser's Fixtures.
class frmMatrixSelection : public QDialog {
  Q_OBJECT

 public:
  frmMatrixSelection(MatrixSelectionContext context, QWidget* owner = nullptr);
  ~frmMatrixSelection() override;

  static constexpr int kHelpContext = 26000;
  // True after Select, false after Cancel or the close box.
  bool bSelect = false;

  hv::selection::hvMatrixBrowser& hvMatrix() { return *browser_; }
  QPushButton& cmdShow() { return *show_; }
  QPushButton& cmdSelect() { return *select_; }
  QPushButton& cmdCancel() { return *cancel_; }
  QMenu& ViewMenu() { return *menu_; }

  // The browser is initialised on the first activation only.
  void Activate();
  // The view menu of the current luminaire, popped up beside Show.
  void ShowViewMenu();
  // Asked by the help beside it: the chooser made at most `width` wide,
  // frame included, its luminaire under its catalogue where it must
  // (varizove::NarrowTo); and its width given back as the help closes.
  Q_INVOKABLE bool MakeRoom(int width);
  Q_INVOKABLE void GiveRoomBack();

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void CurrentChanged();
  void CatalogChanged();

  MatrixSelectionContext context_;
  hv::selection::hvMatrixBrowser* browser_;
  QPushButton* show_;
  QPushButton* select_;
  QPushButton* cancel_;
  QMenu* menu_;
  bool firstActivation_ = true;
};

// The callers' protocol: a fresh chooser over `owner` opening on `current`
// (when its ID is not 0), shown through the modal run; the one record
// chosen after Select, nothing otherwise.
std::optional<hv::selection::hvFixture> ChooseMatrix(const MatrixSelectionContext& context,
                                                     const hv::selection::hvFixture& current, QWidget* owner);

}  // namespace mdlGlobal
