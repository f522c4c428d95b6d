#pragma once
#include <vector>

#include "game/foundation/DataReader.h"
#include "game/units/PickableType.h"

// Authored row of every pickable kind: the resource it is worth.
class PickableDatabase {
 public:
  // One kind of pickable.
  struct PickableData {
   public:
    /// Resource credited to the picker.
    int reward{0};

    template <class V>
    void Fields(V& v) {
      v("reward", reward);
    }
  };

  /// Rows indexed by the `PickableType` value.
  std::vector<PickableData> datas;

  /// Reads {"rows": [...]}; errors go to the node's reader.
  void Load(const DataNode& root);
};
