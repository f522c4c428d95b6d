#pragma once
// The frame loops of the tests that play the booted game: a fixture says what one frame is (the
// scene stepped, the device clock moved with it or not) and these play it for a while.
#include <functional>

/// Plays `frame` once per `frameTime` until `seconds` of play have passed.
inline void PlayFor(float seconds, float frameTime, const std::function<void()>& frame) {
  for (float t = 0.0f; t < seconds; t += frameTime) frame();
}

/// Plays `frame` until `done` holds; false when `seconds` of play pass first.
inline bool PlayUntil(float seconds, float frameTime, const std::function<bool()>& done,
                      const std::function<void()>& frame) {
  for (float t = 0.0f; t < seconds; t += frameTime) {
    if (done()) return true;
    frame();
  }
  return done();
}
