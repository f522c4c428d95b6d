/*
 * Checks the client used without a network: each request fails with an error at the next Pump, and
 * callbacks may cancel or send while that Pump runs.
 */
#include <gtest/gtest.h>

#include "engine/services/HttpClient.h"

namespace {

TEST(NullHttpClient, FailsEachRequestAtTheNextPumpAndHonoursCancelsFromCallbacks) {
  engine::NullHttpClient client;
  std::vector<std::string> calls;
  // Declared ahead of the first callback, which captures it by reference, and filled before Pump
  // runs that callback.
  engine::HttpRequestId second;
  client.Send({}, [&](const engine::HttpResponse& r) {
    calls.push_back("first " + r.error);
    client.Cancel(second);  // already due in this pump: must not be answered
    client.Send({}, [&](const engine::HttpResponse&) { calls.push_back("sent from a callback"); });
  });
  second = client.Send({}, [&](const engine::HttpResponse&) { calls.push_back("second"); });
  EXPECT_TRUE(calls.empty()) << "never answered from inside Send";

  client.Pump();
  EXPECT_EQ(calls, std::vector<std::string>{"first no network in this build"});
  EXPECT_EQ(client.Pending(), 1u);
  client.Pump();
  EXPECT_EQ(calls.back(), "sent from a callback");
  EXPECT_EQ(client.Pending(), 0u);
}

}  // namespace
