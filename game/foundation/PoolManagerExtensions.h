#pragma once
// The forms of the pool operations the rest of the game uses: typed spawns that deliver the
// clone's component, despawn by component, and the pool key of a name or of an enumeration value
// (records find their pools by name: `RoomType::Room3` -> `Pool::Room3`).
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/Log.h"
#include "game/foundation/EnumNames.h"
#include "game/foundation/PoolManager.h"

struct PoolManagerExtensions {
  template <class T>
  static T* Spawn(Pool key, engine::GameObject* parent = nullptr) {
    return ComponentOf<T>(key, PoolManager::Spawn(key, parent));
  }
  /// As PoolManager::SpawnAsync, delivering the clone's component T (none when it has none).
  template <class T>
  static engine::CancelAction SpawnAsync(Pool key, engine::GameObject* parent, std::function<void(T*)> onComplete) {
    return PoolManager::SpawnAsync(key, parent, [key, onComplete = std::move(onComplete)](engine::GameObject* clone) {
      if (onComplete) onComplete(ComponentOf<T>(key, clone));
    });
  }
  static engine::CancelAction WarmUp(Pool key, std::function<void()> onComplete) {
    return PoolManager::WarmUp(key, std::move(onComplete));
  }
  static void Despawn(engine::Component& component, Pool key) { PoolManager::Despawn(key, component.Owner()); }
  static void Despawn(engine::GameObject& clone, Pool key) { PoolManager::Despawn(key, clone); }
  static void Clean(Pool key) { PoolManager::Clean(key); }
  template <class T>
  static T* CreateInstance(Pool key, engine::GameObject* parent = nullptr) {
    return PoolManager::CreateInstance<T>(key, parent);
  }
  static std::shared_ptr<const engine::Template> Prefab(Pool key) { return PoolManager::Prefab(key); }

  /// The `Pool` member whose name equals `name`, ignoring case; a name without one is a data
  /// error (logged, nullopt).
  static std::optional<Pool> Parse2PoolKey(std::string_view name) {
    const std::optional<Pool> key = PoolFromName(name);
    if (!key) engine::Log::Error("pools: no pool is named '", name, "'");
    return key;
  }
  /// The pool named like the member of an enumeration value.
  template <class E>
    requires std::is_enum_v<E>
  static std::optional<Pool> Parse2PoolKey(E value) {
    return Parse2PoolKey(EnumName(value));
  }

 private:
  template <class T>
  static T* ComponentOf(Pool key, engine::GameObject* clone) {
    if (!clone) return nullptr;
    T* component = clone->GetComponent<T>();
    if (!component) engine::Log::Error("pools: a clone of ", PoolName(key), " lacks the component asked for");
    return component;
  }
};
