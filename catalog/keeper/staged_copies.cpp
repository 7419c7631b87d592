/*
 * Copies files into staging folders beside their targets and later renames them into place. Stage
 * checks and opens the source, gets the staging folder from StagingFolder, streams the copy and
 * records it in staged_ and order_; Place then walks order_. An empty optional means success, a
 * string is the failure to show. The destructor clears up whatever stage the work had reached.
 */
#include "catalog/keeper/staged_copies.h"

#include <unistd.h>

#include <cstdint>
#include <span>
#include <string_view>
#include <system_error>

#include "base/storage/atomic_file.h"
#include "platform/widgets/workbook_export.h"

namespace hv::keeper {

namespace fs = std::filesystem;

namespace {

QString PathText(const fs::path& file) { return QString::fromStdString(file.string()); }

}  // namespace

StagedCopies::~StagedCopies() {
  std::error_code ec;
  for (const auto& [folder, staging] : staging_) fs::remove_all(staging, ec);
  if (placed_) return;
  // Innermost first, because remove() deletes only an empty folder: for /a and /a/b, b has to go
  // before a. Errors land in ec and are ignored.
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
    // Climbs to the nearest existing ancestor. With /a present and /a/b/c wanted, missing becomes
    // c, b and is appended reversed as b, c. The second test ends the climb at the root, which is
    // its own parent.
    for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
      missing.push_back(p);
      if (p == p.parent_path()) break;
    }
    fs::create_directories(folder, ec);
    madeFolders_.insert(madeFolders_.end(), missing.rbegin(), missing.rend());
    if (!fs::is_directory(folder, ec))
      return texts_.folder
          .arg(PathText(folder),
               QString::fromStdString((ec ? ec : std::make_error_code(std::errc::not_a_directory)).message()))
          .toStdString();
  }
  // create_directory returns false without an error when the folder already exists, so the next
  // number is tried: .import-4711-0, then .import-4711-1.
  for (int n = 0;; ++n) {
    staging = folder / (".import-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    if (fs::create_directory(staging, ec)) break;
    if (ec) return texts_.folder.arg(PathText(staging), QString::fromStdString(ec.message())).toStdString();
  }
  staging_.emplace(folder, staging);
  return std::nullopt;
}

std::optional<std::string> StagedCopies::Stage(const fs::path& from, const fs::path& to, std::uint64_t maxBytes,
                                               Links links, bool* unread) {
  bool sourceRefused = false;
  // Stays true until the source is open. The same-file return below leaves it true as well, so it
  // means something only together with a failure.
  if (!unread) unread = &sourceRefused;
  *unread = true;
  std::error_code ec;
  if (links == Links::Refused && fs::is_symlink(fs::symlink_status(from, ec)))
    return texts_.link.arg(PathText(from)).toStdString();
  if (fs::equivalent(from, to, ec)) return std::nullopt;
  // Opened before anything is made, without waiting for a pipe, and without
  // following a link that took the file's place since it was looked at.
  const hv::OrdinaryFile source = hv::OrdinaryFile::Open(
      from, maxBytes, links == Links::Refused ? hv::OrdinaryFile::Links::Refused : hv::OrdinaryFile::Links::Followed);
  if (!source.ok()) return texts_.Refused(PathText(from), source.refusal(), maxBytes).toStdString();
  *unread = false;
  fs::path staging;
  if (auto failure = StagingFolder(to.parent_path(), staging)) return failure;
  // A target that may not be replaced is refused now, not after the commit.
  if (const hv::Status writable = hv::storage::CheckWritable(to); !writable.ok())
    return CannotWrite(to, hv::widgets::StorageReason(writable));
  const fs::path copy = staging / to.filename();
  // A piece at a time: what grows past the bound while it is copied is
  // refused too, and its copy goes.
  hv::FileRefusal read = hv::FileRefusal::None;
  const hv::Status status = hv::storage::WriteFileAtomically(copy, [&](int fd) {
    hv::Status written;
    read = hv::ReadPieces(source, maxBytes, [&](std::string_view piece) {
      written = hv::storage::WriteAll(
          fd, std::span(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()));
      return written.ok();
    });
    // A write failure also stops the reading, so it is reported ahead of the read result.
    if (written.failed()) return written;
    return read == hv::FileRefusal::None ? hv::Status() : hv::Status(hv::Code::STG_E_READFAULT);
  });
  if (read != hv::FileRefusal::None && status == hv::Code::STG_E_READFAULT) {
    *unread = true;
    return texts_.Refused(PathText(from), read, maxBytes).toStdString();
  }
  if (!status.ok()) return CannotWrite(to, hv::widgets::StorageReason(status));
  // A second copy for the same target has overwritten the same staged file. Listing the target
  // twice would make Place rename a file already moved.
  if (staged_.emplace(to, copy).second) order_.push_back(to);
  return std::nullopt;
}

std::string StagedCopies::CannotWrite(const fs::path& file, const QString& cause) const {
  return texts_.write.arg(PathText(file), cause).toStdString();
}

std::optional<std::string> StagedCopies::Place() {
  // Set before the first rename, so the destructor keeps the made folders even when a later rename
  // fails.
  placed_ = true;
  for (const fs::path& target : order_) {
    std::error_code ec;
    fs::rename(staged_.at(target), target, ec);
    if (ec) return CannotWrite(target, QString::fromStdString(ec.message()));
  }
  return std::nullopt;
}

}  // namespace hv::keeper
