/*
 * Turns a road model into a dialog and user input back into calls on that model. The constructor
 * creates the widgets once, gives the model hooks for closing, redrawing, focus and the options
 * dialog, and then loads it. Button and list events go through a guarded handler, number and text
 * entries are written to the model's fields, and both routes end in Sync. Sync rewrites every
 * widget from the model and then runs the layout passes, each of which relies on the places left
 * by the one before. The flag syncing_ separates the user's changes from those Sync makes itself.
 */
#include "varizove/standard/frm_standard_assistant.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <optional>

#include "controls/statebutton/state_button.h"
#include "platform/widgets/modal_run.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/text_field.h"
#include "varizove/dialogs/frm_clc_options.h"
#include "varizove/dialogs/help_context.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/entry_refusal.h"
#include "varizove/services/form_procedures.h"
#include "varizove/dialogs/dialog_layout.h"
#include "varizove/services/caption_placement.h"
#include "varizove/services/field_clearance.h"
#include "varizove/services/road_pictures.h"
#include "varizove/standard/standard_pictures.h"
#include "varizove/standard/standard_tables.h"

namespace varizove::standard {

namespace {

using hv::statebutton::StateButton;
using namespace hv::roadpictures;

constexpr int kButtonWidth = 52, kButtonHeight = 36, kPanelLeft = 8, kPictureLeft = 120, kPictureTop = 8;
// The bottom row starts below the picture and its caption band, with a gap of 8 pixels, so a
// taller picture pushes the buttons and the window's lower edge down with it.
constexpr int kBottomRow = kPictureTop + hv::roadpictures::kRoadPictureHeight + mdlGlobal::kCaptionBand + 8;
// The captions print in black where that reads on what lies under them.
const QColor kCaptionInk(Qt::black);

// The calculation-options dialog of the program, centred over the assistant.
class FormOptions final : public OptionsDialog {
 public:
  // The size is settled before PlaceForm runs, since a place worked out from an earlier size would
  // no longer fit the dialog.
  explicit FormOptions(QWidget* caller) : dialog_(caller) {
    dialog_.adjustSize();
    mdlGlobal::PlaceForm(&dialog_, 1, 1, caller);
  }
  void SetBox(int index, bool ticked) override { dialog_.SetBox(index, ticked); }
  void SetBoxEnabled(int index, bool enabled) override { dialog_.SetBoxEnabled(index, enabled); }
  void SetBoxShown(int index, bool shown) override { dialog_.SetBoxShown(index, shown); }
  void SetIleFieldsShown(bool shown) override { dialog_.SetIleFieldsShown(shown); }
  void SetHeight(double height) override { dialog_.SetHeight(height); }
  void SetMF(double mf) override { dialog_.SetMF(mf); }
  void SetMode(int mode) override { dialog_.SetMode(mode); }
  // The answer comes from the dialog's Cancel flag, not from the modal result: true means the
  // options may be taken over, and the caller reads them through Options() afterwards.
  bool Run() override {
    (void)hv::widgets::ShowModal(dialog_);
    return !dialog_.Cancel;
  }
  const mdlGlobal::CalculationOptions& Options() const override { return dialog_.Options(); }

 private:
  mdlGlobal::frmCLCOptions dialog_;
};

// The parent owns the button. Place, picture and signal connections are left to the caller,
// because they differ between the groups.
StateButton* NewButton(QWidget* parent, const QString& name, const QString& group) {
  auto* button = new StateButton(parent);
  button->setObjectName(name);
  button->Group(group);
  button->resize(kButtonWidth, kButtonHeight);
  return button;
}

}  // namespace

// The order matters: the widgets exist before the hooks are set, and the hooks are set before
// Load, so anything the model reports while loading finds widgets to act on. The last Sync shows
// the loaded state even if the model reported no change.
frmStandardAssistant::frmStandardAssistant(StandardAssistantHost& host, QWidget* owner)
    : QDialog(owner), model_(host), host_(host) {
  // CustomizeWindowHint switches off the default title-bar set, which leaves just the title and
  // the close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Build();
  // Closing goes straight to done(0) and not through reject(), which would call the model's Cancel
  // again.
  model_.unload = [this] { done(0); };
  model_.changed = [this] { Sync(); };
  model_.focusField = [this](Ctl c) {
    if (QWidget* field = Control(c)) field->setFocus(Qt::OtherFocusReason);
  };
  // A fresh dialog is made for each request and handed over as a unique_ptr, so the model owns it
  // and decides how long it lives.
  model_.makeOptionsDialog = [this] { return std::make_unique<FormOptions>(this); };
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [this] { model_.Load(); });
  mdlGlobal::PlaceForm(this, 1, 1, owner);
  Sync();
}

// The child widgets are deleted by the base class destructor, after model_ is already gone.
// Everything that links the two must therefore be cut here, in both directions: the model's hooks
// and views, and the widgets' signals.
frmStandardAssistant::~frmStandardAssistant() {
  // The model's fields outlive no widget: they stop showing themselves first.
  model_.changed = nullptr;
  model_.focusField = nullptr;
  for (int c = 0; c < kControlCount; ++c) {
    model_.fields[static_cast<Ctl>(c)].number.view = nullptr;
    model_.fields[static_cast<Ctl>(c)].text.view = nullptr;
  }
  // A widget may still emit while it is being torn down, and the connected lambdas would then
  // reach into the destroyed model.
  for (QWidget* child : findChildren<QWidget*>()) child->blockSignals(true);
}

