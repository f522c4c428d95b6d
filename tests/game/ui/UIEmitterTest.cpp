#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/SaveManagerBase.h"
#include "game/ui/UIEmitter.h"
#include "support/ImageSupply.h"

namespace {

struct UIEmitterTest : ::testing::Test {
  engine::ScopedLogCapture logs;
  engine::Scene scene{11};
  ImageSupply supply{scene, 64};
  UIEmitter* emitter = &scene.CreateObject("Emitter").AddComponent<UIEmitter>();
  std::vector<int> arrivals;
  int idle = 0;

  UIEmitter::Arrival Record() {
    return [this](int value) { arrivals.push_back(value); };
  }
  void Emit(int count, ValueSettings value, bool timeIndependent = false, std::shared_ptr<const MotionData> motion = FixedMotion()) {
    emitter->Emit(count, value, TargetSettings::At(UIEmitter::Cam::UI, {0.0f, 0.0f, 0.0f}),
                  TargetSettings::At(UIEmitter::Cam::UI, {300.0f, 500.0f, 0.0f}), std::move(motion), Record(), nullptr,
                  timeIndependent, [this] { ++idle; });
  }
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) scene.Frame(dt);
  }
  int Sum() const {
    int s = 0;
    for (int v : arrivals) s += v;
    return s;
  }
};

