#include "platform/http/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <utility>

#include "platform/log/Log.h"

namespace rb {

namespace {

constexpr long kMaxRedirects = 5;
constexpr const char* kUserAgent = "RescueBrawl/1.0";
constexpr const char* kAllowedProtocols = "http,https";
constexpr const char* kTooLargeError = "response too large";
constexpr const char* kUnavailableError = "HTTP service unavailable";

const HttpResponse kNoResponse{};

// curl_global_init is not thread-safe against other curl calls, so it runs once for the whole
// process, before the first multi handle. There is no matching cleanup: other services may
// still be using curl at exit, and the process teardown frees it anyway.
bool CurlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

}  // namespace

struct Http::Transfer {
  HttpRequest* owner = nullptr;
  CURL* easy = nullptr;  // null when finished, or when starting failed
  bool done = false;
  bool tooLarge = false;
  std::string body;
  HttpResponse response;
  char errorText[CURL_ERROR_SIZE] = {};

  static std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Returning fewer bytes than offered makes curl abort the transfer with a write error.
    if (bytes > kMaxBodyBytes - transfer->body.size()) {
      transfer->tooLarge = true;
      return 0;
    }
    try {
      transfer->body.append(data, bytes);
    } catch (...) {
      return 0;  // an exception must not unwind through curl's C frames
    }
    return bytes;
  }
};

// ---- HttpRequest ----

HttpRequest::HttpRequest(Http* http, std::uint64_t id) : m_http(http), m_id(id) {
  m_http->Rebind(m_id, this);
}

HttpRequest::HttpRequest(HttpRequest&& other) noexcept
    : m_http(std::exchange(other.m_http, nullptr)), m_id(std::exchange(other.m_id, 0)) {
  if (m_http) m_http->Rebind(m_id, this);
}

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
  if (this != &other) {
    Cancel();
    m_http = std::exchange(other.m_http, nullptr);
    m_id = std::exchange(other.m_id, 0);
    if (m_http) m_http->Rebind(m_id, this);
  }
  return *this;
}

HttpRequest::~HttpRequest() { Cancel(); }

bool HttpRequest::Valid() const { return m_http != nullptr; }

bool HttpRequest::IsDone() const {
  const Http::Transfer* transfer = m_http ? m_http->Find(m_id) : nullptr;
  return transfer && transfer->done;
}

const HttpResponse& HttpRequest::Response() const {
  const Http::Transfer* transfer = m_http ? m_http->Find(m_id) : nullptr;
  return transfer ? transfer->response : kNoResponse;
}

void HttpRequest::Cancel() {
  if (!m_http) return;
  m_http->Abandon(m_id);
  m_http = nullptr;
  m_id = 0;
}

// ---- Http ----

Http::Http(Log& log) : m_log(&log) {
  if (!CurlReady()) {
    m_log->Error("HTTP: curl_global_init failed");
    return;
  }
  m_multi = curl_multi_init();
  if (!m_multi) m_log->Error("HTTP: curl_multi_init failed");
}

Http::~Http() {
  for (auto& [id, transfer] : m_transfers) {
    if (transfer->owner) {
      transfer->owner->m_http = nullptr;
      transfer->owner->m_id = 0;
    }
    ReleaseEasy(*transfer);
  }
  m_transfers.clear();
  if (m_multi) curl_multi_cleanup(Multi(m_multi));
}

HttpRequest Http::Get(std::string url) {
  const std::uint64_t id = m_nextId++;
  Transfer& transfer = *m_transfers.emplace(id, std::make_unique<Transfer>()).first->second;
  const std::string failure = Start(transfer, url);
  if (!failure.empty()) {
    // Reported through Poll like any other failure, so callers have one path for errors.
    transfer.response.networkError = true;
    transfer.response.error = failure;
    m_failedStarts.push_back(id);
  }
  return HttpRequest(this, id);
}

