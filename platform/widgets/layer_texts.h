// The sentences the platform layers say to the user on their own (the
// refusals of their fields, the data grid's questions, why a file was not
// written, the count of an export's progress window) in the program's
// language. The platform layers link no text library: a program that has one
// hands them its sentences (SetLayerText) when it chooses its language. Until
// then, and in programs that never do, they are the English below.
#pragma once

#include <QString>

namespace hv::widgets {

enum class LayerText {
  // Field refusals (field_rules.h, the data grid, the property browser).
  EmptyRefused,      // "An empty field is not accepted."
  TypedRefused,      // "“%1” is not accepted." (%1: the text typed)
  WholeRange,        // "Type a whole number from %1 to %2."
  NumberNoDecimals,  // "Type a number from %1 to %2 with no decimals."
  NumberOneDecimal,  // "Type a number from %1 to %2 with at most 1 decimal."
  NumberDecimals,    // "Type a number from %1 to %2 with at most %3 decimals."
  DecimalSeparator,  // "The decimal separator is “%1”."
  Captioned,         // "%1: %2" (%1: the field's caption, %2: the refusal)
  OneOrZero,         // "Type 1 or 0."
  CharTooLong,       // "“%1” is refused: the text takes at most %2 characters."
  CharWhole,         // "“%1” is refused: type a whole number (digits, a minus sign first)."
  CharNumber,        // "“%1” is refused: type a number (digits, one decimal separator, a minus sign first)."
  // The data grid's own messages.
  RowGone,           // "The row no longer exists."
  RowNotStored,      // "The row could not be stored."
  DeleteOneRow,      // "Delete the selected row?"
  DeleteRows,        // "Delete the %1 selected rows?"
  RowsNotDeleted,    // "The rows could not be deleted."
  // Why a file was not written (StorageReason, the workbook export).
  FolderMissing,     // "the folder does not exist"
  AccessDenied,      // "access denied"
  DiskFull,          // "the disk is full"
  WriteRefused,      // "the disk refused a write"
  DiskFullBecause,   // "the disk is full (%1)" (%1: the library's own words)
  NoScratchFolder,   // "no temporary folder could be made (%1)" (%1: the system's words)
  NotReadBack,       // "the workbook written could not be read back"
  WrittenIncompletely,  // "the workbook was written incompletely (the disk may be full)"
  // Why a report's file was not written (the report layer); %1 the file.
  ReportFolderMissing,  // "The folder of \"%1\" does not exist."
  ReportAccessDenied,   // "\"%1\" cannot be written: access denied."
  ReportDiskFull,       // "\"%1\" cannot be written: the disk is full."
  ReportNotWritten,     // "\"%1\" could not be written."
  ReportNoPages,        // "The report has no pages to write."
  ReportNotJoined,      // "The parts of the report could not be joined: %1"
  ReportNotPainted,     // "The pages of the report could not be painted."
  // The report viewer's own message when a report gives no pages.
  ReportNotRun,         // "The report could not be run: %1" (%1: why)
  ReportGaveNoPages,    // "The report gave no pages."
  ReportTitle,          // "Report" (the message's title)
  // Why a report's run failed (the report layer's own causes).
  ReportStoppedAfter,   // "The report stopped after %1 pages"
  ReportAlreadyRunning, // "The report is already running"
  ReportControlNotDrawn,  // "The control could not draw itself"
  UnknownError,         // "Unknown error"
  // The count of the workbook export's progress window.
  RowCount,          // "Row %1 of %2"
  // Causes every layer may give.
  ReadOnly,             // "the disk or folder is read-only"
  ReportReadOnly,       // "\"%1\" cannot be written: the disk or folder is read-only."
  NoMemoryOrResources,  // "not enough memory or other resources of the system"
  NoThread,             // "the system could not start the work" (a job whose thread cannot start)
  NoMemory,             // "not enough memory" (a job that ran out of it)
  Count_             // the number of sentences, not one of them
};

// The sentence said now for `which`.
QString LayerTextOf(LayerText which);

// The sentence a program that sets none says (English).
QString EnglishLayerText(LayerText which);

// Says `text` from now on for `which`; an empty text goes back to English, so
// that a library's missing text never leaves a refusal blank.
void SetLayerText(LayerText which, const QString& text);

// Every sentence back to English.
void ResetLayerTexts();

// `text` said of the field captioned `caption`: "Lanes: ..." (Captioned; the
// text alone without a caption).
QString CaptionedText(const QString& caption, const QString& text);

}  // namespace hv::widgets
