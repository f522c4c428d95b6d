#pragma once
// The short replay that greets the hero at the exit portal of each new age: the kidnappers jump
// into the portal. The object spawned from the replay's pool carries one implementation; the
// hero's arrival asks it to jump and goes on when it says it is done.
#include <functional>

#include <glm/glm.hpp>

class IArrivalReplay {
 public:
  virtual ~IArrivalReplay() = default;
  /// Jumps to `target` (world position) after `delay` real seconds; `onComplete` runs once when
  /// the jump has landed. The replay returns itself to its pool afterwards.
  virtual void Jump(const glm::vec3& target, float delay, std::function<void()> onComplete) = 0;
};
