#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
    // Runs after the note and inside the update phase, so a test can change the scene while other
    // objects still wait for their update.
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
  // Awake and enable run inside AddComponent, while start waits for the first frame.
  EXPECT_EQ(j, (std::vector<std::string>{"a:awake", "a:enable"}));
  j.clear();
  scene.Frame(0.02f);
  EXPECT_EQ(j, (std::vector<std::string>{"a:start", "a:fixed", "a:update", "a:late"}));
  j.clear();
  scene.Destroy(o);
  EXPECT_EQ(j, (std::vector<std::string>{"a:disable"}));
  // Destroy only disables at once; the object goes at the end of a frame, and even a frame of zero
  // length does it, without a fixed or update hook for the disabled component.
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
  // The grandchild's own flag is off before the parent is touched, so toggling the parent sends it
  // neither a disable nor an enable.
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
  // At scale 0.05, 200 frames of 0.02 s make 0.2 s of game time, as many steps as ten frames at
  // full speed. One long frame of 0.3 s is held to the cap, and scale 0 gives no steps.
  for (const Case& c : {Case{1.0f, 10, 0.02f, 10}, Case{0.05f, 200, 0.02f, 10}, Case{1.0f, 1, 0.3f, Scene::kMaxFixedStepsPerFrame},
                        Case{0.0f, 50, 0.02f, 0}}) {
    std::vector<std::string> j;
    Scene scene;
    scene.CreateObject("o").AddComponent<Recorder>(j, "a");
    scene.GetTime().SetTimeScale(c.scale);
    for (int i = 0; i < c.frames; ++i) scene.Frame(c.frameTime);
    const auto steps = std::count(j.begin(), j.end(), std::string("a:fixed"));
    // Summed float times can fall just short of a step boundary, hence the tolerance of one step.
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

class Marker : public Component {};
struct Tagged {
  virtual ~Tagged() = default;
  int tag = 7;
};
// Its Tagged part sits after its Component part.
class TaggedPart : public Component, public Tagged {};

// Lookups are remembered per object, so every change to its components must show in the next one.
TEST(Scene, ComponentLookupsFollowComponentsAddedDestroyedAndReplaced) {
  Scene scene;
  GameObject& o = scene.CreateObject("o");
  EXPECT_EQ(o.GetComponent<Marker>(), nullptr);
  Marker& first = o.AddComponent<Marker>();
  EXPECT_EQ(o.GetComponent<Marker>(), &first);
  TaggedPart& tagged = o.AddComponent<TaggedPart>();
  for (int twice = 0; twice < 2; ++twice) {
    ASSERT_EQ(o.GetComponent<Tagged>(), static_cast<Tagged*>(&tagged));
    EXPECT_EQ(o.GetComponent<Tagged>()->tag, 7);
  }
  EXPECT_EQ(o.GetComponent<Component>(), &first) << "the first that matches";
  scene.Destroy(first);
  EXPECT_EQ(o.GetComponent<Marker>(), nullptr) << "destroyed, though held until the frame ends";
  EXPECT_EQ(o.GetComponent<Component>(), &tagged);
  scene.Frame(0.01f);
  Marker& second = o.AddComponent<Marker>();
  EXPECT_EQ(o.GetComponent<Marker>(), &second);
  scene.Destroy(o);
  EXPECT_EQ(o.GetComponent<Marker>(), nullptr);
  EXPECT_EQ(o.GetComponent<Tagged>(), nullptr);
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
    // Each system spawns at most once. The added ones are marked as spawned right after creation,
    // or each would add sixteen more at its first input phase.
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
    // The latest spawn comes in the first frame's render phase: 3 calls by then, and 17 systems
    // times 3 phases in the second frame, at least 54 in all against a bound of 51.
    EXPECT_GT(phases, 3 + 3 * 16) << "the added systems run from the next phase on";
  }
}

