// The standard-project sheet: the rows of a standard road per family of
// standards (BS2, BS3, BS10, and CIE 30.2 / CEN / CIE 140 / CEN 2004), its
// luminaire blocks, the rebuild of the sections an arrangement needs, and the
// edits that write a row back into the standard project.
#pragma once

#include <QString>
#include <QVariant>

#include <memory>

#include "engine/project/project.h"
#include "engine/standards/standard_project.h"
#include "varizove/sheets/sheet_rows.h"

namespace mdlStandard {

// What the sheet needs of the main window beyond SheetHost. The main window
// implements it once; tests record it.
class StandardLinks {
 public:
  virtual ~StandardLinks() = default;
  // Whether the calculation section shows the SR row.
  virtual bool ViewSR() = 0;
  // The tools follow a standard project with or without a free arrangement.
  virtual void ActivateFullControl() = 0;
  // The system beep.
  virtual void Beep() = 0;
};

// What every builder, rebuild and edit works with.
struct StandardSheet {
  mdlSheet::SheetGrid& grid;
  mdlSheet::SheetHost& host;
  StandardLinks& links;
};

// Empties the grid; in the design mode, for a standard project, builds the
// sheet of its standard; then one Update (none when nothing was to build).
[[nodiscard]] hv::Status FillStandardProperties(const StandardSheet& s, hv::Project* project, int mode);
[[nodiscard]] hv::Status FillBS2Properties(const StandardSheet& s, hv::Project& project, int mode);
[[nodiscard]] hv::Status FillBS3Properties(const StandardSheet& s, hv::Project& project, int mode);
[[nodiscard]] hv::Status FillBS10Properties(const StandardSheet& s, hv::Project& project, int mode);
[[nodiscard]] hv::Status FillCIECENProperties(const StandardSheet& s, hv::Project& project, int mode);

// The 44 rows of luminaire block 1 (the first group position), appended.
[[nodiscard]] hv::Status AddLuminaireRows(const StandardSheet& s);
// The values of block 1 for `position`; the second luminaire's rows show and
// load only while the position is doubled.
[[nodiscard]] hv::Status FillLuminaireRows(mdlSheet::SheetGrid& grid, const hv::StandardProject& standard,
                                           hv::hvGroupPosition position, bool refresh);

// The sections and values the arrangement needs; an undefined arrangement
// hides the family's sections, updates the grid and loads nothing.
[[nodiscard]] hv::Status RefreshBS2Properties(const StandardSheet& s, const hv::StandardProject& standard,
                                              bool refresh);
[[nodiscard]] hv::Status RefreshBS3Properties(const StandardSheet& s, const hv::StandardProject& standard,
                                              bool refresh);
[[nodiscard]] hv::Status RefreshBS10Properties(const StandardSheet& s, const hv::StandardProject& standard,
                                               bool refresh);
[[nodiscard]] hv::Status RefreshCIECENProperties(const StandardSheet& s, const hv::StandardProject& standard,
                                                 bool refresh);

// An edited row: the step of the standard's family, then the rows every
// family shares. A refused value shows text 6120, beeps once more and sets
// Cancel; a success (or a key no step names) clears the status bar.
void ModifyStandardProperty(const StandardSheet& s, hv::StandardProject& standard, const QString& Key,
                            const QVariant& NewValue, bool& Cancel);
[[nodiscard]] hv::Status ModifyBS2Property(const StandardSheet& s, hv::StandardProject& standard,
                                           const QString& Key, const QVariant& NewValue);
[[nodiscard]] hv::Status ModifyBS3Property(const StandardSheet& s, hv::StandardProject& standard,
                                           const QString& Key, const QVariant& NewValue);
[[nodiscard]] hv::Status ModifyBS10Property(const StandardSheet& s, hv::StandardProject& standard,
                                            const QString& Key, const QVariant& NewValue);
[[nodiscard]] hv::Status ModifyCIECENProperty(const StandardSheet& s, hv::StandardProject& standard,
                                              const QString& Key, const QVariant& NewValue);

}  // namespace mdlStandard
