#pragma once
#include <cstddef>

#include "engine/render/RenderBackend.h"

namespace engine {

// The headless backend: draws nothing and remembers what it was asked to draw in the last frame,
// so tests can check queues, culling and the UI without a window.
class NullRenderBackend : public RenderBackend {
 public:
  const char* Name() const override { return "null"; }
  void BeginFrame(int width, int height) override;
  void DrawView(const ViewSetup& view, const std::vector<DrawItem>& opaque, const std::vector<DrawItem>& transparent) override;
  void DrawUi(const UiDrawList& list) override;
  void EndFrame() override { ++frames_; }

  std::size_t Frames() const { return frames_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  /// Views of the last frame, in the order they were drawn.
  struct RecordedView {
    ViewSetup setup;
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
  };
  const std::vector<RecordedView>& Views() const { return views_; }
  const UiDrawList& LastUi() const { return ui_; }

 private:
  std::size_t frames_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<RecordedView> views_;
  UiDrawList ui_;
};

}  // namespace engine
