// Test helpers: an independent reader of the text tables and the identifier
// blocks of the library table, so that the libraries are checked against the
// files they are built from and against the blocks they must hold.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

namespace hvtest {

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// identifier -> text, escapes decoded.
inline std::map<std::int32_t, std::string> ReadTable(const std::string& path) {
  std::map<std::int32_t, std::string> table;
  std::istringstream in(ReadAll(path));
  std::string line;
  while (std::getline(in, line)) {
    const auto tab = line.find('\t');
    if (tab == std::string::npos) throw std::runtime_error("no tab in " + path);
    std::string text;
    for (std::size_t i = tab + 1; i < line.size(); ++i) {
      if (line[i] != '\\') {
        text += line[i];
        continue;
      }
      const char e = line.at(++i);
      text += e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
    }
    table.emplace(std::stoi(line.substr(0, tab)), text);
  }
  return table;
}

// "1-5, 30-37, 51" -> {1..5, 30..37, 51}
inline std::set<std::int32_t> Blocks(const std::string& list) {
  std::set<std::int32_t> ids;
  std::istringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    const auto dash = item.find('-');
    const int from = std::stoi(item.substr(0, dash));
    const int to = dash == std::string::npos ? from : std::stoi(item.substr(dash + 1));
    for (int i = from; i <= to; ++i) ids.insert(i);
  }
  return ids;
}

template <class Map>
std::set<std::int32_t> Keys(const Map& m) {
  std::set<std::int32_t> k;
  for (const auto& [id, text] : m) k.insert(id);
  return k;
}

}  // namespace hvtest
