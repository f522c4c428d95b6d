/*
 * Appends a session_start event with the build text to the event file, from the hook that the base
 * class runs on the first Initialize only.
 */
#include "engine/services/DesktopGameAnalyticsSdk.h"

#include <nlohmann/json.hpp>

namespace engine {

DesktopGameAnalyticsSdk::DesktopGameAnalyticsSdk(const DataFolder& folder, std::shared_ptr<const Clock> clock,
                                                 std::string build)
    : events_(folder.Root() / kEventFile, std::move(clock)), build_(std::move(build)) {}

void DesktopGameAnalyticsSdk::OnInitialize() { events_.Append("session_start", {{"build", build_}}); }

}  // namespace engine
