#include "platform/cad/dxf_prescan.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace hv::cad::detail {
namespace {

// The shortest a vertex of an LWPOLYLINE can be written: "10\n0\n20\n0\n".
constexpr std::size_t kMinVertexBytes = 10;
constexpr std::size_t kMinValueBytes = 5;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// libdime reads integers with strtol's base 0, so a leading zero would make
// it read octal where this scan reads decimal: such numbers are refused.
bool ParseInt(std::string_view s, long long& value) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const std::string_view digits = !s.empty() && s.front() == '-' ? s.substr(1) : s;
  if (digits.size() > 1 && digits.front() == '0') return false;
  const auto res = std::from_chars(s.data(), s.data() + s.size(), value);
  return !s.empty() && res.ec == std::errc() && res.ptr == s.data() + s.size();
}

// libdime ends a line at a NUL, a CR or an LF alike; this scan splits at LF.
// Both see the same lines when there is no NUL and every run of CRs is
// followed by an LF.
bool SameLinesForLibdime(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\0') return false;
    if (bytes[i] == '\r') {
      while (i < bytes.size() && bytes[i] == '\r') ++i;
      if (i == bytes.size() || bytes[i] != '\n') return false;
    }
  }
  return true;
}

// The group codes whose values libdime reads as numbers.
bool NumberCode(long long code) {
  return (code >= 10 && code <= 79) || (code >= 90 && code <= 99) || (code >= 140 && code <= 147) ||
         (code >= 170 && code <= 178) || code == 210 || code == 220 || code == 230 ||
         (code >= 270 && code <= 275) || (code >= 280 && code <= 289) ||
         (code >= 1060 && code <= 1071);
}

// A string value as libdime reads it: from its first character that is no
// space, to its line's end, at most 4095 characters.
std::string LibdimeString(std::string_view value) {
  while (!value.empty() && value.front() != '\r' &&
         std::isspace(static_cast<unsigned char>(value.front())))
    value.remove_prefix(1);
  while (!value.empty() && value.back() == '\r') value.remove_suffix(1);
  return std::string(value.substr(0, 4095));
}

// Lines between two looks at a stop.
constexpr std::size_t kLinesBetweenStops = 1 << 16;

class Lines {
 public:
  explicit Lines(std::string_view bytes) : rest_(bytes) {}
  bool Next(std::string_view& line) {
    if (rest_.empty()) return false;
    const std::size_t end = rest_.find('\n');
    line = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
    return true;
  }
  std::size_t Remaining() const { return rest_.size(); }

 private:
  std::string_view rest_;
};

// libdime sizes an LWPOLYLINE's or a SPLINE's arrays from the count read
// before its first point and keeps that count even when a later count or
// fewer points disagree, so an array could be read past its end or before it
// exists. An entity passes when every count comes once, before its points,
// and the points match it exactly.
class PointCounts {
 public:
  void Start(std::string_view name) {
    *this = PointCounts();
    kind_ = name == "LWPOLYLINE" ? Kind::kLwPolyline : name == "SPLINE" ? Kind::kSpline : Kind::kOther;
  }
  bool Counted() const { return kind_ != Kind::kOther; }
  // A count record (LWPOLYLINE 90; SPLINE 72 knots, 73 control points, 74 fit points).
  bool IsCount(long long code) const {
    return kind_ == Kind::kLwPolyline ? code == 90 : kind_ == Kind::kSpline && code >= 72 && code <= 74;
  }
  void Count(long long code, long long value) {
    Slot& slot = SlotOfCount(code);
    if (slot.declared >= 0 || slot.seen[0] + slot.seen[1] + slot.seen[2] + slot.extra > 0) bad_ = true;
    slot.declared = value;
  }
  void Data(long long code) {
    if (kind_ == Kind::kLwPolyline) {
      if (code == 10 || code == 20) ++points_.seen[code / 10 - 1];
      else if (code >= 40 && code <= 42) ++points_.extra;
    } else if (kind_ == Kind::kSpline) {
      if (code == 10 || code == 20 || code == 30) ++points_.seen[code / 10 - 1];
      else if (code == 11 || code == 21 || code == 31) ++fit_.seen[code / 10 - 1];
      else if (code == 40) ++knots_.seen[0];
      else if (code == 41) ++weights_;
    }
  }
  bool Consistent() const {
    switch (kind_) {
      case Kind::kOther: return true;
      case Kind::kLwPolyline: return !bad_ && Full(points_, 2);
      case Kind::kSpline:
        return !bad_ && Full(points_, 3) && Full(fit_, 3) && Full(knots_, 1) &&
               (weights_ == 0 || weights_ == std::max(points_.declared, 0LL));
    }
    return true;
  }

 private:
  enum class Kind { kOther, kLwPolyline, kSpline };
  struct Slot {
    long long declared = -1;
    long long seen[3] = {0, 0, 0};
    long long extra = 0;
  };
  Slot& SlotOfCount(long long code) {
    if (kind_ == Kind::kLwPolyline || code == 73) return points_;
    return code == 72 ? knots_ : fit_;
  }
  static bool Full(const Slot& slot, int axes) {
    for (int a = 0; a < axes; ++a)
      if (slot.seen[a] != std::max(slot.declared, 0LL)) return false;
    return true;
  }

