#include "varizove/services/engine_error_text.h"

#include <array>
#include <utility>

#include "engine/core/setting.h"
#include "varizove/services/app_state.h"

namespace mdlGlobal {

namespace {

// The engine codes whose texts the user-interface libraries hold as 6000 + code.
constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 15> kInterfaceCodes = {{
    {524, 524}, {527, 528}, {663, 663}, {666, 666}, {668, 668}, {698, 701}, {826, 826}, {838, 851},
    {865, 868}, {870, 870}, {872, 872}, {875, 876}, {880, 880}, {882, 882}, {885, 894},
}};

const QString kInternal = QStringLiteral("(Internal error)");

// The engine code of an engine number; 0 for any other number.
std::uint32_t EngineCodeOf(std::uint32_t number) {
  const auto code = static_cast<hv::Code>(number);
  if ((number >> 16) != 0x8000u || !hv::IsEngineCode(code) || hv::ErrorText(code).empty()) return 0;
  return number & 0xFFFFu;
}

QString InternalText(std::uint32_t code) {
  // Two codes have internal texts of their own wording.
  if (code == 863) return QStringLiteral("The type of boundary isn't defined ") + kInternal;
  // A grid of more points than the engine's setting allows is the user's doing, not an internal fault.
  if (code == 877)
    return QStringLiteral("The grid has more points than the limit set in the options (%1 points)")
        .arg(hv::EngineSetting().MaxPoints());
  const std::string_view text = hv::ErrorText(static_cast<hv::Code>(0x80000000u | code));
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())) + QLatin1Char(' ') + kInternal;
}

}  // namespace

bool HasInterfaceText(std::uint32_t code) {
  for (const auto& [first, last] : kInterfaceCodes)
    if (code >= first && code <= last) return true;
  return false;
}

QString EngineErrorText(std::uint32_t number, const QString& description, const TextByNumber& uiText) {
  if (const std::uint32_t code = EngineCodeOf(number)) {
    if (HasInterfaceText(code) && uiText) return uiText(static_cast<std::int32_t>(6000 + code));
    if (HasInterfaceText(code)) {
      const std::string_view text = hv::ErrorText(static_cast<hv::Code>(number));
      return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    return InternalText(code);
  }
  return description.isEmpty() ? kInternal : description;
}

QString EngineErrorText(std::uint32_t number, const QString& description) {
  TextByNumber uiText;
  if (UILanguage()) uiText = [](std::int32_t id) { return UIText(id); };
  return EngineErrorText(number, description, uiText);
}

QString EngineErrorText(const hv::Status& status, const QString& description) {
  if (!description.isEmpty()) return EngineErrorText(status.value(), description);
  const std::string_view text = status.text();
  return EngineErrorText(status.value(), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace mdlGlobal
