// The help window of the suite's programs: a browser over a folder of local
// HTML pages, opened at the contents ("index.html"), at a page, or at a help
// context number (the page "<number>.html"). Each program hands it its own
// folder. Pop-up texts come from the folder's table "popups.txt" (one
// "number<TAB>text" per line).
#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QTextBrowser;

namespace hv::widgets {

class HelpWindow : public QWidget {
 public:
  explicit HelpWindow(QWidget* owner = nullptr);

  void SetFolder(const QString& folder);
  const QString& Folder() const { return folder_; }

  // Each shows the window at its page and answers whether the page exists; a
  // missing page shows the contents instead (and a missing contents page a
  // line saying so).
  bool ShowContents();
  bool ShowContext(int context);
  bool ShowPage(const QString& page);

  // The page shown ("index.html", "16000.html"); empty before the first.
  const QString& CurrentPage() const { return page_; }
  QTextBrowser* Browser() const { return browser_; }

 private:
  bool Open(const QString& page);
  QString folder_;
  QString page_;
  QTextBrowser* browser_;
};

// Pop-up text `number` of the folder's table; none when the table or the
// number is missing.
std::optional<QString> PopupText(const QString& folder, int number);

}  // namespace hv::widgets
