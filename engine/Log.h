#pragma once
// Leveled logging. Messages go to one sink (stderr by default); tests install a capturing sink
// so that a passing test prints nothing and a failing one can show what was logged.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, None = 4 };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view message)>;

  /// Messages below this level are dropped before they are formatted.
  static void SetLevel(LogLevel level);
  static LogLevel Level();
  /// Replaces the sink; an empty function restores the stderr sink. Returns the previous sink.
  static Sink SetSink(Sink sink);

  template <class... A> static void Debug(const A&... parts) { Write(LogLevel::Debug, parts...); }
  template <class... A> static void Info(const A&... parts) { Write(LogLevel::Info, parts...); }
  template <class... A> static void Warning(const A&... parts) { Write(LogLevel::Warning, parts...); }
  template <class... A> static void Error(const A&... parts) { Write(LogLevel::Error, parts...); }

  template <class... A>
  static void Write(LogLevel level, const A&... parts) {
    if (level < Level()) return;
    std::ostringstream out;
    (out << ... << parts);
    Emit(level, out.str());
  }

  static void Emit(LogLevel level, std::string_view message);
  /// What the default sink does: one "[level] message" line on stderr (a sink that only watches
  /// the messages passes them on here).
  static void ToStderr(LogLevel level, std::string_view message);
  static const char* LevelName(LogLevel level);
};

/// Captures every message while alive (tests use it to assert on, or silence, logging).
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
  /// Every message captured so far, one per line, each prefixed with its level name.
  const std::string& Text() const { return text_; }
  bool Contains(std::string_view fragment) const { return text_.find(fragment) != std::string::npos; }

 private:
  Log::Sink previous_;
  LogLevel previousLevel_;
  std::string text_;
};

}  // namespace engine
