// The two-state picture button: groups, user toggles with veto, push mode,
// painting and the property bag.
#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/statebutton/state_button.h"
#include "tests/support/picture_check.h"

namespace smallctl_test {
namespace {

using hv::statebutton::Edge;
using hv::statebutton::FaceOrigin;
using hv::statebutton::IsBlankGroup;
using hv::statebutton::StateButton;

// Records the button's events in order.
struct Recorder {
  std::vector<std::string> events;
  void Watch(StateButton& b, const std::string& name) {
    QObject::connect(&b, &StateButton::Checked, [this, name](bool& v) {
      events.push_back(name + ":Checked(" + (v ? "1" : "0") + ")");
    });
    QObject::connect(&b, &StateButton::Changed, [this, name] { events.push_back(name + ":Changed"); });
    QObject::connect(&b, &StateButton::Click, [this, name] { events.push_back(name + ":Click"); });
  }
};

void Mouse(QWidget& w, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent e(type, pos, w.mapToGlobal(pos), button, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &e);
}

void LeftClick(QWidget& w) {
  const QPointF c(w.width() / 2.0, w.height() / 2.0);
  Mouse(w, QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton);
  Mouse(w, QEvent::MouseButtonRelease, c, Qt::LeftButton, Qt::NoButton);
}

void Key(QWidget& w, QEvent::Type type, bool autoRepeat = false) {
  QKeyEvent e(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), autoRepeat);
  QCoreApplication::sendEvent(&w, &e);
}

void Space(QWidget& w) {
  Key(w, QEvent::KeyPress);
  Key(w, QEvent::KeyRelease);
}

QImage Render(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

TEST(StateButton, DefaultsOfANewButton) {
  StateButton b;
  EXPECT_FALSE(b.Value());
  EXPECT_TRUE(b.Group().isEmpty());
  EXPECT_TRUE(b.TwoState());
  EXPECT_FALSE(b.UpRaised());
  EXPECT_TRUE(b.Picture().isNull());
  EXPECT_TRUE(b.PictureDisabled().isNull());
  EXPECT_TRUE(b.Enabled());
  EXPECT_FALSE(b.AutoRedraw());
}

TEST(StateButton, BlankGroupNames) {
  EXPECT_TRUE(IsBlankGroup(""));
  EXPECT_TRUE(IsBlankGroup("   "));
  EXPECT_FALSE(IsBlankGroup(" a "));
}

TEST(StateButton, UngroupedButtonTogglesOnEveryClickAndSpace) {
  for (const QString& group : {QString(), QStringLiteral("   ")}) {
    StateButton b;
    b.Group(group);
    Recorder r;
    r.Watch(b, "b");
    LeftClick(b);
    EXPECT_TRUE(b.Value());
    LeftClick(b);
    EXPECT_FALSE(b.Value());
    Space(b);
    EXPECT_TRUE(b.Value());
    EXPECT_EQ(r.events, (std::vector<std::string>{"b:Checked(1)", "b:Changed", "b:Checked(0)", "b:Changed",
                                                  "b:Checked(1)", "b:Changed"}));
  }
}

TEST(StateButton, HeldSpaceTogglesOncePerRepeatedPress) {
  StateButton b;
  Recorder r;
  r.Watch(b, "b");
  Key(b, QEvent::KeyPress);
  Key(b, QEvent::KeyRelease, true);
  Key(b, QEvent::KeyPress, true);
  Key(b, QEvent::KeyRelease, true);
  Key(b, QEvent::KeyPress, true);
  Key(b, QEvent::KeyRelease);
  EXPECT_TRUE(b.Value());  // three presses
  EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "b:Changed"), 3);
}

// A window with two panels and buttons of several group names, one button
// on a dialog the window owns.
struct Form {
  QWidget window;
  QWidget* panel1 = new QWidget(&window);
  QWidget* panel2 = new QWidget(&window);
  StateButton* a = new StateButton(panel1);
  StateButton* b = new StateButton(panel1);
  StateButton* c = new StateButton(panel2);       // same group, other panel
  StateButton* upper = new StateButton(panel2);   // "arrangement"
  StateButton* blank = new StateButton(panel2);   // "Arrangement "
  QWidget* dialog = new QWidget(&window, Qt::Dialog);
  StateButton* elsewhere = new StateButton(dialog);  // same name, other window
  Recorder r;

