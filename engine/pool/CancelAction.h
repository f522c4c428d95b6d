#pragma once
#include <functional>
#include <utility>

namespace engine {

// What an asynchronous request returns: calling it withdraws the request's callback. The load
// behind the request keeps running and its result is kept, so a later request is served at once.
class CancelAction {
 public:
  using Fn = std::function<void(bool clean)>;

  CancelAction() = default;
  explicit CancelAction(Fn fn) : fn_(std::move(fn)) {}

  /// True while there is a pending request to cancel (none for a request served at once).
  explicit operator bool() const { return static_cast<bool>(fn_); }
  /// Withdraws the callback; with `clean`, also releases what the request loaded. Calling it
  /// again, or after the callback ran, does nothing.
  void operator()(bool clean = false) {
    if (!fn_) return;
    Fn fn = std::move(fn_);
    fn_ = nullptr;
    fn(clean);
  }
  /// Forgets the request without cancelling it.
  void Reset() { fn_ = nullptr; }

 private:
  Fn fn_;
};

}  // namespace engine
