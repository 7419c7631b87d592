/*
 * Reads RTF bytes in one forward pass and builds a Document of fonts, colours and blocks, or
 * returns the Failure that stopped it. Step hands braces to the group methods, backslashes to
 * Control, and other bytes to Char or to the picture's hex reader. What a byte means depends on
 * the current State, which an opening brace saves and a closing one restores. Text gathers in a
 * pending paragraph, then in a cell and a row for tables, until an end word or Finish moves it
 * into the document. Font numbers are resolved as they are read, so the font table has to precede
 * their use.
 */
#include "platform/report/rtf_parser.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include "base/text.h"

namespace hv::report::rtf {
namespace {

// Bytes 0x80..0xFF of code page 1250; U+FFFD where it defines none.
constexpr std::array<char16_t, 128> kCp1250 = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021, 0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

// The charset of the Central European fonts, which write code page 1250.
constexpr int kEasternEuropeCharset = 238;
// The cap on \fs: \fs4000 is stored as 3276 half-points, which is 1638 points.
constexpr int kMaxHalfPoints = 3276;

// Where text and control words currently go. A nested group starts with its parent's value, so
// groups inside a skipped one are skipped too.
enum class Dest { Body, Skip, FontTable, ColorTable, Picture };

// The paragraph settings in force. They carry over from one paragraph to the next until \pard or
// the end of the group, and TakeParagraph copies them when a paragraph ends.
struct ParaFormat {
  Alignment alignment = Alignment::Left;
  int leftIndent = 0;
  int rightIndent = 0;
  int firstIndent = 0;
  int spaceBefore = 0;
  int spaceAfter = 0;
  // Set by \intbl and cleared by \pard; sends a finished paragraph to the pending cell instead of
  // the document.
  bool inTable = false;
};

// What a group changes and its end restores.
struct State {
  Dest dest = Dest::Body;
  CharFormat chr;
  ParaFormat para;
  int uc = 1;
};

// Destinations that hold no body text, skipped whole.
constexpr std::array<std::string_view, 21> kSkipped = {
    "stylesheet", "info",    "header",     "headerl",  "headerr",   "headerf",   "footer",
    "footerl",    "footerr", "footerf",    "footnote", "fldinst",   "nonshppict", "filetbl",
    "revtbl",     "listtable", "listoverridetable", "rsidtbl", "annotation", "atnid", "xe"};

// Control words that stand for one character.
struct NamedChar {
  std::string_view word;
  char16_t ch;
};
// \line becomes U+2028, a line separator inside the text, so it does not end the paragraph.
constexpr std::array<NamedChar, 11> kNamedChars = {{{"tab", u'\t'},
                                                    {"line", 0x2028},
                                                    {"emdash", 0x2014},
                                                    {"endash", 0x2013},
                                                    {"bullet", 0x2022},
                                                    {"lquote", 0x2018},
                                                    {"rquote", 0x2019},
                                                    {"ldblquote", 0x201C},
                                                    {"rdblquote", 0x201D},
                                                    {"emspace", 0x2003},
                                                    {"enspace", 0x2002}}};

// The value of a hex digit in either case, or -1, which callers take as the end of an escape or as
// a byte to ignore.
int HexValue(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads `count` bytes, at most four, most significant first. It checks no bounds, so the caller
// must know that at + count lies within the data.
std::uint32_t BigEndian(std::span<const std::uint8_t> b, std::size_t at, int count) {
  std::uint32_t v = 0;
  for (int i = 0; i < count; ++i) v = (v << 8) | b[at + i];
  return v;
}

// The image's own width and height from its header, none when the header is
// missing or cut.
std::optional<std::pair<int, int>> PictureSize(PictureKind kind, std::span<const std::uint8_t> b) {
  if (kind == PictureKind::Png) {
    constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // 33 bytes are the 8-byte signature plus the whole IHDR chunk: length 4, type 4, data 13,
    // checksum 4. The reads up to byte 23 below rely on this check.
    if (b.size() < 33 || !std::equal(kSignature.begin(), kSignature.end(), b.begin())) return std::nullopt;
    if (std::string_view(reinterpret_cast<const char*>(b.data() + 12), 4) != "IHDR") return std::nullopt;
    // Capping at 2^30 keeps the value within int, and the product of both sides within 64 bits
    // when EndPicture multiplies them.
    return std::pair<int, int>(static_cast<int>(std::min<std::uint32_t>(BigEndian(b, 16, 4), 1u << 30)),
                               static_cast<int>(std::min<std::uint32_t>(BigEndian(b, 20, 4), 1u << 30)));
  }
  // A JPEG opens with FF D8. From there the loop walks from segment to segment until a frame
  // header gives the size.
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return std::nullopt;
    const std::uint8_t marker = b[at + 1];
    // FF may be repeated as filling before a marker, so step one byte and look again.
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    const std::size_t length = BigEndian(b, at + 2, 2);
    // C0 to CF are frame headers except C4, C8 and CC, which carry no image size.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > b.size()) return std::nullopt;
      // After the marker, the length and one precision byte, the header holds the height first and
      // then the width, hence the swapped offsets.
      return std::pair<int, int>(static_cast<int>(BigEndian(b, at + 7, 2)), static_cast<int>(BigEndian(b, at + 5, 2)));
    }
    if (length < 2) return std::nullopt;
    // The length counts its own two bytes but not the marker. A segment at 2 with length 16 puts
    // the next marker at 20.
    at += 2 + length;
  }
  return std::nullopt;
}

// Parses one byte range once: ParseAll moves the document out at the end. The bytes are not
// copied, so they must outlive the parser.
class Parser {
 public:
  explicit Parser(std::span<const std::uint8_t> bytes) : b_(bytes) {}

