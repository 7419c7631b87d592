/*
 * Keeps three things in step: the selected records, the one current record and the maintenance
 * frame whose factors are written into them. Initialization loads the lists and settles the
 * presets before it adopts a frame and a current record. Acts on rows and files build a record,
 * change the collection under a Batch, raise Changed and then call SetCurrent, so a sink hears
 * countChanged first and CurrentChange last. A record with an ID below 1 counts as the user's
 * file, and this test decides where a typed flux or a picked lamp goes. Folders, extensions, file
 * checks and curves are asked of the host through events.
 */
#include "selection/matrix_browser_model.h"

#include <algorithm>

#include "catalog/db/catalog_files.h"
#include "engine/photometry/lamp_flux.h"
#include "controls/photometric/polardiagram.h"

namespace hv::selection {

namespace {

// Number of "MAT", the first of FormatNames(); FillPreview shortens the matrix number for this
// format.
constexpr std::int32_t kMatFormat = 1;

// Accepts both separators: "a\b/c.ies" gives "c.ies", and a name without a separator comes back
// whole.
std::string FileNameOnly(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Position is meaning here: "IES" at index 2 is format 3, so a name put in between would renumber
// those after it.
const std::vector<std::string>& FormatNames() {
  static const std::vector<std::string> names{"MAT", "INR", "IES", "CEN",
                                              "CIB", "LDT", "PHL", "CIE"};
  return names;
}

// Strips at most one "." and one "*". The second emptiness test is needed because "." is already
// empty after the first step. The view points into the argument, hence the copy on return.
std::string ExtensionForName(const std::string& answer) {
  std::string_view ext = answer;
  if (!ext.empty() && ext.front() == '.') ext.remove_prefix(1);
  if (!ext.empty() && ext.back() == '*') ext.remove_suffix(1);
  return std::string(ext);
}

// Missing parts keep their place, and a missing wattage reads 0: type "A", source "S" and 100 W
// alone give "A///S/100/".
std::string CatalogueDescription(const catalog::FixtureRow& row) {
  return row.cType.value_or("") + "/" + row.cProtector.value_or("") + "/" +
         row.cReflector.value_or("") + "/" + row.cSource.value_or("") + "/" +
         std::to_string(row.nWattage.value_or(0)) + "/" + row.cSetting.value_or("");
}

// ------------------------------------------------------------ count changes

class MatrixBrowserModel::FixturesRelay : public hvFixturesEvents {
 public:
  explicit FixturesRelay(MatrixBrowserModel& model) : model_(model) {}
  // Passes the collection's notice on to the browser's sinks, or only notes it while a Batch is
  // open, whose end then reports it.
  void countChanged() override {
    if (model_.batch_ > 0)
      model_.countTouched_ = true;
    else
      model_.events_.Raise([](hvMatrixBrowserEvents& sink) { sink.countChanged(); });
  }

 private:
  // A plain reference back to the model that holds this relay, so the relay must not be called
  // once the model is gone.
  MatrixBrowserModel& model_;
};

// Scope guard over batch_. Batches may nest: only the outermost one reports, and only if a count
// notice came in meanwhile.
class MatrixBrowserModel::Batch {
 public:
  explicit Batch(MatrixBrowserModel& model) : model_(model) { ++model_.batch_; }
  ~Batch() {
    // The decrement stands first in the test so that it happens on every path out.
    if (--model_.batch_ > 0 || !model_.countTouched_) return;
    // Cleared before the notice goes out, so a sink that starts another operation from it begins
    // with a clean flag.
    model_.countTouched_ = false;
    model_.events_.Raise([](hvMatrixBrowserEvents& sink) { sink.countChanged(); });
  }
  // A copy would lower batch_ on destruction without having raised it.
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;

 private:
  MatrixBrowserModel& model_;
};

// The relay only stores the reference while members are being built; notices can start once Advise
// runs in the body.
MatrixBrowserModel::MatrixBrowserModel() : relay_(std::make_shared<FixturesRelay>(*this)) {
  (void)fixtures_.Events().Advise(relay_);
}

MatrixBrowserModel::~MatrixBrowserModel() = default;

// ------------------------------------------------------------ set-up

void MatrixBrowserModel::SetPollutionCategory(std::int32_t code, const std::string& text) {
  if (code >= 1 && code <= 3) pollution_[code] = text;
}

void MatrixBrowserModel::SetCleaningCycle(std::int32_t code, const std::string& text) {
  if (code >= 1 && code <= 4) cleaning_[code] = text;
}

// May be called again: what was read before is dropped first, and without a manager, or when a
// read fails, the lists stay empty.
void MatrixBrowserModel::Initialization() {
  luminaires_.clear();
  lamps_.clear();
  rowOfID_.clear();
  // Keyed by row number, so the entries would describe the wrong luminaires after a reload.
  listedFlux_.clear();
  if (manager_) {
    luminaires_ = manager_->GetFixtures().value_or(std::vector<LuminaireRow>{});
    lamps_ = manager_->GetLamps().value_or(std::vector<catalog::LampRow>{});
  }
  // Rows without an ID are left out, and emplace keeps the first row where an ID occurs twice.
  for (int row = 0; row < static_cast<int>(luminaires_.size()); ++row)
    if (const auto id = luminaires_[static_cast<std::size_t>(row)].fixture.nID)
      rowOfID_.emplace(*id, row);

  // Must come before Item(1) is read, since the check can remove or renumber the first preset.
  CheckPresets();
  if (const auto first = fixtures_.Item(1)) {
    const auto lmf = manager_ ? manager_->GetLMF(first->IP, first->PC, first->CC) : std::nullopt;
    // Assigned directly, not through the setters: FrameChanged does not run, so no Changed is
    // raised and the presets are not recalculated here.
    frame_ = FrameFromPreset(*first, lmf, frame_);
  }
  SetCurrent(fixtures_.Item(1));
}

void MatrixBrowserModel::CheckPresets() {
  // Without a catalogue nothing can be judged; the records stay as they are.
  if (!manager_ || !manager_->IsOpen()) return;
  int renumbered = 0, removed = 0;
  {
    // The block closes the batch before the messages below, so countChanged arrives ahead of
    // ErrorMsg.
    Batch batch(*this);
    // Runs backwards because a removal shifts the later positions: with 2 of 3 removed, a forward
    // loop would step over the old third record.
    for (std::int32_t i = fixtures_.Count(); i >= 1; --i) {
      const auto record = fixtures_.Item(i);
      // Records of the user's own files have no catalogue entry to compare with.
      if (record->ID < 1) continue;
      const auto rows = manager_->GetMatrix(record->Number);
      // A failed lookup proves nothing about the record, unlike an empty answer, which removes it.
      if (!rows) continue;
      if (rows->empty()) {
        (void)fixtures_.Remove(i);
        ++removed;
        continue;
      }
      // Prefers the row in the record's own format: with rows in formats 1 and 3, a record of
      // format 3 takes the second row's ID, one of format 5 the first row's.
      auto row = std::find_if(rows->begin(), rows->end(),
                              [&](const catalog::FixtureRow& r) { return r.nFmt == record->Fmt; });
      if (row == rows->end()) row = rows->begin();
      // A row without an ID leaves the record's number alone.
      if (row->nID && *row->nID != record->ID) {
        record->ID = *row->nID;
        ++renumbered;
      }
    }
  }
  if (renumbered > 0) {
    std::string msg = "The integrity has changed the ID of " + std::to_string(renumbered) + " fixtures";
    events_.Raise([&](hvMatrixBrowserEvents& sink) { sink.ErrorMsg(25, msg); });
  }
  if (removed > 0) {
    std::string msg = "The integrity has removed " + std::to_string(removed) + " fixtures";
    events_.Raise([&](hvMatrixBrowserEvents& sink) { sink.ErrorMsg(26, msg); });
  }
}

// ------------------------------------------------------------ records

int MatrixBrowserModel::RowOfID(std::int32_t id) const {
  const auto it = rowOfID_.find(id);
  return it == rowOfID_.end() ? -1 : it->second;
}

bool MatrixBrowserModel::IsSelectedID(std::int32_t id) const {
  // The text form looks a record up by ID, where a plain number means a position. The test for 1
  // and up keeps out file records (-1) and rows without an ID (0).
  return id >= 1 && fixtures_.Item(std::to_string(id)) != nullptr;
}

// Without an answering sink the folder stays empty, and names built on it carry no folder.
std::string MatrixBrowserModel::HostPath(std::int32_t format) {
  std::string path;
  events_.Raise([&](hvMatrixBrowserEvents& sink) { sink.GetPath(format, path); });
  return path;
}

std::string MatrixBrowserModel::HostExtension(std::int32_t format) {
  std::string extension;
  events_.Raise([&](hvMatrixBrowserEvents& sink) { sink.GetExtension(format, extension); });
  return extension;
}

std::string MatrixBrowserModel::CatalogueFilename(std::int32_t format, const std::string& number) {
  const std::string path = HostPath(format);
  // Folder and name are joined as they are, so the host's answer must bring its own final
  // separator.
  return path + catalog::MatrixFileName(format, number, ExtensionForName(HostExtension(format)));
}

// Reads the luminaire's file at most once per row and remembers the answer. A new folder or
// extension from the host therefore shows only after Initialization has cleared the cache.
std::optional<float> MatrixBrowserModel::ListedFlux(int row) {
  if (row < 0 || row >= static_cast<int>(luminaires_.size())) return std::nullopt;
  // A remembered "no flux" counts as known too, so such a file is not read again at each paint.
  if (const auto known = listedFlux_.find(row); known != listedFlux_.end()) return known->second;
  const LuminaireRow& luminaire = luminaires_[static_cast<std::size_t>(row)];
  std::optional<float> flux = luminaire.lamp.dFlux;
  const std::int32_t format = luminaire.fixture.nFmt.value_or(0);
  // The file's own flux wins: with a lamp of 10.5 klm and a file that gives 9.2, the row lists
  // 9.2; without an own flux it stays 10.5.
  if (const auto own = OwnFluxOfFile(CatalogueFilename(format, luminaire.fixture.cMatrix.value_or("")),
                                     static_cast<hvMatrixFormat>(format)))
    flux = static_cast<float>(*own);
  listedFlux_.emplace(row, flux);
  return flux;
}

// Catalogue fields without a value become empty text or 0.
hvFixture MatrixBrowserModel::RecordOf(const LuminaireRow& row) {
  const catalog::FixtureRow& f = row.fixture;
  hvFixture r;
  r.Number = f.cMatrix.value_or("");
  r.ID = f.nID.value_or(0);
  r.Fmt = f.nFmt.value_or(0);
  r.Description = CatalogueDescription(f);
  r.Source = f.cSource.value_or("");
  r.Wattage = f.nWattage.value_or(0);
  r.Flux = row.lamp.dFlux.value_or(0.0f);
  r.InclinationInLab = static_cast<float>(f.nIncLabo.value_or(0));
  r.IP = f.nIP.value_or(0);
  r.Catalog = f.cCatalog.value_or("");
  r.Comment = f.cComment.value_or("");
  r.PictureName = f.cPicture.value_or("");
  r.Category = f.nFlags.value_or(0);
  // Needs Fmt and Number, which are set above.
  r.Filename = CatalogueFilename(r.Fmt, r.Number);
  // A file of absolute photometry holds the luminaire's own light: its lamp
  // names the source and wattage, its flux would scale that light wrongly.
  if (const auto own = OwnFluxOfFile(r.Filename, static_cast<hvMatrixFormat>(r.Fmt))) r.Flux = static_cast<float>(*own);
  // Comes last because the factors are looked up by the record's IP, Source and Wattage.
  ApplyFrame(r);
  return r;
}

// ------------------------------------------------------------ selection

void MatrixBrowserModel::RaiseChanged() {
  events_.Raise([](hvMatrixBrowserEvents& sink) { sink.Changed(); });
}

// Compares records by identity, so a freshly made record of the same luminaire still raises
// CurrentChange, while CatalogChange depends on the document's text.
void MatrixBrowserModel::SetCurrent(std::shared_ptr<hvFixture> record) {
  // Taken before current_ is replaced, since Catalog() reads through it.
  const std::string catalog = Catalog();
  const bool changed = record != current_;
  // Set before the notices, so a sink that asks for Current() gets the new record.
  current_ = std::move(record);
  if (changed) events_.Raise([](hvMatrixBrowserEvents& sink) { sink.CurrentChange(); });
  if (Catalog() != catalog) events_.Raise([](hvMatrixBrowserEvents& sink) { sink.CatalogChange(); });
}

void MatrixBrowserModel::SetCurrentRow(int row) {
  // Clears only the current luminaire; the selected records stay.
  if (row < 0 || row >= static_cast<int>(luminaires_.size())) return SetCurrent(nullptr);
  const LuminaireRow& luminaire = luminaires_[static_cast<std::size_t>(row)];
  const std::int32_t id = luminaire.fixture.nID.value_or(0);
  if (multiSelection_) {
    // With multiple selection the cursor selects nothing. A selected luminaire is shown through
    // its shared record, so changes reach the selection; another gets a loose record outside the
    // collection.
    auto selected = IsSelectedID(id) ? fixtures_.Item(std::to_string(id)) : nullptr;
    return SetCurrent(selected ? selected : std::make_shared<hvFixture>(RecordOf(luminaire)));
  }
  // The same row again keeps the existing record and raises no notice.
  if (fixtures_.Count() == 1 && current_ == fixtures_.Item(1) && current_->ID == id) return;
  std::shared_ptr<hvFixture> record;
  {
    Batch batch(*this);
    // Made before the old selection is cleared, so the host answers its path questions while that
    // selection still stands.
    const hvFixture made = RecordOf(luminaire);
    fixtures_.RemoveAll();
    record = fixtures_.Add(made);
  }
  // Current() still gives the former record during this notice; CurrentChange follows from
  // SetCurrent.
  RaiseChanged();
  SetCurrent(record);
}

void MatrixBrowserModel::ToggleRow(int row) {
  if (!multiSelection_ || row < 0 || row >= static_cast<int>(luminaires_.size()))
    return SetCurrentRow(row);
  const LuminaireRow& luminaire = luminaires_[static_cast<std::size_t>(row)];
  const std::int32_t id = luminaire.fixture.nID.value_or(0);
  std::shared_ptr<hvFixture> record;
  {
    Batch batch(*this);
    std::int32_t at = 0;
    // Looks for the position, which Remove needs. A row without a valid ID matches nothing and is
    // added.
    for (std::int32_t i = 1; i <= fixtures_.Count() && at == 0; ++i)
      if (id >= 1 && fixtures_.Item(i)->ID == id) at = i;
    if (at > 0) {
      (void)fixtures_.Remove(at);
      // The luminaire taken out stays current, as a new loose record built from the catalogue.
      record = std::make_shared<hvFixture>(RecordOf(luminaire));
    } else {
      record = fixtures_.Add(RecordOf(luminaire));
    }
  }
  RaiseChanged();
  SetCurrent(record);
}

// ------------------------------------------------------------ the user's file

std::string MatrixBrowserModel::CompleteFileName(const std::string& name, std::int32_t format) {
  // With folder "C:\x\" and extension ".ies", "a" becomes "C:\x\a.ies", while "sub/a.b" stays
  // unchanged.
  std::string full = name;
  if (name.find_first_of("/\\") == std::string::npos) full = HostPath(format) + name;
  // Only the file name is searched, so a dot in a folder, as in "v1.2/a", does not pass for an
  // extension.
  if (FileNameOnly(name).find('.') == std::string::npos) {
    const std::string extension = HostExtension(format);
    // Appended as the host gave it, with its own dot, unlike the form ExtensionForName makes.
    if (extension.find('*') == std::string::npos) full += extension;
  }
  return full;
}

// The pointer leads into lamps_ and holds only until Initialization reloads the list.
const catalog::LampRow* MatrixBrowserModel::LampAt(int index) const {
  return index >= 0 && index < static_cast<int>(lamps_.size()) ? &lamps_[static_cast<std::size_t>(index)]
                                                                : nullptr;
}

std::optional<float> MatrixBrowserModel::SetFileLamp(int index) {
  // What was typed before is older than the lamp now chosen.
  typedAhead_.reset();
  const catalog::LampRow* lamp = LampAt(index);
  // Decides between changing the file record shown and keeping the lamp for the next file.
  const bool forFile = current_ && current_->ID < 1;
  if (!forFile) {
    // The luminaire shown keeps its own lamp: no flux of this one is its.
    lampAhead_ = lamp ? index : -1;
    return std::nullopt;
  }
  if (!lamp) {
    // Taking the lamp back clears the list's mark only; the flux, source and wattage it gave
    // remain.
    if (lampFor_.lock() == current_) lampIndex_ = -1;
    return current_->Flux;
  }
  // The file shown takes the lamp: it is the user's word for this file. A
  // file of absolute photometry holds its luminaire's own light: the lamp
  // names its source and wattage, its flux would scale that light wrongly.
  lampFor_ = current_;
  lampIndex_ = index;
  // Marks the record's values as the user's, which makes ChooseFile keep them when the same file
  // is chosen again.
  typedFor_ = current_;
  if (!OwnFluxOfFile(current_->Filename, static_cast<hvMatrixFormat>(current_->Fmt)))
    current_->Flux = lamp->dFlux.value_or(0.0f);
  current_->Source = lamp->cSource.value_or("");
  current_->Wattage = lamp->nWattage.value_or(0);
  // The factors depend on Source and Wattage, so they are recalculated after both are set.
  ApplyFrame(*current_);
  fileFluxToType_ = !(current_->Flux > 0);
  RaiseChanged();
  return current_->Flux;
}

int MatrixBrowserModel::FileLampIndex() const {
  if (!current_ || current_->ID >= 1) return lampAhead_;
  // An expired record locks to null and cannot equal current_, which is not null here.
  return lampFor_.lock() == current_ ? lampIndex_ : -1;
}

// Works on a local record until the host has accepted it; then the collection, the user's pending
// input and the current record are updated together.
bool MatrixBrowserModel::ChooseFile(const std::string& name, std::int32_t format, float typed) {
  if (name.find_first_not_of(" \t") == std::string::npos) return false;
  hvFixture r;
  r.ID = -1;
  r.Filename = CompleteFileName(name, format);
  r.Description = FileNameOnly(r.Filename);
  r.Fmt = format;
  // The fields may still show the flux and the lamp of the file chosen
  // before: only what the user gave counts, and the file's own word comes
  // before anything given ahead of choosing it.
  const auto typedFor = typedFor_.lock();
  // Holds only when the user gave a flux or lamp for this very record, it is still current, and
  // name and format are the same.
  const bool chosenAgain = typedFor && typedFor == current_ && current_->ID < 1 &&
                           current_->Filename == r.Filename && current_->Fmt == format;
  const bool lampKept = chosenAgain && lampFor_.lock() == current_ && lampIndex_ >= 0;
  // A positive argument beats the flux typed earlier; 0 means none was given.
  const std::optional<float> ahead = typed > 0 ? std::optional<float>(typed) : typedAhead_;
  // With a file record current, a picked lamp belonged to that file and does not carry over.
  const catalog::LampRow* lampAhead = current_ && current_->ID < 1 ? nullptr : LampAt(lampAhead_);
  const FileLampFlux stated = LampFluxOfFile(r.Filename, static_cast<hvMatrixFormat>(format));
  // Absolute photometry: the luminaire's own flux is the one that gives the
  // file's candela back.
  std::optional<float> ownFlux;
  if (const auto own = OwnFlux(stated)) ownFlux = static_cast<float>(*own);
  float flux = 0.0f;
  bool lampTaken = false;
  // The order is the rule: a stated 12.5 klm beats 9 typed ahead, an own flux of 8.1 beats it as
  // well, and the 9 counts only when the file gives neither.
  if (chosenAgain) {
    flux = current_->Flux;
    r.Source = current_->Source;
    r.Wattage = current_->Wattage;
  } else if (stated.kind == FileLampFlux::Kind::Stated) {
    flux = static_cast<float>(stated.klm);
  } else if (ownFlux || ahead || lampAhead) {
    // Absolute photometry keeps its own flux whatever lamp was picked ahead;
    // the lamp still names its source and wattage.
    flux = ownFlux ? *ownFlux : ahead ? *ahead : lampAhead->dFlux.value_or(0.0f);
    if (lampAhead) {
      r.Source = lampAhead->cSource.value_or("");
      r.Wattage = lampAhead->nWattage.value_or(0);
      lampTaken = true;
    }
  }
  r.Flux = flux;
  // Has to precede ValidateFile, which is given the resulting MF.
  ApplyFrame(r);
  float incLab = 0.0f;
  // Starts as accepted, so a sink that does not answer refuses nothing.
  bool valide = true;
  events_.Raise([&](hvMatrixBrowserEvents& sink) {
    sink.ValidateFile(r.Filename, format, flux, r.MF, incLab, valide);
  });
  // Nothing in the model has changed yet, so a refusal leaves selection, pending flux and pending
  // lamp as they were.
  if (!valide) return false;
  r.InclinationInLab = incLab;
  fileOwnFlux_ = ownFlux;
  fileFluxToType_ = !(flux > 0);
  typedAhead_.reset();
  // Worked out before lampAhead_ and lampIndex_ are overwritten below.
  const int lampOfRecord = lampKept ? lampIndex_ : lampTaken ? lampAhead_ : -1;
  lampAhead_ = -1;
  std::shared_ptr<hvFixture> record;
  {
    Batch batch(*this);
    if (!multiSelection_) fixtures_.RemoveAll();
    record = fixtures_.Add(r);
  }
  // The mark moves to the new record so that a further choice of the same file still keeps the
  // values; for another file it is dropped.
  typedFor_ = chosenAgain ? record : std::weak_ptr<hvFixture>();
  lampFor_ = record;
  lampIndex_ = lampOfRecord;
  RaiseChanged();
  SetCurrent(record);
  return true;
}

bool MatrixBrowserModel::SetFileFlux(float flux) {
  // Written as a negation so that a NaN is refused along with negative values.
  if (!(flux >= 0)) return false;
  if (!current_ || current_->ID >= 1) {
    // Typing 0 withdraws a flux that was waiting.
    typedAhead_ = flux > 0 ? std::optional<float>(flux) : std::nullopt;
    return false;
  }
  // Set before the comparison: typing the very value shown makes it the user's own, though no
  // Changed is raised.
  typedFor_ = current_;
  if (current_->Flux == flux) return true;
  // No ApplyFrame is needed, as the factors do not depend on the flux.
  current_->Flux = flux;
  fileFluxToType_ = !(flux > 0);
  RaiseChanged();
  return true;
}

// ------------------------------------------------------------ maintenance

MaintenanceFactors MatrixBrowserModel::FactorsFor(const hvFixture& r) const {
  // Without a catalogue the factors come from the frame alone.
  if (!manager_) return ComputeFactors(frame_, std::nullopt, std::nullopt, std::nullopt);
  return ComputeFactors(*manager_, frame_, r.IP, r.Source, r.Wattage);
}

bool MatrixBrowserModel::CurrentHasNoLMFRow() const { return current_ && FactorsFor(*current_).noLMFRow; }

void MatrixBrowserModel::ApplyFrame(hvFixture& r) const {
  const MaintenanceFactors f = FactorsFor(r);
  r.PC = frame_.pc;
  r.CC = frame_.cc;
  r.LMF = f.LMF;
  r.LDF = f.LDF;
  r.MF = f.MF;
}

// Writes the frame into the selected records, and separately into a current record that is only
// being looked at, then raises one Changed for the lot.
void MatrixBrowserModel::FrameChanged() {
  bool currentSelected = false;
  for (std::int32_t i = 1; i <= fixtures_.Count(); ++i) {
    const auto record = fixtures_.Item(i);
    ApplyFrame(*record);
    currentSelected = currentSelected || record == current_;
  }
  if (current_ && !currentSelected) ApplyFrame(*current_);
  RaiseChanged();
}

void MatrixBrowserModel::SetMode(hvMFMode mode) {
  // An unchanged value ends here, without recalculation or notice; the other frame setters do the
  // same.
  if (mode == frame_.mode) return;
  frame_.mode = mode;
  FrameChanged();
}

void MatrixBrowserModel::SetPC(std::int32_t code) {
  if (code == frame_.pc) return;
  frame_.pc = code;
  FrameChanged();
}

void MatrixBrowserModel::SetCC(std::int32_t code) {
  if (code == frame_.cc) return;
  frame_.cc = code;
  FrameChanged();
}

void MatrixBrowserModel::SetHours(std::optional<std::int32_t> hours) {
  // Two empty values count as equal, while going from a number to none is a change.
  if (hours == frame_.hours) return;
  frame_.hours = hours;
  FrameChanged();
}

// True means the value was acceptable, not that it changed: 0.8 typed over 0.8 answers true
// without a Changed. The value is kept whatever the mode is.
bool MatrixBrowserModel::SetUserLMF(float value) {
  if (!ValidTypedFactor(value)) return false;
  if (value != frame_.userLMF) {
    frame_.userLMF = value;
    FrameChanged();
  }
  return true;
}

bool MatrixBrowserModel::SetUserMF(float value) {
  if (!ValidTypedFactor(value)) return false;
  if (value != frame_.userMF) {
    frame_.userMF = value;
    FrameChanged();
  }
  return true;
}

// Keeps the catalogue's order, drops repeated hours and skips rows without them; a failed lookup
// gives an empty list.
std::vector<std::int32_t> MatrixBrowserModel::HoursOfCurrent() const {
  std::vector<std::int32_t> hours;
  if (!current_ || !manager_) return hours;
  for (const auto& row : manager_->GetLDF(current_->Source, current_->Wattage).value_or(
           std::vector<catalog::LdfRow>{}))
    if (row.nHours && std::find(hours.begin(), hours.end(), *row.nHours) == hours.end())
      hours.push_back(*row.nHours);
  return hours;
}

// ------------------------------------------------------------ preview

void MatrixBrowserModel::FillPreview(photometric::PolarDiagram& diagram) {
  const auto curves = diagram.Curves();
  curves->RemoveAll();
  if (current_) {
    // A catalogue luminaire is asked for by its matrix number, the user's
    // file by its full name; the legend names the luminaire either way.
    const bool fromFile = current_->ID < 1;
    // For MAT only the first six characters are asked for, so "1234567" becomes "123456"; a
    // shorter number passes whole.
    const std::string matrix = fromFile                      ? current_->Filename
                               : current_->Fmt == kMatFormat ? current_->Number.substr(0, 6)
                                                             : current_->Number;
    const QString name = QString::fromStdString(fromFile ? FileNameOnly(current_->Filename) : current_->Number);
    // Copied before the host is asked, so every round concerns the same luminaire even if a sink
    // changes the current one.
    const std::int32_t format = current_->Fmt, category = current_->Category;
    for (std::int32_t i = 0; i < kMaxPreviewCurves; ++i) {
      // Fresh in each round: a sink that leaves the values alone hands back none, and that ends
      // the loop.
      std::int32_t position = 0;
      photometric::Variant values;
      std::uint32_t color = 0;
      float plane = 0;
      events_.Raise([&](hvMatrixBrowserEvents& sink) {
        sink.PolarCurve(matrix, format, position, i, values, color, category, plane);
      });
      if (!values.get<photometric::FloatArray>()) break;
      // Only 1 means right; other positions fall to the left.
      auto curve = curves->Add(position == 1 ? photometric::hvRightPosition
                                             : photometric::hvLeftPosition);
      if (!curve) break;
      // A curve whose values the diagram refuses is left out; the next may do.
      if ((*curve)->Values(values).failed()) {
        (void)curves->Remove(curves->Count() - 1);
        // The index i still advances, so a refused curve uses up one of the kMaxPreviewCurves
        // requests.
        continue;
      }
      (*curve)->Color(color);
      (*curve)->Matrix(name);
      (*curve)->Plan(plane);
    }
  }
  (void)diagram.Refresh();
}

}  // namespace hv::selection
