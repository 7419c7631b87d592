// Readers and exporters of the photometric text formats other than MAT.
//
// A reader fills a scratch table from the file named in UTF-8 and answers the
// engine's status; `Matrix::Read` dispatches to it by format and takes the
// table over only when the whole read succeeded. An exporter writes a loaded
// matrix and asks its host for the header values through the matrix's
// `_IMatrixEvent` sinks.
#pragma once

#include <optional>
#include <string>

#include "base/status.h"
#include "engine/core/types.h"
#include "engine/photometry/matrix.h"
#include "engine/photometry/photometry_types.h"

namespace hv {

// Installs every reader below with RegisterMatrixReader. The matrix's reader
// table calls it when it is first used, so that the readers are there whatever
// way the library was linked.
void RegisterFormatReaders();

// --- Readers -------------------------------------------------------------------
Status ReadIES(const std::string& filename, MatrixTable& scratch);
// The flux (lm) of the luminaire of an IES file of absolute photometry
// (lumens -1): what its candela integrate to, the flux ReadIES refers the
// table to, so that exactly this flux gives back the file's candela. None for
// a file of relative photometry or one that cannot be read.
std::optional<double> IESAbsoluteFlux(const std::string& filename);
Status ReadEULUMDAT(const std::string& filename, MatrixTable& scratch);
Status ReadCEN(const std::string& filename, MatrixTable& scratch);
// A CIE file is read exactly as a CEN file.
Status ReadCIE(const std::string& filename, MatrixTable& scratch);
Status ReadCIB(const std::string& filename, MatrixTable& scratch);
Status ReadINR(const std::string& filename, MatrixTable& scratch);
Status ReadPHILLUM(const std::string& filename, MatrixTable& scratch);
Status ReadCDF(const std::string& filename, MatrixTable& scratch);

// --- Exporters (the matrix must be loaded; an existing file is replaced) --------
Status ExportToIES(Matrix& matrix, const Text& Filename, hvIESVersion Version);
Status ExportToLDT(Matrix& matrix, const Text& Filename, hvLDTVersion Version);
Status ExportToCEN(Matrix& matrix, const Text& Filename);
Status ExportToCIE(Matrix& matrix, const Text& Filename);
Status ExportToCIB(Matrix& matrix, const Text& Filename);
// Writes a plain list layout of its own, which ReadINR does not read.
Status ExportToINR(Matrix& matrix, const Text& Filename);
Status ExportToPHL(Matrix& matrix, const Text& Filename);
Status ExportToCDF(Matrix& matrix, const Text& Filename);

}  // namespace hv
