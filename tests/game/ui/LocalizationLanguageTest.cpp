/*
 * Tests how the language is chosen, how texts are loaded and filled, and whether the shipped files
 * agree with the code. Small cases use injected environment readers and a temporary folder, so
 * neither the machine's locale nor the shipped texts affect them. The content tests then read the
 * real files and scan the sources for keys. The language override and content folder are state
 * shared by the whole process, so tests that set them put them back at the end.
 */
#include <gtest/gtest.h>

#include <locale>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "game/ui/LocalizationLanguage.h"
#include "game/ui/MonoLanguage.h"
#include "game/ui/TextKeys.h"

namespace {

using Language = LocalizationLanguage::Language;

// Stands in for the process environment. The map is moved into the closure, so the reader stays
// valid after the caller's map is gone.
LocalizationLanguage::EnvironmentReader Environment(std::map<std::string, std::string> values) {
  return [values = std::move(values)](const char* name) -> std::optional<std::string> {
    const auto found = values.find(name);
    if (found == values.end()) return std::nullopt;
    return found->second;
  };
}

TEST(LocalizationLanguage, LanguageFollowsTheFirstSetLocaleVariable) {
  struct Case {
    std::map<std::string, std::string> environment;
    bool chinese;
  };
  // The first variable with a usable value decides alone: with LANG=zh_CN and LC_MESSAGES=en_GB
  // the answer is no, and LANG is not consulted. LANGUAGE is a colon-separated list whose first
  // non-empty entry counts, so ":zh_TW" is Chinese while "en_US:zh_CN" is not. Case is ignored,
  // and the code zh must end there or be followed by a separator.
  const Case cases[] = {
      {{}, false},
      {{{"LANG", "zh_CN.UTF-8"}}, true},
      {{{"LANG", "zh_TW.Big5"}}, true},
      {{{"LANG", "zh"}}, true},
      {{{"LANG", "ZH_hk"}}, true},
      {{{"LANG", "zh-Hans"}}, true},
      {{{"LANG", "zh@stroke"}}, true},
      {{{"LANG", "ChineseTraditional"}}, true},
      {{{"LANG", "en_US.UTF-8"}}, false},
      {{{"LANG", "zu_ZA"}}, false},  // a language code that merely starts with z
      {{{"LANG", "zhx"}}, false},
      {{{"LANG", "C"}}, false},
      // Priority: LANGUAGE, then LC_ALL, LC_MESSAGES, LANG; empty values do not count.
      {{{"LANG", "en_US"}, {"LC_MESSAGES", "zh_CN"}}, true},
      {{{"LANG", "zh_CN"}, {"LC_MESSAGES", "en_GB"}}, false},
      {{{"LC_MESSAGES", "en_GB"}, {"LC_ALL", "zh_SG"}}, true},
      {{{"LC_ALL", "zh_CN"}, {"LANGUAGE", "en_US:zh_CN"}}, false},
      {{{"LC_ALL", "en_US"}, {"LANGUAGE", "zh_CN:en_US"}}, true},
      {{{"LC_ALL", "en_US"}, {"LANGUAGE", ":zh_TW"}}, true},
      {{{"LC_ALL", "zh_CN"}, {"LANGUAGE", ""}}, true},
      {{{"LANG", "zh_CN"}, {"LC_ALL", ""}}, true},
      {{{"LANG", "zh_CN"}, {"LANGUAGE", ":"}}, true},
  };
  for (const Case& c : cases) {
    std::string described;
    for (const auto& [name, value] : c.environment) described += name + "=" + value + " ";
    EXPECT_EQ(LocalizationLanguage::LocaleIsChinese(Environment(c.environment)), c.chinese) << described;
  }
}

TEST(LocalizationLanguage, LanguageOptionAcceptsOnlyTheTwoCodes) {
  // Case is ignored, as "EN" shows below; anything unknown gives nullopt instead of a default
  // language.
  EXPECT_EQ(LocalizationLanguage::ParseLanguageOption("zh"), Language::Chinese);
  EXPECT_EQ(LocalizationLanguage::ParseLanguageOption("EN"), Language::English);
  EXPECT_EQ(LocalizationLanguage::ParseLanguageOption("fr"), std::nullopt);
  EXPECT_EQ(LocalizationLanguage::ParseLanguageOption(""), std::nullopt);
}

// A folder with two small language files, removed afterwards.
class LanguageFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so different tests running in parallel processes do not
    // overwrite each other's files.
    folder_ = std::filesystem::temp_directory_path() /
              ("ageforge-l10n-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder_);
    Write("zh.json", R"({"language": {"lingqu": "领取", "jiage": "{0} 金币，{1} 件"}})");
    Write("en.json", R"({"language": {"lingqu": "Claim", "jiage": "{0} coins for {1} items",
                         "busy": "{0} of {1}: {2}", "brace": "{x} and {0} {", "escaped": "{{0}} is {0}",
                         "gold": "{0:#,##0} gold", "notText": 5}})");
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The temporary stream closes at the end of the statement, so the text is on disk before a later
  // Init reads it.
  void Write(const char* name, const std::string& text) { std::ofstream(folder_ / name) << text; }

  // SetLanguage has to precede Init, which loads the file of the language chosen by then.
  LocalizationLanguage Load(Language language) {
    LocalizationLanguage texts(folder_, Environment({}));
    texts.SetLanguage(language);
    texts.Init();
    return texts;
  }

  std::filesystem::path folder_;
};

