#include "game/monetization/AdManager.h"

#include "engine/services/PublisherSdk.h"
#include "game/channel/ADTools.h"
#include "game/ui/SafeArea.h"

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
  lastBannerKey = kBannerKey;
  SetBannerVisible(true);
}

void AdManager::DestroyBanner() {
  ADTools::CloseBanner();
  SetBannerVisible(false);
}

void AdManager::SetBannerVisible(bool visible) {
  bannerVisible_ = visible;
  SafeArea::OnBannerVisibilityChanged(BannerHeight());
}

float AdManager::BannerHeight() {
  const AdManager* ads = THIS;
  if (!ads || !ads->bannerVisible_ || !ads->publisher) return 0.0f;
  return ads->publisher->BannerHeight(ads->lastBannerKey);
}
