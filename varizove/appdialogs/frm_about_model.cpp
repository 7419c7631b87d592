#include "varizove/appdialogs/frm_about_model.h"

#include <QDir>
#include <QStringList>
#include <QSysInfo>
#include <QtGlobal>

#include <sqlite3.h>
#include <xlsxwriter.h>
#include <zlib.h>

#include "catalog/paths/data_folder.h"
#include "texts/textlib.h"
#include "varizove/services/app_state.h"
#include "varizove/appdialogs/frm_about.h"

namespace mdlGlobal {

namespace {

QString Native(const QString& path) { return path.isEmpty() ? QStringLiteral("(none)") : QDir::toNativeSeparators(path); }

QString PathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// A library's run-time version, followed by the one it was built with when
// they differ: a support question often turns on that difference.
QString Versions(const QString& loaded, const QString& built) {
  return loaded == built ? loaded : QStringLiteral("%1 (built with %2)").arg(loaded, built);
}

}  // namespace

SystemFacts CurrentSystemFacts() {
  SystemFacts facts;
  facts.program = BrandText(51);
  facts.version = ProgramVersion();
  const std::unique_ptr<QSettings> settings = OpenSettings();
  facts.settingsFile = settings->fileName();
  facts.settings = ReadSettings(*settings);
  facts.programFolder = PathText(hv::texts::ProgramFolder());
  facts.dataFolder = PathText(hv::catalog::DataFolder());
  return facts;
}

QString SystemInformation(const SystemFacts& facts) {
  const AppSettings& s = facts.settings;
  QStringList lines;
  const auto line = [&lines](const QString& name, const QString& value) {
    lines << name + QStringLiteral(": ") + value;
  };
  line(QStringLiteral("Program"), (facts.program.isEmpty() ? QStringLiteral("(no branding library)") : facts.program) +
                                      QStringLiteral(" ") + facts.version);
  line(QStringLiteral("Operating system"),
       QStringLiteral("%1 (%2 %3, %4)")
           .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion(),
                QSysInfo::currentCpuArchitecture()));
  line(QStringLiteral("Qt"), Versions(QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR)));
  line(QStringLiteral("SQLite"),
       Versions(QString::fromLatin1(sqlite3_libversion()), QStringLiteral(SQLITE_VERSION)));
  line(QStringLiteral("libxlsxwriter"), Versions(QString::fromLatin1(lxw_version()), QStringLiteral(LXW_VERSION)));
  line(QStringLiteral("zlib"), Versions(QString::fromLatin1(zlibVersion()), QStringLiteral(ZLIB_VERSION)));
  line(QStringLiteral("Settings file"), Native(facts.settingsFile));
  line(QStringLiteral("Language"), s.Language + QStringLiteral(", reports ") + s.ReportLanguage);
  line(QStringLiteral("Program folder"), Native(facts.programFolder));
  line(QStringLiteral("Data folder"), Native(facts.dataFolder));
  line(QStringLiteral("Catalogue"), Native(s.DatabaseName));
  line(QStringLiteral("Report templates"), Native(s.TemplatesFilename));
  line(QStringLiteral("Constraints"), Native(s.ConstraintsFilename));
  line(QStringLiteral("Palette"), Native(s.PaletteFilename));
  line(QStringLiteral("Projects folder"), Native(s.PathOfProjects));
  line(QStringLiteral("Luminaire pictures folder"), Native(s.PathOfPictures));
  line(QStringLiteral("Catalogue documents folder"), Native(s.PathOfCatalog));
  line(QStringLiteral("Comment documents folder"), Native(s.PathOfDocument));
  static constexpr const char* kFormats[kMatrixFolders] = {"ROAD", "MAT", "INR", "IES", "CEN",
                                                           "CIB",  "EUL", "PHL", "CIE"};
  for (int i = 0; i < kMatrixFolders; ++i)
    line(QStringLiteral("Photometric files folder, %1").arg(QLatin1String(kFormats[i])), Native(s.MatrixPath[i]));
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace mdlGlobal
