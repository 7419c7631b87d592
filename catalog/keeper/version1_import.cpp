#include "catalog/keeper/version1_import.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <tuple>
#include <type_traits>
#include <system_error>
#include <vector>

#include "catalog/keeper/keeper_model.h"
#include "catalog/keeper/value_checks.h"
#include "base/ordinary_file.h"
#include "base/text.h"

namespace hv::keeper {

namespace fs = std::filesystem;
using hv::catalog::Connection;
using hv::catalog::Outcome;
using hv::catalog::Statement;

namespace {

// The fields of a line: `count` texts each ended by a "|", then the rest.
std::optional<QStringList> Split(const QString& text, int count) {
  QStringList fields;
  qsizetype from = 0;
  for (int i = 0; i < count; ++i) {
    const qsizetype bar = text.indexOf(QLatin1Char('|'), from);
    if (bar < 0) return std::nullopt;
    fields << text.mid(from, bar - from);
    from = bar + 1;
  }
  fields << text.mid(from);
  return fields;
}

// The lines of a version-1 file after its two header lines, up to the first
// blank one, as CP1252 text; `characters` counts every line read, headers
// included, without line ends.
struct Version1File {
  std::vector<QString> lines;
  std::vector<qsizetype> characters;  // the running count after each line
};

Version1File ReadVersion1(const std::string& bytes, qsizetype before) {
  std::istringstream in(bytes);
  Version1File file;
  std::string raw;
  int index = 0;
  qsizetype read = before;
  while (std::getline(in, raw)) {
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const QString line = QString::fromStdU16String(hv::Cp1252ToUtf16(raw));
    read += line.size();
    if (index++ < 2) {
      if (index == 2) file.characters.push_back(read);  // the headers count with the first line
      continue;
    }
    if (line.trimmed().isEmpty()) break;
    file.lines.push_back(line);
    file.characters.push_back(read);
  }
  if (file.characters.empty()) file.characters.push_back(read);
  return file;
}

// One log entry: the date, the reason, then the line's values (a duplicate)
// or the line as the file holds it (a failure).
void AppendLog(const fs::path& log, const QString& reason, const QString& detail) {
  std::ofstream out(log, std::ios::binary | std::ios::app);
  const QString entry = QString(45, QLatin1Char('*')) + QLatin1Char('\n') +
                        QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat) + QLatin1Char('\n') +
                        reason + QLatin1Char('\n') + (detail.isEmpty() ? QString() : detail + QLatin1Char('\n'));
  out << entry.toStdString();
}

QString Values(const Version1Line& v) {
  return QStringLiteral(" error (Type|Prot|Refl|Source|Watt|Sett|Matrix)") +
         QStringList{v.type, v.protector, v.reflector, v.source, QString::number(v.wattage), v.setting, v.matrix}.join(
             QLatin1Char('|'));
}

}  // namespace

std::optional<std::int64_t> Version1Whole(const QString& text, std::int64_t smallest, std::int64_t largest) {
  QString t = text.trimmed();
  bool negative = false;
  if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
    negative = t.front() == QLatin1Char('-');
    t.remove(0, 1);
  }
  const qsizetype separator = t.indexOf(QRegularExpression(QStringLiteral("[.,]")));
  const QString whole = separator < 0 ? t : t.left(separator);
  const QString fraction = separator < 0 ? QString() : t.mid(separator + 1);
  static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
  if ((whole.isEmpty() && fraction.isEmpty()) || !digits.match(whole).hasMatch() ||
      !digits.match(fraction).hasMatch() || whole.size() > 18)
    return std::nullopt;
  std::int64_t value = whole.isEmpty() ? 0 : whole.toLongLong();
  // Halves go to the even neighbour; any digit after a 5 makes it more than half.
  if (!fraction.isEmpty()) {
    const int first = fraction.front().digitValue();
    const bool moreThanHalf = first > 5 || (first == 5 && fraction.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]"))));
    const bool half = first == 5 && !moreThanHalf;
    if (moreThanHalf || (half && value % 2 == 1)) ++value;
  }
  if (negative) value = -value;
  if (value < smallest || value > largest) return std::nullopt;
  return value;
}

QString CatalogText(std::int32_t number) {
  return number >= 0 ? QLatin1Char(' ') + QString::number(number) : QString::number(number);
}

