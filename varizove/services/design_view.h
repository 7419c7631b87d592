// The design view's colours and its printout: the CAD palette index of a
// colour, the palette chooser asked through the presenter, and the printing
// of the view on the default printer.
#pragma once

#include <QString>

#include <cstdint>

namespace hv::cad {
class ViewWidget;
}

namespace mdlGlobal {

// The first palette index 1 to 255 whose colour is `rgb` (0x00BBGGRR), 0
// when none is.
int CadPaletteIndex(std::uint32_t rgb);
// The chooser opened on the colour's index: the chosen index's colour, or
// `rgb` itself when the user cancels.
std::uint32_t ChooseCadColor(std::uint32_t rgb);
// The same chooser: true with the chosen colour written into `rgb`; false,
// `rgb` unchanged, when the user cancels.
bool AskCadColor(std::uint32_t& rgb);

// The report text under a picture of the drawing drawn simplified to keep
// within its paint's budget, on paper.
inline constexpr std::int32_t kPictureSimplified = 346;

// Prints the view on the default printer titled with `projectFile`, or the
// program's file name when that is empty; a picture drawn simplified says
// so in the report's language (kPictureSimplified). With no printer installed, text
// 6122 in an information box titled with the brand name instead. A printer
// that cannot be painted on is a StatusError.
void PrintDesignView(const hv::cad::ViewWidget& cad, const QString& projectFile);
// "No printer installed" (6122), which every print without a printer says.
void ShowNoPrinter();

}  // namespace mdlGlobal
