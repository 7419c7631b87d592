// The class assistant's window: its controls built from the layout data, and
// the mirroring of the model after each event.
#include "assistants/frm_assistant_cen.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

namespace hv::cen {

namespace {

// Builds all widgets of the window once and from then on updates them from the model. The
// constructor creates the situation step, one panel for each set and class family, and the OK and
// Cancel buttons. An event is passed to the model first; Sync then copies visibility, checked
// options, highlighted rows and scroll positions to the widgets, so the model and not the widgets
// holds the state. Control finds a widget again by its object name and the element number stored
// in its Index property.
const char* const kIndex = "Index";

// Whole-number division drops any part of a pixel. The Next button's 8640, 120, 1200 and 375 twips
// give 576, 8, 80 and 25 pixels.
QRect Pixels(const Rect& r) {
  return {r.x / kTwipsPerPixel, r.y / kTwipsPerPixel, r.w / kTwipsPerPixel, r.h / kTwipsPerPixel};
}

// fromRgb ignores the alpha byte, so a plain 0xRRGGBB value comes out opaque.
QColor Colour(unsigned rgb) { return QColor::fromRgb(rgb); }

// Without an element the Index property stays unset, which is how Control tells a single widget
// from an element of an array.
template <typename W>
W* Named(W* widget, const QString& name, int element = -1) {
  widget->setObjectName(name);
  if (element >= 0) widget->setProperty(kIndex, element);
  return widget;
}

QLabel* AddLabel(QWidget* parent, const QString& array, const LabelPlace& place,
                 int pixelSize = 0) {
  auto* label = Named(new QLabel(QString::fromUtf8(place.text), parent), array, place.element);
  label->setGeometry(Pixels(place.rect));
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  // The font must be settled before the height is measured below.
  if (pixelSize > 0) {
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
  }
  // A text that wraps takes the lines it needs, still centred on its place.
  const int needed = label->heightForWidth(label->width());
  if (needed > label->height())
    label->setGeometry(label->x(), label->y() - (needed - label->height()) / 2, label->width(), needed);
  return label;
}

// Checks the button of `id` in an exclusive group, or none for -1.
void CheckOnly(QButtonGroup* group, int id) {
  // A set without a variant pair has no pair group.
  if (!group) return;
  if (id >= 0) {
    if (QAbstractButton* b = group->button(id)) b->setChecked(true);
    return;
  }
  // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted for
  // that one step.
  if (QAbstractButton* checked = group->checkedButton()) {
    group->setExclusive(false);
    checked->setChecked(false);
    group->setExclusive(true);
  }
}

}  // namespace

// A panel that draws the lines between its cells.
class OutlinePanel : public QWidget {
 public:
  using QWidget::QWidget;
  std::vector<QRect> outlines;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QColor(96, 96, 96));
    // With a one-pixel pen drawRect covers one pixel more than the width and height, so the
    // rectangle is shrunk to keep its lines inside the cell.
    for (const QRect& r : outlines) painter.drawRect(r.adjusted(0, 0, -1, -1));
  }
};

// The font is set before the panels are built, because the labels inherit it and AddLabel measures
// their text with it. The Sync at the end gives the new widgets the model's initial state.
frmAssistantCEN::frmAssistantCEN(QChar decimalSeparator) : model_(decimalSeparator) {
  setObjectName(QStringLiteral("frmAssistantCEN"));
  setWindowTitle(QStringLiteral("Assistant CEN"));
  setFixedSize(kClientWidth / kTwipsPerPixel, kClientHeight / kTwipsPerPixel);
  QFont small = font();
  small.setPixelSize(10);
  setFont(small);

  BuildSituationStep();
  for (int s = 0; s < kSetCount; ++s) BuildSetPanel(static_cast<SetId>(s));
  for (int f = 0; f < kFamilyCount; ++f) BuildClassPanel(static_cast<Family>(f));

  cmdOkCh_ = Named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOkCh"));
  cmdOkCh_->setGeometry(Pixels(kOkButton));
  cmdCancelCh_ =
      Named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("cmdCancelCh"));
  cmdCancelCh_->setGeometry(Pixels(kCancelButton));
  connect(cmdOkCh_, &QPushButton::clicked, this, [this] {
    // The model handles the click before done() closes the dialog and reports the result.
    model_.OkClicked();
    Sync();
    done(QDialog::Accepted);
  });
  connect(cmdCancelCh_, &QPushButton::clicked, this, &frmAssistantCEN::reject);
  Sync();
}

