/*
 * Reads a configuration text into typed scalars and pushes delivered values into the shared
 * holders. Parse touches no store: its result reaches holders only once it is passed to Deliver.
 * Deliver changes the delivered map first, then Refresh re-reads that map for the holders
 * concerned. GetOrCreate runs the same Refresh on a new holder, so it does not matter whether a
 * key is read or delivered first. Fitting a value to a kind happens per holder, so one delivered
 * value can suit one holder of a key and leave another at its default.
 */
#include "engine/services/RemoteConfigStore.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {

namespace {

// Accepts exactly one object of scalar members. A SAX handler rather than a document, so that
// no nesting, however deep, is ever built or walked.
class ConfigReader {
 public:
  using json = nlohmann::json;

  // May be partly filled when parsing fails; Parse hands it out only on success.
  RemoteConfigValues values;
  std::string error;

  bool null() { return Refuse("null"); }
  bool boolean(bool v) { return Put(v); }
  bool number_integer(json::number_integer_t v) { return Put(static_cast<std::int64_t>(v)); }
  // The parser reports non-negative integers here. Those up to the signed 64-bit maximum stay
  // integers; 9223372036854775808, one above it, becomes a double.
  bool number_unsigned(json::number_unsigned_t v) {
    if (v <= static_cast<json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
      return Put(static_cast<std::int64_t>(v));
    return Put(static_cast<double>(v));
  }
  bool number_float(json::number_float_t v, const json::string_t&) {
    if (!std::isfinite(v)) return Refuse("a number out of range");
    return Put(static_cast<double>(v));
  }
  bool string(json::string_t&) { return Refuse("text"); }
  bool binary(json::binary_t&) { return Refuse("binary data"); }
  bool start_object(std::size_t) {
    // Only the root gets past this test, so the depth is never more than 1.
    if (depth_ == 0) {
      depth_ = 1;
      return true;
    }
    return Refuse("an object");
  }
  // This can only be the root's end: a nested object was refused at its start, which stopped the
  // parse.
  bool end_object() {
    depth_ = 0;
    done_ = true;
    return true;
  }
  bool start_array(std::size_t) { return Refuse("an array"); }
  bool end_array() { return true; }
  bool key(json::string_t& k) {
    key_ = k;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
    error = ex.what();
    return false;
  }

 private:
  bool Put(RemoteConfigScalar v) {
    // A root such as 5 arrives with no object open, and so with no key to store it under.
    if (depth_ == 0) return Refuse("a single value");
    values[key_] = v;  // a repeated key keeps its last value, as JSON readers do
    return true;
  }
  // Returning false makes the parser stop at once. The message names the key when the fault is a
  // member: {"A": null} gives "A": expected a number or a boolean, got null. A root of [1] gets
  // the message without a key.
  bool Refuse(const char* what) {
    if (depth_ == 0 || done_)
      error = std::string("expected an object of keys and values, got ") + what;
    else
      error = "\"" + key_ + "\": expected a number or a boolean, got " + what;
    return false;
  }

  int depth_ = 0;
  bool done_ = false;
  std::string key_;
};

// The case numbers follow the order of the types in RemoteConfigScalar; reordering that variant
// means changing them too.
const char* KindName(const RemoteConfigScalar& v) {
  switch (v.index()) {
    case 0: return "a boolean";
    case 1: return "an integer";
    default: return "a number";
  }
}

// The delivered value as a holder of kind T, or nullopt when it does not fit that kind.
template <class T>
std::optional<T> Convert(const RemoteConfigScalar& v) {
  if constexpr (std::is_same_v<T, bool>) {
    if (const bool* b = std::get_if<bool>(&v)) return *b;
    return std::nullopt;
  } else if constexpr (std::is_same_v<T, int>) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) {
      // Tested before the cast, which would otherwise change the value: 3000000000 does not fit
      // and is refused.
      if (*i >= std::numeric_limits<int>::min() && *i <= std::numeric_limits<int>::max())
        return static_cast<int>(*i);
      return std::nullopt;
    }
    if (const double* d = std::get_if<double>(&v)) {  // 3.0 is an integer written as a decimal
      // 2.5 fails the first test, 1e12 the range tests. The range must hold before the cast,
      // because converting a double that int cannot represent is undefined.
      if (std::trunc(*d) == *d && *d >= std::numeric_limits<int>::min() && *d <= std::numeric_limits<int>::max())
        return static_cast<int>(*d);
    }
    return std::nullopt;
  } else {
    // Integers are accepted for a double holder, so 2 reads as 2.0; beyond 2^53 the nearest double
    // is taken.
    if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
    if (const double* d = std::get_if<double>(&v)) return *d;
    return std::nullopt;
  }
}

