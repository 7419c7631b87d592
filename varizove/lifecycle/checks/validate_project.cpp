#include "varizove/lifecycle/checks/validate_project.h"

#include <cstdint>
#include <string_view>

#include "base/ordinary_file.h"
#include "base/shown_name.h"
#include "engine/hvcompute.h"
#include "engine/photometry/matrix.h"
#include "texts/textlib.h"

namespace varizove {
namespace {

// Widths, spacings, averages and heights are single-precision values: the
// threshold is the single nearest to 0.0001.
constexpr float kTiny = 0.0001f;

enum : std::int32_t {
  kError = 2853,
  kWarning = 2854,
  kGridWord = 2855,
  kObserverWord = 2856,
  kConfigurationWord = 2857,
  kGroupWord = 2858,
  kNoGridOrObserver = 2859,
  kNoType = 2860,
  kNoSize = 2861,
  kNoCalculation = 2862,
  kNoRTable = 2863,
  kNoDirection = 2864,
  kNoCamera = 2865,
  kNoConfiguration = 2866,
  kNoGroup = 2867,
  kNoFixture = 2868,
  kNullHeight = 2869,
  kNoLuminanceAverage = 2870,
  kNoIlluminanceAverage = 2871,
  kNoPhotometricFile = 2872,
  kNotPhotometric = 9564,
  kNoPosition = 9640,
};

bool IsEmpty(const hv::Text& text) { return !text || text->empty(); }

// The file as the message shows it: quoted, cut to a readable length.
std::string Quoted(const std::u16string& file) { return "\"" + hv::ShownName(hv::Utf16ToUtf8(file)) + "\""; }

// Whether the luminaire's file reads as a photometric file of its format.
bool ReadsAsPhotometry(const hv::Fixture& fixture, const hv::Text& file) {
  const auto matrix = hv::Matrix::Create();
  return matrix->AutoRead(false).ok() && matrix->Format(fixture.Format()).ok() && matrix->Filename(file).ok() &&
         matrix->Read().ok();
}

// A name that leads to no file, or to a folder, or to one the user may not
// read, is a file that can't be found; a pipe, a device or a file far larger
// than any photometry (one another program keeps writing, say) is there, and
// is refused below as no photometric file.
bool IsMissingFile(const std::string& name) {
  switch (hv::OrdinaryFile::Open(name, hv::kMaxPhotometryBytes).refusal()) {
    case hv::FileRefusal::Missing:
    case hv::FileRefusal::Folder:
    case hv::FileRefusal::Denied: return true;
    default: return false;
  }
}

class Writer {
 public:
  Writer(const hv::texts::TextObject& language, ProjectValidation& out)
      : language_(language), out_(out) {}

  // Kind : message
  hv::Status Line(std::int32_t kind, std::int32_t message) { return Write(kind, "", message); }
  // Kind : (Word id) message, or (Word id "name") message for an object the
  // user named, so that the message points at one of several alike.
  hv::Status Line(std::int32_t kind, std::int32_t word, std::int32_t id, std::int32_t message,
                  const hv::Text& name = {}) {
    HV_ASSIGN(std::string wordText, language_.GetResString(word));
    std::string object = "(" + wordText + " " + std::to_string(id);
    if (!IsEmpty(name)) object += " \"" + hv::Utf16ToUtf8(*name) + "\"";
    return Write(kind, object + ") ", message);
  }
  // Kind : (Configuration c Group g) message
  // `detail`, when given, follows the message (a file's name).
  hv::Status GroupLine(std::int32_t kind, std::int32_t configuration, std::int32_t group,
                       std::int32_t message, const std::string& detail = {}) {
    HV_ASSIGN(std::string configurationWord, language_.GetResString(kConfigurationWord));
    HV_ASSIGN(std::string groupWord, language_.GetResString(kGroupWord));
    return Write(kind,
                 "(" + configurationWord + " " + std::to_string(configuration) + " " + groupWord +
                     " " + std::to_string(group) + ") ",
                 message, detail);
  }

 private:
  hv::Status Write(std::int32_t kind, const std::string& object, std::int32_t message,
                   const std::string& detail = {}) {
    HV_ASSIGN(std::string kindWord, language_.GetResString(kind));
    HV_ASSIGN(std::string text, language_.GetResString(message));
    if (!detail.empty()) text += " " + detail;
    out_.messages += kindWord + " : " + object + text + "\r\n";
    (kind == kError ? out_.errors : out_.warnings) = true;
    return {};
  }

