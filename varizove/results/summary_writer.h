// The summary memo's text as it is written: lines at a level (one tab per
// level), summary lines "label : value" and heading lines, each ended by
// CR LF, gathered in one buffer that the result window shows once. Values are
// formatted with the pattern of their quantity's precision in the engine's
// settings, or with a fixed pattern, by the suite's number display rule and
// the user's decimal separator. No widget: the summaries are tested headless.
#pragma once

#include <QString>

#include <cstdint>
#include <string_view>

#include "base/status.h"
#include "engine/photometry/photometry_types.h"
#include "varizove/services/engine_error_text.h"

namespace varizove {

// What a summary is written with besides the project.
struct SummarySource {
  // The user-interface texts by number.
  mdlGlobal::TextByNumber text;
  // The user's decimal separator.
  QString decimal = QStringLiteral(".");
  // The main window's option to show SR figures.
  bool viewSR = false;
};

class SummaryWriter {
 public:
  explicit SummaryWriter(const SummarySource& source) : source_(source) {}

  // User-interface text `id`.
  QString Text(std::int32_t id) const { return source_.text ? source_.text(id) : QString(); }
  bool ViewSR() const { return source_.viewSR; }

  // A heading line: the text alone.
  void Heading(int level, const QString& text);
  // A summary line: the label, the separator, the value.
  void Line(int level, const QString& label, const QString& value, QStringView separator = u" : ");
  // A summary line whose value is `value` with the pattern of `code`.
  hv::Status Figure(int level, const QString& label, float value, hv::hvPrecisionCode code,
                    QStringView separator = u" : ");

  // `value` with the pattern of the quantity's precision.
  hv::Result<QString> Number(float value, hv::hvPrecisionCode code) const;
  // `value` with a fixed pattern ("0.000", "0.00", "0").
  QString Fixed(float value, std::string_view pattern) const;
  // A viewing direction held in radians, as every window shows it (DirectionText).
  QString Direction(float radians) const;

  // The text written so far.
  const QString& Memo() const { return text_; }

 private:
  void Begin(int level);

  const SummarySource& source_;
  QString text_;
};

}  // namespace varizove
