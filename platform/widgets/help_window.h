// The help window of the suite's programs: a browser over a folder of local
// HTML pages, opened at the contents ("index.html"), at a page, or at a help
// context number. A window-level number has its own page "<number>.html"; a
// field's number is an anchor <a name="h<number>"> on its window's page, and
// the window opens that page scrolled to the anchor. Each program hands it
// its own folder and its name, which titles the window. Pop-up texts come
// from the folder's table "popups.txt" (one "number<TAB>text" per line).
#pragma once

#include <QMargins>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QTextBrowser;

namespace hv::widgets {

// Where a help context number is shown: a page of the folder and, for a
// field's number, the anchor on it (empty for a page of its own).
struct HelpTarget {
  QString page;
  QString anchor;
  bool operator==(const HelpTarget&) const = default;
};

// The target of `context` in `folder`: its own page when there is one, else
// the page that holds its anchor; none when neither exists.
std::optional<HelpTarget> FindHelpContext(const QString& folder, int context);

// The target of field `field` of a window whose page is `form` (a number
// that follows what the window shows, as a group's type): the field's anchor
// on that page; else the field's own page; else the window's page, so that
// a field shared by several kinds of object never opens another kind's page.
std::optional<HelpTarget> FindFieldHelp(const QString& folder, int field, int form);

class HelpWindow : public QWidget {
 public:
  explicit HelpWindow(QWidget* owner = nullptr);

  void SetFolder(const QString& folder);
  const QString& Folder() const { return folder_; }
  // The program's name: the window reads "<name> help", followed by the title
  // of the page shown.
  void SetProgramName(const QString& name);

  // Each shows the window at its page and answers whether the page exists; a
  // missing page shows the contents instead (and a missing contents page a
  // line saying so).
  bool ShowContents();
  bool ShowContext(int context);
  // FindFieldHelp's target.
  bool ShowField(int field, int form);
  bool ShowPage(const QString& page, const QString& anchor = {});

  // Run as a page is about to show, the page open: the window is placed
  // knowing the width its page needs (LeastWidth).
  void SetPlacing(std::function<void()> placing) { placing_ = std::move(placing); }
  // The narrowest the window shows its page at with no word cut and no
  // sideways scrolling: its widest word, or its table's widest row of words.
  int LeastWidth() const;

  // The page shown ("index.html", "16000.html"); empty before the first.
  const QString& CurrentPage() const { return page_; }
  QTextBrowser* Browser() const { return browser_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool Open(const QString& page, const QString& anchor);
  void UpdateTitle();
  // The page's top, or its anchor, in sight.
  void ShowOpening();
  QString folder_;
  QString program_;
  QString page_;
  QString anchor_;
  bool opening_ = false;  // not scrolled by the person since the page opened
  std::function<void()> placing_;
  QTextBrowser* browser_;
};

// The width of a help page that reads at ease, and the narrowest that still
// reads (a column of text, the tables' words wrapped).
inline constexpr int kHelpWidth = 400;
inline constexpr int kNarrowestHelp = 240;

// Where a help window stands beside a window that cannot narrow: on the
// side with more room, narrowed to the room there is; where neither side
// leaves a page's easy width but both together leave the narrowest help's,
// the window steps to the edge away from the help (`windowAt`, its frame's
// new top left), so that both sides' room becomes one. Where not even that
// is room enough, the help stands over the window's edge on the side with
// more room. `room` is the part of the screen left to windows, `by` the
// window's frame, `frame` the help's frame (as the window manager frames
// the window it stands by, where it has none yet), `wanted` its size;
// `help` is where its inside goes.
struct HelpPlace {
  QRect help;
  std::optional<QPoint> windowAt;
};
HelpPlace PlaceHelpBeside(const QRect& room, const QRect& by, const QMargins& frame, const QSize& wanted);

// Pop-up text `number` of the folder's table; none when the table or the
// number is missing.
std::optional<QString> PopupText(const QString& folder, int number);

}  // namespace hv::widgets
