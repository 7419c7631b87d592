// The process-wide module version: the stream layout the child objects write and
// expect to read ("1.0.1".."1.0.4"; anything else counts as older than "1.0.1").
#pragma once

#include <memory>
#include <new>

#include "engine/core/object.h"
#include "engine/core/stream.h"
#include "engine/core/types.h"

namespace hv {

const Text& ModuleVersion();
void SetModuleVersion(Text version);

// 1..4 for "1.0.1".."1.0.4", 0 for any other text (absent and empty included).
int VersionRank(const Text& version);
inline int ModuleVersionRank() { return VersionRank(ModuleVersion()); }
// True when the module version is `rank` or later ("1.0.3" and "1.0.4" for 3).
inline bool ModuleVersionAtLeast(int rank) { return ModuleVersionRank() >= rank; }

inline const Text kCurrentVersion = Text(u"1.0.4");

// Sets the module version for a scope and puts the previous one back at its end.
class ModuleVersionScope {
 public:
  explicit ModuleVersionScope(Text version) : saved_(ModuleVersion()) {
    SetModuleVersion(std::move(version));
  }
  ~ModuleVersionScope() { SetModuleVersion(std::move(saved_)); }
  ModuleVersionScope(const ModuleVersionScope&) = delete;
  ModuleVersionScope& operator=(const ModuleVersionScope&) = delete;

 private:
  Text saved_;
};

// Makes `target` equal to `source` through their streams. Copies always use the
// current layout, whatever version was last loaded, so that no field is dropped.
template <class T>
Status CopyThroughStream(T& source, T& target) {
  ModuleVersionScope scope(kCurrentVersion);
  MemoryStream memory;
  memory.Reserve(static_cast<std::size_t>(source.GetSizeMax()));
  HV_TRY(source.Save(memory, false));
  memory.Seek(0);
  return target.Load(memory);
}

// A new object of the source's class, with its construction defaults, made equal to it.
template <class T>
Result<std::shared_ptr<T>> CloneThroughStream(T& source) {
  HV_ASSIGN(const std::shared_ptr<T> copy, TryCreate<T>());
  HV_TRY(CopyThroughStream(source, *copy));
  return copy;
}

// A new object of the source's class made equal to it by the source's own
// CopyTo, which also hands over what the stream does not carry (flags, pen...).
template <class T>
Result<std::shared_ptr<T>> CloneByCopyTo(T& source) {
  HV_ASSIGN(const std::shared_ptr<T> copy, TryCreate<T>());
  HV_TRY(source.CopyTo(copy.get()));
  return copy;
}

}  // namespace hv
