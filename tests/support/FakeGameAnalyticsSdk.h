#pragma once
// Test double of the game-analytics SDK: counts how often it was really started.
#include "engine/services/GameAnalyticsSdk.h"

class FakeGameAnalyticsSdk final : public engine::GameAnalyticsSdk {
 public:
  int starts = 0;

 protected:
  void OnInitialize() override { ++starts; }
};
