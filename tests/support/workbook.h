// Reads an .xlsx file back with openpyxl (tests/data/widgets/read_workbook.py),
// so the exports are checked by a reader that is not ours.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "support/shell.h"

namespace hvtest {

struct WorkbookCell {
  std::string format;
  std::string value;  // as Python's repr prints it
};

struct Workbook {
  std::string sheets;
  std::map<std::pair<int, int>, WorkbookCell> cells;  // (row, column), from 1
};

inline Workbook ReadWorkbook(const std::string& path) {
  const Outcome read = Shell("/usr/bin/python3 '" + std::string(HV_TEST_DATA) +
                             "/widgets/read_workbook.py' '" + path + "'");
  EXPECT_EQ(read.status, 0) << read.out;
  Workbook book;
  std::istringstream lines(read.out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("sheets ", 0) == 0) {
      book.sheets = line.substr(7);
      continue;
    }
    std::istringstream fields(line);
    int row = 0, col = 0;
    std::string kind, format, value;
    fields >> row >> col >> kind >> format;
    std::getline(fields >> std::ws, value);
    book.cells[{row, col}] = {format, value};
  }
  return book;
}

}  // namespace hvtest
