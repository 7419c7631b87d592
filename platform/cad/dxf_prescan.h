// The checks a drawing file passes before libdime reads it: that it is an
// ASCII DXF at all, and that no count libdime allocates from asks for more
// than the rest of the file can hold.
#pragma once

#include <cstddef>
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
// differ from the number of points given.
bool PrescanDxf(std::string_view bytes);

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
};
struct DxfLayout {
  std::string skeleton;
  std::vector<DxfPiece> pieces;  // in the file's order
  std::size_t entities = 0;
  int blocks = 0;  // the BLOCK records
  // The records of model space of the kinds the reader draws, each of which
  // costs at least one primitive once taken.
  std::size_t drawnInModelSpace = 0;
};
// For bytes that passed PrescanDxf.
DxfLayout LayOutDxf(std::string_view bytes, std::size_t pieceBytes);

}  // namespace hv::cad::detail
