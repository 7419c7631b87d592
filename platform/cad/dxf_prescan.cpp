#include "platform/cad/dxf_prescan.h"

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

bool ParseInt(std::string_view s, long long& value) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const auto res = std::from_chars(s.data(), s.data() + s.size(), value);
  return !s.empty() && res.ec == std::errc() && res.ptr == s.data() + s.size();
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

}  // namespace

bool PrescanDxf(std::string_view bytes) {
  if (Trim(bytes).find_first_not_of("\r\n") == std::string_view::npos) return false;
  if (bytes.starts_with("AC10")) return false;                  // DWG
  if (bytes.starts_with("AutoCAD Binary DXF")) return false;    // binary DXF
  Lines lines(bytes);
  std::string_view codeLine, value;
  bool inLwPolyline = false, inSpline = false;
  while (lines.Next(codeLine)) {
    long long code = 0;
    if (!ParseInt(codeLine, code)) {
      // Blank lines at the very end are harmless.
      if (Trim(codeLine).empty() && lines.Remaining() == 0) break;
      return false;
    }
    if (!lines.Next(value)) break;  // a cut file: libdime refuses it itself
    if (code == 999) continue;
    if (code == 0) {
      inLwPolyline = Trim(value) == "LWPOLYLINE";
      inSpline = Trim(value) == "SPLINE";
    } else if (code == 90 && inLwPolyline) {
      long long count = 0;
      if (!ParseInt(value, count) || count < 0) return false;
      if (static_cast<unsigned long long>(count) > lines.Remaining() / kMinVertexBytes) return false;
    } else if (inSpline && code >= 72 && code <= 74) {
      // Counts of knots, control points and fit points: a knot takes at least "40\n0\n".
      long long count = 0;
      if (!ParseInt(value, count) || count < 0) return false;
      if (static_cast<unsigned long long>(count) > lines.Remaining() / kMinValueBytes) return false;
    }
  }
  return true;
}

}  // namespace hv::cad::detail
