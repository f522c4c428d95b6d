/*
 * Keeps typed settings in a map and, for the file-backed kind, mirrors them to one JSON file.
 * Setters go through Store, which reports a change through OnChanged unless the value is the same;
 * the file-backed kind only sets flags there, and the disk is written in Commit or Flush. Loading
 * happens once, in the constructor, and fills the map without setting those flags, so merely
 * opening preferences does not cause a write.
 */
#include "engine/Preferences.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/Log.h"

namespace engine {
namespace {
// Null both for a missing key and for a value of another type, so GetInt on a key stored as a
// float returns the fallback.
template <class T>
const T* Find(const MemoryPreferences::Map& values, std::string_view key) {
  const auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}
}  // namespace

int MemoryPreferences::GetInt(std::string_view key, int fallback) const {
  const int* v = Find<int>(values_, key);
  return v ? *v : fallback;
}

float MemoryPreferences::GetFloat(std::string_view key, float fallback) const {
  const float* v = Find<float>(values_, key);
  return v ? *v : fallback;
}

std::string MemoryPreferences::GetString(std::string_view key, std::string_view fallback) const {
  const std::string* v = Find<std::string>(values_, key);
  return v ? *v : std::string(fallback);
}

void MemoryPreferences::SetInt(std::string_view key, int value) { Store(key, value); }

void MemoryPreferences::SetFloat(std::string_view key, float value) {
  // JSON has no NaN or infinity: the library would write null, and Parse would then reject the
  // whole file over that one entry.
  if (!std::isfinite(value)) {
    Log::Warning("preferences: refused a non-finite value for '", key, "'");
    return;
  }
  Store(key, value);
}

void MemoryPreferences::SetString(std::string_view key, std::string_view value) { Store(key, std::string(value)); }

bool MemoryPreferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryPreferences::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  OnChanged();
}

void MemoryPreferences::DeleteAll() {
  values_.clear();
  OnChanged();
}

void MemoryPreferences::Store(std::string_view key, Value value) {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    // The comparison covers the type as well: storing 1.0f over the int 1 is a change, and the key
    // reads as a float from then on.
    if (it->second == value) return;  // an unchanged value costs no disk write
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  OnChanged();
}

FilePreferences::FilePreferences(std::filesystem::path file, const Clock& clock) : file_(std::move(file)) {
  Load(clock);
}

void FilePreferences::Load(const Clock& clock) {
  if (!Files::Exists(file_)) return;
  std::string error;
  std::optional<std::string> text = Files::ReadWhole(file_, &error);
  if (!text) {
    Log::Error("preferences: ", error, "; starting with defaults");
    return;
  }
  if (std::optional<Map> values = Parse(*text, &error)) {
    MutableValues() = std::move(*values);
    return;
  }
  std::string moveError;
  // Moving the damaged file away keeps the next Flush, which replaces file_, from overwriting it.
  if (auto aside = Files::MoveAside(file_, clock, &moveError))
    Log::Warning("preferences: ", file_.string(), " is damaged (", error, "); kept as ", aside->string(),
                 ", starting with defaults");
  else
    Log::Error("preferences: ", file_.string(), " is damaged (", error, ") and ", moveError,
               "; starting with defaults");
}

FilePreferences::~FilePreferences() { Commit(); }

void FilePreferences::OnChanged() {
  dirty_ = true;
  changed_ = true;
}

// After a failed write changed_ is clear but dirty_ stays set, so repeated commits do not retry;
// the next change or a direct Flush does.
void FilePreferences::Commit() {
  if (changed_) Flush();
}

FileResult FilePreferences::Flush() {
  changed_ = false;
  if (!dirty_) return FileResult::Ok();
  ++writes_;
  FileResult result = Files::ReplaceAtomically(file_, Serialize(Values()));
  if (result)
    dirty_ = false;
  else
    Log::Error("preferences: not saved: ", result.message);
  return result;
}

// One section per type lets a value come back as the type it was stored with. Floats widen to
// double exactly, so 0.1f is written as 0.10000000149011612 and narrows back to the same float.
std::string FilePreferences::Serialize(const Map& values) {
  nlohmann::json ints = nlohmann::json::object();
  nlohmann::json floats = nlohmann::json::object();
  nlohmann::json strings = nlohmann::json::object();
  for (const auto& [key, value] : values) {
    if (const int* i = std::get_if<int>(&value)) ints[key] = *i;
    if (const float* f = std::get_if<float>(&value)) floats[key] = *f;
    if (const std::string* s = std::get_if<std::string>(&value)) strings[key] = *s;
  }
  nlohmann::json out = {{"ints", ints}, {"floats", floats}, {"strings", strings}};
  return out.dump(1);
}

// All or nothing: the first bad entry rejects the whole text, so no partly read map gets out. A
// missing section counts as empty and unknown sections are ignored.
std::optional<MemoryPreferences::Map> FilePreferences::Parse(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<Map> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return fail(text.empty() ? "empty file" : "not valid JSON");
  if (!doc.is_object()) return fail("expected an object at the top");
  Map values;
  // Sections are read in this order, so a key found in two of them keeps the last type.
  for (const char* section : {"ints", "floats", "strings"}) {
    const auto it = doc.find(section);
    if (it == doc.end()) continue;
    if (!it->is_object()) return fail(std::string(section) + ": expected an object");
    for (const auto& [key, v] : it->items()) {
      const std::string where = std::string(section) + "." + key;
      if (section[0] == 'i') {
        if (!v.is_number_integer()) return fail(where + ": expected a whole number");
        // The parser holds non-negative whole numbers as unsigned, so each kind is compared in its
        // own type. Converted to signed first, 18446744073709551615 would turn into -1 and pass.
        const bool fits = v.is_number_unsigned()
                              ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                              : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                    v.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) return fail(where + ": out of range");
        values[key] = static_cast<int>(v.get<std::int64_t>());
      } else if (section[0] == 'f') {
        if (!v.is_number()) return fail(where + ": expected a number");
        const float f = static_cast<float>(v.get<double>());
        // A number such as 1e39 fits a double but exceeds the largest float, about 3.4e38, and
        // narrows to infinity.
        if (!std::isfinite(f)) return fail(where + ": out of range");
        values[key] = f;
      } else {
        if (!v.is_string()) return fail(where + ": expected a string");
        values[key] = v.get<std::string>();
      }
    }
  }
  return values;
}

}  // namespace engine
