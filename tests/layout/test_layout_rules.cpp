// The layout check on small windows made here, each with one fault placed on
// purpose (and one without): the check must name the fault and nothing else.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cctype>
#include <functional>
#include <memory>

#include "platform/widgets/number_field.h"
#include "support/layout_check.h"

namespace hvtest::layout {
namespace {

using Build = std::function<void(QWidget& window)>;

// One row of the table: a builder that fills an empty window, and the text expected from the
// check. The last two members are allowances handed to the check together with the window, so a
// row can also show that a permitted overlap or a narrowed field stays silent.
struct Case {
  const char* name;
  Build build;
  // Matched with contains, so a row gives just enough text to identify the control and the
  // complaint, not the full message.
  const char* finding;  // a part of the one finding expected; nullptr: none
  std::vector<Overlap> overlaps = {};
  std::vector<Narrow> narrow = {};
};

// Two fields in a form and a button row: what every other case spoils.
void Sound(QWidget& window) {
  // The form and the button row start without a parent. Adding them to the outer layout, which is
  // built on the window, hands them and their widgets to the window, which then deletes them.
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Lane width"), new QLineEdit);
  auto* width = new hv::widgets::DecimalField;
  (void)width->SetDecimals(3);
  form->addRow(QStringLiteral("Road width"), width);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(new QPushButton(QStringLiteral("Ok")));
  buttons->addWidget(new QPushButton(QStringLiteral("Cancel")));
  auto* all = new QVBoxLayout(&window);
  all->addLayout(form);
  all->addWidget(new QListWidget);
  all->addLayout(buttons);
}

// Puts a widget at a fixed spot without a layout, so that its size can be wrong on purpose. The
// parent is set first because the geometry counts from the parent's corner, and the parent then
// owns the widget. The object name is what the findings call it by. It returns a plain QWidget, so
// callers that need more cast back to the type they passed in.
QWidget* Placed(QWidget* widget, QWidget& parent, const char* name, QRect where) {
  widget->setParent(&parent);
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(where);
  return widget;
}

// The table is built before main runs, when no QApplication exists yet. Widgets may therefore be
// created only inside the builders, which run in the test body.
const Case kCases[] = {
    {"a sound form", Sound, nullptr, {}},
    {"a caption narrower than its text",
     [](QWidget& w) { Placed(new QLabel(QStringLiteral("Inclination")), w, "lblInclination", {10, 10, 20, 20}); },
     "lblInclination: text \"Inclination\"", {}},
    {"a caption cut to half its height",
     [](QWidget& w) { Placed(new QLabel(QStringLiteral("Tolerance")), w, "lblTolerance", {10, 10, 200, 6}); },
     "lblTolerance: the height of \"Tolerance\"", {}},
    {"two captions on the same spot",
     [](QWidget& w) {
       // The two share the area from x 60 to 90 and y 15 to 30.
       Placed(new QLabel(QStringLiteral("Lane")), w, "lblLane", {10, 10, 80, 20});
       Placed(new QLabel(QStringLiteral("Road")), w, "lblRoad", {60, 15, 80, 20});
     },
     "lblLane (80x20 at (10,10)) and lblRoad (80x20 at (60,15)) overlap", {}},
    {"a caption over the picture it labels, as designed",
     [](QWidget& w) {
       // The picture is created first, so the caption stacks above it. Without the allowance
       // below, this pair would overlap just as the two captions above do.
       Placed(new QLabel, w, "picRoad", {0, 0, 300, 200});
       Placed(new QLabel(QStringLiteral("Road")), w, "lblRoad", {60, 15, 80, 20});
     },
     nullptr,
     {{"picRoad", "*", "the road's captions stand on its picture"}}},
    {"a button past its parent's edge",
     [](QWidget& w) {
       // The button ends at x 230 in a panel 200 wide, but at y 35 of 40, so only its right edge
       // is cut.
       auto* panel = Placed(new QWidget, w, "pnlButtons", {0, 0, 200, 40});
       Placed(new QPushButton(QStringLiteral("Ok")), *panel, "cmdOk", {150, 5, 80, 30});
     },
     "pnlButtons/cmdOk: cut off by its parent (80x30 at (150,5) in 200x40)", {}},
    {"a button narrower than its caption",
     [](QWidget& w) { Placed(new QPushButton(QStringLiteral("Applicable")), w, "cmdApply", {10, 10, 30, 25}); },
     "cmdApply: button text \"Applicable\"", {}},
    {"a list with room for one row",
     [](QWidget& w) {
       // The width is ample, so only the height of 24 can raise a finding.
       auto* list = static_cast<QListWidget*>(Placed(new QListWidget, w, "lstFixtures", {10, 10, 200, 24}));
       list->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
     },
     "lstFixtures: three rows", {}},
    {"a length field too narrow for -999.99",
     [](QWidget& w) {
       // No range is set, so the field keeps its open default. Such a range counts two decimals at
       // most, which is why three decimals still give -999.99.
       auto* field = static_cast<hv::widgets::DecimalField*>(
           Placed(new hv::widgets::DecimalField, w, "txtHeight", {10, 10, 44, 22}));
       (void)field->SetDecimals(3);
     },
     "txtHeight: the value -999.99", {}},
    {"a spacing field too narrow for 999.99",
     [](QWidget& w) {
       // An upper bound of 1000 counts as open, and a lower bound of 0 takes no minus sign, hence
       // 999.99.
       auto* field = static_cast<hv::widgets::DecimalField*>(
           Placed(new hv::widgets::DecimalField, w, "txtSpacing", {10, 10, 44, 22}));
       (void)field->SetDecimals(2);
       (void)field->SetRange(0, 1000);
     },
     "txtSpacing: the value 999.99", {}},
    {"a field narrowed on purpose, as its window's table says",
     [](QWidget& w) {
       // The same 44 pixels as the length field above, but the allowance has the check measure
       // 9.99 instead of the widest value.
       auto* field = static_cast<hv::widgets::DecimalField*>(
           Placed(new hv::widgets::DecimalField, w, "txtHeight", {10, 10, 44, 22}));
       (void)field->SetDecimals(2);
     },
     nullptr, {}, {{"txtHeight", "9.99", "a mounting height of one figure"}}},
    {"a number field too narrow for its lowest value",
     [](QWidget& w) {
       // Both bounds are below a thousand, so the longer one written out counts: -180.0 against
       // 90.0.
       auto* field = static_cast<hv::widgets::DecimalField*>(
           Placed(new hv::widgets::DecimalField, w, "txtTilt", {10, 10, 34, 22}));
       (void)field->SetDecimals(1);
       (void)field->SetRange(-180, 90);
     },
     "txtTilt: the value -180.0", {}},
    {"tabs wider than their bar",
     [](QWidget& w) {
       auto* tabs = static_cast<QTabWidget*>(Placed(new QTabWidget, w, "tabAssistant", {0, 0, 120, 100}));
       for (const char* caption : {"Configuration", "Luminaires", "Constraints"})
         tabs->addTab(new QWidget, QString::fromLatin1(caption));
     },
     "the tabs' texts", {}},
};

class LayoutRules : public ::testing::TestWithParam<Case> {};

// Each row runs as a test of its own. The window lives on the stack and takes its children with
// it, also when an assertion returns early.
TEST_P(LayoutRules, NameTheFaultAndNothingElse) {
  const Case& c = GetParam();
  QWidget window;
  window.setObjectName(QStringLiteral("frmCase"));
  c.build(window);
  // A window with a layout gets at least the size its layout asks for, so the sound form is not
  // squeezed. Hand-placed widgets all fit within 320x240, so the window's own edge adds no
  // finding.
  window.resize(window.layout() ? window.sizeHint().expandedTo(QSize(320, 240)) : QSize(320, 240));
  // Below the title bar a desktop gives it.
  window.move(QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(20, 50));
  window.show();
  // Layouts and native geometry settle only once the events of showing have been handled, so the
  // check must come after this.
  QApplication::processEvents();
  // The first member is the owner to be centred over; these windows have none.
  const QStringList findings = Findings(window, {nullptr, c.overlaps, c.narrow});
  if (!c.finding) {
    EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
    return;
  }
  // Exactly one finding is required: a second would mean that the check also complains about
  // something sound. It also guards the index below.
  ASSERT_EQ(findings.size(), 1) << findings.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(findings[0].contains(QString::fromLatin1(c.finding))) << findings[0].toStdString();
}

// GoogleTest accepts only letters, digits and underscores in these names and requires them to be
// unique, so two descriptions must not differ in punctuation alone. For example, "a sound form"
// becomes a_sound_form.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutRules, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// One window goes through three positions: centred, moved down, and wider than the screen. Each
// step starts from the state the last one left.
TEST(LayoutPlacement, AWindowPastTheScreenOrAwayFromItsOwnerIsNamed) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget owner;
  owner.setObjectName(QStringLiteral("vedEdiradur"));
  // Counted from the screen's corner, the owner's centre is about (299, 249). The window below
  // starts at y 214; with 30 pixels of title bar its frame runs from 184 to 314, centred on 249
  // again.
  owner.setGeometry(screen.left() + 100, screen.top() + 100, 400, 300);
  owner.show();
  QWidget window;
  window.setObjectName(QStringLiteral("frmGroupProperties"));
  // Centred with the title bar a desktop adds over it (30 px, where the
  // offscreen screen shows none).
  window.setGeometry(owner.geometry().center().x() - 100, owner.geometry().center().y() - 50 + 15, 200, 100);
  window.show();
  QApplication::processEvents();
  // Centred: the owner's centre is the window's, within the frame's margins.
  std::cerr << "owner frame " << owner.frameGeometry().y() << ' ' << owner.frameGeometry().height() << " geo " << owner.geometry().y() << " win frame " << window.frameGeometry().y() << " geo " << window.geometry().y() << "\n";
  EXPECT_TRUE(Findings(window, {&owner, {}}).isEmpty()) << Findings(window, {&owner, {}}).join(QLatin1Char('\n')).toStdString();