  std::variant<Document, Failure> ParseAll() {
    if (b_.size() > kMaxFileBytes) return Failure::TooLarge;
    // The check consumes nothing. Step reads the same opening brace again and so puts the
    // document's own group on the stack, whose closing ends the parse.
    constexpr std::string_view kMagic = "{\\rtf";
    if (b_.size() < kMagic.size() || std::string_view(reinterpret_cast<const char*>(b_.data()), kMagic.size()) != kMagic)
      return Failure::NotRichText;
    while (pos_ < b_.size() && !failure_ && !ended_) Step();
    // A failure wins over whatever was built, so no partial document is returned.
    if (failure_) return *failure_;
    Finish();
    return std::move(doc_);
  }

 private:
  void Step() {
    const std::uint8_t c = b_[pos_++];
    if (c == '{') return OpenGroup();
    if (c == '}') return CloseGroup();
    if (c == '\\') return Control();
    // Bare line breaks only wrap the file. A paragraph break needs \par or a backslash before the
    // line break.
    if (c == '\r' || c == '\n') return;
    // Has to come before the text cases, because plain bytes in a picture are hex digits.
    if (cur_.dest == Dest::Picture) return PictureHex(c);
    if (c == '\t') return Char(u'\t');
    if (c < 0x20) return;
    Char(c < 0x80 ? static_cast<char16_t>(c) : Decode(c));
  }

  void OpenGroup() {
    // 1,000 groups may be open at once; the next one fails.
    if (stack_.size() >= kMaxDepth) {
      failure_ = Failure::TooDeep;
      return;
    }
    skipChars_ = 0;
    // cur_ stays as it is, which is how the new group inherits its parent's formats and
    // destination.
    stack_.push_back(cur_);
    groupStart_ = true;
    star_ = false;
  }

  void CloseGroup() {
    skipChars_ = 0;
    if (stack_.empty()) {
      ended_ = true;
      return;
    }
    // The stack top is still the enclosing group here. Groups nested in a picture have Picture
    // there too, so the picture is finished once, when its own group closes. This must precede the
    // pop, since EndPicture takes its format from the stack top.
    if (cur_.dest == Dest::Picture && stack_.back().dest != Dest::Picture) EndPicture();
    // Keeps a font entry that ends without a semicolon. When the semicolon already committed it,
    // this does nothing.
    if (cur_.dest == Dest::FontTable) CommitFont();
    cur_ = stack_.back();
    stack_.pop_back();
    groupStart_ = false;
    // The document's own group closed: what follows is not part of it.
    if (stack_.empty()) ended_ = true;
  }

