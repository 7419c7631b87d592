// The questions and notices of the luminaire browser. The browser reaches the
// engine only through its host: the host connects a sink and answers the
// questions through the by-reference arguments; a sink answers what it needs
// and leaves the rest.
#pragma once

#include <cstdint>
#include <string>

#include "controls/photometric/variant.h"

namespace hv::selection {

// Caption numbers of Ressource.
enum hvIDRes : std::int32_t {
  hvIDDatabase = 1,
  hvIDLamp = 2,
  hvIDFile = 3,
  hvIDCount = 4,
  hvIDGlobalMF = 5,
  hvIDUserLMF = 6,
  hvIDUserMF = 7,
  hvIDFindMatrix = 8,
  hvIDFixture = 9,
  hvIDProtector = 10,
  hvIDReflector = 11,
  hvIDSource = 12,
  hvIDWattage = 13,
  hvIDFlux = 14,
  hvIDLDF = 15,
  hvIDSetting = 16,
  hvIDLMF = 17,
  hvIDMF = 18,
  hvIDPC = 19,
  hvIDCC = 20,
  hvIDHours = 21,
  hvIDMatrix = 22,
  hvIDDescription = 23,
  hvIDFormat = 24,
  hvIDAll = 25,
  hvIDSelected = 26,
  // The tip of the LMF field where the catalogue has no row for the luminaire.
  hvIDNoLMFRow = 27,
  // The file row's flux field: its tip for a file that states no lamp flux,
  // its tip for one of absolute photometry (%1: the luminaire's own flux in
  // klm), and its placeholder while a flux is to be typed.
  hvIDFluxToType = 28,
  hvIDOwnFlux = 29,
  hvIDTypeFlux = 30,
};

class hvMatrixBrowserEvents {
 public:
  virtual ~hvMatrixBrowserEvents() = default;

  // 25: identifiers renumbered by the check of Initialization; 26: records removed.
  virtual void ErrorMsg(std::int32_t /*Code*/, std::string& /*Msg*/) {}
  // The folder of a photometric format, ending in a separator.
  virtual void GetPath(std::int32_t /*Fmt*/, std::string& /*Path*/) {}
  // The extension of a photometric format, such as ".ies"; ".*" for none.
  virtual void GetExtension(std::int32_t /*Fmt*/, std::string& /*Extension*/) {}
  // Whether the file `Matrix` (a full name) is usable, and its laboratory
  // inclination. Valide is True on entry.
  virtual void ValidateFile(const std::string& /*Matrix*/, std::int32_t /*Fmt*/, float /*Flux*/,
                            float /*MF*/, float& /*IncLab*/, bool& /*Valide*/) {}
  // Curve i of the preview of `Matrix` (a catalogue luminaire's matrix
  // number, or the full name of the user's file, which holds a folder): its
  // (2, n) array of (angle, intensity) singles, its colour (0x00BBGGRR),
  // side (0 left, 1 right) and C-plane in degrees, which the legend names.
  // Values left without such an array ends the curves.
  virtual void PolarCurve(const std::string& /*Matrix*/, std::int32_t /*Fmt*/,
                          std::int32_t& /*Position*/, std::int32_t /*i*/,
                          photometric::Variant& /*Values*/, std::uint32_t& /*Color*/,
                          std::int32_t /*Category*/, float& /*Plane*/) {}
  virtual void CurrentChange() {}
  virtual void CatalogChange() {}
  virtual void HelpContext() {}
  virtual void Changed() {}
  virtual void countChanged() {}
};

}  // namespace hv::selection
