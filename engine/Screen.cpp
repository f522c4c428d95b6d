/*
 * Keeps one process-wide screen state that Set overwrites and the getters read; until the first
 * Set it is 1080 by 1920.
 */
#include "engine/Screen.h"

namespace engine {

namespace {

struct ScreenState {
  int width = 1080;
  int height = 1920;
  ScreenRect safeArea{};
};

ScreenState& State() {
  static ScreenState state;
  return state;
}

}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }

ScreenRect Screen::SafeArea() {
  const ScreenState& state = State();
  // One non-positive side is enough to fall back to the full screen, {0, 0, 1080, 1920} by
  // default.
  if (state.safeArea.width <= 0.0f || state.safeArea.height <= 0.0f)
    return {0.0f, 0.0f, static_cast<float>(state.width), static_cast<float>(state.height)};
  return state.safeArea;
}

void Screen::Set(int width, int height, ScreenRect safeArea) {
  ScreenState& state = State();
  state.width = width > 0 ? width : 1;
  state.height = height > 0 ? height : 1;
  state.safeArea = safeArea;
}

}  // namespace engine
