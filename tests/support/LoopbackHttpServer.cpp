/*
 * Answers HTTP requests from a test with canned replies over loopback. The constructor binds a
 * socket and starts one thread, which polls for a connection, reads the request head, looks its
 * path up in the reply map and writes the answer before taking the next client. The test thread
 * shares the recorded heads under a mutex, and the stop flag and accept count as atomics; the
 * reply map does not change after construction, so it is read without a lock.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>

namespace rb::test {

namespace {

constexpr auto kLifetime = std::chrono::seconds(30);
// Bounds the join in the destructor when the server is idle: the loop looks at the stop flag about
// every 20 ms.
constexpr int kAcceptWaitMs = 20;
constexpr std::size_t kMaxHeadBytes = 16 * 1024;

// Makes a stalled recv or send fail after `seconds`, since a blocked call would hold up the only
// serving thread.
void SetIoTimeouts(int fd, int seconds) {
  timeval limit{seconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

// send may take only part of the data, so the loop drops what went out and offers the rest; an
// error or timeout ends it quietly.
void SendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // MSG_NOSIGNAL: a client that abandons its request must not kill the test with SIGPIPE.
    const ssize_t sent = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent <= 0) return;
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
}

std::string_view Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

LoopbackReply Answer(int status, std::string body, bool announceLength) {
  LoopbackReply reply;
  reply.status = status;
  reply.body = std::move(body);
  reply.announceLength = announceLength;
  return reply;
}

LoopbackReply Redirect(std::string location) {
  LoopbackReply reply = Answer(302, "");
  reply.headers.push_back("Location: " + std::move(location));
  return reply;
}

LoopbackReply Silent() {
  LoopbackReply reply;
  reply.neverAnswer = true;
  return reply;
}

LoopbackHttpServer::LoopbackHttpServer(std::map<std::string, LoopbackReply> replies)
    : m_replies(std::move(replies)) {
  m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_listener < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname then reads back for Url.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(m_listener, 16) != 0 ||
      getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(m_listener);
    m_listener = -1;
    return;
  }
  m_port = ntohs(address.sin_port);
  m_thread = std::thread([this] { Run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  m_stop = true;
  // The join must come before the close, because the thread still polls this descriptor.
  if (m_thread.joinable()) m_thread.join();
  if (m_listener >= 0) close(m_listener);
}

std::string LoopbackHttpServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + std::string(path);
}

std::vector<std::string> LoopbackHttpServer::RequestHeads() const {
  std::lock_guard lock(m_headsMutex);
  return m_heads;
}

void LoopbackHttpServer::Run() {
  const auto deadline = std::chrono::steady_clock::now() + kLifetime;
  while (!m_stop && std::chrono::steady_clock::now() < deadline) {
    pollfd waiting{m_listener, POLLIN, 0};
    if (poll(&waiting, 1, kAcceptWaitMs) <= 0) continue;
    const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    ++m_accepted;
    Serve(client);
  }
  for (int fd : m_silent) close(fd);
  m_silent.clear();
}

void LoopbackHttpServer::Serve(int client) {
  SetIoTimeouts(client, 2);
  std::string head;
  char buffer[4096];
  // Searches the whole head each time, as the blank line may be split between two reads. The cap
  // is tested before a read, so the head can reach 16383 + 4096 = 20479 bytes.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxHeadBytes) {
    const ssize_t got = recv(client, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    head.append(buffer, static_cast<std::size_t>(got));
  }
  {
    std::lock_guard lock(m_headsMutex);
    // Stored before the reply goes out, so a client that has its answer can count on finding its
    // request in RequestHeads.
    m_heads.push_back(head);
  }

  // Request line: "GET /path HTTP/1.1".
  const std::size_t pathStart = head.find(' ');
  // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from 4, "/a".
  // With fewer than two spaces the path is empty.
  const std::size_t pathEnd =
      pathStart == std::string::npos ? pathStart : head.find(' ', pathStart + 1);
  const std::string path = pathEnd == std::string::npos
                               ? std::string()
                               : head.substr(pathStart + 1, pathEnd - pathStart - 1);
  auto found = m_replies.find(path);
  const LoopbackReply reply = found != m_replies.end()
                                  ? found->second
                                  : LoopbackReply{404, "no such path", {}, true, false};

  if (reply.neverAnswer) {
    // Left open on purpose; Run closes it once its loop ends.
    m_silent.push_back(client);
    return;
  }
  std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                         std::string(Reason(reply.status)) + "\r\nConnection: close\r\n";
  if (reply.announceLength)
    response += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  for (const std::string& line : reply.headers) response += line + "\r\n";
  response += "\r\n";
  response += reply.body;
  SendAll(client, response);
  shutdown(client, SHUT_WR);
  close(client);
}

}  // namespace rb::test
