#pragma once
// The components one phase of the frame visits (fixed update, update or late update), kept in the
// order they were added to the scene. Only components that are active and enabled and have
// something to do in the phase are listed, so idle and pooled objects cost a frame nothing.
// The list may change while it is walked: a component that joins ahead of the walk is visited in
// the same pass, one that leaves before its turn is not, and none is visited twice.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class PhaseList {
 public:
  /// `order` is the component's place in the scene's creation order (unique).
  void Insert(Component& component, std::uint64_t order);
  void Erase(std::uint64_t order);
  std::size_t Size() const { return items_.size() - erased_; }

  /// Visits, in order, every listed component whose order is below `bound` (components added to
  /// the scene after the walk began wait for the next pass). `visit` may insert and erase.
  template <class F>
  void Walk(std::uint64_t bound, F&& visit) {
    std::size_t i = 0;
    while (i < items_.size()) {
      const Entry e = items_[i];
      if (e.order >= bound) break;
      if (!e.component) {  // left the phase; swept out once enough have left
        ++i;
        continue;
      }
      const std::uint64_t changes = changes_;
      visit(*e.component);
      i = changes == changes_ ? i + 1 : After(e.order);
    }
  }

 private:
  struct Entry {
    std::uint64_t order;
    Component* component;
  };
  /// Index of the first entry after `order`.
  std::size_t After(std::uint64_t order) const;

  /// Drops the entries of components that left, once they are half the list.
  void Sweep();

  // A component that leaves only empties its entry, so that tearing down thousands of objects in
  // creation order never shifts the rest of the list once per component.
  std::vector<Entry> items_;
  std::size_t erased_ = 0;
  std::uint64_t changes_ = 0;
};

}  // namespace engine
