// The help pages as shipped beside the program: every help number a window of
// the main program opens has its page (a window's number its own page, a
// field's number an anchor on its window's page), every link and picture of
// the pages resolves, and every English caption of a window stands on its
// page. The help window finds the pages and titles itself with the brand.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QImage>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include <map>
#include <string>
#include <set>
#include <vector>

#include "platform/widgets/help_window.h"
#include "support/temp_folder.h"
#include "varizove/services/app_state.h"
#include "varizove/services/help.h"
#include "tests/support/picture_check.h"

namespace {

using hv::widgets::FindHelpContext;
using hv::widgets::HelpTarget;

const QString kMain = QStringLiteral(HV_BIN_DIR "/help/varizove");
const QString kWalks = QStringLiteral(HV_BIN_DIR "/help/VI_Rovovi");
const QString kKeeper = QStringLiteral(HV_KEEPER_HELP_DIR);

QString Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The text a reader sees: tags dropped, entities decoded.
QString PlainText(const QString& html) {
  QTextDocument document;
  document.setHtml(html);
  return document.toPlainText();
}

QStringList Pages(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

// Every number a window of the main program hands to the help: the window's
// own numbers (which follow the type of its object) and the numbers of its
// fields and buttons. The page each opens is given where it is a page of its
// own; a field's number must open the page that holds its anchor.
struct WindowHelp {
  const char* window;
  std::vector<int> pages;
  std::vector<int> fields;
};

const std::vector<WindowHelp>& Windows() {
  static const std::vector<WindowHelp> windows = {
      {"shared buttons and fields", {100}, {101, 102, 103, 200, 201, 202, 203, 205, 206, 207, 209, 211, 212, 300, 301}},
      {"frmCameraProperties", {11000}, {11001, 11002, 11003, 11004}},
      {"frmClcOptions", {13000}, {13001, 13002, 13003, 13004, 13005, 13006, 13007}},
      {"frmConfigurationProperties", {14000}, {}},
      {"frmConstraints", {15000}, {15001}},
      {"frmDesign", {16000, 16500}, {}},
      {"frmDirections", {17000}, {17001, 17002, 17003, 17004, 17005}},
      {"frmGridProperties", {18000, 18100, 18200, 18300},
       {18008, 18009, 18010, 18201, 18202, 18203, 18301, 18302, 18303, 18305, 18306, 18307}},
      {"frmGroupProperties", {19000, 19100, 18200, 18300, 18400},
       {19007, 19008, 19009, 19201, 19202, 19203, 19301, 19302, 19303, 18903, 19305, 19306, 19307}},
      {"frmGroupsChange", {20000}, {}},
      {"frmGroupsList", {21000}, {}},
      {"I708090", {22000}, {}},
      {"frmLayers", {23000}, {}},
      {"frmLevels", {24000}, {}},
      {"frmMaskProperties", {25000, 25100, 25200, 25300}, {25002, 25003, 25101, 25102, 25201, 25301, 25302}},
      {"frmMatrixSelection", {26000}, {}},
      {"frmMatrixViewer", {27000, 27100}, {}},
      {"frmMirror", {28000}, {}},
      {"frmObserverProperties", {29000}, {}},
      {"frmObserversArray", {30000}, {30001, 30002, 30003, 30004, 30005, 30006, 30007, 30008}},
      {"frmObstructProperties", {31000, 31100, 31200}, {31101, 31102, 31201, 31202}},
      {"frmOpen", {32000}, {32001, 32002, 32003, 32004, 32005, 32006}},
      {"frmProjectProperties", {34000}, {}},
      {"frmResult", {36000}, {}},
      {"frmShapeProperties", {37000, 37100, 37200, 37300, 37400},
       {37001, 37002, 37003, 37004, 37101, 37102, 37201, 37202, 37203, 37301, 37401, 37402, 37403, 37404, 37405,
        37406, 37407}},
      {"frmSolutionsAssistant", {39000, 39100, 39200, 39300, 39400, 39500}, {39015}},
      {"frmStandardAssistant", {40000, 40100, 40200, 40300, 40400, 40500}, {40019}},
      {"frmValidate", {41000}, {}},
  };
  return windows;
}

TEST(HelpPages, EveryNumberAWindowOpensHasItsPage) {
  for (const WindowHelp& w : Windows()) {
    for (const int page : w.pages) {
      EXPECT_EQ(FindHelpContext(kMain, page), (HelpTarget{QString::number(page) + ".html", {}}))
          << w.window << " " << page;
    }
    for (const int field : w.fields) {
      const auto target = FindHelpContext(kMain, field);
      ASSERT_TRUE(target.has_value()) << w.window << " field " << field;
      EXPECT_EQ(target->anchor, QStringLiteral("h%1").arg(field)) << w.window << " field " << field;
    }
  }
}

TEST(HelpPages, AFieldsNumberStandsOnOnePageAndNeverShadowsAPage) {
  std::map<QString, QStringList> pagesOfAnchor;
  const QRegularExpression named(QStringLiteral("name=\"(h\\d+)\""));
  for (const QString& page : Pages(kMain)) {
    auto it = named.globalMatch(Read(kMain + "/" + page));
    std::set<QString> once;
    while (it.hasNext()) once.insert(it.next().captured(1));
    for (const QString& anchor : once) pagesOfAnchor[anchor] << page;
  }
  ASSERT_FALSE(pagesOfAnchor.empty());
  for (const auto& [anchor, pages] : pagesOfAnchor) {
    EXPECT_EQ(pages.size(), 1) << anchor.toStdString() << " on " << pages.join(", ").toStdString();
    EXPECT_FALSE(QFileInfo::exists(kMain + "/" + anchor.mid(1) + ".html")) << anchor.toStdString();
  }
}

// Relative links and pictures of every page of every help folder lead to a
// file, and a link's fragment to an anchor of that file.
TEST(HelpPages, EveryLinkAndPictureResolves) {
  const QRegularExpression reference(QStringLiteral("(href|src)=\"([^\"]+)\""));
  for (const QString& folder : {kMain, kWalks, kKeeper}) {
    const QStringList pages = Pages(folder);
    ASSERT_FALSE(pages.isEmpty()) << folder.toStdString();
    EXPECT_TRUE(pages.contains("index.html")) << folder.toStdString();
    for (const QString& page : pages) {
      const QString html = Read(folder + "/" + page);
      EXPECT_TRUE(html.contains(QRegularExpression("<title>[^<]+</title>"))) << page.toStdString();
      auto it = reference.globalMatch(html);
      while (it.hasNext()) {
        const auto match = it.next();
        const QUrl url(match.captured(2));
        const QString where = folder + "/" + page + " -> " + match.captured(2);
        ASSERT_TRUE(url.isRelative()) << where.toStdString();
        const QString target = url.path().isEmpty() ? folder + "/" + page : QDir(folder).filePath(url.path());
        ASSERT_TRUE(QFileInfo(target).isFile()) << where.toStdString();
        if (match.captured(1) == "src") {
          EXPECT_FALSE(QImage(target).isNull()) << where.toStdString();
        } else if (url.hasFragment()) {
          EXPECT_TRUE(Read(target).contains(QStringLiteral("name=\"%1\"").arg(url.fragment()))) << where.toStdString();
        }
      }
    }
  }
}

// Every page of the main help and every walk-through can be reached from
// the contents.
TEST(HelpPages, TheContentsReachEveryPage) {
  const QString contents = Read(kMain + "/index.html");
  for (const QString& page : Pages(kMain)) {
    if (page == "index.html") continue;
    EXPECT_TRUE(contents.contains("href=\"" + page)) << page.toStdString();
  }
  const QString walks = Read(kWalks + "/index.html");
  for (const QString& page : Pages(kWalks)) {
    if (page == "index.html") continue;
    EXPECT_TRUE(walks.contains("href=\"" + page)) << page.toStdString();
  }
  EXPECT_TRUE(contents.contains("../VI_Rovovi/index.html"));
}

// The English captions of the windows of the main program that are not
// checked as they are shown beside their own tests, by their numbers in the
// interface texts, and the page that describes each window.
struct WindowCaptions {
  const char* page;
  std::vector<int> texts;
};

const std::vector<int> kButtons = {59, 60, 61, 62};
std::vector<int> Joined(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::vector<WindowCaptions> Captions() {
  const std::vector<int> road = {1501, 1502, 1503, 1504, 1505, 1506, 1507, 1508, 1509, 1510, 1511, 1512, 1513,
                                 1514, 1515, 1525, 1526, 1531, 2148, 2112, 2113, 2178, 2179};
  const std::vector<int> search = {1401, 1402, 1403, 1404, 1405, 1406, 1407, 1408, 1409, 1410, 1411, 1412,
                                   1413, 1414, 1415, 1416, 1440, 1441, 1443, 1445, 1446, 1456, 1457, 1458,
                                   1459, 1465, 1466, 1470, 1477, 1478, 1481, 1483, 2148, 2112, 2113, 2178, 2179};
  std::vector<WindowCaptions> all = {
      {"13000.html", {2301, 2302, 2303, 2304, 2305, 2306, 2307, 2308, 2309, 2310, 2311, 2312, 955, 1362, 59, 61, 62}},
      {"14000.html", Joined({{351, 51, 53, 63}, kButtons})},
      {"15000.html", {401, 402, 416, 417, 418, 419, 420, 429, 59, 61, 62}},
      {"21000.html", {651, 652, 653, 654, 655, 656, 657, 658, 659, 660, 661, 662, 663, 664, 665, 666, 667, 635,
                      52, 53, 65, 67, 68, 71, 72, 73, 78, 90, 59, 60, 61, 62}},
      {"22000.html", {2355, 2357, 2358, 59, 62}},
      {"24000.html", {701, 703, 59, 60, 61, 62}},
      {"26000.html", {801, 822, 823, 831, 832, 833, 834, 61, 62}},
      {"27000.html", {851, 852, 853, 854, 855, 856, 857, 858, 859, 860, 861, 862, 863, 864}},
      {"27100.html", {851, 865, 866, 858}},
      {"28000.html", {2451, 2452, 2453, 2454, 59, 61, 62}},
      {"32000.html", {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 81, 61}},
      {"36000.html", {1252, 1272, 1273, 1274, 1275, 1276, 1277}},
  };
  for (const char* page : {"39000.html", "39100.html", "39200.html", "39300.html", "39400.html", "39500.html"})
    all.push_back({page, search});
  for (const char* page : {"40000.html", "40100.html", "40200.html", "40300.html", "40400.html", "40500.html"})
    all.push_back({page, Joined({road, kButtons})});
  return all;
}

// A caption as a reader finds it on the page: no access-key "&", no trailing
// " :" that only the form shows.
QString Readable(QString caption) {
  caption.remove(QLatin1Char('&'));
  caption = caption.trimmed();
  if (caption.endsWith(QLatin1Char(':'))) caption.chop(1);
  return caption.trimmed();
}

TEST(HelpPages, EveryEnglishCaptionOfAWindowIsOnItsPage) {
  ASSERT_TRUE(mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR).ok());
  for (const WindowCaptions& window : Captions()) {
    const QString text = PlainText(Read(kMain + "/" + window.page));
    ASSERT_FALSE(text.isEmpty()) << window.page;
    for (const int id : window.texts) {
      const QString caption = Readable(mdlGlobal::UIText(id));
      ASSERT_FALSE(caption.isEmpty()) << "text " << id;
      EXPECT_TRUE(text.contains(caption)) << window.page << ": \"" << caption.toStdString() << "\" (text " << id
                                          << ")";
    }
  }
  mdlGlobal::ReleaseTextObjects();
}

// The help window of the main program, opened at a window's number and at a
// field's number, titled with the brand; a number without a page shows the
// contents and answers false.
TEST(HelpPages, TheHelpWindowOpensAFieldAtItsAnchorUnderTheBrandsName) {
  ASSERT_TRUE(mdlGlobal::CreateBrandingCompany("Orvik", HV_BIN_DIR).ok());
  mdlGlobal::SetHelpFile(kMain);
  ASSERT_TRUE(mdlGlobal::ShowHelpContext(18200));
  hv::widgets::HelpWindow* help = mdlGlobal::frmHelp();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->CurrentPage(), "18200.html");
  EXPECT_EQ(help->windowTitle(), "Quelvon help - Rectangular grid and rectangular luminaire group");

  ASSERT_TRUE(mdlGlobal::ShowHelpContext(19303));  // the polar group's size, on the circular page
  EXPECT_EQ(help->CurrentPage(), "18300.html");
  EXPECT_EQ(help->Browser()->source().fragment(), "h19303");
  // The page is long: the field's row is scrolled into view, far from the top.
  QCoreApplication::processEvents();
  EXPECT_GT(help->Browser()->verticalScrollBar()->value(), help->Browser()->viewport()->height());
  hvtest::SavePicture(*help, "help_polar_group_size.png");

  ASSERT_TRUE(mdlGlobal::ShowHelpContext(101));  // Apply, on the page of the shared buttons
  EXPECT_EQ(help->CurrentPage(), "100.html");

  EXPECT_FALSE(mdlGlobal::ShowHelpContext(99999));
  EXPECT_EQ(help->CurrentPage(), "index.html");
  EXPECT_EQ(help->windowTitle(), "Quelvon help - Contents");
  mdlGlobal::SetHelpOwner(nullptr);
  mdlGlobal::SetHelpFile({});
  mdlGlobal::ReleaseTextObjects();
}

// A field's number is found on whatever page holds its anchor, and an anchor
// that merely begins with the number does not count.
TEST(HelpPages, FindsAFieldsPageByItsWholeAnchor) {
  hvtest::TempFolder pages;
  pages.Write("500.html", "<html><a name=\"h5011\"></a></html>");
  pages.Write("600.html", "<html><a name=\"h501\"></a></html>");
  const QString folder = QString::fromStdString(pages.Path().string());
  EXPECT_EQ(FindHelpContext(folder, 500), (HelpTarget{"500.html", {}}));
  EXPECT_EQ(FindHelpContext(folder, 501), (HelpTarget{"600.html", "h501"}));
  EXPECT_EQ(FindHelpContext(folder, 5011), (HelpTarget{"500.html", "h5011"}));
  EXPECT_FALSE(FindHelpContext(folder, 50).has_value());
  EXPECT_FALSE(FindHelpContext(folder, 0).has_value());
  EXPECT_FALSE(FindHelpContext(QString(), 500).has_value());
}

// F1 on a field opens the page of the kind of object the window shows: the
// field's anchor there, else the field's own page, else that kind's page,
// never the page of another kind that shares the field.
TEST(HelpPages, AFieldsHelpStaysOnThePageOfTheObjectShown) {
  hvtest::TempFolder pages;
  pages.Write("100.html", "<html>Ok</html>");
  pages.Write("700.html", "<html><a name=\"h701\"></a><a name=\"h702\"></a></html>");
  pages.Write("800.html", "<html><a name=\"h802\"></a></html>");
  const QString folder = QString::fromStdString(pages.Path().string());
  struct Case {
    int field, form;
    HelpTarget target;
  };
  for (const Case& c : {Case{701, 700, {"700.html", "h701"}}, Case{802, 800, {"800.html", "h802"}},
                        // 701 belongs to the 700 kind: on an 800 window, the 800 page.
                        Case{701, 800, {"800.html", {}}}, Case{100, 800, {"100.html", {}}},
                        // No page for the window: the field's anchor where it stands.
                        Case{701, 900, {"700.html", "h701"}}})
    EXPECT_EQ(hv::widgets::FindFieldHelp(folder, c.field, c.form), c.target) << c.field << " on " << c.form;
  EXPECT_FALSE(hv::widgets::FindFieldHelp(folder, 5, 900).has_value());

  // The shipped pages: a rectangular group's first row shares its numbers
  // with the linear group, its second row has them on its own page.
  EXPECT_EQ(hv::widgets::FindFieldHelp(kMain, 19007, 18200), (HelpTarget{"18200.html", {}}));
  EXPECT_EQ(hv::widgets::FindFieldHelp(kMain, 19201, 18200), (HelpTarget{"18200.html", "h19201"}));
  EXPECT_EQ(hv::widgets::FindFieldHelp(kMain, 19007, 19100), (HelpTarget{"19100.html", "h19007"}));
}

// A page whose table holds long words, read in a narrow help: the help asks
// for the width of the table's widest words side by side, wraps between
// words only, and keeps the place it opened at (its top, or a field's
// anchor) while the window is sized after the page opened.
TEST(HelpPages, ANarrowHelpKeepsItsWordsWholeAndItsOpeningPlace) {
  hvtest::TempFolder pages;
  std::string page = "<html><h1>Grids</h1><table border=\"1\"><tr><td>Rectangular</td><td>Circularly</td></tr></table>";
  for (int i = 0; i < 60; ++i) page += "<p>Line " + std::to_string(i) + " of the grid's description.</p>";
  page += "<p><a name=\"h501\"></a>Target row</p>";
  for (int i = 0; i < 60; ++i) page += "<p>More " + std::to_string(i) + "</p>";
  pages.Write("500.html", page + "</html>");
  hv::widgets::HelpWindow help;
  help.SetFolder(QString::fromStdString(pages.Path().string()));
  help.resize(600, 300);
  ASSERT_TRUE(help.ShowPage(QStringLiteral("500.html")));
  QTextBrowser& browser = *help.Browser();
  const QFontMetrics metrics(browser.document()->defaultFont());
  // The two cells' words side by side, and the bar beside the page.
  const int words = metrics.horizontalAdvance(QStringLiteral("Rectangular")) +
                    metrics.horizontalAdvance(QStringLiteral("Circularly"));
  EXPECT_GE(help.LeastWidth(), words + browser.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  EXPECT_LE(help.LeastWidth(), 600) << "the page asks for more than its words";

  // The block shown at the top of the page's view.
  const auto topLine = [&] {
    QCoreApplication::processEvents();
    return browser.cursorForPosition(QPoint(4, 4)).block().text();
  };
  struct Case {
    const char* anchor;
    const char* top;
  };
  for (const Case& c : {Case{"", "Grids"}, Case{"h501", "Target row"}}) {
    SCOPED_TRACE(c.anchor);
    help.resize(600, 300);
    ASSERT_TRUE(help.ShowPage(QStringLiteral("500.html"), QString::fromLatin1(c.anchor)));
    EXPECT_EQ(topLine(), QString::fromLatin1(c.top));
    help.resize(help.LeastWidth(), 300);
    EXPECT_EQ(topLine(), QString::fromLatin1(c.top)) << "narrowed after it opened";
    EXPECT_FALSE(browser.horizontalScrollBar()->isVisible()) << "the page scrolls sideways at its least width";
  }
  // Scrolled by the person, the page stays where the person put it.
  browser.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  const QString read = topLine();
  EXPECT_NE(read, QStringLiteral("Target row"));
  help.resize(help.LeastWidth() + 40, 300);
  EXPECT_NE(topLine(), QStringLiteral("Target row")) << "the page went back to where it opened";
}

}  // namespace
