#pragma once
#include <vector>

// Progress of one mission type.
struct MissionProgressData {
  int mission = 0;
  int progress = 0;
};

// The saved mission progress: at most one entry per mission type, made on first use.
struct MissionData {
  std::vector<MissionProgressData> progress;
};
