// Fuzzes the reading of player and world files: any bytes must give either a record or an error,
// never a crash, a leak or undefined behaviour; and a record that was read must write out and
// read back to the same text (what the game saves, it can load).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/Log.h"
#include "engine/serialization/Serializer.h"
#include "game/foundation/SaveData.h"
#include "game/foundation/SaveRecords.h"
#include "game/foundation/WorldSaveData.h"

namespace {
template <class T, class CheckFn>
void RoundTrip(std::string_view text, CheckFn check) {
  T record;
  if (!engine::serialization::Read(text, record)) return;
  check(record);
  std::string error;
  const std::string written = engine::serialization::Write(record, &error);
  if (written.empty()) std::abort();  // a record that was read holds only savable classes
  T again;
  if (!engine::serialization::Read(written, again)) std::abort();
  if (engine::serialization::Write(again) != written) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    engine::Log::SetLevel(engine::LogLevel::None);
    RegisterSaveRecords();
    return true;
  }();
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RoundTrip<SaveData>(text, [](const SaveData& s) { (void)CheckSaveData(s); });
  RoundTrip<WorldSaveData>(text, [](const WorldSaveData& w) { (void)CheckWorldSaveData(w); });
  return 0;
}
