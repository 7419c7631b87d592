// A project's luminaire and the browser's luminaire record, in both
// directions. Every window that lets the user choose a luminaire writes the
// choice through TakeLuminaireRecord, so that a luminaire ends in the same
// state whichever window chose it.
#pragma once

#include <QString>

#include "base/status.h"
#include "engine/photometry/fixture.h"
#include "selection/fixture.h"

namespace mdlGlobal {

// The luminaire's 19 record values (its resolved number and file name, so a
// file luminaire's record carries the number its file stands for).
hv::selection::hvFixture RecordOfLuminaire(const hv::Fixture& f);

// Whether the luminaire names its photometry: a matrix number or a file.
bool NamesPhotometry(const hv::Fixture& f);

// Writes the record into the luminaire; its aiming angles stay. The
// photometry follows the record's kind: a catalogue record (ID 1 or more)
// sets the matrix number, any other record the file name; the engine clears
// the other name when the one set differs. A luminaire that already names
// the record's photometry keeps it as it holds it (a matrix number stays a
// number). The flux is the record's, in klm.
// A catalogue or file record that names no photometry is refused with
// MatrixNotDefined. All or nothing: a value the engine refuses fails the
// write with the engine's status before anything is changed.
hv::Status TakeLuminaireRecord(hv::Fixture& f, const hv::selection::hvFixture& r);

// Why the luminaire of record `r` cannot be taken: its photometric file is
// named with ".." or is not there, said with the luminaire's description and
// the file. Empty when the file is there, and for a record the engine refuses
// (TakeLuminaireRecord says why).
QString PhotometryRefusal(const hv::selection::hvFixture& r);

}  // namespace mdlGlobal
