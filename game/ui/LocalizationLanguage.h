#pragma once
// The game's texts in the player's language: Simplified Chinese when the system language is
// Chinese, English otherwise, unless the command line picks one.
#include <charconv>
#include <concepts>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/ui/Localization.h"

/// What GetText accepts as one argument: a number or something that reads as text.
template <class T>
concept TextArgument = std::is_arithmetic_v<T> || std::is_convertible_v<const T&, std::string_view>;

// Owns the loaded language file and answers GetText for every screen.
class LocalizationLanguage {
 public:
  enum class Language { English, Chinese };
  /// Reads one environment variable; nullopt when it is not set.
  using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;

  /// The process-wide instance, created and initialised on first use (main thread only).
  static LocalizationLanguage& THIS();
  /// Forces the language of THIS, as `--lang` asks; nullopt returns to the system language. Call
  /// it before the first text is read; called later, the texts are reloaded in the new language.
  static void SetLanguageOverride(std::optional<Language> language);
  /// Reads the language files of THIS from `contentRoot`/localization (a content folder given on
  /// the command line); an empty path returns to the built-in content. Reloads when THIS exists.
  static void UseContentFolder(const std::filesystem::path& contentRoot);
  /// "zh" or "en" (any case) as a language; nullopt for anything else.
  static std::optional<Language> ParseLanguageOption(std::string_view option);
  /// "zh" or "en".
  static const char* Code(Language language);

  /// True when the locale variables name Chinese. The first set and non-empty one of LANGUAGE
  /// (its first entry), LC_ALL, LC_MESSAGES and LANG decides: Chinese when its language part is
  /// "zh" (any region, script or encoding: "zh_TW.UTF-8", "zh-Hans") or its name says Chinese.
  static bool LocaleIsChinese(const EnvironmentReader& environment);
  /// The same test on one value.
  static bool LanguageNameIsChinese(std::string_view name);
  /// The real process environment.
  static std::optional<std::string> SystemEnvironment(const char* name);
  /// content/localization: where "Localization/zh" and "Localization/en" live.
  static std::filesystem::path DefaultFolder();

  explicit LocalizationLanguage(std::filesystem::path folder = DefaultFolder(),
                                EnvironmentReader environment = &LocalizationLanguage::SystemEnvironment);

  /// Whether the texts are Chinese: the override when one is set, else the locale (read once).
  bool IsChinese();
  /// Sets the language for the next Init (and for IsChinese); nullopt returns to the locale.
  void SetLanguage(std::optional<Language> language);
  /// Loads the file of the current language. A missing or broken file is logged and leaves no
  /// table, so every text shows its key; the game carries on.
  void Init();
  /// Whether a language file is loaded.
  bool Loaded() const { return localizationLanguage_.has_value(); }

  /// The text of `key` filled with `args`; the key itself, unfilled, when there is no entry for it
  /// or no file is loaded. Never throws.
  std::string GetText(std::string_view key, std::span<const std::string> args = {}) const;
  /// The same with arguments of any printable kind: numbers are written the same way whatever the
  /// process locale ("1234.5", never "1 234,5").
  template <TextArgument... Args>
    requires(sizeof...(Args) > 0)
  std::string GetText(std::string_view key, const Args&... args) const {
    const std::string texts[] = {ToText(args)...};
    return GetText(key, std::span<const std::string>(texts));
  }

  /// A number or text as an argument text, independent of the process locale.
  template <TextArgument T>
  static std::string ToText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      return value ? "true" : "false";
    } else if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, char>) {
      char buffer[64];
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
      return std::string(buffer, result.ptr);
    } else if constexpr (std::is_same_v<T, char>) {
      return std::string(1, value);
    } else {
      return std::string(std::string_view(value));
    }
  }

 private:
  std::filesystem::path folder_;
  EnvironmentReader environment_;
  std::optional<Language> language_;
  std::optional<bool> isChinese_;
  std::optional<Localization> localizationLanguage_;
};
