#include "platform/widgets/help_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QTextStream>
#include <QUrl>
#include <QVBoxLayout>

namespace hv::widgets {

namespace {
const QString kContents = QStringLiteral("index.html");
}

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window), browser_(new QTextBrowser(this)) {
  setObjectName(QStringLiteral("frmHelp"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  browser_->setOpenExternalLinks(false);
  resize(640, 480);
  connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& source) {
    page_ = QFileInfo(source.toLocalFile()).fileName();
    setWindowTitle(browser_->documentTitle());
  });
}

void HelpWindow::SetFolder(const QString& folder) { folder_ = folder; }

bool HelpWindow::ShowContents() { return ShowPage(kContents); }

bool HelpWindow::ShowContext(int context) { return ShowPage(QString::number(context) + QStringLiteral(".html")); }

bool HelpWindow::ShowPage(const QString& page) {
  const bool found = Open(page);
  if (!found && !Open(kContents)) {
    page_.clear();
    browser_->setPlainText(QStringLiteral("No help pages in ") + folder_);
    setWindowTitle(QString());
  }
  show();
  raise();
  return found;
}

bool HelpWindow::Open(const QString& page) {
  // Only a plain page name of the folder: no path, no way out of it.
  if (page.isEmpty() || page.contains(QLatin1Char('/')) || page.contains(QLatin1Char('\\'))) return false;
  const QString path = QDir(folder_).filePath(page);
  if (folder_.isEmpty() || !QFileInfo(path).isFile()) return false;
  browser_->setSearchPaths({folder_});
  browser_->setSource(QUrl::fromLocalFile(path));
  page_ = page;
  return true;
}

std::optional<QString> PopupText(const QString& folder, int number) {
  QFile file(QDir(folder).filePath(QStringLiteral("popups.txt")));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
  QTextStream in(&file);
  const QString key = QString::number(number) + QLatin1Char('\t');
  while (!in.atEnd()) {
    const QString line = in.readLine();
    if (line.startsWith(key)) return line.mid(key.size());
  }
  return std::nullopt;
}

}  // namespace hv::widgets
