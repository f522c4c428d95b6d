#pragma once
// Runs the ageforge-sim program as a player or a script would and collects what it prints.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

struct SimOutcome {
  int status = -1;
  std::string output;  // stdout and stderr together
};

inline std::filesystem::path SimProgram() {
  // The test program lives in <build>/tests, the sim in <build>/app/sim.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "sim" / "ageforge-sim";
}

/// Runs the sim with `arguments`. With `locale` ("LANG=zh_CN.UTF-8 LC_ALL=..."), the sim sees only
/// those locale variables; without, it inherits the test's environment.
inline SimOutcome RunSim(const std::string& arguments, const std::optional<std::string>& locale = std::nullopt) {
  SimOutcome outcome;
  std::string command = SimProgram().string() + " " + arguments + " 2>&1";
  if (locale) command = "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG " + *locale + " " + command;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return outcome;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) outcome.output += buffer.data();
  const int raw = pclose(pipe);
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return outcome;
}

// A test that runs the sim with a data folder of its own, removed afterwards; skipped when the
// sim is not built.
class SimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(SimProgram())) GTEST_SKIP() << "ageforge-sim is not built: " << SimProgram();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dataDir_ = std::filesystem::temp_directory_path() /
               ("ageforge-e2e-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                test->test_suite_name() + "-" + test->name());
    std::filesystem::remove_all(dataDir_);
  }
  void TearDown() override { std::filesystem::remove_all(dataDir_); }
  std::string DataDir() const { return "--data-dir '" + dataDir_.string() + "'"; }

  std::filesystem::path dataDir_;
};
