#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/foundation/DataReader.h"
#include "game/meta/MetaItemSo.h"

// Every authored equipment item, in database order (the order of icons and chest pool indices).
class MetaItemDatabaseSo {
 public:
  /// Highest item level; each bonus lists one value per level.
  static constexpr int kLevelCount = 3;

  std::vector<MetaItemSo> metaItems;

  /// Reads {"metaItems": [...]} and checks what lookups rely on: each item's `assetIndex` is its
  /// position, guids are present and unique, titles are present, and every bonus has one value
  /// per level. Errors go to the node's reader.
  void Load(const DataNode& root);

  /// Reads `document` (shown in messages as `file`); returns one error per problem, empty when
  /// the database is sound. `out` keeps what could be read either way.
  static std::vector<std::string> LoadFrom(const nlohmann::json& document, const std::string& file,
                                           MetaItemDatabaseSo& out);
};
