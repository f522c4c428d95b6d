#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "game/foundation/SFX.h"
#include "game/foundation/SFXGROUP.h"

// A rise (or, negative, a hollow) of an age's ground: a smooth mound of `radius` around `center`
// (x, z), adding `rise` to the height map's value at its middle.
struct GroundBump {
  glm::vec2 center{0.0f, 0.0f};
  float radius{10.0f};
  float rise{0.0f};

  template <class V>
  void Fields(V& v) {
    v("center", center);
    v("radius", radius);
    v("rise", rise);
  }
};

// The look and sound of one age's world: its name and year, ground and water, zone edge colours
// and the sounds its resources make.
struct LevelVisualData {
  /// Localisation key of the age's name.
  std::string ageName{};
  /// Year of the age; negative before the common era.
  int time{0};
  /// Asset keys loaded on demand.
  std::string groundMesh{};
  std::string inTextureAssetReference{};
  std::string outTextureAssetReference{};
  std::string heightMapTextureAssetReference{};
  /// The age's relief: the mounds and hollows laid over the island's dome.
  std::vector<GroundBump> groundBumps{};
  float maxIslandDepth{1.0f};
  float waterDepth{0.0f};
  glm::vec2 tiling{1.0f, 1.0f};
  glm::vec2 tilingCenter{1.0f, 1.0f};
  glm::vec2 shadowPower{0.53f, 2.3f};
  float radius{50.0f};
  float shoreDistance{3.0f};
  /// Zone edge width and colour while the hero is outside the zone (alerted) or inside (normal).
  float alertedEdge{0.0f};
  float normalEdge{0.0f};
  glm::vec4 alertedColors{1.0f};
  glm::vec4 normalColors{1.0f};
  glm::vec4 waterColor{1.0f};
  /// Sound played when a resource breaks.
  SFX resourceBreak{SFX::BoneBreak};
  /// Sound group played on each resource hit.
  SFXGROUP resourceImpact{SFXGROUP::Default};
  float punchVolume{0.25f};
  bool alsoPlayBreak{false};

  /// The age's year as shown on signs: "-3000 <BC>" or "1200 <AD>", the era texts localised
  /// through `localize`.
  std::string AgeTime(const std::function<std::string(std::string_view key)>& localize) const;
  /// The same in the game's current language.
  std::string AgeTime() const;

  template <class V>
  void Fields(V& v) {
    v("ageName", ageName);
    v("time", time);
    v("groundMesh", groundMesh);
    v("inTextureAssetReference", inTextureAssetReference);
    v("outTextureAssetReference", outTextureAssetReference);
    v("heightMapTextureAssetReference", heightMapTextureAssetReference);
    v("groundBumps", groundBumps);
    v("maxIslandDepth", maxIslandDepth);
    v("waterDepth", waterDepth);
    v("tiling", tiling);
    v("tilingCenter", tilingCenter);
    v("shadowPower", shadowPower);
    v("radius", radius);
    v("shoreDistance", shoreDistance);
    v("alertedEdge", alertedEdge);
    v("normalEdge", normalEdge);
    v("alertedColors", alertedColors);
    v("normalColors", normalColors);
    v("waterColor", waterColor);
    v("resourceBreak", resourceBreak);
    v("resourceImpact", resourceImpact);
    v("punchVolume", punchVolume);
    v("alsoPlayBreak", alsoPlayBreak);
  }
};
