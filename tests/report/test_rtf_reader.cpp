// The rich-text reader on small hand-written files, on a file written by
// pandoc (checked against unrtf), and on files that are broken or hostile.
#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextTable>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/report/rtf_document.h"
#include "platform/report/rtf_parser.h"
#include "support/shell.h"

namespace hv::report {
namespace {

// Feeds RTF to the reader, from data files and from byte strings built in place, and compares the
// resulting QTextDocument with the expected text, formats, table widths and pictures. Bytes loads
// a file, Read turns it into a document, and Fragments flattens that document into formatted runs
// for checking. Input that must be refused also goes straight to the parser, which names the kind
// of failure where the reader returns only null. One longer file is checked against the text that
// the unrtf program extracts.
const QString kData = QStringLiteral(HV_TEST_DATA "/rtf/");

QByteArray Bytes(const QString& name) {
  QFile file(kData + name);
  // A function that returns a value cannot use ASSERT, so a file that fails to open is reported
  // here and the caller goes on with empty bytes.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
  return file.readAll();
}

std::unique_ptr<QTextDocument> Read(const QString& name) { return ReadRichText(Bytes(name)); }

// A stretch of text in one character format, copied out of the document.
struct Fragment {
  QString text;
  QTextCharFormat format;
};

// Visits the blocks in document order and the fragments within each. Block ends are not recorded,
// and an empty block adds nothing.
std::vector<Fragment> Fragments(const QTextDocument& document) {
  std::vector<Fragment> found;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) found.push_back({it.fragment().text(), it.fragment().charFormat()});
  }
  return found;
}

