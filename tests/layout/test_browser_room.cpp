// The luminaire browser as the program opens it, on the layout check's
// screens and in its languages: the photometry chooser shows its catalogue's
// columns to the Flux at the end without a scroll bar where the screen has
// room for them, and both it and the search assistant's luminaires tab show
// their maintenance lists whole ("12 months", not "12 montl").
#include "program_fixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QStyleOptionComboBox>
#include <QTableView>

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/setting_types.h"
#include "selection/matrix_browser.h"
#include "support/layout_check.h"
#include "support/scripted_presenter.h"
#include "varizove/dialogs/matrix_selection.h"
#include "varizove/search/frm_solutions_assistant.h"
#include "window_catcher.h"

namespace layoutcheck {
namespace {

class BrowserRoom : public ProgramInLanguage, public ::testing::WithParamInterface<const char*> {
 protected:
  // The picture in the layout check's folder for this screen and language.
  void Picture(QWidget& window, const QString& name) {
    QString folder = QStringLiteral("browser");
    const QSize screen = QGuiApplication::primaryScreen()->size();
    folder += QStringLiteral("/%1x%2/%3").arg(screen.width()).arg(screen.height()).arg(QLatin1String(GetParam()));
    EXPECT_TRUE(hvtest::layout::SaveWindowPicture(window, folder, name)) << name.toStdString();
  }

  // Every column of the list in sight, its last (the Flux) whole.
  static void ExpectColumnsInSight(QTableView& list, const std::string& what) {
    EXPECT_FALSE(list.horizontalScrollBar()->isVisible()) << what << ": the columns scroll";
    EXPECT_TRUE(list.parentWidget()->rect().contains(list.geometry())) << what << ": the list runs out of its frame";
    QHeaderView& header = *list.horizontalHeader();
    const int last = list.model()->columnCount() - 1;
    int wanted = header.sectionSizeHint(last);
    for (int row = 0; row < list.model()->rowCount(); ++row)
      wanted = std::max(wanted, list.fontMetrics().horizontalAdvance(list.model()->index(row, last).data().toString()));
    EXPECT_GE(header.sectionViewportPosition(last), 0) << what;
    EXPECT_GE(list.viewport()->width() - header.sectionViewportPosition(last), wanted)
        << what << ": the last column is cut";
  }

  // Each list of the maintenance frame as wide as its longest entry.
  static void ExpectListsWhole(hv::selection::hvMatrixBrowser& browser, const std::string& what) {
    for (QComboBox* box : browser.findChildren<QComboBox*>()) {
      if (box->objectName() == QLatin1String("cboFormat")) continue;
      for (int i = 0; i < box->count(); ++i) {
        const int text = box->fontMetrics().horizontalAdvance(box->itemText(i));
        QStyleOptionComboBox look;
        look.initFrom(box);
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &look, QStyle::SC_ComboBoxEditField, box);
        EXPECT_GE(field.width(), text) << what << ": \"" << box->itemText(i).toStdString() << "\" is cut";
      }
    }
  }

