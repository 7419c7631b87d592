// One QApplication for the whole test program, made before the first test.
#pragma once

#include <QString>

namespace smallctl_test {

// Folder for the pictures a person looks at; made when missing.
QString PictureDir();

}  // namespace smallctl_test
