// Checks a real window against the help pages of the main program beside the
// tests: every help number the window carries opens a page, and every caption
// the window shows (labels, buttons, check and option boxes, group and tab
// titles, its own title) stands on its page, as a reader finds it there.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/widgets/help_window.h"

namespace hvtest {

inline const QString& HelpPagesFolder() {
  static const QString folder = QStringLiteral(HV_BIN_DIR "/help/varizove");
  return folder;
}

inline QString HelpPageText(const QString& page) {
  QFile file(HelpPagesFolder() + QLatin1Char('/') + page);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QTextDocument document;
  document.setHtml(QString::fromUtf8(file.readAll()));
  return document.toPlainText();
}

// A caption as a reader finds it on the page: no access-key "&", no trailing
// ":" that only the form shows.
inline QString ReadableCaption(QString caption) {
  caption.remove(QLatin1Char('&'));
  caption = caption.trimmed();
  if (caption.endsWith(QLatin1Char(':'))) caption.chop(1);
  return caption.trimmed();
}

// Whether `w` shows when `window` does: nothing between them is hidden, but
// for the pages a tab or stacked widget keeps out of sight.
inline bool Shown(const QWidget& window, const QWidget* w) {
  for (; w && w != &window; w = w->parentWidget()) {
    if (w->isHidden() && !qobject_cast<const QStackedWidget*>(w->parentWidget())) return false;
  }
  return true;
}

// The captions of `window` and of its children that show (the pages of a tab
// widget count), but for the widgets in
// `values` and inside them, which show data rather than a caption (the
// window itself among them when its title holds data). Rich-text labels and texts without a
// letter are left out.
inline QStringList ShownCaptions(const QWidget& window, const std::vector<const QWidget*>& values = {}) {
  // A widget of `values`, or one inside it.
  const auto isValue = [&values, &window](const QWidget* w) {
    for (; w; w = w == &window ? nullptr : w->parentWidget())
      if (std::find(values.begin(), values.end(), w) != values.end()) return true;
    return false;
  };
  QStringList captions;
  if (!isValue(&window)) captions << ReadableCaption(window.windowTitle());
  const auto take = [&captions](const QString& text) {
    const QString caption = ReadableCaption(text);
    if (caption.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) captions << caption;
  };
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    if (!Shown(window, w) || isValue(w)) continue;
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
      if (!Qt::mightBeRichText(label->text())) take(label->text());
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
      take(button->text());
    } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
      take(group->title());
    } else if (const auto* tabs = qobject_cast<const QTabWidget*>(w)) {
      for (int i = 0; i < tabs->count(); ++i) take(tabs->tabText(i));
    }
  }
  captions.removeDuplicates();
  captions.removeAll(QString());
  return captions;
}

inline void ExpectCaptionsOnHelpPage(const QWidget& window, const QString& page,
                                     const std::vector<const QWidget*>& values = {}) {
  const QString text = HelpPageText(page);
  ASSERT_FALSE(text.isEmpty()) << page.toStdString();
  for (const QString& caption : ShownCaptions(window, values))
    EXPECT_TRUE(text.contains(caption)) << page.toStdString() << " lacks \"" << caption.toStdString() << "\"";
}

// Every help number `window` and its controls carry, whichever the means:
// the form's and the controls' own numbers and their what's-this numbers.
inline std::set<int> HelpNumbers(const QWidget& window) {
  std::set<int> numbers;
  const auto take = [&numbers](const QObject& o) {
    for (const char* name : {"HelpContextID", "hvHelpContext", "WhatsThisHelpID"}) {
      const QVariant value = o.property(name);
      if (value.isValid() && value.toInt() > 0) numbers.insert(value.toInt());
    }
  };
  take(window);
  for (const QWidget* child : window.findChildren<QWidget*>()) take(*child);
  return numbers;
}

// The window as its Help button opens it: `formNumber` has its own page,
// which names every caption the window shows, and every number of a control
// opens a page.
inline void ExpectHelpForWindow(const QWidget& window, int formNumber,
                                const std::vector<const QWidget*>& values = {}) {
  const auto page = hv::widgets::FindHelpContext(HelpPagesFolder(), formNumber);
  ASSERT_TRUE(page.has_value()) << "no page for " << formNumber;
  EXPECT_TRUE(page->anchor.isEmpty()) << formNumber << " is only an anchor on " << page->page.toStdString();
  ExpectCaptionsOnHelpPage(window, page->page, values);
  for (const int number : HelpNumbers(window))
    EXPECT_TRUE(hv::widgets::FindHelpContext(HelpPagesFolder(), number).has_value())
        << "no page for the number " << number << " of a control of " << formNumber;
}

}  // namespace hvtest
