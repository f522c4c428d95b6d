/*
 * Sends each formatted message to the single process-wide sink, or to stderr while that sink is
 * empty. The level is not checked in Emit, so a direct call gets past the filter that Write
 * applies. A scoped capture swaps in its own sink and level and puts the old pair back, so nested
 * captures must end in reverse order.
 */
#include "engine/Log.h"

#include <cstdio>

namespace engine {
namespace {
LogLevel g_level = LogLevel::Info;
Log::Sink& SinkRef() {
  static Log::Sink sink;
  return sink;
}
}  // namespace

void Log::SetLevel(LogLevel level) { g_level = level; }
LogLevel Log::Level() { return g_level; }

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(SinkRef());
  SinkRef() = std::move(sink);
  return previous;
}

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::None: break;
  }
  return "none";
}

void Log::Emit(LogLevel level, std::string_view message) {
  if (auto& sink = SinkRef()) {
    sink(level, message);
    return;
  }
  ToStderr(level, message);
}

void Log::ToStderr(LogLevel level, std::string_view message) {
  // A string_view need not end in a null character, so its length is passed along.
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

ScopedLogCapture::ScopedLogCapture() : previousLevel_(Log::Level()) {
  Log::SetLevel(LogLevel::Debug);
  previous_ = Log::SetSink([this](LogLevel level, std::string_view message) {
    text_ += Log::LevelName(level);
    text_ += ": ";
    text_ += message;
    text_ += '\n';
  });
}

ScopedLogCapture::~ScopedLogCapture() {
  Log::SetSink(std::move(previous_));
  Log::SetLevel(previousLevel_);
}

}  // namespace engine
