/*
 * Builds the loading look once, at construction, then renders that same scene on each Draw.
 */
#include "game/ui/StartupScreen.h"

#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/LoadingScreen.h"

StartupScreen::StartupScreen(engine::RenderBackend& backend) {
  scene_.AddSystem<engine::UiSystem>();
  render_ = &scene_.AddSystem<engine::RenderSystem>(backend);
  LoadingScreen::BuildLook(scene_.CreateObject("LoadingScreen"));
}

void StartupScreen::Draw(int width, int height) {
  // Set before every render, so a resized window is followed.
  render_->SetViewportSize(width, height);
  render_->Render(scene_);
}
