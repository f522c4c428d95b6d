/*
 * Computes the workers' stats from base values and equipment bonuses, and passes buff changes on
 * through two optional callbacks. The stats are worked out on each call and not stored.
 */
#include "game/meta/MinionUser.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "game/ui/LocalizationLanguage.h"

void MinionUser::SetUserImage(engine::Image& image) { image.SetSprite(portrait); }

void MinionUser::OnBuffParametersChanged(const std::vector<BuffPair>& previousBuffPairs) {
  // The workers are told about their health only when Health is among the pairs; the room refresh
  // follows for any change.
  const bool health = std::any_of(previousBuffPairs.begin(), previousBuffPairs.end(),
                                  [](const BuffPair& pair) { return pair.first == MetaItemSo::BuffType::Health; });
  if (health && reannounceHealth) reannounceHealth();
  if (refreshRooms) refreshRooms();
}

std::string MinionUser::GetUserName() { return LocalizationLanguage::THIS().GetText("suoyoudegongren"); }

float MinionUser::GetBaseValue(MetaItemSo::BuffType buffType) {
  switch (buffType) {
    case MetaItemSo::BuffType::Damage: return baseDamage;
    case MetaItemSo::BuffType::AttackRate: return baseHitRate;
    case MetaItemSo::BuffType::Capacity: return baseCapacity;
    // Health, vision and speed start from 1, the same 1 that MaxHealth, Vision and Speed add to
    // the bonus.
    default: return 1.0f;
  }
}

// Without a bonus this is 1; a bonus of 2.5 gives 3, because the cast drops the fraction.
int MinionUser::MaxHealth() { return static_cast<int>(GetBuffValue(MetaItemSo::BuffType::Health) + 1.0f); }

float MinionUser::Damage() { return 0.25f + GetBuffValue(MetaItemSo::BuffType::Damage); }

// No bonus gives 85 and each point adds 5, so a bonus of 2 gives 95.
float MinionUser::Speed() { return (GetBuffValue(MetaItemSo::BuffType::Speed) + 1.0f) * 5.0f + 80.0f; }

// A bonus point counts a tenth: base 1 with a bonus of 5 gives 1.5.
float MinionUser::HitRate() { return baseHitRate + GetBuffValue(MetaItemSo::BuffType::AttackRate) * 0.1f; }

float MinionUser::Vision() { return GetBuffValue(MetaItemSo::BuffType::VisionRange) * 0.5f + 1.0f; }

int MinionUser::Capacity() { return static_cast<int>(baseCapacity + GetBuffValue(MetaItemSo::BuffType::Capacity)); }
