// The frame shared by the diagram controls: extent, Click, change tracking,
// fonts, persistence, printing and the common part of the drawing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFontInfo>
#include <QMouseEvent>
#include <QPrinter>
#include <QTemporaryDir>

#include <cmath>

#include "controls/photometric/diagramwidget.h"
#include "controls/photometric/isodiagram.h"
#include "controls/photometric/kdiagram.h"
#include "controls/photometric/polardiagram.h"
#include "support.h"
#include "support/picture_folder.h"

using namespace hv::photometric;
using hv::Code;

namespace {

struct Recorder : PropertyNotifySink {
  std::vector<int> changed;
  bool allow = true;
  bool OnRequestEdit(int) override { return allow; }
  void OnChanged(int dispid) override { changed.push_back(dispid); }
};

// Little-endian bytes written by hand, as a saved control state is laid out.
struct Bytes {
  QByteArray data;
  Bytes& u16(quint16 v) { return raw(&v, 2); }
  Bytes& u32(quint32 v) { return raw(&v, 4); }
  Bytes& raw(const void* p, int n) {
    data.append(static_cast<const char*>(p), n);
    return *this;
  }
  Bytes& text(const char16_t* t) {
    std::u16string s(t);
    u32(static_cast<quint32>((s.size() + 1) * 2));
    for (char16_t c : s) u16(c);
    return u16(0);
  }
  Bytes& nullObject() {
    const char zeros[16] = {};
    return raw(zeros, 16);
  }
};

void AddLineTo(IsoDiagram& d) {
  auto level = d.Levels()->Add(1).value();
  EXPECT_TRUE(level->Curves()->Add().value()->Points(MakePointArray3({{0, 0, 0}, {1e30f, 1, 0}, {2, NAN, 0}})).ok());
}

void Press(QWidget& w, Qt::MouseButton b, QEvent::Type type = QEvent::MouseButtonPress) {
  QMouseEvent e(type, QPointF(5, 5), w.mapToGlobal(QPointF(5, 5)), b, b, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &e);
}

}  // namespace

TEST(Frame, ExtentIsRaisedToTwentyByTenMillimetres) {
  auto d = PolarDiagram::Create();
  d->SetExtent(QSize(1000, 500));
  EXPECT_EQ(d->Extent(), QSize(2000, 1000));
  d->SetExtent(QSize(5000, 800));
  EXPECT_EQ(d->Extent(), QSize(5000, 1000));
}

