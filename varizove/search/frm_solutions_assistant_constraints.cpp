// frmSolutionsAssistant: the constraints tab (the panel per standard, laid
// out across the tab, and the lighting-class queries; the categories and the
// fields' rules are the model's).
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

#include "engine/standards/standard_batch.h"
#include "platform/widgets/number_field.h"
#include "varizove/search/class_queries.h"
#include "varizove/search/frm_solutions_assistant.h"
#include "varizove/search/search_host.h"
#include "varizove/services/app_state.h"
#include "varizove/services/engine_error_text.h"
#include "varizove/services/status_messages.h"

namespace varizove {

namespace {

using hv::widgets::DecimalField;
using hv::widgets::WholeNumberField;
using mdlGlobal::ShowMessage;
using mdlGlobal::UIText;
using Q = Quantity;

// Builds the constraints tab without a Qt layout: each control carries a design rectangle in
// twips, and one last pass turns these into pixel geometry. BuildConstraints creates the controls,
// PlaceConstraintFields rewrites the rows' rectangles from the model's panel layout and shows the
// rows in use, and FitConstraintsTab measures and places everything. A rectangle changed later has
// no effect until FitConstraintsTab runs again. The two query handlers run a class assistant and
// pass its result to the model, unless it was cancelled.
constexpr int P(int twips) { return twips / 15; }

// Each control of the tab keeps its designed place in twips; the tab shows
// them stretched across as far as the widest caption or value needs.
constexpr char kDesignTwips[] = "designTwips";

// Only records the place; the widget does not move until FitConstraintsTab reads the property. The
// coordinates are relative to the widget's parent, so those of the hard shoulder rows count from
// the corner of pnlHS.
void Design(QWidget* w, int left, int top, int width, int height) {
  w->setProperty(kDesignTwips, QRect(left, top, width, height));
}

// The width `w` needs for its caption, or a number field for its widest
// value (a uniformity's 100.000 %); a field without a real bound, as an
// illuminance, for three figures and three decimals, the widest typed there.
int NeededWidth(const QWidget& w) {
  // Plain line edits, combo boxes and the group box fall through to 0, so they never force a
  // stretch and only follow it.
  if (const auto* field = qobject_cast<const hv::widgets::NumberField*>(&w)) {
    constexpr double kOpen = 1000;
    const hv::widgets::NumberRule& rule = field->Rule();
    // A bound of 1000 or more in size, either way, counts as open, and the field's own widest text
    // is then ignored.
    const bool open = std::fabs(rule.smallest) >= kOpen || std::fabs(rule.largest) >= kOpen;
    const QFontMetrics& metrics = w.fontMetrics();
    const int typed = metrics.horizontalAdvance(QStringLiteral("999.000"));
    return (open ? typed : std::max(typed, metrics.horizontalAdvance(field->WidestText()))) + 10;
  }
  if (qobject_cast<const QLabel*>(&w) || qobject_cast<const QAbstractButton*>(&w)) return w.sizeHint().width();
  return 0;
}

bool Between(hv::hvStandardType t, int low, int high) { return t >= low && t <= high; }

}  // namespace

void frmSolutionsAssistant::BuildConstraints() {
  pnlConstrains = new QWidget;
  pnlConstrains->setObjectName(QStringLiteral("pnlConstrains"));
  tabAssistant->addTab(pnlConstrains, QStringLiteral("C&onstraints"));
  QWidget* tab = pnlConstrains;
  const auto place = [](QWidget* w, const char* name, int left, int top, int width, int height) {
    w->setObjectName(QString::fromLatin1(name));
    Design(w, left, top, width, height);
  };
  chkApplicable = new QCheckBox(QStringLiteral("Applicable"), tab);
  place(chkApplicable, "chkApplicable", 75, 30, 1185, 240);
  lblCategory = new QLabel(QStringLiteral("Category :"), tab);
  place(lblCategory, "lblCategory", 90, 360, 915, 255);
  lblCategory->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblCategory->setEnabled(false);
  cboCategory = new QComboBox(tab);
  place(cboCategory, "cboCategory", 1065, 300, 6390, 315);
  cboCategory->setEnabled(false);
  txtDescription = new QLineEdit(tab);
  place(txtDescription, "txtDescription", 1065, 675, 6390, 315);
  const auto button = [&](const char* name, const char* text, int top) {
    auto* b = new QPushButton(QString::fromLatin1(text), tab);
    place(b, name, 7515, top, 1980, 345);
    // In a dialog push buttons are auto-default, and Enter typed in a field would click one of
    // them.
    b->setAutoDefault(false);
    return b;
  };
  cmdSaveConstraint = button("cmdSaveConstraint", "Save category", 270);
  cmdQueryConstraint = button("cmdQueryConstraint", "CEN category tool", 675);
  cmdQueryConstraint2 = button("cmdQueryConstraint2", "BS5489 category tool", 1080);
  cmdQueryConstraint->hide();
  cmdQueryConstraint2->hide();
  lblTolerance = new QLabel(QStringLiteral("Tolerance"), tab);
  place(lblTolerance, "lblTolerance", 2460, 1110, 735, 225);
  lblTolerance->setEnabled(false);
  lblPercent = new QLabel(QStringLiteral("%"), tab);
  place(lblPercent, "lblPercent", 3315, 1110, 165, 225);
  lblPercent->hide();
  lblPercent->setEnabled(false);
  pnlHS = new QGroupBox(QStringLiteral("Hard shoulder"), tab);
  place(pnlHS, "pnlHS", 7170, 1500, 2310, 1860);
  pnlHS->hide();

  for (int i = 0; i < kQuantities; ++i) {
    const auto q = static_cast<Q>(i);
    const QuantityInfo& info = Info(q);
    // Relies on the order of the enum: the quantities from LAve2 on are the hard shoulder's, and
    // the value of each quantity is also its index in rows_.
    QWidget* parent = q >= Q::LAve2 ? static_cast<QWidget*>(pnlHS) : tab;
    ConstraintRow& row = rows_[static_cast<std::size_t>(i)];
    const QString stem = QString::fromLatin1(info.name);
    const QString caption = info.text == 0 ? QStringLiteral("SR :") : QString::fromLatin1(info.design) + QStringLiteral(" :");
    row.label = new QLabel(caption, parent);
    row.label->setObjectName(QStringLiteral("lbl") + stem);
    row.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row.label->setEnabled(false);
    row.value = new DecimalField(parent);
    row.value->setObjectName(QStringLiteral("txt") + stem);
    row.tolerance = new WholeNumberField(parent);
    row.tolerance->setObjectName(QStringLiteral("txtTolerance") + stem);
    // A refusal names the row: the value by its caption, the tolerance after it.
    row.label->setBuddy(row.value);
    // A label has one buddy, taken by the value field, so the tolerance needs its caption set
    // explicitly.
    row.tolerance->SetCaption(QString::fromLatin1(info.design) + QStringLiteral(" tolerance (%)"));
    const RowPlace at = DesignPlace(q);
    Design(row.label, at.labelLeft, at.labelTop, at.labelWidth, 225);
    Design(row.value, at.valueLeft, at.valueTop, 645, 315);
    Design(row.tolerance, at.toleranceLeft, at.toleranceTop, 645, 315);
    row.label->hide();
    // The hard shoulder's fields need no hiding of their own: they stay out of sight as long as
    // pnlHS is hidden and appear with it.
    if (q < Q::LAve2) {
      row.value->hide();
      row.tolerance->hide();
    }
  }
  connect(cmdSaveConstraint, &QPushButton::clicked, this, [this] { cmdSaveConstraint_Click(); });
  connect(cmdQueryConstraint, &QPushButton::clicked, this, [this] { cmdQueryConstraint_Click(); });
  connect(cmdQueryConstraint2, &QPushButton::clicked, this, [this] { cmdQueryConstraint2_Click(); });
}

void frmSolutionsAssistant::cmdSaveConstraint_Click() { model_.SaveCategory(host_.ConstraintsFilename()); }

// --- The panel ------------------------------------------------------------------------------

void frmSolutionsAssistant::PlaceConstraintFields() {
  const auto batch = Batch();
  // Without a batch the tab keeps its fields and geometry as they are.
  if (!batch) return;
  const hv::hvStandardType type = batch->Type();
  // Must come before panelLayout is read below. The availability of the BS assistant is asked for
  // CEN 2004 only, as && stops at the first false.
  model_.PlacePanel(host_.ViewSR(), type == hv::hvCEN2004Standard && AssistantBSAvailable());
  if (Between(type, 1, 7)) {
    const PanelLayout& layout = model_.panelLayout;
    for (int i = 0; i < kQuantities; ++i) {
      const auto q = static_cast<Q>(i);
      const RowPlace& at = layout.place[static_cast<std::size_t>(i)];
      ConstraintRow& row = Row(q);
      Design(row.label, at.labelLeft, at.labelTop, at.labelWidth, 225);
      Design(row.value, at.valueLeft, at.valueTop, 645, 315);
      Design(row.tolerance, at.toleranceLeft, at.toleranceTop, 645, 315);
      // Showing the label is enough here: whether the row is seen depends on pnlHS.
      if (q >= Q::LAve2) {
        row.label->show();
        continue;
      }
      // This loop shows rows but hides none: a row skipped here keeps the visibility it had.
      if (q == Q::SR || !layout.visible[static_cast<std::size_t>(i)]) continue;
      for (QWidget* w : std::initializer_list<QWidget*>{row.label, row.value, row.tolerance}) w->show();
    }
    lblPercent->setVisible(layout.percentVisible);
    if (type == hv::hvCEN2004Standard) cmdQueryConstraint2->setVisible(layout.bsQueryVisible);
  }
  // Comes last because it reads the rectangles written above; it also runs for types outside 1 to
  // 7.
  FitConstraintsTab();
}

void frmSolutionsAssistant::FitConstraintsTab() {
  // One stretch for the whole tab keeps its rows, columns and frame in
  // their designed order and proportions.
  const QList<QWidget*> controls = pnlConstrains->findChildren<QWidget*>();
  // Starting from 1 means the tab can grow but never shrink below its design.
  double stretch = 1.0;
  for (const QWidget* w : controls) {
    const QRect design = w->property(kDesignTwips).toRect();
    // Skips widgets without a design rectangle, such as the inner parts of a combo box, and avoids
    // dividing by zero. Hidden controls are measured too. Example: a caption designed 735 twips
    // wide (49 pixels) that needs 70 pixels gives 70 * 15 / 735 = 1.43, and the 6390 twips of
    // cboCategory become 609 pixels instead of 426.
    if (design.width() > 0) stretch = std::max(stretch, NeededWidth(*w) * 15.0 / design.width());
  }
  const auto across = [stretch](int twips) { return static_cast<int>(std::lround(twips * stretch / 15)); };
  for (QWidget* w : controls) {
    const QRect design = w->property(kDesignTwips).toRect();
    if (design.isNull()) continue;
    // Left edges stretch with the widths, so neighbours do not run into each other; tops and
    // heights keep their designed size.
    w->setGeometry(across(design.left()), P(design.top()), across(design.width()), P(design.height()));
  }
  // A caption moved into another row keeps its own width (LAveM in the row
  // of EMin): it ends before its field, towards which it is aligned.
  for (const ConstraintRow& row : rows_) {
    const QRect field = row.value->geometry();
    QRect caption = row.label->geometry();
    // True when the caption starts left of the field, reaches into it and shares at least one
    // pixel row with it. Both rectangles have the same parent, so they compare directly.
    if (caption.right() >= field.left() && caption.left() < field.left() &&
        caption.bottom() >= field.top() && caption.top() <= field.bottom()) {
      // QRect's right edge is inclusive: with a field starting at 110 the caption ends at 108,
      // leaving column 109 free. Its left edge stays, so it gets narrower.
      caption.setRight(field.left() - 2);
      row.label->setGeometry(caption);
    }
  }
  // With no layout on the page, nothing else would ask for room for the controls. Unstretched this
  // is 636 pixels; a stretch of 1.25 makes it 795.
  pnlConstrains->setMinimumWidth(std::max(P(9540), across(9540)));
}

// --- The class queries ------------------------------------------------------------------------

void frmSolutionsAssistant::cmdQueryConstraint_Click() {
  auto made = CreateCENAssistant();
  if (!made) {
    ShowMessage(mdlGlobal::EngineErrorText(made.status()), mdlGlobal::kError);
    return;
  }
  CENClassAssistant& assistant = **made;
  // The captions are handed over before Start, so that the assistant has them when it opens.
  for (int i = 0; i < kCENCaptions; ++i) assistant.Ressource(i, UIText(CENCaptionText(i)));
  assistant.Start(host_.MainWindow());
  if (assistant.HasCancelled()) return;
  model_.MatchClass(assistant.CENClass());
}

void frmSolutionsAssistant::cmdQueryConstraint2_Click() {
  auto made = CreateBSAssistant();
  if (!made) {
    ShowMessage(mdlGlobal::EngineErrorText(made.status()), mdlGlobal::kError);
    return;
  }
  BSClassAssistant& assistant = **made;
  // Override cursors form a stack: each one set needs its restore, so no return may come between
  // these two calls.
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  assistant.start(host_.MainWindow());
  QApplication::restoreOverrideCursor();
  const std::optional<bool> cancelled = assistant.HasCancelled();
  // No answer counts as cancelled, and the constraints stay untouched.
  if (!cancelled || *cancelled) return;
  // The extension class is applied only once the main class has been matched.
  if (model_.MatchClass(assistant.CENClass())) model_.EmptyExtensionValues(assistant.ExtensionClass());
}

}  // namespace varizove
