/*
 * Turns an engine status code into its fixed English text, and lends out the whole list of codes
 * with their texts. Both functions read one constant table, whose order is checked while the
 * program is compiled, so nothing has to be set up before the first call. Status::text() comes
 * here through ErrorText, which bisects the table and answers an empty view for a code that has no
 * row. Nothing here changes after compilation, so calls share no mutable state.
 */
#include "base/status.h"

#include <algorithm>
#include <array>

namespace hv {
namespace {

// Rows stand in rising numeric order of their codes, not of their names, and a new row must go in
// at its number. Each new engine code in the enum needs a row here too: the build checks the order
// of the rows but not that one is missing, and ErrorText would then answer an empty text. The
// texts are string literals, so the views to them hold for the whole run.
constexpr CodeText kTexts[] = {
    {Code::OutOfMemory, "Out of memory"},
    {Code::CantOpenFile, "Can't open file"},
    {Code::CantWriteFile, "Can't write file"},
    {Code::CantReadFile, "Can't read file"},
    {Code::InvalidFileFormat, "The format of file is invalid"},
    {Code::NumberNotDefined, "The number isn't defined"},
    {Code::InvalidFormat, "This format is invalid"},
    {Code::FirstPlanTooSmall, "The first plan is too smaller"},
    {Code::LastPlanTooGreat, "The last plan is too greater"},
    {Code::SiteOutOfLimits, "The site is out of the limits"},
    {Code::AzimuthOutOfLimits, "The azimuth is out of the limits"},
    {Code::MatrixNotLoaded, "The matrix isn't loaded"},
    {Code::FirstPlanNotBelowLast, "The first plan is greater or equal to the last plan"},
    {Code::InterpolationError, "Error in the interpolation"},
    {Code::AzimuthDataCorrupted, "The azimuth data (C) is corrupted"},
    {Code::SeparatorLength, "The length of separator is different of 1"},
    {Code::NotApplicable, "Not applicable on this object"},
    {Code::IndexOutOfLimit, "The index is out of the limit"},
    {Code::GridTypeUndefined, "The type of grid is undefined"},
    {Code::GridIndexCount, "The number of index is not compatible with the type of the grid"},
    {Code::ObserverNotDefined, "The observer isn't defined"},
    {Code::RoadSurfaceNotDefined, "The road surface object isn't defined"},
    {Code::DirectionsNotDefined, "The directions aren't defined"},
    {Code::BetaOutOfLimits, "The beta is out of the limits"},
    {Code::TgGammaOutOfLimits, "The tgGamma is out of the limits"},
    {Code::GroupTypeUndefined, "The type of the goup is undefined"},
    {Code::MatrixNotDefined, "The matrix is not defined"},
    {Code::FluxInvalid, "The flux is invalid"},
    {Code::MFInvalid, "The MF is invalid"},
    {Code::RoadMatrixNotDefined, "The road matrix is not defined"},
    {Code::GroupIndexCount, "The number of index is not compatible with the type of the group"},
    {Code::DataNotComputed, "The data isn't computed"},
    {Code::StandardHasNoParent, "The standard has no parent"},
    {Code::ProjectIsStandard, "The project is a standard"},
    {Code::ProjectHasNoBatch, "The project hasn't a batch"},
    {Code::ProjectIsNotStandard, "The project isn't a standard"},
    {Code::StandardUndefined, "The standard is undefined"},
    {Code::StandardHasParent, "The standard has a parent"},
    {Code::NotApplicableOnStandard, "Not applicable on this standard"},
    {Code::NotApplicableOnArrangement, "Not applicable on this arrangement"},
    {Code::ArrangementNotDefined, "The arrangement isn't defined"},
    {Code::CentralReserveNegative, "The central reserve is negative"},
    {Code::PositionNotDoubled, "This position isn't doubled"},
    {Code::LaneCountIncorrect, "The count of lanes isn't correct"},
    {Code::LaneWidthInvalid, "The width of lane isn't valid"},
    {Code::SpacingInvalid, "The spacing isn't valid"},
    {Code::HeightInvalid, "The height isn't valid"},
    {Code::InclinationInvalid, "The inclination isn't valid"},
    {Code::OverhangInvalid, "The overhang isn't valid"},
    {Code::FluxNotValid, "The flux isn't valid"},
    {Code::MFNotValid, "The MF isn't valid"},
    {Code::CentralReserveInvalid, "The central reserve isn't valid"},
    {Code::EmergencyInvalid, "The emergency isn't valid"},
    {Code::SpacingXInvalid, "The spacing in X  isn't valid"},
    {Code::CountXInvalid, "The Count in X isn't valid"},
    {Code::SpacingYInvalid, "The spacing in Y  isn't valid"},
    {Code::CountYInvalid, "The Count in Y isn't valid"},
    {Code::BoundaryTypeUndefined, "The type of the boundary is undefined"},
    {Code::SolutionsAfterChange, "You can't access solutions when the object has be changed"},
    {Code::ValueMustBePositive, "The value must be positive"},
    {Code::TINotSelected, "The TI is not selected"},
    {Code::MinMaxStepInvalid, "The value of min max step are invalid"},
    {Code::GRNotSelected, "The GR is not selected"},
    {Code::NotCalculated, "No calculated"},
    {Code::MobileAbsoluteIncompatible, "Observer mobile and Absolute position aren't compatible"},
    {Code::MobileGlobalIncompatible, "Observer mobile and Global system aren't compatible"},
    {Code::ObjectDisabled, "This object is disabled"},
    {Code::FileNotFound, "File not found"},
    {Code::OutOfSettingLimit, "Out of limit defined in the Setting"},
    {Code::ShapeTypeUndefined, "The type of the shape is undefined"},
    {Code::LevelsLimitedTo16, "The number of levels is limited to 16"},
    {Code::OutOfRange, "Out of range"},
    {Code::DuplicateValue, "Duplicate value"},
    {Code::ObstructTypeUndefined, "The type of the base obstruct is undefined"},
    {Code::NoLAveReference, "No value or reference for Lave"},
    {Code::NoILAveReference, "No value or reference for ILave"},
    {Code::NoCalculationCode, "No calculation code defined"},
    {Code::NoPointsDefined, "No points defined"},
    {Code::FacetOrientationUndefined, "The orientation of the facet is not defined"},
    {Code::SizeNotDefined, "The size is not defined"},
    {Code::RadiusNotDefined, "The radius is not defined"},
    {Code::NoFixture, "No fixture"},
    {Code::ScaleInvalid, "The scale is not valid"},
    {Code::LimitValueInvalid, "A value of the limits is not valid"},
};

// Compares each row with the one before it, which is enough to prove the order of the whole table.
// Equal neighbours count as unsorted too, so a code entered twice stops the build instead of
// leaving one of its two texts out of reach.
constexpr bool SortedByCode() {
  // Starts at 1 because row i is held against row i - 1.
  for (std::size_t i = 1; i < std::size(kTexts); ++i)
    if (kTexts[i - 1].code >= kTexts[i].code) return false;
  return true;
}
static_assert(SortedByCode(), "the table is searched by bisection");

}  // namespace

// The view points into the table's literals, so a caller may keep it without copying.
std::string_view ErrorText(Code c) {
  // Finds the first row whose code is not below `c`. The comparison takes the row first and the
  // code second, the order in which lower_bound calls it.
  auto it = std::lower_bound(std::begin(kTexts), std::end(kTexts), c,
                             [](const CodeText& e, Code v) { return e.code < v; });
  // The row found may belong to another code, so it must match exactly: 0x80000206 has no row and
  // lands on InvalidFileFormat (0x8000020C), and S_OK lands on the first row; both give an empty
  // text. E_FAIL (0x80004005) lies above the last row, 0x8000037E, and gives the end, which must
  // be ruled out before `it` is read.
  return (it != std::end(kTexts) && it->code == c) ? it->text : std::string_view();
}

// Lends the table itself, not a copy: the span is read-only, stays valid for the whole run and
// keeps the order of the rows.
std::span<const CodeText> EngineCodes() {
  return {kTexts, std::size(kTexts)};
}

}  // namespace hv
