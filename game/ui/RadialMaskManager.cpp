/*
 * Chooses which light circles the ground shader sees and sends them as two global arrays. Newly
 * registered masks are adopted into masks_; a refresh then ranks them by distance from the view,
 * fills the slots, copies the slots into the static arrays and sends those. LateUpdate refreshes
 * after a change, or on every frame while more masks are held than there are slots. Masks are held
 * by handle, so one that has gone away is skipped.
 */
#include "game/ui/RadialMaskManager.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/RenderSystem.h"
#include "game/ui/EnvironmentCustomizer.h"

void RadialMaskManager::Add(RadialMask& mask) {
  const engine::Handle<RadialMask> handle(&mask);
  if (std::find(masks_.begin(), masks_.end(), handle) != masks_.end()) return;
  masks_.push_back(handle);
  dirty_ = true;
}

void RadialMaskManager::Set(const std::vector<RadialMask*>& masks) {
  masks_.clear();
  for (RadialMask* mask : masks)
    if (mask) Add(*mask);
  // Add raises the flag only for a mask it appends, so an empty list needs it raised here for the
  // old circles to be cleared.
  dirty_ = true;
}

void RadialMaskManager::Clear() {
  masks_.clear();
  RadialMask::ClearRegistered();
  // ClearRegistered raises the shared flag; it is lowered again because the refresh below already
  // sends the emptied state.
  RadialMask::Dirty = false;
  Refresh();  // every slot empty: nothing is lit
}

void RadialMaskManager::ForceUpdate() {
  AdoptRegistered();
  Refresh();
}

void RadialMaskManager::SetEdgeColor(const glm::vec4& color, float edgePower) {
  if (!groundMaterial) return;
  groundMaterial->SetFloat("_EdgePower", edgePower);
  groundMaterial->SetColor("_EdgeColor", color);
}

bool RadialMaskManager::IsDrawn(const RadialMask& mask) const {
  // Slots are filled from the front, so the first maskIndex_ entries cover all that are in use.
  // The answer dates from the last refresh, not from masks added since.
  for (int i = 0; i < maskIndex_; ++i)
    if (Slot(i) == &mask) return true;
  return false;
}

void RadialMaskManager::LateUpdate() {
  AdoptRegistered();
  // With more circles than slots, which ones are drawn follows the view, so every frame counts.
  if (dirty_ || masks_.size() > static_cast<std::size_t>(MaskCount)) Refresh();
}

void RadialMaskManager::AdoptRegistered() {
  if (!RadialMask::Dirty) return;
  RadialMask::Dirty = false;
  // The whole list is read again each time; Add ignores the masks already held, so just the new
  // ones are appended.
  for (const engine::Handle<RadialMask>& mask : RadialMask::Registered())
    if (RadialMask* live = mask.Get()) Add(*live);
  dirty_ = true;  // a registered mask may have changed its radius
}

void RadialMaskManager::AssignSlots(const glm::vec2& view) {
  struct Candidate {
    RadialMask* mask;
    float gap;  // from the view to the circle's edge; 0 inside it
  };
  std::vector<Candidate> lit;
  lit.reserve(masks_.size());
  for (const engine::Handle<RadialMask>& handle : masks_) {
    RadialMask* mask = handle.Get();
    // A zone taken back into its pool lights nothing.
    if (!mask || !mask->Owner().ActiveInHierarchy()) continue;
    const glm::vec3 at = mask->Position();
    // With the view 5 units from the centre, radius 2 and padding 1, the gap is 5 - 3 = 2. With
    // radius 6 it would be -2 and is clamped to 0, so circles that contain the view tie, whatever
    // their size.
    const float gap = std::max(0.0f, glm::length(glm::vec2(at.x, at.z) - view) - (mask->Radius() + padding));
    lit.push_back({mask, gap});
  }
  // Stable: among equals the earlier registration keeps its slot, so nothing flickers.
  std::stable_sort(lit.begin(), lit.end(), [](const Candidate& a, const Candidate& b) { return a.gap < b.gap; });
  maskIndex_ = static_cast<int>(std::min(lit.size(), slots_.size()));
  // Slots past the end of the list are overwritten with empty handles, so a circle that dropped
  // out does not stay drawn.
  for (std::size_t i = 0; i < slots_.size(); ++i)
    slots_[i] = i < lit.size() ? engine::Handle<RadialMask>(lit[i].mask) : engine::Handle<RadialMask>();
}

void RadialMaskManager::Refresh() {
  dirty_ = false;
  AssignSlots(EnvironmentCustomizer::CameraRayProjection());
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (const RadialMask* mask = slots_[i].Get()) {
      ShaderDataPositionArray[i] = glm::vec4(mask->Position(), 0.0f);
      ShaderDataRadiusArray[i] = mask->Radius() + padding;
    } else {
      ShaderDataPositionArray[i] = glm::vec4(0.0f, kEmptyHeight, 0.0f, 0.0f);
      ShaderDataRadiusArray[i] = kEmptyRadius;
    }
  }
  Send();
}

void RadialMaskManager::Send() {
  engine::RenderSystem* render = GetScene().GetSystem<engine::RenderSystem>();
  if (!render) return;
  render->Globals().SetVectorArray("GlobalPositions", {ShaderDataPositionArray.begin(), ShaderDataPositionArray.end()});
  render->Globals().SetFloatArray("GlobalRadiuses", {ShaderDataRadiusArray.begin(), ShaderDataRadiusArray.end()});
}
