/*
 * Lets the JSON reader resolve these engine enumerations by name; a name's position is cast
 * straight to the enumeration value, so each list must keep the order of the engine's declaration.
 */
#pragma once
// Member names of the engine enumerations that authored content names.
#include "engine/HapticPreset.h"
#include "engine/ui/CanvasRenderMode.h"
#include "game/foundation/EnumNames.h"

template <>
struct EnumTraits<engine::CanvasRenderMode> {
  static constexpr std::array<std::string_view, 3> names{
      "ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace",
  };
};

template <>
struct EnumTraits<engine::HapticPreset> {
  static constexpr std::array<std::string_view, 10> names{
      "Selection", "Success", "Warning", "Failure", "LightImpact", "MediumImpact", "HeavyImpact",
      "RigidImpact", "SoftImpact", "None",
  };
};
