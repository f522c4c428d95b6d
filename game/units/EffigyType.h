#pragma once
#include "game/foundation/EnumNames.h"

// Effigy kinds; each indexes its row of the effigy table.
enum class EffigyType : int {
  Effigy1 = 0,
  Effigy2 = 1,
  Effigy3 = 2,
  Effigy4 = 3,
  Effigy5 = 4,
};

template <>
struct EnumTraits<EffigyType> {
  static constexpr std::array<std::string_view, 5> names{
      "Effigy1", "Effigy2", "Effigy3", "Effigy4", "Effigy5",
  };
};

