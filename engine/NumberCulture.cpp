/*
 * Sets the classic locale for C number functions, for new C++ streams and for the four standard
 * narrow streams.
 */
#include "engine/NumberCulture.h"

#include <clocale>
#include <iostream>
#include <locale>

namespace engine {

void UseInvariantNumberCulture() {
  std::setlocale(LC_NUMERIC, "C");
  std::locale::global(std::locale::classic());
  // These streams already exist and keep their old locale when the global one changes.
  for (std::ios_base* stream : {static_cast<std::ios_base*>(&std::cout), static_cast<std::ios_base*>(&std::cerr),
                                static_cast<std::ios_base*>(&std::clog), static_cast<std::ios_base*>(&std::cin)})
    stream->imbue(std::locale::classic());
}

}  // namespace engine
