// Included by the test programs of the main program: every number their runs
// ask of the user-interface texts must be there in every interface language,
// and the words of its boxes, of its file dialogs and of its status bar must
// come from a text library (InterfaceTextCheck fails the program at its end
// otherwise).
#pragma once

#include <gtest/gtest.h>

#include "tests/support/interface_texts.h"
#include "tests/support/shown_words.h"
#include "varizove/services/status_messages.h"
#include "varizove/services/text_requests.h"

namespace hvtest {

// What the program's questions and its status bar put before the user, heard
// while it speaks another language than English.
inline void ObserveProgramWords(std::function<void(const ShownText&)> hear) {
  ObserveShownWords(hear);
  if (!hear) return mdlGlobal::ObserveStatusMessages(nullptr);
  mdlGlobal::ObserveStatusMessages([hear = std::move(hear)](const QString& text) {
    if (SpeaksEnglish()) return;
    hear({ShownKind::StatusText, text.toStdString()});
  });
}

inline ::testing::Environment* const kInterfaceTextCheck = ::testing::AddGlobalTestEnvironment(
    new InterfaceTextCheck(&mdlGlobal::ObserveUITextRequests, {}, &ObserveProgramWords,
                           {ShownKind::MessageText, ShownKind::MessageTitle, ShownKind::FileTitle, ShownKind::FileType,
                            ShownKind::StatusText}));

}  // namespace hvtest
