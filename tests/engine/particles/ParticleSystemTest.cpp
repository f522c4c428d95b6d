/*
 * Checks that a particle recipe with a bad field is refused with that field's path, and that a
 * system plays a valid recipe from first burst to last death. The playback test advances time by
 * hand with Simulate instead of running scene frames, so each particle's age is known at every
 * check. Emission and life end separately: the system stops playing when its duration is over, but
 * reports that it finished only once the last particle has died.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/particles/ParticleRecipe.h"
#include "engine/particles/ParticleSystem.h"

namespace {

// The expectation is not fatal because ASSERT macros need a function that returns void; on a parse
// error the test is marked failed and still goes on with the recipe.
engine::ParticleRecipe Parse(const char* text) {
  engine::ParticleRecipe r;
  std::string error;
  EXPECT_TRUE(engine::ParticleRecipe::FromJson(nlohmann::json::parse(text), "fx.json", r, error)) << error;
  return r;
}

TEST(ParticleRecipe, BadFieldsNameTheirPath) {
  struct Case {
    const char* json;
    const char* expected;
  } cases[] = {
      {R"({"lifetime": [2, 1]})", "fx.json: lifetime: expected [min, max] with min <= max"},
      {R"({"emission": {"bursts": [{"time": 0, "count": "many"}]}})",
       "fx.json: emission.bursts[0].count: expected a number or [min, max]"},
      {R"({"colorOverLife": [[0, "#fff"]]})", "fx.json: colorOverLife[0]: expected a colour"},
      {R"({"sizeOverLife": [[0.5, 1], [0.2, 0]]})", "fx.json: sizeOverLife[1]: expected t in [0, 1], ascending"},
      {R"({"shape": {"type": "torus"}})", "fx.json: shape.type: unknown shape 'torus'"},
  };
  for (const Case& c : cases) {
    engine::ParticleRecipe r;
    std::string error;
    EXPECT_FALSE(engine::ParticleRecipe::FromJson(nlohmann::json::parse(c.json), "fx.json", r, error)) << c.json;
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
  }
}

TEST(ParticleSystem, BurstsLiveTheirLifeAndFinishOnce) {
  engine::Scene scene;
  engine::GameObject& object = scene.CreateObject("fx");
  object.GetTransform().SetPosition({5, 0, 0});
  auto recipe = std::make_shared<const engine::ParticleRecipe>(Parse(R"({
    "duration": 0.5, "lifetime": 1, "speed": 0, "size": 2,
    "emission": {"bursts": [{"time": 0, "count": 4}, {"time": 0.25, "count": 3}]},
    "colorOverLife": [[0, "#ffffffff"], [1, "#ffffff00"]], "sizeOverLife": [[0, 1], [1, 0]]})"));
  auto& system = object.AddComponent<engine::ParticleSystem>(recipe);
  system.stopAction = engine::ParticleSystem::StopAction::Callback;
  int finished = 0;
  system.onStopped = [&](engine::ParticleSystem&) { ++finished; };

  system.Play();
  ASSERT_EQ(system.ParticleCount(), 4u) << "a burst at 0 leaves at once";
  EXPECT_EQ(system.Positions()[0], glm::vec3(5, 0, 0));
  system.Simulate(0.5f);
  // Both bursts, at 0 and 0.25 s, have left by now: 4 + 3 = 7.
  EXPECT_EQ(system.ParticleCount(), 7u);
  EXPECT_FALSE(system.IsPlaying());
  // The first burst is half-way through its life: half its size and alpha.
  EXPECT_NEAR(system.Sizes()[0], 1.0f, 1e-4f);
  EXPECT_NEAR(system.Colors()[0].a, 0.5f, 1e-4f);
  system.Simulate(0.6f);
  // At 1.1 s the first burst is past its life of 1 s, while the second, born at 0.25 s, is 0.85 s
  // old.
  EXPECT_EQ(system.ParticleCount(), 3u) << "the first burst has died";
  EXPECT_EQ(finished, 0);
  system.Simulate(0.5f);
  EXPECT_EQ(system.ParticleCount(), 0u);
  EXPECT_EQ(finished, 1);
  system.Simulate(1.0f);
  EXPECT_EQ(finished, 1) << "finishing is reported once per play";
}

}  // namespace
