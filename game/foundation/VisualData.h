/*
 * Holds the tunable look of the game as plain public data, together with the small rules that turn
 * an age into an icon, a pickable or a fragment. Data enters or leaves through the Fields
 * templates: a visitor is called once per member with a key and a reference to the member, so one
 * listing can serve both reading and writing. The nested haptic structs follow the same pattern,
 * which lets a visitor descend from the whole record to a single preset. The static lookups
 * without a level depend on the current level index, and the icon one also needs the published
 * instance.
 */
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/HapticPreset.h"
#include "engine/particles/ParticleRecipe.h"
#include "game/foundation/ColorizerData.h"
#include "game/foundation/EngineEnumNames.h"
#include "game/foundation/Particle.h"

// The game's shared look: colours, gradients, sprites, inline-icon and format strings, message
// keys and haptic presets. Published once as `SSingleton<VisualData>::THIS` by `GameData::Init`.
struct VisualData {
  // The haptic preset of one event on each platform; the settings play the Android one.
  struct PlatformVib {
    // Both presets start as None, so an event that is left unset has no preset on either platform.
    engine::HapticPreset hapticAndroid{engine::HapticPreset::None};
    engine::HapticPreset hapticIOS{engine::HapticPreset::None};

    // The visitor receives the members by non-const reference and may overwrite them. The key
    // strings are what ties a member to its outside name, so renaming the member alone does not
    // change the key, and changing the key alone makes it differ from data written under the old
    // one.
    template <class V>
    void Fields(V& v) {
      v("hapticAndroid", hapticAndroid);
      v("hapticIOS", hapticIOS);
    }
  };

  // One preset pair per event.
  struct Vib {
    // The empty braces apply the defaults of PlatformVib, so a fresh Vib holds None for all of its
    // events.
    PlatformVib onHitVib{};
    PlatformVib zoneArriveVib{};
    PlatformVib buildingInteractionVib{};
    PlatformVib pickablePick{};
    PlatformVib unlockedToolArriveVib{};
    PlatformVib enterPortalVib{};
    PlatformVib uiClickVib{};
    PlatformVib menuSelectVib{};
    PlatformVib buildCompleteVib{};
    PlatformVib keyArriveVib{};
    PlatformVib characterGetHitVib{};
    PlatformVib toolEvolveVib{};
    PlatformVib resourceDenyVib{};
    PlatformVib resourceAcceptVib{};
    PlatformVib rvInteractionVib{};

    // Passes whole PlatformVib pairs, not single presets; the visitor has to handle that type, for
    // instance by calling its Fields. An event added above also needs a line here, or visitors
    // will not see it.
    template <class V>
    void Fields(V& v) {
      v("onHitVib", onHitVib);
      v("zoneArriveVib", zoneArriveVib);
      v("buildingInteractionVib", buildingInteractionVib);
      v("pickablePick", pickablePick);
      v("unlockedToolArriveVib", unlockedToolArriveVib);
      v("enterPortalVib", enterPortalVib);
      v("uiClickVib", uiClickVib);
      v("menuSelectVib", menuSelectVib);
      v("buildCompleteVib", buildCompleteVib);
      v("keyArriveVib", keyArriveVib);
      v("characterGetHitVib", characterGetHitVib);
      v("toolEvolveVib", toolEvolveVib);
      v("resourceDenyVib", resourceDenyVib);
      v("resourceAcceptVib", resourceAcceptVib);
      v("rvInteractionVib", rvInteractionVib);
    }
  };

