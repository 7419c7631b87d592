// Runs a shell command for the tests that check our files with an independent
// tool (a Python reader, olefile): its standard output and exit status.
#pragma once

#include <cstdio>
#include <string>

namespace hvtest {

struct Outcome {
  int status = -1;
  std::string out;
};

inline Outcome Shell(const std::string& command) {
  Outcome r;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
  r.status = ::pclose(pipe);
  return r;
}

}  // namespace hvtest