namespace {

// A field's caption without the unit its form shows ("Flux (klm)" gives
// "Flux"): the version-1 files do not say their flux's unit.
QString Caption(const KeeperTexts* texts, int id) { return KeeperText(texts, id).section(QStringLiteral(" ("), 0, 0).trimmed(); }

// Reads `text` as a number of `range` into `value`; the refusal otherwise.
template <typename T>
std::optional<QString> Take(const QString& text, const ValueRange& range, const QString& field,
                            const KeeperTexts* texts, T& value) {
  QString refusal;
  const auto number = ReadInRange(text, QLatin1Char('.'), range, field, texts, refusal, Fractions::Rounded);
  if (!number) return refusal;
  if constexpr (std::is_integral_v<T>)
    value = static_cast<T>(std::nearbyint(*number));
  else
    value = static_cast<T>(*number);
  return std::nullopt;
}

}  // namespace

std::optional<QString> ParseFluLine(const QString& text, Version1Line& line, const KeeperTexts* texts) {
  const auto fields = Split(text, 3);
  if (!fields) return KeeperText(texts, 9364);
  line.source = (*fields)[0].trimmed().left(15);
  if (auto refused = Take((*fields)[1], kWattageRange, Caption(texts, 412), texts, line.wattage)) return refused;
  if (auto refused = Take((*fields)[2], kVersion1FluxRange, Caption(texts, 413), texts, line.flux)) return refused;
  if (auto refused = Take((*fields)[3], kLdfRange, Caption(texts, 414), texts, line.ldf)) return refused;
  return std::nullopt;
}

std::optional<QString> ParseLumLine(const QString& text, Version1Line& line, const KeeperTexts* texts) {
  auto fields = Split(text, 9);
  if (!fields) return KeeperText(texts, 9365);
  // Field 10 may end the line; then come the catalogue number and the comment.
  const QString rest = fields->takeLast();
  const qsizetype bar10 = rest.indexOf(QLatin1Char('|'));
  const QString ipText = bar10 < 0 ? rest : rest.left(bar10);
  std::optional<QString> catalogText;
  QString comment;
  bool commentFollows = false;
  if (bar10 >= 0) {
    const QString after = rest.mid(bar10 + 1);
    const qsizetype bar11 = after.indexOf(QLatin1Char('|'));
    catalogText = bar11 < 0 ? after : after.left(bar11);
    if (bar11 >= 0) {
      comment = after.mid(bar11 + 1);
      commentFollows = true;
    }
  }
  const QStringList& f = *fields;
  line.type = f[0].trimmed().left(25);
  line.reflector = f[1].trimmed().left(25);
  line.protector = f[2].trimmed().left(25);
  line.source = f[3].trimmed().left(15);
  if (auto refused = Take(f[4], kWattageRange, Caption(texts, 412), texts, line.wattage)) return refused;
  const QString setting = f[5].trimmed();
  line.setting = (setting.isEmpty() ? QStringLiteral(" ") : setting).left(25);
  line.matrix = f[6].trimmed();
  // The matrix names the photometric file in the matrix folder, and later
  // the file an import copies: a name with a folder in it is refused.
  if (auto refused = FileNameRefusal(Caption(texts, 403), line.matrix, texts)) return *refused;
  int unused = 0;
  if (auto refused = Take(f[7], kShortRange, KeeperText(texts, 9362).arg(8), texts, unused)) return refused;
  if (auto refused = Take(f[8], kInclinationRange, Caption(texts, 416), texts, line.incLabo)) return refused;
  if (auto refused = Take(ipText, kIpCodeRange, Caption(texts, 418), texts, line.ip)) return refused;
  line.catalog = -1;
  if (catalogText && (commentFollows || !catalogText->trimmed().isEmpty()))
    if (auto refused = Take(*catalogText, kLongRange, Caption(texts, 420), texts, line.catalog)) return refused;
  line.comment = comment;
  return std::nullopt;
}

namespace {

// Where a run stopped: the reason, and the file and line (1 the first line,
// headers counted) when a line was the cause.
struct Stop {
  QString reason;
  fs::path file;
  std::size_t line = 0;
  QString text;
};

// The lines of one file, read and checked.
struct Checked {
  Version1File file;
  std::vector<Version1Line> values;
};

class Run {
 public:
  Run(Connection& db, const Version1Request& request, const Version1Callbacks& callbacks)
      : db_(db), request_(request), callbacks_(callbacks) {}

  bool Go() {
    const bool clear = callbacks_.clear && callbacks_.clear();
    std::optional<Stop> stop = Check();
    if (!stop) {
      hv::catalog::Transaction transaction(db_);
      stop = Work(transaction, clear);
      if (!stop) return true;
      transaction.Rollback();
    }
    Abandon(*stop);
    return false;
  }

