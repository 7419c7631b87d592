// The two project assistants, recorded: each assistant shown is one name in
// `shown`, and runs what a test scripted for it (nothing by default: the
// assistant closes at once).
#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

#include "varizove/lifecycle/project/project_assistants.h"

namespace hvtest {

class RecordingAssistants : public varizove::ProjectAssistants {
 public:
  void frmStandardAssistant(QWidget* /*owner*/) override {
    shown << QStringLiteral("frmStandardAssistant");
    if (onStandard) onStandard();
  }
  void frmSolutionsAssistant(QWidget* /*owner*/) override {
    shown << QStringLiteral("frmSolutionsAssistant");
    if (onSolutions) onSolutions();
  }

  QStringList shown;
  std::function<void()> onStandard;
  std::function<void()> onSolutions;
};

}  // namespace hvtest