TEST_F(LanguageFolder, TheChosenLanguageFileIsLoaded) {
  EXPECT_EQ(Load(Language::Chinese).GetText("lingqu"), "领取");
  EXPECT_EQ(Load(Language::English).GetText("lingqu"), "Claim");

  // No SetLanguage here, so the injected LANG alone picks the file.
  LocalizationLanguage fromLocale(folder_, Environment({{"LANG", "zh_CN.UTF-8"}}));
  fromLocale.Init();
  EXPECT_TRUE(fromLocale.IsChinese());
  EXPECT_EQ(fromLocale.GetText("lingqu"), "领取");
}

TEST_F(LanguageFolder, GetTextFillsPlaceholdersAndLeavesEverythingElseAsWritten) {
  engine::ScopedLogCapture quiet;  // the non-text entry is reported
  const LocalizationLanguage texts = Load(Language::English);
  struct Case {
    const char* key;
    std::vector<std::string> args;
    const char* expected;
  };
  // Substitution is tolerant: what cannot be filled is kept as written, never dropped or turned
  // into an error. "{0} of {1}: {2}" with two arguments keeps its "{2}", and doubled braces come
  // out single without using an argument. A missing key is returned before formatting, so even
  // "missing {0}" keeps its placeholder.
  const Case cases[] = {
      {"jiage", {"12", "3"}, "12 coins for 3 items"},
      {"busy", {"a", "b"}, "a of b: {2}"},          // an index without an argument stays
      {"busy", {}, "{0} of {1}: {2}"},
      {"brace", {"x"}, "{x} and x {"},              // not a placeholder, and a stray brace
      {"escaped", {"7"}, "{0} is 7"},
      {"gold", {"1500"}, "1,500 gold"},            // a comma in the format groups thousands
      {"gold", {"-1234567"}, "-1,234,567 gold"},
      {"gold", {"999"}, "999 gold"},
      {"gold", {"12.5"}, "12.5 gold"},             // only whole numbers are grouped
      {"gold", {"many"}, "many gold"},
      {"missing", {"1", "2"}, "missing"},           // a key without an entry, unformatted
      {"missing {0}", {"1"}, "missing {0}"},
      {"notText", {}, "notText"},                   // a skipped entry is a missing one
  };
  for (const Case& c : cases) EXPECT_EQ(texts.GetText(c.key, c.args), c.expected) << c.key;
  // The skipped entry is reported with its path inside the file, not just its own name.
  EXPECT_TRUE(quiet.Contains("language.notText"));
}

// A process locale that writes 1234.5 as "1.234,5".
struct DecimalComma : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // "\3" is a byte of value 3, meaning groups of three digits, not the character 3.
  std::string do_grouping() const override { return "\3"; }
};

TEST_F(LanguageFolder, NumbersAreWrittenTheSameInEveryProcessLocale) {
  const LocalizationLanguage texts = Load(Language::English);
  // The new locale takes over the facet and deletes it with its last copy, so there is no delete
  // here.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
  const std::string text = texts.GetText("jiage", 1234.5, 1000000);
  // Restored before the check, so that a failure cannot leave the changed locale to later tests.
  std::locale::global(previous);
  // Formatting through the global locale would have given "1.234,5" and "1.000.000" instead.
  EXPECT_EQ(text, "1234.5 coins for 1000000 items");
}

