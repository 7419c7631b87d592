#include "catalog/keeper/staged_copies.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

#include "base/storage/atomic_file.h"
#include "platform/widgets/workbook_export.h"

namespace hv::keeper {

namespace fs = std::filesystem;

namespace {

QString PathText(const fs::path& file) { return QString::fromStdString(file.string()); }

// The bytes of the ordinary file `from`; none when it cannot be read, or,
// with `noLink`, when it is a symbolic link. A pipe or a device is no file
// to copy, and opening one does not wait for a writer.
std::optional<std::vector<std::uint8_t>> ReadWhole(const fs::path& from, bool noLink) {
  const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (noLink ? O_NOFOLLOW : 0));
  if (fd < 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  std::uint8_t buffer[65536];
  while (ok) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      ok = errno == EINTR;
      continue;
    }
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  return bytes;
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
      return texts_.folder
          .arg(PathText(folder),
               QString::fromStdString((ec ? ec : std::make_error_code(std::errc::not_a_directory)).message()))
          .toStdString();
  }
  for (int n = 0;; ++n) {
    staging = folder / (".import-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    if (fs::create_directory(staging, ec)) break;
    if (ec) return texts_.folder.arg(PathText(staging), QString::fromStdString(ec.message())).toStdString();
  }
  staging_.emplace(folder, staging);
  return std::nullopt;
}

std::optional<std::string> StagedCopies::Stage(const fs::path& from, const fs::path& to, Links links) {
  std::error_code ec;
  if (links == Links::Refused && fs::is_symlink(fs::symlink_status(from, ec)))
    return texts_.link.arg(PathText(from)).toStdString();
  if (fs::equivalent(from, to, ec)) return std::nullopt;
  // Read before anything is made, and without following a link that took
  // the file's place since it was looked at.
  const auto bytes = ReadWhole(from, links == Links::Refused);
  if (!bytes) return texts_.read.arg(PathText(from)).toStdString();
  fs::path staging;
  if (auto failure = StagingFolder(to.parent_path(), staging)) return failure;
  // A target that may not be replaced is refused now, not after the commit.
  if (const hv::Status writable = hv::storage::CheckWritable(to); !writable.ok())
    return CannotWrite(to, hv::widgets::StorageReason(writable));
  const fs::path copy = staging / to.filename();
  if (const hv::Status status = hv::storage::WriteFileAtomically(copy, *bytes); !status.ok())
    return CannotWrite(to, hv::widgets::StorageReason(status));
  if (staged_.emplace(to, copy).second) order_.push_back(to);
  return std::nullopt;
}

std::string StagedCopies::CannotWrite(const fs::path& file, const QString& cause) const {
  return texts_.write.arg(PathText(file), cause).toStdString();
}

std::optional<std::string> StagedCopies::Place() {
  placed_ = true;
  for (const fs::path& target : order_) {
    std::error_code ec;
    fs::rename(staged_.at(target), target, ec);
    if (ec) return CannotWrite(target, QString::fromStdString(ec.message()));
  }
  return std::nullopt;
}

}  // namespace hv::keeper
