/*
 * Lets the user pick a colour from the CAD palette and prints the design view. Both colour
 * choosers go through AskPaletteColour and differ only in how they report a cancel. Printing ends
 * either in a message box when no printer is installed or in a StatusError, so its caller must be
 * ready for an exception.
 */
#include "varizove/services/design_view.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPrinter>

#include <optional>
#include <vector>

#include "platform/cad/palette.h"
#include "platform/cad/view_widget.h"
#include "platform/widgets/desktop.h"
#include "platform/widgets/presenter.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"

namespace mdlGlobal {

namespace {

using hv::cad::Palette;

std::optional<std::uint32_t> AskPaletteColour(std::uint32_t rgb) {
  std::vector<quint32> colours;
  for (int i = Palette::kFirst; i <= Palette::kLast; ++i) colours.push_back(Palette::Rgb(i).ToOle());
  // The dialog opens on index 0 when `rgb` is no palette colour. Its answer is used as a palette
  // index, not as a position in `colours`, whose first element is kFirst.
  const auto index = hv::widgets::AskPaletteIndex(std::move(colours), CadPaletteIndex(rgb));
  // An index outside the palette counts as a cancel.
  if (!index || *index < Palette::kFirst || *index > Palette::kLast) return std::nullopt;
  return Palette::Rgb(*index).ToOle();
}

}  // namespace

int CadPaletteIndex(std::uint32_t rgb) { return Palette::IndexOf(hv::cad::RgbColor::FromOle(rgb)); }

std::uint32_t ChooseCadColor(std::uint32_t rgb) { return AskPaletteColour(rgb).value_or(rgb); }

bool AskCadColor(std::uint32_t& rgb) {
  const auto chosen = AskPaletteColour(rgb);
  if (!chosen) return false;
  rgb = *chosen;
  return true;
}

void ShowNoPrinter() {
  hv::widgets::ShowMessage(UIText(6122), BrandText(51), hv::widgets::MessageButtons::Ok,
                           hv::widgets::MessageIcon::Information);
}

void PrintDesignView(const hv::cad::ViewWidget& cad, const QString& projectFile) {
  // Asked before the QPrinter is built, so a missing printer gives a plain message instead of the
  // exception below.
  if (!hv::widgets::IsPrinterInstalled()) {
    ShowNoPrinter();
    return;
  }
  const QString title =
      projectFile.isEmpty() ? QFileInfo(QCoreApplication::applicationFilePath()).fileName() : projectFile;
  QPrinter printer(QPrinter::HighResolution);
  if (!cad.PrintView(printer, title, ReportText(kPictureSimplified)))
    throw StatusError(hv::Status(hv::Code::E_FAIL), QStringLiteral("The printer cannot be painted on"));
}

}  // namespace mdlGlobal
