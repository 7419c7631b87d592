// Build step: writes a published road reflection table (text, r x 10^4, one
// row per tan gamma, one column per beta in degrees) as the binary table the
// engine reads, with the class's published Qo. The engine's own text reader
// and binary writer do the work, so the file is exactly what the engine writes.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/numbers.h"
#include "base/text.h"
#include "engine/photometry/road_matrix.h"

namespace {

struct Published {
  std::vector<std::string> betas, tans;
  std::vector<std::vector<double>> rows;  // one per tan gamma, r x 10^4
};

bool ReadPublished(const std::string& name, Published& p, std::string& error) {
  std::ifstream in(name);
  if (!in) {
    error = "cannot open " + name;
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string first, word;
    words >> first;
    if (first == "tan_gamma") {
      while (words >> word) p.betas.push_back(word);
      continue;
    }
    p.tans.push_back(first);
    std::vector<double>& row = p.rows.emplace_back();
    while (words >> word) {
      std::size_t used = 0;
      row.push_back(hv::ParseDouble(word, &used));
      if (used != word.size()) {
        error = name + ":" + std::to_string(number) + ": \"" + word + "\" is not a number";
        return false;
      }
    }
    if (row.size() != p.betas.size()) {
      error = name + ":" + std::to_string(number) + ": " + std::to_string(row.size()) + " values for " +
              std::to_string(p.betas.size()) + " betas";
      return false;
    }
  }
  if (p.betas.size() < 2 || p.tans.size() < 2) {
    error = name + ": not a whole table";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: MakeRoadTable <published table.txt> <Qo> <out.typ>\n");
    return 2;
  }
  Published p;
  std::string error;
  if (!ReadPublished(argv[1], p, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // The engine's text table: the betas in degrees, the tan gammas, Q0, then
  // the plain coefficients grouped by tan gamma.
  std::ostringstream text;
  text << p.betas.size();
  for (const std::string& b : p.betas) text << ' ' << b;
  text << '\n' << p.tans.size();
  for (const std::string& t : p.tans) text << ' ' << t;
  text << '\n' << argv[2] << '\n';
  char buffer[32];
  for (const std::vector<double>& row : p.rows) {
    for (double r : row) {
      // printf's "%.9g", always with a point.
      const auto written = std::to_chars(buffer, buffer + sizeof buffer, r / 10000.0, std::chars_format::general, 9);
      text << std::string_view(buffer, static_cast<std::size_t>(written.ptr - buffer)) << ' ';
    }
    text << '\n';
  }
  const std::filesystem::path out = argv[3];
  const std::filesystem::path scratch = out.string() + ".txt";
  std::ofstream(scratch) << text.str();
  std::error_code ec;
  std::filesystem::remove(out, ec);
  auto table = hv::RoadMatrix::Create();
  hv::Status status = table->ImportFromASCII(hv::Text(hv::Utf8ToUtf16(scratch.string())));
  if (status.ok()) status = table->Write(hv::Text(hv::Utf8ToUtf16(out.string())));
  std::filesystem::remove(scratch, ec);
  if (!status.ok()) {
    std::fprintf(stderr, "cannot write %s (status 0x%08X)\n", argv[3], static_cast<unsigned>(status.value()));
    return 1;
  }
  return 0;
}
