#pragma once
// The lit circles over the dark ground: up to seven masks (the zones' lights and the hero's) in
// fixed slots, fed to the ground shader as the global arrays "GlobalPositions" and
// "GlobalRadiuses". Emptied on every world load.
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Handle.h"
#include "engine/render/Material.h"
#include "game/foundation/Singleton.h"
#include "game/ui/RadialMask.h"

class RadialMaskManager : public Singleton<RadialMaskManager> {
 public:
  static constexpr int MaskCount = 7;
  /// Height of an empty slot's centre: far above the ground.
  static constexpr float kEmptyHeight = 100.0f;
  /// Radius sent for an empty slot. The ground shader measures circles on the ground plane only,
  /// so an empty slot must be a circle that can never contain or approach a ground point.
  static constexpr float kEmptyRadius = -1.0e4f;

  /// Added to every mask's radius.
  float padding = 0.0f;
  /// The ground's material, for the edge colour; none leaves the edge as it is.
  std::shared_ptr<engine::Material> groundMaterial;

  /// Stores the mask in the next free slot; a mask already present, or one past the seventh, is
  /// not added (the latter is logged).
  void Add(RadialMask& mask);
  /// The given masks, from the first slot (at most seven); the remaining slots are emptied.
  void Set(const std::vector<RadialMask*>& masks);
  /// Empties every slot (and the masks registered for the old world) and sends the empty arrays.
  void Clear();
  /// The arrays are refreshed after this frame.
  void SetDirty() { dirty_ = true; }
  /// The arrays are refreshed now.
  void ForceUpdate();
  void SetEdgeColor(const glm::vec4& color, float edgePower);

  int MaskIndex() const { return maskIndex_; }
  RadialMask* Slot(int index) const { return slots_[static_cast<std::size_t>(index)].Get(); }

  /// What was sent last: one entry per slot.
  inline static std::array<glm::vec4, MaskCount> ShaderDataPositionArray{};
  inline static std::array<float, MaskCount> ShaderDataRadiusArray{};

 protected:
  void LateUpdate() override;

 private:
  /// Takes the masks that registered since the last frame.
  void AdoptRegistered();
  void Refresh();
  void Send();

  std::array<engine::Handle<RadialMask>, MaskCount> slots_{};
  int maskIndex_ = 0;
  bool dirty_ = false;
  bool overflowLogged_ = false;
};
