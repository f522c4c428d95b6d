/*
 * Checks how the game's cameras see and move, using made-up units in a real scene. One fixture
 * joins a camera and a cull manager, which reaches the units through a callback; a second adds a
 * follower, whose steps set off the cull check. Positions are chosen so that the expected results
 * can be worked out by hand. Time passes only through frames of a given length, so delays, fades
 * and pans can be checked at exact moments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "game/foundation/CameraManager.h"
#include "game/foundation/CullManager.h"
#include "game/foundation/Follower.h"
#include "game/foundation/Shaker.h"

namespace {

// A unit as the cull manager sees it, counting the visibility changes it is told about.
struct FakeUnit : ICullable {
  glm::vec3 position{0.0f};
  float offset = 0.0f;
  bool skip = false;
  bool visible = false;
  int changes = 0;
  bool SkipCulling() const override { return skip; }
  glm::vec3 GetPosition() const override { return position; }
  float CullOffset() const override { return offset; }
  bool IsVisibleByCullSystem() const override { return visible; }
  // Keeping the new value matters: the manager compares its next result with
  // IsVisibleByCullSystem(), so a unit that did not store it would be told again at each check.
  void OnVisibilityChanged(bool v) override {
    visible = v;
    ++changes;
  }
};

// A camera at the origin looking along +z with a 90° view on a square 100 × 100 viewport: a point
// at depth d is on the right edge when x = d.
struct CameraRig : ::testing::Test {
  engine::Scene scene;
  engine::Camera* camera = nullptr;
  CullManager* cull = nullptr;
  std::vector<FakeUnit> units;

  void SetUp() override {
    camera = &scene.CreateObject("Camera").AddComponent<engine::Camera>();
    camera->SetFieldOfView(90.0f);
    camera->SetViewportSize(100, 100);
    cull = &scene.CreateObject("Cull").AddComponent<CullManager>();
    cull->RescaleToScreen(1080, 1920);  // the reference screen: pixel margins stay as authored
    cull->cullCamera = camera;
    // The list is read anew at each visit, so tests may resize or move units between checks. The
    // manager gets references to the elements themselves, not copies.
    cull->Cullables = [this](const std::function<void(ICullable&)>& visit) {
      for (FakeUnit& u : units) visit(u);
    };
    CullManager::THIS = cull;
  }
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) scene.Frame(dt);
  }
};

TEST_F(CameraRig, MarginsWidenTheViewAndTheBoundsAreInclusive) {
  // With this view the half width equals the depth, so viewport x is 0.5 + x / (2 × depth): x = 10
  // at depth 10 gives 1.0, and x = 11 gives 1.05.
  ASSERT_FLOAT_EQ(camera->WorldToViewportPoint({10, 0, 10}).x, 1.0f);
  struct Case {
    glm::vec3 point;
    // x widens the left side and y the right; z and w belong to the vertical sides. The unit's own
    // offset is added to the margin: 0.05 + 0.06 moves the left limit to -0.11, which takes in a
    // point at -0.1 that neither would reach alone.
    glm::vec4 percent;
    float offset;
    bool visible;
  } cases[] = {
      {{10, 0, 10}, {0, 0, 0, 0}, 0.0f, true},          // exactly on the right edge
      {{-10, 0, 10}, {0, 0, 0, 0}, 0.0f, true},         // exactly on the left edge
      {{0, 10, 10}, {0, 0, 0, 0}, 0.0f, true},          // the top edge
      {{11, 0, 10}, {0, 0, 0, 0}, 0.0f, false},         // viewport x 1.05
      {{11, 0, 10}, {0, 0.05f, 0, 0}, 0.0f, true},      // the right margin reaches it
      {{11, 0, 10}, {0.2f, 0, 0.2f, 0.2f}, 0.0f, false}, // other margins do not
      {{11, 0, 10}, {0, 0, 0, 0}, 0.06f, true},         // the unit's own offset
      {{-12, 0, 10}, {0.05f, 0, 0, 0}, 0.06f, true},    // viewport x -0.1 with both
      {{0, -12, 10}, {0, 0, 0.05f, 0}, 0.0f, false},    // viewport y -0.1 beyond the bottom margin
  };
  for (const Case& c : cases) {
    cull->offsetPercent = c.percent;
    EXPECT_EQ(cull->IsVisibleByScreen(c.point, c.offset), c.visible)
        << c.point.x << "," << c.point.y << " viewport " << camera->WorldToViewportPoint(c.point).x << ","
        << camera->WorldToViewportPoint(c.point).y;
  }
  // The last case left both side margins at 0. x = 10.5 lies at 0.5 + 10.5 / 20 = 1.025, just
  // beyond the edge.
  EXPECT_TRUE(cull->IsVisibleByScreenEdge({10, 0, 10}));
  EXPECT_FALSE(cull->IsVisibleByScreenEdge({10.5f, 0, 10}));
}

TEST_F(CameraRig, PixelMarginsAreRescaledToTheScreen) {
  CullManager& other = scene.CreateObject("Other").AddComponent<CullManager>();
  other.offsetPixel = {100, 100, 100, 100};
  other.RescaleToScreen(540, 960);
  EXPECT_EQ(other.offsetPixel, glm::vec4(50, 50, 50, 50));
  // Rescaling overwrites the margins, so they are set afresh. Width and height count separately:
  // 1080 / 1080 keeps x and y, while 960 / 1920 halves z and w.
  other.offsetPixel = {100, 200, 100, 200};
  other.RescaleToScreen(1080, 960);
  EXPECT_EQ(other.offsetPixel, glm::vec4(100, 200, 50, 100));
}

TEST_F(CameraRig, CheckTellsOnlyUnitsWhoseVisibilityChanged) {
  units.resize(3);
  units[0].position = {0, 0, 10};   // in view, believed hidden: told
  units[1].position = {50, 0, 10};  // out of view, believed hidden: left alone
  // In view but believed hidden, so it would be told if it were not for the flag.
  units[2].position = {0, 0, 10};
  units[2].skip = true;  // never culled
  cull->Check();
  EXPECT_EQ(units[0].changes, 1);
  EXPECT_TRUE(units[0].visible);
  EXPECT_EQ(units[1].changes, 0);
  EXPECT_EQ(units[2].changes, 0);
  cull->Check();
  EXPECT_EQ(units[0].changes, 1) << "no change, no call";
  units[0].position = {50, 0, 10};
  cull->Check();
  EXPECT_EQ(units[0].changes, 2);
  EXPECT_FALSE(units[0].visible);
}

TEST_F(CameraRig, CheckSeesFromWhereverTheCameraWasCarriedSinceTheLastCheck) {
  // The camera as the game has it: a lens under a rig that follows the hero.
  engine::GameObject& rig = scene.CreateObject("Rig");
  // From here the camera moves only through its parent, so a check that used its local position or
  // an earlier view would give the old answers.
  camera->GetTransform().SetParent(&rig.GetTransform());
  units.resize(2);
  units[0].position = {0, 0, 10};
  units[1].position = {45, 0, 10};
  cull->Check();
  EXPECT_TRUE(units[0].visible);
  EXPECT_FALSE(units[1].visible);
  // From x = 40 the second unit is 5 to the side at depth 10, viewport 0.75, while the first is 40
  // to the other side, at -1.5.
  rig.GetTransform().SetPosition({40, 0, 0});
  cull->Check();
  EXPECT_FALSE(units[0].visible);
  EXPECT_TRUE(units[1].visible);
  rig.GetTransform().SetEulerAngles({0, -90, 0});  // now facing -x, back toward the first
  cull->Check();
  EXPECT_TRUE(units[0].visible) << "(0, 0, 10) lies 40 ahead and 10 to the side";
  EXPECT_FALSE(units[1].visible);
  // The first unit was shown, hidden and shown again. The second began hidden and stayed so in the
  // first check, which leaves two changes.
  EXPECT_EQ(units[0].changes, 3);
  EXPECT_EQ(units[1].changes, 2);
  for (const FakeUnit& u : units)
    EXPECT_EQ(cull->IsVisibleByScreen(u.position, u.offset), u.visible) << "one view for the pass, the same answers";
}

struct FollowerRig : CameraRig {
  Follower* follower = nullptr;
  engine::GameObject* hero = nullptr;
  engine::GameObject* point = nullptr;

  void SetUp() override {
    CameraRig::SetUp();
    hero = &scene.CreateObject("Hero");
    point = &scene.CreateObject("Point");
    point->GetTransform().SetPosition({30, 0, 0});
    follower = &scene.CreateObject("Rig").AddComponent<Follower>();
    follower->target = hero;
    follower->offset = {0, 10, -5};
    follower->lockOffset = {0, 4, -2};
    // Puts the rig at its place behind the hero at once, so the tests start from (0, 10, -5) and
    // not from a follow still under way.
    follower->Snap();
    units.resize(1);
    // The camera is not attached to the rig here, so this point stays in view wherever the
    // follower goes; only moving the unit changes the result.
    units[0].position = {0, 0, 10};
  }
  glm::vec3 Rig() const { return follower->GetTransform().Position(); }
};

TEST_F(FollowerRig, FollowsByAFractionPerStepAndChecksCullingUnlessLocked) {
  hero->GetTransform().SetPosition({10, 0, 0});
  scene.Frame(0.02f);  // one fixed step: 0.02 × 6 of the way
  EXPECT_NEAR(Rig().x, 1.2f, 1e-4f);
  EXPECT_EQ(units[0].changes, 1) << "each follow step checks culling";

  follower->Lock(point->GetTransform());
  EXPECT_FALSE(follower->Enabled());
  // Out of view now, so one check would raise the count to 2. It must stay at 1 until the follower
  // is unlocked.
  units[0].position = {50, 0, 10};
  Frames(60, 0.02f);
  // The point plus lockOffset: (30, 0, 0) + (0, 4, -2). After unlocking, the goal is the hero plus
  // offset: (10, 0, 0) + (0, 10, -5).
  EXPECT_NEAR(glm::distance(Rig(), glm::vec3(30, 4, -2)), 0.0f, 1e-3f);
  EXPECT_EQ(units[0].changes, 1) << "no culling while locked";

  follower->Unlock();
  Frames(200, 0.02f);
  EXPECT_NEAR(glm::distance(Rig(), glm::vec3(10, 10, -5)), 0.0f, 1e-2f);
  EXPECT_EQ(units[0].changes, 2);
}

TEST_F(FollowerRig, PanRunsTheGameSlowFromMoveToReturnOnRealTime) {
  scene.GetTime().SetTimeScale(0.0f);  // a paused world does not hold the pan back
  std::vector<std::pair<const char*, double>> events;
  auto now = [&] { return scene.GetTime().UnscaledTotalTime(); };
  // The pan waits 0.75 s, moves for 0.75 s, holds for 2.2 s and returns in 0.65 s. It therefore
  // arrives at 1.5 s, turns back at 3.7 s and completes at 4.35 s.
  follower->Pan2Target(
      point->GetTransform(), [&] { events.push_back({"start", now()}); }, 2.2f, 0.75f,
      [&] { events.push_back({"arrive", now()}); }, [&] { events.push_back({"complete", now()}); });
  EXPECT_FALSE(follower->Enabled());

  std::vector<std::pair<double, float>> slow;  // (real time, factor) samples
  for (int i = 0; i < 500; ++i) {
    scene.Frame(0.01f);
    slow.push_back({now(), follower->TimeScale});
    if (i == 300) hero->GetTransform().SetPosition({0, 0, 20});  // the hero moves during the hold
  }
  ASSERT_EQ(events.size(), 3u);
  EXPECT_STREQ(events[0].first, "start");
  // Events fall on frames, so each may be one frame of 0.01 s late; the rest of the tolerance is
  // for rounding.
  EXPECT_NEAR(events[0].second, 0.75, 0.011);
  EXPECT_NEAR(events[1].second, 1.5, 0.011);
  EXPECT_NEAR(events[2].second, 0.75 + 0.75 + 2.2 + 0.65, 0.011);
  for (auto [t, factor] : slow) {
    // Samples within 0.01 s of the two switches, at 0.75 s and 3.7 s, are left out, since the
    // frame at the switch may show either factor.
    if (t < 0.74 || t > 3.71) {
      EXPECT_FLOAT_EQ(factor, 1.0f) << t;
    } else if (t > 0.76 && t < 3.69) {
      EXPECT_FLOAT_EQ(factor, 0.05f) << t;
    }
  }
  EXPECT_TRUE(follower->Enabled());
  // The hero moved to (0, 0, 20) at about 3 s, and with the offset (0, 10, -5) that gives this
  // place.
  EXPECT_NEAR(glm::distance(Rig(), glm::vec3(0, 10, 15)), 0.0f, 1e-3f) << "returned to where the hero is now";
}

TEST_F(FollowerRig, ANewPanReplacesTheRunningOneAndOnKillEndsEverything) {
  int firstDone = 0, secondDone = 0;
  follower->Pan2Target(point->GetTransform(), nullptr, 1.0f, 0.0f, nullptr, [&] { ++firstDone; });
  // After 1 s the first pan has arrived and is in its hold, so it is replaced while the game runs
  // slow.
  Frames(50, 0.02f);
  EXPECT_FLOAT_EQ(follower->TimeScale, 0.05f);
  follower->Pan2Target(hero->GetTransform(), nullptr, 0.0f, 0.0f, nullptr, [&] { ++secondDone; });
  // These 3 s cover the new pan, 0.75 + 0.65 = 1.4 s without a hold, and also the moment when the
  // replaced one would have completed.
  Frames(150, 0.02f);
  EXPECT_EQ(firstDone, 0);
  EXPECT_EQ(secondDone, 1);
  EXPECT_FLOAT_EQ(follower->TimeScale, 1.0f);

  follower->Pan2Target(point->GetTransform(), nullptr, 5.0f, 0.0f, nullptr, [&] { ++firstDone; });
  Frames(50, 0.02f);
  follower->OnKill();
  EXPECT_FLOAT_EQ(follower->TimeScale, 1.0f);
  EXPECT_TRUE(follower->Enabled());
  // 8 s is longer than the stopped pan had left, so a completion that was still pending would
  // show.
  Frames(400, 0.02f);
  EXPECT_EQ(firstDone, 0);
}

TEST_F(CameraRig, FieldOfViewApproachesItsTargetAtTheAuthoredRate) {
  auto& manager = scene.CreateObject("CameraManager").AddComponent<CameraManager>();
  manager.gameCamera = camera;
  scene.Frame(0.0f);  // starts: the default view
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 30.0f);
  manager.FOVOut(4.0f);
  scene.Frame(0.1f);
  // A 0.1 s frame covers 0.2 of the distance to the target of 34, giving 30.8. Each later frame
  // leaves 0.8 of what remains, so 100 of them come as good as all the way.
  EXPECT_NEAR(camera->FieldOfView(), 30.0f + 4.0f * 0.2f, 1e-4f);
  Frames(100, 0.1f);
  EXPECT_NEAR(camera->FieldOfView(), 34.0f, 1e-3f);
  manager.FOVReset();
  Frames(100, 0.1f);
  EXPECT_NEAR(manager.currentFOV, 30.0f, 1e-3f);
}

TEST_F(CameraRig, GameAndMenuCamerasTakeTurnsAndCanvasesFollowThem) {
  auto& manager = scene.CreateObject("CameraManager").AddComponent<CameraManager>();
  auto& ui = scene.CreateObject("UiCamera").AddComponent<engine::Camera>();
  auto& menu = scene.CreateObject("MenuCamera").AddComponent<engine::Camera>();
  manager.gameCamera = camera;
  manager.uiCamera = &ui;
  manager.menuCamera = &menu;
  // Added without a camera, so the one found in it later was put there by the manager.
  manager.canvasUpdateList.push_back({});
  manager.SetGameCameraEnabled(false);
  EXPECT_FALSE(manager.GameCameraEnabled());
  EXPECT_FALSE(ui.Enabled());
  EXPECT_TRUE(menu.Enabled());
  EXPECT_EQ(manager.canvasUpdateList[0].camera.Get(), &menu);
  manager.SetGameCameraEnabled(true);
  EXPECT_TRUE(manager.GameCameraEnabled());
  EXPECT_EQ(manager.canvasUpdateList[0].camera.Get(), &ui);
}

TEST(Shaker, APunchSettlesAndManualAndClearSetTheOffset) {
  engine::Scene scene;
  auto& shaker = scene.CreateObject("Shake").AddComponent<Shaker>();
  shaker.Shake({1, 0, 0}, 0.5f, /*timeIndependent*/ true);
  scene.GetTime().SetTimeScale(0.0f);
  scene.Frame(0.1f);
  EXPECT_GT(glm::length(shaker.GetTransform().LocalPosition()), 0.01f) << "real time drives it";
  // 1.1 s in all, well past the punch's 0.5 s, so the offset must be back at zero.
  for (int i = 0; i < 10; ++i) scene.Frame(0.1f);
  EXPECT_NEAR(glm::length(shaker.GetTransform().LocalPosition()), 0.0f, 1e-4f);

  scene.GetTime().SetTimeScale(1.0f);
  shaker.ManuelShake({0, 2, 0});
  EXPECT_EQ(shaker.GetTransform().LocalPosition(), glm::vec3(0, 2, 0));
  scene.Frame(0.1f);  // settles by 0.1 × 4 of the offset per frame
  // 2 × (1 - 0.4) = 1.2.
  EXPECT_NEAR(shaker.GetTransform().LocalPosition().y, 1.2f, 1e-4f);
  shaker.Shake({0, 0, 3}, 1.0f, false);
  shaker.ClearShake();
  // A frame is run after clearing because a punch that was still alive would move the offset away
  // from zero again.
  scene.Frame(0.1f);
  EXPECT_EQ(shaker.GetTransform().LocalPosition(), glm::vec3(0.0f)) << "the punch was stopped";
}

}  // namespace