// Common path for events that act on the model. An event that arrives while Sync is running is an
// echo of Sync's own setters and is dropped; otherwise the model would be changed by its own
// display.
template <class Work>
void frmStandardAssistant::Handle(Work&& work) {
  if (syncing_) return;
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, std::forward<Work>(work));
  Sync();
}

// Creates the widgets and their connections once. Most places and texts set here are first values
// that Sync replaces; what lasts is the parentage, the connections and the fixed window size.
void frmStandardAssistant::Build() {
  setObjectName(QStringLiteral("frmStandardAssistant"));
  pnlDriving_ = new QWidget(this);
  pnlWay_ = new QWidget(this);
  pnlArrangement_ = new QWidget(this);
  pnlDriving_->setObjectName(QStringLiteral("pnlDriving"));
  pnlWay_->setObjectName(QStringLiteral("pnlWay"));
  pnlArrangement_->setObjectName(QStringLiteral("pnlArrangement"));
  // Each panel is sized to its button grid: one row of two for driving and way, six rows of two
  // for the twelve arrangements.
  pnlDriving_->resize(2 * kButtonWidth, kButtonHeight);
  pnlWay_->resize(2 * kButtonWidth, kButtonHeight);
  pnlArrangement_->resize(2 * kButtonWidth, 6 * kButtonHeight);
  for (int i = 0; i < 2; ++i) {
    const QString n = QString::number(i);
    driving_[i] = NewButton(pnlDriving_, "optDriving" + n, QStringLiteral("Driving"));
    way_[i] = NewButton(pnlWay_, "optWay" + n, QStringLiteral("Way"));
    driving_[i]->move(i * kButtonWidth, 0);
    way_[i]->move(i * kButtonWidth, 0);
    // The index is captured by value because the loop variable is gone when the signal fires. The
    // button's value is read at the time of the event, so the model gets the state after the
    // press.
    connect(driving_[i], &StateButton::Changed, this, [this, i] {
      Handle([this, i] { model_.SetDriving(i, driving_[i]->Value()); });
    });
    connect(way_[i], &StateButton::Changed, this, [this, i] {
      Handle([this, i] { model_.SetWay(i, way_[i]->Value()); });
    });
  }
  // These pictures stay until a button's state names a picture key, which makes Sync replace the
  // picture.
  driving_[0]->Picture(DesignPicture(QStringLiteral("optDriving0")));
  driving_[1]->Picture(DesignPicture(QStringLiteral("optDriving1")));
  way_[1]->Picture(DesignPicture(QStringLiteral("optWay1")));
  for (int i = 0; i < 12; ++i) {
    arrangement_[i] = NewButton(pnlArrangement_, QStringLiteral("optArrangement%1").arg(i), QStringLiteral("Arrangement"));
    // The buttons fill the panel row by row: number 5 goes to column 1, row 2, which is x 52 and y
    // 72.
    arrangement_[i]->move((i % 2) * kButtonWidth, (i / 2) * kButtonHeight);
    connect(arrangement_[i], &StateButton::Changed, this, [this, i] {
      Handle([this, i] { model_.SetArrangement(i, arrangement_[i]->Value()); });
    });
  }

  picture_ = new mdlGlobal::PictureBox(this);
  picture_->setObjectName(QStringLiteral("picStandard"));
  picture_->setGeometry(kPictureLeft, kPictureTop, hv::roadpictures::kRoadPictureWidth,
                        hv::roadpictures::kRoadPictureHeight);
  // The white ground stands in until Sync meets a picture number that differs from shownPicture_
  // and can load it.
  QPixmap blank(hv::roadpictures::kRoadPictureShownWidth, hv::roadpictures::kRoadPictureHeight);
  blank.fill(Qt::white);
  picture_->SetPicture(blank);
  picture_->SetRoom(hv::roadpictures::kRoadPictureRoom, mdlGlobal::kCaptionBand);
  // The captions and fields share the road picture with the road: they are
  // drawn small, as the picture's design has them.
  mdlGlobal::UsePictureFont(*picture_);
  BuildFields();

  auto* pnlDoubled = new QWidget(this);
  pnlDoubled->setObjectName(QStringLiteral("pnlDoubled"));
  pnlDoubled->setGeometry(kPictureLeft, kBottomRow, 2 * kButtonWidth, kButtonHeight);
  for (int p = 0; p < 2; ++p) {
    doubled_[p] = NewButton(pnlDoubled, QStringLiteral("chkDoubled%1").arg(p), QString());
    doubled_[p]->move(p * kButtonWidth, 0);
    doubled_[p]->Picture(DesignPicture(QStringLiteral("chkDoubled%1").arg(p)));
    connect(doubled_[p], &StateButton::Changed, this, [this, p] {
      Handle([this, p] { model_.SetDoubled(p, doubled_[p]->Value()); });
    });
  }
  doubled_[1]->setToolTip(QStringLiteral("Central with two lamp"));
  hardShoulder_ = new QCheckBox(this);
  hardShoulder_->setObjectName(QStringLiteral("chkHS"));
  hardShoulder_->setGeometry(kPictureLeft + 2 * kButtonWidth + 8, kBottomRow + 8, 50, 20);
  // clicked is emitted for the user's clicks but not for setChecked, so Sync can tick the box
  // without calling the model back.
  connect(hardShoulder_, &QCheckBox::clicked, this, [this](bool ticked) {
    Handle([this, ticked] { model_.HardShoulderClick(ticked); });
  });
  pointsLabel_ = new QLabel(this);
  pointsLabel_->setObjectName(QStringLiteral("lblPointsPerLane"));
  pointsLabel_->setGeometry(kPictureLeft + 2 * kButtonWidth + 66, kBottomRow + 8, 100, 20);
  points_ = new QComboBox(this);
  points_->setObjectName(QStringLiteral("cboPointsPerLane"));
  points_->setGeometry(kPictureLeft + 2 * kButtonWidth + 170, kBottomRow + 6, 50, 22);
  // currentIndexChanged also fires when the program changes the list. Without the test, the
  // clear() in Sync would write -1 over the model's index before Sync had read it.
  connect(points_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!syncing_) model_.pointsPerLaneIndex = index;
  });

  const auto button = [this](const char* name, int x, int y, int width) {
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, width, 26);
    return b;
  };
  const int right = kPictureLeft + hv::roadpictures::kRoadPictureShownWidth;
  // Each of the four right-hand buttons takes a step of 74 pixels, 70 for itself and 4 for the
  // gap. These are starting places; PlaceBottomRow works them out again from the actual captions
  // on each Sync.
  calculation_ = button("cmdCalculation", right - 4 * 74 - 130, kBottomRow + 40, 124);
  ok_ = button("cmdOk", right - 4 * 74 + 4, kBottomRow + 40, 70);
  apply_ = button("cmdApply", right - 3 * 74 + 4, kBottomRow + 40, 70);
  cancel_ = button("cmdCancel", right - 2 * 74 + 4, kBottomRow + 40, 70);
  help_ = button("cmdHelp", right - 74 + 4, kBottomRow + 40, 70);
  ok_->setDefault(true);
  for (auto [b, context] : {std::pair{ok_, 100}, {apply_, 101}, {cancel_, 102}, {help_, 103}})
    mdlGlobal::SetHelpContextID(b, context);
  // The entry check runs first, so a field with an unacceptable text stops the click before the
  // model applies anything. OK and Apply differ only in the flag they pass to ApplyChanges.
  connect(ok_, &QPushButton::clicked, this, [this] {
    if (CheckEntries()) Handle([this] { model_.ApplyChanges(true); });
  });
  connect(apply_, &QPushButton::clicked, this, [this] {
    if (CheckEntries()) Handle([this] { model_.ApplyChanges(false); });
  });
  // The button shares reject() with the Escape key, so both leave through the model's Cancel.
  connect(cancel_, &QPushButton::clicked, this, &frmStandardAssistant::reject);
  connect(help_, &QPushButton::clicked, this, [this] { Handle([this] { model_.Help(); }); });
  connect(calculation_, &QPushButton::clicked, this, [this] { Handle([this] { model_.CalculationClick(); }); });
  // The model wants to know when either button loses the focus. Neither offers a signal for that,
  // so eventFilter watches them.
  ok_->installEventFilter(this);
  apply_->installEventFilter(this);
  // The height covers the button row, which starts 40 below kBottomRow and is 26 high, plus a
  // margin of 8: 40 + 26 + 8 = 74.
  setFixedSize(right + 8, kBottomRow + 74);
}

