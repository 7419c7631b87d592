/*
 * Keeps the constraints collection behind the manager window, from loading the file to saving it.
 * Load fills it, Show sets the type that Type, RowTexts, Columns and WriteBack then work on, and
 * Save writes it out. Save depends on whether the last Load succeeded.
 */
#include "varizove/dialogs/constraints_manager_model.h"

#include <QLocale>

#include <array>
#include <filesystem>

#include "engine/project/project.h"
#include "varizove/dialogs/constraint_rows.h"
#include "varizove/services/damaged_file.h"

namespace frmConstraintsForm {

namespace {

constexpr std::array<StandardChoice, 6> kStandards{{
    {416, "C.I.E. 30.2", hv::hvCIE30_2Standard},
    {418, "BS5489 : 1992 Part 2", hv::hvBS2Standard},
    {419, "BS5489 : 1992 Part 3", hv::hvBS3Standard},
    {420, "BS5489 : 1992 Part 10", hv::hvBS10Standard},
    {429, "C.I.E.140", hv::hvCIE140Standard},
    {417, "C.E.N. : 2003", hv::hvCEN2004Standard},
}};

// The grid keeps its cells in the C locale and shows them in the user's.
const QLocale& CellLocale() {
  // RowTexts and WriteBack must share this locale, or decimal separators written by one could be
  // misread by the other.
  static const QLocale c = QLocale::c();
  return c;
}

}  // namespace

// A standard that cannot be read leaves the type undefined, so the full list is offered. A project
// of hvCENStandard gets just the hvCEN2004Standard entry.
std::vector<StandardChoice> OfferedStandards(const hv::Project* project) {
  hv::hvStandardType type = hv::hvUndefinedStandard;
  if (project && project->IsAStandard()) {
    if (const auto standard = project->Standard(); standard.ok() && *standard) type = (*standard)->Type();
  }
  std::vector<StandardChoice> offered;
  for (const StandardChoice& choice : kStandards) {
    if (type == hv::hvUndefinedStandard || type == choice.type ||
        (choice.type == hv::hvCEN2004Standard && type == hv::hvCENStandard))
      offered.push_back(choice);
  }
  return offered;
}

ConstraintsManagerModel::ConstraintsManagerModel() : managed_(hv::Constraints::Create()) {}

bool ConstraintsManagerModel::Load(const QString& file) {
  // Load replaces the collection object, so a reference obtained from Managed() earlier must not
  // be used afterwards.
  managed_ = hv::Constraints::Create();
  loaded_ = managed_->Load(file.toStdU16String()).ok();
  if (!loaded_) managed_ = hv::Constraints::Create();
  return loaded_;
}

QStringList ConstraintsManagerModel::RowTexts() const {
  QStringList rows;
  const std::int32_t count = managed_->Count().value_or(0);
  for (std::int32_t i = 0; i < count; ++i) {
    if (const auto item = managed_->Item(i); item.ok()) rows << frmConstraintsRows::RowText(**item, CellLocale());
  }
  return rows;
}

std::vector<int> ConstraintsManagerModel::Columns() const { return frmConstraintsRows::VisibleColumns(Type()); }

bool ConstraintsManagerModel::WriteBack(const std::vector<QStringList>& rows) {
  if (Type() == hv::hvUndefinedStandard) return true;
  return frmConstraintsRows::WriteBack(*managed_, rows, CellLocale()).ok();
}

// Call WriteBack for the old type first: afterwards the grid's rows would replace the constraints
// of the new one.
void ConstraintsManagerModel::Show(hv::hvStandardType type) { managed_->Type(type); }

ConstraintsSave ConstraintsManagerModel::Save(const QString& file) const {
  const auto save = [&] { return managed_->Save(file.toStdU16String()); };
  std::error_code error;
  // With the error code, a failed existence check answers false instead of throwing, and the save
  // goes ahead directly.
  if (loaded_ || !std::filesystem::exists(std::filesystem::path(file.toStdU16String()), error)) return {save(), {}};
  const mdlGlobal::DamagedReplacement replaced =
      mdlGlobal::ReplaceDamaged(file, hv::Status(hv::Code::STG_E_DOCFILECORRUPT), save);
  // The corrupt status passed in coming back with no kept-aside path marks the case where nothing
  // was replaced.
  const bool kept = replaced.keptAs.isEmpty() && replaced.status == hv::Code::STG_E_DOCFILECORRUPT;
  return {replaced.status, replaced.keptAs, kept};
}

}  // namespace frmConstraintsForm
