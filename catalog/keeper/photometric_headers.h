// The photometric formats as the catalogue manager knows them, the readers
// that show the beginning of a photometric file on the Import Files tab, and
// the format search of a matrix named without its format.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

#include "base/ordinary_file.h"

namespace hv::keeper {

// One catalogue format: its number (the catalogue's nFmt), its identifier in
// hvFmt and the extension of its files without the dot ("" for INR, whose
// files have none).
struct KeeperFormat {
  int number;
  const char* id;
  const char* extension;
};
inline constexpr std::array<KeeperFormat, 8> kKeeperFormats = {{{1, "MAT", "mat"},
                                                                {2, "INR", ""},
                                                                {3, "IES", "ies"},
                                                                {4, "CEN", "cen"},
                                                                {5, "CIB", "cib"},
                                                                {6, "EULUM", "ldt"},
                                                                {7, "PHILLUM", "phl"},
                                                                {8, "CIE", "cie"}}};

// The message of an IES file with a tilt table.
inline constexpr const char* kTiltRefused = "!! Bad file , TILT=NONE required !!";

// What a header reader gives the tab: the lines for the description list (as
// read, CP1252), the message-line text, whether an IES file was refused for
// its tilt line, and for CIBSE the laboratory inclination as the file gives
// it, rounded to whole degrees (the tab refuses one its field does not take).
// `error` holds the description of a failure (a file that cannot be opened,
// an engine refusal); the lines read before it stay. `refusal` tells why a
// file was not read at all.
struct HeaderRead {
  QStringList lines;
  QString message;
  bool tiltRefused = false;
  std::optional<double> inclination;
  std::optional<QString> error;
  hv::FileRefusal refusal = hv::FileRefusal::None;
};

// The readers take the folder (ending in "/") and the bare file name.
HeaderRead ReadIES(const QString& folder, const QString& file);
HeaderRead ReadCEN(const QString& folder, const QString& file);
HeaderRead ReadCIE(const QString& folder, const QString& file);
HeaderRead ReadPHL(const QString& folder, const QString& file);
HeaderRead ReadLDT(const QString& folder, const QString& file);
HeaderRead ReadINR(const QString& folder, const QString& file);
// Lets the engine read the whole file (which sets the engine's CIBSE folder
// to `folder` for the rest of the run), then lists its first 8 lines.
HeaderRead ReadCIB(const QString& folder, const QString& file);

// The reader of a format identifier compared in capitals; none for MAT (which
// has no header) and an unknown identifier.
std::optional<HeaderRead> ReadHeader(const QString& id, const QString& folder, const QString& file);

// The format question: the matrix name asked about, the format number chosen.
using FormatQuestion = std::function<int(const QString& matrix)>;

// The format of the matrix `name` found by its file in `folder` (ending in
// "/"), formats 1 to 8 in order, file names compared without regard to case;
// MAT looks for the first six characters of the name. When no file is found
// (or the folder is missing) `ask` answers with the whole name.
int RetrieveFmtFromFile(const QString& folder, const QString& name, const FormatQuestion& ask);

}  // namespace hv::keeper
