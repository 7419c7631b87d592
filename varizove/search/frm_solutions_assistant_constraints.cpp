// frmSolutionsAssistant: the constraints tab (the panel per standard, the
// categories of the constraints file, the change handling of the fields and
// the lighting-class queries).
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

#include "engine/core/stream.h"
#include "engine/standards/constraint.h"
#include "engine/standards/constraints.h"
#include "engine/standards/standard_batch.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/presenter.h"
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

constexpr int P(int twips) { return twips / 15; }

// Each control of the tab keeps its designed place in twips; the tab shows
// them stretched across as far as the widest caption or value needs.
constexpr char kDesignTwips[] = "designTwips";

void Design(QWidget* w, int left, int top, int width, int height) {
  w->setProperty(kDesignTwips, QRect(left, top, width, height));
}

// The width `w` needs for its caption, or a number field for 99.000.
int NeededWidth(const QWidget& w) {
  if (qobject_cast<const hv::widgets::NumberField*>(&w))
    return w.fontMetrics().horizontalAdvance(QStringLiteral("99.000")) + 10;
  if (qobject_cast<const QLabel*>(&w) || qobject_cast<const QAbstractButton*>(&w)) return w.sizeHint().width();
  return 0;
}

hv::Text EngineText(const QString& text) { return text.toStdU16String(); }
QString TextOf(const hv::Text& text) { return text ? QString::fromStdU16String(*text) : QString(); }

bool Between(hv::hvStandardType t, int low, int high) { return t >= low && t <= high; }

void Warn(std::int32_t text, const char* design) {
  (void)hv::widgets::ShowMessage(UIText(text, QString::fromLatin1(design)), mdlGlobal::BrandText(51),
                                 hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Warning);
}

QStringList EntriesOf(const QComboBox& list) {
  QStringList texts;
  for (int i = 0; i < list.count(); ++i) texts << list.itemText(i);
  return texts;
}

// A constraint's content kept aside, to be put back when a save fails.
std::optional<hv::MemoryStream> Snapshot(hv::Constraint& c) {
  hv::MemoryStream copy;
  if (c.Save(copy, false).failed()) return std::nullopt;
  copy.Seek(0);
  return copy;
}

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
    (void)row.value->SetDecimals(3);
    row.tolerance = new WholeNumberField(parent);
    row.tolerance->setObjectName(QStringLiteral("txtTolerance") + stem);
    const RowPlace at = DesignPlace(q);
    Design(row.label, at.labelLeft, at.labelTop, at.labelWidth, 225);
    Design(row.value, at.valueLeft, at.valueTop, 645, 315);
    Design(row.tolerance, at.toleranceLeft, at.toleranceTop, 645, 315);
    row.label->hide();
    if (q < Q::LAve2) {
      row.value->hide();
      row.tolerance->hide();
    }
    connect(row.value, &DecimalField::changed, this, [this, q] { ValueChanged(q); });
    connect(row.tolerance, &WholeNumberField::changed, this, [this, q] { ToleranceChanged(q); });
  }
  connect(chkApplicable, &QCheckBox::clicked, this, [this] { chkApplicable_Click(); });
  connect(cboCategory, qOverload<int>(&QComboBox::activated), this, [this] { cboCategory_Click(); });
  connect(cmdSaveConstraint, &QPushButton::clicked, this, [this] { cmdSaveConstraint_Click(); });
  connect(cmdQueryConstraint, &QPushButton::clicked, this, [this] { cmdQueryConstraint_Click(); });
  connect(cmdQueryConstraint2, &QPushButton::clicked, this, [this] { cmdQueryConstraint2_Click(); });
}

// --- Categories ---------------------------------------------------------------------------

void frmSolutionsAssistant::FillCategories(hv::Constraints& constraints, QComboBox& list,
                                           const hv::StandardBatch& batch) {
  const QSignalBlocker block(&list);
  list.clear();
  list.addItem(UIText(1470, QStringLiteral("Free")), 0);
  list.setCurrentIndex(-1);
  categoriesUnreadable_ = false;
  constraints.Type(batch.Type() == hv::hvCENStandard ? hv::hvCEN2004Standard : batch.Type());
  const QString file = host_.ConstraintsFilename();
  const hv::Status loaded = constraints.Load(EngineText(file));
  const auto all = loaded.ok() ? constraints.NewEnum_() : hv::Result<std::vector<std::shared_ptr<hv::Constraint>>>(loaded);
  if (!all) {
    // Whether the file is there is asked of the file system: the engine
    // answers "not found" also for a file that is no constraints file.
    categoriesUnreadable_ = !file.isEmpty() && QFileInfo(file).exists();
    hv::widgets::Beep();
    return;
  }
  for (const auto& c : *all) list.addItem(TextOf(c->Category()), c->Locked() ? 1 : 0);
  list.setCurrentIndex(-1);
}

