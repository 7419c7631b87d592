// The keys a window holds and what holds each: the keys of its actions and
// shortcuts (those of its menus and of its document windows' own menus
// included), and the Alt+letter of each menu title, button, tab and
// labelled field it shows. Two holders of one key make the key do nothing
// (the toolkit calls it ambiguous) or only move the focus between them.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

#include <map>
#include <set>
#include <vector>

namespace hvtest {

struct HeldKey {
  QString key;     // as the menus show it in English ("Ctrl+W", "Alt+F")
  QString holder;  // the action's or control's name
  const QObject* object;
};

inline QString HolderName(const QObject& object, const QString& text) {
  if (!object.objectName().isEmpty()) return object.objectName();
  if (!text.isEmpty()) return text;
  return QString::fromLatin1(object.metaObject()->className());
}

// The Alt+letter a caption gives, none where it has no access key.
inline QString AltKeyOf(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (caption[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return QStringLiteral("Alt+") + caption[i + 1].toUpper();
  }
  return {};
}

// Whether `object` (an action or a shortcut) belongs to `window`: its
// nearest widget is in the window, or is a menu of a control in it.
inline bool BelongsTo(const QObject& object, const QWidget& window) {
  for (const QObject* o = object.parent(); o; o = o->parent()) {
    const auto* w = qobject_cast<const QWidget*>(o);
    if (!w) continue;
    if (const auto* menu = qobject_cast<const QMenu*>(w); menu && menu->parentWidget())
      return menu->parentWidget()->window() == &window;
    return w->window() == &window;
  }
  return false;
}

inline std::vector<HeldKey> KeysOf(const QWidget& window) {
  std::vector<HeldKey> keys;
  std::set<const QObject*> seen;
  auto add = [&](const QObject& holder, const QString& key, const QString& text) {
    if (!key.isEmpty()) keys.push_back({key, HolderName(holder, text), &holder});
  };
  for (const QAction* action : window.findChildren<QAction*>()) {
    if (!BelongsTo(*action, window) || !seen.insert(action).second) continue;
    for (const QKeySequence& key : action->shortcuts())
      add(*action, key.toString(QKeySequence::PortableText), action->text());
  }
  for (const QShortcut* shortcut : window.findChildren<QShortcut*>())
    if (BelongsTo(*shortcut, window))
      for (const QKeySequence& key : shortcut->keys()) add(*shortcut, key.toString(QKeySequence::PortableText), {});
  // The access keys of what the window shows.
  for (const QMenuBar* bar : window.findChildren<QMenuBar*>())
    if (bar->window() == &window && bar->isVisible())
      for (const QAction* title : bar->actions())
        if (title->isVisible()) add(*title, AltKeyOf(title->text()), title->text());
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    if (w->window() != &window || !w->isVisible()) continue;
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
      add(*button, AltKeyOf(button->text()), button->text());
    } else if (const auto* label = qobject_cast<const QLabel*>(w); label && label->buddy()) {
      add(*label, AltKeyOf(label->text()), label->text());
    } else if (const auto* tabs = qobject_cast<const QTabBar*>(w)) {
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i)) add(*tabs, AltKeyOf(tabs->tabText(i)), tabs->tabText(i));
    }
  }
  return keys;
}

// "Ctrl+W: ID_CloseProject, qt_close" for each key two holders share.
inline QStringList KeysHeldTwice(const QWidget& window) {
  std::map<QString, std::vector<const HeldKey*>> byKey;
  const std::vector<HeldKey> keys = KeysOf(window);
  for (const HeldKey& k : keys) byKey[k.key].push_back(&k);
  QStringList twice;
  for (const auto& [key, holders] : byKey) {
    if (holders.size() < 2) continue;
    QStringList names;
    for (const HeldKey* h : holders) names << h->holder;
    twice << key + QStringLiteral(": ") + names.join(QStringLiteral(", "));
  }
  return twice;
}

}  // namespace hvtest
