#pragma once

// Where the game screen shows the gem balance. The meta records tell it about every change; the
// interface layer implements it (until then nothing is shown, and balances stay correct).
class IMetaCoinDisplay {
 public:
  virtual ~IMetaCoinDisplay() = default;
  /// The balance is now `metaCoins`; `animated` counts up to it instead of jumping.
  virtual void RefreshMetaCoins(int metaCoins, bool animated) = 0;
  /// A gem landed on the bag button: punch it.
  virtual void PunchBag() = 0;
};