// Makes one widget for each model control, chosen by its kind, and stores it under the control's
// own number, which is what Control(c) relies on. The lambdas keep references into model_.fields,
// so those entries must stay where they are for the window's lifetime.
void frmStandardAssistant::BuildFields() {
  for (int i = 0; i < kControlCount; ++i) {
    const Ctl c = static_cast<Ctl>(i);
    varizove::standard::Control& control = model_.fields[c];
    QWidget* widget = nullptr;
    // Each kind needs a case that sets widget, because the lines after the switch use the pointer
    // without a test.
    switch (control.kind) {
      case Kind::Label: {
        // No translucent background: a caption's look may give it a patch.
        widget = new QLabel(picture_);
        break;
      }
      case Kind::Text: {
        auto* field = new hv::widgets::TextField(picture_);
        // The button opens the photometry chooser, whose title names it.
        field->SetButton(true, varizove::Caption(801, "Matrix selection"));
        field->setToolTip(QStringLiteral("This is the description of the matrix"));
        varizove::Bind(control.text, *field);
        // The slot is the distance from kFixture0, so the text controls must be numbered
        // consecutively from there: kFixture0 + 2 is slot 2.
        const int slot = i - kFixture0;
        connect(field, &hv::widgets::TextField::buttonClicked, this,
                [this, slot] { Handle([this, slot] { model_.ChooseFixture(slot); }); });
        widget = field;
        break;
      }
      case Kind::Decimal: {
        // Range and decimals are set before the binding, so the first value shown already meets
        // the field's rule.
        auto* field = new hv::widgets::DecimalField(picture_);
        (void)field->SetRange(control.number.Rule().smallest, control.number.Rule().largest);
        (void)field->SetDecimals(control.number.Rule().decimals);
        varizove::Bind(control.number, *field);
        connect(field, &hv::widgets::NumberField::changed, this, [this] { Sync(); });
        WatchEntry(c, *field);
        widget = field;
        break;
      }
      case Kind::Whole: {
        auto* field = new hv::widgets::WholeNumberField(picture_);
        auto& state = control.number;
        (void)field->SetRange(static_cast<qint32>(state.Rule().smallest), static_cast<qint32>(state.Rule().largest));
        // An emptied count is refused by name as every other field of the road.
        field->SetMayBeEmpty(state.Rule().mayBeEmpty);
        // Carries the model's value to the widget. A missing value becomes an empty field and not
        // a zero, so "nothing entered" stays distinct from an entered 0.
        state.view = [&state, field] {
          const auto value = state.Value();
          field->SetValue(value ? std::optional<qint32>(static_cast<qint32>(*value)) : std::nullopt);
        };
        // The first showing happens before changed is connected, so it cannot write back into the
        // model.
        state.view();
        connect(field, &hv::widgets::NumberField::changed, this, [this, &state, field] {
          const auto value = field->Value();
          state.Write(value ? hv::widgets::FieldValue(*value) : std::nullopt);
          Sync();
        });
        WatchEntry(c, *field);
        widget = field;
        break;
      }
      case Kind::Combo: {
        auto* list = new QComboBox(picture_);
        list->setEditable(true);
        auto& state = control.text;
        // The text is set only when it differs. While the user types, the model already holds the
        // same text, and setting it again would throw the caret to the end after each key.
        state.view = [&state, list] {
          if (list->currentText() != state.Text()) list->setEditText(state.Text());
        };
        // Refilling the list in Sync also changes the edit text. Without the test, that passing
        // text would overwrite the name held by the model.
        connect(list, &QComboBox::editTextChanged, this, [this, &state](const QString& text) {
          if (syncing_) return;
          state.Write(text);
          Sync();
        });
        // activated comes only from a choice by the user, unlike currentIndexChanged, so refilling
        // the list does not count as picking an entry.
        connect(list, &QComboBox::activated, this,
                [this](int index) { Handle([this, index] { model_.RTableEntryClicked(index); }); });
        widget = list;
        break;
      }
      case Kind::Button: {
        auto* alternate = new StateButton(picture_);
        alternate->TwoState(false);
        alternate->UpRaised(true);
        alternate->Picture(DesignPicture(QStringLiteral("chkDoubled0")).scaled(20, 20));
        // This button reports Click where the others report Changed: AlternateClick takes no
        // value, so there is no pressed state to pass on.
        connect(alternate, &StateButton::Click, this, [this] { Handle([this] { model_.AlternateClick(); }); });
        widget = alternate;
        break;
      }
    }
    widget->setObjectName(control.name);
    controls_[static_cast<std::size_t>(i)] = widget;
  }
}

