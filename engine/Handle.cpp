#include "engine/Handle.h"

#include <vector>

namespace engine {
namespace {
// One slot table for the process. Everything runs on the main thread, so it is not locked.
// Slot 0 is never used, so a default handle is always empty.
struct SlotTable {
  std::vector<detail::Slot> slots{1};
  std::vector<std::uint32_t> free;
};
SlotTable& Table() {
  static SlotTable table;
  return table;
}
}  // namespace

const detail::Slot* detail::LookupSlot(std::uint32_t index) {
  const auto& slots = Table().slots;
  return index < slots.size() ? &slots[index] : nullptr;
}

Object::Object() {
  auto& table = Table();
  if (!table.free.empty()) {
    index_ = table.free.back();
    table.free.pop_back();
  } else {
    index_ = static_cast<std::uint32_t>(table.slots.size());
    table.slots.emplace_back();
  }
  table.slots[index_].object = this;
}

Object::~Object() {
  auto& table = Table();
  auto& slot = table.slots[index_];
  slot.object = nullptr;
  ++slot.generation;
  slot.reuse = 0;
  table.free.push_back(index_);
}

std::uint32_t Object::Generation() const { return Table().slots[index_].generation; }
std::uint32_t Object::ReuseGeneration() const { return Table().slots[index_].reuse; }
void Object::BumpReuse() { ++Table().slots[index_].reuse; }

}  // namespace engine