TEST(Frame, ClickFiresOnlyWhileEnabledWithTheButton) {
  auto d = KDiagram::Create();
  DiagramWidget w(d);
  std::vector<int> fired, signalled;
  d->AdviseClick([&](int b) { fired.push_back(b); });
  QObject::connect(&w, &DiagramWidget::Click, [&](int b) { signalled.push_back(b); });

  Press(w, Qt::RightButton);
  EXPECT_TRUE(fired.empty());
  d->Enabled(true);
  Press(w, Qt::RightButton);
  Press(w, Qt::MiddleButton);
  Press(w, Qt::LeftButton);
  Press(w, Qt::LeftButton, QEvent::MouseButtonRelease);
  EXPECT_EQ(fired, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(signalled, fired);
}

TEST(Frame, ListenersFireInOrderAndMayLeaveDuringTheEvent) {
  auto d = PolarDiagram::Create();
  d->Enabled(true);
  std::vector<int> order;
  int second = 0;
  d->AdviseClick([&](int) {
    order.push_back(1);
    d->UnadviseClick(second);  // the next one is gone before its turn
  });
  second = d->AdviseClick([&](int) { order.push_back(2); });
  d->AdviseClick([&](int) { order.push_back(3); });
  d->FireClick(hvLeftButton);
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST(Frame, PutsMarkChangedNotifyAndRepaint) {
  auto d = IsoDiagram::Create();
  Recorder r;
  d->AdvisePropertyNotify(&r);
  int repaints = 0;
  d->SetViewChanged([&] { ++repaints; });
  EXPECT_FALSE(d->IsDirty());
  d->Mode(hvShading);
  d->CountX(5);
  d->Mode(hvShading);  // the same value again changes nothing
  EXPECT_TRUE(d->IsDirty());
  EXPECT_EQ(r.changed, (std::vector<int>{iso_dispid::Mode, iso_dispid::CountX}));
  EXPECT_EQ(repaints, 2);
  EXPECT_TRUE(d->Refresh().ok());
  EXPECT_EQ(repaints, 3);
}

TEST(Frame, FontOfTitleAsksFirstAndPutCopiesWhilePutRefShares) {
  auto d = PolarDiagram::Create();
  Recorder r;
  d->AdvisePropertyNotify(&r);
  auto f = std::make_shared<QFont>(QStringLiteral("DejaVu Serif"), 12);

  r.allow = false;
  EXPECT_EQ(d->FontOfTitle(f), Code::S_FALSE);
  EXPECT_NE(d->FontOfTitle()->family(), QStringLiteral("DejaVu Serif"));
  EXPECT_TRUE(r.changed.empty());

  r.allow = true;
  ASSERT_EQ(d->FontOfTitle(f), Code::S_OK);
  f->setPointSize(20);
  EXPECT_EQ(d->FontOfTitle()->pointSize(), 12);
  ASSERT_EQ(d->PutRefFontOfTitle(f), Code::S_OK);
  EXPECT_EQ(d->FontOfTitle(), f);
  ASSERT_EQ(d->FontOfTitle(nullptr), Code::S_OK);
  EXPECT_EQ(d->FontOfTitle(), nullptr);
  EXPECT_EQ(r.changed, (std::vector<int>(3, polar_dispid::FontOfTitle)));
}

TEST(Frame, DefaultFontIsThePlatformSansSerifAtEightPoints) {
  for (std::shared_ptr<DiagramControl> d :
       {std::shared_ptr<DiagramControl>(PolarDiagram::Create()),
        std::shared_ptr<DiagramControl>(KDiagram::Create()),
        std::shared_ptr<DiagramControl>(IsoDiagram::Create())}) {
    ASSERT_TRUE(d->Font() && d->FontOfTitle());
    EXPECT_EQ(d->Font()->pointSizeF(), 8.0);
    EXPECT_EQ(d->FontOfTitle()->pointSizeF(), 8.0);
    EXPECT_EQ(QFontInfo(*d->Font()).styleHint(), QFont::SansSerif);
    EXPECT_EQ(d->BackColor(), 0xFFFFFFu);
    EXPECT_FALSE(d->Enabled());
    EXPECT_FALSE(d->UserMode());  // no host: design time
  }
}

TEST(Frame, InitialisingTwiceIsRefused) {
  auto d = KDiagram::Create();
  ASSERT_TRUE(d->InitNew().ok());
  EXPECT_TRUE(d->IsDirty());
  EXPECT_EQ(d->InitNew(), Code::E_UNEXPECTED);
  QBuffer empty;
  empty.open(QIODevice::ReadOnly);
  EXPECT_EQ(d->Load(empty), Code::E_UNEXPECTED);
}

TEST(Frame, LoadsAStateWrittenByHand) {
  Bytes b;
  b.u32(0x300).u32(4000).u32(1500);
  b.u16(19).u32(0x00FFEEDD);                   // BackColor
  b.u16(9).nullObject();                       // Font: none
  b.u16(11).u16(0xFFFF);                       // Enabled
  b.u16(2).u16(0);                             // Type, stored as a 16-bit integer: one-sided
  b.u16(3).u32(0);                             // Appearance flat
  b.u16(11).u16(0);                            // Border false
  b.u16(8).text(u"Two\r\nlines");              // Comment
  b.u16(9).nullObject();                       // FontOfTitle: none
  b.u16(11).u16(0);                            // LegendVisible
  b.u16(11).u16(0xFFFF);                       // ScaleVisible
  b.u16(8).u32(0);                             // TitleOfGraph: null
  b.u16(8).text(u"Mx");
  b.u16(8).text(u"Inc\u00B0");
  b.u16(8).text(u"P");
  b.u16(8).text(u"F");
  b.u16(8).text(u"");                          // TitleOfStyle: empty, not null
  QBuffer in(&b.data);
  in.open(QIODevice::ReadOnly);

  auto d = KDiagram::Create();
  ASSERT_TRUE(d->Load(in).ok());
  EXPECT_EQ(in.pos(), b.data.size());
  EXPECT_FALSE(d->IsDirty());
  EXPECT_EQ(d->Extent(), QSize(4000, 1500));
  EXPECT_EQ(d->BackColor(), 0x00FFEEDDu);
  EXPECT_EQ(d->Font(), nullptr);
  EXPECT_TRUE(d->Enabled());
  EXPECT_EQ(d->Type(), hvOneSide);
  EXPECT_EQ(d->Appearance(), hvFlatDiagram);
  EXPECT_FALSE(d->Border());
  EXPECT_EQ(d->Comment(), QStringLiteral("Two\r\nlines"));
  EXPECT_EQ(d->FontOfTitle(), nullptr);
  EXPECT_FALSE(d->LegendVisible());
  EXPECT_TRUE(d->ScaleVisible());
  EXPECT_TRUE(d->TitleOfGraph().isNull());
  EXPECT_EQ(d->TitleOfMatrix(), QStringLiteral("Mx"));
  EXPECT_EQ(d->TitleOfInclination(), QStringLiteral("Inc\u00B0"));
  EXPECT_EQ(d->TitleOfFullEfficiency(), QStringLiteral("F"));
  EXPECT_FALSE(d->TitleOfStyle().isNull());

  // Saving writes the same layout back: the first bytes are those above.
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  ASSERT_TRUE(d->Save(out, false).ok());
  EXPECT_EQ(out.data().left(12), b.data.left(12));
  EXPECT_EQ(out.data().mid(12, 6), b.data.mid(12, 6));  // BackColor as written
}

TEST(Frame, RefusesANewerStateAndTruncatedTexts) {
  Bytes newer;
  newer.u32(0x301).u32(2000).u32(1000);
  QBuffer in(&newer.data);
  in.open(QIODevice::ReadOnly);
  EXPECT_EQ(KDiagram::Create()->Load(in), Code::E_FAIL);

  Bytes cut;
  cut.u32(0x300).u32(2000).u32(1000).u16(19).u32(0).u16(9).nullObject().u16(11).u16(0);
  cut.u16(3).u32(1).u16(3).u32(1).u16(11).u16(0xFFFF).u16(8).u32(4000);  // a text longer than the data
  QBuffer in2(&cut.data);
  in2.open(QIODevice::ReadOnly);
  EXPECT_EQ(KDiagram::Create()->Load(in2), Code::E_FAIL);
}

TEST(Frame, SaveAndLoadKeepEveryPersistedProperty) {
  auto d = PolarDiagram::Create();
  ASSERT_TRUE(d->InitNew().ok());
  d->Type(hvCartesianDiagram);
  d->Limit(hvHalfLimit);
  d->TitleOfGraph("Luminaire A");
  d->Comment("C1");
  d->TitleOfSite("Angle");
  d->BackColor(0x00C0FFEE);
  d->Enabled(true);
  d->SubScale(true);
  d->ScaleVisible(false);
  ASSERT_TRUE(d->FontOfTitle(std::make_shared<QFont>("DejaVu Serif", 11)).ok());
  QImage logo(20, 10, QImage::Format_RGB32);
  logo.fill(Qt::blue);
  d->Picture(Picture::FromImage(logo, QSize(529, 265)));
  ASSERT_TRUE(d->IntensityMax(Variant(std::int32_t(500))).ok());

  QBuffer out;
  out.open(QIODevice::WriteOnly);
  ASSERT_TRUE(d->Save(out, true).ok());
  EXPECT_FALSE(d->IsDirty());
  out.close();
  out.open(QIODevice::ReadOnly);
  auto e = PolarDiagram::Create();
  ASSERT_TRUE(e->Load(out).ok());
  for (const auto& p : d->PersistedProperties()) {
    if (p.type == VarType::Object) continue;
    EXPECT_EQ(*e->GetProperty(p.dispid), *d->GetProperty(p.dispid)) << p.name;
  }
  EXPECT_EQ(e->FontOfTitle()->family(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(e->FontOfTitle()->pointSizeF(), 11.0);
  EXPECT_EQ(e->Font()->pointSizeF(), 8.0);
  ASSERT_TRUE(e->Picture());
  EXPECT_EQ(e->Picture()->Himetric(), QSize(529, 265));
  EXPECT_EQ(e->Picture()->Bitmap().pixel(3, 3), logo.pixel(3, 3));
  EXPECT_TRUE(e->IntensityMax().IsEmpty());  // not persisted

  std::vector<std::pair<QString, Variant>> bag;
  ASSERT_TRUE(d->SaveToBag(bag, false).ok());
  auto f = PolarDiagram::Create();
  ASSERT_TRUE(f->LoadFromBag(bag).ok());
  EXPECT_EQ(f->TitleOfGraph(), QStringLiteral("Luminaire A"));
  EXPECT_EQ(f->Limit(), hvHalfLimit);
  EXPECT_EQ(f->Extent(), d->Extent());
}

TEST(Frame, PrintAreaKeepsTwentyMillimetresFromThePaperEdge) {
  const int m = static_cast<int>(600 * 20 / 25.4);  // 472 at 600 dpi
  EXPECT_EQ(m, 472);
  // A4 at 600 dpi with 100-pixel hardware margins.
  const QRect a4 = PrintArea(m, 100, 100, 4960, 7016, 4760, 6816);
  EXPECT_EQ(a4.topLeft(), QPoint(372, 372));
  EXPECT_EQ(a4.x() + a4.width(), 4960 - 472);
  EXPECT_EQ(a4.y() + a4.height(), 7016 - 472);
  // A printable area smaller than the page less the margin bounds the right and bottom.
  const QRect small = PrintArea(m, 100, 100, 4960, 7016, 4000, 6000);
  EXPECT_EQ(small.x() + small.width(), 4000);
  EXPECT_EQ(small.y() + small.height(), 6000);
  // Offsets beyond the margin: the printable area's own edge.
  EXPECT_EQ(PrintArea(m, 500, 600, 4960, 7016, 3960, 5816).topLeft(), QPoint(0, 0));
}

TEST(Frame, PrintOutPrintsOnePageOrNothing) {
  QTemporaryDir dir;
  const QString file = dir.filePath("polar.pdf");
  auto d = PolarDiagram::Create();
  ASSERT_TRUE(d->InitNew().ok());
  d->SetAmbientUserMode(true);
  d->TitleOfGraph("Printed polar diagram");
  ASSERT_TRUE(d->Curves()->Add().value()->Values(MakePointArray({{0, 300}, {45, 250}, {90, 80}, {180, 0}})).ok());

  bool asked = false;
  d->SetPrinterSource([&](bool showDialog) -> std::unique_ptr<QPrinter> {
    asked = showDialog;
    return nullptr;  // the dialog was cancelled
  });
  EXPECT_EQ(d->PrintOut(true, false), Code::S_OK);
  EXPECT_TRUE(asked);
  EXPECT_FALSE(QFile::exists(file));

  QString docName;
  d->SetPrinterSource([&](bool) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    return printer;
  });
  EXPECT_EQ(d->PrintOut(false, false), Code::S_OK);
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_GT(QFileInfo(file).size(), 1000);
  const QString kept = QString::fromStdString(hvtest::PictureFile("polar_printed.pdf"));
  QFile::remove(kept);
  QFile::copy(file, kept);

  // A drawing that fails is the result, and nothing is finished.
  ASSERT_TRUE(d->Curves()->Add().ok());  // a curve without values, with the legend shown
  QFile::remove(file);
  EXPECT_EQ(d->PrintOut(false, true), Code::E_FAIL);
}

TEST(Frame, PrintingDrawsAFlatOutlineOnWhite) {
  auto d = KDiagram::Create();
  ASSERT_TRUE(d->InitNew().ok());
  d->BackColor(0x0000FF);  // red
  ASSERT_EQ(d->Appearance(), hv3DDiagram);
  const QImage screen = hvtest::Render(*d, 200, 150, nullptr, true, true);
  const QImage print = hvtest::Render(*d, 200, 150, nullptr, false, false);
  // On the screen: the sunken edge (grey outside, dark inside), then red.
  EXPECT_EQ(QColor(screen.pixel(0, 0)), QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(QColor(screen.pixel(196, 60)), QColor(Qt::red));
  // Printed: a one-pixel black outline and white inside.
  EXPECT_EQ(QColor(print.pixel(0, 0)), QColor(Qt::black));
  EXPECT_EQ(QColor(print.pixel(199, 149)), QColor(Qt::black));
  EXPECT_EQ(QColor(print.pixel(1, 1)), QColor(Qt::white));
  EXPECT_EQ(QColor(print.pixel(196, 60)), QColor(Qt::white));
  // With the background asked for, the colour is printed too.
  const QImage coloured = hvtest::Render(*d, 200, 150, nullptr, false, true);
  EXPECT_EQ(QColor(coloured.pixel(196, 60)), QColor(Qt::red));
}

TEST(Frame, PrintToDrawsInTheGivenRectangleAndAlwaysSucceeds) {
  auto d = PolarDiagram::Create();
  d->SetAmbientUserMode(true);
  d->Border(true);
  d->Appearance(hvFlatDiagram);
  ASSERT_TRUE(d->Curves()->Add().ok());  // fails to draw: no values
  QImage img(300, 300, QImage::Format_RGB32);
  img.fill(Qt::green);
  QPainter p(&img);
  EXPECT_EQ(d->PrintTo(p, 50, 40, 250, 240), Code::S_OK);
  p.end();
  EXPECT_EQ(QColor(img.pixel(49, 100)), QColor(Qt::green));
  EXPECT_EQ(QColor(img.pixel(50, 100)), QColor(Qt::black));
  EXPECT_EQ(QColor(img.pixel(249, 100)), QColor(Qt::black));
  EXPECT_EQ(QColor(img.pixel(250, 100)), QColor(Qt::green));
  EXPECT_EQ(QColor(img.pixel(100, 40)), QColor(Qt::black));
}

TEST(Frame, PictureAndTitleDecideWhereTheDiagramStarts) {
  // The K diagram's top grid line sits at T + ch / 2 + 3; T is what the
  // frame leaves after the border, the title and the picture.
  auto d = KDiagram::Create();
  d->Appearance(hvFlatDiagram);
  QImage probe(10, 10, QImage::Format_RGB32);
  const QFontMetrics fm(hvtest::BodyFont(*d, probe), &probe);
  const int ch = fm.height() + 2;
  const int x = 100;
  auto topLine = [&](const QImage& img) {
    for (int y = 1; y < img.height(); ++y)
      if (hvtest::IsBlack(img.pixel(x, y))) return y;
    return -1;
  };
  EXPECT_EQ(topLine(hvtest::Render(*d, 300, 300)), 1 + ch / 2 + 3);

  // A picture 2 by 1 inches: drawn half an inch wide, a quarter inch high.
  QImage logo(192, 96, QImage::Format_RGB32);
  logo.fill(Qt::yellow);
  d->Picture(Picture::FromImage(logo, QSize(5080, 2540)));
  const int ph = (96 * 96 / 192) / 2;
  const QImage withPicture = hvtest::Render(*d, 300, 300);
  EXPECT_EQ(topLine(withPicture), 1 + ch / 2 + 3);  // not reserved without a title
  EXPECT_EQ(QColor(withPicture.pixel(2, 2)), QColor(Qt::yellow));
  EXPECT_EQ(QColor(withPicture.pixel(1 + 47, 1 + ph - 1)), QColor(Qt::yellow));
  EXPECT_NE(QColor(withPicture.pixel(1 + 48, 1 + 1)), QColor(Qt::yellow));

  d->TitleOfGraph("T");  // a title lower than the picture
  const QFontMetrics tm(hvtest::BodyFont(*d, probe), &probe);
  ASSERT_LT(tm.height() + 2, ph);
  EXPECT_EQ(topLine(hvtest::Render(*d, 300, 300)), 1 + ph + ch / 2 + 3);
  d->Picture(nullptr);
  EXPECT_EQ(topLine(hvtest::Render(*d, 300, 300)), 1 + tm.height() + 2 + ch / 2 + 3);
}

TEST(Frame, PropertyCategories) {
  auto polar = PolarDiagram::Create();
  auto k = KDiagram::Create();
  auto iso = IsoDiagram::Create();
  struct Case {
    const DiagramControl& control;
    int dispid;
    int category;  // 0: none
  } cases[] = {
      {*polar, polar_dispid::Curves, category::Graph},
      {*polar, polar_dispid::SubScale, category::Graph},
      {*polar, polar_dispid::TitleOfSite, category::Title},
      {*polar, polar_dispid::Comment, category::Title},
      {*polar, polar_dispid::Border, category::Appearance},
      {*polar, polar_dispid::FontOfTitle, category::Font},
      {*polar, dispid::Font, category::Font},
      {*polar, dispid::BackColor, 0},
      {*k, k_dispid::Curves, 0},
      {*k, k_dispid::ScaleVisible, category::Graph},
      {*k, k_dispid::TitleOfFullEfficiency, category::Title},
      {*k, k_dispid::Appearance, category::Appearance},
      {*iso, iso_dispid::IsoScale, category::Graph},
      {*iso, iso_dispid::Unit, category::Graph},
      {*iso, iso_dispid::LabelBorder, category::Appearance},
      {*iso, iso_dispid::FontOfTitle, category::Font},
      {*iso, iso_dispid::CountX, 0},
  };
  for (const auto& c : cases) {
    auto got = c.control.MapPropertyToCategory(c.dispid);
    if (c.category == 0) {
      EXPECT_EQ(got.status(), Code::E_FAIL) << c.dispid;
    } else {
      EXPECT_EQ(got.value_or(0), c.category) << c.dispid;
    }
  }
  EXPECT_EQ(*DiagramControl::GetCategoryName(category::Graph), QStringLiteral("Graph"));
  EXPECT_EQ(*DiagramControl::GetCategoryName(category::Title), QStringLiteral("Title"));
  EXPECT_EQ(DiagramControl::GetCategoryName(category::Font).status(), Code::E_FAIL);
}

TEST(Frame, TheWidgetPaintsWhatTheDrawingFunctionPaints) {
  auto d = PolarDiagram::Create();
  ASSERT_TRUE(d->InitNew().ok());
  DiagramWidget w(d);
  EXPECT_TRUE(d->UserMode());
  EXPECT_EQ(d->Window(), &w);
  ASSERT_TRUE(d->Curves()->Add().value()->Values(MakePointArray({{0, 120}, {90, 40}})).ok());
  w.resize(320, 360);
  w.show();
  const QImage painted = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage drawn = hvtest::Render(*d, 320, 360);
  ASSERT_EQ(painted.size(), drawn.size());
  int differ = 0;
  for (int y = 0; y < 360; ++y)
    for (int x = 0; x < 320; ++x) differ += painted.pixel(x, y) != drawn.pixel(x, y);
  EXPECT_EQ(differ, 0);
  EXPECT_TRUE(w.LastDrawStatus().ok());
  EXPECT_EQ(d->ClientSize(), QSize(320, 360));
  // A window smaller than 20 by 10 mm still gives the control its minimum extent.
  w.resize(30, 20);
  EXPECT_EQ(d->Extent(), QSize(2000, 1000));
}

TEST(Frame, TinyRectanglesAndWildDataDrawWithoutHarm) {
  auto polar = PolarDiagram::Create();
  polar->SetAmbientUserMode(true);
  ASSERT_TRUE(polar->Curves()->Add().value()->Values(MakePointArray({{0, 3e38f}, {90, -3e38f}, {180, NAN}})).ok());
  auto k = KDiagram::Create();
  k->SetAmbientUserMode(true);
  ASSERT_TRUE(k->Curves()->Add().value()->Values(hvK1, MakePointArray({{0, 1e30f}, {INFINITY, 5}})).ok());
  auto iso = IsoDiagram::Create();
  iso->SetAmbientUserMode(true);
  iso->CountX(3);
  iso->CountY(3);
  iso->SpaceX(1e-30f);
  iso->DecimalValue(1 << 30);
  iso->DecimalAxis(-4);
  AddLineTo(*iso);
  for (const DiagramControl* c : {static_cast<const DiagramControl*>(polar.get()),
                                  static_cast<const DiagramControl*>(k.get()),
                                  static_cast<const DiagramControl*>(iso.get())}) {
    for (QSize size : {QSize(0, 0), QSize(1, 1), QSize(7, 5), QSize(60, 40), QSize(300, 200)}) {
      hv::Status s;
      hvtest::Render(*c, std::max(1, size.width()), std::max(1, size.height()), &s);
      EXPECT_TRUE(s.ok()) << size.width();
    }
  }
  iso->IsoScale(hvPolar);
  iso->Offset(NAN);
  hv::Status s;
  hvtest::Render(*iso, 200, 200, &s);
  EXPECT_TRUE(s.ok());
}
