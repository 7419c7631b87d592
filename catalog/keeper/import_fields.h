// The fields of the Import Files tab as a model without widgets: every field's
// text, state and list, and the handlers that run when a text changes or a
// list entry is clicked, whether by the user or by the program (the search
// sets type, protector, reflector, source, wattage and setting in that order
// and relies on the handlers to rebuild the lists and the lamp values).
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

#include "catalog/db/catalog_db.h"
#include "catalog/keeper/keeper_model.h"
#include "catalog/keeper/value_checks.h"

namespace hv::keeper {

// One field: its text, state and list; a file field also keeps the path of
// the file chosen for it (empty when typed, cleared or found in the catalogue).
struct ModelField {
  QString text;
  bool enabled = true;
  QStringList items;
  QString path;
  // A number field: the value the program put in it (`held`; none for an
  // empty one), which stands as it is while the text still shows it, so that
  // a stored value goes back unchanged whatever the field takes typed.
  bool held = false;
  std::optional<double> stored;
};

struct CategoryEntry {
  QString text;
  std::int32_t value = 0;
  bool chosen = false;
};

class ImportFields {
 public:
  ImportFields(const hv::catalog::Connection& db, bool maintainer, QChar decimal = QLatin1Char('.'),
               const KeeperTexts* texts = nullptr);

  // Mandatory fields.
  ModelField type, protector, reflector, setting, source, wattage, flux, ldf;
  bool competitor = true;
  // Optional fields.
  ModelField incLabo, flashedArea, longSetting, length, width, height;
  ModelField picture, defPicture, catalog, comment;
  int ip = 0;
  std::vector<CategoryEntry> categories;
  // The lamp flux (klm) the chosen file states, or for absolute photometry
  // the luminaire's own flux; the flux field proposes it while the file's
  // lamp is not in the catalogue.
  std::optional<double> fileFlux;
  // The file is of absolute photometry and `fileFlux` is the luminaire's own
  // flux: the luminaire gives it in every project whatever its lamp, so the
  // flux field shows it for any lamp and, for a new lamp, proposes it as the
  // lamp's.
  bool fileAbsolute = false;
  // What became of the file's flux, for the message line, in the language of
  // the texts given: what an absolute file's luminaire gives, or the flux of
  // the catalogue's lamp in the place of the one the file states.
  QString fluxNote;
  // The tab: the matrix name of the chosen file, the import button.
  QString matNumber;
  bool importEnabled = false;

  bool Maintainer() const { return maintainer_; }
  // The mode is known once the window has read its settings: sets the
  // competitor box and the wattage field as a new model would.
  void SetMaintainer(bool maintainer);

  // Handlers: a change of the field's text (or a click in its list).
  void SetType(const QString& text);
  void SetProtector(const QString& text);
  void SetReflector(const QString& text);
  void SetSetting(const QString& text);
  void SetSource(const QString& text);
  // A click on a lamp entry "source - wattage ".
  void ClickLamp(const QString& entry);
  void SetWattage(const QString& text);
  void SetFlux(const QString& text);
  void SetLDF(const QString& text);
  // Outside maintainer mode the source takes no key at all.
  bool SourceTakesKeys() const { return maintainer_; }

  bool ValidImport() const;
  // The first value the import would write that its field does not take,
  // named by the field's caption (in the language of `texts`): the wattage,
  // the flux and LDF of a lamp the import adds (an LDF above 1 would make
  // every result brighter than the lamp can be), the laboratory inclination,
  // the dimensions and the flashed area (these may be empty). None when every
  // field takes its text.
  std::optional<QString> RangeRefusal(const KeeperTexts& texts) const;

  // What a number field takes: its range, decimals and unit.
  const ValueRange& RangeOf(const ModelField& field) const;
  // Puts a value into a number field as the program shows it (ShowStored).
  void Put(ModelField& field, std::optional<double> value);
  // The value a number field gives the import: the value the program put
  // there while its text still shows it, else the text read by the field's
  // rule (ReadTyped; an empty optional field gives none). None with
  // `refusal` set (when given; in the language of `texts`, else the
  // fields' own) for a text the field does not take.
  std::optional<std::optional<double>> Read(const ModelField& field, QString* refusal = nullptr,
                                            const KeeperTexts* texts = nullptr) const;
  // Read without a word: none for a text the field does not take.
  std::optional<double> Value(const ModelField& field) const;

  // The steps the tab runs at each choice.
  void ClearImportFiles();
  void InitImportFiles();
  void ClearMatFiles();
  void InitMatFiles();
  // Fills the category list, none chosen.
  std::optional<QString> FillCategories();
  std::optional<QString> FillType();
  std::optional<QString> FillSource();

  // Searches the row of `matrix` in `format` (whole name, without regard to
  // case; a row without its lamp is not found) and fills the fields from the
  // first found; `mat` also sets the competitor box from the row. Returns the
  // database's error, if any.
  std::optional<QString> LookDBMatrix(std::int32_t format, const QString& matrix, bool mat);

  // The sum of the chosen categories.
  std::int32_t Flags() const;
  // A decimal field's value as the catalogue keeps it (Value as a single).
  std::optional<float> Number(const ModelField& field) const;
  // A flux (klm) as the catalogue's grids show it: three decimals, the
  // user's separator.
  QString ShowFlux(double value) const;

 private:
  void Dependent(ModelField& field, const char* sql, const QStringList& keys);
  void LookUpLamp();
  void Validate() {
    importEnabled = ValidImport();
    NoteFlux();
  }
  void NoteFlux();
  // The catalogue text of a number field's caption.
  int CaptionOf(const ModelField& field) const;
  // An absolute file's luminaire shows its own flux whatever the lamp.
  void ShowOwnFlux();

  const hv::catalog::Connection& db_;
  bool maintainer_;
  QChar decimal_;
  const KeeperTexts* texts_;
};

}  // namespace hv::keeper
