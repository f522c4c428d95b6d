#pragma once
#include <cstdint>

namespace engine {

/// Result of an asset load as its completion reports it.
enum class LoadStatus { None, Loading, Succeeded, Failed };

// One reference to an asset load; the loader keeps the asset while any handle to it is unreleased.
struct LoadHandle {
  std::uint64_t id = 0;
  /// True for a handle the loader gave out (even if it was released since: ask the loader).
  bool Valid() const { return id != 0; }
  bool operator==(const LoadHandle&) const = default;
};

}  // namespace engine
