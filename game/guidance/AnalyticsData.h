#pragma once
#include <string>
#include <vector>

#include "game/guidance/AnalyticsRecordType.h"

// One queued progression report.
struct AnalyticsRecord {
  /// type name + "/" + str + "/" + valueInt.
  std::string ToString() const {
    return std::string(EnumName(type)) + "/" + str + "/" + std::to_string(valueInt);
  }

  AnalyticsRecordType type = AnalyticsRecordType::LevelStarted;
  /// The checkpoint name; empty for the other kinds.
  std::string str;
  /// The level or the tutorial step.
  int valueInt = 0;
};

// The saved queue of reports not sent yet, oldest first.
struct AnalyticsData {
  std::vector<AnalyticsRecord> records;
};
