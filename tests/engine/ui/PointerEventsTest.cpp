/*
 * Feeds pointer input to the UI and checks which object is hit and which events arrive in what
 * order. Most tests call UiSystem::HandlePointer directly through Send, and Recorder and Dragger
 * components append to the fixture's one log. The joystick test instead queues input in
 * InputSystem and runs whole scene frames, so that the UI gets its chance at a press before the
 * joystick does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Records every pointer event it receives, by name.
class Recorder : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public PointerEnterHandler,
                 public PointerExitHandler {
 public:
  // Must be set before the first event, since the handlers use it unchecked; Record does that.
  std::vector<std::string>* log = nullptr;
  std::string name;
  void OnPointerDown(const PointerEventData&) override { log->push_back(name + ":down"); }
  void OnPointerUp(const PointerEventData&) override { log->push_back(name + ":up"); }
  void OnPointerClick(const PointerEventData&) override { log->push_back(name + ":click"); }
  void OnPointerEnter(const PointerEventData&) override { log->push_back(name + ":enter"); }
  void OnPointerExit(const PointerEventData&) override { log->push_back(name + ":exit"); }
};

// Logs only the start and end of a drag and sums the movement, so the expected log does not depend
// on how many moves were sent.
class Dragger : public Component, public DragHandler {
 public:
  std::vector<std::string>* log = nullptr;
  glm::vec2 moved{0.0f};
  void OnBeginDrag(const PointerEventData&) override { log->push_back("drag:begin"); }
  void OnDrag(const PointerEventData& e) override { moved += e.delta; }
  void OnEndDrag(const PointerEventData&) override { log->push_back("drag:end"); }
};

// A 1080 × 1920 canvas on a screen of the same size (one pixel per unit).
struct PointerFixture : ::testing::Test {
  // Declared first because the systems and the root object are created from it.
  Scene scene;
  InputSystem& input = scene.AddSystem<InputSystem>();
  UiSystem& ui = scene.AddSystem<UiSystem>();
  GameObject& root = scene.CreateObject("Canvas");
  std::vector<std::string> log;

  PointerFixture() {
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();
    ui.SetScreenSize(1080, 1920);
    input.SetScreenSize(1080, 1920);
  }
  // The Image is what makes the object hittable; the canvas root has none, so a miss gives
  // nullptr.
  GameObject& Box(const std::string& name, GameObject& parent, glm::vec2 min, glm::vec2 size) {
    GameObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<RectTransform>().Place({0, 0}, {0, 0}, {0, 0}, min, size);
    o.AddComponent<Image>();
    return o;
  }
  // Names the recorder after its object, so log entries read like "front:click".
  Recorder& Record(GameObject& o) {
    auto& r = o.AddComponent<Recorder>();
    r.log = &log;
    r.name = o.Name();
    return r;
  }
  // Goes straight to the UI, so no frame has to run before the result can be checked.
  void Send(PointerInput::Kind kind, glm::vec2 at, int id = PointerInput::kMouse) { ui.HandlePointer(scene, {kind, id, at}); }
  void Tap(glm::vec2 at, int id = 0) {
    Send(PointerInput::Kind::Down, at, id);
    Send(PointerInput::Kind::Up, at, id);
  }
};

TEST_F(PointerFixture, TapClicksAndSlidingOffDoesNot) {
  Record(Box("a", root, {100, 100}, {200, 200}));
  Tap({150, 150});
  // The click follows the release, and the exit comes last because a lifted finger no longer
  // hovers over anything.
  EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:down", "a:up", "a:click", "a:exit"}));
  log.clear();
  Send(PointerInput::Kind::Down, {150, 150}, 0);
  Send(PointerInput::Kind::Move, {500, 500}, 0);
  Send(PointerInput::Kind::Up, {500, 500}, 0);
  // The exit comes with the move, yet the release still goes to the object that took the press.
  EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:down", "a:exit", "a:up"})) << "released elsewhere: no click";
}

TEST_F(PointerFixture, TopmostTargetWinsAndEventsBubbleToTheHandler) {
  GameObject& back = Box("back", root, {0, 0}, {1080, 1920});
  Record(back);
  GameObject& front = Box("front", root, {100, 100}, {200, 200});
  // Covers 110 to 160 on both axes, since its offset is added to front's, so (120, 120) falls
  // inside it.
  GameObject& icon = Box("icon", front, {10, 10}, {50, 50});  // no handler of its own
  Record(front);
  EXPECT_EQ(ui.Raycast(scene, {120, 120}), &icon);
  Tap({120, 120});
  // The icon is hit but has no handler, so the event goes up to its parent. The full-screen back
  // lies under the same point and must hear nothing.
  EXPECT_NE(std::find(log.begin(), log.end(), "front:click"), log.end());
  EXPECT_EQ(std::find(log.begin(), log.end(), "back:click"), log.end());

  // A higher sort order draws above; a group that does not block lets the pointer through.
  GameObject& top = scene.CreateObject("Top canvas");
  top.AddComponent<RectTransform>();
  top.AddComponent<Canvas>().SetSortOrder(5);
  GameObject& cover = Box("cover", top, {0, 0}, {400, 400});
  EXPECT_EQ(ui.Raycast(scene, {120, 120}), &cover);
  cover.AddComponent<CanvasGroup>().blocksRaycasts = false;
  EXPECT_EQ(ui.Raycast(scene, {120, 120}), &icon);
  // Unlike the group, this switches off only the one image, and the hit falls to its parent front.
  icon.GetComponent<Image>()->SetRaycastTarget(false);
  EXPECT_EQ(ui.Raycast(scene, {120, 120}), &front);
}

TEST_F(PointerFixture, MasksClipHitsAndInactiveObjectsAreSkipped) {
  GameObject& viewport = Box("viewport", root, {0, 0}, {300, 300});
  viewport.AddComponent<RectMask>();
  GameObject& content = Box("content", viewport, {0, 0}, {300, 900});
  // The content reaches up to y = 900, but the viewport that masks it ends at 300.
  EXPECT_EQ(ui.Raycast(scene, {100, 800}), nullptr) << "outside the mask";
  EXPECT_EQ(ui.Raycast(scene, {100, 100}), &content);
  content.SetActive(false);
  EXPECT_EQ(ui.Raycast(scene, {100, 100}), &viewport);
}

TEST_F(PointerFixture, DragPastTheThresholdTakesThePressFromAnotherHandler) {
  GameObject& list = Box("list", root, {0, 0}, {600, 600});
  auto& dragger = list.AddComponent<Dragger>();
  dragger.log = &log;
  Record(Box("item", list, {100, 100}, {100, 100}));
  Send(PointerInput::Kind::Down, {150, 150}, 0);
  Send(PointerInput::Kind::Move, {155, 150}, 0);  // under the threshold
  EXPECT_EQ(std::find(log.begin(), log.end(), "drag:begin"), log.end());
  // 30 pixels from the press, enough to start the drag. The list, the item's parent, is the one
  // with a drag handler.
  Send(PointerInput::Kind::Move, {150, 180}, 0);
  Send(PointerInput::Kind::Move, {150, 190}, 0);
  Send(PointerInput::Kind::Up, {150, 190}, 0);
  // The item gets its release as soon as the drag begins and never a click. Its exit waits for the
  // finger to lift, because (150, 190) is still inside it.
  EXPECT_EQ(log, (std::vector<std::string>{"item:enter", "item:down", "drag:begin", "item:up", "drag:end", "item:exit"}));
  // (150, 180) - (155, 150) = (-5, 30), then (0, 10). The first move of 5 pixels is not counted.
  EXPECT_EQ(dragger.moved, glm::vec2(-5, 40)) << "the moves from the one that began the drag";
}

TEST_F(PointerFixture, ButtonsClickOnlyWhenInteractable) {
  GameObject& o = Box("button", root, {100, 100}, {200, 100});
  auto& button = o.AddComponent<Button>();
  int clicks = 0;
  button.AddListener([&] { ++clicks; });
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  // The group sits on the canvas root, so it disables the button from two levels of settings: its
  // own flag and the group's must both allow a click.
  auto& group = root.AddComponent<CanvasGroup>();
  group.interactable = false;
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button.CurrentState(), Button::State::Disabled);
  group.interactable = true;
  button.SetInteractable(false);
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  button.SetInteractable(true);
  // Press and release are sent apart here so that the pressed state and tint can be checked in
  // between.
  Send(PointerInput::Kind::Down, {150, 150}, 0);
  EXPECT_EQ(button.CurrentState(), Button::State::Pressed);
  EXPECT_EQ(o.GetComponent<Image>()->Tint(), button.colors.pressed);
  Send(PointerInput::Kind::Up, {150, 150}, 0);
  EXPECT_EQ(clicks, 2);
}

TEST_F(PointerFixture, JoystickTakesPressesTheUiDoesNotCatch) {
  Box("hud button", root, {0, 1700}, {200, 200});
  // 0.15 × 1080 = 162 pixels of reach.
  input.PushPointer({PointerInput::Kind::Down, 7, {100, 1800}});
  // 300 pixels is well past full reach, so only the HUD catching the press can keep the joystick
  // idle.
  input.PushPointer({PointerInput::Kind::Move, 7, {400, 1800}});
  scene.Frame(0.016f);
  EXPECT_FALSE(input.Joystick().Pressed()) << "the press landed on the HUD";

  input.PushPointer({PointerInput::Kind::Up, 7, {400, 1800}});
  // Finger 7 is lifted first, so this is a fresh press on an empty part of the canvas.
  input.PushPointer({PointerInput::Kind::Down, 3, {500, 500}});
  input.PushPointer({PointerInput::Kind::Move, 3, {500 + 81, 500}});
  input.PushPointer({PointerInput::Kind::Down, 4, {900, 900}});  // a second finger does not take over
  scene.Frame(0.016f);
  EXPECT_TRUE(input.Joystick().Pressed());
  // 81 of 162 pixels is half reach. Finger 4 would have given 0, as it has not moved.
  EXPECT_NEAR(input.Joystick().Direction().x, 0.5f, 1e-4f);
  input.PushPointer({PointerInput::Kind::Move, 3, {500, 500 - 1000}});
  scene.Frame(0.016f);
  EXPECT_NEAR(input.Joystick().Magnitude(), 1.0f, 1e-4f) << "clamped at full reach";
  EXPECT_LT(input.Joystick().Direction().y, -0.99f);
  input.PushPointer({PointerInput::Kind::Up, 3, {500, -500}});
  // Finger 4 is still down, yet with finger 3 gone the joystick is not pressed and the keys set
  // the direction.
  input.SetKey(InputSystem::Key::Up, true);
  input.SetKey(InputSystem::Key::Right, true);
  scene.Frame(0.016f);
  EXPECT_FALSE(input.Joystick().Pressed());
  // (1, 1) scaled to length 1 gives 1 / √2 on each axis.
  EXPECT_NEAR(input.Joystick().Direction().x, 0.7071f, 1e-3f) << "keys steer, diagonals not faster";
  EXPECT_NEAR(input.Joystick().Direction().y, 0.7071f, 1e-3f);
}

}  // namespace
}  // namespace engine
