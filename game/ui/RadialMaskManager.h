#pragma once
// The lit circles over the dark ground: the zones' lights and the hero's. The ground shader takes
// seven circles (the global arrays "GlobalPositions" and "GlobalRadiuses"); a world may light more
// zones than that, so every frame the seven slots go to the circles nearest the view (a circle the
// view stands in comes first), and every lit zone on screen is drawn. Emptied on every world load.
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

  /// Takes the mask among the lit circles (once, however often it is added). Any number may be
  /// held; the seven nearest the view are drawn.
  void Add(RadialMask& mask);
  /// The given masks become the lit circles (the earlier ones are forgotten).
  void Set(const std::vector<RadialMask*>& masks);
  /// Forgets every mask (and the masks registered for the old world) and sends the empty arrays.
  void Clear();
  /// The arrays are refreshed after this frame.
  void SetDirty() { dirty_ = true; }
  /// The arrays are refreshed now.
  void ForceUpdate();
  void SetEdgeColor(const glm::vec4& color, float edgePower);

  /// Slots in use (at most MaskCount).
  int MaskIndex() const { return maskIndex_; }
  /// The mask drawn in slot `index`, or none.
  RadialMask* Slot(int index) const { return slots_[static_cast<std::size_t>(index)].Get(); }
  /// True when `mask` holds a slot (it is drawn).
  bool IsDrawn(const RadialMask& mask) const;
  /// Every lit circle held, drawn or not.
  int HeldCount() const { return static_cast<int>(masks_.size()); }

  /// What was sent last: one entry per slot.
  inline static std::array<glm::vec4, MaskCount> ShaderDataPositionArray{};
  inline static std::array<float, MaskCount> ShaderDataRadiusArray{};

 protected:
  void LateUpdate() override;

 private:
  /// Takes the masks that registered since the last frame.
  void AdoptRegistered();
  /// Gives the slots to the lit circles nearest `view` (a ground point, x–z).
  void AssignSlots(const glm::vec2& view);
  void Refresh();
  void Send();

  std::vector<engine::Handle<RadialMask>> masks_;
  std::array<engine::Handle<RadialMask>, MaskCount> slots_{};
  int maskIndex_ = 0;
  bool dirty_ = false;
};