TEST_F(LanguageFolder, AContentFolderFromTheCommandLineHoldsTheTexts) {
  const std::filesystem::path root = folder_ / "content";
  // The content root is not the text folder itself: the language files are looked up in its
  // "localization" subfolder.
  std::filesystem::create_directories(root / "localization");
  std::filesystem::copy(folder_ / "en.json", root / "localization" / "en.json");
  LocalizationLanguage::SetLanguageOverride(Language::English);
  LocalizationLanguage::UseContentFolder(root);
  EXPECT_EQ(LocalizationLanguage::THIS().GetText("jiage", 2, 3), "2 coins for 3 items");
  // An empty path goes back to the shipped files, which also keeps later tests from reading a
  // folder that TearDown removes.
  LocalizationLanguage::UseContentFolder({});
  EXPECT_EQ(LocalizationLanguage::THIS().GetText("jiage"), "jiage");  // the shipped files have no such key
  LocalizationLanguage::SetLanguageOverride(std::nullopt);
}

TEST_F(LanguageFolder, AMissingOrBrokenFileShowsTheKeys) {
  engine::ScopedLogCapture log;
  // In turn: JSON that breaks off, a root that is not an object, no "language" entry, and a
  // "language" of the wrong type.
  const char* broken[] = {"{\"language\": ", "[]", R"({"texts": {}})", R"({"language": ["a"]})"};
  for (const char* text : broken) {
    Write("en.json", text);
    const LocalizationLanguage texts = Load(Language::English);
    EXPECT_FALSE(texts.Loaded()) << text;
    // The argument shows that the fallback also works through the formatting call.
    EXPECT_EQ(texts.GetText("lingqu", 1), "lingqu") << text;
  }
  std::filesystem::remove(folder_ / "en.json");
  EXPECT_EQ(Load(Language::English).GetText("lingqu"), "lingqu");
  EXPECT_TRUE(log.Contains("texts show their keys"));
}

TEST(LocalizationLanguageContent, BothShippedFilesLoadAndDiffer) {
  LocalizationLanguage zh(LocalizationLanguage::DefaultFolder(), Environment({}));
  zh.SetLanguage(Language::Chinese);
  zh.Init();
  LocalizationLanguage en(LocalizationLanguage::DefaultFolder(), Environment({}));
  en.SetLanguage(Language::English);
  en.Init();
  ASSERT_TRUE(zh.Loaded());
  ASSERT_TRUE(en.Loaded());
  EXPECT_EQ(zh.GetText("lingqu"), "领取");
  EXPECT_EQ(en.GetText("lingqu"), "Claim");
  // Comparing with the key finds missing entries; comparing the two languages finds text copied
  // over untranslated.
  for (std::string_view key : TextKeys::kCodeKeys) {
    const std::string chinese = zh.GetText(key);
    const std::string english = en.GetText(key);
    EXPECT_NE(chinese, key) << "zh.json lacks " << key;
    EXPECT_NE(english, key) << "en.json lacks " << key;
    EXPECT_NE(chinese, english) << key << " is not translated";
  }
}

