#include "qt_app.h"

#include <QApplication>
#include <QDir>
#include <QLocale>

#include <gtest/gtest.h>

namespace smallctl_test {
namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "SmallControlsTests";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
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
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

QString PictureDir() {
  const QString dir = QStringLiteral(HV_PICTURE_DIR);
  QDir().mkpath(dir);
  return dir;
}

}  // namespace smallctl_test
