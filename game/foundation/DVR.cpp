/*
 * Holds the current store pointer and the fallback store as function-local statics, built on first
 * use, so no other file's static initialisation order matters.
 */
#include "game/foundation/DVR.h"

namespace {

engine::RemoteConfigStore*& CurrentStore() {
  static engine::RemoteConfigStore* store = nullptr;
  return store;
}

engine::RemoteConfigStore& BuiltInStore() {
  static engine::RemoteConfigStore store;
  return store;
}

}  // namespace

engine::RemoteConfigStore& DVR::Store() { return CurrentStore() ? *CurrentStore() : BuiltInStore(); }

void DVR::UseStore(engine::RemoteConfigStore* store) { CurrentStore() = store; }
