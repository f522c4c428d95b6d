/*
 * Shows a level as a number on a tinted badge that can be reset and used for another unit.
 * SetLevel chooses text and colour, then starts a punch if asked. OverrideLevelText writes to the
 * same text part, so the later of the two calls decides what is read.
 */
#include "game/ui/LevelBar.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "game/foundation/GameDataExtensions.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/VisualData.h"
#include "game/foundation/Helper.h"

namespace {
void ResetScale(const engine::PartHandle<engine::GameObject>& part) {
  if (engine::GameObject* o = part.Get()) o->GetTransform().SetLocalScale(glm::vec3(1.0f));
}
}  // namespace

void LevelBar::ResetBar() {
  punch_.Kill();
  ResetScale(punchPivot);
  SetText("", 1.0f);
  SetSideIconActive(false);
  if (!builtIn) StopFollowing();
  // Undoes an earlier SetDisplayActive(false), so a reset badge is visible again.
  Owner().SetActive(true);
}

void LevelBar::Follow(engine::Transform& target, engine::CanvasRenderMode mode, int sortOrder, float scale) {
  SetFollowTarget(target, mode, sortOrder, scale);
}

void LevelBar::OverrideLevelText(const std::string& text) {
  if (engine::Text* t = levelTMP.Get()) {
    t->SetText(text);
    // An empty text hides the text object; SetText, and with it SetLevel, shows it again.
    t->Owner().SetActive(!text.empty());
  }
}

void LevelBar::SetSideIconActive(bool active) {
  if (engine::GameObject* icon = sideIcon.Get()) icon->SetActive(active);
}

void LevelBar::SetImage(const engine::Sprite& sprite, const glm::vec4& color) {
  engine::Image* badge = image.Get();
  if (!badge) return;
  badge->Owner().SetActive(sprite.Valid());
  badge->SetSprite(sprite);
  badge->SetColor(color);
}

void LevelBar::SetDisplayActive(bool state) { Owner().SetActive(state); }

void LevelBar::SetLevel(int level, bool punch, int groupIndex) {
  const VisualData* visual = SSingleton<VisualData>::THIS;
  glm::vec4 colour(1.0f);
  std::string text = std::to_string(level);
  // Level 31 reads "99" and takes its colour from the group, while level 12 reads "12" and takes
  // the colour of that level. Without visual data the badge is white.
  if (level == kTopLevel) {
    text = "99";
    if (visual && !visual->groupLevelBarColors.empty())
      colour = Helper::SafeIndex(visual->groupLevelBarColors, groupIndex);
  } else if (visual) {
    colour = GameDataExtensions::LevelColor(*visual, level);
  }
  SetText(text, 1.0f);
  if (engine::Image* badge = image.Get()) badge->SetColor(colour);
  if (punch) Punch(0.25f);
}

void LevelBar::Punch(float power) {
  engine::GameObject* pivot = punchPivot.Get();
  if (!pivot) return;
  punch_.Kill();
  // Back to rest size before the new punch, so quick repeats do not start from a swollen badge and
  // add up. Unscaled time keeps the punch running while game time is slowed or stopped.
  pivot->GetTransform().SetLocalScale(glm::vec3(1.0f));
  punch_ = GetScene().Tweens().PunchScale(pivot->GetTransform(), glm::vec3(power), 0.3f, 1, 1.0f).SetUnscaled();
}

void LevelBar::SetText(const std::string& text, float scale) {
  if (engine::Text* t = levelTMP.Get()) {
    t->SetText(text);
    t->Owner().SetActive(true);
    t->GetTransform().SetLocalScale(glm::vec3(scale));
  }
}
