#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "game/foundation/DataReader.h"
#include "game/units/FragmentType.h"
#include "game/world/OutpostType.h"

// Authored row of every outpost kind.
class OutpostDatabase {
 public:
  // One kind of outpost.
  struct OutpostData {
   public:
    /// Resources needed to complete it.
    int capacity{0};
    /// Vision radius when empty (x) and complete (y).
    glm::vec2 visionRadiusRange{glm::vec2(0.0f)};
    FragmentType mainFragment{FragmentType::FragmentMeta};

    template <class V>
    void Fields(V& v) {
      v("capacity", capacity);
      v("visionRadiusRange", visionRadiusRange);
      v("mainFragment", mainFragment);
    }
  };

  /// Rows indexed by the `OutpostType` value.
  std::vector<OutpostData> datas;

  /// Reads {"rows": [...]}; errors go to the node's reader.
  void Load(const DataNode& root);
};
