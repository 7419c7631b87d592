// The verification of a catalogue against a folder: every photometric file
// the luminaires name and every reflection table, each looked for once.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "catalog/keeper/import_db.h"

namespace hv::keeper {

struct VerifyRequest {
  bool mainDB = true;                // the open catalogue, or the file `database` (read-only)
  std::filesystem::path database;
  std::filesystem::path folder;      // joined to the file names as a path
};

struct VerifyResult {
  // The files missing: matrices (in the order the catalogue gives their
  // distinct names) before reflection tables ("<number>.typ").
  std::vector<std::string> missing;
  // The boxes of the run, each titled "Error when verifying Database".
  std::vector<BulkMessage> messages;
};

// A MAT reference is its six-character number; letters of file names compare
// without regard to case; only an ordinary file counts. A format without an
// hvFmt row gives one box, is counted and not listed. The progress runs over
// the references and is not told when there is none.
VerifyResult VerifyCatalogue(const hv::catalog::Connection& main, const VerifyRequest& request,
                             const BulkProgress& progress);

}  // namespace hv::keeper
