#pragma once
#include <vector>

#include "game/foundation/DataReader.h"
#include "game/units/PickableType.h"
#include "game/units/ToolType.h"

// Authored row of every age's house: the span of tools the age allows and what its farms grow.
class HouseDatabase {
 public:
  // One age; row `level - 1`.
  struct HouseData {
   public:
    /// The age's first tool (the previous age's last).
    ToolType minToolType{ToolType::Tool1};
    /// The age's last tool.
    ToolType maxToolType{ToolType::Tool1};
    /// What the age's farms produce.
    PickableType mainPickable{PickableType::Pickable1};

    template <class V>
    void Fields(V& v) {
      v("minToolType", minToolType);
      v("maxToolType", maxToolType);
      v("mainPickable", mainPickable);
    }
  };

  /// Rows indexed by the level index - 1.
  std::vector<HouseData> datas;

  /// Reads {"rows": [...]}; errors go to the node's reader.
  void Load(const DataNode& root);
};