  void Control() {
    if (pos_ >= b_.size()) return;
    const std::uint8_t c = b_[pos_];
    if (!IsLetter(c)) {
      ++pos_;
      return Symbol(c);
    }
    const std::size_t start = pos_;
    while (pos_ < b_.size() && IsLetter(b_[pos_]) && pos_ - start < 32) ++pos_;
    const std::string_view word(reinterpret_cast<const char*>(b_.data() + start), pos_ - start);
    std::optional<int> param;
    bool negative = false;
    // A minus belongs to the word only when a digit follows: \fi-360 gives -360, while the hyphen
    // in \b-x is text.
    if (pos_ < b_.size() && b_[pos_] == '-' && pos_ + 1 < b_.size() && IsDigit(b_[pos_ + 1])) {
      negative = true;
      ++pos_;
    }
    if (pos_ < b_.size() && IsDigit(b_[pos_])) {
      std::int64_t v = 0;
      while (pos_ < b_.size() && IsDigit(b_[pos_])) {
        // Digits may run on without limit. Capping at 2^40 keeps the multiplication from
        // overflowing, and the clamp below brings the result into int.
        v = std::min<std::int64_t>(v * 10 + (b_[pos_] - '0'), std::int64_t{1} << 40);
        ++pos_;
      }
      if (negative) v = -v;
      param = static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                         std::numeric_limits<std::int32_t>::max()));
    }
    // One space after a control word is its delimiter and not text; a second space is text.
    if (pos_ < b_.size() && b_[pos_] == ' ') ++pos_;
    const bool atGroupStart = groupStart_;
    groupStart_ = false;
    // Comes before skipping and destinations because the raw bytes may contain braces and
    // backslashes. They must be stepped over even in a group that is not read.
    if (word == "bin") return Binary(param.value_or(0));
    if (skipChars_ > 0) {
      --skipChars_;
      return;
    }
    if (atGroupStart && Destination(word)) return;
    Word(word, param);
  }

  // A control word that opens a destination; false for any other word.
  bool Destination(std::string_view word) {
    // The star applies to this word only. It is tested after the destinations that are read, so
    // \*\shppict is still read while an unknown starred word skips its group.
    const bool starred = star_;
    star_ = false;
    if (cur_.dest == Dest::Skip) return true;
    if (word == "fonttbl") {
      cur_.dest = Dest::FontTable;
    } else if (word == "colortbl") {
      cur_.dest = Dest::ColorTable;
    } else if (word == "pict") {
      cur_.dest = Dest::Picture;
      // Starts each picture afresh, so neither size words nor half a hex byte carry over from an
      // earlier one.
      picture_ = Picture{};
      pictureKnown_ = false;
      otherKind_ = false;
      hex_ = -1;
    } else if (word == "shppict") {
      // A container of the picture that follows: read like the body.
    } else if (starred || std::find(kSkipped.begin(), kSkipped.end(), word) != kSkipped.end()) {
      cur_.dest = Dest::Skip;
    } else {
      return false;
    }
    return true;
  }

  void Symbol(std::uint8_t c) {
    if (c == '*') {
      // Returns with groupStart_ still set, so the word after the star counts as the group's
      // first.
      if (groupStart_) star_ = true;
      return;
    }
    groupStart_ = false;
    if (c == '\'') {
      int value = 0;
      // Reads up to two hex digits: \'e6 gives 14 * 16 + 6 = 230, which is above 0x7F and goes
      // through the code page.
      for (int i = 0; i < 2 && pos_ < b_.size(); ++i) {
        const int h = HexValue(b_[pos_]);
        if (h < 0) break;
        value = value * 16 + h;
        ++pos_;
      }
      // The digits are consumed before this test, so a skipped \'hh counts as one character and
      // leaves no digits behind as text.
      if (skipChars_ > 0) {
        --skipChars_;
        return;
      }
      return Char(value < 0x80 ? static_cast<char16_t>(value) : Decode(static_cast<std::uint8_t>(value)));
    }
    if (skipChars_ > 0) {
      --skipChars_;
      return;
    }
    switch (c) {
      case '\\':
      case '{':
      case '}': return Char(c);
      case '~': return Char(0x00A0);
      case '_': return Char(0x2011);
      case '\r':
      // For a backslash before CR LF, the CR ends the paragraph and Step then drops the LF, so
      // there is one break and not two.
      case '\n': return EndParagraph();
      default: return;
    }
  }

  void Binary(int count) {
    // Comparing with the bytes left, rather than adding to pos_, cannot overflow. Nothing is read
    // when the count does not fit.
    if (count < 0 || static_cast<std::size_t>(count) > b_.size() - pos_) {
      failure_ = Failure::BadBinary;
      return;
    }
    if (cur_.dest == Dest::Picture) {
      picture_.bytes.insert(picture_.bytes.end(), b_.begin() + static_cast<std::ptrdiff_t>(pos_),
                            b_.begin() + static_cast<std::ptrdiff_t>(pos_ + count));
    }
    pos_ += static_cast<std::size_t>(count);
    // The word and its data together count as one replacement character.
    if (skipChars_ > 0) --skipChars_;
  }

  void Word(std::string_view w, std::optional<int> param) {
    const int p = param.value_or(0);
    // A toggle is on without a parameter or with a nonzero one: \b and \b1 turn bold on, \b0 turns
    // it off.
    const bool on = !param || *param != 0;
    CharFormat& chr = cur_.chr;
    ParaFormat& para = cur_.para;
    if (cur_.dest == Dest::Skip) return;
    if (cur_.dest == Dest::Picture) return PictureWord(w, p);
    if (cur_.dest == Dest::FontTable) {
      // A new \f also closes the previous entry, so entries need not sit in groups of their own.
      if (w == "f") {
        CommitFont();
        font_ = Font{};
        fontNumber_ = p;
        fontOpen_ = true;
      } else if (w == "fcharset") {
        font_.charset = p;
      }
      return;
    }
    if (cur_.dest == Dest::ColorTable) {
      int* channel = w == "red" ? &color_.red : w == "green" ? &color_.green : w == "blue" ? &color_.blue : nullptr;
      if (channel) {
        *channel = std::clamp(p, 0, 255);
        colorSet_ = true;
      }
      return;
    }
    if (w == "u") {
      Char(static_cast<char16_t>(p < 0 ? p + 65536 : p));
      // Set after the call, because Char would otherwise drop the character itself as a
      // replacement.
      skipChars_ = cur_.uc;
      return;
    }
    for (const NamedChar& named : kNamedChars) {
      if (w == named.word) return Char(named.ch);
    }
    if (w == "par" || w == "page" || w == "sect") return EndParagraph();
    if (w == "cell") return EndCell();
    if (w == "row") return EndRow();
    // The edges stay until the next \trowd, so a row without its own definition uses those of the
    // row before.
    if (w == "trowd") return cellRight_.clear();
    if (w == "cellx") return cellRight_.push_back(p);
    if (w == "intbl") para.inTable = true;
    else if (w == "pard") para = ParaFormat{};
    else if (w == "ql") para.alignment = Alignment::Left;
    else if (w == "qr") para.alignment = Alignment::Right;
    else if (w == "qc") para.alignment = Alignment::Center;
    else if (w == "qj") para.alignment = Alignment::Justify;
    else if (w == "li") para.leftIndent = p;
    else if (w == "ri") para.rightIndent = p;
    else if (w == "fi") para.firstIndent = p;
    else if (w == "sb") para.spaceBefore = p;
    else if (w == "sa") para.spaceAfter = p;
    else if (w == "plain") {
      chr = CharFormat{};
      // \deff holds a font number, which can be read before the font table exists. It is therefore
      // turned into an index here and not when it is read.
      chr.font = FontIndex(defaultFont_);
    }
    else if (w == "b") chr.bold = on;
    else if (w == "i") chr.italic = on;
    else if (w == "ul") chr.underline = on;
    else if (w == "ulnone") chr.underline = false;
    else if (w == "strike") chr.strike = on;
    else if (w == "f") chr.font = FontIndex(p);
    else if (w == "fs") chr.halfPoints = p > 0 ? std::min(p, kMaxHalfPoints) : kDefaultHalfPoints;
    else if (w == "cf") chr.color = p;
    else if (w == "super") chr.position = VerticalPosition::Super;
    else if (w == "sub") chr.position = VerticalPosition::Sub;
    else if (w == "nosupersub") chr.position = VerticalPosition::Normal;
    else if (w == "uc") cur_.uc = std::clamp(p, 0, 16);
    else if (w == "ansicpg") doc_.codePage = p;
    else if (w == "deff") defaultFont_ = p;
  }

  void PictureWord(std::string_view w, int p) {
    if (w == "pngblip" || w == "jpegblip") {
      picture_.kind = w == "pngblip" ? PictureKind::Png : PictureKind::Jpeg;
      pictureKnown_ = true;
    } else if (w == "picwgoal") picture_.goalWidth = std::max(p, 0);
    else if (w == "pichgoal") picture_.goalHeight = std::max(p, 0);
    else if (w == "picscalex") picture_.scaleX = std::clamp(p, 1, 10000);
    else if (w == "picscaley") picture_.scaleY = std::clamp(p, 1, 10000);
    else if (w == "emfblip" || w == "wmetafile" || w == "macpict" || w == "dibitmap" || w == "wbitmap" ||
             w == "pmmetafile")
      otherKind_ = true;
  }

  void PictureHex(std::uint8_t c) {
    const int h = HexValue(c);
    if (h < 0) return;
    // The first digit of a pair waits in hex_, so line breaks between digits do no harm. An odd
    // last digit is dropped.
    if (hex_ < 0) {
      hex_ = h;
    } else {
      picture_.bytes.push_back(static_cast<std::uint8_t>(hex_ * 16 + h));
      hex_ = -1;
    }
  }

  void EndPicture() {
    // One word naming another format rules the picture out, even beside \pngblip or \jpegblip.
    const bool known = pictureKnown_ && !otherKind_;
    otherKind_ = false;
    if (!known) return;  // other picture kinds leave no trace
    const auto size = PictureSize(picture_.kind, picture_.bytes);
    // Checked from the header before anything decodes the image: 8000 by 5000 pixels is just
    // allowed, 8001 by 5000 fails the whole file.
    if (!size || size->first <= 0 || size->second <= 0 ||
        static_cast<std::int64_t>(size->first) * size->second > kMaxPicturePixels) {
      failure_ = Failure::BadPicture;
      return;
    }
    picture_.pixelWidth = size->first;
    picture_.pixelHeight = size->second;
    // The picture sits in the group that held the \pict group.
    Run run;
    run.format = stack_.back().chr;
    run.picture = std::move(picture_);
    para_.runs.push_back(std::move(run));
    picture_ = Picture{};
  }

  void Char(char16_t ch) {
    if (skipChars_ > 0) {
      --skipChars_;
      return;
    }
    switch (cur_.dest) {
      case Dest::Skip:
      case Dest::Picture: return;
      case Dest::FontTable:
        if (ch == u';') CommitFont();
        else font_.name.push_back(ch);
        return;
      case Dest::ColorTable:
        if (ch == u';') {
          // An entry without any colour word is the automatic colour: ";\red255;" gives none, then
          // red 255.
          doc_.colors.push_back(colorSet_ ? std::optional<Color>(color_) : std::nullopt);
          color_ = Color{};
          colorSet_ = false;
        }
        return;
      case Dest::Body: break;
    }
    // Characters of equal format join the last run. A picture's run takes no text, so text after a
    // picture starts a new one.
    if (para_.runs.empty() || para_.runs.back().picture || !(para_.runs.back().format == cur_.chr)) {
      para_.runs.push_back(Run{{}, cur_.chr, std::nullopt});
    }
    para_.runs.back().text.push_back(ch);
  }

  char16_t Decode(std::uint8_t byte) const {
    int codePage = doc_.codePage;
    const int f = cur_.chr.font;
    // The font's charset overrides the document's code page. Index -1, for no known font, leaves
    // the document's in force.
    if (f >= 0 && f < static_cast<int>(doc_.fonts.size()) && doc_.fonts[f].charset == kEasternEuropeCharset)
      codePage = 1250;
    return DecodeByte(byte, codePage);
  }

  void CommitFont() {
    // Lets the semicolon, the next \f and the group's end all call this, while an entry is added
    // once.
    if (!fontOpen_) return;
    while (!font_.name.empty() && font_.name.back() == u' ') font_.name.pop_back();
    while (!font_.name.empty() && font_.name.front() == u' ') font_.name.erase(0, 1);
    // fontNumbers_ and doc_.fonts grow together; FontIndex relies on equal positions.
    fontNumbers_.push_back(fontNumber_);
    doc_.fonts.push_back(std::move(font_));
    font_ = Font{};
    fontOpen_ = false;
  }

  // Font numbers may have gaps: with entries \f0 and \f5, number 5 gives index 1. An unknown
  // number gives -1, and of duplicates the first wins.
  int FontIndex(int number) const {
    for (std::size_t i = 0; i < fontNumbers_.size(); ++i) {
      if (fontNumbers_[i] == number) return static_cast<int>(i);
    }
    return -1;
  }

  // Closes the pending paragraph with the settings in force at its end, not those at its start,
  // and leaves an empty one for the text that follows.
  Paragraph TakeParagraph() {
    Paragraph p;
    const ParaFormat& f = cur_.para;
    p.alignment = f.alignment;
    p.leftIndent = f.leftIndent;
    p.rightIndent = f.rightIndent;
    p.firstIndent = f.firstIndent;
    p.spaceBefore = f.spaceBefore;
    p.spaceAfter = f.spaceAfter;
    p.halfPoints = cur_.chr.halfPoints;
    p.runs = std::move(para_.runs);
    para_ = Paragraph{};
    return p;
  }

  void EndParagraph() {
    if (cur_.dest != Dest::Body) return;
    if (cur_.para.inTable) {
      cell_.paragraphs.push_back(TakeParagraph());
    } else {
      doc_.blocks.emplace_back(TakeParagraph());
    }
  }

  void EndCell() {
    if (cur_.dest != Dest::Body) return;
    // An empty cell still gets one paragraph, but a \par right before \cell adds no extra empty
    // one.
    if (!para_.runs.empty() || cell_.paragraphs.empty()) cell_.paragraphs.push_back(TakeParagraph());
    row_.cells.push_back(std::move(cell_));
    cell_ = TableCell{};
  }

  void EndRow() {
    if (cur_.dest != Dest::Body) return;
    // Keeps a last cell that was not closed by \cell.
    if (!cell_.paragraphs.empty() || !para_.runs.empty()) EndCell();
    row_.cellRight = cellRight_;
    // Gives exactly one edge per cell: edges 2000 and 4000 with three cells become 2000, 4000, 0,
    // and surplus edges are dropped.
    row_.cellRight.resize(row_.cells.size(), 0);
    doc_.blocks.emplace_back(std::move(row_));
    row_ = TableRow{};
  }

  // The end of the file, or of the document's group: what is pending is kept.
  // A picture cut short is left out.
  void Finish() {
    // A file cut inside another destination would otherwise make EndCell and EndRow return without
    // storing anything.
    cur_.dest = Dest::Body;
    // The order matters: the cell has to be in its row before the row is stored.
    if (!cell_.paragraphs.empty() || (cur_.para.inTable && !para_.runs.empty())) EndCell();
    if (!row_.cells.empty()) EndRow();
    if (!para_.runs.empty()) doc_.blocks.emplace_back(TakeParagraph());
  }

  static bool IsLetter(std::uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

  // Invariant: pos_ never passes the end of b_, which keeps the subtraction in Binary from
  // wrapping.
  std::span<const std::uint8_t> b_;
  std::size_t pos_ = 0;
  std::optional<Failure> failure_;
  bool ended_ = false;
  Document doc_;
  State cur_;
  std::vector<State> stack_;
  bool groupStart_ = false;
  bool star_ = false;
  int skipChars_ = 0;
  int defaultFont_ = 0;

  Paragraph para_;
  TableCell cell_;
  TableRow row_;
  // Kept apart from row_, which EndRow clears.
  std::vector<int> cellRight_;

  Font font_;
  int fontNumber_ = 0;
  bool fontOpen_ = false;
  std::vector<int> fontNumbers_;
  Color color_;
  bool colorSet_ = false;

  Picture picture_;
  bool pictureKnown_ = false;
  bool otherKind_ = false;
  int hex_ = -1;
};

}  // namespace

// Below 0x80 both code pages agree with ASCII. From there on, 1250 uses the table above and any
// other number is read as 1252, with U+FFFD when the conversion yields nothing.
char16_t DecodeByte(std::uint8_t byte, int codePage) {
  if (byte < 0x80) return byte;
  if (codePage == 1250) return kCp1250[byte - 0x80];
  const char c = static_cast<char>(byte);
  const std::u16string decoded = hv::Cp1252ToUtf16(std::string_view(&c, 1));
  return decoded.empty() ? char16_t{0xFFFD} : decoded.front();
}

std::variant<Document, Failure> Parse(std::span<const std::uint8_t> bytes) { return Parser(bytes).ParseAll(); }

}  // namespace hv::report::rtf
