// Test entry point: logging is buffered per test and printed only when the test fails, so a
// passing run prints nothing but GoogleTest's own lines.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "engine/Log.h"

namespace {
class LogOnFailure : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
    buffer_.clear();
    engine::Log::SetLevel(engine::LogLevel::Debug);
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view message) {
      buffer_ += engine::Log::LevelName(level);
      buffer_ += ": ";
      buffer_ += message;
      buffer_ += '\n';
    });
  }
  void OnTestEnd(const testing::TestInfo& info) override {
    if (info.result()->Failed() && !buffer_.empty()) std::cerr << "---- log of " << info.name() << " ----\n" << buffer_;
    engine::Log::SetSink({});
  }

 private:
  std::string buffer_;
};
}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new LogOnFailure);
  return RUN_ALL_TESTS();
}
