#pragma once
// Which of the 32 object layers touch each other. Symmetric; every pair collides until told
// otherwise, so a scene that never sets it up behaves like one flat layer.
#include <array>
#include <cstdint>

namespace engine {

class CollisionMatrix {
 public:
  static constexpr int kLayers = 32;

  CollisionMatrix() { rows_.fill(0xffffffffu); }

  /// Layers outside 0..31 are ignored.
  void Set(int a, int b, bool collide) {
    if (!Valid(a) || !Valid(b)) return;
    if (collide) {
      rows_[a] |= Bit(b);
      rows_[b] |= Bit(a);
    } else {
      rows_[a] &= ~Bit(b);
      rows_[b] &= ~Bit(a);
    }
  }
  /// A layer outside 0..31 collides with nothing.
  bool Collide(int a, int b) const { return Valid(a) && Valid(b) && (rows_[a] & Bit(b)) != 0; }
  /// Bit n set: layer `layer` collides with layer n.
  std::uint32_t Row(int layer) const { return Valid(layer) ? rows_[layer] : 0u; }

  bool operator==(const CollisionMatrix&) const = default;

  static bool Valid(int layer) { return layer >= 0 && layer < kLayers; }
  static std::uint32_t Bit(int layer) { return Valid(layer) ? (1u << layer) : 0u; }

 private:
  std::array<std::uint32_t, kLayers> rows_;
};

}  // namespace engine
