// Checks a real window against its help page: every caption the window shows
// (labels, buttons, check and option boxes, group and tab titles, its own
// title) stands on the page, as a reader finds it there.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace hvtest {

// The help pages of the main program beside the tests.
inline QString HelpPageText(const QString& page) {
  QFile file(QStringLiteral(HV_BIN_DIR "/help/varizove/") + page);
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

// The captions of `window` and of its children that are not hidden
// themselves (the pages of a tab widget count), but for the widgets in
// `values`, which show data rather than a caption (the window itself among
// them when its title holds data). Rich-text labels and texts without a
// letter are left out.
inline QStringList ShownCaptions(const QWidget& window, const std::vector<const QWidget*>& values = {}) {
  const auto isValue = [&values](const QWidget* w) { return std::find(values.begin(), values.end(), w) != values.end(); };
  QStringList captions;
  if (!isValue(&window)) captions << ReadableCaption(window.windowTitle());
  const auto take = [&captions](const QString& text) {
    const QString caption = ReadableCaption(text);
    if (caption.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) captions << caption;
  };
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    if (w->isHidden() || isValue(w)) continue;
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

}  // namespace hvtest
