#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace rb {

class Log;
class Http;

/// Outcome of one GET. Either a network error (no usable HTTP answer) or a status and a body.
struct HttpResponse {
  /// True when the transfer failed below HTTP: DNS, refused, TLS, timeout, too large, bad URL.
  bool networkError = false;
  /// curl's error text when networkError; empty otherwise.
  std::string error;
  /// HTTP status of the final answer (after redirects), any value; 0 when networkError.
  long status = 0;
  /// Raw body bytes of the final answer, whatever the status; empty when networkError.
  std::string body;
};

/// Handle of one GET, owned by the game code that started it. Move-only. Destroying it (or
/// Cancel) abandons the transfer at once and nothing about it is reported later. Safe to
/// outlive the Http service: it then reads as invalid.
class HttpRequest {
 public:
  /// An empty handle: not valid, never done.
  HttpRequest() = default;
  HttpRequest(HttpRequest&& other) noexcept;
  /// Abandons the transfer this handle held before taking over the other one.
  HttpRequest& operator=(HttpRequest&& other) noexcept;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;
  ~HttpRequest();

  /// True while the handle refers to a transfer of a living Http service, pending or done.
  bool Valid() const;
  /// True once the transfer completed, with an answer or with a network error. Set by Http::Poll.
  bool IsDone() const;
  /// The result; only meaningful when IsDone(). The reference lives until this handle is
  /// cancelled, destroyed or moved from, or the Http service is destroyed.
  const HttpResponse& Response() const;
  /// Abandons the transfer (pending or done) and frees it; the handle becomes invalid.
  void Cancel();

 private:
  friend class Http;
  HttpRequest(Http* http, std::uint64_t id);

  Http* m_http = nullptr;  // cleared by the service when it is destroyed first
  std::uint64_t m_id = 0;
};

/// Non-blocking HTTP GET for the main thread: requests start in Get and make progress only in
/// Poll, which the engine calls once a frame. TLS peer and host verification stay on. Redirects
/// (at most 5) are followed to http and https only. Bodies above 1 MiB fail as "response too
/// large". Nothing is thrown and nothing is logged except unexpected failures of curl itself.
/// Not copyable or movable: handles point at it.
class Http : public EngineSystem {
 public:
  /// Bytes a body may have; a larger one ends the transfer as a network error.
  static constexpr std::size_t kMaxBodyBytes = 1024 * 1024;

  /// The log must outlive the service. Initialises curl once per process.
  explicit Http(Log& log);
  /// Abandons every outstanding transfer; handles still held become invalid.
  ~Http();
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  /// Starts a GET of `url` (passed to curl as data only). Never blocks. A URL that is invalid
  /// or not http/https completes as a network error on the next Poll.
  HttpRequest Get(std::string url);
  /// Advances all transfers without waiting and marks the finished ones done. Main thread, once
  /// a frame.
  void Poll();
  /// Frame loop: completions arrive after Update, before routines resume.
  void AfterUpdate(Scene&) override { Poll(); }
  /// Transfers started and not yet done (cancelled ones excluded).
  std::size_t ActiveCount() const;
  /// Seconds to connect, and for the whole transfer, before it is given up as a network error;
  /// defaults 10 and 30, values below 1 are raised to 1. Applies to requests started afterwards.
  void SetTimeouts(long connectSeconds, long totalSeconds);

 private:
  friend class HttpRequest;
  struct Transfer;

  /// Configures the transfer's easy handle and adds it to the multi handle; returns the error
  /// text when that fails.
  std::string Start(Transfer& transfer, const std::string& url);
  void Finish(Transfer& transfer, int curlResult);
  void FinishFailedStarts();
  void ReportMultiFailure(const char* what, int code);
  void ReleaseEasy(Transfer& transfer);

  const Transfer* Find(std::uint64_t id) const;
  void Rebind(std::uint64_t id, HttpRequest* owner);
  void Abandon(std::uint64_t id);

  Log* m_log;
  void* m_multi = nullptr;  // CURLM*, kept opaque so that no caller sees curl's headers
  std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> m_transfers;
  std::vector<std::uint64_t> m_failedStarts;  // reported as done at the next Poll
  std::uint64_t m_nextId = 1;
  long m_connectSeconds = 10;
  long m_totalSeconds = 30;
  int m_lastMultiError = 0;  // CURLMcode last logged, so a stuck multi handle logs once
};

}  // namespace rb