  Form() {
    for (StateButton* x : {a, b, c, elsewhere}) x->Group(QStringLiteral("Arrangement"));
    upper->Group(QStringLiteral("arrangement"));
    blank->Group(QStringLiteral("Arrangement "));
    r.Watch(*a, "a");
    r.Watch(*b, "b");
    r.Watch(*c, "c");
    r.Watch(*upper, "upper");
    r.Watch(*blank, "blank");
    r.Watch(*elsewhere, "elsewhere");
  }
  void Load(std::initializer_list<StateButton*> checked) {
    for (StateButton* x : checked) {
      QVariantMap bag;
      x->WriteProperties(bag);
      bag["Value"] = true;
      x->ReadProperties(bag);  // loading applies no group rule
    }
    r.events.clear();
  }
};

TEST(StateButton, ClickOnUncheckedMemberReleasesTheGroupOnThatWindowOnly) {
  Form f;
  f.Load({f.a, f.upper, f.blank, f.elsewhere});
  ASSERT_TRUE(f.a->Value() && f.upper->Value() && f.blank->Value() && f.elsewhere->Value());
  LeftClick(*f.c);
  EXPECT_TRUE(f.c->Value());
  EXPECT_FALSE(f.a->Value());
  EXPECT_FALSE(f.b->Value());
  // Other names (case, trailing blank) and other windows are other groups.
  EXPECT_TRUE(f.upper->Value());
  EXPECT_TRUE(f.blank->Value());
  EXPECT_TRUE(f.elsewhere->Value());
  EXPECT_EQ(f.r.events, (std::vector<std::string>{"c:Checked(1)", "c:Changed"}));
}

TEST(StateButton, CheckedMemberCannotBeReleasedByTheUser) {
  Form f;
  f.Load({f.a});
  LeftClick(*f.a);
  Space(*f.a);
  EXPECT_TRUE(f.a->Value());
  EXPECT_TRUE(f.r.events.empty());
}

TEST(StateButton, CheckedHandlerCanRefuseTheChange) {
  Form f;
  f.Load({f.a});
  QObject::connect(f.b, &StateButton::Checked, [](bool& v) { v = false; });
  LeftClick(*f.b);
  EXPECT_FALSE(f.b->Value());
  EXPECT_TRUE(f.a->Value());
  EXPECT_EQ(f.r.events, (std::vector<std::string>{"b:Checked(1)"}));
}

TEST(StateButton, ValueFromCodeAppliesTheGroupAndAlwaysRaisesChanged) {
  Form f;
  f.Load({f.a});
  QStringList changed;
  QObject::connect(f.b, &StateButton::PropertyChanged, [&](const QString& n) { changed << n; });
  f.b->Value(true);
  EXPECT_FALSE(f.a->Value());
  f.b->Value(true);
  f.b->Value(false);
  EXPECT_EQ(f.r.events, (std::vector<std::string>{"b:Changed", "b:Changed", "b:Changed"}));
  EXPECT_EQ(changed, (QStringList{"Value", "Value", "Value"}));
  // Writing False releases nobody and checks nobody.
  EXPECT_FALSE(f.a->Value() || f.b->Value() || f.c->Value());
}

TEST(StateButton, ResetReleasesSilently) {
  Form f;
  f.Load({f.a});
  f.a->Reset();
  EXPECT_FALSE(f.a->Value());
  EXPECT_FALSE(f.b->Value() || f.c->Value());
  EXPECT_TRUE(f.r.events.empty());
}

