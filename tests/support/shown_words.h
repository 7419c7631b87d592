// The words the widget layer's questions show, handed to the text check in
// its own terms (the check itself links no widget layer).
#pragma once

#include <functional>

#include "platform/widgets/layer_texts.h"
#include "platform/widgets/presenter.h"
#include "tests/support/interface_texts.h"

namespace hvtest {

// Whether the program speaks English now: a program gives the widget layer
// its sentences when it chooses its language.
inline bool SpeaksEnglish() {
  using hv::widgets::LayerText;
  return hv::widgets::LayerTextOf(LayerText::EmptyRefused) == hv::widgets::EnglishLayerText(LayerText::EmptyRefused);
}

// Only what is shown while the program speaks another language than English
// is heard: that is when a fixed English sentence stands out.
inline void ObserveShownWords(std::function<void(const ShownText&)> hear) {
  if (!hear) return hv::widgets::ObserveShownWords(nullptr);
  hv::widgets::ObserveShownWords([hear = std::move(hear)](const hv::widgets::ShownWords& words) {
    if (SpeaksEnglish()) return;
    hear({static_cast<ShownKind>(static_cast<int>(words.kind)), words.text.toStdString()});
  });
}

}  // namespace hvtest
