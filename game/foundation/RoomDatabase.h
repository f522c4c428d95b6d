#pragma once
#include <string>
#include <vector>

#include "game/foundation/DataReader.h"
#include "game/units/FragmentType.h"
#include "game/world/RoomType.h"

// Authored row of every age's room.
class RoomDatabase {
 public:
  // One room kind; room type N belongs to level N + 1.
  struct RoomData {
   public:
    /// Fragment the room asks for.
    FragmentType fragmentType{FragmentType::FragmentMeta};
    /// Localisation key of the room's name.
    std::string displayName{};

    template <class V>
    void Fields(V& v) {
      v("fragmentType", fragmentType);
      v("displayName", displayName);
    }
  };

  /// Rows indexed by the `RoomType` value.
  std::vector<RoomData> datas;

  /// Reads {"rows": [...]}; errors go to the node's reader.
  void Load(const DataNode& root);
};
