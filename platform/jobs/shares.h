// A job's work shared out among threads of its own: each share runs on its
// thread, counts the pieces it has done and looks at one common stop request
// between its pieces, while the thread that shared the work out waits for
// them, tells the count as it grows and stops them all at once. Standard C++
// only, so that it is checked by ThreadSanitizer apart from Qt.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stop_token>

namespace hv::jobs {

// What a share sees of the others.
class ShareContext {
 public:
  ShareContext(std::stop_token token, std::function<void()> pieceDone)
      : token_(std::move(token)), pieceDone_(std::move(pieceDone)) {}
  bool StopRequested() const { return token_.stop_requested(); }
  // One more piece of this share is done.
  void PieceDone() { pieceDone_(); }

 private:
  std::stop_token token_;
  std::function<void()> pieceDone_;
};

// Runs `work(0)` to `work(shares - 1)` each on a thread of its own and waits
// for all of them. Meanwhile `told(done)` is called on this thread with the
// pieces done by all shares together, each time that count has grown and at
// least every `interval` while the shares run; when it answers false every
// share is asked to stop. A share answering false (or ending with an
// exception) asks the others to stop too. True when every share answered
// true; an exception a share ended with is thrown here once all have ended.
bool RunShares(std::size_t shares, const std::function<bool(std::size_t share, ShareContext&)>& work,
               const std::function<bool(std::int64_t done)>& told,
               std::chrono::milliseconds interval = std::chrono::milliseconds(20));

}  // namespace hv::jobs
