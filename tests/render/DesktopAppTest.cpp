#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <string>

#include "e2e/SimProcess.h"
#include "engine/desktop/PngWriter.h"

namespace {

namespace fs = std::filesystem;

// Runs the desktop program with `arguments` and returns its exit status.
int RunGame(const std::string& arguments) {
  const std::string command = "'" AGEFORGE_BINARY_DIR "/app/desktop/ageforge' " + arguments + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, so the exit code has to be unpacked; a shell ended by a
  // signal gives -1, which matches no expected status.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct DesktopApp : ::testing::Test {
  fs::path dir = fs::path(AGEFORGE_BINARY_DIR) / "render" / "app";
  DesktopApp() { fs::create_directories(dir); }
};

TEST_F(DesktopApp, ScreenshotWritesThePngOfTheWindowSize) {
  struct Case {
    std::string size;
    int width, height;
  };
  for (const Case& c : {Case{"", 540, 960}, Case{"--size 360x640", 360, 640}}) {
    const fs::path shot = dir / ("shot" + std::to_string(c.width) + ".png");
    // Without this, a picture left by an earlier run could satisfy the read below.
    fs::remove(shot);
    ASSERT_EQ(RunGame(c.size + " --showcase --frames 2 --screenshot '" + shot.string() + "'"), 0) << c.size;
    engine::Bitmap image;
    std::string error;
    ASSERT_TRUE(engine::ReadPng(shot.string(), image, error)) << error;
    EXPECT_EQ(image.Width(), c.width);
    EXPECT_EQ(image.Height(), c.height);
    EXPECT_NE(image.At(5, 5), image.At(c.width / 2, c.height - 5)) << "sky above, ground below";
    EXPECT_FALSE(fs::exists(shot.string() + ".tmp"));
  }
}

TEST_F(DesktopApp, BadOptionsAreUsageErrorsAndHeadlessRunsWithoutAWindow) {
  EXPECT_EQ(RunGame("--size 12"), 2);
  EXPECT_EQ(RunGame("--size 100x"), 2);
  EXPECT_EQ(RunGame("--headless --screenshot x.png"), 2) << "a screenshot needs a window";
  EXPECT_EQ(RunGame("--headless --frames 5"), 0);
  EXPECT_EQ(RunGame("--frames 1 --no-such-option"), 2);
  // Without a display the window cannot open: a failure status with the advice, not an invisible
  // game (SDL would otherwise draw off screen).
  const int status = std::system("DISPLAY= WAYLAND_DISPLAY= '" AGEFORGE_BINARY_DIR "/app/desktop/ageforge' --frames 1 >/dev/null 2>&1");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

// The window leaves as the sim does: a signal from the terminal or the session is the player
// leaving (save, then quit), and a run that could not save fails with the reason on its last line.
TEST_F(DesktopApp, SignalsSaveThenQuitAndAFailedSaveFailsTheRun) {
  const fs::path program = AGEFORGE_BINARY_DIR "/app/desktop/ageforge";
  for (int signal : {SIGHUP, SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    const fs::path data = dir / ("signal-" + std::to_string(signal));
    fs::remove_all(data);
    RunningProgram game(program, {"--headless", "--data-dir", data.string(), "--level", "2"});
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.WaitFor([&] { return fs::exists(data / "preferences.json"); }, 60.0));
    game.Signal(signal);
    const SimOutcome outcome = game.Finish();
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("received; saving and quitting"), std::string::npos) << outcome.output;
    EXPECT_TRUE(fs::exists(data / "Save" / "Player.json")) << outcome.output;
  }

  const fs::path blocked = dir / "blocked";
  fs::remove_all(blocked);
  fs::create_directories(blocked);
  std::ofstream(blocked / "Save") << "not a folder";
  RunningProgram game(program, {"--headless", "--frames", "5", "--data-dir", blocked.string()});
  const SimOutcome outcome = game.Finish();
  EXPECT_EQ(outcome.status, 1) << outcome.output;
  EXPECT_NE(outcome.output.find("paused and quit after 5 frames; the save failed: "), std::string::npos) << outcome.output;
}

// The content is read while the window opens: the game still starts, on a new data folder and on
// the same folder again, and the program says when its first frame was on screen.
TEST_F(DesktopApp, TheGameReadWhileTheWindowOpensStartsAndTellsWhenItsFirstFrameWasShown) {
  const fs::path program = AGEFORGE_BINARY_DIR "/app/desktop/ageforge";
  const fs::path data = dir / "startup";
  fs::remove_all(data);
  for (const bool again : {false, true}) {
    SCOPED_TRACE(again ? "existing data folder" : "new data folder");
    const fs::path shot = dir / "startup.png";
    fs::remove(shot);
    RunningProgram game(program, {"--data-dir", data.string(), "--level", "1", "--frames", "3", "--report-startup",
                                  "--screenshot", shot.string()});
    const SimOutcome outcome = game.Finish();
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    const std::size_t line = outcome.output.find("ageforge: first frame on screen ");
    ASSERT_NE(line, std::string::npos) << outcome.output;
    for (const char* split : {" ms after start (the loading screen's backdrop; the window was open at ",
                              " ms, the loading screen's look on screen at ", " ms, its first frame made at ",
                              "ageforge: the window's start: SDL's video up at ", " ms (the GL driver loaded), its context at "})
      EXPECT_NE(outcome.output.find(split, line), std::string::npos) << split << "\n" << outcome.output;
    EXPECT_EQ(outcome.output.find("[error]"), std::string::npos) << outcome.output;
    EXPECT_TRUE(fs::exists(shot));
  }
}

}  // namespace
