#include "varizove/mainwindow/program_presenter.h"

namespace varizove {

using namespace hv::commdlg;

void ConfigureFileDialog(CommDlgExt& dialog, const hv::widgets::FileRequest& request) {
  if (!request.title.isEmpty()) dialog.DialogTitle(request.title);
  dialog.Filter(request.filter);
  dialog.FilterIndex(request.filterIndex);
  dialog.InitDir(request.folder);
  dialog.FileName(request.fileName);
  dialog.DefaultExt(request.defaultExtension);
  std::int32_t flags = OFNHideReadOnly;
  if (request.overwritePrompt) flags |= OFNOverwritePrompt;
  if (request.mustExist) flags |= OFNFileMustExist | OFNPathMustExist;
  dialog.flags(flags);
  dialog.CancelError(true);
  // The preview and the placement are shared by every dialog of the thread:
  // each opener sets its own, so that none shows what the last one asked for.
  dialog.ShowPreview(false);
  dialog.NoPreviewRes(QString());
  dialog.Left(0);
  dialog.Top(0);
}

std::optional<QString> ProgramPresenter::File(const hv::widgets::FileRequest& request) {
  ConfigureFileDialog(dialog_, request);
  dialog_.hOwner(owner_);
  const hv::Status shown =
      request.kind == hv::widgets::FileDialogKind::Save ? dialog_.ShowSave() : dialog_.ShowOpen();
  if (!shown.ok()) return std::nullopt;
  return dialog_.FileName();
}

}  // namespace varizove
