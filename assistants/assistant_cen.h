// AssistantCEN: the CEN lighting-class assistant as its host sees it. The
// host hands it its captions through Ressource, presets the remembered
// answer, calls Start and reads the answer from the public members. The
// object owns its window: loaded hidden with the object, destroyed with it.
#pragma once

#include "assistants/cen_tables.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace hv::cen {

class frmAssistantCEN;

// The controls whose caption Ressource(index, text) sets to the text as it
// stands: (control name, element; -1 for the control itself). Empty for the
// indexes that build their captions around the text (15, 42) and outside 0 to 85.
std::vector<std::pair<QString, int>> CaptionTargets(int index);

class AssistantCEN {
 public:
  explicit AssistantCEN(QChar decimalSeparator = UserDecimalSeparator());
  ~AssistantCEN();
  AssistantCEN(const AssistantCEN&) = delete;
  AssistantCEN& operator=(const AssistantCEN&) = delete;

  // The remembered answer: set code and the index of each grid's choice.
  QString ChoiceCen;
  QString CENClass;
  int optTraCEN = 0;
  int optLumCEN = 0;
  // Requirement values of the class; an empty optional is Empty.
  std::optional<QString> LAve, Uo, Ul, TI, SR, EAve, EMin;
  bool HasCancelled = false;

  // Runs the assistant modally, centred over `frmParent` (over the primary
  // screen without one), and returns after OK or Cancel.
  void Start(QWidget* frmParent = nullptr);

  // Puts `text` into the captions that `index` (0 to 85) names; any other
  // index does nothing. Reading answers an empty text, whatever was put.
  void Ressource(int index, const QString& text);
  QString Ressource(int index) const;

  // What F1 in the window opens (the host's help has the assistant's page).
  void OnHelp(std::function<void()> handler);

  // The window, for a caller that drives or pictures it.
  frmAssistantCEN& Window() { return *form_; }

 private:
  std::unique_ptr<frmAssistantCEN> form_;
};

}  // namespace hv::cen
