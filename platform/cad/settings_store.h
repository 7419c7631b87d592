// Values a caller writes into the drawing or the control and reads back, kept
// by name and otherwise not interpreted (the preparation defaults of the CAD
// link: a number with a real, a real, the four-value setting, an object...).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/cad/entity.h"

namespace hv::cad {

using SettingValue =
    std::variant<std::monostate, std::int64_t, double, std::vector<double>, ObjectId>;

class SettingsStore {
 public:
  void Set(std::string_view name, SettingValue value) {
    values_[std::string(name)] = std::move(value);
  }
  // The value stored under the name; std::monostate when there is none.
  SettingValue Get(std::string_view name) const {
    const auto it = values_.find(name);
    return it == values_.end() ? SettingValue{} : it->second;
  }

 private:
  std::map<std::string, SettingValue, std::less<>> values_;
};

}  // namespace hv::cad
