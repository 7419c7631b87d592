// The parsing stage of the rich-text reader: the bytes of an RTF file to
// paragraphs, runs with their formats, table rows and pictures. Standard C++
// only, so that it builds (and is fuzzed) without Qt; rtf_document.h turns the
// result into a QTextDocument.
//
// The subset read: groups, control words with their parameters and control
// symbols; the font table (with charsets) and the colour table; paragraphs,
// line breaks, tabs and page breaks (read as paragraph breaks); alignment,
// indents and spacing; the character formats \plain \b \i \ul \ulnone \strike
// \f \fs \cf \super \sub \nosupersub; \'hh in the document's code page (1252
// and 1250 built in, any other read as 1252; a font of the Central European
// charset reads 1250); \uN with \ucN replacement skipping; field results as
// plain text; \listtext and \pntext as the list marks they show; simple tables
// as rows of cells with the right edges of \cellx; PNG and JPEG pictures with
// their goal size; \binN. Destinations marked \* that are not read, and the
// known destinations that hold no body text, are skipped whole; unknown
// control words are ignored.
//
// A file that is not rich text, over 32 MiB, nested deeper than 1,000 groups,
// with a \bin count beyond the end or a picture whose data does not match its
// declared size fails with nothing built. A file cut short keeps what was read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace hv::report::rtf {

inline constexpr std::size_t kMaxFileBytes = 32u << 20;
inline constexpr int kMaxDepth = 1000;
// The most pixels a picture may declare (a decompression bomb stops here).
inline constexpr std::int64_t kMaxPicturePixels = 40'000'000;
// The size in half-points of a font without a valid \fs.
inline constexpr int kDefaultHalfPoints = 24;

struct Color {
  int red = 0;
  int green = 0;
  int blue = 0;
  bool operator==(const Color&) const = default;
};

struct Font {
  std::u16string name;
  int charset = 0;
  bool operator==(const Font&) const = default;
};

enum class Alignment { Left, Right, Center, Justify };
enum class VerticalPosition { Normal, Super, Sub };

struct CharFormat {
  int font = -1;  // an index into Document::fonts, -1 for none
  int halfPoints = kDefaultHalfPoints;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  int color = 0;  // an index into Document::colors; 0 (or none) is the automatic colour
  VerticalPosition position = VerticalPosition::Normal;
  bool operator==(const CharFormat&) const = default;
};

enum class PictureKind { Png, Jpeg };

struct Picture {
  PictureKind kind = PictureKind::Png;
  std::vector<std::uint8_t> bytes;
  int pixelWidth = 0;  // from the image's own header
  int pixelHeight = 0;
  int goalWidth = 0;  // twips; 0 when not given
  int goalHeight = 0;
  int scaleX = 100;  // percent
  int scaleY = 100;
};

// Text with one format, or a picture.
struct Run {
  std::u16string text;
  CharFormat format;
  std::optional<Picture> picture;
};

struct Paragraph {
  Alignment alignment = Alignment::Left;
  int leftIndent = 0;  // twips
  int rightIndent = 0;
  int firstIndent = 0;
  int spaceBefore = 0;
  int spaceAfter = 0;
  std::vector<Run> runs;
  // The paragraph's font size when it holds no text (an empty line's height).
  int halfPoints = kDefaultHalfPoints;
};

struct TableCell {
  std::vector<Paragraph> paragraphs;
};

// One table row: the cells and the right edge of each (twips from the
// row's left, from \cellx; missing edges are 0).
struct TableRow {
  std::vector<int> cellRight;
  std::vector<TableCell> cells;
};

using Block = std::variant<Paragraph, TableRow>;

struct Document {
  std::vector<Font> fonts;
  // The colour table; entry 0 is usually the automatic colour (std::nullopt).
  std::vector<std::optional<Color>> colors;
  std::vector<Block> blocks;
  int codePage = 1252;
};

enum class Failure { NotRichText, TooLarge, TooDeep, BadBinary, BadPicture };

// Parses `bytes`; the failure when the file cannot be read.
std::variant<Document, Failure> Parse(std::span<const std::uint8_t> bytes);

// The text a code page gives a byte (1250 or 1252; others as 1252).
char16_t DecodeByte(std::uint8_t byte, int codePage);

}  // namespace hv::report::rtf