  // The colour lists start empty, unlike the single colours below, so code that indexes them
  // depends on the data having been filled in first.
  std::vector<glm::vec4> level2Color{};
  std::vector<glm::vec4> levelBarVisInvis{};
  std::vector<glm::vec4> upgradeNotchColor{};
  std::vector<glm::vec4> groupLevelBarColors{};
  // A single value in the braces sets all four components, so these colours start as (1, 1, 1, 1),
  // which is opaque white when read as RGBA.
  glm::vec4 toolHiddenColor{1.0f};
  glm::vec4 genericProgressColor{1.0f};
  glm::vec4 genericFullProgressColor{1.0f};
  glm::vec4 enemyProgressColor{1.0f};
  glm::vec4 creatureProgressColor{1.0f};
  glm::vec4 effigyProgressColor{1.0f};
  glm::vec4 buildProgressColor{1.0f};
  glm::vec4 enemyDamageColor{1.0f};
  glm::vec4 damageStartColor{1.0f};
  glm::vec4 damageRVStartColor{1.0f};
  glm::vec4 cinematicPlayerDamage{1.0f};
  glm::vec4 baseInteractedColor{1.0f};
  glm::vec4 baseUninteractedColor{1.0f};
  glm::vec4 infinityColor{1.0f};
  glm::vec4 onboardingResourceEmissionColor{1.0f};
  glm::vec4 healColor{1.0f};
  glm::vec4 shopAvailableButton{1.0f};
  glm::vec4 shopAvailableRvButton{1.0f};
  glm::vec4 shopUnavailableButton{1.0f};
  glm::vec4 friendlyFresnelColor{1.0f};
  glm::vec4 enemyFresnelColor{1.0f};
  /// Colour pairs per group (group index of the unit rules).
  std::vector<ColorizerData> groupColors{};
  // Gradients and curves are the particle system's own types and start in whatever state their
  // default constructors give.
  engine::ParticleGradient zoneRadColor{};
  engine::ParticleGradient resourceHitGradient{};
  engine::ParticleGradient toolDamageGradient{};
  engine::ParticleGradient outpostTransactionGradient{};
  engine::ParticleGradient immerseEmissionColor{};
  // The four emit counts are whole numbers that start at 10 and are visited separately, so
  // changing one leaves the others as they are.
  int pickableMaxVisualEmit{10};
  int enemyMaxValuelessFragmentEmit{10};
  int resourceMaxFragmentEmit{10};
  int playerZoneDamageMaxValuelessEmit{10};
  // Starts at 1 rather than 0, unlike the distance below it.
  float portalDuration{1.0f};
  float waypointAlphaDistance{0.0f};
  engine::ParticleCurve waypointAlphaCurve{};
  engine::ParticleCurve creatureTangentWeight{};
  // Groups the haptic pairs in one member, so they appear under the single key "vib" instead of
  // among the colours and strings.
  Vib vib{};
  /// Sprite asset keys.
  std::vector<std::string> chestImages{};
  // From here down to keyMaskSprite the members are single strings, whereas chestImages above is a
  // list that has to be indexed.
  std::string swordIcon{};
  std::string metaIcon{};
  std::string infiniteSprite{};
  std::string upgradeAvailableButton{};
  std::string upgradeBlockedButton{};
  std::string keySprite{};
  std::string toolMaskMask{};
  std::string keyMaskSprite{};
  // Plain strings with no check in this struct: a placeholder missing from a format would not be
  // noticed here.
  std::string colorFormat{};
  std::vector<std::string> chestFormatList{};
  std::vector<std::string> chestFormatListShop{};
  std::string sellPriceInfoFormat{};
  std::string shopSizeFormat{};
  std::vector<std::string> shopDynamicFormat{};
  std::string metaIconInser{};
  std::string healthIconInser{};
  std::string starIconInser{};
  std::string upgradeValueInser{};
  std::string requiredAgeInser{};
  /// Inline icon of each age's resource, one per age.
  std::vector<std::string> globalResourceIconInsers{};
  // The strings from here to haveNotPurchased have no built-in wording as a fallback; they stay
  // empty until a visitor fills them.
  std::string infinitySymbol{};
  std::string collectableWeaponRvInser{};
  std::string timeInser{};
  std::string diedToZoneMessage{};
  std::string diedToEnemiesMessage{};
  std::string insufficientFundsMessage{};
  std::string itemSold{};
  std::string noInventorySpaceMessage{};
  std::string itemsSoldOut{};
  std::string restoreSuccess{};
  std::string haveNotPurchased{};
  /// Localisation key of each tool's name, by `ToolType`.
  std::vector<std::string> toolNames{};
  /// Particle keys of hit effects per group.
  std::vector<Particle> groupParticles{};

  /// The inline icon of age `level`'s resource, used after amounts in texts; the level is
  /// clamped into the authored ages.
  std::string_view GlobalIconInser(int level) const;
  /// The same for the current age, from the published visual data ("" before it is published).
  static std::string_view GlobalIconInser();
  /// The pickable type of age `level` (its integer value, level − 1).
  static int GlobalPickable(int level) { return level - 1; }
  /// The pickable type of the current age.
  static int GlobalPickable();
  /// The fragment type of age `level` (its integer value; Fragment0 belongs to age 1).
  static int GlobalFragment(int level) { return level; }
  /// The fragment type of the current age.
  static int GlobalFragment();

