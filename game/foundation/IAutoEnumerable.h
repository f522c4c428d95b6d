#pragma once
#include <cstddef>
#include <string>
#include <vector>

// A manager whose entries authors pick by name (missions, onboarding steps): the authoring tools
// list the names and notice, by the hash, that the list changed.
class IAutoEnumerable {
 public:
  virtual ~IAutoEnumerable() = default;
  /// The names of the entries, in their order.
  virtual std::vector<std::string> GetNames() const = 0;
  /// Changes whenever the names or their order change.
  virtual std::size_t Hash() const = 0;
};