TEST(StateButton, PushButtonFollowsThePointerAndClicksOnlyInside) {
  StateButton b;
  b.resize(17, 17);
  b.TwoState(false);
  Recorder r;
  r.Watch(b, "b");
  QStringList changed;
  QObject::connect(&b, &StateButton::PropertyChanged, [&](const QString& n) { changed << n; });

  Mouse(b, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(b.Value());
  Mouse(b, QEvent::MouseMove, {30, 5}, Qt::NoButton, Qt::LeftButton);
  EXPECT_FALSE(b.Value());  // popped out
  Mouse(b, QEvent::MouseButtonRelease, {30, 5}, Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(b.Value());
  EXPECT_TRUE(r.events.empty());

  Mouse(b, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
  Mouse(b, QEvent::MouseMove, {-1, 5}, Qt::NoButton, Qt::LeftButton);
  EXPECT_FALSE(b.Value());
  Mouse(b, QEvent::MouseMove, {17, 17}, Qt::NoButton, Qt::LeftButton);  // the edges count as inside
  EXPECT_TRUE(b.Value());
  Mouse(b, QEvent::MouseButtonRelease, {17, 17}, Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(b.Value());
  EXPECT_EQ(r.events, std::vector<std::string>{"b:Click"});

  // Moves with another button held, and a right press, do nothing.
  Mouse(b, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
  EXPECT_FALSE(b.Value());
  Mouse(b, QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
  EXPECT_FALSE(b.Value());
  Mouse(b, QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(r.events.size(), 1u);

  // Space: in while held (repeats included), a click on the real release.
  Key(b, QEvent::KeyPress);
  EXPECT_TRUE(b.Value());
  Key(b, QEvent::KeyRelease, true);
  Key(b, QEvent::KeyPress, true);
  EXPECT_TRUE(b.Value());
  Key(b, QEvent::KeyRelease);
  EXPECT_FALSE(b.Value());
  EXPECT_EQ(r.events, (std::vector<std::string>{"b:Click", "b:Click"}));
  EXPECT_TRUE(changed.isEmpty());  // the held state is not a property change
}

TEST(StateButton, TwoStateButtonIgnoresPressWithoutRelease) {
  StateButton b;
  b.resize(20, 20);
  Mouse(b, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_FALSE(b.Value());
  Mouse(b, QEvent::MouseButtonRelease, {40, 5}, Qt::LeftButton, Qt::NoButton);  // released outside
  EXPECT_FALSE(b.Value());
  Mouse(b, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
  Mouse(b, QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton, Qt::NoButton);
  EXPECT_FALSE(b.Value());
}

// ---------------------------------------------------------------- painting

TEST(StateButton, FaceOriginCentresAndCuts) {
  EXPECT_EQ(FaceOrigin({27, 27}, {16, 16}), QPoint(5, 5));
  EXPECT_EQ(FaceOrigin({27, 27}, {17, 15}), QPoint(5, 6));
  EXPECT_EQ(FaceOrigin({27, 27}, {40, 27}), QPoint(-7, 0));
  EXPECT_EQ(FaceOrigin({10, 10}, {13, 13}), QPoint(-2, -2));
}

QPixmap Quadrants(int size) {
  QImage image(size, size, QImage::Format_RGB32);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      image.setPixelColor(x, y, QColor(x < size / 2 ? 200 : 20, y < size / 2 ? 200 : 20, 120));
  return QPixmap::fromImage(image);
}

TEST(StateButton, PaintsFaceEdgeAndDisabledFace) {
  StateButton b;
  b.resize(27, 27);
  const QPalette pal = b.palette();
  const QColor face = pal.color(QPalette::Button);

  // No picture, no edge: the surface only.
  QImage img = Render(b);
  EXPECT_EQ(img.pixel(0, 0), QColor(face).rgb());
  EXPECT_EQ(img.pixel(13, 13), QColor(face).rgb());

  b.UpRaised(true);
  img = Render(b);
  EXPECT_EQ(img.pixel(0, 0), QColor(pal.color(QPalette::Midlight)).rgb());
  EXPECT_EQ(img.pixel(1, 1), QColor(pal.color(QPalette::Light)).rgb());
  EXPECT_EQ(img.pixel(26, 26), QColor(pal.color(QPalette::Shadow)).rgb());
  EXPECT_EQ(img.pixel(25, 25), QColor(pal.color(QPalette::Dark)).rgb());

  b.Value(true);
  img = Render(b);
  EXPECT_EQ(img.pixel(0, 0), QColor(pal.color(QPalette::Dark)).rgb());
  EXPECT_EQ(img.pixel(1, 1), QColor(pal.color(QPalette::Shadow)).rgb());
  EXPECT_EQ(img.pixel(26, 26), QColor(pal.color(QPalette::Light)).rgb());
  EXPECT_EQ(img.pixel(25, 25), QColor(pal.color(QPalette::Midlight)).rgb());

  // A 40-pixel face on 27 pixels: drawn from (-7, -7), cut on all sides, edge over it.
  b.Picture(Quadrants(40));
  img = Render(b);
  EXPECT_EQ(img.pixel(5, 5), QColor(QColor(200, 200, 120)).rgb());    // face pixel (12, 12)
  EXPECT_EQ(img.pixel(13, 13), QColor(QColor(20, 20, 120)).rgb());    // face pixel (20, 20)
  EXPECT_EQ(img.pixel(0, 0), QColor(pal.color(QPalette::Dark)).rgb());

  // Disabled: PictureDisabled when there is one, else Picture.
  b.Enabled(false);
  img = Render(b);
  EXPECT_EQ(img.pixel(13, 13), QColor(QColor(20, 20, 120)).rgb());
  QPixmap grey(27, 27);
  grey.fill(QColor(90, 90, 90));
  b.PictureDisabled(grey);
  img = Render(b);
  EXPECT_EQ(img.pixel(13, 13), QColor(QColor(90, 90, 90)).rgb());
}

// The focus shows on a button whose picture fills it: a ring of the
// highlight colour two pixels wide, inside the edge, all round.
TEST(StateButton, TheFocusShowsAsARingOverThePicture) {
  QWidget window;
  auto* b = new StateButton(&window);
  b->resize(27, 27);
  b->UpRaised(true);
  QPixmap dark(27, 27);
  dark.fill(QColor(20, 20, 20));
  b->Picture(dark);
  const QRgb highlight = b->palette().color(QPalette::Highlight).rgb();
  const auto ring = [&](const QImage& img) {
    int marked = 0;
    for (int inset : {2, 3})
      for (int i = inset; i <= 26 - inset; ++i)
        for (const QPoint p : {QPoint(i, inset), QPoint(i, 26 - inset), QPoint(inset, i), QPoint(26 - inset, i)})
          marked += img.pixel(p) == highlight;
    return marked;
  };
  EXPECT_EQ(ring(Render(*b)), 0);
  QFocusEvent in(QEvent::FocusIn);
  QCoreApplication::sendEvent(b, &in);
  const QImage focused = Render(*b);
  // Every pixel of both rings (4 sides of 23 and 21 pixels, corners counted twice).
  EXPECT_EQ(ring(focused), 4 * 23 + 4 * 21);
  EXPECT_EQ(focused.pixel(13, 13), QColor(20, 20, 20).rgb()) << "the picture shows inside the ring";
  EXPECT_EQ(focused.pixel(0, 0), QColor(b->palette().color(QPalette::Midlight)).rgb()) << "the edge stays";
  QFocusEvent out(QEvent::FocusOut);
  QCoreApplication::sendEvent(b, &out);
  EXPECT_EQ(ring(Render(*b)), 0);
}

TEST(StateButton, PropertyBagKeepsOnlyWhatDiffersFromTheDefaults) {
  StateButton b;
  QVariantMap bag;
  b.WriteProperties(bag);
  EXPECT_TRUE(bag.isEmpty());

  b.Group(QStringLiteral("Way "));
  b.UpRaised(true);
  b.TwoState(false);
  b.AutoRedraw(true);
  b.Enabled(false);
  b.Picture(Quadrants(8));
  b.Reset();
  b.WriteProperties(bag);
  EXPECT_EQ(bag.keys(), (QStringList{"AutoRedraw", "Enabled", "Group", "Picture", "TwoState", "UpRaised"}));

  StateButton loaded;
  Recorder r;
  r.Watch(loaded, "loaded");
  loaded.ReadProperties(bag);
  EXPECT_EQ(loaded.Group(), "Way ");
  EXPECT_TRUE(loaded.UpRaised());
  EXPECT_FALSE(loaded.TwoState());
  EXPECT_TRUE(loaded.AutoRedraw());
  EXPECT_FALSE(loaded.Enabled());
  EXPECT_EQ(loaded.Picture().size(), QSize(8, 8));
  EXPECT_TRUE(r.events.empty());
}

// ---------------------------------------------------------------- pictures for a person

QPixmap Arrow() {
  QPixmap pm(19, 19);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::darkBlue, 2));
  p.drawLine(3, 9, 15, 9);
  p.drawLine(10, 4, 15, 9);
  p.drawLine(10, 14, 15, 9);
  return pm;
}

TEST(StateButton, SavesPicturesOfBothStates) {
  QWidget panel;
  panel.setAutoFillBackground(true);
  auto* layout = new QHBoxLayout(&panel);
  layout->setContentsMargins(6, 6, 6, 6);
  std::vector<StateButton*> buttons;
  for (int i = 0; i < 4; ++i) {
    auto* b = new StateButton(&panel);
    b->setFixedSize(27, 27);
    b->UpRaised(true);
    b->Group(QStringLiteral("Driving"));
    b->Picture(Arrow());
    layout->addWidget(b);
    buttons.push_back(b);
  }
  buttons[3]->Group(QString());
  buttons[3]->Enabled(false);
  LeftClick(*buttons[1]);  // checked: sunken
  QFocusEvent focus(QEvent::FocusIn);
  QCoreApplication::sendEvent(buttons[2], &focus);  // raised, with the focus rectangle
  panel.adjustSize();
  const QImage image = panel.grab().toImage();
  hvtest::SavePicture(image, "statebutton_states.png");
  // Six times larger, so that the edges can be seen pixel by pixel.
  hvtest::SavePicture(image.scaled(image.size() * 6, Qt::IgnoreAspectRatio, Qt::FastTransformation), "statebutton_states_x6.png");
  EXPECT_FALSE(buttons[0]->Value());
  EXPECT_TRUE(buttons[1]->Value());
}

}  // namespace
}  // namespace smallctl_test
