#include "qt_app.h"

#include <QDir>

namespace smallctl_test {

QString PictureDir() {
  const QString dir = QStringLiteral(HV_PICTURE_DIR);
  QDir().mkpath(dir);
  return dir;
}

}  // namespace smallctl_test
