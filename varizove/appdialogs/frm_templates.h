// frmTemplates: the report templates manager. It edits a copy of the main
// window's templates: add, delete and rename a template and switch the
// sections of the selected one. OK saves the copy to the templates file,
// installs it as the main window's templates and clears Cancel; Cancel only
// hides the dialog (Cancel stays true).
#pragma once

#include <QDialog>

#include <array>
#include <memory>
#include <optional>

#include "varizove/lifecycle/templates/templates.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace mdlGlobal {

class OptionsHost;

// The fifteen switches in the order of the file, with their label and group
// texts.
struct TemplateSwitch {
  bool hv::lifecycle::Template::*field;
  int label;
  int group;
};
const std::array<TemplateSwitch, 15>& TemplateSwitches();

// A template name as the templates file can store it (its names are in the
// Windows-1252 code page): the characters it cannot store, each once in the
// order typed, and the nearest name it can store, for the user to type
// instead. There each such letter becomes the nearest one the file holds:
// "ő" and "ű" become "ö" and "ü", as Hungarian is written where the first
// are missing; another letter loses the mark the file lacks ("č" becomes
// "c") or its stroke ("ł" becomes "l"); any other character is left out.
struct StorableName {
  QString refused;
  QString suggested;  // the name itself when nothing is refused
};
StorableName StorableTemplateName(const QString& name);

class frmTemplates : public QDialog {
 public:
  frmTemplates(OptionsHost& host, QWidget* owner = nullptr);
  ~frmTemplates() override;

  QListWidget* lstTemplates;
  QPushButton* cmdNew;
  QPushButton* cmdRename;
  QPushButton* cmdDelete;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;
  // The switches of the selected template, in the order of TemplateSwitches.
  std::array<QCheckBox*, 15> chkSwitches{};
  bool Cancel = true;

  // The buttons' work (also for tests).
  void NewTemplate();
  void RenameTemplate();
  void DeleteTemplate();
  void OK();

  const hv::lifecycle::Templates& Edited() const { return *edited_; }

 protected:
  // F1: the page of the templates manager.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FillList(int select);
  void ShowSelected();
  hv::lifecycle::Template* Selected();
  // A name the user gives for a template: none on Cancel, an empty name, or
  // one already used by another template (which is then said).
  std::optional<QString> AskName(const QString& title, const QString& current, int except);

  OptionsHost& host_;
  std::unique_ptr<hv::lifecycle::Templates> edited_;
  bool showing_ = false;
};

}  // namespace mdlGlobal
