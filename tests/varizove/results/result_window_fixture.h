// The result window under test: a main window stand-in that records the
// tools enabled and the bands popped up, and pictures of the window.
#pragma once

#include <QApplication>
#include <QDir>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <array>

#include "platform/widgets/small_controls.h"
#include "varizove/results/frm_result.h"
#include "varizove/results/summary_fixture.h"
#include "varizove/services/app_settings.h"
#include "tests/support/picture_check.h"

namespace resultstest {

// Gives the result window a host whose answers a test sets and whose calls it reads back. A test
// writes viewSR, settings and checked before it calls the window. Afterwards enabled holds the
// last value per ID, while popups keeps the calls in order, repeats included.
class Host : public varizove::ResultWindowHost {
 public:
  bool ViewSR() const override { return viewSR; }
  const mdlGlobal::AppSettings& Settings() const override { return settings; }
  bool ToolChecked(const QString& ID) const override { return checked.contains(ID); }
  void ToolEnabled(const QString& ID, bool value) override { enabled[ID] = value; }
  void ToolbarPopupMenu(const QString& ID) override { popups.append(ID); }
  bool viewSR = false;
  mdlGlobal::AppSettings settings;
  QSet<QString> checked;
  QMap<QString, bool> enabled;
  QStringList popups;
};

class ResultWindow : public SummaryTest {
 protected:
  // Result, grid, summary: the order of SelectView's 1, 2 and 3. isVisibleTo also answers for a
  // window not shown yet.
  std::array<bool, 3> Shown() const {
    return {window.pnlResult()->isVisibleTo(&window), window.pnlGrid()->isVisibleTo(&window),
            window.pnlSummary()->isVisibleTo(&window)};
  }
  void SavePicture(const char* name, const hvtest::PictureNeeds& needs = {}) {
    window.resize(520, 420);
    window.show();
    QApplication::processEvents();
    hvtest::SavePicture(window, QString::fromLatin1(name), needs);
  }

  // Declared before window, which is built from it and has to go first.
  Host host;
  varizove::frmResult window{host};
};

}  // namespace resultstest
