/*
 * Holds the simulated device and the listener list for the whole program, while each component
 * remembers the area and screen size it last reported. After every frame the component compares
 * these with the current values and, on a difference, passes the new area to the registered
 * listeners.
 */
#include "game/ui/SafeAreaManager.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct Listeners {
  SafeAreaManager::SimDevice sim = SafeAreaManager::SimDevice::None;
  SafeAreaManager::ListenerId nextId = 1;
  std::vector<std::pair<SafeAreaManager::ListenerId, SafeAreaManager::Listener>> entries;
};

Listeners& State() {
  static Listeners state;
  return state;
}

}  // namespace

SafeAreaManager::SimDevice SafeAreaManager::Sim() { return State().sim; }
void SafeAreaManager::SetSim(SimDevice device) { State().sim = device; }

engine::ScreenRect SafeAreaManager::GetSafeArea() {
  if (Sim() != SimDevice::iPhoneXsMax) return engine::Screen::SafeArea();
  const float width = static_cast<float>(engine::Screen::Width());
  const float height = static_cast<float>(engine::Screen::Height());
  // A square screen counts as landscape. In portrait at 1000 by 2000, y becomes about 83.7 and the
  // height about 1807.9 pixels.
  const engine::ScreenRect& fraction = NSA_iPhoneXsMax[height > width ? 0 : 1];
  return {fraction.x * width, fraction.y * height, fraction.width * width, fraction.height * height};
}

SafeAreaManager::ListenerId SafeAreaManager::AddOnSafeAreaChanged(Listener listener) {
  Listeners& state = State();
  const ListenerId id = state.nextId++;
  state.entries.emplace_back(id, std::move(listener));
  return id;
}

void SafeAreaManager::RemoveOnSafeAreaChanged(ListenerId id) {
  auto& entries = State().entries;
  std::erase_if(entries, [id](const auto& entry) { return entry.first == id; });
}

void SafeAreaManager::CheckSafeArea() {
  const engine::ScreenRect safeArea = GetSafeArea();
  const int width = engine::Screen::Width();
  const int height = engine::Screen::Height();
  // The remembered size starts at zero, so the first check on a real screen reports and gives
  // listeners their initial layout.
  if (safeArea == _lastSafeArea && width == lastWidth_ && height == lastHeight_) return;
  _lastSafeArea = safeArea;
  lastWidth_ = width;
  lastHeight_ = height;
  // A copy: a listener that subscribes or unsubscribes (a panel created or destroyed by the new
  // layout) must not invalidate the walk.
  const auto entries = State().entries;
  for (const auto& [id, listener] : entries) {
    // Looked up in the live list before each call: an earlier listener may have destroyed this
    // one's panel, and the copied callback would then use a dead object.
    const auto& live = State().entries;
    const bool stillRegistered =
        std::any_of(live.begin(), live.end(), [id = id](const auto& entry) { return entry.first == id; });
    if (stillRegistered && listener) listener(safeArea);
  }
}
