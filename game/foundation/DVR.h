#pragma once
// The values that can be tuned after release through the publisher SDK's remote configuration.
// Each getter asks the store for the live holder of its key on every call (creating it with the
// built-in default the first time), so a value delivered later takes effect at the next read.
// Keep the holder, never a plain copy of its value.
#include <memory>
#include <string_view>

#include "engine/RemoteConfig.h"

class DVR {
 public:
  // Keys; the prefix states the kind: "I_" integer, "B_" boolean, "F_" double.
  static constexpr std::string_view kRvCooldown = "I_RV_COOLDOWN";
  static constexpr std::string_view kIsInterval = "I_IS_INTERVAL";
  static constexpr std::string_view kFirstIs = "I_FIRST_IS";
  static constexpr std::string_view kBannerEnabled = "B_BANNER_ENABLED";
  static constexpr std::string_view kBannerFirstDelay = "I_BANNER_FIRST_DELAY";
  static constexpr std::string_view kRvPopupEnabled = "B_RV_POPUP_ENABLED";
  static constexpr std::string_view kResourceSapwnTime = "I_RESOURCE_SAPWN_TIME";
  static constexpr std::string_view kPickableDrop = "I_PICKABLE_DROP";
  static constexpr std::string_view kHvaEnabled = "B_HVA_ENABLED";
  /// Complete key (the trailing underscore is part of it): one global multiplier.
  static constexpr std::string_view kEnemyHealth = "F_ENEMY_HEALTH_";
  /// Complete key (the trailing underscore is part of it): one global multiplier.
  static constexpr std::string_view kCreatureSpeed = "F_CREATURE_SPEED_";
  static constexpr std::string_view kEconomyMultiplierAge7 = "F_ECONOMY_MULTIPLIER_AGE_7";
  static constexpr std::string_view kEconomyMultiplierAge6 = "F_ECONOMY_MULTIPLIER_AGE_6";
  static constexpr std::string_view kEconomyMultiplierAge5 = "F_ECONOMY_MULTIPLIER_AGE_5";
  static constexpr std::string_view kEconomyMultiplierAge4 = "F_ECONOMY_MULTIPLIER_AGE_4";
  static constexpr std::string_view kEconomyMultiplierAge3 = "F_ECONOMY_MULTIPLIER_AGE_3";
  static constexpr std::string_view kEconomyMultiplierAge2 = "F_ECONOMY_MULTIPLIER_AGE_2";
  static constexpr std::string_view kEconomyMultiplierAge1 = "F_ECONOMY_MULTIPLIER_AGE_1";
  static constexpr std::string_view kRareChestPrice = "I_RARE_CHEST_PRICE";
  static constexpr std::string_view kGoodChestPrice = "I_GOOD_CHEST_PRICE";
  static constexpr std::string_view kCommonChestPrice = "I_COMMON_CHEST_PRICE";
  static constexpr std::string_view kIsTimerPausedMetashop = "B_IS_TIMER_PAUSED_METASHOP";

  using IntValue = engine::RemoteHolder<int>;
  using BoolValue = engine::RemoteHolder<bool>;
  using DoubleValue = engine::RemoteHolder<double>;

  /// Seconds; read only by the ad manager's rewarded-video SDK handler.
  static IntValue RvCooldown() { return Store().Int(kRvCooldown, 180); }
  /// Seconds; read only by the ad manager's interstitial SDK handler.
  static IntValue IsInterval() { return Store().Int(kIsInterval, 180); }
  /// First delay in seconds of the ad manager's own interstitial timer.
  static IntValue FirstIs() { return Store().Int(kFirstIs, 300); }
  static BoolValue BannerEnabled() { return Store().Bool(kBannerEnabled, false); }
  /// Seconds.
  static IntValue BannerFirstDelay() { return Store().Int(kBannerFirstDelay, 400); }
  /// When true the ad routine shows its rotating rewarded-video offers.
  static BoolValue RvPopupEnabled() { return Store().Bool(kRvPopupEnabled, true); }
  /// Base respawn time in seconds of a harvested resource node.
  static IntValue ResourceSapwnTime() { return Store().Int(kResourceSapwnTime, 45); }
  /// Percentage applied to creature pickable drops.
  static IntValue PickableDrop() { return Store().Int(kPickableDrop, 100); }
  /// When true high-value rewarded and interstitial ads are preloaded.
  static BoolValue HvaEnabled() { return Store().Bool(kHvaEnabled, false); }
  /// Multiplier of every enemy's hit points.
  static DoubleValue EnemyHealth() { return Store().Double(kEnemyHealth, 1.0); }
  /// Multiplier of every creature's run speed.
  static DoubleValue CreatureSpeed() { return Store().Double(kCreatureSpeed, 1.0); }
  static DoubleValue EconomyMultiplierAge7() { return Store().Double(kEconomyMultiplierAge7, 1.0); }
  static DoubleValue EconomyMultiplierAge6() { return Store().Double(kEconomyMultiplierAge6, 1.0); }
  static DoubleValue EconomyMultiplierAge5() { return Store().Double(kEconomyMultiplierAge5, 1.0); }
  static DoubleValue EconomyMultiplierAge4() { return Store().Double(kEconomyMultiplierAge4, 1.0); }
  static DoubleValue EconomyMultiplierAge3() { return Store().Double(kEconomyMultiplierAge3, 1.0); }
  static DoubleValue EconomyMultiplierAge2() { return Store().Double(kEconomyMultiplierAge2, 1.0); }
  static DoubleValue EconomyMultiplierAge1() { return Store().Double(kEconomyMultiplierAge1, 1.0); }
  /// Price of the rare chest, also the base of later chest prices.
  static IntValue RareChestPrice() { return Store().Int(kRareChestPrice, 10); }
  static IntValue GoodChestPrice() { return Store().Int(kGoodChestPrice, 8); }
  static IntValue CommonChestPrice() { return Store().Int(kCommonChestPrice, 6); }
  /// When true the ad manager's own interstitial timer runs on scaled game time.
  static BoolValue IsTimerPausedMetashop() { return Store().Bool(kIsTimerPausedMetashop, false); }

  /// The SDK's store the getters read. Until `UseStore` is called a built-in store serves
  /// the defaults (headless runs and tests).
  static engine::RemoteConfigStore& Store();
  /// Points the getters at the SDK's store; null restores the built-in one. Holders fetched
  /// from the previous store keep their last value but see no further updates.
  static void UseStore(std::shared_ptr<engine::RemoteConfigStore> store);
};
