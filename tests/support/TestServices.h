#pragma once
// The platform services built from test doubles, with typed pointers to inspect and drive them:
//   auto fakes = TestServices::Make();
//   GameManager manager(fakes.services, ...);
//   fakes.publisher->Initialize();
#include <memory>

#include "engine/services/Services.h"
#include "support/FakeGameAnalyticsSdk.h"
#include "support/FakeHttpClient.h"
#include "support/FakePublisherSdk.h"

struct TestServices {
  engine::Services services;
  FakePublisherSdk* publisher = nullptr;
  FakeGameAnalyticsSdk* gameAnalytics = nullptr;
  FakeHttpClient* http = nullptr;

  /// `publisherStarted` false: the publisher SDK waits for publisher->Initialize().
  static TestServices Make(bool publisherStarted = true) {
    TestServices t;
    auto publisher = std::make_unique<FakePublisherSdk>(publisherStarted);
    auto gameAnalytics = std::make_unique<FakeGameAnalyticsSdk>();
    auto http = std::make_unique<FakeHttpClient>();
    t.publisher = publisher.get();
    t.gameAnalytics = gameAnalytics.get();
    t.http = http.get();
    t.services.publisher = std::move(publisher);
    t.services.gameAnalytics = std::move(gameAnalytics);
    t.services.http = std::move(http);
    return t;
  }
};