void frmSolutionsAssistant::SaveCategory(hv::Constraints& constraints) {
  const int selected = cboCategory->currentIndex();
  if (selected < 0) return;
  QString name = cboCategory->itemText(selected);
  if (selected == 0) {
    const auto answer = hv::widgets::AskInput(UIText(1465, QStringLiteral("Name")),
                                              UIText(1466, QStringLiteral("Constraint Name")), QString());
    name = answer.value_or(QString());
    if (name.isEmpty()) return;
    if (name == UIText(1470, QStringLiteral("Free"))) return Warn(1467, "You can't use this name");
  }
  const auto all = constraints.NewEnum_();
  std::shared_ptr<hv::Constraint> found;
  if (all)
    for (const auto& c : *all)
      if (TextOf(c->Category()).toUpper() == name.toUpper()) {
        found = c;
        break;
      }
  if (found && found->Locked()) return Warn(1468, "This constraint is locked !");
  if (found && hv::widgets::ShowMessage(UIText(1469, QStringLiteral("Override the category ?")),
                                        mdlGlobal::BrandText(51), hv::widgets::MessageButtons::YesNo,
                                        hv::widgets::MessageIcon::Question) != hv::widgets::MessageAnswer::Yes)
    return;
  const QString file = host_.ConstraintsFilename();
  if (categoriesUnreadable_) {
    ShowMessage(UIText(6111, QStringLiteral("The file of constraints is not found or is not valid")),
                mdlGlobal::kError);
    return;
  }
  const hv::hvStandardType type = constraints.Type();
  // The panel goes into a scratch constraint first: a value the engine
  // refuses leaves the collection, the list and the file as they were.
  const auto write = [&](hv::Constraint& c) -> hv::Status {
    HV_TRY(c.Locked(false));
    HV_TRY(PanelToConstraint(c, type));
    return c.Category(EngineText(name));
  };
  const auto scratch = hv::Constraint::Create();
  hv::Status status = scratch->Applicable(true);
  if (status.ok()) status = write(*scratch);
  std::optional<hv::MemoryStream> before;
  std::shared_ptr<hv::Constraint> target = found;
  if (status.ok() && found) {
    before = Snapshot(*found);
    status = write(*found);
  } else if (status.ok()) {
    const auto added = constraints.Add();
    status = added.status();
    if (added) {
      target = *added;
      status = write(*target);
    }
  }
  if (status.ok()) status = constraints.Save(EngineText(file));
  if (status.failed()) {
    if (found && before) found->Load(*before).ignore();
    if (!found && target) {
      const auto count = constraints.Count();
      if (count) constraints.Remove(*count - 1).ignore();
    }
    ShowMessage(mdlGlobal::EngineErrorText(status), mdlGlobal::kError);
    return;
  }
  if (!found) cboCategory->addItem(name, 0);
  const int entry = FindCategoryEntry(EntriesOf(*cboCategory), name);
  if (entry > 0) SelectCategory(entry);
}

// --- The panel ------------------------------------------------------------------------------

void frmSolutionsAssistant::PlaceConstraintFields(hv::StandardBatch& batch) {
  {
    const QSignalBlocker block(chkApplicable);
    chkApplicable->setChecked(batch.Constraint()->Applicable());
  }
  const hv::hvStandardType type = batch.Type();
  if (Between(type, 1, 7)) {
    const bool cen2004 = type == hv::hvCEN2004Standard;
    const auto hardShoulder = cen2004 ? batch.HasAEmergency() : hv::Result<bool>(false);
    const PanelLayout layout = LayoutFor(type, host_.ViewSR(), hardShoulder && *hardShoulder,
                                         cen2004 && AssistantBSAvailable());
    for (int i = 0; i < kQuantities; ++i) {
      const auto q = static_cast<Q>(i);
      const RowPlace& at = layout.place[static_cast<std::size_t>(i)];
      ConstraintRow& row = Row(q);
      Design(row.label, at.labelLeft, at.labelTop, at.labelWidth, 225);
      Design(row.value, at.valueLeft, at.valueTop, 645, 315);
      Design(row.tolerance, at.toleranceLeft, at.toleranceTop, 645, 315);
      if (q >= Q::LAve2) {
        row.label->show();
        continue;
      }
      if (!layout.visible[static_cast<std::size_t>(i)]) continue;
      for (QWidget* w : std::initializer_list<QWidget*>{row.label, row.value, row.tolerance}) w->show();
    }
    if (type == hv::hvBS2Standard || type == hv::hvCIE140Standard ||
        type == hv::hvCENStandard || cen2004) {
      const bool sr = layout.visible[static_cast<std::size_t>(Q::SR)];
      const ConstraintRow& row = Row(Q::SR);
      for (QWidget* w : std::initializer_list<QWidget*>{row.label, row.value, row.tolerance}) w->setVisible(sr);
    }
    lblPercent->setVisible(layout.percentVisible);
    if (cen2004) {
      cmdQueryConstraint2->setVisible(layout.bsQueryVisible);
      pnlHS->setVisible(layout.hardShoulderFrame);
    }
  }
  FitConstraintsTab();
  EnableConstraint(batch, chkApplicable->isChecked(), true);
}