frmAssistantCEN::~frmAssistantCEN() = default;

// The button ids 0 to 11 are positions in kSituationCodes and go to the model as they are.
// idClicked follows a click but not setChecked, so the checks that Sync sets do not come back as
// new events.
void frmAssistantCEN::BuildSituationStep() {
  pnlChoice_ = Named(new OutlinePanel(this), QStringLiteral("pnlChoice"));
  pnlChoice_->setGeometry(0, 0, width(), height());
  const SituationGeometry g = LayoutSituation();
  for (const Rect& r : g.outlines) pnlChoice_->outlines.push_back(Pixels(r));
  // The user types stand up to three a cell: smaller than the headings.
  for (const LabelPlace& place : g.labels)
    AddLabel(pnlChoice_, QStringLiteral("lblSituation"), place, place.element > 5 ? 9 : 0);
  auto* pnlOptSit = Named(new QWidget(pnlChoice_), QStringLiteral("pnlOptSit"));
  pnlOptSit->setGeometry(Pixels(g.buttonsPanel));
  situations_ = new QButtonGroup(this);
  for (int i = 0; i < 12; ++i) {
    auto* option =
        Named(new QRadioButton(CodeOfSituation(i), pnlOptSit), QStringLiteral("optSituation"), i);
    option->setGeometry(Pixels(g.buttons[i]));
    situations_->addButton(option, i);
  }
  connect(situations_, &QButtonGroup::idClicked, this, [this](int i) {
    model_.SituationClicked(i);
    Sync();
  });
  cmdNextCh_ =
      Named(new QPushButton(QStringLiteral("Next >>"), pnlChoice_), QStringLiteral("cmdNextCh"));
  cmdNextCh_->setGeometry(Pixels(kNextButton));
  connect(cmdNextCh_, &QPushButton::clicked, this, &frmAssistantCEN::ShowCase);
}

