#include "platform/widgets/help_window.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTextBrowser>
#include <QTextStream>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/widgets/keyboard.h"

namespace hv::widgets {

namespace {

const QString kContents = QStringLiteral("index.html");

// Only a plain page name of the folder: no path, no way out of it.
bool PlainName(const QString& page) {
  return !page.isEmpty() && !page.contains(QLatin1Char('/')) && !page.contains(QLatin1Char('\\'));
}

}  // namespace

std::optional<HelpTarget> FindHelpContext(const QString& folder, int context) {
  if (folder.isEmpty() || context <= 0) return std::nullopt;
  const QDir dir(folder);
  const QString own = QString::number(context) + QStringLiteral(".html");
  if (QFileInfo(dir.filePath(own)).isFile()) return HelpTarget{own, {}};
  // The pages are few and small: reading them is quicker than keeping a map
  // that could fall out of step with them.
  const QString anchor = QStringLiteral("h") + QString::number(context);
  const QRegularExpression named(QStringLiteral("name=\"%1\"").arg(anchor));
  const QStringList pages = dir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
  for (const QString& page : pages) {
    QFile file(dir.filePath(page));
    if (file.open(QIODevice::ReadOnly) && named.match(QString::fromUtf8(file.readAll())).hasMatch())
      return HelpTarget{page, anchor};
  }
  return std::nullopt;
}

HelpPlace PlaceHelpBeside(const QRect& room, const QRect& by, const QMargins& frame, const QSize& wanted) {
  const int across = frame.left() + frame.right();
  const int down = frame.top() + frame.bottom();
  HelpPlace place;
  QRect window = by;
  const bool right = room.right() - window.right() >= window.left() - room.left();
  const auto side = [&] { return (right ? room.right() - window.right() : window.left() - room.left()) - across; };
  if (side() < kHelpWidth && room.width() - window.width() - across >= kNarrowestHelp) {
    window.moveLeft(right ? room.left() : room.right() + 1 - window.width());
    if (window.topLeft() != by.topLeft()) place.windowAt = window.topLeft();
  }
  const int width = std::clamp(side(), kNarrowestHelp, std::max(kNarrowestHelp, wanted.width()));
  const int height = std::min(wanted.height(), room.height() - down);
  const int outer = width + across;
  const int x = right ? std::min(window.right() + 1, room.right() + 1 - outer) : std::max(window.left() - outer, room.left());
  const int y = std::clamp(window.top(), room.top(), room.bottom() + 1 - height - down);
  place.help = QRect(x + frame.left(), y + frame.top(), std::min(width, room.width() - across), height);
  return place;
}

std::optional<HelpTarget> FindFieldHelp(const QString& folder, int field, int form) {
  const std::optional<HelpTarget> page = FindHelpContext(folder, form);
  if (page && page->anchor.isEmpty() && field > 0) {
    QFile file(QDir(folder).filePath(page->page));
    const QString anchor = QStringLiteral("h") + QString::number(field);
    if (file.open(QIODevice::ReadOnly) &&
        QString::fromUtf8(file.readAll()).contains(QStringLiteral("name=\"%1\"").arg(anchor)))
      return HelpTarget{page->page, anchor};
  }
  const std::optional<HelpTarget> own = FindHelpContext(folder, field);
  if (own && own->anchor.isEmpty()) return own;
  return page ? page : own;
}

// The pixels a table's border may stand past the width it was laid out in.
constexpr int kBorderOverflow = 2;

// A dialog to the window system, not an ordinary window: only such a window
// is named a transient of its owner (the toolkit names none for the
// others), and the window manager keeps a transient above the window it
// belongs to, a modal dialog included, as a help owned by it stands on
// every desktop. It keeps the maximize button a reader wants.
HelpWindow::HelpWindow(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::WindowMaximizeButtonHint), browser_(new QTextBrowser(this)) {
  setObjectName(QStringLiteral("frmHelp"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  // A close button of its own: without a window manager there is no other,
  // and a person reading beside a dialog reaches it with the mouse.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->setObjectName(QStringLiteral("cmdClose"));
  buttons->setContentsMargins(6, 0, 6, 6);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
  ClosesOnEscape(*this);
  browser_->setOpenExternalLinks(false);
  // A narrow help wraps its tables' texts between words, never inside one:
  // a word wider than its column widens the table, which then scrolls.
  browser_->setWordWrapMode(QTextOption::WordWrap);
  // The page opens at its top, or at the field's anchor, and stays there
  // while the window is placed and sized, until the person scrolls.
  connect(browser_->verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { opening_ = false; });
  // A table's right border may reach a pixel past the view: no bar for that.
  connect(browser_->horizontalScrollBar(), &QAbstractSlider::rangeChanged, this, [this](int, int most) {
    browser_->setHorizontalScrollBarPolicy(most <= kBorderOverflow ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  });
  resize(760, 600);
  connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& source) {
    page_ = QFileInfo(source.toLocalFile()).fileName();
    UpdateTitle();
  });
}

void HelpWindow::SetFolder(const QString& folder) { folder_ = folder; }

void HelpWindow::SetProgramName(const QString& name) {
  program_ = name;
  UpdateTitle();
}

void HelpWindow::UpdateTitle() {
  QString title = program_.isEmpty() ? QStringLiteral("Help") : program_ + QStringLiteral(" help");
  const QString page = page_.isEmpty() ? QString() : browser_->documentTitle();
  if (!page.isEmpty()) title += QStringLiteral(" - ") + page;
  setWindowTitle(title);
}

bool HelpWindow::ShowContents() { return ShowPage(kContents); }

bool HelpWindow::ShowContext(int context) {
  const std::optional<HelpTarget> target = FindHelpContext(folder_, context);
  if (target) return ShowPage(target->page, target->anchor);
  (void)ShowPage(kContents);
  return false;
}

bool HelpWindow::ShowField(int field, int form) {
  const std::optional<HelpTarget> target = FindFieldHelp(folder_, field, form);
  if (target) return ShowPage(target->page, target->anchor);
  (void)ShowPage(kContents);
  return false;
}

bool HelpWindow::ShowPage(const QString& page, const QString& anchor) {
  const bool found = Open(page, anchor);
  if (!found && !Open(kContents, {})) {
    page_.clear();
    browser_->setPlainText(QStringLiteral("No help pages in ") + folder_);
    UpdateTitle();
  }
  if (placing_) placing_();
  show();
  // A hidden browser scrolls to an anchor only as it shows.
  if (opening_) ShowOpening();
  raise();
  return found;
}

bool HelpWindow::Open(const QString& page, const QString& anchor) {
  if (!PlainName(page)) return false;
  const QString path = QDir(folder_).filePath(page);
  if (folder_.isEmpty() || !QFileInfo(path).isFile()) return false;
  browser_->setSearchPaths({folder_});
  QUrl url = QUrl::fromLocalFile(path);
  if (!anchor.isEmpty()) url.setFragment(anchor);
  browser_->setSource(url);
  anchor_ = anchor;
  opening_ = true;
  ShowOpening();
  page_ = page;
  UpdateTitle();
  return true;
}

int HelpWindow::LeastWidth() const {
  // The page laid out as narrow as it goes: only its words and its tables'
  // words side by side keep it wider.
  const std::unique_ptr<QTextDocument> page(browser_->document()->clone());
  QTextOption option = page->defaultTextOption();
  option.setWrapMode(QTextOption::WordWrap);
  page->setDefaultTextOption(option);
  page->setTextWidth(1);
  const int text = static_cast<int>(std::ceil(page->size().width()));
  return text + 2 * browser_->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, browser_) +
         contentsMargins().left() + contentsMargins().right();
}

void HelpWindow::ShowOpening() {
  QScrollBar& bar = *browser_->verticalScrollBar();
  if (!anchor_.isEmpty()) browser_->scrollToAnchor(anchor_);
  // A field near the page's top shows with the page's title above it.
  if (anchor_.isEmpty() || bar.value() < browser_->viewport()->height() * 2 / 3) bar.setValue(0);
}

void HelpWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The page flows anew at the new width: where it opened moves with it.
  if (opening_) ShowOpening();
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
