/*
 * Implements the farms' side of the equipment owner contract, turning summed item bonuses into
 * farm stats.
 */
#include "game/meta/FarmUser.h"

#include "engine/ui/Image.h"
#include "game/ui/LocalizationLanguage.h"

void FarmUser::SetUserImage(engine::Image& image) { image.SetSprite(portrait); }

void FarmUser::OnBuffParametersChanged(const std::vector<BuffPair>&) {
  if (refreshRooms) refreshRooms();
}

std::string FarmUser::GetUserName() { return LocalizationLanguage::THIS().GetText("suoyoudenongchang"); }

float FarmUser::GetBaseValue(MetaItemSo::BuffType buffType) {
  return buffType == MetaItemSo::BuffType::Capacity ? 4.0f : 1.0f;
}

// A speed bonus of 0.5 gives a factor of 1.5.
float FarmUser::ProductionSpeedFactor() { return GetBuffValue(MetaItemSo::BuffType::Speed) + 1.0f; }

// The 4 repeats the capacity base in GetBaseValue; change both together.
float FarmUser::Capacity() { return GetBuffValue(MetaItemSo::BuffType::Capacity) + 4.0f; }
