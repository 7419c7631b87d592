/*
 * Types a text into a window's line edits and reports where a field ends up with something else.
 * Candidate texts are tried against the field's length limit and its rule or validator; the first
 * that passes is typed through simulated mouse and key events, then text and cursor are read back.
 * The window-wide pass repeats this after each tab page it opens, sharing one set of fields
 * already typed into. Queued events run between steps and may destroy widgets, hence the guarded
 * pointers.
 */
#include "support/typed_fields_check.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QValidator>

#include <set>
#include <vector>

#include "platform/widgets/field_rules.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/text_field.h"
#include "support/layout_check.h"

namespace hvtest {
namespace {

// The longest text the field lets a person type.
int LengthTaken(const QLineEdit& field) {
  int most = field.maxLength();
  // A text field's own limit counts only above 0, and the smaller of the two limits wins.
  if (const auto* text = qobject_cast<const hv::widgets::TextField*>(&field); text && text->MaxLength() > 0)
    most = std::min(most, text->MaxLength());
  return most;
}

// Whether the field lets each key of `text` through, as it is typed.
bool Takes(const QLineEdit& field, const QString& text) {
  // A number field is judged by its rule, on the whole text at once; its validator is not asked.
  if (const auto* number = qobject_cast<const hv::widgets::NumberField*>(&field))
    return hv::widgets::AcceptedInput(text, number->Rule(), field.locale().decimalPoint()).has_value();
  const QValidator* validator = field.validator();
  if (!validator) return true;
  for (int n = 1; n <= text.size(); ++n) {
    QString typed = text.left(n);
    int cursor = n;
    // For "-12" this asks about "-", "-1" and "-12"; an intermediate answer passes, as the text is
    // only half typed.
    if (validator->validate(typed, cursor) == QValidator::Invalid) return false;
  }
  return true;
}

bool Typable(const QLineEdit& field) {
  return field.isVisible() && field.isEnabled() && !field.isReadOnly() && field.focusPolicy() != Qt::NoFocus;
}

}  // namespace

QString TextToType(const QLineEdit& field) {
  const QString separator = field.locale().decimalPoint();
  // Letters, then numbers from the common to the rare; each but the last
  // reads otherwise backwards.
  const QString tries[] = {QStringLiteral("abcdef"), QStringLiteral("12"),  QStringLiteral("1") + separator + '5',
                           QStringLiteral("0") + separator + QStringLiteral("25"),
                           QStringLiteral("-12"),    QStringLiteral("150"), QStringLiteral("2000"),
                           QStringLiteral("3")};
  for (const QString& t : tries) {
    // Cut before the test, so that what is tested is what gets typed: a limit of 3 turns "abcdef"
    // into "abc".
    const QString text = t.left(LengthTaken(field));
    if (Takes(field, text)) return text;
  }
  return {};
}

QString TypedFieldFinding(QLineEdit& field) {
  const QString text = TextToType(field);
  if (text.isEmpty()) return QStringLiteral("takes none of the texts tried");
  QPointer<QLineEdit> alive(&field);
  QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(3, field.height() / 2));
  QApplication::processEvents();
  if (!alive) return QStringLiteral("went away when clicked");
  if (!field.hasFocus()) field.setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  // Selecting all makes the first key replace the old content, which would otherwise stay mixed
  // into the text read back.
  QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(&field, text);
  // Work the window queued on the way runs as it would between keys.
  QApplication::processEvents();
  if (!alive) return QStringLiteral("went away while typed into");
  if (field.text() != text)
    return QStringLiteral("typed \"%1\", shows \"%2\"").arg(text, field.text());
  // Catches a refresh that puts back the same text but moves the cursor.
  if (field.cursorPosition() != text.size())
    return QStringLiteral("typed \"%1\", the cursor stands at %2").arg(text).arg(field.cursorPosition());
  return {};
}

QStringList TypedFieldFindings(QWidget& window, const std::function<bool(const QLineEdit&)>& skip) {
  QStringList findings;
  std::set<const QLineEdit*> typed;
  const auto typeShown = [&] {
    QApplication::processEvents();
    // The focus chain's order, as Tab goes through the window.
    std::vector<QPointer<QLineEdit>> fields;
    for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain())
      if (auto* edit = qobject_cast<QLineEdit*>(w); edit && window.isAncestorOf(edit)) fields.emplace_back(edit);
    for (const QPointer<QLineEdit>& field : fields) {
      // A field that is not typable now is not marked, so a later page's pass can still type into
      // it.
      if (!field || typed.count(field) || !Typable(*field) || (skip && skip(*field))) continue;
      typed.insert(field);
      // Taken before typing, which may destroy the field.
      const QString path = layout::PathOf(*field, window);
      if (const QString finding = TypedFieldFinding(*field); !finding.isEmpty()) findings << path + ": " + finding;
    }
  };
  typeShown();
  std::vector<QPointer<QTabWidget>> allTabs;
  for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) allTabs.emplace_back(tabs);
  for (const QPointer<QTabWidget>& tabs : allTabs) {
    if (!tabs) continue;
    for (int page = 0; page < tabs->count(); ++page) {
      if (!tabs->isTabEnabled(page) || !tabs->isTabVisible(page)) continue;
      tabs->setCurrentIndex(page);
      typeShown();
    }
  }
  return findings;
}

}  // namespace hvtest
