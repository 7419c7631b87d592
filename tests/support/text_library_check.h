// Included by the test programs of the programs besides the main one (the
// catalogue manager): every number their runs ask of a text library must be
// there in every language of that library, and the words of their boxes and
// file dialogs must come from one (InterfaceTextCheck fails the program at its
// end otherwise).
#pragma once

#include <gtest/gtest.h>

#include "tests/support/interface_texts.h"
#include "tests/support/shown_words.h"

namespace hvtest {

inline ::testing::Environment* const kTextLibraryCheck = ::testing::AddGlobalTestEnvironment(
    new InterfaceTextCheck({}, {}, &ObserveShownWords,
                           {ShownKind::MessageText, ShownKind::MessageTitle, ShownKind::FileTitle, ShownKind::FileType}));

}  // namespace hvtest
