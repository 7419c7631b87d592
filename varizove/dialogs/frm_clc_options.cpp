/*
 * Builds the calculation-options window and keeps its widgets in step with one CalculationOptions
 * value. A user's tick and a caller's setter both change that value first and then call Show,
 * which puts the whole state on the widgets, so a tick that a rule sets or clears on another box
 * appears at once. A typed height or factor goes into the value without a Show. Ok closes only
 * when the number fields pass their check, while reject records the cancellation before it closes.
 */
#include "varizove/dialogs/frm_clc_options.h"

#include <algorithm>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/widgets/number_field.h"
#include "platform/widgets/small_controls.h"
#include "varizove/dialogs/help_context.h"
#include "varizove/services/app_state.h"
#include "varizove/services/field_ranges.h"
#include "varizove/services/help.h"

namespace mdlGlobal {

namespace {

// Takes the caption from the language texts, with the English one as the fallback. The two
// illuminance captions are joined from text 2302 and a side text; if either is missing the whole
// English caption is used, so that no empty brackets appear. Index 7, the ILE box, is served by
// the default case.
QString BoxCaption(int index) {
  const auto illuminance = [](int side, const char* design) {
    const QString name = UIText(2302);
    const QString which = UIText(side);
    if (name.isEmpty() || which.isEmpty()) return QString::fromLatin1(design);
    return name + QStringLiteral(" (") + which + QLatin1Char(')');
  };
  switch (index) {
    case kBoxLuminance: return UIText(2303, QStringLiteral("Luminance"));
    case kBoxHorizontal: return illuminance(2306, "Illuminance (Z positive)");
    case kBoxVertical: return illuminance(2307, "Illuminance (Y positive)");
    case kBoxHemispherical: return UIText(2305, QStringLiteral("Hemi-spherical"));
    case kBoxSemiCylindrical: return UIText(2304, QStringLiteral("Semi-cylindrical"));
    case kBoxTI: return UIText(2308, QStringLiteral("TI"));
    case kBoxSR: return UIText(2309, QStringLiteral("SR"));
    default: return UIText(2312, QStringLiteral("ILE TR28 Test Grid"));
  }
}

// The colon is added to the language text only, as the design captions passed in, such as "Height
// :", already end with one.
QString FieldLabel(int id, const char* design) {
  const QString text = UIText(id);
  return text.isEmpty() ? QString::fromLatin1(design) : text + QStringLiteral(" :");
}

}  // namespace

frmCLCOptions::frmCLCOptions(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmCLCOptions"));
  setWindowTitle(UIText(2301, QStringLiteral("Calculation Option")));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  SetHelpContextID(this, kHelpContext);

  auto* layout = new QHBoxLayout(this);
  auto* left = new QGridLayout;
  layout->addLayout(left, 1);

  mode_ = new hv::widgets::OptionArray({UIText(2310, QStringLiteral("Model A")), UIText(2311, QStringLiteral("Model B"))},
                                       this);
  auto* modes = new QHBoxLayout(mode_);
  modes->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 2; ++i) {
    modes->addWidget(mode_->Button(i));
    SetHelpContextID(mode_->Button(i), 13002 + i);
  }
  (void)mode_->Select(1);
  // The two choices stay out of the user's reach, so the mode is the model's default of 1 or what
  // SetMode gives.
  mode_->setEnabled(false);
  mode_->hide();
  connect(mode_, &hv::widgets::OptionArray::clicked, this, [this](int index) { options_.Mode = index; });

  for (int i = 0; i < kCalculationBoxes; ++i) {
    auto* box = new QCheckBox(BoxCaption(i), this);
    box->setObjectName(QStringLiteral("chkCalculation%1").arg(i));
    // Boxes 0 to 5 take topics 13001 to 13006; boxes 6 and 7 share 13007, which the height and
    // factor fields use too.
    SetHelpContextID(box, 13001 + std::min(i, 6));
    boxes_[static_cast<std::size_t>(i)] = box;
    connect(box, &QCheckBox::toggled, this, [this, i](bool ticked) {
      // setChecked in Show emits toggled as well. Without this return a box cleared by a rule
      // would start a nested Show, whose end would reset showing_ while the outer one still has
      // fields to fill.
      if (showing_) return;
      options_.SetBox(i, ticked);
      Show();
    });
    // The ILE box waits for row 7, where its fields stand beside it. Box 0 spans one column, which
    // leaves the rest of its row to the mode buttons.
    if (i < kBoxILE) left->addWidget(box, i, 0, 1, i == 0 ? 1 : 4);
  }
  left->addWidget(mode_, 0, 1, 1, 3, Qt::AlignRight);

