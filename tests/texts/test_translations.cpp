// The translated tables against the English tables they come from: what the
// program relies on in a text (accelerator, trailing ellipsis, blanks at the
// ends, line breaks, a unit or an opening bracket that code completes) is kept
// in every translation, and no text is left in English unless it is a symbol,
// a unit, a name or a word the language writes the same way.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "table_reader.h"

namespace {

using Table = std::map<std::int32_t, std::string>;
using WordSet = std::set<std::string, std::less<>>;

std::string TablePath(const std::string& name) {
  return std::string(HV_TEXT_TABLES) + "/" + name + ".txt";
}

// Symbols, units and the parts of names that stay as they are in every
// language. Tokens are runs of letters, so "Uo2" is "Uo" and "cd/m2" is "cd", "m".
const WordSet kInvariant = {
    "Uo",     "Ul",     "Ti",     "TI",   "UoH",  "UlH",  "UoM", "TIH",   "LAve",  "LAveM",
    "LAveH",  "EAve",   "EMin",   "EMax", "LMin", "LMax", "EUo", "EVMin", "EVAve", "EhsMin",
    "EhsAve", "EscMin", "EscAve", "Imax", "Ug",   "SR",   "MF",  "LDF",   "LMF",   "VL",
    "GR",     "Qo",     "Rho",    "Vert", "HSph", "Scy",  "SC",  "ILE",   "TR",    "BS",
    "CEN",    "CIE",    "IP",     "PC",   "CC",   "ID",   "Az",  "Min",   "Max",   "dX",
    "dY",     "dZ",     "cd",     "lux",  "lx",   "klm",  "km",  "ave",   "min",   "max",
};

// Names written as they stand in every language (removed before the words
// of a text are looked at).
const char* const kNames[] = {"Vizaveri Dirazi",  "Zizur Ezazi",      "Dovev Arede",
                              "Tervail Diririve", "British Standard", "varizove"};

// Words each language writes as English does, for the texts left as in English.
const WordSet kSameDE = {"Information",   "Position", "Linear",  "Name",   "Index",
                         "Global",        "Normal",   "Matrix",  "Radius", "Format",
                         "International", "Minimum",  "Maximum", "Spline", "Zoom",
                         "Lux",           "Version",  "Schema",  "in"};
const WordSet kSameIT = {"Mobile", "No",     "Menu", "Lux", "File",   "Database",
                         "Zoom",   "Spline", "Incl", "Rot", "Schema", "in"};
const WordSet kSameSP = {"Normal",   "General", "Error",   "Central",     "Reflector",
                         "Global",   "Zoom",    "Visible", "Spline",      "No",
                         "Lux",      "Local",   "Lateral", "Rectangular", "Circular",
                         "Vertical", "Incl",    "Rot",     "ObsY"};
const WordSet kSamePT = {"Normal",   "Central",  "Linear", "Global", "Zoom",
                         "Spline",   "Menu",     "Lux",    "Local",  "Lateral",
                         "Circular", "Vertical", "Incl",   "Rot",    "ObsY"};
const WordSet kSameHU = {"Minimum", "Maximum", "minimum", "Index", "Lux", "Spline"};
const WordSet kSameNL = {"Facet",  "Lamp", "Matrix", "Project", "Reflector",
                         "Schema", "Type", "Model",  "Rot"};
const WordSet kSameNO = {"Type",  "Plan",     "Format", "Normal", "Global",
                         "Start", "Standard", "ObsY",   "Rot"};

struct Translation {
  const char* english;
  const char* name;
  const WordSet* same;  // null: only the shapes of its texts are checked
};

const Translation kTranslations[] = {
    {"ZuririraRevaUK", "ZuririraRevaFr", nullptr},  {"ZuririraRevaUK", "ZuririraRevaDE", &kSameDE},
    {"ZuririraRevaUK", "ZuririraRevaIT", &kSameIT}, {"ZuririraRevaUK", "ZuririraRevaSP", &kSameSP},
    {"ZuririraRevaUK", "ZuririraRevaPT", &kSamePT}, {"ZuririraRevaUK", "ZuririraRevaHU", &kSameHU},
    {"ReportTextUK", "ReportTextFR", nullptr},      {"ReportTextUK", "ReportTextDE", &kSameDE},
    {"ReportTextUK", "ReportTextIT", &kSameIT},     {"ReportTextUK", "ReportTextSP", &kSameSP},
    {"ReportTextUK", "ReportTextPT", &kSamePT},     {"ReportTextUK", "ReportTextNL", &kSameNL},
    {"ReportTextUK", "ReportTextNO", &kSameNO},     {"ReportTextUK", "ReportTextHU", &kSameHU},
};

void PrintTo(const Translation& t, std::ostream* os) { *os << t.name; }

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

std::size_t Count(std::string_view s, char c) {
  std::size_t n = 0;
  for (char x : s) n += x == c;
  return n;
}

std::size_t LeadingBlanks(std::string_view s) {
  const auto p = s.find_first_not_of(' ');
  return p == std::string_view::npos ? s.size() : p;
}

std::size_t TrailingBlanks(std::string_view s) {
  const auto p = s.find_last_not_of(' ');
  return p == std::string_view::npos ? s.size() : s.size() - 1 - p;
}

// The last character when the code completes the text after it (an opening
// bracket before a unit) or when it marks the text's kind (a label's colon,
// a question); otherwise none.
char OpenEnd(std::string_view s) {
  s.remove_suffix(TrailingBlanks(s));
  if (s.empty()) return 0;
  const char c = s.back();
  return (c == '[' || c == '(' || c == ':' || c == '?') ? c : 0;
}

// Units the reader needs exactly as they stand.
const char* const kUnits[] = {"[%]", "[cd/m\xC2\xB2]", "[lux]", "(cd/klm)", "km/h",
                              "[m]", "cd x m\xC2\xB2"};

// Everything that must survive translation, as a list of findings (empty: all kept).
std::vector<std::string> Differences(std::string_view en, std::string_view tr) {
  std::vector<std::string> found;
  for (const char* ellipsis : {"...", "\xE2\x80\xA6"}) {
    if (EndsWith(en, ellipsis) != EndsWith(tr, ellipsis)) found.push_back("trailing ellipsis");
  }
  if (LeadingBlanks(en) != LeadingBlanks(tr)) found.push_back("leading blanks");
  if (TrailingBlanks(en) != TrailingBlanks(tr)) found.push_back("trailing blanks");
  if (Count(en, '&') != Count(tr, '&')) found.push_back("accelerator count");
  const auto amp = tr.find('&');
  if (amp != std::string_view::npos) {
    const bool onLetter =
        amp + 1 < tr.size() &&
        std::string_view(" .,:;!?()[]<>&-/").find(tr[amp + 1]) == std::string_view::npos;
    if (!onLetter) found.push_back("accelerator not on a letter");
  }
  for (char c : {'\n', '\r', '\t'}) {
    if (Count(en, c) != Count(tr, c)) found.push_back("line breaks or tabs");
  }
  if (OpenEnd(en) != OpenEnd(tr)) found.push_back("final bracket, colon or question mark");
  for (const char* unit : kUnits) {
    if (en.find(unit) != std::string_view::npos && tr.find(unit) == std::string_view::npos) {
      found.push_back(std::string("unit ") + unit);
    }
  }
  return found;
}

// The words of a text (runs of letters, a UTF-8 letter counting as one),
// after the names that stay as they are are taken out.
std::vector<std::string> Words(std::string text) {
  for (const char* name : kNames) {
    for (auto p = text.find(name); p != std::string::npos; p = text.find(name)) {
      text.replace(p, std::string_view(name).size(), " ");
    }
  }
  // Symbols written with non-ASCII characters are not letters.
  for (const char* symbol : {"\xC2\xB0", "\xC2\xB2", "\xE2\x80\xA6", "\xE2\x80\x93"}) {
    for (auto p = text.find(symbol); p != std::string::npos; p = text.find(symbol)) {
      text.replace(p, std::string_view(symbol).size(), " ");
    }
  }
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0x80) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

class EveryTranslation : public ::testing::TestWithParam<Translation> {};

TEST_P(EveryTranslation, KeepsWhatTheProgramReliesOn) {
  const Translation& t = GetParam();
  const Table en = hvtest::ReadTable(TablePath(t.english));
  const Table tr = hvtest::ReadTable(TablePath(t.name));
  for (const auto& [id, text] : tr) {
    const auto it = en.find(id);
    if (it == en.end()) continue;  // an identifier of this language only
    for (const std::string& d : Differences(it->second, text)) {
      ADD_FAILURE() << t.name << " " << id << ": " << d << " (\"" << it->second << "\" -> \""
                    << text << "\")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, EveryTranslation, ::testing::ValuesIn(kTranslations),
                         [](const auto& info) { return std::string(info.param.name); });

class TranslationWords : public ::testing::TestWithParam<Translation> {};

TEST_P(TranslationWords, LeavesNoEnglishText) {
  const Translation& t = GetParam();
  const Table en = hvtest::ReadTable(TablePath(t.english));
  for (const auto& [id, text] : hvtest::ReadTable(TablePath(t.name))) {
    const auto it = en.find(id);
    if (it == en.end() || it->second != text) continue;
    std::string english;
    for (const std::string& w : Words(text)) {
      if (w.size() > 1 && kInvariant.count(w) == 0 && t.same->count(w) == 0) english += " " + w;
    }
    EXPECT_EQ(english, "") << t.name << " " << id << ": \"" << text << "\" is left in English";
  }
}

std::vector<Translation> WithWordLists() {
  std::vector<Translation> list;
  for (const Translation& t : kTranslations) {
    if (t.same != nullptr) list.push_back(t);
  }
  return list;
}

INSTANTIATE_TEST_SUITE_P(Texts, TranslationWords, ::testing::ValuesIn(WithWordLists()),
                         [](const auto& info) { return std::string(info.param.name); });

// The checks themselves, on texts made to fail them one way each.
TEST(TranslationChecks, FindEachLoss) {
  struct Case {
    const char* en;
    const char* tr;
    std::size_t findings;
  } cases[] = {
      {"&New project ...", "&Neues Projekt ...", 0},
      {"Save project &As ...", "Projekt speichern unter ...", 1},       // accelerator lost
      {"&File", "&Da&tei", 1},                                          // two accelerators
      {"&Help", "Hilfe &", 1},                                          // accelerator on nothing
      {"Browse ...", "Durchsuchen", 1},                                 // ellipsis lost
      {"Error in generation of report \xE2\x80\xA6", "Fehler ...", 2},  // other ellipsis
      {"Multi pages / Single page ", "Mehrere Seiten / Eine Seite", 1},
      {" lead", "lead", 1},
      {"a\nb", "a b", 1},
      {"Minimum [", "Minimum", 1},
      {"Sort by :", "Sortieren nach:", 0},
      {"Save it ?", "Speichern.", 1},
      {"LAve [cd/m\xC2\xB2]", "LAve [cd]", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Differences(c.en, c.tr).size(), c.findings) << c.en << " -> " << c.tr;
  }
  EXPECT_EQ(Words("Vizaveri Dirazi C.I.E. 30.2"), (std::vector<std::string>{"C", "I", "E"}));
  EXPECT_EQ(Words("LAve [cd/m\xC2\xB2] Uo2"), (std::vector<std::string>{"LAve", "cd", "m", "Uo"}));
  EXPECT_EQ(Words("\xC3\x89"
                  "clairement"),
            (std::vector<std::string>{"\xC3\x89"
                                      "clairement"}));
}

// The Portuguese tables speak the Portuguese of Portugal throughout: a
// Brazilian word for something the tables already name their own way reads
// as a second name for it. Each form below, as a whole word or phrase in any
// letter case, with the word the tables use; words Portugal says too in
// another sense ("salvo" for "except", "baixar" for "lower") are not swept.
const struct {
  const char* brazilian;
  const char* european;
} kBrazilianWords[] = {
    {"arquivo", "ficheiro"},
    {"arquivos", "ficheiros"},
    {"banco de dados", "base de dados"},
    {"bancos de dados", "bases de dados"},
    {"tela", "ecr\xC3\xA3"},
    {"usu\xC3\xA1rio", "utilizador"},
    {"usu\xC3\xA1rios", "utilizadores"},
    {"salvar", "guardar"},
    {"deletar", "eliminar"},
    {"digite", "introduza"},
    {"digitar", "introduzir"},
    {"planilha", "folha de c\xC3\xA1lculo"},
    {"registro", "registo"},
    {"registros", "registos"},
    {"contato", "contacto"},
    {"controle", "controlo"},
    {"gerenciar", "gerir"},
    {"gerenciador", "gestor"},
    {"aplicativo", "aplica\xC3\xA7\xC3\xA3o"},
    {"equipe", "equipa"},
    {"mouse", "rato"},
    {"diret\xC3\xB3rio", "pasta"},
};

// Where `phrase` stands in `text` as whole words, in ASCII letter case.
bool HoldsPhrase(const std::string& text, std::string_view phrase) {
  const auto lower = [](std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
  };
  const std::string low = lower(text);
  const auto letter = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || u >= 0x80;
  };
  for (std::size_t at = low.find(phrase); at != std::string::npos; at = low.find(phrase, at + 1)) {
    const std::size_t end = at + phrase.size();
    if ((at == 0 || !letter(low[at - 1])) && (end == low.size() || !letter(low[end]))) return true;
  }
  return false;
}

TEST(PortugueseTables, UseThePortugueseOfPortugal) {
  for (const char* name : {"ZuririraRevaPT", "ReportTextPT"})
    for (const auto& [id, text] : hvtest::ReadTable(TablePath(name)))
      for (const auto& word : kBrazilianWords)
        EXPECT_FALSE(HoldsPhrase(text, word.brazilian))
            << name << " " << id << " says \"" << word.brazilian << "\" where the tables say \""
            << word.european << "\": " << text;
  // The sweep finds a word at either end of a text and in any case, never inside another word.
  EXPECT_TRUE(HoldsPhrase("Arquivo PDF", "arquivo"));
  EXPECT_TRUE(HoldsPhrase("n\xC3\xA3o \xC3\xA9 um banco de dados.", "banco de dados"));
  EXPECT_FALSE(HoldsPhrase("Arquivado", "arquivo"));
  EXPECT_FALSE(HoldsPhrase("Estela", "tela"));
  EXPECT_FALSE(HoldsPhrase("desenhar", "senha"));
}

// Accelerators of the entries shown together must differ.
TEST(Accelerators, DifferWithinTheFileMenuAndTheMatrixDialog) {
  const std::vector<std::int32_t> groups[] = {
      {1603, 1604, 1605, 1606, 1607, 1608, 1609, 1610, 1611, 1612, 1613},  // File menu
      {831, 833, 834},                                                     // matrix selection
  };
  for (const char* name : {"ZuririraRevaUK", "ZuririraRevaFr", "ZuririraRevaDE", "ZuririraRevaIT",
                           "ZuririraRevaSP", "ZuririraRevaPT", "ZuririraRevaHU"}) {
    const Table table = hvtest::ReadTable(TablePath(name));
    for (const auto& group : groups) {
      std::map<std::string, std::int32_t> seen;
      for (std::int32_t id : group) {
        const std::string& text = table.at(id);
        const auto amp = text.find('&');
        if (amp == std::string::npos || amp + 1 >= text.size()) continue;
        // The accelerator is one character: one byte, or one UTF-8 sequence.
        std::string key(1, text[amp + 1]);
        for (std::size_t i = amp + 2; i < text.size() && (text[i] & 0xC0) == 0x80; ++i)
          key += text[i];
        if (key[0] >= 'A' && key[0] <= 'Z') key[0] = static_cast<char>(key[0] - 'A' + 'a');
        const auto [it, fresh] = seen.emplace(key, id);
        EXPECT_TRUE(fresh) << name << ": " << id << " and " << it->second << " share '" << key
                           << "'";
      }
    }
  }
}

}  // namespace
