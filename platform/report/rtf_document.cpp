/*
 * Turns the bytes of a rich-text file into a QTextDocument. rtf::Parse yields a list of blocks,
 * and Builder walks it once in order with a cursor: a paragraph becomes a text block, and
 * successive table rows become one table. A picture that cannot be decoded fails the whole build,
 * and the caller gets null instead of a partial document. Measures arrive in twips and are divided
 * by kTwipsPerPixel on their way into the text formats.
 */
#include "platform/report/rtf_document.h"

#include <QFile>
#include <QImage>
#include <QTextCursor>
#include <QTextTable>
#include <QUrl>

#include <span>

#include "base/ordinary_file.h"
#include "platform/report/fonts.h"
#include "platform/report/rtf_parser.h"

namespace hv::report {
namespace {

// Text documents measure margins, fixed column widths and image sizes in
// pixels of 96 dots per inch and scale them to the device they lay out on.
constexpr double kTwipsPerPixel = 15.0;

// Keeps references to both documents, so it must not outlive them. The target has to be empty, as
// the first paragraph takes the block that a new document starts with.
class Builder {
 public:
  Builder(const rtf::Document& source, QTextDocument& target) : source_(source), target_(target) {}

  bool Build() {
    QTextCursor cursor(&target_);
    // One edit: the document lays itself out once, not after every insertion.
    cursor.beginEditBlock();
    bool blockFree = true;  // the cursor's block holds nothing yet
    const auto& blocks = source_.blocks;
    for (std::size_t i = 0; i < blocks.size();) {
      if (const auto* paragraph = std::get_if<rtf::Paragraph>(&blocks[i])) {
        // The first paragraph and one that follows a table fill the empty block they find; the
        // others open a block of their own.
        if (!Insert(cursor, *paragraph, !blockFree)) return false;
        blockFree = false;
        ++i;
        continue;
      }
      // Gathers the rows of one table: with rows at 2, 3 and 4 and a paragraph at 5, `end` becomes
      // 5 and the walk goes on from there.
      std::size_t end = i;
      while (end < blocks.size() && std::holds_alternative<rtf::TableRow>(blocks[end])) ++end;
      if (!blockFree) cursor.insertBlock();
      if (!InsertTable(cursor, i, end)) return false;
      // A table is always followed by an empty block, which the next paragraph takes.
      cursor = target_.rootFrame()->lastCursorPosition();
      blockFree = true;
      i = end;
    }
    cursor.endEditBlock();
    return true;
  }

 private:
  // Rows may differ in their number of cells: the longest row sets the number of columns, and
  // shorter rows leave their last cells empty. The column widths come from the first row alone.
  bool InsertTable(QTextCursor& cursor, std::size_t first, std::size_t end) {
    int columns = 1;
    for (std::size_t r = first; r < end; ++r) {
      columns = std::max(columns, static_cast<int>(std::get<rtf::TableRow>(source_.blocks[r]).cells.size()));
    }
    const auto& top = std::get<rtf::TableRow>(source_.blocks[first]);
    QTextTableFormat format;
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(2);
    QList<QTextLength> widths;
    int left = 0;
    for (int c = 0; c < columns; ++c) {
      // Cells are given by their right edges. Edges at 1500 and 4500 twips make columns of 1500
      // and 3000 twips, or 100 and 200 pixels. A column whose edge is missing, or not to the right
      // of the one before, gets a variable width.
      const int right = c < static_cast<int>(top.cellRight.size()) ? top.cellRight[c] : 0;
      widths << (right > left ? QTextLength(QTextLength::FixedLength, (right - left) / kTwipsPerPixel)
                              : QTextLength(QTextLength::VariableLength, 0));
      // Does not move back, so the column after a misplaced edge is measured from the furthest
      // edge so far.
      left = std::max(left, right);
    }
    format.setColumnWidthConstraints(widths);
    QTextTable* table = cursor.insertTable(static_cast<int>(end - first), columns, format);
    for (std::size_t r = first; r < end; ++r) {
      const auto& row = std::get<rtf::TableRow>(source_.blocks[r]);
      for (std::size_t c = 0; c < row.cells.size(); ++c) {
        QTextCursor inCell = table->cellAt(static_cast<int>(r - first), static_cast<int>(c)).firstCursorPosition();
        // A new cell already holds an empty block, which its first paragraph takes.
        bool newBlock = false;
        for (const rtf::Paragraph& paragraph : row.cells[c].paragraphs) {
          if (!Insert(inCell, paragraph, newBlock)) return false;
          newBlock = true;
        }
      }
    }
    return true;
  }

