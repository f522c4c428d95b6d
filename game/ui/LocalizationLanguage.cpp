/*
 * Chooses the Chinese or the English text file, loads it and answers lookups from it. The static
 * functions share three process-wide values: the instance, the forced language and the content
 * folder. A choice made before the first use waits there until THIS creates the instance; a later
 * one is also applied to the living instance, and Init loads the file again. There is no locking
 * around this state.
 */
#include "game/ui/LocalizationLanguage.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Files.h"
#include "engine/Log.h"

namespace {

// Statics inside functions are created on first call, so the setters work however early they are
// called.
std::unique_ptr<LocalizationLanguage>& Instance() {
  static std::unique_ptr<LocalizationLanguage> instance;
  return instance;
}

std::optional<LocalizationLanguage::Language>& Override() {
  static std::optional<LocalizationLanguage::Language> language;
  return language;
}

std::filesystem::path& FolderOverride() {
  static std::filesystem::path folder;
  return folder;
}

// Locale names and options are ASCII: letters compare without case, whatever the process locale.
bool SameLetter(char a, char b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return lower(a) == lower(b);
}

// The lengths must match too, so "zho" does not equal "zh".
bool EqualsIgnoringCase(std::string_view a, std::string_view b) { return std::ranges::equal(a, b, SameLetter); }

}  // namespace

LocalizationLanguage& LocalizationLanguage::THIS() {
  auto& instance = Instance();
  if (!instance) {
    const std::filesystem::path& folder = FolderOverride();
    instance = std::make_unique<LocalizationLanguage>(folder.empty() ? DefaultFolder() : folder);
    // The language has to be set before Init, which uses it to choose the file.
    instance->SetLanguage(Override());
    instance->Init();
  }
  return *instance;
}

void LocalizationLanguage::SetLanguageOverride(std::optional<Language> language) {
  Override() = language;
  if (auto& instance = Instance()) {
    instance->SetLanguage(language);
    instance->Init();
  }
}

void LocalizationLanguage::UseContentFolder(const std::filesystem::path& contentRoot) {
  FolderOverride() = contentRoot.empty() ? std::filesystem::path() : contentRoot / "localization";
  if (auto& instance = Instance()) {
    // An empty stored folder means the default, but the living instance needs a real path, so the
    // default is filled in here.
    instance->folder_ = contentRoot.empty() ? DefaultFolder() : FolderOverride();
    instance->Init();
  }
}

std::optional<LocalizationLanguage::Language> LocalizationLanguage::ParseLanguageOption(std::string_view option) {
  if (EqualsIgnoringCase(option, "zh")) return Language::Chinese;
  if (EqualsIgnoringCase(option, "en")) return Language::English;
  return std::nullopt;
}

const char* LocalizationLanguage::Code(Language language) {
  return language == Language::Chinese ? "zh" : "en";
}

bool LocalizationLanguage::LanguageNameIsChinese(std::string_view name) {
  // Cuts the name at its first separator: "zh_TW.UTF-8" and "zh-Hans" both leave "zh". A name
  // without separators is compared whole.
  if (EqualsIgnoringCase(name.substr(0, name.find_first_of("_-.@")), "zh")) return true;
  // Catches names that spell the language out, such as "Chinese (Simplified)".
  return !std::ranges::search(name, std::string_view("chinese"), SameLetter).empty();
}

bool LocalizationLanguage::LocaleIsChinese(const EnvironmentReader& environment) {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::optional<std::string> value = environment(name);
    // A variable that is set but empty counts as unset, and the next one is asked.
    if (!value || value->empty()) continue;
    std::string_view chosen = *value;
    if (std::string_view(name) == "LANGUAGE") {
      // A priority list ("zh_CN:en_US"): its first entry is the language wanted.
      const std::size_t start = chosen.find_first_not_of(':');
      // A value made of nothing but colons names no language, so the search moves on.
      if (start == std::string_view::npos) continue;
      chosen = chosen.substr(start);
      chosen = chosen.substr(0, chosen.find(':'));
    }
    // The first usable variable settles it, even when the answer is no: with LANGUAGE unset,
    // LC_ALL "en_US" wins over LANG "zh_CN".
    return LanguageNameIsChinese(chosen);
  }
  return false;
}

std::optional<std::string> LocalizationLanguage::SystemEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // Building a std::string from a null pointer is undefined, so an unset variable is turned into
  // nullopt first.
  if (!value) return std::nullopt;
  return std::string(value);
}

std::filesystem::path LocalizationLanguage::DefaultFolder() {
  return std::filesystem::path(AGEFORGE_CONTENT_DIR) / "localization";
}

LocalizationLanguage::LocalizationLanguage(std::filesystem::path folder, EnvironmentReader environment)
    : folder_(std::move(folder)), environment_(std::move(environment)) {}

bool LocalizationLanguage::IsChinese() {
  // The forced language is kept apart from the cached locale answer, so lifting it brings back the
  // locale's result without reading the environment again.
  if (language_) return *language_ == Language::Chinese;
  // An instance built with an empty reader falls back to English.
  if (!isChinese_) isChinese_ = environment_ ? LocaleIsChinese(environment_) : false;
  return *isChinese_;
}

void LocalizationLanguage::SetLanguage(std::optional<Language> language) { language_ = language; }

void LocalizationLanguage::Init() {
  // The old table goes first, so a failed reload shows keys and not texts in the previous
  // language.
  localizationLanguage_.reset();
  const char* code = Code(IsChinese() ? Language::Chinese : Language::English);
  // For Chinese this is "zh.json" in the folder, for English "en.json".
  const std::filesystem::path file = folder_ / (std::string(code) + ".json");
  std::string error;
  const std::optional<std::string> text = engine::Files::ReadWhole(file, &error);
  if (!text) {
    engine::Log::Error("Localization/", code, ": cannot read ", file.string(), ": ", error,
                       "; texts show their keys");
    return;
  }
  localizationLanguage_ = Localization::Parse(*text, file.string(), &error);
  // The message from Parse already begins with the file's path, so it is logged as it is.
  if (!localizationLanguage_) engine::Log::Error(error, "; texts show their keys");
}

std::string LocalizationLanguage::GetText(std::string_view key, std::span<const std::string> args) const {
  if (localizationLanguage_) {
    if (const std::string* text = localizationLanguage_->Find(key)) return Localization::Format(*text, args);
  }
  // An unknown key is returned as written; its arguments are dropped.
  return std::string(key);
}