void frmSolutionsAssistant::FitConstraintsTab() {
  // One stretch for the whole tab keeps its rows, columns and frame in
  // their designed order and proportions.
  const QList<QWidget*> controls = pnlConstrains->findChildren<QWidget*>();
  double stretch = 1.0;
  for (const QWidget* w : controls) {
    const QRect design = w->property(kDesignTwips).toRect();
    if (design.width() > 0) stretch = std::max(stretch, NeededWidth(*w) * 15.0 / design.width());
  }
  const auto across = [stretch](int twips) { return static_cast<int>(std::lround(twips * stretch / 15)); };
  for (QWidget* w : controls) {
    const QRect design = w->property(kDesignTwips).toRect();
    if (design.isNull()) continue;
    w->setGeometry(across(design.left()), P(design.top()), across(design.width()), P(design.height()));
  }
  pnlConstrains->setMinimumWidth(std::max(P(9540), across(9540)));
}

void frmSolutionsAssistant::EnableConstraint(hv::StandardBatch& batch, bool enabled, bool loadValues) {
  Loading = true;
  lblCategory->setEnabled(enabled);
  cboCategory->setEnabled(enabled);
  const hv::hvStandardType type = batch.Type();
  EnableConstraintFields(enabled, type);
  if (Between(type, 1, 7)) {
    if (!enabled) {
      SelectCategory(-1);
      const auto set = ClearSetOf(type);
      for (Q q : set) Row(q).value->Empty();
      for (Q q : set) Row(q).tolerance->Empty();
    } else if (loadValues) {
      ConstraintToPanel(*batch.Constraint(), type);
    } else {
      for (Q q : ClearSetOf(type)) Row(q).tolerance->SetValue(0);
      SelectCategory(0);
    }
  }
  Loading = false;
}

void frmSolutionsAssistant::EnableConstraintFields(bool enabled, hv::hvStandardType type) {
  if (!Between(type, 1, 7)) return;
  for (Q q : EnableSetOf(type)) {
    const ConstraintRow& row = Row(q);
    for (QWidget* w : std::initializer_list<QWidget*>{row.label, row.value, row.tolerance}) w->setEnabled(enabled);
  }
  lblTolerance->setEnabled(enabled);
  lblPercent->setEnabled(enabled);
  if (type == hv::hvCENStandard || type == hv::hvCEN2004Standard || type == hv::hvCIE140Standard)
    cmdQueryConstraint->setEnabled(enabled);
  if (type == hv::hvCENStandard || type == hv::hvCEN2004Standard) cmdQueryConstraint2->setEnabled(enabled);
  if (type == hv::hvCEN2004Standard) pnlHS->setEnabled(enabled);
}

PanelValues frmSolutionsAssistant::Panel() const {
  PanelValues panel;
  for (int i = 0; i < kQuantities; ++i) {
    const ConstraintRow& row = rows_[static_cast<std::size_t>(i)];
    panel.rows[static_cast<std::size_t>(i)] = {row.value->Value(), row.tolerance->Value()};
  }
  return panel;
}

hv::Status frmSolutionsAssistant::PanelToConstraint(hv::Constraint& constraint, hv::hvStandardType type) const {
  return varizove::PanelToConstraint(Panel(), EngineText(cboCategory->currentText()),
                                     EngineText(txtDescription->text()), SRVisible(), constraint, type);
}

