/*
 * Builds the two ready-made sets of services and drives the work they need each frame.
 */
#include "engine/services/Services.h"

#include "engine/DataFolder.h"
#include "engine/services/CurlHttpClient.h"
#include "engine/services/DesktopGameAnalyticsSdk.h"
#include "engine/services/DesktopPublisherSdk.h"

namespace engine {

Services Services::Desktop(const DataFolder& folder, std::shared_ptr<const Clock> clock, std::string build) {
  Services s;
  // The clock is passed as a copy because the analytics service below needs it too.
  s.publisher = std::make_unique<DesktopPublisherSdk>(folder, clock);
  s.gameAnalytics = std::make_unique<DesktopGameAnalyticsSdk>(folder, clock, std::move(build));
  s.http = std::make_unique<CurlHttpClient>();
  return s;
}

Services Services::Null() {
  Services s;
  s.publisher = std::make_unique<NullPublisherSdk>();
  s.gameAnalytics = std::make_unique<NullGameAnalyticsSdk>();
  s.http = std::make_unique<NullHttpClient>();
  return s;
}

// The publisher runs before HTTP callbacks, so a callback sees the values it refreshed this frame.
// Members left null are skipped, so a partly filled struct can be updated.
void Services::Update() {
  if (publisher) publisher->Update();
  if (http) http->Pump();
}

}  // namespace engine
