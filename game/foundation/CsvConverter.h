#pragma once
#include <string>

#include "engine/Files.h"

// Authoring aid: writes a table the designers keep in an asset as a CSV file next to it, to be
// reviewed in a spreadsheet.
class CsvConverter {
 public:
  // A table that can be written out.
  class ICsvConvertable {
   public:
    virtual ~ICsvConvertable() = default;
    /// The asset's file; the CSV goes next to it with the extension ".csv".
    virtual std::string GetPath() const = 0;
    /// The first line of the CSV, already joined with commas.
    virtual std::string GetColumnNames() const = 0;
    virtual int ItemCount() const = 0;
    /// Line `index` (0 … ItemCount() − 1), already joined with commas.
    virtual std::string GetItemInfo(int index) const = 0;
  };

  /// Writes the header line and one line per item, replacing an earlier CSV atomically.
  static engine::FileResult Convert(const ICsvConvertable& convertable);
};