  // Visits the members in the order they are declared, which makes the two lists easy to compare
  // when one changes. A member missing from this list would keep its default whatever the data
  // says. The template is only compiled for the visitors that are used, and such a visitor must
  // accept the whole range of types below: vectors, colours, gradients, curves, numbers, strings
  // and nested structs.
  template <class V>
  void Fields(V& v) {
    // The key repeats the member's name exactly, here and in the calls that follow.
    v("level2Color", level2Color);
    v("levelBarVisInvis", levelBarVisInvis);
    v("upgradeNotchColor", upgradeNotchColor);
    v("groupLevelBarColors", groupLevelBarColors);
    v("toolHiddenColor", toolHiddenColor);
    v("genericProgressColor", genericProgressColor);
    v("genericFullProgressColor", genericFullProgressColor);
    v("enemyProgressColor", enemyProgressColor);
    v("creatureProgressColor", creatureProgressColor);
    v("effigyProgressColor", effigyProgressColor);
    v("buildProgressColor", buildProgressColor);
    v("enemyDamageColor", enemyDamageColor);
    v("damageStartColor", damageStartColor);
    v("damageRVStartColor", damageRVStartColor);
    v("cinematicPlayerDamage", cinematicPlayerDamage);
    v("baseInteractedColor", baseInteractedColor);
    v("baseUninteractedColor", baseUninteractedColor);
    v("infinityColor", infinityColor);
    v("onboardingResourceEmissionColor", onboardingResourceEmissionColor);
    v("healColor", healColor);
    v("shopAvailableButton", shopAvailableButton);
    v("shopAvailableRvButton", shopAvailableRvButton);
    v("shopUnavailableButton", shopUnavailableButton);
    v("friendlyFresnelColor", friendlyFresnelColor);
    v("enemyFresnelColor", enemyFresnelColor);
    // A list of structs, so the visitor needs a way to handle ColorizerData elements as well as
    // the list around them.
    v("groupColors", groupColors);
    v("zoneRadColor", zoneRadColor);
    v("resourceHitGradient", resourceHitGradient);
    v("toolDamageGradient", toolDamageGradient);
    v("outpostTransactionGradient", outpostTransactionGradient);
    v("immerseEmissionColor", immerseEmissionColor);
    // Passed as int, while portalDuration and waypointAlphaDistance below are float, so a visitor
    // must tell the two apart.
    v("pickableMaxVisualEmit", pickableMaxVisualEmit);
    v("enemyMaxValuelessFragmentEmit", enemyMaxValuelessFragmentEmit);
    v("resourceMaxFragmentEmit", resourceMaxFragmentEmit);
    v("playerZoneDamageMaxValuelessEmit", playerZoneDamageMaxValuelessEmit);
    v("portalDuration", portalDuration);
    v("waypointAlphaDistance", waypointAlphaDistance);
    v("waypointAlphaCurve", waypointAlphaCurve);
    v("creatureTangentWeight", creatureTangentWeight);
    // Hands over the whole nested struct; its events are listed by Vib::Fields, not here.
    v("vib", vib);
    v("chestImages", chestImages);
    v("swordIcon", swordIcon);
    v("metaIcon", metaIcon);
    v("infiniteSprite", infiniteSprite);
    v("upgradeAvailableButton", upgradeAvailableButton);
    v("upgradeBlockedButton", upgradeBlockedButton);
    v("keySprite", keySprite);
    v("toolMaskMask", toolMaskMask);
    v("keyMaskSprite", keyMaskSprite);
    v("colorFormat", colorFormat);
    v("chestFormatList", chestFormatList);
    v("chestFormatListShop", chestFormatListShop);
    v("sellPriceInfoFormat", sellPriceInfoFormat);
    v("shopSizeFormat", shopSizeFormat);
    v("shopDynamicFormat", shopDynamicFormat);
    v("metaIconInser", metaIconInser);
    v("healthIconInser", healthIconInser);
    v("starIconInser", starIconInser);
    v("upgradeValueInser", upgradeValueInser);
    v("requiredAgeInser", requiredAgeInser);
    // The order of this list carries meaning: GlobalIconInser reads entry level − 1, so the icon
    // of age 3 must be the third one. Inserting an icon in the middle shifts the ages after it.
    v("globalResourceIconInsers", globalResourceIconInsers);
    v("infinitySymbol", infinitySymbol);
    v("collectableWeaponRvInser", collectableWeaponRvInser);
    v("timeInser", timeInser);
    v("diedToZoneMessage", diedToZoneMessage);
    v("diedToEnemiesMessage", diedToEnemiesMessage);
    v("insufficientFundsMessage", insufficientFundsMessage);
    v("itemSold", itemSold);
    v("noInventorySpaceMessage", noInventorySpaceMessage);
    v("itemsSoldOut", itemsSoldOut);
    v("restoreSuccess", restoreSuccess);
    v("haveNotPurchased", haveNotPurchased);
    // The position in the list is the ToolType value, so the names must stay in the order of that
    // enumeration.
    v("toolNames", toolNames);
    // The elements are Particle values rather than strings, so the visitor must be able to convert
    // that enumeration.
    v("groupParticles", groupParticles);
  }
};
