// The main window's command dispatcher: the table of tool names and their
// commands, filled by area (commands_*.cpp, object_commands.cpp).
#include "varizove/mainwindow/ved_ediradur.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/status_messages.h"

namespace varizove {

bool vedEdiradur::AddToolCommand(const QString& name, ToolCommand command) {
  for (const auto& [known, unused] : commands_)
    if (known == name) return false;
  commands_.emplace_back(name, std::move(command));
  return true;
}

QStringList vedEdiradur::ToolCommandNames() const {
  QStringList names;
  for (const auto& [name, unused] : commands_) names << name;
  return names;
}

void vedEdiradur::DispatchTool(const QString& tool) {
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [&] {
    mdlGlobal::ShowMessage(QString(), mdlGlobal::kClear);
    const QString name = tool;  // read once
    for (const auto& [known, command] : commands_) {
      if (known != name) continue;
      command(*this, name);
      return;
    }
  });
}

void vedEdiradur::RegisterCommands() {
  // By area, each in its own file; the names are distinct, so the order only
  // decides how the table lists them.
  RegisterFileCommands();
  RegisterModeCommands();
  RegisterSolutionCommands();
  RegisterViewCommands();
  RegisterReportCommands();
  RegisterWindowCommands();
  RegisterResultCommands();
  RegisterObjectCommands();
}

}  // namespace varizove
