#pragma once
// The shipped game booted in this process with the desktop program's window systems, drawn by
// OpenGL into a window (off screen without a display) on a manual clock: a render test plays it
// through the window's own input (a finger dragged as the on-screen stick) and reads the frame's
// pixels, knowing from the same process where every unit stands.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/pool/AssetLoader.h"
#include "engine/HeadlessRunner.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/WindowSystems.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Services.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/foundation/GameHost.h"
#include "game/guidance/OnboardingManager.h"
#include "game/units/House.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "game/world/Room.h"
#include "game/world/World.h"
#include "support/PlayFrames.h"
#include "support/SdlEvents.h"
#include "support/TestHost.h"

// Pixels within `radius` of `centre` that differ between two frames of the same view.
inline int ChangedAround(const engine::Bitmap& a, const engine::Bitmap& b, glm::vec2 centre, float radius) {
  int count = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      if (glm::length(glm::vec2(x, y) - centre) > radius) continue;
      const glm::ivec4 d = glm::ivec4(a.At(x, y)) - glm::ivec4(b.At(x, y));
      if (std::abs(d.r) + std::abs(d.g) + std::abs(d.b) > 30) ++count;
    }
  return count;
}

class WindowGame {
 public:
  static constexpr float kFrame = engine::HeadlessRunner::kDefaultFrameTime;

  /// Opens the window and boots the game into `dataDir` (a fresh folder) at `level`; false with
  /// the reason when either fails.
  bool Boot(const std::filesystem::path& dataDir, int level, std::string& why) {
    window_ = engine::DesktopWindow::Open("ageforge render test", 540, 960, why, true);
    if (!window_) return false;
    GameHost::Options options = FreshHostOptions(dataDir);
    options.level = level;
    bool font = true;
    options.beforeBoot = [&](engine::Scene& scene) {
      font = engine::AddWindowSystems(scene, window_->Backend(), true, sprites_, std::string(AGEFORGE_CONTENT_DIR) + "/sprites",
                                        systems_, why);
    };
    std::vector<std::string> errors;
    host_ = GameHost::Create(options, engine::Services::Null(), clock_, errors);
    if (!host_) {
      why = errors.empty() ? "the game did not boot" : errors.front();
      return false;
    }
    if (!font) return false;
    // Frames come faster than real time: loads finish at their frame, as in the desktop's fixed steps.
    if (auto* loader = host_->GetScene().GetSystem<engine::AssetLoader>()) loader->SetWaitForWorkers(true);
    systems_.render->SetViewportSize(window_->Width(), window_->Height());
    systems_.input->SetScreenSize(window_->Width(), window_->Height());
    return true;
  }

  /// Boots the first age as a player finds it with the tutorial behind and every tool of the age
  /// unlocked and in the hero's hand: the base room is complete and its buildings stand in it.
  /// The room, or none with the reason.
  Room* BootIntoTheFirstAgesRoom(const std::filesystem::path& dataDir, std::string& why) {
    if (!Boot(dataDir, 1, why)) return nullptr;
    if (!FramesUntil(10.0f, [&] { return Hero() && Hero()->IsAlive && !World::THIS->rooms.empty(); })) {
      why = "no living hero and base room after 10 s";
      return nullptr;
    }
    for (auto&& state : OnboardingManager::THIS->SavedData->states) state = false;
    House::UnlockTool(House::MaxToolOfWorld());
    PlayerData* record = Hero()->PublicData();
    record->toolType = record->maxTool = House::MaxToolOfWorld();
    Hero()->EvolveImmediate(record->toolType);
    auto* base = dynamic_cast<Room*>(World::THIS->rooms.front());
    if (!base) {
      why = "the first world's first room is no room";
      return nullptr;
    }
    base->SpawnSubBuildings(false);
    return base;
  }

  engine::Scene& Scene() { return host_->GetScene(); }
  GameHost& Host() { return *host_; }
  engine::InputSystem& Input() { return *systems_.input; }
  int Width() const { return window_->Width(); }
  int Height() const { return window_->Height(); }
  const engine::Camera& Camera() { return *host_->MainCamera().GetComponent<engine::Camera>(); }
  Player* Hero() const { return World::Hero(); }

  /// One frame of play, drawn.
  void Frame() {
    clock_->Advance(kFrame);
    host_->GetScene().Frame(kFrame);
  }
  /// Draws the frame again with no time passing (nothing moves), after a change made by the test.
  void Draw() { host_->GetScene().Frame(0.0f); }
  void Frames(float seconds) { PlayFor(seconds, kFrame, [&] { Frame(); }); }
  /// Plays frames until `done` holds; false when `seconds` of play pass first.
  bool FramesUntil(float seconds, const std::function<bool()>& done) {
    return PlayUntil(seconds, kFrame, done, [&] { Frame(); });
  }

  /// A finger put down at `at` (window pixels from the bottom-left), dragged to `to`, lifted.
  void Press(const glm::vec2& at) { Pointer(engine::PointerInput::Kind::Down, at); }
  void Drag(const glm::vec2& to) { Pointer(engine::PointerInput::Kind::Move, to); }
  void Lift(const glm::vec2& at) { Pointer(engine::PointerInput::Kind::Up, at); }

  /// A left click at image pixel `at` (from the top-left), as the mouse sends it: through the
  /// window's own event pump, a frame for each of the move, the press and the release.
  void Click(const glm::vec2& at) {
    for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      PushMouse(type, static_cast<int>(at.x), static_cast<int>(at.y));
      window_->Pump(host_->GetScene(), *systems_.input);
      Frame();
    }
  }

  /// Holds the stick toward `target` (on the ground) until `arrived` holds or `seconds` pass,
  /// then lifts the finger; false when time ran out.
  bool WalkUntil(const glm::vec3& target, const std::function<bool()>& arrived, float seconds) {
    const glm::vec2 origin(0.5f * static_cast<float>(Width()), 0.25f * static_cast<float>(Height()));
    Press(origin);
    const bool done = FramesUntil(seconds, [&] {
      if (arrived()) return true;
      const Player* hero = Hero();
      if (!hero) return false;
      const glm::vec3 at = hero->Position();
      // The stick steers in screen directions: right is +x, up is +z on the ground.
      glm::vec2 toward(target.x - at.x, target.z - at.z);
      if (glm::length(toward) > 1e-3f) toward = glm::normalize(toward);
      Drag(origin + toward * systems_.input->Joystick().Radius());
      return false;
    });
    Lift(origin);
    Frame();
    return done;
  }

  /// The last frame drawn, rows from the top.
  bool Shot(engine::Bitmap& image) { return window_->Backend().ReadPixels(image); }
  /// Where a world point is drawn, in image pixels from the top-left.
  glm::vec2 ImagePoint(const glm::vec3& world) {
    const glm::vec3 screen = Camera().WorldToScreenPoint(world);
    return {screen.x, static_cast<float>(Height()) - 1.0f - screen.y};
  }

 private:
  void Pointer(engine::PointerInput::Kind kind, const glm::vec2& at) {
    engine::PointerInput input;
    input.kind = kind;
    input.id = 1;
    input.position = at;
    systems_.input->PushPointer(input);
  }

  // Declared first, destroyed last: the scene draws with them until it is gone.
  std::unique_ptr<engine::DesktopWindow> window_;
  engine::SpriteLibrary sprites_;
  engine::WindowSystems systems_;
  std::shared_ptr<engine::ManualClock> clock_ = std::make_shared<engine::ManualClock>(engine::SystemClock().NowTicks());
  std::unique_ptr<GameHost> host_;
};
