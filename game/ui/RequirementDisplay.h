#pragma once
// The sign floating over a structure the hero cannot work yet: a lock (or an arrow up, for a tool
// the house has unlocked) with the tool level it needs, or a key with the number of keys.
#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/CanvasBobble.h"
#include "game/world/IRequirementDisplay.h"

class RequirementDisplay : public CanvasBobble, public IRequirementDisplay {
 public:
  /// World units per canvas unit.
  static constexpr float kScale = 0.006f;

  engine::PartHandle<engine::Image> icon;
  engine::PartHandle<engine::Text> amountTMP;

  void Follow(engine::Transform& target, float up) override;
  void ShowTool(ToolType tool, bool locked) override;
  void ShowKeys(int required) override;
  void ResetDisplay() override;

 private:
  void Show(const char* iconName, const std::string& text);
};
