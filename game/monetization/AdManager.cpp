/*
 * Shows the banner once remote values are ready and decides when picking up a good brings a dragon
 * offer. Every change of banner visibility goes through SetBannerVisible, which passes the current
 * height on to the safe area. The dragon's cooldown runs on game time, from a stamp that a world
 * load shifts.
 */
#include "game/monetization/AdManager.h"

#include "engine/services/PublisherSdk.h"
#include "game/channel/ADTools.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/foundation/LevelManagerBase.h"
#include "game/guidance/Onboarding.h"
#include "game/ui/SafeArea.h"
#include "game/world/World.h"

namespace {
constexpr const char* kBannerKey = "banner";
}

void AdManager::Start() {
  if (!publisher) return;
  if (publisher->IsRemoteConfigInitialized()) {
    ShowBanner();
    return;
  }
  const engine::Handle<AdManager> self(this);
  // The handle is looked up again when the signal fires, so a manager that is gone by then is not
  // called.
  remoteConfigConnection_ = publisher->RemoteConfigInitialized().Connect([self] {
    if (AdManager* ads = self.Get()) ads->ShowBanner();
  });
}

void AdManager::OnDestroy() {
  if (publisher) publisher->RemoteConfigInitialized().Disconnect(remoteConfigConnection_);
  // The panels are laid out for the screen alone again: no banner outlives its manager.
  if (bannerVisible_ && THIS == this) SafeArea::OnBannerVisibilityChanged(0.0f);
}

void AdManager::ShowBanner() {
  ADTools::OpenBanner();
  // The key must be set before the visibility, because the layout call asks for the height by this
  // key.
  lastBannerKey = kBannerKey;
  SetBannerVisible(true);
}

void AdManager::DestroyBanner() {
  ADTools::CloseBanner();
  SetBannerVisible(false);
}

void AdManager::SetBannerVisible(bool visible) {
  // Stored before the call below, since BannerHeight reads the flag.
  bannerVisible_ = visible;
  SafeArea::OnBannerVisibilityChanged(BannerHeight());
}

float AdManager::BannerHeight() {
  const AdManager* ads = THIS;
  if (!ads || !ads->bannerVisible_ || !ads->publisher) return 0.0f;
  return ads->publisher->BannerHeight(ads->lastBannerKey);
}

// ---- the dragon offer ----

namespace {
constexpr double kDragonCooldown = 300.0;
constexpr double kFirstOfferAfterLoad = 60.0;
constexpr double kNoOfferAtStart = 5.0;
constexpr float kAwayFromLastRoom = 7.5f;
}  // namespace

int AdManager::DragonRvResourcePerLevel() { return LevelManagerBase::CurrentLevelIndex() * 80; }

// A load at 100 s sets the stamp to -140, so the 300 s cooldown ends at 160 s.
void AdManager::CleanByLevelLoad() { lastTimeDragonOffered = GetTime().TotalTime() - kDragonCooldown + kFirstOfferAfterLoad; }

void AdManager::OfferDragon(float x, float z) {
  World* world = World::THIS;
  if (!world || world->CurrentDragon.Get()) return;
  const double now = GetTime().TotalTime();
  if (now < kNoOfferAtStart || now - lastTimeDragonOffered < kDragonCooldown) return;
  if (OnboardingExtensions::IsNotComplete(Onboarding::OpenFreeIAP)) return;
  const Unit* room = world->LastRoom();
  if (!room || !room->IsDiscovered()) return;
  if (glm::length(room->PositionXZ() - glm::vec2(x, z)) < kAwayFromLastRoom) return;
  engine::Log::Debug("AdManager: the dragon offer is suggested");
  world->SpawnDragon();
  // Stamped only after a spawn: a pickup refused by a check above does not restart the cooldown.
  lastTimeDragonOffered = now;
}
