/*
 * Runs HTTP requests on a worker thread and delivers their answers on the caller's side. Send
 * queues a Transfer and wakes the worker; Run hands it to libcurl and moves the finished response
 * to a queue, from which Pump calls the callback. Callbacks themselves never reach the worker,
 * which knows requests only by id. The queues and the stop flag are shared under one mutex, and
 * the wakeup cuts short the worker's wait.
 */
#include "engine/services/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "engine/Log.h"

namespace engine {

// Holds everything libcurl points into while a request runs: the body to post, the header list,
// the error buffer and the response. It is therefore kept on the heap and cannot be copied, and it
// must outlive its easy handle's activity.
struct CurlHttpClient::Transfer {
  HttpRequestId id;
  HttpRequest request;
  HttpResponse response;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    // The handle goes first because it still refers to the header list.
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

namespace {

std::once_flag curlGlobalInit;

// A line break would start another header line, and a NUL would cut the text short where it is
// passed on as a C string.
bool HasControl(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

std::string CurlHttpClient::Refusal(const HttpRequest& request) {
  const std::string scheme = Lower(request.url.substr(0, 8));
  if (scheme.rfind("http://", 0) != 0 && scheme.rfind("https://", 0) != 0)
    return "only http and https addresses are requested";
  if (HasControl(request.url)) return "the address holds a line break or a NUL";
  for (const auto& [name, value] : request.headers) {
    if (name.empty() || HasControl(name) || name.find(':') != std::string::npos || name.find(' ') != std::string::npos)
      return "header name \"" + name + "\" is not a plain name";
    if (HasControl(value)) return "header \"" + name + "\" holds a line break or a NUL";
  }
  return {};
}

CurlHttpClient::CurlHttpClient() {
  // Global set-up must happen once per process, however many clients are made.
  std::call_once(curlGlobalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
  if (!multi_) {
    Log::Error("http: libcurl could not start; every request will fail");
    return;
  }
  // Started last, because Run reads multi_ at once.
  worker_ = std::thread([this] { Run(); });
}

CurlHttpClient::~CurlHttpClient() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  Wake();
  // The worker must have ended before the multi handle it uses is destroyed.
  if (worker_.joinable()) worker_.join();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlHttpClient::Wake() {
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

HttpRequestId CurlHttpClient::Send(HttpRequest request, Callback done) {
  const HttpRequestId id{nextId_++};
  callbacks_.emplace(id, std::move(done));
  auto transfer = std::make_unique<Transfer>();
  transfer->id = id;
  transfer->request = std::move(request);
  std::string refusal = multi_ ? Refusal(transfer->request) : std::string("libcurl is not available");
  std::lock_guard lock(mutex_);
  // A refused request takes the same way back as a finished one: its callback runs in a later
  // Pump, never inside Send, so the caller has the id first.
  if (!refusal.empty()) {
    Log::Warning("http: request to ", transfer->request.url, " refused: ", refusal);
    transfer->response.error = std::move(refusal);
    finished_.push_back({id, std::move(transfer->response)});
    return id;
  }
  incoming_.push_back(std::move(transfer));
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  return id;
}

void CurlHttpClient::Cancel(HttpRequestId id) {
  // Dropping the callback is what guarantees silence, even when the answer already waits in
  // finished_. Telling the worker merely ends the transfer early.
  if (callbacks_.erase(id) == 0) return;
  {
    std::lock_guard lock(mutex_);
    cancelled_.push_back(id);
  }
  Wake();
}

void CurlHttpClient::Pump() {
  // The answers are swapped out so that callbacks run without the lock; one that calls Send or
  // Cancel would otherwise deadlock on mutex_. Answers queued meanwhile wait for the next Pump.
  std::vector<Finished> ready;
  {
    std::lock_guard lock(mutex_);
    ready.swap(finished_);
  }
  for (auto& f : ready) {
    auto it = callbacks_.find(f.id);
    if (it == callbacks_.end()) continue;  // cancelled, perhaps by an earlier callback of this pump
    // The entry is removed before the call, so the callback may change callbacks_ freely and is
    // not counted by Pending any more.
    Callback done = std::move(it->second);
    callbacks_.erase(it);
    if (done) done(f.response);
  }
}

void CurlHttpClient::Run() {
  CURLM* multi = static_cast<CURLM*>(multi_);
  std::map<HttpRequestId, std::unique_ptr<Transfer>> active;

  auto finish = [&](Transfer& t) {
    curl_multi_remove_handle(multi, t.easy);
    std::lock_guard lock(mutex_);
    finished_.push_back({t.id, std::move(t.response)});
  };

  while (true) {
    std::vector<std::unique_ptr<Transfer>> starting;
    std::vector<HttpRequestId> cancelled;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      // Both queues are taken under one lock, so a cancellation is never seen ahead of the request
      // it belongs to.
      starting.swap(incoming_);
      cancelled.swap(cancelled_);
    }
    for (auto& t : starting) {
      t->easy = curl_easy_init();
      if (!t->easy) {
        t->response.error = "libcurl could not make a transfer";
        finish(*t);
        continue;
      }
      CURL* e = t->easy;
      const HttpRequest& r = t->request;
      curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
      curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
      // A redirect is not followed; its 3xx status goes back to the caller as the answer.
      curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
      curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
      // At least 1 ms, because libcurl reads 0 as no limit. 30 seconds give 30000 ms in all, of
      // which connecting may take 10000.
      const long timeoutMs = static_cast<long>(std::max(0.001, r.timeoutSeconds) * 1000.0);
      curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
      curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeoutMs, 10'000L));
      curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxResponseBytes));
      if (r.method == HttpRequest::Method::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // libcurl does not copy this data, so the body has to stay untouched in the Transfer until
        // the end.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
      } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
      }
      for (const auto& [name, value] : r.headers) {
        const std::string line = name + ": " + value;
        curl_slist* grown = curl_slist_append(t->headers, line.c_str());
        if (grown) t->headers = grown;
      }
      if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
      curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, +[](char* data, std::size_t size, std::size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        // Counts the bytes that really arrive, which also bounds an answer that announces no
        // length. With a limit of 100 and 90 stored, a block of 20 is rejected whole; the flag
        // later tells this stop from other write errors.
        if (transfer->response.body.size() + bytes > transfer->request.maxResponseBytes) {
          transfer->tooLarge = true;
          return std::size_t{0};  // stops the transfer
        }
        transfer->response.body.append(data, bytes);
        return bytes;
      });
      curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
      curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
      curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
      if (curl_multi_add_handle(multi, e) != CURLM_OK) {
        t->response.error = "libcurl refused the transfer";
        finish(*t);
        continue;
      }
      active.emplace(t->id, std::move(t));
    }
    // Handled after the starts, so a request sent and cancelled within one round is found here and
    // dropped before any of it is performed. Ids that have already finished are passed over.
    for (const HttpRequestId id : cancelled) {
      auto it = active.find(id);
      if (it == active.end()) continue;
      curl_multi_remove_handle(multi, it->second->easy);
      active.erase(it);
    }

    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      char* priv = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
      auto* t = reinterpret_cast<Transfer*>(priv);
      if (!t) continue;
      const CURLcode code = msg->data.result;
      // This means only that an HTTP exchange was completed: a 404 also lands here, with its
      // status and body and no error text.
      if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        t->response.status = static_cast<int>(status);
      } else if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        t->response.body.clear();
        t->response.error = "the answer is larger than " + std::to_string(t->request.maxResponseBytes) + " bytes";
      } else {
        t->response.body.clear();
        t->response.error = t->errorText[0] ? t->errorText : curl_easy_strerror(code);
      }
      // Copied out because erasing the entry destroys the Transfer that holds the id.
      const HttpRequestId id = t->id;
      finish(*t);
      active.erase(id);
    }
    // Sleeps for up to a second, or until a socket is ready or a wakeup comes. A wakeup sent just
    // before the call still ends it at once, so a new request does not wait out the second.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }

  // Handles leave the multi handle before their Transfers clean them up.
  for (auto& [id, t] : active) curl_multi_remove_handle(multi, t->easy);
}

}  // namespace engine
