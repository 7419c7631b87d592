#include "varizove/services/luminaire_record.h"

#include <QFileInfo>
#include <QStringList>

#include "base/text.h"
#include "varizove/services/app_state.h"
#include "varizove/services/shown_name.h"

namespace mdlGlobal {

namespace {

// "Luminaire \"%1\" : %2", "The photometric file can't be found:" and
// "the photometric file \"%1\" lies outside the photometry folders".
constexpr std::int32_t kLuminaireRefused = 9434;
constexpr std::int32_t kFileNotFound = 2872;
constexpr std::int32_t kOutsideFolders = 9435;

std::string Utf8(const hv::Text& text) { return hv::Utf16ToUtf8(text.value_or(u"")); }
hv::Text Engine(const std::string& text) { return hv::Utf8ToUtf16(text); }
// The luminaire's own text while the record holds it as read, so that an
// absent text stays absent (the stream holds it in other bytes than an
// empty one); else the record's.
hv::Text Kept(const hv::Text& held, const std::string& text) { return Utf8(held) == text ? held : Engine(text); }

// A catalogue luminaire is named by its matrix number, any other by its file:
// the number of a file luminaire is only the name its file stands for.
bool ByNumber(const hv::selection::hvFixture& r) { return r.ID > 0; }

// Whether the record is the luminaire's own, as RecordOfLuminaire reads it:
// the same kind, format and photometry by both its names.
bool NamesSame(const hv::Fixture& f, const hv::selection::hvFixture& r) {
  return f.ID() == r.ID && f.Format() == r.Fmt && Utf8(f.Matrix()) == r.Number &&
         Utf8(f.Filename().value_or(hv::Text())) == r.Filename;
}

hv::Status Write(hv::Fixture& f, const hv::selection::hvFixture& r) {
  if (!NamesSame(f, r)) HV_TRY(ByNumber(r) ? f.Matrix(Engine(r.Number)) : f.Filename(Engine(r.Filename)));
  HV_TRY(f.ID(r.ID));
  HV_TRY(f.Description(Kept(f.Description(), r.Description)));
  HV_TRY(f.Flux(r.Flux));
  HV_TRY(f.MF(r.MF));
  HV_TRY(f.IP(r.IP));
  HV_TRY(f.PC(r.PC));
  HV_TRY(f.CC(r.CC));
  HV_TRY(f.LDF(r.LDF));
  HV_TRY(f.LMF(r.LMF));
  HV_TRY(f.Source(Kept(f.Source(), r.Source)));
  HV_TRY(f.Wattage(r.Wattage));
  HV_TRY(f.Format(static_cast<hv::hvMatrixFormat>(r.Fmt)));
  // Read in degrees: written back only when it changed, so that the stored
  // radians keep their bits.
  if (f.InclinationInLab() != r.InclinationInLab) HV_TRY(f.InclinationInLab(r.InclinationInLab));
  HV_TRY(f.Catalog(Kept(f.Catalog(), r.Catalog)));
  HV_TRY(f.Comment(Kept(f.Comment(), r.Comment)));
  HV_TRY(f.Picture(Kept(f.Picture(), r.PictureName)));
  return f.Category(r.Category);
}

}  // namespace

bool NamesPhotometry(const hv::Fixture& f) {
  return !Utf8(f.Matrix()).empty() || !Utf8(f.Filename().value_or(hv::Text())).empty();
}

hv::selection::hvFixture RecordOfLuminaire(const hv::Fixture& f) {
  hv::selection::hvFixture r;
  r.Number = Utf8(f.Matrix());
  r.Filename = Utf8(f.Filename().value_or(hv::Text()));
  r.Flux = f.Flux();
  r.IP = f.IP();
  r.PC = f.PC();
  r.CC = f.CC();
  r.LMF = f.LMF();
  r.LDF = f.LDF();
  r.MF = f.MF();
  r.ID = f.ID();
  r.Description = Utf8(f.Description());
  r.Source = Utf8(f.Source());
  r.Wattage = f.Wattage();
  r.InclinationInLab = f.InclinationInLab();
  r.Fmt = f.Format();
  r.Catalog = Utf8(f.Catalog());
  r.Comment = Utf8(f.Comment());
  r.PictureName = Utf8(f.Picture());
  r.Category = f.Category();
  return r;
}

hv::Status TakeLuminaireRecord(hv::Fixture& f, const hv::selection::hvFixture& r) {
  // An empty name would clear the luminaire's photometry under the record's
  // catalogue data.
  if (r.ID != 0 && (ByNumber(r) ? r.Number : r.Filename).empty()) return hv::Code::MatrixNotDefined;
  // The engine judges the values on a detached copy first, so that a refusal
  // leaves the luminaire as it was.
  const auto trial = hv::Fixture::Create();
  HV_TRY(f.CopyTo(trial.get()));
  HV_TRY(Write(*trial, r));
  return Write(f, r);
}

QString PhotometryRefusal(const hv::selection::hvFixture& r) {
  // A luminaire is taken only with photometry the calculation can read: a
  // file named out of the photometry folders, or one that is not there, is
  // refused by name instead of an empty diagram taken without a word.
  const auto taken = hv::Fixture::Create();
  if (TakeLuminaireRecord(*taken, r).failed()) return QString();
  const QString named = QString::fromStdString(ByNumber(r) ? r.Number : r.Filename);
  const QString description = QString::fromStdString(r.Description).trimmed();
  const auto refusal = [&](const QString& why) {
    return UIText(kLuminaireRefused, QStringLiteral("Luminaire \"%1\" : %2")).arg(description, why);
  };
  const QStringList parts = QString(named).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
  if (parts.contains(QStringLiteral("..")))
    return refusal(UIText(kOutsideFolders, QStringLiteral("the photometric file \"%1\" lies outside the photometry folders"))
                       .arg(ShownFileName(named)));
  const auto resolved = taken->Filename();
  const QString path = resolved && *resolved ? QString::fromStdU16String(**resolved) : QString();
  // The library's sentence of the project check, which names the file after it.
  if (path.isEmpty() || !QFileInfo(path).isFile())
    return refusal(UIText(kFileNotFound, QStringLiteral("The photometric file can't be found:")) + QLatin1Char(' ') +
                   ShownFileName(path.isEmpty() ? named : path));
  return QString();
}

}  // namespace mdlGlobal
