#pragma once
// How rivals and animals walk their ground: legs of random length, each aimed at a random point
// near the centre of their territory, the velocity eased toward the leg's heading every frame.
#include <glm/vec2.hpp>

namespace engine {
class Random;
}

class TerritoryWalk {
 public:
  /// Radius of the circle around the territory's centre each leg aims into.
  static constexpr float kScatter = 3.0f;

  /// `v` scaled to length 1, or zero when it is (nearly) zero.
  static glm::vec2 NormalizedOrZero(glm::vec2 v);
  /// Unit vector from `from` toward a random point within kScatter of `territory` (zero when
  /// already there).
  static glm::vec2 TowardTerritory(engine::Random& random, glm::vec2 territory, glm::vec2 from);
  /// `velocity` eased toward `target` by `rate` per second over `deltaTime` (at most all the way).
  static void Steer(glm::vec2& velocity, glm::vec2 target, float deltaTime, float rate);

  /// The walk steps every frame while set.
  bool walking = false;
  /// Where the leg heads, scaled by speed.
  glm::vec2 heading{0.0f, 1.0f};

  /// A leg of `min` to `max` seconds begins at `now`, and the walk is on.
  void BeginLeg(engine::Random& random, double now, float min, float max);
  /// Turned back at `now`: the leg heads the other way and its time starts again.
  void TurnBack(double now) {
    heading = -heading;
    legStart_ = now;
  }
  bool LegOver(double now) const { return now - legStart_ > legLength_; }
  /// Standing, heading north, as a unit bound to a new record starts.
  void Reset() {
    walking = false;
    heading = {0.0f, 1.0f};
  }

 private:
  double legStart_ = 0.0;
  float legLength_ = 0.0f;
};
