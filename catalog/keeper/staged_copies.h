// Files an import brings into the catalogue's folders, copied first into a
// staging folder inside each target folder and moved over their targets only
// once the rows are committed, so that a failed import replaces no file. A
// copy streams in pieces, within the bound of its kind: a picture of
// gigabytes, a pipe or a file that reads for ever is refused, not read into
// memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QString>

#include "base/ordinary_file.h"

namespace hv::keeper {

// The sentences a copy's failure is told in, in the user's language; the
// built-in English ones when the caller has no library.
struct CopyTexts {
  QString write = QStringLiteral("Cannot write the file %1 (%2)");
  QString read = QStringLiteral("Cannot read the file %1");
  QString folder = QStringLiteral("Cannot make the folder %1 (%2)");
  QString link = QStringLiteral("The file %1 is a symbolic link: only files themselves are copied");
  // "Cannot read the file %1: %2", %2 why, in the words below.
  QString readBecause = QStringLiteral("Cannot read the file %1: %2");
  QString missing = QStringLiteral("the file does not exist");
  QString denied = QStringLiteral("no permission to read the file");
  QString isFolder = QStringLiteral("it is a folder, not a file");
  QString pipe = QStringLiteral("it is a named pipe, not a file");
  QString device = QStringLiteral("it is a device, not a file");
  QString socket = QStringLiteral("it is a socket, not a file");
  QString tooLarge = QStringLiteral("the file is larger than %1 MB, more than a file of its kind holds");
  QString unreadable = QStringLiteral("the file could not be read");

  // The sentence for `file` not read for `refusal`; `bound` is the kind's.
  QString Refused(const QString& file, hv::FileRefusal refusal, std::uint64_t bound) const;
};

// Inline: the photometric headers' reader tells its refusals in these words
// too, and is built without the copies.
inline QString CopyTexts::Refused(const QString& file, hv::FileRefusal refusal, std::uint64_t bound) const {
  QString why = unreadable;
  switch (refusal) {
    case hv::FileRefusal::Missing: why = missing; break;
    case hv::FileRefusal::Denied: why = denied; break;
    case hv::FileRefusal::Folder: why = isFolder; break;
    case hv::FileRefusal::Pipe: why = pipe; break;
    case hv::FileRefusal::Device: why = device; break;
    case hv::FileRefusal::Socket: why = socket; break;
    case hv::FileRefusal::Link: return link.arg(file);
    case hv::FileRefusal::TooLarge: why = tooLarge.arg(static_cast<qulonglong>(bound / hv::kMiB)); break;
    case hv::FileRefusal::None:
    case hv::FileRefusal::Unreadable: break;
  }
  return readBecause.arg(file, why);
}

class StagedCopies {
 public:
  explicit StagedCopies(CopyTexts texts = {}) : texts_(std::move(texts)) {}
  // What was not placed goes: the staging folders, and the target folders
  // made for this import when they are still empty.
  ~StagedCopies();
  StagedCopies(const StagedCopies&) = delete;
  StagedCopies& operator=(const StagedCopies&) = delete;

  // Whether a source that is a symbolic link is copied as the file it points
  // to: only a file the user chose himself is; the files another catalogue
  // names never are (its links may point to any file of the account).
  enum class Links { Refused, Followed };
  // Copies `from`, an ordinary file of at most `maxBytes`, to the staging
  // place of `to`, making `to`'s folder when it is missing; a later copy to
  // the same target takes the place of an earlier one. Nothing is done when
  // `from` is `to`. The failure's description otherwise, naming `to` and the
  // cause, or `from` and why when it cannot be read or is a link refused;
  // `unread`, when given, tells which: true when `from` was not read (the
  // failure is the source's alone, and nothing was written).
  std::optional<std::string> Stage(const std::filesystem::path& from, const std::filesystem::path& to,
                                   std::uint64_t maxBytes, Links links = Links::Refused, bool* unread = nullptr);
  // Moves every staged file over its target, in the order staged; the
  // failure's description otherwise (the files placed before stay).
  std::optional<std::string> Place();

 private:
  std::string CannotWrite(const std::filesystem::path& file, const QString& cause) const;
  std::optional<std::string> StagingFolder(const std::filesystem::path& folder, std::filesystem::path& staging);

  CopyTexts texts_;
  std::map<std::filesystem::path, std::filesystem::path> staging_;  // target folder -> its staging folder
  std::vector<std::filesystem::path> order_;                        // the targets, first staged first
  std::map<std::filesystem::path, std::filesystem::path> staged_;   // target -> staged copy
  std::vector<std::filesystem::path> madeFolders_;                  // outermost first
  bool placed_ = false;
};

}  // namespace hv::keeper
