#include "platform/cad/dxf_prescan.h"

#include <algorithm>
#include <charconv>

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

bool PrescanDxf(std::string_view bytes) {
  if (Trim(bytes).find_first_not_of("\r\n") == std::string_view::npos) return false;
  if (bytes.starts_with("AC10")) return false;                  // DWG
  if (bytes.starts_with("AutoCAD Binary DXF")) return false;    // binary DXF
  if (!SameLinesForLibdime(bytes)) return false;
  Lines lines(bytes);
  std::string_view codeLine, value;
  bool inTableHead = false, afterSection = false;
  PointCounts entity;
  while (lines.Next(codeLine)) {
    long long code = 0;
    if (!ParseInt(codeLine, code)) {
      // Blank lines at the very end are harmless.
      if (Trim(codeLine).empty() && lines.Remaining() == 0) break;
      return false;
    }
    // A cut file: libdime would read a missing value as a null string.
    if (!lines.Next(value)) return false;
    if (code == 999) continue;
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

DxfLayout LayOutDxf(std::string_view bytes, std::size_t pieceBytes) {
  DxfLayout layout;
  Lines lines(bytes);
  std::string_view codeLine, value, section, record;
  bool sectionName = false, inBlock = false, sequence = false;
  std::size_t kept = 0;  // what of the file before this is in the skeleton or a piece
  DxfPiece piece;
  bool open = false;
  const auto close = [&](std::size_t at) {
    if (!open) return;
    piece.end = at;
    layout.pieces.push_back(piece);
    kept = at;
    open = false;
  };
  while (true) {
    const std::size_t at = bytes.size() - lines.Remaining();
    if (!lines.Next(codeLine)) break;
    long long code = 0;
    if (!ParseInt(codeLine, code) || !lines.Next(value)) break;
    const std::string_view v = Trim(value);
    if (sectionName && code == 2) {
      section = v;
      sectionName = false;
    }
    if (code == 66 && (record == "POLYLINE" || record == "INSERT")) {
      // Vertices or attributes follow, up to a SEQEND.
      long long follow = 0;
      sequence = ParseInt(value, follow) && follow != 0;
    }
    if (code != 0) continue;
    record = v;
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
    if (open && at - piece.begin >= pieceBytes) close(at);
    if (!open) {
      if (at > kept) layout.skeleton.append(bytes.substr(kept, at - kept));
      piece = {at, at, entities ? -1 : layout.blocks - 1, 0};
      open = true;
    }
    ++piece.entities;
    ++layout.entities;
    if (entities && DrawnKind(v)) ++layout.drawnInModelSpace;
  }
  close(bytes.size());
  layout.skeleton.append(bytes.substr(kept));
  return layout;
}

}  // namespace hv::cad::detail
