#pragma once
#include <vector>

#include "game/foundation/DataReader.h"
#include "game/units/ToolType.h"

// Authored row of every tool type: capacity step, evolution requirement and star reward.
class ToolDatabase {
 public:
  // One tool level.
  struct ToolData {
   public:
    ToolType toolType{ToolType::Tool1};
    /// Added to an evolver's cumulative capacity at this level.
    int baseCapacity{10};
    /// Rest rotation of the model about the vertical axis, degrees.
    float defaultY{0.0f};
    /// Stars shown for this level on the evolution panel.
    int halfReward{1};

    /// Resources needed to unlock the tool after this one: the integer part of
    /// `economyMultiplier` × `require`, multiplied in single precision.
    int Required(float economyMultiplier) const;
    /// `Required` with the current age's economy multiplier
    /// (`GameManager::CurrentRoomEconomyMultiplier`, 1 before the game manager runs).
    int Required() const;

    template <class V>
    void Fields(V& v) {
      v("toolType", toolType);
      v("baseCapacity", baseCapacity);
      v("defaultY", defaultY);
      v("halfReward", halfReward);
      v("require", require);
    }

   private:
    int require{100};
  };

  /// Rows indexed by the `ToolType` value.
  std::vector<ToolData> datas;

  /// Reads {"rows": [...]}; errors go to the node's reader.
  void Load(const DataNode& root);
};