  // Only the height changes, so the sole finding must come from the vertical offset.
  window.move(window.pos() + QPoint(0, 60));
  QApplication::processEvents();
  ASSERT_EQ(Findings(window, {&owner, {}}).size(), 1);
  EXPECT_TRUE(Findings(window, {&owner, {}})[0].contains(QStringLiteral("not centred over its owner")));

  // The window starts at the screen's left edge and runs 40 pixels past the right one. No owner is
  // passed from here on, so being off centre cannot add a second finding.
  window.setGeometry(screen.left(), screen.top(), screen.width() + 40, 100);
  QApplication::processEvents();
  ASSERT_EQ(Findings(window).size(), 1);
  EXPECT_TRUE(Findings(window)[0].contains(QStringLiteral("does not fit the screen")));
}

// Checks the text that the width rule for number fields measures, using fields that are never
// shown.
TEST(LayoutNumbers, TheWidestValueOfAField) {
  struct Row {
    double smallest, largest;
    int decimals;
    const char* widest;
  };
  // Worked by hand: an open range (a bound of a thousand or more) shows
  // three whole digits and two decimals at most, with a minus sign where the
  // range takes one; a narrowed one the longer of its bounds, its minus sign
  // included.
  const Row rows[] = {{-999999999, 999999999, 3, "-999.99"},
                      {-999999999, 999999999, 0, "-999"},
                      {-999999999, 999999999, 1, "-999.9"},
                      {0, 1000, 2, "999.99"},
                      {0, 1000000, 3, "999.99"},
                      {0, 100, 2, "100.00"},
                      {0, 1, 2, "1.00"},
                      {-360, 360, 3, "-360.000"},
                      {-90, 90, 1, "-90.0"},
                      {-5, 999, 0, "999"},
                      {-5, 1000, 0, "-999"}};
  // The last two rows mark the limit: from -5 to 999 both bounds are written out and 999 is the
  // longer, while from -5 to 1000 the range is open and takes a minus sign, giving -999.
  for (const Row& r : rows) {
    hv::widgets::DecimalField field;
    ASSERT_TRUE(field.SetDecimals(r.decimals).ok());
    // Rows with the lowest bound leave the range unset, so they test the range a new field starts
    // with.
    if (r.smallest > -999999999) {
      ASSERT_TRUE(field.SetRange(r.smallest, r.largest).ok());
    }
    EXPECT_EQ(WidestValue(field).toStdString(), r.widest) << r.smallest << ' ' << r.largest;
  }
}

}  // namespace
}  // namespace hvtest::layout
