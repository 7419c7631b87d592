// The constraints manager without its window: the standards its list
// offers, the collection of its own it loads from the constraints file at
// each opening, the type it shows with that type's rows and columns, the
// rows written back into the collection when the type changes, and the whole
// collection saved on OK. The window binds its list and grid to it; tests
// drive it. The checks of a cell and a row are constraint_rows'.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "base/status.h"
#include "engine/standards/constraints.h"
#include "engine/standards/standard_types.h"

namespace hv {
class Project;
}

namespace frmConstraintsForm {

// One entry of the standards list.
struct StandardChoice {
  int text;  // user-interface text, and its English text
  const char* english;
  hv::hvStandardType type;
};

// The standards the list offers, in this order: all of them for no project
// or a free one; the standard project's own type only (CEN 2003 offering the
// 2004 set).
std::vector<StandardChoice> OfferedStandards(const hv::Project* project);

// What the save on OK came to.
struct ConstraintsSave {
  hv::Status status;
  // Where a damaged file the save replaced went; empty when none was.
  QString keptAs;
  // The user kept a damaged file: nothing was written.
  bool kept = false;
};

class ConstraintsManagerModel {
 public:
  ConstraintsManagerModel();

  // The file into a new collection; whatever was read before a failure
  // goes, so that the manager works on an empty collection. False then.
  bool Load(const QString& file);
  bool Loaded() const { return loaded_; }
  hv::Constraints& Managed() { return *managed_; }
  hv::hvStandardType Type() const { return managed_->Type(); }

  // The rows of the type shown, each as the tab-separated texts the grid
  // adds a row from (in the C locale, the grid's own).
  QStringList RowTexts() const;
  // The grid columns the type shows.
  std::vector<int> Columns() const;

  // The grid's rows (their 43 cell texts) in place of the shown type's
  // constraints, all or nothing; nothing to do while no type is shown.
  [[nodiscard]] bool WriteBack(const std::vector<QStringList>& rows);
  // The rows of `type` are shown from now on.
  void Show(hv::hvStandardType type);

  // The whole collection into `file`. A file that exists but could not be
  // read is replaced only when the user agrees, and is then kept aside;
  // whether it exists is the file system's answer, since the load answers
  // "not found" also for a file of another kind.
  ConstraintsSave Save(const QString& file) const;

 private:
  std::shared_ptr<hv::Constraints> managed_;
  bool loaded_ = false;
};

}  // namespace frmConstraintsForm
