#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace rb {

class Log;

/// What the game asks of the platform it runs on. Owned by the engine (engine.app()); the
/// headless default is swapped for the system one by the desktop front end. Main thread only.
class AppServices {
 public:
  virtual ~AppServices() = default;
  /// Shows a web address to the player (store page, privacy policy); does not wait.
  virtual void OpenUrl(const std::string& url) = 0;
  /// Locks and hides the pointer (true) or frees and shows it; a window front end applies it.
  virtual void SetCursorLocked(bool locked) { m_cursorLocked = locked; }
  bool CursorLocked() const { return m_cursorLocked; }

 private:
  bool m_cursorLocked = false;
};

/// Opens nothing: logs "Opening URL: <url>" and keeps the address, for tests and scenarios.
class HeadlessAppServices : public AppServices {
 public:
  /// The engine's default; `log` must outlive it.
  explicit HeadlessAppServices(Log& log);
  void OpenUrl(const std::string& url) override;
  /// Every address asked for, in order.
  const std::vector<std::string>& OpenedUrls() const { return m_opened; }

 private:
  Log& m_log;
  std::vector<std::string> m_opened;
};

/// Opens addresses with the desktop's opener program, started directly (never through a
/// shell) with the address as its one argument. Only http:// and https:// addresses go out.
class SystemAppServices : public AppServices {
 public:
  /// `opener` is a program name looked up on PATH, or a path to one.
  explicit SystemAppServices(Log& log, std::string opener = "xdg-open");
  /// Reaps openers that have finished; ones still running are left to the system.
  ~SystemAppServices() override;
  SystemAppServices(const SystemAppServices&) = delete;
  SystemAppServices& operator=(const SystemAppServices&) = delete;

  /// Logs "Opening URL: <url>" and starts the opener; one error line when the address is
  /// refused or the opener cannot start.
  void OpenUrl(const std::string& url) override;
  /// Openers started and not yet seen to exit (reaps the finished ones first).
  std::size_t RunningOpeners();

 private:
  void Reap();

  Log& m_log;
  std::string m_opener;
  std::vector<pid_t> m_children;
};

}  // namespace rb
