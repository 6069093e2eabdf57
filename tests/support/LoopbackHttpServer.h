#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace rb::test {

/// What the loopback server sends for one path.
struct LoopbackReply {
  int status = 200;
  std::string body;
  /// Extra header lines, each "Name: value" without the line end.
  std::vector<std::string> headers;
  /// False: no Content-Length, the body ends when the server closes the connection.
  bool announceLength = true;
  /// True: read the request, then keep the connection open and silent until the server stops.
  bool neverAnswer = false;
};

/// The page a web host sends with a 404, for tests that must tell a page from a plain answer.
inline const std::string kNotFoundPage = "<!DOCTYPE html><html><body>404 Not Found</body></html>";

/// `status` with `body`; without `announceLength` the body ends when the connection closes.
LoopbackReply Answer(int status, std::string body, bool announceLength = true);
/// A 302 to `location`.
LoopbackReply Redirect(std::string location);
/// Reads the request and never answers.
LoopbackReply Silent();

/// A tiny HTTP/1.1 server on 127.0.0.1 with an ephemeral port, serving canned replies from its
/// own thread. It listens as soon as it is constructed, handles one connection at a time, and
/// stops when destroyed or, at the latest, after a fixed lifetime so that a broken test can
/// never hang on it. Paths without a reply get a 404.
class LoopbackHttpServer {
 public:
  explicit LoopbackHttpServer(std::map<std::string, LoopbackReply> replies);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  /// The listening port; 0 when the socket could not be set up.
  int Port() const { return m_port; }
  /// "http://127.0.0.1:<port>" followed by `path`.
  std::string Url(std::string_view path) const;
  /// Connections accepted so far.
  int Accepted() const { return m_accepted.load(); }
  /// The head (request line and headers) of every request read so far, in order.
  std::vector<std::string> RequestHeads() const;

 private:
  void Run();
  void Serve(int client);

  std::map<std::string, LoopbackReply> m_replies;
  int m_listener = -1;
  int m_port = 0;
  std::vector<int> m_silent;  // connections held open without an answer; server thread only
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_accepted{0};
  mutable std::mutex m_headsMutex;
  std::vector<std::string> m_heads;
  std::thread m_thread;
};

}  // namespace rb::test
