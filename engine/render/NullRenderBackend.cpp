/*
 * Each BeginFrame drops the previous frame's recording and the draw calls then store copies, so a
 * frame stays readable until the next one begins.
 */
#include "engine/render/NullRenderBackend.h"

namespace engine {

void NullRenderBackend::BeginFrame(int width, int height) {
  width_ = width;
  height_ = height;
  views_.clear();
  ui_.Clear();
}

void NullRenderBackend::DrawView(const ViewSetup& view, const std::vector<DrawItem>& opaque,
                                 const std::vector<DrawItem>& transparent) {
  views_.push_back({view, opaque, transparent});
}

void NullRenderBackend::DrawUi(const UiDrawList& list) { ui_ = list; }

}  // namespace engine