  Kind kind_ = Kind::kOther;
  Slot points_, fit_, knots_;
  long long weights_ = 0;
  bool bad_ = false;
};

// The records the reader converts into an entity of the drawing.
bool DrawnKind(std::string_view record) {
  static constexpr std::string_view kKinds[] = {"LINE",  "POINT",  "CIRCLE", "ARC",    "TEXT",
                                                "MTEXT", "LWPOLYLINE", "POLYLINE", "3DFACE", "SOLID",
                                                "TRACE", "INSERT", "ELLIPSE", "SPLINE", "DIMENSION"};
  for (const std::string_view kind : kKinds)
    if (record == kind) return true;
  return false;
}

}  // namespace

bool PrescanDxf(std::string_view bytes, const std::function<bool()>& stopped) {
  if (Trim(bytes).find_first_not_of("\r\n") == std::string_view::npos) return false;
  if (bytes.starts_with("AC10")) return false;                  // DWG
  if (bytes.starts_with("AutoCAD Binary DXF")) return false;    // binary DXF
  if (!SameLinesForLibdime(bytes)) return false;
  Lines lines(bytes);
  std::string_view codeLine, value;
  bool inTableHead = false, afterSection = false;
  PointCounts entity;
  for (std::size_t pairs = 0; lines.Next(codeLine); ++pairs) {
    if (stopped && pairs % kLinesBetweenStops == kLinesBetweenStops - 1 && stopped()) return false;
    long long code = 0;
    if (!ParseInt(codeLine, code)) {
      // Blank lines at the very end are harmless.
      if (Trim(codeLine).empty() && lines.Remaining() == 0) break;
      return false;
    }
    // A cut file: libdime would read a missing value as a null string.
    if (!lines.Next(value)) return false;
    if (code == 999) continue;
    if (NumberCode(code) && Trim(value).size() > kLongestNumber) return false;
    // Record and section names are compared without a check for emptiness
    // (other names, such as header variables of code 2, may be empty).
    if ((code == 0 || (code == 2 && afterSection)) && Trim(value).empty()) return false;
    afterSection = code == 0 && Trim(value) == "SECTION";
    if (code == 0) {
      if (!entity.Consistent()) return false;
      entity.Start(Trim(value));
      inTableHead = Trim(value) == "TABLE";
    } else if (code == 70 && inTableHead) {
      // A table's entry count sizes an array before any entry is read.
      long long count = 0;
      if (!ParseInt(value, count) || count < 0) return false;
    } else if (entity.IsCount(code)) {
      // The shortest a counted item can be written: an LWPOLYLINE vertex
      // "10\n0\n20\n0\n", a knot "40\n0\n".
      const std::size_t shortest = code == 90 ? kMinVertexBytes : kMinValueBytes;
      long long count = 0;
      if (!ParseInt(value, count) || count < 0) return false;
      if (static_cast<unsigned long long>(count) > lines.Remaining() / shortest) return false;
      entity.Count(code, count);
    } else if (entity.Counted()) {
      entity.Data(code);
    }
  }
  return entity.Consistent();
}

std::size_t DxfLayout::Work() const {
  // Measured on this reader: a piece costs what about 30 ordinary entities
  // cost (a small block is one), a table entry what one or two do.
  constexpr std::size_t kPieceWork = 30, kTableEntryWork = 2;
  return entities + pieces.size() * kPieceWork + tableEntries * kTableEntryWork;
}

