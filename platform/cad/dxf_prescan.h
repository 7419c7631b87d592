// The checks a drawing file passes before libdime reads it: that it is an
// ASCII DXF at all, and that no count libdime allocates from asks for more
// than the rest of the file can hold.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hv::cad::detail {

// One pass over the group-code and value lines (CR LF or LF ends a line; 999
// comments skipped), with no allocation. False for a DWG, a binary DXF, an
// empty file, a NUL byte or a CR not ending a line, a group code that is not a
// decimal integer or has no value line, an empty record or section name, a
// negative table entry count, or an LWPOLYLINE or SPLINE whose counts the
// remaining bytes cannot hold, come twice or after the points they count, or
// differ from the number of points given, or a number longer than libdime's
// reading of numbers takes (kLongestNumber). `stopped`, when given, is asked
// every few thousand lines; false once it answers true.
bool PrescanDxf(std::string_view bytes, const std::function<bool()>& stopped = {});

// libdime reads a number into a buffer of 512 bytes without a look at its
// length: a longer one overruns it.
inline constexpr std::size_t kLongestNumber = 255;
// libdime counts an LWPOLYLINE's vertices in 16 bits as it reads them: one
// of more vertices is written over memory before its arrays. Such a one is
// read without libdime's arrays.
inline constexpr long long kMostLibdimeVertices = 32768;

// Where the entities of a drawing lie, so that it is read a piece at a time:
// the file without them (its header, tables and the block definitions, each
// emptied), and the entity records in pieces of about `pieceBytes` bytes
// (an entity longer than that is a piece of its own), each piece with the
// list its entities go to. A piece ends only where a new entity starts: the
// vertices of a polyline and the attributes of an insert stay with it, as
// libdime reads them.
struct DxfPiece {
  std::size_t begin = 0, end = 0;  // of the records, in the file
  int block = -1;                  // -1: model space; else the BLOCK record's number, from 0
  std::size_t entities = 0;
  // One LWPOLYLINE of more than kMostLibdimeVertices, alone in its piece.
  bool longPolyline = false;
};
// A layer of the LAYER table, as its records say: libdime files each in a
// table whose look-up grows with its length, so that a long table would cost
// the square of its length; the scan takes them instead, and the skeleton
// holds the table without them.
struct DxfLayer {
  std::string name;  // as the file holds it
  int color = 7;     // negative: off
  int flags = 0;
};
struct DxfLayout {
  std::string skeleton;
  std::vector<DxfLayer> layers;
  std::vector<DxfPiece> pieces;  // in the file's order
  std::size_t entities = 0;
  int blocks = 0;  // the BLOCK records
  // The records of model space of the kinds the reader draws, each of which
  // costs at least one primitive once taken.
  std::size_t drawnInModelSpace = 0;
  // The entries of the tables (layers, styles, ...).
  std::size_t tableEntries = 0;
  // What reading the drawing takes, in units of one ordinary entity: an
  // entity counts 1, what makes more work than its bytes tell (a piece,
  // which is read as a drawing of its own, and a table entry) more.
  std::size_t Work() const;
};
// For bytes that passed PrescanDxf. A stop (`stopped` answering true) ends
// it early with what it found so far.
DxfLayout LayOutDxf(std::string_view bytes, std::size_t pieceBytes,
                    const std::function<bool()>& stopped = {});

// The vertices of one LWPOLYLINE (the records of one entity) as the file
// holds them: each vertex's x, y and bulge, in the order of the file; and
// the entity's records without them, as libdime is to read it (a count of
// 0). False when a vertex's coordinate is no number.
struct OwnVertices {
  std::vector<double> x, y, bulge;
  std::string rest;
};
bool TakeVertices(std::string_view records, OwnVertices& out);

}  // namespace hv::cad::detail
