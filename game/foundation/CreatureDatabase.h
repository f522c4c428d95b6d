#pragma once
#include <vector>

#include "game/foundation/DataReader.h"
#include "game/foundation/SFXGROUP.h"
#include "game/units/CreatureType.h"

// Authored row of every creature kind.
class CreatureDatabase {
 public:
  // One kind of creature.
  struct CreatureData {
   public:
    int hp{10};
    int capacity{10};
    int damage{3};
    /// Sound group played when it flees.
    SFXGROUP panic{SFXGROUP::Default};
    /// Sound group played when hit.
    SFXGROUP pain{SFXGROUP::Default};
    /// Sound group played when it dies.
    SFXGROUP death{SFXGROUP::Default};
    float walkSpeed{50.0f};
    int pickableCount{1};
    int fragmentCount{5};

    /// Run speed: `speedMultiplier` × `runSpeed` in single precision.
    float RunSpeed(double speedMultiplier) const;
    /// `RunSpeed` with the live tunable "F_CREATURE_SPEED_".
    float RunSpeed() const;

    template <class V>
    void Fields(V& v) {
      v("hp", hp);
      v("capacity", capacity);
      v("damage", damage);
      v("panic", panic);
      v("pain", pain);
      v("death", death);
      v("walkSpeed", walkSpeed);
      v("runSpeed", runSpeed);
      v("pickableCount", pickableCount);
      v("fragmentCount", fragmentCount);
    }

   private:
    float runSpeed{170.0f};
  };

  /// Rows indexed by the `CreatureType` value.
  std::vector<CreatureData> datas;

  /// Reads {"rows": [...]}; errors go to the node's reader.
  void Load(const DataNode& root);
};