// Gives a number field two links to the model: the wording of a refusal, and a call that tells
// whether the text typed so far is acceptable. The second matters only for the lane width and the
// lane count, since the road width depends on them.
void frmStandardAssistant::WatchEntry(Ctl c, hv::widgets::NumberField& field) {
  field.SetRefusal([this, c](const QString& typed) { return model_.Refusal(c, typed); });
  mdlGlobal::TellAtOnce(field, [this, c](bool takes) {
    // Other fields leave here without a Sync, because their typing does not change the road width.
    if (c != kLane && c != kCount) return;
    // The road width is the lanes' product: never of a half-typed entry.
    if (takes) model_.UpdateRoadWidth();
    else model_.fields[kRoad].number.Empty();
    Sync();
  });
}

// Returns true when every number field of the window holds an acceptable entry. When two luminaire
// columns share one place on the picture, a bad entry may sit in the column behind, so that one is
// brought forward before the general check runs.
bool frmStandardAssistant::CheckEntries() {
  // A luminaire field of the column the picture does not show is checked
  // too: its column comes forward first.
  const ButtonRow* row = RowOf(model_.nStandardType, model_.iArrangement);
  // With no matching row, or with another arrangement, the general check at the end is enough.
  if (row && row->arrangement == hv::hvTwinAndOpposite) {
    for (int slot = 0; slot < 4; ++slot) {
      // Slots 0 and 1 form the first column, 2 and 3 the second. The odd slot of a pair counts
      // only when its doubled button is on: slot 3 depends on chkDoubled[1], and it is skipped
      // while that is off.
      if (slot % 2 == 1 && !model_.chkDoubled[static_cast<std::size_t>(slot / 2)].value) continue;
      for (Ctl c : {Flux(slot), MF(slot)}) {
        const auto* field = qobject_cast<hv::widgets::NumberField*>(Control(c));
        if (field && !field->Accepted() && model_.BringForward(c)) break;
      }
    }
  }
  return hv::widgets::CheckNumberFields(*this);
}

