#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace rb::test {

/// A port on 127.0.0.1 that is bound but never listened on: connecting to it is refused, and
/// while this object lives nothing else can take the port and answer on it.
class RefusedPort {
 public:
  RefusedPort() {
    m_socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_socket < 0 ||
        bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    m_port = ntohs(address.sin_port);
  }
  ~RefusedPort() {
    if (m_socket >= 0) close(m_socket);
  }
  RefusedPort(const RefusedPort&) = delete;
  RefusedPort& operator=(const RefusedPort&) = delete;

  /// The bound port; 0 when no port could be had.
  int Port() const { return m_port; }
  /// "http://127.0.0.1:<port>/".
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

 private:
  int m_socket = -1;
  int m_port = 0;
};

}  // namespace rb::test
