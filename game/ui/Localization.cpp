/*
 * Reads a language file into a table of texts and fills the placeholders in them. Parse checks the
 * shape of the JSON and copies its string entries, Find looks one up, and Format builds the final
 * text in a single pass. A file of the wrong shape is refused with a reason, while a bad entry or
 * placeholder costs no more than itself.
 */
#include "game/ui/Localization.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"

std::optional<Localization> Localization::Parse(std::string_view text, std::string_view source, std::string* error) {
  auto fail = [&](std::string reason) -> std::optional<Localization> {
    // The caller may pass a null `error` when it does not need the reason.
    if (error) *error = std::string(source) + ": " + reason;
    return std::nullopt;
  };
  // With exceptions off, malformed text comes back as a discarded value, which has to be tested
  // before anything else is asked of it.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) return fail("not valid JSON");
  if (!root.is_object()) return fail("expected an object with a \"language\" member");
  const auto found = root.find("language");
  if (found == root.end()) return fail("missing the \"language\" member");
  if (!found->is_object()) return fail("language: expected an object of key to text");

  Localization result;
  for (const auto& [key, value] : found->items()) {
    if (!value.is_string()) {
      engine::Log::Warning(source, ": language.", key, ": expected a text, found ", value.type_name(),
                           "; the entry is skipped");
      continue;
    }
    result.language.emplace(key, value.get<std::string>());
  }
  return result;
}

const std::string* Localization::Find(std::string_view key) const {
  // The table's transparent comparison allows a search by string_view without building a string.
  // The pointer returned refers into the table and lasts as long as the entry.
  const auto found = language.find(key);
  return found == language.end() ? nullptr : &found->second;
}

namespace {

// The argument index of a placeholder starting at text[open] ("{12}" or "{12:#,##0}"), with the
// position of its closing brace; nullopt when the braces do not hold one.
struct Placeholder {
  std::size_t index;
  std::size_t close;
  std::string_view format;
};

// "1234567" -> "1,234,567"; anything but an optionally signed run of digits is left alone.
std::string Grouped(std::string_view number) {
  // An empty text and a lone "-" have no digits and come back unchanged, as does "12.5" because of
  // its point.
  const std::size_t start = !number.empty() && number[0] == '-' ? 1 : 0;
  if (start == number.size() || number.find_first_not_of("0123456789", start) != std::string_view::npos)
    return std::string(number);
  std::string out(number.substr(0, start));
  const std::size_t digits = number.size() - start;
  for (std::size_t i = 0; i < digits; ++i) {
    // A comma goes in wherever a multiple of three digits remains: for "1234567", before i = 1
    // (six left) and i = 4 (three left).
    if (i > 0 && (digits - i) % 3 == 0) out += ',';
    out += number[start + i];
  }
  return out;
}

std::optional<Placeholder> ReadPlaceholder(std::string_view text, std::size_t open) {
  std::size_t at = open + 1;
  std::size_t index = 0;
  const std::size_t digitsStart = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    // An index this long names no argument; reading on would overflow.
    if (at - digitsStart >= 6) return std::nullopt;
    index = index * 10 + static_cast<std::size_t>(text[at] - '0');
    ++at;
  }
  // "{}" and "{a}" have no digits, and "{12" ends too early; none of them is a placeholder.
  if (at == digitsStart || at >= text.size()) return std::nullopt;
  std::string_view format;
  if (text[at] == ':') {
    const std::size_t formatStart = at + 1;
    while (at < text.size() && text[at] != '}' && text[at] != '{') ++at;
    // A second opening brace ends the attempt. In "{0:{1}" the first brace then stays as text and
    // "{1}" can still be filled.
    if (at >= text.size() || text[at] != '}') return std::nullopt;
    format = text.substr(formatStart, at - formatStart);
  }
  if (text[at] != '}') return std::nullopt;
  return Placeholder{index, at, format};
}

}  // namespace

std::string Localization::Format(std::string_view text, std::span<const std::string> args) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    // Doubled braces are tested before placeholders, so "{{0}}" gives "{0}" and not an argument.
    if ((c == '{' || c == '}') && at + 1 < text.size() && text[at + 1] == c) {
      out += c;
      at += 2;
      continue;
    }
    if (c == '{') {
      if (const auto placeholder = ReadPlaceholder(text, at); placeholder && placeholder->index < args.size()) {
        const std::string& arg = args[placeholder->index];
        // The argument goes straight to the output and is not scanned again, so braces inside it
        // stay as they are.
        out += placeholder->format.find(',') != std::string_view::npos ? Grouped(arg) : arg;
        at = placeholder->close + 1;
        continue;
      }
    }
    out += c;
    ++at;
  }
  return out;
}
