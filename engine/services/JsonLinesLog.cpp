/*
 * Builds one JSON object per event, stamped from the clock, and appends it to the file as a single
 * line. The file is opened and closed on each append, so the only state carried between calls is
 * the flag that keeps a run of failures down to one logged error.
 */
#include "engine/services/JsonLinesLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace engine {

JsonLinesLog::JsonLinesLog(std::filesystem::path path, std::shared_ptr<const Clock> clock)
    : path_(std::move(path)), clock_(std::move(clock)) {}

void JsonLinesLog::Append(std::string_view event, const nlohmann::json& fields) {
  const std::int64_t ticks = clock_->NowTicks();
  nlohmann::ordered_json line;
  line["utc"] = Files::UtcStamp(ticks);
  line["ticks"] = ticks;
  line["event"] = event;
  // Members named like a stamp are skipped, so the caller's fields cannot overwrite utc, ticks or
  // event.
  if (fields.is_object())
    for (const auto& [key, value] : fields.items())
      if (key != "utc" && key != "ticks" && key != "event") line[key] = value;
  // An indent of -1 keeps the object on one line, and line breaks inside text are escaped, so the
  // one added below is the only real one.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  text += '\n';

  std::string why;
  if (const FileResult dir = path_.has_parent_path() ? Files::EnsureDirectory(path_.parent_path()) : FileResult::Ok(); !dir) {
    why = dir.message;
  } else {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
      why = path_.string() + ": cannot open: " + std::strerror(errno);
    } else {
      const ssize_t written = ::write(fd, text.data(), text.size());
      if (written != static_cast<ssize_t>(text.size()))
        why = path_.string() + ": write failed: " + (written < 0 ? std::strerror(errno) : "short write");
      ::close(fd);
    }
  }
  if (why.empty()) {
    // A success re-arms the report: fail, fail, success, fail logs two errors.
    failureReported_ = false;
  } else if (!failureReported_) {
    failureReported_ = true;
    Log::Error("event log: ", why, "; events are dropped until it can be written");
  }
}

}  // namespace engine
