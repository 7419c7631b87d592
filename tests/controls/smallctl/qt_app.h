// Helpers of the small controls' tests (the QApplication is made by
// tests/controls/qt_environment.cpp).
#pragma once

#include <QString>

namespace smallctl_test {

// Folder for the pictures a person looks at; made when missing.
QString PictureDir();

}  // namespace smallctl_test
