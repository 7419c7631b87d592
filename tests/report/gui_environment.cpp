// One QApplication for the whole test program, made before the first test:
// offscreen unless the caller chose a platform, the suite's font table
// installed, and English number formats whatever the machine's locale.
#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

#include "platform/report/fonts.h"

namespace {

class GuiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (QApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "HVReportTests";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
    hv::report::InstallFontSubstitutions();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  QApplication* app_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace
