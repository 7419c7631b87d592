// The New/Open dialog's tests: project files with the dates asked for, and a
// settings file whose recent projects lie in a scratch folder.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

#include "support/temp_folder.h"

namespace opentest {

// Sets a file's modification time to midday of `day` (local time).
inline void Touch(const QString& file, QDate day) {
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_TRUE(f.setFileTime(QDateTime(day, QTime(12, 0)), QFileDevice::FileModificationTime));
}

// A scratch folder holding project files and a settings file whose Recents
// section lists `entries` in order ("1" first); "@" stands for the folder.
class RecentFixture {
 public:
  explicit RecentFixture(const QStringList& entries) {
    QString ini = QStringLiteral("[Recents]\n");
    for (int n = 0; n < entries.size(); ++n)
      ini += QStringLiteral("%1=%2\n").arg(n + 1).arg(
          QString(entries[n]).replace(QLatin1Char('@'), Folder()));
    QFile file(Folder() + QStringLiteral("Velluce.ini"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ini.toUtf8());
    file.close();
    settings_ = std::make_unique<QSettings>(file.fileName(), QSettings::IniFormat);
  }
  QString Folder() const {
    return QString::fromStdString(temp_.Path().string()) + QLatin1Char('/');
  }
  QSettings& Settings() { return *settings_; }

 private:
  hvtest::TempFolder temp_;
  std::unique_ptr<QSettings> settings_;
};

}  // namespace opentest
