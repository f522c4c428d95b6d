#pragma once
// The authored description of one particle effect (content/particles/<Name>.json): how many
// particles it emits and when, where they start, how they move, and how their colour and size
// change over their life. Read once, shared by every instance, never mutated at run time.
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

class Random;

/// A value drawn uniformly from [min, max] each time a particle is born.
struct ParticleRange {
  float min = 0.0f;
  float max = 0.0f;
  float Sample(Random& random) const;
};

/// Piecewise-linear curve over a particle's normalised age [0, 1].
struct ParticleCurve {
  struct Key {
    float t;
    float value;
  };
  std::vector<Key> keys;  ///< ascending t; empty means a constant 1
  float Evaluate(float t) const;
};

/// Piecewise-linear colour gradient over a particle's normalised age [0, 1].
struct ParticleGradient {
  struct Key {
    float t;
    glm::vec4 color;
  };
  std::vector<Key> keys;  ///< ascending t; empty means constant white
  glm::vec4 Evaluate(float t) const;
};

struct ParticleRecipe {
  enum class Shape { Point, Cone, Sphere, Box };
  enum class Blend { Alpha, Additive };

  std::string name;
  /// Seconds of emission per cycle; a looping effect starts a new cycle when one ends.
  float duration = 1.0f;
  bool looping = false;
  int maxParticles = 100;
  /// Particles per second while emitting.
  float rate = 0.0f;
  struct Burst {
    float time = 0.0f;  ///< seconds into the cycle
    ParticleRange count;
  };
  std::vector<Burst> bursts;

  ParticleRange lifetime{1.0f, 1.0f};
  ParticleRange speed{1.0f, 1.0f};
  ParticleRange size{0.1f, 0.1f};
  /// Fraction of the scene's gravity (9.81 m/s² downwards) applied to every particle.
  float gravity = 0.0f;
  /// Velocity lost per second, as a fraction (0 keeps it, 1 loses it all within a second).
  float drag = 0.0f;
  /// Start colour, drawn between the two ends per particle (a settable start colour replaces both).
  glm::vec4 startColorA{1.0f};
  glm::vec4 startColorB{1.0f};
  ParticleGradient colorOverLife;
  ParticleCurve sizeOverLife;

  Shape shape = Shape::Point;
  /// Emission axis in the effect's own frame (cone axis; the direction of a point emitter).
  glm::vec3 axis{0.0f, 1.0f, 0.0f};
  float angle = 25.0f;   ///< cone half-angle in degrees
  float radius = 0.0f;   ///< cone base or sphere radius
  glm::vec3 box{1.0f};   ///< box extents (full size)
  Blend blend = Blend::Alpha;

  /// Reads a recipe; `source` names the file in messages. On a bad field, `error` gets
  /// "<source>: <key path>: <what was expected>" and false is returned.
  static bool FromJson(const nlohmann::json& json, const std::string& source, ParticleRecipe& out,
                       std::string& error);
};

}  // namespace engine
