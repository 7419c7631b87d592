// An open/save file dialog with a chosen position and an optional read-only
// pane that previews the beginning of the selected file.
#pragma once

#include <QFileDialog>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

#include "base/status.h"

class QPlainTextEdit;
class QWidget;

namespace hv::commdlg {

using hv::Code;
using hv::Status;

// Dialog options as the callers pass them (the values of the window system's
// open-file-name option bits).
enum CdlgExt_Flags : std::int32_t {
  OFNReadOnly = 1,
  OFNOverwritePrompt = 2,
  OFNHideReadOnly = 4,
  OFNNoChangeDir = 8,
  OFNHelpButton = 16,
  OFNEnableHook = 32,
  OFNNoValidate = 256,
  OFNAllowMultiselect = 512,
  OFNExtensionDifferent = 1024,
  OFNPathMustExist = 2048,
  OFNFileMustExist = 4096,
  OFNCreatePrompt = 8192,
  OFNShareAware = 16384,
  OFNNoReadOnlyReturn = 32768,
  OFNNoLongNames = 262144,
  OFNexplorer = 524288,
  OFNNoDereferenceLinks = 1048576,
  OFNLongNames = 2097152,
};

// The failure of ShowOpen / ShowSave ("invalid procedure call or argument").
constexpr Code kInvalidProcedureCall = Code::E_INVALIDARG;

// Longest file name the dialog takes in, and the size of the preview read.
constexpr int kMaxFileName = 260;
constexpr int kPreviewLimit = 32000;

class CommDlgExt {
 public:
  CommDlgExt();
  ~CommDlgExt();

  // Left, Top, ShowPreview and NoPreviewRes are also written to the dialog
  // state shared by every object of the thread: a dialog uses the values
  // written last, by whichever object.
  bool ShowPreview() const { return showPreview_; }
  void ShowPreview(bool value);
  QString NoPreviewRes() const { return noPreviewRes_; }
  void NoPreviewRes(const QString& value);
  bool CancelError() const { return cancelError_; }
  void CancelError(bool value) { cancelError_ = value; }
  QWidget* hOwner() const { return owner_; }
  void hOwner(QWidget* value) { owner_ = value; }
  // Reads back the value written, without the options the dialog adds.
  std::int32_t flags() const { return flags_; }
  void flags(std::int32_t value) { flags_ = value; }
  // While never set, the dialog keeps its own caption.
  QString DialogTitle() const { return dialogTitle_.value_or(QString()); }
  void DialogTitle(const QString& value) { dialogTitle_ = value; }
  QString DefaultExt() const { return defaultExt_; }
  void DefaultExt(const QString& value) { defaultExt_ = value; }
  QString FileName() const { return fileName_; }
  void FileName(const QString& value) { fileName_ = value; }
  // "Text|pattern|Text|pattern", patterns separated by ";".
  QString Filter() const { return filter_; }
  void Filter(const QString& value) { filter_ = value; }
  // 1-based entry of Filter chosen when the dialog opens; not read back.
  std::int32_t FilterIndex() const { return filterIndex_; }
  void FilterIndex(std::int32_t value) { filterIndex_ = value; }
  // Empty: the folder that holds this library.
  QString InitDir() const { return initDir_; }
  void InitDir(const QString& value) { initDir_ = value; }
  std::int32_t Left() const { return left_; }
  void Left(std::int32_t value);
  std::int32_t Top() const { return top_; }
  void Top(std::int32_t value);

  // Show the modal dialog; on success FileName holds the chosen file. A
  // dialog ended without a file fails with kInvalidProcedureCall when
  // CancelError is set, else returns normally with FileName unchanged.
  // A FileName longer than 260 characters fails before any dialog.
  [[nodiscard]] Status ShowOpen();
  [[nodiscard]] Status ShowSave();

 private:
  Status Show(bool save);

  bool showPreview_ = false;
  QString noPreviewRes_;
  bool cancelError_ = false;
  QPointer<QWidget> owner_;
  std::int32_t flags_ = 0;
  std::optional<QString> dialogTitle_;
  QString defaultExt_;
  QString fileName_;
  QString filter_;
  std::int32_t filterIndex_ = 0;
  QString initDir_;
  std::int32_t left_ = 0;
  std::int32_t top_ = 0;
};

// The dialog's companion routines: placement, the preview pane and the
// mapping of the callers' filters and options onto the toolkit's dialog.
namespace CdlgMoule {

// The values the dialog reads, one set per thread.
struct SharedDialogState {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  bool ShowPreview = false;
  QString NoPreviewRes;
  QPointer<QPlainTextEdit> Pane;
  QString LastPath;  // the path last selected
};
SharedDialogState& Shared();

// Rounds to the nearest integer, halves to even.
int RoundHalfEven(double value);

// The dialog's new frame: widened by 100 pixels with the preview; placed at
// (left, top) when both are non-zero, else centred over the owner's frame or,
// without owner, over the screen, using the width before widening.
QRect PlaceDialog(const QRect& dialog, const std::optional<QRect>& owner, const QRect& screen,
                  bool showPreview, std::int32_t left, std::int32_t top);

// The toolkit's name filters for "Text|pattern|..." (incomplete pairs are
// dropped; "*.*" matches every file as it does for the callers).
QStringList NameFilters(const QString& filter);

// The default suffix for a default extension such as "*.ies" or ".ies".
QString DefaultSuffix(const QString& defaultExt);

struct DialogSetup {
  QFileDialog::AcceptMode acceptMode;
  QFileDialog::FileMode fileMode;
  QFileDialog::Options options;
  friend bool operator==(const DialogSetup&, const DialogSetup&) = default;
};
// The toolkit's modes and options for the callers' option bits.
DialogSetup MapFlags(std::int32_t flags, bool save);

// What the preview pane shows for a selected path: nothing (the pane keeps
// its text) for an empty path; empty for a folder, a missing path, a file of
// 0 bytes or a path too long; else the first 32,000 bytes decoded as CP1252
// up to the first NUL, one byte fewer when a read of that many meets an
// end-of-file mark (byte 26); the no-preview text when that fails too.
std::optional<QString> PreviewText(const QString& path, const QString& noPreviewRes);

// CP1252 bytes as text.
QString DecodeCp1252(const QByteArray& bytes);

// The dialog's hooks: placement and pane when it opens, preview on every
// selection change, the pane's end when it closes.
void InitDialog(QFileDialog& dialog, QWidget* owner);
void SelectionChanged(const QString& path);
void DestroyDialog();

}  // namespace CdlgMoule

}  // namespace hv::commdlg
