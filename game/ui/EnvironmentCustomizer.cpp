#include "game/ui/EnvironmentCustomizer.h"

void EnvironmentCustomizer::SetUp(const LevelVisualData& visualData) { current_ = visualData; }
