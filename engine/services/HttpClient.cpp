#include "engine/services/HttpClient.h"

#include <algorithm>

namespace engine {

HttpRequestId NullHttpClient::Send(HttpRequest, Callback done) {
  const HttpRequestId id{nextId_++};
  pending_.emplace_back(id, std::move(done));
  return id;
}

void NullHttpClient::Cancel(HttpRequestId id) {
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [id](const auto& p) { return p.first == id; }),
                 pending_.end());
}

void NullHttpClient::Pump() {
  if (pending_.empty()) return;
  // Only what was pending when Pump began; a callback may cancel or send requests meanwhile.
  const HttpRequestId last = pending_.back().first;
  HttpResponse response;
  response.error = "no network in this build";
  while (!pending_.empty() && pending_.front().first <= last) {
    Callback done = std::move(pending_.front().second);
    pending_.pop_front();
    if (done) done(response);
  }
}

}  // namespace engine