// Copies the model to the widgets, then lays out the picture. Calling it twice gives the same
// result, because each run starts again from the model's places and does not build on earlier
// shifts. A nested call returns at once, so handlers may call it freely.
void frmStandardAssistant::Sync() {
  if (syncing_) return;
  // From here to the end, handlers that test the flag ignore what the setters below emit.
  syncing_ = true;
  const StandardAssistant& m = model_;
  setWindowTitle(m.caption);
  pnlDriving_->setVisible(m.pnlDrivingVisible);
  pnlWay_->setVisible(m.pnlWayVisible);
  pnlDriving_->move(kPanelLeft, m.drivingTop);
  pnlWay_->move(kPanelLeft, m.wayTop);
  pnlArrangement_->move(kPanelLeft, m.arrangementTop);
  // Changes a button's value only when it differs from the model, so a button that is already
  // right is not pressed again. An empty picture key leaves the present picture, such as one given
  // in Build.
  const auto show = [this](StateButton& widget, const ButtonState& state) {
    widget.setVisible(state.visible);
    widget.setEnabled(state.enabled);
    if (widget.Value() != state.value) {
      if (state.value) widget.Value(true);
      else widget.Reset();
    }
    if (!state.pictureKey.isEmpty()) widget.Picture(host_.ButtonPicture(state.pictureKey));
    widget.setToolTip(state.toolTip);
  };
  for (int i = 0; i < 12; ++i) show(*arrangement_[i], m.optArrangement[i]);
  for (int i = 0; i < 2; ++i) {
    show(*driving_[i], m.optDriving[i]);
    show(*way_[i], m.optWay[i]);
    show(*doubled_[i], m.chkDoubled[i]);
  }
  // Putting each widget back to its model geometry wipes out the moves and widths of the last
  // layout. Without this, fields and captions would drift a little further with every Sync.
  for (int i = 0; i < kControlCount; ++i) {
    const varizove::standard::Control& c = m.fields[static_cast<Ctl>(i)];
    QWidget* widget = controls_[static_cast<std::size_t>(i)];
    // The model's places are the scene's; the picture shows it with room on each side.
    widget->setGeometry(c.x + hv::roadpictures::kRoadPictureRoom, c.y, c.width, c.height);
    widget->setVisible(c.visible);
    widget->setEnabled(c.enabled);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      label->setText(c.caption);
      label->setFont(QFont());  // the picture's own, should an earlier layout have made it smaller
      label->setStyleSheet(QString());  // the look its last place on the picture gave it goes
      // A caption longer than its design width shows whole.
      label->resize(std::max(c.width, label->sizeHint().width()), c.height);
    }
  }
  for (int i = 0; i < kControlCount; ++i) {
    // The fields stand on the road picture, outside any layout a field could
    // find its caption in: each is named for its refusals.
    if (auto* field = qobject_cast<hv::widgets::NumberField*>(controls_[static_cast<std::size_t>(i)]))
      field->SetCaption(m.fields.CaptionText(static_cast<Ctl>(i)));
  }
  // Runs on the fresh geometry and before the captions are arranged, since they must make way for
  // the final widths.
  WidenForLongestValues();
  auto* rTables = static_cast<QComboBox*>(Control(kRTable));
  // The list is rebuilt only when its entries differ. Rebuilding disturbs the edit text, so the
  // model's text is put back afterwards.
  QStringList items;
  for (int i = 0; i < rTables->count(); ++i) items << rTables->itemText(i);
  if (items != m.rTables) {
    rTables->clear();
    rTables->addItems(m.rTables);
  }
  if (rTables->currentText() != m.fields[kRTable].text.Text()) rTables->setEditText(m.fields[kRTable].text.Text());
  mdlGlobal::SetHelpContextID(this, m.helpContext);
  // Zero means that the model has no special help for the lane field, and its present context is
  // kept.
  if (m.txtLaneHelp) mdlGlobal::SetHelpContextID(Control(kLane), m.txtLaneHelp);
  hardShoulder_->setText(m.chkHSCaption);
  hardShoulder_->setVisible(m.chkHSVisible);
  hardShoulder_->setEnabled(m.chkHSEnabled);
  hardShoulder_->setChecked(m.chkHSValue);
  pointsLabel_->setText(m.pointsPerLaneCaption);
  pointsLabel_->setVisible(m.pointsPerLaneVisible);
  points_->setVisible(m.pointsPerLaneVisible);
  pointsLabel_->setEnabled(m.pointsPerLaneEnabled);
  points_->setEnabled(m.pointsPerLaneEnabled);
  if (points_->count() != static_cast<int>(m.pointsPerLaneItems.size())) {
    points_->clear();
    for (int value : m.pointsPerLaneItems) points_->addItem(QString::number(value), value);
  }
  // Refilling the list moved its index, but the connected handler ignored that while syncing_ was
  // set, so the model still holds the index wanted here.
  points_->setCurrentIndex(m.pointsPerLaneIndex);
  ok_->setText(m.okCaption);
  apply_->setText(m.applyCaption);
  cancel_->setText(m.cancelCaption);
  help_->setText(m.helpCaption);
  calculation_->setText(m.calculationCaption);
  ok_->setEnabled(m.cmdOk.enabled);
  apply_->setEnabled(m.cmdApply.enabled);
  calculation_->setVisible(m.cmdCalculation.visible);
  calculation_->setEnabled(m.cmdCalculation.enabled);
  // The image is loaded only when its number changes, since Sync runs on nearly every edit. If it
  // cannot be loaded, the old image stays and the number is still noted, so the attempt is not
  // repeated each time.
  if (m.picture != shownPicture_) {
    if (const auto image = hv::roadpictures::RoadPicture(m.picture)) picture_->SetPicture(QPixmap::fromImage(*image));
    shownPicture_ = m.picture;
  }
  // The lane lines follow the model and not the picture number, so they are cleared and drawn
  // afresh on every run; otherwise old lines would pile up.
  picture_->ClearDrawing();
  picture_->DrawLines(m.laneLines, Qt::white);
  FitLuminaireRows();
  mdlGlobal::KeepCaptionsApart({{Control(kLblCount), {Control(kCount)}},
                                {Control(kLblLane), {Control(kLane), Control(kLblMult)}},
                                {Control(kLblRoad), {Control(kRoad), Control(kLblEqual)}},
                                {Control(kLblEmergency), {Control(kEmergency)}},
                                {Control(kLblCentral), {Control(kCentral)}}});
  // A road row that the long captions of a language push past the picture's
  // edge moves left as a whole, into the room before it.
  {
    // isHidden() tells whether a widget was hidden on purpose. isVisible() would be false for all
    // of them until the window itself is shown, and the row would then seem empty.
    std::vector<QWidget*> row;
    for (Ctl c : {kLblCount, kCount, kLblMult, kLblLane, kLane, kLblEqual, kLblRoad, kRoad, kLblEmergency,
                  kEmergency, kLblCentral, kCentral})
      if (!Control(c)->isHidden()) row.push_back(Control(c));
    // The start values make an empty row harmless: right stays 0, so the shift comes out negative
    // and nothing moves.
    int left = picture_->width(), right = 0;
    for (const QWidget* w : row) {
      left = std::min(left, w->x());
      right = std::max(right, w->x() + w->width());
    }
    // The shift is the overrun on the right, but no more than the room on the left. In a picture
    // 600 wide, a row from 40 to 610 overruns 598 by 12 and moves 12; a row from 8 to 610 moves
    // only 6, which brings it to the margin of 2.
    const int shift = std::min(right - (picture_->width() - 2), left - 2);
    if (shift > 0)
      for (QWidget* w : row) w->move(w->x() - shift, w->y());
  }
  // Fields settle before captions, because PlaceCaptionsClear reads the fields' final places. The
  // tab order comes last, since it is read from where everything stands.
  KeepFieldsOffTheDrawing();
  mdlGlobal::KeepCaptionsInside(*picture_);
  PlaceCaptionsClear();
  PlaceBottomRow();
  // Tab walks the fields as they now stand on the picture, the buttons last.
  varizove::ReadingTabOrder(*this, {calculation_, ok_, apply_, cancel_, help_});
  syncing_ = false;
}