TEST(RtfReader, FontsColoursAndCodePageBytesGiveFormattedRuns) {
  const auto document = Read(QStringLiteral("formats.rtf"));
  ASSERT_TRUE(document);
  EXPECT_EQ(document->toPlainText(), QStringLiteral("Hello bold red\u00e9"));
  QString bold;
  QString red;
  for (const Fragment& f : Fragments(*document)) {
    EXPECT_EQ(f.format.fontPointSize(), 10.0) << f.text.toStdString();
    EXPECT_EQ(f.format.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    // Appended, not assigned: Qt may hold equally formatted text in several fragments, and a stray
    // bold run elsewhere would then show up in the final comparison.
    if (f.format.fontWeight() == QFont::Bold) bold += f.text;
    if (f.format.foreground().color() == QColor(255, 0, 0)) red += f.text;
  }
  EXPECT_EQ(bold, QStringLiteral("bold"));
  EXPECT_EQ(red, QStringLiteral("red\u00e9"));
}

// Windows-1250 and Windows-1252 put the two accented letters expected below at the same byte, F5,
// so only the code page tells them apart.
TEST(RtfReader, TextDecodesByItsEscapes) {
  const struct {
    const char* file;
    QString text;
  } cases[] = {
      {"unicode.rtf", QStringLiteral("Price \u20ac each")},  // the "?" after \u8364 is skipped
      {"cp1250.rtf", QStringLiteral("\u0151")},            // o with double acute
      {"cp1252.rtf", QStringLiteral("\u00f5")},            // o with tilde
      {"unknown.rtf", QStringLiteral("BeforeAfter")},      // starred group and unknown word leave nothing
      {"cut.rtf", QStringLiteral("Kept text\nMore bold")}, // cut inside a group: the text read is kept
  };
  for (const auto& c : cases) {
    const auto document = Read(QString::fromLatin1(c.file));
    ASSERT_TRUE(document) << c.file;
    EXPECT_EQ(document->toPlainText(), c.text) << c.file;
  }
}

TEST(RtfReader, ATableRowKeepsItsCellsInOrderWithTheirWidths) {
  const auto document = Read(QStringLiteral("table.rtf"));
  ASSERT_TRUE(document);
  QTextTable* table = nullptr;
  // In Qt a table is a frame of the document. The last child frame decides here, and one that is
  // not a table leaves null for the check that follows.
  for (QTextFrame* frame : document->rootFrame()->childFrames()) table = qobject_cast<QTextTable*>(frame);
  ASSERT_TRUE(table);
  ASSERT_EQ(table->rows(), 1);
  ASSERT_EQ(table->columns(), 2);
  const auto cellText = [&](int c) {
    QTextCursor cursor = table->cellAt(0, c).firstCursorPosition();
    // Selects from the cell's first to its last position, so text of the neighbouring cell would
    // not be picked up.
    cursor.setPosition(table->cellAt(0, c).lastPosition(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
  };
  EXPECT_EQ(cellText(0), QStringLiteral("First cell"));
  EXPECT_EQ(cellText(1), QStringLiteral("Second cell"));
  // Edges at 2000 and 5000 twips: columns 2000 and 3000 twips, in 96-dpi pixels.
  const auto widths = table->format().columnWidthConstraints();
  ASSERT_EQ(widths.size(), 2);
  // A pixel at 96 dots per inch is 1440 / 96 = 15 twips, which gives about 133.3 and exactly 200
  // pixels. RTF states right edges, so the second width is the difference 5000 - 2000.
  EXPECT_DOUBLE_EQ(widths[0].rawValue(), 2000 / 15.0);
  EXPECT_DOUBLE_EQ(widths[1].rawValue(), 3000 / 15.0);
  EXPECT_TRUE(document->toPlainText().endsWith(QStringLiteral("After the table")));
}

TEST(RtfReader, APngPictureTakesItsGoalSize) {
  const auto document = Read(QStringLiteral("picture.rtf"));
  ASSERT_TRUE(document);
  QTextImageFormat image;
  for (const Fragment& f : Fragments(*document)) {
    if (f.format.isImageFormat()) image = f.format.toImageFormat();
  }
  ASSERT_TRUE(image.isValid());
  // 1440 x 720 twips are 96 x 48 pixels at 96 dots per inch.
  EXPECT_DOUBLE_EQ(image.width(), 96.0);
  EXPECT_DOUBLE_EQ(image.height(), 48.0);
  // The fragment carries only a name and a display size; the pixels lie in the document as a
  // resource under that name.
  const QImage pixels = document->resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
  // The goal size changes how large the picture is shown, not its data, which keeps its 4 x 2
  // pixels.
  EXPECT_EQ(pixels.size(), QSize(4, 2));
  EXPECT_EQ(pixels.pixelColor(3, 1), QColor(255, 0, 0));
}

TEST(RtfReader, BrokenOrHostileFilesFailWithNothingBuilt) {
  QByteArray oversized("{\\rtf1 ");
  // The seven bytes of the opening come on top of the full limit, so the input is just too long.
  oversized.append(QByteArray(static_cast<qsizetype>(rtf::kMaxFileBytes), 'a'));
  // The inputs are built to meet one rule each. The nested groups are balanced, 1 + 2000 opening
  // braces against 2001 closing ones, so depth alone refuses them. The plain text does contain an
  // RTF group, but not at its very start.
  const struct {
    const char* name;
    QByteArray bytes;
    rtf::Failure failure;
  } cases[] = {
      {"empty file", QByteArray(), rtf::Failure::NotRichText},
      {"plain text", QByteArray("Hello {\\rtf1 x}"), rtf::Failure::NotRichText},
      {"2,000 nested groups", "{\\rtf1 " + QByteArray(2000, '{') + "deep" + QByteArray(2001, '}'),
       rtf::Failure::TooDeep},
      {"\\bin past the end", QByteArray("{\\rtf1 {\\pict\\pngblip\\bin400 abc}}"), rtf::Failure::BadBinary},
      {"negative \\bin", QByteArray("{\\rtf1 \\bin-5 abc}"), rtf::Failure::BadBinary},
      {"picture declaring 10^10 pixels", Bytes(QStringLiteral("false_size.rtf")), rtf::Failure::BadPicture},
      {"picture without a header", QByteArray("{\\rtf1 {\\pict\\jpegblip ffd8ffe0}}"), rtf::Failure::BadPicture},
      {"over 32 MiB", oversized, rtf::Failure::TooLarge},
  };
  for (const auto& c : cases) {
    // Calls the parser directly to learn the reason for the refusal. The span only views the bytes
    // of the case, which stay in place during the call.
    const auto parsed = rtf::Parse(
        std::span(reinterpret_cast<const std::uint8_t*>(c.bytes.constData()), static_cast<std::size_t>(c.bytes.size())));
    // Has to stop the test on a mismatch, since std::get throws when the variant holds the other
    // type.
    ASSERT_TRUE(std::holds_alternative<rtf::Failure>(parsed)) << c.name;
    EXPECT_EQ(std::get<rtf::Failure>(parsed), c.failure) << c.name;
    EXPECT_FALSE(ReadRichText(c.bytes)) << c.name;
  }
  EXPECT_FALSE(ReadRichTextFile(kData + QStringLiteral("missing.rtf")));
}

TEST(RtfReader, OutOfRangeParametersAreTamed) {
  // A font size of 0 takes the default 12 points; a parameter past 32 bits is clamped.
  const auto document =
      ReadRichText(QByteArray("{\\rtf1 \\fs0 zero \\fs-8 negative \\li99999999999999 \\uc99999999999 wide\\par}"));
  ASSERT_TRUE(document);
  EXPECT_EQ(document->toPlainText(), QStringLiteral("zero negative wide"));
  // RTF counts font sizes in half points, so neither 0 nor -8 is a usable size; both fall back to
  // 12 points, as does the text after them.
  for (const Fragment& f : Fragments(*document)) EXPECT_EQ(f.format.fontPointSize(), 12.0);
}

// unrtf's text mode prints the \uc replacement ("?") of every character written
// as \uN, and nothing for \bullet: the texts are compared on their ASCII words.
QString AsciiWords(QString text) {
  // Drops the characters on both sides instead of replacing them: a letter outside ASCII and the
  // "?" printed for it both vanish, so a word reads the same either way. Folding white space then
  // hides differences in line breaks.
  text.remove(QRegularExpression(QStringLiteral("[^\\x20-\\x7e\\s]|\\?")));
  return text.simplified();
}

TEST(RtfReader, AFileWrittenByPandocReadsToTheTextUnrtfExtracts) {
  const QString file = kData + QStringLiteral("pandoc/luminaire.rtf");
  const auto document = ReadRichTextFile(file);
  ASSERT_TRUE(document);
  // The single quotes keep a path with blanks in one argument, and error output is dropped so that
  // only the text and the status count.
  const hvtest::Outcome unrtf = hvtest::Shell("unrtf --text '" + file.toStdString() + "' 2>/dev/null");
  ASSERT_EQ(unrtf.status, 0) << "unrtf is in scripts/packages.txt";
  QStringList lines = QString::fromUtf8(unrtf.out).split(u'\n');
  // unrtf's header: lines starting "###" and the dashed line below them.
  while (!lines.isEmpty() && (lines.front().startsWith(QStringLiteral("###")) || lines.front().startsWith(u'-') ||
                              lines.front().trimmed().isEmpty()))
    lines.removeFirst();
  EXPECT_EQ(AsciiWords(document->toPlainText()), AsciiWords(lines.join(u'\n')));
  // The comparison above ignores everything outside ASCII, so the euro sign and the accented
  // letters are checked here on the document itself.
  EXPECT_TRUE(document->toPlainText().contains(QStringLiteral("120 \u20ac per unit (Gy\u0151r works, caf\u00e9")));
}

}  // namespace
}  // namespace hv::report
