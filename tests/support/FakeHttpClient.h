#pragma once
// Test double of the HTTP client: keeps each request until the test answers it; the answer is
// delivered at the next Pump, as the real client delivers on the main thread.
#include <algorithm>
#include <map>
#include <vector>

#include "engine/services/HttpClient.h"

class FakeHttpClient final : public engine::HttpClient {
 public:
  struct Sent {
    engine::HttpRequestId id;
    engine::HttpRequest request;
  };

  engine::HttpRequestId Send(engine::HttpRequest request, Callback done) override {
    const engine::HttpRequestId id{nextId_++};
    sent_.push_back({id, request});
    callbacks_.emplace(id, std::move(done));
    return id;
  }
  void Cancel(engine::HttpRequestId id) override { callbacks_.erase(id); }
  void Pump() override {
    auto due = std::move(answers_);
    answers_.clear();
    for (auto& [id, response] : due) {
      auto it = callbacks_.find(id);
      if (it == callbacks_.end()) continue;
      Callback done = std::move(it->second);
      callbacks_.erase(it);
      if (done) done(response);
    }
  }
  std::size_t Pending() const override { return callbacks_.size(); }

  /// Every request sent, in order (answered or not).
  const std::vector<Sent>& SentRequests() const { return sent_; }
  /// Queues the answer to `id` for the next Pump.
  void Answer(engine::HttpRequestId id, engine::HttpResponse response) { answers_.emplace_back(id, std::move(response)); }

 private:
  std::vector<Sent> sent_;
  std::map<engine::HttpRequestId, Callback> callbacks_;
  std::vector<std::pair<engine::HttpRequestId, engine::HttpResponse>> answers_;
  std::uint64_t nextId_ = 1;
};
