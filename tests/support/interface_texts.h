// Whether the texts a run of a program asked for are there in every language
// of their library (the interface, the report, the catalogue manager): the
// program shows the text of one language, so a text missing from another
// shows up only for the users of that one.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/texts/table_reader.h"
#include "texts/text_requests.h"
#include "texts/textlib.h"

namespace hvtest {

// The interface languages of the main program.
inline const char* const kInterfaceLanguages[] = {"UK", "DE", "Fr", "HU", "IT", "PT", "SP"};

// The numbers of `asked` that the table <prefix><code>.txt of `folder` lacks,
// as "<number> <code>", language by language in the order of `codes`.
inline std::vector<std::string> MissingTexts(std::string_view prefix, const std::vector<std::string>& codes,
                                             const std::set<std::int32_t>& asked,
                                             const std::filesystem::path& folder) {
  std::vector<std::string> missing;
  for (const std::string& code : codes) {
    const auto table = ReadTable((folder / (std::string(prefix) + code + ".txt")).string());
    for (std::int32_t id : asked)
      if (!table.contains(id)) missing.push_back(std::to_string(id) + " " + code);
  }
  return missing;
}

// The numbers of `asked` that the table ZuririraReva<code>.txt of `folder`
// lacks, as "<number> <code>", language by language in the order above.
inline std::vector<std::string> MissingInterfaceTexts(const std::set<std::int32_t>& asked,
                                                      const std::filesystem::path& folder) {
  return MissingTexts("ZuririraReva", {std::begin(kInterfaceLanguages), std::end(kInterfaceLanguages)}, asked,
                      folder);
}

// The language codes of a family's libraries, as the suite knows them.
inline std::vector<std::string> FamilyLanguages(hv::texts::Family family) {
  std::vector<std::string> codes;
  for (const hv::texts::LibraryName& library : hv::texts::KnownLibraries())
    if (library.family == family) codes.emplace_back(library.code);
  return codes;
}

// The numbers of `asked` that a library of `family` lacks in `folder`, as
// "<library> <number>" ("ReportTextHU 316"), library by library.
inline std::vector<std::string> MissingFamilyTexts(hv::texts::Family family, const std::set<std::int32_t>& asked,
                                                   const std::filesystem::path& folder) {
  const std::string prefix(hv::texts::FamilyPrefix(family));
  std::vector<std::string> named;
  for (const std::string& m : MissingTexts(prefix, FamilyLanguages(family), asked, folder)) {
    const std::size_t blank = m.find(' ');
    named.push_back(prefix + m.substr(blank + 1) + " " + m.substr(0, blank));
  }
  return named;
}

// The tables the programs are built from.
inline std::filesystem::path InterfaceTables() {
  return std::filesystem::path(HV_TEST_DATA).parent_path().parent_path() / "texts" / "tables";
}

// What a question put before the user, for the check of its words: a box's
// text or title, a file dialog's title or one of its file types; or what the
// status bar said.
enum class ShownKind { MessageText, MessageTitle, FileTitle, FileType, StatusText };
struct ShownText {
  ShownKind kind;
  std::string text;  // UTF-8
};

// The phrases of every text of every table in `folder` but the English ones
// (a program that speaks another language has no English sentence to say):
// each text whole, and its pieces between placeholders ("%1") and line
// ends, longest first.
struct LibraryPhrases {
  std::set<std::string> whole;
  std::vector<std::string> pieces;  // of two words or more
};

namespace shown_detail {

inline std::string Trim(const std::string& text) {
  const std::size_t from = text.find_first_not_of(" \t\r\n");
  if (from == std::string::npos) return {};
  return text.substr(from, text.find_last_not_of(" \t\r\n") - from + 1);
}

// A caption as shown: without its access-key mark and its closing colon.
inline std::string Plain(std::string text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] != '&' || (i + 1 < text.size() && text[i + 1] == '&')) out += text[i];
  out = Trim(out);
  while (!out.empty() && (out.back() == ':' || out.back() == ' ')) out.pop_back();
  return out;
}

inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The tokens of `text` split at blanks; a word is a token of letters alone
// (an apostrophe or a hyphen inside it allowed) once the punctuation at its
// ends is taken off; any other token (a number, a name with a dot, a path) is
// data.
inline std::vector<std::pair<std::string, bool>> Tokens(const std::string& text) {
  std::vector<std::pair<std::string, bool>> tokens;
  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    std::size_t from = 0, to = token.size();
    while (from < to && !IsLetter(token[from]) && !(token[from] & 0x80)) ++from;
    while (to > from && !IsLetter(token[to - 1]) && !(token[to - 1] & 0x80)) --to;
    const std::string core = token.substr(from, to - from);
    bool word = !core.empty();
    for (char c : core)
      if (!IsLetter(c) && c != '\'' && c != '-') word = false;
    tokens.emplace_back(core, word);
  }
  return tokens;
}

inline std::size_t WordCount(const std::string& text) {
  std::size_t n = 0;
  for (const auto& [token, word] : Tokens(text)) n += word;
  return n;
}

// `text` without what stands between quotes: names and values, not words.
inline std::string WithoutQuoted(std::string text) {
  static const std::pair<std::string, std::string> kQuotes[] = {
      {"\"", "\""}, {"\xE2\x80\x9C", "\xE2\x80\x9D"}, {"\xE2\x80\x9E", "\xE2\x80\x9C"}, {"\xC2\xAB", "\xC2\xBB"}};
  for (const auto& [open, close] : kQuotes) {
    std::size_t at = 0;
    while ((at = text.find(open, at)) != std::string::npos) {
      const std::size_t end = text.find(close, at + open.size());
      if (end == std::string::npos) break;
      text.replace(at, end + close.size() - at, " ");
      ++at;
    }
  }
  return text;
}

}  // namespace shown_detail

inline LibraryPhrases ReadLibraryPhrases(const std::filesystem::path& folder) {
  LibraryPhrases phrases;
  std::set<std::string> pieces;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string stem = entry.path().stem().string();
    if (entry.path().extension() != ".txt" || stem.ends_with("UK")) continue;
    for (const auto& [id, text] : ReadTable(entry.path().string())) {
      phrases.whole.insert(shown_detail::Plain(text));
      std::string piece;
      const auto keep = [&] {
        const std::string trimmed = shown_detail::Trim(piece);
        if (shown_detail::WordCount(trimmed) >= 2) pieces.insert(trimmed);
        piece.clear();
      };
      for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') {
          keep();
          while (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') ++i;
        } else if (text[i] == '\n' || text[i] == '\r') {
          keep();
        } else {
          piece += text[i];
        }
      }
      keep();
    }
  }
  phrases.pieces.assign(pieces.begin(), pieces.end());
  std::stable_sort(phrases.pieces.begin(), phrases.pieces.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  return phrases;
}

// Whether `shown` holds words that no library gives: what is left once the
// library's phrases and the quoted names are taken out may hold no run of
// three words in a box, and no word in small letters in a file dialog (its
// title and file types are short: "PDF file" is already a fixed phrase).
inline bool HoldsFixedWords(const ShownText& shown, const LibraryPhrases& phrases) {
  std::string text = shown_detail::Plain(shown.text);
  if (text.empty() || phrases.whole.contains(text)) return false;
  for (const std::string& piece : phrases.pieces)
    for (std::size_t at; (at = text.find(piece)) != std::string::npos;) text.replace(at, piece.size(), " | ");
  text = shown_detail::WithoutQuoted(text);
  const bool dialog = shown.kind == ShownKind::FileTitle || shown.kind == ShownKind::FileType;
  std::size_t run = 0;
  for (const auto& [token, word] : shown_detail::Tokens(text)) {
    if (dialog && word && token[0] >= 'a' && token[0] <= 'z') return true;
    run = word ? run + 1 : 0;
    if (!dialog && run >= 3) return true;
  }
  return false;
}

// While one lives, what is asked of the libraries is not gathered: a test that
// asks a number no library holds, to see a library's answer to it, says so.
class AskingMissingOnPurpose {
 public:
  AskingMissingOnPurpose() { ++Depth(); }
  ~AskingMissingOnPurpose() { --Depth(); }
  AskingMissingOnPurpose(const AskingMissingOnPurpose&) = delete;
  AskingMissingOnPurpose& operator=(const AskingMissingOnPurpose&) = delete;
  static bool Active() { return Depth() > 0; }

