/*
 * Copies lit circles from slots into two arrays of fixed length and hands them to the renderer as
 * shader globals. Each LateUpdate adopts registered masks if RadialMask::Dirty is up, then
 * refreshes only if something changed. A mask that merely moves raises no flag, so its mover has
 * to call SetDirty or ForceUpdate.
 */
#include "game/ui/RadialMaskManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/render/RenderSystem.h"

void RadialMaskManager::Add(RadialMask& mask) {
  const engine::Handle<RadialMask> handle(&mask);
  if (std::find(slots_.begin(), slots_.end(), handle) != slots_.end()) return;
  if (maskIndex_ >= MaskCount) {
    if (!overflowLogged_) engine::Log::Warning("RadialMaskManager: only ", MaskCount, " lit circles are drawn");
    // Logged once until Clear, since a mask left out is offered again at every adoption.
    overflowLogged_ = true;
    return;
  }
  slots_[static_cast<std::size_t>(maskIndex_++)] = handle;
  dirty_ = true;
}

void RadialMaskManager::Set(const std::vector<RadialMask*>& masks) {
  const std::size_t count = std::min(masks.size(), static_cast<std::size_t>(MaskCount));
  // A null entry leaves its slot empty but still counts in maskIndex_, so a later Add does not
  // fill that gap.
  for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i] = i < count && masks[i] ? engine::Handle<RadialMask>(masks[i]) : engine::Handle<RadialMask>();
  maskIndex_ = static_cast<int>(count);
  dirty_ = true;
}

void RadialMaskManager::Clear() {
  slots_.fill({});
  maskIndex_ = 0;
  overflowLogged_ = false;
  RadialMask::ClearRegistered();
  // ClearRegistered has just raised the flag; it is lowered because the Refresh below already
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

void RadialMaskManager::LateUpdate() {
  AdoptRegistered();
  if (dirty_) Refresh();
}

void RadialMaskManager::AdoptRegistered() {
  if (!RadialMask::Dirty) return;
  RadialMask::Dirty = false;
  // The whole list is walked each time; Add skips masks that already hold a slot.
  for (const engine::Handle<RadialMask>& mask : RadialMask::Registered())
    if (RadialMask* live = mask.Get()) Add(*live);
  dirty_ = true;  // a registered mask may have changed its radius
}

void RadialMaskManager::Refresh() {
  dirty_ = false;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    // A mask that has gone away reads as null here and is sent as an empty slot.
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