// Splits the shown fields into those that may move and those that may not, treats the latter as
// obstacles beside the drawing's shapes, and applies the offsets that KeepFieldsClear returns. If
// the picture's record cannot be read, the fields keep their places.
void frmStandardAssistant::KeepFieldsOffTheDrawing() {
  using namespace hv::roadpictures;
  const auto contents = RoadPictureRecord(model_.picture);
  if (!contents.ok()) return;
  const DrawnShapes shapes = ShapesOfRoadPicture(*contents);
  FieldObstacles obstacles{picture_->rect(), shapes.poles, shapes.boxes, shapes.lines, {}};
  // The fields of one dimension each move alone; the luminaire rows and the
  // lane row, whose signs stand between their fields, keep their places.
  static constexpr std::pair<Ctl, std::optional<DimensionGroup>> kMoving[] = {
      {kInclination0, DimensionGroup::Inclination}, {kInclination1, DimensionGroup::Inclination},
      {kHeight0, DimensionGroup::Height},           {kHeight1, DimensionGroup::Height},
      {kOverhang0, DimensionGroup::Overhang},       {kOverhang1, DimensionGroup::Overhang},
      {kPole0, DimensionGroup::Setback},            {kPole1, DimensionGroup::Setback},
      {kSpacing, DimensionGroup::Spacing},          {kCentral, DimensionGroup::CentralReserve},
      {kEmergency, DimensionGroup::HardShoulder},   {kRTable, std::nullopt},
      {kQo, std::nullopt}};
  std::vector<FieldGroup> groups;
  std::vector<QWidget*> moving;
  for (int i = 0; i < kControlCount; ++i) {
    const Ctl c = static_cast<Ctl>(i);
    QWidget* widget = Control(c);
    if (model_.fields[c].kind == Kind::Label || widget->isHidden()) continue;
    const auto* entry = std::find_if(std::begin(kMoving), std::end(kMoving), [c](const auto& m) { return m.first == c; });
    // A field missing from the table stays put but still takes up room, so moving fields must
    // avoid it. A new field that may move needs an entry in kMoving.
    if (entry == std::end(kMoving)) {
      obstacles.fixed.push_back(widget->geometry());
      continue;
    }
    // The group carries the lines of the dimension the field gives; kRTable and kQo belong to no
    // dimension and pass an empty list. groups and moving must grow together, as the offsets are
    // matched to the widgets by position.
    groups.push_back({{widget->geometry()}, entry->second ? DimensionLines(*contents, *entry->second) : std::vector<QLineF>{}});
    moving.push_back(widget);
  }
  const std::vector<QPoint> moves = KeepFieldsClear(groups, obstacles);
  for (std::size_t i = 0; i < moving.size(); ++i) moving[i]->move(moving[i]->pos() + moves[i]);
}

