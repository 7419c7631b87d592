#include "catalog/keeper/staged_copies.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <system_error>

#include "base/storage/atomic_file.h"
#include "platform/widgets/workbook_export.h"

namespace hv::keeper {

namespace fs = std::filesystem;

namespace {

std::string CannotWrite(const fs::path& file, const std::string& cause) {
  return "Cannot write the file " + file.string() + " (" + cause + ")";
}

}  // namespace

StagedCopies::~StagedCopies() {
  std::error_code ec;
  for (const auto& [folder, staging] : staging_) fs::remove_all(staging, ec);
  if (placed_) return;
  for (auto it = madeFolders_.rbegin(); it != madeFolders_.rend(); ++it) fs::remove(*it, ec);
}

std::optional<std::string> StagedCopies::StagingFolder(const fs::path& folder, fs::path& staging) {
  if (auto found = staging_.find(folder); found != staging_.end()) {
    staging = found->second;
    return std::nullopt;
  }
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    // A fresh install has none of the catalogue's folders yet.
    std::vector<fs::path> missing;
    for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
      missing.push_back(p);
      if (p == p.parent_path()) break;
    }
    fs::create_directories(folder, ec);
    madeFolders_.insert(madeFolders_.end(), missing.rbegin(), missing.rend());
    if (!fs::is_directory(folder, ec))
      return "Cannot make the folder " + folder.string() + (ec ? " (" + ec.message() + ")" : std::string());
  }
  for (int n = 0;; ++n) {
    staging = folder / (".import-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    if (fs::create_directory(staging, ec)) break;
    if (ec) return "Cannot make the folder " + staging.string() + " (" + ec.message() + ")";
  }
  staging_.emplace(folder, staging);
  return std::nullopt;
}

std::optional<std::string> StagedCopies::Stage(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (fs::equivalent(from, to, ec)) return std::nullopt;
  fs::path staging;
  if (auto failure = StagingFolder(to.parent_path(), staging)) return failure;
  // A target that may not be replaced is refused now, not after the commit.
  if (const hv::Status writable = hv::storage::CheckWritable(to); !writable.ok())
    return CannotWrite(to, hv::widgets::StorageReason(writable).toStdString());
  std::ifstream in(from, std::ios::binary);
  if (!in) return "Cannot read the file " + from.string();
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return "Cannot read the file " + from.string();
  const fs::path copy = staging / to.filename();
  if (const hv::Status status = hv::storage::WriteFileAtomically(copy, bytes); !status.ok())
    return CannotWrite(to, hv::widgets::StorageReason(status).toStdString());
  if (staged_.emplace(to, copy).second) order_.push_back(to);
  return std::nullopt;
}

std::optional<std::string> StagedCopies::Place() {
  placed_ = true;
  for (const fs::path& target : order_) {
    std::error_code ec;
    fs::rename(staged_.at(target), target, ec);
    if (ec) return CannotWrite(target, ec.message());
  }
  return std::nullopt;
}

}  // namespace hv::keeper
