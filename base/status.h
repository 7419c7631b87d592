// Status codes of the engine, the status object that carries them, and Result<T>.
#pragma once

#include <cassert>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <variant>

namespace hv {

// Numeric status codes. The engine's own codes keep their numbers: the user
// interface picks its text for one by the code's low 16 bits.
enum class Code : std::uint32_t {
  // Standard success and failure codes.
  S_OK = 0,
  S_FALSE = 1,
  E_NOTIMPL = 0x80004001,
  E_NOINTERFACE = 0x80004002,  // the object lacks the interface asked for
  E_POINTER = 0x80004003,
  E_ABORT = 0x80004004,
  E_FAIL = 0x80004005,
  E_UNEXPECTED = 0x8000FFFF,
  E_ACCESSDENIED = 0x80070005,
  E_OUTOFMEMORY = 0x8007000E,
  E_INVALIDARG = 0x80070057,
  DISP_E_UNKNOWNNAME = 0x80020006,
  REGDB_E_CLASSNOTREG = 0x80040154,  // no class is known by that class identifier
  // Value-conversion failures, passed through unchanged.
  DISP_E_TYPEMISMATCH = 0x80020005,
  DISP_E_OVERFLOW = 0x8002000A,
  DISP_E_BADINDEX = 0x8002000B,
  // Compound-file statuses, passed through unchanged.
  STG_E_FILENOTFOUND = 0x80030002,     // no such file
  STG_E_PATHNOTFOUND = 0x80030003,     // no such storage or stream in the file
  STG_E_ACCESSDENIED = 0x80030005,     // no permission for the access asked
  STG_E_WRITEFAULT = 0x8003001D,       // the disk refused a write
  STG_E_READFAULT = 0x8003001E,        // the disk refused a read
  STG_E_SHAREVIOLATION = 0x80030020,   // another opener holds the file
  STG_E_FILEALREADYEXISTS = 0x80030050,
  STG_E_MEDIUMFULL = 0x80030070,
  STG_E_INVALIDHEADER = 0x800300FB,    // not a compound file
  STG_E_DOCFILECORRUPT = 0x80030109,   // a compound file with broken insides

  // Engine codes (0x80000000 + code), each with one fixed English text.
  OutOfMemory = 0x80000202,
  CantOpenFile = 0x80000203,
  CantWriteFile = 0x80000204,
  CantReadFile = 0x80000205,
  InvalidFileFormat = 0x8000020C,
  NumberNotDefined = 0x8000020F,
  InvalidFormat = 0x80000210,
  FirstPlanTooSmall = 0x8000021A,
  LastPlanTooGreat = 0x8000021B,
  SiteOutOfLimits = 0x8000021D,
  AzimuthOutOfLimits = 0x8000021E,
  MatrixNotLoaded = 0x8000021F,
  FirstPlanNotBelowLast = 0x80000221,
  InterpolationError = 0x8000022D,
  AzimuthDataCorrupted = 0x80000239,
  SeparatorLength = 0x80000249,
  NotApplicable = 0x80000263,
  IndexOutOfLimit = 0x80000264,
  GridTypeUndefined = 0x80000265,
  GridIndexCount = 0x80000266,
  ObserverNotDefined = 0x80000297,
  RoadSurfaceNotDefined = 0x8000029A,
  DirectionsNotDefined = 0x8000029C,
  BetaOutOfLimits = 0x800002A1,
  TgGammaOutOfLimits = 0x800002A2,
  GroupTypeUndefined = 0x800002B5,
  MatrixNotDefined = 0x800002BA,
  FluxInvalid = 0x800002BB,
  MFInvalid = 0x800002BC,
  RoadMatrixNotDefined = 0x800002BD,
  GroupIndexCount = 0x800002CA,
  DataNotComputed = 0x800002E0,
  StandardHasNoParent = 0x800002E1,
  ProjectIsStandard = 0x8000032B,
  ProjectHasNoBatch = 0x8000032C,
  ProjectIsNotStandard = 0x8000032D,
  StandardUndefined = 0x8000032E,
  StandardHasParent = 0x8000032F,
  NotApplicableOnStandard = 0x80000337,
  NotApplicableOnArrangement = 0x80000338,
  ArrangementNotDefined = 0x80000339,
  CentralReserveNegative = 0x8000033A,
  PositionNotDoubled = 0x8000033C,
  LaneCountIncorrect = 0x80000346,
  LaneWidthInvalid = 0x80000347,
  SpacingInvalid = 0x80000348,
  HeightInvalid = 0x80000349,
  InclinationInvalid = 0x8000034A,
  OverhangInvalid = 0x8000034B,
  FluxNotValid = 0x8000034C,
  MFNotValid = 0x8000034D,
  CentralReserveInvalid = 0x8000034E,
  EmergencyInvalid = 0x8000034F,
  SpacingXInvalid = 0x80000350,
  CountXInvalid = 0x80000351,
  SpacingYInvalid = 0x80000352,
  CountYInvalid = 0x80000353,
  BoundaryTypeUndefined = 0x8000035F,
  SolutionsAfterChange = 0x80000361,
  ValueMustBePositive = 0x80000362,
  TINotSelected = 0x80000363,
  MinMaxStepInvalid = 0x80000364,
  GRNotSelected = 0x80000366,
  NotCalculated = 0x80000368,
  MobileAbsoluteIncompatible = 0x80000369,
  MobileGlobalIncompatible = 0x8000036A,
  ObjectDisabled = 0x8000036B,
  FileNotFound = 0x8000036C,
  OutOfSettingLimit = 0x8000036D,
  ShapeTypeUndefined = 0x8000036E,
  LevelsLimitedTo16 = 0x80000370,
  OutOfRange = 0x80000371,
  DuplicateValue = 0x80000372,
  ObstructTypeUndefined = 0x80000373,
  NoLAveReference = 0x80000375,
  NoILAveReference = 0x80000376,
  NoCalculationCode = 0x80000377,
  NoPointsDefined = 0x80000378,
  FacetOrientationUndefined = 0x80000379,
  SizeNotDefined = 0x8000037A,
  RadiusNotDefined = 0x8000037B,
  NoFixture = 0x8000037C,
  ScaleInvalid = 0x8000037D,
  LimitValueInvalid = 0x8000037E,
};

// True for the engine's own codes (0x80000202 to 0x8000037E).
constexpr bool IsEngineCode(Code c) {
  auto v = static_cast<std::uint32_t>(c);
  return v >= 0x80000202u && v <= 0x8000037Eu;
}

// The fixed English text of an engine code; empty for any other code.
std::string_view ErrorText(Code c);

// Every engine code with its text, in numeric order.
struct CodeText {
  Code code;
  std::string_view text;
};
std::span<const CodeText> EngineCodes();

// The outcome of an engine member: a code and, for engine codes, the ProgID of
// the class that raised it (the error source a client reports).
class [[nodiscard]] Status {
 public:
  constexpr Status() = default;
  constexpr Status(Code code) : code_(code) {}  // NOLINT: a code is a status
  constexpr Status(Code code, std::string_view source) : code_(code), source_(source) {}