// Collects what captions must avoid, offers each caption in several prints, and applies the place
// and print that PlaceCaptions picks. It needs the final field places and the lane lines already
// drawn, so it runs late in Sync.
void frmStandardAssistant::PlaceCaptionsClear() {
  // Each shown caption names the shown field whose caption it is; the lane
  // row's "X" and "=" name none and keep their places.
  std::array<std::optional<Ctl>, kControlCount> named{};
  PictureObstacles obstacles;
  obstacles.area = picture_->rect();
  for (int i = 0; i < kControlCount; ++i) {
    const Ctl c = static_cast<Ctl>(i);
    const QWidget* widget = Control(c);
    if (model_.fields[c].kind == Kind::Label || widget->isHidden()) continue;
    obstacles.fields.push_back(widget->geometry());
    // A CaptionOf that returns the field itself means the field has no caption. When two shown
    // fields share one, the lower-numbered field keeps it and the caption is placed by that field.
    if (const Ctl caption = CaptionOf(c); caption != c && !named[static_cast<std::size_t>(caption)])
      named[static_cast<std::size_t>(caption)] = c;
  }
  // Without a readable record, the fields, the drawn lane lines and the picture's pixels still
  // serve as obstacles.
  if (const auto contents = hv::roadpictures::RoadPictureRecord(model_.picture)) {
    hv::roadpictures::DrawnShapes shapes = hv::roadpictures::ShapesOfRoadPicture(*contents);
    obstacles.lines = std::move(shapes.lines);
    obstacles.boxes = std::move(shapes.boxes);
  }
  // The lane lines are drawn by Sync and are not part of the picture's record, so they are added
  // separately.
  obstacles.lines.insert(obstacles.lines.end(), picture_->DrawnLines().begin(), picture_->DrawnLines().end());
  // One rendered image serves both to find the drawn pixels and, further down, to choose each
  // caption's look, so both judge the same picture.
  const QImage shown = picture_->Rendered();
  obstacles.drawing = hv::roadpictures::DrawnPixels(shown, hv::roadpictures::RoadPictureGrounds());

  // Each caption at its own print on one line, then on two and three lines,
  // then smaller, down to the smallest that still reads on the picture; a caption
  // that names no field keeps its place and print.
  std::vector<QLabel*> labels;
  // labels, prints and captions run in parallel: entry i of each belongs to the same caption, so a
  // skipped label must be skipped in all three.
  std::vector<std::vector<mdlGlobal::CaptionPrint>> prints;
  std::vector<CaptionToPlace> captions;
  for (int i = 0; i < kControlCount; ++i) {
    auto* label = qobject_cast<QLabel*>(Control(static_cast<Ctl>(i)));
    if (!label || label->isHidden() || label->text().isEmpty()) continue;
    CaptionToPlace caption{{}, label->pos(), std::nullopt, {}};
    if (const auto& field = named[static_cast<std::size_t>(i)]) caption.field = Control(*field)->geometry();
    std::vector<mdlGlobal::CaptionPrint> own = mdlGlobal::CaptionPrints(*label);
    // With a single print on offer, a caption without a field cannot be wrapped or made smaller.
    if (!caption.field) own.resize(1);
    for (const mdlGlobal::CaptionPrint& print : own) {
      caption.sizes.push_back(print.size);
      caption.inks.push_back(print.ink);
    }
    labels.push_back(label);
    prints.push_back(std::move(own));
    captions.push_back(std::move(caption));
  }
  const std::vector<PlacedCaption> places = PlaceCaptions(captions, obstacles);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    QLabel* label = labels[i];
    // size is an index into the prints offered and not a measure: 2 picks the third print. This
    // holds because sizes and prints were filled in the same order.
    mdlGlobal::PrintCaption(*label, prints[i][places[i].size], places[i].at);
    // Read against what lies under it; a caption over a line of the drawing
    // stands on a patch of the picture's own colour there, so that the line
    // passes under its text.
    mdlGlobal::ShowCaptionLook(*label, shown, kCaptionInk, places[i].overDrawing);
  }
}

void frmStandardAssistant::WidenForLongestValues() {
  // A field over the road shows its longest value whole, sign included. A
  // field on the picture's left half widens to the left, keeping the edge
  // that faces the road and its leader (the spacing stands left of the
  // dimension it names); one that then runs past either edge of the picture
  // moves back inside. The luminaire rows fit their own columns.
  std::vector<const QWidget*> rows;
  // Gathers the luminaire fields so that the loop below passes them over; FitLuminaireRows shares
  // out their widths later.
  for (int slot = 0; slot < 4; ++slot)
    for (Ctl c : {Fixture(slot), Flux(slot), MF(slot)}) rows.push_back(Control(c));
  for (auto* field : picture_->findChildren<hv::widgets::NumberField*>(Qt::FindDirectChildrenOnly)) {
    if (std::find(rows.begin(), rows.end(), field) != rows.end()) continue;
    const hv::widgets::NumberRule& rule = field->Rule();
    const int width =
        std::max(field->width(), mdlGlobal::WidthForLongestValue(*field, rule.smallest, rule.largest, rule.decimals));
    // The middle of the field decides its side, measured before it grows.
    const bool leftHalf = field->x() + field->width() / 2 < picture_->width() / 2;
    // On the left half the right edge stays: a field at 100, 40 wide and needing 60, moves to 80
    // and still ends at 140. On the right half the left edge stays unless the field overruns: in a
    // picture 600 wide, one at 560 growing to 60 would end at 620, so it moves back 22 to 538.
    int x = leftHalf ? field->x() + field->width() - width : field->x();
    x -= std::max(0, x + width - (picture_->width() - 2));
    // The left margin is applied last, so it wins over the right one if a field is too wide for
    // both.
    field->setGeometry(std::max(x, 2), field->y(), width, field->height());
  }
}

