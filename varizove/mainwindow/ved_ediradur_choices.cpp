// The main window's toolbar choices: the average method shown, the template
// list, the report zoom and language, and the result precision.
#include "engine/project/project.h"
#include "varizove/mainwindow/ved_ediradur.h"

namespace varizove {

void vedEdiradur::UpdateInternalAverage() {
  if (!masterProject) return;
  // The flag goes down on every path: a failed selection must not leave the
  // average choice deaf to the user.
  struct Internal {
    bool& flag;
    explicit Internal(bool& f) : flag(f) { flag = true; }
    ~Internal() { flag = false; }
  } internal(bInternalAverage);
  ToolComboListIndex(QStringLiteral("ID_General"), QStringLiteral("ID_Average"), masterProject->AverageMethod() - 1);
}

}  // namespace varizove
