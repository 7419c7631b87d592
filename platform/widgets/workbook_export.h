// Spreadsheet export of the grids: an .xlsx workbook of one sheet, written by
// libxlsxwriter into a private temporary folder and put in place by the
// storage layer's atomic writer, so that a failure at any point leaves no
// partial workbook and any file that was there untouched.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

#include "base/status.h"
#include "platform/widgets/spread_model.h"

namespace hv::widgets {

// A sheet name the .xlsx format accepts, made from any text: each of
// [ ] : * ? / \ becomes "_", a leading or trailing apostrophe is dropped, an
// empty name becomes "Sheet1", the name is cut to 31 characters, and a name
// equal, letter case aside, to one of `used` gets " (2)", " (3)", ... with
// the name shortened so that the whole stays within 31 characters.
QString CleanSheetName(const QString& name, const QStringList& used = {});

// Success, or failure with its reason in plain English (a caller shows it
// after its own "Export : ").
struct [[nodiscard]] WorkbookOutcome {
  bool ok = true;
  QString reason;
  bool stopped = false;  // stopped on request: nothing written, nothing to say
};

// Told after each row written, with the rows done and all of them; false
// stops the writing.
using RowProgress = std::function<bool(std::int64_t done, std::int64_t total)>;

// Writes `rows` to `path` as a workbook of one sheet named `sheetName`
// (cleaned first): numbers as numbers with their decimals as number format
// (a number that is not finite as its text), texts as texts, empty cells left
// out. A file at `path` is replaced. Stopped by `progress`, it leaves no
// file and the one there before untouched.
WorkbookOutcome WriteWorkbook(const QString& path, const QString& sheetName, const SheetRows& rows,
                              const RowProgress& progress = {});

// WriteWorkbook off the window's thread, under a window counting the rows
// with Cancel (RunJobWithWindow, titled `title`).
WorkbookOutcome WriteWorkbookWithWindow(const QString& path, const QString& sheetName, SheetRows rows,
                                        const QString& title, const QString& cancel);

// Why a file could not be written, for a status of the atomic file writer:
// "access denied", "the folder does not exist"... or the code in hexadecimal.
QString StorageReason(const hv::Status& status);

}  // namespace hv::widgets