// The panel starts hidden, and Sync shows it when the model says so. The ids in the button groups
// are the grid elements, the same numbers that the model receives on a click and that Sync passes
// to CheckOnly.
void frmAssistantCEN::BuildSetPanel(SetId id) {
  const SetInfo& set = Set(id);
  const QString suffix = QString::fromLatin1(set.suffix);
  SetControls& c = sets_[Index(id)];
  c.panel = Named(new OutlinePanel(this), QStringLiteral("pnl") + suffix);
  c.panel->setGeometry(Pixels(kSetPanel));
  c.panel->hide();
  const SetGeometry g = LayoutSet(id);
  for (const auto* grid : {&g.traffic, &g.ambient})
    for (const Rect& r : grid->outlines) c.panel->outlines.push_back(Pixels(r));
  for (const LabelPlace& place : g.labels) {
    QLabel* label = AddLabel(c.panel, QStringLiteral("lblSet") + suffix, place, 9);
    if (place.element == 0) {
      QFont bold = label->font();
      bold.setBold(true);
      bold.setPixelSize(13);
      label->setFont(bold);
      label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
  }
  // Each grid and the pair form a button group of their own, so that their
  // options exclude only among themselves.
  auto grid = [&](const GridGeometry& geometry, const QString& name) {
    auto* group = new QButtonGroup(this);
    for (int e = 0; e < static_cast<int>(geometry.options.size()); ++e) {
      auto* option = Named(new QRadioButton(c.panel), name, e);
      // The option keeps its own preferred size and is centred on the middle of its cell.
      QRect centred(QPoint(), option->sizeHint());
      centred.moveCenter(Pixels(geometry.options[e]).center());
      option->setGeometry(centred);
      group->addButton(option, e);
    }
    return group;
  };
  c.traffic = grid(g.traffic, QStringLiteral("optTraffic") + suffix);
  c.ambient = grid(g.ambient, QStringLiteral("optLum") + suffix);
  // The set is captured by value, since the slot runs after this function has returned.
  connect(c.traffic, &QButtonGroup::idClicked, this, [this, id](int e) {
    model_.TrafficClicked(id, e);
    Sync();
  });
  connect(c.ambient, &QButtonGroup::idClicked, this, [this, id](int e) {
    model_.AmbientClicked(id, e);
    Sync();
  });
  if (set.pair != PairOn::None) {
    // The pair's buttons stand in the grid they double, so their places come from that grid's
    // geometry.
    const GridGeometry& holder = set.pair == PairOn::Traffic ? g.traffic : g.ambient;
    const SetLabels& labels = SetLabelsOf(id);
    c.pair = new QButtonGroup(this);
    for (int e = 0; e < 2; ++e) {
      auto* option = Named(new QRadioButton(QString::fromUtf8(labels.pairCaptions[e]), c.panel),
                           QString::fromLatin1(set.pairName), e);
      option->setGeometry(Pixels(holder.pairButtons[e]));
      c.pair->addButton(option, e);
    }
    connect(c.pair, &QButtonGroup::idClicked, this, [this, id](int e) {
      model_.PairClicked(id, e);
      Sync();
    });
  }
  auto* back = Named(new QPushButton(QStringLiteral("<< Back"), c.panel),
                     QStringLiteral("cmdBack") + suffix);
  back->setGeometry(Pixels(kNextButton));
  connect(back, &QPushButton::clicked, this, [this, id] {
    model_.BackClicked(id);
    Sync();
  });
}

void frmAssistantCEN::BuildClassPanel(Family f) {
  const ClassGeometry g = LayoutClassPanel(f);
  const FamilyTable& table = Table(f);
  ClassControls& c = classes_[Index(f)];
  c.panel = Named(new QWidget(this), QString::fromLatin1(PanelName(f)));
  c.panel->setGeometry(Pixels(g.panel));
  c.panel->hide();
  for (const LabelPlace& place : g.headings)
    AddLabel(c.panel, QString::fromLatin1(HeadingArray(f)), place, 9);
  // Cuts off "pnl", so that pnlMEW gives the name scrMEW.
  const QString family = QString::fromLatin1(PanelName(f)).mid(3);
  c.scroller = Named(new QScrollArea(c.panel), QStringLiteral("scr") + family);
  c.scroller->setGeometry(Pixels(g.scroller));
  c.scroller->setFrameShape(QFrame::NoFrame);
  c.scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  c.scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Made without a parent; setWidget below hands it to the scroll area, which then owns it.
  auto* rows = new QWidget;
  rows->resize(9600 / kTwipsPerPixel, g.contentHeight / kTwipsPerPixel);
  for (int n = 1; n <= table.classes; ++n) {
    // The shapes are created before the cells because later siblings lie on top; otherwise they
    // would cover the texts.
    auto* shape = Named(new QWidget(rows), QString::fromLatin1(ShapeArray(f)), n - 1);
    shape->setGeometry(Pixels(g.RowShape(n)));
    // A plain child widget paints its palette's window colour only with this flag, and Sync marks
    // the chosen row through that colour.
    shape->setAutoFillBackground(true);
    c.shapes.push_back(shape);
  }
  for (int n = 1; n <= table.classes; ++n) {
    // LabelPlace takes a const char*, so the labels are made empty and then given their QString.
    // Column 0 is the class name, which puts value column col at col + 1.
    AddLabel(rows, QString::fromLatin1(ClassCellArray(f)),
             {ClassCellElement(f, n), "", g.Cell(n, 0)})
        ->setText(ClassName({f, n}));
    for (int col = 0; col < static_cast<int>(table.columnArrays.size()); ++col)
      AddLabel(rows, QString::fromLatin1(table.columnArrays[col]), {n - 1, "", g.Cell(n, col + 1)})
          ->setText(model_.Cell(f, n, col));
  }
  c.scroller->setWidget(rows);
}

// Writes the whole window state and not just what changed, so it can follow any event and be
// repeated without harm. Whatever the user changed in an option is overwritten by the model's
// answer.
void frmAssistantCEN::Sync() {
  pnlChoice_->setVisible(model_.SituationStepVisible());
  CheckOnly(situations_, model_.SituationSelected());
  cmdNextCh_->setEnabled(model_.NextEnabled());
  for (int s = 0; s < kSetCount; ++s) {
    const SetControls& c = sets_[s];
    const FormModel::Grids& g = model_.Selection(static_cast<SetId>(s));
    c.panel->setVisible(model_.SetPanelVisible(static_cast<SetId>(s)));
    CheckOnly(c.traffic, g.traffic);
    CheckOnly(c.ambient, g.ambient);
    CheckOnly(c.pair, g.pair);
  }
  for (int f = 0; f < kFamilyCount; ++f) {
    const Family family = static_cast<Family>(f);
    const ClassControls& c = classes_[f];
    c.panel->setVisible(model_.ClassPanelVisible(family));
    const int highlighted = model_.HighlightedRow(family);
    // Rows count from 1 and the shapes from 0.
    for (int n = 1; n <= static_cast<int>(c.shapes.size()); ++n) {
      QPalette palette = c.shapes[n - 1]->palette();
      palette.setColor(QPalette::Window, Colour(n == highlighted ? kHighlightColour : kRowColour));
      c.shapes[n - 1]->setPalette(palette);
    }
    // 450 twips become a scroll value of 30 pixels.
    c.scroller->verticalScrollBar()->setValue(model_.ScrollTwips(family) / kTwipsPerPixel);
  }
  cmdOkCh_->setEnabled(model_.OkEnabled());
  // The situation and set panels span the full client width and overlap these two sibling buttons,
  // which must therefore lie in front to be seen and clicked.
  for (QPushButton* b : {cmdOkCh_, cmdCancelCh_}) b->raise();
}

void frmAssistantCEN::BeginDisplay() {
  model_.BeginDisplay();
  Sync();
}

// Also the slot of the Next button.
void frmAssistantCEN::ShowCase() {
  model_.ShowCase();
  Sync();
}

// The Cancel button, the Esc key and closing the window all end here, the last two through
// QDialog, so the model hears of each before the dialog goes.
void frmAssistantCEN::reject() {
  model_.CancelClicked();
  Sync();
  QDialog::reject();
}

// Keys other than F1 go on to QDialog, which keeps Esc and Enter working. F1 stops here even when
// no help function is set.
void frmAssistantCEN::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_F1) return QDialog::keyPressEvent(event);
  if (help_) help_();
}

