#pragma once
#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/serialization/Serializer.h"

// The guid of the item in an inventory cell: a string in every way, saved as one. A null in a
// save file (an edited or damaged file) reads as an empty guid instead of rejecting the whole
// player file; the meta manager then empties that cell at load.
class MetaGuid : public std::string {
 public:
  MetaGuid() = default;
  MetaGuid(std::string text) : std::string(std::move(text)) {}
  MetaGuid(const char* text) : std::string(text) {}
  using std::string::operator=;
};

template <>
struct engine::serialization::Codec<MetaGuid> {
  static void Write(WriteContext& c, const MetaGuid& v) { Codec<std::string>::Write(c, v); }
  static bool Read(ReadContext& c, const nlohmann::json& j, MetaGuid& v) {
    if (j.is_null()) {
      engine::Log::Warning("Meta inventory: a saved cell has a null item guid; it is read as empty");
      v.clear();
      return true;
    }
    return Codec<std::string>::Read(c, j, v);
  }
};
