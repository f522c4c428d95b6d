#pragma once
// One language file: its texts by key, and the placeholder filling every text goes through.
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The record of a language file: {"language": {"key": "text", ...}}.
class Localization {
 public:
  using Table = std::map<std::string, std::string, std::less<>>;

  Table language;

  /// The record of a file's text; nullopt with the reason in *error (named after `source`) when the
  /// text is not a language file. An entry whose value is not a string is skipped and logged, so one
  /// slip in a translation never takes the other texts down. Never throws.
  static std::optional<Localization> Parse(std::string_view text, std::string_view source, std::string* error);

  /// The text of `key`, or nullptr when the table has no entry for it.
  const std::string* Find(std::string_view key) const;

  /// `text` with each "{n}" (or "{n:format}") replaced by args[n]; "{{" and "}}" give one brace.
  /// A format with a comma ("{0:#,##0}") groups the thousands of a whole-number argument with
  /// commas; any other format leaves the argument as it is.
  /// A placeholder whose index has no argument, and a brace that opens or closes nothing, stay in
  /// the text as written: a translation slip shows up on screen instead of stopping the game.
  static std::string Format(std::string_view text, std::span<const std::string> args);
};
