#include "engine/PhaseList.h"

#include <algorithm>

namespace engine {

void PhaseList::Insert(Component& component, std::uint64_t order) {
  ++changes_;
  // Components join mostly in creation order (a new one, or one of a freshly built object).
  if (items_.empty() || items_.back().order < order) {
    items_.push_back({order, &component});
    return;
  }
  auto at = std::lower_bound(items_.begin(), items_.end(), order,
                             [](const Entry& e, std::uint64_t o) { return e.order < o; });
  if (at != items_.end() && at->order == order) {  // back in the phase before its entry was swept
    if (!at->component) --erased_;
    at->component = &component;
    return;
  }
  items_.insert(at, {order, &component});
}

void PhaseList::Erase(std::uint64_t order) {
  auto at = std::lower_bound(items_.begin(), items_.end(), order,
                             [](const Entry& e, std::uint64_t o) { return e.order < o; });
  if (at == items_.end() || at->order != order || !at->component) return;
  ++changes_;
  at->component = nullptr;
  ++erased_;
  if (erased_ * 2 > items_.size()) Sweep();
}

void PhaseList::Sweep() {
  // A walk in progress finds its place again by order, since the list changed.
  items_.erase(std::remove_if(items_.begin(), items_.end(), [](const Entry& e) { return !e.component; }),
               items_.end());
  erased_ = 0;
}

std::size_t PhaseList::After(std::uint64_t order) const {
  auto at = std::upper_bound(items_.begin(), items_.end(), order,
                             [](std::uint64_t o, const Entry& e) { return o < e.order; });
  return static_cast<std::size_t>(at - items_.begin());
}

}  // namespace engine
