// Runs ageforge-sim in each language and checks that the texts it reports follow --lang, and the
// locale variables when --lang is not given.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "e2e/SimProcess.h"

namespace {

nlohmann::json ReadJson(const std::filesystem::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

class SimLanguage : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    if (IsSkipped()) return;
    // The first age's name in both languages, as the shipped content writes it.
    const std::filesystem::path content = std::filesystem::path(AGEFORGE_SOURCE_DIR) / "content";
    const std::string key = ReadJson(content / "levels" / "Level1.json")["visualData"]["ageName"].get<std::string>();
    chinese_ = ReadJson(content / "localization" / "zh.json")["language"][key].get<std::string>();
    english_ = ReadJson(content / "localization" / "en.json")["language"][key].get<std::string>();
    ASSERT_NE(chinese_, english_);
  }
  // One short run in the first world, with only the given locale variables.
  std::string Run(const std::string& locale, const std::string& lang) {
    return RunSim(DataDir() + " --frames 2 --level 1 " + lang, locale).output;
  }
  bool Reports(const std::string& output, const std::string& age) const {
    return output.find("level 1 (" + age + ")") != std::string::npos;
  }

  std::string chinese_;
  std::string english_;
};

TEST_F(SimLanguage, TheLanguageOptionChangesTheReportedTexts) {
  const std::string zh = Run("LANG=en_US.UTF-8", "--lang zh");
  EXPECT_TRUE(Reports(zh, chinese_)) << zh;
  EXPECT_NE(zh.find("texts in zh"), std::string::npos) << zh;
  const std::string en = Run("LANG=zh_CN.UTF-8", "--lang en");
  EXPECT_TRUE(Reports(en, english_)) << en;
  EXPECT_NE(en.find("texts in en"), std::string::npos) << en;
}

TEST_F(SimLanguage, WithoutTheOptionTheLocaleChooses) {
  const std::string traditional = Run("LC_ALL=zh_TW.UTF-8 LANG=en_US.UTF-8", "");
  EXPECT_TRUE(Reports(traditional, chinese_)) << traditional;
  const std::string english = Run("LANGUAGE=en_GB:zh_CN LANG=zh_CN.UTF-8", "");
  EXPECT_TRUE(Reports(english, english_)) << english;
  const std::string none = Run("", "");
  EXPECT_TRUE(Reports(none, english_)) << none;
}

}  // namespace
