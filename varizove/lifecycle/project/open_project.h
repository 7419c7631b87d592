// The New/Open control of the main window (hvOpen): runs the New/Open dialog
// and keeps the user's choice for its caller.
#pragma once

#include <QString>

#include <cstdint>

#include "varizove/dialogs/frm_open.h"

class QWidget;

namespace varizove {

class OpenProject {
 public:
  explicit OpenProject(mdlGlobal::OpenContext context = {}) : context_(context) {}

  // Whether the dialog offers its "New" tab (default true).
  bool NewVisible() const { return newVisible_; }
  void NewVisible(bool value) { newVisible_ = value; }
  // The folder the dialog starts in.
  const QString& Path() const { return path_; }
  void Path(const QString& value) { path_ = value; }
  // What the dialog handed back: 0 nothing chosen, 1 a new project (Filename
  // is its project-type key), 2 an existing file, 3 a recent file (Filename
  // is its full path).
  std::int32_t TypeOfProject() const { return typeOfProject_; }
  const QString& Filename() const { return filename_; }

  // What the dialog takes from the settings.
  void Context(const mdlGlobal::OpenContext& context) { context_ = context; }

  // Shows the dialog modally over `owner` and keeps its choice. Without the
  // "New" tab the dialog opens on "Existing". TypeOfProject is 0 from the
  // start, so a dialog that cannot be shown (its folder cannot be listed, or
  // anything else failed) beeps and leaves no choice at all.
  void OpenDlg(QWidget* owner);

 private:
  mdlGlobal::OpenContext context_;
  bool newVisible_ = true;
  QString path_;
  QString filename_;
  std::int32_t typeOfProject_ = 0;
};

}  // namespace varizove
