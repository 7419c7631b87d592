#include "catalog/keeper/version1_import.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "catalog/keeper/keeper_model.h"
#include "base/text.h"

namespace hv::keeper {

namespace fs = std::filesystem;
using hv::catalog::Connection;
using hv::catalog::Outcome;
using hv::catalog::Statement;

namespace {

std::optional<float> Decimal(const QString& text) { return hvSingle(text, QLatin1Char('.')); }

QString NotNumber(const QString& text) { return QStringLiteral("Type mismatch: \"%1\" is not a number").arg(text); }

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

std::optional<Version1File> ReadVersion1(const fs::path& path, qsizetype before) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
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

void AppendLog(const fs::path& log, const QString& reason, const Version1Line& v) {
  std::ofstream out(log, std::ios::binary | std::ios::app);
  const QString entry =
      QString(45, QLatin1Char('*')) + QLatin1Char('\n') +
      QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat) + QLatin1Char('\n') + reason +
      QLatin1Char('\n') + QStringLiteral(" error (Type|Prot|Refl|Source|Watt|Sett|Matrix)") +
      QStringList{v.type, v.protector, v.reflector, v.source, QString::number(v.wattage), v.setting, v.matrix}.join(
          QLatin1Char('|')) +
      QLatin1Char('\n');
  out << entry.toStdString();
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

std::optional<QString> ParseFluLine(const QString& text, Version1Line& line) {
  const auto fields = Split(text, 3);
  if (!fields) return QStringLiteral("Input past end of line: a lamp line has four fields");
  line.source = (*fields)[0].trimmed().left(15);
  const auto watts = Version1Whole((*fields)[1], INT32_MIN, INT32_MAX);
  if (!watts) return NotNumber((*fields)[1]);
  line.wattage = static_cast<std::int32_t>(*watts);
  const auto flux = Decimal((*fields)[2]);
  if (!flux) return NotNumber((*fields)[2]);
  line.flux = *flux;
  const auto ldf = Decimal((*fields)[3]);
  if (!ldf) return NotNumber((*fields)[3]);
  line.ldf = *ldf;
  return std::nullopt;
}

std::optional<QString> ParseLumLine(const QString& text, Version1Line& line) {
  auto fields = Split(text, 9);
  if (!fields) return QStringLiteral("Input past end of line: a luminaire line has at least ten fields");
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
  const auto watts = Version1Whole(f[4], INT32_MIN, INT32_MAX);
  if (!watts) return NotNumber(f[4]);
  line.wattage = static_cast<std::int32_t>(*watts);
  const QString setting = f[5].trimmed();
  line.setting = (setting.isEmpty() ? QStringLiteral(" ") : setting).left(25);
  line.matrix = f[6].trimmed();
  if (!Version1Whole(f[7], INT16_MIN, INT16_MAX)) return NotNumber(f[7]);
  const auto inclination = Decimal(f[8]);
  if (!inclination || std::fabs(*inclination) > 2.0e9f) return NotNumber(f[8]);
  line.incLabo = static_cast<std::int32_t>(std::nearbyint(*inclination));
  const auto ip = Version1Whole(ipText, INT16_MIN, INT16_MAX);
  if (!ip) return NotNumber(ipText);
  line.ip = static_cast<std::int32_t>(*ip);
  line.catalog = -1;
  if (catalogText && (commentFollows || !catalogText->trimmed().isEmpty())) {
    const auto number = Version1Whole(*catalogText, INT32_MIN, INT32_MAX);
    if (!number) return NotNumber(*catalogText);
    line.catalog = static_cast<std::int32_t>(*number);
  }
  line.comment = comment;
  return std::nullopt;
}

namespace {

class Run {
 public:
  Run(Connection& db, const Version1Request& request, const Version1Callbacks& callbacks)
      : db_(db), request_(request), callbacks_(callbacks) {}

  bool Go() {
    const bool clear = callbacks_.clear && callbacks_.clear();
    hv::catalog::Transaction transaction(db_);
    std::optional<QString> failure = Work(transaction, clear);
    if (!failure) return true;
    transaction.Rollback();
    Problem(*failure);
    return false;
  }

 private:
  std::optional<QString> Failed(const Outcome& o) { return QString::fromStdString(o.error()); }

  std::optional<QString> Work(hv::catalog::Transaction& transaction, bool clear) {
    if (Outcome o = transaction.Begin(); !o) return Failed(o);
    if (clear)
      for (const char* sql : {"DELETE FROM hvLDF", "DELETE FROM hvFixture", "DELETE FROM hvLamp"}) {
        Statement s;
        if (Outcome o = s.Prepare(db_, sql); !o) return Failed(o);
        if (Outcome o = s.Run(); !o) return Failed(o);
      }
    std::error_code ec;
    std::uintmax_t total = 0;
    for (const fs::path& p : {request_.fluFile, request_.lumFile}) {
      const std::uintmax_t size = fs::file_size(p, ec);
      if (ec) return QStringLiteral("File not found: %1").arg(QString::fromStdString(p.string()));
      total += size;
    }
    total_ = static_cast<int>(std::min<std::uintmax_t>(total, INT32_MAX));
    Progress(0);
    if (auto failure = Lamps()) return failure;
    if (auto failure = Luminaires()) return failure;
    if (Outcome o = transaction.Commit(); !o) return Failed(o);
    return std::nullopt;
  }