template <class T>
constexpr const char* HolderKind() {
  if constexpr (std::is_same_v<T, bool>) return "a boolean";
  else if constexpr (std::is_same_v<T, int>) return "an integer";
  else return "a number";
}

}  // namespace

template <class T>
void RemoteConfigStore::Refresh(RemoteValue<T>& holder) const {
  // Cleared first, so a key that is missing or does not fit leaves the holder at its default and
  // not at an earlier delivery.
  holder.delivered_.reset();
  auto it = delivered_.find(holder.key_);
  if (it == delivered_.end()) return;
  if (auto v = Convert<T>(it->second)) {
    holder.delivered_ = *v;
  } else {
    Log::Warning("remote config: \"", holder.key_, "\" is read as ", HolderKind<T>(), " but ", KindName(it->second),
                 " was delivered; keeping the default");
  }
}

template <class T>
std::shared_ptr<const RemoteValue<T>> RemoteConfigStore::GetOrCreate(Holders<T>& holders, std::string_view key,
                                                                      T fallback) {
  auto it = holders.find(key);
  if (it != holders.end()) return it->second;
  auto holder = std::make_shared<RemoteValue<T>>(std::string(key), fallback);
  // A value delivered before the first read of the key is picked up here.
  Refresh(*holder);
  holders.emplace(std::string(key), holder);
  return holder;
}

std::shared_ptr<const RemoteInt> RemoteConfigStore::GetInt(std::string_view key, int fallback) {
  return GetOrCreate(ints_, key, fallback);
}
std::shared_ptr<const RemoteBool> RemoteConfigStore::GetBool(std::string_view key, bool fallback) {
  return GetOrCreate(bools_, key, fallback);
}
std::shared_ptr<const RemoteDouble> RemoteConfigStore::GetDouble(std::string_view key, double fallback) {
  return GetOrCreate(doubles_, key, fallback);
}

void RemoteConfigStore::Deliver(RemoteConfigValues values) {
  // The map must be replaced before the loops, since Refresh reads from it. Holders are updated in
  // place, so pointers already handed out see the new values.
  delivered_ = std::move(values);
  for (auto& [key, holder] : ints_) Refresh(*holder);
  for (auto& [key, holder] : bools_) Refresh(*holder);
  for (auto& [key, holder] : doubles_) Refresh(*holder);
}

void RemoteConfigStore::Deliver(std::string_view key, RemoteConfigScalar value) {
  delivered_[std::string(key)] = value;
  // The three collections are separate, so one key may have a holder in each; all of them are
  // refreshed.
  if (auto it = ints_.find(key); it != ints_.end()) Refresh(*it->second);
  if (auto it = bools_.find(key); it != bools_.end()) Refresh(*it->second);
  if (auto it = doubles_.find(key); it != doubles_.end()) Refresh(*it->second);
}

std::optional<RemoteConfigValues> RemoteConfigStore::Parse(std::string_view text, std::string* error) {
  ConfigReader reader;
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(text.begin(), text.end(), &reader);
  } catch (const std::exception& e) {  // the reader itself never throws; this keeps the promise anyway
    reader.error = e.what();
    ok = false;
  }
  if (!ok) {
    // The reader's own reason is preferred; the general text covers a failure that left none.
    if (error) *error = reader.error.empty() ? std::string("not a configuration object") : reader.error;
    return std::nullopt;
  }
  // A member is not moved implicitly on return, so without std::move the whole map would be
  // copied.
  return std::move(reader.values);
}

}  // namespace engine
