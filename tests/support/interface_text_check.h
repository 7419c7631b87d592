// Included by the test programs of the main program: every number their runs
// ask of the user-interface texts must be there in every interface language
// (InterfaceTextCheck fails the program at its end otherwise).
#pragma once

#include <gtest/gtest.h>

#include "tests/support/interface_texts.h"
#include "varizove/services/text_requests.h"

namespace hvtest {

inline ::testing::Environment* const kInterfaceTextCheck =
    ::testing::AddGlobalTestEnvironment(new InterfaceTextCheck(&mdlGlobal::ObserveUITextRequests));

}  // namespace hvtest
