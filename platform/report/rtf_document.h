// Rich-text files for the report's rich-text boxes: the parsing stage
// (rtf_parser.h) and the step that builds a QTextDocument from its result.
// Sizes are kept as the file gives them: fonts in points, indents, spacing,
// column widths and picture goal sizes in twips, so the document prints at
// the same size on every device (rich_text.h lays it out).
#pragma once

#include <QByteArray>
#include <QString>
#include <QTextDocument>

#include <memory>

namespace hv::report {

// The document of a rich-text file's bytes; none when they are no rich text
// or cannot be read (rtf_parser.h), and none rather than a half-built one.
std::unique_ptr<QTextDocument> ReadRichText(const QByteArray& bytes);

// The same for a file; none when the file is missing, unreadable or over the
// reader's size limit (checked before it is read).
std::unique_ptr<QTextDocument> ReadRichTextFile(const QString& path);

}  // namespace hv::report
