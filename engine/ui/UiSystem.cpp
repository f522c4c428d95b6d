/*
 * Turns the canvases of a scene into a draw list, and pointer input into events on their objects.
 * Layout, drawing and hit testing share one parent-first walk that applies layout groups and
 * carries alpha, raycast blocking and the mask rectangle down the tree, so the object drawn last
 * is also the one hit first. Build stores the screen size and main camera, and later hit tests use
 * both. Press state is kept per pointer id from Down until Up or Cancel.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"

namespace engine {

namespace {
// What a subtree inherits from the groups and masks above it.
struct WalkState {
  float alpha = 1.0f;
  bool blocks = true;
  bool clipped = false;
  UiRect clip;
};

// The state is passed by value, so what one child's subtree adds never reaches its siblings. An
// inactive object cuts off its whole subtree. The layout group runs before the visit and the
// descent, so its changes are in place when the children are visited.
template <class F>
void Walk(GameObject& object, WalkState state, const F& visit) {
  if (!object.ActiveSelf()) return;
  if (auto* layout = object.GetComponent<LayoutGroup>(); layout && layout->Enabled()) layout->Apply();
  if (auto* group = object.GetComponent<CanvasGroup>(); group && group->Enabled()) {
    // Alphas multiply down the tree: a group of 0.5 inside another of 0.5 gives 0.25. Once a group
    // stops blocking raycasts, no group below it can turn blocking back on.
    state.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    state.blocks = state.blocks && group->blocksRaycasts;
  }
  visit(object, state);
  // Applied after the visit, so a mask clips the object's descendants but not the object's own
  // graphics. Nested masks narrow the rectangle to their overlap.
  if (auto* mask = object.GetComponent<RectMask>(); mask && mask->Enabled())
    if (auto* rect = object.GetComponent<RectTransform>()) {
      const UiRect r = rect->CanvasRect();
      state.clip = state.clipped ? UiRect::Intersect(state.clip, r) : r;
      state.clipped = true;
    }
  // Children may be deactivated by a visit, never added or removed: copy the list anyway so a
  // handler that reparents cannot invalidate the walk.
  const std::vector<Transform*> children = object.GetTransform().Children();
  for (Transform* child : children) Walk(child->Owner(), state, visit);
}

// Nested canvases draw as part of the canvas above them.
bool IsRootCanvas(const Canvas& canvas) {
  // Starts at the parent, or the canvas would find itself.
  for (const Transform* t = canvas.GetTransform().Parent(); t; t = t->Parent())
    if (t->Owner().GetComponent<Canvas>()) return false;
  return true;
}

// Takes a world canvas's units to world space: canvas space is the root's rectangle around its
// pivot, placed by the canvas object's transform.
glm::mat4 WorldCanvasMatrix(const Canvas& canvas) { return canvas.GetTransform().WorldMatrix(); }

// Climbs towards the root to the nearest object with a live, enabled component that implements
// Handler, so a press on a label inside a button reaches the button.
template <class Handler>
GameObject* FindHandler(GameObject* from) {
  for (GameObject* o = from; o; o = o->Parent())
    for (const auto& c : o->Components())
      if (!c->IsDestroyed() && c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return o;
  return nullptr;
}

// Calls just the first matching component of this one object, without climbing. It returns right
// after the call, so the component list is not iterated further once a handler may have changed
// it.
template <class Handler, class F>
void Send(GameObject* target, const F& call) {
  if (!target) return;
  for (const auto& c : target->Components())
    if (auto* h = dynamic_cast<Handler*>(c.get()); h && !c->IsDestroyed() && c->IsActiveAndEnabled()) {
      call(*h);
      return;
    }
}

// Innermost object first, root last; null gives an empty list.
std::vector<GameObject*> Chain(GameObject* o) {
  std::vector<GameObject*> out;
  for (; o; o = o->Parent()) out.push_back(o);
  return out;
}
}  // namespace

UiSystem::UiSystem() : defaultFont_(std::make_shared<Font>(std::make_unique<BoxGlyphRasterizer>())) {}

void UiSystem::SetDefaultFont(std::shared_ptr<Font> font) {
  // Null is ignored because DefaultFont() dereferences the pointer unchecked; the constructor's
  // box font covers the time before the first call.
  if (font) defaultFont_ = std::move(font);
}

void UiSystem::RegisterIcons(const SpriteLibrary& sprites) {
  for (const std::string& name : sprites.Names())
    if (const Sprite* s = sprites.Find(name)) icons_[name] = *s;
}

const Sprite* UiSystem::FindIcon(std::string_view name) const {
  // The map's transparent comparator takes the string_view directly. The result points into the
  // map, so registering the same name again changes the sprite behind it.
  const auto it = icons_.find(name);
  return it == icons_.end() ? nullptr : &it->second;
}

void UiSystem::SetScreenSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

Camera* UiSystem::ActiveCamera() const {
  if (Camera* c = worldCamera_.Get()) return c;
  return lastMainCamera_.Get();
}

// Gives the root canvases back to front: world canvases, then overlays. Build draws in this order
// and RaycastHit reads it in reverse.
std::vector<Canvas*> UiSystem::SortedCanvases(Scene& scene, Camera* camera) const {
  std::vector<Canvas*> world, overlay;
  scene.ForEachComponent([&](Component& c) {
    auto* canvas = dynamic_cast<Canvas*>(&c);
    if (!canvas || !canvas->IsActiveAndEnabled() || !canvas->Rect() || !IsRootCanvas(*canvas)) return;
    (canvas->CoversScreen() ? overlay : world).push_back(canvas);
  });
  // A stable sort keeps canvases of equal order in the sequence in which the scene lists them.
  std::stable_sort(overlay.begin(), overlay.end(), [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });
  if (camera) {
    const glm::vec3 eye = camera->GetTransform().Position();
    auto distance = [&](const Canvas* c) { return glm::length(c->GetTransform().Position() - eye); };
    // Sort order comes first; within one order the farther canvas is drawn earlier. At distances 5
    // and 12, the one at 12 comes first and the nearer one covers it.
    std::stable_sort(world.begin(), world.end(), [&](const Canvas* a, const Canvas* b) {
      if (a->SortOrder() != b->SortOrder()) return a->SortOrder() < b->SortOrder();
      return distance(a) > distance(b);
    });
  } else {
    // Build and RaycastHit use the camera for world canvases without a null check and rely on this
    // list being empty here.
    world.clear();  // nothing to see them through
  }
  world.insert(world.end(), overlay.begin(), overlay.end());
  return world;
}

void UiSystem::UpdateLayout(Scene& scene) {
  for (Canvas* canvas : SortedCanvases(scene, ActiveCamera())) {
    canvas->FitToScreen(width_, height_);
    // The visitor is empty because the walk itself applies the layout groups.
    Walk(canvas->Owner(), WalkState{}, [](GameObject&, const WalkState&) {});
  }
}

// Appends to the list without clearing it, so a caller that reuses a list between frames must
// clear it first.
void UiSystem::Build(Scene& scene, UiDrawList& list, int width, int height, Camera* mainCamera) {
  SetScreenSize(width, height);
  // Stored before ActiveCamera() runs, which falls back to it when no world camera is set.
  lastMainCamera_ = mainCamera;
  Camera* camera = ActiveCamera();
  for (Canvas* canvas : SortedCanvases(scene, camera)) {
    canvas->FitToScreen(width_, height_);
    const bool overlay = canvas->CoversScreen();
    const float scale = canvas->ScaleFactor();
    glm::mat4 projection;
    if (overlay) {
      const glm::vec2 size = canvas->Rect()->Size();
      projection = glm::ortho(0.0f, size.x, 0.0f, size.y, -1.0f, 1.0f);
    } else {
      projection = camera->ViewProjectionMatrix() * WorldCanvasMatrix(*canvas);
    }
    Walk(canvas->Owner(), WalkState{}, [&](GameObject& object, const WalkState& state) {
      const RectTransform* rect = object.GetComponent<RectTransform>();
      if (!rect || state.alpha <= 0.0f) return;
      glm::mat4 m(0.0f);
      bool haveMatrix = false;
      for (const auto& c : object.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || c->IsDestroyed() || !g->IsActiveAndEnabled()) continue;
        // The matrix is worked out once per object, and not at all for objects without an active
        // graphic.
        if (!haveMatrix) {
          m = rect->CanvasMatrix();
          haveMatrix = true;
        }
        // The scratch geometry is shared by all graphics; without the clear, the previous
        // graphic's triangles would be added again.
        scratch_.Clear();
        g->Populate(scratch_, overlay ? scale : 1.0f);
        const glm::vec4 tint = g->Tint() * glm::vec4(1.0f, 1.0f, 1.0f, state.alpha);
        glm::ivec4 scissor(0);
        // The scissor is in window pixels, and only an overlay has one fixed scale from canvas
        // units to pixels.
        const bool clipped = overlay && state.clipped;
        // The corner rounds down and the size rounds up to whole pixels. At scale 2, a left edge
        // of 3.25 becomes 6 and a width of 10.25 becomes 21.
        if (clipped)
          scissor = glm::ivec4(static_cast<int>(std::floor(state.clip.min.x * scale)), static_cast<int>(std::floor(state.clip.min.y * scale)),
                               static_cast<int>(std::ceil(state.clip.size.x * scale)), static_cast<int>(std::ceil(state.clip.size.y * scale)));
        for (auto& run : scratch_.runs) {
          for (UiVertex& v : run.vertices) {
            // Moving vertices to canvas space here lets all graphics of a canvas share one
            // projection, so Add can merge neighbours with the same texture and clip.
            v.position = glm::vec2(m * glm::vec4(v.position, 0.0f, 1.0f));
            v.color *= tint;
          }
          list.Add(run.texture, projection, clipped, scissor, run.vertices.data(), run.vertices.size());
        }
      }
    });
  }
}

// Fits and walks each canvas before testing it, so hits use the current layout. A canvas with no
// hit lets the pointer through to the one behind; the result is empty when none is hit.
UiSystem::Hit UiSystem::RaycastHit(Scene& scene, const glm::vec2& screen) {
  Camera* camera = ActiveCamera();
  std::vector<Canvas*> canvases = SortedCanvases(scene, camera);
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* canvas = *it;
    canvas->FitToScreen(width_, height_);
    glm::vec2 point;
    if (canvas->CoversScreen()) {
      point = screen / canvas->ScaleFactor();
    } else {
      // Through the camera onto the canvas's plane.
      const Ray ray = camera->ScreenPointToRay(screen);
      const glm::mat4 toWorld = WorldCanvasMatrix(*canvas);
      // In canvas space the canvas is the plane z = 0, so the hit solves o.z + t * d.z = 0: o.z =
      // -10 and d.z = 2 give t = 5. The direction uses w = 0 to leave out the translation.
      const glm::mat4 toCanvas = glm::inverse(toWorld);
      const glm::vec3 o = glm::vec3(toCanvas * glm::vec4(ray.origin, 1.0f));
      const glm::vec3 d = glm::vec3(toCanvas * glm::vec4(ray.direction, 0.0f));
      // A ray parallel to the plane never meets it, and a negative t lies behind the ray's origin.
      if (std::abs(d.z) < 1e-9f) continue;
      const float t = -o.z / d.z;
      if (t < 0.0f) continue;
      point = glm::vec2(o + d * t);
    }
    GameObject* top = nullptr;
    Walk(canvas->Owner(), WalkState{}, [&](GameObject& object, const WalkState& state) {
      // Skips this object only; the walk still goes on to its children.
      if (!state.blocks || (state.clipped && !state.clip.Contains(point))) return;
      const RectTransform* rect = object.GetComponent<RectTransform>();
      if (!rect) return;
      for (const auto& c : object.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && !c->IsDestroyed() && g->IsActiveAndEnabled() && g->RaycastTarget() && rect->ContainsCanvasPoint(point)) {
          top = &object;  // later in the walk draws on top
          return;
        }
      }
    });
    if (top) return {top, canvas, point};
  }
  return {};
}

GameObject* UiSystem::Raycast(Scene& scene, const glm::vec2& screen) { return RaycastHit(scene, screen).object; }

PointerEventData UiSystem::MakeEvent(int id, const Pointer& p, const Hit& hit) const {
  PointerEventData e;
  e.pointerId = id;
  e.position = p.position;
  e.pressPosition = p.pressPosition;
  e.canvasPosition = hit.canvasPoint;
  // At scale 2 one pixel is 0.5 units. Without a canvas the factor is 1.
  e.unitsPerPixel = hit.canvas && hit.canvas->ScaleFactor() > 0.0f ? 1.0f / hit.canvas->ScaleFactor() : 1.0f;
  e.dragging = p.dragging;
  e.pressed = p.pressedGraphic;
  return e;
}

void UiSystem::UpdateHover(int id, Pointer& p, const Hit& hit) {
  GameObject* old = p.hovered.Get();
  if (old == hit.object) return;
  // Going from Root/A/X to Root/B, X and then A exit, B enters, and Root hears nothing.
  const std::vector<GameObject*> before = Chain(old), after = Chain(hit.object);
  const PointerEventData e = MakeEvent(id, p, hit);
  // Objects that both chains share keep the pointer; the rest exit (innermost first) or enter.
  for (GameObject* o : before)
    if (std::find(after.begin(), after.end(), o) == after.end()) Send<PointerExitHandler>(o, [&](auto& h) { h.OnPointerExit(e); });
  for (auto it = after.rbegin(); it != after.rend(); ++it)
    if (std::find(before.begin(), before.end(), *it) == before.end()) Send<PointerEnterHandler>(*it, [&](auto& h) { h.OnPointerEnter(e); });
  p.hovered = hit.object;
}

bool UiSystem::PointerHeldByUi(int id) const {
  // Uses find, so asking about an unknown id creates no entry.
  const auto it = pointers_.find(id);
  return it != pointers_.end() && it->second.down && !it->second.pressedGraphic.IsNull();
}

bool UiSystem::HandlePointer(Scene& scene, const PointerInput& input) {
  Pointer& p = pointers_[input.id];
  // Taken before the stored position is overwritten.
  const glm::vec2 delta = input.position - p.position;
  p.position = input.position;
  const Hit hit = RaycastHit(scene, input.position);

  switch (input.kind) {
    case PointerInput::Kind::Down: {
      UpdateHover(input.id, p, hit);
      p.down = true;
      p.dragging = false;
      p.pressPosition = input.position;
      p.pressedGraphic = hit.object;
      GameObject* down = FindHandler<PointerDownHandler>(hit.object);
      GameObject* click = FindHandler<PointerClickHandler>(hit.object);
      // With no down handler, the click handler stands in as the pressed object, so it can still
      // receive the up event.
      p.pressHandler = down ? down : click;
      p.clickHandler = click;
      p.clickEligible = click != nullptr;
      p.dragHandler = FindHandler<DragHandler>(hit.object);
      PointerEventData e = MakeEvent(input.id, p, hit);
      Send<PointerDownHandler>(down, [&](auto& h) { h.OnPointerDown(e); });
      // Any graphic that was hit claims the press, even when nothing handles it.
      return hit.object != nullptr;
    }
    case PointerInput::Kind::Move: {
      UpdateHover(input.id, p, hit);
      if (!p.down) return false;
      PointerEventData e = MakeEvent(input.id, p, hit);
      e.delta = delta;
      GameObject* drag = p.dragHandler.Get();
      // Measured from the press point, not from the last move. With a threshold of 10, a press at
      // (100, 100) starts dragging at (106, 108).
      if (drag && !p.dragging && glm::length(input.position - p.pressPosition) >= dragThreshold_) {
        p.dragging = true;
        e.dragging = true;
        Send<DragHandler>(drag, [&](auto& h) { h.OnBeginDrag(e); });
        // Another object taking the drag ends the press: no click for the pressed one.
        if (GameObject* press = p.pressHandler.Get(); press && press != drag) {
          Send<PointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(e); });
          // Cleared so that the release does not send a second up event.
          p.pressHandler.Reset();
          p.clickEligible = false;
        }
      }
      // The move that begins the drag also sends its first OnDrag.
      if (p.dragging)
        if (GameObject* d = p.dragHandler.Get()) Send<DragHandler>(d, [&](auto& h) { h.OnDrag(e); });
      return !p.pressedGraphic.IsNull();
    }
    case PointerInput::Kind::Up:
    case PointerInput::Kind::Cancel: {
      // Read before the handles are reset below, as it is the return value.
      const bool held = !p.pressedGraphic.IsNull();
      PointerEventData e = MakeEvent(input.id, p, hit);
      e.delta = delta;
      if (GameObject* press = p.pressHandler.Get()) Send<PointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(e); });
      GameObject* click = p.clickHandler.Get();
      // The release must lead to the same click handler as the press. Pressing a button's label
      // and releasing on its background still clicks; releasing outside it does not.
      if (input.kind == PointerInput::Kind::Up && click && p.clickEligible && FindHandler<PointerClickHandler>(hit.object) == click)
        Send<PointerClickHandler>(click, [&](auto& h) { h.OnPointerClick(e); });
      if (p.dragging)
        if (GameObject* d = p.dragHandler.Get()) Send<DragHandler>(d, [&](auto& h) { h.OnEndDrag(e); });
      p.down = false;
      p.dragging = false;
      p.pressedGraphic.Reset();
      p.pressHandler.Reset();
      p.clickHandler.Reset();
      p.dragHandler.Reset();
      // A finger that lifts leaves whatever it was over; the mouse stays where it is.
      if (input.id != PointerInput::kMouse || input.kind == PointerInput::Kind::Cancel) {
        // An empty hit makes every hovered object exit. This must come before the erase, which
        // destroys the entry p refers to.
        UpdateHover(input.id, p, Hit{});
        pointers_.erase(input.id);
      }
      return held;
    }
  }
  return false;
}

}  // namespace engine
