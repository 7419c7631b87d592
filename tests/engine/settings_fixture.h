// Keeps the process-wide engine state (settings and module version) as a test
// found it, so that tests which change a setting do not leak into others.
#pragma once

#include <gtest/gtest.h>

#include "engine/hvcompute.h"

namespace hvtest {

class SettingsScope {
 public:
  SettingsScope() : settings_(hv::Setting::SaveState_()), version_(hv::ModuleVersion()) {}
  ~SettingsScope() {
    hv::Setting::RestoreState_(settings_);
    hv::SetModuleVersion(version_);
  }
  SettingsScope(const SettingsScope&) = delete;
  SettingsScope& operator=(const SettingsScope&) = delete;

 private:
  hv::SettingState settings_;
  hv::Text version_;
};

// Base fixture: every test starts from the settings it found and leaves them so.
class SettingsFixture : public ::testing::Test {
 protected:
  hv::Setting& settings() { return hv::EngineSetting(); }

 private:
  SettingsScope scope_;
};

}  // namespace hvtest
