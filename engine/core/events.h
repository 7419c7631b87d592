// Outgoing interfaces: the connected sinks of one event interface, called in
// connection order.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/status.h"

namespace hv {

template <class Sink>
class EventSource {
 public:
  // Connects a sink; the answer is the cookie that disconnects it.
  std::uint32_t Advise(std::shared_ptr<Sink> sink) {
    const std::uint32_t cookie = ++lastCookie_;
    sinks_.push_back({cookie, std::move(sink)});
    return cookie;
  }

  Status Unadvise(std::uint32_t cookie) {
    for (auto it = sinks_.begin(); it != sinks_.end(); ++it) {
      if (it->cookie == cookie) {
        sinks_.erase(it);
        return Status();
      }
    }
    return Code::E_INVALIDARG;
  }

  std::size_t Count() const { return sinks_.size(); }

  // Calls `fire(sink)` on every sink connected now, in connection order. A sink
  // disconnected by an earlier handler is skipped; one connected meanwhile waits
  // for the next event. Arguments passed by reference are shared by all sinks.
  template <class Fire>
  void Raise(Fire&& fire) {
    std::vector<Entry> snapshot = sinks_;
    for (const Entry& e : snapshot) {
      if (IsConnected(e.cookie)) fire(*e.sink);
    }
  }

 private:
  struct Entry {
    std::uint32_t cookie;
    std::shared_ptr<Sink> sink;
  };
  bool IsConnected(std::uint32_t cookie) const {
    for (const Entry& e : sinks_)
      if (e.cookie == cookie) return true;
    return false;
  }

  std::vector<Entry> sinks_;
  std::uint32_t lastCookie_ = 0;
};

}  // namespace hv