 private:
  QString Text(int id) const { return KeeperText(callbacks_.texts, id); }
  static Stop Failed(const Outcome& o) { return {QString::fromStdString(o.error()), {}, 0, {}}; }
  static QString PathText(const fs::path& p) { return QString::fromStdString(p.string()); }

  // Both files read and every line checked, before the catalogue is touched.
  // Each is read once, whole, within the bound of a text catalogue: a name
  // that leads to a pipe, a device or a file that reads for ever is refused
  // with what it is.
  std::optional<Stop> Check() {
    std::array<std::string, 2> bytes;
    const std::array<const fs::path*, 2> paths = {&request_.fluFile, &request_.lumFile};
    for (std::size_t i = 0; i < paths.size(); ++i)
      if (const hv::FileRefusal refusal = hv::ReadOrdinaryFile(*paths[i], hv::kMaxTextCatalogueBytes, bytes[i]);
          refusal != hv::FileRefusal::None)
        return Stop{CopyTextsOf(callbacks_.texts).Refused(PathText(*paths[i]), refusal, hv::kMaxTextCatalogueBytes),
                    {}, 0, {}};
    total_ = static_cast<int>(std::min<std::size_t>(bytes[0].size() + bytes[1].size(), INT32_MAX));
    for (auto [checked, raw, path, lamps] : {std::tuple{&lamps_, &bytes[0], &request_.fluFile, true},
                                             {&luminaires_, &bytes[1], &request_.lumFile, false}}) {
      const Version1File file = ReadVersion1(*raw, lamps ? 0 : lamps_.file.characters.back());
      checked->file = file;
      Version1Line line;
      for (std::size_t i = 0; i < file.lines.size(); ++i) {
        const QString& text = file.lines[i];
        if (auto refused = lamps ? ParseFluLine(text, line, callbacks_.texts) : ParseLumLine(text, line, callbacks_.texts))
          return Stop{*refused, *path, i + 3, text};
        checked->values.push_back(line);
      }
    }
    return std::nullopt;
  }

  std::optional<Stop> Work(hv::catalog::Transaction& transaction, bool clear) {
    if (Outcome o = transaction.Begin(); !o) return Failed(o);
    if (clear)
      for (const char* sql : {"DELETE FROM hvLDF", "DELETE FROM hvFixture", "DELETE FROM hvLamp"}) {
        Statement s;
        if (Outcome o = s.Prepare(db_, sql); !o) return Failed(o);
        if (Outcome o = s.Run(); !o) return Failed(o);
      }
    Progress(0);
    if (auto stop = Lamps()) return stop;
    if (auto stop = Luminaires()) return stop;
    if (Outcome o = transaction.Commit(); !o) return Failed(o);
    return std::nullopt;
  }

  void Progress(qsizetype value) {
    if (callbacks_.progress) callbacks_.progress(static_cast<int>(std::min<qsizetype>(value, total_)), total_);
  }

  std::optional<Stop> Lamps() {
    const Version1File& file = lamps_.file;
    Progress(file.characters.front());
    Statement find, update, insert;
    for (auto [s, sql] : {std::pair{&find, "SELECT rowid FROM hvLamp WHERE cSource = ?1 AND nWattage = ?2 ORDER BY rowid LIMIT 1"},
                          {&update, "UPDATE hvLamp SET dFlux = ?1, dLDF = ?2 WHERE rowid = ?3"},
                          {&insert, "INSERT INTO hvLamp (cSource, nWattage, dFlux, dLDF) VALUES (?1, ?2, ?3, ?4)"}})
      if (Outcome o = s->Prepare(db_, sql); !o) return Failed(o);
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
      const Version1Line& v = lamps_.values[i];
      const auto failed = [&](const std::string& error) {
        return Stop{QString::fromStdString(error), request_.fluFile, i + 3, file.lines[i]};
      };
      find.BindText(1, v.source.toStdString());
      find.BindInt(2, v.wattage);
      std::int32_t id = 0;
      const Statement::Step step = find.Next();
      if (step == Statement::Step::Error) return failed(find.Error());
      if (step == Statement::Step::Row) id = find.Int(0).value_or(0);
      find.Reset();
      Statement& s = id ? update : insert;
      if (id) {
        s.BindSingle(1, v.flux);
        s.BindSingle(2, v.ldf);
        s.BindInt(3, id);
      } else {
        s.BindText(1, v.source.toStdString());
        s.BindInt(2, v.wattage);
        s.BindSingle(3, v.flux);
        s.BindSingle(4, v.ldf);
      }
      const Outcome o = s.Run();
      s.Reset();
      if (!o) return failed(o.error());
      Progress(file.characters[i + 1]);
    }
    return std::nullopt;
  }

