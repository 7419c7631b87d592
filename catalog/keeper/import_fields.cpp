/*
 * Keeps the fields of a luminaire import in step with one another and with the catalogue. Choosing
 * a type, protector or reflector refills the list below it and empties the ones further down,
 * while source and wattage together look up a lamp that supplies flux and depreciation. Numbers
 * are shown through Put, which remembers the exact value, and taken back through Read, which
 * returns that value while its text is untouched. LookDBMatrix fills the fields from a stored
 * luminaire through the same setters, so their order matters there too.
 */
#include "catalog/keeper/import_fields.h"

#include <cmath>
#include <string>

#include "catalog/keeper/keeper_model.h"
#include "catalog/keeper/value_checks.h"

namespace hv::keeper {

using hv::catalog::Statement;

namespace {

const QString kUnknown = QStringLiteral("Unknown");

// A NULL column becomes an empty text, which Dependent then treats as a key not given.
QString FromUtf8(const std::optional<std::string>& text) {
  return text ? QString::fromStdString(*text) : QString();
}

// A wattage to look a lamp up by: any whole number the catalogue can hold,
// read by the field rules (the import holds it to its range).
std::optional<std::int32_t> Whole(const QString& text, QChar decimal) {
  // The result has two layers, and either one being empty gives none, so callers skip the lamp
  // query for a text that yields no number.
  const auto value = hv::widgets::AcceptedInput(text.trimmed(), FieldRule(kLongRange), QString(decimal));
  if (!value || !*value) return std::nullopt;
  return static_cast<std::int32_t>(**value);
}

// Empties the field as well as closing it. Where a value must stay visible, as with the flux of a
// known lamp, only `enabled` is changed instead.
void Disable(ModelField& field) {
  field.items.clear();
  field.text.clear();
  field.enabled = false;
}

}  // namespace

// Holds a reference to the connection, which must outlive the fields; the maintainer flag goes
// through SetMaintainer so that the competitor mark and the wattage field start in step with it.
ImportFields::ImportFields(const hv::catalog::Connection& db, bool maintainer, QChar decimal,
                           const KeeperTexts* texts)
    : db_(db), decimal_(decimal), texts_(texts) {
  SetMaintainer(maintainer);
}

// Sets the competitor mark to the opposite on each call, so a choice made before is lost.
void ImportFields::SetMaintainer(bool maintainer) {
  maintainer_ = maintainer;
  competitor = !maintainer_;
  wattage.enabled = maintainer_;
}

// Knows a field by its address, so it must be given a member of this object: a copy would get the
// range of a dimension. A new number field needs its own line here, or Read will take it as
// optional too.
const ValueRange& ImportFields::RangeOf(const ModelField& field) const {
  if (&field == &wattage) return kWattageRange;
  if (&field == &flux) return kFluxKlmRange;
  if (&field == &ldf) return kLdfRange;
  if (&field == &incLabo) return kInclinationRange;
  return kDimensionRange;
}

// Gives the id of the caption that a refusal in Read names the field by, and 0 for a field not in
// the list. It also goes by address.
int ImportFields::CaptionOf(const ModelField& field) const {
  const std::pair<const ModelField*, int> captions[] = {{&wattage, 412}, {&flux, 413},        {&ldf, 414},
                                                        {&incLabo, 416}, {&flashedArea, 417}, {&length, 422},
                                                        {&width, 423},   {&height, 424}};
  for (const auto& [f, id] : captions)
    if (f == &field) return id;
  return 0;
}

// Text and stored value are set together, because Read tells an untouched field by comparing the
// two.
void ImportFields::Put(ModelField& field, std::optional<double> value) {
  field.held = true;
  field.stored = value;
  field.text = ShowStored(value, RangeOf(field), decimal_);
}

// Has three results: an empty outer optional for a refused text, an empty inner one for a value
// left empty, and a number. `refusal` is written only in the first case and may be null.
std::optional<std::optional<double>> ImportFields::Read(const ModelField& field, QString* refusal,
                                                        const KeeperTexts* texts) const {
  const ValueRange& range = RangeOf(field);
  // An untouched field gives back the stored value itself, so digits the text does not show are
  // kept, and a value already in the catalogue is not held to the range again.
  if (field.held && field.text == ShowStored(field.stored, range, decimal_)) return field.stored;
  // The luminaire's dimensions are optional: an empty one is stored empty, not as 0.
  if (&range == &kDimensionRange && field.text.trimmed().isEmpty()) return std::optional<double>();
  // Without texts of its own the call falls back to the ones given to the constructor.
  if (!texts) texts = texts_;
  QString said;
  const auto value = ReadTyped(field.text, decimal_, range, KeeperText(texts, CaptionOf(field)).trimmed(), texts, said);
  if (!value && refusal) *refusal = said;
  if (!value) return std::nullopt;
  return std::optional<double>(*value);
}

// Merges a refused text and an empty value into one empty result; a caller that must tell them
// apart uses Read.
std::optional<double> ImportFields::Value(const ModelField& field) const {
  const auto value = Read(field);
  return value ? *value : std::nullopt;
}

std::optional<float> ImportFields::Number(const ModelField& field) const {
  const auto value = Value(field);
  if (!value) return std::nullopt;
  return static_cast<float>(*value);
}

QString ImportFields::ShowFlux(double value) const {
  QString text = QString::number(value, 'f', 3);
  if (decimal_ != QLatin1Char('.')) text.replace(QLatin1Char('.'), decimal_);
  return text;
}

// Empties `field`, then, with `keys` all given, lists the distinct values of
// `sql` (bound to `keys`), "Unknown" first unless the catalogue holds it.
void ImportFields::Dependent(ModelField& field, const char* sql, const QStringList& keys) {
  // Closed first, so a field whose keys are not all given stays empty and disabled.
  Disable(field);
  for (const QString& key : keys)
    if (key.isEmpty()) return;
  // Opened before the query, so that if it fails the list still offers "Unknown".
  field.enabled = true;
  std::string error;
  const auto values = hv::catalog::Collect<QString>(
      db_, sql,
      [&](Statement& s) {
        // Parameters count from 1 and the list from 0, so the first key goes to ?1; the order of
        // `keys` must follow the text of the query.
        for (int i = 0; i < keys.size(); ++i) s.BindText(i + 1, keys[i].toStdString());
      },
      [](const Statement& s) { return FromUtf8(s.Text(0)); }, &error);
  if (values) field.items = QStringList(values->begin(), values->end());
  // Values "A" and "B" give the list "Unknown", "A", "B"; a catalogue that already holds "Unknown"
  // keeps it where the query put it.
  if (!field.items.contains(kUnknown)) field.items.prepend(kUnknown);
}

// Setting a type wipes the protector, reflector and setting, so a caller that fills all four must
// go from the type downwards.
void ImportFields::SetType(const QString& text) {
  type.text = text;
  Dependent(protector, "SELECT DISTINCT cProtector FROM hvFixture WHERE cType = ?1", {text});
  Disable(reflector);
  Disable(setting);
  Validate();
}

void ImportFields::SetProtector(const QString& text) {
  protector.text = text;
  // Uses the type already held as a key, so SetType must have run before.
  Dependent(reflector, "SELECT DISTINCT cReflector FROM hvFixture WHERE cType = ?1 AND cProtector = ?2",
            {type.text, text});
  Disable(setting);
  Validate();
}

void ImportFields::SetReflector(const QString& text) {
  reflector.text = text;
  // Needs all three levels above it; with one of them empty the setting stays closed.
  Dependent(setting,
            "SELECT DISTINCT cSetting FROM hvFixture WHERE cType = ?1 AND cProtector = ?2 AND cReflector = ?3",
            {type.text, protector.text, text});
  Validate();
}

void ImportFields::SetSetting(const QString& text) {
  setting.text = text;
  Validate();
}

// Shows the flux and depreciation of the lamp with this source and wattage, replacing what the two
// fields held. A wattage that cannot be read counts as no lamp found.
void ImportFields::LookUpLamp() {
  const auto watts = Whole(wattage.text, decimal_);
  std::optional<std::vector<hv::catalog::LampRow>> lamps;
  if (watts) lamps = hv::catalog::FindLamps(db_, source.text.toStdString(), *watts);
  const bool found = lamps && !lamps->empty();
  // A known lamp's values belong to its row and are closed to typing; both fields open for a lamp
  // the catalogue does not hold.
  flux.enabled = ldf.enabled = !found;
  Put(flux, found ? lamps->front().dFlux.value_or(0) : fileFlux.value_or(0));
  // A new lamp starts from the file's flux, if there is one, but from a depreciation of 0, which
  // ValidImport does not accept, so a factor has to be typed.
  Put(ldf, found ? lamps->front().dLDF.value_or(0) : 0);
  ShowOwnFlux();
}

void ImportFields::ShowOwnFlux() {
  // An absolute file's own flux takes the place of whatever the lamp lookup has just shown, so
  // this must come after it.
  if (fileAbsolute && fileFlux) Put(flux, *fileFlux);
}

void ImportFields::SetSource(const QString& text) {
  source.text = text;
  // An empty source resets the wattage to 0. Without a matrix number SetWattage clears the text
  // instead, and the lookup on the next line is then skipped.
  if (text.isEmpty()) SetWattage(QStringLiteral("0"));
  if (!wattage.text.isEmpty()) LookUpLamp();
  Validate();
}

void ImportFields::ClickLamp(const QString& entry) {
  // Splits at the last dash, since a name may hold dashes: "SON-T - 150 " splits at position 6
  // into "SON-T " and " 150 ", which become "SON-T" and "150".
  const qsizetype dash = entry.lastIndexOf(QLatin1Char('-'));
  if (dash < 0) return;
  QString name = entry.left(dash);
  while (name.endsWith(QLatin1Char(' '))) name.chop(1);
  const QString watts = entry.mid(dash + 1).remove(QLatin1Char(' '));
  const auto w = Whole(watts, QLatin1Char('.'));
  const auto lamps = w ? hv::catalog::FindLamps(db_, name.toStdString(), *w) : std::nullopt;
  // An entry that matches no lamp changes nothing.
  if (!lamps || lamps->empty()) return;
  SetSource(name);
  SetWattage(QString::number(lamps->front().nWattage.value_or(0)));
  // Set here again because SetWattage looks no lamp up while there is no matrix number; the
  // clicked lamp's values are then still shown.
  flux.enabled = ldf.enabled = false;
  Put(flux, lamps->front().dFlux.value_or(0));
  Put(ldf, lamps->front().dLDF.value_or(0));
  ShowOwnFlux();
  Validate();
}

void ImportFields::SetWattage(const QString& text) {
  wattage.text = text;
  // Without a matrix number no wattage is kept: the text is cleared and neither the lookup nor
  // Validate runs.
  if (matNumber.isEmpty()) {
    wattage.text.clear();
    return;
  }
  if (!text.isEmpty())
    LookUpLamp();
  else
    SetWattage(QStringLiteral("0"));
  Validate();
}

// Changes the text only. Read notices the edit because the text no longer equals the stored
// value's, and typing the old text again brings the stored value back.
void ImportFields::SetFlux(const QString& text) {
  flux.text = text;
  Validate();
}

void ImportFields::SetLDF(const QString& text) {
  ldf.text = text;
  Validate();
}

// The file's flux is never replaced without a word: an absolute file's
// luminaire gives its own flux whatever the lamp, which is said, and so is a
// catalogue lamp's flux that takes the place of the one a file states.
void ImportFields::NoteFlux() {
  fluxNote.clear();
  if (!fileFlux) return;
  const QString stated = ShowFlux(*fileFlux);
  const auto shown = Number(flux);
  // For an absolute file a note is always set: one that names both figures when a new lamp's typed
  // flux differs by more than a millionth, else one with the file's flux alone.
  if (fileAbsolute) {
    // The flux field holds a new lamp's flux only: the luminaire keeps its own.
    if (flux.enabled && shown && std::abs(*shown - *fileFlux) > 1e-6 * *fileFlux)
      fluxNote = KeeperText(texts_, 9421).arg(stated, ShowFlux(*shown));
    else
      fluxNote = KeeperText(texts_, 9420).arg(stated);
    return;
  }
  // An open field means a new lamp, whose flux the user can see and change, so nothing is noted.
  if (flux.enabled) return;
  // The margin is relative: for a file flux of 10 it is 0.001, so a lamp of 10.0005 passes without
  // a note and one of 10.01 is noted.
  if (shown && std::abs(*shown - *fileFlux) <= 1e-4 * *fileFlux) return;
  fluxNote = KeeperText(texts_, 9422).arg(stated, source.text.trimmed(), wattage.text.trimmed(),
                                          shown ? ShowFlux(*shown) : flux.text);
}

// A text the fields do not take keeps the import open: its press refuses
// it by name (RangeRefusal) rather than a button that stays grey unexplained.
bool ImportFields::ValidImport() const {
  // The five texts must hold more than spaces.
  for (const ModelField* f : {&type, &protector, &reflector, &setting, &source})
    if (f->text.trimmed().isEmpty()) return false;
  for (const ModelField* f : {&wattage, &flux, &ldf}) {
    // A readable zero counts as not filled in, so the zeros set by InitImportFiles do not pass.
    const auto value = hv::widgets::ReadNumber(f->text.trimmed(), QString(decimal_));
    if (f->text.trimmed().isEmpty() || (value && *value && **value == 0)) return false;
  }
  return true;
}

std::optional<QString> ImportFields::RangeRefusal(const KeeperTexts& texts) const {
  // An existing lamp keeps its row: its values are not written here.
  const std::pair<const ModelField*, bool> checks[] = {
      {&wattage, true}, {&flux, flux.enabled}, {&ldf, ldf.enabled}, {&incLabo, true},
      {&flashedArea, true}, {&length, true}, {&width, true}, {&height, true}};
  // Stops at the first refused field in the order of the list, so the user is told one reason at a
  // time.
  for (const auto& [field, check] : checks) {
    QString refusal;
    if (check && !Read(*field, &refusal, &texts)) return refusal;
  }
  return std::nullopt;
}

void ImportFields::ClearImportFiles() {
  for (ModelField* f : {&type, &protector, &reflector, &setting, &source}) {
    f->items.clear();
    f->text.clear();
  }
  // Clearing `held` makes Read ignore the old stored value, even if the same text is typed again.
  for (ModelField* f : {&wattage, &flux, &ldf, &incLabo, &comment}) {
    f->text.clear();
    f->path.clear();
    f->held = false;
  }
  fileFlux.reset();
  fileAbsolute = false;
  fluxNote.clear();
  competitor = !maintainer_;
}

void ImportFields::InitImportFiles() {
  // With no matrix number yet this leaves the wattage empty rather than "0".
  SetWattage(QStringLiteral("0"));
  SetFlux(QStringLiteral("0"));
  SetLDF(QStringLiteral("0"));
  Put(incLabo, 0);
}

void ImportFields::ClearMatFiles() {
  for (ModelField* f : {&flashedArea, &longSetting, &length, &width, &height, &picture, &defPicture, &catalog,
                        &comment}) {
    f->text.clear();
    f->path.clear();
    f->held = false;
  }
  ip = 0;
}

void ImportFields::InitMatFiles() {
  ip = 0;
  // Put through Put, so an untouched dimension reads back as exactly 1.
  for (ModelField* f : {&flashedArea, &length, &width, &height}) Put(*f, 1);
}

std::optional<QString> ImportFields::FillCategories() {
  // Emptied before the read, so a failure leaves no categories from an earlier call. The result is
  // the error text, none on success.
  categories.clear();
  std::string error;
  const auto rows = hv::catalog::ReadCategories(db_, &error);
  if (!rows) return QString::fromStdString(error);
  for (const auto& row : *rows) categories.push_back({QString::fromStdString(row.cDescription), row.nFlags, false});
  return std::nullopt;
}

std::optional<QString> ImportFields::FillType() {
  std::string error;
  const auto types = hv::catalog::Collect<QString>(
      db_, "SELECT DISTINCT cType FROM hvFixture", [](const Statement& s) { return FromUtf8(s.Text(0)); }, &error);
  if (!types) return QString::fromStdString(error);
  // Adds to the list without emptying it, as FillSource does; a second call needs ClearImportFiles
  // first, or the entries come twice.
  type.items << QStringList(types->begin(), types->end());
  if (type.text.isEmpty()) protector.enabled = reflector.enabled = setting.enabled = false;
  return std::nullopt;
}

std::optional<QString> ImportFields::FillSource() {
  std::string error;
  // Lists only lamps whose nFlags is 0, in the "name - wattage " form that ClickLamp takes apart,
  // so the two must change together.
  const auto lamps = hv::catalog::Collect<QString>(
      db_, "SELECT cSource, nWattage FROM hvLamp WHERE nFlags = 0 ORDER BY cSource, nWattage",
      [](const Statement& s) {
        return FromUtf8(s.Text(0)) + QStringLiteral(" - ") + QString::number(s.Int(1).value_or(0)) +
               QLatin1Char(' ');
      },
      &error);
  if (!lamps) return QString::fromStdString(error);
  source.items << QStringList(lamps->begin(), lamps->end());
  return std::nullopt;
}

std::int32_t ImportFields::Flags() const {
  std::int32_t sum = 0;
  // Chosen values 1 and 4 give 5, and LookDBMatrix splits it again by testing bits: 5 & 2 is 0, so
  // a category of value 2 stays unchosen.
  for (const CategoryEntry& c : categories)
    if (c.chosen) sum += c.value;
  return sum;
}

std::optional<QString> ImportFields::LookDBMatrix(std::int32_t format, const QString& matrix, bool mat) {
  // Must come before SetWattage below, which clears the wattage while this is empty. It is set
  // even if no row is found.
  if (!mat) matNumber = matrix;
  struct Found {
    hv::catalog::FixtureRow row;
    std::optional<float> flux, ldf;
  };
  // A row whose lamp is missing is not found.
  static const std::string sql =
      std::string("SELECT ") + hv::catalog::kFixtureColumns +
      ", l.dFlux, l.dLDF FROM hvFixture AS f, (SELECT cSource AS lSource, nWattage AS lWattage, dFlux, dLDF "
      "FROM hvLamp) AS l WHERE l.lSource = f.cSource AND l.lWattage = f.nWattage AND f.cMatrix = ?1 AND "
      "f.nFmt = ?2 ORDER BY f.rowid LIMIT 1";
  std::string error;
  // The two lamp values are read at positions 22 and 23, so the luminaire columns before them must
  // number 22. The inner query renames the lamp's source and wattage so that those names stay
  // unambiguous.
  const auto rows = hv::catalog::Collect<Found>(
      db_, sql,
      [&](Statement& s) {
        s.BindText(1, matrix.toStdString());
        s.BindInt(2, format);
      },
      [](const Statement& s) { return Found{hv::catalog::FixtureFrom(s), s.Single(22), s.Single(23)}; }, &error);
  if (!rows) return QString::fromStdString(error);
  // No match is not an error: the result is the same as on success and the fields stay as they
  // were.
  if (rows->empty()) return std::nullopt;
  const Found& found = rows->front();
  const hv::catalog::FixtureRow& r = found.row;
  // From the type downwards, as each setter empties the fields below it.
  SetType(FromUtf8(r.cType));
  SetProtector(FromUtf8(r.cProtector));
  SetReflector(FromUtf8(r.cReflector));
  SetSource(FromUtf8(r.cSource));
  SetWattage(QString::number(r.nWattage.value_or(0)));
  SetSetting(FromUtf8(r.cSetting));
  if (mat) competitor = r.nCompetitor.value_or(0) != 0;
  // The wattage the row holds goes back as it is.
  wattage.held = true;
  wattage.stored = r.nWattage;
  // Replaces what the lookup in SetWattage showed by the values joined to this very row, then
  // closes both fields, since the lamp exists.
  Put(flux, found.flux.value_or(0));
  Put(ldf, found.ldf.value_or(0));
  flux.enabled = ldf.enabled = false;
  ShowOwnFlux();
  Put(incLabo, r.nIncLabo);
  const std::pair<ModelField*, const hv::catalog::OptText*> texts[] = {
      {&comment, &r.cComment}, {&longSetting, &r.cLongSetting}, {&catalog, &r.cCatalog},
      {&picture, &r.cPicture}, {&defPicture, &r.cPictureDefault}};
  for (const auto& [field, value] : texts) {
    // The path is emptied with each new text, so that none from an earlier choice stays beside it.
    field->text = FromUtf8(*value);
    field->path.clear();
  }
  ip = r.nIP.value_or(0);
  const std::pair<ModelField*, const hv::catalog::OptSingle*> numbers[] = {
      {&flashedArea, &r.dFlashedArea}, {&length, &r.dLength}, {&width, &r.dWidth}, {&height, &r.dHeight}};
  // A NULL dimension is put as no value, so it reads back as empty and not as 0.
  for (const auto& [field, value] : numbers) Put(*field, *value);
  // A flag without a category stays unshown.
  for (CategoryEntry& c : categories) c.chosen = (r.nFlags.value_or(0) & c.value) != 0;
  Validate();
  return std::nullopt;
}

}  // namespace hv::keeper
