/*
 * Runs write jobs one at a time, on a worker thread or directly inside Submit. A job goes from
 * Submit through queue_ to Run, and its outcome goes through finished_ to Collect or Finish, which
 * call the callback on their own caller's thread. The mutex guards both queues and the running and
 * stop flags, and is released while a task or callback runs.
 */
#include "game/foundation/SaveWriter.h"

#include <algorithm>

SaveWriter::~SaveWriter() { Stop(); }

void SaveWriter::SetBackground(bool background) {
  if (background == background_) return;
  Stop();
  background_ = background;
  if (background_) {
    // A flag left over from an earlier Stop would make the new thread return as soon as it found
    // the queue empty.
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
  }
}

void SaveWriter::Stop() {
  Finish();
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SaveWriter::Submit(Task task, Done done, std::string file) {
  if (!background_) {
    Collect();  // none are left from a background spell; kept for the order's sake
    Outcome outcome = task();
    if (done) done(std::move(outcome));
    return;
  }
  {
    std::lock_guard lock(mutex_);
    if (!file.empty()) {
      // At most one can be waiting: each Submit of a file drops the one before.
      const auto waiting = std::find_if(queue_.begin(), queue_.end(), [&](const Job& job) { return job.file == file; });
      if (waiting != queue_.end()) queue_.erase(waiting);
    }
    queue_.push_back(Job{std::move(task), std::move(done), std::move(file)});
  }
  wake_.notify_one();
  Collect();
}

void SaveWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping with nothing left to write
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // Set under the same lock that took the job off the queue, so Finish cannot see an empty queue
    // and miss the job in hand.
    running_ = true;
    runningFile_ = job.file;
    lock.unlock();
    Outcome outcome = job.task();
    lock.lock();
    running_ = false;
    runningFile_.clear();
    finished_.push_back(Result{std::move(outcome), std::move(job.done)});
    idle_.notify_all();
  }
}

void SaveWriter::Deliver(std::deque<Result>& results) {
  for (Result& result : results)
    if (result.done) result.done(std::move(result.outcome));
}

void SaveWriter::Collect() {
  std::deque<Result> results;
  {
    std::lock_guard lock(mutex_);
    // Swapping the results out lets the callbacks run unlocked, so one that calls back into the
    // writer does not deadlock.
    results.swap(finished_);
  }
  Deliver(results);
}

void SaveWriter::Finish() {
  std::deque<Result> results;
  {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !running_; });
    results.swap(finished_);
  }
  Deliver(results);
}

bool SaveWriter::Pending(const std::string& file) {
  std::lock_guard lock(mutex_);
  if (running_ && runningFile_ == file) return true;
  return std::any_of(queue_.begin(), queue_.end(), [&](const Job& job) { return job.file == file; });
}

std::size_t SaveWriter::InFlight() {
  std::lock_guard lock(mutex_);
  return queue_.size() + (running_ ? 1 : 0);
}
