// The New/Open dialog: a new project of one of the project types, a project
// file found by browsing, or a recent project file. It opens nothing itself:
// its owner prepares it, shows it modally and reads TypeOfProject and
// Filename back. The decisions are frm_open_model.h's.
#pragma once

#include <QDialog>
#include <QString>

#include <memory>

#include "platform/widgets/image_list.h"
#include "platform/widgets/spread_model.h"
#include "varizove/dialogs/frm_open_model.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSettings;

namespace hv::widgets {
class IconList;
class SpreadGrid;
class TabControl;
}  // namespace hv::widgets

namespace mdlGlobal {

// What the dialog takes from the main window and the settings.
struct OpenContext {
  bool showDraft = false;
  bool showLocal = true;
  bool localByDefault = true;
  // The recent files are read from here (the program's settings when null).
  QSettings* settings = nullptr;
};

// A 32 by 32 picture of a project type, drawn for its key.
QPixmap ProjectTypePicture(const QString& key);

class frmOpen : public QDialog, private hv::widgets::SpreadEvents {
  Q_OBJECT

 public:
  explicit frmOpen(const OpenContext& context, QWidget* owner = nullptr);
  ~frmOpen() override;

  static constexpr int kHelpContext = 32000;

  // The place to go back to when a newly chosen place cannot be read.
  QString DrivePrev;
  int TypeOfProject() const { return choice_.TypeOfProject; }
  QString Filename() const { return choice_.Filename; }

  // The owner's preparation: without the New tab the Existing tab is chosen
  // and the New tab hidden; the browsing controls go to `folder`; no choice
  // is held. False, with the lists where they were, when `folder` cannot be
  // listed.
  [[nodiscard]] bool Prepare(bool newVisible, const QString& folder);

  // The Existing tab's browsing: another place (back to DrivePrev when it
  // cannot be read) and another folder.
  void ChoosePlace(const QString& place);
  void ChooseFolder(const QString& folder);
  QString Folder() const { return folder_; }

  hv::widgets::TabControl& tabOpen() { return *tabOpen_; }
  hv::widgets::TabControl& tabNew() { return *tabNew_; }
  hv::widgets::IconList& lstNewIntl() { return *intl_; }
  hv::widgets::IconList& lstNewLocal() { return *local_; }
  QComboBox& cboDrive() { return *drive_; }
  QListWidget& lstDir() { return *dir_; }
  QListWidget& lstFile() { return *file_; }
  QLineEdit& txtFilename() { return *name_; }
  QComboBox& cboType() { return *type_; }
  hv::widgets::SpreadGrid& lstRecents() { return *recents_; }
  QLabel& lblBanner() { return *banner_; }
  QPushButton& cmdOpen() { return *open_; }
  QPushButton& cmdCancel() { return *cancel_; }

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* NewPage();
  QWidget* ExistingPage();
  QWidget* RecentPage();
  void FillRecents();
  void Activate();
  void TabChanged(const QString& key);
  void FileClicked(const QString& name, bool end);
  void ShowOpen();
  // Every cell of the Recent rows black on white.
  void PlainRecentCells();
  void Finish();
  // hv::widgets::SpreadEvents
  void Clicked(int col, int row) override;
  void DoubleClicked(int col, int row) override;
  void ActiveCellMoving(int col, int row, int newCol, int newRow, bool& cancel) override;

  OpenContext context_;
  OpenChoice choice_;
  HeadingSort sort_;
  QString folder_;
  QStringList places_;
  hv::widgets::ImageList images_;
  QLabel* banner_;
  hv::widgets::TabControl* tabOpen_;
  hv::widgets::TabControl* tabNew_;
  hv::widgets::IconList* intl_;
  hv::widgets::IconList* local_;
  QComboBox* drive_;
  QListWidget* dir_;
  QLabel* folderLabel_;
  QListWidget* file_;
  QLineEdit* name_;
  QComboBox* type_;
  hv::widgets::SpreadGrid* recents_;
  QPushButton* open_;
  QPushButton* cancel_;
};

}  // namespace mdlGlobal
