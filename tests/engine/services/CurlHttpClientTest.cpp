/*
 * Runs the HTTP client against a real server on the loopback address and checks when, where and
 * with what each request is answered. A test sends requests with callbacks that write to its own
 * locals, then calls Pump through PumpUntil until those locals show that the answers came. Since
 * callbacks run inside Pump on the test's own thread, the locals need no locks. The client is
 * declared after the server in each test, so it is destroyed first, while the server still runs.
 */
#include "engine/services/CurlHttpClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A local server on a free port of the loopback address, served from its own thread.
class TestServer {
 public:
  // Routes go in before the thread starts, and the port is bound before listening so that Url can
  // name it. The final wait keeps a test from connecting, or the destructor from calling stop,
  // before the server is up.
  TestServer() {
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.body + "|" + req.get_header_value("X-Game"), "text/plain");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(64 * 1024, 'x'), "text/plain");
    });
    // Holds the answer back for up to 200 * 10 ms = 2 s, but gives up early once the destructor
    // sets released_.
    server_.Post("/slow", [this](const httplib::Request&, httplib::Response& res) {
      for (int i = 0; i < 200 && !released_; ++i) std::this_thread::sleep_for(10ms);
      res.set_content("late", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  // The flag must be set before the join: the server thread ends only when its handlers have, and
  // a slow one would otherwise hold it for the rest of its 2 s.
  ~TestServer() {
    released_ = true;
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  int port_ = 0;
  // Atomic because a handler reads it on a server thread while the destructor writes it on the
  // test's thread.
  std::atomic<bool> released_{false};
  std::thread thread_;
};

// Pumps the client as the game loop would until `done` holds or a generous deadline passes.
template <class Pred>
bool PumpUntil(engine::HttpClient& client, Pred done) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!done()) {
    // Giving up with false turns a lost answer into a failed assertion instead of a test that
    // hangs.
    if (std::chrono::steady_clock::now() > deadline) return false;
    client.Pump();
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// The method stays at its default, which the POST-only echo route accepts; tests that need GET set
// it afterwards.
engine::HttpRequest Post(std::string url, std::string body = {}) {
  engine::HttpRequest r;
  r.url = std::move(url);
  r.body = std::move(body);
  return r;
}

TEST(CurlHttpClient, AnswersArriveOnThePumpingThread) {
  TestServer server;
  engine::CurlHttpClient client;
  auto request = Post(server.Url("/echo"), "order=17");
  request.headers = {{"X-Game", "ageforge"}};
  std::optional<engine::HttpResponse> answer;
  std::thread::id deliveredOn;
  client.Send(request, [&](const engine::HttpResponse& r) {
    answer = r;
    deliveredOn = std::this_thread::get_id();
  });
  EXPECT_FALSE(answer) << "never answered from inside Send";
  EXPECT_EQ(client.Pending(), 1u);
  ASSERT_TRUE(PumpUntil(client, [&] { return answer.has_value(); }));
  EXPECT_EQ(deliveredOn, std::this_thread::get_id());
  EXPECT_TRUE(answer->Ok()) << answer->error;
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->body, "order=17|ageforge");
  EXPECT_EQ(client.Pending(), 0u);
}

TEST(CurlHttpClient, FailuresComeBackAsErrorsOrStatuses) {
  TestServer server;
  engine::CurlHttpClient client;
  std::vector<engine::HttpResponse> answers(5);
  int count = 0;
  // The index is captured by value because the callback outlives this call; answers and count are
  // the test's locals. The count rises after the answer is stored, so count == 5 means all five
  // slots are filled.
  auto keep = [&](int i) { return [&, i](const engine::HttpResponse& r) { answers[static_cast<std::size_t>(i)] = r, ++count; }; };

  engine::HttpRequest missing = Post(server.Url("/missing"));
  missing.method = engine::HttpRequest::Method::Get;
  client.Send(missing, keep(0));
  engine::HttpRequest big = Post(server.Url("/big"));
  big.method = engine::HttpRequest::Method::Get;
  // The route sends 64 * 1024 = 65536 bytes, well over this limit.
  big.maxResponseBytes = 1024;
  client.Send(big, keep(1));
  client.Send(Post("http://127.0.0.1:1/closed"), keep(2));
  client.Send(Post("file:///etc/passwd"), keep(3));
  auto injected = Post(server.Url("/echo"));
  // The line break inside the value would end this header and begin a second one, so the request
  // has to fail as a whole.
  injected.headers = {{"X-Game", "a\r\nX-Admin: 1"}};
  client.Send(injected, keep(4));

  ASSERT_TRUE(PumpUntil(client, [&] { return count == 5; }));
  // A 404 is still an answer from the server: the status is set and error stays empty, yet Ok() is
  // false.
  EXPECT_EQ(answers[0].status, 404);
  EXPECT_TRUE(answers[0].error.empty());
  EXPECT_FALSE(answers[0].Ok());
  EXPECT_NE(answers[1].error.find("larger than 1024"), std::string::npos) << answers[1].error;
  EXPECT_TRUE(answers[1].body.empty());
  // Status 0 with an error text marks a request that got no HTTP answer: closed port, refused
  // scheme, refused header.
  for (int i : {2, 3, 4}) {
    EXPECT_EQ(answers[static_cast<std::size_t>(i)].status, 0) << i;
    EXPECT_FALSE(answers[static_cast<std::size_t>(i)].error.empty()) << i;
  }
}

TEST(CurlHttpClient, CancelledOrAbandonedRequestsNeverCallBack) {
  TestServer server;
  bool called = false;
  {
    // The inner scope ends the client's life before the last check, so a callback made during its
    // destruction would be noticed too.
    engine::CurlHttpClient client;
    const auto slow = client.Send(Post(server.Url("/slow")), [&](const engine::HttpResponse&) { called = true; });
    bool echoed = false;
    client.Send(Post(server.Url("/echo")), [&](const engine::HttpResponse&) { echoed = true; });
    client.Cancel(slow);
    // The cancelled request leaves the count at once, without a Pump: two were sent, one remains.
    EXPECT_EQ(client.Pending(), 1u);
    ASSERT_TRUE(PumpUntil(client, [&] { return echoed; }));
    client.Send(Post(server.Url("/slow")), [&](const engine::HttpResponse&) { called = true; });
    // Destroyed with the second slow request in flight: the worker stops without waiting for it.
  }
  EXPECT_FALSE(called);
}

}  // namespace
