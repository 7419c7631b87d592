#include "engine/core/version.h"

namespace hv {
namespace {
// Each thread's own: a copy through a stream on a worker thread sets and
// restores it without touching the version another thread is reading with.
Text& Held() {
  thread_local Text version = kCurrentVersion;
  return version;
}
}  // namespace

const Text& ModuleVersion() { return Held(); }
void SetModuleVersion(Text version) { Held() = std::move(version); }

int VersionRank(const Text& version) {
  if (!version) return 0;
  if (*version == u"1.0.1") return 1;
  if (*version == u"1.0.2") return 2;
  if (*version == u"1.0.3") return 3;
  if (*version == u"1.0.4") return 4;
  return 0;
}

}  // namespace hv
