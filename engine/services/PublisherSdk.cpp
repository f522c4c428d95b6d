/*
 * Turns two start-up milestones into one-time signals; each flag is set before its signal fires,
 * so listeners already read true.
 */
#include "engine/services/PublisherSdk.h"

namespace engine {

void PublisherSdk::MarkInitialized() {
  if (initialized_) return;
  initialized_ = true;
  initializedSignal_.Emit();
}

void PublisherSdk::MarkRemoteConfigInitialized() {
  if (remoteConfigInitialized_) return;
  remoteConfigInitialized_ = true;
  remoteConfigSignal_.Emit();
}

}  // namespace engine