void frmAssistantCEN::showEvent(QShowEvent* event) {
  // A scroll bar cuts a value down to its current range, so an offset written by an earlier Sync
  // may not have taken effect; the repeat below restores it.
  QDialog::showEvent(event);
  // The row areas know their scroll range once shown.
  Sync();
}

// findChildren searches all levels but leaves out the window itself, hence the first test. An
// element below 0 finds only a widget without an Index. For the others isValid must be tested,
// because an unset property reads as 0 and would pass for element 0. The result is null when
// nothing matches.
QWidget* frmAssistantCEN::Control(const QString& name, int element) const {
  if (name == objectName()) return const_cast<frmAssistantCEN*>(this);
  for (QWidget* w : findChildren<QWidget*>(name)) {
    const QVariant index = w->property(kIndex);
    if (element < 0 ? !index.isValid() : index.isValid() && index.toInt() == element) return w;
  }
  return nullptr;
}

// An unknown name gives a null widget, which fails all three tests and changes nothing. Sync
// writes no texts, so the new caption stays; the widget's size is not measured again.
void frmAssistantCEN::SetCaption(const QString& name, int element, const QString& text) {
  QWidget* w = Control(name, element);
  if (auto* label = qobject_cast<QLabel*>(w))
    label->setText(text);
  else if (auto* button = qobject_cast<QAbstractButton*>(w))
    button->setText(text);
  else if (w == this)
    setWindowTitle(text);
}

}  // namespace hv::cen
