/*
 * Checks the toast's timing, text and box by showing messages and stepping the scene in fixed
 * frames. The game's time scale is zero throughout, so progress can come only from unscaled time.
 * Tests read both the toast's own state, which changes as soon as a message is shown, and the
 * widgets, which are compared after a frame. The last test goes through the static entry point
 * instead of the instance.
 */
#include "game/ui/Toast.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace {

// A toast on its own scene, stepped in 50 ms frames of real time while the world is paused (the
// toast never waits for the game's clock).
class ToastLine : public ::testing::Test {
 protected:
  void SetUp() override {
    toast = &scene.CreateObject("Toast").AddComponent<Toast>();
    scene.GetTime().SetTimeScale(0.0f);
  }
  void Seconds(float seconds) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f) scene.Frame(0.05f);
  }
  bool BoxShown() const { return toast->box->Owner().ActiveSelf(); }

  // Declared before the scene, so it is still capturing while the scene is torn down.
  engine::ScopedLogCapture log;
  engine::Scene scene;
  Toast* toast = nullptr;
};

// With a 1 s hold the fade-out spans 1.25 to 1.5 s. The checks fall at 0.05, 0.3, 1.2, 1.4 and
// 1.55 s, each clear of a phase boundary.
TEST_F(ToastLine, AMessageFadesInHoldsFadesOutAndHidesOnRealTime) {
  EXPECT_FALSE(toast->Visible());
  toast->Show("Not enough gems", 1.0f);
  scene.Frame(0.05f);
  EXPECT_TRUE(toast->Visible());
  EXPECT_GT(toast->Alpha(), 0.0f);
  EXPECT_LT(toast->Alpha(), 1.0f) << "fading in";
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(toast->Alpha(), 1.0f) << "fully in after 0.25 s";
  Seconds(0.9f);
  EXPECT_FLOAT_EQ(toast->Alpha(), 1.0f) << "held for the duration";
  Seconds(0.2f);
  EXPECT_LT(toast->Alpha(), 1.0f) << "fading out";
  EXPECT_TRUE(toast->Visible());
  Seconds(0.15f);
  EXPECT_FALSE(toast->Visible()) << "hidden after 0.25 + 1 + 0.25 s";
  EXPECT_FALSE(BoxShown());
}

TEST_F(ToastLine, WithoutADurationTheMessageHoldsThreeQuartersOfASecond) {
  toast->Show("Item sold");
  // Fade-in, hold and fade-out, plus one spare frame to step past the end.
  Seconds(0.25f + Toast::kDefaultDuration + 0.25f + 0.05f);
  EXPECT_FALSE(toast->Visible());
}

TEST_F(ToastLine, ASecondMessageReplacesTheFirstAtOnceAndFadesInFromWhereItWas) {
  toast->Show("first", 2.0f);
  Seconds(0.1f);
  const float reached = toast->Alpha();
  // The rest means something only if the first message is caught partway through its fade-in.
  ASSERT_GT(reached, 0.0f);
  ASSERT_LT(reached, 1.0f);
  toast->Show("second", 2.0f);
  EXPECT_EQ(toast->Shown(), "second");
  EXPECT_FLOAT_EQ(toast->Alpha(), reached) << "no fade-out of the first, no jump to 0";
  scene.Frame(0.05f);
  EXPECT_GT(toast->Alpha(), reached);
  EXPECT_EQ(toast->messageTMP->GetText(), "second");

  // The first message's schedule is gone: the second holds its own two seconds.
  Seconds(2.0f);
  EXPECT_TRUE(toast->Visible());
  EXPECT_FLOAT_EQ(toast->Alpha(), 1.0f);
}

TEST_F(ToastLine, TheViewDrawsTheModelInABoxThatFitsTheMessage) {
  toast->Show("Short", 3.0f);
  Seconds(0.5f);
  EXPECT_TRUE(BoxShown());
  EXPECT_FLOAT_EQ(toast->canvasGroup->alpha, toast->Alpha());
  EXPECT_EQ(toast->messageTMP->GetText(), "Short");
  // Taken by value, since the next message resizes the same box.
  const glm::vec2 shortBox = toast->box->SizeDelta();

  toast->Show("A much longer message that tells the player what happened and what to do next, over several lines", 3.0f);
  scene.Frame(0.05f);
  const glm::vec2 longBox = toast->box->SizeDelta();
  EXPECT_GT(longBox.x, shortBox.x);
  EXPECT_LE(longBox.x, 1000.0f) << "wrapped before the screen's edges";
  EXPECT_GT(longBox.y, shortBox.y) << "on more than one line";
}

TEST_F(ToastLine, TheSceneToastShowsEveryMessageAndWithoutOneTheMessageIsLogged) {
  Toast::THIS = toast;
  Toast::Message("Purchases restored");
  EXPECT_EQ(toast->Shown(), "Purchases restored");
  EXPECT_TRUE(toast->Visible());
  // With no scene toast set, the next message must go to the log and leave this toast's text as it
  // was.
  Toast::THIS = nullptr;
  Toast::Message("Your bag is full");
  EXPECT_EQ(toast->Shown(), "Purchases restored");
  EXPECT_NE(log.Text().find("Your bag is full"), std::string::npos);
}

}  // namespace
