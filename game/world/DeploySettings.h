#pragma once

// Pacing of transactions: how resources leave a carrier in timed chunks.
struct DeploySettings {
  /// Seconds that a chunk equal to the sender's whole capacity takes; smaller chunks wait
  /// proportionally less.
  float deployDuration{1.0f};
  /// Chunk size as a fraction of the sender's maximum capacity.
  float deployPercentagePerInterval{0.02f};
  /// Seconds to wait when the sender has nothing left before looking again.
  float waitPerDowngrade{0.15f};

  template <class V>
  void Fields(V& v) {
    v("deployDuration", deployDuration);
    v("deployPercentagePerInterval", deployPercentagePerInterval);
    v("waitPerDowngrade", waitPerDowngrade);
  }
};
