/*
 * Numbers the effects and pairs each number with a text name, from which ParticleManager builds
 * asset keys and checks its configuration.
 */
#pragma once
// Key of a particle effect: an index into the particle manager's effect entries.
#include <array>
#include <string_view>

#include "game/foundation/EnumNames.h"

// Values run from 0 to 20 without gaps, because ParticleManager casts a loop counter to a key and
// uses the key as a table slot.
enum class Particle : int {
  Sparks = 0,
  Cloud = 1,
  Lightning = 2,
  Spikes = 3,
  SpikesPurple = 4,
  DustCloud = 5,
  MuzzlePink = 6,
  Stars = 7,
  MagicPillarBlastGreen = 8,
  StarParticleWorld = 9,
  YellowBlood = 10,
  DiscoveryStars = 11,
  NewSpark = 12,
  EnergyExplosionGreen = 13,
  EnergyExplosionRed = 14,
  DeployStars = 15,
  Unlocked = 16,
  UnlockedFarm = 17,
  UnlockedWorker = 18,
  FeverMode = 19,
  HealBig = 20,
};

template <>
struct EnumTraits<Particle> {
  // Same order and count as the enumerators: slot 4 holds SpikesPurple, value 4.
  static constexpr std::array<std::string_view, 21> names{
    "Sparks", "Cloud", "Lightning", "Spikes", "SpikesPurple", "DustCloud", "MuzzlePink", "Stars",
    "MagicPillarBlastGreen", "StarParticleWorld", "YellowBlood", "DiscoveryStars", "NewSpark",
    "EnergyExplosionGreen", "EnergyExplosionRed", "DeployStars", "Unlocked", "UnlockedFarm", "UnlockedWorker",
    "FeverMode", "HealBig",
  };
};
