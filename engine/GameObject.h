#pragma once
// A named object of the scene with a transform, components and children. The scene creates and
// destroys game objects; everything else refers to them by Handle.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int Layer() const { return layer_; }
  void SetLayer(int layer);
  Scene& GetScene() const { return scene_; }
  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  GameObject* Parent() const;
  /// A new object of the same scene, made a child of this one.
  GameObject& CreateChild(std::string name);

  bool ActiveSelf() const { return activeSelf_; }
  /// Active itself, with every ancestor active, and not destroyed (kept up to date, not walked).
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  /// Activation cascades: components of this object and its children get OnEnable/OnDisable
  /// as their active-and-enabled state changes. Safe to call from inside any hook.
  void SetActive(bool active);
  bool IsDestroyed() const { return destroyed_; }

  /// Adds a component; its Awake runs now, and OnEnable too when the object is active.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component), Component::FrameHooksOf<T>());
    return ref;
  }
  /// The first live component that is a T, or null. The answer is remembered per type until a
  /// component of this object is added, destroyed or removed, so a lookup made every frame (a
  /// canvas group, a rect, a renderer) costs a short scan rather than a type check per component.
  template <class T>
  T* GetComponent() const {
    const std::type_info* type = &typeid(T);
    for (const Lookup& lookup : lookups_)
      if (lookup.type == type) return static_cast<T*>(lookup.component);
    T* found = nullptr;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) {
        found = t;
        break;
      }
    // An object on its way out keeps nothing: its components go one by one.
    if (!destroyed_) lookups_.push_back({type, const_cast<void*>(static_cast<const void*>(found))});
    return found;
  }
  /// Searches this object, then its children depth first; inactive objects are included.
  template <class T>
  T* GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.Children())
      if (auto* t = child->Owner().GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  /// Finds a direct or indirect child by name ("Body/Head" walks a path).
  GameObject* FindChild(const std::string& path) const;

  void BumpReuse() override;
  Handle<GameObject> GetHandle() { return Handle<GameObject>(this); }

 private:
  friend class Scene;
  friend class Component;
  friend class Transform;  // a new parent can change the active-in-hierarchy state
  void Attach(std::unique_ptr<Component> component, std::uint8_t frameHooks);
  /// Brings every component of this subtree in line with the active-in-hierarchy state.
  void RefreshActiveState();
  /// Recomputes the cached active-in-hierarchy state from the flags and the parent, and that of
  /// the children when it changed, with the components' phase lists. Calls no hook.
  void UpdateActiveInHierarchy();
  /// Drops the remembered lookups; called whenever the set of live components changes.
  void ForgetLookups() const { lookups_.clear(); }

  Scene& scene_;
  std::string name_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  Transform transform_;
  struct Lookup {
    const std::type_info* type;
    void* component;  // the T* found (already adjusted to T), or null
  };
  // Declared before the components so that it outlives them.
  mutable std::vector<Lookup> lookups_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
