#pragma once
// Runs the ageforge-sim program as a player or a script would and collects what it prints.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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

/// A program started in the background (the sim, or the window headless), so a test can act on it
/// while it runs: send it a signal, then collect what it printed and how it ended.
class RunningProgram {
 public:
  /// Starts `program` with `arguments` (no shell: each is passed as it is), stdout and stderr
  /// together into one pipe.
  RunningProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], STDOUT_FILENO);
      ::dup2(fds[1], STDERR_FILENO);
      ::close(fds[0]);
      ::close(fds[1]);
      std::vector<char*> argv;
      std::string name = program.string();
      argv.push_back(name.data());
      std::vector<std::string> copies = arguments;
      for (std::string& a : copies) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(name.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~RunningProgram() {
    if (pid_ > 0 && !finished_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool Started() const { return pid_ > 0; }
  /// Polls `ready` every 20 ms for up to `seconds`, reading the output meanwhile.
  bool WaitFor(const std::function<bool()>& ready, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      if (ready()) return true;
      Drain(20);
    }
    return ready();
  }
  void Signal(int signal) const { ::kill(pid_, signal); }
  /// Waits for the end (reading all output); the outcome's status is -1 when a signal ended it.
  SimOutcome Finish() {
    while (Drain(100)) {
    }
    int raw = 0;
    ::waitpid(pid_, &raw, 0);
    finished_ = true;
    SimOutcome outcome;
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.output = output_;
    return outcome;
  }

 private:
  // Reads what is there within `ms`; false once the pipe is closed.
  bool Drain(int ms) {
    if (out_ < 0) return false;
    pollfd fd{out_, POLLIN, 0};
    if (::poll(&fd, 1, ms) <= 0) return true;
    std::array<char, 4096> buffer{};
    const ssize_t n = ::read(out_, buffer.data(), buffer.size());
    if (n <= 0) return false;
    output_.append(buffer.data(), static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  bool finished_ = false;
  std::string output_;
};

// A test that runs the sim with a data folder of its own, removed afterwards; skipped when the
// sim is not built.
class SimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(SimProgram())) GTEST_SKIP() << "ageforge-sim is not built: " << SimProgram();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
    std::replace(name.begin(), name.end(), '/', '_');  // a parameterised test's name holds slashes
    dataDir_ = std::filesystem::temp_directory_path() /
               ("ageforge-e2e-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + name);
    std::filesystem::remove_all(dataDir_);
  }
  void TearDown() override { std::filesystem::remove_all(dataDir_); }
  std::string DataDir() const { return "--data-dir '" + dataDir_.string() + "'"; }

  std::filesystem::path dataDir_;
};
