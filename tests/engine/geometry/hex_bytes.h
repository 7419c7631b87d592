// Reads the hand-written hex fixtures: pairs of hex digits separated by blanks,
// with '#' starting a comment that runs to the end of the line.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace hvtest {

inline std::vector<std::uint8_t> ReadHexFile(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::uint8_t> bytes;
  std::string line;
  while (std::getline(file, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string word;
    while (words >> word) bytes.push_back(static_cast<std::uint8_t>(std::stoul(word, nullptr, 16)));
  }
  return bytes;
}

}  // namespace hvtest
