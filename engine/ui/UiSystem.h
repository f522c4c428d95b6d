#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Handle.h"
#include "engine/Scene.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/Font.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiRect.h"
#include "engine/render/Camera.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;

// The UI canvases of a scene: lays them out, hit-tests pointers against their graphics and sends
// the pointer events, and builds the draw list the render system hands to the backend after the
// 3D views. Headless: nothing here needs a window, so screens are tested without one.
class UiSystem : public SceneSystem {
 public:
  UiSystem();

  /// The font of texts without one (a box font until the platform installs a real typeface).
  Font& DefaultFont() const { return *defaultFont_; }
  std::shared_ptr<Font> DefaultFontPtr() const { return defaultFont_; }
  void SetDefaultFont(std::shared_ptr<Font> font);
  /// Inline icons for <icon=name> tags.
  void RegisterIcon(const std::string& name, Sprite sprite) { icons_[name] = std::move(sprite); }
  /// Registers every drawn sprite of the library as an icon of the same name.
  void RegisterIcons(const class SpriteLibrary& sprites);
  const Sprite* FindIcon(std::string_view name) const;

  /// Pixels a pressed pointer must move before a drag begins.
  float DragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

  /// Window size in pixels (the render system's viewport); overlay canvases fit it.
  void SetScreenSize(int width, int height);
  /// Camera for world canvases and their hit tests (the render system's main camera if unset).
  void SetWorldCamera(Camera* camera) { worldCamera_ = camera; }

  /// Sends the events of one pointer input. True when it went down on (or is held by) a UI
  /// graphic that catches pointers, so the game ignores it.
  bool HandlePointer(Scene& scene, const PointerInput& input);
  /// True while the pointer `id` is held on the UI (a press that began over a graphic).
  bool PointerHeldByUi(int id) const;
  /// The topmost graphic's object under a window point, or null.
  GameObject* Raycast(Scene& scene, const glm::vec2& screen);
  /// Lays out every canvas (done before drawing and before each hit test).
  void UpdateLayout(Scene& scene);

  /// Fills `list` with every visible canvas, world canvases first.
  void Build(Scene& scene, UiDrawList& list, int width, int height, Camera* mainCamera);

 private:
  struct Pointer {
    bool down = false;
    bool dragging = false;
    bool clickEligible = false;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    Handle<GameObject> hovered;
    Handle<GameObject> pressedGraphic;
    Handle<GameObject> pressHandler;
    Handle<GameObject> clickHandler;
    Handle<GameObject> dragHandler;
  };
  struct Hit {
    GameObject* object = nullptr;
    Canvas* canvas = nullptr;
    glm::vec2 canvasPoint{0.0f};
  };
  std::vector<Canvas*> SortedCanvases(Scene& scene, Camera* camera) const;
  Hit RaycastHit(Scene& scene, const glm::vec2& screen);
  PointerEventData MakeEvent(int id, const Pointer& p, const Hit& hit) const;
  void UpdateHover(int id, Pointer& p, const Hit& hit);
  Camera* ActiveCamera() const;

  std::shared_ptr<Font> defaultFont_;
  std::map<std::string, Sprite, std::less<>> icons_;
  std::map<int, Pointer> pointers_;
  float dragThreshold_ = 10.0f;
  int width_ = 540;
  int height_ = 960;
  Handle<Camera> worldCamera_;
  Handle<Camera> lastMainCamera_;
  UiGeometry scratch_;
};

}  // namespace engine
