// The generators of the three parts of the British road-lighting standard:
// BS2 (traffic routes, with surround-ratio strips), BS3 (subsidiary roads,
// illuminance only) and BS10 (dual carriageways with a hard shoulder). Each
// fills the project its road is attached to; x runs along the road from the
// start of the calculation field, y across it from the near kerb, z upward.
#pragma once

#include "base/status.h"

namespace hv {

class StandardProject;

// The strips of the surround ratio are added only for a calculation (virtual TRUE).
Status GenerateBS2(StandardProject& standard, bool virtualGeneration);
// Clears the glare observers left by another standard: BS3 computes none.
Status GenerateBS3(StandardProject& standard);
Status GenerateBS10(StandardProject& standard);

}  // namespace hv
