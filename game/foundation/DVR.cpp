#include "game/foundation/DVR.h"

namespace {

std::shared_ptr<engine::RemoteConfigStore>& CurrentStore() {
  static std::shared_ptr<engine::RemoteConfigStore> store = std::make_shared<engine::RemoteConfigStore>();
  return store;
}

}  // namespace

engine::RemoteConfigStore& DVR::Store() { return *CurrentStore(); }

void DVR::UseStore(std::shared_ptr<engine::RemoteConfigStore> store) {
  CurrentStore() = store ? std::move(store) : std::make_shared<engine::RemoteConfigStore>();
}
