/*
 * Runs the converter on a two-row stub table in a temporary folder, compares the complete text of
 * the CSV it writes beside the JSON path, and checks two paths that must be refused.
 */
#include "game/foundation/CsvConverter.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Files.h"

namespace {

class Table : public CsvConverter::ICsvConvertable {
 public:
  explicit Table(std::string path) : path_(std::move(path)) {}
  std::string GetPath() const override { return path_; }
  std::string GetColumnNames() const override { return "tool,capacity"; }
  int ItemCount() const override { return 2; }
  // The index is zero-based but names and capacities count from one, so index 1 gives "Tool2,20".
  std::string GetItemInfo(int index) const override { return "Tool" + std::to_string(index + 1) + "," + std::to_string(10 * (index + 1)); }

 private:
  std::string path_;
};

TEST(CsvConverter, WritesHeaderAndRowsNextToTheAssetWithTheCsvExtension) {
  const auto dir = std::filesystem::temp_directory_path() / "ageforge-csv-test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(CsvConverter::Convert(Table((dir / "ToolDatabase.json").string())));
  EXPECT_EQ(engine::Files::ReadWhole(dir / "ToolDatabase.csv"), "tool,capacity\nTool1,10\nTool2,20\n");
  EXPECT_FALSE(CsvConverter::Convert(Table("")));
  // The folder "missing" was not created, so there is nowhere to write the CSV.
  EXPECT_FALSE(CsvConverter::Convert(Table((dir / "missing" / "x.json").string())));
  std::filesystem::remove_all(dir);
}

}  // namespace