std::string Http::Start(Transfer& transfer, const std::string& url) {
  if (!m_multi) return kUnavailableError;
  // curl reads the URL as a C string; an embedded NUL would silently fetch a shorter address.
  if (url.find('\0') != std::string::npos) return curl_easy_strerror(CURLE_URL_MALFORMAT);

  CURL* easy = curl_easy_init();
  if (!easy) return curl_easy_strerror(CURLE_OUT_OF_MEMORY);

  // TLS peer and host verification are curl's defaults and are deliberately left alone.
  CURLcode code = CURLE_OK;
  auto set = [&](CURLoption option, auto value) {
    if (code == CURLE_OK) code = curl_easy_setopt(easy, option, value);
  };
  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
  set(CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, kMaxRedirects);
  set(CURLOPT_NOSIGNAL, 1L);  // curl must not install signal handlers in a game process
  // Without it, abandoning or timing out a transfer whose name lookup is still running joins the
  // resolver thread, which can stall the frame for as long as the lookup takes; with it the
  // thread is detached and frees itself when the lookup returns.
  set(CURLOPT_QUICK_EXIT, 1L);
  set(CURLOPT_USERAGENT, kUserAgent);
  set(CURLOPT_CONNECTTIMEOUT, m_connectSeconds);
  set(CURLOPT_TIMEOUT, m_totalSeconds);
  // Stops early when the server announces a length over the cap; the write callback covers
  // bodies of unknown length.
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
  set(CURLOPT_WRITEFUNCTION, &Transfer::WriteBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
  set(CURLOPT_ERRORBUFFER, transfer.errorText);
  set(CURLOPT_PRIVATE, static_cast<void*>(&transfer));
  if (code != CURLE_OK) {
    curl_easy_cleanup(easy);
    return curl_easy_strerror(code);
  }

  const CURLMcode added = curl_multi_add_handle(Multi(m_multi), easy);
  if (added != CURLM_OK) {
    ReportMultiFailure("curl_multi_add_handle", added);
    curl_easy_cleanup(easy);
    return curl_multi_strerror(added);
  }
  transfer.easy = easy;
  return {};
}

void Http::Poll() {
  FinishFailedStarts();
  if (!m_multi) return;

  int running = 0;
  const CURLMcode performed = curl_multi_perform(Multi(m_multi), &running);
  if (performed != CURLM_OK) {
    ReportMultiFailure("curl_multi_perform", performed);
  } else {
    m_lastMultiError = CURLM_OK;
  }

  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(Multi(m_multi), &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    void* privateData = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
    // Abandoned transfers leave the multi handle at once, so every message is for a live one.
    if (privateData) Finish(*static_cast<Transfer*>(privateData), message->data.result);
  }
}

void Http::Finish(Transfer& transfer, int curlResult) {
  const auto result = static_cast<CURLcode>(curlResult);
  long status = 0;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  ReleaseEasy(transfer);

  HttpResponse& response = transfer.response;
  if (result == CURLE_OK) {
    response.status = status;
    response.body = std::move(transfer.body);
  } else {
    response.networkError = true;
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
      response.error = kTooLargeError;
    } else if (transfer.errorText[0] != '\0') {
      response.error = transfer.errorText;
    } else {
      response.error = curl_easy_strerror(result);
    }
  }
  transfer.body = std::string();
  transfer.done = true;
}

void Http::FinishFailedStarts() {
  for (std::uint64_t id : m_failedStarts) {
    auto found = m_transfers.find(id);
    if (found != m_transfers.end()) found->second->done = true;
  }
  m_failedStarts.clear();
}

void Http::ReportMultiFailure(const char* what, int code) {
  if (code == m_lastMultiError) return;
  m_lastMultiError = code;
  m_log->Error(std::string("HTTP: ") + what +
               " failed: " + curl_multi_strerror(static_cast<CURLMcode>(code)));
}

void Http::ReleaseEasy(Transfer& transfer) {
  if (!transfer.easy) return;
  curl_multi_remove_handle(Multi(m_multi), transfer.easy);
  curl_easy_cleanup(transfer.easy);
  transfer.easy = nullptr;
}

std::size_t Http::ActiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(m_transfers.begin(), m_transfers.end(),
                    [](const auto& entry) { return !entry.second->done; }));
}

void Http::SetTimeouts(long connectSeconds, long totalSeconds) {
  // Zero means "no limit" to curl; a frame loop must never wait on a request forever.
  m_connectSeconds = std::max(1L, connectSeconds);
  m_totalSeconds = std::max(1L, totalSeconds);
}

const Http::Transfer* Http::Find(std::uint64_t id) const {
  auto found = m_transfers.find(id);
  return found == m_transfers.end() ? nullptr : found->second.get();
}

void Http::Rebind(std::uint64_t id, HttpRequest* owner) {
  auto found = m_transfers.find(id);
  if (found != m_transfers.end()) found->second->owner = owner;
}

void Http::Abandon(std::uint64_t id) {
  auto found = m_transfers.find(id);
  if (found == m_transfers.end()) return;
  ReleaseEasy(*found->second);
  m_transfers.erase(found);
}

}  // namespace rb
