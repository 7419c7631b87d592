// A loaded main window with its own settings file and data folder, the
// libraries of the build, the English and branding text objects and a
// scripted presenter; the life cycle's calls are recorded.
#pragma once

#include <QDir>
#include <QImage>
#include <QSettings>

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "support/env_scope.h"
#include "support/temp_folder.h"
#include "tests/support/scripted_presenter.h"
#include "varizove/mainwindow/ved_ediradur.h"
#include "varizove/services/app_settings.h"
#include "varizove/services/app_state.h"
#include "tests/support/picture_check.h"

namespace hvtest {

// The enabled state of every tool by name.
inline std::map<QString, bool> EnabledStates(const varizove::vedEdiradur& w) {
  std::map<QString, bool> states;
  for (const QString& tool : w.tlbMain().ToolNames()) states[tool] = w.ToolEnabled(tool);
  return states;
}

class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest()
      : data_("XDG_DATA_HOME", (dir_.Path() / "data").c_str()),
        settings_(QString::fromStdString(dir_.File("Velluce.ini")), QSettings::IniFormat) {
    mdlGlobal::WriteLanguageSettings(settings_, "UK", "FR", "Orvik");
    EXPECT_TRUE(mdlGlobal::EnsureDataFiles(HV_BIN_DIR).isEmpty());
    options_.settings = &settings_;
    options_.folder = HV_BIN_DIR;
    options_.lifeCycle.OpenProjectFile = [this](varizove::vedEdiradur&, const QString& name) { opened_ << name; };
    options_.lifeCycle.NewOrOpenProject = [this](varizove::vedEdiradur&, bool offerNew) {
      newOrOpen_ += offerNew ? 1 : 100;
    };
    mdlGlobal::StartingUp() = false;
  }
  ~MainWindowTest() override {
    window_.reset();
    mdlGlobal::ReleaseTextObjects();
    mdlGlobal::StartingUp() = false;
  }

  // Creates the text objects and loads the window (kept alive by the test).
  varizove::vedEdiradur& LoadWindow() {
    EXPECT_TRUE(mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR).ok());
    EXPECT_TRUE(mdlGlobal::CreateBrandingCompany("Orvik", HV_BIN_DIR).ok());
    window_.reset(varizove::vedEdiradur::Load(options_));
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    return *window_;
  }

  TempFolder dir_;
  EnvScope data_;
  QSettings settings_;
  hv::testing::ScriptedPresenter presenter_;
  varizove::LoadOptions options_;
  std::unique_ptr<varizove::vedEdiradur> window_;
  QStringList opened_;
  int newOrOpen_ = 0;
};

}  // namespace hvtest
