/*
 * Checks the store that hands out live holders for remote config values, and the parser that fills
 * it from JSON text. A holder is made once per key and kind with a default, and later deliveries
 * change what it reads. Delivering a whole set replaces the previous one, while delivering a
 * single key leaves the others alone. Parse returns either all values or none, with the reason in
 * its error argument.
 */
#include "engine/services/RemoteConfigStore.h"

#include <gtest/gtest.h>

#include "engine/Log.h"

namespace {

using engine::RemoteConfigStore;
using engine::RemoteConfigValues;

TEST(RemoteConfigStore, HoldersAreLiveAndSharedPerKey) {
  RemoteConfigStore store;
  auto kept = store.GetDouble("F_ENEMY_HEALTH_", 1.0);
  // The default of 7.0 is ignored, because the holder already exists with 1.0.
  EXPECT_EQ(kept.get(), store.GetDouble("F_ENEMY_HEALTH_", 7.0).get()) << "get-or-create returns the first holder";
  EXPECT_DOUBLE_EQ(*kept, 1.0);
  EXPECT_FALSE(kept->IsDelivered());

  store.Deliver(RemoteConfigValues{{"F_ENEMY_HEALTH_", 1.5}, {"I_FIRST_IS", std::int64_t{120}}});
  EXPECT_DOUBLE_EQ(*kept, 1.5) << "a holder kept from before sees the value at its next read";
  EXPECT_EQ(store.GetInt("I_FIRST_IS", 300)->Value(), 120) << "a holder made later starts from the delivered value";

  store.Deliver("F_ENEMY_HEALTH_", 2.0);
  EXPECT_DOUBLE_EQ(*kept, 2.0);
  EXPECT_EQ(store.GetInt("I_FIRST_IS", 300)->Value(), 120) << "a single delivery keeps the others";

  store.Deliver(RemoteConfigValues{{"I_FIRST_IS", std::int64_t{60}}});
  EXPECT_DOUBLE_EQ(*kept, 1.0) << "a key no longer delivered goes back to its default";
  EXPECT_EQ(store.GetInt("I_FIRST_IS", 300)->Value(), 60);
}

TEST(RemoteConfigStore, ValueOfTheWrongKindKeepsTheDefault) {
  struct Case {
    engine::RemoteConfigScalar delivered;
    int asInt;
    bool asBool;
    double asDouble;
  };
  // -1, or false for the boolean, is the default and so means the delivered value was refused. For
  // example 2.5 has no whole-number form, and 1 << 40 = 1099511627776 does not fit an int but is
  // exact as a double.
  const Case cases[] = {
      {std::int64_t{3}, 3, false, 3.0},
      {3.0, 3, false, 3.0},  // an integer written as a decimal
      {2.5, -1, false, 2.5},
      {true, -1, true, -1.0},
      {std::int64_t{1}, 1, false, 1.0},  // 1 is no boolean
      {std::int64_t{1} << 40, -1, false, 1099511627776.0},
  };
  for (const auto& c : cases) {
    engine::ScopedLogCapture log;
    RemoteConfigStore store;
    // Three holders of different kinds share one key, so a single delivery is judged by each of
    // them separately.
    auto i = store.GetInt("K", -1);
    auto b = store.GetBool("K", false);
    auto d = store.GetDouble("K", -1.0);
    store.Deliver("K", c.delivered);
    EXPECT_EQ(i->Value(), c.asInt);
    EXPECT_EQ(b->Value(), c.asBool);
    EXPECT_DOUBLE_EQ(d->Value(), c.asDouble);
  }
}

TEST(RemoteConfigStore, ParseAcceptsAnObjectOfNumbersAndBooleans) {
  std::string error;
  auto values = RemoteConfigStore::Parse(
      R"({"I_FIRST_IS": 120, "F_ENEMY_HEALTH_": 1.5, "B_HVA_ENABLED": true, "big": 18446744073709551615,)"
      R"( "I_FIRST_IS": 90})",
      &error);
  ASSERT_TRUE(values) << error;
  EXPECT_EQ(std::get<std::int64_t>(values->at("I_FIRST_IS")), 90) << "a repeated key keeps its last value";
  EXPECT_DOUBLE_EQ(std::get<double>(values->at("F_ENEMY_HEALTH_")), 1.5);
  EXPECT_TRUE(std::get<bool>(values->at("B_HVA_ENABLED")));
  // 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit integer, so it is kept as a
  // double.
  EXPECT_TRUE(std::holds_alternative<double>(values->at("big")));
  ASSERT_TRUE(RemoteConfigStore::Parse(" {} \n", &error));
}

TEST(RemoteConfigStore, ParseRefusesAnythingElseWithTheReason) {
  // Each text is paired with a part of the message it must produce. Text after a complete object
  // is refused as well, and so is 1e999, which is beyond the range of a double.
  const std::pair<const char*, const char*> cases[] = {
      {"", "parse error"},
      {"{\"I_X\": 1", "parse error"},
      {"{\"I_X\": 1} {}", "parse error"},
      {"[1, 2]", "expected an object"},
      {"42", "expected an object"},
      {"{\"I_X\": \"120\"}", "\"I_X\": expected a number or a boolean, got text"},
      {"{\"I_X\": null}", "\"I_X\""},
      {"{\"I_X\": [1]}", "\"I_X\""},
      {"{\"I_X\": {\"a\": 1}}", "\"I_X\""},
      {"{\"F_X\": 1e999}", "overflow"},
  };
  for (const auto& [text, reason] : cases) {
    std::string error;
    EXPECT_FALSE(RemoteConfigStore::Parse(text, &error)) << text;
    EXPECT_NE(error.find(reason), std::string::npos) << text << " -> " << error;
  }
}

}  // namespace
