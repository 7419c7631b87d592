/*
 * Keeps two tables indexed by the value of LayerText: the constant English sentences and the
 * sentences said now. The second starts as a copy of the first; setting a sentence replaces one
 * slot, and a reset refills them all. Lookups hand out the sentence with its %1, %2 and %3 marks
 * still in it, for the caller to fill.
 */
#include "platform/widgets/layer_texts.h"

#include <array>
#include <cstddef>

namespace hv::widgets {
namespace {

// Count_ stands last and no enumerator has a value of its own, so its value is the number of
// sentences. A kEnglish with fewer entries than this still compiles, its last pointers null: add
// the enumerator and its sentence together, at the same place.
constexpr std::size_t kCount = static_cast<std::size_t>(LayerText::Count_);

// In the order of LayerText.
constexpr std::array<const char16_t*, kCount> kEnglish = {
    u"An empty field is not accepted.",
    u"\u201C%1\u201D is not accepted.",
    u"Type a whole number from %1 to %2.",
    u"Type a number from %1 to %2 with no decimals.",
    u"Type a number from %1 to %2 with at most 1 decimal.",
    u"Type a number from %1 to %2 with at most %3 decimals.",
    u"The decimal separator is \u201C%1\u201D.",
    u"%1: %2",
    u"Type 1 or 0.",
    u"\u201C%1\u201D is refused: the text takes at most %2 characters.",
    u"\u201C%1\u201D is refused: type a whole number (digits, a minus sign first).",
    u"\u201C%1\u201D is refused: type a number (digits, one decimal separator, a minus sign first).",
    u"The row no longer exists.",
    u"The row could not be stored.",
    u"Delete the selected row?",
    u"Delete the %1 selected rows?",
    u"The rows could not be deleted.",
    u"the folder does not exist",
    u"access denied",
    u"the disk is full",
    u"the disk refused a write",
    u"the disk is full (%1)",
    u"no temporary folder could be made (%1)",
    u"the workbook written could not be read back",
    u"the workbook was written incompletely (the disk may be full)",
    u"The folder of \"%1\" does not exist.",
    u"\"%1\" cannot be written: access denied.",
    u"\"%1\" cannot be written: the disk is full.",
    u"\"%1\" could not be written.",
    u"The report has no pages to write.",
    u"The parts of the report could not be joined: %1",
    u"The pages of the report could not be painted.",
    u"The report could not be run: %1",
    u"The report gave no pages.",
    u"Report",
    u"The report stopped after %1 pages",
    u"The report is already running",
    u"The control could not draw itself",
    u"Unknown error",
    u"Row %1 of %2",
    u"the disk or folder is read-only",
    u"\"%1\" cannot be written: the disk or folder is read-only.",
    u"not enough memory or other resources of the system",
    u"the system could not start the work",
    u"not enough memory",
};

// The sentences said now. They change only while a program chooses its
// language, when no job of an export runs: the jobs' threads only read them.
std::array<QString, kCount>& Said() {
  // Built on the first call, once even when several threads make it together.
  static std::array<QString, kCount> said = [] {
    std::array<QString, kCount> english;
    for (std::size_t i = 0; i < kCount; ++i) english[i] = QString::fromUtf16(kEnglish[i]);
    return english;
  }();
  return said;
}

// A negative value turns into a huge index here, so the callers' one test against kCount refuses
// it too.
std::size_t Index(LayerText which) { return static_cast<std::size_t>(which); }

}  // namespace

QString LayerTextOf(LayerText which) {
  if (Index(which) >= kCount) return {};
  return Said()[Index(which)];
}

QString EnglishLayerText(LayerText which) {
  if (Index(which) >= kCount) return {};
  return QString::fromUtf16(kEnglish[Index(which)]);
}

void SetLayerText(LayerText which, const QString& text) {
  if (Index(which) >= kCount) return;
  // A null text counts as empty as well; one of spaces alone is kept.
  Said()[Index(which)] = text.isEmpty() ? EnglishLayerText(which) : text;
}

QString CaptionedText(const QString& caption, const QString& text) {
  // Both marks are filled in one pass, so a "%2" inside a caption stays as typed; chained arg
  // calls would replace it. "Lanes" and "Type 1 or 0." give "Lanes: Type 1 or 0." in English.
  return caption.isEmpty() ? text : LayerTextOf(LayerText::Captioned).arg(caption, text);
}

void ResetLayerTexts() {
  for (std::size_t i = 0; i < kCount; ++i) Said()[i] = QString::fromUtf16(kEnglish[i]);
}

}  // namespace hv::widgets