  const auto field = [this](mdlGlobal::Quantity quantity) {
    const mdlGlobal::QuantityRange& range = mdlGlobal::RangeOf(quantity);
    auto* f = new hv::widgets::DecimalField(this);
    (void)f->SetRange(range.smallest, range.largest);
    (void)f->SetDecimals(range.decimals);
    // An emptied field is left for the check at Ok to refuse; until then the reactions below keep
    // 0 for it in the model.
    f->SetMayBeEmpty(false);
    // Wide enough for any value it takes: the grid's column would otherwise
    // shrink it below its own text.
    int widest = 0;
    // Both ends are measured because the smaller one can be the longer text: with two decimals,
    // -100.00 needs more room than 100.00.
    for (const double bound : {range.smallest, range.largest})
      widest = std::max(widest, f->fontMetrics().horizontalAdvance(QString::number(bound, 'f', range.decimals)));
    f->setMinimumWidth(widest + 16);
    return f;
  };
  height_ = field(mdlGlobal::Quantity::PlaneHeight);
  mf_ = field(mdlGlobal::Quantity::MaintenanceFactor);
  SetHelpContextID(height_, 13007);
  SetHelpContextID(mf_, 13007);
  connect(height_, &hv::widgets::NumberField::changed, this, [this] {
    if (!showing_) options_.Height = height_->Value().value_or(0.0);
  });
  connect(mf_, &hv::widgets::NumberField::changed, this, [this] {
    if (!showing_) options_.MF = mf_->Value().value_or(0.0);
  });
  // The texts 2313 and 2314 once meant for these labels hold "Model" and
  // "Quantities to calculate" in every language table: the plain "Height"
  // and "MF" of the same tables are used instead.
  lblHeight_ = new QLabel(FieldLabel(955, "Height :"), this);
  lblUnit_ = new QLabel(UIText(64, QStringLiteral("m")), this);
  lblMF_ = new QLabel(FieldLabel(1362, "MF :"), this);
  left->addWidget(boxes_[kBoxILE], 7, 0);
  left->addWidget(lblHeight_, 7, 1);
  left->addWidget(height_, 7, 2);
  left->addWidget(lblUnit_, 7, 3);
  left->addWidget(lblMF_, 8, 1);
  left->addWidget(mf_, 8, 2);

  auto* buttons = new QVBoxLayout;
  layout->addLayout(buttons);
  ok_ = new QPushButton(UIText(59, QStringLiteral("Ok")), this);
  cancel_ = new QPushButton(UIText(61, QStringLiteral("Cancel")), this);
  help_ = new QPushButton(UIText(62, QStringLiteral("Help")), this);
  ok_->setObjectName(QStringLiteral("cmdOk"));
  cancel_->setObjectName(QStringLiteral("cmdCancel"));
  help_->setObjectName(QStringLiteral("cmdHelp"));
  SetHelpContextID(ok_, 100);
  SetHelpContextID(cancel_, 102);
  SetHelpContextID(help_, 103);
  ok_->setDefault(true);
  for (QPushButton* button : {ok_, cancel_, help_}) buttons->addWidget(button);
  buttons->addStretch();
  connect(ok_, &QPushButton::clicked, this, [this] {
    if (!hv::widgets::CheckNumberFields(*this)) return;
    // Clears what an earlier run of the same dialog, ended by Cancel, may have left.
    Cancel = false;
    done(Accepted);
  });
  connect(cancel_, &QPushButton::clicked, this, &frmCLCOptions::reject);
  connect(help_, &QPushButton::clicked, this, [] { ShowHelpContext(kHelpContext); });
  // Brings the widgets to the model's starting state: two boxes disabled, the ILE box hidden and
  // Ok disabled, since no box is ticked yet.
  Show();
}

void frmCLCOptions::SetBox(int index, bool ticked) {
  options_.SetBox(index, ticked);
  Show();
}

void frmCLCOptions::SetBoxEnabled(int index, bool enabled) {
  options_.SetBoxEnabled(index, enabled);
  Show();
}

void frmCLCOptions::SetBoxShown(int index, bool shown) {
  options_.SetBoxShown(index, shown);
  Show();
}

void frmCLCOptions::SetIleFieldsShown(bool shown) {
  options_.IleFieldsShown = shown;
  Show();
}

// A caller that also changes the ILE box must do so first, because a change of its tick resets the
// height to 0 and the factor to 1.
void frmCLCOptions::SetHeight(double height) {
  options_.Height = height;
  Show();
}

void frmCLCOptions::SetMF(double mf) {
  options_.MF = mf;
  Show();
}

void frmCLCOptions::SetMode(int mode) {
  // Any value but 0 becomes 1, so the option array is only ever asked for one of its two buttons.
  options_.Mode = mode == 0 ? 0 : 1;
  Show();
}

// The widgets take the model's state; their own notifications are held
// meanwhile, so that showing a state is not taken for the user's change.
void frmCLCOptions::Show() {
  showing_ = true;
  for (int i = 0; i < kCalculationBoxes; ++i) {
    const OptionBox& state = options_.Box(i);
    QCheckBox* box = boxes_[static_cast<std::size_t>(i)];
    box->setChecked(state.ticked);
    box->setEnabled(state.enabled);
    box->setVisible(state.shown);
  }
  // The list's type is spelled out because the labels and number fields are pointers to different
  // classes.
  for (QWidget* w : std::initializer_list<QWidget*>{lblHeight_, height_, lblUnit_, lblMF_, mf_}) {
    w->setVisible(options_.IleFieldsShown);
    w->setEnabled(options_.IleFieldsEnabled());
  }
  (void)height_->SetValue(options_.Height);
  (void)mf_->SetValue(options_.MF);
  (void)mode_->Select(options_.Mode);
  ok_->setEnabled(options_.OkEnabled());
  showing_ = false;
}

void frmCLCOptions::reject() {
  // Set before the base call, so that a slot on the dialog's rejected or finished signal already
  // reads it.
  Cancel = true;
  QDialog::reject();
}

void frmCLCOptions::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    const int context = HelpContextAt(focusWidget());
    // A context of 0 stands for no topic at the focused widget, and the dialog's own topic is
    // shown instead.
    ShowHelpContext(context != 0 ? context : kHelpContext);
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace mdlGlobal
