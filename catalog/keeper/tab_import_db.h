// The Import DB tab: the other catalogue and the two sets of folders, the
// table boxes, and the import with its progress.
#pragma once

#include <QWidget>

#include <array>

#include "catalog/db/catalog_db.h"
#include "catalog/keeper/keeper_model.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace hv::widgets {
class ProgressBar;
class TextField;
}  // namespace hv::widgets

namespace hv::keeper {

// What the bulk tabs read of the main window.
struct TabContext {
  hv::catalog::Connection& db;
  const KeeperTexts& texts;
  const QString& databaseName;  // the open catalogue's file
  const bool& maintainer;
};

// Asks the presenter for a catalogue file (the data folder first) and tries
// to open it read-only: the chosen path, or none when cancelled, when it is
// the open catalogue, or when it does not open (a box says so).
std::optional<QString> ChooseOtherCatalogue(const QString& mainDatabase);

class TabImportDB : public QWidget {
  Q_OBJECT
 public:
  // The fields in the order of their captions: the main catalogue's matrix,
  // picture and catalogue folders, the other database, its three folders.
  enum Field { MatrixMain, PictureMain, CatalogMain, Database, MatrixOther, PictureOther, CatalogOther };

  TabImportDB(TabContext context, QWidget* parent = nullptr);

  hv::widgets::TextField& FieldAt(Field f) const { return *fields_[f]; }
  QPushButton& ImportButton() const { return *cmdImportDB_; }
  hv::widgets::ProgressBar& Progress() const { return *prgImportDB_; }
  void Browse(Field f);
  void Import();

 private:
  TabContext context_;
  std::array<hv::widgets::TextField*, 7> fields_{};
  std::array<QCheckBox*, 4> tables_{};
  QPushButton* cmdImportDB_;
  hv::widgets::ProgressBar* prgImportDB_;
  QLabel* lblProgressImport_;
};

}  // namespace hv::keeper
