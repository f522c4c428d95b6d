#pragma once
// HTTP requests for the game: sent off the main thread, answered on it. A request's callback runs
// inside Pump, which the game loop calls once a frame, so game code never sees another thread.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
  enum class Method { Get, Post };
  Method method = Method::Post;
  /// http:// or https:// only; redirects are not followed.
  std::string url;
  /// Sent as the body of a POST.
  std::string body;
  /// Name and value pairs; a request whose headers hold a line break or a NUL is refused.
  std::vector<std::pair<std::string, std::string>> headers;
  /// The whole exchange, connection included, must end within this many seconds.
  double timeoutSeconds = 15.0;
  /// A longer answer is cut off and reported as an error.
  std::size_t maxResponseBytes = 4u << 20;
};

struct HttpResponse {
  /// The HTTP status; 0 when no answer arrived.
  int status = 0;
  std::string body;
  /// Why the exchange failed (no connection, timeout, refused request); empty when an answer came.
  std::string error;
  /// An answer with a 2xx status.
  bool Ok() const { return error.empty() && status >= 200 && status < 300; }
};

/// Identifies a request in flight; 0 is none.
struct HttpRequestId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const HttpRequestId&) const = default;
  auto operator<=>(const HttpRequestId&) const = default;
};

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;
  virtual ~HttpClient() = default;

  /// Starts a request. `done` is called exactly once, from a later Pump on the calling thread,
  /// unless the request is cancelled first; never from inside Send.
  virtual HttpRequestId Send(HttpRequest request, Callback done) = 0;
  /// After this, the request's callback is never called. Unknown or finished ids are ignored.
  virtual void Cancel(HttpRequestId id) = 0;
  /// Calls the callbacks of the requests that finished since the last Pump, in finishing order.
  /// A callback may send or cancel requests.
  virtual void Pump() = 0;
  /// Requests sent and neither answered through Pump nor cancelled.
  virtual std::size_t Pending() const = 0;
};

// The headless default: no network; every request fails with an error at the next Pump.
class NullHttpClient final : public HttpClient {
 public:
  HttpRequestId Send(HttpRequest request, Callback done) override;
  void Cancel(HttpRequestId id) override;
  void Pump() override;
  std::size_t Pending() const override { return pending_.size(); }

 private:
  std::deque<std::pair<HttpRequestId, Callback>> pending_;
  std::uint64_t nextId_ = 1;
};

}  // namespace engine
