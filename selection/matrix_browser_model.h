// Every decision of the luminaire browser, without a window: the catalogue
// and lamp lists read once from the manager, the selection and the current
// luminaire, the records made of catalogue rows and of the user's files, the
// maintenance frame, the check of preset records and the preview's curves.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/events.h"
#include "selection/fixture.h"
#include "selection/fixture_manager.h"
#include "selection/maintenance.h"
#include "selection/matrix_browser_events.h"

namespace hv::photometric {
class PolarDiagram;
}

namespace hv::selection {

// A host that keeps answering gets no more curve requests than this.
constexpr std::int32_t kMaxPreviewCurves = 16;

// The format names of the format list, item i standing for format i + 1.
const std::vector<std::string>& FormatNames();

// The extension part of a GetExtension answer for a file name: without its
// leading "." and without a trailing "*" (".ies" -> "ies", ".*" and "." -> "").
std::string ExtensionForName(const std::string& answer);

// "type/protector/reflector/source/wattage/setting".
std::string CatalogueDescription(const catalog::FixtureRow& row);

class MatrixBrowserModel {
 public:
  MatrixBrowserModel();
  ~MatrixBrowserModel();
  MatrixBrowserModel(const MatrixBrowserModel&) = delete;
  MatrixBrowserModel& operator=(const MatrixBrowserModel&) = delete;

  EventSource<hvMatrixBrowserEvents>& Events() { return events_; }

  // Set-up.
  void FixtureManager(std::shared_ptr<hvFixtureManager> manager) { manager_ = std::move(manager); }
  std::shared_ptr<hvFixtureManager> FixtureManager() const { return manager_; }
  bool MultiSelection() const { return multiSelection_; }
  void MultiSelection(bool value) { multiSelection_ = value; }
  // Codes outside 1..3 and 1..4 are ignored.
  void SetPollutionCategory(std::int32_t code, const std::string& text);
  void SetCleaningCycle(std::int32_t code, const std::string& text);
  const std::map<std::int32_t, std::string>& PollutionCategories() const { return pollution_; }
  const std::map<std::int32_t, std::string>& CleaningCycles() const { return cleaning_; }
  // Reads the lists from the manager, checks the preset records against the
  // catalogue, takes the maintenance frame from the first of them and opens
  // on it.
  void Initialization();

  hvFixtures& Fixtures() { return fixtures_; }
  std::shared_ptr<hvFixture> Current() const { return current_; }
  // The current luminaire's catalogue document, "" when none.
  std::string Catalog() const { return current_ ? current_->Catalog : std::string(); }

  const std::vector<LuminaireRow>& Luminaires() const { return luminaires_; }
  const std::vector<catalog::LampRow>& Lamps() const { return lamps_; }
  // The flux in klm a row of Luminaires() gives when chosen, as its list
  // shows it: its file's own for absolute photometry, else its lamp's.
  std::optional<float> ListedFlux(int row);
  // The row of Luminaires() with that catalogue ID, -1 when none.
  int RowOfID(std::int32_t id) const;
  bool IsSelectedID(std::int32_t id) const;

  // The host's folder and file extension of a photometric format.
  std::string HostPath(std::int32_t format);
  std::string HostExtension(std::int32_t format);

  // The catalogue record of a row, with the folder and extension the host
  // gives for its format and the factors of the maintenance frame.
  hvFixture RecordOf(const LuminaireRow& row);
  // Host folder + the catalogue's file name of (format, number).
  std::string CatalogueFilename(std::int32_t format, const std::string& number);

  // The row under the cursor (-1: none). With single selection it becomes the
  // one selected record.
  void SetCurrentRow(int row);
  // Multiple selection: adds the row's luminaire, or removes it when it is
  // selected, and makes it current. With single selection as SetCurrentRow.
  void ToggleRow(int row);

