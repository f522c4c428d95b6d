/*
 * Builds the whole CSV in memory before the single write, so every row getter has run before the
 * target is touched; a path without a file name fails first.
 */
#include "game/foundation/CsvConverter.h"

#include <filesystem>

engine::FileResult CsvConverter::Convert(const ICsvConvertable& convertable) {
  std::filesystem::path path = convertable.GetPath();
  if (path.empty() || !path.has_filename()) return engine::FileResult::Fail("CSV export: the table has no file path");
  path.replace_extension(".csv");
  std::string text = convertable.GetColumnNames() + "\n";
  for (int i = 0; i < convertable.ItemCount(); ++i) text += convertable.GetItemInfo(i) + "\n";
  return engine::Files::ReplaceAtomically(path, text);
}
