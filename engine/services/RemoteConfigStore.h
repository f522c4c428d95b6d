#pragma once
// The remote-configuration store: three collections of live holders (integers, booleans,
// doubles), each made on the first read of its key with the caller's default, and the set of
// values the remote service last delivered. Delivering a set updates every holder at once; a
// holder made afterwards starts from the delivered value of its key.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/services/RemoteValue.h"

namespace engine {

/// A delivered value as the remote side typed it.
using RemoteConfigScalar = std::variant<bool, std::int64_t, double>;
using RemoteConfigValues = std::map<std::string, RemoteConfigScalar, std::less<>>;

class RemoteConfigStore {
 public:
  /// Get-or-create: the holder of `key`, made with `fallback` when the key has none yet (a later
  /// call with another default returns the same holder, keeping its first default).
  std::shared_ptr<const RemoteInt> GetInt(std::string_view key, int fallback);
  std::shared_ptr<const RemoteBool> GetBool(std::string_view key, bool fallback);
  std::shared_ptr<const RemoteDouble> GetDouble(std::string_view key, double fallback);

  /// Replaces the delivered set. Every holder takes its key's new value; a holder whose key is no
  /// longer delivered goes back to its default. A value that does not fit a holder's kind (text
  /// for a boolean, 2.5 for an integer) is logged and leaves that holder at its default.
  void Deliver(RemoteConfigValues values);
  /// Delivers one value, keeping the others.
  void Deliver(std::string_view key, RemoteConfigScalar value);
  const RemoteConfigValues& Delivered() const { return delivered_; }

  /// Reads a configuration text: one JSON object whose members are numbers or booleans
  /// ({"I_FIRST_IS": 120, "F_ENEMY_HEALTH_": 1.5, "B_HVA_ENABLED": true}). Integers that fit 64
  /// bits stay integers, other numbers are doubles. Anything else (another kind of root, a text,
  /// null, an array or object member, a syntax error) gives nullopt with the reason in *error,
  /// naming the key where there is one. Never throws, whatever the input.
  static std::optional<RemoteConfigValues> Parse(std::string_view text, std::string* error);

 private:
  template <class T>
  using Holders = std::map<std::string, std::shared_ptr<RemoteValue<T>>, std::less<>>;

  template <class T>
  std::shared_ptr<const RemoteValue<T>> GetOrCreate(Holders<T>& holders, std::string_view key, T fallback);
  template <class T>
  void Refresh(RemoteValue<T>& holder) const;

  Holders<int> ints_;
  Holders<bool> bools_;
  Holders<double> doubles_;
  RemoteConfigValues delivered_;
};

}  // namespace engine