DxfLayout LayOutDxf(std::string_view bytes, std::size_t pieceBytes,
                    const std::function<bool()>& stopped) {
  DxfLayout layout;
  Lines lines(bytes);
  std::string_view codeLine, value, section, record;
  bool sectionName = false, inBlock = false, sequence = false, inEntity = false;
  std::size_t kept = 0;  // what of the file before this is in the skeleton or a piece
  std::size_t entityAt = 0;                   // where the entity under way starts
  bool layerTable = false, inLayers = false;  // in the LAYER table; past its head
  DxfPiece piece;
  bool open = false;
  const auto close = [&](std::size_t at) {
    if (!open) return;
    piece.end = at;
    layout.pieces.push_back(piece);
    kept = at;
    open = false;
  };
  for (std::size_t pairs = 0;; ++pairs) {
    if (stopped && pairs % kLinesBetweenStops == kLinesBetweenStops - 1 && stopped()) break;
    const std::size_t at = bytes.size() - lines.Remaining();
    if (!lines.Next(codeLine)) break;
    long long code = 0;
    if (!ParseInt(codeLine, code) || !lines.Next(value)) break;
    const std::string_view v = Trim(value);
    if (code == 90 && inEntity && record == "LWPOLYLINE") {
      // Too long for libdime: alone in a piece, which is read without its arrays.
      long long count = 0;
      if (ParseInt(value, count) && count > kMostLibdimeVertices) {
        if (piece.entities > 1) {
          DxfPiece before = piece;
          before.end = entityAt;
          --before.entities;
          layout.pieces.push_back(before);
          kept = entityAt;
          piece = {entityAt, entityAt, piece.block, 1};
        }
        piece.longPolyline = true;
      }
    }
    if (sectionName && code == 2) {
      section = v;
      sectionName = false;
    }
    if (inLayers && record == "LAYER" && code != 0) {
      DxfLayer& layer = layout.layers.back();
      if (code == 2) {
        layer.name = LibdimeString(value);
      } else if (code == 62 || code == 70) {
        // As libdime reads a number of 16 bits: strtol's base 0.
        const std::string digits(Trim(value));
        char* end = nullptr;
        const long number = std::strtol(digits.c_str(), &end, 0);
        if (end != digits.c_str() && number >= -32768 && number <= 32767)
          (code == 62 ? layer.color : layer.flags) = static_cast<int>(number);
      }
      continue;
    }
    if (code == 2 && record == "TABLE" && section == "TABLES") layerTable = v == "LAYER";
    if (code == 70 && record == "TABLE" && section == "TABLES" && !open) {
      // libdime reads a table's count of entries in 16 bits and gives up on
      // a larger one; it sizes nothing but a first array by it, and takes
      // the entries as they come: it gets none.
      layout.skeleton.append(bytes.substr(kept, at - kept)).append("70\n0\n");
      kept = bytes.size() - lines.Remaining();
      continue;
    }
    if (code == 66 && (record == "POLYLINE" || record == "INSERT")) {
      // Vertices or attributes follow, up to a SEQEND.
      long long follow = 0;
      sequence = ParseInt(value, follow) && follow != 0;
    }
    if (code != 0) continue;
    record = v;
    inEntity = false;
    if (section == "TABLES" && v != "TABLE" && v != "ENDTAB" && v != "ENDSEC")
      ++layout.tableEntries;
    if (section == "TABLES" && layerTable && v == "LAYER") {
      // The layers are the scan's: the skeleton goes on at the table's end.
      if (!inLayers) layout.skeleton.append(bytes.substr(kept, at - kept));
      inLayers = true;
      layout.layers.emplace_back();
      continue;
    }
    if (inLayers) {
      kept = at;
      inLayers = layerTable = false;
    }
    if (v == "SECTION" || v == "ENDSEC" || v == "EOF") {
      close(at);
      sectionName = v == "SECTION";
      section = {};
      inBlock = sequence = false;
      continue;
    }
    const bool entities = section == "ENTITIES";
    if (section == "BLOCKS" && (v == "BLOCK" || v == "ENDBLK")) {
      close(at);
      inBlock = v == "BLOCK";
      sequence = false;
      if (inBlock) ++layout.blocks;
      continue;
    }
    if (!entities && !(section == "BLOCKS" && inBlock)) continue;
    if (v == "SEQEND") sequence = false;
    if (sequence || v == "VERTEX" || v == "SEQEND" || v == "ATTRIB") continue;
    // A new entity: of the open piece, or the first of the next one.
    if (open && (piece.longPolyline || at - piece.begin >= pieceBytes)) close(at);
    if (!open) {
      if (at > kept) layout.skeleton.append(bytes.substr(kept, at - kept));
      piece = {at, at, entities ? -1 : layout.blocks - 1, 0};
      open = true;
    }
    ++piece.entities;
    ++layout.entities;
    inEntity = true;
    entityAt = at;
    if (entities && DrawnKind(v)) ++layout.drawnInModelSpace;
  }
  close(bytes.size());
  layout.skeleton.append(bytes.substr(kept));
  return layout;
}

bool TakeVertices(std::string_view records, OwnVertices& out) {
  out = {};
  out.rest.reserve(records.size() / 8);
  Lines lines(records);
  std::string_view codeLine, value;
  const auto number = [](std::string_view s, double& d) {
    // Read as libdime reads a number: its leading part, whatever follows.
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const std::string_view digits = !s.empty() && s.front() == '-' ? s.substr(1) : s;
    if (digits.empty() ||
        !(digits.front() == '.' || (digits.front() >= '0' && digits.front() <= '9')))
      return false;
    return std::from_chars(s.data(), s.data() + s.size(), d).ec == std::errc();
  };
  while (lines.Next(codeLine)) {
    long long code = 0;
    if (!ParseInt(codeLine, code) || !lines.Next(value)) return false;
    double d = 0;
    switch (code) {
      case 10:
        if (!number(value, d)) return false;
        out.x.push_back(d);
        out.bulge.push_back(0);
        continue;
      case 20:
        if (!number(value, d) || out.y.size() >= out.x.size()) return false;
        out.y.push_back(d);
        continue;
      case 42:
        if (!number(value, d)) return false;
        if (!out.bulge.empty()) out.bulge.back() = d;
        continue;
      case 40:
      case 41:
      case 91:
        continue;  // widths and vertex ids: not drawn
      case 90:
        out.rest.append("90\n0\n");
        continue;
      default:
        out.rest.append(codeLine).append("\n").append(value).append("\n");
    }
  }
  return out.x.size() == out.y.size();
}

}  // namespace hv::cad::detail
