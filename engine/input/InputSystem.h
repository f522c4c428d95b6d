#pragma once
#include <vector>

#include "engine/Scene.h"
#include "engine/input/PointerInput.h"
#include "engine/input/VirtualJoystick.h"

namespace engine {

// Input of one frame, fed by the platform between frames and handed out at the start of the
// next one: pointers go to the UI first, and a press the UI does not catch drives the joystick.
// Register it before the other systems so it runs first in the input phase.
class InputSystem : public SceneSystem {
 public:
  enum class Key { Up, Down, Left, Right };

  void PushPointer(const PointerInput& input) { pending_.push_back(input); }
  void SetKey(Key key, bool down) { keys_[static_cast<int>(key)] = down; }
  /// Window size in pixels; the joystick's reach is a fraction of its width.
  void SetScreenSize(int width, int height);

  const VirtualJoystick& Joystick() const { return joystick_; }
  VirtualJoystick& Joystick() { return joystick_; }
  /// Pointer inputs of the current frame that the UI did not take.
  const std::vector<PointerInput>& GamePointers() const { return game_; }

  void Input(Scene& scene) override;

 private:
  std::vector<PointerInput> pending_;
  std::vector<PointerInput> game_;
  bool keys_[4] = {false, false, false, false};
  VirtualJoystick joystick_;
};

}  // namespace engine
