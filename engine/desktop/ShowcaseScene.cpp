/*
 * Fills a scene in one pass: camera, sun, masked ground, a table of models, a health bar over the
 * creature and a screen canvas with a panel, a ring and a joystick. Later steps use earlier ones,
 * since the health bar copies the camera's rotation and the joystick driver needs the hero found
 * among the placed models. After the build, two things change the scene: the driver's per-frame
 * Update moves the hero and the stick, and the button's listener counts clicks and advances the
 * progress bar.
 */
#include "engine/desktop/ShowcaseScene.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {
// Walks the hero with the joystick (drag anywhere, or arrows/WASD) and draws the stick where the
// finger went down.
class ShowcaseDriver : public Component {
 public:
  // May stay null when the hero's model was not available; the stick is then still drawn but moves
  // nobody.
  GameObject* hero = nullptr;
  RectTransform* base = nullptr;
  RectTransform* knob = nullptr;

 protected:
  // Reads the joystick in screen pixels and writes the stick's rectangles in canvas units, then
  // moves and turns the hero. Nothing happens without an input system or either rectangle.
  void Update() override {
    auto* input = GetScene().GetSystem<InputSystem>();
    if (!input || !base || !knob) return;
    const VirtualJoystick& stick = input->Joystick();
    base->Owner().SetActive(stick.Pressed());
    const Canvas* canvas = base->GetCanvas();
    // Pixels to canvas units. At a scale factor of 2 the unit is 0.5, so a stick radius of 100
    // pixels gives a base 100 units wide. A missing canvas or a zero factor falls back to 1, which
    // avoids dividing by zero.
    const float unit = canvas && canvas->ScaleFactor() > 0.0f ? 1.0f / canvas->ScaleFactor() : 1.0f;
    base->SetAnchoredPosition(stick.Origin() * unit);
    base->SetSizeDelta(glm::vec2(stick.Radius() * 2.0f * unit));
    // The knob is a child anchored at the base's centre, so it takes the offset from the origin
    // and not the screen position.
    knob->SetAnchoredPosition((stick.Knob() - stick.Origin()) * unit);
    const glm::vec2 d = stick.Direction();
    // Tiny deflections are ignored, so the hero keeps its last facing when the stick is let go.
    if (hero && glm::length(d) > 0.05f) {
      // Screen up is +z on the ground; the model faces -z.
      Transform& t = hero->GetTransform();
      // A direction of length 1 moves 5 units per second whatever the frame rate; at 0.1 s per
      // frame that is 0.5 units.
      t.SetPosition(t.Position() + glm::vec3(d.x, 0.0f, d.y) * 5.0f * GetTime().DeltaTime());
      // Both parts are negated because the model looks along -z at yaw 0. Moving right, (1, 0),
      // gives -90 degrees; moving up, (0, 1), gives a half turn.
      t.SetEulerAngles({0.0f, glm::degrees(std::atan2(-d.x, -d.y)), 0.0f});
    }
  }
};

// Adds the RectTransform at once, so callers can fetch it with GetComponent and use the pointer
// unchecked.
GameObject& UiObject(Scene& scene, const std::string& name, GameObject& parent) {
  GameObject& o = scene.CreateObject(name, &parent);
  o.AddComponent<RectTransform>();
  return o;
}
}  // namespace

