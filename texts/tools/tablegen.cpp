// Build tool: turns one text table (and the pictures of a branding library)
// into the C++ source of that library's constant data.
//
//   hv_text_tablegen --library NAME --class CLASS --table FILE --output FILE
//                    [--missing TEXT | --missing-fails] [--bitmap ID FILE]...
//
// A table is UTF-8 text, one entry per line: the decimal identifier, one tab,
// the text up to the line feed. Within the text "\t", "\n", "\r" and "\\"
// stand for a tab, a line feed, a carriage return and a backslash; every other
// character, blanks at either end included, is taken as it stands. The
// identifiers ascend strictly. Any fault in a table stops the build with the
// line that holds it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Entry {
  std::int32_t id;
  std::string text;
};

struct Bitmap {
  std::int32_t id;
  std::string file;
  std::string bytes;
};

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "hv_text_tablegen: " << message << '\n';
  std::exit(1);
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Length of the UTF-8 sequence that starts at s[i], or 0 when it is malformed
// (overlong forms, surrogates and values above U+10FFFF included).
std::size_t Utf8SequenceLength(const std::string& s, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  if (c < 0x80) return 1;
  std::size_t n;
  std::uint32_t cp;
  if ((c & 0xE0) == 0xC0) { n = 2; cp = c & 0x1F; }
  else if ((c & 0xF0) == 0xE0) { n = 3; cp = c & 0x0F; }
  else if ((c & 0xF8) == 0xF0) { n = 4; cp = c & 0x07; }
  else return 0;
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  static const std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

std::vector<Entry> ParseTable(const std::string& path) {
  std::string data;
  if (!ReadFile(path, data)) Fail("cannot read " + path);
  if (!data.empty() && data.back() != '\n') Fail(path + ": the last line has no line feed");
  std::vector<Entry> entries;
  std::size_t pos = 0;
  int lineNo = 0;
  while (pos < data.size()) {
    ++lineNo;
    std::size_t eol = data.find('\n', pos);
    std::string line = data.substr(pos, eol - pos);
    pos = eol + 1;
    auto where = [&] { return path + ":" + std::to_string(lineNo) + ": "; };
    std::size_t tab = line.find('\t');
    if (tab == std::string::npos) Fail(where() + "no tab after the identifier");
    std::string idText = line.substr(0, tab);
    if (idText.empty() || idText.size() > 9) Fail(where() + "bad identifier");
    for (char c : idText)
      if (c < '0' || c > '9') Fail(where() + "bad identifier");
    auto id = static_cast<std::int32_t>(std::stol(idText));
    if (!entries.empty() && id <= entries.back().id)
      Fail(where() + "identifiers must ascend");
    std::string text;
    for (std::size_t i = tab + 1; i < line.size();) {
      char c = line[i];
      if (c == '\\') {
        if (i + 1 >= line.size()) Fail(where() + "lone backslash at the end");
        switch (line[i + 1]) {
          case 't': text += '\t'; break;
          case 'n': text += '\n'; break;
          case 'r': text += '\r'; break;
          case '\\': text += '\\'; break;
          default: Fail(where() + "unknown escape");
        }
        i += 2;
        continue;
      }
      if (c == '\r' || c == '\t') Fail(where() + "raw control character (write it escaped)");
      std::size_t n = Utf8SequenceLength(line, i);
      if (n == 0) Fail(where() + "invalid UTF-8");
      text.append(line, i, n);
      i += n;
    }
    entries.push_back({id, std::move(text)});
  }
  return entries;
}

// A C++ string literal of the bytes; octal escapes keep every byte unambiguous.
std::string Literal(const std::string& bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
      out += static_cast<char>(c);
    } else {
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\%03o", static_cast<unsigned>(c));
      out += buf;
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  std::string library, className, table, output;
  std::optional<std::string> missing;
  bool missingFails = false;
  std::vector<Bitmap> bitmaps;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) Fail("missing value after " + a);
      return argv[++i];
    };
    if (a == "--library") library = next();
    else if (a == "--class") className = next();
    else if (a == "--table") table = next();
    else if (a == "--output") output = next();
    else if (a == "--missing") missing = next();
    else if (a == "--missing-fails") missingFails = true;
    else if (a == "--bitmap") {
      std::string id = next();
      std::string file = next();
      bitmaps.push_back({static_cast<std::int32_t>(std::stol(id)), file, {}});
    } else {
      Fail("unknown argument " + a);
    }
  }
  if (library.empty() || className.empty() || table.empty() || output.empty())
    Fail("--library, --class, --table and --output are required");
  if (missing.has_value() == missingFails)
    Fail("give exactly one of --missing and --missing-fails");

  std::vector<Entry> entries = ParseTable(table);
  for (Bitmap& b : bitmaps)
    if (!ReadFile(b.file, b.bytes) || b.bytes.empty()) Fail("cannot read " + b.file);
  for (std::size_t i = 1; i < bitmaps.size(); ++i)
    if (bitmaps[i].id <= bitmaps[i - 1].id) Fail("bitmap identifiers must ascend");

  std::ostringstream s;
  s << "// Generated from " << table << " by hv_text_tablegen; edit the table instead.\n"
    << "#include \"texts/library.h\"\n\n"
    << "namespace hv::textlibrary {\nnamespace {\n\n";
  for (const Bitmap& b : bitmaps) {
    s << "const unsigned char kBitmap" << b.id << "[] = {";
    for (std::size_t i = 0; i < b.bytes.size(); ++i) {
      if (i % 16 == 0) s << "\n   ";
      s << ' ' << static_cast<unsigned>(static_cast<unsigned char>(b.bytes[i])) << ',';
    }
    s << "\n};\n\n";
  }
  s << "const StringEntry kStrings[] = {\n";
  for (const Entry& e : entries)
    s << "    {" << e.id << ", " << Literal(e.text) << ", " << e.text.size() << "u},\n";
  if (entries.empty()) s << "    {0, \"\", 0u},\n";
  s << "};\n\n";
  if (!bitmaps.empty()) {
    s << "const PictureEntry kPictures[] = {\n";
    for (const Bitmap& b : bitmaps)
      s << "    {" << b.id << ", 0, kBitmap" << b.id << ", " << b.bytes.size() << "u},\n";
    s << "};\n\n";
  }
  s << "}  // namespace\n\n"
    << "const LibraryData kLibraryData = {\n"
    << "    " << Literal(library) << ",\n"
    << "    " << Literal(className) << ",\n"
    << "    kStrings, " << entries.size() << "u,\n"
    << "    " << (bitmaps.empty() ? "nullptr" : "kPictures") << ", " << bitmaps.size() << "u,\n"
    << "    " << (missing ? Literal(*missing) : std::string("nullptr")) << ",\n"
    << "};\n\n}  // namespace hv::textlibrary\n";

  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out << s.str();
  if (!out) Fail("cannot write " + output);
  return 0;
}