// Only Start of the per-frame hooks: it never needs a fixed step, an update or a late update.
class StartOnly : public Component {
 public:
  StartOnly(std::vector<std::string>& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

 protected:
  void Start() override { journal_.push_back(tag_ + ":start"); }

 private:
  std::vector<std::string>& journal_;
  std::string tag_;
};

// No hook at all: a marker, a record's anchor.
class Inert : public Component {};

std::vector<std::string> Only(const std::vector<std::string>& journal, const std::string& tag) {
  std::vector<std::string> out;
  for (const std::string& e : journal)
    if (e.rfind(tag + ":", 0) == 0) out.push_back(e.substr(tag.size() + 1));
  return out;
}

TEST(Scene, PhasesWalkOnlyComponentsWithWorkAndKeepTheHookOrder) {
  std::vector<std::string> j;  // outlives the scene, whose teardown still records
  Scene scene;
  scene.CreateObject("a").AddComponent<Recorder>(j, "a");
  scene.CreateObject("s").AddComponent<StartOnly>(j, "s");
  scene.CreateObject("i").AddComponent<Inert>();
  scene.CreateObject("b").AddComponent<Recorder>(j, "b");
  GameObject& pooled = scene.CreateObject("pooled");
  pooled.AddComponent<Recorder>(j, "p");
  pooled.SetActive(false);
  EXPECT_EQ(scene.UpdateCount(), 4u) << "every component that has not started waits for its Start";
  j.clear();
  scene.Frame(0.02f);
  // Start still comes in creation order within the first fixed step, hooks or not.
  EXPECT_EQ(j, (std::vector<std::string>{"a:start", "a:fixed", "s:start", "b:start", "b:fixed", "a:update", "b:update",
                                         "a:late", "b:late"}));
  EXPECT_EQ(scene.FixedUpdateCount(), 2u);
  EXPECT_EQ(scene.UpdateCount(), 2u);
  EXPECT_EQ(scene.LateUpdateCount(), 2u) << "idle and pooled objects cost a frame nothing";
  pooled.SetActive(true);
  EXPECT_EQ(scene.UpdateCount(), 3u);
  j.clear();
  scene.Frame(0.02f);
  EXPECT_EQ(Only(j, "p"), (std::vector<std::string>{"start", "fixed", "update", "late"}));
}

// Most objects leaving at once (a world torn down) and objects switched off and on again in the
// same frame: the phases keep exactly the components still running, each walked once, in order.
TEST(Scene, PhasesKeepTheirOrderWhenMostObjectsLeaveAndOthersComeBack) {
  std::vector<std::string> j;  // outlives the scene, whose teardown still records
  Scene scene;
  std::vector<GameObject*> objects;
  for (int i = 0; i < 40; ++i) {
    objects.push_back(&scene.CreateObject("o" + std::to_string(i)));
    objects.back()->AddComponent<Recorder>(j, std::to_string(i));
  }
  scene.Frame(0.02f);
  for (int i = 0; i < 40; ++i)
    if (i % 10 != 3) scene.Destroy(*objects[static_cast<std::size_t>(i)]);
  objects[13]->SetActive(false);
  objects[13]->SetActive(true);
  objects[23]->SetActive(false);
  EXPECT_EQ(scene.UpdateCount(), 3u);
  j.clear();
  scene.Frame(0.02f);
  std::vector<std::string> updates;
  for (const std::string& e : j)
    if (e.size() > 7 && e.substr(e.size() - 7) == ":update") updates.push_back(e);
  EXPECT_EQ(updates, (std::vector<std::string>{"3:update", "13:update", "33:update"}));
  objects[23]->SetActive(true);
  EXPECT_EQ(scene.UpdateCount(), 4u);
}

TEST(Scene, AnAncestorSwitchedDuringAFrameTakesEffectForTheRestOfIt) {
  std::vector<std::string> j;  // outlives the scene, whose teardown still records
  Scene scene;
  auto& controller = scene.CreateObject("controller").AddComponent<Recorder>(j, "k");
  GameObject& grandparent = scene.CreateObject("grandparent");
  GameObject& parent = scene.CreateObject("parent", &grandparent);
  GameObject& child = scene.CreateObject("child", &parent);
  child.AddComponent<Recorder>(j, "c");
  scene.Frame(0.02f);

  controller.onUpdate = [&] { grandparent.SetActive(false); };
  j.clear();
  scene.Frame(0.02f);
  EXPECT_EQ(Only(j, "c"), (std::vector<std::string>{"fixed", "disable"}));
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_FALSE(child.GetComponent<Recorder>()->IsActiveAndEnabled());

  controller.onUpdate = [&] { grandparent.SetActive(true); };
  j.clear();
  scene.Frame(0.02f);
  EXPECT_EQ(Only(j, "c"), (std::vector<std::string>{"enable", "update", "late"}))
      << "activated ahead of its turn, it updates in the same frame";

  // An inactive parent in between keeps the child out, whatever the grandparent does.
  controller.onUpdate = nullptr;
  parent.SetActive(false);
  grandparent.SetActive(false);
  grandparent.SetActive(true);
  EXPECT_FALSE(child.ActiveInHierarchy());
  j.clear();
  scene.Frame(0.02f);
  EXPECT_TRUE(Only(j, "c").empty());
}

TEST(Scene, ReparentingUnderAnInactiveObjectTakesTheChildOutOfTheFrameWithoutHooks) {
  std::vector<std::string> j;  // outlives the scene, whose teardown still records
  Scene scene;
  GameObject& shelf = scene.CreateObject("shelf");
  shelf.SetActive(false);
  GameObject& unit = scene.CreateObject("unit");
  GameObject& part = scene.CreateObject("part", &unit);
  auto& recorder = part.AddComponent<Recorder>(j, "r");
  scene.Frame(0.02f);

  unit.GetTransform().SetParent(&shelf.GetTransform());
  EXPECT_FALSE(part.ActiveInHierarchy());
  EXPECT_FALSE(recorder.IsActiveAndEnabled());
  j.clear();
  scene.Frame(0.02f);
  EXPECT_TRUE(j.empty()) << "moving an object is not activating it: no hook, and no frame";

  unit.GetTransform().SetParent(nullptr);
  EXPECT_TRUE(part.ActiveInHierarchy());
  scene.Frame(0.02f);
  EXPECT_EQ(Only(j, "r"), (std::vector<std::string>{"fixed", "update", "late"}));
}

TEST(Scene, ComponentsEnabledDisabledOrAddedDuringAPhaseAreWalkedOnceInOrder) {
  std::vector<std::string> j;  // outlives the scene, whose teardown still records
  Scene scene;
  auto& first = scene.CreateObject("first").AddComponent<Recorder>(j, "f");
  auto& later = scene.CreateObject("later").AddComponent<Recorder>(j, "l");
  auto& self = scene.CreateObject("self").AddComponent<Recorder>(j, "s");
  GameObject& host = scene.CreateObject("host");
  scene.Frame(0.02f);

  struct Case {
    const char* what;
    std::function<void()> before, firstUpdate, selfUpdate;
    const char* tag;
    std::vector<std::string> expected;
  } cases[] = {
      {"a later component disabled ahead of its turn is skipped", nullptr, [&] { later.SetEnabled(false); },
       nullptr, "l", {"fixed", "disable"}},
      {"and enabled again ahead of its turn is walked", nullptr, [&] { later.SetEnabled(true); }, nullptr, "l",
       {"enable", "update", "late"}},
      {"an earlier one enabled after its turn waits for the next phase", [&] { first.SetEnabled(false); }, nullptr,
       [&] { first.SetEnabled(true); }, "f", {"enable", "late"}},
      {"a component switching itself off and on is walked once", nullptr, nullptr,
       [&] {
         self.SetEnabled(false);
         self.SetEnabled(true);
       },
       "s", {"fixed", "update", "disable", "enable", "late"}},
      {"one added during the update waits for the next frame", nullptr,
       [&] { host.AddComponent<Recorder>(j, "n"); }, nullptr, "n", {"awake", "enable"}},
  };
  for (const Case& c : cases) {
    if (c.before) c.before();
    first.onUpdate = c.firstUpdate;
    self.onUpdate = c.selfUpdate;
    j.clear();
    scene.Frame(0.02f);
    EXPECT_EQ(Only(j, c.tag), c.expected) << c.what;
  }
  first.onUpdate = nullptr;
  self.onUpdate = nullptr;
  j.clear();
  scene.Frame(0.02f);
  EXPECT_EQ(Only(j, "n"), (std::vector<std::string>{"start", "fixed", "update", "late"}));
}

}  // namespace

namespace {

// Creates objects as it goes away, as a component handing over what it carries may.
class CreatesOnDisable : public engine::Component {
 protected:
  void OnDisable() override {
    for (int i = 0; i < 64; ++i) GetScene().CreateObject("Late");
  }
};

TEST(SceneTeardown, ObjectsCreatedWhileTheSceneGoesAwayGoWithIt) {
  auto scene = std::make_unique<engine::Scene>();
  for (int i = 0; i < 8; ++i) scene->CreateObject("Leaving").AddComponent<CreatesOnDisable>();
  scene->Frame(0.02f);
  scene.reset();  // the sanitizer build catches a list that grew under its walk
  SUCCEED();
}

}  // namespace
