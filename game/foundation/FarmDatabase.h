#pragma once
#include <vector>

#include "game/foundation/DataReader.h"
#include "game/units/FarmType.h"
#include "game/units/PickableType.h"

// Authored row of every farm kind.
class FarmDatabase {
 public:
  // One kind of farm.
  struct FarmData {
   public:
    PickableType pickableType{PickableType::Pickable1};
    int secondPerSpawn{20};
    /// Products stacked before production stops.
    int limit{4};
    /// Resources needed to build it.
    int capacity{0};

    template <class V>
    void Fields(V& v) {
      v("pickableType", pickableType);
      v("secondPerSpawn", secondPerSpawn);
      v("limit", limit);
      v("capacity", capacity);
    }
  };

  /// Rows indexed by the `FarmType` value.
  std::vector<FarmData> datas;

  /// Reads {"rows": [...]}; errors go to the node's reader.
  void Load(const DataNode& root);
};
