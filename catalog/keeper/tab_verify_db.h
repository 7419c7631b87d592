// The Verify DB tab: which catalogue, the folder, and the list of the files
// the catalogue names that the folder lacks.
#pragma once

#include <QWidget>

#include "catalog/keeper/tab_import_db.h"

class QCheckBox;
class QListWidget;

namespace hv::keeper {

class TabVerifyDB : public QWidget {
  Q_OBJECT
 public:
  TabVerifyDB(TabContext context, QWidget* parent = nullptr);

  QCheckBox& MainDB() const { return *chkMainDB_; }
  hv::widgets::TextField& Database() const { return *txtDBNameVerify_; }
  hv::widgets::TextField& Folder() const { return *txtMatrixPathVerify_; }
  QPushButton& VerifyButton() const { return *cmdVerify_; }
  QListWidget& Missing() const { return *lstMatrixNotFound_; }
  void Verify();

 private:
  void Availability();

  TabContext context_;
  QCheckBox* chkMainDB_;
  hv::widgets::TextField* txtDBNameVerify_;
  hv::widgets::TextField* txtMatrixPathVerify_;
  QPushButton* cmdVerify_;
  QListWidget* lstMatrixNotFound_;
  QListWidget* lstFixtureNotFound_;
  QLabel* lblVerify_;
  hv::widgets::ProgressBar* prgVerify_;
};

}  // namespace hv::keeper
