#pragma once
// One remotely tunable value: a key, the default built into the game, and the value the remote
// service delivered, if any. Holders are shared and live: whoever keeps one sees a value that
// arrives later at its next read, so nothing ever caches a stale plain copy.
#include <optional>
#include <string>
#include <utility>

namespace engine {

class RemoteConfigStore;

template <class T>
class RemoteValue {
 public:
  RemoteValue(std::string key, T fallback) : key_(std::move(key)), default_(fallback) {}

  const std::string& Key() const { return key_; }
  /// The delivered value, or the default while none was delivered (or the delivered one did not
  /// fit this holder's kind).
  T Value() const { return delivered_ ? *delivered_ : default_; }
  operator T() const { return Value(); }  // NOLINT(google-explicit-constructor): reads like the plain value
  T Default() const { return default_; }
  bool IsDelivered() const { return delivered_.has_value(); }

 private:
  friend class RemoteConfigStore;
  std::string key_;
  T default_;
  std::optional<T> delivered_;
};

using RemoteInt = RemoteValue<int>;
using RemoteBool = RemoteValue<bool>;
using RemoteDouble = RemoteValue<double>;

}  // namespace engine
