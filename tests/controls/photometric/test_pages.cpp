// Property pages: filling, dirty tracking, hiding at run time, Apply and the frame.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "controls/photometric/isodiagram.h"
#include "controls/photometric/kdiagram.h"
#include "controls/photometric/polardiagram.h"
#include "controls/photometric/propertypages.h"
#include "tests/support/picture_check.h"

using namespace hv::photometric;
using hv::Code;

namespace {

template <class W>
W* Get(const DiagramPage& page, int id) {
  // The cast gives null both for an id without a control and for a control of another widget
  // class, so the expectation covers the id and the type together.
  auto* w = qobject_cast<W*>(page.Control(id));
  EXPECT_NE(w, nullptr) << id;
  return w;
}

// A control whose Border cannot be written.
class StubbornPolar : public PolarDiagram {
 public:
  Status PutProperty(int id, const Variant& v) override {
    // Refuses this one id and passes the others on to the base class. It takes effect because the
    // page writes its values through PutProperty, so the override sees each write in turn.
    if (id == polar_dispid::Border) return Code::E_INVALIDARG;
    return PolarDiagram::PutProperty(id, v);
  }
};

}  // namespace

TEST(PolarDiagramPage, FillsFromTheFirstControl) {
  auto d = PolarDiagram::Create();
  ASSERT_TRUE(d->InitNew().ok());
  d->Type(hvCartesianDiagram);
  d->Limit(hvHalfLimit);
  d->SubScale(true);
  d->TitleOfGraph("G");
  d->Comment("line 1\r\nline 2");
  // Left without InitNew, so its titles are empty. The "Max" expected at the end can therefore
  // only come from d, the first object in the list.
  auto other = PolarDiagram::Create();
  PolarDiagramPage page;
  page.SetObjects({d, other});
  EXPECT_EQ(page.Title(), QStringLiteral("General"));
  EXPECT_FALSE(page.IsPageDirty());
  EXPECT_EQ(Get<QComboBox>(page, 205)->currentIndex(), 0);  // true
  EXPECT_EQ(Get<QComboBox>(page, 205)->itemText(1), QStringLiteral("False"));
  EXPECT_EQ(Get<QComboBox>(page, 203)->currentText(), QStringLiteral("1 - 3D"));
  EXPECT_EQ(Get<QComboBox>(page, 206)->currentText(), QStringLiteral("1 - Cartesian"));
  EXPECT_EQ(Get<QComboBox>(page, 204)->currentText(), QString::fromUtf8("1 - 90°"));
  EXPECT_TRUE(Get<QCheckBox>(page, 230)->isChecked());
  EXPECT_TRUE(Get<QCheckBox>(page, 222)->isChecked());
  EXPECT_EQ(Get<QLineEdit>(page, 220)->text(), QStringLiteral("G"));
  // The control keeps its lines parted by CR LF, while the edit field gives them back with a bare
  // LF.
  EXPECT_EQ(Get<QPlainTextEdit>(page, 221)->toPlainText(), QStringLiteral("line 1\nline 2"));
  EXPECT_EQ(Get<QLineEdit>(page, 217)->text(), QStringLiteral("Max"));
}

TEST(DiagramPages, AnySingleCheckBoxMarksThePageDirty) {
  struct Case {
    std::function<std::unique_ptr<DiagramPage>()> make;
    std::shared_ptr<DiagramControl> control;
    std::vector<int> boxes;
  } cases[] = {
      {[] { return std::make_unique<PolarDiagramPage>(); }, PolarDiagram::Create(), {222, 201, 230}},
      {[] { return std::make_unique<KDiagramPage>(); }, KDiagram::Create(), {222, 201}},
      {[] { return std::make_unique<IsoDiagramPage>(); }, IsoDiagram::Create(), {208, 209, 213, 214}},
  };
  for (auto& c : cases) {
    for (int id : c.boxes) {
      // Each box gets a page of its own, because a page that is already dirty could not show that
      // this box alone marks it.
      auto page = c.make();
      page->SetObjects({c.control});
      int told = 0;
      // Connected after SetObjects, so signals sent while the page is filled are not counted.
      // Adding the flag counts only changes to dirty, and one click must give exactly one.
      QObject::connect(page.get(), &PropertyPage::DirtyChanged, [&](bool dirty) { told += dirty; });
      ASSERT_FALSE(page->IsPageDirty());
      Get<QCheckBox>(*page, id)->click();
      EXPECT_TRUE(page->IsPageDirty()) << id;
      EXPECT_EQ(told, 1) << id;
    }
  }
}

