// ageforge: the game in a desktop window (or headless with --headless).
#include <CLI/CLI.hpp>
#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <string>

#include "app/sim/bot/BotRun.h"

#include "engine/AppOptions.h"
#include "engine/Clock.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/NumberCulture.h"
#include "engine/QuitSignals.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/MixerAudioBackend.h"
#include "engine/desktop/PngWriter.h"
#include "engine/desktop/ShowcaseScene.h"
#include "engine/desktop/WindowSystems.h"
#include "engine/input/InputSystem.h"
#include "engine/pool/AssetLoader.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiSystem.h"
#include "game/foundation/AssetManager.h"
#include "game/foundation/GameData.h"
#include "game/foundation/GameHost.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/StartupScreen.h"

namespace {

// Writes what the backend last drew to `path` as a PNG; false with the reason.
bool SaveFrame(engine::RenderBackend& backend, const std::string& path, engine::Bitmap& image, std::string& error) {
  if (!backend.ReadPixels(image)) {
    error = "no pixels to read";
    return false;
  }
  return engine::WritePng(path, image, error);
}

struct DesktopOptions {
  std::string size = "540x960";
  int width = 540;
  int height = 960;
  std::string screenshot;
  std::string startupShot;
  bool headless = false;
  bool showcase = false;
  bool reportStartup = false;
  /// With --bot: a picture every `shotEvery` simulated seconds and at each age's arrival.
  std::filesystem::path shots;
  double shotEvery = 60.0;
};

const std::string kSpritesFolder = std::string(AGEFORGE_CONTENT_DIR) + "/sprites";

bool ParseSize(const std::string& text, int& w, int& h) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  try {
    std::size_t used = 0;
    w = std::stoi(text.substr(0, x), &used);
    if (used != x) return false;
    h = std::stoi(text.substr(x + 1), &used);
    if (used != text.size() - x - 1) return false;
  } catch (...) {
    return false;
  }
  return w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
}
}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  // Ctrl+C, a closed terminal or a stop request leave the game as closing the window does, through
  // the pause that saves. Installed before SDL starts, so SDL leaves them in place.
  engine::QuitSignals::Install();
  CLI::App app{"ageforge: an action-idle game through the ages", "ageforge"};
  engine::AppOptions options;
  options.AddTo(app);
  DesktopOptions desktop;
  app.add_option("--size", desktop.size, "Window size in pixels, WIDTHxHEIGHT (portrait 540x960 by default)")
      ->check([&](const std::string& v) {
        int w = 0, h = 0;
        return ParseSize(v, w, h) ? std::string() : std::string("expected WIDTHxHEIGHT, each 64 to 8192, e.g. 540x960");
      });
  app.add_option("--screenshot", desktop.screenshot, "Write a PNG of the last frame to FILE and quit (with --frames N)")
      ->type_name("FILE");
  app.add_option("--startup-shot", desktop.startupShot,
                 "Write a PNG of the first frame the window shows (the loading screen, before the game is made) to FILE")
      ->type_name("FILE");
  app.add_flag("--headless", desktop.headless, "Run without a window (nothing is drawn)");
  app.add_flag("--showcase", desktop.showcase, "Show the renderer's still showcase scene instead of the game");
  app.add_flag("--report-startup", desktop.reportStartup,
               "Print how long after the program started its first frame was on screen");
  BotOptions botOptions;
  CLI::Option* botFlag = botOptions.AddTo(app);
  app.add_option("--shots", desktop.shots,
                 "With --bot: write a PNG to DIR every --shot-every simulated seconds and at each age's arrival "
                 "(the run then goes at a fixed step, as fast as it draws)")
      ->type_name("DIR")
      ->needs(botFlag);
  app.add_option("--shot-every", desktop.shotEvery, "Seconds of play between two --shots pictures (60 by default)")
      ->check(CLI::Range(1.0, 3600.0))
      ->needs(botFlag);
  if (const auto status = engine::ParseCommandLine(app, argc, argv, std::cout, std::cerr)) return *status;
  engine::UseInvariantNumberCulture();
  ParseSize(desktop.size, desktop.width, desktop.height);
  if (desktop.headless && !desktop.screenshot.empty()) {
    std::cerr << "ageforge: --screenshot needs a window; drop --headless (under no display, run with xvfb-run -a)\n";
    return engine::AppOptions::kUsageError;
  }
  if (desktop.headless && !desktop.startupShot.empty()) {
    std::cerr << "ageforge: --startup-shot needs a window; drop --headless (under no display, run with xvfb-run -a)\n";
    return engine::AppOptions::kUsageError;
  }
  if (desktop.headless && !desktop.shots.empty()) {
    std::cerr << "ageforge: --shots needs a window; drop --headless (under no display, run with xvfb-run -a)\n";
    return engine::AppOptions::kUsageError;
  }
  if (!desktop.shots.empty()) {
    std::error_code made;
    std::filesystem::create_directories(desktop.shots, made);
    if (made) {
      std::cerr << "ageforge: --shots: cannot make " << desktop.shots.string() << ": " << made.message() << "\n";
      return 1;
    }
  }

  // Declared before the scenes that draw with them, and before the content read that fills them.
  engine::SpriteLibrary sprites;
  engine::ModelLibrary models;
  // The game's content is read from the window's first frame on (the window's start calls this:
  // not before SDL's video is up, as starting it may spawn a process, which is unsafe while
  // another thread runs), while the window draws the loading screen: the tables and models on one
  // thread, the interface's font and icons on another.
  std::future<GameHost::Content> contentReading;
  std::future<engine::WindowContent> windowReading;
  const auto startReading = [&] {
    if (desktop.showcase) return;
    contentReading = std::async(std::launch::async, [] { return GameHost::LoadContent(GameData::DefaultContentDir()); });
    if (!desktop.headless)
      windowReading =
          std::async(std::launch::async, [&sprites] { return engine::LoadWindowContent(sprites, kSpritesFolder); });
  };
  if (desktop.headless) startReading();

  std::unique_ptr<engine::DesktopWindow> window;
  engine::NullRenderBackend nullBackend;
  if (!desktop.headless) {
    std::string error;
    // A screenshot needs pixels, not a screen: it may draw off screen when there is no display.
    const bool offscreenAllowed = !desktop.screenshot.empty() || !desktop.startupShot.empty();
    // The game's first frames are its loading screen: its backdrop as soon as the window can show
    // anything, then its whole look (below), then the game.
    std::optional<glm::vec4> firstColour;
    if (!desktop.showcase) firstColour = LoadingScreen::kBackdropColour;
    window = engine::DesktopWindow::Open("ageforge", desktop.width, desktop.height, error, offscreenAllowed, startReading,
                                         firstColour);
    if (!window) {
      std::cerr << "ageforge: " << error << "\n";
      return 1;
    }
  }

  const auto windowOpen = std::chrono::steady_clock::now();
  const auto firstShown = window ? window->Times().firstShown : windowOpen;
  // Then the loading screen's whole look, shown before anything of the game is made; it stays on
  // screen while the game is built and boots.
  std::unique_ptr<StartupScreen> startup;
  if (window && !desktop.showcase) {
    startup = std::make_unique<StartupScreen>(window->Backend());
    startup->Draw(window->Width(), window->Height());
    if (!desktop.startupShot.empty()) {
      engine::Bitmap image;
      std::string error;
      if (!SaveFrame(window->Backend(), desktop.startupShot, image, error)) {
        std::cerr << "ageforge: --startup-shot failed: " << error << "\n";
        return 1;
      }
    }
    window->Present();
  }
  // What the start-up report breaks the time into, after the window opened.
  const auto lookShown = std::chrono::steady_clock::now();
  // The 3D views' shader is made once the first frame is up, which waited only for the interface's.
  if (window && !window->Backend().PrepareViews()) {
    std::cerr << "ageforge: OpenGL set-up failed: " << window->Backend().Error() << "\n";
    return 1;
  }
  std::chrono::steady_clock::time_point contentRead = lookShown, hostMade = lookShown, frameMade = lookShown;

  // A screenshot run is a fixed sequence of frames, so the same command draws the same image.
  const bool fixedStep = desktop.headless || !desktop.screenshot.empty() || !desktop.shots.empty();
  auto manual = std::make_shared<engine::ManualClock>(engine::SystemClock().NowTicks());
  std::shared_ptr<engine::Clock> clock = fixedStep ? std::static_pointer_cast<engine::Clock>(manual) : nullptr;
  engine::RenderBackend& backend = window ? static_cast<engine::RenderBackend&>(window->Backend()) : nullBackend;

  engine::WindowSystems systems;
  engine::ShowcaseScene showcase;
  std::string fontError;
  std::unique_ptr<engine::Scene> showcaseScene;
  std::unique_ptr<GameHost> host;
  if (desktop.showcase) {
    showcaseScene = std::make_unique<engine::Scene>(options.seed.value_or(1), clock);
    if (!engine::AddWindowSystems(*showcaseScene, backend, window != nullptr, sprites, kSpritesFolder, systems, fontError)) {
      std::cerr << "ageforge: " << fontError << "\n";
      return 1;
    }
    models.LoadDirectory(std::string(AGEFORGE_CONTENT_DIR) + "/models");
    engine::BuildShowcaseScene(*showcaseScene, models, showcase);
  } else {
    GameHost::Options hostOptions;
    hostOptions.dataDir = options.dataDir;
    hostOptions.seed = options.seed.value_or(1);
    hostOptions.level = options.level;
    hostOptions.lang = options.lang;
    GameHost::Content content = contentReading.get();
    engine::WindowContent windowContent = windowReading.valid() ? windowReading.get() : engine::WindowContent{};
    contentRead = std::chrono::steady_clock::now();
    hostOptions.content = [&content] { return std::move(content); };
    bool fontLoaded = true;
    hostOptions.beforeBoot = [&](engine::Scene& scene) {
      fontLoaded = window ? engine::AddWindowSystems(scene, backend, std::move(windowContent), sprites, systems, fontError)
                          : engine::AddWindowSystems(scene, backend, false, sprites, kSpritesFolder, systems, fontError);
      // A played window sounds; a screenshot run stays silent and needs no sound device.
      if (window && desktop.screenshot.empty()) {
        // Without a device the backend says so once and drops every play.
        engine::AudioSystem::Of(scene).SetBackend(std::make_unique<engine::MixerAudioBackend>());
      }
    };
    std::vector<std::string> errors;
    host = GameHost::Create(hostOptions, GameHost::DesktopServices, clock ? clock : std::make_shared<engine::SystemClock>(),
                            errors);
    if (!host) {
      for (const std::string& error : errors) std::cerr << "ageforge: " << error << "\n";
      // A bad option value is a usage error; anything else (content, data folder) stops the game.
      return errors.size() == 1 && errors.front().rfind("--", 0) == 0 ? engine::AppOptions::kUsageError : 1;
    }
    if (!fontLoaded) {
      std::cerr << "ageforge: " << fontError << "\n";
      return 1;
    }
    // Fixed frames come faster than real time: loads complete at their frame, so the same command
    // draws the same image on any machine.
    if (fixedStep)
      if (auto* loader = host->GetScene().GetSystem<engine::AssetLoader>()) loader->SetWaitForWorkers(true);
  }
  hostMade = std::chrono::steady_clock::now();
  engine::Scene& scene = host ? host->GetScene() : *showcaseScene;
  engine::InputSystem& input = *systems.input;
  engine::RenderSystem& render = *systems.render;

  std::uint64_t limit = 0;  // 0: until the player quits
  if (options.frames) limit = *options.frames;
  else if (options.seconds) limit = engine::HeadlessRunner::FramesFor(*options.seconds);
  if (!desktop.screenshot.empty() && limit == 0) limit = 3;
  // The bot plays until it is done, unless a frame or time bound says otherwise.
  std::unique_ptr<BotRun> bot;
  if (botOptions.enabled && host) bot = std::make_unique<BotRun>(scene, botOptions);
  double played = 0.0;
  double nextShot = desktop.shotEvery;
  int shotLevel = -1;
  const auto wallStart = std::chrono::steady_clock::now();
  const auto shoot = [&](std::uint64_t at) {
    engine::Bitmap image;
    std::string error;
    const std::filesystem::path file = desktop.shots / ("frame-" + std::to_string(at) + ".png");
    if (!SaveFrame(backend, file.string(), image, error)) std::cerr << "ageforge: shot failed: " << error << "\n";
  };

  std::uint64_t frame = 0;
  Uint64 last = SDL_GetPerformanceCounter();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  // The game ends the loop too, when the player quits from its exit dialog.
  while ((limit == 0 || frame < limit) && engine::QuitSignals::Received() == 0 && !scene.QuitRequested()) {
    float delta = engine::HeadlessRunner::kDefaultFrameTime;
    if (window) {
      if (!window->Pump(scene, input)) break;
      render.SetViewportSize(window->Width(), window->Height());
      input.SetScreenSize(window->Width(), window->Height());
      if (!fixedStep) {
        const Uint64 now = SDL_GetPerformanceCounter();
        delta = static_cast<float>(static_cast<double>(now - last) / frequency);
        last = now;
      }
    }
    if (fixedStep) manual->Advance(delta);
    scene.Frame(delta);
    if (startup) {
      // Until the game's own loading screen arrives, its stand-in covers the frame, so a first
      // launch never shows the interface over an empty sky before it.
      if (AssetManager::THIS && AssetManager::THIS->LoadingScreenOnItsWay()) startup->Draw(window->Width(), window->Height());
      else startup.reset();
    }
    ++frame;
    if (frame == 1) frameMade = std::chrono::steady_clock::now();
    played += delta;
    if (bot) {
      bot->AfterFrame(frame);
      if (window && !desktop.shots.empty() && (played >= nextShot || bot->Level() != shotLevel)) {
        if (played >= nextShot) nextShot += desktop.shotEvery;
        shotLevel = bot->Level();
        shoot(frame);
      }
      if (bot->Done()) break;
    }
    if (window && !(frame == limit && !desktop.screenshot.empty())) window->Present();
    if (frame == 1 && desktop.reportStartup) {
      using Ms = std::chrono::duration<double, std::milli>;
      const auto at = [&](std::chrono::steady_clock::time_point t) { return Ms(t - started).count(); };
      const double now = at(std::chrono::steady_clock::now());
      if (window)
        std::cout << "ageforge: first frame on screen " << at(firstShown)
                  << " ms after start (the loading screen's backdrop; the window was open at " << at(windowOpen)
                  << " ms, the loading screen's look on screen at " << at(lookShown) << " ms, the content read at "
                  << at(contentRead) << " ms, the game made at " << at(hostMade) << " ms, its first frame made at "
                  << at(frameMade) << " ms and on screen at " << now << " ms)\n"
                  << "ageforge: the window's start: SDL's video up at " << at(window->Times().videoUp)
                  << " ms, the window made at " << at(window->Times().windowMade)
                  << " ms (the GL driver loaded), its context at " << at(window->Times().contextMade)
                  << " ms, the renderer at " << at(window->Times().rendererMade) << " ms\n";
      else
        std::cout << "ageforge: first frame made " << now << " ms after start (the content read at " << at(contentRead)
                  << " ms, the game made at " << at(hostMade) << " ms)\n";
    }
    // An open-ended headless run keeps to real time instead of spinning a core.
    if (!window && limit == 0) SDL_Delay(static_cast<Uint32>(delta * 1000.0f));
  }

  int status = 0;
  if (!desktop.screenshot.empty()) {
    engine::Bitmap image;
    std::string error;
    if (!SaveFrame(backend, desktop.screenshot, image, error)) {
      std::cerr << "ageforge: screenshot failed: " << error << "\n";
      status = 1;
    } else {
      std::cout << "ageforge: wrote " << desktop.screenshot << " (" << image.Width() << "x" << image.Height() << ", frame " << frame
                << ")\n";
    }
  }
  if (const int signal = engine::QuitSignals::Received())
    std::cout << "ageforge: " << engine::QuitSignals::Name(signal) << " received; saving and quitting\n";
  // Leaving the game is an application pause first, so everything that saves on pause saves.
  scene.SendApplicationPause(true);
  std::cout << "ageforge: paused and quit after " << frame << " frames";
  // Progress that did not reach the disk is a failed run, whatever else went well.
  if (const std::string failure = host ? host->UnsavedProgress() : std::string(); !failure.empty()) {
    std::cout << "; the save failed: " << failure << "\n";
    return 1;
  }
  std::cout << "\n";
  if (bot) {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const int botStatus = bot->Finish(played, wall, options.seed.value_or(1), std::cout);
    return status != 0 ? status : botStatus;
  }
  return status;
}
