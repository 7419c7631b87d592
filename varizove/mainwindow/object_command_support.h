// What the object commands, the tree popups and the group-edition bar share:
// the window's tree, CAD link and project (a failure when one is missing) and
// the groups of a configuration with their node kind.
#pragma once

#include <QString>

#include "engine/project/configuration.h"
#include "engine/project/project.h"
#include "varizove/mainwindow/command_support.h"
#include "varizove/mainwindow/object_dialogs.h"
#include "varizove/mainwindow/ved_ediradur.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"
#include "varizove/sheets/collection_ops.h"

namespace varizove::objects {

using commands::Cad;
using commands::Project;
using commands::Tree;

// The dialogs the object commands open.
inline ObjectDialogs& Dialogs(vedEdiradur& w) { return commands::WindowParts::Dialogs(w); }

inline std::shared_ptr<hv::Configuration> ConfigurationOf(vedEdiradur& w, std::int32_t cfg) {
  return mdlGlobal::ValueOrThrow(Project(w).Configurations()->ItemFromID(cfg));
}

inline std::shared_ptr<hv::GroupsLuminaires> GroupsOf(vedEdiradur& w, std::int32_t cfg) {
  return ConfigurationOf(w, cfg)->GroupsLuminaires();
}

inline QString GroupsKey(std::int32_t cfg) { return QStringLiteral("GRPS_") + QString::number(cfg); }
inline QString GroupPrefix(std::int32_t cfg) {
  return QStringLiteral("GRP_") + QString::number(cfg) + QLatin1Char('#');
}

// The nodes of the groups of configuration `cfg`, labelled with `label`.
inline mdlCollection::NodeKind GroupKind(std::int32_t cfg, const QString& label) {
  return {GroupPrefix(cfg), label, QStringLiteral("GRP"), {}, {}, {}};
}

}  // namespace varizove::objects