  bool Insert(QTextCursor& cursor, const rtf::Paragraph& paragraph, bool newBlock) {
    QTextBlockFormat block;
    block.setAlignment(Alignment(paragraph.alignment));
    block.setLeftMargin(paragraph.leftIndent / kTwipsPerPixel);
    block.setRightMargin(paragraph.rightIndent / kTwipsPerPixel);
    block.setTextIndent(paragraph.firstIndent / kTwipsPerPixel);
    block.setTopMargin(paragraph.spaceBefore / kTwipsPerPixel);
    block.setBottomMargin(paragraph.spaceAfter / kTwipsPerPixel);
    QTextCharFormat empty;
    // Gives a paragraph without runs its height: 24 half-points make a blank line of 12-point
    // type.
    empty.setFontPointSize(paragraph.halfPoints / 2.0);
    if (newBlock) {
      cursor.insertBlock(block, empty);
    } else {
      cursor.setBlockFormat(block);
      cursor.setBlockCharFormat(empty);
    }
    for (const rtf::Run& run : paragraph.runs) {
      if (run.picture) {
        if (!InsertPicture(cursor, *run.picture)) return false;
      } else {
        cursor.insertText(QString::fromStdU16String(run.text), Format(run.format));
      }
    }
    return true;
  }

  bool InsertPicture(QTextCursor& cursor, const rtf::Picture& picture) {
    QImage image;
    const char* kind = picture.kind == rtf::PictureKind::Png ? "PNG" : "JPEG";
    const QByteArray data(reinterpret_cast<const char*>(picture.bytes.data()),
                          static_cast<qsizetype>(picture.bytes.size()));
    // The data must decode as the kind it is declared to be and have the very pixel size the
    // parser reported.
    if (!image.loadFromData(data, kind) || image.width() != picture.pixelWidth ||
        image.height() != picture.pixelHeight)
      return false;
    // The image format refers to its picture by name only, so each picture needs a name of its
    // own; a repeated one would replace the earlier picture.
    const QUrl name(QStringLiteral("rtf-picture-%1").arg(++pictures_));
    target_.addResource(QTextDocument::ImageResource, name, image);
    // A goal size is in twips; without one the pixel size is converted. A picture 200 pixels wide
    // counts as 3000 twips, and at a scale of 50 its width is 3000 * 50 / 100 / 15 = 100 pixels.
    const double width = picture.goalWidth > 0 ? picture.goalWidth : picture.pixelWidth * kTwipsPerPixel;
    const double height = picture.goalHeight > 0 ? picture.goalHeight : picture.pixelHeight * kTwipsPerPixel;
    QTextImageFormat format;
    format.setName(name.toString());
    format.setWidth(width * picture.scaleX / 100.0 / kTwipsPerPixel);
    format.setHeight(height * picture.scaleY / 100.0 / kTwipsPerPixel);
    cursor.insertImage(format);
    return true;
  }

  QTextCharFormat Format(const rtf::CharFormat& f) const {
    QTextCharFormat format;
    // An index outside the font table sets no family, which leaves the run in the document's
    // default font.
    if (f.font >= 0 && f.font < static_cast<int>(source_.fonts.size())) {
      format.setFontFamilies({QString::fromStdU16String(source_.fonts[f.font].name)});
    }
    format.setFontPointSize(f.halfPoints / 2.0);
    format.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(f.italic);
    format.setFontUnderline(f.underline);
    format.setFontStrikeOut(f.strike);
    // Index 0, an index past the table and an entry without a colour leave the foreground unset.
    if (f.color > 0 && f.color < static_cast<int>(source_.colors.size()) && source_.colors[f.color]) {
      const rtf::Color& c = *source_.colors[f.color];
      format.setForeground(QColor(c.red, c.green, c.blue));
    }
    if (f.position == rtf::VerticalPosition::Super) format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (f.position == rtf::VerticalPosition::Sub) format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    return format;
  }

  static Qt::Alignment Alignment(rtf::Alignment a) {
    switch (a) {
      // AlignAbsolute keeps left and right from changing places in right-to-left paragraphs.
      case rtf::Alignment::Right: return Qt::AlignRight | Qt::AlignAbsolute;
      case rtf::Alignment::Center: return Qt::AlignHCenter;
      case rtf::Alignment::Justify: return Qt::AlignJustify;
      case rtf::Alignment::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignAbsolute;
  }

  const rtf::Document& source_;
  QTextDocument& target_;
  int pictures_ = 0;
};

}  // namespace

std::unique_ptr<QTextDocument> ReadRichText(const QByteArray& bytes) {
  const auto parsed =
      rtf::Parse(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
  // Points into `parsed`, which therefore has to live until the build is done. Null means that the
  // parser gave no document.
  const auto* source = std::get_if<rtf::Document>(&parsed);
  if (!source) return nullptr;
  auto document = std::make_unique<QTextDocument>();
  // The default of a rich-text file: 12-point type in the default font.
  QFont base = ReportFont(TextFont(QStringLiteral("Arial"), 12));
  base.setPointSizeF(12);
  document->setDefaultFont(base);
  // Off before the build, so that its insertions are not recorded as undo steps.
  document->setUndoRedoEnabled(false);
  if (!Builder(*source, *document).Build()) return nullptr;
  return document;
}

// Null stands for a file that could not be read within the size limit as well as for one that
// could not be turned into a document; the caller cannot tell them apart.
std::unique_ptr<QTextDocument> ReadRichTextFile(const QString& path) {
  std::string bytes;
  if (ReadOrdinaryFile(QFile::encodeName(path).toStdString(), rtf::kMaxFileBytes, bytes) !=
      FileRefusal::None)
    return nullptr;
  return ReadRichText(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace hv::report
