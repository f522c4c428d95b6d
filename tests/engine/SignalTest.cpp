/*
 * Checks that slots may connect and disconnect while their signal emits: a removal counts within
 * the running emission, an addition from the next one on, and an empty slot is refused.
 */
#include "engine/Signal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Signal, SlotsMayDisconnectThemselvesAndOthersWhileItEmits) {
  engine::Signal<int> signal;
  std::vector<std::string> calls;
  engine::SignalId second;
  // Both ids are captured by reference because they are assigned only after Connect returns; the
  // slot reads them when it runs.
  engine::SignalId first = signal.Connect([&](int v) {
    calls.push_back("first " + std::to_string(v));
    signal.Disconnect(first);
    signal.Disconnect(second);  // later in this emission: must not run
    signal.Connect([&](int w) { calls.push_back("added " + std::to_string(w)); });
  });
  second = signal.Connect([&](int) { calls.push_back("second"); });
  signal.Connect([&](int v) { calls.push_back("third " + std::to_string(v)); });
  EXPECT_FALSE(signal.Connect(nullptr));

  signal.Emit(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third 1"})) << "a slot added meanwhile waits for the next";
  calls.clear();
  signal.Emit(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"third 2", "added 2"}));
  signal.Disconnect(first);  // twice: nothing happens
  EXPECT_EQ(signal.Count(), 2u);
}

}  // namespace
