// The loading screen's lines as a player reads them, in both languages.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/pool/Template.h"
#include "engine/pool/TemplateRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/LocalizationLanguage.h"

namespace {

// Builds the real screen from its registered template and measures each saying in the real text
// box, so a longer translation or a smaller box fails here rather than being cut off on screen.
TEST(LoadingScreenText, EverySayingIsTranslatedAndFitsItsLineInBothLanguages) {
  engine::TemplateRegistry registry;
  LoadingScreen::RegisterTemplate(registry, "UI/LoadingScreen");
  const auto made = std::dynamic_pointer_cast<const engine::Template>(registry.ProducerOf("UI/LoadingScreen")());
  ASSERT_NE(made, nullptr);
  engine::Scene scene;
  engine::GameObject& root = made->Instantiate(scene);
  // Comes before the box is measured, because the size of a rect can depend on its canvas.
  root.GetComponent<engine::Canvas>()->FitToScreen(540, 960);  // the desktop window
  const LoadingScreen* screen = root.GetComponent<LoadingScreen>();
  ASSERT_NE(screen, nullptr);
  engine::Text* line = screen->textTMP.Get();
  ASSERT_NE(line, nullptr);
  const glm::vec2 box = line->Owner().GetComponent<engine::RectTransform>()->Size();
  EXPECT_GE(screen->sayings.size(), 2u) << "a load shows one of several sayings";

  for (const auto language : {LocalizationLanguage::Language::Chinese, LocalizationLanguage::Language::English}) {
    // The reader reports each variable as unset, so the locale of the machine running the test
    // plays no part.
    LocalizationLanguage texts(LocalizationLanguage::DefaultFolder(),
                               [](const char*) { return std::optional<std::string>(); });
    texts.SetLanguage(language);
    texts.Init();
    ASSERT_TRUE(texts.Loaded());
    for (const std::string& key : screen->sayings) {
      const std::string text = texts.GetText(key);
      // A missing key comes back as the key itself, so equality means there is no translation.
      EXPECT_NE(text, key) << LocalizationLanguage::Code(language) << " lacks " << key;
      line->SetText(text);
      // Layout is asked after SetText, so it measures the new text; the height check also catches
      // a saying that wraps onto too many lines.
      const glm::vec2 needed = line->Layout().size;
      EXPECT_GT(needed.y, 0.0f) << text;
      EXPECT_LE(needed.x, box.x) << text;
      EXPECT_LE(needed.y, box.y) << text << " takes " << needed.y << " of " << box.y;
    }
  }
}

}  // namespace
