#include "engine/Scene.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace engine {

Scene::Scene(std::uint64_t seed, std::shared_ptr<Clock> clock)
    : clock_(clock ? std::move(clock) : std::make_shared<SystemClock>()),
      gameplay_(seed),
      cosmetic_(seed ^ 0xC05E71C5ULL) {}

Scene::~Scene() {
  tearingDown_ = true;
  routines_.StopAll();
  tweens_.KillAll();
  // By index: a component going away may still create an object (a flight icon of value it
  // hands over), which grows the list; such objects are roots and go too.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    if (!o.Parent() && !o.IsDestroyed()) Destroy(o);
  }
  FlushDestroyed();
  systems_.clear();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& o = *objects_.back();
  if (parent) o.GetTransform().SetParent(&parent->GetTransform(), false);
  return o;
}

GameObject* Scene::Find(const std::string& name) const {
  for (const auto& o : objects_)
    if (o->Name() == name && !o->IsDestroyed()) return o.get();
  return nullptr;
}

void Scene::Register(Component& component) {
  component.order_ = nextOrder_++;
  components_.push_back(&component);
  component.RefreshState();
}

void Scene::MarkDestroyed(GameObject& object) {
  object.destroyed_ = true;
  for (auto& c : object.components_) c->destroyed_ = true;
  object.ForgetLookups();  // a destroyed object's lookups find nothing
  object.UpdateActiveInHierarchy();
  for (auto& c : object.components_) c->RefreshState();
  const std::vector<Transform*> children = object.GetTransform().Children();
  for (Transform* child : children) MarkDestroyed(child->Owner());
}

void Scene::Destroy(GameObject& object) {
  if (object.IsDestroyed()) return;
  // Disable first (components see OnDisable while the hierarchy is still whole), then mark.
  std::vector<GameObject*> subtree{&object};
  for (std::size_t i = 0; i < subtree.size(); ++i)
    for (Transform* child : subtree[i]->GetTransform().Children()) subtree.push_back(&child->Owner());
  // All flags are set before the components are deactivated, so a callback that destroys a member
  // of this subtree again returns at once and queues nothing twice.
  MarkDestroyed(object);
  for (GameObject* o : subtree)
    for (std::size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->SetActiveState(false);
  pendingObjects_.push_back(&object);
}

void Scene::Destroy(Component& component) {
  if (component.destroyed_) return;
  component.destroyed_ = true;
  component.owner_->ForgetLookups();
  component.RefreshState();
  component.SetActiveState(false);
  pendingComponents_.push_back(&component);
}

void Scene::FlushDestroyed() {
  while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
    auto components = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (Component* c : components) {
      // Its whole object may also be going; then the object's pass below handles it.
      if (c->owner_->IsDestroyed()) continue;
      c->OnDestroy();
      routines_.StopOwner(c->OwnerKey());
      std::replace(components_.begin(), components_.end(), c, static_cast<Component*>(nullptr));
      componentsRemoved_ = true;
      auto& list = c->owner_->components_;
      c->owner_->ForgetLookups();
      list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
    }

    auto roots = std::move(pendingObjects_);
    pendingObjects_.clear();
    std::unordered_set<GameObject*> doomed;
    for (GameObject* root : roots) {
      // Whatever was made under the root after it was marked (a value handed over as the scene
      // closes) goes with it, and says so: asking to destroy it again, from a hook or a
      // destructor, must not queue an object about to be freed.
      MarkDestroyed(*root);
      std::vector<GameObject*> subtree{root};
      for (std::size_t i = 0; i < subtree.size(); ++i)
        for (Transform* child : subtree[i]->GetTransform().Children()) subtree.push_back(&child->Owner());
      for (GameObject* o : subtree)
        for (std::size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->OnDestroy();
      for (GameObject* o : subtree) {
        for (auto& c : o->components_) routines_.StopOwner(c->OwnerKey());
        doomed.insert(o);
      }
      root->GetTransform().SetParent(nullptr, false);
    }
    if (doomed.empty()) continue;
    for (auto& c : components_)
      if (c && doomed.count(c->owner_)) c = nullptr;
    componentsRemoved_ = true;
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [&](const std::unique_ptr<GameObject>& o) { return doomed.count(o.get()) > 0; }),
                   objects_.end());
  }
  CompactComponents();
}

void Scene::CompactComponents() {
  if (!componentsRemoved_) return;
  componentsRemoved_ = false;
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
}

void Scene::StartIfNeeded(Component& c) {
  if (c.started_) return;
  c.started_ = true;
  c.RefreshState();  // from now on only the phases it has hooks for
  c.Start();
}

void Scene::Frame(float unscaledDelta) {
  ++time_.frameCount_;
  const float unscaled = std::clamp(unscaledDelta, 0.0f, kMaxDeltaTime);
  time_.unscaledDeltaTime_ = unscaled;
  time_.deltaTime_ = unscaled * time_.timeScale_;
  time_.totalTime_ += time_.deltaTime_;
  time_.unscaledTotalTime_ += unscaled;

  // By index: a system may be added while the systems run (the first sound of the game creates
  // the audio system from a callback), which moves the list.
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Input(*this);

  // Each phase walks only the components it has work for, in creation order; components added
  // during a phase wait for the next one.
  accumulator_ += time_.deltaTime_;
  const float step = time_.fixedDeltaTime_;
  int steps = 0;
  while (accumulator_ >= step && steps < kMaxFixedStepsPerFrame) {
    time_.inFixedStep_ = true;
    fixedPhase_.Walk(nextOrder_, [](Component& c) {
      if (!c.IsActiveAndEnabled()) return;
      StartIfNeeded(c);
      if ((c.hooks_ & Component::kFixedUpdateHook) && c.IsActiveAndEnabled()) c.FixedUpdate();
    });
    tweens_.Update(UpdateLoop::Fixed, step, step);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(*this, step);
    time_.inFixedStep_ = false;
    accumulator_ -= step;
    ++steps;
  }
  // A long stall is not made up for later: the world would fast-forward in a burst.
  if (accumulator_ >= step) accumulator_ = std::fmod(accumulator_, step);

  updatePhase_.Walk(nextOrder_, [](Component& c) {
    if (!c.IsActiveAndEnabled()) return;
    StartIfNeeded(c);
    if ((c.hooks_ & Component::kUpdateHook) && c.IsActiveAndEnabled()) c.Update();
  });
  routines_.Tick(time_);
  tweens_.Update(UpdateLoop::Normal, time_.deltaTime_, unscaled);
  latePhase_.Walk(nextOrder_, [](Component& c) {
    if (c.IsActiveAndEnabled() && c.started_) c.LateUpdate();
  });
  tweens_.Update(UpdateLoop::Late, time_.deltaTime_, unscaled);
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render(*this);
  routines_.TickEndOfFrame(time_);
  FlushDestroyed();
}

// Tests the object only, so disabled components are told as well.
void Scene::SendApplicationPause(bool paused) {
  ForEachComponent([&](Component& c) {
    if (c.Owner().ActiveInHierarchy()) c.OnApplicationPause(paused);
  });
}

bool Scene::SendBackKey() {
  bool consumed = false;
  ForEachComponent([&](Component& c) {
    if (!consumed && c.IsActiveAndEnabled()) consumed = c.OnBackKey();
  });
  return consumed;
}

}  // namespace engine
