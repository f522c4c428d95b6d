/*
 * Derives the hero's stats from the saved record, the current form and level, and the equipment
 * bonuses. GetBaseValue supplies the starting values, and the final stats pass a buff type and a
 * factor to GetFinalValue and shape what it returns. Nothing is stored, so a changed field counts
 * from the next call on.
 */
#include "game/meta/PlayerUser.h"

#include "engine/ui/Image.h"
#include "game/foundation/Helper.h"
#include "game/foundation/SSingleton.h"
#include "game/foundation/VisualData.h"
#include "game/ui/LocalizationLanguage.h"
#include "game/units/PlayerData.h"

SavedMetaInventoryData& PlayerUser::InventoryData() { return record_->savedMetaInventoryData; }

void PlayerUser::SetUserImage(engine::Image& image) { image.SetSprite(portrait); }

void PlayerUser::OnBuffParametersChanged(const std::vector<BuffPair>& previousBuffPairs) {
  if (onBuffParametersChanged) onBuffParametersChanged(previousBuffPairs);
}

std::string PlayerUser::GetUserName() {
  const VisualData* visual = SSingleton<VisualData>::THIS;
  // Without visual data or tool names the result is empty, so SafeIndex is reached only with at
  // least one entry to pick from.
  if (!visual || visual->toolNames.empty()) return {};
  return LocalizationLanguage::THIS().GetText(Helper::SafeIndex(visual->toolNames, static_cast<int>(record_->toolType)));
}

int PlayerUser::GetLevel() { return static_cast<int>(record_->toolType) + 1; }

float PlayerUser::BaseDamage() {
  // The special form ignores the tool: level 1 gives 7. Otherwise each tool step adds a tenth, so
  // tool type 3 gives 1.3.
  if (powerfulForm) return static_cast<float>(levelIndex + 6);
  return static_cast<float>(static_cast<int>(record_->toolType)) * 0.1f + 1.0f;
}

float PlayerUser::GetBaseValue(MetaItemSo::BuffType buffType) {
  switch (buffType) {
    case MetaItemSo::BuffType::Damage: return BaseDamage();
    case MetaItemSo::BuffType::AttackRate: return 1.0f;
    case MetaItemSo::BuffType::Health: return kBaseHealth;
    case MetaItemSo::BuffType::VisionRange: return BaseVision();
    case MetaItemSo::BuffType::Speed: return BaseSpeed();
    case MetaItemSo::BuffType::Capacity: return baseCapacity;
  }
  // Reached only when buffType holds a number outside the six listed values.
  return 0.0f;
}

int PlayerUser::MaxHealth() {
  // Returned before any bonus is read, so equipment does not change the hit points here.
  if (cinematicLevel) return 500;
  return static_cast<int>(GetFinalValue(MetaItemSo::BuffType::Health, 1.0f));
}

float PlayerUser::FinalDamage() { return cinematicLevel ? 25.0f : GetFinalValue(MetaItemSo::BuffType::Damage, 1.0f); }

// A final value of 1 gives 185, and one of 4 gives 200.
float PlayerUser::FinalSpeed() { return GetFinalValue(MetaItemSo::BuffType::Speed, 1.0f) * 5.0f + 180.0f; }

float PlayerUser::FinalHitRate() { return GetFinalValue(MetaItemSo::BuffType::AttackRate, 0.1f); }

// The cinematic needs no branch here, because BaseVision already supplies 99 as the base.
float PlayerUser::FinalVision() { return GetFinalValue(MetaItemSo::BuffType::VisionRange, 0.5f); }

int PlayerUser::CumulativeCapacity() { return static_cast<int>(GetFinalValue(MetaItemSo::BuffType::Capacity, 1.0f)); }
