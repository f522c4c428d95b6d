#pragma once
// HttpClient over libcurl. One worker thread runs every transfer at once through a curl multi
// handle; finished answers wait in a queue until the main thread's Pump hands them out.
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/services/HttpClient.h"

namespace engine {

class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient();
  /// Stops the worker: transfers in flight are abandoned and their callbacks never called.
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  HttpRequestId Send(HttpRequest request, Callback done) override;
  void Cancel(HttpRequestId id) override;
  void Pump() override;
  std::size_t Pending() const override { return callbacks_.size(); }

  /// Why a request cannot be sent as it stands (a header with a line break, a scheme other than
  /// http or https); empty when it can.
  static std::string Refusal(const HttpRequest& request);

 private:
  struct Transfer;
  struct Finished {
    HttpRequestId id;
    HttpResponse response;
  };
  void Run();
  void Wake();

  // Main thread only.
  std::map<HttpRequestId, Callback> callbacks_;
  std::uint64_t nextId_ = 1;

  // Shared with the worker, under mutex_.
  std::mutex mutex_;
  std::vector<std::unique_ptr<Transfer>> incoming_;
  std::vector<HttpRequestId> cancelled_;
  std::vector<Finished> finished_;
  bool stopping_ = false;

  void* multi_ = nullptr;  // CURLM*, used by the worker; woken from any thread
  std::thread worker_;
};

}  // namespace engine