  // The user's photometric file: `name` completed with the host's folder when
  // it holds no separator and with its extension when its file name holds no
  // "." (an extension answer with "*" adds nothing).
  std::string CompleteFileName(const std::string& name, std::int32_t format);
  // Completes, asks ValidateFile and, when the host accepts, selects a record
  // of the file (ID -1) and makes it current. False when refused. The record's
  // flux (klm), the first that applies: the current record's when the same
  // file is chosen again after the user typed a flux or picked a lamp for it;
  // the one the file states for its lamps; the luminaire's own flux of a file
  // of absolute photometry; `typed`, or one typed while no file record was
  // current, that is a flux the user gave before choosing the file; the flux
  // of a lamp picked while no file record was current; none, and
  // FileFluxToType() tells that the user must still give it. A lamp picked
  // before choosing the file gives the record its source and wattage where
  // the file states no lamp flux (absolute photometry included). A flux the
  // program showed, or a lamp or flux the user gave, for the file chosen
  // before is never carried over.
  bool ChooseFile(const std::string& name, std::int32_t format, float typed = 0.0f);
  // True while the current file record has no flux (absolute photometry, or a
  // format that states none, and nothing typed).
  bool FileFluxToType() const { return fileFluxToType_; }
  // The luminaire flux (klm) of the file chosen last when it is of absolute
  // photometry and its candela give it; what ChooseFile proposed, or would
  // have where a lamp or a flux typed for the file came first.
  std::optional<float> FileOwnFlux() const { return fileOwnFlux_; }
  // A flux typed for the current file record (klm): it is the one used, also
  // when the same file is chosen again. Typed while the current record is a
  // catalogue luminaire or none, it waits for a file that gives none and
  // answers false; false for a negative flux.
  bool SetFileFlux(float flux);
  // The flux typed while no file record was current, waiting for a file.
  std::optional<float> FluxAhead() const { return typedAhead_; }
  // A lamp of Lamps() picked in the lamp list (-1 none). Picked while a file
  // record is current, that record takes the lamp: its flux, source and
  // wattage, and the factors that follow from them, also when the same file
  // is chosen again; a file of absolute photometry keeps its flux (the
  // luminaire's own, or one the user typed) and takes the rest. Answers the
  // record's flux then. Picked while none is, it waits for the next file
  // chosen (see ChooseFile), and the answer is none: the luminaire shown
  // keeps its own lamp.
  std::optional<float> SetFileLamp(int index);
  // The lamp the lamp list shows for the current record: the one picked for
  // this file record, or the one waiting while no file record is current;
  // -1 none.
  int FileLampIndex() const;

  // The maintenance frame; each change applies to the selected records and
  // the current one. Typed factors outside 0..1 are refused.
  const MaintenanceFrame& Frame() const { return frame_; }
  void SetMode(hvMFMode mode);
  void SetPC(std::int32_t code);
  void SetCC(std::int32_t code);
  void SetHours(std::optional<std::int32_t> hours);
  bool SetUserLMF(float value);
  bool SetUserMF(float value);
  // The burning hours the catalogue knows for the current luminaire's lamp.
  std::vector<std::int32_t> HoursOfCurrent() const;
  // Whether the catalogue has no LMF row for the current luminaire (its LMF counts as 1).
  bool CurrentHasNoLMFRow() const;

  // Asks the host for the current luminaire's curves and puts them in the
  // diagram in place of the ones there.
  void FillPreview(photometric::PolarDiagram& diagram);

 private:
  class FixturesRelay;
  // Groups the count changes of one operation into one countChanged.
  class Batch;

  const catalog::LampRow* LampAt(int index) const;
  MaintenanceFactors FactorsFor(const hvFixture& record) const;
  void ApplyFrame(hvFixture& record) const;
  void FrameChanged();
  void SetCurrent(std::shared_ptr<hvFixture> record);
  void CheckPresets();
  void RaiseChanged();

  EventSource<hvMatrixBrowserEvents> events_;
  bool fileFluxToType_ = false;
  std::optional<float> fileOwnFlux_;
  // The file record whose flux the user typed after choosing it.
  std::weak_ptr<hvFixture> typedFor_;
  // A flux typed while no file record was current.
  std::optional<float> typedAhead_;
  std::shared_ptr<hvFixtureManager> manager_;
  bool multiSelection_ = false;
  std::map<std::int32_t, std::string> pollution_, cleaning_;
  hvFixtures fixtures_;
  std::shared_ptr<FixturesRelay> relay_;
  int batch_ = 0;
  bool countTouched_ = false;
  std::shared_ptr<hvFixture> current_;
  std::vector<LuminaireRow> luminaires_;
  std::map<std::int32_t, int> rowOfID_;
  // ListedFlux of each row once its file was read; the list asks on paint.
  std::map<int, std::optional<float>> listedFlux_;
  std::vector<catalog::LampRow> lamps_;
  // The lamp picked for one file record, and one picked while no file
  // record was current.
  std::weak_ptr<hvFixture> lampFor_;
  int lampIndex_ = -1;
  int lampAhead_ = -1;
  MaintenanceFrame frame_;
};

}  // namespace hv::selection
