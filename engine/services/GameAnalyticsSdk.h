#pragma once
// The game-analytics SDK: started once the player's save is loaded; from then on it keeps its own
// session statistics. Main thread only.
namespace engine {

class GameAnalyticsSdk {
 public:
  virtual ~GameAnalyticsSdk() = default;
  /// Starts the SDK; a second call does nothing.
  void Initialize() {
    if (initialized_) return;
    initialized_ = true;
    OnInitialize();
  }
  bool IsInitialized() const { return initialized_; }

 protected:
  virtual void OnInitialize() = 0;

 private:
  bool initialized_ = false;
};

// Headless default.
class NullGameAnalyticsSdk final : public GameAnalyticsSdk {
 protected:
  void OnInitialize() override {}
};

}  // namespace engine
