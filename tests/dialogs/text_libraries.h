// A test suite whose windows read their captions from the English text
// library and the default branding library built beside the program.
#pragma once

#include <gtest/gtest.h>

#include "varizove/services/app_state.h"

class WithTextLibraries : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(mdlGlobal::CreateUILanguage(QStringLiteral("UK"), HV_BIN_DIR).ok());
    ASSERT_TRUE(mdlGlobal::CreateBrandingCompany(QStringLiteral("Orvik"), HV_BIN_DIR).ok());
  }
  static void TearDownTestSuite() { mdlGlobal::ReleaseTextObjects(); }
};
