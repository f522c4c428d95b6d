// Fuzzes the reading of language files and the filling of their texts: any bytes must give a table
// or an error, never a crash or undefined behaviour; filling a text must never throw, and a text
// without doubled braces must come back unchanged when there is nothing to fill it with.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "game/ui/Localization.h"

namespace {

void CheckFormat(std::string_view text) {
  static const std::vector<std::string> args = {"A", "", "{0}", "}{"};
  (void)Localization::Format(text, args);
  if (text.find("{{") == std::string_view::npos && text.find("}}") == std::string_view::npos &&
      Localization::Format(text, {}) != text)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetLevel(engine::LogLevel::None);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckFormat(text);
  std::string error;
  const auto table = Localization::Parse(text, "fuzz.json", &error);
  if (!table) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  for (const auto& [key, value] : table->language) {
    if (table->Find(key) != &value) std::abort();
    CheckFormat(value);
  }
  return 0;
}
