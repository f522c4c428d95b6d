#pragma once
// Generation-checked handles. Anything kept across frames (an arrival callback's receiver, a
// pooled unit, a sensor's current target) is held as a Handle, never as a raw pointer: a
// handle to a destroyed object reads as empty, and so does a handle taken before the object
// was handed out again by its owner (a pool clone bound to a new record).
// An object's references to its own parts (the components and children it was built with, or
// found in its own tree) are PartHandles instead: they go with the object into every use, so a
// new use must not empty them; they read as empty only once the part is destroyed.
#include <cstdint>

namespace engine {

class Object;
template <class T>
class PartHandle;

namespace detail {
struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
  std::uint32_t reuse = 0;
};
/// The live slot of an index, or nullptr when the index is out of range.
const Slot* LookupSlot(std::uint32_t index);
/// The slot of `index` while it still holds the object it held at `generation`, else nullptr.
inline const Slot* SlotOf(std::uint32_t index, std::uint32_t generation) {
  if (index == 0) return nullptr;
  const Slot* slot = LookupSlot(index);
  return slot && slot->object && slot->generation == generation ? slot : nullptr;
}
}  // namespace detail

/// Base of everything a handle can refer to (game objects and components). Not copyable:
/// its identity is its slot.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::uint32_t SlotIndex() const { return index_; }
  std::uint32_t Generation() const;
  std::uint32_t ReuseGeneration() const;
  /// Called by the owner when it hands this object out again; every handle taken before
  /// reads as empty from now on. A game object bumps its components and children too.
  virtual void BumpReuse();

 private:
  std::uint32_t index_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* object) {  // NOLINT(google-explicit-constructor): a handle stands in for the pointer
    if (object) {
      const Object* base = object;
      index_ = base->SlotIndex();
      generation_ = base->Generation();
      reuse_ = base->ReuseGeneration();
    }
  }
  Handle(T& object) : Handle(&object) {}  // NOLINT(google-explicit-constructor)
  /// The part a part handle reads now, for this use of it only.
  Handle(const PartHandle<T>& part) : Handle(part.Get()) {}  // NOLINT(google-explicit-constructor)

  /// The object, or nullptr when it was destroyed or handed out again since.
  T* Get() const {
    const detail::Slot* slot = detail::SlotOf(index_, generation_);
    return slot && slot->reuse == reuse_ ? static_cast<T*>(slot->object) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = Handle(); }
  /// True when both were taken from the same object in the same binding (even if gone now).
  bool SameAs(const Handle& other) const {
    return index_ == other.index_ && generation_ == other.generation_ && reuse_ == other.reuse_;
  }
  bool operator==(const Handle& other) const { return SameAs(other); }
  bool IsNull() const { return index_ == 0; }

  template <class U>
  Handle<U> Cast() const {
    Handle<U> h;
    h.index_ = index_;
    h.generation_ = generation_;
    h.reuse_ = reuse_;
    return h;
  }

 private:
  template <class U> friend class Handle;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
  std::uint32_t reuse_ = 0;
};

/// A reference to one of an object's own parts: like a Handle, but it stays valid when the owner
/// hands the object out again (the part is reused with it) and reads as empty only once the part
/// is destroyed. Never for another object, a record or a target: those need a Handle.
template <class T>
class PartHandle {
 public:
  PartHandle() = default;
  PartHandle(T* part) {  // NOLINT(google-explicit-constructor): stands in for the pointer
    if (part) {
      const Object* base = part;
      index_ = base->SlotIndex();
      generation_ = base->Generation();
    }
  }
  PartHandle(T& part) : PartHandle(&part) {}  // NOLINT(google-explicit-constructor)
  /// The part a handle reads now (empty when the handle does).
  PartHandle(const Handle<T>& handle) : PartHandle(handle.Get()) {}  // NOLINT(google-explicit-constructor)

  /// The part, or nullptr once it was destroyed.
  T* Get() const {
    const detail::Slot* slot = detail::SlotOf(index_, generation_);
    return slot ? static_cast<T*>(slot->object) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = PartHandle(); }
  /// True when both were taken from the same part (even if gone now).
  bool SameAs(const PartHandle& other) const { return index_ == other.index_ && generation_ == other.generation_; }
  bool operator==(const PartHandle& other) const { return SameAs(other); }
  bool IsNull() const { return index_ == 0; }

 private:
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
