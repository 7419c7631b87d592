// Included by the test programs of the main program: every number their runs
// ask of the user-interface texts must be there in every interface language,
// and the titles and file types of its file dialogs must come from a text
// library (InterfaceTextCheck fails the program at its end otherwise).
#pragma once

#include <gtest/gtest.h>

#include "tests/support/interface_texts.h"
#include "tests/support/shown_words.h"
#include "varizove/services/text_requests.h"

namespace hvtest {

inline ::testing::Environment* const kInterfaceTextCheck =
    ::testing::AddGlobalTestEnvironment(new InterfaceTextCheck(&mdlGlobal::ObserveUITextRequests, {},
                                                               &ObserveShownWords,
                                                               {ShownKind::FileTitle, ShownKind::FileType}));

}  // namespace hvtest
