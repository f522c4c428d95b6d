#pragma once
#include <vector>

#include "game/foundation/DataReader.h"
#include "game/units/EffigyType.h"
#include "game/units/ToolType.h"

// Authored row of every effigy kind.
class EffigyDatabase {
 public:
  // One kind of effigy.
  struct EffigyData {
   public:
    ToolType requiredTool{ToolType::Tool1};
    /// Meta coins it gives when it breaks.
    int reward{0};
    /// Its hit stock.
    int capacity{0};

    template <class V>
    void Fields(V& v) {
      v("requiredTool", requiredTool);
      v("reward", reward);
      v("capacity", capacity);
    }
  };

  /// Rows indexed by the `EffigyType` value.
  std::vector<EffigyData> datas;

  /// Reads {"rows": [...]}; errors go to the node's reader.
  void Load(const DataNode& root);
};
