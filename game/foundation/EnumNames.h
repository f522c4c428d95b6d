#pragma once
// Member names of the game's integer enumerations, so that authored content can name values
// ("Tool3", "Farm2") and records can find the pool of the same name.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

/// Specialised next to each enumeration with `static constexpr std::array<std::string_view, N>
/// names`, indexed by the member's integer value (members run 0 .. N - 1 without gaps).
template <class E>
struct EnumTraits;

/// Number of members of `E`.
template <class E>
constexpr int EnumCount() {
  return static_cast<int>(EnumTraits<E>::names.size());
}

/// True when `value` is the integer value of a member of `E`.
template <class E>
constexpr bool EnumIsValid(int value) {
  return value >= 0 && value < EnumCount<E>();
}

/// The member name of `value`, or "" when `value` is outside the enumeration.
template <class E>
constexpr std::string_view EnumName(E value) {
  const int i = static_cast<int>(value);
  return EnumIsValid<E>(i) ? EnumTraits<E>::names[static_cast<std::size_t>(i)] : std::string_view{};
}

/// The member whose name equals `name` exactly (content is case-checked); nullopt otherwise.
template <class E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  for (std::size_t i = 0; i < EnumTraits<E>::names.size(); ++i) {
    if (EnumTraits<E>::names[i] == name) return static_cast<E>(i);
  }
  return std::nullopt;
}
