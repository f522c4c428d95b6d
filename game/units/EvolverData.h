#pragma once
#include "game/units/CharacterData.h"
#include "game/units/EvolverSpecialType.h"
#include "game/units/ToolType.h"

// An evolver's special form and the seconds it has left.
struct SpecialData {
  SpecialType type = SpecialType::None;
  int time = 0;
};

// The saved record of a character whose level is its tool type.
class EvolverData : public CharacterData {
 public:
  EvolverData() = default;
  EvolverData(ToolType toolType, int current, UnitType unitType, glm::vec3 position, bool discovered, float hp)
      : CharacterData(unitType, position, discovered, current, hp), toolType(toolType) {}

  bool InSpecialForm() const { return specialData.type != SpecialType::None; }
  bool InPowerfulForm() const { return specialData.type == SpecialType::Powerful; }
  bool InFeverForm() const { return specialData.type == SpecialType::Fever; }
  SpecialType GetSpecialType() const { return specialData.type; }
  int SpecialTime() const { return specialData.time; }
  void SetSpecialTime(int seconds) { specialData.time = seconds; }
  void GoInSpecialForm(SpecialType type, int seconds) { specialData = {type, seconds}; }
  void GoOutSpecialForm() { specialData = {SpecialType::None, 0}; }
  /// Empties the carried amount and returns what was carried.
  int Dispose() {
    const int carried = current;
    current = 0;
    return carried;
  }
  void SetDefaultPosition() { position = glm::vec3(0.0f, 0.0f, -5.0f); }

  ToolType toolType = ToolType::Tool1;
  /// Saved in place, so a loaded record always has one.
  SpecialData specialData;
};