// The button's listener keeps the address of `out`, so that struct must stay in place for as long
// as the button can be clicked. Models are appended to out.models without clearing it first.
void BuildShowcaseScene(Scene& scene, ModelLibrary& models, ShowcaseScene& out) {
  GameObject& cam = scene.CreateObject("Main Camera");
  cam.GetTransform().SetPosition({0.0f, 13.0f, -13.0f});
  cam.GetTransform().SetEulerAngles({42.0f, 0.0f, 0.0f});
  auto& camera = cam.AddComponent<Camera>();
  camera.SetFieldOfView(50.0f);
  camera.SetClearColor({0.53f, 0.75f, 0.92f, 1.0f});
  out.camera = &cam;

  GameObject& sun = scene.CreateObject("Sun");
  sun.GetTransform().SetEulerAngles({55.0f, -35.0f, 0.0f});
  sun.AddComponent<DirectionalLight>();

  {
    GameObject& ground = scene.CreateObject("Ground");
    MeshBuilder b;
    // The path added next lies 0.01 above this plane; at equal height the two would flicker
    // against each other in the depth test.
    b.Add(MeshBuilder::Shape::Plane, glm::scale(glm::mat4(1.0f), glm::vec3(40.0f, 1.0f, 40.0f)), glm::vec4(0.48f, 0.68f, 0.32f, 1.0f));
    // A sandy path through the middle, so depth reads at a glance.
    b.Add(MeshBuilder::Shape::Plane, glm::translate(glm::mat4(1.0f), {0.0f, 0.01f, 0.0f}) * glm::scale(glm::mat4(1.0f), {3.0f, 1.0f, 40.0f}),
          glm::vec4(0.82f, 0.72f, 0.5f, 1.0f));
    auto groundMaterial = std::make_shared<Material>("Ground");
    // The explored part of the island is lit; the rest waits in the dim.
    groundMaterial->SetFloat("_RadialMask", 1.0f);
    groundMaterial->SetColor("_EdgeColor", {1.0f, 0.85f, 0.4f, 0.6f});
    groundMaterial->SetFloat("_EdgePower", 0.25f);
    ground.AddComponent<MeshRenderer>(b.Build(), groundMaterial);
    if (auto* render = scene.GetSystem<RenderSystem>()) {
      // Positions and radii pair up by index, so both lists need the same length and order. The
      // first circle, centred at z = 1 with radius 8.5, reaches z = 9.5, exactly the centre of the
      // second one around the portal. Resource13 at (-6.5, 8) lies outside both.
      render->Globals().SetVectorArray("GlobalPositions", {{0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 9.5f, 0.0f}});
      render->Globals().SetFloatArray("GlobalRadiuses", {8.5f, 3.5f});
    }
  }

  struct Placed {
    // Used as the mesh key and also as the name of the object and its material.
    const char* key;
    glm::vec3 at;
    float yaw;
  };
  static const Placed kModels[] = {
      {"Resource1", {-5.5f, 0, 4.5f}, 0},   {"Resource5", {-3.2f, 0, 6.5f}, 20},  {"Resource3", {-5.0f, 0, 0.5f}, 30},
      {"Resource4", {-4.5f, 0, -2.5f}, 0},  {"Resource16", {-2.0f, 0, -5.0f}, 0}, {"Room1", {4.8f, 0, 4.0f}, 180},
      {"Outpost2", {5.0f, 0, -0.5f}, 0},    {"Portal1", {0.0f, 0, 9.0f}, 180},    {"Farm1", {5.0f, 0, -4.5f}, 0},
      {"Tool2", {0.0f, 0, 0.0f}, 15},       {"Creature2", {-2.2f, 0, 2.0f}, 140}, {"PickableChest4", {2.2f, 0, -2.5f}, 200},
      {"Resource13", {-6.5f, 0, 8.0f}, 0},  {"Tool13", {1.5f, 0, -6.0f}, -35},   {"Minion1", {2.5f, 0, 2.0f}, 20},
  };
  for (const Placed& p : kModels) {
    auto mesh = models.GetMesh(p.key);
    if (!mesh) continue;
    GameObject& o = scene.CreateObject(p.key);
    o.GetTransform().SetPosition(p.at);
    o.GetTransform().SetEulerAngles({0.0f, p.yaw, 0.0f});
    auto& r = o.AddComponent<MeshRenderer>(
        mesh, std::make_shared<Material>(p.key, models.IsTransparent(p.key) ? Material::Queue::Transparent : Material::Queue::Opaque));
    r.SetCastsShadow(true);
    r.SetShadowRadius(models.ShadowRadius(p.key));
    out.models.push_back(&o);
  }
  GameObject* hero = nullptr;
  GameObject* creature = nullptr;
  // Looked up by name because skipped meshes shift the positions in the list. Either pointer can
  // remain null.
  for (GameObject* m : out.models) {
    if (m->Name() == "Tool2") hero = m;  // an evolver's model is its tool's key
    if (m->Name() == "Creature2") creature = m;
  }

  // Inline icons come from the sprite recipes; plain stand-ins when those were not loaded.
  UiSystem* ui = scene.GetSystem<UiSystem>();
  // Registered only when absent, so an icon already loaded is not replaced.
  if (ui && !ui->FindIcon("coin")) ui->RegisterIcon("coin", Sprite::Disc(24, {255, 202, 40, 255}));
  if (ui && !ui->FindIcon("star"))
    if (auto star = ui->DefaultFont().GlyphBitmap(U'\u2605', 48)) ui->RegisterIcon("star", Sprite::Whole(star));
  // Returns a copy of the loaded icon or the given fallback, so it also works without a UI system.
  auto sprite = [&](const char* name, Sprite fallback) {
    const Sprite* s = ui ? ui->FindIcon(name) : nullptr;
    return s ? *s : fallback;
  };

  // A world-space bar over the creature, turned to face the camera.
  if (creature) {
    // Two units above the creature's origin, kept unless the Anchor call writes another point; its
    // result is not checked.
    glm::vec3 anchor(0.0f, 2.0f, 0.0f);
    models.Anchor("Creature2", "bar", anchor);
    GameObject& barCanvas = scene.CreateObject("Creature bar", creature);
    barCanvas.AddComponent<RectTransform>().SetSizeDelta({140.0f, 22.0f});
    barCanvas.AddComponent<Canvas>().SetMode(CanvasRenderMode::WorldSpace);
    barCanvas.GetTransform().SetLocalPosition(anchor);
    // Brings canvas units down to world size: 140 by 22 becomes 1.4 by 0.22 under an unscaled
    // parent.
    barCanvas.GetTransform().SetLocalScale(glm::vec3(0.01f));
    // Copies the camera's world rotation, since the parent creature is itself turned by 140
    // degrees. It is set once and does not follow later turns of either object.
    barCanvas.GetTransform().SetRotation(cam.GetTransform().Rotation());
    auto& back = barCanvas.AddComponent<Image>();
    back.SetColor({0.1f, 0.1f, 0.1f, 0.85f});
    GameObject& fill = UiObject(scene, "Health", barCanvas);
    fill.GetComponent<RectTransform>()->Stretch(3.0f);
    auto& health = fill.AddComponent<Image>();
    health.SetType(Image::Type::Filled);
    health.SetFillAmount(0.6f);
    health.SetColor({0.9f, 0.2f, 0.2f, 1.0f});
  }

  // The UI: a panel at the top with a title in both languages, a progress bar, a ring and a button.
  GameObject& root = scene.CreateObject("Canvas");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>().SetSortOrder(10);

  GameObject& panel = UiObject(scene, "Panel", root);
  // The anchors span 5% to 95% of the parent's width and the width delta is 0, so a 1000-unit
  // canvas gives a 900-unit panel. It is 420 high and hangs 60 below the top edge.
  panel.GetComponent<RectTransform>()->Place({0.05f, 1.0f}, {0.95f, 1.0f}, {0.5f, 1.0f}, {0.0f, -60.0f}, {0.0f, 420.0f});
  auto& panelImage = panel.AddComponent<Image>();
  panelImage.SetSprite(sprite("panel", Sprite::RoundedBox(24)));
  panelImage.SetType(Image::Type::Sliced);
  panelImage.SetColor({0.1f, 0.12f, 0.2f, 0.82f});
  auto& column = panel.AddComponent<LayoutGroup>();
  column.kind = LayoutGroup::Kind::Vertical;
  column.paddingLeft = column.paddingRight = 40.0f;
  column.paddingTop = 30.0f;
  column.spacing = {0.0f, 16.0f};
  column.controlChildWidth = column.expandChildWidth = true;
  // Children keep their own heights, while their widths come from the column, which is why they
  // are given a width of 0. The heights 96, 72, 48 and 100 plus three gaps of 16 and the top
  // padding of 30 make 394, which fits the panel's 420; a further row needs a taller panel.
  column.controlChildHeight = false;

  GameObject& zh = UiObject(scene, "Title zh", panel);
  zh.GetComponent<RectTransform>()->SetSizeDelta({0.0f, 96.0f});
  out.chinese = &zh.AddComponent<Text>();
  out.chinese->SetText("石器时代：收集木材和石头");
  out.chinese->SetFontSize(64.0f);
  out.chinese->SetAlignment(TextAnchor::MiddleCenter);
  out.chinese->SetColor({1.0f, 0.93f, 0.6f, 1.0f});
  out.chinese->SetOutline(true, {0.2f, 0.1f, 0.0f, 1.0f}, 3.0f);

  GameObject& en = UiObject(scene, "Title en", panel);
  en.GetComponent<RectTransform>()->SetSizeDelta({0.0f, 72.0f});
  out.english = &en.AddComponent<Text>();
  out.english->SetText("Stone Age: <icon=wood> <color=#9ccc65>wood</color> and <icon=stone> <color=#b0bec5>stone</color> <icon=coin>");
  out.english->SetFontSize(46.0f);
  out.english->SetAlignment(TextAnchor::MiddleCenter);

  GameObject& barBack = UiObject(scene, "Bar", panel);
  barBack.GetComponent<RectTransform>()->SetSizeDelta({0.0f, 48.0f});
  auto& back = barBack.AddComponent<Image>();
  back.SetSprite(Sprite::RoundedBox(12));
  back.SetType(Image::Type::Sliced);
  back.SetColor({0.0f, 0.0f, 0.0f, 0.5f});
  GameObject& barFill = UiObject(scene, "Fill", barBack);
  barFill.GetComponent<RectTransform>()->Stretch(6.0f);
  out.bar = &barFill.AddComponent<Image>();
  out.bar->SetType(Image::Type::Filled);
  out.bar->SetFillMethod(Image::FillMethod::Horizontal);
  out.bar->SetFillAmount(0.65f);
  out.bar->SetColor({0.4f, 0.8f, 0.3f, 1.0f});
  out.bar->SetRaycastTarget(false);

  GameObject& buttonObject = UiObject(scene, "Button", panel);
  buttonObject.GetComponent<RectTransform>()->SetSizeDelta({0.0f, 100.0f});
  auto& buttonImage = buttonObject.AddComponent<Image>();
  buttonImage.SetSprite(sprite("button", Sprite::RoundedBox(20)));
  buttonImage.SetType(Image::Type::Sliced);
  buttonImage.SetColor({0.98f, 0.62f, 0.16f, 1.0f});
  out.button = &buttonObject.AddComponent<Button>();
  ShowcaseScene* self = &out;
  out.button->AddListener([self] {
    ++self->clicks;
    // The modulus sits just above 1 so that a full bar can be shown: 0.9 goes to 1.0 and stays
    // there, while the next click gives 1.1, which wraps to about 0.1.
    if (self->bar) self->bar->SetFillAmount(std::fmod(self->bar->FillAmount() + 0.1f, 1.0001f));
  });
  GameObject& label = UiObject(scene, "Label", buttonObject);
  label.GetComponent<RectTransform>()->Stretch();
  auto& labelText = label.AddComponent<Text>();
  labelText.SetText("<icon=star> 开始 Start");
  labelText.SetFontSize(48.0f);
  labelText.SetColor({1.0f, 1.0f, 1.0f, 1.0f});
  labelText.SetOutline(true, {0.45f, 0.2f, 0.0f, 1.0f}, 2.0f);

  GameObject& ring = UiObject(scene, "Ring", root);
  // Anchor and pivot are both the bottom right corner, so the offset is the ring's margin: 50 from
  // the right, 60 from the bottom.
  ring.GetComponent<RectTransform>()->Place({1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, {-50.0f, 60.0f}, {180.0f, 180.0f});
  out.ring = &ring.AddComponent<Image>();
  out.ring->SetSprite(Sprite::Disc(64));
  out.ring->SetType(Image::Type::Filled);
  out.ring->SetFillMethod(Image::FillMethod::Radial360);
  out.ring->SetFillOrigin(2);
  out.ring->SetFillAmount(0.7f);
  out.ring->SetColor({0.3f, 0.75f, 1.0f, 0.9f});

  // The on-screen joystick, shown while a press steers.
  GameObject& stickBase = UiObject(scene, "Joystick", root);
  auto* baseRect = stickBase.GetComponent<RectTransform>();
  // Anchored at the bottom left with a centred pivot, so the scaled press position can be used
  // directly and the stick is centred on it. The driver overwrites this size on each update.
  baseRect->Place({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {200, 200});
  auto& baseImage = stickBase.AddComponent<Image>();
  baseImage.SetSprite(Sprite::Disc(64));
  baseImage.SetColor({1.0f, 1.0f, 1.0f, 0.25f});
  baseImage.SetRaycastTarget(false);
  GameObject& stickKnob = UiObject(scene, "Knob", stickBase);
  auto* knobRect = stickKnob.GetComponent<RectTransform>();
  knobRect->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {90, 90});
  auto& knobImage = stickKnob.AddComponent<Image>();
  knobImage.SetSprite(Sprite::Disc(32));
  knobImage.SetColor({1.0f, 1.0f, 1.0f, 0.7f});
  knobImage.SetRaycastTarget(false);
  stickBase.SetActive(false);
  // Placed on the canvas root and not on the stick, because the driver switches the stick's object
  // on and off.
  auto& driver = root.AddComponent<ShowcaseDriver>();
  driver.hero = hero;
  driver.base = baseRect;
  driver.knob = knobRect;
}

}  // namespace engine