void frmSolutionsAssistant::ConstraintToPanel(const hv::Constraint& constraint, hv::hvStandardType type) {
  const bool before = Loading;
  Loading = true;
  PanelValues panel = Panel();
  ConstraintToRows(constraint, type, panel);
  for (Q q : BlockOf(type)) {
    const PanelRow& row = panel[q];
    if (row.value) (void)Row(q).value->SetText(SingleFieldText(static_cast<float>(*row.value)));
    else Row(q).value->Empty();
    Row(q).tolerance->SetValue(row.tolerance);
  }
  const SwitchUpdate update = SwitchesFromConstraint(constraint, type, chkHS->isChecked());
  for (std::size_t s = 0; s < update.to.size(); ++s)
    if (update.to[s]) Calc.on[s] = *update.to[s];
  if (type == hv::hvCENStandard || type == hv::hvCIE140Standard || type == hv::hvCEN2004Standard) {
    ShowRoadSurfaceFields(Calc[CalcSwitch::Luminance]);
    if (type == hv::hvCEN2004Standard && !Calc[CalcSwitch::Luminance]) (void)txtCount->SetText(QStringLiteral("1"));
  }
  txtDescription->setText(TextOf(constraint.Description()));
  const int entry = FindCategoryEntry(EntriesOf(*cboCategory), TextOf(constraint.Category()));
  if (entry >= 0) SelectCategory(entry, true);
  Loading = before;
}

void frmSolutionsAssistant::ValueChanged(Quantity q) {
  if (!Loading && !Row(q).value->IsEmpty()) Calc[Info(q).calc] = true;
  ResetCategory();
}

void frmSolutionsAssistant::ToleranceChanged(Quantity) { ResetCategory(); }

// --- The class queries ------------------------------------------------------------------------

void frmSolutionsAssistant::EmptyQueryFields() {
  static constexpr Q kValues1[] = {Q::EMin, Q::EAve, Q::LMin, Q::LAve, Q::EUo, Q::Uo, Q::Ul, Q::TI};
  static constexpr Q kValues2[] = {Q::SR, Q::VEMin, Q::VEAve, Q::SEMin, Q::SEAve, Q::CEMin, Q::CEAve};
  for (Q q : kValues1) Row(q).value->Empty();
  for (Q q : kValues1) Row(q).tolerance->Empty();
  for (Q q : kValues2) Row(q).value->Empty();
  for (Q q : kValues2) Row(q).tolerance->Empty();
}

bool frmSolutionsAssistant::MatchClass(const QString& className) {
  const int entry = FindCategoryEntry(EntriesOf(*cboCategory), className);
  if (entry >= 1) {
    EmptyQueryFields();
    SelectCategory(-1);
    SelectCategory(entry);
    return true;
  }
  // Nothing the user typed is lost to a class the file does not hold.
  SelectCategory(0);
  ShowMessage(QStringLiteral("The constraints file has no category \"%1\" for this standard").arg(className),
              mdlGlobal::kError);
  return false;
}

void frmSolutionsAssistant::cmdQueryConstraint_Click() {
  auto made = CreateCENAssistant();
  if (!made) {
    ShowMessage(mdlGlobal::EngineErrorText(made.status()), mdlGlobal::kError);
    return;
  }
  CENClassAssistant& assistant = **made;
  for (int i = 0; i < kCENCaptions; ++i) assistant.Ressource(i, UIText(CENCaptionText(i)));
  assistant.Start(host_.MainWindow());
  if (assistant.HasCancelled()) return;
  Loading = true;
  MatchClass(assistant.CENClass());
  Loading = false;
}

void frmSolutionsAssistant::cmdQueryConstraint2_Click() {
  auto made = CreateBSAssistant();
  if (!made) {
    ShowMessage(mdlGlobal::EngineErrorText(made.status()), mdlGlobal::kError);
    return;
  }
  BSClassAssistant& assistant = **made;
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  assistant.start(host_.MainWindow());
  QApplication::restoreOverrideCursor();
  const std::optional<bool> cancelled = assistant.HasCancelled();
  if (!cancelled || *cancelled) return;
  Loading = true;
  if (MatchClass(assistant.CENClass())) {
    const auto empty = [this](std::initializer_list<Q> qs) {
      for (Q q : qs) Row(q).value->Empty();
    };
    switch (assistant.ExtensionClass()) {
      case 0: empty({Q::VEMin, Q::VEAve, Q::CEMin, Q::CEAve}); break;
      case 1: empty({Q::CEMin, Q::CEAve}); break;
      case 2: empty({Q::VEMin, Q::VEAve}); break;
      default: break;
    }
  }
  Loading = false;
}

}  // namespace varizove
