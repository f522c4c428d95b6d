#pragma once
#include <vector>

#include "game/foundation/DataReader.h"
#include "game/units/ResourceType.h"
#include "game/units/ToolType.h"

// Authored row of every resource node kind: the tool it needs and its stock.
class ResourceDatabase {
 public:
  // One kind of resource node.
  struct ResourceData {
   public:
    /// Weakest tool that can harvest it.
    ToolType requiredTool{ToolType::Tool1};
    /// Stock of a fresh node before the per-level and per-use reductions.
    int capacity{0};
    /// Model scale when the stock is empty.
    float minScale{0.4f};
    float baseShakeAmplitude{22.5f};
    /// Infinite node unlocked by a rewarded video.
    bool rvUnit{false};

    template <class V>
    void Fields(V& v) {
      v("requiredTool", requiredTool);
      v("capacity", capacity);
      v("minScale", minScale);
      v("baseShakeAmplitude", baseShakeAmplitude);
      v("rvUnit", rvUnit);
    }
  };

  /// Rows indexed by the `ResourceType` value.
  std::vector<ResourceData> datas;

  /// Reads {"rows": [...]}; errors go to the node's reader.
  void Load(const DataNode& root);
};
