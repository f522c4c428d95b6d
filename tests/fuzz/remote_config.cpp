// Fuzzes the reading of the remote configuration file: any bytes must give a set of values or a
// reason, never a crash or undefined behaviour; a set that was read must write back as JSON that
// reads to the same set, and delivering it must leave every holder at a value of its own kind.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/services/RemoteConfigStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetLevel(engine::LogLevel::None);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto values = engine::RemoteConfigStore::Parse(text, &error);
  if (!values) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }

  nlohmann::json written = nlohmann::json::object();
  for (const auto& [key, value] : *values) {
    if (const bool* b = std::get_if<bool>(&value)) written[key] = *b;
    else if (const auto* i = std::get_if<std::int64_t>(&value)) written[key] = *i;
    else if (!std::isfinite(std::get<double>(value))) std::abort();
    else written[key] = std::get<double>(value);
  }
  const auto again = engine::RemoteConfigStore::Parse(
      written.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), &error);
  if (!again) std::abort();
  // Keys that are not UTF-8 come back with replacement characters; the rest must match exactly.
  bool validKeys = true;
  for (const auto& [key, value] : *values) validKeys = validKeys && written.contains(key);
  if (validKeys && *again != *values) std::abort();

  engine::RemoteConfigStore store;
  for (const auto& [key, value] : *values) {
    store.GetInt(key, -7);
    store.GetBool(key, true);
    store.GetDouble(key, -7.5);
  }
  store.Deliver(*values);
  for (const auto& [key, value] : *values) {
    const bool b = store.GetBool(key, true)->Value();
    if (std::holds_alternative<bool>(value) && b != std::get<bool>(value)) std::abort();
    if (!std::holds_alternative<bool>(value) && !b) std::abort();  // not a boolean: the default stays
    if (std::holds_alternative<bool>(value) && store.GetInt(key, -7)->Value() != -7) std::abort();
    if (!std::isfinite(store.GetDouble(key, -7.5)->Value())) std::abort();
  }
  return 0;
}
