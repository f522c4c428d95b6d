#pragma once
// A list of callbacks to notify of one kind of happening (a service became ready, a value arrived).
// Slots are called in the order they were connected. A slot may disconnect itself or any other
// slot, or connect new ones, while the signal is being emitted: the emission works on the slots
// connected when it began and skips those disconnected since.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// Identifies a connected slot; 0 is none.
struct SignalId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const SignalId&) const = default;
};

template <class... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;

  /// An empty function is not connected (returns none).
  SignalId Connect(Slot slot) {
    if (!slot) return {};
    const SignalId id{nextId_++};
    slots_.push_back(std::make_shared<Entry>(Entry{id, std::move(slot), true}));
    return id;
  }
  /// Disconnecting an id twice, or none, does nothing.
  void Disconnect(SignalId id) {
    auto it = std::find_if(slots_.begin(), slots_.end(), [id](const auto& e) { return e->id == id; });
    if (it == slots_.end()) return;
    (*it)->connected = false;
    slots_.erase(it);
  }
  void DisconnectAll() {
    for (auto& e : slots_) e->connected = false;
    slots_.clear();
  }
  std::size_t Count() const { return slots_.size(); }

  void Emit(Args... args) {
    const auto snapshot = slots_;  // shared entries: a disconnection during the call is seen
    for (const auto& e : snapshot)
      if (e->connected) e->slot(args...);
  }

 private:
  struct Entry {
    SignalId id;
    Slot slot;
    bool connected;
  };
  std::vector<std::shared_ptr<Entry>> slots_;
  std::uint64_t nextId_ = 1;
};

}  // namespace engine
