#pragma once
// The publisher SDK's store of remote tunable values: one collection per kind (integers,
// booleans, doubles) of shared holders, created on first read with the caller's default. A value
// the remote service delivers later is written into the live holder, so every reader that keeps
// the holder (or asks again) sees it at its next read.
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// One remote value. Readers keep the shared holder, never a plain copy of the value.
template <class T>
class RemoteValue {
 public:
  explicit RemoteValue(T value) : value_(value) {}
  /// The value in force: the default until the remote service delivers one.
  T value() const { return value_; }
  operator T() const { return value_; }
  /// Called by the store when the remote service delivers a value.
  void Set(T value) { value_ = value; }

 private:
  T value_;
};

template <class T>
using RemoteHolder = std::shared_ptr<RemoteValue<T>>;

/// Get-or-create store of remote values by key. Reads and updates happen on the main thread.
class RemoteConfigStore {
 public:
  /// The holder of `key`, created with `fallback` when the key has no holder yet.
  RemoteHolder<int> Int(std::string_view key, int fallback) { return GetOrCreate(ints_, key, fallback); }
  RemoteHolder<bool> Bool(std::string_view key, bool fallback) { return GetOrCreate(bools_, key, fallback); }
  RemoteHolder<double> Double(std::string_view key, double fallback) {
    return GetOrCreate(doubles_, key, fallback);
  }

  /// Delivers a remote value; creates the holder when nobody has read the key yet.
  void SetInt(std::string_view key, int value) { Int(key, value)->Set(value); }
  void SetBool(std::string_view key, bool value) { Bool(key, value)->Set(value); }
  void SetDouble(std::string_view key, double value) { Double(key, value)->Set(value); }

  /// Number of holders of each kind (a key read once counts once).
  std::size_t IntCount() const { return ints_.size(); }
  std::size_t BoolCount() const { return bools_.size(); }
  std::size_t DoubleCount() const { return doubles_.size(); }

 private:
  template <class T>
  static RemoteHolder<T> GetOrCreate(std::map<std::string, RemoteHolder<T>, std::less<>>& map,
                                     std::string_view key, T fallback) {
    auto it = map.find(key);
    if (it != map.end()) return it->second;
    auto holder = std::make_shared<RemoteValue<T>>(fallback);
    map.emplace(std::string(key), holder);
    return holder;
  }

  std::map<std::string, RemoteHolder<int>, std::less<>> ints_;
  std::map<std::string, RemoteHolder<bool>, std::less<>> bools_;
  std::map<std::string, RemoteHolder<double>, std::less<>> doubles_;
};

}  // namespace engine
