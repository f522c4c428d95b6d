#pragma once
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

// A clickable element: calls its listeners on click while interactable (itself and every canvas
// group above it), and tints its target graphic for the normal, highlighted, pressed and disabled
// states. A press that slides off and is released elsewhere does not click.
class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler,
               public PointerEnterHandler,
               public PointerExitHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  /// Its own flag and every canvas group above it.
  bool IsInteractable() const;
  /// Listeners are called in the order they were added.
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  /// Calls the listeners as a click would (when interactable).
  void Click();

  /// The graphic whose colour shows the state (default: a graphic on the same object).
  void SetTargetGraphic(Graphic* graphic) { target_ = graphic; }
  struct Colors {
    glm::vec4 normal{1.0f};
    glm::vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
  };
  Colors colors;
  State CurrentState() const;
  /// Multiplier the target graphic's colour is drawn with in the current state.
  glm::vec4 StateTint() const;

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;

 protected:
  void LateUpdate() override { ApplyTint(); }
  void OnDisable() override;

 private:
  Graphic* Target() const;
  void ApplyTint();

  bool interactable_ = true;
  bool pressed_ = false;
  bool hovered_ = false;
  Graphic* target_ = nullptr;
  std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
