/*
 * Numbers the tools so that a value gives both rank and family: ToolMotions::FamilyOf takes it
 * modulo five, and ResourceData casts a resource type straight to the tool of equal value.
 */
#pragma once
#include "game/foundation/EnumNames.h"

// An evolver's level: 25 ordinary tools, five given by rewarded offers, and the cinematic saber.
enum class ToolType : int {
  Tool1 = 0,
  Tool2 = 1,
  Tool3 = 2,
  Tool4 = 3,
  Tool5 = 4,
  Tool6 = 5,
  Tool7 = 6,
  Tool8 = 7,
  Tool9 = 8,
  Tool10 = 9,
  Tool11 = 10,
  Tool12 = 11,
  Tool13 = 12,
  Tool14 = 13,
  Tool15 = 14,
  Tool16 = 15,
  Tool17 = 16,
  Tool18 = 17,
  Tool19 = 18,
  Tool20 = 19,
  Tool21 = 20,
  Tool22 = 21,
  Tool23 = 22,
  Tool24 = 23,
  Tool25 = 24,
  // Starts on a multiple of five, one reward tool per family.
  ToolRV1 = 25,
  ToolRV2 = 26,
  ToolRV3 = 27,
  ToolRV4 = 28,
  ToolRV5 = 29,
  // Lies above the reward tools, so a bare `>= ToolRV1` test includes it too.
  ToolSaber = 30,
};

template <>
struct EnumTraits<ToolType> {
  static constexpr std::array<std::string_view, 31> names{
      "Tool1", "Tool2", "Tool3", "Tool4", "Tool5", "Tool6", "Tool7", "Tool8", "Tool9", "Tool10",
      "Tool11", "Tool12", "Tool13", "Tool14", "Tool15", "Tool16", "Tool17", "Tool18", "Tool19",
      "Tool20", "Tool21", "Tool22", "Tool23", "Tool24", "Tool25", "ToolRV1", "ToolRV2", "ToolRV3",
      "ToolRV4", "ToolRV5", "ToolSaber",
  };
};

