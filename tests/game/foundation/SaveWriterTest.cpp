/*
 * Drives SaveWriter through its two modes: Submit takes a write and a report callback, and the
 * write's Outcome is handed to the report. In background mode the writes run elsewhere, and the
 * reports wait for Collect, Finish or the writer's destruction. The background tests hold the
 * writes at a promise used as a gate, so what is queued can be checked before anything completes.
 * The recording vectors are locked while writes may run and are read after Finish.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/foundation/SaveWriter.h"

namespace {

// Writes that take their time: each waits for its gate before reporting.
TEST(SaveWriter, BackgroundWritesRunInOrderAndReportOnTheCallersThreadAtCollect) {
  SaveWriter writer;
  writer.SetBackground(true);
  std::promise<void> gate;
  std::shared_future<void> open = gate.get_future().share();
  std::vector<std::string> done;
  std::vector<int> order;
  std::mutex orderMutex;
  const std::thread::id caller = std::this_thread::get_id();
  for (int i = 0; i < 3; ++i)
    writer.Submit(
        [i, open, &order, &orderMutex] {
          open.wait();
          std::lock_guard lock(orderMutex);
          order.push_back(i);
          // Job 1 alone fails, so the reports also show that a failure neither stops job 2 nor
          // shifts onto a neighbour's callback.
          return SaveWriter::Outcome{i == 1 ? "disk full" : "", {}};
        },
        [&done, caller](SaveWriter::Outcome outcome) {
          EXPECT_EQ(std::this_thread::get_id(), caller);
          done.push_back(outcome.failure);
        });
  EXPECT_EQ(writer.InFlight(), 3u);  // the caller was not held up by the disk
  // With the gate still shut, Collect has nothing to report and must return at once; if it waited,
  // the test would hang here.
  writer.Collect();
  EXPECT_TRUE(done.empty());
  gate.set_value();
  writer.Finish();
  EXPECT_EQ(writer.InFlight(), 0u);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(done, (std::vector<std::string>{"", "disk full", ""}));
}

TEST(SaveWriter, AWriteInFlightWhenTheWriterGoesIsFinishedAndReported) {
  std::atomic<bool> written{false};
  // A value no Outcome here carries, so the last check proves the callback ran.
  std::string reported = "never";
  std::promise<void> gate;
  std::thread opener;
  {
    SaveWriter writer;
    writer.SetBackground(true);
    std::shared_future<void> open = gate.get_future().share();
    writer.Submit(
        [open, &written] {
          open.wait();
          written = true;
          return SaveWriter::Outcome{};
        },
        [&reported](SaveWriter::Outcome outcome) { reported = outcome.failure; });
    EXPECT_EQ(writer.InFlight(), 1u);
    // The gate has to open from another thread, because this one goes straight on into the
    // writer's destructor, which waits for the write.
    opener = std::thread([&gate] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      gate.set_value();
    });
  }
  opener.join();
  EXPECT_TRUE(written);
  EXPECT_EQ(reported, "");
}

TEST(SaveWriter, InTheForegroundEachWriteIsDoneAndReportedInSubmit) {
  SaveWriter writer;
  std::string reported = "never";
  // SetBackground is not called, so both callbacks have run by the time Submit returns.
  writer.Submit([] { return SaveWriter::Outcome{"no folder", {}}; },
                [&reported](SaveWriter::Outcome outcome) { reported = outcome.failure; });
  EXPECT_EQ(reported, "no folder");
  EXPECT_EQ(writer.InFlight(), 0u);
}

// Saves coming faster than the disk: while one write runs, each file keeps only its newest text
// waiting, and the writes still happen in the order of the saves they keep.
TEST(SaveWriter, ANewerSaveOfAFileReplacesTheOneStillWaiting) {
  SaveWriter writer;
  writer.SetBackground(true);
  std::promise<void> gate;
  std::shared_future<void> open = gate.get_future().share();
  std::vector<std::string> written, reported;
  std::mutex writtenMutex;
  const auto save = [&](const std::string& file, const std::string& text) {
    writer.Submit(
        [&, text] {
          open.wait();
          std::lock_guard lock(writtenMutex);
          written.push_back(text);
          return SaveWriter::Outcome{};
        },
        [&reported, text](SaveWriter::Outcome) { reported.push_back(text); }, file);
  };
  std::promise<void> started;
  writer.Submit(
      [&] {
        started.set_value();
        open.wait();
        std::lock_guard lock(writtenMutex);
        written.push_back("world 1");
        return SaveWriter::Outcome{};
      },
      [&reported](SaveWriter::Outcome) { reported.push_back("world 1"); }, "World0");
  // Without this wait, "world 2" could replace "world 1" while it was still queued, and the
  // expected list would lose its first entry.
  started.get_future().wait();  // the writer took it and is held at the gate
  for (int i = 2; i <= 50; ++i) {
    save("World0", "world " + std::to_string(i));
    if (i == 10) save("Player", "player 10");
    if (i == 20) save("", "unnamed 20");
    if (i == 21) save("", "unnamed 21");
  }
  save("Player", "player 51");
  EXPECT_LE(writer.InFlight(), 5u);  // the running one, World0, Player and the two unnamed
  gate.set_value();
  writer.Finish();
  // A replacement joins the back of the queue instead of taking the old place: "world 50" comes
  // after the unnamed saves of steps 20 and 21. Saves with no file name do not replace each other.
  // Replaced saves are not reported either.
  const std::vector<std::string> expected{"world 1", "unnamed 20", "unnamed 21", "world 50", "player 51"};
  EXPECT_EQ(written, expected);
  EXPECT_EQ(reported, expected);
}

}  // namespace
