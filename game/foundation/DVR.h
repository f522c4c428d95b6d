#pragma once
// The values that can be tuned after release through the publisher SDK's remote configuration.
// Each getter asks the store for the live holder of its key on every call (creating it with the
// built-in default the first time), so a value delivered later takes effect at the next read.
// Keep the holder, never a plain copy of its value.
#include <memory>
#include <string_view>

#include "engine/services/RemoteConfigStore.h"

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

  using IntValue = std::shared_ptr<const engine::RemoteInt>;
  using BoolValue = std::shared_ptr<const engine::RemoteBool>;
  using DoubleValue = std::shared_ptr<const engine::RemoteDouble>;

  /// Seconds; read only by the ad manager's rewarded-video SDK handler.
  static IntValue RvCooldown() { return Store().GetInt(kRvCooldown, 180); }
  /// Seconds; read only by the ad manager's interstitial SDK handler.
  static IntValue IsInterval() { return Store().GetInt(kIsInterval, 180); }
  /// First delay in seconds of the ad manager's own interstitial timer.
  static IntValue FirstIs() { return Store().GetInt(kFirstIs, 300); }
  static BoolValue BannerEnabled() { return Store().GetBool(kBannerEnabled, false); }
  /// Seconds.
  static IntValue BannerFirstDelay() { return Store().GetInt(kBannerFirstDelay, 400); }
  /// When true the ad routine shows its rotating rewarded-video offers.
  static BoolValue RvPopupEnabled() { return Store().GetBool(kRvPopupEnabled, true); }
  /// Base respawn time in seconds of a harvested resource node.
  static IntValue ResourceSapwnTime() { return Store().GetInt(kResourceSapwnTime, 45); }
  /// Percentage applied to creature pickable drops.
  static IntValue PickableDrop() { return Store().GetInt(kPickableDrop, 100); }
  /// When true high-value rewarded and interstitial ads are preloaded.
  static BoolValue HvaEnabled() { return Store().GetBool(kHvaEnabled, false); }
  /// Multiplier of every enemy's hit points.
  static DoubleValue EnemyHealth() { return Store().GetDouble(kEnemyHealth, 1.0); }
  /// Multiplier of every creature's run speed.
  static DoubleValue CreatureSpeed() { return Store().GetDouble(kCreatureSpeed, 1.0); }
  static DoubleValue EconomyMultiplierAge7() { return Store().GetDouble(kEconomyMultiplierAge7, 1.0); }
  static DoubleValue EconomyMultiplierAge6() { return Store().GetDouble(kEconomyMultiplierAge6, 1.0); }
  static DoubleValue EconomyMultiplierAge5() { return Store().GetDouble(kEconomyMultiplierAge5, 1.0); }
  static DoubleValue EconomyMultiplierAge4() { return Store().GetDouble(kEconomyMultiplierAge4, 1.0); }
  static DoubleValue EconomyMultiplierAge3() { return Store().GetDouble(kEconomyMultiplierAge3, 1.0); }
  static DoubleValue EconomyMultiplierAge2() { return Store().GetDouble(kEconomyMultiplierAge2, 1.0); }
  static DoubleValue EconomyMultiplierAge1() { return Store().GetDouble(kEconomyMultiplierAge1, 1.0); }
  /// Price of the rare chest, also the base of later chest prices.
  static IntValue RareChestPrice() { return Store().GetInt(kRareChestPrice, 10); }
  static IntValue GoodChestPrice() { return Store().GetInt(kGoodChestPrice, 8); }
  static IntValue CommonChestPrice() { return Store().GetInt(kCommonChestPrice, 6); }
  /// When true the ad manager's own interstitial timer runs on scaled game time.
  static BoolValue IsTimerPausedMetashop() { return Store().GetBool(kIsTimerPausedMetashop, false); }

  /// The store the getters read: the publisher SDK's once `UseStore` was called, until then a
  /// built-in store that serves the defaults (headless runs and tests).
  static engine::RemoteConfigStore& Store();
  /// Points the getters at the publisher SDK's store, which must outlive every later read; null
  /// restores the built-in store. Holders fetched before keep their store's values.
  static void UseStore(engine::RemoteConfigStore* store);
};
