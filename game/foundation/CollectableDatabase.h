#pragma once
#include <string>
#include <vector>

#include "game/foundation/DataReader.h"
#include "game/units/CollectableType.h"
#include "game/units/CollectableUsage.h"

// Authored row of every rewarded collectable kind.
class CollectableDatabase {
 public:
  // One kind of collectable.
  struct CollectablelData {
   public:
    /// Localisation key of the label shown on it.
    std::string getText{"huode"};
    CollectableUsage Usage{CollectableUsage::Evolve};

    template <class V>
    void Fields(V& v) {
      v("getText", getText);
      v("Usage", Usage);
    }
  };

  /// Rows indexed by the `CollectableType` value.
  std::vector<CollectablelData> datas;

  /// Reads {"rows": [...]}; errors go to the node's reader.
  void Load(const DataNode& root);
};
