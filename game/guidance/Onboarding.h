#pragma once
#include "game/foundation/EnumNames.h"
#include "game/guidance/OnboardingManager.h"

// The one-time tutorial steps; the value indexes the saved flags (`OnboardingData::states`).
enum class Onboarding : int {
  None = 0,
  Princess = 1,
  Harvest = 2,
  Deploy = 3,
  ExpandZoneMore = 4,
  KeepHarvest = 5,
  HarvestMore = 6,
  MoreToUpgrade = 7,
  Progress = 8,
  LastAssist = 9,
  Pick = 10,
  PickedMore = 11,
  PickedUp = 12,
  LightOnProgress = 13,
  OpenFreeIAP = 14,
  NewResource = 15,
  FirstISShown = 16,
  LearnedRV = 17,
  FirstMetaCoin = 18,
  PurchaseBasicChest = 19,
  DragToSlot = 20,
  InspectItem = 21,
  MergeItem = 22,
  MergeItemSecond = 23,
  InspectMergedItem = 24,
  TeachNavigation = 25,
  BannerLearned = 26,
  CloseMetaMenu = 27,
  OpenMeta = 28,
  OpenMetaSecondTime = 29,
  MissionBarLearned = 30,
  CanExpandZone = 31,
  BuyFirstChest = 32,
};

template <>
struct EnumTraits<Onboarding> {
  static constexpr std::array<std::string_view, 33> names{
      "None", "Princess", "Harvest", "Deploy", "ExpandZoneMore", "KeepHarvest", "HarvestMore", "MoreToUpgrade",
      "Progress", "LastAssist", "Pick", "PickedMore", "PickedUp", "LightOnProgress", "OpenFreeIAP", "NewResource",
      "FirstISShown", "LearnedRV", "FirstMetaCoin", "PurchaseBasicChest", "DragToSlot", "InspectItem", "MergeItem",
      "MergeItemSecond", "InspectMergedItem", "TeachNavigation", "BannerLearned", "CloseMetaMenu", "OpenMeta",
      "OpenMetaSecondTime", "MissionBarLearned", "CanExpandZone", "BuyFirstChest",
  };
};

// Reads of the saved onboarding state. Without a published manager or record (a bare test world,
// a tool) every step counts as complete, so nothing waits for a tutorial that is not there.
struct OnboardingExtensions {
  static OnboardingData* Saved() {
    OnboardingManager* manager = OnboardingManager::THIS;
    return manager ? manager->SavedData : nullptr;
  }
  static bool IsComplete(Onboarding step) {
    const OnboardingData* data = Saved();
    const auto index = static_cast<std::size_t>(step);
    if (!data || index >= data->states.size()) return true;
    return !data->states[index];
  }
  static bool IsNotComplete(Onboarding step) { return !IsComplete(step); }
  /// The step of the world guidance shown now (None without a record).
  static Onboarding Current() {
    const OnboardingData* data = Saved();
    return data ? static_cast<Onboarding>(data->currentStep) : Onboarding::None;
  }
  static void SetCurrent(Onboarding step) {
    if (OnboardingData* data = Saved()) data->currentStep = static_cast<int>(step);
  }
};