TEST(DiagramPages, EditsAndListsMarkDirtyToo) {
  auto d = KDiagram::Create();
  KDiagramPage page;
  page.SetObjects({d});
  Get<QLineEdit>(page, 204)->setText("Eff.");
  EXPECT_TRUE(page.IsPageDirty());
  // The first page is dirty by now, so the list is tried on a fresh one.
  KDiagramPage other;
  other.SetObjects({d});
  // A combo box reports a change only when its index really changes, so this step relies on the
  // list not standing at 0 after the page was filled.
  Get<QComboBox>(other, 206)->setCurrentIndex(0);
  EXPECT_TRUE(other.IsPageDirty());
}

TEST(DiagramPages, RunTimeHidesTheLegendGroup) {
  for (bool user : {false, true}) {
    auto polar = PolarDiagram::Create();
    polar->SetAmbientUserMode(user);
    PolarDiagramPage pp;
    pp.SetObjects({polar});
    // isHidden tells whether the widget itself was hidden, which works although the page is never
    // shown; isVisible would be false for all of them. In user mode these ids must be hidden,
    // otherwise not.
    for (int id : {222, 201, 223, 224, 214, 219, 229}) EXPECT_EQ(pp.Control(id)->isHidden(), user) << id;
    EXPECT_FALSE(pp.Control(230)->isHidden());
    EXPECT_FALSE(pp.Control(206)->isHidden());

    auto k = KDiagram::Create();
    k->SetAmbientUserMode(user);
    KDiagramPage kp;
    kp.SetObjects({k});
    for (int id : {222, 201, 223, 202, 204, 207, 208}) EXPECT_EQ(kp.Control(id)->isHidden(), user) << id;

    auto iso = IsoDiagram::Create();
    iso->SetAmbientUserMode(user);
    IsoDiagramPage ip;
    ip.SetObjects({iso});
    // The iso page hides none of these controls, in either mode.
    for (int id : {208, 209, 213, 214, 220, 221, 222}) EXPECT_FALSE(ip.Control(id)->isHidden()) << id;
  }
}

TEST(DiagramPages, ApplyWritesEveryControlInTheListedOrder) {
  auto a = PolarDiagram::Create();
  auto b = PolarDiagram::Create();
  PolarDiagramPage page;
  page.SetObjects({a, b});
  Get<QComboBox>(page, 203)->setCurrentIndex(0);
  Get<QComboBox>(page, 205)->setCurrentIndex(-1);  // no selection writes false
  Get<QComboBox>(page, 206)->setCurrentIndex(1);
  // A click toggles the box, and the scale is visible by default, so this one click writes false.
  Get<QCheckBox>(page, 201)->click();
  Get<QLineEdit>(page, 218)->setText("Angle");
  Get<QPlainTextEdit>(page, 221)->setPlainText("a\nb");
  ASSERT_TRUE(page.IsPageDirty());
  bool cleared = false;
  // Connected only after the edits, so the signal that sets the flag is the one Apply sends on
  // clearing the page.
  QObject::connect(&page, &PropertyPage::DirtyChanged, [&](bool dirty) { cleared = !dirty; });
  ASSERT_EQ(page.Apply(), Code::S_OK);
  EXPECT_FALSE(page.IsPageDirty());
  EXPECT_TRUE(cleared);
  for (const auto& d : {a, b}) {
    EXPECT_EQ(d->Appearance(), hvFlatDiagram);
    EXPECT_FALSE(d->Border());
    EXPECT_EQ(d->Type(), hvCartesianDiagram);
    EXPECT_FALSE(d->ScaleVisible());
    EXPECT_EQ(d->TitleOfSite(), QStringLiteral("Angle"));
    EXPECT_EQ(d->Comment(), QStringLiteral("a\r\nb"));
  }
}

