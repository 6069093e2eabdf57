/*
 * Carries out URL requests in two ways: one class records them, the other hands them to a child
 * process. A request to the second first clears finished children, then passes the address check,
 * then spawns, and a successful spawn adds its pid to the list that Reap later trims. Nothing here
 * blocks until a child exits.
 */
#include "platform/app/AppServices.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstring>
#include <string_view>

#include "platform/log/Log.h"

extern char** environ;

namespace rb {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

bool WebAddress(std::string_view url) {
  std::string_view rest;
  if (StartsWithNoCase(url, "http://"))
    rest = url.substr(7);
  else if (StartsWithNoCase(url, "https://"))
    rest = url.substr(8);
  else
    return false;
  // A host is required; control characters have no place in an address.
  return !rest.empty() && std::none_of(url.begin(), url.end(), [](char c) {
    return std::iscntrl(static_cast<unsigned char>(c));
  });
}

}  // namespace

HeadlessAppServices::HeadlessAppServices(Log& log) : m_log(log) {}

void HeadlessAppServices::OpenUrl(const std::string& url) {
  m_log.Info("Opening URL: " + url);
  m_opened.push_back(url);
}

SystemAppServices::SystemAppServices(Log& log, std::string opener) : m_log(log), m_opener(std::move(opener)) {}

SystemAppServices::~SystemAppServices() { Reap(); }

// waitpid with WNOHANG returns 0 for a child still running, so its pid stays. A pid leaves the
// list once its exit is collected, or on ECHILD, when there is no such child left to wait for and
// keeping it would leave it in the count for good.
void SystemAppServices::Reap() {
  std::erase_if(m_children, [](pid_t pid) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

std::size_t SystemAppServices::RunningOpeners() {
  Reap();
  return m_children.size();
}

void SystemAppServices::OpenUrl(const std::string& url) {
  Reap();
  if (!WebAddress(url)) {
    m_log.Error("Refused to open URL (only http:// and https:// addresses): " + url);
    return;
  }
  m_log.Info("Opening URL: " + url);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  // The opener must not read the game's input, and starts with ordinary signal handling
  // whatever the game has blocked or ignored.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGCHLD);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // The mask and the default set above take effect only with these two flags.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::string program = m_opener;
  std::string address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  // The result is an error number, not -1 with errno set, so it goes straight to strerror below.
  const int failed = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    m_log.Error("Could not start \"" + m_opener + "\" to open " + url + ": " + std::strerror(failed));
    return;
  }
  m_children.push_back(pid);
}

}  // namespace rb