 private:
  static std::atomic<int>& Depth() {
    static std::atomic<int> depth{0};
    return depth;
  }
};

// Gathers every number a test program asks of the text libraries, by
// whatever path (a caption, a refusal, a count, a window of the real start, a
// report's page, the catalogue manager's windows), and fails the program at
// its end when one is missing in any language of its family: the interface,
// the report and the catalogue manager's libraries. `observe`, when given,
// installs the program's own gathering of interface texts (it also counts the
// numbers asked before any library is loaded).
//
// Given `observeShown`, it also hears what the program's questions put before
// the user (the kinds of `shownKinds`) and fails on words there that no text
// library gives (HoldsFixedWords): a fixed English sentence reads the same
// in every language.
class InterfaceTextCheck : public ::testing::Environment {
 public:
  using Observe = std::function<void(std::function<void(std::int32_t)>)>;
  using ObserveShown = std::function<void(std::function<void(const ShownText&)>)>;
  // `tables`: the folder of the tables checked (the ones the libraries are
  // built from when empty).
  explicit InterfaceTextCheck(Observe observe = {}, std::filesystem::path tables = {}, ObserveShown observeShown = {},
                              std::set<ShownKind> shownKinds = {})
      : observe_(std::move(observe)),
        tables_(tables.empty() ? InterfaceTables() : std::move(tables)),
        observeShown_(std::move(observeShown)),
        shownKinds_(std::move(shownKinds)) {}
  void SetUp() override {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      asked_.clear();
      shown_.clear();
    }
    if (observe_)
      observe_([this](std::int32_t id) { Asked(hv::texts::Family::UserInterface, id); });
    hv::texts::ObserveTextRequests([this](hv::texts::Family family, std::int32_t id) { Asked(family, id); });
    if (observeShown_)
      observeShown_([this](const ShownText& shown) {
        if (!shownKinds_.contains(shown.kind) || AskingMissingOnPurpose::Active()) return;
        const std::lock_guard<std::mutex> lock(mutex_);
        shown_.insert({static_cast<int>(shown.kind), shown.text});
      });
  }
  void TearDown() override {
    if (observe_) observe_(nullptr);
    hv::texts::ObserveTextRequests(nullptr);
    if (observeShown_) observeShown_(nullptr);
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!shown_.empty()) {
      const LibraryPhrases phrases = ReadLibraryPhrases(tables_);
      std::string fixed;
      for (const auto& [kind, text] : shown_)
        if (HoldsFixedWords({static_cast<ShownKind>(kind), text}, phrases)) fixed += "\n  \"" + text + "\"";
      EXPECT_EQ(fixed, "") << "words the program's questions showed that no text library gives";
    }
    EXPECT_EQ(Missing(hv::texts::Family::UserInterface), "")
        << "texts the program asked for that an interface library lacks (of "
        << asked_[hv::texts::Family::UserInterface].size() << " asked)";
    EXPECT_EQ(Missing(hv::texts::Family::Report), "")
        << "texts the program asked for that a report library lacks (of " << asked_[hv::texts::Family::Report].size()
        << " asked)";
    EXPECT_EQ(Missing(hv::texts::Family::Catalogue), "")
        << "texts the program asked for that a catalogue manager's library lacks (of "
        << asked_[hv::texts::Family::Catalogue].size() << " asked)";
  }

 private:
  void Asked(hv::texts::Family family, std::int32_t id) {
    if (AskingMissingOnPurpose::Active()) return;
    const std::lock_guard<std::mutex> lock(mutex_);
    asked_[family].insert(id);
  }
  std::string Missing(hv::texts::Family family) {
    std::string list;
    if (asked_[family].empty()) return list;
    for (const std::string& m : MissingFamilyTexts(family, asked_[family], tables_)) list += " " + m;
    return list;
  }

  Observe observe_;
  std::filesystem::path tables_;
  ObserveShown observeShown_;
  std::set<ShownKind> shownKinds_;
  std::set<std::pair<int, std::string>> shown_;
  std::mutex mutex_;
  std::map<hv::texts::Family, std::set<std::int32_t>> asked_;
};

}  // namespace hvtest