TEST_F(UIEmitterTest, SplitsTheValueOverTheImagesWithTheRemainderOnTheLast) {
  struct Case {
    std::string name;
    int count;
    ValueSettings value;
    std::vector<int> expect;
  };
  const std::vector<Case> cases = {
      {"10 over 3", 3, {EmitterValueType::TotalValue, 10}, {3, 3, 4}},
      {"-7 over 2 truncates toward zero", 2, {EmitterValueType::TotalValue, -7}, {-3, -4}},
      {"2 over 5: four empty images", 5, {EmitterValueType::TotalValue, 2}, {0, 0, 0, 0, 2}},
      {"5 per image", 3, {EmitterValueType::ValuePerInstance, 5}, {5, 5, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    arrivals.clear();
    idle = 0;
    Emit(c.count, c.value);
    EXPECT_EQ(emitter->AliveCount(), c.count);
    EXPECT_EQ(supply.out, c.count);
    Frames(30);
    EXPECT_EQ(arrivals, c.expect);
    EXPECT_EQ(idle, 1);
    EXPECT_TRUE(emitter->Idle());
    EXPECT_EQ(supply.out, 0);  // every image went back to the supply
  }
}

TEST_F(UIEmitterTest, NothingArrivesBeforeTheFlightEnds) {
  Emit(4, {EmitterValueType::TotalValue, 8});
  Frames(15);  // 0.3 s of a 0.4 s flight
  EXPECT_TRUE(arrivals.empty());
  EXPECT_EQ(emitter->ValueInFlight(), 8);
  Frames(10);
  EXPECT_EQ(Sum(), 8);
  EXPECT_EQ(emitter->ValueInFlight(), 0);
}

TEST_F(UIEmitterTest, OverlappingEmissionsShareOneIdleCallback) {
  Emit(2, {EmitterValueType::TotalValue, 2});
  Frames(10);
  Emit(2, {EmitterValueType::TotalValue, 2});
  Frames(12);  // the first emission has landed, the second is still flying
  EXPECT_EQ(arrivals.size(), 2u);
  EXPECT_EQ(idle, 0);
  Frames(20);
  EXPECT_EQ(arrivals.size(), 4u);
  EXPECT_EQ(idle, 2);  // both fired together, when the last image landed
}

TEST_F(UIEmitterTest, AMovingTargetIsReachedWhereItIsNow) {
  engine::GameObject& target = scene.CreateObject("Target");
  target.GetTransform().SetPosition({100.0f, 100.0f, 0.0f});
  emitter->Emit(3, {EmitterValueType::TotalValue, 3}, TargetSettings::At(UIEmitter::Cam::UI, glm::vec3(0.0f)),
                TargetSettings::Following(UIEmitter::Cam::UI, target), FixedMotion(), Record());
  Frames(12);
  target.GetTransform().SetPosition({400.0f, 250.0f, 0.0f});
  Frames(20);
  ASSERT_EQ(supply.returnedAt.size(), 3u);
  for (const glm::vec2& at : supply.returnedAt) {
    EXPECT_NEAR(at.x, 400.0f, 0.01f);
    EXPECT_NEAR(at.y, 250.0f, 0.01f);
  }
  // A target destroyed mid-flight is flown to where it was last seen.
  supply.returnedAt.clear();
  emitter->Emit(1, {EmitterValueType::TotalValue, 1}, TargetSettings::At(UIEmitter::Cam::UI, glm::vec3(0.0f)),
                TargetSettings::Following(UIEmitter::Cam::UI, target), FixedMotion(), Record());
  Frames(12);
  scene.Destroy(target);
  Frames(20);
  ASSERT_EQ(supply.returnedAt.size(), 1u);
  EXPECT_NEAR(supply.returnedAt[0].x, 400.0f, 0.01f);
}

// An end is measured once a frame for all the images flying to it, never lent to another end.
TEST_F(UIEmitterTest, ImagesFlyingToTwoEndsInTheSameFramesEachReachTheirOwn) {
  const glm::vec3 ends[] = {{300.0f, 500.0f, 0.0f}, {-200.0f, 100.0f, 0.0f}};
  for (const glm::vec3& end : ends)
    emitter->Emit(2, {EmitterValueType::TotalValue, 2}, TargetSettings::At(UIEmitter::Cam::UI, glm::vec3(0.0f)),
                  TargetSettings::At(UIEmitter::Cam::UI, end), FixedMotion(), Record());
  Frames(40);
  ASSERT_EQ(supply.returnedAt.size(), 4u);
  for (const glm::vec3& end : ends) {
    int landed = 0;
    for (const glm::vec2& at : supply.returnedAt)
      if (glm::length(at - glm::vec2(end)) < 0.01f) ++landed;
    EXPECT_EQ(landed, 2) << "at " << end.x << ", " << end.y;
  }
}

// A dry pool must not swallow value: what the missing images would carry rides on the last image
// that spawned, or arrives at once when none did; an emission of no images completes at once.
TEST_F(UIEmitterTest, ADryPoolOrNoImagesStillCreditTheWholeTotal) {
  struct Case {
    std::string name;
    int limit, count, total;
    std::vector<int> atOnce;      // credited during Emit
    std::vector<int> expectAll;   // after the flight
    int idleAtOnce;
  };
  const std::vector<Case> cases = {
      {"2 of 5 images: the last carries the rest", 2, 5, 10, {}, {2, 8}, 0},
      {"no image: all at once", 0, 5, 10, {10}, {10}, 1},
      {"no image asked: all at once", 64, 0, 7, {7}, {7}, 1},
      {"nothing asked, nothing carried", 64, 0, 0, {}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    arrivals.clear();
    idle = 0;
    supply.limit = c.limit;
    Emit(c.count, {EmitterValueType::TotalValue, c.total});
    EXPECT_EQ(arrivals, c.atOnce);
    EXPECT_EQ(idle, c.idleAtOnce);
    Frames(30);
    EXPECT_EQ(arrivals, c.expectAll);
    EXPECT_EQ(idle, 1);
  }
}

TEST_F(UIEmitterTest, UnscaledFlightsKeepMovingWhileTheGameIsPaused) {
  scene.GetTime().SetTimeScale(0.0f);
  Emit(1, {EmitterValueType::TotalValue, 1}, false);
  Emit(1, {EmitterValueType::TotalValue, 2}, true);
  Frames(30);
  EXPECT_EQ(arrivals, std::vector<int>({2}));
  scene.GetTime().SetTimeScale(1.0f);
  Frames(30);
  EXPECT_EQ(arrivals, std::vector<int>({2, 1}));
}

// Whatever is in the air lands at once, so a save or a closed game loses nothing.
TEST_F(UIEmitterTest, FlightsInTheAirSettleOnPauseBeforeSavesAndOnDestroy) {
  bool destroyed = false;
  const std::vector<std::pair<std::string, std::function<void()>>> triggers = {
      {"application pause", [&] { scene.SendApplicationPause(true); }},
      {"before a save", [] { SaveManagerBase::BeforeSave.Emit(); }},
      {"emitter destroyed", [&] {
         scene.Destroy(emitter->Owner());
         scene.FlushDestroyed();
         destroyed = true;
       }},
  };
  for (const auto& [name, trigger] : triggers) {
    SCOPED_TRACE(name);
    arrivals.clear();
    idle = 0;
    Emit(3, {EmitterValueType::TotalValue, 10});
    Frames(5);
    trigger();
    EXPECT_EQ(arrivals, std::vector<int>({3, 3, 4}));
    EXPECT_EQ(idle, 1);
    // Images under a destroyed emitter go down with it rather than back to the supply.
    if (!destroyed) {
      EXPECT_EQ(supply.out, 0);
    }
    Frames(30);  // and nothing arrives twice
    EXPECT_EQ(arrivals.size(), 3u);
  }
  SaveManagerBase::BeforeSave.Emit();  // the destroyed emitter is no longer listening
}

// Ends are measured in the emitter's rectangle: a screen point is divided by the canvas scale and
// taken relative to the emitter's pivot; a world point is first projected by the game camera.
TEST_F(UIEmitterTest, EndsAreMeasuredInTheEmittersRectangle) {
  engine::GameObject& overlay = scene.CreateObject("Overlay");
  overlay.AddComponent<engine::RectTransform>();
  engine::Canvas& canvas = overlay.AddComponent<engine::Canvas>();
  canvas.FitToScreen(2160, 3840);  // twice the reference resolution: 2 pixels per canvas unit
  engine::GameObject& object = scene.CreateObject("CanvasEmitter", &overlay);
  object.AddComponent<engine::RectTransform>().Stretch();
  UIEmitter& onCanvas = object.AddComponent<UIEmitter>();
  engine::Camera& camera = scene.CreateObject("GameCamera").AddComponent<engine::Camera>();
  camera.SetViewportSize(2160, 3840);
  onCanvas.gameCamera = &camera;

  const glm::vec3 ui = onCanvas.GetLocal(TargetSettings::At(UIEmitter::Cam::UI, {1080.0f + 200.0f, 1920.0f - 100.0f, 0.0f}));
  EXPECT_NEAR(ui.x, 100.0f, 0.01f);  // the emitter's pivot is the screen's centre
  EXPECT_NEAR(ui.y, -50.0f, 0.01f);
  EXPECT_EQ(ui.z, 0.0f);
  // The camera looks along +z from the origin: a point straight ahead is at the centre.
  const glm::vec3 ahead = onCanvas.GetLocal(TargetSettings::At(UIEmitter::Cam::Game, {0.0f, 0.0f, 10.0f}));
  EXPECT_NEAR(ahead.x, 0.0f, 0.01f);
  EXPECT_NEAR(ahead.y, 0.0f, 0.01f);
  const glm::vec3 right = onCanvas.GetLocal(TargetSettings::At(UIEmitter::Cam::Game, {1.0f, 0.0f, 10.0f}));
  EXPECT_GT(right.x, 0.0f);
}

TEST_F(UIEmitterTest, AnUnknownValueTypeIsRefused) {
  EXPECT_THROW(Emit(1, {static_cast<EmitterValueType>(5), 1}), std::out_of_range);
  EXPECT_EQ(supply.out, 0);
}

TEST(UIEmitterHelperTest, RemapAndMaxDuration) {
  EXPECT_FLOAT_EQ(UIEmitterHelper::Remap(5.0f, 0.0f, 10.0f, 100.0f, 200.0f), 150.0f);
  EXPECT_EQ(UIEmitterHelper::Remap(1.0f, 2.0f, 2.0f, 0.0f, 1.0f), 0.0f);  // empty range
  MotionData motion;  // defaults: fling up to 0.6 s, pause up to 0.3 s, travel up to 0.6 s
  EXPECT_FLOAT_EQ(motion.MaxDuration(), 1.5f);
  motion.burstSettings.burst = false;
  EXPECT_FLOAT_EQ(motion.MaxDuration(), 0.6f);
}

}  // namespace
