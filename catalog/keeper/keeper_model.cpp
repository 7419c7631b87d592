/*
 * Supplies what the windows need besides the catalogue's data: the start settings with their
 * defaults, the interface texts, and the reading of numbers and folders the user gives. Texts are
 * fetched by number from the language object when there is one, else from a built-in English
 * table, and the caption table ties control names to those numbers. Typed numbers pass through
 * InCForm into the C locale, so the system's own number format plays no part.
 */
#include "catalog/keeper/keeper_model.h"

#include <QHash>
#include <QLocale>
#include <QStringList>

#include "catalog/keeper/builtin_texts.h"
#include "catalog/paths/data_folder.h"
#include "platform/widgets/presenter.h"

namespace hv::keeper {

namespace {

QString PathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// The fallback serves only a key that is absent; a key stored with an empty text gives the empty
// text.
QString Read(const QSettings& settings, const char* key, const QString& fallback) {
  return settings.value(QLatin1String(key), fallback).toString();
}

}  // namespace

StartSettings ReadStartSettings(const QSettings& velluce, const QSettings& own) {
  using namespace hv::catalog;
  StartSettings s;
  s.databaseName = Read(velluce, "General/Database", PathText(DefaultCatalogue()));
  const QString matrices = PathText(DefaultMatrixFolder());
  // Each format has a key of its own, but all fall back to the same folder. The order of
  // kMatrixKeys is that of matrixFolders, which the import indexes by format number less one.
  for (std::size_t i = 0; i < kMatrixKeys.size(); ++i)
    s.matrixFolders[i] = Read(velluce, (std::string("MatrixPath/") + kMatrixKeys[i]).c_str(), matrices);
  s.picturePath = Read(velluce, "General/PathOfPictures", PathText(DefaultPictureFolder()));
  s.catalogPath = Read(velluce, "General/PathOfCatalog", PathText(DefaultCatalogueDocumentFolder()));
  s.documentPath = Read(velluce, "General/PathOfDocument", PathText(DefaultCommentDocumentFolder()));
  s.languageDll = Read(own, "Settings/LanguageDLL", QLatin1String(kDefaultLanguageDll));
  s.maintainer = MaintainerMode(own);
  return s;
}

// The mode is on when the stored value equals the code exactly, case included. An absent value is
// turned away first, as it would otherwise be compared as an empty text.
bool MaintainerMode(const QSettings& own) {
  const QVariant update = own.value(QStringLiteral("Settings/UpdateDB"));
  if (!update.isValid()) return false;
  return update.toString() == Read(own, "Settings/MaintainerCode", QLatin1String(kDefaultMaintainerCode));
}

// The name is cut at the first dot: "French.dll" gives "French.Language". Without a dot there is
// no class name.
std::optional<QString> LanguageClassName(const QString& languageDll) {
  const qsizetype dot = languageDll.indexOf(QLatin1Char('.'));
  if (dot < 0) return std::nullopt;
  return languageDll.left(dot) + QStringLiteral(".Language");
}

// The table is parsed once, at the first call, and kept. An unknown number gives an empty text,
// and of two lines with the same number the later one stands.
QString BuiltInText(int id) {
  static const QHash<int, QString> table = [] {
    QHash<int, QString> t;
    for (const QString& line : QString::fromUtf8(kBuiltInEnglish).split(QLatin1Char('\n'))) {
      const qsizetype tab = line.indexOf(QLatin1Char('\t'));
      bool ok = false;
      const int number = line.left(tab).toInt(&ok);
      // Without a tab, left(-1) gives the whole line, so a line of digits alone would pass as a
      // number; the test of `tab` drops it.
      if (!(tab > 0 && ok)) continue;
      // The escapes the table's generator reads: "\t", "\n", "\r" and "\\".
      const QString raw = line.mid(tab + 1);
      QString text;
      for (qsizetype i = 0; i < raw.size(); ++i) {
        // One pass takes each backslash together with the character after it, so an escaped
        // backslash followed by "n" gives a backslash and an "n", not a line break. A backslash at
        // the very end stays as it is.
        if (raw[i] != QLatin1Char('\\') || i + 1 == raw.size()) {
          text += raw[i];
          continue;
        }
        const QChar next = raw[++i];
        text += next == QLatin1Char('n') ? QLatin1Char('\n') : next == QLatin1Char('t') ? QLatin1Char('\t')
              : next == QLatin1Char('r') ? QLatin1Char('\r') : next;
      }
      t.insert(number, text);
    }
    return t;
  }();
  return table.value(id);
}

// The built-in table serves only when there is no language object. A text the object fails to give
// is reported as none and not replaced by the English one.
std::optional<QString> KeeperTexts::Fetch(int id) const {
  if (!object_) return BuiltInText(id);
  auto text = object_->GetResString(id);
  if (!text) return std::nullopt;
  return QString::fromStdString(*text);
}

// Each entry holds a control's name, its text number and whether CaptionText adds a colon. A ":1"
// in a name picks one tab or list entry. Several controls share a number, as 205 does for three
// progress labels, so a changed text shows in all of them.
const std::vector<CaptionEntry>& CaptionTable() {
  static const std::vector<CaptionEntry> table = {
      {"cmdConnect", 101, false}, {"cmdSave", 102, false}, {"cmdHelp", 1304, false},
      {"tabMain:1", 103, false}, {"tabMain:2", 104, false}, {"tabMain:3", 105, false},
      {"tabMain:4", 106, false}, {"tabMain:5", 107, false}, {"tabMain:6", 108, false},
      {"tabMain:7", 109, false}, {"tabMain:8", 110, false},
      // Import Version 1
      {"lblFileLum", 201, true}, {"lblFileFlu", 202, true}, {"lblMatrixPath", 203, true},
      {"cmdImportVer", 204, false}, {"lblProgress", 205, false},
      // Import DB
      {"lblMatPathMain", 301, true}, {"lblPicPathMain", 302, true}, {"lblCatPathMain", 303, true},
      {"lblDBImp", 304, true}, {"lblMatPathImp", 305, true}, {"lblPicPathImp", 306, true},
      {"lblCatPathImp", 307, true}, {"ssTableImp", 308, false}, {"cmdImportDB", 309, false},
      {"lblProgressImport", 205, false},
      // Import Files
      {"lblMatExt", 401, true}, {"lblMatPathExt", 402, true}, {"lblMatrix", 403, true},
      {"lblMatNumber", 404, true}, {"lblDescription", 405, true},
      {"tabImpFiles:1", 406, false}, {"tabImpFiles:2", 415, false},
      {"lblType", 407, true}, {"lblProtector", 408, true}, {"lblReflector", 409, true},
      {"lblSetting", 410, true}, {"lblSource", 411, true}, {"lblWattage", 412, true},
      {"lblFlux", 413, true}, {"lblLDF", 414, true}, {"lblIncLabo", 416, true},
      {"lblFlashedArea", 417, true}, {"lblIP", 418, true}, {"lblComment", 419, true},
      {"lblCatalog", 420, true}, {"lblLongSetting", 421, true}, {"lblLength", 422, true},
      {"lblWidth", 423, true}, {"lblHeight", 424, true}, {"chkCompetitor", 438, true},
      {"lblDefPicture", 426, true}, {"lblCatImport", 1475, true},
      {"cboIP:0", 817, false}, {"cboIP:1", 804, false}, {"cboIP:2", 805, false},
      {"cboIP:3", 806, false}, {"cboIP:4", 807, false},
      {"cmdImpFiles", 427, false}, {"cmdClear", 428, false},
      // View Database
      {"grpTableName", 501, false}, {"grpLegendLMF", 802, false}, {"grpIPValLMF", 803, false},
      {"lblValIPLMF0", 804, false}, {"lblValIPLMF1", 805, false}, {"lblValIPLMF2", 806, false},
      {"lblValIPLMF3", 807, false}, {"grpCCValLMF", 808, false}, {"lblValCCLMF0", 809, false},
      {"lblValCCLMF1", 810, false}, {"lblValCCLMF2", 811, false}, {"lblValCCLMF3", 812, false},
      {"grpPCValLMF", 813, false}, {"lblValPCLMF0", 814, false}, {"lblValPCLMF1", 815, false},
      {"lblValPCLMF2", 816, false},
      // Verify DB
      {"lblVerifyDB", 601, false}, {"chkMainDB", 602, false}, {"lblDBNameVerify", 603, true},
      {"lblMatrixPathVerify", 604, true}, {"cmdVerify", 605, false}, {"lblMatNotPath", 606, true},
      {"lblMatNotDB", 607, true}, {"lblVerify", 205, false},
      // Update Fixture Table
      {"ssCriteria", 701, false}, {"lblTypeCriteria", 407, true}, {"lblProtectorSel", 408, true},
      {"ssResult", 704, false}, {"cmdSelectAll", 705, false}, {"cmdUnselectAll", 706, false},
      {"lblPictureGrp", 425, true}, {"lblDefPictureGrp", 426, true}, {"lblCatalogGrp", 709, true},
      {"lblLen", 422, true}, {"lblWid", 423, true}, {"lblHei", 424, true}, {"lblCom", 419, true},
      {"lblFla", 417, true}, {"lblNIP", 418, true}, {"lblCat", 1475, true},
      {"cmdReset", 710, false}, {"cmdApply", 711, false},
      // Update BD
      {"grpTableUpd", 801, false}, {"grpLegend", 802, false}, {"grpIPValue", 803, false},
      {"lblValIP0", 804, false}, {"lblValIP1", 805, false}, {"lblValIP2", 806, false},
      {"lblValIP3", 807, false}, {"grpCCValue", 808, false}, {"lblValCC0", 809, false},
      {"lblValCC1", 810, false}, {"lblValCC2", 811, false}, {"lblValCC3", 812, false},
      {"grpPCValue", 813, false}, {"lblValPC0", 814, false}, {"lblValPC1", 815, false},
      {"lblValPC2", 816, false},
      // The pop-up menu of View Database
      {"mViewCatalog", 1101, false}, {"mViewReport", 1102, false}, {"mViewSummary", 1103, false},
  };
  return table;
}

QString CaptionText(const CaptionEntry& entry, const QString& text) {
  return entry.colon ? text + QStringLiteral(" :") : text;
}

// The other separator is accepted while the user's own is absent: with a decimal comma, "1.5"
// becomes "1,5" and then "1.5". If both occur nothing is exchanged first, so "1.234,5" becomes
// "1.234.5", which hvSingle refuses.
QString InCForm(const QString& value, QChar decimal) {
  QString text = value.trimmed();
  const bool hasDot = text.contains(QLatin1Char('.'));
  const bool hasComma = text.contains(QLatin1Char(','));
  if ((hasDot || hasComma) && !text.contains(decimal)) {
    const QChar foreign = decimal != QLatin1Char(',') ? QLatin1Char(',') : QLatin1Char('.');
    text.replace(text.indexOf(foreign), 1, decimal);
  }
  // Read in the user's form: its separator is the decimal point.
  text.replace(decimal, QLatin1Char('.'));
  return text;
}

// None for a text that is not a number, the empty one included, so that it can be told from a
// typed 0.
std::optional<float> hvSingle(const QString& value, QChar decimal) {
  bool ok = false;
  const float number = QLocale::c().toFloat(InCForm(value, decimal), &ok);
  if (!ok) return std::nullopt;
  return number;
}

// An empty folder gives "/", so RetrievePath turns an empty answer away before it calls this.
QString WithFinalSlash(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// On a cancelled or empty choice `path` keeps its value and the result is false.
bool RetrievePath(QString& path, const QString& title, const QString& start) {
  const std::optional<QString> chosen = hv::widgets::AskFolder(title, start);
  if (!chosen || chosen->isEmpty()) return false;
  path = WithFinalSlash(*chosen);
  return true;
}

}  // namespace hv::keeper