void frmStandardAssistant::FitLuminaireRows() {
  // The flux and MF columns take the room their captions and values need
  // from the luminaire's name field, so that the row keeps its length on
  // the picture. A caption keeps two pixels from each end of its column,
  // whose fields share their edge pixel with the next column's, so that
  // it stands nearer its own field than the neighbour's.
  const auto wanted = [](const QWidget& caption, const QWidget& field, const QString& widest, int design) {
    // Takes the largest of the design width, the caption with 2 pixels on each side, and the
    // widest value with 10 pixels for the field's frame and margins, so a column does not fall
    // below its design.
    return std::max({design, caption.sizeHint().width() + 4,
                     field.fontMetrics().horizontalAdvance(widest) + 10});
  };
  for (int slot = 0; slot < 4; ++slot) {
    const int column = slot < 2 ? 0 : 1;
    QWidget* fixture = Control(Fixture(slot));
    QWidget* flux = Control(Flux(slot));
    QWidget* mf = Control(MF(slot));
    const int fluxWidth = wanted(*Control(LblFlux(column)), *flux, QStringLiteral("99.000"), kFluxWidth);
    const int mfWidth = wanted(*Control(LblMF(column)), *mf, QStringLiteral("99.00"), kMFWidth);
    // The name field gives up exactly what the other two gain: if flux grows by 8 and MF by 4, it
    // loses 12, and the row's right end stays where it was.
    const int fixtureWidth = kFixtureWidth - (fluxWidth - kFluxWidth) - (mfWidth - kMFWidth);
    fixture->resize(fixtureWidth, fixture->height());
    flux->setGeometry(fixture->x() + fixtureWidth - 1, flux->y(), fluxWidth, flux->height());
    mf->setGeometry(flux->x() + fluxWidth - 1, mf->y(), mfWidth, mf->height());
    // Both slots of a column share one pair of captions, so they are placed once, from the
    // upper-numbered pair's even slot.
    if (slot % 2 == 0) {
      QWidget* fluxCaption = Control(LblFlux(column));
      QWidget* mfCaption = Control(LblMF(column));
      fluxCaption->setGeometry(flux->x() + 2, fluxCaption->y(), fluxWidth - 4, fluxCaption->height());
      mfCaption->setGeometry(mf->x() + 2, mfCaption->y(), mfWidth - 4, mfCaption->height());
    }
  }
}

// Needs the captions already set, since the size hints follow the texts. The designed widths act
// as minimums.
void frmStandardAssistant::PlaceBottomRow() {
  // The designed widths hold the English captions; a longer caption widens
  // its control, the points list follows the hard-shoulder box, and the
  // buttons stay right-aligned under the picture, in their order.
  const int boxWidth = std::max(50, hardShoulder_->sizeHint().width());
  hardShoulder_->resize(boxWidth, 20);
  const int labelLeft = hardShoulder_->x() + boxWidth + 8;
  const int labelWidth = std::max(100, pointsLabel_->sizeHint().width());
  pointsLabel_->setGeometry(labelLeft, pointsLabel_->y(), labelWidth, 20);
  points_->move(labelLeft + labelWidth + 4, points_->y());
  // Works from the right edge inwards, so a wide caption pushes only the buttons to its left. With
  // all captions short, help starts 70 left of the edge and cancel 144.
  int right = kPictureLeft + hv::roadpictures::kRoadPictureShownWidth;
  for (QPushButton* b : {help_, cancel_, apply_, ok_, calculation_}) {
    const int width = std::max(b == calculation_ ? 124 : 70, b->sizeHint().width());
    b->setGeometry(right - width, b->y(), width, 26);
    right -= width + 4;
  }
}

// Showing the window leads here each time. Unlike Handle, it does not drop the call while syncing_
// is set, so the model's activation is not lost.
void frmStandardAssistant::Activate() {
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [this] { model_.Activate(); });
  Sync();
}

// The base class goes first, then the model fills the fields. The second tab ordering is queued,
// so it runs once the events in hand are done; with the window as its context, it is dropped if
// the window is destroyed before that.
void frmStandardAssistant::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Activate();
  // Once the shown window's parts stand where the person sees them.
  QMetaObject::invokeMethod(
      this, [this] { varizove::ReadingTabOrder(*this, {calculation_, ok_, apply_, cancel_, help_}); },
      Qt::QueuedConnection);
}

bool frmStandardAssistant::focusNextPrevChild(bool next) {
  // The order must be renewed before the base class walks it, for either direction of Tab.
  varizove::ReadingTabOrder(*this, {calculation_, ok_, apply_, cancel_, help_});
  return QDialog::focusNextPrevChild(next);
}

// Does not call the base class, so nothing closes here directly: the window goes when the model
// calls its unload hook. Once the model is unloaded, a late Escape does nothing.
void frmStandardAssistant::reject() {
  if (!model_.unloaded) model_.Cancel();
}

void frmStandardAssistant::closeEvent(QCloseEvent* event) {
  // The close box unloads without clearing the status bar.
  model_.unloaded = true;
  done(0);
  event->accept();
}

void frmStandardAssistant::keyPressEvent(QKeyEvent* event) {
  // F1 asks for the help of the focused widget, or of the window when nothing has the focus. The
  // key is used up even when the context is 0; all others go on to QDialog, which handles Enter
  // and Escape.
  if (event->key() == Qt::Key_F1) {
    const int context = mdlGlobal::HelpContextAt(focusWidget() ? focusWidget() : this);
    if (context) host_.ShowHelpContext(context);
    return;
  }
  QDialog::keyPressEvent(event);
}

bool frmStandardAssistant::eventFilter(QObject* watched, QEvent* event) {
  // The filter only listens: the event is passed on, so the button still handles its loss of focus
  // as usual.
  if (event->type() == QEvent::FocusOut && (watched == ok_ || watched == apply_)) model_.ButtonLostFocus();
  return QDialog::eventFilter(watched, event);
}

}  // namespace varizove::standard
