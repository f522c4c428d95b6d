/*
 * Reads the authored item list from JSON and checks it entry by entry, so that positions, guids
 * and level tables can be relied on afterwards. LoadFrom wraps the document in a reader and a root
 * node and hands it to Load; the errors gathered by that reader are its result. A failed check on
 * one item does not end the loop, so a single pass covers the whole list.
 */
#include "game/meta/MetaItemDatabaseSo.h"

#include <set>

void MetaItemDatabaseSo::Load(const DataNode& root) {
  if (!root.ExpectObject()) return;
  root.RejectUnknownKeys({"metaItems"});
  const DataNode list = root["metaItems"];
  if (!list.Exists()) {
    list.Fail("missing");
    return;
  }
  Read(list, metaItems);
  std::set<std::string, std::less<>> guids;
  for (std::size_t i = 0; i < metaItems.size(); ++i) {
    const MetaItemSo& item = metaItems[i];
    const DataNode node = list.At(i);
    if (item.assetIndex != static_cast<int>(i))
      node["assetIndex"].Fail("is " + std::to_string(item.assetIndex) + ", but the item sits at " + std::to_string(i));
    // Only non-empty guids enter the set, so two items without a guid are each reported as
    // missing, not as duplicates.
    if (item.guid.empty())
      node["guid"].Fail("missing or empty");
    else if (!guids.insert(item.guid).second)
      node["guid"].Fail("'" + item.guid + "' is used by an earlier item");
    if (item.title.empty()) node["title"].Fail("missing or empty");
    // A bonus with two values would silently give 0 at level 3, because GetFinalValue answers 0
    // beyond the table.
    for (std::size_t b = 0; b < item.buffInfo.size(); ++b) {
      if (item.buffInfo[b].values.size() != static_cast<std::size_t>(kLevelCount))
        node["buffInfo"].At(b)["values"].Fail("expected " + std::to_string(kLevelCount) + " values, one per level");
    }
  }
}

std::vector<std::string> MetaItemDatabaseSo::LoadFrom(const nlohmann::json& document, const std::string& file,
                                                      MetaItemDatabaseSo& out) {
  DataReader reader(file);
  out.Load(DataNode(reader, &document, ""));
  return reader.Errors();
}