  const hv::texts::TextObject& language_;
  ProjectValidation& out_;
};

// The size check shared by grids and groups: linear 1, rectangular 2, polar 3
// (whose SpaceX is an angle that may be 0); other types have no size. A grid
// needs every spacing of its type; a group's direction with one luminaire has
// no spacing (`spacingOnlyBetween`), as the engine's own group check has it.
template <class Item>
hv::Result<bool> SizeMissing(const Item& item, std::int32_t type, bool spacingOnlyBetween) {
  if (type < 1 || type > 3) return false;
  HV_ASSIGN(std::int32_t countX, item.CountX());
  if (countX == 0) return true;
  std::int32_t countY = 0;
  if (type != 1) {
    HV_ASSIGN(countY, item.CountY());
    if (countY == 0) return true;
  }
  const auto needed = [&](std::int32_t count) { return !spacingOnlyBetween || count > 1; };
  if (type != 3 && needed(countX)) {
    HV_ASSIGN(float spaceX, item.SpaceX());
    if (spaceX <= 0.0f) return true;
  }
  if (type != 1 && needed(countY)) {
    HV_ASSIGN(float spaceY, item.SpaceY());
    if (spaceY <= 0.0f) return true;
  }
  return false;
}

hv::Status CheckGrid(const hv::Project& project, std::int32_t index, Writer& out) {
  HV_ASSIGN(auto grid, project.Grids()->Item(index));
  const std::int32_t id = grid->ID();
  if (grid->Type() == 0) return out.Line(kWarning, kGridWord, id, kNoType);

  HV_ASSIGN(bool noSize, SizeMissing(*grid, grid->Type(), false));
  if (noSize) HV_TRY(out.Line(kError, kGridWord, id, kNoSize));
  // A free grid has no size: without a point it would be calculated and
  // printed as 0 lx everywhere, with no word.
  if (grid->Type() == hv::hvFreeGrid) {
    HV_ASSIGN(std::int32_t points, grid->Count());
    if (points == 0) HV_TRY(out.Line(kError, kGridWord, id, kNoPosition));
  }

  const auto asked = [&](std::int32_t code) -> hv::Result<bool> {
    HV_ASSIGN(auto fresh, project.Grids()->Item(index));
    return fresh->Calculation(code);
  };
  bool any = false;
  for (std::int32_t code : {hv::hvIlluminance, hv::hvLuminance, hv::hvIntensity, hv::hvHemiSpheric,
                            hv::hvHemiCylindric, hv::hvRadialIlluminance, hv::hvILE}) {
    HV_ASSIGN(bool on, asked(code));
    any = any || on;
  }
  if (!any) HV_TRY(out.Line(kWarning, kGridWord, id, kNoCalculation));

  HV_ASSIGN(bool luminance, asked(hv::hvLuminance));
  if (luminance) {
    HV_ASSIGN(auto fresh, project.Grids()->Item(index));
    HV_ASSIGN(auto surface, fresh->RoadSurface());
    if (IsEmpty(surface->Number()) || surface->Qo() <= 0.0f)
      HV_TRY(out.Line(kError, kGridWord, id, kNoRTable));
  }
  HV_ASSIGN(bool hemiCylindric, asked(hv::hvHemiCylindric));
  if (hemiCylindric) {
    HV_ASSIGN(auto fresh, project.Grids()->Item(index));
    HV_ASSIGN(auto directions, fresh->Directions());
    if (directions->Count() == 0) HV_TRY(out.Line(kWarning, kGridWord, id, kNoDirection));
  }
  HV_ASSIGN(bool radial, asked(hv::hvRadialIlluminance));
  if (radial && project.Cameras()->Count() == 0)
    HV_TRY(out.Line(kWarning, kGridWord, id, kNoCamera));
  return {};
}

hv::Status CheckObserver(const hv::Project& project, std::int32_t index, Writer& out) {
  HV_ASSIGN(auto observer, project.Observers()->Item(index));
  const std::int32_t id = observer->ID();
  const bool ti = observer->Calculation(hv::hvTI);
  const bool gr = observer->Calculation(hv::hvGR);
  if (!ti && !gr && !observer->Calculation(hv::hvVLForTI))
    HV_TRY(out.Line(kWarning, kObserverWord, id, kNoCalculation));
  // The averages are given only for the quantity that needs them.
  if (ti) {
    HV_ASSIGN(auto fresh, project.Observers()->Item(index));
    HV_ASSIGN(std::int32_t reference, fresh->IDOfReferenceGridForTI());
    if (reference < 0) {
      HV_ASSIGN(float average, fresh->LAve());
      if (average < kTiny) HV_TRY(out.Line(kError, kObserverWord, id, kNoLuminanceAverage));
    }
  }
  if (gr) {
    HV_ASSIGN(auto fresh, project.Observers()->Item(index));
    HV_ASSIGN(std::int32_t reference, fresh->IDOfReferenceGridForGR());
    if (reference < 0) {
      HV_ASSIGN(float average, fresh->ILAve());
      if (average < kTiny) HV_TRY(out.Line(kError, kObserverWord, id, kNoIlluminanceAverage));
    }
  }
  return {};
}

hv::Status CheckGroup(const hv::GroupsLuminaires& groups, std::int32_t configuration,
                      std::int32_t index, Writer& out) {
  HV_ASSIGN(auto group, groups.Item(index));
  const std::int32_t id = group->ID();
  if (group->Type() == 0) return out.GroupLine(kWarning, configuration, id, kNoType);

  HV_ASSIGN(bool noSize, SizeMissing(*group, group->Type(), true));
  if (noSize) HV_TRY(out.GroupLine(kError, configuration, id, kNoSize));

  HV_ASSIGN(auto fresh, groups.Item(index));
  HV_ASSIGN(auto fixture, fresh->Fixture());
  if (IsEmpty(fixture->Matrix()) || fixture->Flux() <= 0.0f || fixture->MF() <= 0.0f) {
    HV_TRY(out.GroupLine(kError, configuration, id, kNoFixture));
  } else {
    // The calculation would stop at the file with no name to show: the file
    // is looked for here, and named.
    HV_ASSIGN(const hv::Text file, fixture->Filename());
    if (!IsEmpty(file) && IsMissingFile(hv::Utf16ToUtf8(*file)))
      HV_TRY(out.GroupLine(kError, configuration, id, kNoPhotometricFile, Quoted(*file)));
    // A file that is there but is no photometric file of the luminaire's
    // format would stop the calculation with its cause alone.
    else if (!IsEmpty(file) && !ReadsAsPhotometry(*fixture, file))
      HV_TRY(out.GroupLine(kError, configuration, id, kNotPhotometric, Quoted(*file)));
  }

  HV_ASSIGN(fresh, groups.Item(index));
  HV_ASSIGN(auto start, fresh->StartPoint());
  if (start->z() > -kTiny && start->z() < kTiny)
    HV_TRY(out.GroupLine(kWarning, configuration, id, kNullHeight));
  return {};
}

hv::Status Walk(const hv::Project& project, Writer& out) {
  if (project.Grids()->Count() == 0 && project.Observers()->Count() == 0)
    HV_TRY(out.Line(kError, kNoGridOrObserver));

  const std::int32_t grids = project.Grids()->Count();
  for (std::int32_t i = 0; i < grids; ++i) HV_TRY(CheckGrid(project, i, out));
  const std::int32_t observers = project.Observers()->Count();
  for (std::int32_t i = 0; i < observers; ++i) HV_TRY(CheckObserver(project, i, out));

  if (project.Configurations()->Count() == 0) HV_TRY(out.Line(kError, kNoConfiguration));
  const std::int32_t configurations = project.Configurations()->Count();
  for (std::int32_t c = 0; c < configurations; ++c) {
    HV_ASSIGN(auto configuration, project.Configurations()->Item(c));
    const std::int32_t id = configuration->ID();
    const auto groups = configuration->GroupsLuminaires();
    if (groups->Count() == 0)
      HV_TRY(out.Line(kWarning, kConfigurationWord, id, kNoGroup, configuration->Description()));
    for (std::int32_t g = 0; g < groups->Count(); ++g) HV_TRY(CheckGroup(*groups, id, g, out));
  }
  return {};
}

}  // namespace

hv::Result<ProjectValidation> ValidateProject(const hv::Project& project,
                                              const hv::texts::TextObject& language) {
  ProjectValidation result;
  Writer out(language, result);
  HV_TRY(Walk(project, out));
  return result;
}

}  // namespace varizove
