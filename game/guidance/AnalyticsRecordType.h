/*
 * Defines the kinds of progression report and the names used to print them.
 */
#pragma once
#include "game/foundation/EnumNames.h"

// The kind of a queued progression report.
enum class AnalyticsRecordType : int {
  LevelStarted = 0,
  LevelFailed = 1,
  LevelCompleted = 2,
  Checkpoint = 3,
  OnboardingStarted = 4,
  OnboardingComplete = 5,
};

template <>
struct EnumTraits<AnalyticsRecordType> {
  // Positions must match the enumerator values: Checkpoint is 3, so its name is names[3].
  static constexpr std::array<std::string_view, 6> names{"LevelStarted",      "LevelFailed",       "LevelCompleted",
                                                         "Checkpoint",        "OnboardingStarted", "OnboardingComplete"};
};