  std::optional<Stop> Luminaires() {
    const Version1File& file = luminaires_.file;
    Progress(file.characters.front());
    // A line repeats a row holding its matrix, or its six key fields; one
    // look-up through the two indexes.
    Statement duplicate;
    if (Outcome o = duplicate.Prepare(
            db_,
            "SELECT 1 FROM hvFixture WHERE cMatrix = ?7 OR (cType = ?1 AND cProtector = ?2 AND cReflector = ?3"
            " AND cSource = ?4 AND nWattage = ?5 AND cSetting = ?6) LIMIT 1");
        !o)
      return Failed(o);
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
      const Version1Line& v = luminaires_.values[i];
      const auto failed = [&](const std::string& error) {
        return Stop{QString::fromStdString(error), request_.lumFile, i + 3, file.lines[i]};
      };
      hv::catalog::FixtureRow row;
      row.nCompetitor = 0;
      row.cType = v.type.toStdString();
      row.cProtector = v.protector.toStdString();
      row.cReflector = v.reflector.toStdString();
      row.cSource = v.source.toStdString();
      row.nWattage = v.wattage;
      row.cSetting = v.setting.toStdString();
      row.cLongSetting = std::string();
      row.cMatrix = v.matrix.toStdString();
      const std::optional<bool> known = Known(duplicate, row);
      if (!known) return failed(duplicate.Error());
      if (*known) {
        Duplicate(i + 3, v);
      } else {
        row.nFmt = RetrieveFmtFromFile(request_.matrixFolder, v.matrix, callbacks_.format);
        row.nIncLabo = v.incLabo;
        row.nIP = v.ip;
        row.cCatalog = CatalogText(v.catalog).toStdString();
        row.cComment = v.comment.toStdString();
        row.cPicture = std::string();
        if (Outcome o = hv::catalog::AddFixture(db_, row); !o) return failed(o.error());
      }
      Progress(file.characters[i + 1]);
    }
    return std::nullopt;
  }

  static std::optional<bool> Known(Statement& s, const hv::catalog::FixtureRow& row) {
    s.BindText(1, row.cType);
    s.BindText(2, row.cProtector);
    s.BindText(3, row.cReflector);
    s.BindText(4, row.cSource);
    s.BindInt(5, row.nWattage);
    s.BindText(6, row.cSetting);
    s.BindText(7, row.cMatrix);
    const Statement::Step step = s.Next();
    if (step == Statement::Step::Error) return std::nullopt;  // the error stays readable
    s.Reset();
    return step == Statement::Step::Row;
  }

  // A duplicate is skipped: the run's one message at the first, and a log
  // entry naming the file and line with the line's values.
  void Duplicate(std::size_t line, const Version1Line& values) {
    if (firstProblem_ && callbacks_.error)
      callbacks_.error(QStringLiteral("You have errors, check %1 for more details").arg(PathText(request_.logFile)));
    firstProblem_ = false;
    AppendLog(request_.logFile,
              Text(9352).arg(QString::number(line), PathText(request_.lumFile), QStringLiteral("Key not unique")),
              Values(values));
  }

  // A failure ends the run with nothing written: the message says so, with
  // the file and line that stopped it, and the log keeps the line itself.
  void Abandon(const Stop& stop) {
    const QString where = stop.line ? Text(9353).arg(QString::number(stop.line), PathText(stop.file), stop.reason)
                                    : Text(9363).arg(stop.reason);
    if (callbacks_.error)
      callbacks_.error(where + QStringLiteral("\n\n") + Text(9354) + QLatin1Char(' ') +
                       Text(9355).arg(PathText(request_.logFile)));
    firstProblem_ = false;
    AppendLog(request_.logFile,
              stop.line ? Text(9352).arg(QString::number(stop.line), PathText(stop.file), stop.reason) : stop.reason,
              stop.line ? QStringLiteral(" line: ") + stop.text : QString());
  }

  Connection& db_;
  const Version1Request& request_;
  const Version1Callbacks& callbacks_;
  Checked lamps_, luminaires_;
  bool firstProblem_ = true;
  int total_ = 0;
};

}  // namespace

bool ImportVersion1(Connection& db, const Version1Request& request, const Version1Callbacks& callbacks) {
  return Run(db, request, callbacks).Go();
}

}  // namespace hv::keeper