  hv::testing::ScriptedPresenter presenter_;
  WindowCatcher catcher_;
};

TEST_P(BrowserRoom, TheChoosersColumnsAndTheSearchTabsListsShowWhole) {
  varizove::vedEdiradur& w = StartIn(QString::fromLatin1(GetParam()), {WriteFreeProject(ProjectFile("park.lpf"))});
  ASSERT_TRUE(w.CurrentProject());
  const std::string language = GetParam();

  catcher_.Expect(QStringLiteral("frmMatrixSelection"), [&](QDialog& chooser) {
    QApplication::processEvents();
    auto& browser = static_cast<mdlGlobal::frmMatrixSelection&>(chooser).hvMatrix();
    auto* list = browser.findChild<QTableView*>(QStringLiteral("lstFixtures"));
    ASSERT_TRUE(list);
    ASSERT_GT(list->model()->rowCount(), 0);
    const QRect screen = chooser.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(chooser.frameGeometry())) << "the chooser runs off the screen";
    Picture(chooser, QStringLiteral("frmMatrixSelection"));
    // Where the window has not taken the screen's whole width, there was room.
    if (chooser.frameGeometry().width() < screen.width())
      ExpectColumnsInSight(*list, "the photometry chooser in " + language);
    ExpectListsWhole(browser, "the photometry chooser in " + language);

    // The file row speaks the program's language, its numbers written as every
    // field writes them: an absolute file's own flux (400 cd over the lower
    // half, 2 pi x 400 lm = 2.356 klm) and a file stating no flux, whose flux
    // is to be typed.
    auto* format = browser.findChild<QComboBox*>(QStringLiteral("cboFormat"));
    auto* file = browser.findChild<QLineEdit*>(QStringLiteral("txtFile"));
    auto* flux = browser.findChild<QLineEdit*>(QStringLiteral("txtFlux"));
    ASSERT_TRUE(format && file && flux);
    const auto choose = [&](int fileFormat, const char* name) {
      format->setCurrentIndex(fileFormat - 1);
      file->setText(QStringLiteral(HV_TEST_DATA "/photometry/formats/") + QLatin1String(name));
      emit file->returnPressed();
    };
    struct Said {
      const char *own, *toType, *typeIt;
    };
    const std::map<std::string, Said> said{
        {"UK", {"Absolute photometry: the luminaire's own flux is %1 klm",
                "The file states no lamp flux: type the flux in klm", "type it"}},
        {"DE", {"Absolute Photometrie: der eigene Lichtstrom der Leuchte beträgt %1 klm",
                "Die Datei nennt keinen Lampenlichtstrom: geben Sie den Lichtstrom in klm ein", "eingeben"}},
        {"HU", {"Abszolút fotometria: a lámpatest saját fényárama %1 klm",
                "A fájl nem adja meg a lámpa fényáramát: írja be a fényáramot klm-ben", "írja be"}},
        {"Fr", {"Photométrie absolue : le flux propre du luminaire est de %1 klm",
                "Le fichier n'indique aucun flux de lampe : saisissez le flux en klm", "à saisir"}},
    };
    const Said& expected = said.at(language);
    choose(hv::hvIESFormat, "absolute_400cd.ies");
    EXPECT_EQ(flux->toolTip(), QString::fromUtf8(expected.own).arg(QLocale().toString(2.356, 'f', 3))) << language;
    choose(hv::hvCENFormat, "half.cen");
    EXPECT_EQ(flux->toolTip(), QString::fromUtf8(expected.toType)) << language;
    EXPECT_EQ(flux->placeholderText(), QString::fromUtf8(expected.typeIt)) << language;
    EXPECT_TRUE(flux->text().isEmpty()) << language;
    Picture(chooser, QStringLiteral("frmMatrixSelection-FluxToType"));
  });
  (void)mdlGlobal::ChooseMatrix(W().Hosts().MatrixContext(), {}, &W());
  EXPECT_TRUE(catcher_.Missed().isEmpty()) << "the photometry chooser did not open";

  catcher_.Expect(QStringLiteral("frmOpen"), [](QDialog& d) {
    auto& open = static_cast<mdlGlobal::frmOpen&>(d);
    emit open.lstNewIntl().keyClicked(QStringLiteral("SFCEN2004"));
    open.cmdOpen().click();
  });
  catcher_.Expect(QStringLiteral("frmSolutionsAssistant"), [&](QDialog& d) {
    auto* tabs = d.findChild<QTabWidget*>(QStringLiteral("tabAssistant"));
    tabs->setCurrentWidget(d.findChild<QWidget*>(QStringLiteral("pnlFixtures")));
    QApplication::processEvents();
    auto* browser = d.findChild<hv::selection::hvMatrixBrowser*>(QStringLiteral("hvMatrix"));
    ASSERT_TRUE(browser);
    Picture(d, QStringLiteral("frmSolutionsAssistant-Fixtures"));
    ExpectListsWhole(*browser, "the search assistant's luminaires in " + language);
  });
  W().DispatchTool(QStringLiteral("ID_NewProject"));
  EXPECT_TRUE(catcher_.Missed().isEmpty()) << "the search assistant did not open";
}

INSTANTIATE_TEST_SUITE_P(Languages, BrowserRoom, ::testing::Values("UK", "DE", "HU", "Fr"));

}  // namespace
}  // namespace layoutcheck
