// The program's presenter: Qt's dialogs, except that file names are asked
// through the main window's open/save dialog (vedEdiradur::NewPresenter). Tests install
// their scripted presenter instead, so that no dialog blocks them.
#pragma once

#include <QPointer>
#include <QWidget>

#include "controls/commdlg/comm_dlg_ext.h"
#include "platform/widgets/qt_presenter.h"

namespace varizove {

// Sets up `dialog` for `request`: title, filter, folder, name, extension and
// options, no preview, centred over its owner; a cancelled dialog is a
// failure, so that it answers none.
void ConfigureFileDialog(hv::commdlg::CommDlgExt& dialog, const hv::widgets::FileRequest& request);

class ProgramPresenter : public hv::widgets::QtPresenter {
 public:
  ProgramPresenter(hv::commdlg::CommDlgExt& dialog, QWidget* owner) : dialog_(dialog), owner_(owner) {}
  std::optional<QString> File(const hv::widgets::FileRequest& request) override;

 private:
  hv::commdlg::CommDlgExt& dialog_;
  QPointer<QWidget> owner_;
};

}  // namespace varizove
