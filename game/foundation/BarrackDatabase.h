#pragma once
#include <vector>

#include "game/foundation/DataReader.h"
#include "game/units/BarrackType.h"

// Authored row of every barrack kind.
class BarrackDatabase {
 public:
  // One kind of barrack.
  struct BarrackData {
   public:
    /// Resources needed to build it.
    int capacity{0};
    int minionPower{0};
    int minionSpeed{0};
    int minionCapacity{0};

    template <class V>
    void Fields(V& v) {
      v("capacity", capacity);
      v("minionPower", minionPower);
      v("minionSpeed", minionSpeed);
      v("minionCapacity", minionCapacity);
    }
  };

  /// Rows indexed by the `BarrackType` value.
  std::vector<BarrackData> datas;

  /// Reads {"rows": [...]}; errors go to the node's reader.
  void Load(const DataNode& root);
};