// Every key the code hands to the texts as a literal, or as a named literal of the same file
// ("constexpr const char* kSaying = \"jiazaizhong\"; ... GetText(kSaying)"), with where.
std::map<std::string, std::string> LiteralKeysInCode() {
  // Captures the quoted key directly after the opening bracket. Lines are matched one by one, so a
  // call whose key stands on the next line is not seen.
  const std::regex literal(R"re(\b(?:GetText|Localized|localize)\(\s*"([^"]*)")re");
  // Captures a constant's name instead, k and a capital letter, and only when it is the whole
  // argument, ending at a comma or bracket.
  const std::regex named(R"re(\b(?:GetText|Localized|localize)\(\s*(k[A-Z]\w*)\s*[,)])re");
  std::map<std::string, std::string> keys;
  for (const char* folder : {"game", "app"}) {
    const std::filesystem::path root = std::filesystem::path(AGEFORGE_SOURCE_DIR) / folder;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      const auto extension = entry.path().extension();
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
      // A file that cannot be read counts as empty and adds no keys.
      const std::string text = engine::Files::ReadWhole(entry.path()).value_or("");
      const std::string where = std::filesystem::relative(entry.path(), AGEFORGE_SOURCE_DIR).string();
      std::istringstream lines(text);
      for (std::string line; std::getline(lines, line);) {
        // The patterns only on the few lines that can hold a call: regular expressions are slow.
        if (line.find("GetText(") == std::string::npos && line.find("ocalize") == std::string::npos) continue;
        // A key used in several places keeps the last file seen, which is enough for the failure
        // message.
        for (std::sregex_iterator it(line.begin(), line.end(), literal), end; it != end; ++it) keys[(*it)[1]] = where;
        for (std::sregex_iterator it(line.begin(), line.end(), named), end; it != end; ++it) {
          // The value is searched in the whole file, since the constant is usually defined far
          // from the call. If this file has no such definition, the name is skipped.
          const std::regex definition("\\b" + (*it)[1].str() + R"re(\s*=\s*"([^"]*)")re");
          std::smatch value;
          if (std::regex_search(text, value, definition)) keys[value[1]] = where;
        }
      }
    }
  }
  return keys;
}

TEST(LocalizationLanguageContent, EveryKeyTheCodeNamesIsListedForTheContentCheck) {
  const std::set<std::string_view> listed(TextKeys::kCodeKeys.begin(), TextKeys::kCodeKeys.end());
  const auto keys = LiteralKeysInCode();
  // Guards against passing for nothing: if the patterns or folders stopped matching, the loop
  // below would have no keys to check. The list covers both literal and named keys.
  EXPECT_TRUE(keys.contains("suoyoudenongchang") && keys.contains("jiazaizhong") && keys.contains("gongyuanqian"))
      << "the scan no longer finds the keys it should";
  // One direction only: a listed key that the scan does not find is no failure.
  for (const auto& [key, where] : keys) {
    EXPECT_TRUE(listed.contains(key)) << where << " names the text key '" << key
                                      << "', missing from TextKeys::kCodeKeys";
  }
}

// The placeholder indices a text uses.
std::set<int> Placeholders(const std::string& text) {
  // A set, because a translation may reorder or repeat placeholders and still use the same
  // arguments.
  std::set<int> found;
  for (std::size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
    std::size_t end = at + 1;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    // Needs at least one digit and then a closing brace or a format: "{0:#,##0} gold" gives 0,
    // while "{x}" and a stray "{" give nothing. The length check comes before the character is
    // read.
    if (end > at + 1 && end < text.size() && (text[end] == '}' || text[end] == ':'))
      found.insert(std::stoi(text.substr(at + 1, end - at - 1)));
  }
  return found;
}

TEST(LocalizationLanguageContent, BothLanguagesFillTheSamePlaceholders) {
  std::string error;
  const auto read = [&](const char* name) {
    const auto text = engine::Files::ReadWhole(LocalizationLanguage::DefaultFolder() / name, &error);
    EXPECT_TRUE(text) << error;
    // An unreadable file is parsed as empty text, so the failure reaches the ASSERT below instead
    // of a null being dereferenced here.
    return Localization::Parse(text ? *text : "", name, &error);
  };
  const auto zh = read("zh.json");
  const auto en = read("en.json");
  ASSERT_TRUE(zh && en) << error;
  for (const auto& [key, chinese] : zh->language) {
    const std::string* english = en->Find(key);
    if (!english) continue;  // a key in one file only is content-check's to report
    EXPECT_EQ(Placeholders(chinese), Placeholders(*english)) << key;
  }
}

TEST(LocalizationLanguageContent, TheLanguageOptionSwitchesTheTextsOnScreen) {
  engine::Scene scene;
  auto labelled = [&](const char* key) {
    engine::GameObject& object = scene.CreateObject(key);
    auto& text = object.AddComponent<engine::Text>();
    // A marker text, so the checks can tell a replaced label from an untouched one.
    text.SetText("authored");
    // The key is set after the component is added but before the first frame, which is when the
    // label takes its text.
    object.AddComponent<MonoLanguage>().key = key;
    return &text;
  };
  LocalizationLanguage::SetLanguageOverride(Language::Chinese);
  engine::Text* claim = labelled("lingqu");
  // A key of a single space means no translation: the label keeps its authored text.
  engine::Text* blank = labelled(" ");
  scene.Frame(0.02f);
  EXPECT_EQ(claim->GetText(), "领取");
  EXPECT_EQ(blank->GetText(), "authored");

  LocalizationLanguage::SetLanguageOverride(Language::English);
  // A fresh label is made after the switch; the check does not cover labels already on screen.
  engine::Text* again = labelled("lingqu");
  scene.Frame(0.02f);
  EXPECT_EQ(again->GetText(), "Claim");
  LocalizationLanguage::SetLanguageOverride(std::nullopt);
}

}  // namespace
