#pragma once
#include <vector>

#include "game/foundation/DataReader.h"
#include "game/units/ToolType.h"

// Authored row of every tool type a rival evolver may carry.
class EnemyDatabase {
 public:
  // A rival evolver carrying the tool of this row.
  struct EnemyData {
   public:
    /// Meta value thrown when it dies.
    int yield{3};
    int capacity{10};
    float speed{100.0f};
    float damage{1.0f};

    /// Hit points: the ceiling of `healthMultiplier` × `hp`, the product narrowed to single
    /// precision first (1.01 × 100 is 101, not 102).
    int Health(double healthMultiplier) const;
    /// `Health` with the live tunable "F_ENEMY_HEALTH_".
    int Health() const;

    template <class V>
    void Fields(V& v) {
      v("hp", hp);
      v("yield", yield);
      v("capacity", capacity);
      v("speed", speed);
      v("damage", damage);
    }

   private:
    int hp{10};
  };

  /// Rows indexed by the `ToolType` value.
  std::vector<EnemyData> datas;

  /// Reads {"rows": [...]}; errors go to the node's reader.
  void Load(const DataNode& root);
};
