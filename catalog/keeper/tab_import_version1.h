// The Import Version 1 tab: the ".lum" and ".flu" files, the matrix folder
// and the import with its questions and progress.
#pragma once

#include <QWidget>

#include "catalog/keeper/tab_import_db.h"

namespace hv::keeper {

class TabImportVersion1 : public QWidget {
  Q_OBJECT
 public:
  TabImportVersion1(TabContext context, QWidget* parent = nullptr);

  hv::widgets::TextField& LumFile() const { return *txtLumFile_; }
  hv::widgets::TextField& FluFile() const { return *txtFluFile_; }
  hv::widgets::TextField& MatrixPath() const { return *txtMatrixPath_; }
  QPushButton& ImportButton() const { return *cmdImportVer_; }
  void Import();

 private:
  void BrowseFile(hv::widgets::TextField& field, const QString& filter, const QString& mark);

  TabContext context_;
  hv::widgets::TextField* txtLumFile_;
  hv::widgets::TextField* txtFluFile_;
  hv::widgets::TextField* txtMatrixPath_;
  QPushButton* cmdImportVer_;
  QLabel* lblProgress_;
  hv::widgets::ProgressBar* prgFixture_;
};

}  // namespace hv::keeper
