#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Scene.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Scene;

// Records every hook it receives into a shared journal.
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
  std::function<void()> onUpdate;

 protected:
  void Awake() override { Note("awake"); }
  void OnEnable() override { Note("enable"); }
  void Start() override { Note("start"); }
  void Update() override {
    Note("update");
    if (onUpdate) onUpdate();
  }
  void FixedUpdate() override { Note("fixed"); }
  void LateUpdate() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }

 private:
  void Note(const char* what) { journal_.push_back(tag_ + ":" + what); }
  std::vector<std::string>& journal_;
  std::string tag_;
};

TEST(Scene, HooksRunInTheDocumentedOrder) {
  std::vector<std::string> j;  // outlives the scene, whose teardown still records
  Scene scene;
  GameObject& o = scene.CreateObject("o");
  o.AddComponent<Recorder>(j, "a");
  EXPECT_EQ(j, (std::vector<std::string>{"a:awake", "a:enable"}));
  j.clear();
  scene.Frame(0.02f);
  EXPECT_EQ(j, (std::vector<std::string>{"a:start", "a:fixed", "a:update", "a:late"}));
  j.clear();
  scene.Destroy(o);
  EXPECT_EQ(j, (std::vector<std::string>{"a:disable"}));
  scene.Frame(0.0f);
  EXPECT_EQ(j, (std::vector<std::string>{"a:disable", "a:destroy"}));
  EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST(Scene, ActivationCascadesToChildrenAndRespectsTheirOwnFlag) {
  std::vector<std::string> j;  // outlives the scene, whose teardown still records
  Scene scene;
  GameObject& parent = scene.CreateObject("parent");
  GameObject& child = scene.CreateObject("child", &parent);
  GameObject& grandchild = scene.CreateObject("grandchild", &child);
  child.AddComponent<Recorder>(j, "c");
  grandchild.AddComponent<Recorder>(j, "g");
  grandchild.SetActive(false);
  j.clear();
  parent.SetActive(false);
  EXPECT_EQ(j, (std::vector<std::string>{"c:disable"}));
  j.clear();
  parent.SetActive(true);
  EXPECT_EQ(j, (std::vector<std::string>{"c:enable"}));
  EXPECT_FALSE(grandchild.ActiveInHierarchy());
}

TEST(Scene, FixedStepsFollowScaledTimeAndAreCapped) {
  struct Case {
    float scale;
    int frames;
    float frameTime;
    int expectedSteps;
  };
  for (const Case& c : {Case{1.0f, 10, 0.02f, 10}, Case{0.05f, 200, 0.02f, 10}, Case{1.0f, 1, 0.3f, Scene::kMaxFixedStepsPerFrame},
                        Case{0.0f, 50, 0.02f, 0}}) {
    std::vector<std::string> j;
    Scene scene;
    scene.CreateObject("o").AddComponent<Recorder>(j, "a");
    scene.GetTime().SetTimeScale(c.scale);
    for (int i = 0; i < c.frames; ++i) scene.Frame(c.frameTime);
    const auto steps = std::count(j.begin(), j.end(), std::string("a:fixed"));
    EXPECT_NEAR(static_cast<double>(steps), c.expectedSteps, 1.0) << "scale " << c.scale;
  }
}

TEST(Scene, DestroyDuringUpdateIsDeferredToTheEndOfTheFrame) {
  std::vector<std::string> j;  // outlives the scene, whose teardown still records
  Scene scene;
  GameObject& a = scene.CreateObject("a");
  GameObject& b = scene.CreateObject("b");
  auto& ra = a.AddComponent<Recorder>(j, "a");
  b.AddComponent<Recorder>(j, "b");
  ra.onUpdate = [&] { scene.Destroy(b); };
  scene.Frame(0.01f);
  // b was disabled before its update, and destroyed after the late phase.
  EXPECT_EQ(std::count(j.begin(), j.end(), std::string("b:update")), 0);
  EXPECT_EQ(j.back(), "b:destroy");
}

// Made while its parent is being destroyed (a value handed over as the scene closes), a child goes
// with the parent, even when a hook asks for its own destruction meanwhile.
class LateChildMaker : public Component {
 public:
  GameObject* child = nullptr;
  Component* part = nullptr;

 protected:
  void OnDisable() override {
    child = &GetScene().CreateObject("late", &Owner());
    part = &child->AddComponent<Component>();
  }
  void OnDestroy() override {
    if (!child) return;
    GetScene().Destroy(*part);
    GetScene().Destroy(*child);
  }
};

TEST(Scene, AChildMadeUnderADyingParentGoesWithItWhateverIsAskedOfIt) {
  auto scene = std::make_unique<Scene>();
  GameObject& parent = scene->CreateObject("parent");
  parent.AddComponent<LateChildMaker>();
  scene->Destroy(parent);
  scene->Frame(0.01f);
  EXPECT_EQ(scene->Find("late"), nullptr);
  EXPECT_EQ(scene->Find("parent"), nullptr);
  // The same at teardown, where the game's closing hands over what is still in the air.
  scene->CreateObject("closing").AddComponent<LateChildMaker>();
  scene.reset();
}

TEST(Scene, ApplicationPauseReachesActiveObjectsOnly) {
  std::vector<std::string> j;  // outlives the scene, whose teardown still records
  Scene scene;
  scene.CreateObject("on").AddComponent<Recorder>(j, "on");
  GameObject& off = scene.CreateObject("off");
  off.AddComponent<Recorder>(j, "off");
  off.SetActive(false);
  j.clear();
  scene.SendApplicationPause(true);
  EXPECT_EQ(j, (std::vector<std::string>{"on:pause"}));
}

// A system that counts its phases and, in one chosen phase, adds another system (as a first sound
// creates the audio system from inside a trigger callback).
class SpawningSystem : public engine::SceneSystem {
 public:
  enum class Phase { Input, Fixed, Render };
  SpawningSystem(Phase spawnIn, int& phases) : spawnIn_(spawnIn), phases_(phases) {}
  void Input(Scene& scene) override { Run(scene, Phase::Input); }
  void FixedStep(Scene& scene, float) override { Run(scene, Phase::Fixed); }
  void Render(Scene& scene) override { Run(scene, Phase::Render); }

 private:
  void Run(Scene& scene, Phase phase) {
    ++phases_;
    if (phase != spawnIn_ || spawned_) return;
    spawned_ = true;
    // Enough systems that the list must move.
    for (int i = 0; i < 16; ++i) scene.AddSystem<SpawningSystem>(Phase::Input, phases_).spawned_ = true;
  }
  Phase spawnIn_;
  int& phases_;
  bool spawned_ = false;
};

TEST(Scene, ASystemAddedWhileTheSystemsRunJoinsThemSafely) {
  for (SpawningSystem::Phase phase :
       {SpawningSystem::Phase::Input, SpawningSystem::Phase::Fixed, SpawningSystem::Phase::Render}) {
    int phases = 0;
    Scene scene;
    scene.AddSystem<SpawningSystem>(phase, phases);
    scene.Frame(0.02f);
    scene.Frame(0.02f);
    EXPECT_GT(phases, 3 + 3 * 16) << "the added systems run from the next phase on";
  }
}

}  // namespace