  void Progress(qsizetype value) {
    if (callbacks_.progress) callbacks_.progress(static_cast<int>(std::min<qsizetype>(value, total_)), total_);
  }

  std::optional<QString> Lamps() {
    const auto file = ReadVersion1(request_.fluFile, 0);
    if (!file) return QStringLiteral("File not found: %1").arg(QString::fromStdString(request_.fluFile.string()));
    read_ = file->characters.front();
    Progress(read_);
    Statement find, update, insert;
    for (auto [s, sql] : {std::pair{&find, "SELECT rowid FROM hvLamp WHERE cSource = ?1 AND nWattage = ?2 ORDER BY rowid LIMIT 1"},
                          {&update, "UPDATE hvLamp SET dFlux = ?1, dLDF = ?2 WHERE rowid = ?3"},
                          {&insert, "INSERT INTO hvLamp (cSource, nWattage, dFlux, dLDF) VALUES (?1, ?2, ?3, ?4)"}})
      if (Outcome o = s->Prepare(db_, sql); !o) return Failed(o);
    for (std::size_t i = 0; i < file->lines.size(); ++i) {
      if (auto failure = ParseFluLine(file->lines[i], values_)) return failure;
      find.BindText(1, values_.source.toStdString());
      find.BindInt(2, values_.wattage);
      std::int32_t id = 0;
      const Statement::Step step = find.Next();
      if (step == Statement::Step::Error) return QString::fromStdString(find.Error());
      if (step == Statement::Step::Row) id = find.Int(0).value_or(0);
      find.Reset();
      Statement& s = id ? update : insert;
      if (id) {
        s.BindSingle(1, values_.flux);
        s.BindSingle(2, values_.ldf);
        s.BindInt(3, id);
      } else {
        s.BindText(1, values_.source.toStdString());
        s.BindInt(2, values_.wattage);
        s.BindSingle(3, values_.flux);
        s.BindSingle(4, values_.ldf);
      }
      const Outcome o = s.Run();
      s.Reset();
      if (!o) return Failed(o);
      Progress(read_ = file->characters[i + 1]);
    }
    return std::nullopt;
  }

  std::optional<QString> Luminaires() {
    const auto file = ReadVersion1(request_.lumFile, read_);
    if (!file) return QStringLiteral("File not found: %1").arg(QString::fromStdString(request_.lumFile.string()));
    Progress(file->characters.front());
    // A line repeats a row holding its matrix, or its six key fields; one
    // look-up through the two indexes.
    Statement duplicate;
    if (Outcome o = duplicate.Prepare(
            db_,
            "SELECT 1 FROM hvFixture WHERE cMatrix = ?7 OR (cType = ?1 AND cProtector = ?2 AND cReflector = ?3"
            " AND cSource = ?4 AND nWattage = ?5 AND cSetting = ?6) LIMIT 1");
        !o)
      return Failed(o);
    for (std::size_t i = 0; i < file->lines.size(); ++i) {
      if (auto failure = ParseLumLine(file->lines[i], values_)) return failure;
      hv::catalog::FixtureRow row;
      row.nCompetitor = 0;
      row.cType = values_.type.toStdString();
      row.cProtector = values_.protector.toStdString();
      row.cReflector = values_.reflector.toStdString();
      row.cSource = values_.source.toStdString();
      row.nWattage = values_.wattage;
      row.cSetting = values_.setting.toStdString();
      row.cLongSetting = std::string();
      row.cMatrix = values_.matrix.toStdString();
      const std::optional<bool> known = Known(duplicate, row);
      if (!known) return QString::fromStdString(duplicate.Error());
      if (*known) {
        Problem(QStringLiteral("Key not unique"));
      } else {
        row.nFmt = RetrieveFmtFromFile(request_.matrixFolder, values_.matrix, callbacks_.format);
        row.nIncLabo = values_.incLabo;
        row.nIP = values_.ip;
        row.cCatalog = CatalogText(values_.catalog).toStdString();
        row.cComment = values_.comment.toStdString();
        row.cPicture = std::string();
        if (Outcome o = hv::catalog::AddFixture(db_, row); !o) return Failed(o);
      }
      Progress(file->characters[i + 1]);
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

  // The run's one message, then the log entry.
  void Problem(const QString& reason) {
    if (firstProblem_ && callbacks_.error)
      callbacks_.error(QStringLiteral("You have errors, check %1 for more details")
                           .arg(QString::fromStdString(request_.logFile.string())));
    firstProblem_ = false;
    AppendLog(request_.logFile, reason, values_);
  }

  Connection& db_;
  const Version1Request& request_;
  const Version1Callbacks& callbacks_;
  Version1Line values_;
  bool firstProblem_ = true;
  int total_ = 0;
  qsizetype read_ = 0;
};

}  // namespace

bool ImportVersion1(Connection& db, const Version1Request& request, const Version1Callbacks& callbacks) {
  return Run(db, request, callbacks).Go();
}

}  // namespace hv::keeper
