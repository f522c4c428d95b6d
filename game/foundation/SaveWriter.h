#pragma once
// Runs the disk side of the saves (backup, atomic replace, flush to disk) one after another in the
// order they were asked for, on a thread of its own once background writing is on, so a frame never
// waits for the disk. What each write reports is handed back on the caller's thread, in the same
// order, when the caller collects it: at the next save, before a file is read or deleted, and when
// the caller asks whether everything reached the disk. Destroying the writer finishes every write.
// A write of a file that still waits when a newer write of the same file comes is dropped (only
// the newest text needs to reach the disk), so the queue holds at most one waiting write per file
// however fast the saves come.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class SaveWriter {
 public:
  /// What a write did: why it failed ("" when it did not) and the lines for the log.
  struct Outcome {
    std::string failure;
    std::vector<std::string> errors;
  };
  using Task = std::function<Outcome()>;
  using Done = std::function<void(Outcome)>;

  SaveWriter() = default;
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  /// Off (the default): every write runs at once in Submit. Switching finishes what is in flight.
  void SetBackground(bool background);
  bool Background() const { return background_; }

  /// Queues `task`; `done` runs with its outcome on the caller's thread at a later Collect or
  /// Finish (at once when writing in the foreground). A write of the same `file` ("" names none)
  /// still waiting is dropped, with its `done`: this one takes its turn after the writes queued
  /// since, so the writes that happen keep the order they were asked for in.
  void Submit(Task task, Done done, std::string file = {});
  /// Hands back the outcomes of the writes done so far, without waiting.
  void Collect();
  /// Waits until every queued write is done, then hands back their outcomes.
  void Finish();
  /// Writes queued or running.
  std::size_t InFlight();
  /// Whether a write of `file` is queued or running.
  bool Pending(const std::string& file);

 private:
  struct Job {
    Task task;
    Done done;
    std::string file;
  };
  struct Result {
    Outcome outcome;
    Done done;
  };
  void Run();
  void Stop();
  void Deliver(std::deque<Result>& results);

  bool background_ = false;
  std::mutex mutex_;
  std::condition_variable wake_;   // a job was queued, or the thread must stop
  std::condition_variable idle_;   // a job was finished
  std::deque<Job> queue_;
  std::deque<Result> finished_;
  bool running_ = false;  // the thread is writing a job taken off the queue
  std::string runningFile_;
  bool stop_ = false;
  std::thread thread_;
};