  constexpr Code code() const { return code_; }
  constexpr std::uint32_t value() const { return static_cast<std::uint32_t>(code_); }
  // Success codes have the high bit clear (S_OK, S_FALSE).
  constexpr bool ok() const { return (value() & 0x80000000u) == 0; }
  constexpr bool failed() const { return !ok(); }
  // The raising class's ProgID; empty for standard and passed-through codes.
  constexpr std::string_view source() const { return source_; }
  std::string_view text() const { return ErrorText(code_); }
  // Deliberately ignore a status (an event answer, a best-effort cleanup).
  constexpr void ignore() const {}

  friend constexpr bool operator==(const Status& a, const Status& b) { return a.code_ == b.code_; }
  friend constexpr bool operator==(const Status& a, Code b) { return a.code_ == b; }

 private:
  Code code_ = Code::S_OK;
  std::string_view source_;  // points at a string literal
};

// The status of an engine code raised by the class with the given ProgID.
// Standard codes never carry a source.
constexpr Status Raise(Code code, std::string_view progId) {
  return IsEngineCode(code) ? Status(code, progId) : Status(code);
}

// The failure a Result holds. A success in its place would hold no value and
// still pass for one through HV_ASSIGN, so it is a fault of the caller: debug
// builds stop on it, release builds turn it into E_UNEXPECTED.
constexpr Status FailureOnly(Status failure) {
  assert(failure.failed() && "a Result is made from a failure only");
  return failure.failed() ? failure : Status(Code::E_UNEXPECTED);
}

// A value or the failure that prevented it.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::move(value)) {}  // NOLINT
  Result(Status failure) : v_(FailureOnly(failure)) {}  // NOLINT
  Result(Code failure) : v_(FailureOnly(Status(failure))) {}  // NOLINT

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  Status status() const { return ok() ? Status() : std::get<1>(v_); }
  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T value_or(T other) const { return ok() ? std::get<0>(v_) : std::move(other); }

 private:
  std::variant<T, Status> v_;
};

// Reals enter the engine finite or not at all: a setter, a position or a
// setting refuses a NaN or an infinity before it compares or stores anything.
template <class... Reals>
Status RequireFinite(Reals... values) {
  return (std::isfinite(values) && ...) ? Status() : Status(Code::E_INVALIDARG);
}

}  // namespace hv

// Returns the status of a failing expression from the enclosing function.
#define HV_TRY(expr)                              \
  do {                                            \
    if (::hv::Status hv_s_ = (expr); hv_s_.failed()) \
      return hv_s_;                               \
  } while (0)

// Assigns the value of a Result or returns its failure.
#define HV_CONCAT_(a, b) a##b
#define HV_CONCAT(a, b) HV_CONCAT_(a, b)
#define HV_ASSIGN(lhs, expr) HV_ASSIGN_IMPL_(HV_CONCAT(hv_r_, __LINE__), lhs, expr)
#define HV_ASSIGN_IMPL_(tmp, lhs, expr) \
  auto tmp = (expr);                    \
  if (!tmp.ok()) return tmp.status();   \
  lhs = std::move(tmp).value()
