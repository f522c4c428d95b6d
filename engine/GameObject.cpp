#include "engine/GameObject.h"

#include "engine/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  // A component's destructor that looks up a sibling finds only what is still there, never a
  // remembered sibling already gone.
  destroyed_ = true;
  ForgetLookups();
}

GameObject& GameObject::CreateChild(std::string name) { return scene_.CreateObject(std::move(name), this); }

GameObject* GameObject::Parent() const {
  Transform* p = transform_.Parent();
  return p ? &p->Owner() : nullptr;
}

void GameObject::SetLayer(int layer) {
  if (layer_ == layer) return;
  layer_ = layer;
  scene_.NoteLayerChange();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // The whole subtree's state is settled before any hook runs, so a hook sees every object as it is.
  UpdateActiveInHierarchy();
  RefreshActiveState();
}

void GameObject::UpdateActiveInHierarchy() {
  const GameObject* parent = Parent();
  const bool active = activeSelf_ && !destroyed_ && (!parent || parent->activeInHierarchy_);
  if (active == activeInHierarchy_) return;
  activeInHierarchy_ = active;
  for (auto& c : components_) c->RefreshState();
  for (Transform* child : transform_.Children()) child->Owner().UpdateActiveInHierarchy();
}

void GameObject::RefreshActiveState() {
  // Hooks may add components or children, so both are walked by index or over a copy.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    // The state is computed afresh for each component, since an earlier hook may have changed it.
    c->SetActiveState(c->IsActiveAndEnabled());
  }
  const std::vector<Transform*> children = transform_.Children();
  for (Transform* child : children) child->Owner().RefreshActiveState();
}

void GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t frameHooks) {
  Component* c = component.get();
  c->owner_ = this;
  c->hooks_ = frameHooks;
  components_.push_back(std::move(component));
  ForgetLookups();
  scene_.Register(*c);
  c->Awake();
  if (c->IsActiveAndEnabled()) c->SetActiveState(true);
}

GameObject* GameObject::FindChild(const std::string& path) const {
  const auto slash = path.find('/');
  const std::string head = path.substr(0, slash);
  for (Transform* child : transform_.Children()) {
    GameObject& o = child->Owner();
    if (o.name_ == head) {
      if (slash == std::string::npos) return &o;
      // A failed descent moves on to the next sibling with the same name.
      if (GameObject* found = o.FindChild(path.substr(slash + 1))) return found;
    }
  }
  // Only a bare name is searched deeper, after the direct children. The last part of a path is
  // bare too, so "Body/Head" also finds Body/Neck/Head.
  if (slash == std::string::npos) {
    for (Transform* child : transform_.Children())
      if (GameObject* found = child->Owner().FindChild(path)) return found;
  }
  return nullptr;
}

void GameObject::BumpReuse() {
  Object::BumpReuse();
  for (auto& c : components_) c->BumpReuse();
  for (Transform* child : transform_.Children()) child->Owner().BumpReuse();
}

}  // namespace engine