TEST(DiagramPages, AFailingWriteStopsWarnsAndKeepsThePageDirty) {
  auto first = PolarDiagram::Create();
  // Built directly because PolarDiagram::Create makes the plain base class, which would accept the
  // Border.
  auto stubborn = std::make_shared<StubbornPolar>();
  auto last = PolarDiagram::Create();
  PolarDiagramPage page;
  page.SetObjects({first, stubborn, last});
  QString caption, text;
  page.SetWarning([&](QWidget*, const QString& t, const QString& c) {
    text = t;
    caption = c;
  });
  Get<QComboBox>(page, 203)->setCurrentIndex(0);  // Appearance flat, written before Border
  Get<QComboBox>(page, 205)->setCurrentIndex(1);  // Border false
  Get<QLineEdit>(page, 220)->setText("New title");
  // Apply answers with the general E_FAIL and not with the E_INVALIDARG that the control returned.
  EXPECT_EQ(page.Apply(), Code::E_FAIL);
  EXPECT_EQ(caption, QStringLiteral("Error"));
  EXPECT_FALSE(text.isEmpty());
  EXPECT_TRUE(page.IsPageDirty());
  // Nothing is rolled back: the first control keeps all its new values, the second those written
  // before Border, and the third is not touched. Staying dirty lets the user apply again.
  EXPECT_EQ(first->TitleOfGraph(), QStringLiteral("New title"));
  EXPECT_EQ(stubborn->Appearance(), hvFlatDiagram);  // written before the failure
  EXPECT_TRUE(stubborn->Border());
  EXPECT_TRUE(stubborn->TitleOfGraph().isEmpty());
  EXPECT_EQ(last->Appearance(), hv3DDiagram);  // never reached
  EXPECT_TRUE(last->TitleOfGraph().isEmpty());
}

TEST(DiagramPages, APageWithoutObjectsAppliesNothing) {
  IsoDiagramPage page;
  page.SetObjects({});
  EXPECT_EQ(page.Apply(), Code::S_OK);
  // The choices in the lists do not depend on an object; they are there even when SetObjects gets
  // none.
  EXPECT_EQ(Get<QComboBox>(page, 207)->count(), 3);
  EXPECT_EQ(Get<QComboBox>(page, 210)->itemText(3), QStringLiteral("3"));
}

TEST(PropertyFrame, ShowsEachControlsPagesInItsOrder) {
  struct Case {
    std::shared_ptr<DiagramControl> control;
    QStringList titles;
    QString caption;
  } cases[] = {
      {PolarDiagram::Create(), {"General", "Color", "Font", "Picture"}, "PolarDiagram"},
      {KDiagram::Create(), {"Color", "Font", "General", "Picture"}, "KDiagram"},
      {IsoDiagram::Create(), {"General", "Font", "Color", "Picture"}, "IsoDiagram"},
  };
  for (auto& c : cases) {
    PropertyFrame frame(c.control);
    EXPECT_EQ(frame.windowTitle(), c.caption);
    QStringList titles;
    for (int i = 0; i < frame.Tabs()->count(); ++i) titles << frame.Tabs()->tabText(i);
    EXPECT_EQ(titles, c.titles);
    frame.resize(frame.sizeHint());
    hvtest::SavePicture(frame, c.caption + "_property_frame.png");
  }
}

TEST(PropertyFrame, StandardPagesWriteColourFontAndPicture) {
  auto d = KDiagram::Create();
  PropertyFrame frame(d);
  // The indices follow the tab order of a KDiagram: Color, Font, General, Picture. The static_cast
  // does not check the type, so a change of that order must be carried over here.
  auto* color = static_cast<ColorPage*>(frame.Page(0));
  auto* font = static_cast<FontPage*>(frame.Page(1));
  auto* picture = static_cast<PicturePage*>(frame.Page(3));
  EXPECT_EQ(color->CurrentColor(), 0xFFFFFFu);
  color->SetColor(0x00E0E0E0);
  // Index 1 is the title's font. The diagram's own font is not edited and must still measure 8
  // points after ApplyAll.
  font->SetFont(1, QFont("DejaVu Serif", 14));
  QImage logo(8, 8, QImage::Format_RGB32);
  logo.fill(Qt::red);
  picture->SetPicture(Picture::FromImage(logo));
  ASSERT_TRUE(frame.ApplyAll().ok());
  EXPECT_EQ(d->BackColor(), 0x00E0E0E0u);
  EXPECT_EQ(d->FontOfTitle()->family(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(d->Font()->pointSizeF(), 8.0);
  ASSERT_TRUE(d->Picture());
  EXPECT_EQ(d->Picture()->Bitmap().size(), QSize(8, 8));
}
