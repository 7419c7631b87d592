// What the About box's system information shows: the facts a support request
// needs about this installation, as plain "name: value" lines that the user
// can copy into a message.
#pragma once

#include <QString>

#include "varizove/services/app_settings.h"

namespace mdlGlobal {

struct SystemFacts {
  QString program;         // the brand's name
  QString version;         // the program's version
  QString settingsFile;    // the settings file read at start
  AppSettings settings;    // the settings in use
  QString programFolder;   // where the program and its libraries lie
  QString dataFolder;      // the per-user data folder
};

// The facts of this process: the program's version, the settings file and the
// settings as stored in it, the program and data folders.
SystemFacts CurrentSystemFacts();

// The text shown and copied: the program and its version, the operating
// system, the versions of Qt and of the libraries the suite uses (each as
// loaded, with the version it was built with where the two can differ), the
// settings file, the languages, and the catalogue, files and folders in use.
QString SystemInformation(const SystemFacts& facts);

}  // namespace mdlGlobal
